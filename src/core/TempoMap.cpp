/*
 * Turns a song's tempo and meter events into a table of time zones, stretches of constant tempo
 * and meter, and uses it to convert between ticks, milliseconds and measure positions. Data runs
 * one way: track events fill the tempo and meter lists, these are merged into zones, and the zones
 * then time the events. RebuildTimeMap runs the last two steps, UpdateTimeZoneData all three, and
 * a tempo shift rewrites lists and events together. The table ends in two end entries one tick
 * behind the song. A finished table is replaced as a whole through the song's shared pointer, so
 * its holders keep a consistent one.
 */
#include "core/TempoMap.h"

#include "core/EffectModelTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>

namespace vlx {

namespace {

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

int32_t clampToInt32(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, kInt32Min, kInt32Max));
}

// The tick of the closing and end entries, one after the song's last tick.
int32_t endEntryTick(const Song& song)
{
    // Added in 64 bits, so a song ending at the largest 32-bit tick clamps there instead of
    // wrapping to a negative one.
    return clampToInt32(int64_t(song.MaxSongPosition) + 1);
}

uint8_t metaByte(const TypMidiEvent& ev, int i)
{
    // A tempo or meter event with fewer data bytes than its kind needs reads
    // the missing ones as 0.
    return i < ev.Meta.size() ? uint8_t(ev.Meta[i]) : 0;
}

// Microseconds per quarter to whole beats per minute: 500000 gives 120, 461538 gives 130. The
// argument must not be 0; the callers here pass values already replaced by the default in that
// case.
uint16_t tempoOf(int32_t tempoLongInt)
{
    return uint16_t(uint32_t(int64_t(std::nearbyint(60000000.0 / tempoLongInt))));
}

// The 120 BPM a song plays where no tempo event gives one, shifted by the
// offset the song's tempo events stand at.
TTempo defaultTempoEntry(int32_t songPosition, int offset)
{
    TTempo t;
    const ShiftedTempo v = ShiftedTempoOf(kDefaultTempoLongInt, offset);
    t.OriginalTempoLongint = kDefaultTempoLongInt;
    t.OldTempoLongInt = t.TempoLongInt = v.Microseconds;
    t.Tempo = v.Bpm;
    t.SongPosition = songPosition;
    return t;
}

// Binary search, so the key must not fall from one candidate to the next. With starts 0, 480, 960
// and a second end entry at 960, n is 3 and x = 500 ends with lo = 2, which gives zone 1. Of
// several entries with the same key the last one is taken.
template <typename Key>
int lastZoneAtOrBefore(const ATimeZone& zones, int64_t x, Key key)
{
    // Candidates are the zones and the first end entry.
    const int n = int(zones.size()) - 1;
    // Fewer than two entries means there is no zone to find; the callers turn the -1 into "no
    // time" or 0.
    if (n < 1) return -1;
    int lo = 0, hi = n;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (int64_t(key(zones[size_t(mid)])) <= x) lo = mid + 1;
        else hi = mid;
    }
    // An x ahead of zone 0 leaves lo at 0 and gives the last candidate, not -1. TickAtTime and
    // TimeAtTick answer values below 1 themselves before they search.
    return lo == 0 ? n - 1 : lo - 1;
}

// Zone z takes its tempo from a tempo entry; a tempo of 0 microseconds per
// quarter would stop the clock, so it plays at 120 beats per minute.
void setZoneTempo(TTimeZone& z, const TTempo& t, int tb)
{
    if (t.TempoLongInt > 0) {
        z.Tempo = t.Tempo;
        z.TempoLongInt = t.TempoLongInt;
    } else {
        z.Tempo = kDefaultTempo;
        z.TempoLongInt = kDefaultTempoLongInt;
    }
    // Has to follow the tempo chosen above, because the conversions between ticks and milliseconds
    // read TempoComp and not the tempo itself.
    z.TempoComp = TempoCompOf(z.TempoLongInt, tb);
}

// The raw values go in first because MeterOfZone reads them from the zone. What it returns is
// stored back, so a meter it rejects, such as one with numerator 0, stands in the table as 4/4.
void setZoneMeter(TTimeZone& z, const TTimeSign& s, int tb)
{
    z.TS_Numerator = s.Numerator;
    z.TS_Denominator = s.Denominator;
    const ZoneMeter m = MeterOfZone(z, tb);
    z.TS_Numerator = uint8_t(m.Numerator);
    z.TS_Denominator = uint8_t(m.Denominator);
}

