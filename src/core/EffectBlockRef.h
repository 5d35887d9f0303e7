#pragma once
// Which effect block an edit changed: the value the change notice carries
// (effectsChanged), so that a window, a panel button or a browser compares
// it instead of reading a name again.
#include <QString>

#include <cstdint>
#include <vector>

namespace vlx {

// The kinds of effect block the editors write.
enum class EffectBlockId : uint8_t {
    Chorus,
    Reverb,
    Variation,
    Insertion,      // one per insertion block: the index names it (Motif: 2 x part + 0 for A, 1 for B)
    MasterEffect,   // the Motif models
    MasterEq,
    MultiPart,      // the part EQ of the sixteen parts
    VocalHarmony,
    VocalEffect,
    SongInsertion,  // the Sound Canvas insertion effect, events of a song track
    SongPartEq,     // the Korg and Integra-7 part EQ, events of a song track
};

// Block `kind` (insertion: number `index`) of the model with sound-set code `model`.
struct EffectBlockRef {
    int model = 0;
    EffectBlockId kind = EffectBlockId::Chorus;
    int index = 0;
    bool operator==(const EffectBlockRef&) const = default;
    bool isInsertion() const { return kind == EffectBlockId::Insertion; }
    // The block as the effect panel and smftool name it: "chorus",
    // "insertion3", "master-eq", "multi-part", "vocal-harmony", "sc-insertion", "part-eq".
    QString name() const;
};

// What a reset of the effect track asks of a block's window (the notice
// effectBlockReset): an insertion block shows "Through" (row ThruIndex) with
// part label PartLabel, its part event first switched off with PartOff; a
// slider block (the Motif master EQ) shows Sliders. The window writes nothing.
struct EffectBlockReset {
    int ThruIndex = 0;
    bool PartOff = false;
    QString PartLabel;
    std::vector<int> Sliders;
};

// The name of a kind without an insertion's number ("insertion").
QString EffectBlockIdName(EffectBlockId kind);
// A name as EffectBlockRef::name() gives it (also "insertion" alone, number
// 0), for names that come from data files and the command line; false for
// any other text.
bool EffectBlockFromName(const QString& name, EffectBlockId& kind, int& index);

}  // namespace vlx
