// The Motif voice tables from their built-in lists and the user voice file.
#include "core/SoundSets.h"
#include "sounds/DataPaths.h"
#include "sounds/SoundLists.h"
#include "sounds/SoundSetData.h"
#include "sounds/YamahaMotif.h"
#include "sounds/YamahaS90.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace vlx {

namespace {

// Each item is a dash, which motifValues leaves at -1: no value is set.
const QString kDashes = QStringLiteral("-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-");

struct ModelInfo {
    int Code;
    QStringList PresetLists;
    int UserSlots;
    int Thru;
    const char* UserFile;
};

// UserSlots is a multiple of 128 because buildUser spreads the slots over banks of 128 from LSB 8:
// 384 slots fill LSB 8 to 10, 512 fill 8 to 11.
ModelInfo infoOf(MotifModel m)
{
    if (m == MotifModel::ES)
        return {26, {"PresetsA", "PresetsB", "PresetsC", "PresetsD", "PresetsE", "PresetsF"}, 384, 116,
                "_Yamaha_Motif-Rack_ES_User_Sounds.txt"};
    QStringList lists;
    for (int n = 1; n <= 8; ++n) lists << QStringLiteral("Presets%1").arg(n);
    return {m == MotifModel::XF ? 69 : 51, lists, 512, 53,
            m == MotifModel::XF ? "_Yamaha_Motif_XF_User_Sounds.txt" : "_Yamaha_Motif-Rack_XS_User_Sounds.txt"};
}

// Plain decimal; nullopt for anything else.
std::optional<int> decimal(const QStringList& f, int col)
{
    if (col < 0 || col >= f.size()) return std::nullopt;
    bool ok = false;
    const int v = f[col].toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return v;
}

// A missing column reads as empty text, so a short line yields an empty name or 16 unset values
// instead of an access past the end.
QString column(const QStringList& f, int col) { return col >= 0 && col < f.size() ? f[col] : QString(); }

// The first tab becomes "_": category and sub-category form the key.
QString joined(QString line)
{
    // "Piano", "Grand", "Name" become "Piano_Grand", "Name". Every later column moves down by one,
    // so a preset line then has its name at 1, MSB at 2, LSB at 3, program at 4 and insertion data
    // from 5.
    const qsizetype tab = line.indexOf(u'\t');
    if (tab >= 0) line[tab] = u'_';
    return line;
}

void sortLines(QStringList& lines)
{
    // The order follows the default locale, so it can differ between systems. Lines that compare
    // equal keep their input order, which matters because a lookup takes the first matching row.
    QCollator coll{QLocale()};
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(lines.begin(), lines.end(), [&](const QString& a, const QString& b) { return coll.compare(a, b) < 0; });
}

// The insertion columns of a voice line (after the join): ES type A 5,
// values 7, connection 8, type B 9, values 11; XF and XS type A 5, preset 7,
// values 9, connection 10, type B 11, preset 13, values 15. False when a
// number does not convert (the fields read so far stay).
bool readVoiceInserts(MotifModel m, const QStringList& f, MotifInsertData& d)
{
    // The ES line has no preset columns, so its numbers stand closer together and both presets
    // keep their initial values.
    if (m == MotifModel::ES) {
        const auto a = decimal(f, 5);
        if (!a) return false;
        d.AType = *a;
        d.AValues = column(f, 7);
        const auto c = decimal(f, 8);
        if (!c) return false;
        d.Connect = *c;
        const auto b = decimal(f, 9);
        if (!b) return false;
        d.BType = *b;
        d.BValues = column(f, 11);
        return true;
    }
    const auto a = decimal(f, 5);
    if (!a) return false;
    d.AType = *a;
    const auto ap = decimal(f, 7);
    if (!ap) return false;
    d.APreset = *ap;
    d.AValues = column(f, 9);
    const auto c = decimal(f, 10);
    if (!c) return false;
    d.Connect = *c;
    const auto b = decimal(f, 11);
    if (!b) return false;
    d.BType = *b;
    const auto bp = decimal(f, 13);
    if (!bp) return false;
    d.BPreset = *bp;
    d.BValues = column(f, 15);
    return true;
}

// The kit lines (split at every tab): ES type A 1, values 3, connection 4,
// type B 5, values 7; XF and XS type A 1, preset 3, values 5, connection 6,
// type B 7, preset 9, values 11.
bool readKitInserts(MotifModel m, const QStringList& f, MotifInsertData& d)
{
    if (m == MotifModel::ES) {
        const auto a = decimal(f, 1);
        if (!a) return false;
        d.AType = *a;
        d.AValues = column(f, 3);
        const auto c = decimal(f, 4);
        if (!c) return false;
        d.Connect = *c;
        const auto b = decimal(f, 5);
        if (!b) return false;
        d.BType = *b;
        d.BValues = column(f, 7);
        return true;
    }
    // The two arrays run in step: column at[i] fills the field out[i] points to, in the order type
    // A, preset A, connection, type B, preset B.
    const int at[5] = {1, 3, 6, 7, 9};
    int* out[5] = {&d.AType, &d.APreset, &d.Connect, &d.BType, &d.BPreset};
    for (int i = 0; i < 5; ++i) {
        const auto v = decimal(f, at[i]);
        if (!v) return false;
        *out[i] = *v;
        // Each text column is taken once the numbers before it have converted. If the connection
        // at column 6 fails, slot A is complete and slot B untouched.
        if (i == 1) d.AValues = column(f, 5);
        if (i == 4) d.BValues = column(f, 11);
    }
    return true;
}

// Type 116 is the number infoOf lists as Thru for the ES; the other two models use 53.
MotifInsertData esDefaults()
{
    MotifInsertData d;
    d.AType = d.BType = 116;
    d.AValues = d.BValues = kDashes;
    d.Connect = 1;
    return d;
}

QStringList readList(int code, const QString& name, const QString& shippedDir)
{
    QStringList lines;
    readListFile(builtInListPath(code, name, shippedDir), lines);
    return lines;
}

// Categories by runs of equal captions over the sorted lines.
struct CategoryRuns {
    MotifModel Model;
    QStringList& Captions;
    QString Current{};
    // -1 means no run has begun, so the first key opens category 0 even when its caption is empty
    // and equals Current.
    int Index = -1;
    int next(const QString& key)
    {
        const QString cap = MotifCategoryCaption(Model, key);
        // Only the previous caption is compared. Captions A, A, B, A give the indexes 0, 0, 1, 2,
        // so the lines must be sorted first to keep a category together. Index is also the
        // caption's position in Captions.
        if (Index < 0 || cap != Current) {
            ++Index;
            Current = cap;
            Captions << cap;
        }
        return Index;
    }
};

void buildGm(const ModelInfo& info, MotifVoiceTables& t, const QString& shippedDir)
{
    const QStringList lines = readList(info.Code, QStringLiteral("GM_Sounds"), shippedDir);
    // The row number stands for the program, so a list of any other length cannot be matched up
    // and the table stays empty.
    if (lines.size() != 128) return;  // no GM voices, no GM kit
    t.GMSounds.resize(129);
    for (int i = 0; i < 128; ++i) {
        const QStringList f = joined(lines[i]).split(u'\t');
        MotifVoice& v = t.GMSounds[size_t(i)];
        v.CatName = column(f, 0);
        v.Patch = i;
        v.Name = QStringLiteral("GM ") + column(f, 1);
        // The result of readVoiceInserts is not needed: a row must stay in place even if a number
        // fails, or the later programs would shift. Fields read before the failure are kept.
        if (t.Model == MotifModel::ES && f.size() < 4) v.Inserts = esDefaults();
        else readVoiceInserts(t.Model, f, v.Inserts);
    }
    MotifVoice& kit = t.GMSounds[128];
    kit.CC00 = 127;
    kit.Name = QStringLiteral("Stereo GM");
    if (t.Model == MotifModel::ES) {
        const QStringList gk = readList(info.Code, QStringLiteral("GMDrumsInserts"), shippedDir);
        if (!gk.isEmpty()) {
            // The GM kit line is read at every tab: the voice columns less one.
            const QStringList f = gk.front().split(u'\t');
            // This line is not joined, so column 5 is the sixth raw field, while column 5 of a
            // voice line is the seventh. The nested tests stop at the first number that fails and
            // keep what came before.
            MotifInsertData& d = kit.Inserts;
            if (const auto a = decimal(f, 5)) {
                d.AType = *a;
                d.AValues = column(f, 7);
                if (const auto c = decimal(f, 8)) {
                    d.Connect = *c;
                    if (const auto b = decimal(f, 9)) {
                        d.BType = *b;
                        d.BValues = column(f, 11);
                    }
                }
            }
        }
    } else {
        // The XF and XS take their GM kit from these constants, not from a list: both slots Thru,
        // no values set, connection 2, shown as "<-".
        kit.Inserts.AType = kit.Inserts.BType = 53;
        kit.Inserts.AValues = kit.Inserts.BValues = kDashes;
        kit.Inserts.Connect = 2;
    }
}

void buildKits(const ModelInfo& info, MotifVoiceTables& t, const QString& shippedDir)
{
    const QStringList lines = readList(info.Code, QStringLiteral("PresetDrumsInserts"), shippedDir);
    for (int r = 0; r < lines.size(); ++r) {
        const QStringList f = lines[r].split(u'\t');
        MotifVoice v;
        v.CC00 = 63;
        v.CC32 = 32;
        // The file order gives the kit its program: the fourth line is program 3. A line whose
        // numbers fail still takes its row, so the kits after it keep their programs.
        v.Patch = r;
        v.Name = column(f, 0);
        if (t.Model == MotifModel::ES && f.size() < 4) v.Inserts = esDefaults();
        else readKitInserts(t.Model, f, v.Inserts);
        t.PresetDrums.push_back(v);
    }
}

void buildPresets(const ModelInfo& info, MotifVoiceTables& t, const QString& shippedDir)
{
    QStringList lines;
    for (int n = 0; n < info.PresetLists.size(); ++n) {
        const QStringList list = readList(info.Code, info.PresetLists[n], shippedDir);
        // PresetLines keeps the lines as read, in list order, before columns are added and the
        // sort rearranges them.
        t.PresetLines += list;
        for (int row = 0; row < list.size(); ++row) {
            QString line = list[row];
            // The list number and the row go on the end, where they leave the numbers of the
            // earlier columns unchanged but take part in the sort.
            if (t.Model != MotifModel::ES) line += u'\t' + QString::number(n) + u'\t' + QString::number(row);
            lines << joined(line);
        }
    }
    sortLines(lines);
    CategoryRuns cats{t.Model, t.PresetCategories};
    for (const QString& line : lines) {
        const QStringList f = line.split(u'\t');
        MotifVoice v;
        // The category is counted before the line is checked, so a caption stays in
        // PresetCategories even if its line is then left out.
        v.CatIndex = cats.next(column(f, 0));
        v.CatName = column(f, 0);
        // All three numbers must convert before any is stored; the insertion columns are read only
        // after that.
        const auto msb = decimal(f, 2), lsb = decimal(f, 3), program = decimal(f, 4);
        bool ok = msb && lsb && program;
        if (ok) {
            v.CC00 = *msb;
            v.CC32 = *lsb;
            v.Patch = *program;
            v.Name = column(f, 1);
            ok = readVoiceInserts(t.Model, f, v.Inserts);
        }
        if (!ok) {
            // A line that cannot be read is told and left out: no row
            // stands for a voice whose bank or effects are unknown.
            t.PresetMessages << QStringLiteral("Error in Presets bei ") + column(f, 1);
            continue;
        }
        t.PresetSounds.push_back(v);
    }
}

void buildUser(const ModelInfo& info, MotifVoiceTables& t, const QString& shippedDir, const QString& userDir,
               bool german)
{
    const QStringList builtIn = readList(info.Code, QStringLiteral("User_Sounds"), shippedDir);
    QStringList custom;
    const UserBankFile file = readUserBankFile(userListPath(QString::fromLatin1(info.UserFile), userDir),
                                               info.UserSlots, german);
    // A message is kept whether or not the file was loaded.
    if (!file.Message.isEmpty()) t.UserMessages << file.Message;
    if (file.Loaded) {
        custom = file.Names;
        t.UserFromFile = true;
    }
    // A line of the file that gives its own bank LSB or program outside
    // 0..127 names no voice the keyboard has: it is a bad line, and its slot
    // keeps the built-in voice.
    auto playable = [](const QString& line) {
        const QStringList cols = line.split(u'\t');
        // Columns are counted before the join: category, sub-category, name, LSB, program, type A,
        // connection, type B. With fewer than eight the line's own bank is not used, so there is
        // nothing to test.
        if (cols.size() < 8) return true;
        for (int c : {3, 4})
            if (const auto v = decimal(cols, c); v && (*v < 0 || *v > 127)) return false;
        return true;
    };
    QStringList lines;
    // Each slot gives exactly one line, from the file if it has a usable one, else from the
    // built-in list. value(s) returns empty text past the end of that list.
    for (int s = 0; s < info.UserSlots; ++s) {
        const bool own = s < custom.size() && !custom[s].isEmpty() && playable(custom[s]);
        QString slot = own ? custom[s] : builtIn.value(s);
        QStringList cols = slot.split(u'\t');
        // Four to seven columns are category, sub-category and name with
        // something after them: the bank and position stay the slot's.
        if (cols.size() >= 4 && cols.size() <= 7) slot = cols.mid(0, 3).join(u'\t');
        // Slot 300 gets LSB 10 (8 + 300 / 128) and program 44. Behind three columns these two land
        // where the bank is read below; behind a line with its own bank they stand at the end and
        // the line's own numbers are read.
        lines << slot + u'\t' + QString::number(8 + s / 128) + u'\t' + QString::number(s % 128);
    }
    sortLines(lines);
    CategoryRuns cats{t.Model, t.UserCategories};
    for (const QString& raw : lines) {
        // The join comes after the sort here. A three-column slot then has four columns: key,
        // name, LSB, program.
        const QStringList f = joined(raw).split(u'\t');
        MotifVoice v;
        v.CatIndex = cats.next(column(f, 0));
        v.CatName = column(f, 0);
        v.CC00 = 63;
        const auto lsb = decimal(f, 2), program = decimal(f, 3);
        if (lsb && program) {
            v.CC32 = *lsb;
            v.Patch = *program;
            v.Name = column(f, 1) + QStringLiteral(" (User)");
            if (t.Model == MotifModel::ES) {
                v.Inserts.AType = v.Inserts.BType = 116;
                v.Inserts.Connect = 1;
            } else {
                v.Inserts.AValues = v.Inserts.BValues = kDashes;
                // Eight raw columns plus the two added ones, less one for the join, make nine: the
                // shortest line that brings its own types.
                if (f.size() >= 9) {
                    // A slot line with its own bank, program and insertion types.
                    const auto a = decimal(f, 4), c = decimal(f, 5), b = decimal(f, 6);
                    if (a) v.Inserts.AType = *a;
                    // Each number counts only if those before it converted, the same rule as in
                    // the readers above. The connection stands between the two types.
                    if (a && c) v.Inserts.Connect = *c;
                    if (a && c && b) v.Inserts.BType = *b;
                } else {
                    v.Inserts.AType = v.Inserts.BType = 53;
                    v.Inserts.Connect = 1;
                }
            }
        } else if (t.Model == MotifModel::ES) {
            v.Name = column(f, 1) + QStringLiteral(" (User)");
        }
        // The row is added even when its bank did not read, so UserSounds has as many rows as the
        // model has slots.
        t.UserSounds.push_back(v);
    }
}

}  // namespace

