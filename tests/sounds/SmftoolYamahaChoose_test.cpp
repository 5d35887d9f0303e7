// smftool on the Yamaha arranger browsers: a voice and a kit chosen on
// corpus songs change only that strip's bank selects and program change;
// Cancel leaves the file byte for byte; further clicks run in order; bad
// options are refused.
#include "SoundsTestUtil.h"

#include "../../tools/smftool/cmd_yamaha_choose.cpp"

#include <QFile>
#include <QTemporaryDir>

#include "support/SmftoolRun.h"

int smftoolSounds(const QStringList& args);

namespace {

const int kArrangerCodes[] = {41, 59, 70, 80, 97, 31, 54, 62, 74, 87};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The kept bank select MSB, LSB and program of a strip of a saved song, as
// the program reads them back.
std::array<int, 3> stripSound(const QString& path, int code, int s)
{
    vlx::HeadlessSong h(code);
    EXPECT_TRUE(h.open(path));
    const vlx::TMidiChannelData& d = h.song.MidiData[size_t(s)];
    return {int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch};
}

}  // namespace

TEST(SmftoolYamahaChoose, VoiceAndKitChangeOnlyTheirStrip)
{
    const soundtest::ScratchDirs files;
    QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    songs = songs.mid(0, 2);
    QTemporaryDir dir;
    const QString base = dir.path() + "/base.mid", out = dir.path() + "/out.mid";
    int chosen = 0;
    for (const int code : kArrangerCodes) {
        const QString c = QString::number(code);
        const bool kitsPerGroup = code == 97 || code == 87;
        for (const QString& in : songs) {
            SCOPED_TRACE(in.toStdString() + " code " + std::to_string(code));
            vlx::HeadlessSong plain(code);
            ASSERT_TRUE(plain.open(in));
            ASSERT_EQ(plain.save(1, base).status, vlx::SaveResult::Saved);
            const vlx::Song song = soundtest::readSongFile(base);
            const auto& strips = plain.song.MidiData;
            int melodic = -1;
            for (int s = 0; s < 16 && melodic < 0; ++s)
                if (s != 9 && strips[size_t(s)].Active && strips[size_t(s)].Patch >= 0) melodic = s;
            struct Pick {
                int strip;
                QStringList args;
                std::array<int, 3> sound;  // -1: not checked
            };
            std::vector<Pick> picks;
            if (melodic >= 0) {
                // XG Piano's second voice, then a Panel voice clicked after it.
                picks.push_back({melodic, {"--group", "xg", "--category", "0", "--row", "1"}, {-1, -1, -1}});
                picks.push_back({melodic, {"--group", "xg", "--category", "0", "--row", "1", "--click", "gm2/0/0"},
                                 {121, 0, 0}});
            }
            if (strips[9].Active && strips[9].Patch >= 0)
                picks.push_back({9, {"--group", kitsPerGroup ? "gm2" : "drums", "--kit", "1"}, {-1, -1, -1}});
            for (const Pick& p : picks) {
                const QStringList common{"choose", base, out, "--model", c, "--strip", QString::number(p.strip + 1),
                                         "--auto-prog", "off"};
                ASSERT_EQ(smftoolSounds(common + p.args), 0) << p.args.join(' ').toStdString();
                const vlx::Song after = soundtest::readSongFile(out);
                EXPECT_EQ(soundtest::eventsBesideSound(after, p.strip), soundtest::eventsBesideSound(song, p.strip));
                if (p.sound[0] >= 0) EXPECT_EQ(stripSound(out, code, p.strip), p.sound) << p.args.join(' ').toStdString();
                // Cancel gives the song back as it was, byte for byte.
                ASSERT_EQ(smftoolSounds(common + p.args + QStringList{"--cancel"}), 0);
                EXPECT_EQ(fileBytes(out), fileBytes(base));
                ++chosen;
            }
        }
    }
    EXPECT_GT(chosen, 30);
}

