// The list editor's rows: columns, note lengths, views, filters, ListPos.
#include "app/SongIO.h"
#include "core/MidiFileReader.h"
#include "core/NotePairing.h"
#include "core/TempoMap.h"
#include "editors/listedit/EventListRows.h"
#include "editors/ListEditFixture.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <vector>

using namespace listfix;

namespace {

// Track 0: tempo 120 and 4/4; track 1: notes of channel 1, a controller, a
// text with a double quote and a comma, an overlapping pair on one key and
// a note that never ends.
QByteArray formatOneSong()
{
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(0, 0x58, bytes({4, 2, 24, 8})) + eot(0);
    const QByteArray t1 = meta(0, 0x01, QByteArray("say \"hi\", then go")) + ev(0, {0xB0, 7, 100}) +
                          ev(0, {0x90, 60, 90}) +   // row 3, ends first at 480
                          ev(240, {0x90, 60, 80}) + // row 4, same key, ends at 960
                          ev(240, {0x80, 60, 0}) + ev(480, {0x80, 60, 0}) + ev(0, {0x90, 64, 70}) +  // never ends
                          ev(0, {0xE0, 0, 0x40}) + eot(960);
    return header(1, 2, 480) + chunk(t0) + chunk(t1);
}

}  // namespace

TEST(EventListRows, PositionAndTimeTexts)
{
    const Song song = loadBytes(formatOneSong());
    EXPECT_EQ(TicksToStr(song, 0), "001.01.000");
    EXPECT_EQ(TicksToStr(song, 1000), "001.03.040");
    EXPECT_EQ(TicksToStr(song, 480 * 4 * 120), "121.01.000");
    EXPECT_EQ(TimeToStr(61234, false), "001:01.234");
    EXPECT_EQ(TimeToStr(61234, true), "001:01,234");
    EXPECT_EQ(TimeToStr(0, false), "000:00.000");

    // 96 ticks a quarter: two tick digits; 6/8 at 480: a beat is an eighth of 240 ticks.
    const Song low = loadBytes(header(1, 1, 96) + chunk(meta(0, 0x58, bytes({4, 2, 24, 8})) + eot(96)));
    EXPECT_EQ(TicksToStr(low, 0), "001.01.00");
    const Song sixEight = loadBytes(header(1, 1, 480) + chunk(meta(0, 0x58, bytes({6, 3, 24, 8})) + eot(4000)));
    EXPECT_EQ(TicksToStr(sixEight, 240), "001.02.000");
    EXPECT_EQ(TicksToStr(sixEight, 6 * 240 + 100), "002.01.100");
}

// The texts at the edges of their fields: widths past the zero padding,
// negative times, the minutes that wrap at 256.
TEST(EventListRows, PositionAndTimeTextsAtTheirLimits)
{
    const Song song = loadBytes(formatOneSong());
    EXPECT_EQ(TicksToStr(song, 480 * 4 * 1500), "1501.01.000");
    EXPECT_EQ(TicksToStr(song, 480 * 4 * 9 + 479), "010.01.479");
    const struct {
        int32_t ms;
        bool german;
        const char* text;
    } times[] = {
        {-61234, false, "001:01.234"},      {59999, true, "000:59,999"},
        {60000, false, "001:00.000"},       {256 * 60000 + 5, false, "000:00.005"},
        {2147483647, false, "207:23.647"},  {-2147483647 - 1, true, "207:23,648"},
    };
    for (const auto& t : times) EXPECT_EQ(TimeToStr(t.ms, t.german), QString::fromLatin1(t.text)) << t.ms;
}

