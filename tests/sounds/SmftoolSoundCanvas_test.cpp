// smftool on the Sound Canvas sets: their pages, a choice with a map button
// first, the switch of every channel on a corpus song (also half routed to
// another model, in the core), and the strips' names.
#include "SoundsTestUtil.h"
#include "support/SmftoolRun.h"

#include "../../tools/smftool/cmd_soundcanvas.cpp"

#include "app/SongIO.h"
#include "core/MidiFileReader.h"

// Exercises the Sound Canvas sets at two levels: commands run in process or through runSmftool,
// and SoundCanvasBrowser driven directly with a recording output. Tests on corpus songs open the
// song themselves first, find a usable strip with scFirstSoundStrip and derive the expected values
// from the loaded data. They then run the command and read its output or the written file. Strips
// count from 0 in the song data and from 1 on the command line, hence the s + 1 in the calls.
int smftoolSounds(const QStringList& args);

namespace {

// Builds a new set on each call and drops its messages. The code must be one soundCanvasDesc
// knows, as the result is dereferenced. Callers use the returned temporary within one expression,
// where it lives long enough to produce the text.
std::unique_ptr<vlx::SoundCanvasSet> scPagesSet(int code)
{
    QStringList messages;
    return vlx::SoundCanvasSet::create(*vlx::soundCanvasDesc(code), soundtest::sourceData(), messages);
}

// The corpus song's first strip with a program that is no drum part, and its drum part.
int scFirstSoundStrip(const vlx::Song& song)
{
    // Strip 9 is left out as the usual drum channel, and so is any other strip marked as a drum
    // part. An LSB event is required because the map is carried by controller 32, which the tests
    // read back. Returns -1 if no strip fits; callers skip the song or stop.
    for (int s = 0; s < 16; ++s) {
        const vlx::TMidiChannelData& d = song.MidiData[size_t(s)];
        if (s != 9 && d.Active && d.Patch >= 0 && d.DrumPart == 0 && d.CtrlArray[32].CtrlEvent) return s;
    }
    return -1;
}

// Records what the browser sends instead of playing it. Strips map straight to channels of the
// same number and all share route 0, so a strip number can be read directly from the log.
struct ScKeptOutput : vlx::IBrowserOutput {
    QStringList Log;
    // Being ready at all times lets every message reach the log at once.
    bool CanSendNow(int, bool) override { return true; }
    void Send(int strip, uint8_t s, uint8_t d1, uint8_t d2) override
    {
        // Strip and data bytes are decimal, the status is two hex digits: map 3 sent on strip 2 is
        // logged as "2:b2 32 3".
        Log << QStringLiteral("%1:%2 %3 %4").arg(strip).arg(s, 2, 16, QLatin1Char('0')).arg(d1).arg(d2);
    }
    void KeepController(int, int, int) override {}
    void KeepProgram(int, int) override {}
    int StripChannel(int strip) const override { return strip; }
    int StripRoute(int) const override { return 0; }
};

}  // namespace

