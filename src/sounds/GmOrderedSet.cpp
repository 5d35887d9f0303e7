#include "sounds/GmOrderedSet.h"

#include "core/Lang.h"
#include "core/Song.h"
#include "core/SoundSets.h"

#include <QFileInfo>

#include <functional>

namespace vlx {

namespace {

constexpr ListRule msbRule(uint8_t lsb) { return ListRule{0, lsb, ListByte::CC00, OtherByte::Fixed, lsb, 0, 0, 0}; }
constexpr ListRule gm2Rule(uint8_t msb) { return ListRule{msb, 0, ListByte::CC32, OtherByte::Fixed, msb, 0, 0, 0}; }
constexpr ListRule kitInCC32(uint8_t msb) { return ListRule{msb, 0, ListByte::CC32, OtherByte::Fixed, msb, 0, 0, 0}; }
constexpr ListRule kXgVoices{0, 0, ListByte::CC32, OtherByte::YamahaSfx, 0, 64, 0, 0};
constexpr ListRule kXgKits{127, 0, ListByte::CC32, OtherByte::YamahaSfx, 127, 126, 0, 0};
constexpr ListRule kPsr3000Voices{0, 0, ListByte::CC32, OtherByte::Psr3000, 0, 64, 121, 8};
constexpr ListRule kPsr3000Kits{127, 0, ListByte::CC32, OtherByte::Psr3000, 127, 126, 120, 127};

constexpr UnknownText kNone{};
constexpr UnknownText kSound{"Unbek. Sound", "Unknown sound"};
constexpr UnknownText kDrumkit{"Unbek. Drumkit", "Unknown Drumkit"};
constexpr UnknownText kDrumkitLower{"Unbek. Drumkit", "Unknown drumkit"};
constexpr UnknownText kDrumset{"Unbek. Drumset", "Unknown drumset"};
constexpr UnknownText kLongSound{"Unbekannter Sound", "Unknown sound"};
constexpr UnknownText kLongKit{"Unbekannter Drumkit", "Unknown drumkit"};

using M = GmMember;
using B = ListByte;

const std::vector<GmOrderedDesc> kMembers = {
    {0, M::GM, "TGMPatches", "VL_GM_Soundset_Patches", " GM Soundset", nullptr, "GM_Soundset.txt",
     "GM_Soundset_DrumSet.txt", {}, {}, B::CC32, kNone, kNone, kNone, kNone},
    {5, M::PSR8000, "TPSR8000Patches", "VL_Yamaha_PSR8000_Patches", "Yamaha PSR-8000", nullptr,
     "Yamaha_PSR8000.txt", "Yamaha_PSR8000_DrumSet.txt", kXgVoices, kXgKits, B::CC32, kLongKit, kLongSound,
     kLongKit, kLongSound},
    {6, M::PSR9000, "TPSR9000Patches", "VL_Yamaha_PSR9000_Patches", "Yamaha PSR-9000", nullptr,
     "Yamaha_PSR9000.txt", "Yamaha_PSR9000_DrumSet.txt", kXgVoices, kXgKits, B::CC32, kLongKit, kLongSound,
     kLongKit, kLongSound},
    {7, M::PSR9000Pro, "TPSR9000ProPatches", "VL_Yamaha_PSR9000pro_Patches", "Yamaha PSR-9000 Pro", nullptr,
     "Yamaha_PSR9000Pro.txt", "Yamaha_PSR9000Pro_DrumSet.txt", kXgVoices, kXgKits, B::CC32, kLongKit,
     kLongSound, kLongKit, kLongSound},
    {8, M::MU90, "TMU90Patches", "VL_Yamaha_MU90R_Patches", "Yamaha MU-90R oder Kompatibel",
     "Yamaha MU-90R or compatible", "Yamaha_XG.txt", "Yamaha_XG_DrumSet.txt", kXgVoices, kXgKits, B::CC32,
     kDrumset, kSound, kDrumset, kSound},
    {11, M::X1, "TX1Patches", "VL_Ketron_X1_Patches", "Ketron X1", nullptr, "Ketron_X1.txt",
     "Ketron_X1_DrumSet.txt", msbRule(0), msbRule(0), B::CC00, kDrumkitLower, kSound, kDrumkitLower, kSound},
    {12, M::SGX, "TSGXPatches", "VL_Solton_SGX_Patches", "Solton SG-X", nullptr, "Solton_SGX.txt",
     "Solton_SGX_DrumSet.txt", msbRule(0), msbRule(0), B::CC00, kDrumkitLower, kSound, kDrumkitLower, kSound},
    {13, M::GEM, "TGEMPatches", "VL_GEM_Genesys_Patches", " GEM Genesys Pro", nullptr, "GEM_Genesys.txt",
     "GEM_Genesys_DrumSet.txt", msbRule(0), {}, B::CC32, kDrumkit, kSound, {"Unbek. Drumset", "Unknown Drumkit"},
     kSound},
    {14, M::Pa1X, "TPa1XPatches", "VL_Korg_Pa1X_Patches", " Korg Pa1X (pro)", " Korg Pa1Xpro", "Korg_Pa1X.txt",
     "Korg_Pa1X_DrumSet.txt", gm2Rule(121), kitInCC32(120), B::CC32, kDrumset, kSound, kDrumset, kSound},
    {16, M::GM2, "TGM2Patches", "VL_GM2_Soundset_Patches", "GM2 Soundset", "GM2 sound set", "GM2_Soundset.txt",
     "GM2_Soundset_DrumSet.txt", gm2Rule(121), kitInCC32(120), B::CC32, kDrumkit, kSound, kDrumkit, kSound},
    {18, M::PSR3000, "TPSR3000Patches", "VL_Yamaha_PSR3000_Patches", "Yamaha PSR-3000", nullptr,
     "Yamaha_PSR3000.txt", "Yamaha_PSR3000_DrumSet.txt", kPsr3000Voices, kPsr3000Kits, B::CC32, kLongKit,
     kLongSound, kLongKit, kLongSound},
    {19, M::XG, "TXGPatches", "VL_Yamaha_XGSoundset_Patches", "Yamaha XG Soundset", "Yamaha XG Sound set",
     "Yamaha_XG.txt", "Yamaha_XG_DrumSet.txt", kXgVoices, kXgKits, B::CC32, kDrumkitLower, kSound,
     kDrumkitLower, kSound},
    {21, M::Soli, "TSoliPatches", "VL_Soli_TraditionXL_Patches", "Soli Tradition XL", nullptr,
     "Soli_TraditionXL.txt", "Soli_TraditionXL_DrumSet.txt", msbRule(0), msbRule(0), B::CC00, kDrumkitLower,
     kSound, kDrumkitLower, kSound},
    {22, M::G70, "TG70Patches", "VL_Roland_G70_Patches", "Roland G-70", nullptr, "Roland_G70.txt",
     "Roland_G70_DrumSet.txt", msbRule(4), msbRule(4), B::CC00, kSound, kSound, kDrumset,
     {"Unbek. GM2-Sound", "Unknown GM2-sound"}},
    {28, M::GEMS, "TGEMSPatches", "VL_GEM_GenesysProS_Patches", "GEM Genesys Pro S/XP", nullptr,
     "GEM_Genesys.txt", "GEM_Genesys_DrumSet.txt", msbRule(0), {}, B::CC32, kDrumkit, kSound, kDrumkit, kSound},
    {35, M::GEMGMX, "TGEMGMXPatches", "VL_GEM_GMX_Patches", " GEM GM-X", nullptr, "GEM_GMX.txt",
     "GEM_GMX_DrumSet.txt", msbRule(0), kitInCC32(0), B::CC32, {"Unbek. Drumkit", "Unknown drumset"}, kSound,
     kNone, kNone},
    {36, M::Pa80, "TPA80Patches", "VL_Korg_Pa80_Patches", "Korg Pa80", " Korg PA80", "Korg_Pa80.txt",
     "Korg_Pa80_DrumSet.txt", gm2Rule(121), kitInCC32(120), B::CC32, kSound, kSound, kDrumkitLower, kSound},
    {37, M::DoX1, "TDoX1Patches", "VL_Miditemp_DoX1_Patches", "Miditemp DoX1", "Miditemp DoX1", "Korg_Pa80.txt",
     "Miditemp_DoX1_DrumSet.txt", gm2Rule(121), kitInCC32(120), B::CC32, kNone, kNone, kDrumkitLower, kSound},
    {38, M::DisCover, "TDiscoverPatches", "VL_Roland_DisCover5_Patches", "Roland DisCover 5", nullptr,
     "Roland_DisCover5.txt", "Roland_DisCover5_DrumSet.txt", msbRule(4), msbRule(4), B::CC00, kDrumkit, kSound,
     kDrumkit, kSound},
    {39, M::HDS, "THDSProPatches", "VL_HDS_ProSound1_Patches", "HDS Pro.Sound.1", nullptr, "HDS_ProSound1.txt",
     "HDS_ProSound1_DrumSet.txt", msbRule(0), kitInCC32(0), B::CC32, kDrumkit, kSound, kDrumkit, kNone},
};

QString quoted(const QString& file) { return u'"' + file + u'"'; }

// Reads a list: the user's file of the same name replaces the shipped one
// unless it cannot be used; then the shipped one stays and the user is told.
// `valid` decides whether a read list can be used.
bool loadList(const QString& file, const QString& shippedDir, const QString& userDir, bool german,
              QStringList& messages, QStringList& lines, const std::function<bool(const QStringList&)>& valid)
{
    const QString userPath = userDir + file;
    if (QFileInfo::exists(userPath)) {
        QStringList userLines;
        if (!readListFile(userPath, userLines))
            messages << quoted(file) + tr2(german, " kann nicht gelesen werden!", " cannot be read!");
        else if (!valid(userLines))
            messages << quoted(file) +
                            tr2(german, " ist keine gültige Liste und wird nicht verwendet!",
                                " is not a valid list and is not used!");
        else {
            lines = userLines;
            return true;
        }
    }
    const QString shippedPath = shippedDir + QStringLiteral("/sounds/") + file;
    if (readListFile(shippedPath, lines) && valid(lines)) return true;
    messages << quoted(shippedPath) + tr2(german, " fehlt oder ist beschädigt!", " is missing or damaged!");
    lines.clear();
    return false;
}

bool validSourceList(const QStringList& lines)
{
    if (lines.size() != 129) return false;
    for (const QString& l : lines)
        if (splitListFields(l).value(0).isEmpty()) return false;
    return true;
}

bool anyList(const QStringList&) { return true; }

// Korg Pa1X/Pa80 user bank names and the Pa1X expansion banks.
void buildUserBanks(GmOrderedSet& set, const QString& prefix, const QString& userDir, bool german,
                    QStringList& messages)
{
    const UserBankFile a = readUserBankFile(userDir + prefix + QStringLiteral("User_B1s.txt"), 128, german);
    if (!a.Message.isEmpty()) messages << a.Message;
    const UserBankFile kits = readUserBankFile(userDir + prefix + QStringLiteral("UserDrums.txt"), 64, german);
    if (!kits.Message.isEmpty()) messages << kits.Message;
    const UserBankFile b = readUserBankFile(userDir + prefix + QStringLiteral("User_B2s.txt"), 128, german);
    if (!b.Message.isEmpty()) messages << b.Message;

    set.MapUser.assign(257, {});
    set.LB_User.clear();
    for (int bank = 0; bank < 2; ++bank) {
        const UserBankFile& f = bank == 0 ? a : b;
        const QString letter = bank == 0 ? QStringLiteral("A") : QStringLiteral("B");
        for (int p = 0; p < 128; ++p) {
            QString name;
            if (f.Loaded && !f.Names[p].isEmpty())
                name = letter + u' ' + QString::number(p) + QStringLiteral(" - ") + f.Names[p];
            else if (f.Loaded)
                name = letter + QStringLiteral(" -");
            else
                name = letter + u' ' + QString::number(p) + QStringLiteral(" - ") +
                       (set.Map[p].empty() ? QString() : set.Map[p][0].Name);
            set.MapUser[size_t(bank * 128 + p)] = {TPatch{121, uint8_t(64 + bank), name}};
            set.LB_User << name;
        }
    }
    for (int k = 0; k < 64; ++k) {
        QString name;
        if (kits.Loaded)
            name = kits.Names[k].isEmpty() ? QStringLiteral("User -") : kits.Names[k];
        else
            name = QStringLiteral("User Drumkit ") + QString::number(k + 1);
        set.MapUser[256].push_back(TPatch{120, uint8_t(k), name});
    }
}

void buildExpansionBanks(GmOrderedSet& set, const QString& shippedDir, const QString& userDir, bool german,
                         QStringList& messages)
{
    QStringList b1, b2, drums;
    auto sized = [](int n) { return [n](const QStringList& l) { return l.size() == n; }; };
    loadList(QStringLiteral("Korg_Pa1X_EXB1_B1.txt"), shippedDir, userDir, german, messages, b1, sized(128));
    loadList(QStringLiteral("Korg_Pa1X_EXB1_B2.txt"), shippedDir, userDir, german, messages, b2, sized(128));
    loadList(QStringLiteral("Korg_Pa1X_EXB1_Drums.txt"), shippedDir, userDir, german, messages, drums, sized(64));
    set.MapEXB1.assign(257, {});
    set.MapEXB2.assign(257, {});
    set.LB_EXB1.clear();
    set.LB_EXB2.clear();
    for (int bank = 0; bank < 2; ++bank) {
        const QStringList& names = bank == 0 ? b1 : b2;
        const QString letter = bank == 0 ? QStringLiteral("A ") : QStringLiteral("B ");
        for (int p = 0; p < 128; ++p) {
            const QString n1 = letter + QString::number(p) + QStringLiteral(" - ") + names.value(p);
            set.MapEXB1[size_t(bank * 128 + p)] = {TPatch{121, uint8_t(68 + bank), n1}};
            set.LB_EXB1 << n1;
        }
    }
    for (int bank = 0; bank < 2; ++bank) {
        const QString head = bank == 0 ? QStringLiteral("A Program ") : QStringLiteral("B Program ");
        for (int p = 0; p < 128; ++p) {
            const QString n2 = head + QString::number(p);
            set.MapEXB2[size_t(bank * 128 + p)] = {TPatch{121, uint8_t(70 + bank), n2}};
            set.LB_EXB2 << n2;
        }
    }
    for (int k = 0; k < 64; ++k) {
        set.MapEXB1[256].push_back(TPatch{120, uint8_t(k), drums.value(k)});
        set.MapEXB2[256].push_back(TPatch{120, uint8_t(k), QStringLiteral("Drumkit ") + QString::number(k + 1)});
    }
}

}  // namespace

const std::vector<GmOrderedDesc>& gmOrderedMembers() { return kMembers; }

const GmOrderedDesc* gmOrderedDesc(int code)
{
    const int c = browserCodeFor(code);
    for (const GmOrderedDesc& d : kMembers)
        if (d.Code == c) return &d;
    return nullptr;
}

QString GmOrderedSet::caption(bool german) const
{
    if (!german && Desc->EnglishCaption) return QString::fromUtf8(Desc->EnglishCaption);
    return QString::fromUtf8(Desc->Caption);
}

const QStringList* GmOrderedSet::kitList(const QString& name) const
{
    if (name == QLatin1String("DrumSet")) return &DrumSet;
    if (name == QLatin1String("SRGDrumSet") && Desc->Member == GmMember::G70) return &SRGDrumSet;
    return nullptr;
}

const std::vector<KitRecord>* GmOrderedSet::kitRecords(const QString& name) const
{
    const bool gem = Desc->Member == GmMember::GEM || Desc->Member == GmMember::GEMS;
    return gem && name == QLatin1String("Map1") ? &GemKitMap : nullptr;
}

std::unique_ptr<GmOrderedSet> GmOrderedSet::create(const GmOrderedDesc& desc, const QString& shippedDir,
                                                   const QString& userDir, bool german, QStringList& messages)
{
    std::unique_ptr<GmOrderedSet> set(new GmOrderedSet(desc));
    GmOrderedSet& s = *set;
    QStringList lines;
    ListIssues issues;
    if (loadList(QString::fromUtf8(desc.ListFile), shippedDir, userDir, german, messages, lines, validSourceList)) {
        s.Built = true;
        if (desc.Member == GmMember::GM) {
            for (int p = 0; p < 128; ++p) s.GmNames << lines[p];
            const QStringList fields = splitListFields(lines[kDrumRow]);
            s.Drums.push_back(GmKit{fields.front(), 0});
            for (qsizetype k = 1; k < fields.size(); ++k) {
                if (const auto f = parseNumberedField(fields[k]))
                    s.Drums.push_back(GmKit{f->Name, f->Number});
                else
                    ++issues.SkippedFields;
            }
        } else {
            for (int p = 0; p < 128; ++p) s.Map[p] = buildListRow(lines[p], desc.Programs, issues);
            if (desc.Member == GmMember::GEM || desc.Member == GmMember::GEMS) {
                // The kits come from their own list of bank, program and name,
                // both numbers counted from 1.
                QStringList kitLines;
                loadList(QStringLiteral("GEM_Genesys_Drums.txt"), shippedDir, userDir, german, messages, kitLines,
                         anyList);
                for (const QString& l : kitLines) {
                    const QStringList f = splitListFields(l);
                    bool okBank = false, okProg = false;
                    const int bank = f.value(0).toInt(&okBank);
                    const int prog = f.value(1).toInt(&okProg);
                    if (f.size() < 3 || !okBank || !okProg || bank < 1 || bank > 128 || prog < 1 || prog > 128 ||
                        f[2].isEmpty()) {
                        ++issues.SkippedFields;
                        continue;
                    }
                    s.Map[kDrumRow].push_back(TPatch{uint8_t(bank - 1), uint8_t(prog - 1), f[2]});
                    s.LB_Drums << f[2];
                    KitRecord kit;
                    kit.CC00 = bank - 1;
                    kit.CC32 = prog - 1;
                    kit.Name = f[2];
                    s.GemKitMap.push_back(kit);
                }
            } else {
                s.Map[kDrumRow] = buildListRow(lines[kDrumRow], desc.Kits, issues);
            }
            if (desc.Member == GmMember::G70) {
                TVariations& row = s.Map[kDrumRow];
                for (size_t i = row.size() >= 6 ? row.size() - 6 : 0; i < row.size(); ++i) row[i].CC32 = 25;
                loadList(QStringLiteral("Roland_G70_SRG01.txt"), shippedDir, userDir, german, messages, s.LB_SRG01,
                         [](const QStringList& l) { return l.size() == 76; });
                loadList(QStringLiteral("Roland_G70_SRGDrumSet.txt"), shippedDir, userDir, german, messages,
                         s.SRGDrumSet, anyList);
            }
        }
    }
    if (desc.Member == GmMember::Pa1X || desc.Member == GmMember::Pa80)
        buildUserBanks(s, desc.Member == GmMember::Pa1X ? QStringLiteral("_Korg_PA1X_")
                                                        : QStringLiteral("_Korg_Pa80_"),
                       userDir, german, messages);
    if (desc.Member == GmMember::Pa1X) buildExpansionBanks(s, shippedDir, userDir, german, messages);
    loadList(QString::fromUtf8(desc.DrumSetFile), shippedDir, userDir, german, messages, s.DrumSet, anyList);
    s.SkippedFields = issues.SkippedFields;
    if (issues.SkippedFields > 0)
        messages << quoted(QString::fromUtf8(desc.ListFile)) + QStringLiteral(": ") +
                        tr2(german, QString::number(issues.SkippedFields) + " ungültige Einträge übersprungen",
                            QString::number(issues.SkippedFields) + " invalid entries skipped");
    return set;
}

}  // namespace vlx
