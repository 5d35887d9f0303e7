/*
 * Turns the song's sixteen strips into drop-down entries and a chosen entry back into a strip. The
 * transpose list has a fixed entry per strip, so its index converts by arithmetic. The other lists
 * skip strips, so their entries lead back through the channel number in the text.
 */
#include "tools/ToolLists.h"

#include "core/Lang.h"

namespace vlx {

namespace {

// The number a strip's channel label shows.
QString channelLabel(const Song& song, int strip)
{
    // The mask keeps the label within 1 to 16: a channel of -1 reads 16.
    return QString::number((song.MidiData[size_t(strip)].MidiChannel & 15) + 1);
}

// Calling an empty std::function would throw, so a missing callback gives empty text.
QString soundOf(const StripSoundText& sound, int strip) { return sound ? sound(strip) : QString(); }

}  // namespace

int TransposeEntryStrip(int entry) { return entry <= 8 ? entry : entry + 1; }

ToolChannelList TransposeChannelList(const Song& song, const StripSoundText& sound, bool german)
{
    ToolChannelList l;
    for (int k = 0; k < 15; ++k) {
        const int s = TransposeEntryStrip(k);
        const bool notes = song.MidiData[size_t(s)].Active;
        // The number comes from the strip's place, not its MidiChannel: strip 4 reads "05".
        l.Items << QStringLiteral("%1 - ").arg(s + 1, 2, 10, QLatin1Char('0')) +
                       (notes ? soundOf(sound, s) : tr2(german, QStringLiteral("keine Noten"), QStringLiteral("no notes")));
        if (notes && l.Selected < 0) l.Selected = k;
    }
    if (l.Selected < 0) l.Selected = 0;
    return l;
}

CopyTrackLists BuildCopyTrackLists(const Song& song, const StripSoundText& sound)
{
    CopyTrackLists c;
    c.Sources.Items << QStringLiteral("-");
    c.Dests.Items << QStringLiteral("-");
    for (int i = 0; i < 16; ++i) {
        const TMidiChannelData& d = song.MidiData[size_t(i)];
        if (i == 9 || d.DrumPart != 0) continue;
        if (d.Active) {
            c.Sources.Items << channelLabel(song, i) + QStringLiteral(" - ") + soundOf(sound, i);
        } else {
            c.Dests.Items << channelLabel(song, i);
            c.AnyFree = true;
        }
    }
    c.Sources.Selected = 0;
    // Two items are the "-" and one free strip.
    c.Dests.Selected = c.Dests.Items.size() == 2 ? 1 : 0;
    return c;
}

ToolChannelList DeleteTrackList(const Song& song, const StripSoundText& sound, int activeStrip)
{
    ToolChannelList l;
    for (int i = 0; i < 16; ++i) {
        const TMidiChannelData& d = song.MidiData[size_t(i)];
        if (!d.Active || d.DrumPart != 0) continue;
        // Taken before the append, the size is the index this entry gets.
        if (i == activeStrip) l.Selected = int(l.Items.size());
        l.Items << channelLabel(song, i) + QStringLiteral(" - ") + soundOf(sound, i);
    }
    return l;
}

ToolChannelList MoveTrackList(const Song& song, const StripSoundText& sound, int activeStrip)
{
    ToolChannelList l;
    for (int i = 0; i < 16; ++i) {
        if (!song.MidiData[size_t(i)].Active) continue;
        if (i == activeStrip) l.Selected = int(l.Items.size());
        l.Items << QStringLiteral(" ") + channelLabel(song, i) + QStringLiteral(" - ") + soundOf(sound, i);
    }
    if (l.Selected < 0 && !l.Items.isEmpty()) l.Selected = 0;
    return l;
}

int StripOfChannelEntry(const Song& song, const QString& entry)
{
    QString t = entry;
    // " 10 - Standard Kit" leaves " 10", which trimming makes 10; a bare "-" stays whole, fails
    // toInt and gives -1.
    if (const qsizetype at = t.indexOf(QStringLiteral(" - ")); at >= 0) t.truncate(at);
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > 16) return -1;
    // Where strips share a channel, the lowest one wins.
    for (int i = 0; i < 16; ++i)
        if ((song.MidiData[size_t(i)].MidiChannel & 15) + 1 == n) return i;
    return -1;
}

}  // namespace vlx
