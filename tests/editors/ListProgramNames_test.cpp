// The program change rows of the list editor named as the window and
// `smftool list` name them: a kit where the channel's model reads the
// program change as a drum kit, a sound otherwise, from the bank selects met
// in the listed track since the previous program change.
#include "../../tools/smftool/cmd_list.cpp"

#include "core/EventSwitch.h"
#include "editors/ListEditFixture.h"
#include "sounds/SoundNameProvider.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <set>
#include <vector>

using namespace listfix;

namespace {

struct Share {
    Share() { qputenv("VELMORA_SHARE_DIR", QByteArray(VELMORA_SOURCE_DIR "/data")); }
    ~Share() { qunsetenv("VELMORA_SHARE_DIR"); }
};

constexpr int kNone = 255;

// One track on `channel`: the bank selects given (255: none), then the
// program change at `tick`, then a second program change with no bank
// select before it.
QByteArray programSong(int channel, int msb, int lsb, int program, int tick)
{
    QByteArray t1;
    if (msb != kNone) t1 += ev(0, {0xB0 + channel, 0, msb});
    if (lsb != kNone) t1 += ev(0, {0xB0 + channel, 32, lsb});
    t1 += ev(uint32_t(tick), {0xC0 + channel, program}) + ev(480, {0xC0 + channel, program}) + eot(480);
    return header(1, 2, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(0)) + chunk(t1);
}

// The texts of the last column of track 1's program change rows, listed as
// the window lists them (every channel on the one route of `code`).
QStringList programTexts(Song& song, SoundNameProvider& names, int code, bool german = false,
                         const ProgramNameSettings& settings = {})
{
    std::vector<TMidiRouting> routes(1);
    routes[0].InstrumValue = uint8_t(code);
    ExplainContext ctx;
    ctx.German = german;
    ctx.Routes = routes;
    ctx.MidiData = &song.MidiData;
    ctx.SoundNames = &names;
    ctx.ProgramName = ProgramNamesOfSoundSets(names, song, ctx, settings);
    ListRequest req;
    req.View = 1;
    req.Filter = FilterProgramChanges;
    QStringList out;
    for (const ListRow& row : BuildEventListing(song, req, ctx).Rows) out << row[7];
    return out;
}

}  // namespace

