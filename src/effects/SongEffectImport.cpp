#include "effects/SongEffectImport.h"

#include "effects/EffectImporter.h"

namespace vlx {

struct SongEffectImport::Pending {
    EffectModelId Model{};
    const EffectModelDescriptor* Desc = nullptr;
    ScratchTrack Track;   // freed with the pending build unless the document took it
    ModelEffectRecords Records;
    int SourceTrack = -1;
};

namespace {

const EffectModelDescriptor* descriptorOf(EffectModelId model)
{
    for (const EffectModelDesc& row : EffectModels())
        if (row.Id == model && !row.Codes.empty()) return EffectDescriptor(row.Codes.front());
    return nullptr;
}

}  // namespace

SongEffectImport::SongEffectImport(SongDocument& doc, EffectState& state, EffectWindows* windows)
    : m_doc(doc), m_state(state), m_windows(windows)
{
}

SongEffectImport::~SongEffectImport() = default;

void SongEffectImport::ImportSongDspSysex(EffectTrackModel model, Song& song) { importInto(model, song, nullptr); }

void SongEffectImport::ImportMotifSongDspSysex(EffectTrackModel model, Song& song, PtrMidiEvent& switchMessage)
{
    importInto(model, song, &switchMessage);
}

void SongEffectImport::importInto(EffectTrackModel model, Song& song, PtrMidiEvent* switchMessage)
{
    m_pending.reset();
    const EffectModelDescriptor* d = descriptorOf(model);
    if (!d) return;  // the engine has no layout for this model yet
    auto p = std::make_unique<Pending>();
    p->Model = model;
    p->Desc = d;
    p->Records = m_state.of(model);
    ResetDspRecords(*d, p->Records, nullptr);
    m_pending = std::move(p);
    EffectTrackSong at;
    at.MaxSongPosition = song.MaxSongPosition;
    at.TimeBase = song.SourceTimeBase;
    at.SwitchMessage = switchMessage;
    BuildDefaultDspTrack(*d, m_pending->Track.trk, m_pending->Records, at, Options.GermanLanguage, Allocator);
    EffectImportRules rules;
    rules.MaxMeasures = Options.MaxMeasures;
    rules.AlwaysNewRouting = Options.MotifAlwaysNewRouting;
    m_pending->SourceTrack = ImportSongEffects(*d, m_pending->Records, song, rules).SourceTrack;
}

void SongEffectImport::CommitImport()
{
    if (!m_pending) return;
    std::unique_ptr<Pending> p = std::move(m_pending);
    // The document frees the track it held (every link into it let go) and
    // takes the new one; the live records then link into the new one.
    m_doc.setEffectTrack(p->Desc->code(), std::move(p->Track.trk), p->SourceTrack);
    ModelEffectRecords& live = m_state.of(p->Model);
    ResetDspRecords(*p->Desc, live, m_windows);
    live = p->Records;
    // The sound window and the writers read a rack's part insertions here.
    if (MotifInsertState* rack = m_state.motifRack(p->Model)) rack->Inserts = live.Motif.Inserts;
}

void SongEffectImport::DiscardImport() { m_pending.reset(); }

const TMyTrack* SongEffectImport::pendingTrack() const { return m_pending ? &m_pending->Track.trk : nullptr; }
const ModelEffectRecords* SongEffectImport::pendingRecords() const { return m_pending ? &m_pending->Records : nullptr; }
int SongEffectImport::pendingSourceTrack() const { return m_pending ? m_pending->SourceTrack : -1; }

void RebuildEffectTrack(SongEffectImport& import, EffectTrackModel model)
{
    // The song's own messages are switched off: a whole-song edit.
    SongEdit edit(import.document(), SongEdit::StopPlayer);
    import.ImportSongDspSysex(model, edit.song());
    import.CommitImport();
}

EffectTrackRef WriterEffectsOf(SongDocument& doc, EffectState& state)
{
    EffectTrackRef r = doc.writerEffects();
    if (!r.Track) return r;
    if (const EffectModelDesc* m = EffectModel(doc.effectTrackModel()))
        if (MotifInsertState* rack = state.motifRack(m->Id)) r.MotifInserts = &rack->Inserts;
    return r;
}

}  // namespace vlx