TEST(EventListRows, ColumnsNoteLengthsAndListPos)
{
    Song song = loadBytes(formatOneSong());
    const EventListing l = list(song, 1);
    ASSERT_TRUE(l.Listed);
    ASSERT_EQ(l.Count, 6);  // text, controller, three notes, pitch bend; note-offs and the end never
    ASSERT_EQ(l.Rows.size(), 6u);
    EXPECT_EQ(l.ChannelLabel, "Ch: 1");
    const ListRow& text = l.Rows[0];
    EXPECT_EQ(text[0], " 1");
    EXPECT_EQ(text[3], "-");
    EXPECT_EQ(text[4], "Meta event");
    EXPECT_EQ(text[7], "say \"hi\", then go");  // kept whole, quote and comma
    EXPECT_EQ(l.Rows[1][4], "Controller");
    EXPECT_EQ(l.Rows[1][6], "Volume");
    // the first note-off ends the oldest note-on of the key
    EXPECT_EQ(l.Rows[2][6], "480");
    EXPECT_EQ(l.Rows[3][6], "720");
    EXPECT_EQ(l.Rows[3][1], "001.01.240");
    EXPECT_EQ(l.Rows[4][6], "");  // never ends
    EXPECT_EQ(l.Rows[5][4], "Pitch bend");

    // ListPos: listed events their row, others the last row before them, the end the last row
    std::vector<int> pos;
    for (PtrMidiEvent e = song.MidiTrack[1].TrkFirstEvent->NextEvent; e; e = e->NextEvent) pos.push_back(e->ListPos);
    EXPECT_EQ(pos, (std::vector<int>{1, 2, 3, 4, 4, 4, 5, 6, 6}));

    const EventListing de = list(song, 1, FilterAll, true);
    EXPECT_EQ(de.Rows[0][4], "Meta Event");
    EXPECT_EQ(de.Rows[3][2], "000:00,250");
    EXPECT_EQ(de.ChannelLabel, "K: 1");
    EXPECT_EQ(list(song, 0).ChannelLabel, "Ch: -");
    EXPECT_EQ(ListHeader(6, true), " Länge / Erklärung");
}

// The kind texts of column 4 and the filter names, as the window shows them, in both languages.
TEST(EventListRows, KindAndFilterTexts)
{
    struct Kind {
        int status;
        const char* de;
        const char* en;
    };
    for (const Kind& k : {Kind{0x91, "Note", "Note"}, Kind{0xA0, "Key after-touch", "Key after-touch"},
                          Kind{0xB5, "Controller", "Controller"}, Kind{0xC0, "Program change", "Program change"},
                          Kind{0xD0, "Ch. after-touch", "Ch. after-touch"}, Kind{0xE0, "Pitch Bend", "Pitch bend"},
                          Kind{0xF0, "Sysex", "Sysex"}, Kind{0xF7, "Sysex", "Sysex"},
                          Kind{0xFF, "Meta Event", "Meta event"}, Kind{0xF4, "...unknown", "...unknown"}}) {
        EXPECT_EQ(EventKindText(uint8_t(k.status), true), QString::fromUtf8(k.de)) << k.status;
        EXPECT_EQ(EventKindText(uint8_t(k.status), false), QString::fromUtf8(k.en)) << k.status;
    }
    const QStringList de = {"Alles",           "Noten",      "Program change", "Controller", "Key after-touch",
                            "Ch. after-touch", "Pitch Bend", "Sysex",          "Meta Events"};
    const QStringList en = {"All events",      "Notes",      "Program changes", "Controller", "Key after-touch",
                            "Ch. after-touch", "Pitch bend", "Sysex",           "Meta events"};
    for (int f = 0; f < kFilterCount; ++f) {
        EXPECT_EQ(FilterName(f, true), de[f]) << f;
        EXPECT_EQ(FilterName(f, false), en[f]) << f;
    }
}

