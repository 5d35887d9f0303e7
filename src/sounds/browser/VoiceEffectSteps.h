#pragma once
// The effect half of a voice click in the Yamaha arranger browsers, with
// the effect box ticked: a voice with effect data puts its type, part and
// parameters into the strip's block to use and brings its sound
// controllers and part EQ; a voice without data releases the block that
// served the strip, puts a free variation block on the system type and
// gives the strip neutral controllers and part EQ. One set of steps for
// every model, told apart only by the model's row (ArrangerVoiceEffects).
//
// The blocks are reached only through IStripEffects. The song is written at
// once; the sends leave through the browser's send queue, spaced as the
// keyboard needs them (50 ms after a type or a part, 20 ms in the release
// steps, 10 ms after a slider, 3 ms after one of sixteen parameters).
// Which blocks a click changed is kept in the flags, for Cancel.
#include "effects/EffectOutput.h"
#include "sounds/YamahaArranger.h"
#include "sounds/YamahaVoiceData.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace vlx {

class IBrowserOutput;
class IStripEffects;
class SongDocument;

// The browser's send queue as the steps use it: `Send` runs its message
// after every send queued before it (at once behind an idle queue), `Gap`
// makes the next one wait so many milliseconds more. Unset: at once.
struct SendPacer {
    std::function<void(std::function<void()> send)> Send;
    std::function<void(int ms)> Gap;
    void send(std::function<void()> fn) const
    {
        if (Send) Send(std::move(fn));
        else fn();
    }
    void gap(int ms) const
    {
        if (Gap && ms > 0) Gap(ms);
    }
};

// The effect output of the blocks' controllers while a browser drives
// them: each message takes its place in the queue; the real output decides
// when it leaves whether it is live.
class PacedEffectOutput final : public IEffectOutput {
public:
    PacedEffectOutput(IEffectOutput& inner, SendPacer pacer) : m_inner(inner), m_pacer(std::move(pacer)) {}
    bool SendSysexLive(const QByteArray& body) override
    {
        IEffectOutput* inner = &m_inner;
        m_pacer.send([inner, body] { inner->SendSysexLive(body); });
        return true;
    }

private:
    IEffectOutput& m_inner;
    SendPacer m_pacer;
};

// What the clicks of one opening changed.
struct VoiceEffectFlags {
    bool Variation = false;    // the variation block (block 1 where it is the variation)
    bool Insertion = false;    // the insertion block to use
    bool System = false;       // the variation block was put on the system type for a voice without data
    bool Controllers = false;  // the strip's controllers and part EQ were written
    bool operator==(const VoiceEffectFlags&) const = default;
};

// The main window's settings the effect steps depend on.
struct VoiceEffectGate {
    bool Box = false;          // the browser's effect box is ticked (whether it is enabled does not count)
    bool AutoSysex = false;
    bool DspsEnabled = false;  // effect editing of the Yamaha blocks
};

// How the steps reach the mixer's active strip: the controller panel's
// edit (the controller edit rule of the mixer), given by the program.
struct VoiceEffectHooks {
    std::function<int()> ActiveStrip;            // -1: none
    std::function<int(int controller)> Shown;    // the value the panel's slider shows
    std::function<void(int controller, int value)> Edit;  // the slider's edit of the active strip
    // Whether the model's part EQ window has been made (once made it stays).
    // The active strip's part EQ changes only through that window's sliders:
    // without it (unset, or false) the strip keeps its part EQ.
    std::function<bool()> PartEqWindow;
};

class VoiceEffectSteps {
public:
    static constexpr int kPartOff = 127;
    static constexpr int kPartSystem = 128;
    static constexpr int kVariationSend = 94;
    static constexpr int kSystemSend = 20;  // the variation send of a strip on the system effect

    // `sixteenParams`: a voice's data may set parameters 1 to 16 (else parameter 10 only).
    VoiceEffectSteps(const ArrangerVoiceEffects& row, bool sixteenParams, SongDocument& doc, IStripEffects* fx,
                     IBrowserOutput& out, SendPacer pacer, VoiceEffectHooks hooks = {});

    // A new opening for `strip`: its block to use (0: none) and cleared flags.
    void open(int strip, int blockToUse);
    // A click: the gate, then the voice's data (null: a voice without data).
    // `kit`: the block steps of a kit, which a search hit takes too. `hit`:
    // the voice is a search hit, whose neutral part EQ may be the row's own.
    // `legacy`: the voice is of the Legacy group.
    // False when the gate was closed and nothing was done.
    bool click(const VoiceEffectGate& gate, const YamahaVoiceData* data, bool kit = false, bool hit = false,
               bool legacy = false);
    int strip() const { return m_strip; }
    int blockToUse() const { return m_block; }
    VoiceEffectFlags& flags() { return m_flags; }
    const VoiceEffectFlags& flags() const { return m_flags; }

    // Whether a click's effect steps run: the gate's three settings, the
    // strip on the main output, and for a voice with data, where the row
    // asks it, a block to use.
    bool gateOpen(const VoiceEffectGate& gate, bool withData) const;
    // A voice (or a kit) with effect data: its type, parameters,
    // controllers and part EQ.
    void applyVoice(const YamahaVoiceData& v, bool kit = false, bool legacy = false);
    // A voice without effect data: release, system type, neutral values
    // (those of a search hit for `hit`).
    void applyNeutral(bool hit = false);

    // While no block is to use: insertion block `dsp` offered by its editor
    // becomes it when the editor set it through (`part` -1) or gave it the
    // part Off or this strip. True when it did (the box may be enabled).
    bool takeOffer(int dsp, int part);

    // The strip's controllers 71..74, 91, 93, 94 and part EQ given back (a
    // restore): the active strip through its sliders, another written, sent
    // or kept. A value of -1 is left alone.
    void restoreControllers(const std::array<int, 7>& values, const std::array<int, 4>& eq);

    // The IStripEffects block of browser block number `block`: 0 for the
    // variation block, the insertion block's number, -1 for none.
    int dspOf(int block) const;
    QString channelLabel() const;

private:
    bool isActive() const;
    void blockSteps(int dsp, const YamahaVoiceData& v, bool kit);
    void parameters(int dsp, const YamahaVoiceData& v);
    void undoSystem();
    // The controllers (71..74, 91, 93 and, where `cc94` >= 0, 94) and the
    // part EQ; another strip sends (or keeps) `otherCc94` for 94, the value
    // its strip holds then. Values of -1 are left alone.
    // `cc94Gap`: the pause after the active strip's variation-send slider
    // (a restore paces all seven sliders alike; a choice sets it last, unpaced).
    void controllers(const std::array<int, 6>& values, int cc94, const std::array<int, 4>& eq, int otherCc94,
                     int cc94Gap = 0);
    void activeEdit(int c, int v, int pauseMs);
    void writeController(int c, int v);

    const ArrangerVoiceEffects& m_row;
    bool m_sixteen;
    SongDocument& m_doc;
    IStripEffects* m_fx;
    IBrowserOutput& m_out;
    SendPacer m_pace;
    VoiceEffectHooks m_hooks;
    int m_strip = 0;
    int m_block = 0;
    VoiceEffectFlags m_flags;
};

}  // namespace vlx
