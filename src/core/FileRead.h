#pragma once
// The one way every reader of the program opens a file it reads as input
// (songs, sound lists, data and settings files): only a regular file is
// read, and the open never waits. A named pipe without a writer, a terminal
// or another device would hold the open or the read (and the program with
// it) for as long as nobody writes, and a device such as /dev/zero never
// ends; those are refused at once, as is a folder. Symbolic links are
// followed.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>

namespace vlx {

struct FileReadResult {
    enum Status : uint8_t {
        Ok,
        NotAFile,   // a pipe, device, socket or folder: refused, nothing read
        OpenFault,  // the file could not be opened (missing, no permission, ...)
        ReadFault,  // an input/output error while reading
    };
    Status status = Ok;
    QString systemError;  // the system's text for an open or read fault
    int error = 0;        // the system's error number of that fault (ENOENT: no such file)
    bool ok() const { return status == Ok; }
};

// Opens `path` for reading by the rule above: a descriptor (close-on-exec,
// blocking again for the reads that follow) or -1 with `why` set.
int OpenFileForReading(const QString& path, FileReadResult* why);

// The same, handed to `file`, which then owns the descriptor and is open for
// reading (a file opened on a descriptor has no name: keep `path` for
// messages).
FileReadResult OpenFileForReading(const QString& path, QFile& file);

// The whole file into `bytes` (left empty on a fault).
FileReadResult ReadFileBytes(const QString& path, QByteArray& bytes);

// Why a read failed, as the user reads it after the program's own message:
// the system's reason, or that the path names no regular file. Empty for Ok.
QString FileReadReason(const FileReadResult& r, bool german);

}  // namespace vlx
