#include "core/OpenSong.h"
#include "core/ReaderTestUtil.h"
#include "core/SongChecks.h"
#include "sysex/SysexPass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace vlx;
using namespace testutil;

namespace {

struct Fixture {
    Song song;
    bool changed = false;
    std::array<uint8_t, 16> routeIndex{};
    QStringList recent;
    OpenSongContext ctx{song, changed, routeIndex, recent, {}, {}, {}, nullptr};
    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
};

QByteArray smallSong(int note)
{
    QByteArray t1 = meta(0, 0x03, "Piano") + ev(0, {0xC0, 4}) + ev(0, {0x90, note, 100}) + ev(1480, {0x80, note, 0});
    QByteArray t2 = ev(0, {0x99, 36, 90}) + ev(1100, {0x89, 36, 0});
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(t1 + eot()) +
           chunk(t2 + eot());
}

}  // namespace

TEST(OpenSong, DamagedFileLeavesTheLoadedSongAndItsChanges)
{
    Fixture f;
    const QString a = f.write("A.mid", smallSong(60));
    ASSERT_TRUE(OpenMidiFile(a, false, f.ctx).Loaded);
    ASSERT_TRUE(f.song.MidiFileLoaded);
    PtrMidiEvent note = f.song.MidiData[0].PatchEvent;
    ASSERT_NE(note, nullptr);
    note->Value[0] = 7;  // an edit
    f.changed = true;
    int backups = 0;
    f.ctx.Hooks.BackupSong = [&](const Song&) { return ++backups, true; };

    QByteArray damaged = smallSong(61);
    damaged[30] = char(0xF4);  // a command no file may hold
    const QString b = f.write("B.mid", damaged);
    OpenSongResult r = OpenMidiFile(b, false, f.ctx);
    EXPECT_FALSE(r.Loaded);
    EXPECT_FALSE(r.Message.isEmpty());
    EXPECT_TRUE(f.song.MidiFileLoaded);
    EXPECT_EQ(f.song.MidiFileName, a);
    EXPECT_EQ(f.song.MidiData[0].PatchEvent, note);
    EXPECT_EQ(note->Value[0], 7);
    EXPECT_TRUE(f.changed);
    EXPECT_EQ(backups, 0);
    EXPECT_EQ(f.recent, QStringList{a});

    // missing and too short files: the load's own messages, naming the file
    const QString missing = f.dir.path() + "/none.mid";
    EXPECT_EQ(OpenMidiFile(missing, false, f.ctx).Message, "Error opening the midi file\r\"" + missing + "\"\r" +
                                                               QString::fromLocal8Bit(std::strerror(ENOENT)));
    const QString shortFile = f.write("short.mid", QByteArray(23, 'M'));
    EXPECT_EQ(OpenMidiFile(shortFile, false, f.ctx).Message, "Error in midifile: file too short!\r\"" + shortFile + "\"");
    f.ctx.Settings.GermanLanguage = true;
    const QString shortFile2 = f.write("short2.mid", QByteArray(23, 'M'));
    EXPECT_EQ(OpenMidiFile(shortFile2, false, f.ctx).Message,
              "Fehler in der Mididatei: Datei zu kurz!\r\"" + shortFile2 + "\"");
    // A file the reader cannot read: its text, then the file.
    const QString headerless = f.write("24.mid", QByteArray(24, 'M'));
    EXPECT_EQ(OpenMidiFile(headerless, false, f.ctx).Message, "Error in midi file header - 1!\r\"" + headerless + "\"");
}

TEST(OpenSong, BackupBeforeReplacingAndRecentFiles)
{
    Fixture f;
    const QString a = f.write("A.mid", smallSong(60));
    const QString b = f.write("B.mid", smallSong(62));
    ASSERT_TRUE(OpenMidiFile(a, false, f.ctx).Loaded);
    f.changed = true;
    bool allowDiscard = false;
    f.ctx.Hooks.BackupSong = [&](const Song& s) { return s.MidiFileName == a && false; };
    f.ctx.Hooks.ConfirmDiscard = [&] { return allowDiscard; };
    EXPECT_FALSE(OpenMidiFile(b, false, f.ctx).Loaded);  // backup failed, edits kept
    EXPECT_EQ(f.song.MidiFileName, a);
    EXPECT_TRUE(f.changed);
    allowDiscard = true;
    EXPECT_TRUE(OpenMidiFile(b, false, f.ctx).Loaded);
    EXPECT_FALSE(f.changed);
    EXPECT_EQ(JoinRecentFiles(f.recent), b + "\t" + a);
}

// The note on/off check failing on its own leaves the range tools off with
// its own message; the song is loaded.
TEST(OpenSong, AFailingNoteCheckKeepsTheLoad)
{
    for (const bool german : {true, false}) {
        Fixture f;
        f.ctx.Settings.GermanLanguage = german;
        f.ctx.Hooks.NoteOnOffCheck = [](Song&) -> QString { throw EMidiError("out of memory"); };
        OpenSongResult r = OpenMidiFile(f.write("A.mid", smallSong(60)), false, f.ctx);
        EXPECT_TRUE(r.Loaded);
        EXPECT_TRUE(f.song.MidiFileLoaded);
        EXPECT_EQ(r.RangeMessage, german ? QStringLiteral("Fehler bei der Midifile-Überprüfung!")
                                         : QStringLiteral("Error while checking the midi file!"));
    }
}

