// `smftool logical`: the logical editor's pass on one track, its entries
// given as options. The saved files are read back with the test's own
// scanner; the songs are written byte by byte (and one real song).
#include "../../tools/smftool/cmd_logical.cpp"

#include "tools/ToolTestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <tuple>

#include <gtest/gtest.h>

using namespace vlx;
using namespace tooltest;

namespace {

// One 4/4 song at 480 ticks per quarter (a bar is 1920 ticks), channel 1 on
// track 1: notes of several velocities, some at the first beat of a bar and
// some after it, and volume and pan controllers.
QByteArray logicalSong()
{
    std::vector<Ev> t = {
        cc(0, 0, 7, 100),     cc(0, 0, 10, 64),
        on(0, 0, 60, 120),    off(240, 0, 60),     // bar 1, beat 1
        on(960, 0, 62, 101),  off(1200, 0, 62),    // bar 1, beat 3
        on(1920, 0, 64, 100), off(2160, 0, 64),    // bar 2, beat 1
        on(2400, 0, 65, 2),   off(2640, 0, 65),    // bar 2, beat 2
        cc(3000, 0, 7, 90),
        on(4319, 0, 67, 1),   off(4500, 0, 67),    // bar 3, tick 479 of the bar
        on(4320, 0, 69, 50),  off(4600, 0, 69),    // bar 3, tick 480 of the bar
    };
    return smf(480, {{tempo(0, 500000), meter(0, 4, 2)}, t});
}

QByteArray readSavedSong(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// (tick, key) -> velocity of every note-on of `channel` in the whole file.
std::map<std::pair<int64_t, int>, int> noteOns(const QByteArray& file, int channel)
{
    std::map<std::pair<int64_t, int>, int> m;
    for (const auto& trk : testutil::scanSmf(file).tracks)
        for (const testutil::ScannedEvent& e : trk)
            if (e.status == 0x90 + channel && uint8_t(e.data[1]) > 0) m[{e.tick, uint8_t(e.data[0])}] = uint8_t(e.data[1]);
    return m;
}

// (tick, controller, value) of every controller of `channel`.
std::vector<std::tuple<int64_t, int, int>> controllers(const QByteArray& file, int channel)
{
    std::vector<std::tuple<int64_t, int, int>> v;
    for (const auto& trk : testutil::scanSmf(file).tracks)
        for (const testutil::ScannedEvent& e : trk)
            if (e.status == 0xB0 + channel) v.emplace_back(e.tick, uint8_t(e.data[0]), uint8_t(e.data[1]));
    return v;
}

}  // namespace

TEST(SmftoolLogical, PassesOnTheSavedSong)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
    qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
    const QString small = dir.filePath("small.mid");
    {
        QFile f(small);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(logicalSong());
    }
    const QString real = QString::fromLatin1(testutil::kCorpus) + "/chuggachugga.mid";
    ASSERT_TRUE(QFile::exists(real)) << "the openttd-openmsx package is missing";
    const QByteArray realIn = readSavedSong(real);
    using Ons = std::map<std::pair<int64_t, int>, int>;
    using Check = std::function<void(const QByteArray& out)>;
    struct Case {
        const char* name;
        QString in;
        QStringList entries;
        int rc;
        Check check;
    };
    const Ons smallOns = {{{0, 60}, 120},   {{960, 62}, 101}, {{1920, 64}, 100},
                          {{2400, 65}, 2},  {{4319, 67}, 1},  {{4320, 69}, 50}};
    // The real song's channel 1 velocities with a change applied by hand.
    const auto realExpected = [&](const std::function<int(int)>& f) {
        Ons m = noteOns(realIn, 0);
        for (auto& [k, v] : m) v = f(v);
        return m;
    };
    const std::vector<Case> cases = {
        {"velocity over 100 set to 64", small,
         {"--track", "1", "--type", "note", "--value2", "over", "100", "--change-value2", "set", "64"}, 0,
         [&](const QByteArray& out) {
             Ons want = smallOns;
             want[{0, 60}] = 64;
             want[{960, 62}] = 64;
             EXPECT_EQ(noteOns(out, 0), want);
         }},
        {"velocity times 0.4 keeps note-ons sounding", small,
         {"--track", "1", "--type", "note", "--change-value2", "mul", "0.4"}, 0,
         [&](const QByteArray& out) {
             const Ons want = {{{0, 60}, 48},  {{960, 62}, 40}, {{1920, 64}, 40},
                               {{2400, 65}, 1}, {{4319, 67}, 1}, {{4320, 69}, 20}};
             EXPECT_EQ(noteOns(out, 0), want);
             // No note-on became a velocity-0 note-off: every note still ends where it did.
             int notes = 0;
             for (const auto& [ch, key, onTick, offTick] : testutil::scanNotes(out)) {
                 ++notes;
                 EXPECT_GT(offTick, onTick) << key;
             }
             EXPECT_EQ(notes, 6);
         }},
        {"delete controllers 7", small, {"--track", "1", "--type", "ctrl", "--value1", "eq", "7", "--function", "delete"}, 0,
         [&](const QByteArray& out) {
             for (const auto& [tick, c, v] : controllers(out, 0)) EXPECT_NE(c, 7) << tick;
             const auto all = controllers(out, 0);
             EXPECT_NE(std::find(all.begin(), all.end(), std::make_tuple(int64_t(0), 10, 64)), all.end());
             EXPECT_EQ(noteOns(out, 0), smallOns);
         }},
        {"transpose the first beat of every bar", small,
         {"--track", "1", "--type", "note", "--range", "within", "0", "479", "--change-value1", "plus", "12"}, 0,
         [&](const QByteArray& out) {
             const Ons want = {{{0, 72}, 120}, {{960, 62}, 101}, {{1920, 76}, 100},
                               {{2400, 65}, 2}, {{4319, 79}, 1},  {{4320, 69}, 50}};
             EXPECT_EQ(noteOns(out, 0), want);
             // Each note-off follows its note-on's key.
             std::map<int64_t, int64_t> ends;
             for (const auto& [ch, key, onTick, offTick] : testutil::scanNotes(out)) ends[onTick] = offTick;
             const std::map<int64_t, int64_t> wantEnds = {{0, 240},    {960, 1200},  {1920, 2160},
                                                          {2400, 2640}, {4319, 4500}, {4320, 4600}};
             EXPECT_EQ(ends, wantEnds);
         }},
        {"real song: velocity over 100 set to 64", real,
         {"--track", "1", "--type", "note", "--value2", "over", "100", "--change-value2", "set", "64"}, 0,
         [&](const QByteArray& out) { EXPECT_EQ(noteOns(out, 0), realExpected([](int v) { return v > 100 ? 64 : v; })); }},
        {"real song: velocity times 0.4", real, {"--track", "1", "--change-value2", "mul", "0.4", "--type", "note"}, 0,
         [&](const QByteArray& out) {
             EXPECT_EQ(noteOns(out, 0), realExpected([](int v) { return std::max(int(v * 4 / 10), 1); }));
         }},
        // The dialog's refusals: exit 1, nothing written.
        {"nothing to change", small, {"--track", "1", "--type", "note"}, 1, nullptr},
        {"zero factor", small, {"--track", "1", "--change-value2", "mul", "0"}, 1, nullptr},
        {"unreadable length", small, {"--track", "1", "--length", "over", "1x", "--change-value1", "plus", "1"}, 1, nullptr},
        {"nothing matches", small, {"--track", "1", "--value2", "over", "120", "--change-value2", "set", "1"}, 1, nullptr},
        // What the dialog never offers: exit 2, nothing written.
        {"unknown option", small, {"--track", "1", "--velocity", "64"}, 2, nullptr},
        {"type row has no over", small, {"--track", "1", "--type-op", "over", "--change-value1", "plus", "1"}, 2, nullptr},
        {"select", small, {"--track", "1", "--function", "select"}, 2, nullptr},
        {"position set", small, {"--track", "1", "--change-position", "set", "10"}, 2, nullptr},
        {"range beyond the bar", small, {"--track", "1", "--range", "within", "10", "1920", "--change-value1", "plus", "1"}, 2, nullptr},
        {"range upside down", small, {"--track", "1", "--range", "within", "50", "10", "--change-value1", "plus", "1"}, 2, nullptr},
        {"within without its last", small, {"--track", "1", "--change-value1", "plus", "1", "--value1", "within", "3"}, 2, nullptr},
        {"another channel", small, {"--track", "1", "--channel", "5", "--change-value1", "plus", "1"}, 2, nullptr},
        {"track without a channel", small, {"--track", "0", "--change-value1", "plus", "1"}, 2, nullptr},
        {"no track", small, {"--change-value1", "plus", "1"}, 2, nullptr},
        {"unknown model", small, {"--track", "1", "--model", "99999", "--change-value1", "plus", "1"}, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir.filePath("out.mid");
        testing::internal::CaptureStderr();
        const int rc = smftoolLogical(QStringList{c.in, out} + c.entries);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, c.rc) << said;
        EXPECT_EQ(QFile::exists(out), c.rc == 0);
        if (c.rc == 2) EXPECT_NE(said.find("usage: smftool logical"), std::string::npos);
        if (c.rc == 0 && c.check) c.check(readSavedSong(out));
        QFile::remove(out);
    }
    qunsetenv("VELMORA_CONFIG_DIR");
    qunsetenv("VELMORA_DATA_DIR");
}

