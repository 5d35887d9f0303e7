// The corpus through the whole load (System Exclusive pass for the output's
// model, count-in, program and controller preparation, checks, sound
// converter) and the writers: a song saved, opened again and saved again gives
// the bytes of the first save in format 1, and in format 0 the same events
// and, from the first reload on, the same bytes, for keyboard models of every
// family of the pass.
#include "app/SongIO.h"
#include "core/SmfScan.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <deque>
#include <iterator>
#include <map>
#include <string>
#include <tuple>

using namespace vlx;
using namespace testutil;

namespace {

using testutil::kCorpus;

QByteArray openAndEncode(int code, const QString& path, int format, QString& error)
{
    HeadlessSong h(code);
    if (!h.open(path)) {
        error = h.Loaded.Message;
        return {};
    }
    QByteArray out;
    const SaveResult s = h.encode(format, path, out);
    if (!s.ok()) error = s.message;
    return out;
}

// What a format-0 save read back and saved again lost or gained, as text;
// empty when both hold the same events at every tick. Two program changes of
// one channel at one tick that came from two tracks of the song meet in one
// track on the reload, where the later one switches the earlier off with its
// bank selects: only such a program change and bank selects may fall away.
std::string eventsLostOnReload(const QByteArray& first, const QByteArray& second)
{
    const auto a = sortedEvents(first), b = sortedEvents(second);
    decltype(sortedEvents(first)) lost, gained;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(lost));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(gained));
    std::map<std::pair<int64_t, int>, int> programs;  // (tick, channel) -> program changes in the first save
    for (const auto& [tick, status, type, data] : a)
        if (status >= 0xC0 && status <= 0xCF) ++programs[{tick, status & 0x0F}];
    if (!gained.empty()) return "gained an event at tick " + std::to_string(std::get<0>(gained.front()));
    for (const auto& [tick, status, type, data] : lost) {
        const bool program = status >= 0xC0 && status <= 0xCF;
        const bool bank = status >= 0xB0 && status <= 0xBF && (data[0] == 0 || data[0] == 32);
        if (program && programs[{tick, status & 0x0F}] >= 2) continue;
        // a bank select stands 4 or 2 ticks before its program change, or
        // at its tick at the very start of the song
        const int ch = status & 0x0F;
        if (bank && (programs[{tick + 4, ch}] >= 2 || programs[{tick + 2, ch}] >= 2 || programs[{tick, ch}] >= 2)) continue;
        return "lost an event at tick " + std::to_string(tick) + ", status " + std::to_string(status);
    }
    return {};
}

}  // namespace

class ConvertCorpus : public ::testing::TestWithParam<int> {};

namespace {

// Opens `source`, saves it in `format` under its own name into `dir`, opens
// and saves that again: format 1 gives the bytes of the first save, format 0
// the same events and from the second save on the same bytes.
// Where two files first differ, as text; empty when they are equal.
std::string firstDifference(const QByteArray& a, const QByteArray& b)
{
    if (a == b) return {};
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " +
           std::to_string(i);
}

void expectSavesAgree(int code, const QString& source, int format, const QString& dir)
{
    QString error;
    const QByteArray first = openAndEncode(code, source, format, error);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    // Saved under the same name, so that the song name stays.
    const QString saved = dir + "/" + QFileInfo(source).fileName();
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(first);
    f.close();
    const QByteArray second = openAndEncode(code, saved, format, error);
    ASSERT_FALSE(second.isEmpty()) << error.toStdString();
    if (format == 1) {
        EXPECT_EQ(firstDifference(first, second), "");
        return;
    }
    // Format 0 merges by track: the first save in the song's own
    // track order, the second in the order of the tracks the reader
    // splits a one-track file into. The same events at every tick, and
    // from then on the same bytes.
    EXPECT_EQ(eventsLostOnReload(first, second), "");
    QFile g(saved);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(second);
    g.close();
    const QByteArray third = openAndEncode(code, saved, format, error);
    ASSERT_FALSE(third.isEmpty()) << error.toStdString();
    EXPECT_EQ(firstDifference(second, third), "");
}

}  // namespace

TEST_P(ConvertCorpus, SecondSaveOfEveryOpenMsxSongEqualsTheFirst)
{
    const int code = GetParam();
    const QStringList files = QDir(kCorpus).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 31) << "the openttd-openmsx package is missing (scripts/setup installs it)";
    QTemporaryDir tmp;
    for (int format : {1, 0}) {
        for (const QString& name : files) {
            SCOPED_TRACE((name + " format " + QString::number(format)).toStdString());
            expectSavesAgree(code, QString(kCorpus) + "/" + name, format, tmp.path());
        }
    }
}

