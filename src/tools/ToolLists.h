#pragma once
// The channel lists of the track and range-transpose dialogs: which strips
// each dialog offers, how its entries read, which entry it preselects, and
// how a chosen entry leads back to a strip. No window: the dialogs fill
// their drop-downs from these and hand the chosen text back.
#include "core/Song.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vlx {

// The sound a strip plays as the sound window names it.
using StripSoundText = std::function<QString(int strip)>;

// A list and the entry shown chosen (-1: none).
struct ToolChannelList {
    QStringList Items;
    int Selected = -1;
};

// The transpose dialog: fifteen entries, MIDI channels 1 to 16 without 10,
// "05 - Strings" for a strip with notes, "05 - no notes" otherwise; the
// first entry with notes is chosen (else the first entry).
ToolChannelList TransposeChannelList(const Song& song, const StripSoundText& sound, bool german);
// Entry k stands for strip k up to 8 and for strip k + 1 from 9 on.
int TransposeEntryStrip(int entry);

// The copy-track dialog: both lists start with "-"; sources are the strips
// with notes ("3 - Piano"), destinations the free strips ("4"), both without
// drum parts and strip 9. The destination is chosen when it is the only one.
struct CopyTrackLists {
    ToolChannelList Sources, Dests;
    bool AnyFree = false;
};
CopyTrackLists BuildCopyTrackLists(const Song& song, const StripSoundText& sound);

// The delete-track dialog: every strip with notes that is no drum part
// ("10 - Standard Kit" when channel 10 is no drum part); the active strip's
// entry is chosen.
ToolChannelList DeleteTrackList(const Song& song, const StripSoundText& sound, int activeStrip);
// The move-track dialog: every strip with notes, drum parts too, each entry
// led by a blank (" 10 - Standard Kit"); the active strip's entry is chosen,
// else the first.
ToolChannelList MoveTrackList(const Song& song, const StripSoundText& sound, int activeStrip);

// The strip whose channel label reads the number an entry begins with (the
// text before its first " - "); -1 when the text is no number or no strip
// has that channel.
int StripOfChannelEntry(const Song& song, const QString& entry);

}  // namespace vlx
