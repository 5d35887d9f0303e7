#include "playback/TransportLogic.h"

#include "core/Lang.h"
#include "core/SoundSets.h"
#include "core/TempoMap.h"
#include "playback/MidiPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace vlx {

int ZoneIndexAtTime(const ATimeZone& zones, int32_t ms) { return std::max(ZoneAtTime(zones, ms), 0); }

QString PositionTextAt(const ATimeZone& zones, int timeBase, int32_t v, int zi)
{
    if (zones.empty()) return QStringLiteral("1:01");
    const TTimeZone& z = zones[size_t(std::clamp(zi, 0, int(zones.size()) - 1))];
    const ZoneMeter meter = MeterOfZone(z, timeBase);
    const int num = meter.Numerator, den = meter.Denominator;
    const int tb = std::max(timeBase, 2);
    const float tbeats = den == 8 ? float(double(z.Ticks) / double(tb / 2)) : float(double(z.Ticks) / double(tb));
    const float u = float(double(z.TempoLongInt > 0 ? z.TempoLongInt : kDefaultTempoLongInt) * 4.0 / den);
    float b = float((double(v) - z.Time) * 1000.0 / u);
    b = b + tbeats;
    const int64_t whole = int64_t(std::trunc(double(b)));
    int64_t beat = whole % num + z.Beat;
    int64_t measure = int64_t(std::trunc(double(b) / num)) + z.Measure;
    if (beat > num) {
        measure += beat / num;
        beat = beat % num;
    }
    return QStringLiteral("%1:%2").arg(measure).arg(beat, 2, 10, QLatin1Char('0'));
}

QString PositionTextAt(const Song& song, int32_t ms)
{
    std::shared_ptr<const ATimeZone> zones = std::atomic_load(&song.TimeZone);
    return PositionTextAt(*zones, TimeBaseOf(song), ms, ZoneIndexAtTime(*zones, ms));
}

bool SplitPositionText(const QString& text, int& measure, int& beat)
{
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) return false;
    bool ok1 = false, ok2 = false;
    measure = text.left(colon).toInt(&ok1);
    beat = text.mid(colon + 1).toInt(&ok2);
    return ok1 && ok2;
}

int32_t WindStep(int32_t value, int direction, bool ctrl, bool shift, int32_t songLength)
{
    const int64_t step = ctrl ? 2000 : shift ? 800 : 300;
    const int64_t next = int64_t(value) + step * direction;
    if (next < 0) return 0;
    return int32_t(std::min<int64_t>(next, std::max(songLength, 0)));
}

