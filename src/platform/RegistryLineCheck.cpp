#include "platform/RegistryLineCheck.h"

#include "platform/Registry.h"

#include "core/Ansi.h"

#include <QString>

#include <algorithm>
#include <cstring>

namespace vlx {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

QByteArray trimmedLine(const QByteArray& line)
{
    qsizetype from = 0, to = line.size();
    while (from < to && isSpace(line[from])) ++from;
    while (to > from && isSpace(line[to - 1])) --to;
    return line.mid(from, to - from);
}

bool hasControlBytes(const QByteArray& line)
{
    return std::any_of(line.begin(), line.end(), [](char c) { return uint8_t(c) < 0x20 && c != '\t'; });
}

// Bytes that are no UTF-8 come back changed; a replacement character the
// store wrote itself (a file name that was no UTF-8 reads with one) comes
// back as it was.
bool isUtf8(const QByteArray& line) { return QString::fromUtf8(line).toUtf8() == line; }

// "[name]" as the store writes a section header.
bool isHeader(const QByteArray& t)
{
    if (t.size() < 3 || !t.startsWith('[') || !t.endsWith(']')) return false;
    const QByteArray name = t.mid(1, t.size() - 2);
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '[' || c == ']' || c == '"' || c == ';' || c == '='; });
}

// "key=value" as QSettings writes it: a key without quotes or comment marks,
// a value whose quotes are closed and whose backslashes each escape a byte
// of the same line, and no comment mark outside quotes.
bool isEntry(const QByteArray& t)
{
    const qsizetype eq = t.indexOf('=');
    if (eq <= 0) return false;
    const QByteArray key = t.left(eq);
    if (key.startsWith('[') || std::any_of(key.begin(), key.end(), [](char c) { return c == '"' || c == ';'; }))
        return false;
    bool quoted = false;
    for (qsizetype i = eq + 1; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '\\') {
            if (++i >= t.size()) return false;  // would join the next line
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            return false;
        }
    }
    return !quoted;
}

// A header whose name cannot be told, made a sound header of a name no root
// key has: every byte a header may not hold written as %XX, which the
// settings reader takes back as it was. The entries below it stay in the
// file, and belong to no key the program reads. Empty for "[" or "[]".
QByteArray sealedHeader(const QByteArray& t)
{
    const qsizetype close = t.lastIndexOf(']');
    const QByteArray name = close > 0 ? t.mid(1, close - 1) : t.mid(1);
    if (name.isEmpty()) return {};
    QByteArray r = "[";
    for (const char c : name) {
        const auto u = uint8_t(c);
        if (u < 0x20 || u >= 0x7f || std::strchr("[]\";=%/\\", c))
            r += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        else
            r += c;
    }
    return r + ']';
}

// A header the file meant: "[name" without its ']', or with bytes glued
// after the ']'. Empty when no name can be told.
QByteArray mendedHeader(const QByteArray& t)
{
    if (!t.startsWith('[')) return {};
    const qsizetype close = t.indexOf(']');
    QByteArray name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    name = trimmedLine(name);
    const QByteArray header = '[' + name + ']';
    if (name.isEmpty() || hasControlBytes(name) || !isHeader(header) || !isUtf8(header)) return {};
    return header;
}

// The names the store gives its sections: the root keys. A '%' marks a
// name written escaped, as the store seals a header it cannot place; such a
// section is taken as it stands.
bool namesKnownSection(const QByteArray& header)
{
    const QByteArray name = header.mid(1, header.size() - 2);
    if (name.contains('%')) return true;
    for (int root = kHKEY_CLASSES_ROOT; root <= kHKEY_DYN_DATA; ++root)
        if (name == RootKeyName(root).toLatin1()) return true;
    return false;
}

// A sound header that names no root key, sealed as sealedHeader seals one
// whose name cannot be told: a '?' put in front of its name, written %3F as
// the settings reader writes it (and every byte beyond ASCII as %XX), so
// that the name stays the one no key is read from, also once the settings
// reader has written the file anew.
QByteArray sealedName(const QByteArray& header)
{
    const QByteArray name = header.mid(1, header.size() - 2);
    QByteArray r = "[%3F";
    for (const char c : name) {
        if (uint8_t(c) >= 0x80)
            r += '%' + QByteArray::number(uint8_t(c), 16).rightJustified(2, '0').toUpper();
        else
            r += c;
    }
    return r + ']';
}

}  // namespace

