// The export end to end through a real VST instrument (Kars from Debian's
// dpf-plugins-vst) on a song of the test corpus. Built once the build has
// the VST host.
#if __has_include("platform/vst/VstPlugin.h") && __has_include("platform/audio/AudioEngine.h")
#include "support/TestUtil.h"
#include "playback/export/AudioExport.h"

#include "ExportTestUtil.h"
#include "core/MidiFileReader.h"
#include "core/TempoMap.h"
#include "platform/audio/AudioEngine.h"
#include "platform/vst/VstPlugin.h"
#include "playback/export/Id3v2.h"
#include "playback/export/LyricsCipher.h"
#include "playback/export/PlanarBank.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vlx;
using namespace exporttest;

namespace {

const QString kKars = QStringLiteral("/usr/lib/vst/Kars-vst.so");
const QString kCorpus = QString::fromLatin1(testutil::kCorpus);
constexpr int32_t kExportMs = 12000;  // the first seconds of the song keep the test short

using testutil::le32At;

// Records what the inner bank renders, or plays a recording back, so that
// two exports can be compared on the same audio.
class TapeBank : public IInstrumentBank {
public:
    explicit TapeBank(IInstrumentBank* inner) : m_inner(inner) {}
    // Interleaved stereo samples, left then right, so every rendered frame adds two floats.
    std::vector<float> tape;
    // Playback position in tape, counted in floats and not in frames. Recording leaves it alone.
    size_t at = 0;
    void SendMidiData(uint32_t h, uint8_t s, uint8_t a, uint8_t b) override
    {
        // Without an inner bank the event is dropped: during playback the tape already holds the
        // sound the events made.
        if (m_inner) m_inner->SendMidiData(h, s, a, b);
    }
    void SendSysex(uint32_t h, const QByteArray& m) override
    {
        if (m_inner) m_inner->SendSysex(h, m);
    }
    int Render(float* out, int frames) override
    {
        if (m_inner) {
            const int n = m_inner->Render(out, frames);
            // A negative result from the inner bank counts as zero here, because out + 2 * n would
            // otherwise lie before out and give insert a reversed range. The caller still gets n
            // unchanged.
            tape.insert(tape.end(), out, out + 2 * std::max(n, 0));
            return n;
        }
        // The rest of the tape in whole frames. With 1000 floats left and 512 frames wanted, 500
        // frames are copied and 500 is returned; at the end of the tape the result is 0.
        const size_t n = std::min(size_t(frames), (tape.size() - at) / 2);
        std::copy_n(tape.begin() + qsizetype(at), 2 * n, out);
        at += 2 * n;
        return int(n);
    }

private:
    // Not owned, so the inner bank has to outlive this one. Null selects playback.
    IInstrumentBank* m_inner;
};

// One plug-in, the engine that renders it and the song, wired together by load(). The bank's
// callbacks capture this and the raw plug-in pointer, so a loaded setup must stay where it is and
// keep its plugin.
struct KarsSetup {
    // Declared before the engine, which is given the raw pointer: members are destroyed in reverse
    // order, so the plug-in goes after the engine and the bank.
    std::unique_ptr<VstPlugin> plugin;
    AudioEngine engine;
    PlanarInstrumentBank bank;
    Song song;
    std::vector<TMidiRouting> routes = std::vector<TMidiRouting>(2);
    StandaloneStrips strips{1};
    RenderSources src;
    QString error;

    bool load(const QString& songFile)
    {
        plugin = VstPlugin::Load(kKars, AudioEngine::kRate, 512, &error);
        if (!plugin) return false;
        engine.setInstruments({plugin.get()});
        VstPlugin* p = plugin.get();
        // The handle is ignored, since this setup has a single plug-in to send to.
        bank.sendMidi = [p](uint32_t, uint8_t s, uint8_t a, uint8_t b) { p->queueMidi(s, a, b); };
        bank.sendSysex = [p](uint32_t, const QByteArray& m) { p->queueSysex(m); };
        bank.renderPlanar = [this](float* l, float* r, int n) { engine.renderBlock(l, r, n); };
        DecodeOptions opt;
        DecodeState st;
        if (!ReadMidiFile(songFile, song, opt, st, &error)) return false;
        RebuildTimeMap(song);
        routes[1].VSTi = true;
        routes[1].VSTiHandle = 1;
        // Comes last because it takes the song with its rebuilt time map and the finished routes.
        src = strips.sources(song, routes, kExportMs);
        return true;
    }
};

QString corpusSong()
{
    // Sorted by name, so an unchanged corpus gives the same song on each run. A missing or empty
    // folder gives an empty string, on which the tests skip.
    const QStringList songs = QDir(kCorpus).entryList({"*.mid"}, QDir::Files, QDir::Name);
    return songs.isEmpty() ? QString() : kCorpus + "/" + songs.first();
}

}  // namespace

