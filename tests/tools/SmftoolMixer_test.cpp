// `smftool mixer`: one mixer edit on a small song, the saved file compared
// with the bytes the edit must give, written out by hand.
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace testutil;

// A tempo track and a piano on channel 1: program 0, volume 100, panorama 30,
// then notes 60 (velocity 40) at tick 480 and 62 (velocity 100) at tick 720.
QByteArray mixerPianoSong()
{
    const QByteArray t1 = ev(0, {0xC0, 0}) + ev(0, {0xB0, 7, 100}) + ev(0, {0xB0, 10, 30}) + ev(480, {0x90, 60, 40}) +
                          ev(240, {0x80, 60, 0}) + ev(0, {0x90, 62, 100}) + ev(240, {0x80, 62, 0}) + eot();
    return header(1, 2, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(t1);
}

// What the song looks like saved on the General MIDI output: each track
// starts with its port, the GM System On goes in at tick 2, the piano's
// set-up one tick behind it, and the song ends at tick 999. The arguments
// are the values the edits change.
struct MixerPiano {
    int volume = 100, pan = 30;
    int key1 = 60, vel1 = 40, key2 = 62, vel2 = 100;
};
QByteArray mixerPort() { return meta(0, 0x21, bytes({0})); }
QByteArray mixerTempoTrack() { return chunk(mixerPort() + meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(999)); }
QByteArray mixerPianoTrack(const MixerPiano& p)
{
    return chunk(mixerPort() + sysex(2, hexText("7E7F0901F7")) + ev(1, {0xC0, 0}) + ev(0, {0xB0, 7, p.volume}) +
                 ev(0, {0xB0, 10, p.pan}) + ev(477, {0x90, p.key1, p.vel1}) + ev(240, {0x80, p.key1, 0}) +
                 ev(0, {0x90, p.key2, p.vel2}) + ev(240, {0x80, p.key2, 0}) + eot(39));
}
QByteArray mixerSavedPiano(const MixerPiano& p) { return header(1, 2, 480) + mixerTempoTrack() + mixerPianoTrack(p); }

// The track a strip not in use gets for channel `ch` (0-based): its port,
// the controller reset, program 0, volume 100, panorama centre, expression
// 127, reverb 40, chorus 0, controller 94 0, modulation 0, pitch bend centre,
// controllers 71 to 74 at 64, and the song's end. Its bank select 0/0 the
// sound converter switches off on the General MIDI output, as for any
// strip the patch-name display names.
QByteArray mixerNewTrack(int ch)
{
    const int cc = 0xB0 + ch;
    return chunk(mixerPort() + ev(250, {cc, 121, 0}) + ev(10, {0xC0 + ch, 0}) +
                 ev(40, {cc, 7, 100}) + ev(10, {cc, 10, 64}) + ev(10, {cc, 11, 127}) + ev(10, {cc, 91, 40}) +
                 ev(10, {cc, 93, 0}) + ev(10, {cc, 94, 0}) + ev(10, {cc, 1, 0}) + ev(10, {0xE0 + ch, 0, 64}) +
                 ev(10, {cc, 71, 64}) + ev(10, {cc, 72, 64}) + ev(10, {cc, 73, 64}) + ev(10, {cc, 74, 64}) +
                 eot(999 - 410));
}

}  // namespace

