// smftool on the Yamaha arranger browsers with the effect box: a voice with
// effect data reaches the song's effect track (its block, its controllers,
// its part EQ), the box unticked leaves the track alone, and Cancel or Old
// Voice followed by OK give the file back byte for byte after voices with
// and without data and kits, on corpus songs converted for every model.
#include "SoundsTestUtil.h"
#include "support/SmftoolRun.h"

#include "app/SongIO.h"
#include "sounds/DataPaths.h"
#include "sounds/GroupedSet.h"
#include "sounds/YamahaArranger.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

int smftoolSounds(const QStringList& args);

namespace {

const int kEffectCodes[] = {41, 59, 70, 80, 97, 31, 54, 62, 74, 87};

// The corpus song converted for `code`, with its effect track.
QString effectConvertedSong(const QTemporaryDir& dir, int code)
{
    const QStringList songs = soundtest::corpusSongs();
    if (songs.isEmpty()) return {};
    const QString out = dir.filePath(QStringLiteral("conv%1.mid").arg(code));
    const testutil::ToolRun r =
        testutil::runSmftool({"convert", songs[0], out, "--format", "1", "--model", QString::number(code)});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return out;
}

QString shownEffectTrack(const QString& file, int code)
{
    const testutil::ToolRun r = testutil::runSmftool({"effects", "show", file, "--model", QString::number(code)});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return testutil::splitEffectShow(r.out).track;
}

int effectTestMelodicStrip(const QString& file, int code)
{
    vlx::HeadlessSong h(code);
    EXPECT_TRUE(h.open(file));
    for (int s = 0; s < 16; ++s)
        if (s != 9 && h.song.MidiData[size_t(s)].Active && h.song.MidiData[size_t(s)].Patch >= 0) return s;
    return -1;
}

int effectTestChannel(const QString& file, int code, int strip)
{
    vlx::HeadlessSong h(code);
    EXPECT_TRUE(h.open(file));
    return h.song.MidiData[size_t(strip)].MidiChannel & 0x0F;
}

}  // namespace

TEST(SmftoolYamahaEffects, AVoiceWithDataReachesTheBlockOfItsStrip)
{
    // PSR-S970, strip 2, Panel "Voice 0-121-022": type row 239 (70/0,
    // Tremolo 3) into the free insertion block (the first one, address 03
    // 00), its part on MIDI channel 2, reverb 19, part EQ 16/64/47/64.
    const soundtest::ScratchDirs files;
    QTemporaryDir dir;
    const QString in = effectConvertedSong(dir, 80);
    if (in.isEmpty()) GTEST_SKIP() << "the openttd-openmsx package is missing";
    const QString out = dir.filePath("out.mid"), off = dir.filePath("off.mid");
    const QStringList common{"choose", in, out, "--model", "80", "--strip", "2", "--group", "panel", "--category", "0",
                             "--row", "1"};
    ASSERT_EQ(smftoolSounds(common + QStringList{"--with-effects", "on"}), 0);
    const QByteArray before = testutil::readFileBytes(in), after = testutil::readFileBytes(out);
    // System Exclusive events as the file holds them: F0, length, body through F7.
    const QByteArray type = QByteArray::fromHex("F009" "43104C030000" "4600" "F7");
    const QByteArray part = QByteArray::fromHex("F008" "43104C03000C" "01" "F7");
    EXPECT_EQ(before.count(type), 0);
    EXPECT_EQ(before.count(part), 0);
    EXPECT_EQ(after.count(type), 1);
    EXPECT_EQ(after.count(part), 1);
    const QString shown = shownEffectTrack(out, 80);
    EXPECT_TRUE(shown.contains("block insertion 0 type 70/0 part 2\n")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("EQBassFreq 08 01 76 data 10 on")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("EQTrebleFreq 08 01 77 data 2F on")) << shown.toStdString();
    vlx::HeadlessSong h(80);
    ASSERT_TRUE(h.open(out));
    EXPECT_EQ(h.song.MidiData[1].CtrlArray[91].CtrlValue, 19);

    // The box unticked: the voice alone, the effect track as it was.
    QStringList plain = common;
    plain[2] = off;
    ASSERT_EQ(smftoolSounds(plain + QStringList{"--with-effects", "off"}), 0);
    EXPECT_EQ(shownEffectTrack(off, 80), shownEffectTrack(in, 80));
    EXPECT_EQ(testutil::readFileBytes(off).count(type), 0);
}

