/*
 * Converts positions over the song's zone table in both directions. A tick or a time picks its
 * zone through ZoneAtTick or ZoneAtTime, and the distance from the zone's start is counted out in
 * that zone's meter; a measure, beat and ticks triple picks its zone by comparison and is turned
 * back into a tick. These conversions compute in 64 bits and fail rather than narrow an
 * out-of-range measure, beat or song position. CalculateOffset reads the finished position text
 * back to find downbeats, so it depends on the layout that MeasureBeatTickText builds.
 */
#include "core/SongTime.h"

#include "core/TempoMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

namespace vlx {

namespace {

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

bool fitsInt32(int64_t v)
{
    return v >= std::numeric_limits<int32_t>::min() && v <= kInt32Max;
}

// The meter in force at `songPos`; 4/4 when no zone table exists.
ZoneMeter meterAt(const Song& song, int32_t songPos)
{
    // The local shared pointer keeps this table alive while it is read, even if the song is given
    // another one meanwhile.
    const std::shared_ptr<const ATimeZone> zones = song.TimeZone;
    const int tb = TimeBaseOf(song);
    const int j = ZoneAtTick(*zones, songPos);
    if (j < 0) return {4, 4, tb, tb};
    return MeterOfZone((*zones)[size_t(j)], tb);
}

std::optional<MeasureBeatTick> positionOf(const Song& song, int32_t songPos)
{
    const std::shared_ptr<const ATimeZone> zones = song.TimeZone;
    const int j = ZoneAtTick(*zones, songPos);
    if (j < 0) return std::nullopt;
    const TTimeZone& z = (*zones)[size_t(j)];
    const int tb = TimeBaseOf(song);
    // Clamped so that a position before the zone's start counts as the start itself; a negative
    // position therefore yields the start of the entry ZoneAtTick chose.
    const int64_t rel = std::max<int64_t>(0, int64_t(songPos) - z.SongPosition);
    const MeasureBeatTick p = PositionAfterZoneStart(z, rel, tb, MeterOfZone(z, tb).TickCarry);
    if (!fitsInt32(p.Measure) || !fitsInt32(p.Beat)) return std::nullopt;
    return p;
}

int32_t mtcToSongPosition(const Song& song, int32_t measure, int32_t beat, int32_t ticks, bool pastEnd)
{
    const int tb = TimeBaseOf(song);
    if (measure < 1 || beat < 1 || ticks < 0 || ticks > tb) return -1;
    const std::shared_ptr<const ATimeZone> zonesRef = song.TimeZone;
    const ATimeZone& zones = *zonesRef;
    // The search stops at the last but one table entry, so a table with fewer than two entries has
    // nothing to search and fails.
    const int endEntry = int(zones.size()) - 2;
    if (endEntry < 0) return -1;

    // The zone whose start position is the last at or before the triple,
    // compared measure, then beat, then ticks; the end entry when none is.
    auto key = [](const TTimeZone& z) { return std::make_tuple(int64_t(z.Measure), int64_t(z.Beat), int64_t(z.Ticks)); };
    const auto wanted = std::make_tuple(int64_t(measure), int64_t(beat), int64_t(ticks));
    int j = -1;
    for (int i = 0; i <= endEntry; ++i)
        if (key(zones[size_t(i)]) <= wanted) j = i;
    // With no zone at or before the triple the end entry stands in. The next test then refuses it
    // unless the caller allows positions past the end.
    if (j < 0) j = endEntry;
    if (j == endEntry && !pastEnd) return -1;

    const TTimeZone& z = zones[size_t(j)];
    const ZoneMeter m = MeterOfZone(z, tb);
    const int64_t beats = (int64_t(measure) - z.Measure) * m.Numerator + beat - z.Beat;
    // Multiplies before dividing so that eighth-note beats lose nothing. With 480 ticks per
    // quarter and a 4/4 zone starting at 1.1.0 on tick 0, measure 3, beat 2, ticks 10 gives 9
    // beats, 9 * 4 * 480 / 4 = 4320, plus 10 = 4330.
    const int64_t result = (beats * 4 * tb) / m.Denominator + z.SongPosition + ticks - z.Ticks;
    if (result < 0 || result > kInt32Max) return -1;
    if (!pastEnd && result >= song.MaxSongPosition) return -1;
    return int32_t(result);
}

}  // namespace

int32_t TicksInMeasureAtPos(const Song& song, int32_t songPos)
{
    const ZoneMeter m = meterAt(song, songPos);
    const int tb = TimeBaseOf(song);
    if (m.Denominator == 4 && m.Numerator == 2) return 2 * tb;
    if (m.Denominator == 4 && m.Numerator == 3) return 3 * tb;
    if (m.Denominator == 8 && m.Numerator == 6) return 3 * tb;
    return 4 * tb;
}

int32_t OM_TicksAtPos(const Song& song, int32_t songPos)
{
    const ZoneMeter m = meterAt(song, songPos);
    const int tb = TimeBaseOf(song);
    if (m.Denominator == 4 && m.Numerator == 2) return 3 * tb;
    if (m.Denominator == 4 && m.Numerator == 3) return 5 * tb;
    // Two 6/8 measures are 12 eighths; less one beat leaves 11 eighths, or 5.5 quarters, hence the
    // half.
    if (m.Denominator == 8 && m.Numerator == 6) return (11 * tb) / 2;
    return 7 * tb;
}

QString SongPositionToMTC(const Song& song, int32_t songPos)
{
    const std::optional<MeasureBeatTick> p = positionOf(song, songPos);
    if (!p) return QString();
    return MeasureBeatTickText(song, int32_t(p->Measure), int32_t(p->Beat), int32_t(p->Ticks));
}

QString MeasureBeatTickText(const Song& song, int32_t measure, int32_t beat, int32_t ticks)
{
    const QChar zero(QLatin1Char('0'));
    // Built from right to left, as each part is padded on its own. With MTB_Length 3 and
    // MTC_Length 10, measure 12, beat 3, ticks 45 grows from "045" to "3.045", "03.045",
    // "12.03.045" and at last "012.03.045".
    QString text = QString::number(ticks).rightJustified(song.MTB_Length, zero);
    text = QString::number(beat) + QLatin1Char('.') + text;
    if (text.size() < song.MTB_Length + 3) text.prepend(zero);
    text = QString::number(measure) + QLatin1Char('.') + text;
    return text.rightJustified(song.MTC_Length, zero);
}

bool GetMeasureBeatFromSongPos(const Song& song, int32_t songPos, int32_t& measure, int32_t& beat)
{
    measure = 0;
    beat = 0;
    const std::optional<MeasureBeatTick> p = positionOf(song, songPos);
    if (!p) return false;
    measure = int32_t(p->Measure);
    beat = int32_t(p->Beat);
    return true;
}

bool GetMeasureBeatFromTime(const Song& song, int32_t timePos, int32_t& measure, int32_t& beat)
{
    measure = 0;
    beat = 0;
    const std::shared_ptr<const ATimeZone> zones = song.TimeZone;
    const int j = ZoneAtTime(*zones, timePos);
    if (j < 0) return false;
    const TTimeZone& z = (*zones)[size_t(j)];
    const int tb = TimeBaseOf(song);
    const ZoneMeter m = MeterOfZone(z, tb);
    const int32_t usPerQuarter = z.TempoLongInt > 0 ? z.TempoLongInt : kDefaultTempoLongInt;

    // Single-precision values, each computed in double precision: the zone
    // start's offset into its beat in beats, the beat length in microseconds,
    // and the beats played since the zone start.
    const float frac = float(double(z.Ticks) / double(m.TickCarry));
    const float usPerBeat = float(double(int64_t(usPerQuarter) * 4) / double(m.Denominator));
    // In 4/4 at 500000 microseconds per quarter, 1250 ms after the zone's start gives 1250000 /
    // 500000 = 2.5 beats.
    float beats = float(double((int64_t(timePos) - z.Time) * 1000) / double(usPerBeat));
    beats = float(double(beats) + double(frac));
    const float perMeasure = float(double(beats) / double(m.Numerator));
    // Must come before the casts below: converting a float that does not fit into int64_t is
    // undefined behaviour.
    if (!std::isfinite(beats) || std::fabs(beats) >= 1e15f || std::fabs(perMeasure) >= 1e15f) return false;

    const int64_t b = int64_t(std::trunc(beats));
    int64_t outBeat = z.Beat + b % m.Numerator;
    int64_t outMeasure = z.Measure + int64_t(std::trunc(perMeasure));
    // A zone may start inside a measure, so the sum can run past the bar. From beat 3 in 4/4, two
    // whole beats give 5, which becomes beat 1 of the next measure.
    if (outBeat > m.Numerator) {
        outMeasure += outBeat / m.Numerator;
        outBeat %= m.Numerator;
    }
    if (!fitsInt32(outMeasure) || !fitsInt32(outBeat)) return false;
    measure = int32_t(outMeasure);
    beat = int32_t(outBeat);
    return true;
}

int32_t MTCToSongPosition(const Song& song, int32_t measure, int32_t beat, int32_t ticks)
{
    return mtcToSongPosition(song, measure, beat, ticks, false);
}

int32_t MTCToSongPositionEx(const Song& song, int32_t measure, int32_t beat, int32_t ticks)
{
    return mtcToSongPosition(song, measure, beat, ticks, true);
}

int32_t CalculateOffset(const Song& song, std::vector<THyphenArr>& chords)
{
    const int tb = TimeBaseOf(song);
    int64_t count = 0, sum = 0;
    for (THyphenArr& c : chords) {
        const int32_t r = c.SongPosition % tb;
        int32_t offset = 0;
        // With 480 ticks per quarter a remainder of 100 gives -100 and one of 400 gives +80; 120
        // to 360 inclusive is too far from either quarter, and such a chord stays out of the mean.
        if (r < tb / 4) offset = -r;               // back to the quarter before
        else if (r > (3 * tb) / 4) offset = tb - r;  // on to the next quarter
        else {
            c.Offset = 0;
            continue;
        }
        c.Offset = 0;
        const int64_t target = int64_t(c.SongPosition) + offset;
        if (fitsInt32(target)) {
            const QString text = SongPositionToMTC(song, int32_t(target));
            // The sixth character is the beat's last digit with three-digit
            // measures: beat 1 is the downbeat.
            if (text.size() > 5 && text[5] == QLatin1Char('1')) {
                c.Offset = offset;
                ++count;
            }
        }
        sum += c.Offset;
    }
    // Only chords near a downbeat are counted; the others add 0 to the sum. The division drops the
    // fraction towards zero, so -25 over two chords gives -12.
    return count > 0 ? int32_t(sum / count) : 0;
}

}  // namespace vlx