std::optional<MotifModel> motifModelOfCode(int code)
{
    // By the browser the code table names for the code.
    if (!IsKnownSoundSet(code)) return std::nullopt;
    const SoundSetInfo& info = soundSetInfo(code);
    // The entry must carry the asked code itself; one that stands for another code gives no model.
    if (info.Family != BrowserFamily::Motif || info.Code != code) return std::nullopt;
    const QLatin1String cls(info.BrowserClass);
    if (cls == QLatin1String("TMotifESPatches")) return MotifModel::ES;
    if (cls == QLatin1String("TMotifXSPatches")) return MotifModel::XS;
    if (cls == QLatin1String("TMotifXFPatches")) return MotifModel::XF;
    return std::nullopt;
}

QString MotifCategoryCaption(MotifModel model, const QString& key)
{
    if (model == MotifModel::ES) return FormatCategoryName(key);
    QString out = key;
    // Raises the letter after the first occurrence of each sign: "syn_lead.hard" becomes
    // "syn_Lead.Hard", but "a_b_c" becomes "a_B_c". Positions found in key hold in out because one
    // letter replaces one letter.
    for (QChar sign : {u'_', u' ', u'.', u'&'}) {
        const qsizetype at = key.indexOf(sign);
        if (at >= 0 && at + 1 < out.size() && out[at + 1] >= u'a' && out[at + 1] <= u'z')
            out[at + 1] = out[at + 1].toUpper();
    }
    return out;
}