TEST(EventListRows, FiltersAndEmptyResults)
{
    Song song = loadBytes(formatOneSong());
    struct Case {
        int filter;
        int count;
        const char* message;
    };
    for (const Case& c : {Case{FilterNotes, 3, ""}, Case{FilterControllers, 1, ""}, Case{FilterPitchBend, 1, ""},
                          Case{FilterMeta, 1, ""}, Case{FilterSysex, 0, "No sysex found"},
                          Case{FilterProgramChanges, 0, "No program changes found"}}) {
        const EventListing l = list(song, 1, c.filter);
        EXPECT_EQ(l.Count, c.count) << c.filter;
        if (c.count == 0) {
            ASSERT_EQ(l.Rows.size(), 1u);
            EXPECT_EQ(l.Rows[0][0], "-");
            EXPECT_EQ(l.Rows[0][6], "-");
            EXPECT_EQ(l.Rows[0][7], c.message);
        }
    }
    // a filtered list still gives the notes their lengths
    EXPECT_EQ(list(song, 1, FilterNotes).Rows[0][6], "480");
    EXPECT_EQ(list(song, 1, -1).Listed, false);
    EXPECT_EQ(list(song, 2).Listed, false);
    EXPECT_EQ(EmptyListMessage(FilterAll, true), "keine Events vorhanden");
}

TEST(EventListRows, FormatZeroViewsAndTheEffectTrack)
{
    // One track: tempo, a text, a SysEx, channel 1 and channel 10 notes, an inactive controller.
    const QByteArray t = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(0, 0x01, QByteArray("intro")) +
                         sysex(0, bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7})) + ev(0, {0x90, 60, 90}) +
                         ev(0, {0x99, 36, 100}) + ev(120, {0x80, 60, 0}) + ev(0, {0x89, 36, 0}) + eot(0);
    // The reader splits a format 0 file into channel tracks; a song kept as
    // one track is built here from a format 1 file.
    Song song = loadBytes(header(1, 2, 480) + chunk(t) + chunk(eot(0)));
    song.MidiFileFormat = 0;
    const EventListing master = list(song, 0);
    ASSERT_EQ(master.Count, 1);
    EXPECT_EQ(master.Rows[0][6], "Tempo");
    const EventListing ch1 = list(song, 1);
    ASSERT_EQ(ch1.Count, 2);
    EXPECT_EQ(ch1.Rows[0][6], "Text");
    EXPECT_EQ(ch1.Rows[1][6], "120");
    const EventListing ch10 = list(song, 10);
    ASSERT_EQ(ch10.Count, 2);
    EXPECT_EQ(ch10.Rows[0][4], "Sysex");
    EXPECT_EQ(ch10.Rows[1][5], "C1");
    EXPECT_EQ(list(song, 5).Count, 0);

    // The effect track lists every event, switched-off templates too, in format 0 as well.
    TMyTrack fx;
    AppendEvent(fx, NewAnchorEvent());
    AppendEvent(fx, NewSysexEvent(bytes({0x43, 0x10, 0x4C, 0x02, 0x01, 0x40, 0x01, 0x00, 0xF7}), 0));
    PtrMidiEvent off = NewSysexEvent(bytes({0x43, 0x10, 0x4C, 0x02, 0x01, 0x42, 0x00, 0xF7}), 0);
    off->DLength = 0;
    AppendEvent(fx, off);
    AppendEvent(fx, NewEndOfTrackEvent(0));
    fx.TrkName = "Genos DSP Sysexs";
    const EventListing effect = list(song, 0, FilterAll, false, &fx, true);
    EXPECT_EQ(effect.Count, 2);
    EXPECT_EQ(effect.ChannelLabel, "Sysexs");
    EXPECT_EQ(TrackListItems(song, false, &fx, nullptr).last(), "Genos DSP Sysexs");
    EXPECT_TRUE(RequestForTrackListIndex(song, 17, true, 0).EffectTrack);
    FreeTrackEvents(fx);
}

