#pragma once
// Moves a song's own effect messages into the templates of the model's
// effect track: one scan of the song's tracks over match tables derived from
// the descriptor's block layout (the same rows the builder made the
// templates from). A message taken over gives its template its whole
// payload and its length and is switched off in the song, where it stays.
#include "core/Song.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectState.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vlx {

// How far the scan looks: `maxMeasures` measures of the song's first meter,
// in ticks (multiplied in 64 bits, then cut toward zero). 0 takes tick 0
// only; a negative setting takes nothing (-1).
int32_t EffectScanLimit(int32_t maxMeasures, uint16_t timeBase, const ATimeSign& meters);

// One head of the match tables: the messages that begin with Head, and per
// low address the template field they feed.
struct EffectMatchEntry {
    EffectRecordKind Record = EffectRecordKind::Reverb;
    int RecordIndex = 0;
    EffectRole Role = EffectRole::FxType;
    int N = 0;
    int Block = 0;               // index into the descriptor's Blocks (the remembered type's owner)
    bool Used = false;
    bool StartsSource = false;
    bool RemembersType = false;
    bool TwoByteOnly = false;
    EffectPartFrom PartFrom = EffectPartFrom::Address;
    int Slot = 0;
    bool Routing = false;
    bool IntoLoadCopy = false;   // fills the load copy, not the template
    bool Switch = false;         // an on/off message for the switch list
    bool OnlyIntoOff = false;    // taken over only while the template is off
    bool Drop = false;           // switched off, taken over nowhere
};
struct EffectMatchHead {
    QByteArray Head;
    bool SourceOnHeader = false;
    bool Whole = false;          // the head is the whole address: ByAddress[0] holds its one entry
    std::array<EffectMatchEntry, 128> ByAddress{};
};
// The tables of the blocks that `opts` builds and imports; without options,
// of every block.
std::vector<EffectMatchHead> EffectMatchTables(const EffectModelDescriptor& d);
std::vector<EffectMatchHead> EffectMatchTables(const EffectModelDescriptor& d, const EffectTrackOptions& opts);

struct EffectImportResult {
    int SourceTrack = -1;   // the first song track holding a message that starts the source-track rule
    int Taken = 0;          // messages taken over
};

// The scan over `song` into the templates `rec` links (built by
// BuildDefaultDspTrack). Every track from the first (ignored tracks only when
// the model scans them), each up to the scan limit (an event exactly at the
// limit counts; a track's last event as the model says); a track without
// events is passed. The blocks `opts` leaves out are not looked for; a block
// kept in load copies fills those of `loads` (none given: nothing).
// A model that marks taken types sets TrackIndex of the record to -2 when
// a block's type message is taken over.
//
// On/off messages of a block with a switch row: while the switch list has
// fewer than 20, each is taken over whole with its position into the next
// entry and switched off; the first also fills the switch row's load copy
// (and stays on for that). Past the limit the collection goes on (with the
// vocal harmony in use): the rest of the track of the last one met; without
// one and without a source track, whole tracks from the first (ignored ones
// too) until one yields; else the source track whole.
EffectImportResult ImportSongEffects(const EffectModelDescriptor& d, ModelEffectRecords& rec, Song& song,
                                     int32_t maxMeasures, const EffectTrackOptions& opts = {},
                                     VocalLoadCopies* loads = nullptr);

// Each load copy that holds a song's message (DLength above 0) given as it
// stands to its template; the switch list is not touched.
void CarryLoadCopiesIntoTemplates(const EffectModelDescriptor& d, ModelEffectRecords& rec, VocalLoadCopies& loads);

// The same with the Motif rules. Frames that scan the whole song read every
// event of a track but its last (a track's only event is read). A part-select
// message makes its data byte the current part (0 at the start, carried from
// track to track) and goes into that part's select template; one for a part
// the model does not have stays in the song and changes nothing. Messages of
// the blocks that follow the current part go into its templates. With
// `AlwaysNewRouting` a part's output message is switched off in the song and
// its template stays as built. `Track` and `Loads` as above.
struct EffectImportRules {
    int32_t MaxMeasures = 5;
    bool AlwaysNewRouting = false;
    EffectTrackOptions Track;
    VocalLoadCopies* Loads = nullptr;
};
EffectImportResult ImportSongEffects(const EffectModelDescriptor& d, ModelEffectRecords& rec, Song& song,
                                     const EffectImportRules& rules);

}  // namespace vlx
