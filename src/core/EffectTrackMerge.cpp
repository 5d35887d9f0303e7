#include "core/EffectTrackMerge.h"

#include "core/EffectModelTable.h"
#include "core/StartSetUp.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace vlx {
namespace {

// The main output's model, when it keeps an effect track.
const EffectModelDesc* modelFor(int code)
{
    const EffectModelDesc* m = EffectModel(code);
    return m && m->hasEffectTrack() ? m : nullptr;
}

bool isEndOfTrack(const TypMidiEvent* e) { return e->Command == 0xFF && e->DType == 2 && e->MType == 0x2F; }
bool isPort(const TypMidiEvent* e) { return e->Command == 0xFF && e->DType == 2 && e->MType == 0x21; }

// The template links of one part's insertions, in the order they are placed.
template <typename F>
void forEachInsertEvent(const TMotifInsertRecord& a, const TMotifInsertRecord& b, F f)
{
    f(a.ConnectType);
    f(a.DSPData.FxType);
    f(a.DSPData.Preset);
    for (PtrMidiEvent p : a.DSPData.Parameter) f(p);
    f(b.DSPData.FxType);
    f(b.DSPData.Preset);
    for (PtrMidiEvent p : b.DSPData.Parameter) f(p);
}

bool stripOnMain(const WriterContext& ctx, int s) { return ctx.Realtime[size_t(s)].RouteIndex == 0; }

}  // namespace

bool EffectMergeApplies(MergeVariant v, const WriterContext& ctx)
{
    const EffectModelDesc* m = modelFor(ctx.mainSoundSetCode());
    if (!m) return false;
    const TMyTrack* trk = ctx.MainEffects.Track;
    if (!trk || !trk->TrkFirstEvent) return false;
    if (m->Family == EffectHeaderFamily::Motif) return ctx.MotifDSPsEnabled;
    return v != MergeVariant::F0 || ctx.YamahaDSPsEnabled;
}

int SysexTargetChannelLayout(const Song& song, const WriterContext& ctx)
{
    if (ctx.SysexsOnExtraTrack) return 17;
    if (stripOnMain(ctx, 9)) return 10;
    for (int s = 0; s < 16; ++s)
        if (song.MidiData.Peek(size_t(s)).Active && stripOnMain(ctx, s)) return 1 + s;
    return 1;
}

int EffectTargetCopyLayout(const Song& song, const WriterContext& ctx)
{
    const int n = std::min<int>(song.NumberOfSourceTracks, int(song.MidiTrack.size()));
    if (ctx.SysexsOnExtraTrack) return std::max(n - 1, 0);
    auto playsOnMain = [&](int c) { return c >= 0 && c <= 15 && song.MidiData.Peek(size_t(c)).Active && stripOnMain(ctx, c); };
    const int k = ctx.MainEffects.SourceTrkNb != -1 ? ctx.MainEffects.SourceTrkNb : song.SysexTrack;
    if (k >= 0 && k < n) {
        const int c = song.MidiTrack[size_t(k)].TrkMidiIndex;
        if (c == -1 || playsOnMain(c)) return k;
    }
    if (stripOnMain(ctx, 9))
        for (int t = 1; t < n; ++t)
            if (song.MidiTrack[size_t(t)].TrkMidiIndex == 9) return t;
    for (int t = 1; t < n; ++t)
        if (playsOnMain(song.MidiTrack[size_t(t)].TrkMidiIndex)) return t;
    return n > 1 ? 1 : 0;
}