// Songs whose short notes the load lengthens to end shortly before the song's
// end: the second save ends the song where the first did, and keeps the
// program changes where the first put them.
TEST_P(ConvertCorpus, SecondSaveOfASongWithANoteLengthenedNearItsEndEqualsTheFirst)
{
    const QByteArray tempo = meta(0, 0x51, bytes({0x07, 0xA1, 0x20}));
    struct Case {
        const char* name;
        QByteArray file;
    };
    const Case cases[] = {
        // a 3-tick note at 1975 ends at 1995, the last controller at 1993
        {"eight_before_the_end",
         header(1, 2, 480) + chunk(tempo + eot()) +
             chunk(ev(1975, {0x90, 62, 100}) + ev(3, {0x80, 62, 64}) + ev(15, {0xB0, 1, 0}) + eot())},
        // one tick before the end, the note in the second of two channel tracks
        {"one_before_the_end",
         header(1, 3, 480) + chunk(tempo + eot()) +
             chunk(ev(0, {0x90, 60, 100}) + ev(1993, {0x80, 60, 64}) + eot()) +
             chunk(ev(1982, {0x91, 64, 100}) + ev(2, {0x81, 64, 64}) + eot())},
        // a short song that ends at tick 999, its note near the end lengthened
        // only as far as the song stays that short
        {"short_song",
         header(1, 2, 480) + chunk(tempo + eot()) +
             chunk(ev(975, {0x90, 60, 100}) + ev(2, {0x80, 60, 64}) + eot())},
        // a one-track file, split on reading
        {"one_track",
         header(0, 1, 480) + chunk(tempo + ev(1975, {0x90, 62, 100}) + ev(3, {0x80, 62, 64}) +
                                   ev(15, {0xB0, 1, 0}) + eot())},
        // short songs whose program changes lie before the first note: the
        // lengthened last note must not make the saved song a long one, whose
        // load moves its start program changes
        {"short_song_program_before_the_note",
         header(1, 2, 480) + chunk(tempo + eot()) +
             chunk(ev(100, {0xC0, 40}) + ev(875, {0x90, 60, 100}) + ev(2, {0x80, 60, 64}) + eot())},
        {"short_song_program_at_the_first_note",
         header(1, 2, 480) + chunk(tempo + eot()) +
             chunk(ev(0, {0xC0, 40}) + ev(0, {0x90, 60, 100}) + ev(200, {0x80, 60, 64}) + ev(775, {0x90, 62, 100}) +
                   ev(2, {0x80, 62, 64}) + eot())},
        {"short_song_one_track_channel_16",
         header(0, 1, 480) + chunk(tempo + ev(300, {0xCF, 5}) + ev(675, {0x9F, 60, 100}) + ev(2, {0x8F, 60, 64}) +
                                   eot())},
    };
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/saved";
    ASSERT_TRUE(QDir().mkpath(dir));
    for (const Case& c : cases) {
        const QString source = tmp.path() + "/" + c.name + ".mid";
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.file);
        f.close();
        for (int format : {1, 0}) {
            SCOPED_TRACE(std::string(c.name) + " format " + std::to_string(format));
            expectSavesAgree(GetParam(), source, format, dir);
        }
    }
}

// GM, GS (Sound Canvas insertion effect, delay), XG, Genos (organ flutes),
// Korg Pa (part EQ), Integra-7 (part EQ rebuild) and Ketron SD1000 (drum
// messages).
INSTANTIATE_TEST_SUITE_P(Models, ConvertCorpus, ::testing::Values(0, 1, 19, 87, 42, 71, 73),
                         [](const ::testing::TestParamInfo<int>& i) { return "code" + std::to_string(i.param); });

