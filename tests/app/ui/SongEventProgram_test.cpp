// The Sound Canvas insertion editor in the running program: the Edit menu's
// "Roland Insert FX" opens it on the song's messages, and the list editor
// showing their track follows each edit in a format 0 and a format 1 song:
// a message switched on or off comes or goes, a value edit rewrites its row.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "editors/ui/EventListModel.h"
#include "editors/ui/ListEditorForm.h"
#include "effects/ui/SongEventWindow.h"
#include "tools/ui/NewSongForm.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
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

// The Stereo EQ's high band gain row as the SC-88 and the SC-88Pro user
// sees it: "Hi Gain" after every song the load sets up (the effect switched
// on by the song, a song without insertion messages, File > New), "High
// Gain" once a type is chosen in the window; a song with an insertion type
// the editor does not know takes the window away and leaves it as it was.
TEST(SongEventProgram, ScStereoEqHighGainRowAfterEveryLoad)
{
    const QByteArray on = sysex(0, hexText("41104212404122015CF7"));
    const QByteArray stereoEq = sysex(10, hexText("4110421240030001003CF7"));
    const QByteArray otherType = sysex(10, hexText("4110421240030001201CF7"));
    auto song = [](const QByteArray& events) {
        return header(1, 2, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) +
               chunk(events + ev(0, {0xC0, 0}) + ev(0, {0x90, 60, 90}) + ev(384, {0x80, 60, 0}) + eot());
    };
    for (const int code : {15, 1}) {  // SC-88, SC-88Pro
        SCOPED_TRACE(code);
        windowtest::Program p{"en"};
        p.ctx->MidiRouting[0].InstrumValue = code;
        const QString withEffect = apptest::writeFile(p.dir.path() + "/on.mid", song(on + stereoEq));
        const QString plain = apptest::writeFile(p.dir.path() + "/plain.mid", song({}));
        const QString unknown = apptest::writeFile(p.dir.path() + "/unknown.mid", song(on + otherType));

        ASSERT_TRUE(p.form->OpenChosenFile(withEffect));
        p.form->findChild<QAction*>(QStringLiteral("MME_RolandInsertFX"))->trigger();
        SongEventWindow* w = scWindow();
        ASSERT_TRUE(w && w->isVisible());
        ASSERT_TRUE(w->editor().scOn());
        auto* row4 = w->findChild<QLabel*>(QStringLiteral("L_Row4"));
        auto* type = w->findChild<QComboBox*>(QStringLiteral("CB_EffectType"));
        ASSERT_TRUE(row4 && type);
        EXPECT_EQ(row4->text(), QLatin1String("Hi Gain"));
        EXPECT_EQ(type->currentText(), QLatin1String("Stereo EQ"));

        // Off, another type and back: the row as a type change names it.
        auto choose = [&](int t) {
            type->setCurrentIndex(t);
            emit type->activated(t);
        };
        QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("Img_EffectOn")), Qt::LeftButton);
        ASSERT_FALSE(w->editor().scOn());
        choose(3);
        choose(4);
        EXPECT_EQ(row4->text(), QLatin1String("High Gain"));

        // A song without insertion messages: the effect off, Stereo EQ, "Hi Gain".
        ASSERT_TRUE(p.form->OpenChosenFile(plain));
        ASSERT_TRUE(w->isVisible());
        EXPECT_FALSE(w->editor().scOn());
        EXPECT_EQ(type->currentText(), QLatin1String("Stereo EQ"));
        EXPECT_EQ(row4->text(), QLatin1String("Hi Gain"));
        EXPECT_TRUE(w->grab().save(windowtest::artifact(QStringLiteral("song_event_sc%1_after_plain_song").arg(code))));

        // File > New, after a type chosen again.
        choose(0);
        choose(4);
        ASSERT_EQ(row4->text(), QLatin1String("High Gain"));
        p.form->MMF_NewMidifile->trigger();
        auto* form = p.form->findChild<TNewMidiDataForm*>(QStringLiteral("TNewMidiDataForm"), Qt::FindDirectChildrenOnly);
        ASSERT_NE(form, nullptr);
        QTest::mouseClick(form->Btn_OK, Qt::LeftButton);
        ASSERT_TRUE(p.ctx->song.MidiFileLoaded);
        ASSERT_TRUE(p.ctx->song.MidiFileName.isEmpty());
        EXPECT_EQ(row4->text(), QLatin1String("Hi Gain"));
        EXPECT_EQ(type->currentText(), QLatin1String("Stereo EQ"));

        // A type the editor does not know: the window goes, its rows stay
        // as the Rotary chosen last showed them.
        choose(3);
        ASSERT_EQ(row4->text(), QLatin1String("Low Level"));
        const QSize rotary = w->size();
        ASSERT_TRUE(p.form->OpenChosenFile(unknown));
        EXPECT_TRUE(p.ctx->sysexBindings.RolandInsFxUnsupported);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(row4->text(), QLatin1String("Low Level"));
        EXPECT_EQ(type->currentText(), QLatin1String("Rotary"));
        EXPECT_EQ(w->size(), rotary);

        // The song with the effect on again.
        ASSERT_TRUE(p.form->OpenChosenFile(withEffect));
        p.form->findChild<QAction*>(QStringLiteral("MME_RolandInsertFX"))->trigger();
        ASSERT_TRUE(w->isVisible());
        EXPECT_TRUE(w->editor().scOn());
        EXPECT_EQ(row4->text(), QLatin1String("Hi Gain"));
        EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('|').toStdString();
        w->hide();
    }
}
