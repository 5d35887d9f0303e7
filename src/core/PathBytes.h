#pragma once
// A file's name on this system is a string of bytes, most often UTF-8 but not
// always (a name copied from an old disk may hold a lone Latin-1 byte). Qt
// turns every byte of such a name that is no UTF-8 into U+FFFD, so two names
// become one and the file can neither be opened nor written under its own
// name. Here a name is held in a QString without loss: its UTF-8 as text, and
// each byte that is not part of a valid UTF-8 sequence as the lone surrogate
// U+DC80..U+DCFF (the byte plus U+DC00). The file layer opens, looks at and
// writes every path through PathBytes, so such a QString names exactly the
// file the bytes name.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace vlx {

// The bytes as a path: UTF-8 as text, every other byte kept (see above).
QString PathFromBytes(const QByteArray& bytes);

// The bytes a path names: the reverse of PathFromBytes, and plain UTF-8 for a
// path without kept bytes.
QByteArray PathBytes(const QString& path);

// The command line as the paths it names: argv[0] .. argv[argc - 1], each
// through PathFromBytes (QCoreApplication::arguments() loses bytes).
QStringList ArgumentsFromArgv(int argc, char** argv);

// The path of a local file's URL (a drop) as the bytes its percent signs
// give: empty for a URL that names no local file.
QString PathFromFileUrl(const QUrl& url);

// Whether a path that may come from Qt (a file dialog, a stored setting)
// names one file: false when it holds U+FFFD, Qt's mark of a byte it could
// not decode (two names may have become one), or a lone surrogate that is no
// kept byte. A name that truly holds U+FFFD is refused with the others: it
// cannot be told apart.
bool PathNamesOneFile(const QString& path);

// Whether a path can be stored as text (settings, lists of recent files) and
// read back as the same file: it holds no kept byte.
bool PathStoresAsText(const QString& path);

// The path made absolute against the working folder, read as its bytes.
QString AbsolutePathOf(const QString& path);

// The folder that holds the file, absolute and ending in '/', spelt as the
// path spells it: how a folder chosen through one of its files is remembered.
QString FolderOfFile(const QString& filePath);

// Whether something exists under the path, and whether it is a folder
// (symbolic links followed), asked with the path's bytes.
bool PathExists(const QString& path);
bool PathIsFolder(const QString& path);
bool PathIsFile(const QString& path);  // a regular file

// "Der Dateiname \"…\" kann nicht verwendet werden …" / "The file name \"…\" cannot be used …":
// what the program says instead of opening or writing a file under another name.
QString NameCannotBeUsedMessage(const QString& path, bool german);

}  // namespace vlx
