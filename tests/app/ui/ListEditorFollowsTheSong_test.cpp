// The list editor in the running program, among the other editors: a note
// it inserts is one note, note-on and note-off, to every command that comes
// after (the logical editor, the key editor), and every opening of the list
// shows the song as it stands, whatever changed it while the window was
// closed, so a value typed into a row lands on the event that row shows.
// Saved files are read by the tests' own scanner and compared with events
// written out by hand.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "core/SmfScan.h"
#include "core/TempoMap.h"
#include "editors/ui/EventListModel.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/KeyEditorPanels.h"
#include "editors/ui/ListEditorForm.h"
#include "editors/ui/LogicalEditorForm.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "support/WindowTestUtil.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

namespace listfollowstest {

using namespace vlx;
using namespace testutil;

// A tempo track and a piano on channel 1: C3, D3, F3, G#3 and A3 a quarter
// apart, each an eighth long, velocity 90.
QByteArray pianoSong()
{
    QByteArray t = meta(0, 0x03, "Piano") + ev(0, {0xC0, 0});
    bool first = true;
    for (int key : {60, 62, 65, 68, 69}) {
        t += ev(first ? 0 : 240, {0x90, key, 90}) + ev(240, {0x80, key, 0});
        first = false;
    }
    return header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + meta(0, 0x58, bytes({4, 2, 24, 8})) + eot()) +
           chunk(t + eot(1680));
}

// (track, tick, status, data) of every event of a saved file, sorted.
using Row = std::tuple<int, int64_t, int, QByteArray>;
std::vector<Row> rowsOf(const QByteArray& file)
{
    std::vector<Row> out;
    const ScannedFile scanned = scanSmf(file);
    for (size_t t = 0; t < scanned.tracks.size(); ++t)
        for (const ScannedEvent& e : scanned.tracks[t]) out.emplace_back(int(t), e.tick, e.status, e.data);
    std::sort(out.begin(), out.end());
    return out;
}
std::vector<Row> minus(const std::vector<Row>& a, const std::vector<Row>& b)
{
    std::vector<Row> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}
std::string describe(const std::vector<Row>& rows)
{
    std::string out;
    for (const auto& [track, tick, status, data] : rows)
        out += std::to_string(track) + "@" + std::to_string(tick) + ":" + QByteArray(1, char(status)).toHex().toStdString() +
               " " + data.toHex(' ').toStdString() + "  ";
    return out;
}
// A note's event of track 1 as the file holds it.
Row note(int64_t tick, int status, int key, int velocity) { return {1, tick, status, bytes({key, velocity})}; }

// The program with the piano song open, saving through File › Save As.
struct Fix {
    windowtest::Program p{"en"};
    TMainForm& main = *p.form;
    Song& song = p.ctx->song;
    QString savePath;

