#pragma once
// The rig of the tests where a seek meets a strip's open browser: a song
// whose channel 2 changes its sound while the song plays on, the main
// window with its request timer turned by hand, the seeks a user makes
// (drags, winds, single seeks) and a click of another sound; and what the
// strip, its browser, the song and the keyboard are checked against.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "app/ui/FaderBrowser.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "core/SongDocument.h"
#include "mixer/PatchNameDisplay.h"
#include "mixer/StripSelect.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/MidiPlayer.h"
#include "playback/PlayerTestUtil.h"
#include "playback/ui/StartSends.h"
#include "playback/ui/TransportControls.h"
#include "sounds/browser/BrowserFrame.h"
#include "sounds/browser/StripSound.h"
#include "sounds/browser/YamahaExtras.h"
#include "sounds/ui/BrowserWindowFrame.h"
#include "sounds/ui/GmOrderedPatches.h"
#include "sounds/ui/GmStructureForm.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/PatchesForm.h"
#include "sounds/ui/SoundBrowserForm.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "support/KeyboardFold.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace seekshows {

using namespace vlx;
using namespace testutil;

using Bytes = std::vector<QByteArray>;
using playertest::msg;

inline constexpr int kStrip = 1;  // MIDI channel 2
inline constexpr int kA = 5, kB = 24, kC = 40;  // the strip's programs at 0 s, 6 s and 12 s

// 120 beats a minute, 480 ticks a beat (a beat: 500 ms). Channel 2 takes
// bank 0/0 with program `first` `startGap` ticks in, then each program of
// `later` (beat, program) before that note, and plays `beats2` notes, a beat
// apart, from two beats after its first sound on; channel 1 plays `beats1`
// beats from the start.
inline QByteArray soundsSong(uint32_t startGap, int first, const std::vector<std::pair<int, int>>& later, int beats2,
                      int beats1)
{
    auto sound = [](uint32_t gap, int program) {
        return ev(gap, {0xB1, 0, 0}) + ev(0, {0xB1, 32, 0}) + ev(0, {0xC1, program});
    };
    QByteArray two = sound(startGap, first) + ev(0, {0xB1, 7, 100});
    uint32_t gap = 960;
    for (int beat = 0; beat < beats2; ++beat) {
        for (const auto& [at, program] : later)
            if (beat == at) two += sound(gap, program), gap = 0;
        two += ev(gap, {0x91, 60 + beat % 4, 90}) + ev(240, {0x81, 60 + beat % 4, 0});
        gap = 240;
    }
    QByteArray one = ev(0, {0xC0, 0});
    for (int beat = 0; beat < beats1; ++beat) one += ev(beat == 0 ? 0 : 240, {0x90, 48, 80}) + ev(240, {0x80, 48, 0});
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(one + eot()) +
           chunk(two + eot());
}

// 17.75 s long: channel 2 takes program A at the start, B at 6 s (tick 5760)
// and C at 12 s (tick 11520), and plays a note a beat from 1 s on.
inline QByteArray threeSoundsSong() { return soundsSong(0, kA, {{10, kB}, {22, kC}}, 34, 36); }

struct Model {
    int code;
    const char* instrument;
};
inline constexpr Model kModels[] = {{82, "Korg Pa4X Musikant"}, {71, "Roland Integra-7"}, {0, "General MIDI"}};

struct SeekProgram : windowtest::Program {
    QString savePath;

    SeekProgram() : windowtest::Program("en")
    {
        form->Prompts.ChooseSaveFile = [this](const QString&, const QString&, const QString&, const QString&) {
            return savePath;
        };
        // The request timer turns only by hand here.
        t().SlidersUpdateTimer.stop();
    }
    TTransportControls& t() { return *form->Transport; }
    TCustomTrackBar* bar() { return form->Sliders.TrackBar; }
    const TMidiChannelData& strip() { return ctx->song.MidiData[size_t(kStrip)]; }
    TPatchesForm* sounds() { return faderbrowser::soundWindow(*form); }