// Every model: a Panel voice with data on a corpus song gives one block the
// strip's part, the strip the voice's controllers (and 94 = 0), and leaves
// every other block and the other strips' controllers as they were.
TEST(SmftoolYamahaEffects, EveryModelsPanelVoiceReachesOneBlockAndItsStrip)
{
    const soundtest::ScratchDirs files;
    QTemporaryDir dir;
    auto blockLines = [](const QString& shown) {
        QStringList out;
        for (const QString& l : shown.split('\n'))
            if (l.startsWith(QStringLiteral("block "))) out << l;
        return out;
    };
    int models = 0;  // the models whose block changed
    for (const int code : kEffectCodes) {
        SCOPED_TRACE("code " + std::to_string(code));
        const QString in = effectConvertedSong(dir, code);
        if (in.isEmpty()) GTEST_SKIP() << "the openttd-openmsx package is missing";
        const int strip = effectTestMelodicStrip(in, code);
        ASSERT_GE(strip, 0);
        // The voice clicked: Panel category 0, row 1, and its effect data.
        QStringList messages;
        const auto set = vlx::GroupedSet::create(*vlx::yamahaArrangerSetDesc(code), vlx::shippedDataDir(),
                                                 vlx::userDataDir(), false, vlx::GroupedOptions{}, messages);
        const vlx::SoundGroup& panel = set->Groups[size_t(set->groupIndex("panel"))];
        const int entry = panel.entryOf(0, 1);
        ASSERT_GE(entry, 0);
        ASSERT_LT(size_t(entry), panel.VoiceData.size());
        const vlx::YamahaVoiceData& v = panel.VoiceData[size_t(entry)];

        const QString out = dir.filePath(QStringLiteral("one%1.mid").arg(code));
        ASSERT_EQ(smftoolSounds({"choose", in, out, "--model", QString::number(code), "--strip", QString::number(strip + 1),
                                 "--with-effects", "on", "--auto-prog", "off", "--group", "panel", "--category", "0",
                                 "--row", "1"}),
                  0);
        const QStringList before = blockLines(shownEffectTrack(in, code)), after = blockLines(shownEffectTrack(out, code));
        ASSERT_EQ(before.size(), after.size());
        const int channel = effectTestChannel(in, code, strip);
        int changed = 0;
        for (qsizetype i = 0; i < before.size(); ++i) {
            if (before[i] == after[i]) continue;
            ++changed;
            EXPECT_TRUE(after[i].endsWith(QStringLiteral(" part %1").arg(channel + 1)) ||
                        (v.Type == set->desc().Arranger->VoiceEffects.Thru &&
                         set->desc().Arranger->VoiceEffects.ThruReleases))
                << after[i].toStdString();
        }
        EXPECT_LE(changed, 1);
        models += changed;

        vlx::HeadlessSong a(code), b(code);
        ASSERT_TRUE(a.open(in));
        ASSERT_TRUE(b.open(out));
        const std::pair<int, int> want[] = {{71, v.Ctrl71}, {72, v.Ctrl72}, {73, v.Ctrl73}, {74, v.Ctrl74},
                                            {91, v.Ctrl91}, {93, v.Ctrl93}, {94, 0}};
        for (const auto& [c, value] : want)
            EXPECT_EQ(b.song.MidiData[size_t(strip)].CtrlArray[size_t(c)].CtrlValue, value) << "controller " << c;
        for (int s = 0; s < 16; ++s) {
            if (s == strip) continue;
            for (const int c : {71, 72, 73, 74, 91, 93, 94})
                EXPECT_EQ(b.song.MidiData[size_t(s)].CtrlArray[size_t(c)].CtrlValue,
                          a.song.MidiData[size_t(s)].CtrlArray[size_t(c)].CtrlValue)
                    << "strip " << s << " controller " << c;
        }
    }
    // On these songs the voice changes a block on every model.
    EXPECT_EQ(models, 10);
}