    Fix()
    {
        main.Prompts.ChooseSaveFile = [this](const QString&, const QString&, const QString&, const QString&) { return savePath; };
        const QString f = apptest::writeFile(p.dir.path() + "/piano.mid", pianoSong());
        EXPECT_TRUE(main.OpenChosenFile(f));
        QApplication::processEvents();
    }
    QByteArray save(const QString& name)
    {
        savePath = p.dir.path() + "/" + name;
        main.MMF_SaveFileAsFormat1Click();
        QFile f(savePath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    TEventListForm* list() { return qobject_cast<TEventListForm*>(main.window(QStringLiteral("TEventListForm"))); }
    TKeyEditorForm* keys() { return qobject_cast<TKeyEditorForm*>(main.window(QStringLiteral("TKeyEditorForm"))); }
    QString cell(int row, int column) { return list()->model()->rows()[size_t(row - 1)][size_t(column)]; }
    // The first note row at a position ("001.02.000"), 0 when none.
    int noteRowAt(const QString& position)
    {
        const auto& rows = list()->model()->rows();
        for (int r = 1; r <= int(rows.size()); ++r)
            if (rows[size_t(r - 1)][4] == "Note" && rows[size_t(r - 1)][1] == position) return r;
        return 0;
    }
    // The deferred refresh after a list edit has run.
    void settle()
    {
        TEventListForm* l = list();
        if (l) QTRY_COMPARE_WITH_TIMEOUT(l->UpdateTimer.isActive(), false, 5000);
        QApplication::processEvents();
    }

    // The logical editor on the active channel (no editor shown): notes of
    // key `key`, `function` 0 (Transform, Value 1 plus `plus`) or 1 (Delete).
    void logical(int key, int function, int plus = 0)
    {
        bool ran = false;
        p.modal = [&](QDialog& d) {
            auto* f = qobject_cast<TLogicalEditorForm*>(&d);
            if (!f) return;
            f->CB_FilterEventType->setCurrentIndex(1);  // Equal
            f->CB_FilterEvent->setCurrentIndex(0);      // Note
            f->CB_FilterValue1->setCurrentIndex(1);     // Equal
            f->E_FilterValue1First->clear();
            QTest::keyClicks(f->E_FilterValue1First, QString::number(key));
            f->CB_Functions->setCurrentIndex(function);
            if (function == 0) {
                f->CB_ChangeValue1->setCurrentIndex(2);  // Plus
                f->E_ChangeValue1First->clear();
                QTest::keyClicks(f->E_ChangeValue1First, QString::number(plus));
            }
            QTest::mouseClick(f->Btn_Execute, Qt::LeftButton);
            ran = true;
        };
        main.EditMenu->Item(EditTool::LogicalEditor)->trigger();
        p.modal = [](QDialog&) {};
        ASSERT_TRUE(ran);
        QApplication::processEvents();
    }

    // The key editor opened from the Edit menu on the active strip's track.
    TKeyEditorForm& keyEditor()
    {
        if (!keys() || !keys()->isVisible()) {
            main.EditMenu->Item(EditTool::KeyEditor)->trigger();
            keys()->resize(1000, 700);
            QApplication::processEvents();
        }
        keys()->PanelNotes->repaint();
        return *keys();
    }
    // The key editor's drawn note of `key` (the first), null when none.
    const TNoteMapRec* drawn(int key)
    {
        for (const TNoteMapRec& r : keyEditor().View.fNoteMap)
            if (r.NoteOnEvent && r.NoteOnEvent->Value[0] == key) return &r;
        return nullptr;
    }
    // The note of `key` alone selected in the key editor, then `press`.
    void keyEditorPress(int key, Qt::Key press)
    {
        TKeyEditorForm& ke = keyEditor();
        const TNoteMapRec* r = drawn(key);
        ASSERT_NE(r, nullptr) << "no note " << key << " drawn";
        ke.Session.SelectNote(r->NoteOnEvent, false);
        ke.PanelNotes->repaint();
        QTest::keyClick(&ke, press);
        QApplication::processEvents();
    }
};

// A note inserted in the list editor, the window closed, then a command of
// another editor on it: the command takes the note with its note-off.
// Tried: the logical editor's Value 1 Plus 3 saved the note-on at 123 and its
// note-off at 120, and the key editor drew the note to the song's end.
TEST(ListEditorFollowsTheSong, AnInsertedNoteIsOneNoteToTheCommandsAfterIt)
{
    struct Case {
        const char* what;
        std::function<void(Fix&)> command;
        std::vector<Row> added;  // to the song before the insertion, by hand
    };
    // The new note goes two ticks before the D3 (tick 478) and lasts a quarter.
    const Case cases[] = {
        {"logical editor, Value 1 plus 3", [](Fix& f) { f.logical(120, 0, 3); },
         {note(478, 0x90, 123, 100), note(958, 0x80, 123, 17)}},
        {"logical editor, Delete", [](Fix& f) { f.logical(120, 1); }, {}},
        {"key editor, Up", [](Fix& f) { f.keyEditorPress(120, Qt::Key_Up); },
         {note(478, 0x90, 121, 100), note(958, 0x80, 121, 17)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fix f;
        const std::vector<Row> before = rowsOf(f.save("before.mid"));
        ASSERT_FALSE(before.empty());
        f.main.EditMenu->Item(EditTool::ListEditor)->trigger();
        TEventListForm* list = f.list();
        ASSERT_TRUE(list && list->isVisible());
        const int d3 = f.noteRowAt("001.02.000");
        ASSERT_GT(d3, 0);
        ASSERT_EQ(f.cell(d3, 5), "D3");
        list->CB_Insert->setCurrentIndex(0);  // a note
        list->ASG_EventList->setCurrentIndex(list->model()->index(d3 - 1, 1));
        QTest::keyClick(list->ASG_EventList, Qt::Key_Insert);
        f.settle();
        f.main.EditMenu->Item(EditTool::ListEditor)->trigger();
        ASSERT_FALSE(list->isVisible());
        // The insertion alone: the note and its own note-off.
        EXPECT_EQ(minus(rowsOf(f.save("inserted.mid")), before),
                  (std::vector<Row>{note(478, 0x90, 120, 100), note(958, 0x80, 120, 17)}));

        c.command(f);
        const std::vector<Row> after = rowsOf(f.save("after.mid"));
        EXPECT_TRUE(minus(before, after).empty()) << describe(minus(before, after));
        EXPECT_EQ(minus(after, before), c.added) << describe(minus(after, before));
        EXPECT_TRUE(f.p.messages.isEmpty()) << f.p.messages.join('|').toStdString();
    }
}

// The key editor draws an inserted note as long as it is, a quarter, not to
// the song's end.
TEST(ListEditorFollowsTheSong, TheKeyEditorDrawsAnInsertedNoteWithItsLength)
{
    Fix f;
    f.main.EditMenu->Item(EditTool::ListEditor)->trigger();
    TEventListForm* list = f.list();
    ASSERT_TRUE(list && list->isVisible());
    const int d3 = f.noteRowAt("001.02.000");
    ASSERT_GT(d3, 0);
    list->CB_Insert->setCurrentIndex(0);
    list->ASG_EventList->setCurrentIndex(list->model()->index(d3 - 1, 1));
    list->PM_InsertMidiEventClick();
    f.settle();
    TKeyEditorForm& ke = f.keyEditor();
    const TNoteMapRec* c8 = f.drawn(120);
    ASSERT_NE(c8, nullptr);
    const int tb = TimeBaseOf(f.song);
    EXPECT_EQ(c8->X1, ke.View.SongPosToPix(478, tb));
    EXPECT_EQ(c8->X2, ke.View.SongPosToPix(958, tb));
    // The picture shows the highest octaves, where the C8 lies.
    ke.VertScrollBar->setValue(ke.VertScrollBar->maximum());
    ke.PanelNotes->repaint();
    EXPECT_TRUE(ke.grab().save(windowtest::artifact("key_editor_note_inserted_in_the_list")));
}

// The list editor opened, closed, the song changed while it is closed, and
// opened again by each of its ways: the rows are those of the song as it
// stands (the same as a refresh lists), and a velocity typed into the row
// of the note at 001.04.000 changes that note.
// Tried: the rows stayed as they were; after a deletion the velocity set on
// a row changed the note after it.
TEST(ListEditorFollowsTheSong, EveryOpeningListsTheSongAsItStands)
{
    struct Change {
        const char* what;
        std::function<void(Fix&)> change;
        const char* d3Row;    // what the row at 001.02.000 shows afterwards
        const char* noteRow;  // the note shown at 001.04.000
        int notes;            // note rows
        // The saved file against the one saved after loading (by hand; not
        // checked for the transposition, which moves every note).
        bool bytes;
        std::vector<Row> gone, added;
    };
    // The G#3 with velocity 33 (its note-off's velocity follows).
    const std::vector<Row> g3 = {note(1440, 0x90, 68, 90), note(1680, 0x80, 68, 0)},
                           g3at33 = {note(1440, 0x90, 68, 33), note(1680, 0x80, 68, 33)};
    const auto with = [](std::vector<Row> a, const std::vector<Row>& b) {
        a.insert(a.end(), b.begin(), b.end());
        std::sort(a.begin(), a.end());
        return a;
    };
    const std::vector<Row> d3 = {note(480, 0x90, 62, 90), note(720, 0x80, 62, 0)},
                           f3 = {note(960, 0x90, 65, 90), note(1200, 0x80, 65, 0)};
    const Change changes[] = {
        {"song transposition +", [](Fix& f) { QTest::mousePress(f.main.Mixer->Transpose_Plus, Qt::LeftButton); }, "D#3",
         "A3", 5, false, {}, {}},
        {"logical editor, Execute", [](Fix& f) { f.logical(62, 0, 12); }, "D4", "G#3", 5, true, with(d3, g3),
         with({note(480, 0x90, 74, 90), note(720, 0x80, 74, 0)}, g3at33)},
        {"logical editor, Delete of the F3", [](Fix& f) { f.logical(65, 1); }, "D3", "G#3", 4, true, with(f3, g3), g3at33},
        {"key editor, Up on the D3", [](Fix& f) { f.keyEditorPress(62, Qt::Key_Up); }, "D#3", "G#3", 5, true, with(d3, g3),
         with({note(480, 0x90, 63, 90), note(720, 0x80, 63, 0)}, g3at33)},
    };
    struct Way {
        const char* what;
        std::function<void(Fix&)> toggle;
    };
    const Way ways[] = {
        {"Ctrl+L",
         [](Fix& f) {
             // Pressed in the main window (the key editor uses Ctrl+L itself).
             QApplication::setActiveWindow(&f.main);
             QTest::keyClick(&f.main, Qt::Key_L, Qt::ControlModifier);
         }},
        {"Edit > Track > List Editor", [](Fix& f) { f.main.EditMenu->Item(EditTool::ListEditor)->trigger(); }},
        {"the list button", [](Fix& f) { QTest::mousePress(f.main.EditMenu->Btn_ListEditor, Qt::LeftButton); }},
    };
    for (const Way& way : ways)
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(way.what) + ", " + c.what);
            Fix f;
            const std::vector<Row> loaded = rowsOf(f.save("loaded.mid"));
            way.toggle(f);
            TEventListForm* list = f.list();
            ASSERT_TRUE(list && list->isVisible());
            ASSERT_EQ(list->CB_TrackList->currentIndex(), 1);
            ASSERT_EQ(f.cell(f.noteRowAt("001.04.000"), 5), "G#3");
            way.toggle(f);
            ASSERT_FALSE(list->isVisible());

            c.change(f);
            QApplication::processEvents();  // the change's notices are out
            way.toggle(f);
            ASSERT_TRUE(list->isVisible());
            const std::vector<ListRow> shown = list->model()->rows();
            const int d3 = f.noteRowAt("001.02.000"), at = f.noteRowAt("001.04.000");
            ASSERT_GT(d3, 0);
            ASSERT_GT(at, 0);
            EXPECT_EQ(f.cell(d3, 5), c.d3Row);
            EXPECT_EQ(f.cell(at, 5), c.noteRow);
            EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const ListRow& r) { return r[4] == "Note"; }), c.notes);