    bool open(const Model& m, const QByteArray& song = threeSoundsSong())
    {
        ctx->MidiRouting[0].InstrumValue = uint8_t(m.code);
        ctx->MidiRouting[0].Instrument = QString::fromLatin1(m.instrument);
        return form->OpenChosenFile(apptest::writeFile(dir.filePath("song.mid"), song));
    }
    QByteArray saved(const QString& name)
    {
        savePath = dir.filePath(name);
        form->MMF_SaveFileAsFormat1Click();
        return readFileBytes(savePath);
    }
    // One turn of the request timer, and what it leaves to the event loop.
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
    }
    // A drag of the bar in steps of `step` ms to `to`, all before the timer.
    void drag(int32_t to, int32_t step)
    {
        t().TrackBarMouseDown(Qt::LeftButton);
        for (int32_t at = bar()->Value(); at != to;) {
            at = step > 0 ? std::min(at + step, to) : std::max(at + step, to);
            bar()->setValue(at);
        }
        t().TrackBarMouseUp(Qt::LeftButton);
    }
    // One press of the bar, its steps of `step` ms to `via` and back to `to`,
    // one release; with `slowly` the request timer turns after every step.
    void dragAwayAndBack(int32_t via, int32_t to, int32_t step, bool slowly)
    {
        t().TrackBarMouseDown(Qt::LeftButton);
        for (const int32_t target : {via, to})
            for (int32_t at = bar()->Value(); at != target;) {
                at = target > at ? std::min(at + step, target) : std::max(at - step, target);
                bar()->setValue(at);
                if (slowly) settle();
            }
        t().TrackBarMouseUp(Qt::LeftButton);
    }
    // << or >> held for `steps` steps of the winding timer (300 ms each).
    void wind(int direction, int steps)
    {
        t().WindPress(direction);
        for (int i = 0; i < steps; ++i) t().TransportTimerTimer();
        t().WindRelease(direction);
    }
    // Strip 2's browser, opened with the right button on its fader.
    BrowserWindowFrame* browser(const Model& m) { return faderbrowser::openFromFader(*form, kStrip, m.code); }
    // Another sound than the strip's, as the user clicks it.
    void chooseOther(BrowserWindowFrame* w)
    {
        const BrowserFrame& b = w->frame();
        const int was = b.Patch;
        if (auto* g = dynamic_cast<TGroupedBrowserForm*>(w)) {
            for (int category = 2; category < g->LB_Categories->count() && b.Patch == was; ++category) {
                soundtest::clickRow(g->LB_Categories, category);
                if (g->LB_Sounds->count() > 1) soundtest::clickRow(g->LB_Sounds, 1);
            }
        } else if (auto* k = dynamic_cast<TSoundBrowserForm*>(w)) {
            for (int category = 1; category < k->LB_Categories->count() && b.Patch == was; ++category) {
                soundtest::clickRow(k->LB_Categories, category);
                if (b.Patch == was && k->LB_Sounds->count() > 1) soundtest::clickRow(k->LB_Sounds, 1);
            }
        } else if (auto* o = dynamic_cast<TGmOrderedPatches*>(w)) {
            soundtest::clickRow(o->LB_Categories, (was / 8 + 2) % 16);
            soundtest::clickRow(o->LB_CapitalTones, 1);
        } else if (auto* s = dynamic_cast<TGmStructureForm*>(w)) {
            soundtest::clickRow(s->LB_CapitalTones, (s->LB_CapitalTones->currentRow() + 1) % 8);
            soundtest::clickRow(s->LB_Variations, 0);
        }
        ASSERT_NE(int(b.Patch), was) << "the click chose another sound";
    }
};

// The strip shows its sound where the song stands: the program in force, the
// mixer's and the sound window's name of it, and the open browser filled
// for it (what it read, and the choice OK would write).
inline void expectShown(SeekProgram& p, BrowserWindowFrame* w, int program)
{
    EXPECT_EQ(p.strip().Patch, program);
    const QString name = SingleFirstAmpersand(StripSoundName(p.ctx->mixerContext, kStrip));
    EXPECT_EQ(p.form->Mixer->L_StripName[size_t(kStrip)]->text(), name);
    EXPECT_EQ(p.sounds()->L_Patch[size_t(kStrip)]->text(), name);
    ASSERT_TRUE(w->isVisible());
    const StripSound now = ReadStripSound(p.ctx->song, kStrip);
    const BrowserFrame& b = w->frame();
    EXPECT_EQ(b.ShownPatch(), program);
    EXPECT_EQ(b.ShownCC00(), int8_t(now.Msb));
    EXPECT_EQ(b.ShownCC32(), int8_t(now.Lsb));
    EXPECT_EQ(b.Patch, program);
}

using faderbrowser::drain;

// What the keyboard holds for `key` (keyfold) of strip 2: what the port sent
// since the open, what waits for the next start laid over it.
inline int keyboardHolds(SeekProgram& p, int key)
{
    keyfold::Keyboard kb;
    int index = 0;
    for (const QByteArray& b : p.rec.bytes()) kb.take(b, index++);
    const TRealtimeChannel& rt = p.ctx->Player->Realtime[size_t(kStrip)];
    const int pend = keyfold::pending(rt, key);
    return pend >= 0 ? pend : kb.value(rt.MidiChannel & 15, key);
}

// The keyboard holds the sound strip 2 shows (its bank selects where set).
inline void expectKeyboardOnTheStrip(SeekProgram& p)
{
    EXPECT_EQ(keyboardHolds(p, keyfold::kProgram), p.strip().Patch) << "the keyboard's program";
    for (int cc : {0, 32}) {
        const int shown = p.strip().CtrlArray[size_t(cc)].CtrlValue;
        if (shown <= 127) EXPECT_EQ(keyboardHolds(p, cc), shown) << "the keyboard's " << keyfold::keyName(cc);
    }
}

// The data bytes of channel 2's bank selects and program changes.
inline std::map<const TypMidiEvent*, std::pair<uint8_t, uint8_t>> soundEvents(const Song& song)
{
    std::map<const TypMidiEvent*, std::pair<uint8_t, uint8_t>> out;
    for (const TMyTrack& t : song.MidiTrack)
        for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
            if (e->Command == 0xC1 || (e->Command == 0xB1 && (e->Value[0] == 0 || e->Value[0] == 32)))
                out[e] = {e->Value[0], e->Value[1]};
    return out;
}

// The bank selects and program change on channel 2 among `sent`.
inline Bytes soundOnChannel2(const Bytes& sent)
{
    Bytes out;
    for (const QByteArray& b : sent)
        if (b.size() >= 2 && (uint8_t(b[0]) == 0xC1 || (uint8_t(b[0]) == 0xB1 && (b[1] == 0 || b[1] == 32))))
            out.push_back(b);
    return out;
}

// What the next start gives channel 2 for the strip's sound: its bank
// selects where set, and `program`.
inline Bytes startSound(const TMidiChannelData& d, int program)
{
    Bytes out;
    for (int c : {0, 32})
        if (d.CtrlArray[size_t(c)].CtrlValue <= 127) out.push_back(msg({0xB1, uint8_t(c), d.CtrlArray[size_t(c)].CtrlValue}));
    out.push_back(msg({0xC1, uint8_t(program), 0}));
    return out;
}

inline std::string hex(const Bytes& list)
{
    std::string s;
    for (const QByteArray& b : list) s += b.toHex(' ').toStdString() + " | ";
    return s;
}

}  // namespace seekshows
