#include "core/EffectTrackMerge.h"

#include "core/EffectModelTable.h"

#include <algorithm>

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
bool isActive(const TypMidiEvent* e) { return e && e->DLength > 0; }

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
        if (song.MidiData[size_t(s)].Active && stripOnMain(ctx, s)) return 1 + s;
    return 1;
}

int EffectTargetCopyLayout(const Song& song, const WriterContext& ctx)
{
    const int n = std::min<int>(song.NumberOfSourceTracks, int(song.MidiTrack.size()));
    if (ctx.SysexsOnExtraTrack) return std::max(n - 1, 0);
    auto playsOnMain = [&](int c) { return c >= 0 && c <= 15 && song.MidiData[size_t(c)].Active && stripOnMain(ctx, c); };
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

MergeOutcome MergeEffectTrack(MergeVariant v, const Song& song, WriterContext& ctx, TMyTrack& target, EventArena& arena)
{
    MergeOutcome out;
    if (!EffectMergeApplies(v, ctx)) return out;
    const EffectModelDesc& m = *modelFor(ctx.mainSoundSetCode());
    const bool motif = m.Family == EffectHeaderFamily::Motif;
    TMyTrack& fx = *ctx.MainEffects.Track;
    PtrMidiEvent second = fx.TrkFirstEvent->NextEvent;
    if (!second || !target.TrkFirstEvent) return out;
    PtrMidiEvent last = fx.TrkLastEvent;
    const QString allocFail = ctx.GermanLanguage ? QStringLiteral("Speicherzuordnungsfehler: Bitte mehr Speicher!")
                                                 : QStringLiteral("Error allocating memory!");

    const int32_t timeBase = song.SourceTimeBase;
    const int32_t resetPos = motif ? ctx.MotifGMSxPosition : ctx.YamahaXGSxPosition;
    const int32_t fromPos = motif ? ctx.MotifDSPsFromPosition : ctx.YamahaDSPsFromPosition;
    const int32_t delta = motif ? ctx.MotifDSPsSysexDelta : ctx.YamahaDSPsSysexDelta;
    const bool settingsUsable = resetPos < timeBase;
    const TMotifInsertArray* inserts = m.Motif ? ctx.MainEffects.MotifInserts : nullptr;
    const PtrMidiEvent partStart = inserts ? (*inserts)[0].PartSetControl : nullptr;

    // Reset message and template positions for this save.
    second->Position = settingsUsable ? resetPos : (motif ? 10 : 20);
    int32_t pos = settingsUsable ? fromPos : 100;
    bool atParts = false;
    for (PtrMidiEvent e = second->NextEvent; e && e != last; e = e->NextEvent) {
        if (partStart && e == partStart) {
            atParts = true;
            break;
        }
        e->Position = pos;
        if (e->DLength > 0) pos += delta;
    }
    if (atParts) {
        const int32_t delay = m.Id == EffectModelId::MotifXF ? ctx.MotifXFInsertsDelay : ctx.MotifXSInsertsDelay;
        for (int p = 0; p < 16; ++p) {
            const TMotifInsertRecord& a = (*inserts)[size_t(2 * p)];
            const TMotifInsertRecord& b = (*inserts)[size_t(2 * p + 1)];
            const PtrMidiEvent firstPatch = song.FirstPatches[size_t(p)];
            bool busy = false;
            if (firstPatch) forEachInsertEvent(a, b, [&](PtrMidiEvent e) { busy = busy || isActive(e); });
            if (busy && pos < firstPatch->Position + delay) {
                const PtrMidiEvent patch = song.MidiData[size_t(p)].PatchEvent ? song.MidiData[size_t(p)].PatchEvent : firstPatch;
                pos = patch->Position + delay;
            }
            if (a.PartSetControl) {
                a.PartSetControl->Position = pos;
                a.PartSetControl->DLength = busy ? 9 : 0;
                if (busy) pos += delta;
            }
            forEachInsertEvent(a, b, [&](PtrMidiEvent e) {
                if (!e) return;
                e->Position = pos;
                if (e->DLength > 0) pos += delta;
            });
        }
    }

    // An active template beyond the target's end would be lost: the end
    // moves behind the last one instead.
    PtrMidiEvent targetEnd = target.TrkLastEvent;
    if (targetEnd && isEndOfTrack(targetEnd)) {
        for (PtrMidiEvent e = second; e && e != last; e = e->NextEvent)
            if (e->DLength > 0 && e->Position > targetEnd->Position) targetEnd->Position = e->Position;
    }

    // Merge, stable by tick: at one tick after the target's own events, but
    // before its end of track.
    const bool counted = v == MergeVariant::F01;
    PtrMidiEvent h = target.TrkFirstEvent;
    while (h && isPort(h)) h = h->NextEvent;
    PtrMidiEvent q = second;
    while (h && q && !isEndOfTrack(q)) {
        if (q->Position < h->Position || (isEndOfTrack(h) && h->Position == q->Position)) {
            if (q->Command == 0xF0 && q->DLength == 0 && q->DType == 2) {
                q = q->NextEvent;
                continue;
            }
            PtrMidiEvent x = arena.Copy(*q, allocFail);
            if (x->DType == 1 || x->DLength == 0) x->Meta.clear();
            InsertEventBefore(target, h, x);
            if (!counted) --target.TrkEventCounter;
            ++out.merged;
            // The effect track's own end of track is not a template and may lie
            // anywhere; only templates out of order end the save.
            if (q == last || !q->NextEvent || isEndOfTrack(q->NextEvent)) break;
            if (q->NextEvent->Position < q->Position) {
                const QString& tag = m.SaveTags[v == MergeVariant::F0 ? 0 : v == MergeVariant::F01 ? 1 : 2];
                out.orderFault = true;
                out.message = tag + QStringLiteral(": Falsches Event bei Position ") +
                              QString::number(q->Position) + QStringLiteral("\rEventCmd ") + QString::number(q->Command) +
                              QStringLiteral("\rEventtyp ") + QString::number(int(q->MType));
                return out;
            }
            q = q->NextEvent;
        } else {
            h = h->NextEvent;
        }
    }

    // The effect track's positions go back to the fixed layout.
    second->Position = (v == MergeVariant::F0 && m.Motif) ? 10 : 20;
    int32_t p2 = 100;
    bool inParts = false;
    for (PtrMidiEvent e = second->NextEvent; e && e != last; e = e->NextEvent) {
        if (!inParts && partStart && e == partStart) {
            inParts = true;
            p2 = std::max(p2, 4 * timeBase);
        }
        e->Position = p2;
        p2 += 2;
    }
    if (inserts)
        for (int r = 0; r < 32; r += 2)
            if ((*inserts)[size_t(r)].PartSetControl) (*inserts)[size_t(r)].PartSetControl->DLength = 9;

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
