#include "playback/TransportTempo.h"

#include "core/TempoMap.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vlx {

void WriteTempoEvents(Song& song)
{
    const size_t tracks = std::min(size_t(std::max(song.NumberOfSourceTracks, 0)), song.MidiTrack.size());
    const size_t entries = std::min(size_t(std::max(song.SourceTempoElements, 0)), song.SourceTempo.size());
    size_t i = 0;
    bool first = true;
    for (size_t t = 0; t < tracks; ++t) {
        const TMyTrack& trk = song.MidiTrack[t];
        for (PtrMidiEvent e = trk.TrkFirstEvent; e && e != trk.TrkLastEvent; e = e->NextEvent) {
            if (!(e->Command == 0xFF && e->MType == 0x51)) continue;
            if (first) {
                first = false;
                if (e->Position != 0) i = 1;  // entry 0 is the map's own tick-0 tempo
            }
            if (i >= entries) return;
            if (e->Meta.size() < 3) e->Meta.resize(3);
            const int32_t v = song.SourceTempo[i++].TempoLongInt;
            e->Meta[0] = char((v >> 16) & 0xFF);
            e->Meta[1] = char((v >> 8) & 0xFF);
            e->Meta[2] = char(v & 0xFF);
        }
    }
}

TempoChangeResult ApplyTempoOffset(Song& song, int offset, int32_t timePosition)
{
    offset = std::clamp(offset, kMinTempoOffset, kMaxTempoOffset);
    std::shared_ptr<const ATimeZone> old = std::atomic_load(&song.TimeZone);
    const int32_t tick = TickAtTime(*old, timePosition);

    const size_t entries = std::min(size_t(std::max(song.SourceTempoElements, 0)), song.SourceTempo.size());
    for (size_t k = 0; k < entries; ++k) {
        const int own = k < song.BackupTempo.size() ? song.BackupTempo[k] : song.SourceTempo[k].Tempo;
        const int bpm = std::max(own + offset, kMinShiftedTempo);
        song.SourceTempo[k].Tempo = uint16_t(bpm);
        song.SourceTempo[k].TempoLongInt = RoundToInt32(60000000.0 / bpm);
    }
    SetTimeZones(song);
    WriteTempoEvents(song);
    const int32_t length = SetTimePositions(song);

    std::shared_ptr<const ATimeZone> zones = std::atomic_load(&song.TimeZone);
    if (song.HyphenArrayElements > 0) {
        const size_t n = std::min(size_t(song.HyphenArrayElements), song.HyphenArray.size());
        for (size_t k = 0; k < n; ++k) {
            THyphens& h = song.HyphenArray[k];
            if (h.TimePosition > 0) h.TimePosition = TimeAtTick(*zones, h.TickPosition);
        }
        if (n < song.HyphenArray.size()) song.HyphenArray[n].TimePosition = length + 50000;
    }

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
    if (m > 0) return QStringLiteral("%1:%2.%3").arg(m).arg(s, 2, 10, QLatin1Char('0')).arg(ms);
    if (s > 0) return QStringLiteral("%1.%2 s").arg(s).arg(ms);
    return QStringLiteral("%1 ms").arg(n % 1000);
}

}  // namespace vlx
