// A sound browser left open while the song moves under it: a seek with the
// bar, a held << or >>, playing across a program change, the browser's own
// go-to-note button, STOP while stopped. Cancel gives back the song the user
// opened the browser on, byte for byte, and the strip plays the sound in
// force where the song stands; a browser that chose nothing leaves its strip
// to the next start like every other strip.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/FaderBrowser.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "core/SongDocument.h"
#include "mixer/ui/MixerPanel.h"
#include "playback/MidiPlayer.h"
#include "playback/PlayerTestUtil.h"
#include "playback/ui/StartSends.h"
#include "playback/ui/TransportControls.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/YamahaExtras.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/PatchesForm.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "support/JackMainWindow.h"
#include "support/JackTestUtil.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace vlx;
using namespace testutil;

namespace browservisit {

using Bytes = std::vector<QByteArray>;
using playertest::msg;

constexpr int kStrip = 1;  // MIDI channel 2

// 120 beats a minute, 480 ticks a beat (a beat: 500 ms), 41 s long. Channel 2
// takes bank 0/0 program 5 at the start, program 24 at 21 s and program 5
// again at 31 s, with volume 100, a note a beat from 1 s on (past the place
// a load moves the first program change to). Channel 1 plays along on program 0.
QByteArray threeChangesSong()
{
    auto sound = [](uint32_t gap, int program) {
        return ev(gap, {0xB1, 0, 0}) + ev(0, {0xB1, 32, 0}) + ev(0, {0xC1, program});
    };
    QByteArray two = sound(0, 5) + ev(0, {0xB1, 7, 100});
    uint32_t gap = 960;
    for (int beat = 0; beat < 80; ++beat) {
        if (beat == 40) two += sound(gap, 24), gap = 0;
        if (beat == 60) two += sound(gap, 5), gap = 0;
        two += ev(gap, {0x91, 60 + beat % 4, 90}) + ev(240, {0x81, 60 + beat % 4, 0});
        gap = 240;
    }
    QByteArray one = ev(0, {0xC0, 0});
    for (int beat = 0; beat < 80; ++beat) one += ev(beat == 0 ? 0 : 240, {0x90, 48, 80}) + ev(240, {0x80, 48, 0});
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(one + eot()) +
           chunk(two + eot());
}

// Channel 2 with one program change, 28 at the start.
QByteArray oneChangeSong()
{
    QByteArray two = ev(0, {0xB1, 0, 0}) + ev(0, {0xB1, 32, 0}) + ev(0, {0xC1, 28}) + ev(0, {0xB1, 7, 100});
    for (int beat = 0; beat < 20; ++beat) two += ev(beat == 0 ? 120 : 240, {0x91, 60, 90}) + ev(240, {0x81, 60, 0});
    return header(1, 2, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(two + eot());
}

struct Model {
    int code;
    const char* instrument;
};
const Model kPa4X{82, "Korg Pa4X Musikant"};
const Model kTyros5{74, "Yamaha Tyros 5"};
const Model kIntegra7{71, "Roland Integra-7"};

struct VisitProgram : windowtest::Program {
    QString savePath;
    QString songPath;

    VisitProgram() : windowtest::Program("en")
    {
        form->Prompts.ChooseSaveFile = [this](const QString&, const QString&, const QString&, const QString&) {
            return savePath;
        };
    }
    TTransportControls& t() { return *form->Transport; }
    TMidiPlayer& player() { return t().player(); }
    TCustomTrackBar* bar() { return form->Sliders.TrackBar; }
    const TMidiChannelData& strip() { return ctx->song.MidiData[size_t(kStrip)]; }
    TPatchesForm* sounds() { return faderbrowser::soundWindow(*form); }

    bool open(const Model& m, const QByteArray& song)
    {
        ctx->MidiRouting[0].InstrumValue = uint8_t(m.code);
        ctx->MidiRouting[0].Instrument = QString::fromLatin1(m.instrument);
        songPath = apptest::writeFile(dir.filePath("song.mid"), song);
        return form->OpenChosenFile(songPath);
    }
    QByteArray saved(const QString& name)
    {
        savePath = dir.filePath(name);
        form->MMF_SaveFileAsFormat1Click();
        return readFileBytes(savePath);
    }
    // The sounds and names the player and the seeks left to show.
    void settle()
    {
        t().SlidersUpdateTimerTimer();
        QCoreApplication::processEvents();
    }
    void seek(int32_t ms)
    {
        t().TrackBarMouseDown(Qt::LeftButton);
        bar()->setValue(ms);
        t().TrackBarMouseUp(Qt::LeftButton);
        settle();
    }
    // << or >> held for `steps` steps of the winding timer (Ctrl held: 2 s each).
    void wind(int direction, int steps)
    {
        t().CtrlKeyPressed = true;
        t().WindPress(direction);
        for (int i = 0; i < steps; ++i) t().TransportTimerTimer();
        t().WindRelease(direction);
        t().CtrlKeyPressed = false;
        settle();
    }
    Model modelOf(TGroupedBrowserForm* w)
    {
        const int code = w->browser().Set.desc().Code;
        for (const Model& m : {kPa4X, kTyros5, kIntegra7})
            if (m.code == code) return m;
        return kPa4X;
    }
    // Strip 2's browser, opened with the right button on its fader.
    TGroupedBrowserForm* browser(const Model& m)
    {
        return dynamic_cast<TGroupedBrowserForm*>(faderbrowser::openFromFader(*form, kStrip, m.code));
    }
    void drain(TGroupedBrowserForm* w) { faderbrowser::drain(w); }
    // Another sound than the strip's, as the user clicks it: the second of
    // the first category from the third on that holds another.
    void chooseOther(TGroupedBrowserForm* w)
    {
        const GroupedBrowser& b = w->browser();
        const auto sound = [&b] { return std::tuple(b.CC00, b.CC32, b.Patch); };
        const auto was = sound();
        for (int category = 2; category < w->LB_Categories->count() && sound() == was; ++category) {
            soundtest::clickRow(w->LB_Categories, category);
            if (w->LB_Sounds->count() > 1) soundtest::clickRow(w->LB_Sounds, 1);
        }
        drain(w);
    }
};

// The bank selects and program change on channel 2 among `sent`.
Bytes soundOnChannel2(const Bytes& sent)
{
    Bytes out;
    for (const QByteArray& b : sent)
        if (b.size() >= 2 && (uint8_t(b[0]) == 0xC1 || (uint8_t(b[0]) == 0xB1 && (b[1] == 0 || b[1] == 32))))
            out.push_back(b);
    return out;
}

std::string hex(const Bytes& list)
{
    std::string s;
    for (const QByteArray& b : list) s += b.toHex(' ').toStdString() + " | ";
    return s;
}

// The strip's sound as the channel record and its links give it: what the
// keyboard should play where the song stands.
Bytes soundInForce(const TMidiChannelData& d)
{
    return {msg({0xB1, 0, d.CtrlArray[0].CtrlValue}), msg({0xB1, 32, d.CtrlArray[32].CtrlValue}),
            msg({0xC1, uint8_t(d.Patch), 0})};
}

TEST(BrowserVisitCancel, TheSongComesBackWhereverItMovedMeanwhile)
{
    struct Move {
        const char* what;
        std::function<void(VisitProgram&, TGroupedBrowserForm*)> run;
        int programThen;  // channel 2's program in force afterwards
        bool moves = true;  // the strip stands on another program change afterwards
    };
    const Move moves[] = {
        {"no move", [](VisitProgram&, TGroupedBrowserForm*) {}, 24, false},
        {"the bar back before the second program change", [](VisitProgram& p, TGroupedBrowserForm*) { p.seek(10000); }, 5},
        {"a held <<", [](VisitProgram& p, TGroupedBrowserForm*) { p.wind(-1, 4); }, 5},
        {"a held >> past the third program change", [](VisitProgram& p, TGroupedBrowserForm*) { p.wind(1, 4); }, 5},
        {"PLAY across the third program change",
         [](VisitProgram& p, TGroupedBrowserForm*) {
             p.t().PlayButtonClick();
             ASSERT_EQ(p.player().State, stPlaying);
             // The clock put 7 s on, past the change at 31 s.
             p.player().StartTime = p.player().StartTime - 7000;
             ASSERT_TRUE(playertest::waitFor([&] { return p.strip().Patch == 5; }, 20000));
             p.t().StopButtonClick();
             p.settle();
         },
         5},
        {"the browser's go-to-note button",
         [](VisitProgram& p, TGroupedBrowserForm* w) {
             ASSERT_NE(w->Btn_GoToFirstNote, nullptr);
             QTest::mousePress(w->Btn_GoToFirstNote, Qt::LeftButton, {}, QPoint(4, 4));
             QTest::mouseRelease(w->Btn_GoToFirstNote, Qt::LeftButton, {}, QPoint(4, 4));
             ASSERT_EQ(p.bar()->Value(), 1000);
             p.settle();

         },
         5},
        // Asked again for the same strip, the browser goes on with its visit.
        {"the bar back, then the fader right-clicked again",
         [](VisitProgram& p, TGroupedBrowserForm* w) {
             p.seek(10000);
             ASSERT_EQ(p.browser(p.modelOf(w)), w);
         },
         5},
        {"STOP while stopped",
         [](VisitProgram& p, TGroupedBrowserForm*) {
             p.t().StopButtonClick();
             ASSERT_EQ(p.bar()->Value(), 0);
             p.settle();
         },
         5},
    };
    for (const Model& m : {kPa4X, kTyros5, kIntegra7}) {
        for (const Move& move : moves) {
            SCOPED_TRACE(std::string(m.instrument) + ", " + move.what);
            VisitProgram p;
            ASSERT_TRUE(p.open(m, threeChangesSong())) << p.messages.join(" | ").toStdString();
            const QByteArray opened = p.saved("opened.mid");
            p.seek(25000);
            ASSERT_EQ(p.strip().Patch, 24);
            TGroupedBrowserForm* w = p.browser(m);
            ASSERT_NE(w, nullptr);
            if (w->browser().Yamaha) ASSERT_TRUE(w->CB_WithDSP->isChecked());
            const PtrMidiEvent second = p.strip().PatchEvent;
            const Bytes before = soundInForce(p.strip());
            ASSERT_NO_FATAL_FAILURE(p.chooseOther(w));
            // The Integra-7 browser writes the song only at OK.
            if (w->browser().Policy.WritesAtOnce) {
                ASSERT_NE(soundInForce(p.strip()), before) << "the click chose another sound";
                ASSERT_NE(p.saved("tried.mid"), opened);
            }
            move.run(p, w);
            if (HasFatalFailure()) return;
            if (move.moves) ASSERT_NE(p.strip().PatchEvent, second) << "the song moved to another program change";
            p.rec.clear();
            QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton);
            p.drain(w);
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(p.saved("cancelled.mid"), opened) << "the saved song differs from the opened one";
            EXPECT_EQ(p.strip().Patch, move.programThen);
            // The ports are held open while stopped: Cancel is heard at once.
            const Bytes sent = soundOnChannel2(p.rec.bytes());
            EXPECT_EQ(sent, soundInForce(p.strip())) << hex(sent);
            EXPECT_EQ(second->Value[0], 24);
        }
    }
}

// A strip of one program change: the browser opened at the song's start, a
// sound chosen, STOP pressed again (back to the start, which fills the
// browser again), Cancel: the song as opened, the opening sound heard.
TEST(BrowserVisitCancel, StopWhileStoppedKeepsTheOpeningSound)
{
    for (const Model& m : {kPa4X, kTyros5}) {
        SCOPED_TRACE(m.instrument);
        VisitProgram p;
        ASSERT_TRUE(p.open(m, oneChangeSong()));
        const QByteArray opened = p.saved("opened.mid");
        TGroupedBrowserForm* w = p.browser(m);
        ASSERT_NE(w, nullptr);
        ASSERT_NO_FATAL_FAILURE(p.chooseOther(w));
        ASSERT_NE(p.strip().Patch, 28);
        const QString tried = w->LB_Sounds->currentItem() ? w->LB_Sounds->currentItem()->text() : QString();
        p.t().StopButtonClick();
        p.settle();
        p.rec.clear();
        QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton);
        p.drain(w);
        EXPECT_EQ(p.saved("cancelled.mid"), opened);
        EXPECT_EQ(p.strip().Patch, 28);
        const Bytes sent = soundOnChannel2(p.rec.bytes());
        EXPECT_EQ(sent, soundInForce(p.strip())) << hex(sent);
        // Opened again, the browser shows the song's sound, not the one tried.
        w = p.browser(m);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->LB_Sounds->currentItem(), nullptr);
        EXPECT_NE(w->LB_Sounds->currentItem()->text(), tried);
        QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton);
        p.drain(w);
    }
}

