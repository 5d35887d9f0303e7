// The note rows of the list editor on a drum part's channel, as the window
// and `smftool list` show them: the key number and the name the kit gives
// that note, as the part's drum editor names it, opened or not.
#include "editors/ListEditFixture.h"
#include "editors/drums/DrumNames.h"
#include "sounds/SoundNameProvider.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <vector>

using namespace listfix;

namespace listdrums {

struct Share {
    Share() { qputenv("VELMORA_SHARE_DIR", QByteArray(VELMORA_SOURCE_DIR "/data")); }
    ~Share() { qunsetenv("VELMORA_SHARE_DIR"); }
};

// Track 1 on channel 10: notes 36, 13 and 94, then key after-touch on 36;
// track 2 on channel 1: note 36; track 3 on channel 6: notes 27 and 38.
QByteArray drumSong()
{
    auto note = [](int channel, int key) { return ev(0, {0x90 + channel, key, 100}) + ev(120, {0x80 + channel, key, 0}); };
    return header(1, 4, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(0)) +
           chunk(note(9, 36) + note(9, 13) + note(9, 94) + ev(0, {0xA9, 36, 10}) + eot(0)) + chunk(note(0, 36) + eot(0)) +
           chunk(note(5, 27) + note(5, 38) + eot(0));
}

DrumEditorSetup part(int strip, bool enabled = true)
{
    DrumEditorSetup p;
    p.Strip = strip;
    p.Enabled = enabled;
    return p;
}

void setKit(Song& song, int strip, int msb, int lsb, int program)
{
    TMidiChannelData& d = song.MidiData[size_t(strip)];
    d.CtrlArray[0].CtrlValue = uint8_t(msb);
    d.CtrlArray[32].CtrlValue = uint8_t(lsb);
    d.Patch = int8_t(program);
}

// Column 5 of every note and key after-touch row of tracks 1 to 3, listed
// as the window lists them: channel 6 plays through route 1 (`code6`),
// every other channel through route 0 (`code`).
QStringList noteCells(Song& song, SoundNameProvider& names, int code, int code6,
                      const std::array<DrumEditorSetup, 3>& parts, bool germanChords = false)
{
    std::vector<TMidiRouting> routes(2);
    routes[0].InstrumValue = uint8_t(code);
    routes[1].InstrumValue = uint8_t(code6);
    ExplainContext ctx;
    ctx.UseGermanChords = germanChords;
    ctx.Routes = routes;
    ctx.RouteOfChannel[5] = 1;
    ctx.MidiData = &song.MidiData;
    ctx.SoundNames = &names;
    SetListDrumParts(ctx, parts, names, {false, germanChords, false});
    QStringList out;
    for (int view = 1; view <= 3; ++view) {
        ListRequest req;
        req.View = view;
        for (const ListRow& row : BuildEventListing(song, req, ctx).Rows)
            if (row[4] == "Note" || row[4] == "Key after-touch") out << row[5];
    }
    return out;
}

// A note on a drum part's channel shows its key number and its drum in the
// kit the channel's bank select and program choose on its route's model;
// notes of other channels and key after-touch show the note name.
TEST(ListDrumNames, NotesOnDrumPartsShowTheKitsDrums)
{
    Share share;
    SoundNameProvider names;
    for (int code : {0, 16}) ASSERT_TRUE(names.createSoundSet(code)) << code;
    SoundNameProvider none;  // no sound set was created: no kit is found
    const std::array<DrumEditorSetup, 3> both{part(9), part(5), part(16)};
    struct Case {
        const char* what;
        SoundNameProvider& names;
        int code, code6;
        std::array<DrumEditorSetup, 3> parts;
        int program10;  // the kit of channel 10 (bank select 0/0)
        bool germanChords;
        QStringList want;  // 36, 13, 94 and key after-touch on channel 10; 36 on channel 1; 27, 38 on channel 6
    };
    const Case cases[] = {
        {"GM kit 25 on channel 10, GM2 standard kit on channel 6", names, 0, 16, both, 25, false,
         {"36 Bass Drum 1", "13 \"C#-1\"", "94 \"A#5\"", "C1", "C1", "27 High Q", "38 Acoustic Snare"}},
        {"German note names for the notes the kit lacks", names, 0, 16, both, 25, true,
         {"36 Bass Drum 1", "13 \"C#-1\"", "94 \"B5\"", "C1", "C1", "27 High Q", "38 Acoustic Snare"}},
        {"channel 6 on the GM set, which does not name note 27", names, 0, 0, both, 25, false,
         {"36 Bass Drum 1", "13 \"C#-1\"", "94 \"A#5\"", "C1", "C1", "27 \"D#0\"", "38 Acoustic Snare"}},
        {"a GM kit that names none of its notes", names, 0, 16, both, 56, false,
         {"36 \"C1\"", "13 \"C#-1\"", "94 \"A#5\"", "C1", "C1", "27 High Q", "38 Acoustic Snare"}},
        {"no second part: channel 6 by note names", names, 0, 16, {part(9), part(16), part(16)}, 25, false,
         {"36 Bass Drum 1", "13 \"C#-1\"", "94 \"A#5\"", "C1", "C1", "D#0", "D1"}},
        {"the second part on channel 1 too", names, 0, 16, {part(9), part(5), part(0)}, 25, false,
         {"36 Bass Drum 1", "13 \"C#-1\"", "94 \"A#5\"", "C1", "36 Bass Drum 1", "27 High Q", "38 Acoustic Snare"}},
        {"a first part the load gave no kit: its editor read no names", names, 0, 16, {part(9, false), part(5), part(16)},
         25, false, {"36 ", "13 ", "94 ", "C1", "C1", "27 High Q", "38 Acoustic Snare"}},
        {"a code beyond the sets has no kits", names, 200, 200, both, 25, false,
         {"36 \"C1\"", "13 \"C#-1\"", "94 \"A#5\"", "C1", "C1", "27 \"D#0\"", "38 \"D1\""}},
        {"a set never created has no kits", none, 0, 16, both, 25, false,
         {"36 \"C1\"", "13 \"C#-1\"", "94 \"A#5\"", "C1", "C1", "27 \"D#0\"", "38 \"D1\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Song song = loadBytes(drumSong());
        setKit(song, 9, 0, 0, c.program10);
        setKit(song, 5, 0, 0, 0);
        setKit(song, 0, 0, 0, 0);
        EXPECT_EQ(noteCells(song, c.names, c.code, c.code6, c.parts, c.germanChords), c.want);
        // The listing reads the kits and writes no drum-note name.
        for (const TMidiChannelData& d : song.MidiData)
            for (const TDrumsRec& r : d.DrumArray) ASSERT_TRUE(r.Name.isEmpty());
    }
}

// An editor that has read its kit (here: a kit it auditions, not the
// channel's own) names the notes; the list shows what it shows.
TEST(ListDrumNames, AnEditorsNamesStandAsItReadThem)
{
    Share share;
    SoundNameProvider names;
    ASSERT_TRUE(names.createSoundSet(0));
    Song song = loadBytes(drumSong());
    setKit(song, 9, 0, 0, 25);
    EXPECT_EQ(ReadKitDrumNames(song, 9, 0, names, {}, 0, 0, 56), "SFX");
    EXPECT_EQ(noteCells(song, names, 0, 0, {part(9), part(16), part(16)}).mid(0, 3),
              QStringList({"36 \"C1\"", "13 \"C#-1\"", "94 \"A#5\""}));
    song.MidiData[9].DrumArray[36].Name = "Kick";
    EXPECT_EQ(noteCells(song, names, 0, 0, {part(9), part(16), part(16)}).value(0), "36 Kick");
}

// smftool list shows the drum rows as the window does: the drum part the
// load sets up on channel 10, by the kit of the main output's model.
TEST(ListDrumNames, SmftoolListNamesTheDrums)
{
    const QString tool = QCoreApplication::applicationDirPath() + "/../tools/smftool/smftool";
    ASSERT_TRUE(QFile::exists(tool)) << "build smftool first";
    QTemporaryDir dir;
    const QString in = dir.path() + "/in.mid";
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(header(1, 3, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(0)) +
                chunk(ev(0, {0xB9, 0, 0}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 25}) + ev(480, {0x99, 36, 100}) +
                      ev(120, {0x89, 36, 0}) + ev(0, {0x99, 27, 100}) + ev(120, {0x89, 27, 0}) + eot(0)) +
                chunk(ev(0, {0xC0, 25}) + ev(480, {0x90, 36, 100}) + ev(120, {0x80, 36, 0}) + eot(0)));
    }
    auto notes = [&](int track, const QStringList& more = {}) {
        QProcess p;
        p.start(tool, QStringList{"list", in, QString::number(track), "--filter", "notes"} + more);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0);
        QStringList cells;
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            if (!line.startsWith('#')) cells << line.section('\t', 5, 5);
        return cells;
    };
    EXPECT_EQ(notes(1), QStringList({"36 Bass Drum 1", "27 \"D#0\""}));
    EXPECT_EQ(notes(2), QStringList({"C1"}));
    // the GM2 set's kits name note 27 too
    EXPECT_EQ(notes(1, {"--model", "16"}), QStringList({"36 Bass Drum 1", "27 High Q"}));
}

}  // namespace listdrums
