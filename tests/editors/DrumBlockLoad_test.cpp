// The drum block through the program's own load and save: a file with drum
// settings spread over its tracks loads to one block, saves and reloads to
// the same records; every corpus song keeps its drum records and notes.
#include "../../tools/smftool/cmd_drums.cpp"
#include "../../tools/smftool/cmd_open.cpp"

#include "support/TestUtil.h"
#include "app/SongIO.h"
#include "editors/DrumTestUtil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

using namespace vlx;
using namespace testutil;

class DrumBlockLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
        qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("VELMORA_CONFIG_DIR");
        qunsetenv("VELMORA_DATA_DIR");
    }
    QTemporaryDir dir;
};

namespace {

struct DrumState {
    std::vector<std::tuple<int, int, int, int, int, int>> values;  // channel, note, pitch, reverb, low-pass, level
    std::vector<std::tuple<int, int, int, int, int>> tables;       // rpn?, channel, msb, lsb, value
    bool operator==(const DrumState&) const = default;
};

// Settings that give most songs a drum block to carry.
SettingsValues drumReverbReset()
{
    SettingsValues s;
    s.ResetBassDrumReverb = true;
    return s;
}

DrumState drumState(const HeadlessSong& t)
{
    DrumState s;
    for (const DrumEditorSetup& e : t.Loaded.DrumEditors) {
        if (e.Strip < 0 || e.Strip > 15) continue;
        for (int n = 0; n < 128; ++n) {
            const TDrumsRec& r = t.song.MidiData[size_t(e.Strip)].DrumArray[size_t(n)];
            if (r.Pitch >= 0 || r.Reverb >= 0 || r.LowPass >= 0 || r.Level >= 0)
                s.values.emplace_back(e.Strip, n, r.Pitch, r.Reverb, r.LowPass, r.Level);
        }
        for (int rpn = 0; rpn < 2; ++rpn)
            for (int m = 0; m < 127; ++m)
                for (int l = 0; l < 127; ++l)
                    if (int v = (rpn ? *t.song.RPNArray : *t.song.NRPNArray)[size_t(e.Strip)][size_t(m)][size_t(l)]; v >= 0)
                        s.tables.emplace_back(rpn, e.Strip, m, l, v);
    }
    return s;
}

// Every active note-on: channel, key, velocity, tick.
std::vector<std::tuple<int, int, int, int>> drumBlockLoadNotes(const Song& song)
{
    std::vector<std::tuple<int, int, int, int>> out;
    for (const TMyTrack& t : song.MidiTrack)
        for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
            if (e->DType == 1 && e->kind() == 0x90 && e->Value[1] > 0 && e->isActive())
                out.emplace_back(e->channel(), e->Value[0], e->Value[1], e->Position);
    std::sort(out.begin(), out.end());
    return out;
}

// Tracks (by index) holding a drum-setting selection of the channel.
std::vector<int> tracksWithSelections(const Song& song, int channel)
{
    std::vector<int> out;
    for (size_t t = 0; t < song.MidiTrack.size(); ++t)
        for (PtrMidiEvent e = song.MidiTrack[t].TrkFirstEvent; e; e = e->NextEvent)
            if (e->Command == 0xB0 + channel && (e->Value[0] == 99 || e->Value[0] == 101)) {
                out.push_back(int(t));
                break;
            }
    return out;
}

}  // namespace