TEST(OpenSong, PreparesStripsDrumsAndTimes)
{
    Fixture f;
    TMidiRouting main;
    main.Instrument = "Yamaha Genos";
    main.InstrumValue = 87;
    f.ctx.Routes = {main};
    OpenSongResult r = OpenMidiFile(f.write("A.mid", smallSong(60)), false, f.ctx);
    ASSERT_TRUE(r.Loaded) << r.Message.toStdString();
    expectWellFormed(f.song);
    EXPECT_TRUE(f.song.MidiData[0].Active);
    EXPECT_EQ(f.song.MidiData[0].Patch, 4);
    EXPECT_NE(f.song.MidiData[0].CtrlArray[0].CtrlEvent, nullptr);
    EXPECT_EQ(f.song.MidiData[9].CtrlArray[0].CtrlValue, 127);  // Genos drum kit bank
    EXPECT_EQ(f.song.MidiData[9].ActiveNotes, 1);
    EXPECT_EQ(r.DrumEditors[0].Strip, 9);
    EXPECT_EQ(r.VelocityTags[0], "100");
    EXPECT_GT(r.SongLength, 0);
    EXPECT_EQ(r.LoopEnd, r.SongLength - 100);
    EXPECT_EQ(r.StripNames[1], "???");
    for (const TMyTrack& t : f.song.MidiTrack)
        for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent) EXPECT_GE(e->TimePosition, 0);
}

// A short song (its events end early enough for the shortest end, 999) whose
// program changes at its start the load leaves in place stays short: its
// note near the end is lengthened only as far as the saved song still ends
// there, so the load of the saved song leaves those program changes in place
// again. Without such program changes, or with "Check program changes" off,
// nothing would move them, and the note gets its full length.
TEST(OpenSong, AShortSongWithStartProgramChangesStaysShort)
{
    struct Case {
        const char* what;
        QByteArray track;
        bool autoProgChange;
        int programTick;  // -1: no program change
        int noteOff;      // the last note's end after the load
    };
    const Case cases[] = {
        {"program before the first note", ev(100, {0xC0, 40}) + ev(875, {0x90, 60, 100}) + ev(2, {0x80, 60, 64}),
         true, 100, 989},
        {"program at the first note", ev(0, {0xC0, 40}) + ev(0, {0x90, 60, 100}) + ev(200, {0x80, 60, 64}) +
         ev(775, {0x90, 62, 100}) + ev(2, {0x80, 62, 64}), true, 0, 989},
        {"program at the start's end", ev(375, {0xC0, 40}) + ev(600, {0x90, 62, 100}) + ev(2, {0x80, 62, 64}), true,
         375, 995},
        {"no program change", ev(975, {0x90, 62, 100}) + ev(2, {0x80, 62, 64}), true, -1, 995},
        {"check program changes off", ev(100, {0xC0, 40}) + ev(875, {0x90, 62, 100}) + ev(2, {0x80, 62, 64}),
         false, 100, 995},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.ctx.Settings.AutoProgChange = c.autoProgChange;
        f.ctx.Hooks.ZeroLengthCheck = [](Song& s, bool keepShort) { CheckForZeroLength(s, 20, keepShort); };
        const QByteArray file = header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) +
                                chunk(c.track + eot());
        const OpenSongResult r = OpenMidiFile(f.write("Short.mid", file), false, f.ctx);
        ASSERT_TRUE(r.Loaded) << r.Message.toStdString();
        expectWellFormed(f.song);
        const int end = std::max(999, c.noteOff + 10);
        EXPECT_EQ(f.song.MaxSongPosition, end);
        int program = -1, lastOff = -1;
        for (PtrMidiEvent e = f.song.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent) {
            if (e->DType == 1 && e->Command == 0xC0) program = e->Position;
            if (e->DType == 1 && e->Command == 0x80) lastOff = e->Position;
        }
        EXPECT_EQ(program, c.programTick);
        EXPECT_EQ(lastOff, c.noteOff);
        EXPECT_EQ(f.song.MidiTrack[1].TrkLastEvent->Position, end);
    }
}