// PSR-SX900, Panel "ConcertGrand (S.Art!)", whose effect type is Through
// (358): chosen in its list it frees the strip's insertion block (part
// Off); chosen as a search hit the block takes the type and the strip's
// part like any other type's. Block 1 (address 03 00) with the part on
// MIDI channel 2: F0 08 43 10 4C 03 00 0C 01 F7.
TEST(SmftoolYamahaEffects, AThroughVoiceFreesTheBlockInItsListAndKeepsItAsASearchHit)
{
    const soundtest::ScratchDirs files;
    QTemporaryDir dir;
    const QString in = effectConvertedSong(dir, 97);
    if (in.isEmpty()) GTEST_SKIP() << "the openttd-openmsx package is missing";
    const QByteArray part = QByteArray::fromHex("F008" "43104C03000C" "01" "F7");
    ASSERT_EQ(testutil::readFileBytes(in).count(part), 0);
    struct Case {
        const char* what;
        QStringList choice;
        const char* block;  // the first insertion block as the effect track shows it
        qsizetype parts;
    };
    const Case cases[] = {
        {"list click", {"--category", "0", "--row", "0"}, "block insertion 0 type 64/0 part off\n", 0},
        {"search hit", {"--category", "0", "--row", "1", "--search", "concertgrand (s.art", "--hit", "0"},
         "block insertion 0 type 64/0 part 2\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString out = dir.filePath("through.mid");
        ASSERT_EQ(smftoolSounds(QStringList{"choose", in, out, "--model", "97", "--strip", "2", "--group", "panel",
                                            "--with-effects", "on", "--auto-prog", "off"} +
                                c.choice),
                  0);
        vlx::HeadlessSong h(97);
        ASSERT_TRUE(h.open(out));
        EXPECT_EQ(h.song.MidiData[1].CtrlArray[0].CtrlValue, 0);
        EXPECT_EQ(h.song.MidiData[1].CtrlArray[32].CtrlValue, 122);
        EXPECT_EQ(h.song.MidiData[1].Patch, 0);
        const QString shown = shownEffectTrack(out, 97);
        EXPECT_TRUE(shown.contains(QString::fromLatin1(c.block))) << shown.toStdString();
        EXPECT_EQ(testutil::readFileBytes(out).count(part), c.parts);
    }
}

// The mixer's active strip takes a voice's controllers as its sliders do: a
// controller the strip has no event of in the file (the switched-off one the
// opening adds) is switched on with the voice's value and saved with the
// song. Tyros 4, Panel "Voice 0-121-022": reverb send 30, chorus send 0.
TEST(SmftoolYamahaEffects, TheStripKeepsTheVoicesControllersInTheSavedSong)
{
    const soundtest::ScratchDirs files;
    QTemporaryDir dir;
    const QString song = QStringLiteral("/usr/share/games/openttd/baseset/openmsx/keep_on_rolling.mid");
    if (!QFileInfo::exists(song)) GTEST_SKIP() << "the openttd-openmsx package is missing";
    const QString in = dir.filePath("in.mid");
    ASSERT_EQ(testutil::runSmftool({"convert", song, in, "--format", "1", "--model", "62"}).code, 0);
    // The values of controller `number` on MIDI channel 2 (strip 2), as the file holds them.
    auto controllers = [](const QString& file, int number) {
        std::vector<int> values;
        for (const auto& track : testutil::scanSmf(testutil::readFileBytes(file)).tracks)
            for (const testutil::ScannedEvent& e : track)
                if (e.status == 0xB1 && e.data.size() == 2 && uint8_t(e.data[0]) == number) values.push_back(uint8_t(e.data[1]));
        return values;
    };
    ASSERT_TRUE(controllers(in, 91).empty());
    ASSERT_TRUE(controllers(in, 93).empty());
    const QString out = dir.filePath("out.mid");
    ASSERT_EQ(smftoolSounds({"choose", in, out, "--model", "62", "--strip", "2", "--group", "panel", "--category", "0",
                             "--row", "1", "--with-effects", "on", "--auto-prog", "off", "--active", "2"}),
              0);
    EXPECT_EQ(controllers(out, 91), std::vector<int>{30});
    // A value the slider shows already (chorus 0) is no edit: no event appears.
    EXPECT_TRUE(controllers(out, 93).empty());

    // Chosen while another strip is the mixer's active one: the values go
    // into the strip's events, which keep them in the saved song too.
    ASSERT_EQ(smftoolSounds({"choose", in, out, "--model", "62", "--strip", "2", "--group", "panel", "--category", "0",
                             "--row", "1", "--with-effects", "on", "--auto-prog", "off", "--active", "1"}),
              0);
    EXPECT_EQ(controllers(out, 91), std::vector<int>{30});
    EXPECT_EQ(controllers(out, 93), std::vector<int>{0});
}

TEST(SmftoolYamahaEffects, CancelAndOldVoiceGiveEveryModelsSongBack)
{
    const soundtest::ScratchDirs files;
    QTemporaryDir dir;
    int changed = 0;
    for (const int code : kEffectCodes) {
        SCOPED_TRACE("code " + std::to_string(code));
        const QString in = effectConvertedSong(dir, code);
        if (in.isEmpty()) GTEST_SKIP() << "the openttd-openmsx package is missing";
        const int strip = effectTestMelodicStrip(in, code);
        ASSERT_GE(strip, 0);
        const QByteArray before = testutil::readFileBytes(in);
        const QString out = dir.filePath(QStringLiteral("out%1.mid").arg(code));
        const QStringList common{"choose", in, out, "--model", QString::number(code), "--strip",
                                 QString::number(strip + 1), "--with-effects", "on", "--auto-prog", "off"};
        // Panel voices with data, XG and GM2 voices without, a kit (of the GM2
        // kits where each group has its own), a Panel voice again.
        const QStringList clicks{"--group", "panel", "--category", "0", "--row", "1", "--click", "panel/0/0",
                                 "--click", "xg/0/1", "--click", "gm2/0/0", "--click", "kit/1", "--click", "panel/0/2"};
        // Whether the clicks changed the effect track at all (OK keeps them).
        ASSERT_EQ(smftoolSounds(common + clicks), 0);
        if (shownEffectTrack(out, code) != shownEffectTrack(in, code)) ++changed;
        auto voiceOf = [code, strip](const QString& file) {
            vlx::HeadlessSong h(code);
            EXPECT_TRUE(h.open(file));
            const vlx::TMidiChannelData& d = h.song.MidiData[size_t(strip)];
            return std::array<int, 3>{d.CtrlArray[0].CtrlValue, d.CtrlArray[32].CtrlValue, d.Patch};
        };
        const std::array<int, 3> chosen = voiceOf(out);
        ASSERT_NE(chosen, voiceOf(in));

        struct Ending {
            const char* name;
            QStringList args;
        };
        for (const Ending& e : {Ending{"cancel", {"--cancel"}},
                                Ending{"old voice then cancel", {"--old-voice", "--cancel"}},
                                Ending{"old voice, new voice, cancel", {"--old-voice", "--new-voice", "--cancel"}}}) {
            SCOPED_TRACE(e.name);
            ASSERT_EQ(smftoolSounds(common + clicks + e.args), 0);
            EXPECT_EQ(testutil::readFileBytes(out), before);
        }
        // Old Voice then OK: the blocks, controllers and part EQ of the
        // opening, and the voice chosen before Old Voice, which OK commits.
        ASSERT_EQ(smftoolSounds(common + clicks + QStringList{"--old-voice"}), 0);
        EXPECT_EQ(shownEffectTrack(out, code), shownEffectTrack(in, code));
        EXPECT_EQ(voiceOf(out), chosen);
    }
    // The clicks reach the blocks on most models (the gate of SX900 and
    // Genos may keep a voice without a block to use out).
    EXPECT_GE(changed, 8);
}

TEST(SmftoolYamahaEffects, BadEffectOptionsAreRefused)
{
    const soundtest::ScratchDirs files;
    QTemporaryDir dir;
    const QString in = effectConvertedSong(dir, 80);
    if (in.isEmpty()) GTEST_SKIP() << "the openttd-openmsx package is missing";
    const QStringList common{"choose", in, dir.filePath("o.mid"), "--model", "80", "--strip", "2", "--group", "xg",
                             "--category", "0", "--row", "1"};
    for (const QStringList& bad : {QStringList{"--with-effects", "maybe"}, QStringList{"--with-effects"},
                                   QStringList{"--active", "0"}, QStringList{"--active", "17"},
                                   QStringList{"--active", "x"}}) {
        SCOPED_TRACE(bad.join(' ').toStdString());
        EXPECT_EQ(smftoolSounds(common + bad), 2);
    }
}

// The Genos: a Panel voice with an effect gives the strip's block its type and
// part; a "Through" voice chosen next from the list frees that block again,
// the same voice found by the search keeps the block on the strip as a kit
// does, with the type "Through".
TEST(SmftoolYamahaEffects, AGenosThroughVoiceFreesItsBlockFromTheListAndKeepsItAsAHit)
{
    const soundtest::ScratchDirs files;
    QTemporaryDir dir;
    const QString in = effectConvertedSong(dir, 87);
    if (in.isEmpty()) GTEST_SKIP() << "the openttd-openmsx package is missing";
    const int channel = effectTestChannel(in, 87, 1) + 1;
    auto insertions = [](const QString& file) {
        QStringList out;
        for (const QString& l : shownEffectTrack(file, 87).split('\n'))
            if (l.startsWith(QStringLiteral("block insertion "))) out << l.section(' ', 3);
        return out;
    };
    const QString out = dir.filePath("out.mid");
    // Panel category 0: row 1 has an effect of its own, row 0 ("CFX
    // ConcertGrand") none, so its type is "Through" (64/0).
    const QStringList first{"choose", in, out, "--model", "87", "--strip", "2", "--group", "panel",
                            "--category", "0", "--row", "1", "--with-effects", "on"};
    ASSERT_EQ(smftoolSounds(first), 0);
    const QStringList given = insertions(out);
    const QString part = QStringLiteral(" part %1").arg(channel);
    const qsizetype block = given.indexOf(QRegularExpression(".*" + QRegularExpression::escape(part) + "$"));
    ASSERT_GE(block, 0) << given.join('\n').toStdString();
    ASSERT_NE(given[block], "type 64/0" + part);
    struct Case {
        QStringList then;
        QString block;
    };
    const Case cases[] = {
        {{"--click", "panel/0/0"}, QStringLiteral("type 64/0 part off")},
        {{"--search", "cfx conc", "--hit", "0"}, "type 64/0" + part},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.then.join(' ').toStdString());
        ASSERT_EQ(smftoolSounds(first + c.then), 0);
        const QStringList now = insertions(out);
        ASSERT_EQ(now.size(), given.size());
        EXPECT_EQ(now[block], c.block);
        for (qsizetype i = 0; i < now.size(); ++i)
            if (i != block) EXPECT_EQ(now[i], given[i]) << i;
    }
}