// The messages are the dialog's, in its two languages.
TEST(SmftoolLogical, SaysWhatTheDialogSays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
    qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
    const QString in = dir.filePath("small.mid");
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(logicalSong());
    }
    struct Case {
        QStringList entries;
        const char* err;
        const char* out;
    };
    const Case cases[] = {
        {{"--change-value2", "div", "0"},
         "The change you selected with the contens of \"Value 2\" ist not possible/useful\nPlease correct ...\n", ""},
        {{"--german", "--value1", "under", "x", "--change-value2", "set", "1"},
         "Fehlerhafter Filter-Eintrag beim oberen \"Wert 1\"!\nBitte korrigieren ...\n", ""},
        {{"--value1", "eq", "99", "--change-value2", "set", "1"}, "No midi events have been changed.\n", ""},
        {{"--german", "--value1", "eq", "99", "--change-value2", "set", "1"}, "Es wurden keine Midibefehle verändert.\n", ""},
        {{"--type", "ctrl", "--function", "delete"}, "", "3 events have been deleted.\n"},
        {{"--german", "--value2", "under", "3", "--type", "note", "--change-value2", "plus", "1"}, "",
         "Es wurden 2 Midibefehle verändert.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const QString out = dir.filePath("out.mid");
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        smftoolLogical(QStringList{in, out, "--track", "1"} + c.entries);
        std::fflush(stdout);
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
        EXPECT_EQ(said, c.out);
        QFile::remove(out);
    }
    qunsetenv("VELMORA_CONFIG_DIR");
    qunsetenv("VELMORA_DATA_DIR");
}