namespace {
constexpr int kSeekControllers[] = {1, 7, 10, 11, 71, 72, 73, 74, 91, 93, 94};

bool isSet(int v) { return v >= 0 && v <= 127; }

// An unset value (255) that changed is passed on as unset.
int pending(int v) { return isSet(v) ? v : kUnset; }

// Hands controller `c` over to the next start. The start sends a fader's
// kept volume after every controller: a volume handed over from the strip
// takes its place, so that the keyboard ends on the volume the strip shows
// at the new place, not on the one the fader set where the song stood.
void handOver(TRealtimeChannel& rt, int c, int v)
{
    rt.Ctrl[size_t(c)] = v;
    if (c == 7 && v >= 0) rt.Volume = kUnset;
}

// Whether the strip's bank selects or program differ from the copies saved
// before the seek.
bool soundChanged(const TMidiChannelData& md)
{
    const TCtrlEntry& b0 = md.CtrlArray[0];
    const TCtrlEntry& b32 = md.CtrlArray[32];
    return b0.CtrlValue != b0.sCtrlValue || b32.CtrlValue != b32.sCtrlValue || md.Patch != md.sPatch;
}

// The strip's bank selects and program, all three, when any of them differs
// from its copy saved before the seek.
void copySoundIfChanged(const TMidiChannelData& md, TRealtimeChannel& rt)
{
    if (!isSet(md.Patch) || !soundChanged(md)) return;
    rt.Ctrl[0] = pending(md.CtrlArray[0].CtrlValue);
    rt.Ctrl[32] = pending(md.CtrlArray[32].CtrlValue);
    rt.Patch = md.Patch;
}

// The sound window's strip keeps a sound its browser tries out of the
// hand-over only while the keyboard may still play that sound: after a
// start from the song start, whose reset took it off, the strip's sound is
// handed over as every other strip's.
int stripKeepingTriedSound(const TMidiPlayer& player, int displayedMidiIndex)
{
    if (displayedMidiIndex < 0 || displayedMidiIndex > 15) return -1;
    return player.WindowGaveSound[size_t(displayedMidiIndex)] ? displayedMidiIndex : -1;
}

// Per channel, the event of each controller (0..127) and of the program
// (kProgramKey) that a play from the song start gives the keyboard last by
// song time `t`: the last switched-on one at or before `t`, in the order the
// player sends them (by time, then tick, then track, then list); null where
// the channel's first such event comes later. The strips may show a value
// from later (the walk keeps a first value met after the place, and takes
// one event past it): the keyboard gets the song's. At the song start the
// next start plays from there: the channel's set-up ahead of its first note
// (which the load may have put a few ticks in, behind the reset) counts as
// at the place. Also which channels play a note anywhere in the song.
class CarriedEvents {
public:
    CarriedEvents(const Song& song, int32_t t) : m_at(16)
    {
        using Order = std::tuple<int32_t, int32_t, size_t, size_t>;
        const size_t tracks = std::min(size_t(std::max(song.NumberOfSourceTracks, 0)), song.MidiTrack.size());
        auto each = [&](const std::function<void(PtrMidiEvent, const Order&)>& fn) {
            for (size_t j = 0; j < tracks; ++j) {
                const TMyTrack& trk = song.MidiTrack[j];
                if (trk.TrkIgnore || !trk.TrkFirstEvent) continue;
                size_t i = 0;
                for (PtrMidiEvent e = trk.TrkFirstEvent->NextEvent; e; e = e->NextEvent)
                    if (e->DLength > 0) fn(e, Order{e->TimePosition, e->Position, j, ++i});
            }
        };
        std::array<std::optional<Order>, 16> first;
        each([&](PtrMidiEvent e, const Order& o) {
            if ((e->Command & 0xF0) != 0x90 || (e->Value[1] & 0x7F) == 0) return;
            const size_t ch = e->Command & 0x0F;
            m_plays[ch] = true;
            if (t <= 0 && (!first[ch] || o < *first[ch])) first[ch] = o;
        });
        std::vector<std::array<Order, 129>> order(16);
        each([&](PtrMidiEvent e, const Order& o) {
            const int kind = e->Command & 0xF0;
            if (kind != 0xB0 && kind != 0xC0) return;
            if (e == song.KarvelRemoteCtrl00 || e == song.KarvelRemoteCtrl32 || e == song.KarvelRemotePatch) return;
            const size_t ch = e->Command & 0x0F;
            if (first[ch] ? !(o < *first[ch]) : e->TimePosition > t) return;
            const size_t key = kind == 0xC0 ? size_t(kProgramKey) : size_t(e->Value[0] & 0x7F);
            if (m_at[ch][key] && o < order[ch][key]) return;
            m_at[ch][key] = e;
            order[ch][key] = o;
        });
    }
    // The value the song carries for `key` of `channel`; -1 none.
    int value(int channel, int key) const
    {
        const PtrMidiEvent e = m_at[size_t(channel)][size_t(key)];
        if (!e) return -1;
        return (key == kProgramKey ? e->Value[0] : e->Value[1]) & 0x7F;
    }
    bool plays(int channel) const { return m_plays[size_t(channel)]; }

private:
    std::vector<std::array<PtrMidiEvent, 129>> m_at;
    std::array<bool, 16> m_plays{};
};

// What strip `ch` hands the keyboard for `key`: the value the song carries
// at the new place; before the channel's first such event, what a play from
// the song start leaves there: nothing where the keyboard holds that
// already, else `resetValue` (-1: the reset gives none to send). A channel
// without a note is heard nowhere: it gets only what the song carries.
// With `held`, the value the keyboard is to hold there, sent or not.
int carriedValue(const CarriedEvents& at, const TMidiPlayer& player, int ch, int key, int resetValue, bool held = false)
{
    const int song = at.value(ch, key);
    if (song >= 0) return song;
    if (!at.plays(ch) || !isSet(resetValue) || !(held || player.KeyboardMayHoldOther(ch, key))) return kUnset;
    return resetValue;
}

// The strip stands on a value the load put in switched off for a
// controller the song never sets.
bool onStandIn(const TCtrlEntry& e) { return isSet(e.CtrlValue) && e.CtrlEvent && !e.CtrlEvent->isActive(); }

// What a reset gives strip controller `c`: the load's stand-in where the
// strip stands on one, as the winding always sent it.
int resetValueOf(const TMidiChannelData& md, int c)
{
    const TCtrlEntry& e = md.CtrlArray[size_t(c)];
    return onStandIn(e) ? e.CtrlValue : ResetControllerValue(c);
}

void handOverCarriedControllers(const Song& song, const CarriedEvents& at, TMidiPlayer& player, int ch)
{
    const TMidiChannelData& md = song.MidiData[size_t(ch)];
    TRealtimeChannel& rt = player.Realtime[size_t(ch)];
    for (int c : kSeekControllers) {
        const int v = carriedValue(at, player, ch, c, resetValueOf(md, c));
        handOver(rt, c, v);
        // Nothing to send: neither a fader's volume kept from another place.
        if (v < 0 && c == 7) rt.Volume = kUnset;
    }
}

// The bank selects and program as the song carries them at the new place;
// before the channel's first ones, the reset's: on the channel the reset
// makes the drum channel, the model's kit.
BankProgram carriedSound(const Song& song, const CarriedEvents& at, TMidiPlayer& player, int ch, bool held)
{
    const TMidiChannelData& md = song.MidiData[size_t(ch)];
    const TRealtimeChannel& rt = player.Realtime[size_t(ch)];
    const int channel = rt.MidiChannel & 15;
    const int route = rt.MidiOutIndex;
    const int code = route < player.RouteCount() ? player.routes()[size_t(route)].InstrumValue : 0;
    const BankProgram reset = ResetSoundOf(code, channel);
    auto bank = [&](int c) {
        const TCtrlEntry& e = md.CtrlArray[size_t(c)];
        // The drum channel's kit whatever bank the strip stands on.
        const int fallback = channel != 9 && onStandIn(e) ? e.CtrlValue : c == 0 ? reset.Msb : reset.Lsb;
        return carriedValue(at, player, ch, c, fallback, held);
    };
    return {bank(0), bank(32), carriedValue(at, player, ch, kProgramKey, reset.Program, held)};
}

void handOverCarriedSound(const Song& song, const CarriedEvents& at, TMidiPlayer& player, int ch)
{
    const BankProgram sound = carriedSound(song, at, player, ch, false);
    TRealtimeChannel& rt = player.Realtime[size_t(ch)];
    rt.Ctrl[0] = sound.Msb;
    rt.Ctrl[32] = sound.Lsb;
    rt.Patch = int8_t(sound.Program);
}

// The sound as the song carries it, except on the sound window's strip
// while the keyboard may still play the sound its browser tries: there
// only when the seek moved the strip to another sound.
void handOverSound(const Song& song, const CarriedEvents& at, TMidiPlayer& player, int ch, int keepingTried)
{
    if (ch != keepingTried || soundChanged(song.MidiData[size_t(ch)])) handOverCarriedSound(song, at, player, ch);
}

// The drum values, by the note the keyboard hears: every set one, those
// whose event is switched on, or those that differ from the saved copies
// (an unset one that changed as unset).
enum class DrumValues { EverySet, Carried, Changed };
void handOverDrums(const Song& song, TMidiPlayer& player, int ch, DrumValues which)
{
    const TMidiChannelData& md = song.MidiData[size_t(ch)];
    if (md.DrumPart == 0) return;
    TRealtimeChannel& rt = player.Realtime[size_t(ch)];
    auto carried = [](PtrMidiEvent e) { return e && e->isActive(); };
    auto one = [&](int8_t& to, uint8_t v, uint8_t saved, PtrMidiEvent e) {
        switch (which) {
        case DrumValues::EverySet: if (isSet(v)) to = int8_t(v); break;
        case DrumValues::Carried: if (isSet(v) && carried(e)) to = int8_t(v); break;
        case DrumValues::Changed: if (v != saved) to = int8_t(pending(v)); break;
        }
    };
    for (int n = 0; n < 128; ++n) {
        const TDrumsRec& d = md.DrumArray[size_t(n)];
        const size_t t = size_t(DrumNrpnLsb(song, ch, n));
        one(rt.DrumLevel[t], d.Level, d.sLevel, d.LevelEvent);
        one(rt.DrumLowPass[t], d.LowPass, d.sLowPass, d.LowPassEvent);
        one(rt.DrumPitch[t], d.Pitch, d.sPitch, d.PitchEvent);
        one(rt.DrumReverb[t], d.Reverb, d.sReverb, d.ReverbEvent);
    }
}
}  // namespace

