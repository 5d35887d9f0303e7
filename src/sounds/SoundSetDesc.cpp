#include "sounds/SoundSetDesc.h"

#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace vlx {

namespace {

using C = ListColumn;

QString descSoundTail(const char* name) { return QStringLiteral(" beim Import der Sounds für ") + QString::fromUtf8(name); }
QString descKitTail(const char* name) { return QStringLiteral(" beim Import der Drums für ") + QString::fromUtf8(name); }

ListLayout descLayout(std::vector<ListColumn> cols, int base, const char* importName)
{
    ListLayout l;
    l.Columns = std::move(cols);
    l.MinFields = 4;
    l.ProgramBase = base;
    l.Tail = descSoundTail(importName);
    return l;
}

SoundSetDesc descRow(int code, const char* cls, const char* capDe, const char* capEn, const char* file, ListLayout sounds,
                 KitLineForm kits, const char* kitMissing, const char* kitBad, const char* openerName)
{
    SoundSetDesc d;
    d.Code = code;
    d.ClassName = QString::fromUtf8(cls);
    d.CaptionDe = QString::fromUtf8(capDe);
    d.CaptionEn = QString::fromUtf8(capEn);
    d.UserFile = QString::fromUtf8(file);
    d.Sounds = std::move(sounds);
    d.Kits = kits;
    d.KitTailMissing = descKitTail(kitMissing);
    d.KitTailBad = descKitTail(kitBad);
    d.Opener.CaptionDe = d.Opener.CaptionEn = QString::fromUtf8(openerName);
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
    int ProgramBase;
    const char* ImportName;  // " beim Import der Sounds für ..."
    std::vector<int> Banks;  // the MSBs searched and accepted
    const char* DefaultKit;
    bool DrumPart;           // a strip with a drum part is a drum strip too
    Acceptance Accept;
    int Count;
};

SoundSetDesc ketronRow(const KetronSpec& k)
{
    const std::vector<ListColumn> cols = k.FiveFields
                                             ? std::vector<ListColumn>{C::Category, C::Name, C::Msb, C::Lsb, C::Program}
                                             : std::vector<ListColumn>{C::Category, C::Name, C::Msb, C::Program};
    ListLayout l = descLayout(cols, k.ProgramBase, k.ImportName);
    l.MinFields = int(cols.size());
    SoundSetDesc d = descRow(k.Code, k.Class, k.Model, k.Model, k.File, std::move(l), KitLineForm::ProgramSharing,
                             k.ImportName, k.ImportName, k.Model);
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
    SoundSetDesc audya = ketronRow({55, "TAudyaPatches", "Ketron Audya, Audya 4, Audya 5", "_Ketron_Audya.txt", true, 0,
                                    "Ketron Audya", {0, 1, 3, 10, 11}, "Standard 1", false, A::Exists, 0});
    audya.Policy.WritesAtOnce = true;
    audya.SaveVoices = true;
    audya.SaveOnLabelClick = true;
    audya.SortSetting = QStringLiteral("Ketron_Audya_SortSounds");
    rows.push_back(audya);

    SoundSetDesc midjay = ketronRow({20, "TMidJayPatches", "Ketron MIDJAY", "_MidJay.txt", true, 1, "MIDJAY",
                                     sd1Banks, "Standard", false, A::ExactLines, 229});
    midjay.Policy.WritesAtOnce = true;
    midjay.KitPrograms = setA;
    midjay.Names.LiveDrumsMsb4 = true;
    midjay.Names.LiveDrumPatchText = QStringLiteral("Live Drums, Program ");
    midjay.Names.LiveDrumChangeText = QStringLiteral("Drum 2, Program ");
    rows.push_back(midjay);

    SoundSetDesc plus = ketronRow({46, "TMidJayPlusPatches", "Ketron MIDJAY PLUS", "_MidJayPlus.txt", true, 1,
                                   "MIDJAY PLUS", sd1Banks, "Standard 1", false, A::ExactLines, 384});
    plus.Policy.WritesAtOnce = true;
    plus.KitPrograms = setA;
    plus.Names.LiveDrumsMsb4 = true;
    plus.Names.LiveDrumPatchText = midjay.Names.LiveDrumPatchText;
    plus.Names.LiveDrumChangeText = midjay.Names.LiveDrumChangeText;
    rows.push_back(plus);

    // MIDJPRO is the SD1000's list, user file and import message under its own caption.
    SoundSetDesc midjpro = ketronRow({76, "TKetronMIDJPROPatches", "Ketron MIDJPRO", "_Ketron_SD1000.txt", false, 1,
                                      "Ketron SD1000", {0, 1, 10, 11}, "Standard 1 (SD)", true, A::AtLeastOne, 0});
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
    rows.push_back(userBank(ketronRow({10, "TSD1Patches", "Ketron SD1", "_Ketron_SD1.txt", true, 1, "Ketron SD1",
                                       sd1Banks, "Standard", false, A::ExactLines, 355}),
                            "_Ketron_SD1_User.txt"));
    rows.push_back(userBank(ketronRow({30, "TSD1PlusPatches", "Ketron SD1 Plus", "_Ketron_SD1Plus.txt", true, 1,
                                       "Ketron SD1 Plus", sd1Banks, "Standard", false, A::ExactLines, 348}),
                            "_Ketron_SD1Plus_User.txt"));

    SoundSetDesc sd2 = ketronRow({40, "TSD2Patches", "Ketron SD2/SD4", "_KetronSD2.txt", true, 1, "Ketron SD2",
                                  {0, 1, 2, 10}, "Standard 1", true, A::ExactLines, 513});
    NameRule preset;
    preset.On = NameRule::Key::Msb;
    preset.Values = {2};
    preset.Text = QStringLiteral(" (Preset)");
    sd2.Sounds.Names.push_back(preset);
    sd2.KitPrograms = setA;
    sd2.Names.LiveDrumsMsb4 = true;
    sd2.Names.LiveDrumPatchText = midjay.Names.LiveDrumPatchText;
    sd2.Names.LiveDrumChangeText = midjay.Names.LiveDrumChangeText;
    rows.push_back(sd2);

    rows.push_back(userBank(ketronRow({47, "TSD3Patches", "Ketron SD3", "_Ketron_SD3.txt", true, 1, "Ketron SD3",
                                       sd1Banks, "Standard", false, A::ExactLines, 307}),
                            "_Ketron_SD3_User.txt"));
    rows.push_back(userBank(ketronRow({32, "TSD5Patches", "Ketron SD5", "_Ketron_SD5.txt", true, 1, "Ketron SD5",
                                       sd1Banks, "Standard", false, A::ExactLines, 301}),
                            "_Ketron_SD5_User.txt"));

    // SD7, SD9 and SD40 sort their lines and show the first "&" doubled.
    SoundSetDesc sd7 = ketronRow({79, "TKetronSD7Patches", "Ketron SD7", "_Ketron_SD7.txt", false, 1, "Ketron SD7",
                                  {0, 1, 10, 11, 64}, "Standard 1 (SD)", true, A::AtLeastOne, 0});
    sd7.Sounds.Sort = true;
    sd7.DoubleAmpersand = true;
    sd7.KitPrograms = setB;
    rows.push_back(sd7);

    SoundSetDesc sd9 = ketronRow({92, "TKetronSD9Patches", "Ketron SD9", "_Ketron_SD9.txt", false, 1, "Ketron SD9",
                                  {0, 1, 10, 11, 72, 73}, "Standard 1 (SD)", true, A::AtLeastOne, 0});
    sd9.Sounds.Sort = true;
    sd9.DoubleAmpersand = true;
    sd9.KitPrograms = setC;
    rows.push_back(sd9);

    // The SD40 lists 107 sounds on MSB 72, so its opener and queries take MSB 72 as well.
    SoundSetDesc sd40 = ketronRow({84, "TKetronSD40Patches", "Ketron SD40", "_Ketron_SD40.txt", false, 1,
                                   "Ketron SD40", {0, 1, 10, 11, 64, 72}, "Standard 1 (SD)", true, A::AtLeastOne, 0});
    sd40.Sounds.Sort = true;
    sd40.DoubleAmpersand = true;
    sd40.KitPrograms = sd40Kits;
    rows.push_back(sd40);

    SoundSetDesc sd1000 = ketronRow({73, "TKetronSD1000Patches", "Ketron SD1000", "_Ketron_SD1000.txt", false, 1,
                                     "Ketron SD1000", {0, 1, 10, 11}, "Standard 1 (SD)", true, A::AtLeastOne, 0});
    sd1000.KitPrograms = sd40Kits;
    rows.push_back(sd1000);

    for (auto [code, cls, model, file, voices, label] :
         {std::tuple{49, "TXD3Patches", "Ketron XD3", "_Ketron_XD3.txt", "_Ketron_XD3_User.txt", "Sounds"},
          std::tuple{50, "TXD9Patches", "Ketron XD9", "_Ketron_XD9.txt", "_Ketron_XD9_User.txt", "Sounds:"}}) {
        SoundSetDesc xd = userBank(ketronRow({code, cls, model, file, true, 1, model, sd1Banks, "Standard", false,
                                              A::ExactLines, 295}),
                                   voices);
        xd.SoundsLabel = QString::fromLatin1(label);
        rows.push_back(xd);
    }
}

std::vector<SoundSetDesc> makeDescRows()
{
    std::vector<SoundSetDesc> rows;
    const std::vector<ListColumn> msbFirst{C::Category, C::Name, C::Msb, C::Program};

    SoundSetDesc event = descRow(104, "TKetronEvent_Patches", "Ketron - Event", "Ketron - Event", "_Ketron_Event.txt",
                             descLayout(msbFirst, 0, "Ketron Event"), KitLineForm::ProgramSharing, "Ketron Event",
                             "Ketron Event", " Ketron Event");
    event.Names.DefaultKitName = QStringLiteral("Standard 1 (SD)");
    rows.push_back(event);

    SoundSetDesc lounge = descRow(101, "TKetronLounge_Patches", "Ketron - Lounge", "Ketron - Lounge", "_Ketron_Lounge.txt",
                              descLayout(msbFirst, 1, "Ketron Lounge"), KitLineForm::ProgramSharing, "Ketron Lounge",
                              "Ketron Lounge", " Ketron Lounge");
    lounge.Names.DefaultKitName = QStringLiteral("Standard 1 (SD)");
    rows.push_back(lounge);

    // The three sets below choose by mouse click only.
    SoundSetDesc mb = descRow(100, "TMBProMax_Patches", "MB Music - PRO.MAX/SX", "MB Music - PRO.MAX/SX sound set",
                          "_MBMusic_ProMax.txt", descLayout({C::Category, C::Name, C::Program, C::Msb}, 0, "MB Music PRO.MAX"),
                          KitLineForm::LsbProgram, "MB Music PRO.MAX", "MB Music PRO.MAX", " MB Music PRO.MAX/SX");
    mb.Policy.KeyReleaseChooses = false;
    // The kit the converter writes is the list's own 0/0/0, "Live 1".
    mb.Names.DefaultKitName.clear();
    rows.push_back(mb);

    SoundSetDesc divo = descRow(105, "TDIVO_Patches", "M-Live DIVO", "M-Live DIVO sound set", "_M-Live_DIVO.txt",
                            descLayout(msbFirst, 1, "M-Live DIVO"), KitLineForm::LsbProgram, "M-Live DIVO", "M-Live Divo",
                            " M-Live DIVO");
    divo.Policy.KeyReleaseChooses = false;
    divo.Names.Drums = DrumStrip::Strip10;
    divo.Names.DefaultKitName = QStringLiteral("Merish Drummer");
    rows.push_back(divo);

    SoundSetDesc merish = descRow(98, "TMerish5p_Patches", "M-Live Merish 5 (Plus)", "M-Live Merish5p sound set",
                              "_M-Live_Merish5p.txt", descLayout(msbFirst, 1, "M-Live Merish 5 Plus"),
                              KitLineForm::LsbProgram, "M-Live Merish5p", "M-Live Merish5p", " M-Live Merish5 plus");
    merish.Policy.KeyReleaseChooses = false;
    merish.Names.Drums = DrumStrip::Strip10;
    merish.Names.DefaultKitName = QStringLiteral("Standard Merish");
    rows.push_back(merish);
    appendKetronRows(rows);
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
