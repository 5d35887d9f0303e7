// `smftool sounds`: a browser's pages, and a choice made on a file with the
// browser's own handlers and saved.
#include "SoundsTestUtil.h"

#include "../../tools/smftool/cmd_sounds.cpp"

#include "core/MidiFileReader.h"

#include <QDir>
#include <QtEndian>
#include <QTemporaryDir>

namespace {

// The first corpus song to read, and fresh data and settings folders with
// the file to write.
struct SmftoolSoundsFiles {
    QTemporaryDir dir;
    QString in, out;
    SmftoolSoundsFiles()
    {
        qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
        qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
        in = soundtest::corpusSongs().value(0);
        out = dir.path() + "/out.mid";
    }
};

}  // namespace

TEST(SmftoolSounds, ChooseWritesTheStripsBankAndProgram)
{
    const SmftoolSoundsFiles files;
    ASSERT_FALSE(files.in.isEmpty()) << "the openttd-openmsx package is missing";
    const QString in = files.in, out = files.out;
    // XG: program 0, second variation (MSB 0, LSB 1) on the strip of channel 3.
    ASSERT_EQ(smftoolSounds({"choose", in, out, "--model", "19", "--strip", "3", "--program", "0", "--variation",
                             "1"}),
              0);
    const vlx::Song song = soundtest::readSongFile(out);
    const soundtest::FirstSound f = soundtest::firstSound(song, 2);
    EXPECT_EQ(f.Msb, 0);
    EXPECT_EQ(f.Lsb, 1);
    EXPECT_EQ(f.Program, 0);

    // Refusals: a program outside 0..127, a code without a GM-ordered browser, a strip without a program.
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "19", "--strip", "3", "--program", "128"}), 2);
    EXPECT_EQ(smftoolSounds({"pages", "106"}), 1);
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "19", "--strip", "17", "--program", "1"}), 2);
}

// A kit chosen for the drum strip of every corpus song, confirmed and
// saved: the bank selects the loader supplied switched off are played again
// and the file holds them.
TEST(SmftoolSounds, KitOnTheDrumStripOfEveryCorpusSongIsSaved)
{
    const SmftoolSoundsFiles files;
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    int saved = 0;
    for (const QString& in : songs) {
        for (const char* model : {"14", "19", "16"}) {
            SCOPED_TRACE(in.toStdString() + " model " + model);
            const int rc = smftoolSounds({"choose", in, files.out, "--model", model, "--strip", "10", "--kit", "1"});
            if (rc == 1 && !QFileInfo::exists(files.out)) continue;  // no program change on channel 10
            ASSERT_EQ(rc, 0);
            const vlx::Song song = soundtest::readSongFile(files.out);
            const soundtest::FirstSound f = soundtest::firstSound(song, 9);
            EXPECT_EQ(f.Msb, QByteArray(model) == "19" ? 127 : 120);
            EXPECT_EQ(f.Lsb, 0);
            QFile::remove(files.out);
            ++saved;
        }
    }
    EXPECT_GT(saved, 0);
}

TEST(SmftoolSounds, PagesListTheMembersBanks)
{
    QStringList messages;
    QTemporaryDir dir;
    auto set = vlx::GmOrderedSet::create(*vlx::gmOrderedDesc(14), soundtest::sourceData(), dir.path() + "/", false,
                                         messages);
    const QString pages = smftoolSoundPages(*set);
    EXPECT_TRUE(pages.startsWith(" Korg Pa1Xpro (code 14, TPa1XPatches)\ncategory 0 Piano\n  program 0 "));
    EXPECT_TRUE(pages.contains("\nuser bank\n  row 0 "));
    EXPECT_TRUE(pages.contains("\nexpansion bank 2\n  row 0 A Program 0\n"));
    EXPECT_TRUE(pages.endsWith("\n  row 255 B Program 127\n"));
    EXPECT_FALSE(pages.contains("SR-G01 card"));
}

