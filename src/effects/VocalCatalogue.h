#pragma once
// The vocal harmony types of the keyboards with a microphone input, and the
// two level tables behind the balance and effect-depth sliders of the vocal
// harmony editors. Read at run time from data/effects/catalogue/
// (VocalHarmony_<Model>.txt, VocalLevels.txt; README.md there); a file of the
// same name in the user's data folder replaces a shipped one.
#include "effects/EffectCatalogue.h"

#include <QString>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

namespace vlx {

// One vocal harmony type as a model's type table gives it.
struct VocalHarmonyPreset {
    enum class Kind : uint8_t { Harmony, Vocoder, Thru };
    QString Name;
    int MSB = 0;
    int LSB = 0;
    int Mode = 0;                  // 0 Chordal, 1 Vocoder, 2 Vocoder-Mono
    int ChordalType = 0;           // 0..40
    int VocalEffectType = 0;       // the companion row of the vocal effect block's view
    bool VocalEffectOn = false;
    std::vector<std::pair<int, int>> VocalEffectParams;   // (parameter 1..16, value)
    int HarmonyEffectDepth = 0;    // positions in the depth table
    int LeadEffectDepth = 0;
    int ChorusSend = 0;
    int ReverbSend = 0;
    Kind K = Kind::Harmony;
    std::array<int, 48> ParamDefault{};   // parameters 1 to 48
    QString Source;                // of the defaults: "specified", "public" or "generic"
    // A synth vocoder type is its own carrier.
    bool carrier() const { return K == Kind::Vocoder; }
};

class VocalHarmonyView {
public:
    QString Model;
    QString Title;
    QString FileName;
    int UserSlots = 20;            // the user slots of the model's vocal harmony editor
    // A stored slot number from this value on counts as missing on recall
    // (999 marks a missing value in the slots of some models); 0: every
    // number is recalled.
    int SlotMissingFrom = 0;
    std::vector<VocalHarmonyPreset> Rows;
    // The type menu in menu order, with its own captions; empty when the
    // file gives none (the editor then lists the rows by name).
    std::vector<EffectMenuCategory> Menu;

    int rowCount() const { return int(Rows.size()); }
    const VocalHarmonyPreset* row(int index) const;
    // The first row with these type bytes; -1 when there is none.
    int GetFxIndex(int MSBx, int LSBx) const;
};

// Positions 1 to 127, each with a pair of levels; every pair occurs once.
struct VocalLevelTable {
    std::vector<std::pair<int, int>> Entries;   // index 0 unused
    // The pair at `position`; (-1, -1) outside 1..127.
    std::pair<int, int> at(int position) const;
    // The position of the pair (a, b); -1 when no entry holds it.
    int indexOf(int a, int b) const;
};

class VocalCatalogue {
public:
    static VocalCatalogue load(const QString& shippedDir, const QString& userDir);

    // By model id ("PSRS970") or title ("PSR-S970"), case-insensitively.
    const VocalHarmonyView* findView(const QString& model) const;
    const std::vector<VocalHarmonyView>& views() const { return Views; }
    // Lead and harmony output level of a balance position, and back.
    std::pair<int, int> balance(int position) const { return Balance.at(position); }
    int GetBalanceIndex(int LOLValue, int HOLValue) const { return Balance.indexOf(LOLValue, HOLValue); }
    // Dry and send level of an effect-depth position, and back.
    std::pair<int, int> depth(int position) const { return Depth.at(position); }
    int GetDepthIndex(int FValue, int SValue) const { return Depth.indexOf(FValue, SValue); }

    QStringList Messages;

private:
    std::vector<VocalHarmonyView> Views;
    VocalLevelTable Balance;
    VocalLevelTable Depth;
};

const VocalCatalogue& TheVocalCatalogue();

}  // namespace vlx
