#include "editors/TrackListEntry.h"

#include "core/Song.h"

namespace vlx {

QString TrackListEntry(const Song& song, int n, bool german, const std::function<QString(int strip)>& patchName)
{
    const QString word = german ? QStringLiteral("Spur ") : QStringLiteral("Track ");
    if (n < 0 || n >= int(song.MidiTrack.size())) return word + QString::number(n);
    const TMyTrack& t = song.MidiTrack[size_t(n)];
    if (song.MidiFileOrgFormat != 0 && !t.TrkName.isEmpty()) return t.TrkName;
    const int strip = t.TrkMidiIndex;
    if (strip >= 0 && strip <= 15 && (song.MidiFileOrgFormat != 0 || song.MidiData[size_t(strip)].Active))
        return word + QString::number(n) + QStringLiteral(", ") + (patchName ? patchName(strip) : QString());
    if (strip == 16) return word + QString::number(n);
    return word + QString::number(n) + (german ? QStringLiteral(", notenlos") : QStringLiteral(", noteless"));
}

}  // namespace vlx