// What the next start gives strip 2 after a seek with its browser open: a
// browser that chose nothing leaves the strip to the rules of every other
// strip (its bank selects and program go out); one that tried a sound keeps
// it, unless the seek crosses one of the strip's program changes.
TEST(BrowserVisitSeek, OnlyASoundTheBrowserChoseStaysOutOfTheNextStart)
{
    const Bytes second = {msg({0xB1, 0, 0x79}), msg({0xB1, 32, 0}), msg({0xC1, 24, 0})};
    const Bytes first = {msg({0xB1, 0, 0x79}), msg({0xB1, 32, 0}), msg({0xC1, 5, 0})};
    struct Case {
        const char* what;
        bool choose;
        std::function<void(VisitProgram&, TGroupedBrowserForm*)> seek;
        Bytes sound;  // channel 2's bank selects and program at the next start
    };
    const Case cases[] = {
        {"nothing chosen, the bar", false, [](VisitProgram& p, TGroupedBrowserForm*) { p.seek(27000); }, second},
        {"nothing chosen, the go-to-note button", false,
         [](VisitProgram& p, TGroupedBrowserForm* w) {
             QTest::mousePress(w->Btn_GoToFirstNote, Qt::LeftButton, {}, QPoint(4, 4));
             QTest::mouseRelease(w->Btn_GoToFirstNote, Qt::LeftButton, {}, QPoint(4, 4));
             p.settle();
         },
         first},
        {"nothing chosen, a held >>", false, [](VisitProgram& p, TGroupedBrowserForm*) { p.wind(1, 1); }, second},
        // The click was heard at once (the port is open since the last start).
        {"a sound chosen, the bar within the program change", true,
         [](VisitProgram& p, TGroupedBrowserForm*) { p.seek(27000); }, {}},
        {"a sound chosen, the bar across the next program change", true,
         [](VisitProgram& p, TGroupedBrowserForm*) { p.seek(33000); }, first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VisitProgram p;
        ASSERT_TRUE(p.open(kPa4X, threeChangesSong()));
        p.seek(25000);
        playertest::StartSends(p.t(), p.rec);  // what that seek queued is gone
        TGroupedBrowserForm* w = p.browser(kPa4X);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->Btn_GoToFirstNote, nullptr);
        if (c.choose) ASSERT_NO_FATAL_FAILURE(p.chooseOther(w));
        c.seek(p, w);
        ASSERT_TRUE(w->isVisible());
        const Bytes start = soundOnChannel2(playertest::StartSends(p.t(), p.rec));
        EXPECT_EQ(start, c.sound) << hex(start);
    }
}

