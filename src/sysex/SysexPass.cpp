// The pass itself: which operations run for the main output's sound-set code
// (table A, and the effect-model table for the models with an effect track), the move
// of track 0's System Exclusive messages into track 1, the song-name event,
// and the track of its own for all System Exclusive messages.
#include "sysex/SysexPass.h"

#include "core/Ansi.h"
#include "core/EventRemoval.h"
#include "core/EffectModelTable.h"
#include "core/Lang.h"
#include "core/SongName.h"
#include "core/StartSetUp.h"
#include "core/SoundSets.h"
#include "sysex/SysexOps.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vlx {

using namespace sysex;

namespace {

// A step of a group after its removers.
struct Step {
    enum Kind : uint8_t {
        Run,              // the operation
        IfPelko,          // the operation when PelkoSpezial
        IfKorgDSPs,       // the operation when KorgDSPsEnabled
        ScInsertFxMenu,   // the Sound Canvas recogniser decides the Edit-menu item
        YamahaEffects,    // the XG effect track import, when YamahaDSPsEnabled
        MotifEffectsOrGM, // the Motif effect import when MotifDSPsEnabled, else a GM System On
        ClearXGPresent,   // XGSystemOnPresentOnLoad := False
    } kind;
    SysexOp op = SysexOp::InsertGM;
};

struct Group {
    SysexLoadGroup group;
    std::vector<SysexOp> off;
    std::vector<Step> then;
};

using O = SysexOp;
constexpr Step run(O op) { return {Step::Run, op}; }

const std::vector<SysexOp> kOffNotGM = {O::RemoveGM2, O::RemoveRoland, O::RemoveKetron, O::RemoveYamaha};
const std::vector<SysexOp> kOffNotGS = {O::RemoveGM, O::RemoveGM2, O::RemoveKetron, O::RemoveYamaha};
const std::vector<SysexOp> kOffNotGM2 = {O::RemoveGM, O::RemoveRoland, O::RemoveKetron, O::RemoveYamaha};
const std::vector<SysexOp> kOffAll = {O::RemoveGM, O::RemoveGM2, O::RemoveRoland, O::RemoveKetron, O::RemoveYamaha};
const std::vector<SysexOp> kOffKetron = {O::RemoveGM, O::RemoveGM2, O::RemoveRoland, O::RemoveYamaha, O::RemoveBigKetron};
const std::vector<SysexOp> kOffMotif = {O::RemoveGM, O::RemoveGM2, O::RemoveRoland, O::RemoveKetron, O::RemoveYamahaDSP};

using G = SysexLoadGroup;
const std::vector<Group> kGroups = {
    {G::GeneralMidi, kOffNotGM, {run(O::InsertGM)}},
    {G::GmArranger, kOffNotGM, {run(O::InsertGM)}},
    {G::RolandGs, kOffNotGS,
     {{Step::IfPelko, O::InsertGM}, {Step::IfPelko, O::RemoveRolandGS}, run(O::InsertGS), run(O::InsertGSDelay),
      {Step::IfPelko, O::InsertGSReverb}, {Step::ScInsertFxMenu}}},
    {G::YamahaXg,
     {O::RemoveGM, O::RemoveGM2, O::RemoveRoland, O::RemoveKetron}, {run(O::InsertXG), {Step::YamahaEffects}}},
    {G::Ketron, kOffKetron, {run(O::InsertKetron)}},
    {G::SoltonGs, kOffNotGS, {run(O::InsertGS)}},
    {G::Gem, kOffAll, {}},
    {G::Gm2, kOffNotGM2, {run(O::InsertGM2)}},
    {G::Gm2Model, kOffNotGM2, {run(O::InsertGM2)}},
    {G::MotifES, kOffMotif, {run(O::InsertMotifESInserts), {Step::MotifEffectsOrGM}}},
    {G::KorgPa, kOffNotGM2,
     {{Step::ClearXGPresent}, run(O::InsertGM2), {Step::IfKorgDSPs, O::SearchKorgPartEQ}}},
    {G::RolandSonicCell, kOffAll, {run(O::InsertSonicCellReverbLevel)}},
    {G::MotifXS, kOffMotif, {run(O::InsertMotifXSInserts), {Step::MotifEffectsOrGM}}},
    {G::TechnicsKn6000, kOffAll, {run(O::InsertKN6000)}},
    {G::RolandVima, kOffNotGS, {run(O::InsertGS), run(O::InsertGSDelay)}},
    {G::Limex, kOffAll, {run(O::InsertLimex)}},
    // Delay messages written with the GS device byte 10 (a song saved for a
    // GS model) stay on, so that the song keeps its own delay values instead
    // of losing them on the next save; the MP11's sliders take messages of
    // its own device byte 00.
    {G::MiditempMp11, {O::RemoveGM, O::RemoveGM2, O::RemoveKetron, O::RemoveRolandButDelay, O::RemoveYamaha},
     {run(O::InsertMP11), run(O::InsertMP11Delay)}},
    {G::MotifXF, kOffMotif, {run(O::InsertMotifXFInserts), {Step::MotifEffectsOrGM}}},
    {G::RolandIntegra7, {O::RemoveGM, O::RemoveKetron, O::RemoveYamaha}, {run(O::InsertGS), run(O::SearchRolandIntegra7PartEQ)}},
    {G::RolandBk9, kOffNotGS, {run(O::InsertGS)}},
    {G::KetronSd1000, kOffKetron, {run(O::InsertKetronSD1000)}},
    {G::KorgKronos, kOffNotGM2, {run(O::InsertGM2)}},
    {G::MLive, kOffNotGM, {run(O::InsertGM)}},
    {G::MbMusic, {O::RemoveGM, O::RemoveRoland, O::RemoveKetron, O::RemoveYamaha}, {run(O::InsertMBMusic)}},
};

const Group* GroupOf(int code)
{
    const SysexLoadGroup wanted = SysexLoadGroupOf(code);
    for (const Group& g : kGroups)
        if (g.group == wanted) return &g;
    return nullptr;
}

// The XG models whose effect track takes over the song's effect messages.
void RunYamahaEffects(SysexContext& ctx, int code)
{
    const EffectModelDesc* m = EffectModel(code);
    if (!m || m->Family != EffectHeaderFamily::XG) return;
    if (m->OrganFlutes) RunSysexOp(O::SearchOrganFlute, ctx);
    // The model's effect track carries its own XG System On.
    if (ctx.song.XGResetEvent) ctx.song.XGResetEvent->DLength = 0;
    if (ctx.opt.EffectImport) {
        ctx.opt.EffectImport->ImportSongDspSysex(m->Id, ctx.song);
        ctx.effectReset = ctx.opt.EffectImport->BuiltResetTick();
    }
}

void RunMotifEffectsOrGM(SysexContext& ctx, int code)
{
    if (!ctx.opt.MotifDSPsEnabled) {
        RunSysexOp(O::InsertGM, ctx);
        return;
    }
    const EffectModelDesc* m = EffectModel(code);
    if (m && m->Family == EffectHeaderFamily::Motif && ctx.opt.EffectImport) {
        ctx.opt.EffectImport->ImportMotifSongDspSysex(m->Id, ctx.song, ctx.b.MotifSysex);
        ctx.effectReset = ctx.opt.EffectImport->BuiltResetTick();
    }
}

void RunStep(SysexContext& ctx, const Step& st, int code)
{
    switch (st.kind) {
    case Step::Run: RunSysexOp(st.op, ctx); break;
    case Step::IfPelko:
        if (ctx.opt.PelkoSpezial) RunSysexOp(st.op, ctx);
        break;
    case Step::IfKorgDSPs:
        if (ctx.opt.KorgDSPsEnabled) RunSysexOp(st.op, ctx);
        break;
    case Step::ScInsertFxMenu: ctx.b.RolandInsertFxMenuVisible = SearchRolandSCFXInsertSysex(ctx); break;
    case Step::YamahaEffects:
        if (ctx.opt.YamahaDSPsEnabled) RunYamahaEffects(ctx, code);
        break;
    case Step::MotifEffectsOrGM: RunMotifEffectsOrGM(ctx, code); break;
    case Step::ClearXGPresent: ctx.song.XGSystemOnPresentOnLoad = false; break;
    }
}

// Moves the System Exclusive (F0) events of track 0 into track 1, each after
// every event of track 1 whose tick is not greater than its own. One that
// finds no place there (at or after track 1's last event) stays in track 0.
// Track numbers bound with a moved message follow it. True when any moved.
bool MoveTrack0SysexToTrack1(Song& s, SysexBindings& b)
{
    std::unordered_set<PtrMidiEvent> moved;
    TMyTrack& t0 = s.MidiTrack[0];
    TMyTrack& t1 = s.MidiTrack[1];
    PtrMidiEvent cursor = nullptr;  // where the search in track 1 resumes
    for (PtrMidiEvent e = t0.TrkFirstEvent; e && e != t0.TrkLastEvent;) {
        PtrMidiEvent next = e->NextEvent;
        if (e->Command == 0xF0) {
            if (!cursor || cursor->Position > e->Position) cursor = t1.TrkFirstEvent;
            PtrMidiEvent p = cursor;
            while (p && p->NextEvent && !(p->Position <= e->Position && e->Position < p->NextEvent->Position))
                p = p->NextEvent;
            if (p && p->NextEvent) {
                DetachEvent(t0, e);
                InsertEventAfter(t1, p, e);
                cursor = e;
                moved.insert(e);
            }
        }
        e = next;
    }
    if (b.RolandInsFxOnTrack == 0 && moved.count(b.RolandInsFxOnSysex)) b.RolandInsFxOnTrack = 1;
    if (b.RolandDelaySysexTrack == 0 &&
        (moved.count(b.RolandDelayTimeSysexEvent) || moved.count(b.RolandDelayFeedbackSysexEvent)))
        b.RolandDelaySysexTrack = 1;
    return !moved.empty();
}

// The channels' set-up goes behind the first reset the keyboard gets: the
// effect track's, which the player sends at its own tick and a saved file
// carries at the writers' tick (both after the song's events of that tick),
// else the earliest of the song's resets the inserters made present.
void MoveSetUpBehindFirstReset(SysexContext& ctx)
{
    Song& s = ctx.song;
    if (ctx.effectReset >= 0) {
        const EffectModelDesc* m = EffectModel(ctx.opt.SoundSetCode);
        const bool motif = m && m->Family == EffectHeaderFamily::Motif;
        const int32_t setting = motif ? ctx.opt.MotifGMSxPosition : ctx.opt.YamahaXGSxPosition;
        const int32_t saved = setting < int32_t(s.SourceTimeBase) ? setting : (motif ? 10 : 20);
        const int32_t R = std::max(ctx.effectReset, saved);
        // A first note at or before that tick would sound ahead of the
        // reset: the reset goes to the earliest such note's tick instead,
        // ahead of every song event there, and the set-up follows it.
        int32_t first = -1;
        for (int32_t t : FirstNoteTicks(s))
            if (t >= 0 && (first < 0 || t < first)) first = t;
        if (first >= 0 && first <= R && ctx.opt.EffectImport) {
            ctx.opt.EffectImport->MoveBuiltReset(first);
            MoveSetUpBehindReset(s, kResetBeforeSongTracks, nullptr, first);
            return;
        }
        MoveSetUpBehindReset(s, kResetAfterSongTracks, nullptr, R);
        return;
    }
    if (ctx.resets.empty()) return;
    PtrMidiEvent first = nullptr;
    int firstTrack = -1;
    const int n = SourceTracks(s);
    for (int t = 0; t < n; ++t) {
        if (s.MidiTrack[size_t(t)].TrkIgnore) continue;
        for (PtrMidiEvent e = s.MidiTrack[size_t(t)].TrkFirstEvent; e && e->NextEvent; e = e->NextEvent) {
            if (first && e->Position >= first->Position) break;
            if (!IsSysexEvent(e) || e->DLength != int32_t(e->Meta.size())) continue;
            if (std::find(ctx.resets.begin(), ctx.resets.end(), e->Meta) == ctx.resets.end()) continue;
            first = e;
            firstTrack = t;
            break;
        }
    }
    if (!first) return;
    // The moves of the messages after the inserts (out of track 0, into a
    // track of their own) may have put it behind a note of its tick.
    firstTrack = BringResetAheadOfNotes(s, firstTrack, first, true);
    MoveSetUpBehindReset(s, firstTrack, first, -1);
}

void InsertSongNameEvent(Song& s, const SysexPassOptions& opt)
{
    s.SongNameEvent = nullptr;
    if (!opt.InsertSongName || SourceTracks(s) < 1 || !s.MidiTrack[0].TrkFirstEvent) return;
    TMyTrack& t0 = s.MidiTrack[0];
    for (PtrMidiEvent p = t0.TrkFirstEvent->NextEvent; p && p != t0.TrkLastEvent; p = p->NextEvent)
        if (p->Command == 0xFF && p->DLength > 0 && p->DType == 2 && p->MType == 3) {
            s.SongNameEvent = p;
            return;
        }
    const QString name = SongNameFromPath(s.MidiFileName.isEmpty() ? opt.SongFileName : s.MidiFileName);
    PtrMidiEvent e = NewMidiEvent(QStringLiteral("Error allocating memory!"));
    e->Command = 0xFF;
    e->DType = 2;
    e->MType = 3;
    e->Meta = stringToAnsi(name);
    e->DLength = int32_t(e->Meta.size());
    InsertEventAfter(t0, t0.TrkFirstEvent, e);
    s.SongNameEvent = e;
}

void AppendMeta(TMyTrack& trk, int8_t type, const QByteArray& data, int32_t position)
{
    AppendEvent(trk, NewMetaEvent(type, data, position));
}

// Copies every System Exclusive message of the source tracks into a track of
// its own and switches the source events off; pointers follow the copies.
void MoveSysexToExtraTrack(SysexContext& ctx)
{
    Song& s = ctx.song;
    SysexBindings& b = ctx.b;
    const int x = SourceTracks(s);
    s.SysexTrack = x;
    s.MidiTrack.insert(s.MidiTrack.begin() + x, TMyTrack{});
    s.NumberOfSourceTracks = x + 1;
    {
        TMyTrack& trk = s.MidiTrack[size_t(x)];
        trk.TrkDelay = ctx.opt.MainOutputDelay;
        trk.TrkListIndex = 1;
        trk.TrkMidiIndex = -1;
        trk.TrkPatchNumber = -1;
        trk.TrkName = tr2(ctx.opt.GermanLanguage, QStringLiteral("Sysex-Spur"), QStringLiteral("Sysex track"));
        AppendMeta(trk, 0x21, QByteArray(1, '\0'), 0);
        AppendMeta(trk, 0x03, trk.TrkName.toLatin1(), 0);
        AppendMeta(trk, 0x2F, QByteArray(), s.MaxSongPosition);
        trk.TrkPlayEvent = trk.TrkFirstEvent;
    }

    std::unordered_map<PtrMidiEvent, PtrMidiEvent> copies;
    for (int i = 0; i < x; ++i) {
        if (s.MidiTrack[size_t(i)].TrkIgnore) continue;
        for (PtrMidiEvent e = s.MidiTrack[size_t(i)].TrkFirstEvent; e && !e->isMeta(0x2F); e = e->NextEvent) {
            if ((e->Command != 0xF0 && e->Command != 0xF7) || e->DType != 2) continue;
            TMyTrack& extra = s.MidiTrack[size_t(x)];
            PtrMidiEvent q = extra.TrkLastEvent;  // the end event, at the song's end
            if (e->Position > q->Position) continue;
            while (q->PrevEvent && q->PrevEvent->Position > e->Position) q = q->PrevEvent;
            PtrMidiEvent c = NewMidiEvent(QStringLiteral("Error allocating memory!"));
            c->Command = e->Command;
            c->DLength = e->DLength;
            c->DType = e->DType;
            c->MType = e->MType;
            c->Meta = e->Meta;
            c->Position = e->Position;
            c->Value[0] = e->Value[0];
            c->Value[1] = e->Value[1];
            InsertEventBefore(extra, q, c);
            e->DLength = 0;
            copies.emplace(e, c);
        }
    }

    bool insFxMoved = false, delayMoved = false;
    const auto follow = [&](PtrMidiEvent& p) {
        if (!p) return;
        auto it = copies.find(p);
        if (it != copies.end()) p = it->second;
    };
    ForEachSongEventPointer(s, follow);
    for (PtrMidiEvent* p : {&b.RolandInsFxOnSysex, &b.RolandInsFxTypeSysex, &b.RolandInsFxSendReverb,
                            &b.RolandInsFxSendChorus, &b.RolandInsFxSendDelay, &b.RolandInsFxSendEqOn})
        insFxMoved = insFxMoved || (*p && copies.count(*p));
    for (PtrMidiEvent p : b.RolandInsFxParameter) insFxMoved = insFxMoved || (p && copies.count(p));
    for (PtrMidiEvent p : {b.RolandDelayTimeSysexEvent, b.RolandDelayFeedbackSysexEvent})
        delayMoved = delayMoved || (p && copies.count(p));
    b.forEachEventPointer(follow);
    if (insFxMoved) b.RolandInsFxOnTrack = x;
    if (delayMoved) b.RolandDelaySysexTrack = x;

    // A last source track left with nothing but its port, names and switched-off
    // messages gives its place to the extra track. The conductor track stays.
    const int last = x - 1;
    if (last < 1) return;
    TMyTrack& lt = s.MidiTrack[size_t(last)];
    int live = 0;
    for (PtrMidiEvent p = lt.TrkFirstEvent ? lt.TrkFirstEvent->NextEvent : nullptr; p && p != lt.TrkLastEvent; p = p->NextEvent)
        if (p->DLength > 0 && p->MType != 3) ++live;
    if (live > 0) return;

    RemoveAllSongTrackEvents(s, last, {[&b](const EventPointerVisitor& fn) { b.forEachEventPointer(fn); }});
    s.MidiTrack[size_t(last)] = std::move(s.MidiTrack[size_t(x)]);
    s.MidiTrack.erase(s.MidiTrack.begin() + x);
    s.NumberOfSourceTracks = x;
    s.SysexTrack = last;
    if (b.RolandInsFxOnTrack == x) b.RolandInsFxOnTrack = last;
    if (b.RolandDelaySysexTrack == x) b.RolandDelaySysexTrack = last;
}

}  // namespace