// A voice without effect data resets the strip's part EQ (bass frequency,
// bass gain, treble frequency, treble gain): the PSR-S970 to 16/64/47/64
// from its lists and its search hits alike, the PSR-SX900 to 12/64/54/64
// from its lists but to 16/64/47/64 from a hit, the Genos to 12/64/54/64
// from both. The active strip takes the values through the part EQ
// window's sliders (and keeps its part EQ while that window was never
// made), another strip straight into its part's messages; both switch a
// value off at the window's defaults 12/64/54/64. The song's part
// 2 starts with all four moved (20/80/30/70), so each value is seen reset.
TEST(SmftoolYamahaEffects, AVoiceWithoutDataResetsThePartEqOfItsListOrOfItsHit)
{
    const soundtest::ScratchDirs files;
    QTemporaryDir dir;
    using namespace testutil;
    // Strings on channel 1, the piano on channel 2.
    const QByteArray body = ev(0, {0xC0, 48}) + ev(0, {0x90, 60, 100}) + ev(0, {0xB1, 0, 0}) + ev(0, {0xB1, 32, 0}) +
                            ev(0, {0xC1, 0}) + ev(0, {0x91, 64, 100}) + ev(480, {0x80, 60, 0}) + ev(0, {0x81, 64, 0}) +
                            eot();
    const QString song = dir.filePath("song.mid");
    soundtest::writeFile(song, header(0, 1, 480) + chunk(body));
    // The part's four messages, F0 08 43 10 4C 08 01 <address> <value> F7.
    const auto eq = [](int address, int value) {
        return bytes({0xF0, 0x08, 0x43, 0x10, 0x4C, 0x08, 0x01, address, value, 0xF7});
    };
    const int kAddresses[] = {0x76, 0x72, 0x77, 0x73};
    // v12 are the part EQ window's defaults.
    const std::array<int, 4> v16{16, 64, 47, 64}, v12{12, 64, 54, 64}, kMoved{20, 80, 30, 70};
    for (const int code : {80, 97, 87}) {
        const QString conv = dir.filePath(QStringLiteral("conv%1.mid").arg(code));
        const QString moved = dir.filePath(QStringLiteral("moved%1.mid").arg(code));
        ASSERT_EQ(runSmftool({"convert", song, conv, "--format", "1", "--model", QString::number(code)}).code, 0);
        ASSERT_EQ(runSmftool({"effects", "set", conv, moved, "--model", QString::number(code), "--block", "part-eq",
                              "--part", "2", "--bass-freq", "20", "--bass-gain", "80", "--treble-freq", "30",
                              "--treble-gain", "70"})
                      .code,
                  0);
        for (size_t i = 0; i < 4; ++i)
            ASSERT_EQ(readFileBytes(moved).count(eq(kAddresses[i], kMoved[i])), 1) << code << ' ' << i;
    }
    struct Case {
        int code;
        const char* group;
        bool hit;    // a search hit (after a list click), else the list click alone
        int active;  // the mixer's active strip: 2 is the chosen strip itself
        std::array<int, 4> values;
        bool window = true;  // the model's part EQ window was made in the session
    };
    const Case cases[] = {
        {80, "xg", false, 2, v16},  {80, "xg", false, 1, v16},  {80, "xg", true, 2, v16},  {80, "xg", true, 1, v16},
        {80, "gm2", false, 2, v16}, {80, "gm2", false, 1, v16}, {80, "gm2", true, 2, v16}, {80, "gm2", true, 1, v16},
        {97, "xg", false, 2, v12},  {97, "xg", false, 1, v12},  {97, "xg", true, 2, v16},  {97, "xg", true, 1, v16},
        {97, "gm2", false, 2, v12}, {97, "gm2", false, 1, v12}, {97, "gm2", true, 2, v16}, {97, "gm2", true, 1, v16},
        {87, "xg", true, 2, v12},   {87, "xg", true, 1, v12},
        // Never made, the window leaves the active strip's part EQ alone; another strip's still resets.
        {80, "xg", false, 2, kMoved, false}, {97, "gm2", true, 2, kMoved, false}, {87, "xg", true, 2, kMoved, false},
        {87, "xg", true, 1, v12, false},
    };
    for (const Case& c : cases) {
        const QString code = QString::number(c.code);
        SCOPED_TRACE(testing::Message() << c.code << ' ' << c.group << (c.hit ? " hit" : " list") << " active "
                                        << c.active << (c.window ? " with" : " without") << " the window");
        const QString moved = dir.filePath(QStringLiteral("moved%1.mid").arg(c.code)), out = dir.filePath("out.mid");
        QStringList args{"choose", moved, out, "--model", code, "--strip", "2", "--group", c.group,
                         "--category", "0", "--row", "0"};
        // The hit comes after a list click, so that it is its own values that stay.
        if (c.hit) args << "--search" << "pia" << "--hit" << "0";
        args << "--with-effects" << "on" << "--active" << QString::number(c.active);
        if (c.window) args << "--part-eq-window";
        ASSERT_EQ(smftoolSounds(args), 0);
        const QByteArray saved = readFileBytes(out);
        for (size_t i = 0; i < 4; ++i) {
            // A value at the window's default is switched off and not saved.
            const int v = c.values[i];
            const bool on = v != v12[i];
            for (const int other : {kMoved[i], v12[i], v16[i]})
                EXPECT_EQ(saved.count(eq(kAddresses[i], other)), other == v && on ? 1 : 0) << i << " value " << other;
        }
    }
}
