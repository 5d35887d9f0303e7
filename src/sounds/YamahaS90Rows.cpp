// The Yamaha S90 and S90 ES on the multi-bank view: Presets, User and GM,
// each a category list beside a voice list, the preset kits (headed by the
// GM kit) and the user kits; the user voices take custom lines from a user
// file in "list" or "table" form.
#include "sounds/YamahaS90.h"

#include "core/Lang.h"
#include "core/Song.h"
#include "sounds/DataPaths.h"
#include "sounds/GmStructureSet.h"
#include "sounds/SoundLists.h"

namespace vlx {

namespace {

// The third field of a list line: the voice name.
QString s90VoiceName(const QString& line) { return line.section(u'\t', 2); }

// Line `index` of the built-in lines of the bank `token`.
QString s90Line(const GroupedSet& set, const char* token, int index)
{
    const int g = set.groupIndex(QString::fromUtf8(token));
    if (g < 0 || index < 0) return {};
    const QStringList& lines = set.Groups[size_t(g)].BuiltInLines;
    return index < lines.size() ? lines[index] : QString();
}

// The bank select LSB of the group's bank `bank` (128 lines each): a single
// list of several banks counts its LSBs up from its own.
int slotLsb(const SoundGroupDesc& g, int bank)
{
    if (g.SlotLists.size() == 1) return g.SlotLists[0].second + bank;
    return bank < int(g.SlotLists.size()) ? g.SlotLists[size_t(bank)].second : -1;
}

// The voice of a bank on MSB 63 and `lsb` at `program`: its built-in name,
// the user banks' with "U1 " / "U2 " in front; empty when no bank has the LSB.
QString s90BankVoice(const GroupedSet& set, int lsb, int program)
{
    if (program < 0) return {};
    for (const char* token : {"presets", "user"}) {
        const int g = set.groupIndex(QString::fromUtf8(token));
        if (g < 0) continue;
        const SoundGroupDesc& gd = set.desc().Groups[size_t(g)];
        const int banks = int(set.Groups[size_t(g)].BuiltInLines.size() / 128);
        for (int b = 0; b < banks; ++b) {
            if (slotLsb(gd, b) != lsb) continue;
            const QString name = s90VoiceName(s90Line(set, token, b * 128 + program));
            return QLatin1String(token) == QLatin1String("user") ? QStringLiteral("U%1 ").arg(b + 1) + name : name;
        }
    }
    return {};
}

QString s90GmName(const GroupedSet& set, int program)
{
    return QStringLiteral("GM ") + s90VoiceName(s90Line(set, "gm", program));
}

QString s90Unknown(bool german) { return tr2(german, "Unbek. Sound", "Unknown sound"); }
QString s90UnknownKit(bool german) { return tr2(german, "Unbek. Drumkit", "Unknown drumkit"); }

const std::vector<KitRecord>& s90Kits(const GroupedSet& set, const char* token)
{
    static const std::vector<KitRecord> none;
    const int g = set.groupIndex(QString::fromUtf8(token));
    return g < 0 ? none : set.Groups[size_t(g)].Kits;
}

}  // namespace

QString FormatCategoryName(const QString& raw)
{
    QString out = raw.toLower();
    const QString low = out;
    auto capital = [&out](qsizetype i) {
        if (i >= 0 && i < out.size() && out[i] >= u'a' && out[i] <= u'z') out[i] = out[i].toUpper();
    };
    capital(0);
    if (low.indexOf(u'_') == 2) capital(3);
    for (QChar sign : {u' ', u'.', u'&'}) {
        const qsizetype at = low.indexOf(sign);
        // A sign at the very end capitalises nothing.
        if (at >= 0 && at + 1 < low.size()) capital(at + 1);
    }
    return out;
}

SoundTable buildSlotBanks(const SoundGroupDesc& g, int code, const QString& shippedDir, const QString& userDir,
                          bool german, QStringList& messages, QStringList& builtIn, bool& fromUser)
{
    builtIn.clear();
    fromUser = false;
    for (const auto& [list, lsb] : g.SlotLists) {
        QStringList lines;
        const QString path = builtInListPath(code, list, shippedDir);
        if (!readListFile(path, lines))
            messages << u'"' + path + u'"' + tr2(german, " fehlt oder ist beschädigt!", " is missing or damaged!");
        builtIn += lines;
    }
    // The custom lines of the user file's slots; an empty one keeps the built-in voice.
    QStringList custom;
    if (!g.UserFile.isEmpty() && g.Count > 0) {
        UserBankFile file = readUserBankFile(userListPath(g.UserFile, userDir), g.Count, german);
        // The S90 leaves a list of another length aside without a word.
        if (!file.Message.isEmpty() && (g.SlotFileTold || !file.WrongLength)) messages << file.Message;
        if (file.Loaded) custom = file.Names;
    }
    ListLayout layout;
    QStringList work;
    if (g.SlotGmFamilies) {
        // Program order under the GM families of eight programs each.
        const QStringList& families = GmStructureSet::categories();
        for (int p = 0; p < builtIn.size() && p < 128; ++p)
            work << families[p / 8] + u'\t' + s90VoiceName(builtIn[p]) + u'\t' + QString::number(p);
        layout.Columns = {ListColumn::Category, ListColumn::Name, ListColumn::Program};
        NameRule gm;
        gm.At = NameRule::Place::Prefix;
        gm.Text = QStringLiteral("GM ");
        layout.Names = {gm};
    } else {
        for (int s = 0; s < builtIn.size(); ++s) {
            QString line = builtIn[s];
            if (s < custom.size() && !custom[s].isEmpty()) {
                // A custom line of another layout than "main<TAB>sub<TAB>name" leaves the slot built in.
                if (custom[s].split(u'\t').size() == 3) {
                    line = custom[s] + g.CustomSuffix;
                    fromUser = true;
                }
            }
            const QStringList f = line.split(u'\t');
            if (f.size() < 3) continue;
            const int lsb = slotLsb(g, s / 128);
            work << FormatCategoryName(f[0] + u'_' + f[1]) + u'\t' + f.mid(2).join(u'\t') + u'\t' +
                        QString::number(lsb) + u'\t' + QString::number(s % 128);
        }
        layout.Columns = {ListColumn::Category, ListColumn::Name, ListColumn::Lsb, ListColumn::Program};
        layout.Sort = true;
    }
    layout.FixedMsb = g.SlotMsb;
    layout.ShortLine = layout.BadNumber = BadLinePolicy::Skip;
    ImportReport report;
    return buildSoundTable(work, layout, report);
}

QString s90ProgramChangeName(const GroupedSet& set, int8_t msb, int8_t lsb, int8_t program, const NameQuerySettings& s)
{
    if (msb == 63) {
        const QString name = s90BankVoice(set, lsb, program);
        if (!name.isEmpty()) return name;
    }
    // The GM bank is named only through the converter's fallback.
    if (s.AutoProgChange && program >= 0) return s90GmName(set, program);
    return s90Unknown(s.GermanLanguage);
}

QString s90DrumsChangeName(const GroupedSet& set, int8_t msb, int8_t lsb, int8_t program, const NameQuerySettings& s)
{
    const std::vector<KitRecord>& presets = s90Kits(set, "presets");
    const std::vector<KitRecord>& user = s90Kits(set, "user");
    if (msb == 63 && lsb == 40) {
        if (program >= 0 && program < int(user.size())) return user[size_t(program)].Name;
        if (s.AutoProgChange && !user.empty()) return user[0].Name;
        return s90UnknownKit(s.GermanLanguage);
    }
    if (msb == 63) {
        if (program >= 0 && program + 1 < int(presets.size())) return presets[size_t(program) + 1].Name;
        if (s.AutoProgChange && presets.size() > 1) return presets[1].Name;
        return s90UnknownKit(s.GermanLanguage);
    }
    if (s.AutoProgChange && !presets.empty()) return presets[0].Name;
    return s90UnknownKit(s.GermanLanguage);
}

PatchAnswer s90PatchName(const GroupedSet& set, const Song& song, int strip, const NameQuerySettings& s)
{
    PatchAnswer a;
    if (strip < 0 || strip > 15) return a;
    const TMidiChannelData& ch = song.MidiData[size_t(strip)];
    const int msb = int8_t(ch.CtrlArray[0].CtrlValue), lsb = int8_t(ch.CtrlArray[32].CtrlValue);
    const int program = ch.Patch;
    const bool autoOn = s.AutoProgChange;
    StripRepair r{strip, msb, lsb, program};
    r.SetMsb = r.SetLsb = r.SetProgram = false;
    auto bank = [&r](int m, int l) {
        r.Msb = m;
        r.Lsb = l;
        r.SetMsb = r.SetLsb = true;
    };
    auto program0 = [&r] {
        r.Program = 0;
        r.SetProgram = true;
    };
    if (strip == 9) {
        const std::vector<KitRecord>& presets = s90Kits(set, "presets");
        const std::vector<KitRecord>& user = s90Kits(set, "user");
        if (msb == 63 && lsb == 40) {
            if (program >= 0 && program < int(user.size())) {
                a.Name = user[size_t(program)].Name;
            } else if (autoOn && !user.empty()) {
                program0();
                a.Name = user[0].Name;
            } else {
                a.Name = s90UnknownKit(s.GermanLanguage);
            }
        } else if (msb == 63) {
            if (program >= 0 && program + 1 < int(presets.size())) {
                a.Name = presets[size_t(program) + 1].Name;
            } else if (autoOn && presets.size() > 1) {
                program0();
                a.Name = presets[1].Name;
            } else {
                a.Name = s90UnknownKit(s.GermanLanguage);
            }
            // The preset kits live on 63/32.
            if (autoOn) bank(63, 32);
        } else if (autoOn && !presets.empty()) {
            program0();
            bank(127, 0);
            a.Name = presets[0].Name;
        } else {
            a.Name = s90UnknownKit(s.GermanLanguage);
        }
    } else {
        const QString name = msb == 63 ? s90BankVoice(set, lsb, program) : QString();
        if (!name.isEmpty()) {
            a.Name = name;
        } else if (autoOn && program >= 0) {
            bank(0, 0);
            a.Name = s90GmName(set, program);
        } else {
            a.Name = s90Unknown(s.GermanLanguage);
        }
    }
    if (r.SetMsb || r.SetLsb || r.SetProgram) a.Repair = r;
    return a;
}

}  // namespace vlx
