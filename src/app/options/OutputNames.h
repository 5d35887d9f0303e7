#pragma once
// The stored form of an output port's name. A name holding a control
// character (a tab, a line break) cannot live as plain text in the settings
// store, so such a name is stored as "##," followed by its UTF-16
// little-endian bytes in hexadecimal, separated by commas.
#include <QString>

namespace vlx {

// The name unchanged when no character is below 32, else its "##," form:
// "A", tab, "B" gives "##,41,00,09,00,42,00".
QString EncodeOutputName(const QString& name);

// The port name a stored text stands for: the decoded name of a well-formed
// "##," text whose name holds a control character (only such names are ever
// encoded), else the text itself.
QString DecodeOutputName(const QString& stored);

}  // namespace vlx
