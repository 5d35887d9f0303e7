/*
 * Shifts a song's tempos while keeping the playing position on the same musical tick, and formats
 * millisecond times as short hint texts.
 */
#include "playback/TransportTempo.h"

#include "core/TempoMap.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vlx {

TempoChangeResult ApplyTempoOffset(Song& song, int offset, int32_t timePosition)
{
    offset = std::clamp(offset, kMinTempoOffset, kMaxTempoOffset);
    std::shared_ptr<const ATimeZone> old = std::atomic_load(&song.TimeZone);
    // Must come from the zones before the shift: the tick stays the same, while its time in ms
    // moves with the tempo.
    const int32_t tick = TickAtTime(*old, timePosition);

    const int32_t length = ShiftSongTempos(song, offset);
    std::shared_ptr<const ATimeZone> zones = std::atomic_load(&song.TimeZone);

    TempoChangeResult r;
    r.SongLength = length;
    r.TimePosition = timePosition;
    if (zones->empty()) return r;
    if (timePosition < 1) {
        r.TempoToShow = (*zones)[0].Tempo;
    } else {
        const int y = std::max(ZoneAtTick(*zones, tick), 0);
        const TTimeZone& z = (*zones)[size_t(y)];
        r.TempoToShow = z.Tempo;
        // With TempoComp 0.5, a tick 480 past the zone's start lies 240 ms after z.Time.
        r.TimePosition = z.Time + RoundToInt32(double(tick - z.SongPosition) * double(z.TempoComp));
    }
    return r;
}

QString TimeHintText(int32_t n)
{
    n = std::max(n, 0);
    const int m = n / 60000;
    const int s = (n % 60000) / 1000;
    const QString ms = QStringLiteral("%1").arg(n % 1000, 3, 10, QLatin1Char('0'));
    // 61005 gives "1:01.005", 5005 gives "5.005 s" and 250 gives "250 ms".
    if (m > 0) return QStringLiteral("%1:%2.%3").arg(m).arg(s, 2, 10, QLatin1Char('0')).arg(ms);
    if (s > 0) return QStringLiteral("%1.%2 s").arg(s).arg(ms);
    return QStringLiteral("%1 ms").arg(n % 1000);
}

}  // namespace vlx
