/*
 * Records a strip's voice and effect blocks as the browser opens, and later either puts them back
 * or labels the blocks that the chosen voice took. `take` builds the record from the song and the
 * effect track; `run` works from it and from the flags the clicks have set, while `confirm` needs
 * no record. `run` brings back the voice first, then clears and restores the blocks, and ends with
 * the byte-exact put-back, which has to come last or the block steps would overwrite it. The pacer
 * decides when a message leaves, so objects used by a waiting send must still exist then.
 */
#include "sounds/browser/YamahaRestore.h"

#include "core/SongDocument.h"
#include "effects/IStripEffects.h"
#include "sounds/browser/BrowserOutput.h"

namespace vlx {

namespace {

constexpr int kPartOff = VoiceEffectSteps::kPartOff;
constexpr int kReleaseGap = 20;
constexpr int kUndoPartGap = 10;
constexpr int kVariationGap = 50;   // the variation's type and part coming back
constexpr int kInsertionGap = 20;   // an insertion block's
constexpr int kParamGap = 5;
constexpr int kThruGap = 50;

// The strip's channel messages in the queue behind the effect messages.
class PacedBrowserOutput final : public IBrowserOutput {
public:
    PacedBrowserOutput(IBrowserOutput& out, const SendPacer& pace) : m_out(out), m_pace(pace) {}
    bool CanSendNow(int strip, bool vstAtOnce) override { return m_out.CanSendNow(strip, vstAtOnce); }
    void Send(int strip, uint8_t status, uint8_t d1, uint8_t d2) override
    {
        // The queued call holds the underlying output and not this wrapper, which is a local of
        // `run` and is gone when the queue reaches the message.
        IBrowserOutput* out = &m_out;
        m_pace.send([out, strip, status, d1, d2] { out->Send(strip, status, d1, d2); });
    }
    void KeepController(int strip, int c, int v) override { m_out.KeepController(strip, c, v); }
    void KeepProgram(int strip, int p) override { m_out.KeepProgram(strip, p); }
    int StripChannel(int strip) const override { return m_out.StripChannel(strip); }
    int StripRoute(int strip) const override { return m_out.StripRoute(strip); }

private:
    IBrowserOutput& m_out;
    const SendPacer& m_pace;
};

bool isKitBank(int msb) { return msb == 62 || msb == 120 || msb == 126 || msb == 127; }

// The voice's three events as they were, byte for byte and length for
// length (the values went out with the voice already).
void putBackVoice(SongDocument& doc, const StripSnapshot& was)
{
    SongEdit edit(doc, SongEdit::Values);
    TMidiChannelData& d = doc.song().MidiData[size_t(was.strip())];
    // Writes only where the song has the event now and the snapshot held one; a missing event is
    // neither created nor removed here.
    auto one = [](TypMidiEvent* e, const StripEventImage& i) {
        if (e && i.Present) PutBackStripEvent(e, i);
    };
    one(d.CtrlArray[0].CtrlEvent, was.controller(0));
    one(d.CtrlArray[32].CtrlEvent, was.controller(32));
    one(d.PatchEvent, was.program());
}

// The value sits in the seventh byte. A missing or shorter template gives -1, and the cast keeps
// bytes above 127 from turning negative and being taken for that.
int templateByte(const TemplateImage& t) { return t.Present && t.Message.size() > 6 ? uint8_t(t.Message[6]) : -1; }

}  // namespace

// Without an effect track or effect row only the snapshot is filled: Block stays 0 and
// ClearOnCancel false, so `run` finds no block to bring back.
YamahaRestoreOpening YamahaRestoreOpening::take(const Song& song, int strip, IStripEffects* fx,
                                               const ArrangerVoiceEffects& row, int blockToUse)
{
    YamahaRestoreOpening o;
    strip &= 15;
    o.Snapshot = StripSnapshot::take(song, strip, fx);
    if (!fx || !row.Present) return o;
    // The block that serves the strip: the variation (where block 1 is it), else an insertion block.
    int served = 0;
    // The variation is asked first and wins when an insertion block serves the strip too; only one
    // block is recorded as the served one.
    if (row.VariationNoEffect >= 0 && fx->hasBlock(0) && fx->blockPart(0) == strip) served = 1;
    else if (const int dsp = fx->blockServing(strip)) served = dsp;
    if (served > 0) {
        // Block numbers and IStripEffects numbers differ in one place: on a row with a variation,
        // block 1 is number 0 there. Block 3 stays 3.
        const int dsp = row.VariationNoEffect >= 0 && served == 1 ? 0 : served;
        o.Block = served;
        o.FxIndex = fx->blockType(dsp);
        // Entry 0 is the type, so Params[0] comes from entry 1 and Params[15] from entry 16. A
        // parameter that is off or too short keeps its -1, and `restoreBlock` passes over it.
        const std::vector<TemplateImage> t = fx->readBlockTemplates(dsp);
        // Parameters 1..16 follow the type in the records' order.
        for (size_t n = 0; n < 16 && n + 1 < t.size(); ++n)
            if (t[n + 1].On && t[n + 1].Message.size() > 6) o.Params[n] = uint8_t(t[n + 1].Message[6]);
    } else {
        o.ClearOnCancel = true;
    }
    // Skips blocks the track lacks and blocks already kept. The second case occurs when the block
    // to use is 1 on a row with a variation: both calls below then ask for number 0.
    auto keep = [&](int dsp) {
        if (dsp < 0 || !fx->hasBlock(dsp)) return;
        for (const auto& b : o.Blocks)
            if (b.first == dsp) return;
        o.Blocks.push_back({dsp, fx->readBlockTemplates(dsp)});
    };
    if (row.VariationNoEffect >= 0) keep(0);
    if (blockToUse >= row.FirstBlock && blockToUse <= row.LastBlock)
        keep(row.VariationNoEffect >= 0 && blockToUse == 1 ? 0 : blockToUse);
    return o;
}

// The row is held by reference like the document and the output, so a temporary must not be passed
// for it.
YamahaRestore::YamahaRestore(const ArrangerVoiceEffects& row, bool sixteenParams, SongDocument& doc, IStripEffects* fx,
                             IBrowserOutput& out, SendPacer pacer, YamahaRestoreHooks hooks)
    : m_row(row), m_sixteen(sixteenParams), m_doc(doc), m_fx(fx), m_out(out), m_pace(std::move(pacer)),
      m_hooks(std::move(hooks))
{
}

// Channels are stored from 0 and shown from 1: a stored 3 gives "Ch 4". The name is asked for at
// the moment of the call, so `run` must have written the opening voice back before it labels a
// block.
QString YamahaRestore::partText(int strip) const
{
    const int channel = m_doc.song().MidiData[size_t(strip & 15)].MidiChannel & 0x0F;
    QString t = QStringLiteral("Ch ") + QString::number(channel + 1);
    if (m_hooks.PatchName) t += QStringLiteral(" - ") + m_hooks.PatchName();
    return t;
}

// The caller has checked that the block exists and that FxIndex is not negative. The gaps add up:
// a variation with all sixteen parameters on takes 2 x 50 + 16 x 5 = 180 ms.
void YamahaRestore::restoreBlock(int dsp, const YamahaRestoreOpening& o, int strip, int gapMs)
{
    m_fx->setBlockType(dsp, o.FxIndex);
    m_pace.gap(gapMs);
    m_fx->setBlockPart(dsp, strip);
    m_pace.gap(gapMs);
    m_fx->setBlockLabel(dsp, partText(strip));
    // Only the parameters that were on come back; the exact put-back below
    // gives the others their bytes.
    for (int n = 1; n <= 16; ++n) {
        const int v = o.Params[size_t(n - 1)];
        if (v < 0) continue;
        m_fx->setBlockParameter(dsp, n, v);
        m_pace.gap(kParamGap);
    }
}

bool YamahaRestore::run(const YamahaRestoreOpening& o, int strip, int blockToUse, VoiceEffectFlags& flags,
                        const VoiceEffectGate& gate, bool oldVoice)
{
    strip &= 15;
    PacedBrowserOutput out(m_out, m_pace);
    // 1. The voice: bank select and program as they were, sent or kept.
    const StripSnapshot& was = o.Snapshot;
    // Starts from the strip as it is now and replaces only bank select and program. The
    // controllers the clicks wrote stay until the effect steps deal with them by the flags.
    StripSnapshot voice = StripSnapshot::take(m_doc.song(), strip, nullptr);
    voice.setValue(0, was.controller(0).value());
    voice.setValue(32, was.controller(32).value());
    // A negative program means there was none at opening; the present one then stays in this copy.
    if (was.program().value() >= 0) voice.setProgram(was.program().value());
    const bool live = out.CanSendNow(strip, false);
    NoBrowserOutput written;  // the song only; the three messages follow whole
    voice.apply(m_doc, written, nullptr);
    // Bank select and program go out (or wait for the start) all three,
    // changed or not: the keyboard plays the opening voice whatever it
    // was given since.
    {
        // MIDI applies a bank select only with the next program change, so controllers 0 and 32
        // must leave before the program. On channel index 3 the status bytes are B3, B3 and C3.
        // Values below 0 were not there at opening and are left out.
        const uint8_t ch = uint8_t(out.StripChannel(strip) & 0x0F);
        const int msb = was.controller(0).value(), lsb = was.controller(32).value(), program = was.program().value();
        for (const auto& [c, v] : {std::pair{0, msb}, std::pair{32, lsb}}) {
            if (v < 0) continue;
            if (live) out.Send(strip, uint8_t(0xB0 | ch), uint8_t(c), uint8_t(v));
            else out.KeepController(strip, c, v);
        }
        if (program >= 0) {
            if (live) out.Send(strip, uint8_t(0xC0 | ch), uint8_t(program), 0);
            else out.KeepProgram(strip, program);
        }
    }

    // 2. A kit at opening: its drum editors follow. The effect steps still
    // run: the flags decide what the clicks changed, not the bank.
    const int msb = was.controller(0).value();
    if (isKitBank(msb) && m_hooks.KitRestored)
        m_hooks.KitRestored(m_out.StripChannel(strip) & 0x0F, msb, was.controller(32).value(),
                            was.program().value());

    // 3. The effects, by the flags.
    const bool effects = gate.AutoSysex && gate.DspsEnabled && m_out.StripRoute(strip) == 0 && m_row.Present;
    // With no flag set, or with the effects ruled out by the settings, the route or the row, only
    // the three voice events are put back, in the last branch.
    if (effects && (flags.System || flags.Variation || flags.Insertion || flags.Controllers)) {
        VoiceEffectSteps steps(m_row, m_sixteen, m_doc, m_fx, m_out, m_pace, m_hooks.Active);
        steps.open(strip, blockToUse);
        std::array<int, 7> cc{};
        // The list is read from its third entry on: cc[0] takes kControllers[2] and cc[6] takes
        // kControllers[8]. Reordering that list would send values to the wrong controllers.
        for (size_t i = 0; i < cc.size(); ++i) cc[i] = was.controller(StripSnapshot::kControllers[i + 2]).value();
        std::array<int, 4> eq{};
        for (size_t i = 0; i < eq.size(); ++i) eq[i] = templateByte(was.partEq().Bands[i]);
        steps.restoreControllers(cc, eq);
        flags.Controllers = false;

        const bool variation = m_row.VariationNoEffect >= 0 && m_fx && m_fx->hasBlock(0);
        // Comes before the variation step, which may give the same block its opening effect again.
        // Its part is Off after this, so the test for the strip below fails and the block is not
        // cleared twice.
        if (flags.System && variation) {
            m_fx->setBlockPart(0, kPartOff);
            m_pace.gap(kUndoPartGap);
            m_fx->setBlockLabel(0, QStringLiteral("Off"));
            m_fx->setBlockNoEffect(0);
            m_pace.gap(kReleaseGap);
        }
        // From here on 0 means the variation and a number above 0 an insertion block; `opened` is
        // -1 when no block served the strip.
        const int use = steps.dspOf(blockToUse);
        const int opened = o.Block > 0 ? steps.dspOf(o.Block) : -1;
        if (flags.Variation && variation) {
            // Only a block still serving this strip is cleared; one that has since gone to another
            // part is left alone.
            if (use == 0 && m_fx->blockPart(0) == strip) {
                flags.Variation = false;
                m_fx->setBlockType(0, m_row.VariationNoEffect);
                m_pace.gap(kReleaseGap);
                m_fx->setBlockPart(0, kPartOff);
                m_pace.gap(kReleaseGap);
                m_fx->setBlockLabel(0, QStringLiteral("Off"));
            }
            // Must follow the clearing: restored earlier, the block would serve the strip again
            // and be wiped by it.
            if (opened == 0 && o.FxIndex >= 0) restoreBlock(0, o, strip, kVariationGap);
        }
        if (flags.Insertion && m_fx) {
            // Tested before the clearing, which sets the part to Off, and kept for the branch
            // further down that frees a block not cleared here.
            const bool cleared = use > 0 && m_fx->hasBlock(use) && m_fx->blockPart(use) == strip;
            if (cleared) {
                flags.Insertion = false;
                m_fx->setBlockType(use, m_row.Thru);
                m_pace.gap(kReleaseGap);
                m_fx->setBlockPart(use, kPartOff);
                m_pace.gap(kReleaseGap);
                m_fx->setBlockLabel(use, QStringLiteral("Off"));
            }
            // The restored block need not be the cleared one: with `use` 3 and `opened` 2, block 3
            // goes to Thru and Off while block 2 gets its type, part and parameters back.
            if (opened > 0 && o.FxIndex >= 0) {
                if (m_fx->hasBlock(opened)) restoreBlock(opened, o, strip, kInsertionGap);
            } else if (o.ClearOnCancel && !cleared && use > 0 && m_fx->hasBlock(use)) {
                // No block at opening: the one the clicks used is free again.
                m_fx->setBlockLabel(use, QStringLiteral("Off"));
                m_fx->setBlockThru(use);
                m_fx->setBlockPart(use, kPartOff);
                m_pace.gap(kThruGap);
                flags.Insertion = false;
            }
        }
        // Every event and template the snapshot holds, byte for byte. The
        // active strip's sliders edit when their turn in the queue comes, so
        // there the put-back takes its turn behind them.
        auto putBack = [doc = &m_doc, fx = m_fx, was, blocks = o.Blocks,
                        committed = m_hooks.VoiceCommitted](IBrowserOutput& to) {
            // The snapshot, the block images and the hook are copies, so the opening record may be
            // gone when a waiting put-back runs.
            if (committed && committed()) was.withVoiceNow(doc->song()).restore(*doc, to, fx);
            else was.restore(*doc, to, fx);
            if (fx)
                for (const auto& [dsp, images] : blocks) fx->applyBlockTemplates(dsp, images);
        };
        // The waiting put-back writes to the plain output, since it already has its turn in the
        // queue and `out` no longer exists by then.
        if (m_hooks.Active.ActiveStrip && m_hooks.Active.ActiveStrip() == strip) {
            IBrowserOutput* direct = &m_out;
            m_pace.send([putBack, direct] { putBack(*direct); });
        } else {
            // The song is written at once here, while the messages still go through the pacer and
            // leave behind those of the steps.
            putBack(out);
        }
    } else {
        putBackVoice(m_doc, was);
    }

    if (m_hooks.ListEditorRefresh) m_hooks.ListEditorRefresh();
    // Queued so that the note sounds after the bank select, program and effect messages. Cancel
    // plays none.
    if (oldVoice && live && m_hooks.Preview) m_pace.send(m_hooks.Preview);
    return live;
}

void YamahaRestore::confirm(int strip, int blockToUse, const VoiceEffectFlags& flags, const VoiceEffectGate& gate)
{
    strip &= 15;
    if (!m_fx || !m_row.Present || !gate.AutoSysex || !gate.DspsEnabled || m_out.StripRoute(strip) != 0) return;
    VoiceEffectSteps steps(m_row, m_sixteen, m_doc, m_fx, m_out, m_pace);
    // On these rows the insertion flag alone decides, and the block to use may be the variation,
    // hence `use >= 0`. On the others the variation answers to its own flag, and the insertion
    // test needs `use > 0` to leave it out.
    if (m_row.OkOnInsertionFlag) {
        const int use = steps.dspOf(blockToUse);
        if (flags.Insertion && use >= 0 && m_fx->hasBlock(use) && m_fx->blockPart(use) == strip)
            m_fx->setBlockLabel(use, partText(strip));
        return;
    }
    // Each block on its own flag.
    if (flags.Variation && m_row.VariationNoEffect >= 0 && m_fx->hasBlock(0) && m_fx->blockPart(0) == strip)
        m_fx->setBlockLabel(0, partText(strip));
    const int use = steps.dspOf(blockToUse);
    if (flags.Insertion && use > 0 && m_fx->hasBlock(use) && m_fx->blockPart(use) == strip)
        m_fx->setBlockLabel(use, partText(strip));
}

// Any one of the three values is enough: 0/112/4 at opening and 0/112/5 confirmed gives true. With
// all three equal the earlier flag is returned unchanged.
bool confirmRaisesUnsaved(bool unsaved, const StripSnapshot& opening, int msb, int lsb, int program)
{
    return unsaved || opening.controller(0).value() != msb || opening.controller(32).value() != lsb ||
           opening.program().value() != program;
}

}  // namespace vlx
