#pragma once
// The settings file's own line check. QSettings reads what it can of a
// damaged INI file without a word and, at the next write, writes the file
// anew from what it read: a stray quote or backslash swallows the lines after
// it, a section header without its ']' moves the keys below it into another
// section, garbage glued to the first header moves a whole root key, a file
// that lost its first line or whose first header is misspelled hides every
// value. So the store looks at the lines
// itself before QSettings does, mends what it can and leaves out what
// QSettings would misread.
#include <QByteArray>
#include <QList>

namespace vlx {

// The section the store writes its values in: the lines of a file that lost
// its first line (its header) belong to it.
inline const QByteArray kUserHeader = QByteArrayLiteral("[HKEY_CURRENT_USER]");

struct IniCheck {
    bool Damaged = false;
    bool Recoded = false;  // lines in another code page were turned into UTF-8
    QByteArray Kept;       // the readable lines, in their order
    QList<int> Lost;       // the numbers (from 1) of the lines left out
    bool HeaderPutBack = false;  // the lines before any header had lost theirs
    // The file's first section header, damaged or naming no root key, read
    // as the store's own (kUserHeader): as it stood, and its line.
    QByteArray FirstHeader;
    int FirstHeaderLine = 0;
    QList<int> Garbled;    // headers whose name cannot be told: their lines stay, unread
    int Unread = 0;        // the entries below those headers
};

// The lines of a store file as QSettings may read them.
IniCheck checkIniLines(const QByteArray& data);

}  // namespace vlx