TEST(SmftoolSoundCanvas, PagesOfEveryModel)
{
    // The SC-55 map is the same on all seven models. For the SC-88 map only the number of sounds
    // is fixed; the text stops before the kit count.
    for (int code : {15, 1, 2, 3, 4, 83, 17}) {
        const QString pages = smftoolSoundCanvasPages(*scPagesSet(code));
        EXPECT_TRUE(pages.contains("map 1 SC-55: sounds 226, kits 10\n")) << code;
        EXPECT_TRUE(pages.contains("map 2 SC-88: sounds 418, kits ")) << code;
    }
    // Sounds are listed as MSB/LSB, the LSB being the map: "8/1 program 0" is the variation with
    // MSB 8 on map 1, the one chosen in the next test.
    const QString sc8820 = smftoolSoundCanvasPages(*scPagesSet(3));
    EXPECT_TRUE(sc8820.startsWith("Roland SC-8820 (code 3, TSC8820Patches), maps 4\nmap 1 SC-55: sounds 226, kits 10\n"
                                  "category 0 Piano\n  0/1 program 0 Piano 1\n  8/1 program 0 Piano 1w\n"));
    EXPECT_TRUE(sc8820.contains("map 4 SC-8820: sounds 1518, kits 39\n"));
    EXPECT_TRUE(sc8820.contains("  4 program 40 Brush (shown as Brush 1)\n"));
    EXPECT_TRUE(smftoolSoundCanvasPages(*scPagesSet(2)).contains("map 3 SC-880: sounds 1030, kits 41\n"));
    // For a code without Sound Canvas pages the function returns -1, which is distinct from the
    // exit code 0 of a printed page.
    EXPECT_EQ(smftoolSoundCanvasPagesCommand(9), -1);
    const testutil::ToolRun r = testutil::runSmftool({"sounds", "pages", "17"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains("map 4 SC-D70: sounds 1518, kits 39"));
}

// On corpus songs: a map button then a variation; the strip's own bytes only.
TEST(SmftoolSoundCanvas, ChooseWithMapOnCorpusSongs)
{
    const soundtest::ScratchDirs files;
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    const QString base = files.path("base.mid"), out = files.path("out.mid");
    int chosen = 0;
    for (const QString& in : songs.mid(0, 6)) {
        SCOPED_TRACE(in.toStdString());
        vlx::SettingsValues sv;
        // Must match the "--auto-prog off" given to the command below, so that both sides load the
        // song under the same setting.
        sv.AutoProgChange = false;
        vlx::HeadlessSong t(3, sv);
        ASSERT_TRUE(t.open(in));
        // The song is saved once unchanged and this copy serves as the reference. The command's
        // output has been through load and save too, so only the choice itself can make them
        // differ.
        ASSERT_EQ(t.save(1, base).status, vlx::SaveResult::Saved);
        const int s = scFirstSoundStrip(t.song);
        if (s < 0) continue;
        // Everything except the sound events of strip s, taken before the choice, to show later
        // that nothing else moved.
        const QStringList before = soundtest::eventsBesideSound(soundtest::readSongFile(base), s);
        ASSERT_EQ(smftoolSounds({"choose", in, out, "--model", "3", "--strip", QString::number(s + 1), "--map", "1",
                                 "--program", "0", "--variation", "1", "--auto-prog", "off"}),
                  0);
        const vlx::Song after = soundtest::readSongFile(out);
        const soundtest::FirstSound f = soundtest::firstSound(after, s);
        EXPECT_EQ(f.Program, 0);
        // Variation 1 of program 0 on map 1 is the second line of that program, 8/1, so MSB is 8
        // and LSB is the map.
        EXPECT_EQ(f.Msb, 8);
        EXPECT_EQ(f.Lsb, 1);
        EXPECT_EQ(soundtest::eventsBesideSound(after, s), before);
        ++chosen;
    }
    // Songs without a usable strip are skipped, so at least one must have gone through.
    EXPECT_GT(chosen, 0);
    // A map the model lacks, --all-channels without a map, two choices at once: refused.
    const QString in = songs.first();
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "15", "--strip", "1", "--map", "3"}), 2);
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "15", "--strip", "1", "--all-channels", "--program", "0"}), 2);
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "3", "--strip", "1", "--program", "0", "--kit", "1"}), 2);
}

// Every channel switched by the program: each strip's LSB event the map, the
// MSB 0 (a drum part's MSB event silent), through the binary as well.
TEST(SmftoolSoundCanvas, AllChannelsOnACorpusSong)
{
    const soundtest::ScratchDirs files;
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    const QString in = songs.first(), out = files.path("all.mid");
    // This copy stays as loaded, since the command works on the files; it tells below which strips
    // had a program and an LSB event before the switch.
    vlx::HeadlessSong t(4);
    ASSERT_TRUE(t.open(in));
    const int s = scFirstSoundStrip(t.song);
    // A -1 here would turn into strip 0 on the command line.
    ASSERT_GE(s, 0);
    const testutil::ToolRun r = testutil::runSmftool({"sounds", "choose", in, out, "--model", "4", "--strip",
                                                      QString::number(s + 1), "--map", "2", "--all-channels"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("map 2 on all channels:"));
    const vlx::Song after = soundtest::readSongFile(out);
    for (int c = 0; c < 16; ++c) {
        const vlx::TMidiChannelData& d = t.song.MidiData[size_t(c)];
        // Strips without a program or without an LSB event are not judged, as they have no LSB
        // event to compare with the map.
        if (!d.Active || d.Patch < 0 || !d.CtrlArray[32].CtrlEvent) continue;
        const soundtest::FirstSound f = soundtest::firstSound(after, c);
        EXPECT_EQ(f.Lsb, 2) << c;
        if (d.DrumPart == 0) EXPECT_EQ(f.Msb, 0) << c;
        else EXPECT_EQ(f.Msb, -1) << c;  // silent
    }
}

// Half the strips on a Sound Canvas route, half on General MIDI: Yes changes
// only the Sound Canvas strips and marks the song changed.
TEST(SmftoolSoundCanvas, AllChannelsLeaveOtherModelsAlone)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    vlx::HeadlessSong t(4);
    ASSERT_TRUE(t.open(songs.first()));
    t.Names.createSoundSet(4);
    const vlx::SoundCanvasSet* set = t.Names.soundCanvasSet(4);
    ASSERT_NE(set, nullptr);
    std::array<uint8_t, 16> lsbBefore{};
    // Copied beforehand because the button changes the song in memory.
    for (int c = 0; c < 16; ++c) lsbBefore[size_t(c)] = t.song.MidiData[size_t(c)].CtrlArray[32].CtrlValue;
    ScKeptOutput out;
    vlx::SoundCanvasBrowser b(*set, t.doc, out);
    // Even strips count as Sound Canvas, odd ones as another model.
    b.OnSoundCanvas = [](int strip) { return strip % 2 == 0; };
    // Cleared so that a true afterwards can only come from the button.
    t.doc.SongChanged = false;
    const vlx::ScAllChannelsResult r = b.MapButtonAllChannels(3);
    ASSERT_FALSE(r.Changed.empty());
    EXPECT_TRUE(t.doc.SongChanged);
    for (int c = 0; c < 16; ++c) {
        const vlx::TMidiChannelData& d = t.song.MidiData[size_t(c)];
        const bool changed = std::find(r.Changed.begin(), r.Changed.end(), c) != r.Changed.end();
        if (c % 2) {
            EXPECT_FALSE(changed) << c;
            EXPECT_EQ(d.CtrlArray[32].CtrlValue, lsbBefore[size_t(c)]) << c;
            // The search for "1:" also matches "11:", but any such match ends in the same odd
            // digit, so an even strip cannot cause a false alarm.
            EXPECT_FALSE(out.Log.join(' ').contains(QStringLiteral("%1:").arg(c))) << c;
        } else if (changed && d.CtrlArray[32].CtrlEvent) {
            EXPECT_EQ(d.CtrlArray[32].CtrlValue, 3) << c;
            // The channel is the low hex digit of the status: strip 10 must have logged "10:ba 32
            // 3".
            EXPECT_TRUE(out.Log.contains(QStringLiteral("%1:b%2 32 3").arg(c).arg(c, 0, 16))) << c;
        }
    }
}

