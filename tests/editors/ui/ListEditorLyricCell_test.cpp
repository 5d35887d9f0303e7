// A lyric retyped in the list editor's cell: the keys go to the list window
// as a user presses them, and the saved song is read back by an independent
// scan. Typing replaces the word and keeps the blank or line mark that joins
// it to the next syllable; an emptied cell removes the syllable.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/MainForm.h"
#include "core/SmfScan.h"
#include "editors/ui/EventListModel.h"
#include "editors/ui/ListEditorForm.h"
#include "editors/ui/ListEditorShell.h"
#include "support/Artifacts.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace vlx;
using namespace apptest;
using namespace testutil;

namespace {

// The row of the lyric whose cell reads `text` (0: none).
int lyricRow(listedtest::Shell& s, const QString& text)
{
    for (int r = 1; r <= s.list().model()->rowCount(); ++r)
        if (s.cell(r, 4) == "Meta event" && s.cell(r, 5) == "5" && s.cell(r, 7) == text) return r;
    return 0;
}
// The lyrics of the song saved now, in file order.
QList<QByteArray> savedLyrics(listedtest::Shell& s, const QString& name)
{
    QList<QByteArray> out;
    for (const auto& track : scanSmf(s.save(name)).tracks)
        for (const ScannedEvent& e : track)
            if (e.status == 0xFF && e.metaType == 5) out << e.data;
    return out;
}

// A key pressed on the list's window, through the program's shortcut
// handling, to whatever has the keys there.
void press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(window.windowHandle(), key, mods);
}
void type(QWidget& window, const char* text)
{
    for (const char* c = text; *c; ++c) QTest::keyClick(window.windowHandle(), *c);
}

}  // namespace

TEST(ListEditorLyricCell, RetypingTheWordKeepsItsSeparatorAndAnEmptyTextRemovesTheSyllable)
{
    const struct {
        const char* name;
        QByteArray syllable;   // the edited lyric as the file holds it
        const char* shown;     // its cell
        bool typedOnCell;      // the editor opened by the first key typed on the chosen cell (else a double click)
        bool emptied;          // the whole text deleted instead of the word retyped
        QByteArray saved;      // what the save holds in its place (empty: nothing)
    } cases[] = {
        {"a word and its blank", "Hey ", "Hey ", false, false, "Now "},
        {"typed on the chosen cell", "Hey ", "Hey ", true, false, "Now "},
        {"a word ending its line", "there\r", "there***_NL_***", false, false, "Now\r"},
        {"a word starting a paragraph", "\nHey ", "***_NP_***Hey ", true, false, "\nNow "},
        {"a line mark alone", "\r", "***_NL_***", false, false, "Now\r"},
        {"a word between two line marks", "\rthere\n", "***_NL_***there***_NP_***", false, false, "\rNow\n"},
        {"the whole text emptied", "Hey ", "Hey ", false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        listedtest::Shell s;
        QByteArray t = meta(0, 0x05, "One ") + ev(0, {0x90, 60, 90}) + ev(240, {0x80, 60, 0});
        t += meta(240, 0x05, c.syllable) + ev(0, {0x90, 62, 90}) + ev(240, {0x80, 62, 0});
        t += meta(240, 0x05, "more") + ev(0, {0x90, 64, 90}) + ev(240, {0x80, 64, 0});
        const QByteArray song = header(1, 2, 480) +
                                chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + meta(0, 0x58, bytes({4, 2, 24, 8})) + eot()) +
                                chunk(t + eot(480));
        ASSERT_TRUE(s.form->OpenChosenFile(writeFile(s.dir.path() + "/song.mid", song)));
        QAction* open = s.form->findChild<QAction*>("MME_ListEditor");
        ASSERT_TRUE(open && open->isEnabled());
        open->trigger();
        TEventListForm& list = s.list();
        QWidget& window = *list.window();
        // The keys go to the list's window once the platform has made it the active one.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(list.Btn_Edit, Qt::LeftButton);
        ASSERT_TRUE(list.EditMode());
        const int row = lyricRow(s, QString::fromLatin1(c.shown));
        ASSERT_GT(row, 0) << "no lyric row " << c.shown;

        QTableView* view = list.ASG_EventList;
        const QModelIndex index = list.model()->index(row - 1, 7);
        const QPoint at = view->visualRect(index).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        if (c.typedOnCell) {
            type(window, "N");
        } else {
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        }
        auto* line = qobject_cast<QLineEdit*>(view->indexWidget(index));
        ASSERT_TRUE(line) << "no cell editor";
        ASSERT_TRUE(line->hasFocus());
        if (!c.typedOnCell && !c.emptied) {
            // Only the word is selected; the separators stand outside it.
            const TextSpan word = LyricWordSpan(QString::fromLatin1(c.shown));
            EXPECT_EQ(line->selectedText(), QString::fromLatin1(c.shown).mid(word.Start, word.Length));
            EXPECT_EQ(line->cursorPosition(), int(word.Start + word.Length));
            if (word.Length > 0) EXPECT_EQ(line->selectionStart(), int(word.Start));
            if (&c == &cases[0])
                EXPECT_TRUE(list.grab().save(testutil::artifactsDir() + "/list_editor_lyric_word.png"));
        }
        if (c.emptied) {
            press(window, Qt::Key_End);
            press(window, Qt::Key_Home, Qt::ShiftModifier);
            press(window, Qt::Key_Backspace);
            EXPECT_EQ(line->text(), QString());
        } else {
            type(window, c.typedOnCell ? "ow" : "Now");
        }
        press(window, Qt::Key_Return);
        QApplication::processEvents();  // the editor hands its value over once the key is done
        EXPECT_FALSE(view->indexWidget(index));

        QList<QByteArray> want{"One ", "more"};
        if (!c.saved.isEmpty()) want.insert(1, c.saved);
        EXPECT_EQ(savedLyrics(s, "edited.mid"), want);
    }
}
