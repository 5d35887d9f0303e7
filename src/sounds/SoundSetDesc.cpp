#include "sounds/SoundSetDesc.h"

#include "core/SectionFile.h"
#include "core/ShippedData.h"
#include "core/SoundSets.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <set>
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
// SD2/SD4, SD3, SD5, SD7, SD9, SD40, SD1000, XD3 and XD9: rows of
// data/sounds/ketron-rows.txt.

struct KetronSpec {
    int Code = 0;
    QString Class;
    QString Model;           // the window caption and the opener's caption prefix
    QString File;            // the user list file
    bool FiveFields = true;  // category, name, MSB, LSB, program (else no LSB column)
    int ProgramBase = 1;     // programs in the file counted from 0 or from 1
    QString ImportName;      // " beim Import der Sounds für ..."
    std::vector<int> Banks;  // the MSBs searched and accepted
    QString DefaultKit;      // the kit the names fall back on
    bool DrumPart = false;   // a strip with a drum part is a drum strip too
    Acceptance Accept = Acceptance::Exists;  // when a user list file replaces the built-in list
    int Count = 0;           // ... the lines it must have (ExactLines)
};

SoundSetDesc ketronRow(const KetronSpec& k)
{
    const std::vector<ListColumn> cols = k.FiveFields
                                             ? std::vector<ListColumn>{C::Category, C::Name, C::Msb, C::Lsb, C::Program}
                                             : std::vector<ListColumn>{C::Category, C::Name, C::Msb, C::Program};
    const QByteArray importName = k.ImportName.toUtf8(), cls = k.Class.toUtf8(), model = k.Model.toUtf8(),
                     file = k.File.toUtf8();
    ListLayout l = descLayout({.Columns = cols, .ProgramBase = k.ProgramBase, .ImportName = importName.constData()});
    l.MinFields = int(cols.size());
    SoundSetDesc d = descRow({.Code = k.Code,
                              .Class = cls.constData(),
                              .CaptionDe = model.constData(),
                              .CaptionEn = model.constData(),
                              .UserFile = file.constData(),
                              .Sounds = std::move(l),
                              .Kits = KitLineForm::ProgramSharing,
                              .KitModelMissing = importName.constData(),
                              .KitModelBad = importName.constData(),
                              .OpenerName = model.constData()});
    d.UserAccept = k.Accept;
    d.UserCount = k.Count;
    d.SaveVoices = false;
    d.Names.Drums = k.DrumPart ? DrumStrip::Strip10OrDrumPart : DrumStrip::Strip10;
    d.Names.SoundKeys = NameKeys::MsbProgram;
    d.Names.KitKeys = NameKeys::Program;
    d.Names.DefaultKitName = k.DefaultKit;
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

// "0-1 8-11 16": the programs of the ranges and single numbers, in order.
std::optional<std::vector<int>> rowNumbers(const QString& value, int lo, int hi)
{
    std::vector<int> out;
    for (const QString& word : value.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList ends = word.split(u'-');
        bool okA = false, okB = false;
        const int a = ends[0].toInt(&okA);
        const int b = ends.size() == 2 ? ends[1].toInt(&okB) : a;
        if (ends.size() == 1) okB = okA;
        if (!okA || !okB || ends.size() > 2 || a < lo || b > hi || b < a) return std::nullopt;
        for (int p = a; p <= b; ++p) out.push_back(p);
    }
    return out;
}

// One section of the Ketron rows into a row; "" or what is wrong (and the
// line it is wrong on).
QString ketronSection(const Section& section, SoundSetDesc& out, int& line)
{
    line = section.Line;
    KetronSpec k;
    bool ok = false;
    k.Code = section.Name.toInt(&ok);
    if (!ok || !IsKnownSoundSet(k.Code)) return QStringLiteral("a section is a sound-set code");
    // The keys every row needs, and what follows from the optional ones.
    std::set<QString> seen;
    std::vector<int> kits;
    QString userVoices, suffixText, soundsLabel;
    int suffixMsb = -1;
    enum class Live { None, Msb4, Named } live = Live::None;
    bool sorted = false, writesAtOnce = false, saveVoices = false, saveOnLabel = false;
    QString sortSetting;
    auto yes = [](const QString& v, bool& flag) {
        if (v != QLatin1String("yes") && v != QLatin1String("no")) return false;
        flag = v == QLatin1String("yes");
        return true;
    };
    for (const SectionRow& row : section.Rows) {
        const QString &key = row.Key, &v = row.Value;
        line = row.Line;
        if (!seen.insert(key).second) return QStringLiteral("\"%1\" given twice").arg(key);
        bool good = true;
        if (key == QLatin1String("class")) k.Class = v;
        else if (key == QLatin1String("model")) k.Model = v;
        else if (key == QLatin1String("file")) k.File = v;
        else if (key == QLatin1String("columns")) {
            good = v == QLatin1String("five") || v == QLatin1String("four");
            k.FiveFields = v == QLatin1String("five");
        } else if (key == QLatin1String("programs")) {
            good = v == QLatin1String("0") || v == QLatin1String("1");
            k.ProgramBase = v.toInt();
        } else if (key == QLatin1String("import")) k.ImportName = v;
        else if (key == QLatin1String("banks")) {
            const auto b = rowNumbers(v, 0, 127);
            good = b && !b->empty();
            if (good) k.Banks = *b;
        } else if (key == QLatin1String("default-kit")) k.DefaultKit = v;
        else if (key == QLatin1String("drum-part")) good = yes(v, k.DrumPart);
        else if (key == QLatin1String("accept")) {
            const QStringList w = v.split(u' ', Qt::SkipEmptyParts);
            if (w.size() == 1 && w[0] == QLatin1String("exists")) k.Accept = Acceptance::Exists;
            else if (w.size() == 1 && w[0] == QLatin1String("at-least-one")) k.Accept = Acceptance::AtLeastOne;
            else if (w.size() == 2 && w[0] == QLatin1String("exact")) {
                k.Accept = Acceptance::ExactLines;
                k.Count = w[1].toInt(&good);
                good = good && k.Count > 0;
            } else good = false;
        } else if (key == QLatin1String("kits")) {
            const auto p = rowNumbers(v, 0, 127);
            good = p && !p->empty();
            if (good) kits = *p;
        } else if (key == QLatin1String("user-voices")) userVoices = v;
        else if (key == QLatin1String("live-drums")) {
            good = v == QLatin1String("msb4") || v == QLatin1String("named");
            live = v == QLatin1String("named") ? Live::Named : Live::Msb4;
        } else if (key == QLatin1String("msb-suffix")) {
            const QStringList parts = v.split(u'|');
            suffixMsb = parts.size() == 2 ? parts[0].trimmed().toInt(&good) : -1;
            suffixText = parts.value(1).trimmed();
            good = good && suffixMsb >= 0 && suffixMsb <= 127 && !suffixText.isEmpty();
        } else if (key == QLatin1String("sorted")) good = yes(v, sorted);
        else if (key == QLatin1String("writes-at-once")) good = yes(v, writesAtOnce);
        else if (key == QLatin1String("save-voices")) good = yes(v, saveVoices);
        else if (key == QLatin1String("save-on-label-click")) good = yes(v, saveOnLabel);
        else if (key == QLatin1String("sort-setting")) sortSetting = v;
        else if (key == QLatin1String("sounds-label")) soundsLabel = v;
        else return QStringLiteral("unknown key \"%1\"").arg(key);
        if (!good || v.isEmpty()) return QStringLiteral("bad value of \"%1\": \"%2\"").arg(key, v);
    }
    line = section.Line;
    for (const char* key : {"class", "model", "file", "columns", "programs", "import", "banks", "default-kit",
                            "drum-part", "accept"})
        if (!seen.count(QLatin1String(key))) return QStringLiteral("code %1 without \"%2\"").arg(k.Code).arg(QLatin1String(key));

    SoundSetDesc d = ketronRow(k);
    if (suffixMsb >= 0) {
        NameRule suffix;
        suffix.On = Key::Msb;
        suffix.Values = {suffixMsb};
        suffix.Text = QStringLiteral(" (") + suffixText + u')';
        d.Sounds.Names.push_back(suffix);
    }
    if (!kits.empty()) d.KitPrograms = kits;
    if (live != Live::None) d.Names.LiveDrumsMsb4 = true;
    if (live == Live::Named) {
        d.Names.LiveDrumPatchText = QStringLiteral("Live Drums, Program ");
        d.Names.LiveDrumChangeText = QStringLiteral("Drum 2, Program ");
    }
    // A user bank (MSB 2) beside the factory sounds, live drums on MSB 4.
    if (!userVoices.isEmpty()) {
        d.UserVoiceFile = userVoices;
        d.Names.UserBankMsb2 = true;
        d.Names.LiveDrumsMsb4 = true;
        d.Opener.AcceptedMsb = {0, 1, 2, 10};
    }
    if (sorted) {
        d.Sounds.Sort = true;
        d.DoubleAmpersand = true;
    }
    if (writesAtOnce) d.Policy.WritesAtOnce = true;
    if (saveVoices) d.SaveVoices = true;
    if (saveOnLabel) d.SaveOnLabelClick = true;
    if (!sortSetting.isEmpty()) d.SortSetting = sortSetting;
    if (!soundsLabel.isEmpty()) d.SoundsLabel = soundsLabel;
    out = std::move(d);
    return {};
}

QString& rowsError()
{
    static QString error;
    return error;
}

void appendKetronRows(std::vector<SoundSetDesc>& rows)
{
    QString error;
    for (SoundSetDesc& d : readKetronRows(shippedDataDir() + QStringLiteral("/sounds/ketron-rows.txt"), &error))
        rows.push_back(std::move(d));
    if (!error.isEmpty()) rowsError() += (rowsError().isEmpty() ? QString() : QStringLiteral("\n")) + error;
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

std::vector<SoundSetDesc> readKetronRows(const QString& path, QString* error)
{
    const SectionFile file = ReadSectionFile(path);
    std::vector<SoundSetDesc> rows;
    QString fault = file.Error;
    std::set<int> codes;
    for (const Section& s : file.Sections) {
        if (!fault.isEmpty()) break;
        SoundSetDesc d;
        int line = s.Line;
        QString why = ketronSection(s, d, line);
        if (why.isEmpty() && !codes.insert(d.Code).second) why = QStringLiteral("code %1 given twice").arg(d.Code);
        if (!why.isEmpty()) fault = SectionFault(file.FileName, line, why);
        else rows.push_back(std::move(d));
    }
    if (!fault.isEmpty()) rows.clear();
    if (error) *error = fault;
    return rows;
}

const std::vector<SoundSetDesc>& soundSetDescs()
{
    static const std::vector<SoundSetDesc> rows = makeDescRows();
    return rows;
}

QString soundSetRowsError()
{
    soundSetDescs();
    return rowsError();
}

const SoundSetDesc* soundSetDesc(int code)
{
    const auto& rows = soundSetDescs();
    auto it = std::find_if(rows.begin(), rows.end(), [code](const SoundSetDesc& d) { return d.Code == code; });
    return it == rows.end() ? nullptr : &*it;
}

}  // namespace vlx
