/*
 * Turns port names into a text the settings store can hold and back again; on decoding, a text
 * that fails a check is returned as it was read.
 */
#include "app/options/OutputNames.h"

#include <QStringList>

namespace vlx {

namespace {
bool hasControlChar(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() < 32) return true;
    return false;
}
}  // namespace

QString EncodeOutputName(const QString& name)
{
    if (!hasControlChar(name)) return name;
    QString out = QStringLiteral("##");
    for (const QChar c : name) {
        const ushort u = c.unicode();
        out += QStringLiteral(",%1,%2")
                   .arg(u & 0xFF, 2, 16, QLatin1Char('0'))
                   .arg(u >> 8, 2, 16, QLatin1Char('0'))
                   .toUpper();
    }
    return out;
}

QString DecodeOutputName(const QString& stored)
{
    if (!stored.startsWith(QLatin1String("##,"))) return stored;
    const QStringList parts = stored.mid(3).split(u',');
    // Each UTF-16 unit takes two parts, low byte then high byte, so an odd count cannot be an
    // encoded name.
    if (parts.size() % 2 != 0) return stored;
    QString name;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        bool okLow = false, okHigh = false;
        const QString& lo = parts[i];
        const QString& hi = parts[i + 1];
        if (lo.size() != 2 || hi.size() != 2) return stored;
        const uint l = lo.toUInt(&okLow, 16);
        const uint h = hi.toUInt(&okHigh, 16);
        if (!okLow || !okHigh) return stored;
        name += QChar(char16_t(l | (h << 8)));
    }
    // The encoder leaves names without control characters alone. A text like "##,41,00", which
    // would decode to a plain "A", is therefore a port's real name and stays as it is.
    return hasControlChar(name) ? name : stored;
}

}  // namespace vlx
