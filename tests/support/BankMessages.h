#pragma once
// The bank select and program messages of one channel in a saved file, as
// "tick status data" in hex, for tests that compare them with messages
// written out by hand.
#include "core/SmfScan.h"

#include <QString>
#include <QStringList>

namespace testutil {

inline QStringList bankMessages(const QByteArray& file, int ch)
{
    QStringList out;
    for (const auto& track : scanSmf(file).tracks)
        for (const ScannedEvent& e : track) {
            if (e.metaType >= 0 || e.status < 0x80 || e.status >= 0xF0 || (e.status & 0x0F) != ch) continue;
            const bool bank = (e.status & 0xF0) == 0xB0 && !e.data.isEmpty() && (e.data[0] == 0 || e.data[0] == 32);
            if (!bank && (e.status & 0xF0) != 0xC0) continue;
            out << QStringLiteral("%1 %2 %3")
                       .arg(e.tick)
                       .arg(e.status, 2, 16, QLatin1Char('0'))
                       .arg(QString::fromLatin1(e.data.toHex(' ')))
                       .toUpper();
        }
    return out;
}

}  // namespace testutil