TEST(ExportKars, WavOfACorpusSong)
{
    const QString songFile = corpusSong();
    if (!QFile::exists(kKars) || songFile.isEmpty()) GTEST_SKIP() << "Kars or the song corpus is not installed";
    QTemporaryDir dir;
    KarsSetup k;
    ASSERT_TRUE(k.load(songFile)) << k.error.toStdString();

    // The instrument plays once, into the tape. The second export reads that tape, so differences
    // between the files come from the export and not from a second performance of the plug-in.
    TapeBank recorder(&k.bank);
    const QString plain = dir.filePath("plain.wav");
    ASSERT_EQ(ExportWav(k.src, recorder, {plain, 0, 1, false, 0}, {}, false).status, ExportResult::Done);
    TapeBank player(nullptr);
    player.tape = recorder.tape;
    const QString dithered = dir.filePath("dithered.wav");
    ASSERT_EQ(ExportWav(k.src, player, {dithered, 0, 2, false, 99}, {}, false).status, ExportResult::Done);

    // The length of the export: the song's time and its three seconds of decay, within a millisecond.
    const int64_t frames = RenderFrameCount(kExportMs, 0);
    // 12000 + 3001 ms at 44.1 frames per millisecond are 661544.1 frames, and the tolerance is one
    // millisecond.
    EXPECT_NEAR(double(frames), (kExportMs + 3001) * 44.1, 44.1);
    const QByteArray a = readAll(plain), d = readAll(dithered);
    // A 44-byte header, then four bytes per frame: two channels of 16 bits. Equal sizes are
    // asserted because the loop below indexes both files with one counter.
    ASSERT_EQ(a.size(), 44 + frames * 4);
    ASSERT_EQ(d.size(), a.size());
    // The data chunk's length field, the last four bytes of the header.
    EXPECT_EQ(le32At(a, 40), uint32_t(frames * 4));

    // Not silent, and dither touches only the lowest bits.
    double sum = 0;
    int changed = 0;
    for (qsizetype i = 44; i + 1 < a.size(); i += 2) {
        // Little-endian 16-bit sample. The bytes go through uint8_t so that a low byte above 0x7F
        // doesn't sign-extend over the high one: FE FF becomes 0xFFFE, which is -2.
        const int x = int16_t(uint8_t(a[i]) | uint8_t(a[i + 1]) << 8);
        const int y = int16_t(uint8_t(d[i]) | uint8_t(d[i + 1]) << 8);
        sum += double(x) * x;
        ASSERT_LE(std::abs(x - y), 1) << i;
        changed += x != y;
    }
    // Root mean square over both channels, in 16-bit steps.
    EXPECT_GT(std::sqrt(sum / double(frames * 2)), 30.0);
    // Two identical files would pass the limit of one step above, so at least one sample has to
    // differ.
    EXPECT_GT(changed, 0);

    // An independent reader accepts the header.
    const QString python = QStandardPaths::findExecutable("python3");
    if (!python.isEmpty()) {
        QProcess p;
        p.start(python, {"-c", "import sys, wave\nw = wave.open(sys.argv[1])\n"
                               "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes())",
                         plain});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromLatin1(p.readAllStandardOutput()).trimmed(), QString("2 2 44100 %1").arg(frames));
    }
}

TEST(ExportKars, Mp3WithEncipheredLyrics)
{
    const QString songFile = corpusSong();
    if (!QFile::exists(kKars) || songFile.isEmpty() || QStandardPaths::findExecutable("lame").isEmpty())
        GTEST_SKIP() << "Kars, lame or the song corpus is not installed";
    QTemporaryDir dir;
    KarsSetup k;
    ASSERT_TRUE(k.load(songFile)) << k.error.toStdString();
    // "a" has no trailing space and the word goes on with "long ", so the payload shows it as
    // "a-". The "\r" comes back as the line mark ***_NL_***, and the last syllable gets no hyphen.
    AHyphens h = syllables({{500, "Sing "}, {1500, "a"}, {2000, "long "}, {2600, "\r"}, {4000, "Song"}});
    const QString mp3 = dir.filePath("song.mp3");
    const ExportResult r = ExportMp3(k.src, k.bank, {mp3, 0, 3, false, false, {}}, {&h, 5, 0, "Key"}, false);
    ASSERT_EQ(r.status, ExportResult::Done) << r.Messages.join("\n").toStdString();

    TID3v2 tag;
    ASSERT_TRUE(tag.ReadFromFile(mp3));
    EXPECT_EQ(ReadLyricsPayload(tag.Lyrics(), "Key"),
              (QList<QByteArray>{"00:00.500 Sing ", "00:01.500 a-", "00:02.000 long ", "00:02.600 ***_NL_***", "00:04.000 Song"}));

    QProcess p;
    p.start("lame", {"--quiet", "--decode", mp3, dir.filePath("back.wav")});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0);
    const QByteArray back = readAll(dir.filePath("back.wav"));
    // Makes sure the length field at offset 40 is there before it is read.
    ASSERT_GE(back.size(), 44);
    // Four bytes per decoded frame. The encoder works in blocks of 1152 samples, so the decoded
    // length may differ from the rendered one by up to one block.
    EXPECT_NEAR(double(le32At(back, 40) / 4), double(RenderFrameCount(kExportMs, 0)), 1152.0);
}

#endif