// Joins measure, beat of at least two digits and padded ticks without separators: measure 12, beat
// 3, tick 45 with mtbLength 3 gives "1203045".
QString songEndKey(int32_t measure, int32_t beat, int32_t ticks, int mtbLength)
{
    QString t = QString::number(ticks).rightJustified(mtbLength, QLatin1Char('0'));
    QString b = QString::number(beat);
    if (b.size() == 1) b.prepend(QLatin1Char('0'));
    return QString::number(measure) + b + t;
}

// The digits of the time base itself, so 480 gives 3, enough for ticks 0 to 479.
int digitsOf(int tb)
{
    if (tb < 10) return 1;
    if (tb < 100) return 2;
    if (tb < 1000) return 3;
    if (tb < 10000) return 4;
    return 5;
}

// Start time, measure, beat and tick of every entry from 1 on, then the song
// end and the widths of position texts.
void computeZoneStarts(ATimeZone& zones, Song& song)
{
    // Entry 0 is only read here: its measure, beat and ticks must be set before the call, and its
    // time must be 0, since the sum starts there.
    const int tb = TimeBaseOf(song);
    const int elements = int(zones.size()) - 1;
    double sum = 0.0;
    for (int l = 1; l <= elements; ++l) {
        TTimeZone& z = zones[size_t(l)];
        const TTimeZone& c = zones[size_t(l - 1)];
        const int64_t d = int64_t(z.SongPosition) - c.SongPosition;
        // One sum over all zones, rounded once: rounding each increment would
        // drift by up to half a millisecond per zone.
        sum += double(d) * double(c.TempoComp);
        z.Time = RoundToInt32(sum);

        // The distance is split by the meter of the zone being left (mc), but the leftover ticks
        // carry by the meter being entered (ml). At time base 480, leaving 4/4 for 6/8 after 300
        // ticks gives ticks 300, which is at least 240, so the new zone starts one beat on at tick
        // 60.
        const ZoneMeter mc = MeterOfZone(c, tb);
        const ZoneMeter ml = MeterOfZone(z, tb);
        // Ticks and beat are kept in their 16 and 8 bits before the carries.
        uint16_t ticks = uint16_t(uint64_t(c.Ticks + d % mc.BeatLength));
        const int64_t beats = d / mc.BeatLength;
        uint8_t beat = uint8_t(uint64_t(c.Beat + beats % mc.Numerator));
        int64_t measure = c.Measure + beats / mc.Numerator;
        if (ticks >= ml.TickCarry) {
            beat = uint8_t(beat + ticks / ml.TickCarry);
            ticks = uint16_t(ticks % ml.TickCarry);
        }
        // Beats count from 1, so a beat equal to the numerator still belongs to the measure. In
        // 4/4 beat 5 gives q = 1 and becomes beat 1 of the next measure.
        if (beat > mc.Numerator) {
            const int q = (beat - 1) / mc.Numerator;
            measure += q;
            beat = uint8_t(beat - q * mc.Numerator);
        }
        z.Ticks = ticks;
        z.Beat = beat;
        z.Measure = int32_t(measure);  // wraps only for absurd tick counts
    }

    // Set ahead of the song end, whose text key below is padded to this width.
    song.MTB_Length = digitsOf(tb);

    // The song end lies in the zone before the first entry at or after it.
    int l = 1;
    while (l < elements && zones[size_t(l)].SongPosition < song.MaxSongPosition) ++l;
    // The scan stops at an entry lying exactly on the last tick, so such a song end is counted
    // from the zone before it and carries its ticks by the meter of the entry reached.
    if (elements >= 1) {
        const TTimeZone& c = zones[size_t(l - 1)];
        const int64_t e = int64_t(song.MaxSongPosition) - c.SongPosition;
        song.MaxSongPositionTime =
            clampToInt32(int64_t(c.Time) + RoundToInt32(double(e) * double(c.TempoComp)));
        const MeasureBeatTick p = PositionAfterZoneStart(c, e, tb, MeterOfZone(zones[size_t(l)], tb).TickCarry);
        song.MaxSongPositionTicks = clampToInt32(p.Ticks);
        song.MaxSongPositionBeat = clampToInt32(p.Beat);
        song.MaxSongPositionMeasure = clampToInt32(p.Measure);
    } else {
        song.MaxSongPositionTime = 0;
        song.MaxSongPositionTicks = 0;
        song.MaxSongPositionBeat = 1;
        song.MaxSongPositionMeasure = 1;
    }
    song.MaxSongPositionMTC = songEndKey(song.MaxSongPositionMeasure, song.MaxSongPositionBeat,
                                         song.MaxSongPositionTicks, song.MTB_Length);
    // A measure number of 1000 or more takes one more character: at time base 480 the width is 10
    // below that and 11 from there on.
    song.MTC_Length = song.MTB_Length + (song.MaxSongPositionMeasure >= 1000 ? 8 : 7);
}