// A drum track whose program changes each come with bank selects at their own
// tick: the General MIDI sound converter switches the strip's first bank
// select off (General MIDI has no banks). Read back, the song must keep the
// second pair: the strip's first bank select is the one of its first program
// change, not one that belongs to a later program change.
TEST(ConvertDrumBanks, BankSelectsOfALaterProgramChangeSurviveEveryLoad)
{
    QTemporaryDir tmp;
    const QByteArray tempo = meta(0, 0x51, bytes({0x07, 0xA1, 0x20}));
    const QByteArray drums = ev(192, {0xB9, 7, 80}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xB9, 0, 0}) + ev(0, {0xC9, 0}) +
                             ev(0, {0x99, 36, 100}) + ev(192, {0x89, 36, 0}) + ev(1344, {0xB9, 32, 0}) +
                             ev(0, {0xB9, 0, 0}) + ev(0, {0xC9, 0}) + ev(0, {0x99, 38, 100}) + ev(192, {0x89, 38, 0}) +
                             ev(1920, {0x99, 36, 90}) + ev(160, {0x89, 36, 0});
    const QString source = tmp.path() + "/Drums.mid";
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(header(1, 2, 192) + chunk(tempo + eot()) + chunk(drums + eot()));
    f.close();

    // The GM reset at tick 2; the first pair is gone, the second stands 4 and
    // 2 ticks before its program change; the song ends 10 ticks after its
    // last event.
    const QByteArray port = bytes({0x00, 0xFF, 0x21, 0x01, 0x00});
    const QByteArray expected =
        header(1, 2, 192) + chunk(port + tempo + eot(4010)) +
        chunk(port + sysex(2, bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7})) + ev(190, {0xB9, 7, 80}) + ev(0, {0xC9, 0}) +
              ev(0, {0x99, 36, 100}) + ev(192, {0x89, 36, 0}) + ev(1340, {0xB9, 0, 0}) + ev(2, {0xB9, 32, 0}) +
              ev(2, {0xC9, 0}) + ev(0, {0x99, 38, 100}) + ev(192, {0x89, 38, 0}) + ev(1920, {0x99, 36, 90}) +
              ev(160, {0x89, 36, 0}) + eot(10));
    for (int format : {1, 0}) {
        SCOPED_TRACE(format);
        QString error;
        const QByteArray saved = openAndEncode(0, source, format, error);
        if (format == 1) EXPECT_EQ(saved.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
        ASSERT_FALSE(saved.isEmpty()) << error.toStdString();
        const QString again = tmp.path() + "/Again.mid";
        QFile g(again);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(saved);
        g.close();
        EXPECT_EQ(openAndEncode(0, again, format, error).toHex(' ').toStdString(), saved.toHex(' ').toStdString());
    }
}

