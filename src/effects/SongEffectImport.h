#pragma once
// The hand-over of a freshly read song's effect messages to the effect track
// of the main output's model, as the load and the headless tools run it.
//
// The System Exclusive pass runs on the new song before it replaces the
// loaded one, so the new track and its record links are built aside: the
// loaded song, its effect track and the live records stay untouched until
// the load commits. Then the live records are reset (insertion windows to
// "Through"), take the new links and the document takes the track. A load
// that fails or is given up frees what was built aside; nothing links to it.
#include "core/SongDocument.h"
#include "effects/EffectState.h"
#include "effects/EffectTrack.h"
#include "sysex/EffectImport.h"

#include <memory>

namespace vlx {

struct SongEffectImportOptions {
    bool GermanLanguage = false;
    int32_t MaxMeasures = 5;   // the setting YamahaDSPsMaxMeasure
    EffectTrackOptions Track;  // master EQ, vocal harmony, microphone volume
    bool MotifAlwaysNewRouting = false;   // the Motif part outputs come from the settings
};

class SongEffectImport : public ISongEffectImport {
public:
    // The commit's reset of the live records tells the document's notifier
    // (effectBlockReset); the windows that follow it reset themselves.
    SongEffectImport(SongDocument& doc, EffectState& state);
    ~SongEffectImport() override;
    SongEffectImport(const SongEffectImport&) = delete;
    SongEffectImport& operator=(const SongEffectImport&) = delete;

    SongEffectImportOptions Options;
    // Tests make event allocation fail on purpose.
    EffectEventAllocator Allocator;

    // Resets the records aside, builds the track afresh and takes the song's
    // messages over. An EMidiError of the build goes to the caller (the load
    // fails); what was built so far stays aside, linked and counted, until
    // the next import or DiscardImport.
    void ImportSongDspSysex(EffectTrackModel model, Song& song) override;
    void ImportMotifSongDspSysex(EffectTrackModel model, Song& song, PtrMidiEvent& switchMessage) override;
    void SysexMovedToTrack(int from, int to) override;
    int32_t BuiltResetTick() const override;
    void MoveBuiltReset(int32_t tick) override;
    void CommitImport() override;
    void DiscardImport() override;

    // What the last import built, before the commit (tests).
    const TMyTrack* pendingTrack() const;
    VocalLoadCopies* pendingLoads() const;
    const ModelEffectRecords* pendingRecords() const;
    int pendingSourceTrack() const;
    SongDocument& document() { return m_doc; }

private:
    struct Pending;
    void importInto(EffectTrackModel model, Song& song, PtrMidiEvent* switchMessage);
    SongDocument& m_doc;
    EffectState& m_state;
    std::unique_ptr<Pending> m_pending;
};

// Builds and imports in one go for a song the document already holds (the
// headless tools, tests): the same steps as a load, committed at once.
void RebuildEffectTrack(SongEffectImport& import, EffectTrackModel model);

// The effect track as the writers take it: the document's, with the part
// insertions of a Motif rack, which the writers place part by part, and the
// model's vocal harmony switch events (entries 1 .. count - 1 are merged
// into a saved song).
EffectTrackRef WriterEffectsOf(SongDocument& doc, EffectState& state);

// After a save whose merge ran to its end (`saved` as the writer left it):
// the effect track's reset message goes to tick 20 (10 after a format-0 save
// of a Motif XF or Motif-Rack XS), the events after it to 100, 102, 104, ...
// up to the end of track; a Motif XF or Motif-Rack XS places its part
// insertions from the fourth quarter note on at the earliest and switches
// every part's part select on. Under the song lock, while the song may play;
// the song is not marked changed.
void ResetEffectTrackAfterSave(SongDocument& doc, const EffectTrackRef& saved);

}  // namespace vlx