TEST(SmftoolYamahaChoose, RefusesWhatTheBrowserDoesNotOffer)
{
    const soundtest::ScratchDirs files;
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    QTemporaryDir dir;
    const QString out = dir.path() + "/out.mid";
    const QString in = songs.first();
    const QStringList head{"choose", in, out, "--model", "62", "--strip", "1"};
    const QStringList bad[] = {
        {"--group", "xg", "--row", "0", "--kit", "0"},       // voice and kit at once
        {"--group", "nogroup", "--category", "0", "--row", "0"},
        {"--group", "xg", "--category", "99", "--row", "0"},
        {"--group", "xg", "--category", "0", "--row", "9999"},
        {"--group", "xg", "--category", "0", "--row", "0", "--click", "xg/a/1"},
        {"--group", "xg", "--category", "0", "--row", "0", "--click"},
        {"--group", "drums", "--category", "0", "--row", "0"},  // the kit list has no voices
    };
    for (const QStringList& b : bad) {
        EXPECT_EQ(smftoolSounds(head + b), 2) << b.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(out)) << b.join(' ').toStdString();
    }
    // The Custom rows of the Tyros 4: one list, row r is 63/0/r.
    ASSERT_EQ(smftoolSounds(head + QStringList{"--group", "custom", "--row", "5", "--click", "custom/6"}), 0);
    EXPECT_EQ(stripSound(out, 62, 0), (std::array<int, 3>{63, 0, 6}));
}

TEST(SmftoolYamahaChoose, OpenPrintsTheViewAndLeavesTheSongAlone)
{
    const soundtest::ScratchDirs files;
    QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    songs = songs.mid(0, 2);
    for (const QString& in : songs) {
        const QByteArray before = fileBytes(in);
        for (const int code : kArrangerCodes)
            for (const int strip : {1, 10}) {
                SCOPED_TRACE(in.toStdString() + " code " + std::to_string(code) + " strip " + std::to_string(strip));
                testing::internal::CaptureStdout();
                const int rc = smftoolSounds({"open", in, "--model", QString::number(code), "--strip", QString::number(strip)});
                const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout());
                EXPECT_EQ(rc, 0);
                EXPECT_TRUE(printed.startsWith(strip == 10 ? "view kits\n" : "view ")) << printed.toStdString();
                EXPECT_TRUE(printed.contains("\ncaption ")) << printed.toStdString();
                EXPECT_TRUE(printed.contains("\nold voice ")) << printed.toStdString();
                EXPECT_EQ(fileBytes(in), before);
            }
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(smftoolSounds({"open", songs[0], "--model", "87", "--strip", "10", "--german"}), 0);
    const QString german = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(german.contains("caption Yamaha Genos Soundset - Midikanal 10\n")) << german.toStdString();
    EXPECT_EQ(smftoolSounds({"open", songs[0], "--model", "87", "--strip", "17"}), 2);
    EXPECT_EQ(smftoolSounds({"open", songs[0], "--model", "999", "--strip", "1"}), 2);
}