namespace {

// Every active System Exclusive body (after F0) of a saved file.
QList<QByteArray> sysexBodies(const vlx::Song& song)
{
    QList<QByteArray> out;
    for (const vlx::TMyTrack& t : song.MidiTrack)
        for (vlx::PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
            if (e->isSysex() && e->isActive()) out << e->Meta;
    return out;
}

}  // namespace

TEST(SmftoolSounds, InsertPatchAndDelaySlidersOnAFile)
{
    QTemporaryDir dir;
    qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
    qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
    const QString later = dir.path() + "/later.mid";
    soundtest::writeFile(later, soundtest::laterStripSong());
    const QString out = dir.path() + "/out.mid";

    // Channel 3 has no program change: program 0 at 308; on General MIDI the
    // bank selects at 304 and 306 stay switched off, on the Pa4X they select
    // its General MIDI bank 121/0.
    const struct {
        const char* model;
        int msb, lsb;
    } models[] = {{"0", -1, -1}, {"82", 121, 0}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.model);
        ASSERT_EQ(smftoolSounds({"insert-patch", later, out, "--strip", "3", "--model", m.model}), 0);
        const vlx::Song song = soundtest::readSongFile(out);
        const soundtest::FirstSound f = soundtest::firstSound(song, 2);
        EXPECT_EQ(f.Program, 0);
        EXPECT_EQ(f.Msb, m.msb);
        EXPECT_EQ(f.Lsb, m.lsb);
        EXPECT_EQ(f.Tick, 308);
    }
    // A strip that has one, a strip out of range.
    EXPECT_EQ(smftoolSounds({"insert-patch", out, out, "--strip", "3"}), 1);
    EXPECT_EQ(smftoolSounds({"insert-patch", later, out, "--strip", "0"}), 2);

    const QString in = QStringLiteral("/usr/share/games/openttd/baseset/openmsx/train_filled_with_cash.mid");
    ASSERT_TRUE(QFileInfo::exists(in)) << "the openttd-openmsx package is missing";

    // A Sound Canvas song: the delay time slider at 115 leaves its message in the file.
    ASSERT_EQ(smftoolSounds({"delay", in, out, "--model", "1", "--time", "115"}), 0);
    vlx::Song gs;
    vlx::DecodeOptions opt;
    vlx::DecodeState st2;
    ASSERT_TRUE(vlx::ReadMidiFile(out, gs, opt, st2, nullptr));
    EXPECT_TRUE(sysexBodies(gs).contains(QByteArray::fromHex("41104212400152737AF7")))
        << "the delay time message";
    // No delay message for the General MIDI set; both sliders at once is refused.
    EXPECT_EQ(smftoolSounds({"delay", in, out, "--model", "0", "--time", "80"}), 1);
    EXPECT_EQ(smftoolSounds({"delay", in, out, "--model", "1", "--time", "80", "--feedback", "80"}), 2);
}

namespace {

// The body of each track chunk of a saved file without its end of track
// (whose tick is the song's end), the last event before it a channel message.
QList<QByteArray> trackBodies(const QByteArray& file)
{
    QList<QByteArray> out;
    for (int at = 14; at + 8 <= file.size();) {
        const int length = int(qFromBigEndian<quint32>(file.constData() + at + 4));
        QByteArray body = file.mid(at + 8, length);
        at += 8 + length;
        if (!body.endsWith(QByteArray::fromHex("ff2f00"))) return {};
        body.chop(3);
        // The end's delta: its last byte, then its continuation bytes (the
        // event before it is a channel message, whose data bytes are below 0x80).
        body.chop(1);
        while (!body.isEmpty() && (uint8_t(body.back()) & 0x80) != 0) body.chop(1);
        out << body;
    }
    return out;
}

}  // namespace