// The rows the issue and the models' kit lists give, on channel 10 and on
// another channel, and the edge cases of the lookup.
TEST(ListProgramNames, KitsAndSoundsByTheModelsDrumRule)
{
    Share share;
    SoundNameProvider names;
    names.AutoProgChange = true;  // the program's default: an unknown bank gives the program's first sound
    for (int code : {0, 1, 19, 24, 26, 41, 43, 62, 71, 87, 97}) ASSERT_TRUE(names.createSoundSet(code)) << code;
    const QString en = "Karvel remote control for position ";
    struct Case {
        const char* what;
        int code, channel, drumPart, msb, lsb, program, tick;
        QString first;   // the row after the bank selects
        QString second;  // the next program change: no bank select before it
        bool german = false;
    };
    const Case cases[] = {
        {"GM, channel 10", 0, 9, 0, kNone, kNone, 25, 0, "TR-808", "TR-808"},
        {"GM, channel 1", 0, 0, 0, kNone, kNone, 25, 0, "Steel-str.Gt", "Steel-str.Gt"},
        {"no such model: GM", 200, 9, 0, kNone, kNone, 25, 0, "TR-808", "TR-808"},
        {"Pa2Xpro, channel 10", 43, 9, 0, kNone, kNone, 25, 0, "Analog Kit GM", "Analog Kit GM"},
        {"Pa2Xpro, channel 1", 43, 0, 0, kNone, kNone, 25, 0, "Digit.Drawbars 003", "Digit.Drawbars 003"},
        {"Pa2Xpro user kit", 43, 9, 0, 121, 64, 63, 0, "User Drumkit 64", "Unknown Drumkit"},
        {"Pa2Xpro user kit beyond 64", 43, 9, 0, 121, 64, 64, 0, "Unknown User Drumkit", ""},
        {"Pa2Xpro user sound", 43, 0, 0, 121, 64, 63, 0, "Usersound 64", ""},
        {"XG kit, channel 10", 19, 9, 0, kNone, kNone, 0, 0, "Kit 001", "Kit 001"},
        {"XG sound, channel 1", 19, 0, 0, kNone, kNone, 0, 0, "GrandPno", "GrandPno"},
        // the lyrics prompter's remote control, before tick 10 on any model
        {"prompter", 87, 0, 0, 77, 2, 4, 9, en + "205", ""},
        {"prompter, German", 0, 9, 0, 77, 2, 4, 9, "Karvel Fernbedienung für Position 205", "", true},
        {"prompter without LSB", 0, 0, 0, 77, kNone, 4, 0, en + "-95", ""},
        {"MSB 77 at tick 10", 0, 0, 0, 77, 2, 4, 10, "E.Piano 1", "E.Piano 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Song song = loadBytes(programSong(c.channel, c.msb, c.lsb, c.program, c.tick));
        song.MidiData[size_t(c.channel)].DrumPart = uint8_t(c.drumPart);
        QStringList texts = programTexts(song, names, c.code, c.german);
        ASSERT_EQ(texts.size(), 2);
        EXPECT_EQ(texts[0], c.first);
        if (!c.second.isEmpty()) EXPECT_EQ(texts[1], c.second);
    }
    // Kit or sound by each model's rule: the row names what the model's
    // kit query or sound query names (and the two differ).
    struct Rule {
        const char* what;
        int code, channel, drumPart, msb, lsb, program;
        bool kit;
    };
    const Rule rules[] = {
        {"PSR-S900 MSB 126", 41, 0, 0, 126, kNone, 0, true},
        {"PSR-S900 no bank select", 41, 0, 0, kNone, kNone, 0, false},
        {"SC-88Pro drum part, any bank", 1, 1, 2, 0, 0, 0, true},
        {"SC-88Pro MSB 120 without a drum part", 1, 1, 0, 120, kNone, 0, false},
        {"Motif-Rack ES 63/32", 26, 0, 0, 63, 32, 0, true},
        {"Motif-Rack ES 63/0", 26, 0, 0, 63, 0, 0, false},
        {"i30 LSB 4", 24, 0, 0, 0, 4, 0, true},
        {"i30 LSB 4 without MSB", 24, 0, 0, kNone, 4, 0, true},
        {"Integra-7 MSB 88", 71, 0, 0, 88, 0, 0, true},
        {"Integra-7 MSB 87", 71, 0, 0, 87, 0, 0, false},
        {"PSR-SX900 MSB 62", 97, 0, 0, 62, 0, 0, true},
        {"Tyros 4, channel 10", 62, 9, 0, 0, 0, 0, true},
        {"Tyros 4, channel 1", 62, 0, 0, 0, 0, 0, false},
    };
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.what);
        Song song = loadBytes(programSong(r.channel, r.msb, r.lsb, r.program, 0));
        song.MidiData[size_t(r.channel)].DrumPart = uint8_t(r.drumPart);
        const QString kit = names.DrumsChangeName(r.code, int8_t(r.msb), int8_t(r.lsb), int8_t(r.program));
        const QString sound = names.ProgramChangeName(r.code, int8_t(r.msb), int8_t(r.lsb), int8_t(r.program));
        ASSERT_NE(kit, sound);
        EXPECT_EQ(programTexts(song, names, r.code)[0], r.kit ? kit : sound);
    }
}

// Channel 10 gives a kit name on every model, another channel without a bank
// select a sound name; a model whose sound set was never created names nothing.
TEST(ListProgramNames, ChannelTenIsAKitOnEveryModel)
{
    Share share;
    SoundNameProvider none;
    {
        Song song = loadBytes(programSong(9, kNone, kNone, 25, 0));
        EXPECT_EQ(programTexts(song, none, 19), QStringList({"", ""}));
    }
    SoundNameProvider names;
    int named = 0;
    for (int code = 0; code < 106; ++code) {
        SCOPED_TRACE(code);
        if (!names.createSoundSet(code)) continue;
        ++named;
        for (int channel : {9, 2}) {
            Song song = loadBytes(programSong(channel, kNone, kNone, 25, 0));
            const QString want = channel == 9 ? names.DrumsChangeName(code, -1, -1, 25)
                                              : names.ProgramChangeName(code, -1, -1, 25);
            EXPECT_EQ(programTexts(song, names, code)[0], want) << channel;
        }
    }
    EXPECT_GT(named, 90);
}