// A Panel click on an Organ Flutes voice writes the strip's registration
// into the saved song (Tyros 3 to 5, PSR-S970), 100 ticks after its program
// change, and a second click rewrites it; the bytes as the keyboard wants
// them, found in the file by the independent scan.
TEST(SmftoolYamahaChoose, OrganFlutesVoiceWritesItsRegistration)
{
    using namespace testutil;
    const soundtest::ScratchDirs files;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // MIDI channel 3 on a piano, program change at tick 20.
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot();
    const QByteArray t1 = ev(0, {0xB2, 0, 0}) + ev(0, {0xB2, 32, 0}) + ev(20, {0xC2, 0}) + ev(0, {0x92, 60, 100}) +
                          ev(460, {0x82, 60, 0}) + eot(480);
    const QString in = dir.filePath("in.mid"), out = dir.filePath("out.mid"), again = dir.filePath("again.mid");
    soundtest::writeFile(in, header(1, 2, 96) + chunk(t0) + chunk(t1));
    struct Case {
        int code;
        const char* first;
        const char* second;
        const char* firstHex;
        const char* secondHex;
    };
    const Case cases[] = {
        {62, "EuroPops (OrganFlutes)", "FullEuro (OrganFlutes)",
         "437301060B0000010602" "020406000000000008000800080000020900000000" "51F7",
         "437301060B0000010602" "060708080808070806000000000000020900000000" "33F7"},
        {54, "ClassicJazz", "BalladOrgan",
         "437301060B0000010602" "000607000800080000000000000001010900000000" "58F7",
         "437301060B0000010602" "000000000003060708000000070001010900000000" "56F7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QStringList messages;
        auto set = vlx::GroupedSet::create(*vlx::yamahaArrangerSetDesc(c.code), vlx::shippedDataDir(),
                                           vlx::userDataDir(), false, vlx::GroupedOptions{}, messages);
        const int panel = set->groupIndex("panel");
        ASSERT_GE(panel, 0);
        auto click = [&](const char* name) {
            const vlx::SoundGroup& g = set->Groups[size_t(panel)];
            for (int cat = 0; cat < g.Sounds.Categories.size(); ++cat)
                if (const int row = int(g.soundsOf(cat).indexOf(QString::fromLatin1(name))); row >= 0)
                    return QStringLiteral("panel/%1/%2").arg(cat).arg(row);
            return QString();
        };
        const QString first = click(c.first), second = click(c.second);
        ASSERT_FALSE(first.isEmpty());
        ASSERT_FALSE(second.isEmpty());
        const QStringList head{"choose", in, out, "--model", QString::number(c.code), "--strip", "3", "--auto-prog", "off"};
        const QStringList p1 = first.split('/');
        ASSERT_EQ(smftoolSounds(head + QStringList{"--group", "panel", "--category", p1[1], "--row", p1[2]}), 0);
        const QByteArray firstBytes = QByteArray::fromHex(c.firstHex), secondBytes = QByteArray::fromHex(c.secondHex);
        {
            const ScannedFile f = scanSmf(readFileBytes(out));
            const auto hits = findSysex(f, firstBytes);
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0].track, 1);
            // The program change stands behind the effect track's reset, which
            // came to the channel's first note at tick 20.
            EXPECT_EQ(hits[0].tick, 120);
        }
        // Chosen again on the saved song: the one event rewritten where it stands.
        const QStringList head2{"choose", out, again, "--model", QString::number(c.code), "--strip", "3", "--auto-prog", "off"};
        const QStringList p2 = second.split('/');
        ASSERT_EQ(smftoolSounds(head2 + QStringList{"--group", "panel", "--category", p2[1], "--row", p2[2]}), 0);
        const ScannedFile f = scanSmf(readFileBytes(again));
        EXPECT_TRUE(findSysex(f, firstBytes).empty());
        const auto hits = findSysex(f, secondBytes);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].tick, 120);
        // The same voice as a search hit: bank and program alone, no registration.
        ASSERT_EQ(smftoolSounds(head + QStringList{"--group", "panel", "--category", "0", "--row", "0", "--search",
                                                   QString::fromLatin1(c.first), "--hit", "0"}),
                  0);
        EXPECT_EQ(stripSound(out, c.code, 2), (std::array<int, 3>{0, 126, 16}));
        for (const auto& track : scanSmf(readFileBytes(out)).tracks)
            for (const auto& e : track)
                EXPECT_FALSE(e.status == 0xF0 && e.data.startsWith(QByteArray::fromHex("437301060B"))) << e.tick;
    }
}