            // A velocity typed into the row of 001.04.000, as the rows stand.
            if (!list->EditMode()) list->Btn_EditClick();
            const QModelIndex index = list->model()->index(at - 1, 7);
            list->ASG_EventList->setCurrentIndex(index);
            list->ASG_EventList->edit(index);
            QWidget* editor = list->ASG_EventList->indexWidget(index);
            ASSERT_TRUE(editor) << "no cell editor";
            if (auto* box = qobject_cast<QComboBox*>(editor)) box->setCurrentText("33");
            else if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText("33");
            QTest::keyClick(editor, Qt::Key_Return);
            QApplication::processEvents();
            f.settle();
            // Listed from the song again: the rows shown at the opening, with
            // the typed velocity on that note.
            std::vector<ListRow> want = shown;
            want[size_t(at - 1)][7] = "33";
            list->UpdateDisplayedEvents();
            EXPECT_EQ(list->model()->rows(), want);
            if (c.bytes) {
                const std::vector<Row> saved = rowsOf(f.save("saved.mid"));
                EXPECT_EQ(minus(loaded, saved), c.gone) << describe(minus(loaded, saved));
                EXPECT_EQ(minus(saved, loaded), c.added) << describe(minus(saved, loaded));
            }
            EXPECT_TRUE(f.p.messages.isEmpty()) << f.p.messages.join('|').toStdString();
        }
}

