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
    {.Code = 0, .Member = M::GM, .ClassName = "TGMPatches", .Unit = "VL_GM_Soundset_Patches",
     .Caption = " GM Soundset", .EnglishCaption = nullptr, .ListFile = "GM_Soundset.txt",
     .DrumSetFile = "GM_Soundset_DrumSet.txt", .Programs = {}, .Kits = {}, .KitProgram = B::CC32, .PatchKit = kNone,
     .PatchSound = kNone, .DrumsChange = kNone, .ProgramChange = kNone},
    {.Code = 5, .Member = M::PSR8000, .ClassName = "TPSR8000Patches", .Unit = "VL_Yamaha_PSR8000_Patches",
     .Caption = "Yamaha PSR-8000", .EnglishCaption = nullptr, .ListFile = "Yamaha_PSR8000.txt",
     .DrumSetFile = "Yamaha_PSR8000_DrumSet.txt", .Programs = kXgVoices, .Kits = kXgKits, .KitProgram = B::CC32,
     .PatchKit = kLongKit, .PatchSound = kLongSound, .DrumsChange = kLongKit, .ProgramChange = kLongSound},
    {.Code = 6, .Member = M::PSR9000, .ClassName = "TPSR9000Patches", .Unit = "VL_Yamaha_PSR9000_Patches",
     .Caption = "Yamaha PSR-9000", .EnglishCaption = nullptr, .ListFile = "Yamaha_PSR9000.txt",
     .DrumSetFile = "Yamaha_PSR9000_DrumSet.txt", .Programs = kXgVoices, .Kits = kXgKits, .KitProgram = B::CC32,
     .PatchKit = kLongKit, .PatchSound = kLongSound, .DrumsChange = kLongKit, .ProgramChange = kLongSound},
    {.Code = 7, .Member = M::PSR9000Pro, .ClassName = "TPSR9000ProPatches", .Unit = "VL_Yamaha_PSR9000pro_Patches",
     .Caption = "Yamaha PSR-9000 Pro", .EnglishCaption = nullptr, .ListFile = "Yamaha_PSR9000Pro.txt",
     .DrumSetFile = "Yamaha_PSR9000Pro_DrumSet.txt", .Programs = kXgVoices, .Kits = kXgKits, .KitProgram = B::CC32,
     .PatchKit = kLongKit, .PatchSound = kLongSound, .DrumsChange = kLongKit, .ProgramChange = kLongSound},
    {.Code = 8, .Member = M::MU90, .ClassName = "TMU90Patches", .Unit = "VL_Yamaha_MU90R_Patches",
     .Caption = "Yamaha MU-90R oder Kompatibel", .EnglishCaption = "Yamaha MU-90R or compatible",
     .ListFile = "Yamaha_XG.txt", .DrumSetFile = "Yamaha_XG_DrumSet.txt", .Programs = kXgVoices, .Kits = kXgKits,
     .KitProgram = B::CC32, .PatchKit = kDrumset, .PatchSound = kSound, .DrumsChange = kDrumset,
     .ProgramChange = kSound},
    {.Code = 11, .Member = M::X1, .ClassName = "TX1Patches", .Unit = "VL_Ketron_X1_Patches", .Caption = "Ketron X1",
     .EnglishCaption = nullptr, .ListFile = "Ketron_X1.txt", .DrumSetFile = "Ketron_X1_DrumSet.txt",
     .Programs = msbRule(0), .Kits = msbRule(0), .KitProgram = B::CC00, .PatchKit = kDrumkitLower,
     .PatchSound = kSound, .DrumsChange = kDrumkitLower, .ProgramChange = kSound},
    {.Code = 12, .Member = M::SGX, .ClassName = "TSGXPatches", .Unit = "VL_Solton_SGX_Patches",
     .Caption = "Solton SG-X", .EnglishCaption = nullptr, .ListFile = "Solton_SGX.txt",
     .DrumSetFile = "Solton_SGX_DrumSet.txt", .Programs = msbRule(0), .Kits = msbRule(0), .KitProgram = B::CC00,
     .PatchKit = kDrumkitLower, .PatchSound = kSound, .DrumsChange = kDrumkitLower, .ProgramChange = kSound},
    {.Code = 13, .Member = M::GEM, .ClassName = "TGEMPatches", .Unit = "VL_GEM_Genesys_Patches",
     .Caption = " GEM Genesys Pro", .EnglishCaption = nullptr, .ListFile = "GEM_Genesys.txt",
     .DrumSetFile = "GEM_Genesys_DrumSet.txt", .Programs = msbRule(0), .Kits = {}, .KitProgram = B::CC32,
     .PatchKit = kDrumkit, .PatchSound = kSound, .DrumsChange = {"Unbek. Drumset", "Unknown Drumkit"},
     .ProgramChange = kSound},
    {.Code = 14, .Member = M::Pa1X, .ClassName = "TPa1XPatches", .Unit = "VL_Korg_Pa1X_Patches",
     .Caption = " Korg Pa1X (pro)", .EnglishCaption = " Korg Pa1Xpro", .ListFile = "Korg_Pa1X.txt",
     .DrumSetFile = "Korg_Pa1X_DrumSet.txt", .Programs = gm2Rule(121), .Kits = kitInCC32(120), .KitProgram = B::CC32,
     .PatchKit = kDrumset, .PatchSound = kSound, .DrumsChange = kDrumset, .ProgramChange = kSound},
    {.Code = 16, .Member = M::GM2, .ClassName = "TGM2Patches", .Unit = "VL_GM2_Soundset_Patches",
     .Caption = "GM2 Soundset", .EnglishCaption = "GM2 sound set", .ListFile = "GM2_Soundset.txt",
     .DrumSetFile = "GM2_Soundset_DrumSet.txt", .Programs = gm2Rule(121), .Kits = kitInCC32(120),
     .KitProgram = B::CC32, .PatchKit = kDrumkit, .PatchSound = kSound, .DrumsChange = kDrumkit,
     .ProgramChange = kSound},
    {.Code = 18, .Member = M::PSR3000, .ClassName = "TPSR3000Patches", .Unit = "VL_Yamaha_PSR3000_Patches",
     .Caption = "Yamaha PSR-3000", .EnglishCaption = nullptr, .ListFile = "Yamaha_PSR3000.txt",
     .DrumSetFile = "Yamaha_PSR3000_DrumSet.txt", .Programs = kPsr3000Voices, .Kits = kPsr3000Kits,
     .KitProgram = B::CC32, .PatchKit = kLongKit, .PatchSound = kLongSound, .DrumsChange = kLongKit,
     .ProgramChange = kLongSound},
    {.Code = 19, .Member = M::XG, .ClassName = "TXGPatches", .Unit = "VL_Yamaha_XGSoundset_Patches",
     .Caption = "Yamaha XG Soundset", .EnglishCaption = "Yamaha XG Sound set", .ListFile = "Yamaha_XG.txt",
     .DrumSetFile = "Yamaha_XG_DrumSet.txt", .Programs = kXgVoices, .Kits = kXgKits, .KitProgram = B::CC32,
     .PatchKit = kDrumkitLower, .PatchSound = kSound, .DrumsChange = kDrumkitLower, .ProgramChange = kSound},
    {.Code = 21, .Member = M::Soli, .ClassName = "TSoliPatches", .Unit = "VL_Soli_TraditionXL_Patches",
     .Caption = "Soli Tradition XL", .EnglishCaption = nullptr, .ListFile = "Soli_TraditionXL.txt",
     .DrumSetFile = "Soli_TraditionXL_DrumSet.txt", .Programs = msbRule(0), .Kits = msbRule(0), .KitProgram = B::CC00,
     .PatchKit = kDrumkitLower, .PatchSound = kSound, .DrumsChange = kDrumkitLower, .ProgramChange = kSound},
    {.Code = 22, .Member = M::G70, .ClassName = "TG70Patches", .Unit = "VL_Roland_G70_Patches",
     .Caption = "Roland G-70", .EnglishCaption = nullptr, .ListFile = "Roland_G70.txt",
     .DrumSetFile = "Roland_G70_DrumSet.txt", .Programs = msbRule(4), .Kits = msbRule(4), .KitProgram = B::CC00,
     .PatchKit = kSound, .PatchSound = kSound, .DrumsChange = kDrumset,
     .ProgramChange = {"Unbek. GM2-Sound", "Unknown GM2-sound"}},
    {.Code = 28, .Member = M::GEMS, .ClassName = "TGEMSPatches", .Unit = "VL_GEM_GenesysProS_Patches",
     .Caption = "GEM Genesys Pro S/XP", .EnglishCaption = nullptr, .ListFile = "GEM_Genesys.txt",
     .DrumSetFile = "GEM_Genesys_DrumSet.txt", .Programs = msbRule(0), .Kits = {}, .KitProgram = B::CC32,
     .PatchKit = kDrumkit, .PatchSound = kSound, .DrumsChange = kDrumkit, .ProgramChange = kSound},
    {.Code = 35, .Member = M::GEMGMX, .ClassName = "TGEMGMXPatches", .Unit = "VL_GEM_GMX_Patches",
     .Caption = " GEM GM-X", .EnglishCaption = nullptr, .ListFile = "GEM_GMX.txt",
     .DrumSetFile = "GEM_GMX_DrumSet.txt", .Programs = msbRule(0), .Kits = kitInCC32(0), .KitProgram = B::CC32,
     .PatchKit = {"Unbek. Drumkit", "Unknown drumset"}, .PatchSound = kSound, .DrumsChange = kNone,
     .ProgramChange = kNone},
    {.Code = 36, .Member = M::Pa80, .ClassName = "TPA80Patches", .Unit = "VL_Korg_Pa80_Patches",
     .Caption = "Korg Pa80", .EnglishCaption = " Korg PA80", .ListFile = "Korg_Pa80.txt",
     .DrumSetFile = "Korg_Pa80_DrumSet.txt", .Programs = gm2Rule(121), .Kits = kitInCC32(120), .KitProgram = B::CC32,
     .PatchKit = kSound, .PatchSound = kSound, .DrumsChange = kDrumkitLower, .ProgramChange = kSound},
    {.Code = 37, .Member = M::DoX1, .ClassName = "TDoX1Patches", .Unit = "VL_Miditemp_DoX1_Patches",
     .Caption = "Miditemp DoX1", .EnglishCaption = "Miditemp DoX1", .ListFile = "Korg_Pa80.txt",
     .DrumSetFile = "Miditemp_DoX1_DrumSet.txt", .Programs = gm2Rule(121), .Kits = kitInCC32(120),
     .KitProgram = B::CC32, .PatchKit = kNone, .PatchSound = kNone, .DrumsChange = kDrumkitLower,
     .ProgramChange = kSound},
    {.Code = 38, .Member = M::DisCover, .ClassName = "TDiscoverPatches", .Unit = "VL_Roland_DisCover5_Patches",
     .Caption = "Roland DisCover 5", .EnglishCaption = nullptr, .ListFile = "Roland_DisCover5.txt",
     .DrumSetFile = "Roland_DisCover5_DrumSet.txt", .Programs = msbRule(4), .Kits = msbRule(4), .KitProgram = B::CC00,
     .PatchKit = kDrumkit, .PatchSound = kSound, .DrumsChange = kDrumkit, .ProgramChange = kSound},
    {.Code = 39, .Member = M::HDS, .ClassName = "THDSProPatches", .Unit = "VL_HDS_ProSound1_Patches",
     .Caption = "HDS Pro.Sound.1", .EnglishCaption = nullptr, .ListFile = "HDS_ProSound1.txt",
     .DrumSetFile = "HDS_ProSound1_DrumSet.txt", .Programs = msbRule(0), .Kits = kitInCC32(0), .KitProgram = B::CC32,
     .PatchKit = kDrumkit, .PatchSound = kSound, .DrumsChange = kDrumkit, .ProgramChange = kNone},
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
