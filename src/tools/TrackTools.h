#pragma once
// Track tools that work on one mixer strip: deleting everything a strip
// plays (DeleteMidiIndex, also called by the mute button's right click and
// the drum merger).
#include "core/SongDocument.h"

#include <QString>

#include <functional>

namespace vlx {

struct SysexBindings;

struct DeleteTrackServices {
    bool GermanLanguage = false;
    // The question before anything changes; without it the answer is Yes.
    std::function<bool(const QString&)> AskYesNo;
    // The sound the strip plays, for the question.
    std::function<QString(int strip)> PatchName;
    // While playing: All Sound Off and All Notes Off to the strip (the live output's muting pair).
    std::function<void(int strip)> SilenceStrip;
    // After the song's part: the strip's mixer state (transposition, route,
    // meter, effect windows of its model) reset by the caller.
    std::function<void(int strip)> StripDeleted;
};

enum class DeleteTrackOutcome {
    NotLoaded,    // no song: nothing done
    RangeError,   // strip or its channel outside 0-15: the message, nothing done
    Inactive,     // the strip plays nothing: nothing done
    Declined,     // the answer was No
    Deleted,      // done; NextActiveStrip is the strip to edit next
    SongEmptied,  // done, and no strip plays any more: the song is cleared
};

struct DeleteTrackResult {
    DeleteTrackOutcome Outcome = DeleteTrackOutcome::NotLoaded;
    int NextActiveStrip = -1;
    QString Message;
};

// "On midi channel 3 is a "Piano" playing\rDelete all events on this midi channel?\r".
QString DeleteTrackQuestion(int midiChannel1To16, const QString& sound, bool german);

// Deletes strip `strip` after the question: every channel message of the
// strip becomes an empty meta event in place (no event is freed, so the
// player may go on reading the lists), the strip's own tracks lose their
// channel and name, and the strip's channel state is reset. `activeStrip`
// is the strip being edited in the mixer: when it is the deleted one, the
// next active strip above it (wrapping) takes its place.
DeleteTrackResult DeleteMidiIndex(SongDocument& doc, int strip, int activeStrip, const DeleteTrackServices& services);

// Copy track: the channel messages of strip `source` go to the free strip
// `dest` (channel bits rewritten), into a new track (a song read from a
// format 1 file) or into track dest + 1 (a split format 0 file: rebuilt when
// it holds at most 5 events, else merged). The destination strip takes the
// source's sound and drum setting. The channel's switched-off messages (the
// opening's default controllers and bank select placeholders) come along on
// the new channel, and the destination's first values are the copies of the
// source's: a source whose fader works through the switched-off default
// volume gives a copy whose fader does the same. The parts' EQ messages the
// System Exclusive pass linked (`partEqLinks`, null: none) stay out of the
// copy: the caller gives the destination's part the source's EQ in its own
// message. False with the message when the song has tracks of several
// channels; `delay` is the main output's delay.
struct CopyTrackResult {
    bool Ok = false;
    QString Message;
    int DestTrack = -1;  // -1: the source strip had no track of its own
};
CopyTrackResult CopyTrackToStrip(SongDocument& doc, int source, int dest, int32_t delay, bool german,
                                 const SysexBindings* partEqLinks);

// Move track: every note of strip `strip` in every track moves by `ticks`
// (earlier notes stop at tick 0, a note at tick 0 stays); other events stay.
// Notes moved past the end lengthen the song. False when nothing moved.
bool MoveTrackNotes(SongDocument& doc, int strip, int ticks);

}  // namespace vlx
