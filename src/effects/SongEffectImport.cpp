#include "effects/SongEffectImport.h"

#include "core/StartSetUp.h"
#include "effects/EffectImporter.h"

#include <algorithm>
#include <climits>

namespace vlx {

struct SongEffectImport::Pending {
    EffectModelId Model{};
    const EffectModelDescriptor* Desc = nullptr;
    ScratchTrack Track;   // freed with the pending build unless the document took it
    ModelEffectRecords Records;
    VocalLoadCopies Loads;   // the import's copies; their contents go live with the commit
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

SongEffectImport::SongEffectImport(SongDocument& doc, EffectState& state) : m_doc(doc), m_state(state)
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
    VocalLoadCopies* loads = d->hasLoadCopies() ? &m_pending->Loads : nullptr;
    EffectTrackSong at;
    at.MaxSongPosition = song.MaxSongPosition;
    at.TimeBase = song.SourceTimeBase;
    at.SwitchMessage = switchMessage;
    BuildDefaultDspTrack(*d, m_pending->Track.trk, m_pending->Records, at, Options.GermanLanguage, Allocator,
                         Options.Track, loads);
    EffectImportRules rules;
    rules.MaxMeasures = Options.MaxMeasures;
    rules.AlwaysNewRouting = Options.MotifAlwaysNewRouting;
    rules.Track = Options.Track;
    rules.Loads = loads;
    // The song's vocal messages stay in the load copies: the vocal step of
    // the effect sync selects the type first and then takes them over.
    m_pending->SourceTrack = ImportSongEffects(*d, m_pending->Records, song, rules).SourceTrack;
}

void SongEffectImport::SysexMovedToTrack(int from, int to)
{
    if (m_pending && m_pending->SourceTrack == from) m_pending->SourceTrack = to;
}

void SongEffectImport::CommitImport()
{
    if (!m_pending) return;
    std::unique_ptr<Pending> p = std::move(m_pending);
    // The document frees the track it held (every link into it let go) and
    // takes the new one; the live records then link into the new one.
    m_doc.setEffectTrack(p->Desc->code(), std::move(p->Track.trk), p->SourceTrack);
    ModelEffectRecords& live = m_state.of(p->Model);
    // The old track is gone: no link into it may reach the windows the
    // resets tell.
    live.clearLinks();
    ResetDspRecords(*p->Desc, live, &m_doc.notifier());
    live = p->Records;
    // The sound window and the writers read a rack's part insertions here.
    if (MotifInsertState* rack = m_state.motifRack(p->Model)) rack->Inserts = live.Motif.Inserts;
    if (p->Desc->hasLoadCopies()) {
        // The model's own copies and switch events stay the same events from
        // song to song: they take the import's contents.
        VocalLoadCopies& own = m_state.loadsOf(p->Model);
        own.ModelCode = p->Desc->code();
        // `placed`: a switch event the import filled takes its position; the
        // others keep the one they had.
        auto carry = [&own](PtrMidiEvent& mine, PtrMidiEvent theirs, bool sysex, bool placed) {
            if (!theirs) return;
            if (!mine) {
                mine = own.adopt(NewMidiEvent());
                if (sysex) {
                    mine->Command = 0xF0;
                    mine->DType = 2;
                    mine->MType = -1;
                }
            }
            mine->DLength = theirs->DLength;
            mine->Meta = theirs->Meta;
            if (placed) mine->Position = theirs->Position;
        };
        std::vector<PtrMidiEvent> theirs;
        p->Loads.Load.forEachEventPointer([&](PtrMidiEvent& e) { theirs.push_back(e); });
        size_t i = 0;
        own.Load.forEachEventPointer([&](PtrMidiEvent& e) { carry(e, theirs[i++], false, false); });
        own.Switches.resize(p->Loads.Switches.size(), nullptr);
        for (size_t k = 0; k < p->Loads.Switches.size(); ++k)
            carry(own.Switches[k], p->Loads.Switches[k], true, int(k) < p->Loads.SwitchCount);
        own.SwitchCount = p->Loads.SwitchCount;
        // The switch events play at their own ticks: timed with the track from now on.
        m_doc.setEffectSwitchEvents(&own.Switches, &own.SwitchCount);
    }
}

void SongEffectImport::DiscardImport() { m_pending.reset(); }

const TMyTrack* SongEffectImport::pendingTrack() const { return m_pending ? &m_pending->Track.trk : nullptr; }
VocalLoadCopies* SongEffectImport::pendingLoads() const { return m_pending ? &m_pending->Loads : nullptr; }
const ModelEffectRecords* SongEffectImport::pendingRecords() const { return m_pending ? &m_pending->Records : nullptr; }
int SongEffectImport::pendingSourceTrack() const { return m_pending ? m_pending->SourceTrack : -1; }

int32_t SongEffectImport::BuiltResetTick() const
{
    const TMyTrack* t = pendingTrack();
    const PtrMidiEvent reset = t && t->TrkFirstEvent ? t->TrkFirstEvent->NextEvent : nullptr;
    return reset && reset != t->TrkLastEvent ? reset->Position : -1;
}

void SongEffectImport::MoveBuiltReset(int32_t tick)
{
    if (!m_pending) return;
    TMyTrack& t = m_pending->Track.trk;
    const PtrMidiEvent reset = t.TrkFirstEvent ? t.TrkFirstEvent->NextEvent : nullptr;
    if (reset && reset != t.TrkLastEvent && tick >= 0) reset->Position = tick;
}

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
    const EffectModelDesc* m = EffectModel(doc.effectTrackModel());
    if (!m) return r;
    if (MotifInsertState* rack = state.motifRack(m->Id)) r.MotifInserts = &rack->Inserts;
    if (m->hasVocalSwitches()) {
        VocalLoadCopies& loads = state.loadsOf(m->Id);
        r.VocalHarmonySwitches = &loads.Switches;
        r.VocalHarmonySwitchElm = loads.SwitchCount;
    }
    return r;
}