MergeOutcome MergeEffectTrack(MergeVariant v, const Song& song, WriterContext& ctx, TMyTrack& target, EventArena& arena,
                              const std::vector<TMyTrack*>& before)
{
    MergeOutcome out;
    if (!EffectMergeApplies(v, ctx)) return out;
    const EffectModelDesc& m = *modelFor(ctx.mainSoundSetCode());
    const bool motif = m.Family == EffectHeaderFamily::Motif;
    const TMyTrack& fx = *ctx.MainEffects.Track;
    const PtrMidiEvent second = fx.TrkFirstEvent->NextEvent;
    if (!second || !target.TrkFirstEvent) return out;
    const PtrMidiEvent last = fx.TrkLastEvent;
    const QString allocFail = ctx.GermanLanguage ? QStringLiteral("Speicherzuordnungsfehler: Bitte mehr Speicher!")
                                                 : QStringLiteral("Error allocating memory!");

    const int32_t timeBase = song.SourceTimeBase;
    const int32_t resetPos = motif ? ctx.MotifGMSxPosition : ctx.YamahaXGSxPosition;
    const int32_t fromPos = motif ? ctx.MotifDSPsFromPosition : ctx.YamahaDSPsFromPosition;
    const int32_t delta = motif ? ctx.MotifDSPsSysexDelta : ctx.YamahaDSPsSysexDelta;
    const bool settingsUsable = resetPos < timeBase;
    const TMotifInsertArray* inserts = m.Motif ? ctx.MainEffects.MotifInserts : nullptr;
    const PtrMidiEvent partStart = inserts ? (*inserts)[0].PartSetControl : nullptr;

    // Where and how long each event of the effect track goes into this file.
    // The player may be sending the track while a save runs: the track itself
    // is only read, and the copies get the positions and lengths.
    struct Placed {
        PtrMidiEvent e;
        int32_t pos;
        int32_t len;
    };
    std::vector<Placed> plan;
    std::unordered_map<const TypMidiEvent*, size_t> at;
    for (PtrMidiEvent e = second; e; e = e->NextEvent) {
        at.emplace(e, plan.size());
        plan.push_back({e, e->Position, e->DLength});
        if (e == last) break;
    }
    auto placed = [&](PtrMidiEvent e) -> Placed* {
        const auto i = e ? at.find(e) : at.end();
        return i == at.end() ? nullptr : &plan[i->second];
    };
    auto active = [&](PtrMidiEvent e) {
        const Placed* p = placed(e);
        return p && p->len > 0;
    };

    // Reset message and template positions for this save.
    // A reset the load brought ahead of the song's first note keeps that
    // tick and goes ahead of the target's own events there, also when the
    // note stands at the reset's own tick: after the target's events of
    // that tick it would follow the note.
    const int32_t resetBase = settingsUsable ? resetPos : (motif ? 10 : 20);
    const bool resetAhead = song.StartResetTrack == kResetBeforeSongTracks && song.StartResetTick >= 0 &&
                            song.StartResetTick <= resetBase;
    plan[0].pos = resetAhead ? song.StartResetTick : resetBase;
    int32_t pos = settingsUsable ? fromPos : 100;
    bool atParts = false;
    for (size_t i = 1; i < plan.size() && plan[i].e != last; ++i) {
        if (partStart && plan[i].e == partStart) {
            atParts = true;
            break;
        }
        plan[i].pos = pos;
        if (plan[i].len > 0) pos += delta;
    }
    if (atParts) {
        const int32_t delay = m.Rack == MotifRack::XF ? ctx.MotifXFInsertsDelay : ctx.MotifXSInsertsDelay;
        for (int p = 0; p < 16; ++p) {
            const TMotifInsertRecord& a = (*inserts)[size_t(2 * p)];
            const TMotifInsertRecord& b = (*inserts)[size_t(2 * p + 1)];
            const PtrMidiEvent firstPatch = song.FirstPatches[size_t(p)];
            // A part whose insertion messages are written gets its part select
            // before them, with or without a program change on its channel:
            // without it the keyboard would apply them to the part selected last.
            bool busy = false;
            forEachInsertEvent(a, b, [&](PtrMidiEvent e) { busy = busy || active(e); });
            if (busy && firstPatch && pos < firstPatch->Position + delay) {
                const PtrMidiEvent patch = song.MidiData.Peek(size_t(p)).PatchEvent ? song.MidiData.Peek(size_t(p)).PatchEvent : firstPatch;
                pos = patch->Position + delay;
            }
            if (Placed* sel = placed(a.PartSetControl)) {
                sel->pos = pos;
                sel->len = busy ? 9 : 0;
                if (busy) pos += delta;
            }
            forEachInsertEvent(a, b, [&](PtrMidiEvent e) {
                Placed* q = placed(e);
                if (!q) return;
                q->pos = pos;
                if (q->len > 0) pos += delta;
            });
        }
    }

    // An active template beyond the target's end would be lost: the end
    // moves behind the last one instead.
    PtrMidiEvent targetEnd = target.TrkLastEvent;
    if (targetEnd && isEndOfTrack(targetEnd)) {
        for (size_t i = 0; i < plan.size() && plan[i].e != last; ++i)
            if (plan[i].len > 0 && plan[i].pos > targetEnd->Position) targetEnd->Position = plan[i].pos;
    }

    // Merge, stable by tick: at one tick after the target's own events, but
    // before its end of track.
    const bool counted = v == MergeVariant::F01;
    size_t qi = 0;
    TMyTrack* first = nullptr;
    for (TMyTrack* t : resetAhead ? before : std::vector<TMyTrack*>{}) {
        for (PtrMidiEvent e = t && t != &target ? t->TrkFirstEvent : nullptr; e && e->Position <= plan[0].pos;
             e = e->NextEvent)
            if (e->Position == plan[0].pos && e->Command >= 0x80 && e->Command < 0xF0) first = t;
        if (first) break;
    }
    if (first && plan[0].len > 0) {
        PtrMidiEvent at = first->TrkFirstEvent;
        while (at && isPort(at)) at = at->NextEvent;
        while (at && at->Position < plan[0].pos && !isEndOfTrack(at)) at = at->NextEvent;
        if (at) {
            PtrMidiEvent x = arena.Copy(*plan[0].e, allocFail);
            x->Position = plan[0].pos;
            x->DLength = plan[0].len;
            InsertEventBefore(*first, at, x);
            if (!counted) --first->TrkEventCounter;
            ++out.merged;
            qi = 1;
        }
    }
    PtrMidiEvent h = target.TrkFirstEvent;
    while (h && isPort(h)) h = h->NextEvent;
    while (h && qi < plan.size() && !isEndOfTrack(plan[qi].e)) {
        const Placed& q = plan[qi];
        if (q.pos < h->Position || (h->Position == q.pos && (isEndOfTrack(h) || (qi == 0 && resetAhead)))) {
            if (q.e->Command == 0xF0 && q.len == 0 && q.e->DType == 2) {
                ++qi;
                continue;
            }
            PtrMidiEvent x = arena.Copy(*q.e, allocFail);
            x->Position = q.pos;
            x->DLength = q.len;
            if (x->DType == 1 || x->DLength == 0) x->Meta.clear();
            InsertEventBefore(target, h, x);
            if (!counted) --target.TrkEventCounter;
            ++out.merged;
            // The effect track's own end of track is not a template and may lie
            // anywhere; only templates out of order end the save.
            if (q.e == last || qi + 1 >= plan.size() || isEndOfTrack(plan[qi + 1].e)) break;
            if (plan[qi + 1].pos < q.pos) {
                const QString& tag = m.SaveTags[v == MergeVariant::F0 ? 0 : v == MergeVariant::F01 ? 1 : 2];
                out.orderFault = true;
                out.message = tag + QStringLiteral(": Falsches Event bei Position ") + QString::number(q.pos) +
                              QStringLiteral("\rEventCmd ") + QString::number(q.e->Command) +
                              QStringLiteral("\rEventtyp ") + QString::number(int(q.e->MType));
                return out;
            }
            ++qi;
        } else {
            h = h->NextEvent;
        }
    }

    ctx.MainEffects.Merged = true;
    ctx.MainEffects.MergedFormat0 = v == MergeVariant::F0;

    // Vocal-harmony auto-switches, at their own ticks.
    const bool switches = m.VocalSwitches == VocalSwitchMerge::EveryWriter ||
                          (m.VocalSwitches == VocalSwitchMerge::FormatZeroOnly && v == MergeVariant::F0);
    const std::vector<PtrMidiEvent>* list = ctx.MainEffects.VocalHarmonySwitches;
    if (switches && list) {
        const int32_t elm = std::min<int32_t>(ctx.MainEffects.VocalHarmonySwitchElm, int32_t(list->size()));
        for (int32_t i = 1; i < elm; ++i) {
            const PtrMidiEvent w = (*list)[size_t(i)];
            if (!w) continue;
            PtrMidiEvent at = target.TrkFirstEvent;
            while (at && !(w->Position < at->Position || (isEndOfTrack(at) && at->Position == w->Position)))
                at = at->NextEvent;
            if (!at) continue;
            PtrMidiEvent x = arena.New(allocFail);
            x->Command = w->Command;
            x->DLength = w->DLength;
            x->DType = w->DType;
            x->MType = w->MType;
            x->Meta = w->Meta;
            x->Position = w->Position;
            InsertEventBefore(target, at, x);
            --target.TrkEventCounter;
            ++out.merged;
        }
    }
    return out;
}

}  // namespace vlx
