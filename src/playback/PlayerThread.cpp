#include "playback/PlayerThread.h"

#include "playback/MidiPlayer.h"
#include "playback/TransportTempo.h"

#include "platform/midi/MidiOutput.h"

#include <algorithm>
#include <ctime>

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>

namespace vlx {

TMidiPlayerThread::TMidiPlayerThread(TMidiPlayer& player) : m_player(player) {}

void TMidiPlayerThread::Start()
{
    if (!m_thread.joinable()) m_thread = std::thread([this] { Execute(); });
}

void TMidiPlayerThread::Join()
{
    Tag = 99;
    m_terminate = true;
    if (m_thread.joinable()) m_thread.join();
}

TMidiPlayerThread::~TMidiPlayerThread() { Join(); }

void TMidiPlayerThread::Execute()
{
    // Wake-ups as close to the millisecond as the system allows.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    // A real-time priority where the system grants one (JACK's own threads
    // run so); refused, the thread stays at normal priority.
    sched_param sp{};
    sp.sched_priority = 10;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp);
    WorkingFlag = true;
    while (!m_terminate) {
        {
            std::lock_guard step(StepMutex);
            m_player.PlayMidiData();
        }
        // Sleep to the next millisecond of the clock, where song times fall due.
        const int64_t next = m_player.ElapsedMs() + 1;
        const auto wake = m_player.m_clockOrigin + std::chrono::milliseconds(next);
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wake.time_since_epoch()).count();
        timespec ts{time_t(ns / 1000000000), long(ns % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }
    WorkingFlag = false;
}

// ---- The play loop ----------------------------------------------------------

int32_t TMidiPlayer::ThreadTag() const { return m_thread ? int32_t(m_thread->Tag) : 99; }

void TMidiPlayer::SetAudioPump(IAudioPump* pump)
{
    m_audioPump = pump;
    if (m_thread) std::lock_guard wait(m_thread->StepMutex);  // a step using the old one ends first
}

void TMidiPlayer::ParkThread()
{
    if (!m_thread) return;
    m_thread->Tag = 99;
    std::lock_guard wait(m_thread->StepMutex);  // a running step ends first
}

void TMidiPlayer::PlayMidiData()
{
    if (!m_thread) return;
    if (m_thread->Tag == 0) playStep();
    // The instruments' audio follows this clock, whether a song plays or not.
    IAudioPump* pump = m_audioPump.load();
    if (pump) pump->Pump(ElapsedMs());
    if (m_thread->Tag == 2) pumpStep(pump);
}

void TMidiPlayer::pumpStep(IAudioPump* pump)
{
    // Without sounding instruments there is nothing to wait for: the thread parks.
    if (!pump || !pump->Sounding()) {
        m_thread->Tag = 99;
        return;
    }
    int32_t expected = 2;
    if (!m_thread->Tag.compare_exchange_strong(expected, 3)) return;
    int32_t next = 2;
    // A hand-over that comes after a stop starts nothing: the thread goes on
    // pumping and the stopped instruments' audio gets no silence.
    if (SwitchToMidiPlayThread.exchange(false) && State == stPlaying) {
        // The output has played the blocks the start waited for: the song
        // starts now from where it stands, its audio behind the latency's silence.
        StartTime = ElapsedMs() - TimePosition;
        pump->RestartPush();
        next = 0;
    }
    // A park that came during the step stands.
    int32_t running = 3;
    m_thread->Tag.compare_exchange_strong(running, next);
}

void TMidiPlayer::AudioBlockMixed()
{
    int32_t left = DelayStart.load();
    while (left > 0 && !DelayStart.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 1) SwitchToMidiPlayThread = true;
}

bool TMidiPlayer::vstSounding() const
{
    IAudioPump* pump = m_audioPump.load();
    if (!pump || !pump->Sounding()) return false;
    std::shared_lock lock(m_outputsMutex);
    for (int i = 0; i < 16; ++i) {
        const size_t r = Realtime[size_t(i)].MidiOutIndex;
        if (r < m_routes.size() && m_routes[r].VSTi) return true;
    }
    return false;
}

void TMidiPlayer::playStep()
{
    int32_t expected = 0;
    if (!m_thread->Tag.compare_exchange_strong(expected, 1)) return;
    auto endStep = [this] {
        if (SwitchToVSTiTimer.exchange(false)) {
            m_thread->Tag = 2;
            return;
        }
        // A park (99) that came during the step stands.
        int32_t running = 1;
        m_thread->Tag.compare_exchange_strong(running, 0);
    };
    if (State != stPlaying) return endStep();

    // An edit holds the song: this millisecond's events go out in the next step.
    std::unique_lock<TSongMutex> lock(m_song.Mutex, std::try_to_lock);
    if (!lock.owns_lock()) return endStep();

    if (TempoChanged.exchange(false)) applyTempoChangeLocked();

    const int32_t tp = int32_t(ElapsedMs() - StartTime);
    TimePosition = tp;
    // This step sends every event due by now, holding the song throughout.
    m_sentThrough = tp;

    if (tp > SongLength + 3300) {
        stopSending(true);
        return endStep();
    }

    const size_t tracks = std::min(size_t(std::max(m_song.NumberOfSourceTracks, 0)), m_song.MidiTrack.size());
    if (m_finished.size() < tracks) m_finished.resize(tracks, nullptr);  // only after a song change
    const int showing = Options.ShowingTrack;
    const bool format0 = m_song.MidiFileFormat == 0;
    int32_t row = 0;
    // The events that fell due since the last step go out in the song's
    // order, however many ticks the step covers: by due time, then tick,
    // then track, the effect track after the song's tracks. So a reset goes
    // out before the set-up behind it in any track.
    TMyTrack* fx = EffectTrack;
    const bool fxPlays = fx && fx->TrkFirstEvent && !m_routes.empty() && !m_routes[0].MSWavetable;
    // The effect track's reset goes out at its own moment before every song
    // event of its tick or later, whatever the song's tracks hold there (a
    // first note, System Exclusive): the load brings it ahead of the song's
    // first notes and puts the channels' set-up behind it. A song event that
    // a track delay makes due earlier waits for it. The anchor before it
    // sends nothing and must not hold it back behind the song's events of
    // tick 0 at a start from the song's beginning.
    const PtrMidiEvent fxAnchor = fxPlays ? fx->TrkFirstEvent : nullptr;
    PtrMidiEvent fxReset = fxAnchor ? fxAnchor->NextEvent : nullptr;
    if (fxReset && !((fxReset->Command == 0xF0 || fxReset->Command == 0xF7) && fxReset->DLength > 0)) fxReset = nullptr;
    m_stepCursor.assign(tracks + 1, nullptr);
    for (size_t j = 0; j < tracks; ++j) {
        TMyTrack& trk = m_song.MidiTrack[j];
        if (!trk.TrkIgnore) m_stepCursor[j] = trk.TrkPlayEvent ? trk.TrkPlayEvent : trk.TrkFirstEvent;
    }
    if (fxPlays) m_stepCursor[tracks] = fx->TrkPlayEvent ? fx->TrkPlayEvent : fx->TrkFirstEvent;
    auto dueAt = [&](size_t j, PtrMidiEvent e) -> int64_t {
        return j < tracks ? e->TimePosition - m_song.MidiTrack[j].TrkDelay : e->TimePosition;
    };
    auto resetAhead = [&] {
        const PtrMidiEvent c = m_stepCursor[tracks];
        return fxReset && (c == fxAnchor || c == fxReset) && c != m_fxFinished;
    };
    auto waiting = [&](size_t j) {
        PtrMidiEvent e = m_stepCursor[j];
        if (!e || e == (j < tracks ? m_finished[j] : m_fxFinished)) return false;
        if (j < tracks && resetAhead() && e->Position >= fxReset->Position && fxReset->TimePosition > tp) return false;
        return dueAt(j, e) <= tp;
    };
    for (;;) {
        size_t best = tracks + 1;
        for (size_t j = 0; j <= tracks; ++j) {
            if (!waiting(j)) continue;
            if (best > tracks) {
                best = j;
                continue;
            }
            const PtrMidiEvent a = m_stepCursor[j], b = m_stepCursor[best];
            const int64_t da = dueAt(j, a), db = dueAt(best, b);
            const bool leads = j == tracks && resetAhead() && a->Position <= b->Position;
            if (leads || da < db || (da == db && a->Position < b->Position)) best = j;
        }
        if (best > tracks) break;
        PtrMidiEvent e = m_stepCursor[best];
        // The ports place the event at the moment it fell due, however late
        // this step runs; the effect track's too, so that its reset keeps its
        // place before the song's events due after it.
        const TMidiDueTime due(TimeOfSongMs(int32_t(dueAt(best, e))));
        if (best < tracks) {
            handleEvent(e, int(best));
            if (format0 || int(best) == showing) row = e->ListPos;
            if (!e->NextEvent) m_finished[best] = e;  // the last event stays the play event, handled once
        } else {
            if ((e->Command == 0xF0 || e->Command == 0xF7) && e->DLength > 0) SendSysex(0, e->Command, e->Meta);
            if (!e->NextEvent) m_fxFinished = e;
        }
        if (e->NextEvent) m_stepCursor[best] = e->NextEvent;
    }
    // A track delay's events that the reset still holds back have not gone out.
    m_heldFromTick = resetAhead() ? fxReset->Position : INT32_MAX;
    for (size_t j = 0; j < tracks; ++j)
        if (!m_song.MidiTrack[j].TrkIgnore) m_song.MidiTrack[j].TrkPlayEvent = m_stepCursor[j];
    if (fxPlays) fx->TrkPlayEvent = m_stepCursor[tracks];
    if (row > 0 && row < Options.EventListRowCount) Options.EventListPosition = row;

    if (Loop.Looping && tp > Loop.LoopEnd - 10) loopJumpLocked();
    endStep();
}

int TMidiPlayer::drumPartOf(int ch) const
{
    for (int p = 0; p < 3; ++p)
        if (DrumParts[size_t(p)].DrumMidiChannel == ch) return p;
    return -1;
}

void TMidiPlayer::sendOnStrip(int ch, uint8_t cmd, uint8_t d1, uint8_t d2)
{
    const TRealtimeChannel& rt = Realtime[size_t(ch)];
    const int out = rt.MidiChannel & 15;
    const uint8_t status = out == ch ? cmd : uint8_t((cmd & 0xF0) + out);
    SendMidiData(rt.MidiOutIndex, status, d1, d2);
}

namespace {
bool isSliderController(int c)
{
    switch (c) {
    case 7: case 10: case 11: case 71: case 72: case 73: case 74: case 91: case 93: case 94: return true;
    default: return false;
    }
}
}  // namespace

int MelodicVelocity(const TVelocityMap& map, int u, int offset, const std::function<int(int)>& random)
{
    if (!map.VelocityMapOn) return std::clamp(u + offset, 1, 127);
    const int inRange = map.VelocityInRange;
    const int outRange = map.VelocityOutRange;
    int v;
    if (inRange == 0)
        v = (outRange > 0 && random ? random(outRange) : 0) + map.VelocityOutMin;
    else
        v = (u - map.VelocityInMin) * outRange / inRange + map.VelocityOutMin;
    // A note-on leaves with a velocity a note-on can carry.
    return std::clamp(v, 1, 127);
}

void TMidiPlayer::handleEvent(PtrMidiEvent e, int /*track*/)
{
    const uint8_t cmd = e->Command;
    if (cmd >= 0xF0) {
        // A message whose closing packet never came (a damaged file) is kept
        // in the song but would leave the port waiting for its end. Read
        // through a const view: a detach here would write the event's bytes
        // from the player thread while a save copies them.
        const QByteArray& bytes = e->Meta;
        const bool whole = !bytes.isEmpty() && uint8_t(bytes.back()) == 0xF7;
        if ((cmd == 0xF0 || cmd == 0xF7) && e->DLength > 0 && whole && !m_routes.empty() && !m_routes[0].MSWavetable)
            SendSysex(0, cmd, e->Meta);
        return;  // meta events are not sent
    }
    if (cmd < 0x80 || e->DLength <= 0) return;
    const int ch = cmd & 0x0F;
    const int kind = cmd & 0xF0;
    const TRealtimeChannel& rt = Realtime[size_t(ch)];
    const int r = rt.MidiOutIndex;
    TMidiChannelData& md = m_song.MidiData[size_t(ch)];
    const int part = drumPartOf(ch);
    const bool forced = part > 0 && r != 0 && DrumParts[size_t(part)].ForceToChannel10;
    const uint8_t v0 = e->Value[0] & 0x7F, v1 = e->Value[1] & 0x7F;
    const bool meters = Options.DisplayActive;

    auto remapped = [&](int note) {
        const int n = note + md.DrumArray[size_t(note)].Transpose;
        return uint8_t(n >= 0 && n <= 127 ? n : note);
    };
    auto noteOff = [&] {
        if (md.Mute) return;
        if (part >= 0) {
            if (!md.DrumArray[v0].Mute) SendMidiData(r, forced ? 0x89 : uint8_t(0x80 + ch), remapped(v0), v1);
        } else {
            sendOnStrip(ch, uint8_t(0x80 | ch), v0, v1);
        }
        if (meters && RMSValue[size_t(ch)].NotesOn > 0) RMSValue[size_t(ch)].NotesOn--;
    };

    switch (kind) {
    case 0x80: noteOff(); break;
    case 0x90: {
        if (v1 == 0) {
            // A note-on of velocity 0 ends a note: it must not become an audible one.
            if (md.Mute) break;
            if (part >= 0) {
                if (!md.DrumArray[v0].Mute) SendMidiData(r, forced ? 0x99 : cmd, remapped(v0), 0);
            } else {
                sendOnStrip(ch, cmd, v0, 0);
            }
            if (meters && RMSValue[size_t(ch)].NotesOn > 0) RMSValue[size_t(ch)].NotesOn--;
            break;
        }
        if (md.Mute) break;
        int v = 0;
        if (part >= 0) {
            TDrumsRec& d = md.DrumArray[v0];
            if (!d.Mute) {
                v = std::clamp(int(v1) + d.DeltaVelocity + rt.Velocity, 1, 127);
                d.XValue = TimePosition;
                SendMidiData(r, forced ? 0x99 : uint8_t(0x90 + ch), remapped(v0), uint8_t(v));
            }
        } else {
            v = MelodicVelocity(NotesVelocities[size_t(ch)], v1, rt.Velocity, RandomVelocity);
            sendOnStrip(ch, cmd, v0, uint8_t(v));
        }
        if (meters) {
            TMeterValue& m = RMSValue[size_t(ch)];
            if (v > m.MaxVelocity) m.MaxVelocity = uint8_t(v);
            m.NotesOn++;
        }
        break;
    }
    case 0xB0: {
        if (part > 0)
            SendMidiData(r, forced ? 0xB9 : cmd, v0, v1);
        else if (!((v0 == 0 || v0 == 32) && size_t(r) < m_routes.size() && m_routes[size_t(r)].MSWavetable))
            sendOnStrip(ch, cmd, v0, v1);
        if (e == m_song.KarvelRemoteCtrl00 || e == m_song.KarvelRemoteCtrl32) break;
        if (v0 == 0) {
            LastCtrl00[size_t(ch)] = e;
        } else if (v0 == 32) {
            LastCtrl32[size_t(ch)] = e;
        } else {
            md.CtrlArray[v0].CtrlEvent = e;
            md.CtrlArray[v0].CtrlValue = v1;
            LastCtrl[size_t(ch)][v0] = int8_t(v1);
            if (isSliderController(v0)) UpdateSliders = true;
            if (v0 == 7 && Options.MasterVolume) Options.SliderSnapshot[size_t(ch)] = v1;
        }
        break;
    }
    case 0xC0: {
        if (part > 0)
            SendMidiData(r, forced ? 0xC9 : cmd, v0, v1);
        else
            sendOnStrip(ch, cmd, v0, v1);
        const bool inForce = e == md.PatchEvent;
        takeProgramLocked(e, ch);
        if (e == md.PatchEvent) SentSongSound[size_t(ch)] = true;
        if (inForce) {
            SoundRenewed[size_t(ch)] = true;
            UpdatePatches = true;
        }
        break;
    }
    default: sendOnStrip(ch, cmd, v0, v1); break;  // pressure and pitch bend
    }
}

void TMidiPlayer::takeProgramLocked(PtrMidiEvent e, int ch)
{
    if (!adoptProgramLocked(e, ch)) return;
    LastPatch[size_t(ch)] = m_song.MidiData[size_t(ch)].Patch;
    UpdatePatches = true;
}

bool TMidiPlayer::adoptProgramLocked(PtrMidiEvent e, int ch)
{
    TMidiChannelData& md = m_song.MidiData[size_t(ch)];
    if (e == m_song.KarvelRemotePatch || e == md.PatchEvent) return false;
    md.Patch = int8_t(e->Value[0] & 0x7F);
    md.PatchEvent = e;
    if (PtrMidiEvent c = LastCtrl00[size_t(ch)]) {
        md.CtrlArray[0].CtrlEvent = c;
        md.CtrlArray[0].CtrlValue = uint8_t(c->Value[1] & 0x7F);
        LastCtrl00[size_t(ch)] = nullptr;
    }
    if (PtrMidiEvent c = LastCtrl32[size_t(ch)]) {
        md.CtrlArray[32].CtrlEvent = c;
        md.CtrlArray[32].CtrlValue = uint8_t(c->Value[1] & 0x7F);
        LastCtrl32[size_t(ch)] = nullptr;
    }
    return true;
}

void TMidiPlayer::applyTempoChangeLocked()
{
    const TempoChangeResult r = ApplyTempoOffset(m_song, Options.TempoOffset, TimePosition);
    // The effect track the document handed over follows the new tempo.
    if (m_doc) m_doc->timeEffectTrack();
    if (TimePosition >= 1) {
        TimePosition = r.TimePosition;
        StartTime = ElapsedMs() - r.TimePosition;
    }
    SongLength = r.SongLength;
    TempoToShow = r.TempoToShow;
    UpdateTempoDisplay = true;
}

void TMidiPlayer::loopJumpLocked()
{
    for (int i = 0; i < 16; ++i) {
        const int r = Realtime[size_t(i)].MidiOutIndex;
        SendMidiData(r, uint8_t(0xB0 + i), 120, 0);
        SendMidiData(r, uint8_t(0xB0 + i), 123, 0);
    }
    const int32_t start = Loop.LoopStart;
    TimePosition = start;
    const size_t tracks = std::min(size_t(std::max(m_song.NumberOfSourceTracks, 0)), m_song.MidiTrack.size());
    for (size_t j = 0; j < tracks; ++j) {
        TMyTrack& trk = m_song.MidiTrack[j];
        trk.TrkPlayEvent = trk.TrkLoopStart ? trk.TrkLoopStart : trk.TrkFirstEvent;
    }
    std::fill(m_finished.begin(), m_finished.end(), nullptr);
    forgetSent();  // nothing of the loop's start has gone out yet
    StartTime = ElapsedMs() - start;

    if (m_song.HyphenArrayElements > 0 && size_t(m_song.HyphenArrayElements) < m_song.HyphenArray.size()) {
        LoopLyrics = LyricPositionAtLoopStart(m_song.HyphenArray, m_song.HyphenArrayElements, start);
        UpdateLyricsView = true;
    }
}

TLyricPosition LyricPositionAtLoopStart(const AHyphens& h, int32_t count, int32_t loopStart)
{
    TLyricPosition p;  // CurrentHyphen -1, line 0, first line, top line 0
    if (count <= 0 || size_t(count) >= h.size() || !(h[0].TimePosition < loopStart)) return p;
    int32_t line = 0, top = 0, col = 0;
    int32_t k = 0;
    for (;; ++k) {
        if (h[size_t(k)].Text == QLatin1String("\r")) {
            ++line;
            top = std::max(line - 2, 0);
            col = 0;
        } else {
            col += int32_t(h[size_t(k)].Text.size());
            p.NotedLine = line;
            p.NotedFirstVisibleLine = top;
            p.NotedStopCol = col;
        }
        if (k >= count - 1) break;
        if (h[size_t(k)].TimePosition <= loopStart && loopStart < h[size_t(k) + 1].TimePosition) break;
    }
    p.CurrentHyphen = k;
    p.CurrentLine = line;
    p.FirstVisibleLine = top;
    p.StopCol = col;
    return p;
}

}  // namespace vlx
