#pragma once
// The one-block export the block and vocal editors share: a block's messages
// as a one-track Standard MIDI File beside the song, so that the block can
// be loaded on its own, and the writing of it with the user's messages.
#include <QByteArray>
#include <QString>

#include <vector>

namespace vlx {

struct BlockExportResult {
    bool Written = false;
    QString Path;               // the file written (or attempted)
    QString Message;            // empty when nothing is to be told
    bool Refused = false;       // nothing to write (Message says why); no file touched
};

// The file: one track with port 0 at tick 0, the name at tick 1, each
// SysEx body (without its F0) at 10, 20, ..., end of track 10 after the last.
QByteArray BlockExportFileBytes(const QString& name, const std::vector<QByteArray>& sysexBodies);

// stem + ".mid" in `dir`, or else beside the song (the working folder when
// there is none). A stem comes from data the user may replace: its
// separators become "_" so that the file cannot land elsewhere.
QString BlockExportFilePath(QString stem, const QString& songPath, const QString& dir);

// Writes `bytes` to `path`; the message tells what went wrong.
BlockExportResult WriteBlockExportFile(const QByteArray& bytes, const QString& path, bool german);

}  // namespace vlx
