// Events leave a list for good only through RemoveEventsFromList (and the
// document's DeleteEvents above it): no source file (src/, tools/) outside the
// few core files that do list surgery frees or unlinks an event, or writes a
// list link. A move
// takes the event out with DetachEvent and puts it back with an insert.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The list-surgery files of core, relative to src/.
const QStringList kSurgeryFiles = {
    QStringLiteral("core/MidiEvent.h"),    QStringLiteral("core/MidiEvent.cpp"),
    QStringLiteral("core/Track.h"),        QStringLiteral("core/Track.cpp"),
    QStringLiteral("core/EventRemoval.h"), QStringLiteral("core/EventRemoval.cpp"),
    // The song frees its own tracks when it goes; the document its snapshots and effect track.
    QStringLiteral("core/Song.h"),         QStringLiteral("core/Song.cpp"),
    QStringLiteral("core/SongDocument.cpp"),
    // Reading a file and clearing the song before a load start from nothing.
    QStringLiteral("core/MidiFileReader.cpp"), QStringLiteral("core/OpenSong.cpp"),
};

// Every use of a freeing or unlinking call, or a write of a list link, outside
// the surgery files, as "<label>/file:line: text".
QStringList offences(const QString& srcRoot, const QString& label = QStringLiteral("src"))
{
    static const QRegularExpression forbidden(
        QStringLiteral(R"(\b(DeleteEvent|UnlinkEvent|FreeMidiEvent|FreeTrackEvents|FreeAllTracks)\s*\()"
                       R"(|->\s*(NextEvent|PrevEvent)\s*=(?!=))"));
    QStringList out;
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    const QDir root(srcRoot);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = root.relativeFilePath(path);
        if (label == QLatin1String("src") && kSurgeryFiles.contains(rel)) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            const QString code = lines[i].section(QStringLiteral("//"), 0, 0);
            if (forbidden.match(code).hasMatch())
                out << QStringLiteral("%1/%2:%3: %4").arg(label, rel).arg(i + 1).arg(lines[i].trimmed());
        }
    }
    out.sort();
    return out;
}

}  // namespace

TEST(EventRemovalScan, NoFileOutsideTheListSurgeryFreesOrUnlinksEvents)
{
    const QString src = QStringLiteral(VELMORA_SOURCE_DIR "/src");
    ASSERT_TRUE(QDir(src).exists());
    for (const QString& f : kSurgeryFiles) EXPECT_TRUE(QFile::exists(src + QLatin1Char('/') + f)) << f.toStdString();
    QStringList bad = offences(src);
    // The developer tools (smftool, benchmarks) run the same core functions.
    bad += offences(QStringLiteral(VELMORA_SOURCE_DIR "/tools"), QStringLiteral("tools"));
    EXPECT_TRUE(bad.isEmpty()) << bad.join(QLatin1Char('\n')).toStdString();
}

// The scan itself: what it must catch and what it must let pass.
TEST(EventRemovalScan, CatchesFreesUnlinksAndLinkWrites)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("editors"));
    QDir(dir.path()).mkpath(QStringLiteral("core"));
    const struct {
        const char* file;
        const char* text;
        bool caught;
    } cases[] = {
        {"editors/a.cpp", "    DeleteEvent(trk, e);", true},
        {"editors/b.cpp", "    UnlinkEvent (trk, e);", true},
        {"editors/c.cpp", "    for (auto e : l) FreeMidiEvent(e);", true},
        {"editors/d.cpp", "    FreeTrackEvents(t);", true},
        {"editors/e.cpp", "    song.FreeAllTracks();", true},
        {"editors/f.cpp", "    e->NextEvent = nullptr;", true},
        {"editors/g.cpp", "    p->PrevEvent= q;", true},
        {"editors/h.cpp", "    DeleteEvents(doc, 1, {e});", false},
        {"editors/i.cpp", "    DetachEvent(trk, e);", false},
        {"editors/j.cpp", "    if (e->NextEvent == nullptr) p = e->NextEvent;", false},
        {"editors/k.cpp", "    c.NextEvent = nullptr;  // a value copy, in no list", false},
        {"editors/l.cpp", "    // DeleteEvent(trk, e) is not called here", false},
        {"core/Track.cpp", "    DeleteEvent(trk, e);", false},
    };
    for (const auto& c : cases) {
        QFile f(dir.path() + QLatin1Char('/') + QLatin1String(c.file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.text);
    }
    const QStringList found = offences(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const bool caught = found.filter(QStringLiteral("src/%1:").arg(QLatin1String(c.file))).size() == 1;
        EXPECT_EQ(caught, c.caught);
    }
}