// Cancel and Old Voice after another Organ Flutes voice: every such voice is
// bank 0/126 program 16, so only the registration tells them apart. The
// saved song is the song as it was opened, byte for byte: the opening
// registration back, or the one the click wrote
// taken out again where the strip had none. With the effect box ticked too.
// Cancel gives the strip's Organ Flutes registration back, so the saved
// song is the opened one; Old Voice lets the opening registration be heard,
// but OK after it commits the chosen voice with its own registration (every
// Organ Flutes voice has the same bank and program).
TEST(SmftoolYamahaChoose, CancelGivesTheOrganFlutesRegistrationBackAndOkAfterOldVoiceKeepsTheChosenOne)
{
    using namespace testutil;
    const soundtest::ScratchDirs files;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Tyros 4 "EuroPops" and Tyros 3 "ClassicJazz" on MIDI channel 3, by hand.
    const QByteArray euroPops = QByteArray::fromHex("437301060B0000010602"
                                                    "020406000000000008000800080000020900000000"
                                                    "51F7");
    const QByteArray classicJazz = QByteArray::fromHex("437301060B0000010602"
                                                       "000607000800080000000000000001010900000000"
                                                       "58F7");
    struct Case {
        int code;
        QByteArray registration;  // empty: none in the song
        const char* other;        // the voice clicked
        const char* effects;      // the box
        bool oldVoice;            // Old Voice then OK, else Cancel
    };
    // The registration messages of a saved song.
    const auto registrations = [](const QString& path) {
        QList<QByteArray> found;
        const ScannedFile f = scanSmf(readFileBytes(path));
        for (const auto& track : f.tracks)
            for (const ScannedEvent& e : track)
                if (e.status == 0xF0 && e.data.startsWith(QByteArray::fromHex("437301060B"))) found << e.data;
        return found;
    };
    const Case cases[] = {
        {62, euroPops, "FullEuro (OrganFlutes)", "off", false},
        {62, euroPops, "FullEuro (OrganFlutes)", "off", true},
        {62, euroPops, "FullEuro (OrganFlutes)", "on", false},
        {62, {}, "FullEuro (OrganFlutes)", "off", false},
        {62, {}, "FullEuro (OrganFlutes)", "on", true},
        {80, euroPops, "FullEuro (OrganFlutes)", "off", false},
        {74, euroPops, "FullEuro (OrganFlutes)", "on", true},
        {54, classicJazz, "BalladOrgan", "off", true},
        {54, classicJazz, "BalladOrgan", "off", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " case " + std::to_string(n));
        const QString in = dir.filePath(QStringLiteral("in%1.mid").arg(n)), base = dir.filePath(QStringLiteral("base%1.mid").arg(n)),
                      out = dir.filePath(QStringLiteral("out%1.mid").arg(n));
        ++n;
        const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot();
        QByteArray t1 = ev(0, {0xB2, 0, 0}) + ev(0, {0xB2, 32, 126}) + ev(20, {0xC2, 16});
        t1 += c.registration.isEmpty() ? ev(100, {0x92, 60, 100}) : sysex(100, c.registration) + ev(0, {0x92, 60, 100});
        t1 += ev(360, {0x82, 60, 0}) + eot(0);
        soundtest::writeFile(in, header(1, 2, 96) + chunk(t0) + chunk(t1));
        vlx::HeadlessSong plain(c.code);
        ASSERT_TRUE(plain.open(in));
        ASSERT_EQ(plain.save(1, base).status, vlx::SaveResult::Saved);
        if (!c.registration.isEmpty()) ASSERT_EQ(findSysex(scanSmf(readFileBytes(base)), c.registration).size(), 1u);

        QStringList messages;
        auto set = vlx::GroupedSet::create(*vlx::yamahaArrangerSetDesc(c.code), vlx::shippedDataDir(),
                                           vlx::userDataDir(), false, vlx::GroupedOptions{}, messages);
        const int panel = set->groupIndex("panel");
        ASSERT_GE(panel, 0);
        int cat = -1, row = -1;
        const vlx::SoundGroup& g = set->Groups[size_t(panel)];
        for (int k = 0; k < g.Sounds.Categories.size() && row < 0; ++k)
            if ((row = int(g.soundsOf(k).indexOf(QString::fromLatin1(c.other)))) >= 0) cat = k;
        ASSERT_GE(row, 0);
        QStringList args{"choose", base, out, "--model", QString::number(c.code), "--strip", "3", "--auto-prog", "off",
                         "--group", "panel", "--category", QString::number(cat), "--row", QString::number(row),
                         "--with-effects", c.effects};
        QStringList okArgs = args;
        okArgs[2] = out + ".ok.mid";
        args << (c.oldVoice ? "--old-voice" : "--cancel");
        ASSERT_EQ(smftoolSounds(args), 0);
        if (!c.oldVoice) {
            EXPECT_TRUE(readFileBytes(out) == readFileBytes(base)) << "the saved song differs from the opened one";
            continue;
        }
        // The click and OK alone: the registration the choice writes.
        ASSERT_EQ(smftoolSounds(okArgs), 0);
        const QList<QByteArray> chosen = registrations(okArgs[2]);
        ASSERT_EQ(chosen.size(), 1);
        EXPECT_NE(chosen, registrations(base));
        EXPECT_EQ(registrations(out), chosen);
    }
}

