#pragma once
// A seeded walk over the main window's commands on a recorded port, with
// the check that the keyboard holds what the song carries, and what the
// strips show where the user set it.
//
// The commands: PLAY (until the first notes within 2 s, then STOP), STOP
// while stopped, the position bar dragged in fast steps and in slow ones,
// a held << or >>, a strip's browser opened from the sound window or with
// the right button on its fader (in a song without program changes, on a
// strip that plays), one to three clicks in it (with the effect settings
// where it has them), OK, Cancel, Esc, the close box, Old Voice, a fader,
// the pan knob, a controller slider, a note moved or drawn at the song's
// start in the key editor.
//
// After each command the request timer is turned by hand, the browsers'
// timers (preview notes, the send queue's gaps) run on a hand clock until
// none is due, and a marker goes out on the port: the capture is read up
// to it. While stopped, every active strip's bank, program and controllers
// are compared with what the keyboard holds (the fold of the capture,
// overlaid with what waits for the next start): a value the user gave the
// keyboard since the last wind or seek (a fader, a slider, a browser's
// click, OK, Cancel) with what the strip shows, the sound an open browser
// tries with the browser's choice (after Old Voice with the strip, which
// holds the opening sound again; a start from the song start takes the try
// off the keyboard), and every other value with what a play of the song
// from its start, the user's writes in it, leaves at the place
// (support/SongPath.h): where a strip shows a first value before its
// event, the keyboard holds the song's. An edit that changes what the song
// leaves at the place tells the keyboard nothing: there the strip counts
// until the next wind or seek. Not compared: a value the keyboard has not
// been given since a reset, and none before the first reset; stopped at
// the song's start nothing need have gone out yet. At every PLAY each
// channel's first note finds what a play from the start leaves at that
// note; from another place a value the user gave the keyboard stands until
// the song sets that value itself. From the start the first note also
// finds the values the strips showed before PLAY, except those the song
// itself sets on the way (those the song changes again after the value
// the strip shows, a browser's try the reset takes off) and those the
// strip shows from an event that comes after the note (an earlier track's
// note on a later track's set-up tick, a value another track sets at an
// earlier tick): there the song's path alone counts, that is the earlier
// track's own setting as the song holds it now. From the start the model's
// reset comes first. A visit ended by Cancel, Esc or a close box that
// cancels (a Yamaha arranger's always does), with nothing but the browser
// and the transport used meanwhile, leaves the song's saved bytes as they
// were at the opening.
//
// Each parting is put down to a known fault by what the walk did before
// (Fault); one it cannot put down to any is no known fault.
#include "app/AppContext.h"
#include "app/ui/FaderBrowser.h"
#include "app/ui/KeyboardWalkSongs.h"
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "core/MixerReset.h"
#include "core/SongDocument.h"
#include "editors/ui/KeyEditorForm.h"
#include "mixer/StripEdit.h"
#include "mixer/ui/MixerPanel.h"
#include "playback/MidiPlayer.h"
#include "playback/PlayerTestUtil.h"
#include "playback/ui/TransportControls.h"
#include "sounds/browser/BrowserFrame.h"
#include "sounds/ui/BrowserWindowFrame.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/PatchesForm.h"

#include "support/KeyboardFold.h"
#include "support/SongPath.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace keyboardwalk {

using namespace vlx;
using keyfold::kProgram;

// The named faults a failing check is put down to; None: no known fault.
enum class Fault {
    None,
    ResetAfterTickZeroNotes,   // the effect track's reset goes out after the song's notes of tick 0
    EditedFirstNoteAhead,      // an edit put a channel's first note at tick 0, ahead of its set-up
    MixerValueAfterFirstNote,  // a mixer value for a controller the song lacks stands behind the first note
    OldVoiceThenOk,            // OK after Old Voice leaves the keyboard on the old voice
    SeekDropsChoice,           // a seek refilled a write-at-OK browser, the tried sound stayed on the keyboard
    PlayOverChoice,            // PLAY sent the strip's own program change over a write-at-OK browser's choice
    VariationSendUnshown,      // a voice without data gave another strip's keyboard a variation send it does not show
    StartShowsFirstOfSeveral,  // at the start the strip shows the first of several values set before the first note
    StartWipedChoice,          // PLAY from the start wiped a browser's choice, the next seek left the strip out
    KeptFaderOutlastsSeek,     // a fader's volume kept for the start goes out after the volume a later seek handed over
    StartShowsStaleValues,     // the bar set to the start leaves strips on values of a later place
    WindLeftModulation,        // a held << or >> left the keyboard on the modulation of another place
    SeveralTracksSound,        // a channel set up in several tracks: the strip's bank is not the one that plays
    SeveralTracksNoteAhead,    // an earlier track's note on the set-up's tick misses that track's setting
    SeekOntoOpeningSound,      // a seek onto the opening sound set again left a writing browser on its click
    SeekHandsUnreachedValue,   // a wind or a seek gave the keyboard the strip's value the song has not reached
    CancelLeftEarlierSetting,  // a cancelled visit left an earlier track's setting at a tried value
};

inline const char* faultName(Fault f)
{
    switch (f) {
    case Fault::None: return "no known fault";
    case Fault::ResetAfterTickZeroNotes: return "the effect track's reset after the notes of tick 0";
    case Fault::EditedFirstNoteAhead: return "an edit's first note at tick 0 ahead of the set-up";
    case Fault::MixerValueAfterFirstNote: return "a mixer value for a missing controller behind the first note";
    case Fault::OldVoiceThenOk: return "Old Voice then OK left the old voice";
    case Fault::SeekDropsChoice: return "a seek dropped the choice, the tried sound stayed";
    case Fault::PlayOverChoice: return "PLAY sent the strip's program change over the browser's choice";
    case Fault::VariationSendUnshown: return "a variation send the strip does not show";
    case Fault::StartShowsFirstOfSeveral: return "the start shows the first of several values before the first note";
    case Fault::StartWipedChoice: return "the start's reset wiped a browser's choice, the next seek left its strip out";
    case Fault::KeptFaderOutlastsSeek: return "a fader's kept volume outlasts a later seek's";
    case Fault::StartShowsStaleValues: return "at the start the strips show values of a later place";
    case Fault::WindLeftModulation: return "a wind left the modulation of another place";
    case Fault::SeveralTracksSound:
        return "a channel set up in several tracks, the strip's bank is not the one that plays";
    case Fault::SeveralTracksNoteAhead: return "an earlier track's note on the set-up's tick misses that track's setting";
    case Fault::SeekOntoOpeningSound: return "a seek onto the opening sound set again left the browser on its click";
    case Fault::SeekHandsUnreachedValue: return "a wind or a seek gave the keyboard a value the song has not reached";
    case Fault::CancelLeftEarlierSetting: return "a cancelled visit left an earlier track's setting at a tried value";
    }
    return "";
}

struct Finding {
    int Step = 0;
    std::string Command;
    std::string Check;  // which check: after the command settled, at a first note, ...
    std::string What;   // strip, value, keyboard and strip
    Fault Cause = Fault::None;
    std::string line() const
    {
        return "step " + std::to_string(Step) + " (" + Command + "), " + Check + ": " + What + " [" + faultName(Cause) +
               "]";
    }
};

// The browsers' timers, run by hand: in the order they fall due, those
// they set themselves too.
struct HandClock {
    int64_t Now = 0;
    std::multimap<int64_t, std::function<void()>> Due;
    void after(int ms, std::function<void()> fn) { Due.emplace(Now + std::max(ms, 0), std::move(fn)); }
    bool runAll()
    {
        bool ran = false;
        for (int guard = 0; !Due.empty() && guard < 100000; ++guard) {
            auto it = Due.begin();
            Now = std::max(Now, it->first);
            std::function<void()> fn = std::move(it->second);
            Due.erase(it);
            fn();
            ran = true;
        }
        return ran;
    }
};

