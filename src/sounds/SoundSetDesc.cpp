#include "sounds/SoundSetDesc.h"

#include "core/SectionFile.h"
#include "core/ShippedData.h"
#include "core/SoundSets.h"
#include "sounds/GroupedSet.h"
#include "sounds/RowFileValues.h"
#include "sounds/YamahaNames.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <set>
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
    // A Ketron import message names the line's number and the model only.
    l.Short.ShowLine = l.Bad.ShowLine = false;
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
    // An unknown kit reads the same for a strip as for a program change row.
    d.Names.PatchKit = {"Unbek. Drumset", "Unknown drumset"};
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
    QString userVoices, suffixText, soundsLabel, firstNoteText;
    int suffixMsb = -1;
    int formWidth = 0;
    enum class Live { None, Msb4, Named } live = Live::None;
    bool sorted = false, blankIsShort = false, writesAtOnce = false, saveVoices = false, saveOnLabel = false;
    QString sortSetting;
    int revoicerX = -1;
    bool alternating = false;
    RefusedLists refusedLists = RefusedLists::Keep;
    const QString fault = rowvalues::readKeys(section.Rows, 0, section.Rows.size(), seen, line, [&](const QString& key, const QString& v) {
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
            const auto b = rowvalues::numbers(v, 0, 127);
            good = b.has_value();
            if (good) k.Banks = *b;
        } else if (key == QLatin1String("default-kit")) k.DefaultKit = v;
        else if (key == QLatin1String("drum-part")) good = rowvalues::yes(v, k.DrumPart);
        else if (key == QLatin1String("accept")) good = rowvalues::accept(v, k.Accept, k.Count);
        else if (key == QLatin1String("kits")) {
            const auto p = rowvalues::numbers(v, 0, 127);
            good = p.has_value();
            if (good) kits = *p;
        } else if (key == QLatin1String("user-voices")) userVoices = v;
        else if (key == QLatin1String("live-drums")) {
            good = v == QLatin1String("msb4") || v == QLatin1String("named");
            live = v == QLatin1String("named") ? Live::Named : Live::Msb4;
        } else if (key == QLatin1String("msb-suffix")) {
            const QStringList parts = v.split(u'|');
            const auto m = parts.size() == 2 ? rowvalues::number(parts[0].trimmed(), 0, 127) : std::nullopt;
            suffixMsb = m.value_or(-1);
            suffixText = parts.value(1).trimmed();
            good = m && !suffixText.isEmpty();
        } else if (key == QLatin1String("sorted")) good = rowvalues::yes(v, sorted);
        else if (key == QLatin1String("blanklines")) good = rowvalues::blankLines(v, blankIsShort);
        else if (key == QLatin1String("writes-at-once")) good = rowvalues::yes(v, writesAtOnce);
        else if (key == QLatin1String("save-voices")) good = rowvalues::yes(v, saveVoices);
        else if (key == QLatin1String("save-on-label-click")) good = rowvalues::yes(v, saveOnLabel);
        else if (key == QLatin1String("sort-setting")) sortSetting = v;
        else if (key == QLatin1String("sounds-label")) soundsLabel = v;
        else if (key == QLatin1String("first-note-hint")) firstNoteText = v;
        else if (key == QLatin1String("revoicer-x")) {
            const auto n = rowvalues::number(v, 0, 400);
            good = n.has_value();
            revoicerX = n.value_or(-1);
        } else if (key == QLatin1String("alternating-rows")) good = rowvalues::yes(v, alternating);
        else if (key == QLatin1String("refused-lists")) {
            good = v == QLatin1String("keep") || v == QLatin1String("hide-kits") || v == QLatin1String("show-categories");
            refusedLists = v == QLatin1String("show-categories") ? RefusedLists::ShowCategories
                           : v == QLatin1String("hide-kits")     ? RefusedLists::HideKits
                                                                 : RefusedLists::Keep;
        } else if (key == QLatin1String("form-width")) {
            const auto n = rowvalues::formWidth(v);
            good = n.has_value();
            formWidth = n.value_or(0);
        } else return rowvalues::Taken::Unknown;
        return good ? rowvalues::Taken::Yes : rowvalues::Taken::Bad;
    });
    if (!fault.isEmpty()) return fault;
    line = section.Line;
    if (QString why = rowvalues::missingKey(seen, {"class", "model", "file", "columns", "programs", "import", "banks", "default-kit",
                                        "drum-part", "accept"}, k.Code);
        !why.isEmpty())
        return why;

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
        d.Opener.Refused = refusedLists;
    }
    d.Sounds.BlankLineIsShort = blankIsShort;
    if (sorted) {
        d.Sounds.Sort = true;
        d.DoubleAmpersand = true;
    }
    if (writesAtOnce) d.Policy.WritesAtOnce = true;
    if (saveVoices) d.SaveVoices = true;
    if (saveOnLabel) d.SaveOnLabelClick = true;
    if (!sortSetting.isEmpty()) d.SortSetting = sortSetting;
    if (!soundsLabel.isEmpty()) d.SoundsLabel = soundsLabel;
    if (formWidth > 0) d.FormWidth = formWidth;
    d.FirstNoteHintEn = firstNoteText;
    if (revoicerX >= 0) d.RevoicerX = revoicerX;
    d.AlternatingSounds = alternating;
    out = std::move(d);
    return {};
}

QString& rowsError()
{
    static QString error;
    return error;
}


void appendRowFile(std::vector<SoundSetDesc>& rows, const char* name,
                   std::vector<SoundSetDesc> (*read)(const QString&, QString*))
{
    QString error;
    for (SoundSetDesc& d : read(shippedDataDir() + QStringLiteral("/sounds/") + QLatin1String(name), &error))
        rows.push_back(std::move(d));
    if (!error.isEmpty()) rowsError() += (rowsError().isEmpty() ? QString() : QStringLiteral("\n")) + error;
}

std::vector<SoundSetDesc> makeDescRows()
{
    std::vector<SoundSetDesc> rows;
    appendRowFile(rows, "category-rows.txt", readSoundSetRows);
    appendRowFile(rows, "ketron-rows.txt", readKetronRows);
    return rows;
}

}  // namespace

std::vector<SoundSetDesc> readKetronRows(const QString& path, QString* error)
{
    return readRowFile(path, error, ketronSection);
}

const std::vector<SoundSetDesc>& soundSetDescs()
{
    static const std::vector<SoundSetDesc> rows = makeDescRows();
    return rows;
}

QString soundSetRowsError()
{
    soundSetDescs();
    return JoinFaults({rowsError(), groupedRowsError(), yamahaNameRulesError()});
}

const SoundSetDesc* soundSetDesc(int code)
{
    const auto& rows = soundSetDescs();
    auto it = std::find_if(rows.begin(), rows.end(), [code](const SoundSetDesc& d) { return d.Code == code; });
    return it == rows.end() ? nullptr : &*it;
}

}  // namespace vlx
