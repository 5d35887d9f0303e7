#include "effects/EffectFollow.h"

#include "effects/BlockController.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectModels.h"
#include "effects/PartEqController.h"

namespace vlx {

namespace {

// A template's address (maker, device, model, block) stays with the event;
// where its low address and value bytes lie, its block's layout says.
int modelCode(const EffectModelDesc& m) { return m.Codes.empty() ? 0 : m.Codes.front(); }
TemplateLayout layoutOf(const EffectModelDesc& m, EffectRecordKind kind, int index)
{
    return EffectRecordLayout(modelCode(m), kind, index);
}


void sendIfLive(const LiveSysexFn& send, const TypMidiEvent* e)
{
    if (send && e) send(e->Meta);
}

// The follow-up's live sends as the block controller's output.
class FollowOutput final : public IEffectOutput {
public:
    explicit FollowOutput(const LiveSysexFn& send) : m_send(send) {}
    bool SendSysexLive(const QByteArray& body) override { return m_send && m_send(body); }

private:
    const LiveSysexFn& m_send;
};

// Runs `fn` on the one controller of block `dsp` (0: the variation), its
// live sends going where the follow-up sends; nothing when the model has no
// effect-track descriptor. Its window hears it through effectsChanged.
template <class Fn>
void withController(FollowContext& c, int dsp, Fn fn)
{
    const EffectModelDescriptor* d = c.model.Codes.empty() ? nullptr : EffectDescriptor(c.model.Codes.front());
    if (!d) return;
    FollowOutput out(c.send);
    BlockController& b =
        c.records.blockController(c.doc, *d, dsp == 0 ? EffectBlockId::Variation : EffectBlockId::Insertion, dsp);
    ScopedEffectOutput scope(b.edit(), &out);
    fn(b);
}

int partOf(const TypMidiEvent* part, const TemplateLayout& l)
{
    return TemplateOn(part) ? TemplateDataByte(part, l) : -1;
}

// The block serves some part of its own (a strip or the microphone).
bool blockInUse(const TYamahaDSPx& b, const TemplateLayout& l)
{
    const int p = partOf(b.PartNumber, l);
    return (p >= 0 && p <= 15) || p == kPartMic;
}

}  // namespace

void AssignBlockPart(FollowContext& c, int dsp, int strip)
{
    withController(c, dsp, [&](BlockController& b) { b.SetDSPPartNumber(strip); });
}

void SwitchBlockPartOff(FollowContext& c, int dsp)
{
    withController(c, dsp, [&](BlockController& b) { b.SetDSPPartNumber(BlockController::kPartOff); });
}

void ResetBlockToThru(FollowContext& c, int dsp)
{
    withController(c, dsp, [&](BlockController& b) { b.Thru(); });
}

InsertionBlockView ViewOfInsertionBlock(const TYamahaDSPx& b, const EffectModelDesc* model)
{
    InsertionBlockView v;
    // Every insertion block of a model keeps its bytes alike.
    const TemplateLayout l = model ? layoutOf(*model, EffectRecordKind::Insertion, model->InsFirst) : TemplateLayout{};
    v.Name = b.Name;
    v.Thru = b.MSB == 64 && b.LSB == 0;
    const bool twoByte = model ? IsTwoByteInsertionType(*model, b.MSB, b.LSB) : TwoByteEffectType(b.MSB, b.LSB);
    for (int k = 0; k < 16; ++k) {
        const TypMidiEvent* p = b.Parameter[size_t(k)];
        v.Parameter[size_t(k)] = -1;
        if (!TemplateOn(p) || TemplateDataByte(p, l) < 0) continue;
        const int hi = TemplateDataByte(p, l);
        const int lo = TemplateDataByte(p, l, 1);
        v.Parameter[size_t(k)] = k < 10 && twoByte && lo >= 0 ? hi * 128 + lo : hi;
        v.Thru = false;
    }
    const TypMidiEvent* depths[5] = {b.MWInsertion, b.BendInsertion, b.CatInsertion, b.AC1Insertion, b.AC2Insertion};
    for (int k = 0; k < 5; ++k) {
        const int x = TemplateDataByte(depths[k], l);
        v.Depth[size_t(k)] = TemplateOn(depths[k]) && x >= 0 ? x : 64;
    }
    return v;
}

FollowResult::Moved MoveInsertionBlocks(FollowContext& c, int i)
{
    FollowResult::Moved m;
    m.From = i;
    m.To = i;
    // One edit of the insertion blocks the move touches; the controllers'
    // edits inside name the blocks they wrote.
    SongEdit edit(c.doc, std::vector<EffectBlockRef>{});
    TYamahaDSPx& src = c.records.DSP[size_t(i)];
    const int d = c.TargetChannel + 1;
    // No block of that number, the block itself, or a block that serves
    // another part already: the block stays and keeps serving the strip.
    if (d < c.model.InsFirst || d > c.model.InsLast || d == i ||
        blockInUse(c.records.DSP[size_t(d)], layoutOf(c.model, EffectRecordKind::Insertion, d))) {
        AssignBlockPart(c, i, c.Source);
        m.View = ViewOfInsertionBlock(src, &c.model);
        return m;
    }
    TYamahaDSPx& dst = c.records.DSP[size_t(d)];
    const TemplateLayout l = layoutOf(c.model, EffectRecordKind::Insertion, d);
    m.To = d;
    // The moved block serves the strip that moved: it now plays on TargetChannel.
    AssignBlockPart(c, d, c.Source);
    // The source's type, parameters and depths go to the moved block: the
    // low address goes along, since a parameter of a two-byte type has
    // another address (and one more data byte) than the template's default.
    withController(c, d, [&](BlockController& b) {
        TemplateEdit::Operation op(b.edit());
        b.edit().copy(dst.FxType, src.FxType, l);
        for (size_t k = 0; k < 16; ++k) b.edit().copy(dst.Parameter[k], src.Parameter[k], l);
        for (auto depth : {&TYamahaDSPx::MWInsertion, &TYamahaDSPx::BendInsertion, &TYamahaDSPx::CatInsertion,
                           &TYamahaDSPx::AC1Insertion, &TYamahaDSPx::AC2Insertion})
            b.edit().copy(dst.*depth, src.*depth, l);
    });
    dst.LSB = src.LSB;
    dst.MSB = src.MSB;
    dst.Name = src.Name;
    m.View = ViewOfInsertionBlock(dst, &c.model);

    // The moved block's controller reads what it now holds, as its editor
    // shows it (the window hears it through effectsChanged). Without an
    // editor the copied block stays exactly as the source held it.
    withController(c, d, [](BlockController& b) { b.LoadFromTrack(); });
    SwitchBlockPartOff(c, i);
    ResetBlockToThru(c, i);
    return m;
}

bool ExchangePartEQ(FollowContext& c)
{
    // A part EQ belongs to a MIDI channel (the part), not to a strip: after
    // an earlier exchange strip k no longer plays on channel k.
    TYamahaMultiPart& t = c.records.MultiPart[size_t(c.TargetChannel & 15)];
    TYamahaMultiPart& s = c.records.MultiPart[size_t(c.SourceChannel & 15)];
    PtrMidiEvent TYamahaMultiPart::*const fields[4] = {&TYamahaMultiPart::EQBassGain, &TYamahaMultiPart::EQBassFreq,
                                                        &TYamahaMultiPart::EQTrebleGain, &TYamahaMultiPart::EQTrebleFreq};
    const TemplateLayout lt = layoutOf(c.model, EffectRecordKind::Part, c.TargetChannel & 15);
    const TemplateLayout ls = layoutOf(c.model, EffectRecordKind::Part, c.SourceChannel & 15);
    bool any = false;
    SongEdit edit(c.doc, EffectBlockRef{modelCode(c.model), EffectBlockId::MultiPart});
    const EffectModelDescriptor* d = c.model.Codes.empty() ? nullptr : EffectDescriptor(c.model.Codes.front());
    if (d) {
        TemplateEdit& e = c.records.partEqController(c.doc, *d).edit();
        TemplateEdit::Operation op(e);
        for (auto f : fields) any = e.exchange(t.*f, lt, s.*f, ls) || any;
    }
    if (!any) {
        edit.noChange();
        return false;
    }
    for (const TYamahaMultiPart* part : {&t, &s})
        for (auto f : fields)
            if (part->*f) sendIfLive(c.send, part->*f);
    return true;
}

FollowResult FollowEffectAssignments(FollowContext& c, FollowMode mode)
{
    FollowResult r;
    if (!c.model.FollowsParts) return r;
    // The blocks are named by their controllers' edits inside this one. The
    // two strips are shown under their new channels afterwards: the part
    // menus of the blocks name them again from that notice.
    SongEdit edit(c.doc, std::vector<EffectBlockRef>{});
    const bool both = mode == FollowMode::BothStrips;
    edit.renameStrip(c.Source);
    edit.renameStrip(c.Target);

    // Which strip a block on channel p served: T on TargetChannel (only when
    // both strips had music), S on SourceChannel; -1 neither.
    auto servedStrip = [&](int p) {
        if (both && p == c.TargetChannel) return c.Target;
        if (p == c.SourceChannel) return c.Source;
        return -1;
    };

    const TYamahaVariation& v = c.records.Variation;
    const TemplateLayout lv = layoutOf(c.model, EffectRecordKind::Variation, 0);
    const bool system = TemplateOn(v.VarConnection) && TemplateDataByte(v.VarConnection, lv) == 1;
    if (!system) {
        const int strip = servedStrip(partOf(v.PartNumber, lv));
        if (strip >= 0) {
            AssignBlockPart(c, 0, strip);
            r.Reassigned.push_back(0);
        }
    }

    for (int i = c.model.FollowFirst; i <= c.model.FollowLast; ++i) {
        TYamahaDSPx& b = c.records.DSP[size_t(i)];
        const int strip = servedStrip(partOf(b.PartNumber, layoutOf(c.model, EffectRecordKind::Insertion, i)));
        if (strip < 0) continue;
        if (!both && c.model.MovesInsertions) {
            r.Moves.push_back(MoveInsertionBlocks(c, i));
            continue;
        }
        AssignBlockPart(c, i, strip);
        r.Reassigned.push_back(i);
    }

    r.PartEqExchanged = ExchangePartEQ(c);
    if (r.Reassigned.empty() && r.Moves.empty() && !r.PartEqExchanged) edit.noChange();
    return r;
}

}  // namespace vlx