// Every strip of every corpus song gets a name from the lists on each model.
TEST(SmftoolSoundCanvas, NamesWithoutQuestionMarks)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    for (int code : {15, 1, 2, 3, 4, 83, 17}) {
        const testutil::ToolRun r = testutil::runSmftool({"dump", "--names", QString::number(code), songs.first()});
        EXPECT_EQ(r.code, 0) << code << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("???")) << code << r.out.toStdString();
    }
}

// `sounds open` prints what the opener shows: the map the LSB picks (the
// model's own for 0), the program's category and capital tone, the kits of
// the tenth strip; the file stays as it was.
TEST(SmftoolSoundCanvas, OpenShowsTheOpenersMapAndRows)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    int opened = 0;
    for (const QString& in : songs.mid(0, 6)) {
        SCOPED_TRACE(in.toStdString());
        vlx::SettingsValues sv;
        sv.AutoProgChange = false;
        vlx::HeadlessSong t(3, sv);
        ASSERT_TRUE(t.open(in));
        const int s = scFirstSoundStrip(t.song);
        if (s < 0) continue;
        const vlx::TMidiChannelData& d = t.song.MidiData[size_t(s)];
        const int lsb = d.CtrlArray[32].CtrlValue, program = d.Patch;
        // LSB 1 to 3 names a map directly; any other value, 0 included, falls to map 4, this
        // model's own.
        const int map = lsb >= 1 && lsb <= 3 ? lsb : 4;
        const QByteArray before = testutil::readFileBytes(in);
        const testutil::ToolRun r = testutil::runSmftool(
            {"sounds", "open", in, "--model", "3", "--strip", QString::number(s + 1), "--auto-prog", "off", "--german"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QStringList lines = r.out.split('\n');
        // The lines are checked by position, so their order is part of the expectation.
        EXPECT_EQ(lines.value(0), QStringLiteral("caption Roland SC-8820 - Midikanal %1").arg(s + 1));
        EXPECT_EQ(lines.value(1), "view structure");
        EXPECT_EQ(lines.value(2), "heading Kategorien");
        EXPECT_TRUE(lines.value(3).startsWith(QStringLiteral("map %1 ").arg(map))) << lines.value(3).toStdString();
        // The 128 programs lie in 16 categories of eight: program 42 is category 42 / 8 = 5,
        // capital tone 42 % 8 = 2.
        EXPECT_TRUE(lines.value(4).startsWith(QStringLiteral("category %1 ").arg(program / 8)));
        EXPECT_TRUE(lines.value(5).startsWith(QStringLiteral("capital tone %1 ").arg(program % 8)));
        EXPECT_EQ(testutil::readFileBytes(in), before);
        // The tenth strip is opened only if the song gives it a program. This run uses model 1 and
        // no --german, so it covers the kit view and the English caption.
        if (t.song.MidiData[9].Active && t.song.MidiData[9].Patch >= 0) {
            const testutil::ToolRun k = testutil::runSmftool({"sounds", "open", in, "--model", "1", "--strip", "10"});
            ASSERT_EQ(k.code, 0) << k.err.toStdString();
            EXPECT_TRUE(k.out.startsWith("caption Roland SC-88Pro - midi-channel 10\nview kits\nheading Drumsets\nmap 3 SC-88Pro\n"))
                << k.out.toStdString();
        }
        ++opened;
    }
    EXPECT_GT(opened, 0);
}
