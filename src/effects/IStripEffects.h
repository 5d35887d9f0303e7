#pragma once
// What a sound browser needs of the effect blocks for a strip's voice: the
// insertion block serving the strip, a free one, a block's type, part and
// parameters and the strip's part EQ, read and written as the templates of
// the model's effect track hold them. The sound side knows the effects only
// through this interface; the effect side implements it over its block
// state, writing through the one template rule and sending through the one
// live-output rule.
#include <QByteArray>

#include <array>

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
};

}  // namespace vlx