void SaveValuesBeforeSeek(Song& song)
{
    for (TMidiChannelData& md : song.MidiData) {
        for (int c : kSeekControllers) md.CtrlArray[size_t(c)].sCtrlValue = md.CtrlArray[size_t(c)].CtrlValue;
        if (isSet(md.Patch)) {
            md.CtrlArray[0].sCtrlValue = md.CtrlArray[0].CtrlValue;
            md.CtrlArray[32].sCtrlValue = md.CtrlArray[32].CtrlValue;
            md.sPatch = md.Patch;
        }
        if (md.DrumPart != 0)
            for (TDrumsRec& d : md.DrumArray) {
                d.sLevel = d.Level;
                d.sLowPass = d.LowPass;
                d.sPitch = d.Pitch;
                d.sReverb = d.Reverb;
            }
    }
}

void CopyValuesAfterWind(const Song& song, TMidiPlayer& player, int displayedMidiIndex)
{
    const int keepingTried = stripKeepingTriedSound(player, displayedMidiIndex);
    const CarriedEvents at(song, player.TimePosition);
    for (int ch = 0; ch < 16; ++ch) {
        handOverCarriedControllers(song, at, player, ch);
        handOverSound(song, at, player, ch, keepingTried);
        handOverDrums(song, player, ch, DrumValues::EverySet);
    }
}