// Three tracks play channel 10, each starting with bank select MSB 0, program
// 0 and volume 100. The General MIDI converter switches the strip's bank
// select off, the one of the first track's program change; the other two
// belong to their own program changes. Read back, the first track's program
// change has no bank select in the file and gets a switched-off one, which
// stays the strip's: no load switches off another, so every later save is the
// first one. An XG output keeps all three, each set to the kit bank: a
// program change of channel 10 in another track plays the drums too.
// Saved as format 0, the reload meets the three program changes at one tick
// in one track, keeps the last one and its bank selects only, and from then
// on gives the same bytes.
TEST(ConvertDrumBanks, BankSelectsOfOtherDrumTracksSurviveEveryLoad)
{
    const QByteArray tempo = meta(0, 0x51, bytes({0x07, 0xA1, 0x20}));
    const QByteArray start = ev(0, {0xB9, 0, 0}) + ev(0, {0xC9, 0}) + ev(0, {0xB9, 7, 100});
    const QByteArray drums = start + ev(960, {0x99, 36, 100}) + ev(240, {0x89, 36, 0}) + eot();
    const QByteArray threeTracks =
        header(1, 4, 480) + chunk(tempo + eot()) + chunk(drums) + chunk(drums) + chunk(drums);
    const QByteArray oneTrack = header(0, 1, 480) + chunk(tempo + start + start + start + ev(960, {0x99, 36, 100}) +
                                                          ev(0, {0x99, 36, 100}) + ev(0, {0x99, 36, 100}) +
                                                          ev(240, {0x89, 36, 0}) + ev(0, {0x89, 36, 0}) +
                                                          ev(0, {0x89, 36, 0}) + eot());
    // A track with a bank select and no program change before the track of
    // the first program change: the strip's bank select is that program
    // change's own, switched off by General MIDI; the other stays.
    const QByteArray bankFirst = header(1, 3, 480) + chunk(tempo + eot()) +
                                 chunk(ev(0, {0xB9, 0, 0}) + ev(0, {0xB9, 7, 100}) + ev(960, {0x99, 36, 100}) +
                                       ev(240, {0x89, 36, 0}) + eot()) +
                                 chunk(drums);

    // The first save of the three tracks in format 1: the reset at tick 2 in
    // the first drum track, every track's volume one tick behind it, the
    // program changes at tick 413 and their bank selects 4 ticks before them.
    const QByteArray port = bytes({0x00, 0xFF, 0x21, 0x01, 0x00});
    auto laterTrack = [&](int msb) {
        return chunk(port + ev(3, {0xB9, 7, 100}) + ev(406, {0xB9, 0, msb}) + ev(4, {0xC9, 0}) +
                     ev(547, {0x99, 36, 100}) + ev(240, {0x89, 36, 0}) + eot(10));
    };
    const QByteArray later = laterTrack(0);
    const QByteArray conductor = chunk(port + tempo + eot(1210));
    const QByteArray gm = header(1, 4, 480) + conductor +
                          chunk(port + sysex(2, bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7})) + ev(1, {0xB9, 7, 100}) +
                                ev(410, {0xC9, 0}) + ev(547, {0x99, 36, 100}) + ev(240, {0x89, 36, 0}) + eot(10)) +
                          later + later;
    const QByteArray xg =
        header(1, 4, 480) + conductor +
        chunk(port + sysex(2, bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7})) + ev(1, {0xB9, 7, 100}) +
              ev(406, {0xB9, 0, 127}) + ev(4, {0xC9, 0}) + ev(547, {0x99, 36, 100}) + ev(240, {0x89, 36, 0}) +
              eot(10)) +
        laterTrack(127) + laterTrack(127);

    auto bankSelects = [](const QByteArray& file) {
        int n = 0;
        for (const auto& [tick, status, type, data] : sortedEvents(file))
            if (status == 0xB9 && data[0] == 0) ++n;
        return n;
    };
    struct Case {
        const char* name;
        const QByteArray* file;
        int code;
        int format;
        const QByteArray* expected;  // the first save, where it is spelled out
        int banks;                   // bank selects in the first save
    };
    const Case cases[] = {
        {"three tracks", &threeTracks, 0, 1, &gm, 2},       {"three tracks", &threeTracks, 19, 1, &xg, 3},
        {"three tracks", &threeTracks, 0, 0, nullptr, 2},   {"three tracks", &threeTracks, 19, 0, nullptr, 3},
        {"one track", &oneTrack, 0, 1, nullptr, 0},         {"one track", &oneTrack, 19, 1, nullptr, 1},
        {"one track", &oneTrack, 0, 0, nullptr, 0},         {"one track", &oneTrack, 19, 0, nullptr, 1},
        {"bank track first", &bankFirst, 0, 1, nullptr, 1}, {"bank track first", &bankFirst, 19, 1, nullptr, 2},
    };
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/saved";
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString source = tmp.path() + "/Drums.mid";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", code " + std::to_string(c.code) + ", format " + std::to_string(c.format));
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*c.file);
        f.close();
        QString error;
        const QByteArray first = openAndEncode(c.code, source, c.format, error);
        ASSERT_FALSE(first.isEmpty()) << error.toStdString();
        if (c.expected) EXPECT_EQ(first.toHex(' ').toStdString(), c.expected->toHex(' ').toStdString());
        EXPECT_EQ(bankSelects(first), c.banks);
        expectSavesAgree(c.code, source, c.format, dir);
    }
}

