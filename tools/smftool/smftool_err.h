#pragma once
// Every command's output. Inline, so that a command file a test compiles on
// its own needs nothing else linked in.
#include "core/Lang.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>

// The text as written: all of it, also past a NUL, every control character
// but the line ends and the tab shown as \xNN (a stray byte in a sound name
// or a lyric neither cuts the listing short nor drives the terminal). A byte
// of a file name that is no UTF-8 (kept as U+DC80..U+DCFF) is shown so too.
inline QByteArray smftoolVisible(const QString& s)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(s.size());
    const auto hex = [&](uint8_t b) {
        const char h[4] = {'\\', 'x', digits[b >> 4], digits[b & 15]};
        out.append(h, 4);
    };
    const auto put = [&](QStringView text) {
        for (const char c : text.toUtf8()) {
            const auto b = uint8_t(c);
            if ((b < 0x20 && c != '\n' && c != '\r' && c != '\t') || b == 0x7F) hex(b);
            else out.append(c);
        }
    };
    qsizetype run = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < 0xDC80 || c > 0xDCFF || (i > 0 && s.at(i - 1).isHighSurrogate())) continue;
        put(QStringView(s).mid(run, i - run));
        hex(uint8_t(c - 0xDC00));
        run = i + 1;
    }
    put(QStringView(s).mid(run));
    return out;
}

// What goes to standard error is a message: its carriage returns end its
// lines here as in a box (a terminal would write the next line over the one
// before), whichever command prints it.
inline void smftoolPrint(std::FILE* to, const QString& s)
{
    const QByteArray b = smftoolVisible(to == stderr ? vlx::MessageLines(s) : s);
    std::fwrite(b.constData(), 1, size_t(b.size()), to);
}

inline void smftoolErr(const QString& s) { smftoolPrint(stderr, s); }

// A file smftool could not write: which one, where, and the system's reason.
inline void smftoolWriteFault(const QString& who, const QString& path, const QString& reason)
{
    smftoolErr(who + QStringLiteral(": cannot write ") + path + QStringLiteral(": ") +
               (reason.isEmpty() ? QStringLiteral("no reason given") : reason) + u'\n');
}
