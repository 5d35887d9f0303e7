/*
 * Turns the bytes of sound list files into lines, fields and then bank rows, kit lines or user
 * bank names. Bytes pass through decodeListText, splitListLines and splitListFields, and the
 * parsers above them build on parseNumberedField, so number checking sits in one place. Bad fields
 * in rows and kit lines are counted in the caller's ListIssues and parsing goes on. Nothing is
 * kept between calls.
 */
#include "sounds/SoundLists.h"

#include "core/Ansi.h"
#include "core/FileRead.h"
#include "core/Lang.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace vlx {

QString decodeListText(const QByteArray& bytes)
{
    // The mark itself is cut off, 3 bytes here and 2 for UTF-16; otherwise it would become part of
    // the first line's text and spoil a keyword or name there.
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return dec.decode(bytes.mid(2));
    }
    return ansiToString(bytes);
}

QString listLineForMessage(const QString& line)
{
    constexpr int kShown = 80;
    if (line.size() <= kShown) return line;
    // Characters, not UTF-16 units: a pair of surrogates stays whole.
    qsizetype i = 0;
    // Each round moves on by one character, so 100 units made of 50 surrogate pairs reach the end
    // after 50 rounds and are returned whole, without the ellipsis.
    for (int n = 0; n < kShown && i < line.size(); ++n)
        i += line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate() ? 2 : 1;
    if (i >= line.size()) return line;
    return line.left(i) + QChar(0x2026);
}

QStringList splitListLines(const QString& text)
{
    QStringList lines;
    QString cur;
    // True while text has been gathered since the last line break. "a\n" therefore gives one line,
    // while "a\n\nb" gives three with an empty one in the middle, which keeps line numbers equal
    // to program numbers.
    bool pending = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'\r' || ch == u'\n') {
            lines << cur;
            cur.clear();
            pending = false;
            // Swallows the LF of a CR LF pair, which would otherwise count as a second, empty
            // line.
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            cur += ch;
            pending = true;
        }
    }
    if (pending) lines << cur;
    return lines;
}

QStringList splitListFields(const QString& line)
{
    QStringList fields = line.split(u'\t');
    // Removes one empty field at most: "a\t\t" still yields "a" and an empty field. The size test
    // keeps the single empty field of an empty line, so callers find at least one field.
    if (fields.size() > 1 && fields.back().isEmpty()) fields.removeLast();
    return fields;
}

QString trimList(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 0x20) ++b;
    while (e > b && s[e - 1].unicode() <= 0x20) --e;
    return s.mid(b, e - b);
}

// trimList strips NUL as well, being below 0x20, so the NUL test has to look at the untrimmed
// line.
bool blankListLine(const QString& line) { return trimList(line).isEmpty() && !line.contains(QChar(0)); }

namespace {

// Decimal digits only, value 0..maxValue.
std::optional<int> readByte(const QString& text, int maxValue)
{
    // Nine digits at most keep the sum below within an int; 999999999 still fits. Leading zeros
    // are accepted, so "007" reads as 7, while a sign or space makes the text invalid.
    if (text.isEmpty() || text.size() > 9) return std::nullopt;
    int v = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
    }
    if (v > maxValue) return std::nullopt;
    return v;
}

uint8_t otherByte(const ListRule& r, const QString& name)
{
    switch (r.Other) {
    case OtherByte::Fixed: break;
    case OtherByte::YamahaSfx:
        if (name.startsWith(QLatin1String("SFX"))) return r.Sfx;
        break;
    case OtherByte::Psr3000:
        if (name.startsWith(QLatin1String("SFX"))) return r.Sfx;
        if (name.startsWith(QLatin1String("GM2"))) return r.Gm2;
        if (name.startsWith(QLatin1String("MegaVoice"))) return r.Mega;
        break;
    }
    // Reached by the fixed rule and by names without a known prefix. The prefix tests are
    // case-sensitive.
    return r.Fixed;
}

}  // namespace

std::optional<NumberedName> parseNumberedField(const QString& field)
{
    const qsizetype sp = field.indexOf(u' ');
    // Rejects a field without a space and one that begins with a space, as neither has a number in
    // front.
    if (sp <= 0) return std::nullopt;
    const auto n = readByte(field.left(sp), 127);
    if (!n) return std::nullopt;
    NumberedName out{uint8_t(*n), field.mid(sp + 1)};
    if (out.Name.isEmpty()) return std::nullopt;
    return out;
}

TVariations buildListRow(const QString& line, const ListRule& rule, ListIssues& issues)
{
    TVariations row;
    const QStringList fields = splitListFields(line);
    if (fields.isEmpty() || fields.front().isEmpty()) return row;
    // The first field is taken whole as the name, with no number parsed, and gets its bank bytes
    // from the rule. With Target CC00, "Piano\t8 Soft" gives "Piano" on the First bytes and "Soft"
    // with CC00 = 8.
    row.push_back(TPatch{rule.FirstCC00, rule.FirstCC32, fields.front()});
    for (qsizetype k = 1; k < fields.size(); ++k) {
        const auto f = parseNumberedField(fields[k]);
        if (!f) {
            // A skipped field leaves no gap, so later entries move up; an entry's position in the
            // row is no bank number.
            ++issues.SkippedFields;
            continue;
        }
        TPatch p;
        p.Name = f->Name;
        const uint8_t other = otherByte(rule, f->Name);
        if (rule.Target == ListByte::CC00) {
            p.CC00 = f->Number;
            p.CC32 = other;
        } else {
            p.CC32 = f->Number;
            p.CC00 = other;
        }
        row.push_back(std::move(p));
    }
    return row;
}