TEST_F(DrumBlockLoad, SettingsFromSeveralTracksLoadToOneBlockAndSurviveSaving)
{
    // Track 1: drum notes with bank select and kit; a pitch at the start and
    // a level mid-song. Track 2 (another track of channel 10): the pitch set
    // again later and the pitch-bend range. Track 3: channel 1's own NRPN.
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot();
    const QByteArray t1 = ev(0, {0xB9, 0, 127}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0}) +
                          ev(0, {0xB9, 99, 24}) + ev(0, {0xB9, 98, 36}) + ev(0, {0xB9, 6, 60}) +
                          ev(10, {0x99, 36, 100}) + ev(86, {0x89, 36, 0}) + ev(0, {0x99, 38, 90}) +
                          ev(96, {0x89, 38, 0}) + ev(1000, {0xB9, 99, 26}) + ev(0, {0xB9, 98, 38}) +
                          ev(0, {0xB9, 6, 110}) + ev(0, {0xB9, 101, 127}) + ev(0, {0xB9, 100, 127}) +
                          ev(1000, {0x99, 36, 100}) + ev(96, {0x89, 36, 0}) + eot();
    const QByteArray t2 = ev(0, {0x99, 42, 80}) + ev(48, {0x89, 42, 0}) + ev(1500, {0xB9, 99, 24}) +
                          ev(0, {0xB9, 98, 36}) + ev(0, {0xB9, 6, 66}) + ev(0, {0xB9, 101, 0}) +
                          ev(0, {0xB9, 100, 0}) + ev(0, {0xB9, 6, 12}) + eot();
    const QByteArray t3 = ev(0, {0xC0, 0}) + ev(0, {0xB0, 99, 1}) + ev(0, {0xB0, 98, 8}) + ev(0, {0xB0, 6, 64}) +
                          ev(0, {0x90, 60, 100}) + ev(96, {0x80, 60, 0}) + eot();
    const QString path = dir.filePath("drums.mid");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(header(1, 4, 96) + chunk(t0) + chunk(t1) + chunk(t2) + chunk(t3));
    }

    HeadlessSong first(19);
    ASSERT_TRUE(first.open(path)) << first.Loaded.Message.toStdString();
    const TMidiChannelData& d = first.song.MidiData[9];
    EXPECT_EQ(d.DrumArray[36].Pitch, 66);   // the later of the two
    EXPECT_EQ(d.DrumArray[38].Level, 110);  // set mid-song
    EXPECT_EQ((*first.song.RPNArray)[9][0][0], 12);
    EXPECT_EQ(d.DrumArray[42].Pitch, -1);
    const int track = first.Loaded.DrumEditors[0].Track;
    EXPECT_EQ(tracksWithSelections(first.song, 9), std::vector<int>{track});
    EXPECT_EQ(tracksWithSelections(first.song, 0), std::vector<int>{3});  // another channel's NRPN stays
    ASSERT_TRUE(d.DrumArray[36].PitchEvent);
    EXPECT_EQ(d.DrumArray[36].PitchEvent->Position, 196);  // 2 quarters of 96, + 4
    EXPECT_EQ(smftoolDrumParts(first).section(QChar(10), 0, 0),
              QStringLiteral("drum part 1 channel 10 track %1 kit \"Kit 001\" notes 3").arg(track));

    const QString saved = dir.filePath("saved.mid");
    ASSERT_TRUE(first.save(1, saved).ok());
    HeadlessSong again(19);
    ASSERT_TRUE(again.open(saved)) << again.Loaded.Message.toStdString();
    EXPECT_EQ(drumState(again), drumState(first));
    EXPECT_EQ(drumBlockLoadNotes(again.song), drumBlockLoadNotes(first.song));
    ASSERT_TRUE(again.song.MidiData[9].DrumArray[36].PitchEvent);
    EXPECT_EQ(again.song.MidiData[9].DrumArray[36].PitchEvent->Position, 196);

    // Without bank select the first part still has its block read (its kit
    // is unknown, its editor shows no names).
    QByteArray noBank = header(1, 4, 96) + chunk(t0) +
                        chunk(ev(0, {0xC9, 0}) + ev(0, {0xB9, 99, 24}) + ev(0, {0xB9, 98, 36}) + ev(0, {0xB9, 6, 61}) +
                              ev(10, {0x99, 36, 100}) + ev(86, {0x89, 36, 0}) + eot()) +
                        chunk(t2) + chunk(t3);
    const QString bankless = dir.filePath("nobank.mid");
    {
        QFile f(bankless);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(noBank);
    }
    HeadlessSong plain(19);
    ASSERT_TRUE(plain.open(bankless)) << plain.Loaded.Message.toStdString();
    EXPECT_EQ(plain.song.MidiData[9].DrumArray[36].Pitch, 66);
    EXPECT_EQ(tracksWithSelections(plain.song, 9).size(), 1u);

    // The General MIDI set keeps the settings where they are.
    HeadlessSong gm(0);
    ASSERT_TRUE(gm.open(path)) << gm.Loaded.Message.toStdString();
    EXPECT_EQ(gm.song.MidiData[9].DrumArray[36].Pitch, -1);
    EXPECT_EQ(tracksWithSelections(gm.song, 9).size(), 2u);
}

