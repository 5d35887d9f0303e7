/*
 * Runs the WAV and MP3 exports on a small fixture song and compares the bytes, messages and files
 * they leave on disk. The fixture supplies the song and strip routing, while a fake bank stands in
 * for the instruments and counts how often a render was begun, fed and ended. WAV output is
 * checked straight from its header and samples. MP3 output goes through a separate encoder
 * process, either the installed lame or a small shell script written by the test to fail, stall or
 * succeed on purpose. Each test works in its own temporary directory, so a listing of that
 * directory shows leftovers.
 */
#include "support/TestUtil.h"
#include "playback/export/AudioExport.h"

#include "ExportTestUtil.h"
#include "FakeBank.h"
#include "RenderFixture.h"
#include "playback/export/Id3v2.h"
#include "playback/export/LyricsCipher.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vlx;
using namespace exporttest;

namespace {

using testutil::le32At;

// Times are in milliseconds and a "\r" entry is a line break, written out as ***_NL_***. The set
// covers both ways a syllable can end: "Hel" runs on into "lo " and is exported as "Hel-", while
// "world" stands before a break and gets no hyphen. There are five entries, which is the count the
// callers pass along with the pointer.
AHyphens lyricSyllables() { return syllables({{0, "Hel"}, {300, "lo "}, {600, "\r"}, {800, "world"}, {900, "\r"}}); }

// The frames `lame --decode` gives back for an MP3 file; -1 when it fails.
int64_t decodedFrames(const QString& mp3, const QString& wav)
{
    QProcess p;
    // The arguments go as a list, without a shell, so paths with spaces need no quoting. A lame
    // that cannot be started also ends in -1, because the wait then returns false.
    p.start(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("--decode"), mp3, wav});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return -1;
    const QByteArray b = readAll(wav);
    if (b.size() < 44) return -1;
    const int channels = uint8_t(b[22]);
    // Bytes 40 to 43 hold the size of the audio data and byte 22 the channel count. Samples are
    // taken as 16 bits, so a stereo file with 400 data bytes has 400 / (2 * 2) = 100 frames.
    return int64_t(le32At(b, 40)) / (2 * channels);
}

