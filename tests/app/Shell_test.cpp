// The shell's logic without windows: backups, the command line, the update
// list, the file association, start-up state, shut-down and the File menu.
#include "app/AppContext.h"
#include "app/AutoBackup.h"
#include "app/CommandLine.h"
#include "app/FileMenu.h"
#include "app/HelpCommands.h"
#include "app/ShutDown.h"
#include "app/Startup.h"
#include "app/UpdateCheck.h"
#include "app/WindowShell.h"
#include "app/AppTestUtil.h"
#include "core/Ansi.h"
#include "core/LoadFinishing.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>


using namespace vlx;
using namespace apptest;

namespace {

// The Env has to be declared before the AppContext or Settings that use its paths, because
// QTemporaryDir deletes the whole folder when it is destroyed and locals go in reverse order.
struct Env {
    QTemporaryDir dir;
    // The path is the same for every call on one Env, so a second context or Settings object on it
    // reads what an earlier one stored. The tests use this to imitate a restart of the program.
    QString store() const { return dir.path() + "/config/store.ini"; }
    QString path(const QString& rel) const { return dir.path() + "/" + rel; }
};

// A saver that records its calls and writes a marker file, as the writers would.
struct FakeSaver {
    struct Call {
        QString path;
        int format;
    };
    std::vector<Call> calls;
    // Makes the save report "disk full" without writing a file. When raise is set as well, raise
    // wins, because it is tested first.
    bool fail = false;
    bool raise = false;  // an event the writer cannot encode
    // The returned function holds a pointer to this object, not a copy. The FakeSaver must stay
    // alive and in place while a context can call it, and a flag changed later takes effect at the
    // next save.
    SongSaver fn()
    {
        return [this](const Song&, const QString& path, int format) {
            // The call is recorded before the failure flags are looked at, so a failed attempt
            // counts as a call too.
            calls.push_back({path, format});
            // The third field is set to true only in this outcome. It separates a raised fault
            // from an ordinary failed write, which the backup code reports differently.
            if (raise)
                return SongSaveOutcome{false, QStringLiteral("Error coding the midifile!"), true};
            if (fail)
                return SongSaveOutcome{false, QStringLiteral("disk full")};
            // A real file is needed because a test counts the files in the backup folder. These
            // four bytes are not a song that could be opened again.
            writeFile(path, QByteArray("MThd"));
            return SongSaveOutcome{true, QString()};
        };
    }
};

QString readStored(const Env& e, const QString& name)
{
    Settings s(e.store());
    return s.ReadStrFromUserRegistry(name, QStringLiteral("<none>"));
}

}  // namespace

// ---------------------------------------------------------------------------
// Automatic backup