void publish(Song& song, ATimeZone&& zones)
{
    // One less than the table's size, which counts the zones and the first end entry. The searches
    // use the same limit.
    song.TimeZoneElements = int32_t(zones.size()) - 1;
    song.TimeZone = std::make_shared<const ATimeZone>(std::move(zones));
}

}  // namespace

int TimeBaseOf(const Song& song)
{
    // The result is used as a divisor throughout, so a zero or negative time base must not get
    // past here.
    return song.SourceTimeBase > 0 ? song.SourceTimeBase : kFallbackTimeBase;
}

int32_t RoundToInt32(double v)
{
    // NaN and values beyond the range are caught before the cast, because converting them to
    // int32_t is undefined. In the default rounding mode halves go to the even number: 2.5 gives
    // 2.
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);
    if (r >= double(kInt32Max)) return kInt32Max;
    if (r <= double(kInt32Min)) return kInt32Min;
    return int32_t(r);
}

// Milliseconds per tick: 500000 microseconds at time base 480 give 500 / 480, about 1.0417.
float TempoCompOf(int32_t tempoLongInt, int timeBase)
{
    return float((tempoLongInt / 1000.0) / timeBase);
}

ZoneMeter MeterOfZone(const TTimeZone& zone, int timeBase)
{
    int num = zone.TS_Numerator;
    int den = zone.TS_Denominator;
    // Falling back to 4/4 when a beat would be shorter than one tick keeps BeatLength at 1 or
    // more, so the divisions by it hold. The test for 0 has to stand ahead of the division by den.
    if (num == 0 || den == 0 || (4 * timeBase) / den == 0) {
        num = 4;
        den = 4;
    }
    // BeatLength follows the denominator, while the tick carry is a quarter except in eighth
    // meters. At time base 480, 6/8 gives 240 and 240, but a denominator of 16 gives 120 and 480.
    return {num, den, (4 * timeBase) / den, den == 8 ? timeBase / 2 : timeBase};
}

// Counts on from the zone's own start position. From measure 1, beat 1, tick 0 in 4/4 at time base
// 480, 2000 ticks are 4 beats and 80 ticks, so measure 2, beat 1, tick 80. The result stays in 64
// bits; the caller narrows it.
MeasureBeatTick PositionAfterZoneStart(const TTimeZone& zone, int64_t ticks, int timeBase, int tickCarry)
{
    const ZoneMeter m = MeterOfZone(zone, timeBase);
    const int64_t beats = ticks / m.BeatLength;
    MeasureBeatTick p{zone.Measure + beats / m.Numerator, zone.Beat + beats % m.Numerator,
                      zone.Ticks + ticks % m.BeatLength};
    // "While ticks >= carry: next beat" and "while beat > numerator: next
    // measure", each done in one step.
    if (tickCarry > 0 && p.Ticks >= tickCarry) {
        p.Beat += p.Ticks / tickCarry;
        p.Ticks %= tickCarry;
    }
    if (p.Beat > m.Numerator) {
        const int64_t q = (p.Beat - 1) / m.Numerator;
        p.Measure += q;
        p.Beat -= q * m.Numerator;
    }
    return p;
}

int ZoneAtTick(const ATimeZone& zones, int64_t tick)
{
    return lastZoneAtOrBefore(zones, tick, [](const TTimeZone& z) { return z.SongPosition; });
}