// A strip whose notes start at tick 0 gets the inserted program ahead of its
// first note, behind the reset and its volume; a strip whose first note comes
// after the insertion's ticks keeps those ticks. The model's bank repair
// follows, as in the sound window: General MIDI keeps no bank selects, the
// Pa4X gets its General MIDI bank 121/0. The saved tracks as built by hand
// (the load puts the model's reset at the start of the first track and each
// track's own set-up behind it).
TEST(SmftoolSounds, InsertPatchGoesAheadOfAFirstNoteAtTheStart)
{
    using namespace testutil;
    QTemporaryDir dir;
    qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
    qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
    // Channel 1: volume 100 and notes from tick 0; channel 2: volume 90 and
    // its first note at tick 960. Neither has a program change.
    const QString in = dir.path() + "/in.mid";
    soundtest::writeFile(in, header(1, 3, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot(1920)) +
                                 chunk(ev(0, {0xB0, 7, 100}) + ev(0, {0x90, 60, 90}) + ev(480, {0x80, 60, 0}) +
                                       ev(0, {0x90, 62, 90}) + ev(480, {0x80, 62, 0}) + eot(960)) +
                                 chunk(ev(0, {0xB1, 7, 90}) + ev(960, {0x91, 64, 90}) + ev(480, {0x81, 64, 0}) +
                                       eot(480)));
    const QByteArray port = ev(0, {0xFF, 0x21, 0x01, 0x00});
    const QByteArray gmReset = ev(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
    const QByteArray gm2Reset = ev(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x03, 0xF7});
    const QByteArray volume1 = ev(0, {0xB0, 7, 100});
    const QByteArray one = ev(0, {0x90, 60, 90}) + ev(480, {0x80, 60, 0}) + ev(0, {0x90, 62, 90}) +
                           ev(480, {0x80, 62, 0});
    const QByteArray volume2 = port + ev(1, {0xB1, 7, 90});
    const QByteArray two = ev(959, {0x91, 64, 90}) + ev(480, {0x81, 64, 0});
    // Strip 2's first note 960 - 304 ticks after the program.
    const QByteArray twoAfter304 = ev(656, {0x91, 64, 90}) + ev(480, {0x81, 64, 0});
    struct Case {
        const char* model;
        const char* strip;
        QByteArray track1, track2;
    };
    const Case cases[] = {
        {"0", "1", port + gmReset + volume1 + ev(0, {0xC0, 0}) + one, volume2 + two},
        // Strip 2: 300 + 4 at tick 304, its volume at tick 1 behind the reset.
        {"0", "2", port + gmReset + volume1 + one, volume2 + ev(303, {0xC1, 0}) + twoAfter304},
        {"82", "1",
         port + gm2Reset + volume1 + ev(0, {0xB0, 0, 121}) + ev(0, {0xB0, 32, 0}) + ev(0, {0xC0, 0}) + one,
         volume2 + two},
        {"82", "2", port + gm2Reset + volume1 + one,
         volume2 + ev(299, {0xB1, 0, 121}) + ev(2, {0xB1, 32, 0}) + ev(2, {0xC1, 0}) + twoAfter304},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("model %1, strip %2").arg(c.model, c.strip).toStdString());
        const QString out = dir.path() + "/out" + c.model + "_" + c.strip + ".mid";
        ASSERT_EQ(smftoolSounds({"insert-patch", in, out, "--strip", c.strip, "--model", c.model}), 0);
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> tracks = trackBodies(f.readAll());
        ASSERT_EQ(tracks.size(), 3);
        EXPECT_EQ(tracks[1].toHex(' ').toStdString(), c.track1.toHex(' ').toStdString());
        EXPECT_EQ(tracks[2].toHex(' ').toStdString(), c.track2.toHex(' ').toStdString());
    }
}

// The auto-revoicer's replacement on a file: a rule turns a strip's sound
// into one on another bank, and the new bank select is saved even where the
// load had put in a silent one.
TEST(SmftoolSounds, RevoiceReplacesTheRulesSourceSound)
{
    const SmftoolSoundsFiles files;
    ASSERT_FALSE(files.in.isEmpty()) << "the openttd-openmsx package is missing";
    const QString in = files.in, out = files.out;
    HeadlessSong t(19);
    ASSERT_TRUE(t.open(in));
    int strip = -1;
    for (int s = 0; s < 16 && strip < 0; ++s) {
        const vlx::TMidiChannelData& d = t.song.MidiData[size_t(s)];
        if (d.Active && d.DrumPart == 0 && d.PatchEvent && d.CtrlArray[0].CtrlEvent && d.CtrlArray[32].CtrlEvent &&
            d.CtrlArray[32].CtrlEvent->Value[1] != 5)
            strip = s;
    }
    ASSERT_GE(strip, 0);
    const vlx::TMidiChannelData& d = t.song.MidiData[size_t(strip)];
    const int msb = d.CtrlArray[0].CtrlEvent->Value[1], lsb = d.CtrlArray[32].CtrlEvent->Value[1];
    const int program = d.PatchEvent->Value[0];
    const int to = (program + 3) % 128;
    const QString rule = QStringLiteral("%1/%2/%3=%1/5/%4").arg(msb).arg(lsb).arg(program).arg(to);
    ASSERT_EQ(smftoolSounds({"revoice", in, out, "--model", "19", "--rule", "1/2/3=4/5/6", "--rule", rule}), 0);
    const vlx::Song song = soundtest::readSongFile(out);
    const soundtest::FirstSound f = soundtest::firstSound(song, strip);
    EXPECT_EQ(f.Program, to);
    EXPECT_EQ(f.Msb, msb);
    EXPECT_EQ(f.Lsb, 5);

    // Refusals: no rule, a rule without its new sound, a number outside 0..127.
    const QStringList bad[] = {{"revoice", in, out, "--model", "19"},
                               {"revoice", in, out, "--model", "19", "--rule", "0/0/1"},
                               {"revoice", in, out, "--model", "19", "--rule", "0/0/1=0/0/128"}};
    for (const QStringList& a : bad) EXPECT_EQ(smftoolSounds(a), 2) << a.join(' ').toStdString();
}