// Sounds chosen at other places of the song during one visit, and the song
// back where the browser opened when Cancel is pressed: every program change
// the visit wrote comes back, not only those in force at the end.
TEST(BrowserVisitCancel, ChoicesElsewhereComeBackWhenTheSongIsBackWhereItOpened)
{
    struct Path {
        const char* what;
        std::vector<int32_t> choices;  // a sound chosen after a seek to each (0: STOP while stopped)
    };
    const Path paths[] = {
        {"past the third program change, then back", {35000, 25000}},
        {"the start, then back", {0, 25000}},
    };
    for (const Model& m : {kPa4X, kTyros5, kIntegra7}) {
        for (const Path& path : paths) {
            SCOPED_TRACE(std::string(m.instrument) + ", " + path.what);
            VisitProgram p;
            ASSERT_TRUE(p.open(m, threeChangesSong()));
            const QByteArray opened = p.saved("opened.mid");
            p.seek(25000);
            TGroupedBrowserForm* w = p.browser(m);
            ASSERT_NE(w, nullptr);
            const PtrMidiEvent second = p.strip().PatchEvent;
            ASSERT_NO_FATAL_FAILURE(p.chooseOther(w));
            for (int32_t at : path.choices) {
                if (at == 0) {
                    p.t().StopButtonClick();
                    p.settle();
                } else {
                    p.seek(at);
                }
                ASSERT_TRUE(w->isVisible());
                ASSERT_NO_FATAL_FAILURE(p.chooseOther(w));
            }
            ASSERT_EQ(p.strip().PatchEvent, second) << "the song is back on the program change it opened on";
            p.rec.clear();
            QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton);
            p.drain(w);
            EXPECT_EQ(p.saved("cancelled.mid"), opened) << "the saved song differs from the opened one";
            EXPECT_EQ(p.strip().Patch, 24);
            const Bytes sent = soundOnChannel2(p.rec.bytes());
            EXPECT_EQ(sent, soundInForce(p.strip())) << hex(sent);
        }
    }
}

// STOP while stopped puts the strip back on its first program change: a
// browser open for a strip that stands on it already is not filled again
// (its search panel stays as the user left it).
TEST(BrowserVisitSeek, TheReturnToTheStartLeavesABrowserOnTheFirstProgramChangeAsItIs)
{
    VisitProgram p;
    ASSERT_TRUE(p.open(kPa4X, oneChangeSong()));
    p.seek(3000);
    TGroupedBrowserForm* w = p.browser(kPa4X);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->Btn_Search, nullptr);
    QTest::mouseClick(w->Btn_Search, Qt::LeftButton);
    for (int i = 0; i < 200; ++i) w->SearchPanelTimerTimer();
    const int open = w->Panel_SoundsCover->height();
    ASSERT_GT(open, 1);
    ASSERT_EQ(p.strip().PatchEvent, p.ctx->song.FirstPatches[kStrip]);
    p.t().StopButtonClick();
    p.settle();
    ASSERT_EQ(p.bar()->Value(), 0);
    EXPECT_EQ(w->Panel_SoundsCover->height(), open);
}

}  // namespace browservisit
