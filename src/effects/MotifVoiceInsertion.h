#pragma once
// A Motif XF or Motif-Rack XS voice's own insertion setting, as the Motif
// sound browsers keep it with each voice, and the call that shows it in a
// part's insertion A or B when that voice is chosen for the part. No window
// is involved: the part's insertion controllers take it, and their notice
// lets the editor windows and the sound window's A and B lights follow.
#include <array>

namespace vlx {

class SongDocument;
struct EffectModelDescriptor;
struct EffectState;
struct ModelEffectRecords;
struct MotifInsertState;

struct MotifVoiceInsertion {
    static constexpr int kThru = 53;   // the insertion table's "Thru" row
    int FxIndex = kThru;               // row of the rack's insertion table (0..53)
    int Preset = 0;                    // preset place of that type (0..19)
    std::array<int, 16> Values;        // parameters 1..16; -1 where the voice gives none
    MotifVoiceInsertion() { Values.fill(-1); }
};

// What a voice brings for its part: insertions A and B and the part's
// connection (0 parallel, 1 A to B, 2 B to A).
struct MotifVoiceChoice {
    MotifVoiceInsertion A, B;
    int Connection = 1;
};

// A voice chosen for part `part` (0..15) of the rack of descriptor `d`, as
// one edit of the part's insertion A under the song lock: both connection
// bytes of `rack`, the connection event's value (off), each slot's type
// bytes into the rack's record, and each slot's controller showing the
// voice (ShowMotifVoiceInsertion). Nothing is sent. False when the part's
// templates are not built.
bool ChooseMotifPartVoice(ModelEffectRecords& rec, MotifInsertState& rack, SongDocument& doc,
                          const EffectModelDescriptor& d, int part, const MotifVoiceChoice& voice);

// A voice chosen for part `part` (0..15) of the rack with sound-set code
// `code` (69 Motif XF, 51 Motif-Rack XS): insertion `slot` (0 A, 1 B) shows
// the voice's type, preset and values as the keyboard now plays them, its
// type bytes follow the voice, and its type, preset and parameter events go
// off (the song leaves the insertion to the voice); nothing is sent. The
// voice is kept as the insertion's reference for the edits that follow.
// False when the code has no such rack or the slot is not built.
bool ShowMotifVoiceInsertion(EffectState& state, SongDocument& doc, int code, int part, int slot,
                             const MotifVoiceInsertion& voice);

// The same after a song was loaded: the voice is the reference, and what the
// song's insertion events hold shows on top of it (events stay as they are,
// a type not yet chosen takes the voice's numbers, off). False as above.
bool LoadMotifInsertionWithVoice(EffectState& state, SongDocument& doc, int code, int part, int slot,
                                 const MotifVoiceInsertion& voice);

}  // namespace vlx