// Very short zones can round to the same millisecond; the last of them is then taken.
int ZoneAtTime(const ATimeZone& zones, int64_t ms)
{
    return lastZoneAtOrBefore(zones, ms, [](const TTimeZone& z) { return z.Time; });
}

namespace {

int32_t timeInZone(const TTimeZone& z, int32_t tick)
{
    // Measured from the zone's start, which was already rounded, so no error builds up from event
    // to event inside a zone.
    const int64_t d = int64_t(tick) - z.SongPosition;
    return clampToInt32(int64_t(z.Time) + RoundToInt32(double(d) * double(z.TempoComp)));
}

// TickToTime for a run of ticks that mostly rise (a track's events): the zone
// of the last tick is kept and walked forward, instead of a search per tick.
// The zone found is always the one the search finds.
class ZoneWalk {
public:
    // Only a reference is kept: the table must outlive the walk.
    explicit ZoneWalk(const ATimeZone& zones) : zones_(zones), n_(int(zones.size()) - 1)
    {
        // Walking forward is valid only if the starts never fall. The last entry is left out, as
        // in the search.
        ordered_ = n_ >= 1 && std::is_sorted(zones.begin(), zones.begin() + n_,
                                             [](const TTimeZone& a, const TTimeZone& b) {
                                                 return a.SongPosition < b.SongPosition;
                                             });
    }

    std::optional<int32_t> timeAt(int32_t tick)
    {
        // These two cases go through the search itself, so that its answer for a tick ahead of
        // zone 0 also holds here.
        if (!ordered_ || tick < zones_[0].SongPosition) return TickToTime(zones_, tick);
        // A tick behind the kept zone's start cannot be reached by walking forward, so the zone is
        // searched anew.
        if (zones_[size_t(j_)].SongPosition > tick) j_ = ZoneAtTick(zones_, tick);
        while (j_ + 1 < n_ && zones_[size_t(j_ + 1)].SongPosition <= tick) ++j_;
        return timeInZone(zones_[size_t(j_)], tick);
    }

private:
    const ATimeZone& zones_;
    int n_;
    bool ordered_ = false;
    int j_ = 0;
};

}  // namespace

// Gives no value only for a table of fewer than two entries.
std::optional<int32_t> TickToTime(const ATimeZone& zones, int32_t tick)
{
    const int j = ZoneAtTick(zones, tick);
    if (j < 0) return std::nullopt;
    return timeInZone(zones[size_t(j)], tick);
}

int32_t TickAtTime(const ATimeZone& zones, int32_t ms)
{
    if (ms < 1) return 0;
    const int z = ZoneAtTime(zones, ms);
    if (z < 0) return 0;
    const TTimeZone& zone = zones[size_t(z)];
    // Written as a negation so that NaN also ends here, along with 0, instead of reaching the
    // division.
    if (!(zone.TempoComp > 0.0f)) return zone.SongPosition;
    // With a zone starting at tick 480 and 500 ms and about 1.0417 ms per tick, 750 ms lies 240
    // ticks on, at tick 720.
    return zone.SongPosition + RoundToInt32(double(ms - zone.Time) / double(zone.TempoComp));
}

int32_t TimeAtTick(const ATimeZone& zones, int32_t tick)
{
    if (tick <= 0) return 0;
    return TickToTime(zones, tick).value_or(0);
}

int32_t TempoEventMicroseconds(const TypMidiEvent& e)
{
    // Three bytes, highest first: 07 A1 20 is 458752 + 41216 + 32 = 500000. A value of 0 reads as
    // the default, so callers can divide by the result.
    const int32_t v = metaByte(e, 0) * 65536 + metaByte(e, 1) * 256 + metaByte(e, 2);
    return v == 0 ? kDefaultTempoLongInt : v;
}