// A stand-in encoder: a shell script the export starts in place of lame.
bool writeScript(const QString& path, const QByteArray& text)
{
    // The execute bit is needed because the export starts the script as a program. The permissions
    // are set only after the text was written.
    return writeAll(path, text) && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

TEST(AudioExport, WavSizesFollowTheSongLength)
{
    QTemporaryDir dir;
    RenderFixture f;
    struct Case { int idx; bool mono; int32_t start; uint32_t dataBytes; int header; };
    // A frame takes 2 bytes for each 16-bit channel and 4 for each float channel. So 705780 / 4,
    // 352890 / 2 and 1411560 / 8 all come to 176445 frames: the format changes the size, never the
    // length. Starting at 2000 leaves 352980 / 4 = 88245 frames. A start of 5000 lies behind the
    // song's end and gives a header with no audio, which still counts as Done. Index 3 is the
    // float format with the longer header of 46 bytes.
    const Case cases[] = {
        {1, false, 0, 705780, 44}, {0, true, 0, 352890, 44}, {2, false, 2000, 352980, 44},
        {3, false, 0, 1411560, 46}, {3, true, 5000, 0, 46}, {1, false, 5000, 0, 44},
    };
    for (const Case& c : cases) {
        FakeBank bank;
        const QString path = dir.filePath("s.wav");
        const ExportResult r = ExportWav(f.sources(), bank, {path, c.start, c.idx, c.mono, 7}, {}, false);
        EXPECT_EQ(r.status, ExportResult::Done) << c.idx;
        EXPECT_TRUE(r.Messages.isEmpty());
        const QByteArray b = readAll(path);
        ASSERT_EQ(b.size(), c.header + int(c.dataBytes)) << c.idx << c.mono << c.start;
        // The size at byte 4 leaves out the first 8 bytes of the file. The data size is the last
        // field of the header, at 40 or 42 depending on the header's length.
        EXPECT_EQ(le32At(b, 4), uint32_t(b.size() - 8));
        EXPECT_EQ(le32At(b, c.header - 4), c.dataBytes);
        EXPECT_EQ(uint8_t(b[22]), c.mono ? 1 : 2);
        // Begin and end must pair up even in the cases without any audio.
        EXPECT_EQ(bank.begins, 1);
        EXPECT_EQ(bank.ends, 1);
    }
}

TEST(AudioExport, WavSamplesAndTimingFile)
{
    QTemporaryDir dir;
    RenderFixture f;
    // Length 0 does not mean an empty file: frame 3000 is read below, so the export has to run on
    // past that point.
    f.songLength = 0;
    FakeBank bank;
    bank.scale = 1.0f / 32768;  // frame n: n at 16 bits
    AHyphens h = lyricSyllables();
    const QString path = dir.filePath("s.wav");
    const ExportResult r = ExportWav(f.sources(), bank, {path, 0, 1, false, 0}, {&h, 5, 0, {}}, false);
    ASSERT_EQ(r.status, ExportResult::Done);
    const QByteArray b = readAll(path);
    ASSERT_EQ(b.size(), 44 + RenderFrameCount(0, 0) * 4);
    for (int frame : {0, 1, 44, 45, 3000}) {
        // Both bytes pass through uint8_t first, since a low byte of 0x80 or more would otherwise
        // be sign-extended and spoil the high byte.
        const int16_t l = int16_t(uint8_t(b[44 + 4 * frame]) | uint8_t(b[45 + 4 * frame]) << 8);
        const int16_t rr = int16_t(uint8_t(b[46 + 4 * frame]) | uint8_t(b[47 + 4 * frame]) << 8);
        EXPECT_EQ(l, frame);
        // The fake bank's right channel is the left one times -0.5. Halves round to the even
        // number: frame 45 gives -22.5 and is expected as -22, frame 1 gives -0.5 and is expected
        // as 0.
        EXPECT_EQ(rr, int16_t(std::nearbyint(-frame * 0.5)));
    }
    // The timing file lies beside the WAV under the same base name, with CRLF line ends. Here the
    // first syllable keeps its time of 00:00.000.
    EXPECT_EQ(readAll(dir.filePath("s.oke")),
              QByteArray("00:00.000 Hel-\r\n00:00.300 lo \r\n00:00.600 ***_NL_***\r\n00:00.800 world\r\n00:00.900 ***_NL_***\r\n"));
}

TEST(AudioExport, WavFailuresAndCancel)
{
    QTemporaryDir dir;
    RenderFixture f;
    AHyphens h = lyricSyllables();
    {
        FakeBank bank;
        const QString path = dir.filePath("missing/s.wav");
        const ExportResult r = ExportWav(f.sources(), bank, {path, 0, 1, false, 0}, {&h, 5, 0, {}}, false);
        EXPECT_EQ(r.status, ExportResult::Failed);
        // An ASSERT, because the next line indexes the list and must not run on an empty one.
        ASSERT_EQ(r.Messages.size(), 2);  // the file, then the timing file
        EXPECT_EQ(r.Messages[0], "The file " + path + " can not be used. Please enter another file name to save to.");
        EXPECT_EQ(bank.ends, 1);
    }
    {
        FakeBank bank;
        const QString path = dir.filePath("old.wav");
        ASSERT_TRUE(writeAll(path, "old"));
        // The progress callback returns false from step 1000 on, which cancels in the middle of
        // the render. The old file must survive with its content, and neither a partial WAV nor s
        // timing file may remain.
        const ExportResult r = ExportWav(f.sources(), bank, {path, 0, 3, false, 0}, {&h, 5, 0, {}}, true,
                                         [](int32_t step, int32_t) { return step < 1000; });
        EXPECT_EQ(r.status, ExportResult::Cancelled);
        EXPECT_TRUE(r.Messages.isEmpty());
        EXPECT_EQ(readAll(path), QByteArray("old"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.wav"});
        EXPECT_EQ(bank.ends, 1);
    }
}

// Only strips on VST instruments are heard: with every strip on a MIDI port
// an export is refused with its reason, writes no file (an existing one stays)
// and does not start the instruments' render.
TEST(AudioExport, NoStripOnAnInstrumentIsRefused)
{
    QTemporaryDir dir;
    RenderFixture f;
    f.at(1, 0, 0x90, 60, 100);
    f.at(1, 500, 0x80, 60, 0);
    // Index 0 routes a strip to a MIDI port. Further down, index 1 puts the first strip on an
    // instrument, and that one change turns the refusal into a finished export.
    for (int s = 0; s < 17; ++s) (*f.realtime)[size_t(s)].MidiOutIndex = 0;
    ASSERT_TRUE(writeAll(dir.filePath("old.wav"), "old"));
    for (const bool german : {false, true}) {
        for (const bool mp3 : {false, true}) {
            SCOPED_TRACE(mp3 ? "mp3" : "wav");
            FakeBank bank;
            const QString fresh = dir.filePath(mp3 ? "s.mp3" : "s.wav");
            const QString old = dir.filePath("old.wav");
            // One bank serves both paths, so the zero counts below hold for the new file and the
            // existing one together.
            for (const QString& path : {fresh, old}) {
                const ExportResult r =
                    mp3 ? ExportMp3(f.sources(), bank, {path, 0, 3, false, false, {}}, {}, german)
                        : ExportWav(f.sources(), bank, {path, 0, 1, false, 0}, {}, german);
                EXPECT_EQ(r.status, ExportResult::Failed);
                EXPECT_EQ(r.Messages, QStringList{NoInstrumentToExportText(german)});
                EXPECT_EQ(r.FramesWritten, 0);
            }
            EXPECT_FALSE(QFileInfo::exists(fresh));
            EXPECT_EQ(readAll(old), QByteArray("old"));
            EXPECT_TRUE(bank.sent.empty());
            EXPECT_EQ(bank.renders, 0);
        }
    }
    EXPECT_TRUE(NoInstrumentToExportText(false).startsWith("No MIDI channel plays through a VST instrument"));
    EXPECT_TRUE(NoInstrumentToExportText(true).startsWith("Kein MIDI-Kanal spielt über ein VST-Instrument"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.wav"});

    // One strip on an instrument is enough: the file has the song's length and holds sound.
    (*f.realtime)[0].MidiOutIndex = 1;
    FakeBank bank;
    const QString path = dir.filePath("s.wav");
    const ExportResult r = ExportWav(f.sources(), bank, {path, 0, 1, false, 0}, {}, false);
    EXPECT_EQ(r.status, ExportResult::Done);
    EXPECT_EQ(r.FramesWritten, RenderFrameCount(f.songLength, 0));
    EXPECT_EQ(readAll(path).size(), 44 + 4 * RenderFrameCount(f.songLength, 0));
    EXPECT_FALSE(bank.sent.empty());
}

TEST(AudioExport, LameArgumentsAndBitrates)
{
    // The bitrate index picks the number after -b, and the two flags together add -a and -q 1. The
    // lone "-" makes lame read from standard input, and the output path comes last, as one
    // argument even with a space in it.
    EXPECT_EQ(LameArguments(5, true, true, "/a b/s.mp3"),
              (QStringList{"-b", "320", "--bitwidth", "24", "--cbr", "-a", "-q", "1", "-", "/a b/s.mp3"}));
    EXPECT_EQ(LameArguments(1, false, false, "x.mp3"), (QStringList{"-b", "128", "--bitwidth", "24", "--cbr", "-", "x.mp3"}));
    // Index 3 is 192 itself; 0, 6 and -1 lie outside the table's 1 to 5 and fall back to the same
    // rate.
    for (int i : {0, 6, -1, 3}) EXPECT_EQ(Mp3Bitrate(i), 192) << i;
    EXPECT_EQ(Mp3Bitrate(2), 160);
    EXPECT_EQ(Mp3Bitrate(4), 256);
    const QByteArray h = EncoderWaveHeader(1);
    EXPECT_EQ(h.size(), 46);
    // The header goes into a pipe ahead of the audio, so both size fields carry the largest 32-bit
    // value instead of a real length.
    EXPECT_EQ(le32At(h, 4), 0xFFFFFFFFu);
    EXPECT_EQ(le32At(h, 42), 0xFFFFFFFFu);
    EXPECT_EQ(uint8_t(h[20]), 3);  // float samples
}

TEST(AudioExport, Mp3ThroughTheEncoderWithLyricTags)
{
    if (QStandardPaths::findExecutable("lame").isEmpty()) GTEST_SKIP() << "lame is not installed";
    QTemporaryDir dir;
    RenderFixture f;
    f.songLength = 2000;
    FakeBank bank;
    AHyphens h = lyricSyllables();
    const QString path = dir.filePath("s.mp3");
    ASSERT_TRUE(writeAll(path, "old"));
    const ExportResult r = ExportMp3(f.sources(), bank, {path, 0, 1, false, false, {}}, {&h, 5, 0, "KEY"}, false);
    ASSERT_EQ(r.status, ExportResult::Done) << r.Messages.join("\n").toStdString();
    EXPECT_TRUE(r.Messages.isEmpty());
    // Hidden files are listed too, so a temporary file with a leading dot would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"s.mp3"});

    TID3v2 tag;
    ASSERT_TRUE(tag.ReadFromFile(path));
    // The payload is read back with the key given to the export. Unlike in the timing file, the
    // syllable at 0 appears as 00:00.001.
    EXPECT_EQ(ReadLyricsPayload(tag.Lyrics(), "KEY"),
              (QList<QByteArray>{"00:00.001 Hel-", "00:00.300 lo ", "00:00.600 ***_NL_***", "00:00.800 world", "00:00.900 ***_NL_***"}));
    // One MP3 frame (1152 samples) either way.
    const int64_t frames = decodedFrames(path, dir.filePath("d.wav"));
    EXPECT_NEAR(double(frames), double(RenderFrameCount(2000, 0)), 1152.0);

    // Three syllables are too few for lyric tags; four get them.
    for (int count : {3, 4}) {
        // Only the count passed changes, the list still holds five syllables. Each export replaces
        // the file from the round before, and reading a file without a tag succeeds with Exists()
        // false, so the same tag object can be used again.
        FakeBank again;
        ASSERT_EQ(ExportMp3(f.sources(), again, {path, 0, 1, false, true, {}}, {&h, count, 0, "KEY"}, false).status,
                  ExportResult::Done);
        ASSERT_TRUE(tag.ReadFromFile(path));
        EXPECT_EQ(tag.Exists(), count == 4) << count;
    }
}

TEST(AudioExport, Mp3EncoderFailures)
{
    QTemporaryDir dir;
    RenderFixture f;
    const QString path = dir.filePath("s.mp3");
    {
        FakeBank bank;
        const ExportResult r = ExportMp3(f.sources(), bank, {path, 0, 3, false, false, dir.filePath("no-lame")}, {}, false);
        EXPECT_EQ(r.status, ExportResult::Failed);
        ASSERT_EQ(r.Messages.size(), 1);
        EXPECT_TRUE(r.Messages[0].startsWith("Error starting mp3 export: ")) << r.Messages[0].toStdString();
        // The encoder is started before the first render call, so a missing program costs no
        // rendering, yet the bank is still ended once.
        EXPECT_EQ(bank.renders, 0);
        EXPECT_EQ(bank.ends, 1);
    }
    if (!QStandardPaths::findExecutable("lame").isEmpty()) {
        // Instruments that deliver short reads (43 of 44 mono frames at step 6): reported once, the file still made.
        FakeBank bank;
        // Every seventh render comes up short, first at step 6 counting from 0. Its 43 mono frames
        // of 4-byte floats are the 172 bytes in the message. Later short reads add no further
        // message.
        bank.shortEvery = 7;
        const ExportResult r = ExportMp3(f.sources(), bank, {path, 0, 3, false, true, {}}, {}, false);
        EXPECT_EQ(r.status, ExportResult::Done);
        EXPECT_EQ(r.Messages, QStringList{"Error exporting to MP3 - readed only 172 Bytes: "});
        // Removing the file proves that it was made, and keeps it out of the directory listings
        // further down.
        EXPECT_TRUE(QFile::remove(path));
    }
    {
        // An encoder that takes some audio and then gives up.
        const QString quitter = dir.filePath("quitter");
        ASSERT_TRUE(writeScript(quitter, "#!/bin/sh\nhead -c 100000 >/dev/null\necho 'gave up' >&2\nexit 3\n"));
        FakeBank bank;
        const ExportResult r = ExportMp3(f.sources(), bank, {path, 0, 3, false, false, quitter}, {}, true);
        EXPECT_EQ(r.status, ExportResult::Failed);
        ASSERT_FALSE(r.Messages.isEmpty());
        EXPECT_TRUE(r.Messages.last().startsWith("Fehler beim MP3 Export ")) << r.Messages.last().toStdString();
        // A full render takes 4001 calls. The script reads 100000 bytes, about 12500 stereo float
        // frames of 176445, so the export has to notice the closed pipe and stop before the end.
        EXPECT_LT(bank.renders, 4001);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"quitter"});
    }
    {
        // An encoder that takes everything, ends well and writes nothing has not made the file.
        const QString idle = dir.filePath("idle");
        ASSERT_TRUE(writeScript(idle, "#!/bin/sh\ncat >/dev/null\nexit 0\n"));
        FakeBank bank;
        const ExportResult r = ExportMp3(f.sources(), bank, {path, 0, 3, false, false, idle}, {}, false);
        // Exit code 0 alone is not success: the export also has to find MP3 data in the output.
        EXPECT_EQ(r.status, ExportResult::Failed);
        EXPECT_EQ(r.Messages, QStringList{"Error exporting MP3 (no MP3 data written)"});
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"idle", "quitter"}));
    }
}

