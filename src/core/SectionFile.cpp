/*
 * Turns "[section] key = value" text into a list of sections with their rows, or into one fault.
 * Reading a file gets its bytes first, the byte overload of ParseSections cuts them into lines and
 * decodes them, and the line overload does the parsing. A fault comes back in the result's Error,
 * worded by SectionFault; the remaining functions translate or join such texts.
 */
#include "core/SectionFile.h"

#include "core/FileRead.h"

#include <QFileInfo>

namespace vlx {

QString SectionFault(const QString& fileName, int line, const QString& what)
{
    return SectionFault(fileName, line, what, false);
}

QString SectionFault(const QString& fileName, int line, const QString& what, bool german)
{
    if (line <= 0) return fileName + QStringLiteral(": ") + what;
    return QStringLiteral("%1, %2 %3: %4")
        .arg(fileName, german ? QStringLiteral("Zeile") : QStringLiteral("line"))
        .arg(line)
        .arg(what);
}

// The three switches stay false, so each of the three wordings set here can come up.
SectionFileOptions KeyValueFileOptions(const QString& rowBeforeSection)
{
    SectionFileOptions options;
    options.BadSection = QStringLiteral("a section name without \"]\"");
    options.NoValue = QStringLiteral("a line without \"key = value\"");
    options.RowBeforeSection = rowBeforeSection;
    return options;
}

QString SectionFaultText(const QString& fault, bool german)
{
    if (!german) return fault;
    // One fault per line, each "file, line N: what".
    QStringList lines = fault.split(u'\n');
    for (QString& line : lines) {
        const qsizetype at = line.indexOf(QLatin1String(", line "));
        // 7 is the length of ", line ". Just the first match in a line is replaced, and a fault
        // without a line number passes unchanged.
        if (at >= 0) line.replace(at, 7, QStringLiteral(", Zeile "));
    }
    return lines.join(u'\n');
}

SectionFile ParseSections(const QStringList& lines, const QString& fileName, const SectionFileOptions& options)
{
    SectionFile out;
    out.FileName = fileName;
    // Drops the sections read so far, so that a caller never works with half a table.
    auto fail = [&](int line, const QString& what) {
        out.Sections.clear();
        out.Error = SectionFault(fileName, line, what);
        return out;
    };
    out.LineCount = int(lines.size());
    int lineNo = 0;
    for (const QString& raw : lines) {
        ++lineNo;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            // With titles the first "]" closes the name; without them it must be the line's last
            // character, so "[a] b" is a fault. The test for less than 2 catches a missing "]"
            // (-1), a lone "[" (0) and "[]" (1).
            const qsizetype close = options.SectionTitles ? line.indexOf(u']') : line.size() - 1;
            if (close < 2 || line[close] != u']') return fail(lineNo, options.BadSection);
            out.Sections.push_back({lineNo, line.mid(1, close - 1).trimmed(), line.mid(close + 1).trimmed(), line, {}});
            continue;
        }
        SectionRow row;
        row.Line = lineNo;
        row.Text = line;
        // Later "=" signs belong to the value: "a=b=c" gives key "a" and value "b=c". A row "=5"
        // passes with an empty key.
        const qsizetype eq = line.indexOf(u'=');
        row.HasValue = eq >= 0;
        if (!row.HasValue && !options.RowsWithoutValue) return fail(lineNo, options.NoValue);
        row.Key = row.HasValue ? line.left(eq).trimmed() : line;
        if (row.HasValue) row.Value = line.mid(eq + 1).trimmed();
        if (out.Sections.empty()) {
            if (!options.RowsBeforeSection) return fail(lineNo, options.RowBeforeSection);
            out.Sections.push_back({0, {}, {}, {}, {}});
        }
        out.Sections.back().Rows.push_back(std::move(row));
    }
    return out;
}

SectionFile ParseSections(const QByteArray& utf8, const QString& fileName, const SectionFileOptions& options)
{
    QStringList lines;
    // The "\r" of a "\r\n" line end stays here and goes when the line is trimmed.
    for (const QByteArray& raw : utf8.split('\n')) lines.push_back(QString::fromUtf8(raw));
    return ParseSections(lines, fileName, options);
}

SectionFile ReadSectionFile(const QString& path, const SectionFileOptions& options)
{
    const QString name = QFileInfo(path).fileName();
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes).ok()) {
        SectionFile out;
        out.FileName = name;
        out.Error = SectionFault(name, 0, QStringLiteral("cannot be read"));
        return out;
    }
    return ParseSections(bytes, name, options);
}

QString JoinFaults(std::initializer_list<QString> faults)
{
    QStringList out;
    for (const QString& fault : faults)
        if (!fault.isEmpty()) out << fault;
    return out.join(u'\n');
}

}  // namespace vlx