int32_t OwnTempoOf(const TypMidiEvent& e, int offset)
{
    const int32_t us = TempoEventMicroseconds(e);
    // The remembered tempo counts only while shifting it still gives the bytes the event holds.
    // After an edit they differ, and the own tempo is worked out from the bytes instead.
    if (e.OwnTempo > 0 && ShiftedTempoOf(e.OwnTempo, offset).Microseconds == us) return e.OwnTempo;
    if (offset == 0) return us;
    // A whole tempo typed is taken as typed, not as its rounded microseconds.
    double bpm = 60000000.0 / us;
    const double whole = std::nearbyint(bpm);
    // With offset 10, 461538 is 130.0001 BPM; 130 rounds back to the same microseconds, so it
    // counts as 130 and the own tempo is 120, exactly 500000.
    if (whole >= 1.0 && RoundToInt32(60000000.0 / whole) == us) bpm = whole;
    constexpr int32_t kSlowest = 0xFFFFFF;  // the largest tempo three bytes hold
    // An offset as large as the tempo would leave 0 or fewer beats. 20 BPM with offset 30 is held
    // at the slowest storable tempo.
    const double own = std::max(bpm - offset, 60000000.0 / kSlowest);
    return std::clamp(RoundToInt32(60000000.0 / own), 1, kSlowest);
}

ShiftedTempo ShiftedTempoOf(int32_t own, int offset)
{
    if (own <= 0) own = kDefaultTempoLongInt;
    // Without an offset the microseconds pass through unrounded, so a fractional tempo survives.
    if (offset == 0) return {own, tempoOf(own)};
    // A shifted tempo is rounded to whole beats first: 498000 is about 120.48 BPM, becomes 120,
    // and with offset 10 gives 130 or 461538 microseconds.
    const int64_t bpm = std::max<int64_t>(int64_t(std::nearbyint(60000000.0 / own)) + offset, kMinShiftedTempo);
    return {std::max(RoundToInt32(60000000.0 / double(bpm)), 1), uint16_t(uint64_t(bpm))};
}

void ShiftTrackTempoEvents(TMyTrack& trk, int from, int to)
{
    // Each tempo event from its own tempo: one the shift only wrote before
    // gets its own back at 0, one edited since keeps its edit's value as its own.
    for (PtrMidiEvent e = trk.TrkFirstEvent; e && e != trk.TrkLastEvent; e = e->NextEvent) {
        if (!e->isMeta(0x51)) continue;
        const int32_t own = OwnTempoOf(*e, from);
        const int32_t v = ShiftedTempoOf(own, to).Microseconds;
        if (TempoEventMicroseconds(*e) != v) {
            if (e->Meta.size() < 3) e->Meta.resize(3);
            e->Meta[0] = char((v >> 16) & 0xFF);
            e->Meta[1] = char((v >> 8) & 0xFF);
            e->Meta[2] = char(v & 0xFF);
        }
        // At offset 0 the bytes are the event's own tempo again, so nothing needs to be
        // remembered.
        e->OwnTempo = to == 0 ? 0 : own;
    }
}

int32_t ShiftSongTempos(Song& song, int offset, const EffectTiming& effects)
{
    const size_t entries = std::min(size_t(std::max(song.SourceTempoElements, 0)), song.SourceTempo.size());
    for (size_t k = 0; k < entries; ++k) {
        TTempo& t = song.SourceTempo[k];
        // Each shift starts from the original, so offsets replace one another: 120 BPM at +10 and
        // then at +20 plays at 140, not 150.
        if (t.OriginalTempoLongint <= 0) t.OriginalTempoLongint = t.TempoLongInt > 0 ? t.TempoLongInt : kDefaultTempoLongInt;
        const ShiftedTempo v = ShiftedTempoOf(t.OriginalTempoLongint, offset);
        t.TempoLongInt = v.Microseconds;
        t.Tempo = v.Bpm;
    }
    SetTimeZones(song);

    const size_t tracks = std::min(size_t(std::max(song.NumberOfSourceTracks, 0)), song.MidiTrack.size());
    // The events still stand at the old offset, which is needed to recover their own tempos. The
    // song's offset may change only after this loop.
    for (size_t i = 0; i < tracks; ++i) ShiftTrackTempoEvents(song.MidiTrack[i], song.TempoOffset, offset);
    song.TempoOffset = offset;

    // Needs the zones rebuilt above, and the hyphen times below need its returned length.
    const int32_t length = SetTimePositions(song, effects);
    const std::shared_ptr<const ATimeZone> zones = std::atomic_load(&song.TimeZone);
    if (song.HyphenArrayElements > 0) {
        const size_t n = std::min(size_t(song.HyphenArrayElements), song.HyphenArray.size());
        for (size_t k = 0; k < n; ++k) {
            THyphens& h = song.HyphenArray[k];
            // A hyphen without a positive time keeps its value.
            if (h.TimePosition > 0) h.TimePosition = TimeAtTick(*zones, h.TickPosition);
        }
        // The entry behind the used ones, where the array has one, gets a time 50 seconds after
        // the last event.
        if (n < song.HyphenArray.size()) song.HyphenArray[n].TimePosition = length + 50000;
    }
    return length;
}

