// The names and template layouts of the blocks a BlockController serves:
// what smftool, the settings store and the windows call a block, and where a
// block's messages keep their address and data bytes.
#include "effects/BlockController.h"

#include "effects/EffectModels.h"

namespace vlx {

// Picks the record kind under which a model's block is looked up. Frame may be null, and such a
// model takes the general mapping. A Motif variation also falls through to it, as the special
// cases leave it out.
EffectRecordKind EffectBlockRecordKind(EffectBlockId b, const EffectModelDescriptor& d)
{
    // The Motif models keep their chorus and reverb in records of their own.
    if (d.Frame && d.Frame->Family == QLatin1String("Motif")) {
        if (b == EffectBlockId::Chorus) return EffectRecordKind::MotifChorus;
        if (b == EffectBlockId::Reverb) return EffectRecordKind::MotifReverb;
        if (b == EffectBlockId::MasterEffect) return EffectRecordKind::MotifMasterFX;
        if (b == EffectBlockId::Insertion) return EffectRecordKind::MotifInsertion;
    }
    switch (b) {
    case EffectBlockId::Chorus: return EffectRecordKind::Chorus;
    case EffectBlockId::Reverb: return EffectRecordKind::Reverb;
    case EffectBlockId::Variation: return EffectRecordKind::Variation;
    case EffectBlockId::Insertion: return EffectRecordKind::Insertion;
    case EffectBlockId::MasterEffect: return EffectRecordKind::MotifMasterFX;
    case EffectBlockId::MasterEq:
    case EffectBlockId::MultiPart:
    case EffectBlockId::VocalHarmony:
    case EffectBlockId::VocalEffect:
    case EffectBlockId::SongInsertion:
    case EffectBlockId::SongPartEq: break;  // no block controller serves these
    }
    // Kinds outside the five above come back as Chorus, which a caller cannot tell from a real
    // chorus block, so the kind has to be checked beforehand.
    return EffectRecordKind::Chorus;
}

// Variation and insertion share the reverb's name through the default case, and so would any kind
// added to the enum later.
QString EffectSlotValueName(EffectBlockId b)
{
    switch (b) {
    case EffectBlockId::Chorus: return QStringLiteral("ChorusUserData");
    case EffectBlockId::MasterEffect: return QStringLiteral("MasterFXUserData");
    default: return QStringLiteral("ReverbUserData");
    }
}

// The kinds a BlockController serves.
static bool controllerBlock(EffectBlockId b)
{
    return b == EffectBlockId::Chorus || b == EffectBlockId::Reverb || b == EffectBlockId::Variation ||
           b == EffectBlockId::Insertion || b == EffectBlockId::MasterEffect;
}

QString EffectBlockName(EffectBlockId b) { return controllerBlock(b) ? EffectBlockIdName(b) : QString(); }

// This form has no way to return an insertion number, so it refuses insertion blocks altogether;
// the form with `dsp` accepts them. `b` changes only on success.
bool EffectBlockByName(const QString& name, EffectBlockId& b)
{
    EffectBlockId k = EffectBlockId::Chorus;
    int dsp = 0;
    if (name == QLatin1String("insertion") || !EffectBlockFromName(name, k, dsp) || !controllerBlock(k) ||
        k == EffectBlockId::Insertion)
        return false;
    b = k;
    return true;
}

// The first block that matches both record kind and index decides. Without a match the result is a
// default-constructed layout, as it is for an unknown model code in the overload below.
TemplateLayout EffectRecordLayout(const EffectModelDescriptor& d, EffectRecordKind kind, int index)
{
    for (const EffectBlockInstance& b : d.Blocks)
        if (b.Kind->Record == kind && b.RecordIndex == index) return TemplateLayout::ofHead(b.Head);
    return {};
}

TemplateLayout EffectRecordLayout(int code, EffectRecordKind kind, int index)
{
    const EffectModelDescriptor* d = EffectDescriptor(code);
    return d ? EffectRecordLayout(*d, kind, index) : TemplateLayout{};
}

TemplateLayout EffectBlockLayout(const EffectModelDescriptor& d, EffectBlockId block, int dsp)
{
    // Only insertion blocks are told apart by number: insertion with dsp 3 looks for record index
    // 3, while reverb with dsp 3 still looks for 0.
    return EffectRecordLayout(d, EffectBlockRecordKind(block, d), block == EffectBlockId::Insertion ? dsp : 0);
}

QString BlockFixedControlText(const EffectModelDescriptor& d, EffectBlockId block, int n, int value, QChar decimalPoint)
{
    for (const EffectBlockInstance& b : d.Blocks) {
        // The record index is not compared, so the first block of a kind answers for all its
        // instances. Their controls belong to the kind.
        if (b.Kind->Record != EffectBlockRecordKind(block, d)) continue;
        const BlockControlRow* row = b.Kind->Controls.find(n);
        if (!row) return QString();
        const EffectCatalogueView* view = TheEffectCatalogue(d.Row->Prefix).findView(d.Row->Prefix, EffectBlockName(block));
        return BlockControlText(*row, value, view, decimalPoint);
    }
    return QString();
}

bool IsControllerBlock(const EffectBlockRef& block)
{
    // The index range 0 to 16 binds insertion blocks only; for the other kinds the index is
    // ignored.
    return controllerBlock(block.kind) && (!block.isInsertion() || (block.index >= 0 && block.index <= 16));
}

bool EffectBlockByName(const QString& name, EffectBlockId& b, int& dsp)
{
    // `dsp` is cleared even when the name is refused, whereas `b` keeps its old value then.
    dsp = 0;
    EffectBlockId k = EffectBlockId::Chorus;
    int n = 0;
    // "insertion" alone names no block.
    if (name == QLatin1String("insertion") || !EffectBlockFromName(name, k, n) || !IsControllerBlock({0, k, n}))
        return false;
    b = k;
    dsp = n;
    return true;
}

}  // namespace vlx