TEST(OpenSong, CorpusLoadsThroughTheWholePipeline)
{
    const QString dir = "/usr/share/games/openttd/baseset/openmsx";
    const QStringList files = QDir(dir).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 31);
    // The System Exclusive pass of the main output's model is part of every
    // load: each song ends with that model's reset message switched on.
    const std::vector<std::pair<int, QByteArray>> models = {
        {0, bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7})},                                // General MIDI
        {1, bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})},  // Roland SC-88Pro
        {19, bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7})},            // Yamaha XG
        {42, bytes({0x7E, 0x7F, 0x09, 0x03, 0xF7})},                               // Korg Pa800
        {71, bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})}, // Roland Integra-7
    };
    Fixture f;
    SysexPassOptions opt;
    SysexBindings bindings;
    for (const auto& [code, reset] : models) {
        TMidiRouting main;
        main.InstrumValue = uint8_t(code);
        f.ctx.Routes = {main};
        opt.SoundSetCode = code;
        f.ctx.Hooks.CheckSysexs = [&](Song& s) { CheckSysexs(s, opt, bindings); };
        for (const QString& name : files) {
            SCOPED_TRACE((name + " code " + QString::number(code)).toStdString());
            OpenSongResult r = OpenMidiFile(dir + "/" + name, false, f.ctx);
            ASSERT_TRUE(r.Loaded) << r.Message.toStdString();
            expectWellFormed(f.song);
            int resets = 0;
            for (const TMyTrack& t : f.song.MidiTrack)
                for (PtrMidiEvent e : body(t))
                    if (e->isSysex() && e->DLength > 0 && e->Meta == reset) ++resets;
            EXPECT_EQ(resets, 1);
        }
    }
    ClearMidiMemory(f.song);
    EXPECT_FALSE(f.song.MidiFileLoaded);
    EXPECT_EQ(f.song.FirstPatches[0], nullptr);
    EXPECT_EQ(f.song.MidiData[9].PatchEvent, nullptr);
}

// A later program change of the drum channel that comes with a bank select of
// its own gets the model's kit bank, as the first one does: with an XG System
// On the Korg Pa4X plays XG kits (bank 127). A placeholder the load made for
// a bank select the song did not have stays switched off, and the program
// still gets the model's kit list. Without "Check program changes" nothing
// changes.
TEST(OpenSong, LaterDrumProgramChangesOfTheSongsOwnBanks)
{
    const QByteArray xgOn = sysex(0, bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));
    auto song = [&](bool xg, const QByteArray& later, int program) {
        QByteArray t1 = (xg ? xgOn : QByteArray()) + ev(192, {0xB9, 0, 0}) + ev(0, {0xB9, 32, 0}) +
                        ev(0, {0xC9, program}) + ev(10, {0x99, 36, 100}) + ev(90, {0x89, 36, 0});
        t1 += vlq(1436) + later + ev(10, {0x99, 38, 100}) + ev(90, {0x89, 38, 0}) + eot(1000);
        return header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(t1);
    };
    const QByteArray ownBoth = bytes({0xB9, 0, 0, 0, 0xB9, 32, 0, 0, 0xC9, 72});
    const QByteArray ownLsb = bytes({0xB9, 32, 0, 0, 0xC9, 72});
    const QByteArray ownLsbProgram0 = bytes({0xB9, 32, 0, 0, 0xC9, 0});
    struct Case {
        const char* what;
        int code;
        bool xg, autoProg;
        QByteArray later;
        int msb;  // -1: switched off
        int lsb, program;
    } const cases[] = {
        {"Pa4X after an XG System On", 82, true, true, ownBoth, 127, 0, 72},
        {"Pa4X", 82, false, true, ownBoth, 120, 0, 72},
        {"Pa60/Pa80, own bank: list I", 36, false, true, ownBoth, 120, 0, 0},
        {"Pa60/Pa80, own LSB only", 36, false, true, ownLsb, -1, 0, 0},
        {"GEM, own LSB only: the kit program for the bank the first one sent", 13, false, true, ownLsbProgram0, -1, 0, 88},
        {"Genos, own LSB only", 87, false, true, ownLsb, 127, 0, 72},
        {"Genos, Check program changes off", 87, false, false, ownBoth, 0, 0, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        TMidiRouting main;
        main.InstrumValue = uint8_t(c.code);
        f.ctx.Routes = {main};
        f.ctx.Settings.AutoProgChange = c.autoProg;
        const OpenSongResult r = OpenMidiFile(f.write("A.mid", song(c.xg, c.later, 72)), false, f.ctx);
        ASSERT_TRUE(r.Loaded) << r.Message.toStdString();
        std::vector<PtrMidiEvent> programs;
        PtrMidiEvent msb = nullptr, lsb = nullptr;
        for (PtrMidiEvent e = f.song.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent) {
            // a switched-off bank select keeps its status byte in Meta
            const uint8_t status = e->DLength ? e->Command : (e->Meta.size() == 1 ? uint8_t(e->Meta[0]) : 0);
            if (status == 0xB9 && e->Value[0] == 0) msb = e;
            if (status == 0xB9 && e->Value[0] == 32) lsb = e;
            if (e->Command == 0xC9 && e->DLength == 2) {
                programs.push_back(e);
                if (programs.size() == 2) break;
            }
        }
        ASSERT_EQ(programs.size(), 2u);
        ASSERT_NE(msb, nullptr);
        ASSERT_NE(lsb, nullptr);
        EXPECT_EQ(programs[1]->Position, 1728);
        EXPECT_EQ(msb->DLength ? int(msb->Value[1]) : -1, c.msb);
        EXPECT_EQ(lsb->DLength ? int(lsb->Value[1]) : -1, c.lsb);
        EXPECT_EQ(programs[1]->Value[0], c.program);
        // the strip shows the first program change
        EXPECT_EQ(f.song.MidiData[9].PatchEvent, programs[0]);
    }
}