// A PSR-S strip opened on a kit bank (62 opens the voice lists on these
// models) that takes a Panel voice with its effects: Cancel gives back the
// controllers 71 to 94 and the effect block as well, not only the kit, so
// the saved song is the one opened, byte for byte; OK keeps the voice's.
TEST(SmftoolYamahaChoose, CancelAfterAKitAtTheOpeningGivesTheEffectsBackToo)
{
    using namespace testutil;
    const soundtest::ScratchDirs files;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const int code : {41, 59, 70}) {
        SCOPED_TRACE(code);
        const QString c = QString::number(code), in = dir.filePath(c + "in.mid"), base = dir.filePath(c + "base.mid"),
                      out = dir.filePath(c + "out.mid");
        const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot();
        QByteArray t1 = ev(0, {0xB2, 0, 62}) + ev(0, {0xB2, 32, 0}) + ev(0, {0xC2, 5});
        for (int cc : {71, 72, 73, 74, 91, 93, 94}) t1 += ev(0, {0xB2, cc, 50});
        t1 += ev(10, {0x92, 60, 100}) + ev(300, {0x82, 60, 0}) + eot(0);
        soundtest::writeFile(in, header(1, 2, 96) + chunk(t0) + chunk(t1));
        vlx::SettingsValues settings;
        settings.AutoProgChange = false;
        vlx::HeadlessSong plain(code, settings);
        ASSERT_TRUE(plain.open(in));
        ASSERT_EQ(plain.save(1, base).status, vlx::SaveResult::Saved);
        ASSERT_EQ(int8_t(plain.song.MidiData[2].CtrlArray[0].CtrlValue), 62);
        const QStringList args{"choose", base, out, "--model", c, "--strip", "3", "--auto-prog", "off", "--group", "panel",
                               "--category", "0", "--row", "0", "--with-effects", "on"};
        ASSERT_EQ(smftoolSounds(args), 0);
        vlx::HeadlessSong chosen(code, settings);
        ASSERT_TRUE(chosen.open(out));
        EXPECT_NE(int8_t(chosen.song.MidiData[2].CtrlArray[71].CtrlValue), 50);
        ASSERT_EQ(smftoolSounds(args + QStringList{"--cancel"}), 0);
        EXPECT_TRUE(readFileBytes(out) == readFileBytes(base)) << "the saved song differs from the opened one";
    }
}