void ReloadTempoTimeSign(Song& song)
{
    const size_t trackCount = std::min(size_t(std::max(song.NumberOfSourceTracks, 0)), song.MidiTrack.size());
    auto forEachMapEvent = [&](auto&& fn) {
        for (size_t t = 0; t < trackCount; ++t) {
            const TMyTrack& trk = song.MidiTrack[t];
            for (PtrMidiEvent p = trk.TrkFirstEvent; p && p != trk.TrkLastEvent; p = p->NextEvent)
                if (p->Command == 0xFF && p->DType == 2 && (p->MType == 0x51 || p->MType == 0x58)) fn(*p);
        }
    };

    size_t tempos = 0, meters = 0;
    // Counting and filling go through the same visitor, so the indexes in the second pass cannot
    // run past the lists.
    forEachMapEvent([&](const TypMidiEvent& e) { ++(e.MType == 0x51 ? tempos : meters); });
    // At least one entry plus a closing one: no tempo event gives 2 entries, three events give 4.
    // The entries stand in track order, not tick order.
    tempos = std::max<size_t>(tempos, 1) + 1;
    meters = std::max<size_t>(meters, 1) + 1;

    ATempo tempo(tempos);
    ATimeSign sign(meters);
    for (auto& e : tempo) e.SongPosition = -1;
    for (auto& e : sign) e.SongPosition = -1;
    std::vector<bool> tempoFilled(tempos, false), signFilled(meters, false);

    size_t ti = 0, si = 0;
    forEachMapEvent([&](const TypMidiEvent& e) {
        if (e.MType == 0x51) {
            TTempo& t = tempo[ti];
            tempoFilled[ti++] = true;
            t.SongPosition = e.Position;
            const int32_t v = TempoEventMicroseconds(e);
            t.TempoLongInt = t.OldTempoLongInt = v;
            t.OriginalTempoLongint = OwnTempoOf(e, song.TempoOffset);
            t.Tempo = tempoOf(v);
        } else {
            TTimeSign& s = sign[si];
            signFilled[si++] = true;
            s.Numerator = metaByte(e, 0);
            // The event stores the denominator as a power of two: 3 means 8. Exponents from 8 to
            // 31 leave 0 in the 8 bits, which MeterOfZone plays as 4/4.
            s.Denominator = uint8_t(1u << (metaByte(e, 1) % 32));
            s.SongPosition = e.Position;
            s.TicksInMClick = metaByte(e, 2);
            s._32NotesInQNote = metaByte(e, 3);
        }
    });

    const int32_t closing = endEntryTick(song);
    if (!tempoFilled[0]) tempo[0] = defaultTempoEntry(0, song.TempoOffset);
    for (size_t i = 1; i < tempos; ++i) {
        if (tempoFilled[i]) continue;
        // A closing entry repeats the one before it at the tick behind the song, so it changes
        // neither tempo nor meter.
        tempo[i] = tempo[i - 1];
        tempo[i].SongPosition = closing;
    }
    if (!signFilled[0]) {
        sign[0].Numerator = 4;
        sign[0].Denominator = 4;
        sign[0].SongPosition = 0;
    }
    for (size_t i = 1; i < meters; ++i) {
        if (signFilled[i]) continue;
        sign[i] = sign[i - 1];
        sign[i].SongPosition = closing;
    }

    song.SourceTempo = std::move(tempo);
    song.SourceTempoElements = int32_t(tempos);
    song.TimeSignature = std::move(sign);
    song.TimeSignElements = int32_t(meters);
}