std::array<int, 16> motifValues(const QString& text)
{
    std::array<int, 16> out;
    out.fill(-1);
    const QStringList items = text.split(u',');
    // "12,-,x" gives 12, then -1 fifteen times; items after the sixteenth are ignored, and empty
    // text gives -1 throughout.
    for (int n = 0; n < 16 && n < items.size(); ++n) {
        bool ok = false;
        const int v = items[n].toInt(&ok, 10);
        if (items[n] != QLatin1String("-") && ok) out[size_t(n)] = v;
    }
    return out;
}

MotifVoiceTables buildMotifVoiceTables(MotifModel model, const QString& shippedDir, const QString& userDir,
                                       bool german, unsigned parts)
{
    MotifVoiceTables t;
    // The builders choose column layouts and captions by t.Model, so it must be set before they
    // run.
    t.Model = model;
    const ModelInfo info = infoOf(model);
    // Each part fills its own members of t, so the calls do not depend on one another and a part
    // not asked for leaves its tables empty. The language matters only for the user file.
    if (parts & MotifGm) buildGm(info, t, shippedDir);
    if (parts & MotifKits) buildKits(info, t, shippedDir);
    if (parts & MotifPresets) buildPresets(info, t, shippedDir);
    if (parts & MotifUser) buildUser(info, t, shippedDir, userDir, german);
    return t;
}

}  // namespace vlx
