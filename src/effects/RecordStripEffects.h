#pragma once
// The strip effects of one model over its effect-block records: every read
// is of the templates the records point at; a block is written through its
// one controller (BlockController of the records), so that its window and
// button show the change from the block's effectsChanged; only what differs
// is written, and sent once through the effect output.
#include "effects/IStripEffects.h"

#include <QList>

#include <vector>

namespace vlx {

class BlockController;
class IEffectOutput;
class SongDocument;
class TemplateEdit;
struct EffectModelDescriptor;
struct ModelEffectRecords;
struct MotifInsertState;
struct TypMidiEvent;

class RecordStripEffects final : public IStripEffects {
public:
    // `out` null: nothing is sent. `rack`: a Motif rack's part insertion
    // state (EffectState::motifRack), for chooseMotifVoice.
    RecordStripEffects(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d, IEffectOutput* out,
                       MotifInsertState* rack = nullptr);

    int blockServing(int strip) const override;
    int freeInsertion() const override;
    EffectBlockImage readBlock(int dsp) const override;
    int applyBlock(const EffectBlockImage& image) override;
    PartEqImage readPartEq(int strip) const override;
    int applyPartEq(int strip, const PartEqImage& image) override;

    bool hasBlock(int dsp) const override;
    int blockPart(int dsp) const override;
    int blockChannel(int dsp) const override;
    int blockType(int dsp) const override;
    int blockOfNotice(const EffectBlockRef& block) const override;
    void setBlockType(int dsp, int row) override;
    void setBlockPart(int dsp, int part) override;
    void setBlockNoEffect(int dsp) override;
    void setBlockThru(int dsp) override;
    bool setBlockParameter(int dsp, int n, int value) override;
    // The block controller's label: the text given, else its part's ("Ch n", "Off", "System").
    void setBlockLabel(int dsp, const QString& text) override;
    QString blockLabel(int dsp) const override;
    int setPartEq(int strip, const std::array<int, 4>& values) override;
    std::vector<TemplateImage> readBlockTemplates(int dsp) const override;
    int applyBlockTemplates(int dsp, const std::vector<TemplateImage>& images) override;
    bool chooseMotifVoice(int part, const MotifVoiceChoice& voice) override;

private:
    // The block's one controller; null when the model has no such block.
    BlockController* controllerOf(int dsp) const;
    // The template slots of block `dsp` in the records' order; empty without the block.
    std::vector<TypMidiEvent**> slotsOf(int dsp) const;
    bool isInsertion(int dsp) const;
    int partByteOf(int dsp) const;
    // Writes `image` into `tmpl` through the block's edit when they differ;
    // its message then joins `send`, switched off only with `sendOff`.
    bool write(TemplateEdit& edit, TypMidiEvent* tmpl, const TemplateImage& image, QList<QByteArray>& send,
               bool sendOff = true);
    // The messages through the effect output; how many went out live.
    int sendAll(const QList<QByteArray>& send);

    SongDocument& m_doc;
    ModelEffectRecords& m_rec;
    const EffectModelDescriptor& m_d;
    IEffectOutput* m_out;
    MotifInsertState* m_rack;
};

}  // namespace vlx