TEST(AutoBackup, NamesCarryTheSongAndTheSecond)
{
    // Single-digit parts show the padding: 18:05:09 has to become 180509, not 1859.
    const QDateTime t(QDate(2026, 12, 15), QTime(18, 5, 9));
    const QString dir = QStringLiteral("/data/AutoBackups");
    struct Case {
        QString song;
        QString expect;
    };
    // The last extension is cut off whatever its letter case or length, and the backup gets ".mid"
    // in lower case, so Polka.MID and Song1.midi both end that way.
    const std::vector<Case> cases = {
        {"/songs/Polka.mid", "/data/AutoBackups/Polka_20261215_180509.mid"},
        {"/songs/Polka.MID", "/data/AutoBackups/Polka_20261215_180509.mid"},
        {"", "/data/AutoBackups/_20261215_180509.mid"},       // a new song without a name
        {"/songs/abc", "/data/AutoBackups/abc_20261215_180509.mid"},  // no extension: the whole name
        {"/songs/Song1.midi", "/data/AutoBackups/Song1_20261215_180509.mid"},
        {"/songs/x.mid", "/data/AutoBackups/x_20261215_180509.mid"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoBackupFileName(dir, c.song, t), c.expect) << c.song.toStdString();
}

TEST(AutoBackup, TimerWritesOnlyChangedSongsInTheirFormatAndReportsEveryFailedWrite)
{
    Env e;
    AppContext ctx(e.store());
    ctx.DataPath = e.path("data/");
    FakeSaver saver;
    ctx.SaveSong = saver.fn();
    // No file of this name is created. The backup takes only "Polka" from it, and the name must be
    // the same after the backup.
    ctx.song.MidiFileName = e.path("songs/Polka.mid");
    // The count must not be zero, or the tick would write nothing even for a changed song, as the
    // last step of this test shows.
    ctx.song.NumberOfSourceTracks = 3;
    ctx.SongFileFormat = 0;  // the song's format: as read, or as last saved
    const QDateTime t(QDate(2026, 12, 15), QTime(18, 5, 9));

    EXPECT_EQ(AutoBackupTimerTick(ctx, t).kind, BackupOutcome::Nothing);  // no change: nothing written
    EXPECT_TRUE(saver.calls.empty());

    // Marking a change sets two flags: SongChanged for the user's own save and AutoBackupChanged
    // for the timer. A backup clears the second one only.
    ctx.doc.markChanged();
    // The time is handed in, so the test decides the file name and can make two ticks fall in the
    // same second.
    BackupOutcome o = AutoBackupTimerTick(ctx, t);
    ASSERT_EQ(o.kind, BackupOutcome::Written);
    ASSERT_EQ(saver.calls.size(), 1u);
    EXPECT_EQ(saver.calls[0].path, e.path("data/AutoBackups/Polka_20261215_180509.mid"));
    EXPECT_EQ(saver.calls[0].format, 0);
    EXPECT_FALSE(ctx.AutoBackupChanged);
    EXPECT_TRUE(ctx.SongChanged);            // a backup is not a save
    EXPECT_EQ(ctx.song.MidiFileName, e.path("songs/Polka.mid"));

    // Another change in the same second, now of a format 1 song: the first
    // backup is written over, no second file appears.
    ctx.SongFileFormat = 1;
    // The backup before has used up the pending change, so without a new mark this tick would
    // answer Nothing.
    ctx.doc.markChanged();
    o = AutoBackupTimerTick(ctx, t);
    EXPECT_EQ(o.kind, BackupOutcome::Written);
    EXPECT_EQ(o.path, e.path("data/AutoBackups/Polka_20261215_180509.mid"));
    EXPECT_EQ(saver.calls.back().path, o.path);
    EXPECT_EQ(saver.calls.back().format, 1);
    // The folder is listed as well as the calls, because two calls with one path must leave just
    // one file.
    EXPECT_EQ(QDir(e.path("data/AutoBackups")).entryList(QDir::Files), QStringList{"Polka_20261215_180509.mid"});

    EXPECT_TRUE(BackupTakesVstSet(o));

    // Failures: the flag is cleared before the attempt; the writer's own
    // message, and nothing of the backup's, is told at every failed write;
    // the VST set still goes beside the backup's name.
    saver.fail = true;
    // Every attempt below needs a new mark, since a failed tick clears the flag too and is not
    // repeated by itself.
    ctx.doc.markChanged();
    o = AutoBackupTimerTick(ctx, t);
    EXPECT_EQ(o.kind, BackupOutcome::Failed);
    EXPECT_FALSE(ctx.AutoBackupChanged);
    // The outcome's message is only searched for the writer's text, as it may hold more. The
    // report on the next line must be exactly that text.
    EXPECT_TRUE(o.message.contains("disk full"));
    EXPECT_EQ(BackupFailureReport(o), "disk full");
    EXPECT_TRUE(BackupTakesVstSet(o));
    ctx.doc.markChanged();
    EXPECT_EQ(BackupFailureReport(AutoBackupTimerTick(ctx, t)), "disk full");
    // A fault the writer raises (an event it cannot encode) is dropped:
    // nothing is told and no VST set follows.
    saver.raise = true;
    ctx.doc.markChanged();
    // The saver's fail flag is still set in this step. The raised outcome comes back all the same
    // because the saver tests raise first.
    o = AutoBackupTimerTick(ctx, t);
    EXPECT_EQ(o.kind, BackupOutcome::Failed);
    EXPECT_FALSE(ctx.AutoBackupChanged);
    EXPECT_EQ(BackupFailureReport(o), QString());
    EXPECT_FALSE(BackupTakesVstSet(o));
    saver.raise = saver.fail = false;
    ctx.doc.markChanged();
    // A written backup has nothing to report, so the empty text stands for success as well as for
    // a failure that is kept quiet.
    EXPECT_EQ(BackupFailureReport(AutoBackupTimerTick(ctx, t)), QString());

    // A song without tracks is never written.
    ctx.song.NumberOfSourceTracks = 0;
    ctx.doc.markChanged();
    // The count is taken just before the tick, so the test does not depend on how many saves the
    // steps above have made.
    const size_t before = saver.calls.size();
    EXPECT_EQ(AutoBackupTimerTick(ctx, t).kind, BackupOutcome::Nothing);
    EXPECT_EQ(saver.calls.size(), before);
}

TEST(AutoBackup, FolderThatCannotBeCreatedIsASilentFailureAndBackupsAreSongFiles)
{
    Env e;
    AppContext ctx(e.store());
    BuildActiveRoutes(ctx);
    const QString song = writeFile(e.path("songs/Polka.mid"), smallSong(60));
    ASSERT_TRUE(OpenSongInContext(ctx, song, false, {}).Loaded);
    // A plain file already has the folder's name, so the folder cannot be made, even when the
    // tests run with full rights.
    writeFile(e.path("data/AutoBackups"), "a file where the folder should be");
    ctx.DataPath = e.path("data/");
    ctx.doc.markChanged();
    BackupOutcome o = AutoBackupTimerTick(ctx, QDateTime::currentDateTime());
    EXPECT_EQ(o.kind, BackupOutcome::Failed);
    // The outcome itself names the folder, although the report in the next step stays empty. The
    // cause is kept for the caller but is not told by the timer.
    EXPECT_TRUE(o.message.contains(e.path("data/AutoBackups")));
    EXPECT_EQ(BackupFailureReport(o), QString());  // the timer tells nothing of a missing folder
    EXPECT_FALSE(BackupTakesVstSet(o));

    // With the program's own writers: a format-1 song file that opens again.
    ctx.DataPath = e.path("other/");
    // The tick writes only when a change is pending, so the song is marked again after the failed
    // attempt.
    ctx.doc.markChanged();
    o = AutoBackupTimerTick(ctx, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    ASSERT_EQ(o.kind, BackupOutcome::Written) << o.message.toStdString();
    EXPECT_EQ(o.path, e.path("other/AutoBackups/Polka_20260102_030405.mid"));
    QFile f(o.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The length 10 must be given, because the text contains zero bytes that would end it early.
    // The bytes are the header name, the header length 6 in four bytes and the format word 1.
    EXPECT_EQ(f.read(10), QByteArray("MThd\0\0\0\x06\0\x01", 10));
    EXPECT_EQ(ctx.song.MidiFileName, song);
    // A second context opens the backup as a fresh program would, so nothing left over from the
    // first song can make the load succeed.
    AppContext again(e.store());
    BuildActiveRoutes(again);
    EXPECT_TRUE(OpenSongInContext(again, o.path, false, {}).Loaded);
}

// ---------------------------------------------------------------------------
// Command line

TEST(CommandLine, FirstArgumentOnly)
{
    struct Case {
        QStringList args;
        bool reset;
        QString autoload;
    };
    // Both tests look for a part of the same argument without regard to case. That is why
    // "reset_registry/x.mid" asks for the reset and is also kept as the file to load.
    const std::vector<Case> cases = {
        {{"velmora"}, false, ""},
        {{"velmora", "/m/Polka.MID"}, false, "/m/Polka.MID"},  // case kept, test on lower case
        {{"velmora", "/m/Polka.midi"}, false, "/m/Polka.midi"},
        {{"velmora", "RESET_REGISTRY"}, true, ""},
        {{"velmora", "reset_registry/x.mid"}, true, "reset_registry/x.mid"},  // both at once
        {{"velmora", "readme.txt", "/m/a.mid"}, false, ""},  // only the first argument counts
    };
    for (const Case& c : cases) {
        const CommandLineRequest r = ParseCommandLine(c.args);
        EXPECT_EQ(r.ResetRegistry, c.reset) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.AutoloadFileName, c.autoload) << c.args.join(' ').toStdString();
    }

    Env e;
    // This second check is stricter than the parser. Parsing lets "Polka.midi" through, but
    // AutoloadAccepts wants the ending ".mid" in either case and something that exists.
    EXPECT_TRUE(AutoloadAccepts(writeFile(e.path("Polka.MID"), smallSong(60))));
    EXPECT_FALSE(AutoloadAccepts(writeFile(e.path("Polka.midi"), smallSong(60))));
    EXPECT_FALSE(AutoloadAccepts(e.path("missing.mid")));
    // A folder with a fitting name exists too, so the ending and the existence alone are not
    // enough to accept a path.
    QDir().mkpath(e.path("folder.mid"));
    EXPECT_FALSE(AutoloadAccepts(e.path("folder.mid")));
    // A named pipe exists: it goes on to the open, which refuses it with its
    // message, instead of being passed over without a word.
    ASSERT_EQ(::mkfifo(QFile::encodeName(e.path("pipe.mid")).constData(), 0600), 0);
    EXPECT_TRUE(AutoloadAccepts(e.path("pipe.mid")));
    EXPECT_FALSE(AutoloadAccepts(e.path("pipe.midi")));
}

// ---------------------------------------------------------------------------
// Update check

TEST(UpdateCheck, VersionsCompareByNumbers)
{
    // The third field is the expected sign: 1 when a is newer, -1 when b is newer and 0 when both
    // count as equal.
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Missing parts count as zero, so 11.2.0 equals 11.2 and an empty text equals "0". A letter
    // behind the digits is ignored, as in 3.1b. The number with fourteen digits does not fit in 32
    // bits and must still come out as the larger one.
    const Case cases[] = {
        {"11.10", "11.9", 1}, {"11.9", "11.10", -1}, {"11.2.0", "11.2", 0}, {"2", "10", -1},
        {"1.0.0", "1.0.1", -1}, {"3.1b", "3.1", 0},  {"", "0", 0},          {"99999999999999.1", "1", 1},
    };
    for (const Case& c : cases) {
        const int r = CompareVersions(QLatin1String(c.a), QLatin1String(c.b));
        // The result is reduced to -1, 0 or 1, because only its sign matters. A result of 5 gives
        // 1 - 0 = 1, and -5 gives 0 - 1 = -1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(UpdateCheck, ReadsTheProductLineOfTheList)
{
    // Builds a list with two heading lines and one other product in front of the given line, which
    // becomes the fourth line. The other product's version 9.0 must not be taken for the answer.
    auto list = [](const QString& productLine) {
        return stringToAnsi(QStringLiteral("Software-Liste\r\nKommentar\r\nKv40\tx\ty\t9.0\r\n") + productLine +
                            QStringLiteral("\r\n"));
    };
    struct Case {
        QByteArray body;
        QString running;
        UpdateAnswer::Kind kind;
        QString newest;
    };
    // The fourth tab-separated field is the version. When no product line is found, newest repeats
    // the running version, while a download error leaves it empty.
    const std::vector<Case> cases = {
        {list("Kv52\ta\tb\t11.2.0"), "11.1.9", UpdateAnswer::NewerAvailable, "11.2.0"},
        {list("Kv52\ta\tb\t11.2.0"), "11.2.0", UpdateAnswer::UpToDate, "11.2.0"},
        // Numbers, not characters: 11.9 is older than 11.10.
        {list("Kv52\ta\tb\t11.9"), "11.10", UpdateAnswer::UpToDate, "11.9"},
        {list("Kv52\ta\tb\t11.10"), "11.9", UpdateAnswer::NewerAvailable, "11.10"},
        // A product line with fewer than four fields, and an empty body: download error.
        {list("Kv52\ta\tb"), "1.0", UpdateAnswer::DownloadError, ""},
        {QByteArray(), "1.0", UpdateAnswer::DownloadError, ""},
        // No product line, or a web page instead of the list: up to date.
        {list("Kv53\ta\tb\t99"), "1.0", UpdateAnswer::UpToDate, "1.0"},
        {"<html><body>Not found</body></html>", "1.0", UpdateAnswer::UpToDate, "1.0"},
        // The product line is looked for from the third line on only.
        {"Software-Liste\nKv52\ta\tb\t99\n", "1.0", UpdateAnswer::UpToDate, "1.0"},
    };
    for (const Case& c : cases) {
        const UpdateAnswer a = EvaluateUpdateList(c.body, c.running);
        EXPECT_EQ(a.kind, c.kind) << c.body.toStdString();
        EXPECT_EQ(a.newest, c.newest) << c.body.toStdString();
    }
    // An empty address gives no address at all. A missing scheme becomes https, a given one is
    // kept with its port, and just one slash stands before the folder whether or not the address
    // ends with one.
    EXPECT_EQ(UpdateListUrl(""), "");
    EXPECT_EQ(UpdateListUrl("updates.example.org/"), "https://updates.example.org/WebserverData/Software.txt");
    EXPECT_EQ(UpdateListUrl("http://host:8080"), "http://host:8080/WebserverData/Software.txt");
}

// ---------------------------------------------------------------------------
// File association, manual, error texts

TEST(HelpCommands, ExecLineQuotesEveryPath)
{
    // The quotes are put on even when the path has no space. In the third value below, $ first
    // becomes \$ and then \\$, one backslash becomes two and then four, and %1 becomes %%1. The
    // C++ literal doubles every backslash once more. The %f at the end stays single, because it is
    // the place where the desktop puts the file name.
    EXPECT_EQ(DesktopExecValue("/opt/velmora/velmora"), "\"/opt/velmora/velmora\" %f");
    EXPECT_EQ(DesktopExecValue("/home/a b/velmora"), "\"/home/a b/velmora\" %f");
    // Inside quotes ", `, $ and \ get a backslash; the entry's own escaping then doubles
    // every backslash; a literal % is doubled.
    EXPECT_EQ(DesktopExecValue("/x/$HOME`\"%1\\v"), "\"/x/\\\\$HOME\\\\`\\\\\"%%1\\\\\\\\v\" %f");
    // An Exec value has to fit on one line and a line break would start a new entry, so the whole
    // value is refused. The empty text means that nothing can be written.
    EXPECT_EQ(DesktopExecValue("/x/a\nExec=evil"), "");
    EXPECT_EQ(DesktopExecValue(""), "");
}

TEST(HelpCommands, AssociationIsWrittenOnceKeepingTheUsersOtherDefaults)
{
    Env e;
    const AssociationPaths paths{e.path("share/applications"), e.path("config")};
    const QString program = "/opt/Velmora XI/velmora";
    // audio/midi stands in two groups here, once under the added associations and once as a
    // default, so the test can see that only the default is replaced.
    writeFile(paths.mimeAppsFile(), "[Added Associations]\naudio/midi=timidity.desktop;\n\n"
                                    "[Default Applications]\ntext/plain=editor.desktop\naudio/midi=timidity.desktop\n");
    // The list names another program for audio/midi, so the mere presence of an entry does not
    // count as an association with this one.
    EXPECT_FALSE(MidiAssociationPresent(paths, program));
    ASSERT_TRUE(WriteMidiAssociation(paths, program));
    EXPECT_TRUE(MidiAssociationPresent(paths, program));
    EXPECT_FALSE(MidiAssociationPresent(paths, "/usr/bin/other"));  // another program: not ours

    QFile f(paths.mimeAppsFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString apps = QString::fromUtf8(f.readAll());
    // The old audio/midi default is gone, the two new entries stand first in their group and the
    // user's text/plain line follows them. The group above is unchanged down to its blank line.
    EXPECT_EQ(apps, "[Added Associations]\naudio/midi=timidity.desktop;\n\n"
                    "[Default Applications]\naudio/midi=velmora-xi.desktop;\naudio/x-midi=velmora-xi.desktop;\n"
                    "text/plain=editor.desktop\n");
    QFile d(paths.desktopFile());
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(d.readAll());
    // The line breaks on both sides make sure that the whole line matches, not just a part of a
    // longer one.
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/Velmora XI/velmora\" %f\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=audio/midi;audio/x-midi;\n"));

    // Without a mimeapps.list the group is created.
    EXPECT_EQ(SetDefaultApplications("", "velmora-xi.desktop"),
              "[Default Applications]\naudio/midi=velmora-xi.desktop;\naudio/x-midi=velmora-xi.desktop;\n");
    // A program path that cannot be written safely writes nothing.
    Env e2;
    // A separate folder is used, because the successful write above has already made a desktop
    // file in the first one.
    const AssociationPaths p2{e2.path("apps"), e2.path("cfg")};
    EXPECT_FALSE(WriteMidiAssociation(p2, "/bad\npath"));
    EXPECT_FALSE(QFileInfo::exists(p2.desktopFile()));
}

TEST(HelpCommands, ManualAndErrorTexts)
{
    // These two functions take the place of a look at the disk. The first finds only
    // LocalManual.html, the second finds nothing.
    auto has = [](const QString& p) { return p.endsWith("LocalManual.html"); };
    auto none = [](const QString&) { return false; };
    // The German manual is chosen although the function would answer that it does not exist, so in
    // German the file is not tested first. In English the local manual comes first if it is found,
    // and OperatingManual.html is the last choice.
    EXPECT_EQ(ManualFile("/m/", true, has), "/m/Bedienungsanleitung.html");
    EXPECT_EQ(ManualFile("/m/", false, has), "/m/LocalManual.html");
    EXPECT_EQ(ManualFile("/m/", false, none), "/m/OperatingManual.html");

    EXPECT_EQ(ShellOpenErrorText(2, "/m/x.pdf", false), "File \"/m/x.pdf\" not found");
    EXPECT_EQ(ShellOpenErrorText(2, "/m/x.pdf", true), "Datei \"/m/x.pdf\" nicht gefunden!");
    EXPECT_EQ(ShellOpenErrorText(5, "/m/x.pdf", false), "Access to file \"/m/x.pdf\" denied");
    // The texts for codes 0 and 8 do not name the file, so the path given here does not appear in
    // them. Code 31 gets the general text, with the path.
    EXPECT_EQ(ShellOpenErrorText(0, "p", true), "Kein Speicher oder Resourcen übrig!");
    EXPECT_EQ(ShellOpenErrorText(8, "p", false), "There was not enough memory to complete the operation.");
    EXPECT_EQ(ShellOpenErrorText(31, "/m/x.pdf", true), "Unbekannter Fehler beim Aufruf der Datei \"/m/x.pdf\"");
    EXPECT_EQ(ShellOpenErrorText(31, "/m/x.pdf", false), "Unexpected error opening the file \"/m/x.pdf\"");
}

// ---------------------------------------------------------------------------
// Window shell

TEST(WindowShell, CheckFormLayoutFitsStoredRectangles)
{
    // Height, left, top and width are given in the order CheckFormLayout takes them, followed by
    // the four values expected afterwards.
    struct Case {
        QRect desktop;
        int32_t h, l, t, w;
        int32_t eh, el, et, ew;
    };
    const QRect hd(0, 0, 1920, 1080);
    // A size is cut to the desktop first and the position is corrected after that: height 2000
    // becomes 1080, so top 1070 becomes 1080 - 1080 = 0. A window may hang over the edge, though.
    // Left 1800 with width 800 reaches 2600 and stays, while left 1910 would leave only ten pixels
    // in view and becomes 1920 - 800 = 1120.
    const std::vector<Case> cases = {
        {hd, 600, 100, 100, 3000, 600, 100, 100, 1920},     // too wide
        {hd, 600, 1910, 100, 800, 600, 1120, 100, 800},     // too far right
        {hd, 2000, 10, 1070, 800, 1080, 10, 0, 800},        // too tall and too low
        {hd, -9999, 1910, 100, 3000, -9999, 1910, 100, 3000},  // never stored: unchanged
        {hd, 600, 1910, -9999, 3000, 600, 1910, -9999, 3000},
        {hd, 600, -50, -40, 800, 600, -50, -40, 800},        // negative positions stay
        {QRect(-1280, 0, 3200, 1080), 600, 1800, 100, 800, 600, 1800, 100, 800},  // right edge at 1920
        {QRect(-1280, 0, 3200, 1080), 600, 1910, 100, 800, 600, 1120, 100, 800},
    };
    for (const Case& c : cases) {
        // CheckFormLayout changes its arguments in place, so it works on copies and the failure
        // text can still print the stored values.
        int32_t h = c.h, l = c.l, t = c.t, w = c.w;
        CheckFormLayout(h, l, t, w, c.desktop);
        EXPECT_EQ(std::vector<int32_t>({h, l, t, w}), std::vector<int32_t>({c.eh, c.el, c.et, c.ew}))
            << c.h << " " << c.l << " " << c.t << " " << c.w;
    }
}

TEST(WindowShell, HintsWaitShowAndHide)
{
    // The logic has no clock of its own. The test calls tick() by hand where a timer would fire,
    // and interval() tells how long that timer should wait for the next tick.
    HintTimerLogic h;
    h.enter(HintKind::Strip, false);
    EXPECT_EQ(h.interval(), 300);
    // The first tick means that the delay has passed and shows the hint. The second one ends its
    // 3000 ms on screen, stops the timer and sets the interval back to the delay.
    EXPECT_EQ(h.tick(), HintTimerLogic::Step::Show);
    EXPECT_EQ(h.interval(), 3000);
    EXPECT_TRUE(h.shown());
    EXPECT_EQ(h.tick(), HintTimerLogic::Step::Hide);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(h.interval(), 300);

    // Leaving before the delay has passed shows nothing.
    h.enter(HintKind::Strip, false);
    h.leave();
    // A tick that still arrives after leave() must do nothing, since a timer event may already be
    // on its way when the mouse goes.
    EXPECT_EQ(h.tick(), HintTimerLogic::Step::Nothing);
    EXPECT_FALSE(h.shown());

    // The controller panel's hints come sooner; entering another source restarts the wait.
    h.enter(HintKind::Controller, true);
    EXPECT_EQ(h.interval(), 100);
    // There is no leave() in between. The new source replaces the old one, and its longer delay
    // counts from here.
    h.enter(HintKind::Velocity, false);
    EXPECT_EQ(h.kind(), HintKind::Velocity);
    EXPECT_EQ(h.interval(), 300);
}

// ---------------------------------------------------------------------------
// Start-up

TEST(Startup, DataFolderFallsBackToTheProgramFolder)
{
    Env e;
    // Neither folder of this path exists yet, so they are created. A small test file is written
    // there to find out whether the folder can really be used, and it stays behind.
    EXPECT_EQ(ChooseDataPath(e.path("docs/Velmora XI/"), "/app/"), e.path("docs/Velmora XI/"));
    EXPECT_TRUE(QFileInfo(e.path("docs/Velmora XI/TestFile.txt")).isFile());
    // A file where a parent folder is needed makes the creation fail for every user, so this
    // fallback can be tested even as root.
    writeFile(e.path("plainfile"), "x");
    EXPECT_EQ(ChooseDataPath(e.path("plainfile/Velmora XI/"), "/app/"), "/app/");
    QDir().mkpath(e.path("ro"));
    QFile::setPermissions(e.path("ro"), QFile::ReadOwner | QFile::ExeOwner);
    if (!QFileInfo(e.path("ro")).isWritable())  // root can write anywhere
        EXPECT_EQ(ChooseDataPath(e.path("ro/"), "/app/"), "/app/");
    // The write permission is given back so that clearing the temporary folder does not depend on
    // it.
    QFile::setPermissions(e.path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(Startup, LanguageResetRecentFilesAndCommandLine)
{
    Env e;
    const QString a = writeFile(e.path("songs/A.mid"), smallSong(60));
    const QString b = writeFile(e.path("songs/B.mid"), smallSong(62));
    // Builds the input for one start. The optional counter tells how often the reset question was
    // asked, and its pointer is copied into the callback because that callback is used after this
    // function has returned.
    auto input = [&](const QString& lang, QStringList args, bool answer, int* asked = nullptr) {
        StartupInput in;
        in.ApplicationPath = "/app/";
        in.DataPathCandidate = e.path("data/");
        in.SystemLanguageName = lang;
        in.Desktop = QRect(0, 0, 1920, 1080);
        in.Arguments = args;
        in.Year = 2026;
        in.ConfirmReset = [answer, asked](const QString&) {
            if (asked)
                ++*asked;
            return answer;
        };
        return in;
    };

    {   // Nothing stored: the system language decides; defaults everywhere.
        AppContext ctx(e.store());
        ReadStartupState(ctx, input("deutsch", {"velmora"}, false));
        EXPECT_TRUE(ctx.settings.GermanLanguage);
        EXPECT_EQ(ctx.DataPath, e.path("data/"));
        EXPECT_TRUE(ctx.settings.LastMidifilesList.isEmpty());
        EXPECT_EQ(ctx.settings.ChordTextArray, BuiltInChordTexts());
        EXPECT_EQ(ctx.VersionString, "Copyright (C) 2026 - Version " + ctx.VersionRoot);
        EXPECT_EQ(ctx.AutoloadFileName, "");
        // Reading the state does not finish the start-up. These two flags stay false until the
        // routes and the windows exist, and the autoload waits for them.
        EXPECT_FALSE(ctx.MidiDriverReady);
        EXPECT_FALSE(ctx.AllFormsCreated);
    }
    {   // Stored "en" beats a German system; a gone recent file is dropped, order kept.
        // The inner block ends this Settings object before the next context opens the same store.
        Settings s(e.store());
        s.WriteStrToUserRegistry("Lang", "en");
        // The recent files are kept as one text, separated by tabs. The missing file stands in the
        // middle, so the test sees the gap close without a change in the order of the other two.
        s.WriteStrToUserRegistry("LastMidifilesList", b + "\t" + e.path("songs/gone.mid") + "\t" + a);
        s.WriteBoolToUserRegistry("ConfirmTerminate", false);
    }
    {
        AppContext ctx(e.store());
        int asked = 0;
        ReadStartupState(ctx, input("deutsch", {"velmora", "RESET_REGISTRY"}, false, &asked));
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(ctx.settings.GermanLanguage);
        EXPECT_EQ(ctx.settings.LastMidifilesList, QStringList({b, a}));
        EXPECT_FALSE(ctx.settings.ConfirmTerminate);  // answered No: nothing deleted
    }
    {   // Reset answered Yes: every setting reads its default; the language stays as decided.
        AppContext ctx(e.store());
        // The request and the path are one single argument with a space in it, so the start both
        // resets the settings and keeps the whole text as the file to load.
        ReadStartupState(ctx, input("deutsch", {"velmora", "reset_registry " + a}, true));
        EXPECT_FALSE(ctx.settings.GermanLanguage);
        EXPECT_TRUE(ctx.settings.ConfirmTerminate);
        // File A still exists, so the empty list comes from the reset and not from the test for
        // missing files.
        EXPECT_TRUE(ctx.settings.LastMidifilesList.isEmpty());
        EXPECT_EQ(ctx.AutoloadFileName, "reset_registry " + a);
        // The language was read before the settings were deleted and lives on in memory only. It
        // is not stored again, so a later start would decide by the system language.
        EXPECT_EQ(readStored(e, "Lang"), "<none>");
    }
    {   // Twelve existing recent files stay twelve.
        QStringList twelve;
        // Every one of the twelve files is really created, because names of missing files would be
        // dropped and the count would prove nothing.
        for (int i = 0; i < 12; ++i)
            twelve << writeFile(e.path(QString("songs/s%1.mid").arg(i)), smallSong(60));
        Settings(e.store()).WriteStrToUserRegistry("LastMidifilesList", twelve.join('\t'));
        AppContext ctx(e.store());
        ReadStartupState(ctx, input("english", {"velmora"}, false));
        EXPECT_EQ(ctx.settings.LastMidifilesList, twelve);
    }
}

TEST(Startup, ADamagedSettingsFileIsToldOnceInTheChosenLanguage)
{
    Env e;
    {
        Settings s(e.store());
        s.WriteStrToUserRegistry("Lang", "de");
        s.WriteBoolToUserRegistry("ConfirmTerminate", false);
    }
    {
        // The store is damaged by hand after it was written properly, by adding a line that is no
        // entry and has an open quote.
        QFile f(e.store());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("a stray \"line\n");
    }
    // Takes away the notices collected so far in this process, so that another test's damaged
    // store cannot add a message to this one.
    TakeRegistryDamageNotices();
    auto input = [&](QStringList* told) {
        StartupInput in;
        in.ApplicationPath = "/app/";
        in.DataPathCandidate = e.path("data/");
        in.SystemLanguageName = "english";
        in.Desktop = QRect(0, 0, 1920, 1080);
        in.Arguments = {"velmora"};
        in.Tell = [told](const QString& m) { *told << m; };
        return in;
    };
    QStringList told;
    {
        AppContext ctx(e.store());
        ReadStartupState(ctx, input(&told));
        // The entries in front of the damaged line are still read: the stored German beats the
        // English system, and the switched-off question stays off.
        EXPECT_TRUE(ctx.settings.GermanLanguage);
        EXPECT_FALSE(ctx.settings.ConfirmTerminate);
    }
    // The message is German although the system is English, so it must be built after the stored
    // language is known. Comparing the whole list also proves that it came just once.
    EXPECT_EQ(told, QStringList{RegistryDamageMessage(e.store(), true)});
    EXPECT_TRUE(QFile::exists(RegistryDamageCopyPath(e.store())));
    told.clear();
    // This is a second start on the same store. The first one has repaired the file, so the copy
    // of the damaged file may still lie there without causing a new message.
    AppContext ctx(e.store());
    ReadStartupState(ctx, input(&told));
    EXPECT_TRUE(told.isEmpty());  // the mended file is sound
}

TEST(Startup, AutoloadWaitsForStartUpAndOpensOnlyMidFiles)
{
    Env e;
    AppContext ctx(e.store());
    ctx.AutoloadFileName = writeFile(e.path("Songs/Pop/Polka.MID"), smallSong(60));
    // The wait has two conditions, which the test meets one after the other: all windows created,
    // then the MIDI routes built. One of them alone is not enough.
    EXPECT_EQ(AutoloadTick(ctx), AutoloadStep::Wait);
    ctx.AllFormsCreated = true;
    EXPECT_EQ(AutoloadTick(ctx), AutoloadStep::Wait);
    BuildActiveRoutes(ctx);
    EXPECT_EQ(AutoloadTick(ctx), AutoloadStep::Open);
    // The folder keeps its letter case: on this system another spelling is another folder.
    EXPECT_EQ(ctx.settings.SourcePath, e.path("Songs/Pop/"));
    // The folder is stored in the settings file as well as held in memory, before the song itself
    // is opened.
    EXPECT_EQ(readStored(e, "SourcePath"), e.path("Songs/Pop/"));
    // A wrong ending and a missing file both answer Stop and not Wait, because waiting longer
    // would not change either of them.
    ctx.AutoloadFileName = writeFile(e.path("Polka.midi"), smallSong(60));
    EXPECT_EQ(AutoloadTick(ctx), AutoloadStep::Stop);
    ctx.AutoloadFileName = e.path("gone.mid");
    EXPECT_EQ(AutoloadTick(ctx), AutoloadStep::Stop);
}

TEST(Startup, RoutesAndTheirBrowsers)
{
    Env e;
    {
        // Instruments are stored for the numbers 00, 03 and 05 only. The gaps produce no routes,
        // so the list has three entries and number 05 ends up at index 2.
        Settings s(e.store());
        s.WriteBoolToUserRegistry("MultiMidi", true);
        s.WriteStrToUserRegistry("MidiInstrument00", "Yamaha Genos");
        s.WriteStrToUserRegistry("MidiInstrument03", "Yamaha Genos");
        s.WriteStrToUserRegistry("MidiInstrument05", "Roland SC-88Pro");
    }
    AppContext ctx(e.store());
    ctx.settings.ReadSettings();
    BuildActiveRoutes(ctx);
    EXPECT_TRUE(ctx.MidiDriverReady);
    ASSERT_EQ(ctx.MidiRouting.size(), 3u);
    EXPECT_EQ(ctx.MidiRouting[0].InstrumValue, 87);
    EXPECT_EQ(ctx.MidiRouting[2].InstrumValue, 1);
    // Two routes use the same instrument but get one browser between them, and the order follows
    // the first use of each instrument.
    EXPECT_EQ(RoutedBrowserClasses(ctx.MidiRouting), (std::vector<QString>{"TGenos_Patches", "TSC88ProPatches"}));

    // The first route keeps its default code and the second has an unknown one. Both lead to the
    // same browser, so the list has one entry, not two.
    std::vector<TMidiRouting> gm(2);
    gm[1].InstrumValue = 200;  // unknown codes have the General MIDI browser
    EXPECT_EQ(RoutedBrowserClasses(gm), std::vector<QString>{"TGMPatches"});
    EXPECT_TRUE(RoutedBrowserClasses({}).empty());
}

// ---------------------------------------------------------------------------
// Opening and the File menu

TEST(FileMenu, OpeningStoresTheRecentFilesNewestFirst)
{
    Env e;
    AppContext ctx(e.store());
    BuildActiveRoutes(ctx);
    const QString a = writeFile(e.path("A.mid"), smallSong(60));
    const QString b = writeFile(e.path("B.mid"), smallSong(62));
    ASSERT_TRUE(OpenSongInContext(ctx, a, false, {}).Loaded);
    ctx.doc.markChanged();
    // The open song has unsaved changes, so a callback is passed that answers true. The opening
    // then goes ahead, and the changed flag is cleared with the new song.
    ASSERT_TRUE(OpenSongInContext(ctx, b, false, {.BackupSong = [](const Song&) { return true; }}).Loaded);
    EXPECT_FALSE(ctx.SongChanged);
    // The test reads the store and not the list in memory, so it fails if the opening forgets to
    // write the list.
    EXPECT_EQ(readStored(e, "LastMidifilesList"), b + "\t" + a);
    EXPECT_EQ(ctx.LastLoad.FileNameLabel, FileNameLabelText(b));

    // Save as: the song is the new file from now on.
    FakeSaver saver;
    ctx.SaveSong = saver.fn();
    ctx.doc.markChanged();
    const QString c = e.path("out/C.mid");
    QDir().mkpath(e.path("out"));
    // Saving under a new name also puts the file at the front of the recent list and clears the
    // changed flag, which a backup does not do.
    ASSERT_TRUE(SaveSongAs(ctx, c, 1).Ok);
    EXPECT_EQ(ctx.song.MidiFileName, c);
    EXPECT_FALSE(ctx.SongChanged);
    EXPECT_EQ(readStored(e, "LastMidifilesList"), c + "\t" + b + "\t" + a);
    // A failed save changes nothing but reports.
    saver.fail = true;
    ctx.doc.markChanged();
    // The path D.mid must not reach the song or the flags when the write fails, or the next plain
    // save would go to a file that was never written.
    const SongSaveOutcome bad = SaveSongAs(ctx, e.path("out/D.mid"), 0);
    EXPECT_FALSE(bad.Ok);
    EXPECT_EQ(bad.Message, "disk full");
    EXPECT_EQ(ctx.song.MidiFileName, c);
    EXPECT_TRUE(ctx.SongChanged);
}

TEST(FileMenu, DialogTitlesInBothLanguages)
{
    struct Case {
        // The cases call the open and the save title through one function pointer, so both share
        // the loop below.
        QString (*title)(bool);
        bool german;
        QString expect;
    };
    const Case cases[] = {
        {OpenDialogTitle, true, QStringLiteral("Öffnen")},
        {OpenDialogTitle, false, QStringLiteral("Open Midifile")},
        {SaveDialogTitle, true, QString()},  // none: the platform's own title shows
        {SaveDialogTitle, false, QStringLiteral("Save Midifile")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.title(c.german), c.expect) << c.german << " " << c.expect.toStdString();
}

TEST(FileMenu, PropertiesQuestionsAndMenuState)
{
    Song song;
    song.MidiFileName = "/songs/Polka.mid";
    song.SourceTimeBase = 480;
    song.MidiFileOrgFormat = 1;
    // The length comes in milliseconds: 185400 is 185 whole seconds, which is 3 minutes and 5
    // seconds. The seconds get no leading zero, so the text reads 3:5. The German text also puts
    // the resolution before the format.
    EXPECT_EQ(SongPropertiesText(song, 1, 185400, false),
              "File name \"Polka.mid\"\r\rMIDI-Format: 1\rResolution: 480\rSong length: 3:5");
    EXPECT_EQ(SongPropertiesText(song, 1, 185400, true),
              "Dateiname \"Polka.mid\"\r\rAuflösung: 480\rMIDI-Format: 1\rSonglänge: 3:5");
    // The format shown is the one the song is saved in now.
    EXPECT_EQ(SongPropertiesText(song, 0, 185400, false),
              "File name \"Polka.mid\"\r\rMIDI-Format: 0\rResolution: 480\rSong length: 3:5");
    EXPECT_EQ(OverwriteQuestion(false, "/s/a.mid"), "Do you really want to overwrite the midifile \"/s/a.mid\"?");
    EXPECT_EQ(OverwriteQuestion(true, "/s/a.mid"), "Wollen Sie die Datei \"/s/a.mid\" überschreiben?");
    // The save dialog: the platform's own title in German, both formats' filters.
    EXPECT_EQ(SaveDialogTitle(true), QString());
    EXPECT_EQ(SaveDialogTitle(false), "Save Midifile");
    EXPECT_EQ(SaveDialogFilters(), QStringList({"Midifile Format 0 (*.mid)", "Midifile Format 1 (*.mid)"}));

    Env e;
    AppContext ctx(e.store());
    // Nothing is loaded and nothing has changed yet, which is the one state in this test where
    // saving is disabled.
    EXPECT_FALSE(SaveCommandsEnabled(ctx));
    ctx.InstrumentChanged = true;  // the song's events are still held
    EXPECT_TRUE(SaveCommandsEnabled(ctx));
    ctx.song.MidiFileLoaded = true;
    // At 999 measures the song can still be made shorter but not longer, so the two menu items
    // must differ.
    ctx.song.MaxSongPositionMeasure = 999;
    FileMenuState s = FileMenuStateAfterOpen(ctx);
    EXPECT_TRUE(s.Save);
    EXPECT_FALSE(s.AudioExport);
    EXPECT_FALSE(s.MidiLonger);
    EXPECT_TRUE(s.MidiShorter);

    // VST use: all strips on VST instruments clears every track's delay.
    ctx.MidiRouting.resize(2);
    // Only route 1 is a VST instrument. The strips are spread over the routes by RouteIndex, so a
    // single strip on route 0 is enough to keep VSTiOnly false.
    ctx.MidiRouting[1].VSTi = true;
    ctx.song.MidiTrack.resize(2);
    ctx.song.MidiTrack[1].TrkDelay = 40;
    ctx.RouteIndex.fill(1);
    ctx.RouteIndex[3] = 0;
    UpdateVstUse(ctx);
    EXPECT_TRUE(ctx.VSTiInUse);
    EXPECT_FALSE(ctx.VSTiOnly);
    EXPECT_EQ(ctx.song.MidiTrack[1].TrkDelay, 40);
    // With the last strip moved, all of them use the VST route. UpdateVstUse then sets the track's
    // delay of 40 to 0, where the call before left it alone, and the audio export becomes
    // available.
    ctx.RouteIndex[3] = 1;
    UpdateVstUse(ctx);
    EXPECT_TRUE(ctx.VSTiOnly);
    EXPECT_EQ(ctx.song.MidiTrack[1].TrkDelay, 0);
    EXPECT_TRUE(FileMenuStateAfterOpen(ctx).AudioExport);
    ctx.song.MidiTrack.clear();

    // Recent items: only existing entries within the list open.
    const QString a = writeFile(e.path("A.mid"), smallSong(60));

    // The properties name the format of the file as read, a format-2 file's
    // too; its save and its backups are written by the format-1 writer.
    for (int format : {0, 1, 2}) {
        const QByteArray notes = QByteArray::fromHex("4d54726b0000000d00903c40837f803c4000ff2f00");
        // The format 0 file holds just the track with the notes, since that format allows only
        // one. The other two get a short track in front of it.
        QByteArray bytes = format == 0 ? QByteArray::fromHex("4d546864000000060000000101e0") + notes
                                       : QByteArray::fromHex("4d546864000000060001000201e0") +
                                             QByteArray::fromHex("4d54726b0000000400ff2f00") + notes;
        // Byte 9 is the low byte of the format word in the file header. Writing it here lets
        // formats 1 and 2 share the same bytes.
        bytes[9] = char(format);
        const QString path = writeFile(e.path(QStringLiteral("F%1.mid").arg(format)), bytes);
        AppContext opened(e.store());
        FakeSaver saver;
        opened.SaveSong = saver.fn();
        ASSERT_TRUE(OpenSongInContext(opened, path, false, {}).Loaded) << format;
        EXPECT_TRUE(SongPropertiesText(opened.song, opened.SongFileFormat, 0, false)
                        .contains(QStringLiteral("MIDI-Format: %1\r").arg(format)))
            << format;
        opened.DataPath = e.path("data/");
        opened.doc.markChanged();
        ASSERT_EQ(AutoBackupTimerTick(opened, QDateTime(QDate(2026, 12, 31), QTime(9, 0, 0))).kind,
                  BackupOutcome::Written);
        ASSERT_EQ(saver.calls.size(), 1u);
        // Both sides are compared as yes or no, because a format 2 file must be written with a
        // format other than 0, while the properties still name it as 2.
        EXPECT_EQ(saver.calls[0].format == 0, format == 0) << format;
    }
    EXPECT_EQ(RecentFileToOpen({a, e.path("gone.mid")}, 0), a);
    EXPECT_EQ(RecentFileToOpen({a, e.path("gone.mid")}, 1), "");
    // An index outside the list, too high or negative, gives an empty text like a missing file, so
    // the caller has one single case to test for.
    EXPECT_EQ(RecentFileToOpen({a}, 5), "");
    EXPECT_EQ(RecentFileToOpen({a}, -1), "");

    // The source folder is stored only when it changes.
    EXPECT_TRUE(RememberSourceFolder(ctx.settings, e.path("Pop/x.mid")));
    // The marker is written to the store directly, past the settings object. If the next call
    // stored the folder again, the marker would be gone, so its survival proves that nothing was
    // written.
    Settings(e.store()).WriteStrToUserRegistry("SourcePath", "marker");
    EXPECT_FALSE(RememberSourceFolder(ctx.settings, e.path("Pop/y.mid")));
    EXPECT_EQ(readStored(e, "SourcePath"), "marker");
}

// ---------------------------------------------------------------------------
// Shut-down

TEST(ShutDown, QuestionDependsOnSongAndChanges)
{
    Env e;
    AppContext ctx(e.store());
    EXPECT_EQ(CloseQueryQuestion(ctx), CloseQuestion::None);  // no song: no question
    ctx.song.MidiFileLoaded = true;
    EXPECT_EQ(CloseQueryQuestion(ctx), CloseQuestion::Terminate);
    ctx.settings.ConfirmTerminate = false;
    EXPECT_EQ(CloseQueryQuestion(ctx), CloseQuestion::None);
    // The question about ending the program is still switched off in this step, so the setting
    // must not silence the one about unsaved changes.
    ctx.doc.markChanged();  // unsaved work is always asked about
    EXPECT_EQ(CloseQueryQuestion(ctx), CloseQuestion::UnsavedChanges);
    // Also when the settings window took the changed song off: its events are still held.
    ctx.song.MidiFileLoaded = false;
    ctx.InstrumentChanged = true;
    EXPECT_EQ(CloseQueryQuestion(ctx), CloseQuestion::UnsavedChanges);
    // The instrument flag is still set, but alone it asks nothing. It only stands in for the
    // loaded song, and the changed flag has to be there as well.
    ctx.SongChanged = false;
    EXPECT_EQ(CloseQueryQuestion(ctx), CloseQuestion::None);
    ctx.InstrumentChanged = false;
    // The song is set to loaded again for the shut-down step below, which has to see it go from
    // loaded to freed.
    ctx.song.MidiFileLoaded = true;
    EXPECT_EQ(TerminateQuestion(true), "Velmora XI beenden?");
    EXPECT_EQ(TerminateQuestion(false), "Terminate Velmora XI?");

    // Playback stops before the song is freed.
    std::vector<std::string> order;
    ctx.IsPlaying = [] { return true; };
    // The callback looks at the song at the moment it is called, so the recorded text tells
    // whether the song was still there. One entry in the list also means that playback was stopped
    // just once.
    ctx.StopPlayback = [&] { order.push_back(ctx.song.MidiFileLoaded ? "stop while loaded" : "stop after free"); };
    ReleaseSongForShutDown(ctx);
    EXPECT_EQ(order, std::vector<std::string>{"stop while loaded"});
    EXPECT_FALSE(ctx.song.MidiFileLoaded);
}

TEST(ShutDown, WritesTheLayoutOfTheWindowsThatExist)
{
    Env e;
    {
        // These positions belong to windows that are not open at this shut-down. They differ from
        // the ones set in memory below, so an unwanted write would show.
        Settings s(e.store());
        s.WriteIntToUserRegistrySubdir("Yamaha Genos", "ChorusFormLeft", 77);
        s.WriteIntToUserRegistry("TransposeFormLeft", 55);
    }
    Settings s(e.store());
    s.formPlace("MainForm").Left = 10;
    s.formPlace("MainForm").Top = 20;
    s.formPlace("ChorusForm", "Yamaha Genos").Left = 300;
    // The form is named "Dsp3Form" in the program, but its values are expected under "DSP3Form" in
    // the store.
    s.formPlace("Dsp3Form", "Yamaha Tyros4").Left = 333;
    s.formPlace("TransposeForm").Left = 66;
    s.formPlace("SCInsertsForm").Left = 44;
    s.KeyEditor_QNWidth = 48;
    // Only the Tyros 4's third DSP window exists.
    WriteShutDownSettings(s, [](const QString& subkey, const QString& stem) {
        // The letter case is ignored, because the name passed in may be the form's own or the one
        // used in the store.
        return subkey == "Yamaha Tyros4" && stem.compare("Dsp3Form", Qt::CaseInsensitive) == 0;
    });
    // A new Settings object reads the values back from the file, so what the first one holds in
    // memory cannot hide a missing write.
    Settings r(e.store());
    EXPECT_EQ(r.ReadIntFromUserRegistry("MainFormLeft", 0), 10);
    EXPECT_EQ(r.ReadIntFromUserRegistry("MainFormTop", 0), 20);
    // No width was set for this window, so the marker for "never stored" is written. It has to be
    // there in the file, as a missing value would give the default 0.
    EXPECT_EQ(r.ReadIntFromUserRegistry("EventListFormWidth", 0), kNeverStored);  // always written
    EXPECT_EQ(r.ReadIntFromUserRegistry("KeyEditor_QNWidth", 0), 48);
    EXPECT_EQ(r.ReadIntFromUserRegistrySubdir("Yamaha Tyros4", "DSP3FormLeft", 0), 333);
    // The insertion windows' values are stored with "DSP" in capitals.
    EXPECT_EQ(RegistryStore(e.store()).valueNames(kHKEY_CURRENT_USER, "\\SOFTWARE\\Ostrel\\Velmora XI\\Yamaha Tyros4"),
              (QStringList{"DSP3FormLeft", "DSP3FormTop", "DSP3FormVis"}));
    // Left 300 was set in memory for this form, but its window does not exist, so the 77 from
    // before must survive. The same holds for 55 against 66 in the next check.
    EXPECT_EQ(r.ReadIntFromUserRegistrySubdir("Yamaha Genos", "ChorusFormLeft", 0), 77);  // not open: kept
    EXPECT_EQ(r.ReadIntFromUserRegistry("TransposeFormLeft", 0), 55);
    EXPECT_FALSE(r.KeyInUserRegistry("SCInsertsFormLeft"));  // stored by its own window
}
