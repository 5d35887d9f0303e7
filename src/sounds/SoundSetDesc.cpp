#include "sounds/SoundSetDesc.h"

#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace vlx {

namespace {

using C = ListColumn;
using Key = NameRule::Key;
using Place = NameRule::Place;

QString descSoundTail(const char* name) { return QStringLiteral(" beim Import der Sounds für ") + QString::fromUtf8(name); }
QString descKitTail(const char* name) { return QStringLiteral(" beim Import der Drums für ") + QString::fromUtf8(name); }

// A sound list's columns and import messages.
struct LayoutSpec {
    std::vector<ListColumn> Columns;  // in file order
    int ProgramBase = 0;              // programs in the file: 0..127 (0) or 1..128 (1)
    const char* ImportName = "";      // the model the import messages name
    int MinFields = 4;                // a line with fewer fields is a bad line
};

ListLayout descLayout(LayoutSpec s)
{
    ListLayout l;
    l.Columns = std::move(s.Columns);
    l.MinFields = s.MinFields;
    l.ProgramBase = s.ProgramBase;
    l.Tail = descSoundTail(s.ImportName);
    return l;
}

// What every row sets: its code, window, user list file, sound list and kit lines.
struct RowSpec {
    int Code = 0;
    const char* Class = "";
    const char* CaptionDe = "";        // the window's captions before an opener names the channel
    const char* CaptionEn = "";
    const char* UserFile = "";         // the user's sound list file
    ListLayout Sounds;
    KitLineForm Kits = KitLineForm::Program;
    const char* KitModelMissing = "";  // the model named when a kit line has no notes
    const char* KitModelBad = "";      // ... and when its head does not read
    const char* OpenerName = "";       // the opener's caption
};

SoundSetDesc descRow(RowSpec r)
{
    SoundSetDesc d;
    d.Code = r.Code;
    d.ClassName = QString::fromUtf8(r.Class);
    d.CaptionDe = QString::fromUtf8(r.CaptionDe);
    d.CaptionEn = QString::fromUtf8(r.CaptionEn);
    d.UserFile = QString::fromUtf8(r.UserFile);
    d.Sounds = std::move(r.Sounds);
    d.Kits = r.Kits;
    d.KitTailMissing = descKitTail(r.KitModelMissing);
    d.KitTailBad = descKitTail(r.KitModelBad);
    d.Opener.CaptionDe = d.Opener.CaptionEn = QString::fromUtf8(r.OpenerName);
    // The solo silences the other strips whether or not the player runs.
    d.Policy.SoloAtOnce = true;
    return d;
}


// ---------------------------------------------------------------------------
// The Ketron arrangers Audya, MidJay, MidJay Plus, MIDJPRO, SD1, SD1 Plus,
// SD2/SD4, SD3, SD5, SD7, SD9, SD40, SD1000, XD3 and XD9.

std::vector<int> ketronRange(std::initializer_list<std::pair<int, int>> spans)
{
    std::vector<int> v;
    for (const auto& [lo, hi] : spans)
        for (int p = lo; p <= hi; ++p) v.push_back(p);
    return v;
}

struct KetronSpec {
    int Code;
    const char* Class;
    const char* Model;       // the window caption and the opener's caption prefix
    const char* File;        // the user list file
    bool FiveFields;         // category, name, MSB, LSB, program (else no LSB column)
    int ProgramBase;         // programs in the file counted from 0 or from 1
    const char* ImportName;  // " beim Import der Sounds für ..."
    std::vector<int> Banks;  // the MSBs searched and accepted
    const char* DefaultKit;  // the kit the names fall back on
    bool DrumPart;           // a strip with a drum part is a drum strip too
    Acceptance Accept;       // when a user list file replaces the built-in list
    int Count;               // ... the lines it must have (ExactLines)
};

SoundSetDesc ketronRow(const KetronSpec& k)
{
    const std::vector<ListColumn> cols = k.FiveFields
                                             ? std::vector<ListColumn>{C::Category, C::Name, C::Msb, C::Lsb, C::Program}
                                             : std::vector<ListColumn>{C::Category, C::Name, C::Msb, C::Program};
    ListLayout l = descLayout({.Columns = cols, .ProgramBase = k.ProgramBase, .ImportName = k.ImportName});
    l.MinFields = int(cols.size());
    SoundSetDesc d = descRow({.Code = k.Code,
                              .Class = k.Class,
                              .CaptionDe = k.Model,
                              .CaptionEn = k.Model,
                              .UserFile = k.File,
                              .Sounds = std::move(l),
                              .Kits = KitLineForm::ProgramSharing,
                              .KitModelMissing = k.ImportName,
                              .KitModelBad = k.ImportName,
                              .OpenerName = k.Model});
    d.UserAccept = k.Accept;
    d.UserCount = k.Count;
    d.SaveVoices = false;
    d.Names.Drums = k.DrumPart ? DrumStrip::Strip10OrDrumPart : DrumStrip::Strip10;
    d.Names.SoundKeys = NameKeys::MsbProgram;
    d.Names.KitKeys = NameKeys::Program;
    d.Names.DefaultKitName = QString::fromUtf8(k.DefaultKit);
    d.Names.SearchedMsb = k.Banks;
    d.Opener.Drums = d.Names.Drums;
    d.Opener.AcceptedMsb = k.Banks;
    d.Opener.Kits = KitFallback::Program0;
    // The Ketron openers write their headings without a colon, in both views.
    d.Opener.KitHeadingDe = d.Opener.KitHeadingEn = QStringLiteral("Drumsets");
    d.Opener.SoundHeadingDe = QStringLiteral("Kategorien");
    d.Opener.SoundHeadingEn = QStringLiteral("Categories");
    d.SoundsLabel = QStringLiteral("Sounds");
    d.Policy.WritesAtOnce = false;
    d.Policy.FindByName = false;
    d.Policy.Kits = MessageSet::Program;
    // A kit click chooses the program alone, the bank left as it is.
    d.Policy.KitProgramOnly = true;
    return d;
}

void appendKetronRows(std::vector<SoundSetDesc>& rows)
{
    using A = Acceptance;
    const std::vector<int> setA = ketronRange({{0, 1}, {8, 11}, {16, 16}, {24, 25}, {27, 29}, {32, 32}, {40, 40},
                                               {48, 48}, {56, 58}, {64, 65}, {72, 72}, {96, 101}, {106, 106},
                                               {120, 123}});
    const std::vector<int> setB =
        ketronRange({{0, 3}, {7, 14}, {16, 17}, {22, 30}, {32, 35}, {40, 44}, {48, 63}});
    const std::vector<int> setC = ketronRange({{0, 3}, {5, 46}, {48, 63}});
    const std::vector<int> sd40Kits =
        ketronRange({{0, 3}, {7, 14}, {16, 17}, {22, 30}, {32, 35}, {40, 44}, {48, 63}});  // 48 programs
    const std::vector<int> sd1Banks{0, 1, 10};

    // Audya, MidJay and MidJay Plus write a choice into the song at once.
    SoundSetDesc audya = ketronRow({.Code = 55,
                                    .Class = "TAudyaPatches",
                                    .Model = "Ketron Audya, Audya 4, Audya 5",
                                    .File = "_Ketron_Audya.txt",
                                    .FiveFields = true,
                                    .ProgramBase = 0,
                                    .ImportName = "Ketron Audya",
                                    .Banks = {0, 1, 3, 10, 11},
                                    .DefaultKit = "Standard 1",
                                    .DrumPart = false,
                                    .Accept = A::Exists,
                                    .Count = 0});
    audya.Policy.WritesAtOnce = true;
    audya.SaveVoices = true;
    audya.SaveOnLabelClick = true;
    audya.SortSetting = QStringLiteral("Ketron_Audya_SortSounds");
    rows.push_back(audya);

    SoundSetDesc midjay = ketronRow({.Code = 20,
                                     .Class = "TMidJayPatches",
                                     .Model = "Ketron MIDJAY",
                                     .File = "_MidJay.txt",
                                     .FiveFields = true,
                                     .ProgramBase = 1,
                                     .ImportName = "MIDJAY",
                                     .Banks = sd1Banks,
                                     .DefaultKit = "Standard",
                                     .DrumPart = false,
                                     .Accept = A::ExactLines,
                                     .Count = 229});
    midjay.Policy.WritesAtOnce = true;
    midjay.KitPrograms = setA;
    midjay.Names.LiveDrumsMsb4 = true;
    midjay.Names.LiveDrumPatchText = QStringLiteral("Live Drums, Program ");
    midjay.Names.LiveDrumChangeText = QStringLiteral("Drum 2, Program ");
    rows.push_back(midjay);

    SoundSetDesc plus = ketronRow({.Code = 46,
                                   .Class = "TMidJayPlusPatches",
                                   .Model = "Ketron MIDJAY PLUS",
                                   .File = "_MidJayPlus.txt",
                                   .FiveFields = true,
                                   .ProgramBase = 1,
                                   .ImportName = "MIDJAY PLUS",
                                   .Banks = sd1Banks,
                                   .DefaultKit = "Standard 1",
                                   .DrumPart = false,
                                   .Accept = A::ExactLines,
                                   .Count = 384});
    plus.Policy.WritesAtOnce = true;
    plus.KitPrograms = setA;
    plus.Names.LiveDrumsMsb4 = true;
    plus.Names.LiveDrumPatchText = midjay.Names.LiveDrumPatchText;
    plus.Names.LiveDrumChangeText = midjay.Names.LiveDrumChangeText;
    rows.push_back(plus);

    // MIDJPRO is the SD1000's list, user file and import message under its own caption.
    SoundSetDesc midjpro = ketronRow({.Code = 76,
                                      .Class = "TKetronMIDJPROPatches",
                                      .Model = "Ketron MIDJPRO",
                                      .File = "_Ketron_SD1000.txt",
                                      .FiveFields = false,
                                      .ProgramBase = 1,
                                      .ImportName = "Ketron SD1000",
                                      .Banks = {0, 1, 10, 11},
                                      .DefaultKit = "Standard 1 (SD)",
                                      .DrumPart = true,
                                      .Accept = A::AtLeastOne,
                                      .Count = 0});
    midjpro.KitPrograms = setB;
    rows.push_back(midjpro);

    // SD1, SD1 Plus, SD3, SD5, XD3, XD9: factory sounds and a user bank (MSB 2), live drums on MSB 4.
    auto userBank = [](SoundSetDesc d, const char* voiceFile) {
        d.UserVoiceFile = QString::fromUtf8(voiceFile);
        d.Names.UserBankMsb2 = true;
        d.Names.LiveDrumsMsb4 = true;
        d.Opener.AcceptedMsb = {0, 1, 2, 10};
        return d;
    };
    rows.push_back(userBank(ketronRow({.Code = 10,
                                       .Class = "TSD1Patches",
                                       .Model = "Ketron SD1",
                                       .File = "_Ketron_SD1.txt",
                                       .FiveFields = true,
                                       .ProgramBase = 1,
                                       .ImportName = "Ketron SD1",
                                       .Banks = sd1Banks,
                                       .DefaultKit = "Standard",
                                       .DrumPart = false,
                                       .Accept = A::ExactLines,
                                       .Count = 355}),
                            "_Ketron_SD1_User.txt"));
    rows.push_back(userBank(ketronRow({.Code = 30,
                                       .Class = "TSD1PlusPatches",
                                       .Model = "Ketron SD1 Plus",
                                       .File = "_Ketron_SD1Plus.txt",
                                       .FiveFields = true,
                                       .ProgramBase = 1,
                                       .ImportName = "Ketron SD1 Plus",
                                       .Banks = sd1Banks,
                                       .DefaultKit = "Standard",
                                       .DrumPart = false,
                                       .Accept = A::ExactLines,
                                       .Count = 348}),
                            "_Ketron_SD1Plus_User.txt"));

    SoundSetDesc sd2 = ketronRow({.Code = 40,
                                  .Class = "TSD2Patches",
                                  .Model = "Ketron SD2/SD4",
                                  .File = "_KetronSD2.txt",
                                  .FiveFields = true,
                                  .ProgramBase = 1,
                                  .ImportName = "Ketron SD2",
                                  .Banks = {0, 1, 2, 10},
                                  .DefaultKit = "Standard 1",
                                  .DrumPart = true,
                                  .Accept = A::ExactLines,
                                  .Count = 513});
    NameRule preset;
    preset.On = Key::Msb;
    preset.Values = {2};
    preset.Text = QStringLiteral(" (Preset)");
    sd2.Sounds.Names.push_back(preset);
    sd2.KitPrograms = setA;
    sd2.Names.LiveDrumsMsb4 = true;
    sd2.Names.LiveDrumPatchText = midjay.Names.LiveDrumPatchText;
    sd2.Names.LiveDrumChangeText = midjay.Names.LiveDrumChangeText;
    rows.push_back(sd2);

    rows.push_back(userBank(ketronRow({.Code = 47,
                                       .Class = "TSD3Patches",
                                       .Model = "Ketron SD3",
                                       .File = "_Ketron_SD3.txt",
                                       .FiveFields = true,
                                       .ProgramBase = 1,
                                       .ImportName = "Ketron SD3",
                                       .Banks = sd1Banks,
                                       .DefaultKit = "Standard",
                                       .DrumPart = false,
                                       .Accept = A::ExactLines,
                                       .Count = 307}),
                            "_Ketron_SD3_User.txt"));
    rows.push_back(userBank(ketronRow({.Code = 32,
                                       .Class = "TSD5Patches",
                                       .Model = "Ketron SD5",
                                       .File = "_Ketron_SD5.txt",
                                       .FiveFields = true,
                                       .ProgramBase = 1,
                                       .ImportName = "Ketron SD5",
                                       .Banks = sd1Banks,
                                       .DefaultKit = "Standard",
                                       .DrumPart = false,
                                       .Accept = A::ExactLines,
                                       .Count = 301}),
                            "_Ketron_SD5_User.txt"));

    // SD7, SD9 and SD40 sort their lines and show the first "&" doubled.
    SoundSetDesc sd7 = ketronRow({.Code = 79,
                                  .Class = "TKetronSD7Patches",
                                  .Model = "Ketron SD7",
                                  .File = "_Ketron_SD7.txt",
                                  .FiveFields = false,
                                  .ProgramBase = 1,
                                  .ImportName = "Ketron SD7",
                                  .Banks = {0, 1, 10, 11, 64},
                                  .DefaultKit = "Standard 1 (SD)",
                                  .DrumPart = true,
                                  .Accept = A::AtLeastOne,
                                  .Count = 0});
    sd7.Sounds.Sort = true;
    sd7.DoubleAmpersand = true;
    sd7.KitPrograms = setB;
    rows.push_back(sd7);

    SoundSetDesc sd9 = ketronRow({.Code = 92,
                                  .Class = "TKetronSD9Patches",
                                  .Model = "Ketron SD9",
                                  .File = "_Ketron_SD9.txt",
                                  .FiveFields = false,
                                  .ProgramBase = 1,
                                  .ImportName = "Ketron SD9",
                                  .Banks = {0, 1, 10, 11, 72, 73},
                                  .DefaultKit = "Standard 1 (SD)",
                                  .DrumPart = true,
                                  .Accept = A::AtLeastOne,
                                  .Count = 0});
    sd9.Sounds.Sort = true;
    sd9.DoubleAmpersand = true;
    sd9.KitPrograms = setC;
    rows.push_back(sd9);

    // The SD40 lists 107 sounds on MSB 72, so its opener and queries take MSB 72 as well.
    SoundSetDesc sd40 = ketronRow({.Code = 84,
                                   .Class = "TKetronSD40Patches",
                                   .Model = "Ketron SD40",
                                   .File = "_Ketron_SD40.txt",
                                   .FiveFields = false,
                                   .ProgramBase = 1,
                                   .ImportName = "Ketron SD40",
                                   .Banks = {0, 1, 10, 11, 64, 72},
                                   .DefaultKit = "Standard 1 (SD)",
                                   .DrumPart = true,
                                   .Accept = A::AtLeastOne,
                                   .Count = 0});
    sd40.Sounds.Sort = true;
    sd40.DoubleAmpersand = true;
    sd40.KitPrograms = sd40Kits;
    rows.push_back(sd40);

    SoundSetDesc sd1000 = ketronRow({.Code = 73,
                                     .Class = "TKetronSD1000Patches",
                                     .Model = "Ketron SD1000",
                                     .File = "_Ketron_SD1000.txt",
                                     .FiveFields = false,
                                     .ProgramBase = 1,
                                     .ImportName = "Ketron SD1000",
                                     .Banks = {0, 1, 10, 11},
                                     .DefaultKit = "Standard 1 (SD)",
                                     .DrumPart = true,
                                     .Accept = A::AtLeastOne,
                                     .Count = 0});
    sd1000.KitPrograms = sd40Kits;
    rows.push_back(sd1000);

    for (auto [code, cls, model, file, voices, label] :
         {std::tuple{49, "TXD3Patches", "Ketron XD3", "_Ketron_XD3.txt", "_Ketron_XD3_User.txt", "Sounds"},
          std::tuple{50, "TXD9Patches", "Ketron XD9", "_Ketron_XD9.txt", "_Ketron_XD9_User.txt", "Sounds:"}}) {
        SoundSetDesc xd = userBank(ketronRow({.Code = code,
                                              .Class = cls,
                                              .Model = model,
                                              .File = file,
                                              .FiveFields = true,
                                              .ProgramBase = 1,
                                              .ImportName = model,
                                              .Banks = sd1Banks,
                                              .DefaultKit = "Standard",
                                              .DrumPart = false,
                                              .Accept = A::ExactLines,
                                              .Count = 295}),
                                   voices);
        xd.SoundsLabel = QString::fromLatin1(label);
        rows.push_back(xd);
    }
}

// ---------------------------------------------------------------------------
// Limex, Deebach Max II, Korg MP10 Pro and Pa1X+XMS-1, V3Sound, Okyweb4,
// VIMA JM-8 and KN6000.

const NameRule kGmPrefix{.On = Key::Msb, .Values = {0}, .At = Place::Prefix, .Text = QStringLiteral("GM ")};

// The opener's caption: "<set> Soundset" / "<set> sound set".
void setCaption(SoundSetDesc& d, const char* name, bool leadingBlank = false)
{
    const QString lead = leadingBlank ? QStringLiteral(" ") : QString();
    d.Opener.CaptionDe = lead + QString::fromUtf8(name) + QStringLiteral(" Soundset");
    d.Opener.CaptionEn = lead + QString::fromUtf8(name) + QStringLiteral(" sound set");
}

// The opener's headings over the kit list (one text in both languages) and
// over the categories.
struct Headings {
    const char* Kits = "";
    const char* SoundsDe = "";
    const char* SoundsEn = "";
};

void setHeadings(SoundSetDesc& d, const Headings& h)
{
    d.Opener.KitHeadingDe = d.Opener.KitHeadingEn = QString::fromUtf8(h.Kits);
    d.Opener.SoundHeadingDe = QString::fromUtf8(h.SoundsDe);
    d.Opener.SoundHeadingEn = QString::fromUtf8(h.SoundsEn);
}

// Kits told apart by program alone: the tenth strip's bank select MSB is 0,
// an unknown kit becomes program 0.
struct ProgramKitNames {
    const char* DefaultKit = "";          // the strip's name of an unknown kit
    const char* DrumsChangeDefault = "";  // the event list's name of an unknown kit
};

void programKits(SoundSetDesc& d, const ProgramKitNames& k)
{
    d.Kits = KitLineForm::Program;
    d.Names.KitKeys = NameKeys::Program;
    d.Names.DefaultKitName = QString::fromUtf8(k.DefaultKit);
    d.Names.DrumsChangeDefault = QString::fromUtf8(k.DrumsChangeDefault);
    d.Names.KitRepairProgramOnly = true;
    d.Names.KitMsb = 0;
    d.Opener.Kits = KitFallback::Program0;
}

std::vector<int> rowsWithout(int lines, int hidden)
{
    std::vector<int> rows;
    for (int i = 0; i < lines; ++i)
        if (i != hidden) rows.push_back(i);
    return rows;
}

// The Limex rows: kit lines by program, captions "<set> Soundset".
struct LimexSpec {
    int Code = 0;
    const char* Class = "";
    const char* CaptionDe = "";
    const char* CaptionEn = "";
    const char* UserFile = "";
    ListLayout Sounds;
    const char* Model = "";          // the model the kit import messages name
    const char* OpenerCaption = "";  // "<set> Soundset" / "<set> sound set"
};

SoundSetDesc limexRow(LimexSpec l)
{
    SoundSetDesc d = descRow({.Code = l.Code,
                              .Class = l.Class,
                              .CaptionDe = l.CaptionDe,
                              .CaptionEn = l.CaptionEn,
                              .UserFile = l.UserFile,
                              .Sounds = std::move(l.Sounds),
                              .Kits = KitLineForm::Program,
                              .KitModelMissing = l.Model,
                              .KitModelBad = l.Model});
    setCaption(d, l.OpenerCaption);
    // The Limex lists choose by click only.
    d.Policy.KeyReleaseChooses = false;
    d.Names.Drums = DrumStrip::Strip10;
    d.Opener.Drums = DrumStrip::Strip10;
    return d;
}

void appendLimexDeebachKorgV3SoundRows(std::vector<SoundSetDesc>& rows)
{
    const std::vector<ListColumn> five{C::Category, C::Name, C::Msb, C::Lsb, C::Program};
    const std::vector<ListColumn> fiveRemark{C::Category, C::Name, C::Msb, C::Lsb, C::Program, C::Remark};
    const std::vector<ListColumn> four{C::Category, C::Name, C::Msb, C::Program};
    // Limex G4, G4 Plus, G5: line 1 of the G4 kit lists is a placeholder the
    // "++" kits build on; no row shows it.
    for (const bool plus : {false, true}) {
        ListLayout l = descLayout({.Columns = fiveRemark,
                                   .ProgramBase = 1,
                                   .ImportName = plus ? "Limex G4 Plus" : "Limex G4",
                                   .MinFields = 5});
        l.Names = {kGmPrefix};
        l.Sort = plus;
        SoundSetDesc d = limexRow({.Code = plus ? 86 : 85,
                                   .Class = plus ? "TLimexG4plusPatches" : "TLimexG4Patches",
                                   .CaptionDe = plus ? "Limex G4 Plus" : "Limex G4",
                                   .CaptionEn = plus ? "Limex G4 Plus sound set" : "Limex G4 sound set",
                                   .UserFile = plus ? "_Limex_G4Plus.txt" : "_Limex_G4.txt",
                                   .Sounds = l,
                                   .Model = plus ? "Limex G4 Plus" : "Limex G4",
                                   .OpenerCaption = plus ? "Limex G4 Plus" : "Limex G4"});
        setHeadings(d, {.Kits = "Drumset", .SoundsDe = "Kategorien", .SoundsEn = "Categories"});
        programKits(d, {.DefaultKit = "Standard 1", .DrumsChangeDefault = "Standard Kit"});
        d.KitRows = rowsWithout(12, 1);
        rows.push_back(d);
    }
    {
        ListLayout l = descLayout({.Columns = four, .ProgramBase = 1, .ImportName = "Limex G5", .MinFields = 4});
        l.Names = {kGmPrefix,
                   NameRule{.On = Key::Msb, .Values = {1}, .At = Place::Prefix, .Text = QStringLiteral("G4 ")}};
        SoundSetDesc d = limexRow({.Code = 93,
                                   .Class = "TLimexG5Patches",
                                   .CaptionDe = "Limex G5",
                                   .CaptionEn = "Limex G5 sound set",
                                   .UserFile = "_Limex_G5.txt",
                                   .Sounds = l,
                                   .Model = "Limex G5",
                                   .OpenerCaption = "Limex G5"});
        setCaption(d, "Limex G5", true);
        setHeadings(d, {.Kits = "Drumset:", .SoundsDe = "Kategorien:", .SoundsEn = "Categories:"});
        programKits(d, {.DefaultKit = "Standard 1", .DrumsChangeDefault = "Standard Kit"});
        rows.push_back(d);
    }

    // Limex HQ200, HQ260: the Tradition Exclusiv 200 sounds and kit join with the extension on.
    for (const bool hq260 : {false, true}) {
        const char* model = hq260 ? "Limex HQ260" : "Limex HQ200";
        SoundSetDesc d = limexRow({.Code = hq260 ? 66 : 65,
                                   .Class = hq260 ? "TLimexHQ260Patches" : "TLimexHQ200Patches",
                                   .CaptionDe = model,
                                   .CaptionEn = hq260 ? "Limex HQ260 sound set" : "Limex HQ200 sound set",
                                   .UserFile = hq260 ? "_Limex_HQ260.txt" : "_Limex_HQ200.txt",
                                   .Sounds = descLayout({.Columns = five,
                                                         .ProgramBase = 1,
                                                         .ImportName = model,
                                                         .MinFields = 5}),
                                   .Model = model,
                                   .OpenerCaption = model});
        d.Sounds.Break = d.KitBreak = QStringLiteral("\r\r");
        setHeadings(d, {.Kits = "Drumsets:", .SoundsDe = "Kategorien:", .SoundsEn = "Categories:"});
        programKits(d, {.DefaultKit = "General Midi", .DrumsChangeDefault = "General Midi"});
        d.Names.Drums = DrumStrip::Strip10OrDrumPart;
        d.Opener.Drums = DrumStrip::DrumPart;
        // The window's fallback for an unknown kit: bank 0/0 (HQ260 0/4) and program 0.
        d.Opener.Kits = KitFallback::All0;
        d.Opener.KitFallbackLsb = hq260 ? 4 : 0;
        d.Names.FallbackMsb = d.Names.FallbackLsb = 0;
        d.KitList = QStringLiteral("DrumSets");
        d.UserKitFile = QString::fromUtf8(hq260 ? "_Limex_HQ260_Drums.txt" : "_Limex_HQ200_Drums.txt");
        ListLayout te = descLayout({.Columns = five, .ProgramBase = 1, .ImportName = model, .MinFields = 5});
        te.Tail = QStringLiteral(" beim Import der TE200-Sounds für ") + QString::fromUtf8(model);
        te.Break = QStringLiteral("\r\r");
        te.CategoryPrefix = QStringLiteral("TE200 ");
        te.Names = {NameRule{.On = Key::Always, .Values = {0}, .At = Place::Prefix, .Text = QStringLiteral("TE200 ")}};
        te.Names.front().Values.clear();
        d.More.push_back({QStringLiteral("TE200Sounds"), te, true});
        d.MoreKitList = QStringLiteral("TE200DrumSets");
        d.MoreKitsOnlyWithTe200 = true;
        rows.push_back(d);
    }

    // Limex Alpin Master 128 (writes at OK) and Doppelpack 256.
    {
        ListLayout l = descLayout({.Columns = fiveRemark,
                                   .ProgramBase = 1,
                                   .ImportName = "Limex AlpinMaster 128",
                                   .MinFields = 5});
        l.Names = {kGmPrefix};
        l.Bad.ShowLine = l.Short.ShowLine = false;
        SoundSetDesc d = limexRow({.Code = 57,
                                   .Class = "TLimexAlpinMaster128Patches",
                                   .CaptionDe = "Limex Alpin Master 128",
                                   .CaptionEn = "Limex Alpin Master 128 sound set",
                                   .UserFile = "_Limex_AlpinMaster128.txt",
                                   .Sounds = l,
                                   .Model = "Limex AlpinMaster 128",
                                   .OpenerCaption = "Limex Alpin Master 128"});
        setHeadings(d, {.Kits = "Drumset", .SoundsDe = "Kategorien:", .SoundsEn = "Categories:"});
        programKits(d, {.DefaultKit = "Standard 1", .DrumsChangeDefault = "Standard Kit"});
        d.SoundsLabel = QStringLiteral("Voices:");
        d.Policy.WritesAtOnce = false;
        d.KitRows = rowsWithout(10, 1);
        rows.push_back(d);
    }
    {
        ListLayout l = descLayout({.Columns = fiveRemark,
                                   .ProgramBase = 0,
                                   .ImportName = "Limex Doppelpack256",
                                   .MinFields = 5});
        l.Names = {kGmPrefix,
                   NameRule{.On = Key::Msb, .Values = {26}, .At = Place::Suffix, .Text = QStringLiteral(" alt")}};
        l.Bad.ShowLine = l.Short.ShowLine = false;
        SoundSetDesc d = limexRow({.Code = 56,
                                   .Class = "TLimexDoppelpack256Patches",
                                   .CaptionDe = "Limex Doppelpack 256",
                                   .CaptionEn = "Limex Doppelpack 256 MB sound set",
                                   .UserFile = "_Limex_Doppelpack256.txt",
                                   .Sounds = l,
                                   .Model = "Limex Doppelpack256",
                                   .OpenerCaption = "Limex Doppelpack 256"});
        setHeadings(d, {.Kits = "Drumset", .SoundsDe = "Kategorien", .SoundsEn = "Categories"});
        programKits(d, {.DefaultKit = "Standard 1", .DrumsChangeDefault = "Standard Kit"});
        d.KitRows = rowsWithout(11, 1);
        rows.push_back(d);
    }

    // Limex Quattropack, Tradition Exclusiv (writes at OK), Tradition Exclusiv 200.
    {
        SoundSetDesc d = limexRow({.Code = 77,
                                   .Class = "TLimexQuattropackPatches",
                                   .CaptionDe = "Limex Quattropack",
                                   .CaptionEn = "Limex Quattropack sound set",
                                   .UserFile = "_Limex_Quattropack.txt",
                                   .Sounds = descLayout({.Columns = four,
                                                         .ProgramBase = 1,
                                                         .ImportName = "Limex Quattropack",
                                                         .MinFields = 4}),
                                   .Model = "Limex Quattropack",
                                   .OpenerCaption = "Limex Quattropack"});
        d.Sounds.Break = d.KitBreak = QStringLiteral("\r\r");
        setHeadings(d, {.Kits = "Drumsets:", .SoundsDe = "Kategorien:", .SoundsEn = "Categories:"});
        programKits(d, {.DefaultKit = "General Midi", .DrumsChangeDefault = "General Midi"});
        d.Names.Drums = DrumStrip::Strip10OrDrumPart;
        d.Opener.Drums = DrumStrip::DrumPart;
        d.Opener.Kits = KitFallback::All0;
        d.Opener.KitFallbackLsb = 4;
        d.Names.FallbackMsb = d.Names.FallbackLsb = 0;
        d.KitList = QStringLiteral("DrumSets");
        d.UserKitFile = QStringLiteral("_Limex_Quattropack_Drums.txt");
        rows.push_back(d);
    }
    for (const bool te200 : {false, true}) {
        const char* model = te200 ? "Limex Tradition Exclusiv 200" : "Limex Tradition Exclusiv";
        SoundSetDesc d = limexRow({.Code = te200 ? 58 : 44,
                                   .Class = te200 ? "TLimexTraditionExclusiv200Patches"
                                                  : "TLimexTraditionExclusivPatches",
                                   .CaptionDe = te200 ? " Limex Tradition exclusiv 200" : " Limex Tradition Exclusiv",
                                   .CaptionEn = te200 ? "Limex Tradition Exclusiv 200 sound set"
                                                      : "Limex Tradition Exclusiv sound set",
                                   .UserFile = te200 ? "_Limex_TraditionExclusiv200.txt"
                                                     : "_Limex_TraditionExclusiv.txt",
                                   .Sounds = descLayout({.Columns = fiveRemark,
                                                         .ProgramBase = 1,
                                                         .ImportName = model,
                                                         .MinFields = 5}),
                                   .Model = model,
                                   .OpenerCaption = model});
        // Their import messages leave the bad line out.
        d.Sounds.Short.ShowLine = d.Sounds.Bad.ShowLine = false;
        setHeadings(d, {.Kits = "Drumsets:", .SoundsDe = "Kategorien:", .SoundsEn = "Categories:"});
        // One kit, bank MSB 0 and program 29; sounds only on the set's banks 30 to 33.
        d.Kits = KitLineForm::Program;
        d.KitList = QStringLiteral("DrumSets");
        d.Names.KitKeys = NameKeys::MsbProgram;
        d.Names.DefaultProgram = 29;
        d.Names.DefaultKitName = QStringLiteral("Tradition Exclusiv Kit");
        d.Names.KitRepairProgramOnly = true;
        d.Names.KitMsb = 0;
        d.Names.SoundMsbs = {30, 31, 32, 33};
        d.Names.PatchKit = d.Names.DrumsChangeKit = UnknownText{"Unbek. Drum Kit", "Unknown Drum Kit"};
        // Both name the kit "Tradition Exclusiv Kit" for a strip; asked for a
        // program change, each gives the other one's kit row text.
        d.Names.PatchKitNames = {{-1, 29, QStringLiteral("Tradition Exclusiv Kit")}};
        d.Names.DrumsChangeKitNames = {{-1, 29, te200 ? QStringLiteral("TRADITION EX KIT") : QStringLiteral("Tradition Exclusiv Kit")}};
        d.Names.DrumsChangeKeys = NameKeys::Program;
        d.Names.DrumsChangeFallback = false;
        // The window has no fallback: another program shows the kit unselected.
        d.Opener.Kits = KitFallback::None;
        d.Policy.WritesAtOnce = te200;
        rows.push_back(d);
    }

    // Deebach Max II: presets, expansion and GM2 sounds in one list, each sorted,
    // their categories prefixed; a user file replaces the presets alone and the
    // save command writes the presets the browser holds (the user's, when a
    // user file was read) with their plain categories, so that they read back
    // unchanged.
    {
        ListLayout preset = descLayout({.Columns = five,
                                        .ProgramBase = 0,
                                        .ImportName = "Deebach MAX II",
                                        .MinFields = 5});
        preset.Sort = true;
        preset.CategoryPrefix = QStringLiteral("Preset ");
        SoundSetDesc d = descRow({.Code = 102,
                                  .Class = "TDeebachMaxII_Patches",
                                  .CaptionDe = "Deebach - Max II",
                                  .CaptionEn = " Deebach MAX II sound set",
                                  .UserFile = "_Deebach_MaxII.txt",
                                  .Sounds = preset,
                                  .Kits = KitLineForm::MsbLsbProgram,
                                  .KitModelMissing = "Deebach MAX II",
                                  .KitModelBad = "Deebach MAX II",
                                  .OpenerName = " Deebach Max II"});
        d.SoundList = QStringLiteral("PresetSounds");
        for (const auto& [list, prefix, tail] :
             {std::tuple{"EXPSounds", "EXP ", " beim Import der EXP-Sounds für Deebach MAX II"},
              std::tuple{"GM2Sounds", "GM2 ", " beim Import der GM2-Sounds für Deebach MAX II"}}) {
            ListLayout l = preset;
            l.CategoryPrefix = QString::fromUtf8(prefix);
            l.Tail = QString::fromUtf8(tail);
            d.More.push_back({QString::fromUtf8(list), l, false});
        }
        d.Names.DefaultMsb = 120;
        d.Names.DefaultKitName = QStringLiteral("GM2 - Standard Set 1");
        d.Names.FallbackMsb = 121;
        d.Names.FallbackLsb = 0;
        d.Names.FallbackWritesBank = true;
        d.Names.ProgramChangeAnyBank = true;
        d.Opener.Kits = KitFallback::All0;
        d.Opener.KitFallbackMsb = 120;
        d.Policy.KeyReleaseChooses = false;
        d.SaveWritesLoadedList = true;
        rows.push_back(d);
    }

    // Korg MP10 Pro: GM2 sounds, sorted, chosen by position; kits on MSB 120 and 127.
    {
        ListLayout l = descLayout({.Columns = five, .ProgramBase = 0, .ImportName = "Korg MP10pro", .MinFields = 5});
        l.Sort = true;
        l.Short.ShowLine = false;
        l.BadNumber = BadLinePolicy::Skip;
        SoundSetDesc d = descRow({.Code = 63,
                                  .Class = "TKorgMP10ProPatches",
                                  .CaptionDe = " Korg MP10pro",
                                  .CaptionEn = "Korg MP10pro sound set",
                                  .UserFile = "_Korg_MP10pro.txt",
                                  .Sounds = l,
                                  .Kits = KitLineForm::MsbLsbProgram,
                                  .KitModelMissing = "Korg MP10pro",
                                  .KitModelBad = "Korg MP10pro"});
        setCaption(d, "Korg MP10Pro");
        d.SoundList = QStringLiteral("GM2_Sounds");
        d.KitList = QStringLiteral("DrumSets");
        d.Policy.FindByName = false;
        d.SoundsLabel = QStringLiteral("Sounds");
        // GM2 kits on MSB 120, XG kits on 127: a strip on either bank is a
        // drum strip; any bank but 127 finds the GM2 kits by program.
        d.Names.KitMsbs = {120, 127};
        d.Names.KitKeys = NameKeys::Program;
        d.Names.KitBankApart = 127;
        d.Names.ApartKit = UnknownText{"Unbek. XG Drumkit", "Unknown XG Drumkit"};
        d.Names.KitMsb = 120;
        d.Names.KitLsb = 0;
        d.Names.SoundMsb = 121;
        d.Names.FallbackMsb = 121;
        d.Names.FallbackLsb = 0;
        d.Names.FallbackWritesBank = true;
        d.Names.PatchKitNames = {{127, 0, QStringLiteral("Standard Kit 1 XG")}, {127, 1, QStringLiteral("Standard Kit 2 XG")}};
        // Without the converter, a song's GM bank 0 names the GM2 sound of its LSB and program.
        d.Names.Msb0Tries = 121;
        d.Names.PatchSound = UnknownText{"Unbek. GM2-Sound", "Unknown GM2-sound"};
        d.Names.DrumsChangeFallback = false;
        d.Names.DefaultMsb = 120;
        d.Names.PatchKit = d.Names.DrumsChangeKit = UnknownText{"Unbek. Drumkit", "Unknown Drumkit"};
        d.Opener.Kits = KitFallback::All0;
        d.Opener.KitFallbackMsb = 120;
        d.NoteLists = {QStringLiteral("GM2_DrumSets"), QStringLiteral("XG_DrumSets")};
        d.SaveVoicesDe = QStringLiteral("GM2-Voices speichern");
        d.SaveVoicesEn = QStringLiteral("save GM2 voices");
        d.SaveWritesTable = true;
        rows.push_back(d);
    }

    // Korg Pa1X with XMS-1: user files count only with exactly the set's lines; no save command.
    {
        ListLayout l = descLayout({.Columns = five, .ProgramBase = 0, .ImportName = "Korg Pa1X+XMS1", .MinFields = 5});
        l.Names = {NameRule{.On = Key::Lsb, .Values = {0}, .At = Place::Suffix, .Text = QStringLiteral(" (GM)")},
                   NameRule{.On = Key::Lsb, .Values = {64}, .At = Place::Suffix, .Text = QStringLiteral(" (User)")},
                   NameRule{.On = Key::Lsb, .Values = {65}, .At = Place::Suffix, .Text = QStringLiteral(" (User)")},
                   NameRule{.On = Key::Lsb, .Values = {68}, .At = Place::Suffix, .Text = QStringLiteral(" (XMS-1)")},
                   NameRule{.On = Key::Lsb, .Values = {69}, .At = Place::Suffix, .Text = QStringLiteral(" (XMS-1)")},
                   NameRule{.On = Key::Lsb, .Values = {70}, .At = Place::Suffix, .Text = QStringLiteral(" (XMS-2)")},
                   NameRule{.On = Key::Lsb, .Values = {71}, .At = Place::Suffix, .Text = QStringLiteral(" (XMS-2)")}};
        SoundSetDesc d = descRow({.Code = 48,
                                  .Class = "TPA1XXMSPatches",
                                  .CaptionDe = " Korg PA1Xpro + XMS-1 v3",
                                  .CaptionEn = "Korg Pa1X+XMS1 sound set",
                                  .UserFile = "_Korg_Pa1X+XMS1.txt",
                                  .Sounds = l,
                                  .Kits = KitLineForm::Fields,
                                  .KitModelMissing = "Korg Pa1X+XMS1",
                                  .KitModelBad = "Korg Pa1X+XMS1"});
        setCaption(d, "Korg Pa1X+XMS-1");
        d.SoundList = QStringLiteral("SoundsSource");
        d.UserAccept = Acceptance::ExactLines;
        d.UserCount = 1495;
        d.KitList = QStringLiteral("DrumsSource");
        d.UserKitFile = QStringLiteral("_Korg_Pa1X_Drums+XMS1.txt");
        d.KitAccept = Acceptance::ExactLines;
        d.KitCount = 170;
        d.KitNames = {NameRule{.On = Key::Lsb, .Values = {64}, .At = Place::Prefix, .Text = QStringLiteral("User ")},
                      NameRule{.On = Key::Lsb, .Values = {68}, .At = Place::Prefix, .Text = QStringLiteral("XMS-1 ")},
                      NameRule{.On = Key::Lsb, .Values = {70}, .At = Place::Prefix, .Text = QStringLiteral("XMS-2 ")}};
        d.NoteLists = {QStringLiteral("DrumSets"), QStringLiteral("User_DrumSets"), QStringLiteral("XMS1_DrumSets"),
                       QStringLiteral("XMS2_DrumSets")};
        d.SoundsLabel = QStringLiteral("Sounds");
        d.Policy.FindByName = false;
        // Sounds and kits are told apart by LSB and program; a strip on MSB 120
        // is a drum strip, and the converter keeps kits on 120, sounds on 121,
        // moving an unknown sound to the first sound of its program, its bank included.
        d.Names.SoundKeys = d.Names.KitKeys = NameKeys::LsbProgram;
        d.Names.KitMsbs = {120};
        d.Names.KitMsb = 120;
        d.Names.SoundMsb = 121;
        d.Names.FallbackWritesBank = true;
        d.Names.DrumsChangeFallback = false;
        d.Names.PatchKit = d.Names.DrumsChangeKit = UnknownText{"Unbek. Drumkit", "Unknown Drumkit"};
        d.Names.DefaultMsb = 120;
        d.Opener.Kits = KitFallback::All0;
        d.Opener.KitFallbackMsb = 120;
        d.SaveVoices = false;
        rows.push_back(d);
    }

    // V3Sound: MM-Edition, MPR5+, Musik Wendrak, Sonority, Sonority XXL, TR521.
    // Their kits and fallbacks come in three kinds: the MM-Edition's own bank
    // 63; the MPR5+ and TR521 kits on bank MSB 0 with the Tradition 200 kit's
    // program; the standard kits of the Sonority sets and the Musik Wendrak.
    enum class V3Kits { OwnBank63, Tradition200, Standard };
    struct V3 {
        int Code;
        const char *Cls, *Name, *CapDe, *CapEn, *File, *KitFile;
        std::vector<ListColumn> Cols;
        int Base;
        bool Sort;
        V3Kits Kits;
        bool Te200Lists;  // carries the Tradition 200 sounds and kit always
    };
    const V3 v3[] = {
        {.Code = 94,
         .Cls = "TV3SoundMMEdition_Patches",
         .Name = "V3Sound MM-Edition",
         .CapDe = "V3SOUND MM-Edition",
         .CapEn = "V3Sound MM-Edition sound set",
         .File = "_V3Sound_MMEdition.txt",
         .KitFile = "_V3Sound_MMEdition_Drums.txt",
         .Cols = five,
         .Base = 0,
         .Sort = false,
         .Kits = V3Kits::OwnBank63,
         .Te200Lists = false},
        {.Code = 88,
         .Cls = "TV3SoundMPR5_Patches",
         .Name = "V3Sound MPR5+",
         .CapDe = "V3SOUND MPR5+",
         .CapEn = "V3Sound MPR5 sound set",
         .File = "_V3Sound_MPR5.txt",
         .KitFile = "_V3Sound_MPR5_Drums.txt",
         .Cols = five,
         .Base = 1,
         .Sort = false,
         .Kits = V3Kits::Tradition200,
         .Te200Lists = false},
        {.Code = 96,
         .Cls = "TV3SoundMusikWendrak_Patches",
         .Name = "V3Sound Musik Wendrak",
         .CapDe = "V3SOUND Musik Wendrak",
         .CapEn = "V3Sound Musik Wendrak sound set",
         .File = "_V3Sound_MusikWendrak.txt",
         .KitFile = "_V3Sound_MusikWendrak_Drums.txt",
         .Cols = {C::Category, C::Name, C::Msb, C::Program},
         .Base = 0,
         .Sort = false,
         .Kits = V3Kits::Standard,
         .Te200Lists = false},
        {.Code = 89,
         .Cls = "TV3SoundSonority_Patches",
         .Name = "V3Sound Sonority",
         .CapDe = "V3SOUND Sonority",
         .CapEn = "V3Sound Sonority sound set",
         .File = "_V3Sound_Sonority.txt",
         .KitFile = "_V3Sound_Sonority_Drums.txt",
         .Cols = five,
         .Base = 1,
         .Sort = false,
         .Kits = V3Kits::Standard,
         .Te200Lists = false},
        {.Code = 95,
         .Cls = "TV3SoundSonorityXXL_Patches",
         .Name = "V3Sound Sonority XXL",
         .CapDe = "V3SOUND Sonority XXL",
         .CapEn = "V3Sound Sonority XXL sound set",
         .File = "_V3Sound_SonorityXXL.txt",
         .KitFile = "_V3Sound_SonorityXXL_Drums.txt",
         .Cols = five,
         .Base = 0,
         .Sort = true,
         .Kits = V3Kits::Standard,
         .Te200Lists = false},
        {.Code = 81,
         .Cls = "TV3SoundTR521_Patches",
         .Name = "V3Sound TR521",
         .CapDe = "V3SOUND TR521",
         .CapEn = "V3Sound TR521 sound set",
         .File = "_V3Sound_TR521.txt",
         .KitFile = "_V3Sound_TR521_Drums.txt",
         .Cols = five,
         .Base = 1,
         .Sort = false,
         .Kits = V3Kits::Tradition200,
         .Te200Lists = true},
    };
    for (const V3& v : v3) {
        ListLayout l = descLayout({.Columns = v.Cols,
                                   .ProgramBase = v.Base,
                                   .ImportName = v.Name,
                                   .MinFields = int(v.Cols.size())});
        l.Sort = v.Sort;
        l.Break = QStringLiteral("\r\r");
        SoundSetDesc d = descRow({.Code = v.Code,
                                  .Class = v.Cls,
                                  .CaptionDe = v.CapDe,
                                  .CaptionEn = v.CapEn,
                                  .UserFile = v.File,
                                  .Sounds = l,
                                  .Kits = KitLineForm::Program,
                                  .KitModelMissing = v.Name,
                                  .KitModelBad = v.Name});
        // The sorting set (Sonority XXL) sorts unless the user's setting says no.
        if (v.Sort) d.SortSetting = QStringLiteral("SortSounds V3Sound_SonorityXXL");
        setCaption(d, v.Name, true);
        d.KitList = QStringLiteral("DrumSets");
        d.UserKitFile = QString::fromUtf8(v.KitFile);
        d.KitBreak = QStringLiteral("\r\r");
        d.Names.KitKeys = NameKeys::Program;
        d.Names.PatchKit = UnknownText{"Unbek. Drumset", "Unknown drumset"};
        // The window shows the kits for a drum part only; the names take the tenth strip too.
        d.Opener.Drums = DrumStrip::DrumPart;
        d.Opener.Kits = KitFallback::All0;
        d.Opener.SoundFallbackMsb0 = false;
        d.Policy.KeyReleaseChooses = false;
        d.FormWidth = 650;
        switch (v.Kits) {
        case V3Kits::OwnBank63:
            // Its own bank 63/80 is the fallback; kit 63/0/79 the default, and
            // every drum strip is kept on bank 63/0.
            d.Names.FallbackMsb = 63;
            d.Names.FallbackLsb = 80;
            d.Names.DefaultMsb = 63;
            d.Names.DefaultProgram = 79;
            d.Names.DefaultKitName = QStringLiteral("Standard Drums");
            d.Names.KitMsb = 63;
            d.Names.KitLsb = 0;
            d.Opener.KitFallbackMsb = 63;
            d.Opener.KitFallbackProgram = 79;
            break;
        case V3Kits::Tradition200:
            // Program 29 is the Tradition 200 kit even where no kit line names it;
            // a drum strip keeps its LSB, an unknown kit becomes program 0.
            d.Names.FallbackMsb = d.Names.FallbackLsb = 0;
            d.Names.DefaultKitName = d.Names.DrumsChangeDefault = QStringLiteral("General Midi");
            d.Names.KitRepairProgramOnly = true;
            d.Names.KitMsb = 0;
            d.Names.NamedKitProgram = 29;
            d.Names.NamedKitName = QStringLiteral("Tradition 200 Kit");
            d.Opener.KitFallbackLsb = 4;
            break;
        case V3Kits::Standard:
            d.Names.FallbackMsb = d.Names.FallbackLsb = 0;
            d.Names.DefaultKitName = QStringLiteral("Standard Kit");
            d.Names.KitMsb = d.Names.KitLsb = 0;
            d.Names.Sound = UnknownText{"Unbek.Sound", "Unknown sound"};
            d.Names.PatchKit = UnknownText{"Unbek.Drumset", "Unknown drumset"};
            break;
        }
        if (v.Te200Lists) {
            ListLayout te = descLayout({.Columns = five, .ProgramBase = 1, .ImportName = v.Name, .MinFields = 5});
            te.Tail = QStringLiteral(" beim Import der TE200-Sounds für V3Sound TR521");
            te.Break = QStringLiteral("\r\r");
            te.CategoryPrefix = QStringLiteral("TE200 ");
            te.Names = {
                NameRule{.On = Key::Always, .Values = {0}, .At = Place::Prefix, .Text = QStringLiteral("TE200 ")}};
            te.Names.front().Values.clear();
            d.More.push_back({QStringLiteral("TE200Sounds"), te, false});
            d.MoreKitList = QStringLiteral("TE200DrumSets");
        }
        rows.push_back(d);
    }

    // M-Live Okyweb4: kits with bank MSB and program.
    {
        SoundSetDesc d = descRow({.Code = 99,
                                  .Class = "TOkyweb4_Patches",
                                  .CaptionDe = "M-Live Okyweb4",
                                  .CaptionEn = "M-Live Okyweb4 sound set",
                                  .UserFile = "_M-Live_Okyweb4.txt",
                                  .Sounds = descLayout({.Columns = four,
                                                        .ProgramBase = 1,
                                                        .ImportName = "M-Live Okyweb4",
                                                        .MinFields = 4}),
                                  .Kits = KitLineForm::MsbProgram,
                                  .KitModelMissing = "M-Live Okyweb4",
                                  .KitModelBad = "M-Live Okyweb4",
                                  .OpenerName = " M-Live Okyweb4"});
        d.Names.Drums = d.Opener.Drums = DrumStrip::Strip10;
        d.Names.DefaultKitName = QStringLiteral("Standard 1");
        d.Names.DrumsChangeDefault = QStringLiteral("Standard Kit");
        d.Names.PatchKit = UnknownText{"Unbek.Drumset", "Unknown drumset"};
        d.Opener.Kits = KitFallback::All0;
        // An unlisted sound moves the strip to bank 0/0, the program kept.
        d.Opener.SoundFallbackLsb0 = true;
        d.Policy.KeyReleaseChooses = false;
        rows.push_back(d);
    }

    // Roland VIMA JM-8: writes at OK, its kit list in its own order, texts with the values.
    {
        SoundSetDesc d = descRow({.Code = 60,
                                  .Class = "TRolandVimaJM8",
                                  .CaptionDe = " Roland VIMA JM-8",
                                  .CaptionEn = " Roland VIMA JM-8 sound set",
                                  .UserFile = "_Roland_VIMA_JM-8.txt",
                                  .Sounds = descLayout({.Columns = five,
                                                        .ProgramBase = 1,
                                                        .ImportName = "Roland VIMA JM-8",
                                                        .MinFields = 5}),
                                  .Kits = KitLineForm::Program,
                                  .KitModelMissing = "Roland VIMA JM-8",
                                  .KitModelBad = "Roland VIMA JM-8"});
        // A line too short ends its message after the model's name; a line
        // with a bad number is dropped and the next one takes its place.
        d.Sounds.Short.ShowLine = false;
        d.Sounds.BadNumber = BadLinePolicy::Skip;
        setCaption(d, "Roland VIMA JM-8");
        d.SoundList = QStringLiteral("SoundsSource");
        d.KitList = QStringLiteral("DrumSets");
        d.KitRows = {0, 2, 3, 4, 5, 6, 7, 8, 9, 1};
        for (int i = 10; i <= 55; ++i) d.KitRows.push_back(i);
        d.Names.Drums = d.Opener.Drums = DrumStrip::DrumPart;
        d.Names.KitKeys = NameKeys::Program;
        d.Names.DefaultLsb = 4;
        d.Names.FallbackMsb = 0;
        d.Names.FallbackLsb = 4;
        d.Names.FallbackWritesBank = true;
        d.Names.UnknownShowsValues = true;
        d.Names.Sound = UnknownText{"Unb.Preset ", "Unk.preset "};
        d.Names.PatchKit = UnknownText{"Unb.Drumkit ", "Unk.drumkit "};
        d.Names.DrumsChangeKit = UnknownText{"Unbek. Drumkit", "Unknown Drumkit"};
        // A sound asked for with LSB 0 is the same MSB's LSB-4 sound; a drum
        // part is kept on bank 0/4, an unknown kit becomes program 0.
        d.Names.LsbZeroTries = 4;
        d.Names.KitMsb = 0;
        d.Names.KitLsb = 4;
        d.Names.KitRepairProgramOnly = true;
        d.SoundsLabel = QStringLiteral("Sounds");
        d.Opener.Kits = KitFallback::All0;
        d.Opener.KitFallbackLsb = 4;
        d.Policy.WritesAtOnce = false;
        d.Policy.KeyReleaseChooses = false;
        d.SaveVoices = false;
        rows.push_back(d);
    }

    // Technics KN6000: GM2 kits on MSB 120, its own kits on any other bank
    // (38 in its list); writes at OK.
    {
        SoundSetDesc d = descRow({.Code = 53,
                                  .Class = "TKN6000Patches",
                                  .CaptionDe = "Technics KN6000",
                                  .CaptionEn = "Technics KN6000 sound set",
                                  .UserFile = "_Technics_KN6000.txt",
                                  .Sounds = descLayout({.Columns = five,
                                                        .ProgramBase = 0,
                                                        .ImportName = "Technics KN6000",
                                                        .MinFields = 5}),
                                  .Kits = KitLineForm::MsbLsbProgram,
                                  .KitModelMissing = "Technics KN6000",
                                  .KitModelBad = "Technics KN6000"});
        setCaption(d, "Technics KN6000");
        setHeadings(d, {.Kits = "Drumsets:", .SoundsDe = "Kategorien:", .SoundsEn = "Categories:"});
        d.SoundList = QStringLiteral("NX_Sounds");
        d.KitList = QStringLiteral("DrumSets");
        d.Names.Drums = d.Opener.Drums = DrumStrip::Strip10;
        d.Names.KitKeys = NameKeys::Program;
        d.Names.KitBankApart = 120;
        d.Names.DrumsChangeFallback = false;
        d.Names.DefaultMsb = 120;
        d.Names.FallbackMsb = 121;
        d.Names.FallbackLsb = 0;
        d.Names.FallbackWritesBank = true;
        d.Names.PatchKit = d.Names.DrumsChangeKit = UnknownText{"Unbek. Drumkit", "Unknown Drumkit"};
        // An unknown kit moves to the GM2 bank; its LSB and program stay, the
        // window shows the first GM2 kit.
        d.Opener.Kits = KitFallback::Msb;
        d.Opener.KitFallbackMsb = 120;
        d.NoteLists = {QStringLiteral("NX_DrumSets"), QStringLiteral("GM2_DrumSets")};
        d.SoundsLabel = QStringLiteral("Sounds");
        d.Policy.WritesAtOnce = false;
        d.Policy.KeyReleaseChooses = false;
        d.SaveTellsUser = true;
        d.SaveWritesTable = true;
        rows.push_back(d);
    }
}

std::vector<SoundSetDesc> makeDescRows()
{
    std::vector<SoundSetDesc> rows;
    const std::vector<ListColumn> msbFirst{C::Category, C::Name, C::Msb, C::Program};

    SoundSetDesc event = descRow({.Code = 104,
                                  .Class = "TKetronEvent_Patches",
                                  .CaptionDe = "Ketron - Event",
                                  .CaptionEn = "Ketron - Event",
                                  .UserFile = "_Ketron_Event.txt",
                                  .Sounds = descLayout({.Columns = msbFirst,
                                                        .ProgramBase = 0,
                                                        .ImportName = "Ketron Event"}),
                                  .Kits = KitLineForm::ProgramSharing,
                                  .KitModelMissing = "Ketron Event",
                                  .KitModelBad = "Ketron Event",
                                  .OpenerName = " Ketron Event"});
    event.Names.DefaultKitName = QStringLiteral("Standard 1 (SD)");
    rows.push_back(event);

    SoundSetDesc lounge = descRow({.Code = 101,
                                   .Class = "TKetronLounge_Patches",
                                   .CaptionDe = "Ketron - Lounge",
                                   .CaptionEn = "Ketron - Lounge",
                                   .UserFile = "_Ketron_Lounge.txt",
                                   .Sounds = descLayout({.Columns = msbFirst,
                                                         .ProgramBase = 1,
                                                         .ImportName = "Ketron Lounge"}),
                                   .Kits = KitLineForm::ProgramSharing,
                                   .KitModelMissing = "Ketron Lounge",
                                   .KitModelBad = "Ketron Lounge",
                                   .OpenerName = " Ketron Lounge"});
    lounge.Names.DefaultKitName = QStringLiteral("Standard 1 (SD)");
    rows.push_back(lounge);

    // The three sets below choose by mouse click only.
    SoundSetDesc mb = descRow({.Code = 100,
                               .Class = "TMBProMax_Patches",
                               .CaptionDe = "MB Music - PRO.MAX/SX",
                               .CaptionEn = "MB Music - PRO.MAX/SX sound set",
                               .UserFile = "_MBMusic_ProMax.txt",
                               .Sounds = descLayout({.Columns = {C::Category, C::Name, C::Program, C::Msb},
                                                      .ImportName = "MB Music PRO.MAX"}),
                               .Kits = KitLineForm::LsbProgram,
                               .KitModelMissing = "MB Music PRO.MAX",
                               .KitModelBad = "MB Music PRO.MAX",
                               .OpenerName = " MB Music PRO.MAX/SX"});
    mb.Policy.KeyReleaseChooses = false;
    // The kit the converter writes is the list's own 0/0/0, "Live 1".
    mb.Names.DefaultKitName.clear();
    rows.push_back(mb);

    SoundSetDesc divo = descRow({.Code = 105,
                                 .Class = "TDIVO_Patches",
                                 .CaptionDe = "M-Live DIVO",
                                 .CaptionEn = "M-Live DIVO sound set",
                                 .UserFile = "_M-Live_DIVO.txt",
                                 .Sounds = descLayout({.Columns = msbFirst,
                                                       .ProgramBase = 1,
                                                       .ImportName = "M-Live DIVO"}),
                                 .Kits = KitLineForm::LsbProgram,
                                 .KitModelMissing = "M-Live DIVO",
                                 .KitModelBad = "M-Live Divo",
                                 .OpenerName = " M-Live DIVO"});
    divo.Policy.KeyReleaseChooses = false;
    divo.Names.Drums = DrumStrip::Strip10;
    divo.Names.DefaultKitName = QStringLiteral("Merish Drummer");
    rows.push_back(divo);

    SoundSetDesc merish = descRow({.Code = 98,
                                   .Class = "TMerish5p_Patches",
                                   .CaptionDe = "M-Live Merish 5 (Plus)",
                                   .CaptionEn = "M-Live Merish5p sound set",
                                   .UserFile = "_M-Live_Merish5p.txt",
                                   .Sounds = descLayout({.Columns = msbFirst,
                                                         .ProgramBase = 1,
                                                         .ImportName = "M-Live Merish 5 Plus"}),
                                   .Kits = KitLineForm::LsbProgram,
                                   .KitModelMissing = "M-Live Merish5p",
                                   .KitModelBad = "M-Live Merish5p",
                                   .OpenerName = " M-Live Merish5 plus"});
    merish.Policy.KeyReleaseChooses = false;
    merish.Names.Drums = DrumStrip::Strip10;
    merish.Names.DefaultKitName = QStringLiteral("Standard Merish");
    rows.push_back(merish);
    appendKetronRows(rows);
    appendLimexDeebachKorgV3SoundRows(rows);
    return rows;
}

}  // namespace

const std::vector<SoundSetDesc>& soundSetDescs()
{
    static const std::vector<SoundSetDesc> rows = makeDescRows();
    return rows;
}

const SoundSetDesc* soundSetDesc(int code)
{
    const auto& rows = soundSetDescs();
    auto it = std::find_if(rows.begin(), rows.end(), [code](const SoundSetDesc& d) { return d.Code == code; });
    return it == rows.end() ? nullptr : &*it;
}

}  // namespace vlx