TEST(EventListRows, MoreThanNinetyNineTracksAreListed)
{
    QByteArray file = header(1, 120, 480);
    for (int t = 0; t < 120; ++t) file += chunk(ev(0, {0xC0 | (t % 16), t % 128}) + eot(10));
    Song song = loadBytes(file);
    ASSERT_EQ(song.MidiTrack.size(), 120u);
    for (int t : {8, 9, 99, 100, 119}) {
        const EventListing l = list(song, t);
        ASSERT_EQ(l.Count, 1) << t;
        EXPECT_EQ(l.Rows[0][0], ListTrackText(t));
        EXPECT_EQ(l.Rows[0][5], QString::number(t % 128 + 1));
    }
    EXPECT_EQ(ListTrackText(8), " 8");
    EXPECT_EQ(ListTrackText(9), "9");
    const ListRequest r = RequestForTrackListIndex(song, 105, false, 0);
    EXPECT_FALSE(r.EffectTrack);
    EXPECT_EQ(r.View, 105);
}

// smftool list over the corpus, opened as the program opens songs: per track as many rows as the track has
// listable events, counted here from the song itself, and every note's length
// its paired note-off's tick minus its own.
TEST(EventListRows, SmftoolListMatchesTheCorpus)
{
    const QString tool = QCoreApplication::applicationDirPath() + "/../tools/smftool/smftool";
    ASSERT_TRUE(QFile::exists(tool)) << "build smftool first";
    const QString dir = "/usr/share/games/openttd/baseset/openmsx";
    const QStringList files = QDir(dir).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 31) << "the openttd-openmsx package is missing";
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QProcess p;
        p.start(tool, {"list", dir + "/" + name});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);

        // The song as the program opens it (what smftool opens too), the rows counted here.
        HeadlessSong h(0);
        ASSERT_TRUE(h.open(dir + "/" + name)) << h.Loaded.Message.toStdString();
        Song& song = h.song;
        int line = 0;
        for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
            TMyTrack& trk = song.MidiTrack[t];
            SetNoteOnOffPointers(trk.TrkFirstEvent);
            std::vector<PtrMidiEvent> listable;
            for (PtrMidiEvent e = trk.TrkFirstEvent->NextEvent; e && e->NextEvent; e = e->NextEvent)
                if (e->DLength != 0 && (e->Command & 0xF0) != 0x80) listable.push_back(e);
            ASSERT_LT(line, lines.size());
            ASSERT_TRUE(lines[line].startsWith(QStringLiteral("# track %1 ").arg(t))) << lines[line].toStdString();
            ASSERT_TRUE(lines[line].endsWith(QStringLiteral(" events %1").arg(listable.size())))
                << lines[line].toStdString();
            ++line;
            if (listable.empty()) {
                ++line;  // the row with the filter's message
                continue;
            }
            for (PtrMidiEvent e : listable) {
                const QStringList cells = lines[line++].split('\t');
                ASSERT_EQ(cells.size(), 8);
                if ((e->Command & 0xF0) != 0x90) continue;
                EXPECT_EQ(cells[4], "Note");
                const QString length = e->NoteOffEvent ? QString::number(e->NoteOffEvent->Position - e->Position) : "";
                EXPECT_EQ(cells[6], length) << lines[line - 1].toStdString();
            }
        }
        EXPECT_EQ(line, lines.size());
    }
}

// A listing of more than 2000 rows reports its progress: 0 before the first
// row, then after every max(N / 10, 400) rows; a shorter one reports nothing.
TEST(EventListRows, LongListingsReportTheirProgress)
{
    struct Case {
        int rows;
        std::vector<int> calls;
    };
    const Case cases[] = {
        {2000, {}},
        {2001, {0, 400, 800, 1200, 1600, 2000}},
        {5000, {0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000}},
    };
    for (const Case& c : cases) {
        QByteArray t1;
        for (int i = 0; i < c.rows; ++i) t1 += ev(1, {0xB0, 7, i % 128});
        Song song = loadBytes(header(1, 2, 480) + chunk(meta(0, 0x58, bytes({4, 2, 24, 8})) + eot(0)) +
                              chunk(t1 + eot(0)));
        ListRequest req;
        req.View = 1;
        req.Filter = FilterControllers;
        std::vector<int> calls;
        const EventListing l = BuildEventListing(song, req, ExplainContext{}, nullptr, [&](int j, int n) {
            EXPECT_EQ(n, c.rows);
            calls.push_back(j);
        });
        EXPECT_EQ(l.Count, c.rows);
        EXPECT_EQ(calls, c.calls) << c.rows;
    }
}