// The search panel headless: the shown group searched by a part of a name
// (case ignored, three characters at least), a hit's voice written into the
// strip; Cancel still leaves the file byte for byte.
TEST(SmftoolYamahaChoose, SearchHitChoosesItsVoice)
{
    const soundtest::ScratchDirs files;
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    QTemporaryDir dir;
    const QString base = dir.path() + "/base.mid", out = dir.path() + "/out.mid";
    for (const int code : {31, 62, 80, 87}) {
        SCOPED_TRACE(code);
        vlx::HeadlessSong plain(code);
        ASSERT_TRUE(plain.open(songs.first()));
        ASSERT_EQ(plain.save(1, base).status, vlx::SaveResult::Saved);
        const vlx::Song song = soundtest::readSongFile(base);
        int strip = -1;
        for (int s = 0; s < 16 && strip < 0; ++s)
            if (s != 9 && plain.song.MidiData[size_t(s)].Active && plain.song.MidiData[size_t(s)].Patch >= 0) strip = s;
        ASSERT_GE(strip, 0);
        const QStringList head{"choose", base, out, "--model", QString::number(code), "--strip", QString::number(strip + 1),
                               "--auto-prog", "off", "--group", "xg", "--category", "1", "--row", "0"};
        ASSERT_EQ(smftoolSounds(head + QStringList{"--search", "bRITEpno", "--hit", "0"}), 0);
        EXPECT_EQ(stripSound(out, code, strip), (std::array<int, 3>{0, 0, 1}));
        EXPECT_EQ(soundtest::eventsBesideSound(soundtest::readSongFile(out), strip), soundtest::eventsBesideSound(song, strip));
        ASSERT_EQ(smftoolSounds(head + QStringList{"--search", "britepno", "--hit", "0", "--cancel"}), 0);
        EXPECT_EQ(fileBytes(out), fileBytes(base));
        QFile::remove(out);
        // Two characters find nothing; a row past the hits is no voice.
        testing::internal::CaptureStderr();
        EXPECT_EQ(smftoolSounds(head + QStringList{"--search", "br", "--hit", "0"}), 2);
        EXPECT_EQ(smftoolSounds(head + QStringList{"--search", "britepno", "--hit", "5"}), 2);
        EXPECT_EQ(smftoolSounds(head + QStringList{"--search", "britepno"}), 2);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(QFile::exists(out));
    }
}

// Drums set up on the downbeat in two tracks with kits of their own, the
// first track playing its first note there ahead of the second's set-up: a
// kit clicked (written at once) and OK reaches that note as well as the
// later track's program change; Cancel gives every track's bytes back.
TEST(SmftoolYamahaChoose, AKitReachesAnEarlierTracksNoteOnItsTickAndCancelGivesItBack)
{
    using namespace testutil;
    const soundtest::ScratchDirs files;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(3840);
    const QByteArray t1 = ev(0, {0xB9, 0, 127}) + ev(0, {0xC9, 16}) + ev(0, {0xB9, 7, 110}) + ev(0, {0x99, 36, 100}) +
                          ev(240, {0x89, 36, 0}) + ev(1680, {0x99, 36, 100}) + ev(240, {0x89, 36, 0}) + eot(1680);
    const QByteArray t2 = ev(0, {0xB9, 0, 127}) + ev(0, {0xC9, 25}) + ev(0, {0xB9, 7, 90}) + ev(960, {0x99, 38, 100}) +
                          ev(240, {0x89, 38, 0}) + eot(2640);
    const QString in = dir.filePath("in.mid"), base = dir.filePath("base.mid"), out = dir.filePath("out.mid");
    soundtest::writeFile(in, header(1, 3, 480) + chunk(t0) + chunk(t1) + chunk(t2));
    for (const int code : {74, 80}) {
        SCOPED_TRACE(code);
        const QString c = QString::number(code);
        vlx::HeadlessSong plain(code);
        ASSERT_TRUE(plain.open(in));
        ASSERT_EQ(plain.save(1, base).status, vlx::SaveResult::Saved);
        // The Tyros 5's and the PSR-S970's GM2 Room Set, 120/0/8.
        const QStringList args{"choose", base, out, "--model", c, "--strip", "10", "--group", "drums", "--kit",
                               code == 74 ? "29" : "26"};
        ASSERT_EQ(smftoolSounds(args), 0);
        // The first drum note, in the order a player merges the tracks.
        const vlx::Song song = soundtest::readSongFile(out);
        int msb = -1, program = -1;
        std::vector<std::pair<int32_t, vlx::PtrMidiEvent>> order;
        for (const vlx::TMyTrack& t : song.MidiTrack)
            for (vlx::PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent) order.emplace_back(e->Position, e);
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [tick, e] : order) {
            if (e->Command == 0xB9 && e->Value[0] == 0) msb = e->Value[1];
            if (e->Command == 0xC9) program = e->Value[0];
            if (e->Command == 0x99 && e->Value[1] > 0) break;
        }
        EXPECT_EQ(msb, 120);
        EXPECT_EQ(program, 8);
        EXPECT_EQ(stripSound(out, code, 9), (std::array<int, 3>{120, 0, 8}));
        ASSERT_EQ(smftoolSounds(args + QStringList{"--cancel"}), 0);
        EXPECT_TRUE(readFileBytes(out) == readFileBytes(base)) << "the saved song differs from the opened one";
    }
}

