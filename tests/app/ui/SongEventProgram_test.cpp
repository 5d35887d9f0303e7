// The Sound Canvas insertion editor in the running program: the Edit menu's
// "Roland Insert FX" opens it on the song's messages, and the list editor
// showing their track follows each edit in a format 0 and a format 1 song:
// a message switched on or off comes or goes, a value edit rewrites its row.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "editors/ui/EventListModel.h"
#include "editors/ui/ListEditorForm.h"
#include "effects/ui/SongEventWindow.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTest>

using namespace vlx;
using namespace testutil;

namespace {

SongEventWindow* scWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = dynamic_cast<SongEventWindow*>(w); s && s->objectName() == QLatin1String("SCInsertsForm")) return s;
    return nullptr;
}

// Rows of the list editor holding `hex` (upper case, blank separated).
int rowsWith(TEventListForm& list, const QString& hex)
{
    int n = 0;
    for (const auto& row : list.model()->rows())
        for (const QString& cell : row)
            if (cell.contains(hex, Qt::CaseInsensitive)) {
                ++n;
                break;
            }
    return n;
}

QByteArray pianoTrack() { return ev(0, {0xC0, 0}) + ev(0, {0x90, 60, 90}) + ev(384, {0x80, 60, 0}) + eot(); }

}  // namespace

TEST(SongEventProgram, ScInsertionEditorAndTheListEditorInBothFormats)
{
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        windowtest::Program p{"en"};
        p.ctx->MidiRouting[0].InstrumValue = 1;  // SC-88Pro
        const QByteArray file = format == 0 ? header(0, 1, 96) + chunk(pianoTrack())
                                            : header(1, 2, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) +
                                                  chunk(pianoTrack());
        ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/song.mid", file)));
        QAction* item = p.form->findChild<QAction*>(QStringLiteral("MME_RolandInsertFX"));
        ASSERT_TRUE(item && item->isVisible() && item->isEnabled());
        item->trigger();
        SongEventWindow* w = scWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(p.messages.isEmpty());

        // The list editor on the track of the insertion messages, every event.
        p.form->findChild<QAction*>(QStringLiteral("MME_ListEditor"))->trigger();
        TEventListForm& list = *p.form->findChild<TEventListForm*>();
        // A format 0 file is split by channel on loading; a song kept in format 0 lists its messages under 10.
        EXPECT_EQ(p.ctx->song.MidiFileOrgFormat, format);
        const int track = p.ctx->song.MidiFileFormat == 0 ? 10 : p.ctx->sysexBindings.RolandInsFxOnTrack;
        list.CB_TrackList->setCurrentIndex(track);
        QApplication::processEvents();
        const QString assign = QStringLiteral("41 10 42 12 40 41 22 01 5C F7");
        EXPECT_EQ(rowsWith(list, assign), 0);  // off: not listed

        w->editor().setScOn(true);
        QApplication::processEvents();
        EXPECT_EQ(rowsWith(list, assign), 1);
        const int reverb = w->editor().scRowOfTag(14);
        ASSERT_TRUE(w->editor().setValue(reverb, 38));
        QApplication::processEvents();
        EXPECT_EQ(rowsWith(list, QStringLiteral("41 10 42 12 40 03 17 26 00 F7")), 1);
        ASSERT_TRUE(w->editor().setValue(reverb, 39));
        QApplication::processEvents();
        EXPECT_EQ(rowsWith(list, QStringLiteral("41 10 42 12 40 03 17 26 00 F7")), 0);
        EXPECT_EQ(rowsWith(list, QStringLiteral("41 10 42 12 40 03 17 27 7F F7")), 1);
        ASSERT_TRUE(w->editor().setValue(reverb, 40));
        QApplication::processEvents();
        EXPECT_EQ(rowsWith(list, QStringLiteral("41 10 42 12 40 03 17 28 7E F7")), 0);  // off again
        EXPECT_TRUE(p.ctx->doc.SongChanged);
        w->hide();
    }
}

TEST(SongEventProgram, ScInsertionEditorLeavesWithASongForAnotherModel)
{
    windowtest::Program p{"en"};
    p.ctx->MidiRouting[0].InstrumValue = 1;  // SC-88Pro
    const QByteArray file = header(1, 2, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(pianoTrack());
    const QString path = apptest::writeFile(p.dir.path() + "/song.mid", file);
    ASSERT_TRUE(p.form->OpenChosenFile(path));
    p.form->findChild<QAction*>(QStringLiteral("MME_RolandInsertFX"))->trigger();
    ASSERT_TRUE(scWindow() && scWindow()->isVisible());
    // Another Sound Canvas song keeps it open ...
    ASSERT_TRUE(p.form->OpenChosenFile(path));
    EXPECT_TRUE(scWindow()->isVisible());
    // ... a song for a General MIDI main output takes it away.
    p.ctx->MidiRouting[0].InstrumValue = 0;
    ASSERT_TRUE(p.form->OpenChosenFile(path));
    EXPECT_FALSE(scWindow()->isVisible());
}