int SysexGroupOf(int code)
{
    const Group* g = GroupOf(code);
    return g ? int(g->group) : 0;
}

void CheckSysexs(Song& song, const SysexPassOptions& opt, SysexBindings& bindings)
{
    // Everything the pass leaves behind is rebuilt for this song, so nothing
    // names an event of an earlier one.
    SysexBindings b;
    song.SysexTrack = -1;
    song.XGResetEvent = nullptr;
    song.GM2ResetEvent = nullptr;
    song.SongNameEvent = nullptr;
    song.RolandGSResetPosition = 0;
    song.StartResetTick = song.StartResetTrack = -1;
    song.StartResetEvent = nullptr;
    SysexContext ctx{song, opt, b};

    const int code = opt.SoundSetCode;
    const Group* group = GroupOf(code);
    b.HideRolandScInsertWindow = !opt.AutoSysex || !group || group->group != SysexLoadGroup::RolandGs;
    if (opt.AutoSysex) {
        if (group && SourceTracks(song) > 0) {
            for (SysexOp op : group->off) RunSysexOp(op, ctx);
            for (const Step& st : group->then) RunStep(ctx, st, code);
        }
        if (song.MidiFileFormat == 1 && SourceTracks(song) > 1 && MoveTrack0SysexToTrack1(song, b) &&
            opt.EffectImport)
            opt.EffectImport->SysexMovedToTrack(0, 1);
    }

    CheckEventCounter(1);
    InsertSongNameEvent(song, opt);
    if (opt.SysexsOnExtraTrack && song.MidiFileFormat == 1) MoveSysexToExtraTrack(ctx);
    if (opt.AutoSysex) {
        b.StartResetMessages = ctx.resets;
        b.StartEffectReset = ctx.effectReset;
        if (!opt.DeferStartSetUp) MoveSetUpBehindFirstReset(ctx);
    }

    bindings = std::move(b);
}

void PlaceStartSetUp(Song& song, const SysexPassOptions& opt, SysexBindings& found)
{
    if (!opt.AutoSysex || !opt.DeferStartSetUp) return;
    SysexContext ctx{song, opt, found, found.StartResetMessages, found.StartEffectReset};
    MoveSetUpBehindFirstReset(ctx);
}

void CheckSysexsForNewSong(Song& song, const SysexPassOptions& opt, SysexBindings& bindings)
{
    song.SysexFoundOnTrack = -1;
    CheckSysexs(song, opt, bindings);
}

void InstallSysexPass(DecodeOptions& decode, const SysexPassOptions& opt, SysexBindings& bindings)
{
    decode.CheckSysexs = [opt, &bindings](Song& song) { CheckSysexs(song, opt, bindings); };
}

}  // namespace vlx