// The track list's lines of a song's tracks. Filled as the editors open it
// (and after a drum split), each track gets its entry: its name when the file
// was not format 0, else "Track n" with the sound of its one strip (of a split
// format 0 file only a strip in use), alone for a track of several channels,
// "noteless" for one without channel events. Filled after a drum merge or a
// channel exchange, each track gets its name, else "Track n".
TEST(EventListRows, TrackListLinesNameEachTrackAsTheListIsFilled)
{
    // Format 1: a named piano on channel 1, an unnamed track on channel 2,
    // one of channels 3 and 4, one of a text only.
    const QByteArray formatOne =
        header(1, 5, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(0)) +
        chunk(meta(0, 0x03, QByteArray("Piano")) + ev(0, {0xC0, 0}) + ev(0, {0x90, 60, 90}) + ev(120, {0x80, 60, 0}) +
              eot(0)) +
        chunk(ev(0, {0xC1, 33}) + ev(0, {0x91, 40, 90}) + ev(120, {0x81, 40, 0}) + eot(0)) +
        chunk(ev(0, {0x92, 64, 90}) + ev(0, {0x93, 67, 90}) + ev(120, {0x82, 64, 0}) + ev(0, {0x83, 67, 0}) + eot(0)) +
        chunk(meta(0, 0x01, QByteArray("words")) + eot(0));
    // Format 0: channels 1 and 3; the reader splits it into 17 tracks, the
    // track name going with the other texts to track 1. The track of channel 3
    // was given a name since (a drum split names its track).
    const QByteArray formatZero =
        header(0, 1, 480) + chunk(meta(0, 0x03, QByteArray("Song")) + ev(0, {0xC0, 0}) + ev(0, {0x90, 60, 90}) +
                                  ev(0, {0x92, 64, 90}) + ev(120, {0x80, 60, 0}) + ev(0, {0x82, 64, 0}) + eot(0));
    const auto sound = [](int strip) { return QStringLiteral("Sound %1").arg(strip + 1); };
    struct Case {
        const char* what;
        const QByteArray* file;
        bool german;
        bool namesOnly;
        QStringList lines;  // from track 1 on
    };
    const QStringList entriesZero{"Track 1, Sound 1", "Track 2, noteless", "Track 3, Sound 3"};
    const Case cases[] = {
        {"format 1, entries", &formatOne, false, false, {"Piano", "Track 2, Sound 2", "Track 3", "Track 4, noteless"}},
        {"format 1, entries, German", &formatOne, true, false, {"Piano", "Spur 2, Sound 2", "Spur 3", "Spur 4, notenlos"}},
        {"format 1, names", &formatOne, false, true, {"Piano", "Track 2", "Track 3", "Track 4"}},
        {"format 1, names, German", &formatOne, true, true, {"Piano", "Spur 2", "Spur 3", "Spur 4"}},
        {"split format 0, entries", &formatZero, false, false, entriesZero},
        {"split format 0, names", &formatZero, false, true, {"Song", "Track 2", "Drums"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Song song = loadBytes(*c.file);
        if (c.file == &formatZero) {
            ASSERT_EQ(song.MidiTrack.size(), 17u);
            song.MidiTrack[3].TrkName = QStringLiteral("Drums");
        }
        // The strips with events are in use, as the load marks them.
        for (const TMyTrack& t : song.MidiTrack)
            if (t.TrkMidiIndex >= 0 && t.TrkMidiIndex <= 15) song.MidiData[size_t(t.TrkMidiIndex)].Active = true;
        const QStringList items = TrackListItems(song, c.german, nullptr, sound, c.namesOnly);
        ASSERT_EQ(items.size(), int(song.MidiTrack.size()));
        EXPECT_EQ(items[0], "Master");
        EXPECT_EQ(items.mid(1, c.lines.size()), c.lines);
    }
}
