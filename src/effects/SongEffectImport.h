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

class EffectWindows;

struct SongEffectImportOptions {
    bool GermanLanguage = false;
    int32_t MaxMeasures = 5;   // the setting YamahaDSPsMaxMeasure
    EffectTrackOptions Track;  // master EQ, vocal harmony, microphone volume
};

class SongEffectImport : public ISongEffectImport {
public:
    SongEffectImport(SongDocument& doc, EffectState& state, EffectWindows* windows = nullptr);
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
    SongDocument& m_doc;
    EffectState& m_state;
    EffectWindows* m_windows;
    std::unique_ptr<Pending> m_pending;
};

// The writers' view of the document's effect track with the model's switch
// events (entries 1 .. count - 1 are merged into a saved song).
EffectTrackRef WriterEffectsWithSwitches(SongDocument& doc, EffectState& state);

// Builds and imports in one go for a song the document already holds (the
// headless tools, tests): the same steps as a load, committed at once.
void RebuildEffectTrack(SongEffectImport& import, EffectTrackModel model);

}  // namespace vlx