BankProgram CarriedSoundAtPlace(const Song& song, TMidiPlayer& player, int strip, bool held)
{
    if (strip < 0 || strip > 15) return {-1, -1, -1};
    return carriedSound(song, CarriedEvents(song, player.TimePosition), player, strip, held);
}

void CopyChangedValuesAfterSeek(const Song& song, TMidiPlayer& player)
{
    for (int ch = 0; ch < 16; ++ch) {
        const TMidiChannelData& md = song.MidiData[size_t(ch)];
        TRealtimeChannel& rt = player.Realtime[size_t(ch)];
        for (int c : kSeekControllers) {
            const TCtrlEntry& e = md.CtrlArray[size_t(c)];
            if (e.CtrlValue != e.sCtrlValue) handOver(rt, c, pending(e.CtrlValue));
        }
        copySoundIfChanged(md, rt);
        handOverDrums(song, player, ch, DrumValues::Changed);
    }
}

void CopyValuesAfterSeek(const Song& song, TMidiPlayer& player, int displayedMidiIndex, SeekValues which)
{
    const int keepingTried = stripKeepingTriedSound(player, displayedMidiIndex);
    const CarriedEvents at(song, player.TimePosition);
    for (int ch = 0; ch < 16; ++ch) {
        handOverCarriedControllers(song, at, player, ch);
        handOverSound(song, at, player, ch, keepingTried);
        handOverDrums(song, player, ch, DrumValues::Changed);
        handOverDrums(song, player, ch, which == SeekValues::EverySet ? DrumValues::EverySet : DrumValues::Carried);
    }
}

namespace {
using Mbt = std::tuple<int64_t, int64_t, int64_t>;

// The zone holding measure position (m, 1, 0): the first whose position is at
// or before it while the next one's is after it, or the last zone.
int zoneOfMeasure(const ATimeZone& zones, int last, int64_t m)
{
    const Mbt target{m, 1, 0};
    for (int z = 0; z < last; ++z) {
        const Mbt here{zones[size_t(z)].Measure, zones[size_t(z)].Beat, zones[size_t(z)].Ticks};
        const Mbt next{zones[size_t(z) + 1].Measure, zones[size_t(z) + 1].Beat, zones[size_t(z) + 1].Ticks};
        if (here <= target && target < next) return z;
    }
    return last;
}

int64_t timeOfMeasure(const TTimeZone& z, int64_t m, int timeBase)
{
    const ZoneMeter meter = MeterOfZone(z, timeBase);
    const int64_t ticks = ((m - z.Measure) * meter.Numerator + 1 - z.Beat) * (int64_t(timeBase) * 4) / meter.Denominator - z.Ticks;
    return z.Time + RoundToInt32(double(ticks) * double(z.TempoComp));
}
}  // namespace

