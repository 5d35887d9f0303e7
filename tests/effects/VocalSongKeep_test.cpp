// A song that holds every vocal harmony, microphone send and vocal effect
// message, opened and saved twice without an edit: the saved song holds
// exactly the song's own vocal messages, also those that the pages of the
// song's harmony type neither show nor write. The messages are written out
// here from their addresses, values chosen inside the editors' ranges so
// that a handler that runs writes the song's own bytes back.
#include "app/SongIO.h"
#include "support/EffectTestUtil.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using namespace vlx;

namespace {

QByteArray vskMsg(std::initializer_list<int> b)
{
    QByteArray m;
    for (int x : b) m.append(char(x));
    return m;
}
QByteArray vskVh(int address, int value) { return vskMsg({0x43, 0x10, 0x4C, 0x04, 0x00, address, value, 0xF7}); }
QByteArray vskVe2(int address, int value)
{
    return vskMsg({0x43, 0x10, 0x4C, 0x04, 0x00, address, value >> 7, value & 0x7F, 0xF7});
}

// Harmony parameter k of a song whose type takes the harmony pages
// (`vocoder` false) or the synth vocoder page: a byte inside the range of
// every slider the type shows for it; the others any byte.
int vskParamValue(int k, bool vocoder)
{
    static const std::map<int, int> harmony{{1, 1},  {9, 3},  {11, 4},  {12, 1},  {17, 7},  {18, 2},
                                            {19, 1}, {20, 2}, {29, 63}, {42, 5}, {43, 7}, {44, 1}};
    // 29 and 30: the Fat Saw carrier, which the synth vocoder types know.
    static const std::map<int, int> synth{{1, 63}, {7, 30}, {29, 0x13}, {30, 0x51}, {32, 65}};
    const std::map<int, int>& own = vocoder ? synth : harmony;
    if (const auto it = own.find(k); it != own.end()) return it->second;
    if (vocoder && k >= 15 && k <= 24) return k + 40;
    return 0x10 + k;
}

// Every vocal message of the song, in the order a song may hold them.
std::vector<QByteArray> vskSongMessages(int typeMsb, int typeLsb, bool vocoder)
{
    std::vector<QByteArray> m{vskMsg({0x43, 0x10, 0x4C, 0x04, 0x00, 0x00, typeMsb, typeLsb, 0xF7})};
    for (int k = 1; k <= 48; ++k) m.push_back(vskVh(k <= 10 ? 0x01 + k : 0x15 + k, vskParamValue(k, vocoder)));
    m.push_back(vskVh(0x0C, 0x40));                                              // harmony on
    m.push_back(vskMsg({0x43, 0x73, 0x01, 0x11, 0x00, 0x50, 0x10, 0x02, 0xF7}));  // keyboard control Lower
    m.push_back(vskVh(0x14, 0x03));   // harmony channel 4
    m.push_back(vskVh(0x15, 0x05));   // melody channel 6
    m.push_back(vskVh(0x16, 0x7F));   // output levels: balance position 1
    m.push_back(vskVh(0x17, 0x00));
    m.push_back(vskVh(0x18, 0x5A));   // lead dry and send: depth position 64
    m.push_back(vskVh(0x1A, 0x5A));
    m.push_back(vskVh(0x19, 0x7F));   // harmony dry and send: depth position 1
    m.push_back(vskVh(0x1B, 0x00));
    m.push_back(vskMsg({0x43, 0x10, 0x4C, 0x10, 0x00, 0x12, 0x20, 0xF7}));   // microphone chorus send
    m.push_back(vskMsg({0x43, 0x10, 0x4C, 0x10, 0x00, 0x13, 0x30, 0xF7}));   // and reverb send
    // The vocal effect "Chorus" (66/0), each parameter inside its range;
    // 5, 10, 14 and 16 it does not use.
    m.push_back(vskMsg({0x43, 0x10, 0x4C, 0x04, 0x00, 0x60, 0x42, 0x00, 0xF7}));
    const int twoByte[10] = {0x20, 0x30, 0x40, 0x50, 0x11, 0x10, 0x40, 0x30, 0x44, 0x12};
    for (int n = 1; n <= 10; ++n) m.push_back(vskVe2(0x60 + 2 * n, twoByte[n - 1]));
    const int oneByte[6] = {0x20, 0x40, 0x0A, 0x13, 0x01, 0x14};
    for (int n = 11; n <= 16; ++n) m.push_back(vskVh(0x6F + n, oneByte[n - 11]));
    m.push_back(vskVh(0x76, 0x01));   // vocal effect on
    m.push_back(vskVh(0x77, 0x50));   // its output level
    return m;
}

// The song as format 0 (one track) or format 1 (a tempo track and a track
// with the messages and two notes), 480 ticks per quarter note.
QByteArray vskSongFile(const std::vector<QByteArray>& msgs, int format)
{
    namespace tu = testutil;
    const QByteArray tempo = tu::meta(0, 0x51, tu::bytes({0x07, 0xA1, 0x20}));
    QByteArray notes;
    for (const QByteArray& m : msgs) notes += tu::sysex(0, m);
    notes += tu::ev(10, {0x90, 60, 100}) + tu::ev(480, {0x80, 60, 0}) + tu::ev(1440, {0x90, 62, 90}) +
             tu::ev(480, {0x80, 62, 0});
    if (format == 0) return tu::header(0, 1, 480) + tu::chunk(tempo + notes + tu::eot(0));
    return tu::header(1, 2, 480) + tu::chunk(tempo + tu::eot(0)) + tu::chunk(notes + tu::eot(0));
}

bool vskVocal(const QByteArray& m)
{
    return m.startsWith(vskMsg({0x43, 0x10, 0x4C, 0x04, 0x00})) ||
           m.startsWith(vskMsg({0x43, 0x73, 0x01, 0x11, 0x00, 0x50, 0x10})) ||
           m.startsWith(vskMsg({0x43, 0x10, 0x4C, 0x10, 0x00, 0x12})) ||
           m.startsWith(vskMsg({0x43, 0x10, 0x4C, 0x10, 0x00, 0x13}));
}

// The vocal messages a saved file holds, sorted.
std::vector<QByteArray> vskSavedVocal(const QByteArray& file)
{
    std::vector<QByteArray> out;
    for (const auto& track : testutil::scanSmf(file).tracks)
        for (const testutil::ScannedEvent& e : track)
            if (e.status == 0xF0 && vskVocal(e.data)) out.push_back(e.data);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(VocalSongKeep, OpenedAndSavedSongKeepsEveryVocalMessage)
{
    struct Kind {
        const char* name;
        int msb, lsb;
        bool vocoder;
    };
    const Kind kinds[] = {
        {"Studio Vocals (harmony pages)", 0x0C, 0x21, false},
        {"Chordal XG (harmony pages)", 0x5A, 0x00, false},
        {"Fat Saw (synth vocoder page)", 0x0D, 0x01, true},
        {"Thru", 0x40, 0x00, true},
    };
    SettingsValues settings;
    settings.YamahaVocalHarmony = true;
    // The PSR-S970 and PSR-SX900, and the Tyros 4, Tyros 5 and Genos, whose
    // vocal step is the same.
    for (const int code : {80, 97, 62, 74, 87})
        for (const Kind& k : kinds)
            for (const int format : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "model " << code << ", " << k.name << ", format " << format);
                std::vector<QByteArray> want = vskSongMessages(k.msb, k.lsb, k.vocoder);
                std::sort(want.begin(), want.end());
                QTemporaryDir dir;
                QString in = dir.filePath(QStringLiteral("song.mid"));
                ASSERT_TRUE(testutil::writeFileBytes(in, vskSongFile(vskSongMessages(k.msb, k.lsb, k.vocoder), format)));
                // Opened and saved, and the saved song opened and saved again.
                for (int pass = 1; pass <= 2; ++pass) {
                    SCOPED_TRACE(pass);
                    HeadlessSong h(code, settings);
                    ASSERT_TRUE(h.open(in)) << h.Loaded.Message.toStdString();
                    ASSERT_TRUE(h.EffectButtons.Vocal.Ran);
                    const QString out = dir.filePath(QStringLiteral("saved%1.mid").arg(pass));
                    ASSERT_TRUE(h.save(format, out).ok());
                    const std::vector<QByteArray> got = vskSavedVocal(testutil::readFileBytes(out));
                    for (const QByteArray& m : want)
                        EXPECT_TRUE(std::count(got.begin(), got.end(), m) == 1) << "lost: " << m.toHex().toStdString();
                    for (const QByteArray& m : got)
                        EXPECT_TRUE(std::count(want.begin(), want.end(), m) == 1) << "not the song's: " << m.toHex().toStdString();
                    in = out;
                }
            }
}