TEST_F(DrumBlockLoad, ASongEndingBeforeItsBlockEndsBehindItAndSaves)
{
    // One drum note at the start, its kit's program at tick 1920: the song
    // read ends at 1930, where the block starts (program + 10).
    const QByteArray t0 = meta(0, 0x51, bytes({0x09, 0x27, 0xC0})) + eot();
    const QByteArray t1 = ev(0, {0xB9, 0, 127}) + ev(0, {0xB9, 32, 0}) + ev(0, {0x99, 36, 90}) +
                          ev(1, {0xB9, 99, 24}) + ev(1, {0xB9, 98, 36}) + ev(1, {0xB9, 6, 66}) +
                          ev(47, {0x89, 36, 0}) + ev(1870, {0xC9, 0}) + eot(2080);
    const QString path = dir.filePath("short.mid");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(header(1, 2, 480) + chunk(t0) + chunk(t1));
    }
    HeadlessSong first(19);
    ASSERT_TRUE(first.open(path)) << first.Loaded.Message.toStdString();
    const int track = first.Loaded.DrumEditors[0].Track;
    EXPECT_EQ(drumtest::events(first.song, track, 0xB9).filter(QRegularExpression("^19[34]")),
              QStringList({"1930 B9 63 18", "1932 B9 62 24", "1934 B9 06 42", "1936 B9 65 7F", "1938 B9 64 7F"}));
    EXPECT_EQ(first.song.MaxSongPosition, 1948);
    for (size_t t = 0; t < first.song.MidiTrack.size(); ++t) drumtest::expectOrdered(first.song, int(t));

    // Saved, it reads back with the same block and end, and saves to the same bytes.
    const QString saved = dir.filePath("short-saved.mid"), again = dir.filePath("short-again.mid");
    const SaveResult r = first.save(1, saved);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    HeadlessSong second(19);
    ASSERT_TRUE(second.open(saved)) << second.Loaded.Message.toStdString();
    EXPECT_EQ(second.song.MaxSongPosition, 1948);
    EXPECT_EQ(drumState(second), drumState(first));
    ASSERT_TRUE(second.save(1, again).ok());
    QFile a(saved), b(again);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST_F(DrumBlockLoad, EveryCorpusSongKeepsItsDrumRecordsAndNotesThroughSaving)
{
    const QString corpus = "/usr/share/games/openttd/baseset/openmsx";
    const QStringList files = QDir(corpus).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 31) << "the openttd-openmsx package is missing";
    int withValues = 0;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        HeadlessSong first(19, drumReverbReset());  // gives most songs a block to carry
        ASSERT_TRUE(first.open(corpus + "/" + name)) << first.Loaded.Message.toStdString();
        const QString saved = dir.filePath(name);
        ASSERT_TRUE(first.save(1, saved).ok());
        HeadlessSong again(19, drumReverbReset());
        ASSERT_TRUE(again.open(saved)) << again.Loaded.Message.toStdString();
        const DrumState s = drumState(first);
        EXPECT_EQ(drumState(again), s);
        EXPECT_EQ(drumBlockLoadNotes(again.song), drumBlockLoadNotes(first.song));
        if (!s.values.empty()) ++withValues;
    }
    EXPECT_GT(withValues, 20);
}

// A Tyros 4 song with two further drum parts: the XG part-mode message in the
// song makes channel 6 the second kit (part mode 3), and the drum editors
// switch the part-mode templates of the main output on as they take parts.
TEST_F(DrumBlockLoad, FurtherXgDrumPartsFollowAndSwitchOnTheirPartModes)
{
    auto kitAndNote = [](int ch) {
        return ev(0, {0xB0 + ch, 0, 127}) + ev(0, {0xB0 + ch, 32, 0}) + ev(0, {0xC0 + ch, 0}) +
               ev(10, {0x90 + ch, 36, 100}) + ev(86, {0x80 + ch, 36, 0});
    };
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) +
                          sysex(0, bytes({0x43, 0x10, 0x4C, 0x08, 0x05, 0x07, 0x03, 0xF7})) + eot();
    const QString path = dir.filePath("parts.mid");
    auto write = [&](const QByteArray& track) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(header(1, 2, 96) + chunk(t0) + chunk(track));
    };
    auto partMode = [](HeadlessSong& t, int part) {
        const EffectModelDesc* m = EffectModel(62);
        return t.EffectRecords.of(m->Id).MultiPart[size_t(part)].PartMode;
    };
    auto shown = [](PtrMidiEvent e) {
        return e && e->DLength > 0 ? QString::fromLatin1(e->Meta.left(e->DLength).toHex(' ').toUpper()) : QString();
    };

    struct Case {
        const char* what;
        bool dsps;
        bool third;             // a further kit on channel 8
        int second, thirdStrip; // the editors' strips
        const char* mode9;      // the part-mode templates afterwards, empty: off
        const char* mode5;
        const char* mode7;
    } cases[] = {
        {"second part", true, false, 5, 16, "43 10 4C 08 09 07 02 F7", "43 10 4C 08 05 07 03 F7", ""},
        {"second and third part", true, true, 5, 7, "43 10 4C 08 09 07 02 F7", "43 10 4C 08 05 07 03 F7",
         "43 10 4C 08 07 07 01 F7"},
        // Without the effect work the message stays a song event and no template changes.
        {"effects off", false, true, 5, 7, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(kitAndNote(9) + kitAndNote(5) + (c.third ? kitAndNote(7) : QByteArray()) + eot());
        SettingsValues s;
        s.YamahaDSPsEnabled = c.dsps;
        HeadlessSong t(62, s);
        ASSERT_TRUE(t.open(path)) << t.Loaded.Message.toStdString();
        if (c.dsps) EXPECT_EQ(t.song.MidiData[5].DrumPart, 3);
        EXPECT_EQ(t.Loaded.DrumEditors[1].Strip, c.second);
        EXPECT_EQ(t.Loaded.DrumEditors[2].Strip, c.thirdStrip);
        EXPECT_EQ(shown(partMode(t, 9)), QString::fromLatin1(c.mode9));
        EXPECT_EQ(shown(partMode(t, 5)), QString::fromLatin1(c.mode5));
        EXPECT_EQ(shown(partMode(t, 7)), QString::fromLatin1(c.mode7));
    }
}
