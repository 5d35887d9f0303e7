#include "sounds/browser/VoiceEffectSteps.h"

#include "core/EventSwitch.h"
#include "core/SongDocument.h"
#include "effects/IStripEffects.h"
#include "sounds/browser/BrowserOutput.h"

#include <algorithm>

namespace vlx {

namespace {

constexpr std::array<int, 6> kSoundControllers = {71, 72, 73, 74, 91, 93};
// What a voice without effect data gives the strip.
constexpr std::array<int, 6> kNeutral = {64, 64, 64, 64, 28, 0};

// The keyboard's pacing between the messages of one click.
constexpr int kTypeGap = 50;     // after a type or a part that brings a voice's block
constexpr int kReleaseGap = 20;  // after each step of a release or of the system switch
constexpr int kSliderGap = 10;   // after a slider, a part EQ value, the last parameter
constexpr int kParamGap = 3;     // after each of sixteen parameters
constexpr int kUndoPartGap = 10; // after the variation's part goes Off again

}  // namespace

VoiceEffectSteps::VoiceEffectSteps(const ArrangerVoiceEffects& row, bool sixteenParams, SongDocument& doc,
                                   IStripEffects* fx, IBrowserOutput& out, SendPacer pacer, VoiceEffectHooks hooks)
    : m_row(row), m_sixteen(sixteenParams), m_doc(doc), m_fx(fx), m_out(out), m_pace(std::move(pacer)), m_hooks(std::move(hooks))
{
}

void VoiceEffectSteps::open(int strip, int blockToUse)
{
    m_strip = strip & 15;
    m_block = blockToUse;
    m_flags = {};
}

int VoiceEffectSteps::dspOf(int block) const
{
    if (!m_row.Present || block < m_row.FirstBlock || block > m_row.LastBlock) return -1;
    if (m_row.VariationNoEffect >= 0 && block == 1) return 0;
    return block;
}

bool VoiceEffectSteps::gateOpen(const VoiceEffectGate& gate, bool withData) const
{
    if (!m_row.Present || !gate.Box || !gate.AutoSysex || !gate.DspsEnabled) return false;
    if (m_out.StripRoute(m_strip) != 0) return false;
    return !(withData && m_row.BlockGate && dspOf(m_block) < 0);
}

QString VoiceEffectSteps::channelLabel() const
{
    const int channel = m_doc.song().MidiData[size_t(m_strip)].MidiChannel & 0x0F;
    return QStringLiteral("Ch ") + QString::number(channel + 1);
}

bool VoiceEffectSteps::click(const VoiceEffectGate& gate, const YamahaVoiceData* data, bool kit, bool hit, bool legacy)
{
    if (!gateOpen(gate, data != nullptr)) return false;
    if (data)
        applyVoice(*data, kit, legacy);
    else
        applyNeutral(hit);
    return true;
}

bool VoiceEffectSteps::isActive() const { return m_hooks.ActiveStrip && m_hooks.ActiveStrip() == m_strip; }

void VoiceEffectSteps::undoSystem()
{
    if (m_fx && m_fx->hasBlock(0)) {
        m_fx->setBlockPart(0, kPartOff);
        m_pace.gap(kUndoPartGap);
        m_fx->setBlockLabel(0, QStringLiteral("Off"));
        m_fx->setBlockNoEffect(0);
        m_pace.gap(kReleaseGap);
    }
    m_flags.System = false;
}

void VoiceEffectSteps::applyVoice(const YamahaVoiceData& v, bool kit, bool legacy)
{
    // A variation block an earlier voice put on the system effect goes back
    // to Off and "No Effect" first, whatever block this voice uses.
    if (m_row.VariationNoEffect >= 0 && m_flags.System) undoSystem();
    const int dsp = dspOf(m_block);
    if (dsp < 0) return;
    // The flag names the block used. Where the model's OK reads the
    // insertion flag for every block, a Legacy voice sets that flag in the
    // variation block too, so that OK names the block it went into.
    (dsp == 0 ? m_flags.Variation : m_flags.Insertion) = true;
    if (legacy && m_row.LegacyMarksInsertion) m_flags.Insertion = true;
    if (m_fx && m_fx->hasBlock(dsp)) blockSteps(dsp, v, kit);
    controllers({v.Ctrl71, v.Ctrl72, v.Ctrl73, v.Ctrl74, v.Ctrl91, v.Ctrl93}, 0,
                {v.BassFreq, v.BassGain, v.TrebleFreq, v.TrebleGain}, 0);
}

void VoiceEffectSteps::blockSteps(int dsp, const YamahaVoiceData& v, bool kit)
{
    const QString label = channelLabel();
    m_fx->setBlockType(dsp, v.Type);
    m_pace.gap(kTypeGap);
    if (!m_row.LabelLast || kit) {
        m_fx->setBlockLabel(dsp, label);
        m_fx->setBlockPart(dsp, m_strip);
        m_pace.gap(kTypeGap);
        parameters(dsp, v);
    } else if (m_row.ThruReleases && v.Type == m_row.Thru) {
        // A "Through" voice frees the block (a kit keeps it above).
        m_fx->setBlockPart(dsp, kPartOff);
        m_pace.gap(kTypeGap);
        m_fx->setBlockLabel(dsp, m_row.ReleasedLabel.isEmpty() ? label : m_row.ReleasedLabel);
    } else {
        m_fx->setBlockPart(dsp, m_strip);
        m_pace.gap(kTypeGap);
        parameters(dsp, v);
        m_fx->setBlockLabel(dsp, label);
    }
}

void VoiceEffectSteps::parameters(int dsp, const YamahaVoiceData& v)
{
    // A parameter without a value (-1) is left as the type put it.
    if (m_sixteen && v.Params[0] >= 0) {
        for (int n = 1; n <= 16; ++n) {
            const int value = v.Params[size_t(n - 1)];
            if (value < 0) continue;
            m_fx->setBlockParameter(dsp, n, value);
            m_pace.gap(kParamGap);
        }
    } else if (v.Params[9] >= 0) {
        m_fx->setBlockParameter(dsp, 10, v.Params[9]);
    }
    m_pace.gap(kSliderGap);
}

void VoiceEffectSteps::applyNeutral(bool hit)
{
    const int dsp = dspOf(m_block);
    const bool variation = m_row.VariationNoEffect >= 0 && m_fx && m_fx->hasBlock(0);
    // The block that served the strip lets it go.
    if (dsp == 0 && variation && m_fx->blockPart(0) == m_strip) {
        m_flags.Variation = true;
        m_fx->setBlockType(0, m_row.VariationNoEffect);
        m_pace.gap(kReleaseGap);
        m_fx->setBlockPart(0, kPartOff);
        m_pace.gap(kReleaseGap);
        m_fx->setBlockLabel(0, QStringLiteral("Off"));
    } else if (dsp > 0 && m_fx && m_fx->hasBlock(dsp) && m_fx->blockPart(dsp) == m_strip) {
        m_flags.Insertion = true;
        m_fx->setBlockType(dsp, m_row.Thru);
        m_pace.gap(kReleaseGap);
        m_fx->setBlockPart(dsp, kPartOff);
        m_pace.gap(kReleaseGap);
        m_fx->setBlockLabel(dsp, QStringLiteral("Off"));
    }
    // A variation block that serves nobody becomes the system effect, which
    // the strip reaches through its variation send.
    if (variation) {
        if (m_fx->blockPart(0) == kPartOff) {
            m_flags.System = true;
            m_fx->setBlockPart(0, kPartSystem);
            m_pace.gap(kReleaseGap);
            m_fx->setBlockLabel(0, QStringLiteral("System"));
            m_fx->setBlockType(0, m_row.SystemType);
            m_pace.gap(kReleaseGap);
        }
        if (m_fx->blockPart(0) == kPartSystem && m_fx->blockType(0) == m_row.SystemType) {
            if (isActive())
                activeEdit(kVariationSend, kSystemSend, kSliderGap);
            else
                writeController(kVariationSend, kSystemSend);
        }
    }
    // Another strip's keyboard gets the variation send the strip holds: the
    // system effect's send where the step above gave it one, else its own
    // value. A send the strip does not show would stay on the keyboard
    // unseen, and differently from the active strip, which keeps its value.
    const uint8_t held = m_doc.song().MidiData[size_t(m_strip)].CtrlArray[kVariationSend].CtrlValue;
    controllers(kNeutral, -1, hit ? m_row.HitNeutral : m_row.Neutral, held <= 127 ? held : -1);
}

void VoiceEffectSteps::activeEdit(int c, int v, int pauseMs)
{
    // The slider's own rule decides when its turn comes: a value it shows
    // already sends nothing.
    VoiceEffectHooks hooks = m_hooks;
    m_pace.send([hooks, c, v] {
        if (hooks.Shown && hooks.Shown(c) == v) return;
        if (hooks.Edit) hooks.Edit(c, v);
    });
    m_pace.gap(pauseMs);
}

void VoiceEffectSteps::writeController(int c, int v)
{
    SongEdit edit(m_doc, SongEdit::Values);
    TCtrlEntry& e = m_doc.song().MidiData[size_t(m_strip)].CtrlArray[size_t(c)];
    e.CtrlValue = uint8_t(v);
    if (!e.CtrlEvent) return;
    e.CtrlEvent->Value[1] = uint8_t(v);
    // A switched-off stand-in carries the voice's value from now on, as the
    // active strip's slider makes it: the saved song keeps what the keyboard heard.
    if (e.CtrlEvent->DLength == 0) SetChannelEventOn(e.CtrlEvent, true, 0);
}

void VoiceEffectSteps::controllers(const std::array<int, 6>& values, int cc94, const std::array<int, 4>& eq,
                                   int otherCc94, int cc94Gap)
{
    m_flags.Controllers = true;
    if (isActive()) {
        for (size_t i = 0; i < kSoundControllers.size(); ++i)
            if (values[i] >= 0) activeEdit(kSoundControllers[i], values[i], kSliderGap);
        if (cc94 >= 0) activeEdit(kVariationSend, cc94, cc94Gap);
        // The part EQ as its window's four sliders would take it, one value
        // at a time; a window never made leaves the part EQ as it is.
        if (m_fx && m_hooks.PartEqWindow && m_hooks.PartEqWindow()) {
            std::array<int, 4> now = eq;
            const PartEqImage shown = m_fx->readPartEq(m_strip);
            for (size_t i = 0; i < now.size(); ++i) {
                const TemplateImage& t = shown.Bands[i];
                if (t.Present && t.Message.size() > 6) now[i] = uint8_t(t.Message[6]);
            }
            for (size_t i = 0; i < now.size(); ++i) {
                if (eq[i] < 0) continue;
                now[i] = eq[i];
                m_fx->setPartEq(m_strip, now);
                m_pace.gap(kSliderGap);
            }
        }
        return;
    }
    for (size_t i = 0; i < kSoundControllers.size(); ++i)
        if (values[i] >= 0) writeController(kSoundControllers[i], values[i]);
    if (cc94 >= 0) writeController(kVariationSend, cc94);
    // Heard now one after the other, or kept for the next start.
    const bool live = m_out.CanSendNow(m_strip, false);
    const uint8_t status = uint8_t(0xB0 | (m_out.StripChannel(m_strip) & 0x0F));
    std::array<std::pair<int, int>, 7> all{};
    for (size_t i = 0; i < kSoundControllers.size(); ++i) all[i] = {kSoundControllers[i], values[i]};
    all[6] = {kVariationSend, otherCc94};
    IBrowserOutput* out = &m_out;
    const int strip = m_strip;
    for (const auto& [c, v] : all) {
        if (v < 0) continue;
        if (live)
            m_pace.send([out, strip, status, c = c, v = v] { out->Send(strip, status, uint8_t(c), uint8_t(v)); });
        else
            m_out.KeepController(m_strip, c, v);
    }
    // The part EQ's messages follow through the spaced effect output; while
    // nothing is live they stay in the song only.
    if (m_fx) {
        std::array<int, 4> put = eq;
        const PartEqImage shown = m_fx->readPartEq(m_strip);
        for (size_t i = 0; i < put.size(); ++i) {
            const TemplateImage& t = shown.Bands[i];
            if (put[i] < 0 && t.Present && t.Message.size() > 6) put[i] = uint8_t(t.Message[6]);
        }
        if (std::find(put.begin(), put.end(), -1) == put.end()) m_fx->setPartEq(m_strip, put);
    }
}

void VoiceEffectSteps::restoreControllers(const std::array<int, 7>& values, const std::array<int, 4>& eq)
{
    controllers({values[0], values[1], values[2], values[3], values[4], values[5]}, values[6], eq, values[6], kSliderGap);
}

bool VoiceEffectSteps::takeOffer(int dsp, int part)
{
    // A block is taken also while its records are empty (an editor put back
    // to "Through" before the next song's effect track is built): the
    // binding names the block, its templates are read when a voice comes.
    if (m_block != 0 || !m_fx || dsp <= 0 || dspOf(dsp) != dsp) return false;
    if (part != -1 && part != kPartOff && part != m_strip) return false;
    m_block = dsp;
    return true;
}

}  // namespace vlx