// The Tyros 4's organ-flute voice: named by the channel's registration when
// the effects are on, by the browser otherwise; listing changes nothing.
TEST(ListProgramNames, OrganFlutesAndNothingChanges)
{
    Share share;
    SoundNameProvider names;
    ASSERT_TRUE(names.createSoundSet(62));
    Song song = loadBytes(programSong(0, 0, 126, 16, 0));
    ProgramNameSettings on;
    on.AutoSysex = on.YamahaDSPsEnabled = true;
    EXPECT_EQ(programTexts(song, names, 62, false, on)[0], "OrganFlutes");
    TypMidiEvent flutes;
    flutes.Command = 0xF0;
    flutes.Meta = bytes({0x43, 0x10, 0x4C, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x01, 0, 0, 0, 0, 0, 0, 8, 7, 0, 0,
                         8, 8, 0, 0, 2, 9, 0, 0, 0, 0, 0xF7});
    on.OrganFluteSysexs[0] = &flutes;
    EXPECT_EQ(programTexts(song, names, 62, false, on)[0], "BalladEuro (OrganFlutes)");
    EXPECT_EQ(programTexts(song, names, 62)[0], names.ProgramChangeName(62, 0, 126, 16));

    // Listing leaves the events and the channel records as they were.
    song.MidiData[0].Patch = 16;
    std::vector<QByteArray> before;
    for (PtrMidiEvent e = song.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
        before.push_back(QByteArray(1, char(e->Command)) + char(e->Value[0]) + char(e->Value[1]) + char(e->DLength));
    const auto ctrl0 = song.MidiData[0].CtrlArray[0].CtrlValue, ctrl32 = song.MidiData[0].CtrlArray[32].CtrlValue;
    programTexts(song, names, 62, false, on);
    size_t i = 0;
    for (PtrMidiEvent e = song.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent, ++i)
        EXPECT_EQ(QByteArray(1, char(e->Command)) + char(e->Value[0]) + char(e->Value[1]) + char(e->DLength), before[i]);
    EXPECT_EQ(i, before.size());
    EXPECT_EQ(song.MidiData[0].Patch, 16);
    EXPECT_EQ(song.MidiData[0].CtrlArray[0].CtrlValue, ctrl0);
    EXPECT_EQ(song.MidiData[0].CtrlArray[32].CtrlValue, ctrl32);
}

// A bank select kept switched off gets no row, and the next program change
// is still named by its value; other switched-off controllers are no bank.
TEST(ListProgramNames, SwitchedOffBankSelectsNameTheProgramWithoutARow)
{
    struct Case {
        const char* what;
        std::vector<int> off;  // controllers of track 1 switched off
        QStringList rows;      // kind and value 2 of every row
    };
    const QStringList tail = {"Program change 255/255/10", "Note 100"};
    const Case cases[] = {
        {"all on", {}, QStringList{"Controller 0", "Controller 5", "Controller 64", "Program change 0/5/10"} + tail},
        {"LSB off", {32}, QStringList{"Controller 0", "Controller 64", "Program change 0/5/10"} + tail},
        {"MSB and LSB off", {0, 32}, QStringList{"Controller 64", "Program change 0/5/10"} + tail},
        {"volume off", {7}, QStringList{"Controller 0", "Controller 5", "Program change 0/5/10"} + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Song song = loadBytes(header(1, 2, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(0)) +
                              chunk(ev(0, {0xB0, 0, 0}) + ev(0, {0xB0, 32, 5}) + ev(0, {0xB0, 7, 64}) +
                                    ev(0, {0xC0, 10}) + ev(480, {0xC0, 10}) + ev(0, {0x90, 60, 100}) +
                                    ev(240, {0x80, 60, 0}) + eot(0)));
        for (PtrMidiEvent e = song.MidiTrack[1].TrkFirstEvent->NextEvent; e; e = e->NextEvent)
            if ((e->Command & 0xF0) == 0xB0 && std::count(c.off.begin(), c.off.end(), e->Value[0]))
                SwitchEventOff(e, e->Value[0] == 32 ? 0 : 1);
        ExplainContext ctx;
        ctx.ProgramName = [](uint8_t msb, uint8_t lsb, const TypMidiEvent& ev) {
            return QStringLiteral("%1/%2/%3").arg(msb).arg(lsb).arg(ev.Value[0]);
        };
        ListRequest req;
        req.View = 1;
        QStringList rows;
        for (const ListRow& row : BuildEventListing(song, req, ctx).Rows) rows << row[4] + " " + row[7];
        EXPECT_EQ(rows, c.rows);
    }
}

// Channel 10's kit in the list and on the strip, on every model: the load
// keeps some bank selects switched off (the LSB it puts before a kit, the
// banks a model's reset clears) whose values the strip's bank holds all the
// same, and the row is named by those values. Format 1, 480 ticks, track 1
// on channel 10: no bank select, MSB 0, or MSB 0 and LSB 0, then the program
// at tick 0 and a note at 960.
TEST(ListProgramNames, KitRowsCountTheBankSelectsTheLoadKeepsOff)
{
    Share share;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
    qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
    struct KitSong {
        QString path;
        int program;
        const char* banks;
    };
    std::vector<KitSong> songs;
    for (int program : {0, 1, 8, 16})
        for (const char* banks : {"none", "msb", "msb+lsb"}) {
            QByteArray t1;
            if (banks != std::string_view("none")) t1 += ev(0, {0xB9, 0, 0});
            if (banks == std::string_view("msb+lsb")) t1 += ev(0, {0xB9, 32, 0});
            t1 += ev(0, {0xC9, program}) + ev(960, {0x99, 36, 100}) + ev(240, {0x89, 36, 0}) + eot(0);
            const QString path = dir.filePath(QStringLiteral("kit%1-%2.mid").arg(program).arg(banks));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(header(1, 2, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(0)) + chunk(t1));
            songs.push_back({path, program, banks});
        }
    // Sets whose kit query and strip name spell some kits apart, each in its
    // own way: "Standard Kit 1" and "Standard Kit 1 (Live!)" (31), "GM2
    // Standard" and "GM2 STANDARD" (45, 68), "(Live!Drums)" and "(Live!Drum)"
    // (54), "TRADITION EX KIT" and "Tradition Exclusiv Kit" (58), an unknown
    // kit "Unk.drum MSB=111,LSB=4,PC=1" and "Unknown drumset" (72).
    const std::set<int> spelledApart = {31, 45, 54, 58, 68, 72};
    int switchedOff = 0;
    ListRequest req;
    req.View = 1;
    req.Filter = FilterProgramChanges;
    for (int code = 0; code < 106; ++code) {
        HeadlessSong h(code);
        for (const KitSong& s : songs) {
            SCOPED_TRACE(QStringLiteral("code %1, program %2, %3").arg(code).arg(s.program).arg(s.banks).toStdString());
            ASSERT_TRUE(h.open(s.path)) << h.Loaded.Message.toStdString();
            const TMidiChannelData& d = h.song.MidiData[9];
            for (int c : {0, 32}) {
                const PtrMidiEvent bank = d.CtrlArray[size_t(c)].CtrlEvent;
                ASSERT_TRUE(bank) << c;
                switchedOff += bank->DLength == 0 ? 1 : 0;
            }
            const EventListing listing = SmftoolListing(h).rows(req);
            ASSERT_EQ(listing.Count, 1);
            const QString row = listing.Rows[0][7];
            EXPECT_EQ(row, h.Names.DrumsChangeName(code, int8_t(d.CtrlArray[0].CtrlValue),
                                                   int8_t(d.CtrlArray[32].CtrlValue), d.Patch));
            if (!spelledApart.count(code)) EXPECT_EQ(row, h.Loaded.StripNames[9]);
        }
    }
    EXPECT_GT(switchedOff, 0);  // the songs do meet bank selects kept off
    qunsetenv("VELMORA_CONFIG_DIR");
    qunsetenv("VELMORA_DATA_DIR");
}

// smftool list names them so, and smftool listedit inserts on a drum editor's
// channel what the window inserts there.
TEST(ListProgramNames, SmftoolListAndListEditOnChannelTen)
{
    const QString tool = QCoreApplication::applicationDirPath() + "/../tools/smftool/smftool";
    ASSERT_TRUE(QFile::exists(tool)) << "build smftool first";
    QTemporaryDir dir;
    const QString in = dir.path() + "/in.mid", out = dir.path() + "/out.mid";
    // Track 1 on channel 10: program 25, notes at 480 and 1000; track 2 on channel 1: program 25, a note.
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(header(1, 3, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(0)) +
                chunk(ev(0, {0xC9, 25}) + ev(480, {0x99, 36, 100}) + ev(120, {0x89, 36, 0}) + ev(400, {0x99, 38, 100}) +
                      ev(120, {0x89, 38, 0}) + eot(0)) +
                chunk(ev(0, {0xC0, 25}) + ev(480, {0x90, 60, 100}) + ev(120, {0x80, 60, 0}) + eot(0)));
    }
    auto run = [&](const QStringList& args, QString* stdOut = nullptr) {
        QProcess p;
        p.start(tool, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        if (stdOut) *stdOut = QString::fromUtf8(p.readAllStandardOutput());
        return p.exitCode();
    };
    auto programRows = [&](int code, int track) {
        QString text;
        EXPECT_EQ(run({"list", in, QString::number(track), "--filter", "programs", "--model", QString::number(code)}, &text), 0);
        QStringList names;
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
            if (!line.startsWith('#')) names << line.section('\t', 7);
        return names;
    };
    EXPECT_EQ(programRows(0, 1).value(0), "TR-808");
    EXPECT_EQ(programRows(0, 2).value(0), "Steel-str.Gt");
    EXPECT_EQ(programRows(43, 1).value(0), "Analog Kit GM");
    EXPECT_EQ(programRows(43, 2).value(0), "Digit.Drawbars 003");

    // The row of the note at tick 1000 (001.03.040) on channel 10 with an XG main output.
    QString text;
    ASSERT_EQ(run({"list", in, "1", "--model", "19"}, &text), 0);
    int row = 0, n = 0;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith('#')) continue;
        ++n;
        if (line.section('\t', 1, 1) == "001.03.040") row = n;
    }
    ASSERT_GT(row, 0) << text.toStdString();
    ASSERT_EQ(run({"listedit", in, "1", out, "--model", "19", "insert", QString::number(row), "program"}), 0);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Song saved = loadBytes(f.readAll());
    QStringList around;
    for (PtrMidiEvent e = saved.MidiTrack[1].TrkFirstEvent->NextEvent; e; e = e->NextEvent)
        if (e->Position > 960 && e->Position < 1000)
            around << QString("%1:%2 %3 %4").arg(e->Position).arg(e->Command, 0, 16).arg(e->Value[0]).arg(e->Value[1]);
    EXPECT_EQ(around, QStringList({"994:b9 0 127", "996:b9 32 0", "998:c9 0 0"}));
}

