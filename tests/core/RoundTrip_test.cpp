// Real songs through the whole path: load, save, load again, save again; and
// saving into a folder that cannot be written.
#include "support/TestUtil.h"
#include "core/MidiFileReader.h"
#include "core/MidiFileWriter.h"
#include "core/NotePairing.h"
#include "core/SmfScan.h"
#include "core/WriterTestUtil.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

using namespace vlx;
using namespace testutil;

namespace {

using testutil::kCorpus;

// A file that cannot be opened reads as empty, so a comparison with expected content fails instead
// of passing.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Loads as the program does so far: read, then pair every track's notes.
bool load(const QString& path, Song& song, QString* error)
{
    DecodeOptions opt;
    DecodeState st;
    // On failure no notes are paired, and error carries the reader's text.
    if (!ReadMidiFile(path, song, opt, st, error)) return false;
    for (TMyTrack& t : song.MidiTrack) SetNoteOnOffPointers(t.TrkFirstEvent);
    return true;
}

// (channel, key, tick) of every note-on.
std::vector<std::tuple<int, int, int64_t>> noteOns(const QByteArray& file)
{
    std::vector<std::tuple<int, int, int64_t>> out;
    // The note's end is dropped. Sorting makes the result independent of track order, and two
    // equal note-ons both stay in the list.
    for (const auto& [ch, key, on, off] : scanNotes(file)) out.emplace_back(ch, key, on);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Each song goes from source to a to first.mid, then from there to b to second.mid. The first save
// may differ from the source in bytes, so those two are compared by their notes, while the two
// saves must match byte for byte.
TEST(RoundTrip, OpenMsxSongsSurviveLoadAndSave)
{
    const QStringList files = QDir(kCorpus).entryList({"*.mid"}, QDir::Files, QDir::Name);
    // Without this count an absent folder would give an empty list, and the loop would pass
    // without testing a song.
    ASSERT_EQ(files.size(), 31) << "the openttd-openmsx package is missing (scripts/setup installs it)";
    QTemporaryDir dir;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString source = QString(kCorpus) + "/" + name;
        const QString first = dir.filePath("first.mid"), second = dir.filePath("second.mid");
        const QString flat = dir.filePath("flat.mid");
        QString error;
        Song a;
        ASSERT_TRUE(load(source, a, &error)) << error.toStdString();
        WriterContext ctx;
        SaveResult r = SaveMidiFileFormat1(a, first, ctx);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        Song b;
        ASSERT_TRUE(load(first, b, &error)) << error.toStdString();
        r = SaveMidiFileFormat1(b, second, ctx);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();

        const QByteArray original = readAll(source), saved = readAll(first);
        EXPECT_EQ(saved, readAll(second));
        const auto notes = scanNotes(original);
        // Guards the next comparison: two scans that both found nothing would be equal too.
        EXPECT_GT(notes.size(), 100u);
        EXPECT_EQ(scanNotes(saved), notes);

        // Mixed down into one track, every note still starts where it did.
        r = SaveMidiFileFormat0(a, flat, ctx);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        const QByteArray mixed = readAll(flat);
        EXPECT_EQ(scanSmf(mixed).tracks.size(), 1u);
        // Only channel, key and start tick are compared here, not where the notes end.
        EXPECT_EQ(noteOns(mixed), noteOns(original));
    }
}

TEST(RoundTrip, AFolderThatCannotBeWrittenKeepsTheOldFile)
{
    HandSong h(2);
    h.ch(1, 0, 0x90, 60, 100);
    Song& s = h.done();
    QTemporaryDir dir;
    const QString path = dir.filePath("song.mid");
    {
        // The inner block closes the file, so the old content is written out before the save
        // starts.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the old song");
    }
    // The file is closed to the saver as well: a writable file in a closed
    // folder is written in place.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Without write permission no entry can be created, renamed or removed in the folder. Read and
    // execute stay, so the checks below can still list it and open the file.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);

    struct Case {
        bool format0;
        QString message;
    } cases[] = {{false, "Error saving the midifile \"" + path + "\"!\r" + QString::fromLocal8Bit(std::strerror(EACCES))},
                 {true, "Error rewriting the midi file \"" + path + "\"!\r" + QString::fromLocal8Bit(std::strerror(EACCES))}};
    for (const Case& c : cases) {
        // Shared by both branches below, with a fresh context for each save.
        auto save = [&]() {
            WriterContext ctx;
            return c.format0 ? SaveMidiFileFormat0(s, path, ctx) : SaveMidiFileFormat1(s, path, ctx);
        };
        QString message;
        bool ok = false;
        if (geteuid() != 0) {
            const SaveResult r = save();
            ok = r.ok();
            message = r.message;
        } else {
            // The superuser writes anywhere: the save runs as an ordinary user.
            int pipeFd[2];
            // The child works on its own copy of memory, so its result comes back in two ways: the
            // message through this pipe, success or failure through the exit status.
            ASSERT_EQ(pipe(pipeFd), 0);
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(pipeFd[0]);
                // The group goes first, because after setuid the process may no longer change it.
                // Status 3 stays apart from 0 and 1, which report the save itself.
                if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
                const SaveResult r = save();
                const QByteArray text = r.message.toUtf8();
                (void)!write(pipeFd[1], text.constData(), size_t(text.size()));
                // Ends the child without running destructors; otherwise its copy of the
                // QTemporaryDir could remove the folder the parent still uses, and the child would
                // run on through the tests.
                _exit(r.ok() ? 0 : 1);
            }
            // The read loop ends only when every write end is closed, so keeping this one open
            // would block the parent forever.
            close(pipeFd[1]);
            QByteArray text;
            char buf[512];
            // One read returns at most 512 bytes, so a longer message arrives in pieces: 700 bytes
            // take at least two reads, then a read of 0 ends the loop.
            for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;) text.append(buf, n);
            close(pipeFd[0]);
            int status = 0;
            // Waiting comes after reading, since a child blocked on a full pipe would never exit.
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot change to an ordinary user here";
            ok = WEXITSTATUS(status) == 0;
            message = QString::fromUtf8(text);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(readAll(path), "the old song");
        // Hidden files are listed too, so a temporary file left behind by the failed save would
        // show up.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"song.mid"});
    }
    // Write permission comes back so that QTemporaryDir can delete the folder and the file in it.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(RoundTrip, SavingReplacesTheOldFileWhole)
{
    HandSong h(2);
    h.ch(1, 0, 0x90, 60, 100);
    Song& s = h.done();
    QTemporaryDir dir;
    const QString path = dir.filePath("song.mid");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));  // longer than the new file
    }
    WriterContext ctx;
    ASSERT_TRUE(SaveMidiFileFormat1(s, path, ctx).ok());
    // Comparing the whole file shows that no x of the old content remains after the new end. The
    // note-on sits at tick 0, so the end of track with delta 999 falls on tick 999 in both tracks.
    EXPECT_EQ(hex(readAll(path)), hex(header(1, 2, 480) + chunk(port() + eot(999)) +
                                      chunk(port() + ev(0, {0x90, 60, 100}) + eot(999))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"song.mid"});
}
