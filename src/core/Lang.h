#pragma once
// Every message exists as a German and an English twin; one flag chooses.
#include <QString>

namespace vlx {

inline QString tr2(bool german, const QString& de, const QString& en) { return german ? de : en; }

// Messages break their lines with a carriage return; shown in a box or
// written to a terminal or log, each such line is a line of its own.
inline QString MessageLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace vlx
