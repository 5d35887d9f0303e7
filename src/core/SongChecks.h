#pragma once
// Checks run over the song's event lists for faults the editors and the
// player cannot live with: unmatched note-ons and note-offs, notes too short
// to see or hear, overlapping notes of one key, and broken lists after a load.
// They never touch the keyboard models' effect tracks. Questions and messages
// go through callbacks, so the checks need no window.
#include "core/EventRemoval.h"
#include "core/Song.h"

#include <QString>

#include <functional>

namespace vlx {

// Where the support contact is asked for in the load check's messages.
extern const char* const kDefaultSupportAddress;

enum class RangeToolSwitch {
    StartPositions,  // the copy and delete range start-position items
    AllRangeTools,   // the range windows, their start positions and menu items
};

struct CheckContext {
    bool GermanLanguage = false;
    // The data folder; the note check writes "_NoteOnOff.txt" into it. Empty:
    // no report is written.
    QString DataPath;
    // A tick as "measure.beat.ticks"; without it the song's own position text
    // is used, or the tick number while the song has no zone table.
    std::function<QString(int32_t tick)> TicksToStr;
    QString SupportAddress = QString::fromLatin1(kDefaultSupportAddress);
    // A question with the answers Yes (true) and No; without it the answer is Yes.
    std::function<bool(const QString&)> AskYesNo;
    std::function<void(const QString&)> ShowMessage;
    // The overlap repair switches range tools off when it meets a fault.
    std::function<void(RangeToolSwitch)> DisableRangeTools;
};

// Counts note-ons against note-offs per channel and key in each track that is
// not ignored and reports the first track where they do not match (note-offs
// without note-ons before note-ons without note-offs). On a mismatch it
// writes the report "_NoteOnOff.txt" into the data folder and returns false.
bool CheckForNoteOnsNoteOffs(const Song& song, const CheckContext& ctx, QString& MessageToReturn);

// Lengthens every note shorter than `MinNoteLength` ticks to that length,
// moving its note-off behind the events it now passes. Pairs each track's
// notes first, so it acts on a freshly loaded song too. A note-off never
// moves past the track's end of track; the song's end moves where needed to
// stay as far behind a lengthened note as a load puts it behind a song's last
// event, so the song saves and reads back with the same end. With `KeepShort`
// a song that ends at the shortest end a load gives keeps that end: a note
// near it is lengthened only as far as that allows.
void CheckForZeroLength(Song& song, int32_t MinNoteLength, bool KeepShort = false);

// Moves the song's end later, to `newEnd`, with everything that stands at it:
// every track's end of track, the closing entries of the tempo and meter lists
// and the count-in values that mean "no note before the end".
void MoveSongEnd(Song& song, int32_t newEnd);

// Moves the song's end to 10 ticks behind `tick` where it lies before that,
// where the reader ends a song whose last event lies at `tick` (MoveSongEnd,
// the time map rebuilt).
void MakeRoomBehind(Song& s, int32_t tick);

// Removes a second note-on that starts while the same key still sounds (1
// tick or less after it), or ends the sounding note 1 tick before it, and asks
// about note-offs that end nothing. Meant to run after CheckForNoteOnsNoteOffs
// returned true. The lists stay linked and the note pairing of every repaired
// track is renewed. A removed note lets go of the song's own links and of
// every pointer `references` visits: a song the document holds passes the
// document's registered holders (open editors, the player) there.
void RemoveNoteOverlaps(Song& song, const CheckContext& ctx, const ReferenceVisit& references = {});

// Walks every track once more after a load and stops at the first broken back
// link, position going backwards or data byte above 127, with its message.
bool CheckLoadedTracks(const Song& song, const CheckContext& ctx);

}  // namespace vlx