// What a walk leans to: the with-effects box of a Yamaha browser ticked at
// every click where the window offers it, half the openings on one of a
// few strips.
struct Lean {
    bool EffectsTicked = false;
    std::vector<int> Strips;  // 0-based
};

class Walk {
public:
    // `reset`: the message the model's keyboard gets first at PLAY from the start.
    Walk(int code, const char* instrument, QByteArray reset, uint32_t seed, bool portHeld)
        : m_code(code), m_instrument(instrument), m_reset(std::move(reset)), m_rng(seed), m_portHeld(portHeld)
    {
    }
    ~Walk() { m_clock.Due.clear(); }

    std::vector<Finding> findings;
    void lean(Lean l) { m_lean = l; }
    // Clicks made with the with-effects box ticked on a strip set up in several tracks.
    int effectClicks() const { return m_effectClicks; }

    std::string messages() const { return p.messages.join(" | ").toStdString(); }
    std::string stepList() const
    {
        std::string s = "steps (the port " + std::string(m_portHeld ? "held open" : "not held open") + "):\n";
        for (const std::string& l : m_steps) s += "  " + l + "\n";
        return s;
    }

    // What the walk did: how many commands of each kind, how many of the
    // PLAYs started at the song's start, how many visits were compared byte
    // for byte.
    std::string summary() const
    {
        static const char* names[] = {"PLAY", "STOP", "fast drags", "slow drags", "winds", "openings from the sound window",
                                      "openings from a fader", "clicks", "OK", "Cancel", "Esc", "close boxes",
                                      "Old Voice", "faders", "pan knobs", "controller sliders", "edits"};
        std::string s;
        for (size_t i = 0; i < m_counts.size(); ++i)
            if (m_counts[i]) s += (s.empty() ? "" : ", ") + std::to_string(m_counts[i]) + " " + names[i];
        return s + "; " + std::to_string(m_fromStart) + " PLAYs from the start, " + std::to_string(m_byteChecks) +
               " visits compared byte for byte, " + std::to_string(m_effectClicks) +
               " clicks with effects on a strip set up in several tracks";
    }

    // Opens the real song of that name, or with none the small song `small` makes.
    bool open(const char* realSong, QByteArray (*small)() = smallSong)
    {
        TPatchesForm* sw = sounds();
        if (!sw) return false;
        // The browsers take their timers from the sound window when they are
        // made, at the open: none may exist yet.
        if (sw->windowOf(m_code)) return false;
        sw->env().Hooks.After = [this](int ms, std::function<void()> done) { m_clock.after(ms, std::move(done)); };
        t().SlidersUpdateTimer.stop();
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(m_code);
        p.ctx->MidiRouting[0].Instrument = QString::fromLatin1(m_instrument);
        p.ctx->settings.GrabMidiDriver = m_portHeld;
        QString path;
        if (*realSong) {
            path = QString::fromLatin1(testutil::kCorpus) + "/" + QString::fromLatin1(realSong);
            if (!QFile::exists(path)) return false;
        } else {
            path = apptest::writeFile(p.dir.filePath("walk.mid"), small());
        }
        if (!p.form->OpenChosenFile(path)) return false;
        player().Options.GrabMidiDriver = m_portHeld;
        readAsRead();
        m_steps.push_back("0: open " + (*realSong ? std::string(realSong) : std::string("the small song")));
        settle();
        readCapture(nullptr);
        return true;
    }

    void run(int steps)
    {
        for (int i = 1; i <= steps; ++i) {
            m_step = i;
            step();
            if (::testing::Test::HasFatalFailure()) return;
        }
        closeVisit();
    }

private:
    // ---- The program ---------------------------------------------------------
    TTransportControls& t() { return *p.form->Transport; }
    TMidiPlayer& player() { return t().player(); }
    Song& song() { return p.ctx->song; }
    TPatchesForm* sounds() { return faderbrowser::soundWindow(*p.form); }
    int32_t length() const { return p.ctx->SongLength; }

    // The request timer turned, the browsers' timers run out, what that
    // leaves to the event loop, until nothing more is due.
    void settle()
    {
        for (int i = 0; i < 50; ++i) {
            t().SlidersUpdateTimerTimer();
            QCoreApplication::processEvents();
            const bool ran = m_clock.runAll();
            QCoreApplication::processEvents();
            if (!ran && !player().UpdatePatches && !player().UpdateSliders) return;
        }
    }

    // ---- What the song holds as read -------------------------------------------
    struct AsRead {
        int32_t FirstNote = -1;                 // ms
        std::map<int, int32_t> FirstEvent;       // key -> ms of its first switched-on event
        std::set<const TypMidiEvent*> StandIns;  // the load's switched-off controller events
        bool SeveralTracks = false;              // its first program change's tick sets it in several tracks
    };
    std::array<AsRead, 16> m_asRead;

