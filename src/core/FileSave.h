#pragma once
// The one rule by which every writer of the program puts a finished file in
// place. A new file beside the target, renamed over it once complete, is the
// safe way where the rename changes nothing else: the target is a regular
// file with one name, owned by the saver, in a folder the saver may write (or
// it does not exist yet). Anywhere else a rename would replace a device or
// pipe by a plain file, split a hard link, take another user's file or fail in
// a folder the saver may not write; there the finished bytes are written into
// the existing file, and a whole copy of the old file ("NAME~", beside it or
// in the data folder's backups) is kept until they are written and synced, so
// that a save ended at any moment leaves the old file or the new one whole,
// or the old one in that copy. A save's own files (".NAME.XXXXXX.saving")
// that a killed save left are removed by the next save of the same target.
// A target that is not a regular file is refused, and so
// is a file the saver may not write: a rename would replace a read-only file
// that the folder lets the saver replace, and that file is to stay as it is.
#include <QByteArray>
#include <QString>
#include <QFile>

#include <cstdint>
#include <memory>

namespace vlx {

enum class SaveWay : uint8_t {
    Replace,  // a new file beside the target, renamed over it
    InPlace,  // the existing file is written over and cut to the new length
    Refuse,   // a device, pipe, socket or folder: nothing is written
    Denied,   // a file the saver may not write (read-only): nothing is written
};

struct SaveTarget {
    SaveWay Way = SaveWay::Replace;
    QString Path;  // the file itself: a symbolic link is followed and stays a link
};

SaveTarget ChooseSaveWay(const QString& path);

struct FileSaveResult {
    enum Status : uint8_t {
        Ok,
        NotAFile,    // refused: nothing was written
        OpenFault,   // the file (or its new copy) could not be made or opened; the old file is kept
        WriteFault,  // an input/output error while writing or closing
        ShortWrite,  // only `written` of `total` bytes went out
    };
    Status status = Ok;
    qint64 written = 0;
    qint64 total = 0;
    QString systemError;  // the system's text for the fault, empty when none
    bool ok() const { return status == Ok; }
};

// The fault a save to `path` is refused with before anything is written (a
// target that is no file, or one the saver may not write); Ok otherwise. For
// a writer that puts its file in place by other means (the settings store).
FileSaveResult SaveRefusal(const QString& path);

// Writes `bytes` to `path` by the rule above.
FileSaveResult SaveFileBytes(const QString& path, const QByteArray& bytes);

// Puts a finished file made elsewhere (`finished`, a file of its own) in
// place of `target` as `ChooseSaveWay(target)` says: renamed over it when the
// finished file lies in the target's folder and replacing is safe, else its
// bytes copied into the target. `finished` is gone afterwards when it was
// renamed, and is left to its owner otherwise.
FileSaveResult InstallFinishedFile(const QString& finished, const QString& target);

// Where a writer that builds its file piece by piece makes it: beside the
// target when the finished file will be renamed over it, else in the system's
// temporary folder. Empty for a refused target.
QString StagingFolderFor(const QString& target);

// A file built piece by piece (an audio export) and put in place whole: made
// in StagingFolderFor(target), installed by InstallFinishedFile. Destroyed
// before commit, it leaves the target as it was.
class StagedFile {
public:
    explicit StagedFile(QString target) : m_target(std::move(target)) {}
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // False when the target is refused or no file could be made; result() tells which.
    bool open();
    QFile& file() { return *m_file; }
    FileSaveResult commit();
    const FileSaveResult& result() const { return m_result; }

private:
    QString m_target;
    QString m_name;  // the staging file
    std::unique_ptr<QFile> m_file;
    FileSaveResult m_result;
};

// Called once at start-up: a write past the process's file-size limit
// fails (and is reported as the save's short write) instead of ending the
// program by its signal, unsaved song and all.
void IgnoreFileSizeSignal();

// The text for a refused target, in the chosen language.
QString NotAFileMessage(const QString& path, bool german);

// A writer's own message for a failed save with the system's reason on a
// line of its own after it (the message alone when the system gave none).
QString WithSaveReason(const QString& message, const FileSaveResult& r);

}  // namespace vlx
