/*
 * Turns text lists into sound tables and lays a user's own names over built-in ones. Two builders
 * fill SoundTable entries with a category, a bank select and a program. applyCustomNames works on
 * TAB-separated rows instead, with the category in field 0 and the name in field 1, and changes
 * the caller's rows in place, calling normaliseRolandCategory for categories that come from the
 * user's file. Unreadable files and wrong line counts are reported by appending to the caller's
 * message list.
 */
#include "sounds/DataPaths.h"
#include "sounds/RolandGrouped.h"
#include "sounds/SoundLists.h"

#include <QFileInfo>

namespace vlx {

// ---------------------------------------------------------------------------
// Banks built from files

SoundTable buildUserToneBlocks(const std::vector<UserToneBlock>& blocks, const QString& userDir, bool german,
                               QStringList& messages)
{
    SoundTable t;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const UserToneBlock& block = blocks[b];
        ListSource src;
        src.UserFile = userListPath(block.File, userDir);
        const LoadedList loaded = loadListSource(src, german);
        messages += loaded.Messages;
        // Lines count only when they come from the user's file; otherwise the block is filled with
        // default names. Padding also keeps lines[k] below in range: three lines and the default
        // name "User " make the fourth entry "User 4".
        QStringList lines = loaded.FromUser ? loaded.Lines : QStringList();
        while (lines.size() < block.Count) lines << block.DefaultName + QString::number(lines.size() + 1);
        t.Categories << block.Category;
        for (int k = 0; k < block.Count; ++k) {
            SoundEntry e;
            e.CatIndex = int(b);
            e.CC00 = uint8_t(block.Msb);
            // The position is split into 7-bit parts: k = 300 becomes CC32 2 and program 44.
            e.CC32 = uint8_t(k / 128);
            e.Patch = uint8_t(k % 128);
            e.Name = lines[k];
            t.Entries.push_back(e);
        }
    }
    return t;
}

SoundTable buildGm2SourceTable(const QStringList& lines)
{
    static const char* const kFamilies[16] = {"Piano", "Chromatic Perc.", "Organ", "Guitar", "Bass", "Strings",
                                              "Ensemble", "Brass", "Reed", "Pipe", "Synth lead", "Synth Pad",
                                              "Synth SFX", "Ethnic", "Percussive", "SFX"};
    SoundTable t;
    for (const char* f : kFamilies) t.Categories << QString::fromUtf8(f);
    // The length is checked before lines[p] is read for programs 0 to 127; on a mismatch the
    // caller still gets the sixteen categories.
    if (lines.size() != 129) return t;  // a damaged source: no GM2 tones
    for (int p = 0; p < 128; ++p) {
        const QStringList fields = lines[p].split(u'\t');
        for (int j = 0; j < fields.size(); ++j) {
            SoundEntry e;
            // Eight programs in a row share a family, so program 25 gives index 3, "Guitar".
            e.CatIndex = p / 8;
            e.CC00 = 121;
            e.Patch = uint8_t(p);
            if (j == 0) {
                e.Name = QStringLiteral("GM2 ") + fields[0];
            } else {
                // Fields after the first carry their own LSB along with the name. One that cannot
                // be parsed is dropped without losing the rest of the line.
                const std::optional<NumberedName> v = parseNumberedField(fields[j]);
                if (!v) continue;
                e.CC32 = v->Number;
                e.Name = QStringLiteral("GM2 ") + v->Name;
            }
            t.Entries.push_back(e);
        }
    }
    return t;
}

// Lower-cases everything, then capitalises the start and the letter after the first space, the
// first dot and the first ampersand: "E.PIANO" becomes "E.Piano". Only a to z are raised.
QString normaliseRolandCategory(const QString& category)
{
    QString s = category.toLower();
    auto upper = [&](qsizetype i) {
        if (i >= 0 && i < s.size() && s[i] >= u'a' && s[i] <= u'z') s[i] = s[i].toUpper();
    };
    upper(0);
    for (QChar c : {QChar(u' '), QChar(u'.'), QChar(u'&')}) {
        const qsizetype at = s.indexOf(c);
        if (at >= 0) upper(at + 1);
    }
    return s;
}

void applyCustomNames(QStringList& lines, const QString& path, const QString& suffix, bool german,
                      QStringList& messages)
{
    if (!QFileInfo::exists(path)) return;
    QStringList file;
    if (!readListFile(path, file)) {
        messages << u'"' + QFileInfo(path).fileName() + u'"' +
                        (german ? QStringLiteral(" kann nicht gelesen werden!") : QStringLiteral(" cannot be read!"));
        return;
    }
    if (file.size() <= 1) return;
    const QString header = trimList(file[0]).toLower();
    const int count = int(lines.size());
    std::vector<QString> customs(static_cast<size_t>(count));
    if (header == QLatin1String("list")) {
        // The list form is positional, so one missing line would shift the names after it; the
        // whole file is refused unless it holds the header plus one line per sound.
        if (file.size() != count + 1) {
            messages << (german ? QStringLiteral("\"Fantom_User_Sounds.txt\" muss %1 Zeilen haben!")
                                : QStringLiteral("\"Fantom_User_Sounds.txt\" must have %1 lines!"))
                            .arg(count + 1);
            return;
        }
        for (int q = 0; q < count; ++q) customs[size_t(q)] = trimList(file[q + 1]);
    } else if (header == QLatin1String("table")) {
        // The table form names single sounds. Lines without a TAB or a usable number are skipped
        // silently, and a later line for the same number replaces the earlier one.
        for (int i = 1; i < file.size(); ++i) {
            const QString line = trimList(file[i]);
            const qsizetype tab = line.indexOf(u'\t');
            if (tab < 0) continue;
            bool ok = false;
            const int n = line.left(tab).trimmed().toInt(&ok);
            // n is the line the sound has in the list form: 2 is the first sound.
            if (!ok || n < 2 || n > count + 1) continue;
            // With its number cut off, "2<TAB>PIANO<TAB>Grand" fills slot 0 with
            // "PIANO<TAB>Grand", the same form a list line has.
            customs[size_t(n - 2)] = line.mid(tab + 1);
        }
    } else {
        return;
    }
    for (int q = 0; q < count; ++q) {
        const QString& slot = customs[size_t(q)];
        if (slot.isEmpty()) continue;
        const qsizetype tab = slot.indexOf(u'\t');
        // A slot without a TAB is a name alone in the built-in sound's category.
        const QStringList old = lines[q].split(u'\t');
        const QString category = tab < 0 ? old.value(0) : normaliseRolandCategory(trimList(slot.left(tab)));
        const QString name = (tab < 0 ? slot : slot.mid(tab + 1)) + suffix;
        // Starting from the old fields keeps what stands after the name; the padding makes fields
        // 0 and 1 exist even for a short row.
        QStringList fields = old;
        while (fields.size() < 5) fields << QString();
        fields[0] = category;
        fields[1] = name;
        lines[q] = fields.join(u'\t');
    }
}

}  // namespace vlx
