// Start, stop and seek of the player.
#include "playback/MidiPlayer.h"
#include "playback/PlayerThread.h"
#include "playback/TransportTempo.h"

#include "core/FirstValues.h"

#include <algorithm>

namespace vlx {

void TMidiPlayer::resetPlayPositionsLocked()
{
    const size_t tracks = std::min(size_t(std::max(m_song.NumberOfSourceTracks, 0)), m_song.MidiTrack.size());
    m_finished.assign(tracks, nullptr);
    m_fxFinished = nullptr;
}

void TMidiPlayer::PreparePlay()
{
    const int routes = RouteCount();
    // 1. Every MIDI route's port must open, else nothing is sent (all stays pending).
    for (int r = 0; r < routes; ++r) {
        if (m_routes[size_t(r)].VSTi) continue;
        IMidiOutPort* o = Output(r);
        if (!o || !o->Open()) return;
    }
    if (routes == 0) return;

    // 2. Reset messages of the secondary outputs when starting at the song start.
    bool secondary = false;
    for (int i = 0; i < 16; ++i)
        if (Realtime[size_t(i)].MidiOutIndex != 0) secondary = true;
    if (Options.MultiMidi && routes >= 2 && TimePosition == 0 && secondary) {
        for (int r = 1; r < routes; ++r)
            if (!m_routes[size_t(r)].MSWavetable) SendResetForCode(r, m_routes[size_t(r)].InstrumValue);
        Pause(300);
    }

    // 3. What the Roland effect controls could not send.
    if (!m_routes[0].MSWavetable) {
        if (RealtimeInsertFx) {
            SendInsertSysexs();
            RealtimeInsertFx = false;
        }
        if (!RealtimeSysex.isEmpty()) {
            SendSysex(0, 0xF0, RealtimeSysex);
            RealtimeSysex.clear();
        }
        for (const auto& kept : PendingSysex) SendSysex(0, 0xF0, kept.second);
        PendingSysex.clear();
    }

    // 4. The keyboard's own sound off while its keys come back through the
    // program; without that the player's own keys would go silent.
    {
        std::lock_guard<std::mutex> local(m_localMutex);
        m_localFollows = true;
        setLocalOffLocked(localOffWanted());
    }

    // 5. Pending values, strip by strip, paced for slow devices.
    for (int i = 0; i < 16; ++i) {
        TRealtimeChannel& rt = Realtime[size_t(i)];
        const int r = rt.MidiOutIndex;
        const uint8_t ch = rt.MidiChannel & 15;
        const uint8_t s = uint8_t(0xB0 + ch);
        LastCtrl00[size_t(i)] = nullptr;
        LastCtrl32[size_t(i)] = nullptr;
        auto send = [&](uint8_t status, int d1, int d2) {
            SendMidiData(r, status, uint8_t(d1 & 0x7F), uint8_t(d2 & 0x7F));
            Pause(1);
        };
        if (rt.SoundOff >= 0) {
            send(s, 120, 0);
            rt.SoundOff = kUnset;
        }
        for (int c : {0, 32})
            if (rt.Ctrl[size_t(c)] >= 0) {
                send(s, c, rt.Ctrl[size_t(c)]);
                rt.Ctrl[size_t(c)] = kUnset;
            }
        if (rt.Patch >= 0) {
            send(uint8_t(0xC0 + ch), rt.Patch, 0);
            rt.Patch = kUnset;
        }
        bool drums;
        {
            SongLock lock(m_song);
            drums = m_song.MidiData[size_t(i)].DrumPart != 0;
        }
        std::array<std::array<int8_t, 128>*, 4> drumValues{&rt.DrumLevel, &rt.DrumLowPass, &rt.DrumPitch,
                                                             &rt.DrumReverb};
        static constexpr uint8_t kMsb[4] = {26, 20, 24, 29};
        for (int n = 0; n < 128; ++n) {
            if (rt.Ctrl[size_t(n)] >= 0) {
                send(s, n, rt.Ctrl[size_t(n)]);
                rt.Ctrl[size_t(n)] = kUnset;
            }
            if (!drums) continue;
            for (int k = 0; k < 4; ++k) {
                // Kept under the note the keyboard hears.
                int8_t& v = (*drumValues[size_t(k)])[size_t(n)];
                if (v < 0) continue;
                SendMidiData(r, s, 99, kMsb[k]);
                SendMidiData(r, s, 98, uint8_t(n));
                SendMidiData(r, s, 6, uint8_t(v));
                v = kUnset;
                Pause(3);
            }
        }
        if (rt.Volume >= 0) {
            send(s, 7, rt.Volume);
            rt.Volume = kUnset;
        }
    }
}

void TMidiPlayer::StartPlay()
{
    ParkThread();
    {
        SongLock lock(m_song);
        const size_t tracks = std::min(size_t(std::max(m_song.NumberOfSourceTracks, 0)), m_song.MidiTrack.size());
        if (m_finished.size() != tracks) m_finished.assign(tracks, nullptr);
        forgetSent();
        for (size_t j = 0; j < tracks; ++j)
            if (!m_song.MidiTrack[j].TrkPlayEvent) m_song.MidiTrack[j].TrkPlayEvent = m_song.MidiTrack[j].TrkFirstEvent;
    }
    LastPlayTimePosition = int32_t(TimePosition);
    {
        // From the song start the song's reset sets every channel back: a
        // sound a window gave the keyboard is gone from it.
        SongLock lock(m_song);
        if (TimePosition == 0 && (m_song.StartResetTick >= 0 || EffectTrack.load())) {
            WindowGaveSound.fill(false);
            for (std::atomic<bool>& r : SoundRenewed) r = true;
            UpdatePatches = true;
        }
        // From here on what the keyboards hold is what a play from the song
        // start leaves them (with the song's reset, whether the first play
        // step has sent it yet or not), but for what goes out to them since.
        if (TimePosition == 0)
            for (int r = 0; r < RouteCount(); ++r) keyboardReset(r);
    }
    SwitchToVSTiTimer = false;
    const bool vst = vstSounding();
    IAudioPump* pump = m_audioPump.load();
    if (vst) {
        // What the stopped instruments left queued is not heard before the song.
        Pause(20);
        pump->EmptyQueue();
    }
    StartTime = ElapsedMs() - TimePosition;
    if (vst) {
        // The thread goes on feeding the instruments until the output has
        // played one block (two with a long latency); then the song starts.
        // A block that came while the thread stood parked counts for no start.
        SwitchToMidiPlayThread = false;
        DelayStart = pump->TotalLatencyMs() >= 100 ? 2 : 1;
        State = stPlaying;
        m_thread->Tag = 2;
        return;
    }
    State = stPlaying;
    m_thread->Tag = 0;
}

void TMidiPlayer::Play()
{
    PreparePlay();
    StartPlay();
}

void TMidiPlayer::stopSending(bool fromThread)
{
    const int64_t noted = ElapsedMs();
    // With sounding instruments the thread goes on in pump steps, so that their
    // audio keeps flowing while stopped.
    const bool vst = vstSounding();
    if (vst && fromThread) {
        SwitchToVSTiTimer = true;  // the play step ends in pump steps
    } else if (!fromThread) {
        ParkThread();  // the running step ends before the silence goes out
    } else {
        m_thread->Tag = 99;
    }
    for (int i = 0; i < 16; ++i) {
        const int r = Realtime[size_t(i)].MidiOutIndex;
        SendMidiData(r, uint8_t(0xB0 + i), 120, 0);
        SendMidiData(r, uint8_t(0xB0 + i), 123, 0);
    }
    {
        // Local control on again only where this start switched it off: a
        // keyboard whose owner keeps it off stays so.
        std::lock_guard<std::mutex> local(m_localMutex);
        m_localFollows = false;
        setLocalOffLocked(false);
    }
    {
        // The thread already holds the song; the user interface takes it here.
        std::unique_lock<TSongMutex> lock(m_song.Mutex, std::defer_lock);
        if (!fromThread) lock.lock();
        for (TMidiChannelData& md : m_song.MidiData)
            for (TDrumsRec& d : md.DrumArray) d.XValue = 0;
    }
    resetMeters();
    StopTime = ElapsedMs() - noted;
    State = stStopped;
    // Parked while the channels were silenced, the thread takes no hand-over
    // from the output into a play step after the silence; one that comes from
    // now on finds the song stopped.
    if (vst && !fromThread) m_thread->Tag = 2;
}

void TMidiPlayer::setLocalOffLocked(bool off)
{
    if (off == m_localOff) return;
    m_localOff = off;
    const int routes = RouteCount();
    for (int i = 0; i < 16; ++i) {
        const int r = Realtime[size_t(i)].MidiOutIndex;
        if (r < routes && !m_routes[size_t(r)].VSTi) SendMidiData(r, uint8_t(0xB0 + i), 122, off ? 0 : 127);
    }
}

bool TMidiPlayer::localOffWanted() const
{
    return Options.RecMidiThru && Options.RecSendLocalOff && InputPassedThru && InputPassedThru();
}

void TMidiPlayer::InputThruChanged()
{
    std::lock_guard<std::mutex> local(m_localMutex);
    if (!m_localFollows) return;
    setLocalOffLocked(localOffWanted());
}

void TMidiPlayer::Stop()
{
    if (State == stPlaying) {
        stopSending(false);
        return;
    }
    // Already stopped: back to the song start with the first values.
    ParkThread();
    State = stStopped;
    SongLock lock(m_song);
    Resync(0);
}

void TMidiPlayer::MoveToTimePosition(int32_t t)
{
    // Where the player already stands, the tracks' play positions are past
    // what it sent there: walking again would take those events once more.
    t = std::max(t, 0);
    if (t > SongLength || t == TimePosition) return;
    ParkThread();
    SongLock lock(m_song);
    if (t == 0) {
        seekToStartLocked();
        return;
    }
    // The strips keep what the walk does not meet: a controller first met
    // after the new time keeps the value it had (the keyboard still has it).
    placeTracksLocked(t, true);
}

void TMidiPlayer::seekToStartLocked()
{
    // A play from here gives the keyboard the song's first values: the
    // strips show them, as after the return to the start, and not what they
    // showed where the seek began.
    struct StripBefore {
        PtrMidiEvent Event;
        int8_t Patch;
        uint8_t Msb, Lsb;
    };
    std::array<StripBefore, 16> before{};
    // A sound an earlier step of the same drag moved the strip to, not yet
    // shown by the request timer: the return to the start clears the
    // requests, and this one must still be served.
    std::array<bool, 16> unshown{};
    for (int ch = 0; ch < 16; ++ch) {
        const TMidiChannelData& md = m_song.MidiData[size_t(ch)];
        before[size_t(ch)] = {md.PatchEvent, md.Patch, md.CtrlArray[0].CtrlValue, md.CtrlArray[32].CtrlValue};
        unshown[size_t(ch)] = LastPatch[size_t(ch)] >= 0;
    }
    Resync(0);
    // The request timer shows them as after any seek: every shown
    // controller, and the sound of each strip whose sound changed (an open
    // browser of a strip that stays on its program change keeps its choice).
    for (int ch = 0; ch < 16; ++ch) {
        const TMidiChannelData& md = m_song.MidiData[size_t(ch)];
        for (int c : {1, 7, 10, 11, 71, 72, 73, 74, 91, 93, 94}) {
            const uint8_t v = md.CtrlArray[size_t(c)].CtrlValue;
            if (v <= 127) LastCtrl[size_t(ch)][size_t(c)] = int8_t(v);
        }
        const StripBefore& b = before[size_t(ch)];
        const bool same = md.PatchEvent == b.Event && md.Patch == b.Patch && md.CtrlArray[0].CtrlValue == b.Msb &&
                          md.CtrlArray[32].CtrlValue == b.Lsb;
        if (!same || unshown[size_t(ch)]) LastPatch[size_t(ch)] = md.Patch;
    }
    UpdatePatches = true;
    UpdateSliders = true;
}

void TMidiPlayer::Resync(int32_t t)
{
    SongLock lock(m_song);
    t = std::max(t, 0);
    if (t == 0) {
        // The song start: every track from its first event, the strips on
        // the song's first values.
        for (int ch = 0; ch < 16; ++ch) {
            LastCtrl00[size_t(ch)] = nullptr;
            LastCtrl32[size_t(ch)] = nullptr;
            for (auto& v : LastCtrl[size_t(ch)]) v = -1;
            LastPatch[size_t(ch)] = -1;
            SentSongSound[size_t(ch)] = false;
            TMidiChannelData& md = m_song.MidiData[size_t(ch)];
            for (TCtrlEntry& c : md.CtrlArray) {
                c.CtrlEvent = nullptr;
                c.CtrlValue = 255;
            }
            md.PatchEvent = nullptr;
        }
        const size_t tracks = std::min(size_t(std::max(m_song.NumberOfSourceTracks, 0)), m_song.MidiTrack.size());
        for (size_t j = 0; j < tracks; ++j) {
            m_song.MidiTrack[j].TrkPlayEvent = m_song.MidiTrack[j].TrkFirstEvent;
            m_song.MidiTrack[j].TrkListIndex = 1;
        }
        if (TMyTrack* fx = EffectTrack; fx && fx->TrkFirstEvent) fx->TrkPlayEvent = fx->TrkFirstEvent;
        resetPlayPositionsLocked();
        ReadFirstValues(m_song);
        TimePosition = 0;
        Options.EventListPosition = 1;  // the list editor goes back to its first row
        if (State == stPlaying) StartTime = ElapsedMs();
        UpdatePatches = true;
        UpdateSliders = true;
        return;
    }
    // Inside the song the strips stay as the edit left them: what they show
    // is what the keyboard last received.
    placeTracksLocked(t, false);
}

void TMidiPlayer::WalkTo(int32_t t)
{
    SongLock lock(m_song);
    // At the song start the strips are on the song's first values anyway.
    if (t <= 0) Resync(0);
    else placeTracksLocked(t, true);
}

void TMidiPlayer::placeTracksLocked(int32_t t, bool takeState)
{
    // The walk runs from each track's start, so it meets the program
    // changes before the one in force again at every step of a drag or a
    // wind. Only a strip that ends on another sound than the last step left
    // it on asks to be shown; a request an earlier step raised stays until
    // the request timer has shown it, however soon the next step comes.
    struct StripSoundBefore {
        PtrMidiEvent Event;
        int8_t Patch;
        uint8_t Msb, Lsb;
    };
    std::array<StripSoundBefore, 16> before{};
    if (takeState)
        for (int ch = 0; ch < 16; ++ch) {
            LastCtrl00[size_t(ch)] = nullptr;
            LastCtrl32[size_t(ch)] = nullptr;
            for (auto& v : LastCtrl[size_t(ch)]) v = -1;
            SentSongSound[size_t(ch)] = false;
            const TMidiChannelData& md = m_song.MidiData[size_t(ch)];
            before[size_t(ch)] = {md.PatchEvent, md.Patch, md.CtrlArray[0].CtrlValue, md.CtrlArray[32].CtrlValue};
        }
    bool patches = false, sliders = false;
    int32_t row = 0;
    const int showing = Options.ShowingTrack;
    const bool format0 = m_song.MidiFileFormat == 0;
    const size_t tracks = std::min(size_t(std::max(m_song.NumberOfSourceTracks, 0)), m_song.MidiTrack.size());
    // Placed again while playing on from where it stands (an edit): the
    // events of this millisecond went out already and are not sent twice.
    const int32_t sent = !takeState && State == stPlaying && m_sentThrough >= t ? m_sentThrough : -1;
    for (size_t j = 0; j < tracks; ++j) {
        TMyTrack& trk = m_song.MidiTrack[j];
        if (!trk.TrkFirstEvent) {
            trk.TrkPlayEvent = nullptr;
            continue;
        }
        PtrMidiEvent last = trk.TrkFirstEvent;
        int32_t index = 1;
        for (PtrMidiEvent e = trk.TrkFirstEvent->NextEvent; e; e = e->NextEvent) {
            last = e;
            ++index;
            if (format0 || int(j) == showing) row = e->ListPos;
            const int kind = e->Command & 0xF0;
            const int ch = e->Command & 0x0F;
            if (takeState && !trk.TrkIgnore && e->Command < 0xF0 && e->DLength > 0) {
                TMidiChannelData& md = m_song.MidiData[size_t(ch)];
                const uint8_t v0 = e->Value[0] & 0x7F, v1 = e->Value[1] & 0x7F;
                if (kind == 0xB0 && e != m_song.KarvelRemoteCtrl00 && e != m_song.KarvelRemoteCtrl32) {
                    if (v0 == 0) LastCtrl00[size_t(ch)] = e;
                    else if (v0 == 32) LastCtrl32[size_t(ch)] = e;
                    else {
                        md.CtrlArray[v0].CtrlEvent = e;
                        md.CtrlArray[v0].CtrlValue = v1;
                        LastCtrl[size_t(ch)][v0] = int8_t(v1);
                        switch (v0) {
                        case 7: case 10: case 11: case 71: case 72: case 73: case 74: case 91: case 93: case 94:
                            sliders = true;
                            break;
                        default: break;
                        }
                        if (v0 == 7 && Options.MasterVolume) Options.SliderSnapshot[size_t(ch)] = v1;
                    }
                } else if (kind == 0xC0) {
                    adoptProgramLocked(e, ch);
                }
            }
            const bool wentOut =
                sent >= 0 && int64_t(e->TimePosition) - trk.TrkDelay <= sent && e->Position < m_heldFromTick;
            if (e->TimePosition >= t && !wentOut) break;
        }
        trk.TrkPlayEvent = last;
        trk.TrkListIndex = index;
    }
    if (TMyTrack* fx = EffectTrack; fx && fx->TrkFirstEvent && !m_routes.empty() && !m_routes[0].MSWavetable) {
        // At the song start the track plays from its anchor, as after Stop;
        // the anchor itself sends nothing.
        PtrMidiEvent e = t > 0 ? fx->TrkFirstEvent->NextEvent : nullptr;
        PtrMidiEvent last = fx->TrkFirstEvent;
        for (; e; e = e->NextEvent) {
            last = e;
            if (e->TimePosition >= t && !(sent >= 0 && e->TimePosition <= sent)) break;
        }
        fx->TrkPlayEvent = last;
    }
    if (takeState)
        for (int ch = 0; ch < 16; ++ch) {
            const TMidiChannelData& md = m_song.MidiData[size_t(ch)];
            const StripSoundBefore& b = before[size_t(ch)];
            if (md.PatchEvent == b.Event && md.Patch == b.Patch && md.CtrlArray[0].CtrlValue == b.Msb &&
                md.CtrlArray[32].CtrlValue == b.Lsb)
                continue;
            LastPatch[size_t(ch)] = md.Patch;
            patches = true;
        }
    resetPlayPositionsLocked();
    forgetSent();
    TimePosition = t;
    // Playing goes on from here: the clock follows the new position.
    if (State == stPlaying) StartTime = ElapsedMs() - t;
    const int rows = Options.EventListRowCount;
    Options.EventListPosition = row > 0 && row < rows ? row : 1;
    if (patches) UpdatePatches = true;
    if (sliders) UpdateSliders = true;
}

void TMidiPlayer::StopPlayback()
{
    if (State == stPlaying) stopSending(false);
}

void TMidiPlayer::ForgetSongEvents()
{
    SongLock lock(m_song);
    LastCtrl00.fill(nullptr);
    LastCtrl32.fill(nullptr);
    m_finished.assign(m_finished.size(), nullptr);
    m_fxFinished = nullptr;
    RolandInsFx = TRolandInsFx{};
    RealtimeInsertFx = false;
}

void TMidiPlayer::ForEachEventPointer(const EventPointerVisitor& fn)
{
    for (PtrMidiEvent& p : LastCtrl00) fn(p);
    for (PtrMidiEvent& p : LastCtrl32) fn(p);
    for (PtrMidiEvent& p : m_finished) fn(p);
    fn(m_fxFinished);
    TRolandInsFx& f = RolandInsFx;
    for (PtrMidiEvent* p : {&f.RolandInsFxOnSysex, &f.RolandInsFxTypeSysex, &f.RolandInsFxSendReverb,
                            &f.RolandInsFxSendChorus, &f.RolandInsFxSendDelay})
        fn(*p);
    for (PtrMidiEvent& p : f.RolandInsFxParameter) fn(p);
}

void TMidiPlayer::Attach(SongDocument& doc)
{
    Detach();
    m_doc = &doc;
    doc.setPlayback(this);
    m_registration = ReferenceRegistration(doc, [this](const EventPointerVisitor& fn) { ForEachEventPointer(fn); });
}

void TMidiPlayer::Detach()
{
    m_registration.reset();
    if (m_doc && m_doc->playback() == this) m_doc->setPlayback(nullptr);
    m_doc = nullptr;
}

void TMidiPlayer::TempoChange()
{
    if (State == stPlaying) {
        TempoChanged = true;
        return;
    }
    SongLock lock(m_song);
    const TempoChangeResult r = ApplyTempoOffset(m_song, Options.TempoOffset, TimePosition);
    if (m_doc) m_doc->timeEffectTrack();
    if (TimePosition > 0) TimePosition = r.TimePosition;
    SongLength = r.SongLength;
    TempoToShow = r.TempoToShow;
}

}  // namespace vlx