// The same drums set up in two tracks, track 1 with a reverb of its own and
// no chorus, track 2 with both; a Genos kit with its settings on strip 10,
// the active strip, whose sliders take them: OK gives track 1's note the
// kit's reverb in its own event and the kit's chorus in a copy ahead of it;
// Cancel, and Old Voice then Cancel, give the file back byte for byte; Old
// Voice then OK commits the kit alone, as the kit chosen without its settings.
TEST(SmftoolYamahaChoose, AKitsSettingsReachAnEarlierTracksNoteAtOkOnlyAndCancelGivesThemBack)
{
    using namespace testutil;
    const soundtest::ScratchDirs files;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(3840);
    const QByteArray t1 = ev(0, {0xB9, 0, 127}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0}) + ev(0, {0xB9, 91, 19}) +
                          ev(0, {0x99, 36, 100}) + ev(240, {0x89, 36, 0}) + eot(3600);
    const QByteArray t2 = ev(0, {0xB9, 0, 127}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0}) + ev(0, {0xB9, 91, 30}) +
                          ev(0, {0xB9, 93, 10}) + ev(480, {0x99, 38, 100}) + ev(240, {0x89, 38, 0}) + eot(3120);
    const QString in = dir.filePath("in.mid"), base = dir.filePath("base.mid"), out = dir.filePath("out.mid"),
                  alone = dir.filePath("alone.mid");
    soundtest::writeFile(in, header(1, 3, 480) + chunk(t0) + chunk(t1) + chunk(t2));
    vlx::HeadlessSong plain(87);
    ASSERT_TRUE(plain.open(in));
    ASSERT_EQ(plain.save(1, base).status, vlx::SaveResult::Saved);
    const QStringList kit{"--model", "87", "--strip", "10", "--active", "10", "--group", "panel", "--kit", "30"};
    const QStringList args = QStringList{"choose", base, out, "--with-effects", "on"} + kit;

    ASSERT_EQ(smftoolSounds(args), 0);
    // Track 1's channel messages ahead of its note, and the strip's values.
    std::map<int, int> ahead;
    int copies = 0;
    const vlx::Song song = soundtest::readSongFile(out);
    for (vlx::PtrMidiEvent e = song.MidiTrack[1].TrkFirstEvent; e && e->Command != 0x99; e = e->NextEvent)
        if (e->Command == 0xB9) ahead[e->Value[0]] = e->Value[1], copies += e->Value[0] == 93;
    vlx::HeadlessSong chosen(87);
    ASSERT_TRUE(chosen.open(out));
    const vlx::TMidiChannelData& d = chosen.song.MidiData[9];
    ASSERT_NE(d.CtrlArray[91].CtrlValue, 30) << "the kit brings a reverb of its own";
    EXPECT_EQ(ahead[91], d.CtrlArray[91].CtrlValue);
    EXPECT_EQ(ahead[93], d.CtrlArray[93].CtrlValue);
    EXPECT_EQ(copies, 1);

    for (const QStringList& end : {QStringList{"--cancel"}, QStringList{"--old-voice", "--cancel"}}) {
        SCOPED_TRACE(end.join(' ').toStdString());
        ASSERT_EQ(smftoolSounds(args + end), 0);
        EXPECT_TRUE(readFileBytes(out) == readFileBytes(base)) << "the saved song differs from the opened one";
    }
    ASSERT_EQ(smftoolSounds(args + QStringList{"--old-voice"}), 0);
    ASSERT_EQ(smftoolSounds(QStringList{"choose", base, alone, "--with-effects", "off"} + kit), 0);
    EXPECT_NE(readFileBytes(alone), readFileBytes(base));
    EXPECT_TRUE(readFileBytes(out) == readFileBytes(alone)) << "Old Voice then OK commits the kit alone";
}
