#pragma once
// The effect track of a keyboard model: a track of its own, outside the
// song's tracks, holding a port meta event, the model's reset message and one
// template System Exclusive event per effect setting, in the order and with
// the default bytes the model's descriptor gives. The block records link to
// the templates as they are made.
//
// Also the resets of the block records, which run before every rebuild.
#include "core/SongDocument.h"
#include "core/Track.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectState.h"

#include <QString>

#include <functional>

namespace vlx {


// Makes one zero-filled event; raises EMidiError with the given text when
// there is no memory. Tests put in one that fails on purpose.
using EffectEventAllocator = std::function<PtrMidiEvent(const QString& failMessage)>;

// The text of a failed allocation in the user's language.
QString AllocFailText(bool german);

// Fills `trk` (its events must be gone) with the model's default track:
// port meta at the frame's port tick, the reset message switched on, the
// templates switched off from the first template tick on, end of track at
// `maxSongPosition`; TrkPlayEvent then names the first event. Each template
// is linked into its record field as it is appended.
//
// Every link of `rec` is cleared first. When an event cannot be made, the
// EMidiError goes to the caller: the track keeps the events made so far,
// linked and counted, TrkPlayEvent null, and the records link only those.
//
// A block kind built only with a setting (the master EQ) is left out unless
// `opts` has it; its links stay null. The blocks whose messages the import
// keeps in load copies get them in `loads` (when given): each copy and each
// of the switch events is made the first time and emptied every time (DLength
// 0, empty Meta), the switch count goes to 0; the send index stays.
void BuildDefaultDspTrack(const EffectModelDescriptor& d, TMyTrack& trk, ModelEffectRecords& rec,
                          int32_t maxSongPosition, bool german, const EffectEventAllocator& alloc = {},
                          const EffectTrackOptions& opts = {}, VocalLoadCopies* loads = nullptr);

// What a build reads of the song besides its length: the ticks per quarter
// note (blocks that start some quarter notes in) and, for frames with a copy
// of the insertion-switch message, the link to the song's message. The
// builder takes that message over: a copy at the frame's switch tick with
// the message's bytes and length, the song's event turned into an empty text
// meta event (FF, type 1, no bytes, DLength 0) at its tick, and the link then
// names the copy. A null link (no message) makes no copy.
struct EffectTrackSong {
    int32_t MaxSongPosition = 0;
    uint16_t TimeBase = 480;
    PtrMidiEvent* SwitchMessage = nullptr;
};
void BuildDefaultDspTrack(const EffectModelDescriptor& d, TMyTrack& trk, ModelEffectRecords& rec,
                          const EffectTrackSong& song, bool german, const EffectEventAllocator& alloc = {},
                          const EffectTrackOptions& opts = {}, VocalLoadCopies* loads = nullptr);

// The block resets, in the order reverb, chorus, variation, insertion blocks
// from the first: every link of the block's record null, its type MSB and
// LSB -1, its name empty (TrackIndex stays). Each insertion block's
// window hears effectBlockReset from `notices` and goes to "Through" with
// the part "Off"; it finds no template and changes none. The part records lose their links too, so that
// nothing names a track that is about to go.
//
// The Motif models reset their master EQ (the notice brings its window's
// sliders back to the templates' default values, writing nothing), reverb,
// chorus and part insertions (each insertion window to Thru); the master
// effect keeps its cached type.
void ResetDspRecords(const EffectModelDescriptor& d, ModelEffectRecords& rec, SongNotifier* notices);

// A template of block `block` of the document's effect track takes a new
// message (after F0, through F7) and goes on or off (DLength the message's
// length, or 0), as one operation of the block's edit rule (TemplateEdit):
// under the song lock, so the player never sends half a message, and told as
// an edit of that block (effectsChanged), never of the song's tracks. A null
// template changes nothing. Without `markChanged` the song's unsaved-changes
// flags stay as they are (the sync of a loaded song).
void WriteTemplate(SongDocument& doc, const EffectBlockRef& block, PtrMidiEvent tmpl, const QByteArray& message, bool on,
                   bool markChanged = true);

}  // namespace vlx