void SetTimeZones(Song& song)
{
    const int tb = TimeBaseOf(song);
    ATempo& tempo = song.SourceTempo;
    ATimeSign& sign = song.TimeSignature;

    // The merge below needs an entry at tick 0 first in each list. A song whose first listed tempo
    // comes later plays at the default until then.
    if (tempo.empty() || tempo[0].SongPosition != 0) tempo.insert(tempo.begin(), defaultTempoEntry(0, song.TempoOffset));
    song.SourceTempoElements = int32_t(tempo.size());
    song.CurrentTempo = tempo[0].Tempo;

    if (sign.empty() || sign[0].SongPosition != 0) {
        TTimeSign s;
        s.Numerator = 4;
        s.Denominator = 4;
        s.SongPosition = 0;
        sign.insert(sign.begin(), s);
    }
    song.TimeSignElements = int32_t(sign.size());
    for (TTimeSign& s : sign) {
        // 3/2 becomes 6/4: the measure keeps its length and the beat is a quarter. Since the
        // denominator is then 4, a repeated call does not double it again.
        if (s.Denominator == 2) {
            s.Denominator = 4;
            s.Numerator = uint8_t(s.Numerator * 2);
        }
    }

    // The lists keep their order (the tempo controls pair entries with the
    // song's tempo events by index), but the merge takes them in tick order:
    // tempo events in a later track may lie before those of an earlier one,
    // and zones out of tick order would run the clock backwards.
    auto tickOrder = [](const auto& list) {
        std::vector<size_t> idx(list.size());
        std::iota(idx.begin(), idx.end(), size_t(0));
        std::stable_sort(idx.begin(), idx.end(),
                         [&](size_t a, size_t b) { return list[a].SongPosition < list[b].SongPosition; });
        return idx;
    };
    const std::vector<size_t> ti = tickOrder(tempo);
    const std::vector<size_t> si = tickOrder(sign);
    constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
    // A used-up list reports a tick no entry can have, so the merge goes on with the other list
    // alone.
    auto tempoTick = [&](size_t t) { return t < ti.size() ? int64_t(tempo[ti[t]].SongPosition) : kNever; };
    auto signTick = [&](size_t s) { return s < si.size() ? int64_t(sign[si[s]].SongPosition) : kNever; };

    const int32_t endTick = endEntryTick(song);
    ATimeZone zones;
    zones.reserve(tempo.size() + sign.size() + 2);
    size_t t = 0, s = 0;
    // Both lists start at tick 0, so the first step always makes zone 0 from
    // entry 0 of each; it is made even for a song that ends before tick 0.
    do {
        TTimeZone z;
        const int64_t tp = tempoTick(t), sp = signTick(s);
        // Changes of both kinds on one tick make a single zone. Otherwise the zone takes the new
        // value of one list and the latest used entry of the other, which exists because the first
        // step uses one of each.
        if (tp == sp || zones.empty()) {
            z.SongPosition = int32_t(std::min(tp, sp));
            setZoneTempo(z, tempo[ti[t]], tb);
            setZoneMeter(z, sign[si[s]], tb);
            ++t;
            ++s;
        } else if (tp < sp) {
            z.SongPosition = int32_t(tp);
            setZoneTempo(z, tempo[ti[t]], tb);
            setZoneMeter(z, sign[si[s - 1]], tb);
            ++t;
        } else {
            z.SongPosition = int32_t(sp);
            setZoneTempo(z, tempo[ti[t - 1]], tb);
            setZoneMeter(z, sign[si[s]], tb);
            ++s;
        }
        zones.push_back(z);
    } while (tempoTick(t) <= song.MaxSongPosition || signTick(s) <= song.MaxSongPosition);

    // Both end entries copy the last zone's tempo and meter; their start values are cleared here
    // and computed below. The searches leave out the last entry of the table, so the first end
    // entry remains a candidate.
    for (int i = 0; i < 2; ++i) {
        TTimeZone e = zones.back();
        e.SongPosition = endTick;
        e.Measure = 0;
        e.Beat = 0;
        e.Ticks = 0;
        e.Time = 0;
        e.DisplayTimeOffset = 0;
        e.DisplayTimerPrep = 0;
        zones.push_back(e);
    }

    TTimeZone& z0 = zones[0];
    // The starting point computeZoneStarts counts on from.
    z0.Measure = 1;
    z0.Beat = 1;
    z0.Ticks = 0;
    z0.Time = 0;

    computeZoneStarts(zones, song);
    publish(song, std::move(zones));
}

