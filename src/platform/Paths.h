#pragma once
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace vlx {

// The folder for the user's own files: userDataDir() of core/ShippedData.h.
QString DataPath();

// A file read whole, when it is a regular file. It is opened without waiting
// (a named pipe with no writer would hold an ordinary open for ever) and
// looked at once open, so that a pipe, device or folder is refused at once
// and never read from.
struct RegularFileRead {
    enum Status : uint8_t {
        Ok,
        Missing,     // no such file
        NotAFile,    // a folder, pipe, device or socket
        Unreadable,  // it cannot be opened or read; `error` tells why
    };
    Status status = Ok;
    QByteArray bytes;
    int error = 0;  // the system's error number, 0 when none
};
RegularFileRead ReadRegularFile(const QString& path);

}  // namespace vlx