// An MP3 export over an existing file: the file keeps its permissions, and
// a link to it stays a link with the new audio behind it.
TEST(AudioExport, Mp3ReplacesTheFileAndKeepsItsPermissionsAndLinks)
{
    QTemporaryDir dir;
    RenderFixture f;
    const QString writer = dir.filePath("writer");
    // Takes the stream, then writes its last argument (the output file).
    ASSERT_TRUE(writeScript(writer, "#!/bin/sh\nfor a; do out=$a; done\ncat >/dev/null\nprintf mp3data > \"$out\"\n"));
    const QString path = dir.filePath("song.mp3"), link = dir.filePath("link.mp3");
    ASSERT_TRUE(writeAll(path, "old"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::link(path, link));
    // Both rounds read the content through the real path, so the second shows that writing to the
    // link reached the file behind it. Putting "old" back after each round keeps the first result
    // from passing for the second.
    for (const QString& out : {path, link}) {
        FakeBank bank;
        const ExportResult r = ExportMp3(f.sources(), bank, {out, 0, 3, false, false, writer}, {}, false);
        ASSERT_EQ(r.status, ExportResult::Done) << r.Messages.join('|').toStdString();
        EXPECT_EQ(readAll(path), QByteArray("mp3data"));
        // Owner, group and others; the effective-user bits repeat the owner's.
        EXPECT_EQ(QFile::permissions(path) & 0x7077, QFile::ReadOwner | QFile::WriteOwner) << out.toStdString();
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        ASSERT_TRUE(writeAll(path, "old"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"link.mp3", "song.mp3", "writer"}));
}

TEST(AudioExport, CancelWorksWhileTheEncoderStalls)
{
    // Encoders that stop reading (the render waits to hand over audio) or
    // never end after their input closed (the render waits for the file).
    // The window's progress is asked while the render stands still; the
    // user's Cancel there ends the export at once, nothing left behind.
    QTemporaryDir dir;
    RenderFixture f;
    const QString path = dir.filePath("s.mp3");
    const char* scripts[] = {"#!/bin/sh\nexec sleep 600\n", "#!/bin/sh\ncat >/dev/null\nexec sleep 600\n"};
    // With exec the sleeping program takes the shell's place, so the process the export started is
    // the one that stalls. An export that waited for it to end would hang for ten minutes.
    for (const char* script : scripts) {
        const QString stall = dir.filePath("stall");
        ASSERT_TRUE(writeScript(stall, script));
        // A call that repeats the last step comes while the render stands still.
        int32_t seen = -1;
        bool askedWhileStalled = false;
        // Starting at -1, no real step matches on the first call. Steps that move on return true;
        // the first repeated one sets the flag and returns false, which is the Cancel.
        const ExportProgress cancelWhenStalled = [&](int32_t step, int32_t) {
            if (step == seen) askedWhileStalled = true;
            seen = step;
            return !askedWhileStalled;
        };
        FakeBank bank;
        const ExportResult r = ExportMp3(f.sources(), bank, {path, 0, 3, false, false, stall}, {}, false, cancelWhenStalled);
        EXPECT_TRUE(askedWhileStalled) << script;
        EXPECT_EQ(r.status, ExportResult::Cancelled) << script;
        // Ending the stalled encoder is part of the cancel and must not be reported as an encoder
        // error.
        EXPECT_TRUE(r.Messages.isEmpty()) << r.Messages.join('|').toStdString();
        EXPECT_EQ(bank.ends, 1);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"stall"}) << script;
    }
}