// A song whose first track plays on channel 3 and whose second plays on
// channel 1, the strip active after the opening.
QByteArray channelThreeFirstSong()
{
    const QByteArray three = meta(0, 0x03, "Three") + ev(0, {0xC2, 0}) + ev(0, {0x92, 60, 90}) + ev(480, {0x82, 60, 0});
    const QByteArray one = meta(0, 0x03, "One") + ev(0, {0xC0, 0}) + ev(0, {0x90, 64, 90}) + ev(480, {0x80, 64, 0});
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(three + eot()) +
           chunk(one + eot());
}

// The list editor that a song dropped on the main window opens (the setting
// to open it instead of playing) is the list editor's own command: it lists
// the active strip's track, as Ctrl+L does, its button is lit, and the button
// closes it again.
// Tried: the dropped song listed the first track, not the active strip's,
// and the button stayed off while the list was open.
TEST(ListEditorFollowsTheSong, TheListOpenedForADroppedSongIsTheListCommand)
{
    enum class Way { Drop, Menu };
    for (const Way way : {Way::Drop, Way::Menu}) {
        SCOPED_TRACE(way == Way::Drop ? "dropped" : "Edit > Track > List Editor");
        windowtest::Program p{"en"};
        TMainForm& main = *p.form;
        const QString file = apptest::writeFile(p.dir.path() + "/three.mid", channelThreeFirstSong());
        if (way == Way::Drop) {
            p.ctx->settings.AutoShowEventEditor = true;
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(file)});
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&main, &enter);
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&main, &drop);
            ASSERT_TRUE(QTest::qWaitFor([&] { return p.ctx->song.MidiFileLoaded && !main.AutoloadTimer.isActive(); }, 30000));
        } else {
            ASSERT_TRUE(main.OpenChosenFile(file));
            main.EditMenu->Item(EditTool::ListEditor)->trigger();
        }
        QApplication::processEvents();
        auto* list = qobject_cast<TEventListForm*>(main.window(QStringLiteral("TEventListForm")));
        ASSERT_TRUE(list && list->isVisible());
        ASSERT_EQ(p.ctx->mixer.ActiveMidiIndex, 0);
        EXPECT_EQ(list->CB_TrackList->currentIndex(), 2);
        EXPECT_EQ(list->L_MidiChannel->text(), "Ch: 1");
        EXPECT_EQ(main.EditMenu->Btn_ListEditor->State(), "Button on");
        EXPECT_FALSE(p.ctx->Player && p.ctx->Player->State == stPlaying);

        QTest::mousePress(main.EditMenu->Btn_ListEditor, Qt::LeftButton);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(main.EditMenu->Btn_ListEditor->State(), "Button off");
        EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('|').toStdString();
    }
}

}  // namespace listfollowstest