    void readAsRead()
    {
        for (const TMyTrack& trk : song().MidiTrack)
            for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) {
                if (e->Command == 0xFF && e->DLength == 0 && e->Meta.size() == 1 && (uint8_t(e->Meta[0]) & 0xF0) == 0xB0)
                    m_asRead[uint8_t(e->Meta[0]) & 15].StandIns.insert(e);
                if (e->Command < 0x80 || e->Command >= 0xF0 || e->DLength <= 0) continue;
                AsRead& a = m_asRead[e->Command & 15];
                const int kind = e->Command & 0xF0;
                auto first = [&](int key) {
                    auto it = a.FirstEvent.find(key);
                    if (it == a.FirstEvent.end() || e->TimePosition < it->second) a.FirstEvent[key] = e->TimePosition;
                };
                if (kind == 0x90 && e->Value[1] > 0 && (a.FirstNote < 0 || e->TimePosition < a.FirstNote))
                    a.FirstNote = e->TimePosition;
                if (kind == 0xC0) first(kProgram);
                if (kind == 0xB0 && keyfold::keyIndex(e->Value[0]) >= 0) first(e->Value[0]);
            }
        for (int s = 0; s < 16; ++s) {
            const PtrMidiEvent pc = song().FirstPatches[size_t(s)];
            std::set<size_t> tracks;
            for (size_t j = 0; pc && j < song().MidiTrack.size(); ++j) {
                const TMyTrack& trk = song().MidiTrack[j];
                for (PtrMidiEvent e = trk.TrkFirstEvent; e && e->Position <= pc->Position; e = e->NextEvent)
                    if (e->Command == pc->Command && e->Position == pc->Position && e->DLength > 0) tracks.insert(j);
            }
            m_asRead[size_t(s)].SeveralTracks = tracks.size() > 1;
        }
    }

    // ---- What the strips show --------------------------------------------------
    // The strip's value of `key` and the event it comes from; -1: none to compare.
    struct Shown {
        int Value = -1;
        const TypMidiEvent* Event = nullptr;  // the strip's event of the key
        int Own = -1;                         // the strip's own value (an open browser's choice aside)
    };
    Shown shown(int s, int key)
    {
        const TMidiChannelData& d = song().MidiData[size_t(s)];
        Shown r;
        if (key == kProgram) {
            r = {d.Patch, d.PatchEvent};
        } else if (key == 0 || key == 32) {
            const TCtrlEntry& c = d.CtrlArray[size_t(key)];
            // A bank select the song holds switched off never goes out.
            if (c.CtrlValue <= 127 && !(c.CtrlEvent && !c.CtrlEvent->isActive())) r = {c.CtrlValue, c.CtrlEvent};
        } else if (key == 7) {
            r = {StripVolumeView(p.ctx->mixerContext, s).Value, d.CtrlArray[7].CtrlEvent};
        } else {
            r = {ControllerShownOf(song(), s, key), d.CtrlArray[size_t(key)].CtrlEvent};
        }
        r.Own = r.Value;
        if (m_visit && m_visit->isVisible() && m_visit->frame().MidiIndex == s && !m_oldVoice) {
            const BrowserFrame& b = m_visit->frame();
            const bool kit = d.DrumPart != 0 || s == 9;
            const MessageSet set = kit ? b.Policy.Kits : b.Policy.Sounds;
            const bool msb = set == MessageSet::MsbProgram || set == MessageSet::MsbLsbProgram;
            const bool lsb = set == MessageSet::LsbProgram || set == MessageSet::MsbLsbProgram;
            if (key == kProgram) r.Value = b.Patch;
            if (key == 0 && msb && b.Policy.WriteBanks && !(kit && b.Policy.KitProgramOnly)) r.Value = b.CC00;
            if (key == 32 && lsb && b.Policy.WriteBanks && !(kit && b.Policy.KitProgramOnly)) r.Value = b.CC32;
        }
        return r;
    }
    std::vector<int> activeStrips()
    {
        std::vector<int> out;
        for (int s = 0; s < 16; ++s)
            if (song().MidiData[size_t(s)].Active) out.push_back(s);
        return out;
    }

    // ---- The capture -------------------------------------------------------------
    keyfold::Keyboard m_kb;
    int m_index = 0;                     // messages read so far
    std::vector<playertest::Sent> m_unread;

    // What a PLAY compares at each channel's first note.
    struct PlayCheck {
        int32_t From = 0;
        int Begin = 0;              // index of the PLAY's first message
        int End = INT_MAX;          // index of the first message after STOP
        std::optional<songpath::SongPath> Path;  // the song as it stands at PLAY
        std::map<int, std::map<int, Shown>> Before;  // strip -> key -> shown before PLAY
        // strip -> keys the keyboard holds from a write or a browser's try at PLAY
        std::map<int, std::set<int>> Written;
        std::map<int, std::set<int>> SetOnTheWay;    // strip -> keys the song sets before the first note
        std::set<int> Sounded;
        std::set<int> LateReset;  // channels whose first note went out before the reset
        bool ModelReset = false;  // the model's reset went out
        // From the start: the values the song sets for each strip and key at
        // the tick of the value the strip shows.
        std::map<int, std::map<int, std::set<int>>> AtShownTick;
        int32_t StoppedAt = 0;
        // From the start: keys a strip shows from another event than its first.
        std::map<int, std::set<int>> Stale;
    };

    QByteArray marker() const
    {
        return testutil::bytes({0xF0, 0x7D, 0x57, (m_step >> 7) & 0x7F, m_step & 0x7F, 0xF7});
    }

    // The marker goes out on the port; what came before it is folded in.
    void readCapture(PlayCheck* play)
    {
        const QByteArray mark = marker();
        p.rec.add(QStringLiteral("Synth A"), mark);
        for (playertest::Sent& s : p.rec.take()) m_unread.push_back(std::move(s));
        size_t i = 0;
        for (; i < m_unread.size(); ++i) {
            const QByteArray& m = m_unread[i].Bytes;
            if (m == mark) break;
            if (play && m_index < play->End) atFirstNote(*play, m);
            if (play && play->From == 0 && keyfold::isReset(m)) {
                if (m == m_reset) play->ModelReset = true;
                else report("PLAY from the start", "a reset other than the model's: " + m.toHex(' ').toStdString(), Fault::None);
            }
            m_kb.take(m, m_index++);
        }
        m_unread.erase(m_unread.begin(), m_unread.begin() + std::min(i + 1, m_unread.size()));
    }

    // ---- The checks ----------------------------------------------------------------
    void report(const std::string& check, const std::string& what, Fault cause)
    {
        findings.push_back({m_step, m_command, check, what, cause});
    }

    // What the keyboard holds for `key` of strip `s` now, the next start's
    // values laid over; At -2: a value waiting for the start.
    keyfold::Held held(int s, int key)
    {
        const int pend = keyfold::pending(player().Realtime[size_t(s)], key);
        if (pend >= 0) return {pend, -2};
        return m_kb.at(player().Realtime[size_t(s)].MidiChannel & 15, key);
    }

    Fault cause(int s, int key, const keyfold::Held& kb, const Shown& sh, bool atFirstNote)
    {
        const AsRead& a = m_asRead[size_t(s)];
        if (sh.Event && a.StandIns.count(sh.Event) && sh.Event->isActive() && a.FirstNote >= 0 &&
            sh.Event->TimePosition > a.FirstNote && kb.At == -1)
            return Fault::MixerValueAfterFirstNote;
        if (kb.At == -1 && m_lateReset.count(s)) return Fault::ResetAfterTickZeroNotes;
        if (atFirstNote && m_editedStart.count(s)) return Fault::EditedFirstNoteAhead;
        const bool sound = key == kProgram || key == 0 || key == 32;
        if (sound && m_oldVoiceOk[size_t(s)].count(key) && m_oldVoiceOk[size_t(s)].at(key) == kb.Value)
            return Fault::OldVoiceThenOk;
        if (sound && m_dropped[size_t(s)] && m_tried[size_t(s)][key].count(kb.Value))
            return Fault::SeekDropsChoice;
        if (sound && m_playedOver[size_t(s)]) return Fault::PlayOverChoice;
        if (sound && m_wipedChoice[size_t(s)] && kb.At == -1) return Fault::StartWipedChoice;
        const TRealtimeChannel& rt = player().Realtime[size_t(s)];
        if (key == 7 && kb.At == -2 && rt.Volume >= 0 && rt.Ctrl[7] >= 0 && rt.Volume != rt.Ctrl[7])
            return Fault::KeptFaderOutlastsSeek;
        if (key == 7 && m_shadowed[size_t(s)] >= 0 && m_shadowed[size_t(s)] == kb.Value)
            return Fault::KeptFaderOutlastsSeek;
        if (key == 94 && m_neutral94[size_t(s)] && kb.Value == 20) return Fault::VariationSendUnshown;
        if (key == 1 && m_windModulation[size_t(s)]) return Fault::WindLeftModulation;
        if (sound && a.SeveralTracks) return Fault::SeveralTracksSound;
        if (sound && m_keptOverOpening[size_t(s)]) return Fault::SeekOntoOpeningSound;
        return Fault::None;
    }

    // "strip N controller 7: keyboard 40, song 30 (strip 30)" or "..., strip 30".
    std::string partingText(int s, int key, int kb, int want, bool song, int sh) const
    {
        std::string t = "strip " + std::to_string(s + 1) + " " + keyfold::keyName(key) + ": keyboard " + std::to_string(kb);
        if (!song) return t + ", strip " + std::to_string(sh);
        return t + ", song " + std::to_string(want) + " (strip " + std::to_string(sh) + ")";
    }

    // A sound an open browser tries (or Old Voice gave back after a try)
    // stays on the keyboard over a seek that leaves the strip's sound as it
    // was; a start from the song start takes it off.
    bool triesSound(int s, int key) const
    {
        return (key == kProgram || key == 0 || key == 32) && visitOpen() && m_visit->frame().MidiIndex == s &&
               m_visitChose && !m_tryReset;
    }
    // The keyboard holds the strip's value for `key`, not the song's at the
    // place: written since the last wind or seek, or a browser's try.
    bool keepsStrip(int s, int key) const { return m_written[size_t(s)].count(key) > 0 || triesSound(s, key); }

    // A parting from the song's path put down to a known fault.
    Fault songCause(int s, int key, const keyfold::Held& kb, const Shown& sh, bool atFirstNote)
    {
        if (kb.Value == sh.Value) return Fault::SeekHandsUnreachedValue;
        return cause(s, key, kb, sh, atFirstNote);
    }

    // Stopped, settled: every active strip against the keyboard. A value
    // written since the last wind or seek, and a sound an open browser
    // tries, as the strip shows it; every other as a play of the song from
    // its start (the user's writes in it) leaves it at the place, on a
    // channel that plays: where the strip shows a first value before its
    // event, the keyboard has the song's.
    void checkSettled()
    {
        if (player().State == stPlaying) return;
        const int32_t at = player().TimePosition;
        if (at == 0) {
            m_standing.clear();
            return;  // nothing need have gone out: the next PLAY from the start says
        }
        const songpath::SongPath path(song(), gm2Reset());
        // A parting that stands from one command to the next is told once.
        std::set<std::string> now;
        std::map<Fault, std::string> parted;
        for (int s : activeStrips())
            for (int key : keyfold::kKeys) {
                const Shown sh = shown(s, key);
                const keyfold::Held kb = held(s, key);
                if (key == 1 && kb.Value == sh.Value) m_windModulation[size_t(s)] = false;
                const bool strip = keepsStrip(s, key);
                const int want = strip ? sh.Value : path.plays(s) ? path.heldAtPlace(s, key, at) : -1;
                if (kb.Value < 0 || want < 0 || kb.Value == want) continue;
                const std::string text = partingText(s, key, kb.Value, want, !strip, sh.Value);
                now.insert(text);
                if (m_standing.count(text)) continue;
                std::string& line = parted[strip ? cause(s, key, kb, sh, false) : songCause(s, key, kb, sh, false)];
                line += (line.empty() ? "" : "; ") + text;
            }
        m_standing = now;
        for (const auto& [f, line] : parted)
            report("settled at " + std::to_string(at) + " ms", line, f);
    }
    std::set<std::string> m_standing;

    // A channel's first note of a PLAY. The keyboard holds what a play of
    // the song from its start leaves at that note; from another place, a
    // value the keyboard held from a write or a browser's try at PLAY
    // stands until the song sets the key itself. From the start the note
    // also finds the values the strips showed before PLAY, except where the
    // song itself sets another before the note and where the strip shows a
    // first value before its event (an earlier track's note on a later
    // track's set-up tick, a value set in another track at an earlier tick):
    // there only the song's path counts.
    void atFirstNote(PlayCheck& play, const QByteArray& m)
    {
        if (m.size() < 3 || (uint8_t(m[0]) & 0xF0) != 0x90 || uint8_t(m[2]) == 0) return;
        const int ch = uint8_t(m[0]) & 15;
        if (!play.Sounded.insert(ch).second) return;
        const bool fromStart = play.From == 0;
        if (fromStart && m_kb.LastReset < play.Begin) play.LateReset.insert(ch);
        const auto before = play.Before.find(ch);  // strips play on their own channel here
        if (before == play.Before.end() || !play.Path) return;
        const songpath::SongPath& path = *play.Path;
        const std::optional<songpath::Note> note = path.firstNote(ch, play.From, uint8_t(m[1]));
        if (!note) return;
        std::map<Fault, std::string> parted;
        auto part = [&](Fault f, const std::string& text) {
            if (fromStart && play.LateReset.count(ch) && f != Fault::MixerValueAfterFirstNote)
                f = Fault::ResetAfterTickZeroNotes;
            std::string& line = parted[f];
            line += (line.empty() ? "" : "; ") + text;
        };
        for (const auto& [key, sh] : before->second) {
            const keyfold::Held& kb = m_kb.at(ch, key);
            if (kb.Value < 0) continue;
            const bool kept =
                !fromStart && play.Written[ch].count(key) && !path.between(ch, key, play.From, note->At);
            const int want = kept ? sh.Value : path.heldBefore(ch, key, note->At);
            // The strip shows a first value from an event the play sends after the note.
            const std::optional<songpath::Order> shownAt = sh.Event ? path.orderOf(sh.Event) : std::nullopt;
            const bool shownAfter = sh.Value == sh.Own && shownAt && note->At < *shownAt;
            if (want >= 0 && kb.Value != want) {
                Fault f = kept ? cause(ch, key, kb, sh, fromStart) : songCause(ch, key, kb, sh, fromStart);
                if (fromStart && shownAfter && shownAt->Tick == note->At.Tick &&
                    (f == Fault::None || f == Fault::SeveralTracksSound))
                    f = Fault::SeveralTracksNoteAhead;
                part(f, partingText(ch, key, kb.Value, want, !kept, sh.Value));
                continue;
            }
            if (!fromStart || sh.Value < 0 || kb.Value == sh.Value || play.SetOnTheWay[ch].count(key)) continue;
            // A first value the strip shows before its event: the song's path alone.
            if (shownAfter && !play.Stale[ch].count(key)) continue;
            Fault f = cause(ch, key, kb, sh, fromStart);
            if (f == Fault::None && play.Stale[ch].count(key)) f = Fault::StartShowsStaleValues;
            const std::set<int>& same = play.AtShownTick[ch][key];
            if (f == Fault::None && same.size() > 1 && same.count(kb.Value)) f = Fault::StartShowsFirstOfSeveral;
            part(f, partingText(ch, key, kb.Value, sh.Value, false, sh.Value));
        }
        const std::string check = "first note of channel " + std::to_string(ch + 1) + " at PLAY from " +
                                  std::to_string(play.From) + " ms";
        for (const auto& [f, line] : parted) report(check, line, f);
    }

    // ---- The commands ----------------------------------------------------------------
    int m_code;
    const char* m_instrument;
    QByteArray m_reset;
    std::mt19937 m_rng;
    bool m_portHeld;
    windowtest::Program p{"en"};
    HandClock m_clock;
    std::vector<std::string> m_steps;
    int m_step = 0;
    std::string m_command;
    int m_sincePlay = 9;
    Lean m_lean;
    int m_effectClicks = 0;

    // The open visit.
    BrowserWindowFrame* m_visit = nullptr;
    QByteArray m_visitSong;  // the song as saved at the opening
    bool m_visitPure = false;  // nothing but the browser and the transport since the opening
    bool m_oldVoice = false;   // Old Voice was the browser's last step
    bool m_visitChose = false;
    bool m_tryReset = false;   // a start from the song start took the visit's try off the keyboard
    std::set<int> m_lateReset;    // strips whose set-up the last start's reset wiped
    std::set<int> m_editedStart;  // strips an edit gave a first note at tick 0
    // The old voice's bank and program a strip's keyboard kept at OK after Old Voice.
    std::array<std::map<int, int>, 16> m_oldVoiceOk;
    // A PLAY sent the strip's own program change while a write-at-OK browser held a choice.
    std::array<bool, 16> m_playedOver{};
    // The fader's kept volume a PLAY sent after the volume a seek handed over.
    std::array<int, 16> m_shadowed{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // A PLAY from the start came while a browser held a choice for the strip.
    std::array<bool, 16> m_wipedChoice{};
    // A voice was tried with its effects on a strip that was not the active one.
    std::array<bool, 16> m_neutral94{};
    std::array<bool, 16> m_dropped{};
    // A wind left the keyboard on another modulation than the strip shows.
    std::array<bool, 16> m_windModulation{};
    // A seek onto another program change of the opening sound left a
    // writing browser of the strip on another sound.
    std::array<bool, 16> m_keptOverOpening{};
    std::array<std::map<int, std::set<int>>, 16> m_tried;  // the bank and program values a visit tried

    int pick(int n) { return int(std::uniform_int_distribution<int>(0, std::max(n - 1, 0))(m_rng)); }
    bool chance(double p1) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p1; }
    bool visitOpen() const { return m_visit && m_visit->isVisible(); }

    enum class Cmd {
        Play, Stop, DragFast, DragSlow, Wind, OpenFromSounds, OpenFromFader, Clicks, Ok, Cancel, Esc, CloseBox,
        OldVoice, Fader, Pan, Slider, EditAtStart
    };

    Cmd draw()
    {
        std::vector<std::pair<Cmd, double>> w;
        const bool open = visitOpen();
        if (m_sincePlay >= 9) w.push_back({Cmd::Play, open ? 0.8 : 1.5});
        w.push_back({Cmd::Stop, 0.4});
        w.push_back({Cmd::DragFast, open ? 0.6 : 1.0});
        w.push_back({Cmd::DragSlow, open ? 0.4 : 0.7});
        w.push_back({Cmd::Wind, open ? 0.5 : 1.0});
        if (open) {
            w.push_back({Cmd::Clicks, 3.0});
            w.push_back({Cmd::Ok, 1.0});
            w.push_back({Cmd::Cancel, 0.8});
            w.push_back({Cmd::Esc, 0.6});
            w.push_back({Cmd::CloseBox, 0.6});
            auto* g = qobject_cast<TGroupedBrowserForm*>(m_visit);
            if (g && g->Btn_OldVoice && g->Btn_OldVoice->isVisible() && g->Btn_OldVoice->isEnabled())
                w.push_back({Cmd::OldVoice, 0.9});
        } else {
            w.push_back({Cmd::OpenFromSounds, 1.5});
            w.push_back({Cmd::OpenFromFader, 1.5});
            w.push_back({Cmd::Fader, 1.0});
            w.push_back({Cmd::Pan, 0.7});
            w.push_back({Cmd::Slider, 0.8});
            w.push_back({Cmd::EditAtStart, 0.4});
        }
        double sum = 0;
        for (const auto& [c, x] : w) sum += x;
        double r = std::uniform_real_distribution<double>(0, sum)(m_rng);
        for (const auto& [c, x] : w) {
            if (r < x) return c;
            r -= x;
        }
        return w.back().first;
    }

    std::array<int, 17> m_counts{};
    int m_fromStart = 0;
    int m_byteChecks = 0;

    void step()
    {
        const Cmd c = draw();
        ++m_counts[size_t(c)];
        const HeldAll heldBefore = heldAll();
        const int trying = visitOpen() && triesSound(m_visit->frame().MidiIndex, kProgram) ? m_visit->frame().MidiIndex : -1;
        const int32_t place = player().TimePosition;
        const HeldAll songBefore = c == Cmd::EditAtStart ? songAt(place) : HeldAll{};
        const TypMidiEvent* pcBefore =
            visitOpen() ? song().MidiData[size_t(m_visit->frame().MidiIndex)].PatchEvent : nullptr;
        ++m_sincePlay;
        bool byteCheck = false;
        PlayCheck play;
        bool played = false;
        switch (c) {
        case Cmd::Play: played = true, m_sincePlay = 0, doPlay(play); break;
        case Cmd::Stop: m_command = "STOP", t().StopButtonClick(); break;
        case Cmd::DragFast: drag(true); break;
        case Cmd::DragSlow: drag(false); break;
        case Cmd::Wind: wind(); break;
        case Cmd::OpenFromSounds: openBrowser(false); break;
        case Cmd::OpenFromFader: openBrowser(true); break;
        case Cmd::Clicks: clicks(); break;
        case Cmd::Ok: ok(); break;
        case Cmd::Cancel:
        case Cmd::Esc:
        case Cmd::CloseBox: byteCheck = end(c); break;
        case Cmd::OldVoice: oldVoice(); break;
        case Cmd::Fader: fader(); break;
        case Cmd::Pan: panel(true); break;
        case Cmd::Slider: panel(false); break;
        case Cmd::EditAtStart: editAtStart(); break;
        }
        if (::testing::Test::HasFatalFailure()) return;
        m_steps.push_back(std::to_string(m_step) + ": " + m_command + " (stands at " +
                          std::to_string(player().TimePosition) + " ms)");
        settle();
        if (c == Cmd::DragFast || c == Cmd::DragSlow || c == Cmd::Wind || c == Cmd::Stop || c == Cmd::Play)
            afterSeek(pcBefore);
        readCapture(played ? &play : nullptr);
        noteWrites(c, heldBefore, play, trying);
        if (c == Cmd::EditAtStart) noteEditedPlace(songBefore, songAt(place));
        if (c == Cmd::Wind)
            for (int s : activeStrips()) {
                const Shown sh = shown(s, 1);
                const int kb = held(s, 1).Value;
                m_windModulation[size_t(s)] = sh.Value >= 0 && kb >= 0 && kb != sh.Value;
            }
        if (played) {
            // Every model's reset is due within the song's first 100 ms.
            if (play.From == 0 && play.StoppedAt >= 100 && !play.ModelReset)
                report("PLAY from the start", "the model's reset did not go out", Fault::None);
            if (play.From == 0) {
                m_lateReset = play.LateReset;
                // A note an edit put at tick 0 comes before the reset the load placed.
                std::map<Fault, std::string> late;
                for (int ch : play.LateReset) {
                    const Fault f = isEffectTrackModel()      ? Fault::ResetAfterTickZeroNotes
                                    : m_editedStart.count(ch) ? Fault::EditedFirstNoteAhead
                                                              : Fault::None;
                    late[f] += (late[f].empty() ? "" : ", ") + std::to_string(ch + 1);
                }
                for (const auto& [f, chs] : late) report("PLAY from the start", "notes of channels " + chs + " before the reset", f);
            }
        }
        if (played && play.From == 0) ++m_fromStart;
        if (byteCheck && m_visitPure) {
            ++m_byteChecks;
            const QByteArray now = savedSong();
            if (now != m_visitSong)
                report("the song after the visit", "not byte for byte as at the opening",
                       setUpsOfSeveralTracks(true) != m_visitSetUps         ? Fault::SeveralTracksSound
                       : setUpsOfSeveralTracks(false) != m_visitSettings ? Fault::CancelLeftEarlierSetting
                                                                          : Fault::None);
        }
        checkSettled();
    }

    using HeldAll = std::array<std::array<keyfold::Held, keyfold::kKeys.size()>, 16>;
    HeldAll heldAll()
    {
        HeldAll out{};
        for (int s = 0; s < 16; ++s)
            for (size_t k = 0; k < keyfold::kKeys.size(); ++k) out[size_t(s)][k] = held(s, keyfold::kKeys[k]);
        return out;
    }

    // Which values the keyboard holds from the user's writes (and a
    // browser's tries) since the last wind or seek: those a command other
    // than the transport's sent or left waiting for the next start. A wind,
    // a seek and a start from the song start hand the keyboard the song's
    // values; a play from another place plays the song's over those it sets.
    void noteWrites(Cmd c, const HeldAll& before, const PlayCheck& play, int trying)
    {
        switch (c) {
        case Cmd::DragFast:
        case Cmd::DragSlow:
        case Cmd::Wind:
            for (auto& w : m_written) w.clear();
            return;
        case Cmd::Play:
            for (int s = 0; s < 16; ++s)
                for (auto it = m_written[size_t(s)].begin(); it != m_written[size_t(s)].end();) {
                    const bool played = play.From == 0 || play.Path->setsWithin(s, *it, play.From, play.StoppedAt);
                    it = played ? m_written[size_t(s)].erase(it) : std::next(it);
                }
            return;
        default: break;
        }
        // The sound a visit tried stays on the keyboard as the strip's when it ends.
        if (trying >= 0 && !triesSound(trying, kProgram))
            for (int key : {0, 32, kProgram}) m_written[size_t(trying)].insert(key);
        const HeldAll now = heldAll();
        for (size_t s = 0; s < 16; ++s)
            for (size_t k = 0; k < keyfold::kKeys.size(); ++k)
                if (now[s][k].Value != before[s][k].Value || now[s][k].At != before[s][k].At)
                    m_written[s].insert(keyfold::kKeys[k]);
    }
    std::array<std::set<int>, 16> m_written;

    // What a play from the song start leaves each strip's keyboard at `ms`.
    HeldAll songAt(int32_t ms)
    {
        const songpath::SongPath path(song(), gm2Reset());
        HeldAll out{};
        for (int s = 0; s < 16; ++s)
            for (size_t k = 0; k < keyfold::kKeys.size(); ++k)
                out[size_t(s)][k].Value = path.heldAtPlace(s, keyfold::kKeys[k], ms);
        return out;
    }
    // An edit that changed what the song leaves at the place (the set-up it
    // moves ahead of a first note put at tick 0) tells the keyboard nothing:
    // there the strip's value counts until the next wind or seek.
    void noteEditedPlace(const HeldAll& before, const HeldAll& after)
    {
        for (size_t s = 0; s < 16; ++s)
            for (size_t k = 0; k < keyfold::kKeys.size(); ++k)
                if (before[s][k].Value != after[s][k].Value) m_written[s].insert(keyfold::kKeys[k]);
    }

    // The channels set up in several tracks: their bank selects and program
    // changes (`sound`), or their other controllers the strips show.
    std::vector<std::array<int, 5>> setUpsOfSeveralTracks(bool sound)
    {
        std::vector<std::array<int, 5>> out;
        for (const TMyTrack& trk : song().MidiTrack)
            for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) {
                const int kind = e->Command & 0xF0;
                if (e->Command < 0x80 || e->Command >= 0xF0 || !m_asRead[size_t(e->Command & 15)].SeveralTracks) continue;
                const bool bank = kind == 0xB0 && (e->Value[0] == 0 || e->Value[0] == 32);
                const bool other = kind == 0xB0 && !bank && keyfold::keyIndex(e->Value[0]) >= 0;
                if (sound ? kind == 0xC0 || bank : other)
                    out.push_back({e->Command, e->Value[0], e->Value[1], e->Position, e->DLength});
            }
        return out;
    }
    std::vector<std::array<int, 5>> m_visitSetUps, m_visitSettings;

    // The model's reset is GM2 System On: melodic banks stand on 121 after it.
    bool gm2Reset() const { return m_reset == keyfold::resetMessages()[2]; }
    bool isEffectTrackModel() const { return m_code == 74 || m_code == 87 || m_code == 80; }

    QByteArray savedSong()
    {
        const QString path = p.dir.filePath("visit.mid");
        if (!SaveWithWriters(*p.ctx, song(), path, 1).Ok) return {};
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void doPlay(PlayCheck& play)
    {
        play.From = player().TimePosition;
        m_command = "PLAY from " + std::to_string(play.From) + " ms";
        // What each channel is to find at its first note, and which channels sound within 2 s.
        const int32_t until = play.From + 2000;
        std::map<int, int32_t> first;
        for (const TMyTrack& trk : song().MidiTrack)
            for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) {
                if (e->Command < 0x90 || e->Command > 0x9F || e->DLength <= 0 || e->Value[1] == 0) continue;
                if (e->TimePosition < play.From || e->TimePosition > until) continue;
                const int ch = e->Command & 15;
                if (song().MidiData[size_t(ch)].Mute) continue;
                auto it = first.find(ch);
                if (it == first.end() || e->TimePosition < it->second) first[ch] = e->TimePosition;
            }
        play.Path.emplace(song(), gm2Reset());
        for (int s : activeStrips()) {
            for (int key : keyfold::kKeys) {
                play.Before[s][key] = shown(s, key);
                if (keepsStrip(s, key)) play.Written[s].insert(key);
            }
            // A browser whose clicks write nothing tries a sound over the
            // strip's own: the start's reset or the song's program change
            // passing before the first note puts the song's sound back, and
            // the browser shows it from then on (the settled check after
            // STOP reads that).
            if (visitOpen() && !m_visit->frame().Policy.WritesAtOnce && m_visitChose && m_visit->frame().MidiIndex == s) {
                const auto f = first.find(s);
                const PtrMidiEvent pc = song().MidiData[size_t(s)].PatchEvent;
                if (play.From == 0 ||
                    (pc && f != first.end() && pc->TimePosition >= play.From && pc->TimePosition <= f->second))
                    for (int key : {kProgram, 0, 32}) play.SetOnTheWay[s].insert(key);
            }
            if (play.From == 0) {
                // A value the song changes itself after the one the strip
                // shows and before the first note (a fade-in) is the song's;
                // several at that one tick leave the keyboard on the last.
                const auto f = first.find(s);
                for (const TMyTrack& trk : song().MidiTrack)
                    for (PtrMidiEvent e = trk.TrkFirstEvent; e && f != first.end(); e = e->NextEvent) {
                        if (e->Command < 0xB0 || e->Command > 0xCF || (e->Command & 15) != s || e->DLength <= 0) continue;
                        if (e->TimePosition > f->second) break;
                        const bool program = (e->Command & 0xF0) == 0xC0;
                        const int key = program ? kProgram : e->Value[0];
                        if (keyfold::keyIndex(key) < 0) continue;
                        const Shown& sh = play.Before[s][key];
                        if (!sh.Event || sh.Value != sh.Own) continue;
                        if (e->TimePosition > sh.Event->TimePosition) play.SetOnTheWay[s].insert(key);
                        if (e->TimePosition == sh.Event->TimePosition)
                            play.AtShownTick[s][key].insert(program ? e->Value[0] : e->Value[1]);
                    }
                for (int key : keyfold::kKeys) {
                    const Shown& sh = play.Before[s][key];
                    const TypMidiEvent* firstEvent =
                        key == kProgram ? song().FirstPatches[size_t(s)] : song().FirstControllers[size_t(s)][size_t(key)];
                    if (sh.Event && firstEvent && sh.Event != firstEvent && sh.Value == sh.Own) play.Stale[s].insert(key);
                }
                const AsRead& a = m_asRead[size_t(s)];
                for (const auto& [key, ms] : a.FirstEvent)
                    if (a.FirstNote >= 0 && ms > a.FirstNote) play.SetOnTheWay[s].insert(key);
            }
        }
        if (play.From == 0) {
            // The start sends every strip's sound as the song holds it.
            for (auto& m : m_oldVoiceOk) m.clear();
            m_playedOver.fill(false);
            m_dropped.fill(false);
            m_keptOverOpening.fill(false);
            for (auto& m : m_tried) m.clear();
            m_wipedChoice.fill(false);
            if (visitOpen() && m_visitChose) m_wipedChoice[m_visit->frame().MidiIndex] = true;
            m_tryReset = true;
        }
        if (visitOpen() && !m_visit->frame().Policy.WritesAtOnce && m_visitChose)
            m_playedOver[m_visit->frame().MidiIndex] = true;
        for (int s = 0; s < 16; ++s) {
            const TRealtimeChannel& rt = player().Realtime[size_t(s)];
            m_shadowed[size_t(s)] = rt.Volume >= 0 && rt.Ctrl[7] >= 0 && rt.Volume != rt.Ctrl[7] ? rt.Volume : -1;
        }
        play.Begin = m_index + int(m_unread.size());
        t().PlayButtonClick();
        auto sounded = [&] {
            std::set<int> chs;
            std::lock_guard g(p.rec.m);
            for (const playertest::Sent& x : p.rec.sent)
                if (x.Bytes.size() >= 3 && (uint8_t(x.Bytes[0]) & 0xF0) == 0x90 && uint8_t(x.Bytes[2]) > 0)
                    chs.insert(uint8_t(x.Bytes[0]) & 15);
            for (const auto& [ch, ms] : first)
                if (!chs.count(ch)) return false;
            return true;
        };
        if (!QTest::qWaitFor([&] { return (!first.empty() && sounded()) || player().TimePosition > until + 100; }, 10000))
            m_command += ": the first notes did not come";
        t().StopButtonClick();
        play.StoppedAt = player().TimePosition;
        std::lock_guard g(p.rec.m);
        play.End = m_index + int(m_unread.size() + p.rec.sent.size());
    }

    int32_t target()
    {
        const bool start = chance(0.1);
        const int32_t at = int32_t(pick(std::max(length() - 4000, 1)));
        return start ? 0 : at;
    }

    // The bar dragged to another place, or (fast, at times) away and back
    // near where it started, in one drag.
    void drag(bool fast)
    {
        const int32_t from = t().player().TimePosition;
        std::vector<int32_t> at;
        const int steps = 1 + pick(8);  // one step: a click on the bar
        const int32_t to = target();
        for (int i = 1; i <= steps; ++i) at.push_back(from + (to - from) * i / steps);
        const bool away = chance(0.3);
        const bool back = fast && away;
        const int32_t near = std::clamp(from + 1000 - pick(2000), 0, std::max(length() - 4000, 0));
        const int32_t end = back ? near : to;
        if (back)
            for (int i = 1; i <= steps; ++i) at.push_back(to + (end - to) * i / steps);
        m_command = std::string(fast ? "bar dragged fast" : "bar dragged slowly") + " from " + std::to_string(from) +
                    (back ? " to " + std::to_string(to) + " and back" : std::string()) + " to " + std::to_string(end) +
                    " ms in " + std::to_string(at.size()) + " steps";
        TCustomTrackBar* bar = p.form->Sliders.TrackBar;
        t().TrackBarMouseDown(Qt::LeftButton);
        for (int32_t ms : at) {
            bar->setValue(ms);
            if (!fast) settle();
        }
        t().TrackBarMouseUp(Qt::LeftButton);
    }

    void wind()
    {
        const int direction = chance(0.5) ? 1 : -1;
        const int steps = 1 + pick(15);
        m_command = std::string(direction > 0 ? ">>" : "<<") + " held for " + std::to_string(steps) + " steps";
        t().WindPress(direction);
        for (int i = 0; i < steps; ++i) t().TransportTimerTimer();
        t().WindRelease(direction);
        if (player().TimePosition > length() - 4000) {
            // PLAY so near the end would wait for the song's end.
            t().SeekTo(std::max(length() - 4000, 0));
            m_command += ", the bar back to " + std::to_string(player().TimePosition) + " ms";
        }
    }

    // A seek that refilled a write-at-OK browser dropped its choice.
    void afterSeek(const TypMidiEvent* pcBefore)
    {
        if (!visitOpen() || !m_visitChose) return;
        const BrowserFrame& b = m_visit->frame();
        const TMidiChannelData& d = song().MidiData[size_t(b.MidiIndex)];
        if (b.Policy.WritesAtOnce && d.PatchEvent && d.PatchEvent != pcBefore && d.Patch == b.BackupPatch &&
            b.Patch != d.Patch)
            m_keptOverOpening[size_t(b.MidiIndex)] = true;
        if (b.Policy.WritesAtOnce || b.Patch == m_lastChoice) return;
        m_dropped[b.MidiIndex] = true;
        m_visitChose = false;
    }
    int m_lastChoice = -1;

    // A strip with a sound; in a song without program changes one that plays.
    int melodicOrDrumStrip()
    {
        std::vector<int> strips;
        for (int s : activeStrips())
            if (song().MidiData[size_t(s)].Patch >= 0) strips.push_back(s);
        if (strips.empty())
            for (int s : activeStrips())
                if (m_asRead[size_t(s)].FirstNote >= 0) strips.push_back(s);
        return strips.empty() ? -1 : strips[size_t(pick(int(strips.size())))];
    }

    void openBrowser(bool fromFader)
    {
        const int leant = !m_lean.Strips.empty() && chance(0.5) ? m_lean.Strips[size_t(pick(int(m_lean.Strips.size())))] : -1;
        const int s = leant >= 0 && song().MidiData[size_t(leant)].Active ? leant : melodicOrDrumStrip();
        m_command = std::string("browser of strip ") + std::to_string(s + 1) +
                    (fromFader ? " opened with the right button on its fader" : " opened from the sound window");
        if (s < 0) return;
        m_visitSong = savedSong();
        m_visitSetUps = setUpsOfSeveralTracks(true);
        m_visitSettings = setUpsOfSeveralTracks(false);
        TPatchesForm* sw = sounds();
        sw->show();
        if (fromFader) p.form->Mixer->VolumeMouseDown(s, Qt::RightButton);
        else sw->L_Patch00DblClick(s);
        QCoreApplication::processEvents();
        BrowserWindowFrame* w = sw->windowOf(m_code);
        if (!w || !w->isVisible() || w->frame().MidiIndex != s) {
            m_command += ": no browser shown";
            m_visit = nullptr;
            return;
        }
        m_visit = w;
        m_visitPure = true;
        m_oldVoice = false;
        m_visitChose = false;
        m_tryReset = false;
    }

    // The lists the window shows, left to right, that hold more than one row.
    std::vector<QListWidget*> lists()
    {
        std::vector<QListWidget*> out;
        for (QListWidget* l : m_visit->findChildren<QListWidget*>())
            if (l->isVisible() && l->count() > 1 && l->objectName() != QLatin1String("SelectedSoundsList"))
                out.push_back(l);
        std::sort(out.begin(), out.end(), [this](QListWidget* a, QListWidget* b) {
            return a->mapTo(m_visit, QPoint()).x() < b->mapTo(m_visit, QPoint()).x();
        });
        return out;
    }

    void clickRow(QListWidget* l)
    {
        int row = pick(l->count());
        if (row == l->currentRow()) row = (row + 1) % l->count();
        l->setCurrentRow(row);
        emit l->itemClicked(l->item(row));
        m_command += " " + l->objectName().toStdString() + " row " + std::to_string(row);
    }

    void clicks()
    {
        m_command = "clicks:";
        auto* g = qobject_cast<TGroupedBrowserForm*>(m_visit);
        // Every draw is made whatever the window offers, so that a walk's
        // commands do not shift with what an earlier one found.
        const bool effects = chance(0.3);
        const bool box = g && g->CB_WithDSP && g->CB_WithDSP->isVisible() && g->CB_WithDSP->isEnabled();
        if (box && (m_lean.EffectsTicked ? !g->CB_WithDSP->isChecked() : effects)) {
            g->CB_WithDSP->click();
            m_command += std::string(" with effects ") + (g->CB_WithDSP->isChecked() ? "ticked" : "cleared") + ",";
        }
        const int n = 1 + pick(3);
        for (int i = 0; i < n; ++i) {
            std::vector<QListWidget*> ls = lists();
            if (ls.empty()) {
                m_command += " no list";
                return;
            }
            const bool category = chance(0.3);
            if (ls.size() > 1 && category) clickRow(ls.front());
            ls = lists();
            if (ls.empty()) return;
            clickRow(ls.back());
            m_playedOver[m_visit->frame().MidiIndex] = false;
            m_wipedChoice[m_visit->frame().MidiIndex] = false;
            if (g && g->CB_WithDSP && g->CB_WithDSP->isChecked() && p.ctx->mixer.ActiveMidiIndex != m_visit->frame().MidiIndex)
                m_neutral94[m_visit->frame().MidiIndex] = true;
            m_visitChose = true;
            m_tryReset = false;
            m_oldVoice = false;
            if (box && g->CB_WithDSP->isChecked() && m_asRead[size_t(m_visit->frame().MidiIndex)].SeveralTracks)
                ++m_effectClicks;
            const BrowserFrame& b = m_visit->frame();
            m_tried[b.MidiIndex][0].insert(b.CC00);
            m_tried[b.MidiIndex][32].insert(b.CC32);
            m_tried[b.MidiIndex][kProgram].insert(b.Patch);
            m_lastChoice = m_visit->frame().Patch;
        }
    }

    void ok()
    {
        m_command = "OK";
        const int s = m_visit->frame().MidiIndex;
        const BrowserFrame& b = m_visit->frame();
        if (m_oldVoice) m_oldVoiceOk[size_t(s)] = {{0, b.BackupCC00}, {32, b.BackupCC32}, {kProgram, b.BackupPatch}};
        QTest::mouseClick(m_visit->Btn_OK, Qt::LeftButton);
        m_oldVoice = false;
    }

    bool end(Cmd c)
    {
        // A Yamaha arranger's close box runs Cancel whatever its clicks write.
        auto* g = qobject_cast<TGroupedBrowserForm*>(m_visit);
        const bool cancels = m_visit->frame().CloseBoxCancels() || (g && g->Yamaha.Cancel);
        switch (c) {
        case Cmd::Cancel: m_command = "Cancel", QTest::mouseClick(m_visit->Btn_Cancel, Qt::LeftButton); break;
        case Cmd::Esc: m_command = "Esc", QTest::keyClick(m_visit, Qt::Key_Escape); break;
        default: m_command = std::string("close box") + (cancels ? " (cancels)" : ""), m_visit->close(); break;
        }
        m_oldVoice = false;
        if (c != Cmd::CloseBox || cancels) m_playedOver[m_visit->frame().MidiIndex] = false;
        return c != Cmd::CloseBox || cancels;
    }

    void oldVoice()
    {
        m_command = "Old Voice";
        auto* g = qobject_cast<TGroupedBrowserForm*>(m_visit);
        QTest::mouseClick(g->Btn_OldVoice, Qt::LeftButton);
        m_oldVoice = true;
    }

    void closeVisit()
    {
        if (!visitOpen()) return;
        m_visit->Btn_CancelClick();
        settle();
    }

    void fader()
    {
        std::vector<int> strips;
        for (int s : activeStrips())
            if (p.form->Sliders.TB_Volume[size_t(s)]->isEnabled()) strips.push_back(s);
        if (strips.empty()) {
            m_command = "fader: none can move";
            return;
        }
        const int s = strips[size_t(pick(int(strips.size())))];
        TCustomTrackBar* tb = p.form->Sliders.TB_Volume[size_t(s)];
        int v = pick(128);
        if (v == tb->Value()) v = (v + 7) % 128;
        m_command = "fader of strip " + std::to_string(s + 1) + " to " + std::to_string(v);
        p.form->Mixer->VolumeMouseDown(s, Qt::LeftButton);
        tb->setValue(v);
        m_visitPure = false;
    }

    void panel(bool pan)
    {
        const std::vector<int> strips = activeStrips();
        const int s = strips[size_t(pick(int(strips.size())))];
        const TMainSliders& sl = p.form->Sliders;
        std::vector<std::pair<TCustomTrackBar*, int>> all = {
            {sl.TB_Expression, 11},   {sl.TB_Reverb, 91},       {sl.TB_Chorus, 93},       {sl.TB_Controller71, 71},
            {sl.TB_Controller72, 72}, {sl.TB_Controller73, 73}, {sl.TB_Controller74, 74}, {sl.TB_Controller94, 94}};
        std::pair<TCustomTrackBar*, int> which = pan ? std::pair{sl.TB_Panorama, 10} : all[size_t(pick(int(all.size())))];
        p.form->Mixer->SetMidiChannel(s);
        int v = pick(128);
        if (v == which.first->Value()) v = (v + 9) % 128;
        m_command = std::string(pan ? "pan knob" : "controller slider ") + (pan ? "" : std::to_string(which.second)) +
                    " of strip " + std::to_string(s + 1) + " to " + std::to_string(v);
        if (!which.first->isEnabled()) {
            m_command += ": not enabled";
            return;
        }
        which.first->setValue(v);
        m_visitPure = false;
    }

    void editAtStart()
    {
        std::vector<std::pair<int, PtrMidiEvent>> firsts;  // track, first note-on of a channel in it
        for (size_t j = 1; j < song().MidiTrack.size() && int(j) < song().NumberOfSourceTracks; ++j) {
            std::set<int> seen;
            for (PtrMidiEvent e = song().MidiTrack[j].TrkFirstEvent; e; e = e->NextEvent)
                if (e->Command >= 0x90 && e->Command <= 0x9F && e->DLength > 0 && e->Value[1] > 0 &&
                    seen.insert(e->Command & 15).second)
                    firsts.push_back({int(j), e});
        }
        if (firsts.empty()) {
            m_command = "edit: no note";
            return;
        }
        const auto [track, note] = firsts[size_t(pick(int(firsts.size())))];
        const int ch = note->Command & 15;
        p.form->EditMenu->Item(EditTool::KeyEditor)->trigger();
        auto* ke = qobject_cast<TKeyEditorForm*>(p.form->window(QStringLiteral("TKeyEditorForm")));
        ASSERT_NE(ke, nullptr);
        ke->OpenOnTrack(track);
        const bool moveIt = chance(0.6);
        const bool move = note->Position > 0 && moveIt;
        const int key = note->Value[0];
        int edited = ch;  // the channel of the note at tick 0
        if (move) {
            m_command = "key editor: channel " + std::to_string(ch + 1) + "'s first note moved from tick " +
                        std::to_string(note->Position) + " to 0";
            if (!ke->Session.NoteMoved(note, key, 0)) m_command += ": refused";
        } else {
            // The key editor draws on the channel it edits in the track.
            const int drawn = std::clamp(key + 5, 0, 127);
            const PtrMidiEvent made = ke->Session.NoteInserted(0, drawn, false, 3);
            edited = made ? made->Command & 15 : ch;
            m_command = "key editor: a note drawn at tick 0 on channel " + std::to_string(edited + 1) + ", key " +
                        std::to_string(drawn) + ", track " + std::to_string(track) + (made ? "" : ": refused");
        }
        ke->hide();
        if (m_asRead[size_t(edited)].FirstNote > 0) m_editedStart.insert(edited);
        m_visitPure = false;
    }
};

}  // namespace keyboardwalk
