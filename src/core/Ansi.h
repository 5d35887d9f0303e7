#pragma once
// The "ANSI code page" of song texts is Windows-1252: track names, lyrics and
// routing tags are stored as 8-bit characters in that code page.
#include <QByteArray>
#include <QString>

namespace vlx {

QString ansiToString(const QByteArray& bytes);
// Characters with no Windows-1252 form become '?'.
QByteArray stringToAnsi(const QString& text);

}  // namespace vlx