// A song short enough to end at the reader's shortest end keeps its start
// program change where the file has it, behind the GM reset the load puts at
// tick 2, and its last note is lengthened only as far as the saved song still
// ends there: read back, it is the same short song, whose program change the
// load leaves in place again.
TEST(ConvertShortSong, ProgramChangeStaysAndTheSongStaysShort)
{
    QTemporaryDir tmp;
    const QByteArray tempo = meta(0, 0x51, bytes({0x07, 0xA1, 0x20}));
    const QString source = tmp.path() + "/Short.mid";
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(header(1, 2, 480) + chunk(tempo + eot()) +
            chunk(ev(100, {0xC0, 40}) + ev(875, {0x90, 60, 100}) + ev(2, {0x80, 60, 64}) + eot()));
    f.close();

    const QByteArray port = bytes({0x00, 0xFF, 0x21, 0x01, 0x00});
    const QByteArray expected =
        header(1, 2, 480) + chunk(port + tempo + eot(999)) +
        chunk(port + sysex(2, bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7})) + ev(98, {0xC0, 40}) +
              ev(875, {0x90, 60, 100}) + ev(14, {0x80, 60, 64}) + eot(10));
    QString error;
    const QByteArray saved = openAndEncode(0, source, 1, error);
    ASSERT_FALSE(saved.isEmpty()) << error.toStdString();
    EXPECT_EQ(saved.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
    const QString again = tmp.path() + "/Again.mid";
    QFile g(again);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(saved);
    g.close();
    EXPECT_EQ(openAndEncode(0, again, 1, error).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

namespace {

// The notes as a player hears them, read from the file's bytes by a scan of
// its own: the events of all chunks in time order (at one tick in chunk and
// then file order), note-ons and note-offs of one channel and key paired
// first in, first out, or with `lastIn` the latest note-on first (as a
// sound module that ends a key at its next note-off hears a re-struck key).
// (channel, key, on tick) -> the length of each note starting there, -1 for
// one that never ends.
using HeardNotes = std::map<std::tuple<int, int, int64_t>, std::vector<int64_t>>;

HeardNotes heardNotes(const QByteArray& file, bool lastIn)
{
    // All chunks merged in time order, as a sound module hears them.
    std::vector<ScannedEvent> all;
    for (const auto& trk : scanSmf(file).tracks) all.insert(all.end(), trk.begin(), trk.end());
    std::stable_sort(all.begin(), all.end(), [](const ScannedEvent& a, const ScannedEvent& b) { return a.tick < b.tick; });
    HeardNotes notes;
    pairNotes(all, lastIn, [&](int ch, int key, int64_t on, int64_t off) {
        notes[{ch, key, on}].push_back(off < 0 ? -1 : off - on);
    });
    for (auto& [k, lengths] : notes) std::sort(lengths.begin(), lengths.end());
    return notes;
}

// Every note of `before` is still there, starts at the same tick, ends if it
// ended and is not shorter, paired either way. The first fault as text,
// empty when there is none.
std::string lostOrShortened(const HeardNotes& before, const HeardNotes& after);

std::string lostOrShortened(const QByteArray& before, const QByteArray& after)
{
    for (bool lastIn : {false, true}) {
        const std::string fault = lostOrShortened(heardNotes(before, lastIn), heardNotes(after, lastIn));
        if (!fault.empty()) return fault + (lastIn ? " (latest note-on first)" : "");
    }
    return {};
}

std::string lostOrShortened(const HeardNotes& before, const HeardNotes& after)
{
    for (const auto& [k, was] : before) {
        const auto [ch, key, on] = k;
        const std::string at = "channel " + std::to_string(ch + 1) + " key " + std::to_string(key) + " at " + std::to_string(on);
        const auto it = after.find(k);
        if (it == after.end() || it->second.size() != was.size()) return "notes lost or gained: " + at;
        for (size_t i = 0; i < was.size(); ++i) {
            const int64_t now = it->second[i];
            if (was[i] >= 0 && now < 0) return "lost its note-off: " + at;
            if (was[i] >= 0 && now < was[i])
                return "shorter: " + at + ", " + std::to_string(was[i]) + " -> " + std::to_string(now);
        }
    }
    for (const auto& [k, now] : after)
        if (!before.count(k)) return "a note that was not there: key " + std::to_string(std::get<1>(k));
    return {};
}

}  // namespace

TEST(ConvertCorpusNotes, NoNoteLosesItsEndOrGetsShorterInEitherFormat)
{
    // What `smftool convert` does to every song and to its format-0 copy.
    const QStringList files = QDir(kCorpus).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 31) << "the openttd-openmsx package is missing (scripts/setup installs it)";
    QTemporaryDir tmp;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString path = QString(kCorpus) + "/" + name;
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray source = in.readAll();
        ASSERT_FALSE(heardNotes(source, false).empty());
        QString error;
        const QByteArray copy0 = openAndEncode(0, path, 0, error);
        ASSERT_FALSE(copy0.isEmpty()) << error.toStdString();
        EXPECT_EQ(lostOrShortened(source, copy0), "") << "format 0";
        const QByteArray as1 = openAndEncode(0, path, 1, error);
        ASSERT_FALSE(as1.isEmpty()) << error.toStdString();
        EXPECT_EQ(lostOrShortened(source, as1), "") << "format 1";

        const QString copyPath = tmp.path() + "/" + name;
        QFile f(copyPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(copy0);
        f.close();
        for (int format : {0, 1}) {
            const QByteArray again = openAndEncode(0, copyPath, format, error);
            ASSERT_FALSE(again.isEmpty()) << error.toStdString();
            EXPECT_EQ(lostOrShortened(copy0, again), "") << "the format-0 copy as format " << format;
        }
    }
}