// A track that plays two channels: each program change is named by the bank
// selects of its own channel, also when the other channel's come between
// (as the load leaves them when it moves bank selects ahead of their program
// changes), switched off or on.
TEST(ListProgramNames, EachChannelKeepsItsOwnBankSelects)
{
    Share share;
    SoundNameProvider names;
    ASSERT_TRUE(names.createSoundSet(24));  // Korg i30: LSB 4 selects a kit
    const QString kit = names.DrumsChangeName(24, 0, 4, 0);
    const QString sound = names.ProgramChangeName(24, 0, 0, 0);
    ASSERT_NE(kit, sound);
    const QByteArray t1 = ev(0, {0xB0, 0, 0}) + ev(0, {0xB1, 0, 0}) + ev(2, {0xB0, 32, 4}) + ev(0, {0xB1, 32, 0}) +
                          ev(2, {0xC0, 0}) + ev(0, {0xC1, 0}) + ev(480, {0xC0, 0}) + eot(480);
    const QByteArray file =
        header(1, 2, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(0)) + chunk(t1);
    for (bool switchedOff : {false, true}) {
        SCOPED_TRACE(switchedOff ? "bank selects switched off" : "bank selects on");
        Song song = loadBytes(file);
        if (switchedOff)
            for (PtrMidiEvent e = song.MidiTrack[1].TrkFirstEvent->NextEvent; e; e = e->NextEvent)
                if ((e->Command & 0xF0) == 0xB0) SwitchEventOff(e, e->Value[0] == 32 ? 0 : 1);
        // channel 1's kit, channel 2's sound, then channel 1 again without a bank select of its own
        EXPECT_EQ(programTexts(song, names, 24), QStringList({kit, sound, names.ProgramChangeName(24, -1, -1, 0)}));
    }
}