KitLine parseKitLine(const QString& line, bool nameOnly, ListIssues& issues)
{
    KitLine kit;
    const QStringList fields = splitListFields(line);
    if (fields.isEmpty()) return kit;
    qsizetype k = 0;
    if (nameOnly) {
        kit.Name = fields[k++];
    } else if (const auto head = parseNumberedField(fields[0])) {
        kit.Program = head->Number;
        kit.Name = head->Name;
        ++k;
    } else {
        // An unreadable head is still consumed, so the notes after it are parsed in their usual
        // place; Program stays -1 and the name empty.
        ++issues.SkippedFields;
        ++k;
    }
    if (k < fields.size() && (fields[k] == "+" || fields[k] == "++" || fields[k] == "+++")) {
        // The number of plus signs is the base line counted from 1: "++" gives 2, which is
        // lines[1].
        kit.Base = int(fields[k].size());
        ++k;
    }
    for (; k < fields.size(); ++k) {
        const auto note = parseNumberedField(fields[k]);
        if (!note) {
            ++issues.SkippedFields;
            continue;
        }
        // A note listed twice keeps its last name.
        kit.Notes[note->Number] = note->Name;
    }
    return kit;
}

QString kitNoteName(const QStringList& lines, int index, int note, bool nameOnly)
{
    if (index < 0 || index >= lines.size()) return {};
    ListIssues ignored;
    const KitLine kit = parseKitLine(lines[index], nameOnly, ignored);
    if (auto it = kit.Notes.find(note); it != kit.Notes.end()) return it->second;
    // Stops for a complete kit, for a line that names itself as base and for a base beyond the
    // list. The base line's own Base is not followed, so the lookup ends after one step and cannot
    // loop.
    if (kit.Base == 0 || kit.Base - 1 == index || kit.Base - 1 >= lines.size()) return {};
    const KitLine base = parseKitLine(lines[kit.Base - 1], nameOnly, ignored);
    if (auto it = base.Notes.find(note); it != base.Notes.end()) return it->second;
    return {};
}

UserBankFile parseUserBankText(const QString& text, const QString& fileName, int count, bool german)
{
    UserBankFile out;
    QStringList lines = splitListLines(text);
    // A file without a line after its keyword, or with an unknown keyword, comes back not loaded
    // and without a message.
    if (lines.size() < 2) return out;
    const QString keyword = trimList(lines.front()).toLower();
    if (keyword == QLatin1String("list")) {
        // Blank lines count too: with count 64 the file needs 65 lines, and one extra empty line
        // makes it the wrong length.
        if (lines.size() != count + 1) {
            const QString n = QString::number(count + 1);
            out.Message = u'"' + fileName + u'"' +
                          tr2(german, " muss " + n + " Zeilen haben!", " must have " + n + " lines!");
            out.WrongLength = true;
            return out;
        }
        lines.removeFirst();
        for (QString& l : lines) l = trimList(l);
        out.Names = lines;
        out.Loaded = true;
    } else if (keyword == QLatin1String("table")) {
        // All slots start empty, so numbers the table leaves out give empty names, and a repeated
        // number keeps its last name.
        out.Names = QStringList(count, QString());
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString l = trimList(lines[i]);
            const qsizetype tab = l.indexOf(u'\t');
            if (tab < 0) continue;
            const auto n = readByte(l.left(tab), count);
            // Numbers count from 1 and readByte has capped them at count, so the index below stays
            // within the list.
            if (!n || *n < 1) continue;
            out.Names[*n - 1] = l.mid(tab + 1);
        }
        out.Loaded = true;
    }
    return out;
}

bool readListFile(const QString& path, QStringList& lines, QString* reason)
{
    QByteArray bytes;
    if (const FileReadResult r = ReadFileBytes(path, bytes); !r.ok()) {
        // On failure the caller's lines stay as they were; the reason is written only if asked
        // for.
        if (reason) *reason = FileReadReason(r, false);
        return false;
    }
    lines = splitListLines(decodeListText(bytes));
    return true;
}

UserBankFile readUserBankFile(const QString& path, int count, bool german)
{
    const QFileInfo info(path);
    // A missing file is no error and gives an empty result without a message; one that exists but
    // cannot be read is reported.
    if (!info.exists()) return {};
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes).ok()) {
        UserBankFile out;
        out.Message = u'"' + info.fileName() + u'"' +
                      tr2(german, " kann nicht gelesen werden!", " cannot be read!");
        return out;
    }
    return parseUserBankText(decodeListText(bytes), info.fileName(), count, german);
}

}  // namespace vlx
