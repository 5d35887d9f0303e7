#pragma once
// The Yamaha Motif-Rack ES, Motif XF and Motif-Rack XS voice browsers:
// their voice tables (GM voices, preset voices sorted into categories, user
// voices from the built-in list or a user file, preset kits), each entry
// with the insertion-effect settings its list line carries; the rows of the
// multi-bank view built from them, and their name rules.
#include "sounds/GroupedSet.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace vlx {

enum class MotifModel : uint8_t { ES, XF, XS };

// 26, 69, 51; nullopt for any other code.
std::optional<MotifModel> motifModelOfCode(int code);
inline bool motifHasInserts(MotifModel m) { return m != MotifModel::ES; }

// The insertion settings a list line carries for its voice or kit: the
// types and presets of A and B, the connection, and the value texts (16
// items joined by commas, "-" for a parameter the voice leaves alone).
struct MotifInsertData {
    int AType = 0, APreset = 0, BType = 0, BPreset = 0, Connect = 0;
    QString AValues, BValues;
    bool operator==(const MotifInsertData&) const = default;
};

struct MotifVoice {
    int CatIndex = 0;
    QString CatName;  // the raw category key ("Piano_APno")
    int CC00 = 0, CC32 = 0, Patch = 0;
    QString Name;
    MotifInsertData Inserts;
};

struct MotifVoiceTables {
    MotifModel Model = MotifModel::XF;
    std::vector<MotifVoice> GMSounds;      // 129: the GM voices, entry 128 the GM kit
    std::vector<MotifVoice> PresetDrums;   // 64: the preset kits, program = index
    std::vector<MotifVoice> PresetSounds;  // sorted; a line that failed is not among them
    QStringList PresetCategories;
    QStringList PresetLines;               // the preset lists' lines in list order
    std::vector<MotifVoice> UserSounds;    // sorted, one entry a slot
    QStringList UserCategories;
    bool UserFromFile = false;
    QStringList PresetMessages;            // "Error in Presets bei <name>"
    QStringList UserMessages;              // the user file's length message
};

// Which parts buildMotifVoiceTables builds.
enum MotifParts : unsigned { MotifGm = 1, MotifPresets = 2, MotifUser = 4, MotifKits = 8, MotifAll = 15 };

MotifVoiceTables buildMotifVoiceTables(MotifModel model, const QString& shippedDir, const QString& userDir,
                                       bool german, unsigned parts = MotifAll);

// A category key as the list shows it. ES: lower case with capitals at the
// start, after a "_" in third place and after the first " ", "." and "&"
// ("Ap_A.PIANO" -> "Ap_A.Piano"); XF and XS: the key kept, a small letter
// after the first "_", " ", "." and "&" made a capital ("SynLd_H hop" ->
// "SynLd_H Hop").
QString MotifCategoryCaption(MotifModel model, const QString& key);

// A value text as 16 values, -1 for "-", a bad item or a missing one.
std::array<int, 16> motifValues(const QString& text);

// A Motif row's bank `g` from the voice tables (GroupedSetDesc::BankBuilder):
// presets and user voices sorted into their categories, the GM voices in
// program order under the GM families.
SoundTable buildMotifBank(const GroupedSetDesc& set, const SoundGroupDesc& g, const QString& shippedDir,
                          const QString& userDir, bool german, QStringList& messages, QStringList& builtIn,
                          bool& fromUser);

PatchAnswer motifPatchName(const GroupedSet& set, const Song& song, int strip, const NameQuerySettings& s);
QString motifProgramChangeName(const GroupedSet& set, int8_t msb, int8_t lsb, int8_t program,
                               const NameQuerySettings& s);
QString motifDrumsChangeName(const GroupedSet& set, int8_t msb, int8_t lsb, int8_t program,
                             const NameQuerySettings& s);
inline constexpr GroupNameRules kYamahaMotifNames{.PatchName = motifPatchName,
                                                  .ProgramChangeName = motifProgramChangeName,
                                                  .DrumsChangeName = motifDrumsChangeName};

}  // namespace vlx