QString LoopLengthMessage(const QString& lengthText, bool german)
{
    if (!lengthText.isEmpty() && lengthText != QLatin1String("0")) return {};
    return tr2(german, QStringLiteral("Bitte geben Sie einen Wert der Loop Länge ein!"),
               QStringLiteral("Please enter Loop length!"));
}

LoopPointsResult CalculateLoopPoints(Song& song, int S, int L, int32_t songLength, bool german)
{
    LoopPointsResult res;
    if (L < 0) L = 0;
    std::shared_ptr<const ATimeZone> zp = std::atomic_load(&song.TimeZone);
    const ATimeZone& zones = *zp;
    const int tb = TimeBaseOf(song);
    // The zones proper end at the first end entry.
    const int last = std::max(0, std::min(song.TimeZoneElements, int(zones.size())) - 1);
    if (zones.empty()) return res;
    const size_t tracks = std::min(size_t(std::max(song.NumberOfSourceTracks, 0)), song.MidiTrack.size());

    int64_t c = 0;
    const int zs = zoneOfMeasure(zones, last, S);
    if (zs != last) c = timeOfMeasure(zones[size_t(zs)], S, tb);
    if (zs != last && c < songLength) {
        res.LoopStart = int32_t(c >= 3 ? c - 3 : 0);
        for (size_t j = 0; j < tracks; ++j) {
            TMyTrack& trk = song.MidiTrack[j];
            for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent)
                if (e->TimePosition > res.LoopStart) {
                    trk.TrkLoopStart = e;
                    break;
                }
        }
    } else {
        c = 0;
        res.LoopStart = 0;
        for (size_t j = 0; j < tracks; ++j) song.MidiTrack[j].TrkLoopStart = song.MidiTrack[j].TrkFirstEvent;
    }

    int64_t g;
    const int64_t endMeasure = int64_t(S) + L;
    const int ze = zoneOfMeasure(zones, last, endMeasure);
    if (ze != last) {
        g = timeOfMeasure(zones[size_t(ze)], endMeasure, tb);
        if (g > songLength) {
            g = songLength;
            res.LoopEnd = songLength;
        } else {
            res.LoopEnd = int32_t(g - 2);
        }
    } else {
        g = songLength;
        res.LoopEnd = songLength;
    }
    if (c < g) {
        res.Ok = true;
    } else {
        res.Message = tr2(german, QStringLiteral("Fehler beim Berechnen der Looppunkte!"),
                          QStringLiteral("Error processing loop points!"));
    }
    return res;
}

bool IsLoopEditText(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); });
}

}  // namespace vlx

namespace vlx {

DisplayUpdate DisplayStep(const Song& song, DisplayState& st, int32_t timePosition, int32_t songLength,
                          int32_t virtualSynthDelay)
{
    DisplayUpdate u;
    const int32_t v = std::max(timePosition - virtualSynthDelay, 0);
    if (v >= songLength || songLength <= 0) return u;
    const int32_t step = int32_t(int64_t(v) * 448 / songLength);
    if (step != st.TrackBarPosition) {
        st.TrackBarPosition = step;
        u.MoveBar = true;
        u.BarValue = v;
    }
    std::shared_ptr<const ATimeZone> zp = std::atomic_load(&song.TimeZone);
    if (zp->empty()) return u;
    const int z = ZoneIndexAtTime(*zp, v);
    if (z != st.CurrentTimeZone) {
        st.CurrentTimeZone = z;
        st.CurrentTempo = (*zp)[size_t(z)].Tempo;
        u.TempoChanged = true;
        u.Tempo = st.CurrentTempo;
    }
    const QString text = PositionTextAt(*zp, TimeBaseOf(song), v, z);
    int m0 = 0, b0 = 0, m1 = 0, b1 = 0;
    const bool old = SplitPositionText(st.BackupSongPosition, m0, b0);
    SplitPositionText(text, m1, b1);
    if (!old || m0 != m1 || b0 != b1) {
        st.BackupSongPosition = text;
        u.PositionChanged = true;
        u.Position = text;
    }
    return u;
}

}  // namespace vlx