void ResetEffectTrackAfterSave(SongDocument& doc, const EffectTrackRef& saved)
{
    if (!saved.Merged) return;
    TMyTrack* trk = doc.effectTrack();
    if (!trk || trk != saved.Track || !trk->TrkFirstEvent || !trk->TrkFirstEvent->NextEvent) return;
    const EffectModelDesc* m = EffectModel(doc.effectTrackModel());
    const TMotifInsertArray* inserts = m && m->Motif ? saved.MotifInserts : nullptr;
    const PtrMidiEvent partStart = inserts ? (*inserts)[0].PartSetControl : nullptr;
    const int64_t partsFrom = int64_t(4) * doc.song().SourceTimeBase;
    SongEdit edit(doc, SongEdit::Values, {}, SongEdit::EffectTrackOnly);
    edit.noChange();
    PtrMidiEvent e = trk->TrkFirstEvent->NextEvent;
    // A reset the load brought ahead of the song's first note keeps that tick.
    const Song& song = doc.song();
    const int32_t base = inserts && saved.MergedFormat0 ? 10 : 20;
    const bool ahead = song.StartResetTrack == kResetBeforeSongTracks && song.StartResetTick >= 0;
    e->Position = ahead ? std::min(song.StartResetTick, base) : base;
    int64_t pos = 100;
    for (e = e->NextEvent; e && e != trk->TrkLastEvent; e = e->NextEvent) {
        if (e == partStart) pos = std::max(pos, partsFrom);
        e->Position = int32_t(std::min<int64_t>(pos, INT32_MAX));
        pos += 2;
    }
    if (inserts)
        for (size_t p = 0; p < 16; ++p)
            if (PtrMidiEvent select = (*inserts)[2 * p].PartSetControl) select->DLength = 9;
    doc.timeEffectTrack();
}

}  // namespace vlx
