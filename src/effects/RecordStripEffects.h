#pragma once
// The strip effects of one model over its effect-block records: every read
// is of the templates the records point at; a block is written through its
// one controller (BlockController of the records), so that its window and
// button show the change from the block's effectsChanged; only what differs
// is written, and sent once through the effect output.
#include "effects/IStripEffects.h"

#include <QList>

namespace vlx {

class IEffectOutput;
class SongDocument;
class TemplateEdit;
struct EffectModelDescriptor;
struct ModelEffectRecords;
struct TypMidiEvent;

class RecordStripEffects final : public IStripEffects {
public:
    // `out` null: nothing is sent.
    RecordStripEffects(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d, IEffectOutput* out);

    int blockServing(int strip) const override;
    int freeInsertion() const override;
    EffectBlockImage readBlock(int dsp) const override;
    int applyBlock(const EffectBlockImage& image) override;
    PartEqImage readPartEq(int strip) const override;
    int applyPartEq(int strip, const PartEqImage& image) override;

private:
    bool isInsertion(int dsp) const;
    int partByteOf(int dsp) const;
    // Writes `image` into `tmpl` when they differ (through the block's edit
    // where there is one); its message then joins `send`.
    bool write(TemplateEdit* edit, TypMidiEvent* tmpl, const TemplateImage& image, QList<QByteArray>& send);
    // The messages through the effect output; how many went out live.
    int sendAll(const QList<QByteArray>& send);

    SongDocument& m_doc;
    ModelEffectRecords& m_rec;
    const EffectModelDescriptor& m_d;
    IEffectOutput* m_out;
};

}  // namespace vlx