void UpdateTimeZones(Song& song)
{
    // Works on a copy because the published table is const. Ticks, tempos and meters stay as they
    // are; only starts and song end are recomputed, including the time RebuildTimeMap gave the
    // first end entry.
    ATimeZone zones = *song.TimeZone;
    computeZoneStarts(zones, song);
    publish(song, std::move(zones));
}

bool EffectTrackIsTimed(uint8_t instrumValue, bool motifDSPsEnabled)
{
    const EffectModelDesc* m = EffectModel(instrumValue);
    return m && m->hasEffectTrack() && (m->Family != EffectHeaderFamily::Motif || motifDSPsEnabled);
}

bool VocalHarmonySwitchIsTimed(uint8_t instrumValue)
{
    const EffectModelDesc* m = EffectModel(instrumValue);
    return m && m->hasVocalSwitches();
}

int32_t SetTimePositions(Song& song, const EffectTiming& effects)
{
    // Holds its own reference, so the table stays alive for the walks even if the song gets
    // another one.
    const std::shared_ptr<const ATimeZone> zonesRef = song.TimeZone;
    const ATimeZone& zones = *zonesRef;
    // A time that cannot be computed (no zone table) leaves the old value.
    auto timeTrack = [&](TMyTrack& trk) {
        int32_t longest = 0;
        PtrMidiEvent p = trk.TrkFirstEvent;
        if (!p) return longest;
        ZoneWalk walk(zones);
        // A track's first event is put at 0 whatever its tick, and does not count toward the
        // length.
        p->TimePosition = 0;
        for (p = p->NextEvent; p; p = p->NextEvent) {
            if (p->Position == 0) {
                p->TimePosition = 0;
            } else if (auto ms = walk.timeAt(p->Position)) {
                p->TimePosition = *ms;
                longest = std::max(longest, *ms);
            }
        }
        return longest;
    };

    int32_t songLength = 0;
    const size_t trackCount = std::min(size_t(std::max(song.NumberOfSourceTracks, 0)), song.MidiTrack.size());
    for (size_t t = 0; t < trackCount; ++t) songLength = std::max(songLength, timeTrack(song.MidiTrack[t]));

    if (auto ms = TickToTime(zones, song.TickPositionOfFirstNote)) song.TimePositionOfFirstNote = *ms;

    // The effect track is timed too, but its length is dropped: the returned song length comes
    // from the song's tracks alone.
    if (effects.EffectTrack) timeTrack(*effects.EffectTrack);
    // A switch list with a single entry is left untimed.
    if (effects.VocalHarmonySwitch && effects.VocalHarmonySwitch->size() > 1) {
        for (PtrMidiEvent e : *effects.VocalHarmonySwitch)
            if (e)
                if (auto ms = TickToTime(zones, e->Position)) e->TimePosition = *ms;
    }

    for (TCountInRec& rec : song.CountInArray)
        if (auto ms = TickToTime(zones, rec.FirstNotePos)) rec.FirstNoteTime = *ms;

    return songLength;
}

int32_t UpdateTimeZoneData(Song& song, const EffectTiming& effects)
{
    // The lists must be fresh before the zones are built from them. RebuildTimeMap alone takes the
    // lists as they stand.
    ReloadTempoTimeSign(song);
    return RebuildTimeMap(song, effects);
}

int32_t RebuildTimeMap(Song& song, const EffectTiming& effects)
{
    SetTimeZones(song);
    song.CurrentTimeZone = 0;
    const int32_t songLength = SetTimePositions(song, effects);

    // The first end entry starts just after the last event, so the player's
    // walk by time reaches it only after the song has played out.
    ATimeZone zones = *song.TimeZone;
    const int32_t endTick = endEntryTick(song);
    // Can run only after the events are timed, as it needs their length. The bound leaves out the
    // table's last entry, which keeps the time computed from its tick.
    for (int i = 0; i + 1 < int(zones.size()); ++i)
        if (zones[size_t(i)].SongPosition == endTick) zones[size_t(i)].Time = clampToInt32(int64_t(songLength) + 1);
    publish(song, std::move(zones));
    return songLength;
}

}  // namespace vlx