IniCheck checkIniLines(const QByteArray& data)
{
    IniCheck r;
    QByteArray text = data;
    if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    const QList<QByteArray> lines = text.split('\n');
    // Entries before any header belong to the store's own section, whose
    // header was the file's first line; unless the file holds that header
    // further down, and then their section cannot be told. The same holds for
    // the entries below a damaged first header.
    const bool userHeaderBelow = std::any_of(lines.begin(), lines.end(), [](const QByteArray& l) {
        return trimmedLine(l) == kUserHeader;
    });
    bool inSection = false;
    bool headerSeen = false;
    // After a header whose name cannot be told, the entries up to the next
    // header belong to no known key: kept, they would land in the key before.
    bool lostSection = false;
    bool garbledSection = false;
    const auto keep = [&r](const QByteArray& line) {
        // A line written by hand in another code page: its bytes are read
        // as the program's 8-bit code page, as the user typed them.
        if (isUtf8(line)) {
            r.Kept += line + '\n';
        } else {
            r.Recoded = true;
            r.Kept += ansiToString(line).toUtf8() + '\n';
        }
    };
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray& line = lines[n];
        if (n == lines.size() - 1 && line.isEmpty()) break;  // after the last line end
        const QByteArray t = trimmedLine(line);
        const bool wellFormed =
            t.isEmpty() || (!hasControlBytes(line) && (t.startsWith(';') || isHeader(t) || isEntry(t)));
        const bool entry = wellFormed && !t.isEmpty() && !t.startsWith(';') && !isHeader(t);
        if (entry) {
            if (!inSection) {
                r.Damaged = true;
                if (userHeaderBelow) {
                    r.Lost << int(n + 1);
                    continue;
                }
                r.Kept += kUserHeader + '\n';
                r.HeaderPutBack = inSection = true;
            }
            if (lostSection) {
                r.Lost << int(n + 1);
                continue;
            }
            if (garbledSection) ++r.Unread;
            keep(line);
            continue;
        }
        if (wellFormed && !isHeader(t)) {  // a blank line or a comment
            keep(line);
            continue;
        }
        // A header, sound or damaged: the one it means, or one sealed.
        QByteArray header;
        bool sealed = false;
        if (wellFormed) {
            header = t;
        } else {
            r.Damaged = true;
            // A header without its ']' (or with bytes after it) still opens its section.
            header = mendedHeader(t);
            // Garbage in front of a header: the header still opens its section.
            const qsizetype open = t.lastIndexOf('[');
            if (header.isEmpty() && open > 0 && t.endsWith(']') && isHeader(t.mid(open)) && isUtf8(t.mid(open)))
                header = t.mid(open);
            if (header.isEmpty() && t.startsWith('[')) {
                header = sealedHeader(t);
                sealed = true;
            }
            if (header.isEmpty() && !t.startsWith('[')) {
                r.Lost << int(n + 1);
                continue;
            }
        }
        const bool first = !headerSeen && !inSection;
        headerSeen = inSection = true;
        lostSection = garbledSection = false;
        if (!sealed && !header.isEmpty() && namesKnownSection(header)) {
            if (wellFormed) keep(line);
            else r.Kept += header + '\n';
            continue;
        }
        // A section no root key has: its values would be hidden. The file's
        // first header is the store's own, damaged.
        r.Damaged = true;
        if (first && !userHeaderBelow) {
            r.Kept += kUserHeader + '\n';
            r.FirstHeader = t;
            r.FirstHeaderLine = int(n + 1);
            continue;
        }
        if (header.isEmpty()) {  // "[" or "[]"
            lostSection = true;
            r.Lost << int(n + 1);
            continue;
        }
        r.Kept += (sealed ? header : sealedName(header)) + '\n';
        r.Garbled << int(n + 1);
        garbledSection = true;
    }
    return r;
}

}  // namespace vlx