TEST(SmftoolMixer, EachEditSavesTheSongItMakes)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.mid");
    ASSERT_TRUE(writeFileBytes(in, mixerPianoSong()));
    auto with = [](auto change) {
        MixerPiano p;
        change(p);
        return mixerSavedPiano(p);
    };
    const struct {
        QStringList edit;
        QByteArray want;
    } cases[] = {
        {{"1", "volume", "90"}, with([](MixerPiano& p) { p.volume = 90; })},
        {{"1", "controller", "10", "100"}, with([](MixerPiano& p) { p.pan = 100; })},
        // No reverb event of the song's own: the opening's switched-off
        // default is the one in effect, and is switched on; the channel's
        // first note (tick 480) comes before the default's own tick, so it
        // stands directly ahead of that note.
        {{"1", "controller", "91", "50"},
         header(1, 2, 480) + mixerTempoTrack() +
             chunk(mixerPort() + sysex(2, hexText("7E7F0901F7")) + ev(1, {0xC0, 0}) + ev(0, {0xB0, 7, 100}) +
                   ev(0, {0xB0, 10, 30}) + ev(477, {0xB0, 91, 50}) + ev(0, {0x90, 60, 40}) +
                   ev(240, {0x80, 60, 0}) + ev(0, {0x90, 62, 100}) + ev(240, {0x80, 62, 0}) + eot(39))},
        {{"1", "overview", "10", "0"}, with([](MixerPiano& p) { p.pan = 0; })},
        {{"1", "octave", "up"}, with([](MixerPiano& p) { p.key1 = 72, p.key2 = 74; })},
        {{"1", "octave", "down"}, with([](MixerPiano& p) { p.key1 = 48, p.key2 = 50; })},
        // Added as the notes are written, never below velocity 1.
        {{"1", "velocity-offset", "-50"}, with([](MixerPiano& p) { p.vel1 = 1, p.vel2 = 50; })},
        {{"1", "velocity-offset", "27"}, with([](MixerPiano& p) { p.vel1 = 67, p.vel2 = 127; })},
        {{"1", "velocity-range", "60", "90"}, with([](MixerPiano& p) { p.vel1 = 60, p.vel2 = 90; })},
        {{"song", "transpose", "-2"}, with([](MixerPiano& p) { p.key1 = 58, p.key2 = 60; })},
        // Channel 1 keeps up to 6 semitones up in mode 1 and 3 in mode 2;
        // beyond, the share folds down an octave.
        {{"song", "transpose", "5"}, with([](MixerPiano& p) { p.key1 = 65, p.key2 = 67; })},
        {{"song", "transpose", "7"}, with([](MixerPiano& p) { p.key1 = 55, p.key2 = 57; })},
        // Mode 2: down 5 lies beyond 3 and folds back up.
        {{"song", "transpose", "7", "2"}, with([](MixerPiano& p) { p.key1 = 67, p.key2 = 69; })},
        {{"song", "master", "10"}, with([](MixerPiano& p) { p.volume = 110; })},
        {{"song", "master", "-32"}, with([](MixerPiano& p) { p.volume = 68; })},
        {{"2", "add-track"}, header(1, 3, 480) + mixerTempoTrack() + mixerPianoTrack({}) + mixerNewTrack(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit.join(' ').toStdString());
        const QString out = dir.filePath("out.mid");
        QFile::remove(out);
        const ToolRun r = runSmftool(QStringList{"mixer", in, out} + c.edit);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(readFileBytes(out).toHex().toStdString(), c.want.toHex().toStdString());
    }
}

// What the mixer does not do ends the command with its message, and no file is written.
TEST(SmftoolMixer, RefusalsWriteNothing)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.mid");
    // Channel 1 as above, and a drum part on channel 10.
    const QByteArray drums = ev(0, {0xC9, 0}) + ev(0, {0x99, 36, 100}) + ev(240, {0x89, 36, 0}) + eot();
    QByteArray song = mixerPianoSong() + chunk(drums);
    song[11] = 3;  // three tracks
    ASSERT_TRUE(writeFileBytes(in, song));
    const struct {
        QString file;
        QStringList edit;
        int code;
        const char* message;
    } cases[] = {
        {in, {"3", "volume", "90"}, 1, "smftool: strip 3 is not in use"},
        {in, {"3", "controller", "10", "0"}, 1, "smftool: strip 3 is not in use"},
        {in, {"3", "octave", "up"}, 1, "smftool: strip 3 is not in use"},
        {in, {"10", "velocity-range", "20", "30"}, 1,
         "smftool: strip 10 is a drum part: the velocity editor does not open on it"},
        {in, {"1", "add-track"}, 1, "The midi channel is already available"},
        {in, {"--german", "1", "add-track"}, 1, "Dieser Midikanal ist bereits vorhanden ..."},
        // Values the controls do not offer.
        {in, {"1", "controller", "7", "90"}, 2, nullptr},
        {in, {"1", "volume", "128"}, 2, nullptr},
        {in, {"1", "velocity-range", "90", "60"}, 2, nullptr},
        {in, {"1", "velocity-offset", "128"}, 2, nullptr},
        {in, {"song", "transpose", "10"}, 2, nullptr},
        {in, {"song", "master", "33"}, 2, nullptr},
        {in, {"17", "volume", "90"}, 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit.join(' ').toStdString());
        const QString out = dir.filePath("out.mid");
        QFile::remove(out);
        const ToolRun r = runSmftool(QStringList{"mixer", c.file, out} + c.edit);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        if (c.message) EXPECT_EQ(r.err.trimmed(), QString::fromUtf8(c.message));
        EXPECT_FALSE(QFile::exists(out));
    }
}
