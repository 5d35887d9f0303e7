#pragma once
// What a sound browser needs of the effect blocks for a strip's voice: the
// insertion block serving the strip, a free one, a block's type, part and
// parameters and the strip's part EQ, read and written as the templates of
// the model's effect track hold them. The sound side knows the effects only
// through this interface; the effect side implements it over its block
// state, writing through the one template rule and sending through the one
// live-output rule.
#include "core/EffectBlockRef.h"
#include "effects/MotifVoiceInsertion.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace vlx {

// One template of the effect track as it stands: whether the block has it,
// on or off, and its message (after F0, through F7).
struct TemplateImage {
    bool Present = false;
    bool On = false;
    QByteArray Message;
    bool operator==(const TemplateImage&) const = default;
};

// An insertion block: its type, its part and its sixteen parameters.
struct EffectBlockImage {
    int Dsp = 0;  // the block number; 0: no block
    TemplateImage Type;
    TemplateImage Part;
    std::array<TemplateImage, 16> Parameters;
    // The type bytes (-1 where the block has no type template); the part
    // byte (-1 when its template is off).
    int typeMsb() const;
    int typeLsb() const;
    int partByte() const;
    bool operator==(const EffectBlockImage&) const = default;
};

// A strip's part EQ: bass frequency and gain, treble frequency and gain.
struct PartEqImage {
    std::array<TemplateImage, 4> Bands;
    bool operator==(const PartEqImage&) const = default;
};

class IStripEffects {
public:
    virtual ~IStripEffects() = default;
    // The insertion block whose part is strip `strip`'s channel; 0 when none.
    virtual int blockServing(int strip) const = 0;
    // An insertion block serving no strip and no microphone; 0 when none.
    virtual int freeInsertion() const = 0;
    virtual EffectBlockImage readBlock(int dsp) const = 0;
    // Writes the image into its block (image.Dsp); returns the messages sent live.
    virtual int applyBlock(const EffectBlockImage& image) = 0;
    virtual PartEqImage readPartEq(int strip) const = 0;
    virtual int applyPartEq(int strip, const PartEqImage& image) = 0;

    // ---- One block's controller as a browser drives it step by step ------
    // `dsp` 0 is the variation block, else the insertion block number. A
    // block that is not part of the built effect track does nothing.
    virtual bool hasBlock(int /*dsp*/) const { return false; }
    // The part as the block's menu shows it (0..15 the strip, 127 Off, 128
    // System); -1 without the block.
    virtual int blockPart(int /*dsp*/) const { return -1; }
    // The MIDI channel the block serves as its part byte last said (0..15,
    // 127 Off): choosing System in the menu keeps the channel before, a song
    // read with a system connection gives 128; -1 without the block.
    virtual int blockChannel(int /*dsp*/) const { return -1; }
    // The row of the block's type in its type table; -1 without the block.
    virtual int blockType(int /*dsp*/) const { return -1; }
    // The block a document notice effectsChanged is about, in
    // the numbering above; -1 for another model's notice or a block that is
    // neither the variation nor an insertion block of these blocks.
    virtual int blockOfNotice(const EffectBlockRef& /*block*/) const { return -1; }
    // The block's controller calls: a type row, the part (strip, 127, 128),
    // "No Effect", one parameter by its slider's rule (nothing when it shows
    // the value already), the part label the editor and the panel button show.
    virtual void setBlockType(int /*dsp*/, int /*row*/) {}
    virtual void setBlockPart(int /*dsp*/, int /*part*/) {}
    virtual void setBlockNoEffect(int /*dsp*/) {}
    // The insertion block's "Through" command (type off at its default, parameters off).
    virtual void setBlockThru(int /*dsp*/) {}
    virtual bool setBlockParameter(int /*dsp*/, int /*n*/, int /*value*/) { return false; }
    virtual void setBlockLabel(int /*dsp*/, const QString& /*text*/) {}
    virtual QString blockLabel(int /*dsp*/) const { return {}; }
    // The part EQ of the strip's channel through the part EQ controller
    // (bass frequency, bass gain, treble frequency, treble gain): each
    // template on unless at its default, and sent live, whether the part is
    // the one the part EQ window shows or another. Returns the messages sent.
    virtual int setPartEq(int /*strip*/, const std::array<int, 4>& /*values*/) { return 0; }
    // Every template of block `dsp` (0: the variation) in the records'
    // order, to give a block back byte for byte; writing them back sends
    // what changed and returns how many messages went out live.
    virtual std::vector<TemplateImage> readBlockTemplates(int /*dsp*/) const { return {}; }
    virtual int applyBlockTemplates(int /*dsp*/, const std::vector<TemplateImage>& /*images*/) { return 0; }

    // ---- A Motif rack's part --------------------------------------------------
    // A voice chosen for part `part` (0..15) brings its insertion setting
    // into the part (see ChooseMotifPartVoice); nothing is sent. False when
    // the model has no such rack or its effect track is not built.
    virtual bool chooseMotifVoice(int /*part*/, const MotifVoiceChoice& /*voice*/) { return false; }
};

}  // namespace vlx
