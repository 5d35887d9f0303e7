// A kit a model's sound browser offers is still that kit when the song is
// saved and opened again: the load's drum-channel repair and the strip
// naming leave the bank select MSB, LSB and program the browser wrote on
// strip 10, and the strip shows the same name. The kits are chosen through
// the browsers' own handlers, one by one in every kit list of every model,
// and by `smftool sounds choose ... --strip 10 --kit N` for the kits the
// load used to turn into others. What no kit list holds is repaired as it
// was, and the saved bytes are checked against bytes written out by hand.
#include "SoundsTestUtil.h"

#include "app/SongIO.h"
#include "core/SmfScan.h"
#include "core/SoundSets.h"
#include "sounds/GroupedSet.h"
#include "sounds/YamahaArranger.h"
#include "sounds/browser/BrowserDispatch.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/GmStructureBrowser.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/SoundBrowser.h"
#include "sounds/browser/SoundCanvasBrowser.h"
#include "sounds/browser/SoundSetBrowser.h"
#include "sounds/browser/SoundWindow.h"
#include "support/BankMessages.h"
#include "support/SmftoolRun.h"

#include <array>
#include <vector>

int smftoolSounds(const QStringList& args);

namespace striptenkitsreopen {

using namespace vlx;
using testutil::bankMessages;

namespace {

// A song at 480 ticks per quarter: channel `ch` with bank select MSB and
// LSB (-1: none) and a program at tick 0, then two notes; a piano on
// channel 1 beside a drum channel. `xg`: the song begins with XG System On.
QByteArray bankSong(int ch, int msb, int lsb, int program, bool xg = false)
{
    using namespace testutil;
    QByteArray sound;
    if (msb >= 0) sound += ev(0, {0xB0 | ch, 0, msb});
    if (lsb >= 0) sound += ev(0, {0xB0 | ch, 32, lsb});
    sound += ev(0, {0xC0 | ch, program});
    const int on = 0x90 | ch, off = 0x80 | ch;
    const QByteArray notes = ev(1920, {on, 36, 100}) + ev(240, {off, 36, 0}) + ev(240, {on, 38, 100}) + ev(240, {off, 38, 0});
    const QByteArray piano = ev(0, {0xC0, 0}) + ev(1920, {0x90, 60, 100}) + ev(960, {0x80, 60, 0});
    const QByteArray tempo = (xg ? sysex(0, bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7})) : QByteArray()) +
                             meta(0, 0x51, bytes({7, 0xA1, 0x20}));
    return header(1, 3, 480) + chunk(tempo + eot(1920 * 3)) + chunk(sound + notes + eot(480)) +
           chunk((ch == 0 ? QByteArray() : piano) + eot(1920 * 3));
}

// Channel 10 on bank 0/0 program 0 with two notes, and a piano on channel 1.
QByteArray drumSong() { return bankSong(9, 0, 0, 0); }

// Strip 10's bank select MSB, LSB and program (-1: none).
std::array<int, 3> kitOf(const Song& song)
{
    const TMidiChannelData& d = song.MidiData[9];
    return {int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch};
}

// One kit of a browser's kit lists: the list (a bank, a map, a group; 0
// where the browser has one) and its row.
struct KitRow {
    int List = 0;
    int Row = 0;
};

OpenRequest strip10(const HeadlessSong& t)
{
    OpenRequest r;
    r.Strip = 9;
    r.ChannelLabel = 10;
    r.AutoProgChange = t.Settings.AutoProgChange;
    return r;
}

// Opens the browser of `code` on strip 10 of the opened song and lists its
// kit rows; with `pick` it clicks that row and ends with OK. Returns the
// rows (empty: the browser offers no kit on strip 10).
std::vector<KitRow> chooseKit(HeadlessSong& t, int code, const KitRow* pick)
{
    std::vector<KitRow> rows;
    NoBrowserOutput out;
    auto ok = [&](BrowserFrame& b) {
        if (pick) b.Btn_OKClick();
    };
    if (yamahaArrangerSetDesc(code)) {
        // The Yamaha arrangers: every group's kit list, shown as its radio shows it.
        t.Names.createSoundSet(code);
        const GroupedSet* set = t.Names.groupedSet(code);
        if (!set) return rows;
        GroupedBrowser b(*set, t.doc, out);
        b.Prepare(strip10(t));
        for (size_t g = 0; g < set->Groups.size(); ++g)
            for (size_t r = 0; r < set->Groups[g].Kits.size(); ++r) rows.push_back({int(g), int(r)});
        if (pick) {
            b.View.KitMode = true;
            if (b.View.Current != pick->List) {
                b.View.Current = b.Yamaha->ShownGroup = pick->List;
                b.current().KitRow = -1;
            }
            b.current().Shown = CategoryView::Mode::Kits;
            b.LB_DrumsClick(pick->Row);
        }
        ok(b);
        return rows;
    }
    const BrowserRoute route = browserRoute(code);
    switch (route.Missing ? BrowserKind::GmOrdered : route.Kind) {
    case BrowserKind::Grouped: {
        t.Names.createSoundSet(code);
        const GroupedSet* set = t.Names.groupedSet(code);
        if (!set) return rows;
        GroupedBrowser b(*set, t.doc, out);
        if (!b.Prepare(strip10(t)).Message.isEmpty()) return rows;
        for (size_t g = 0; g < set->Groups.size(); ++g) {
            if (!set->desc().Groups[g].Shown || set->desc().Groups[g].Kits == GroupKits::None) continue;
            for (size_t r = 0; r < set->Groups[g].Kits.size(); ++r) rows.push_back({int(g), int(r)});
        }
        if (pick) {
            if (set->desc().SearchedBanks) {
                b.ShowKits(pick->List);
            } else {
                b.View.KitMode = true;
                b.SwitchGroup(pick->List);
                b.View.KitMode = true;
            }
            b.LB_DrumsClick(pick->Row);
        }
        ok(b);
        return rows;
    }
    case BrowserKind::CategorySet: {
        t.Names.createSoundSet(code);
        const SoundSet* set = t.Names.soundSet(code);
        if (!set) return rows;
        SoundSetBrowser b(*set, t.doc, out);
        if (!b.Prepare(strip10(t)).Message.isEmpty()) return rows;
        for (int r = 0; r < b.View.Kits.size(); ++r) rows.push_back({0, r});
        if (pick) b.LB_DrumsClick(pick->Row);
        ok(b);
        return rows;
    }
    case BrowserKind::GmStructure: {
        t.Names.createSoundSet(code);
        const GmStructureSet* set = t.Names.gmStructureSet(code);
        if (!set) return rows;
        GmStructureBrowser b(*set, t.doc, out);
        b.Prepare(strip10(t));
        for (int r = 0; r < b.View.Kits.size(); ++r) rows.push_back({0, r});
        if (pick) b.LB_DrumsClick(pick->Row);
        ok(b);
        return rows;
    }
    case BrowserKind::SoundCanvas: {
        t.Names.createSoundSet(code);
        const SoundCanvasSet* set = t.Names.soundCanvasSet(code);
        if (!set) return rows;
        SoundCanvasBrowser b(*set, t.doc, out);
        b.Prepare(strip10(t));
        for (int map = 1; map <= set->mapCount(); ++map) {
            b.MapButtonClick(map);
            for (int r = 0; r < b.View.Kits.size(); ++r) rows.push_back({map, r});
        }
        b.Btn_CancelClick();
        if (pick) {
            b.Prepare(strip10(t));
            b.MapButtonClick(pick->List);
            b.LB_DrumsClick(pick->Row);
        }
        ok(b);
        return rows;
    }
    case BrowserKind::GmOrdered: {
        const int member = GmBrowserCode(code);
        t.Names.createSoundSet(member);
        const GmOrderedSet* set = t.Names.gmOrderedSet(member);
        if (!set) return rows;
        TSoundBrowser b(*set, t.doc, out);
        b.Prepare(strip10(t));
        if (b.View != BrowserView::Kits) return rows;
        const bool korg = b.Member.Kit == KitTakes::KorgBanks;
        const std::vector<KorgBank> banks =
            korg ? std::vector<KorgBank>{KorgBank::GM2, KorgBank::User, KorgBank::EXB1, KorgBank::EXB2}
                 : std::vector<KorgBank>{KorgBank::GM2};
        for (const KorgBank bank : banks) {
            if (korg) b.BankButton(bank);
            if (b.View != BrowserView::Kits || (korg && b.Bank != bank)) continue;
            for (int r = 0; r < b.Drums.size(); ++r) rows.push_back({int(bank), r});
        }
        if (korg) b.BankButton(KorgBank::GM2);
        if (pick) {
            if (korg) b.BankButton(KorgBank(pick->List));
            b.LB_DrumsClick(pick->Row);
        }
        ok(b);
        return rows;
    }
    }
    return rows;
}

}  // namespace

TEST(StripTenKitsReopen, EveryKitTheBrowsersOfferKeepsItsBankProgramAndName)
{
    soundtest::ScratchDirs dirs;
    const QString base = dirs.path("base.mid"), saved = dirs.path("saved.mid");
    soundtest::writeFile(base, drumSong());
    int checked = 0;
    QStringList lost;
    for (int code = 0; code < kSoundSetCount; ++code) {
        HeadlessSong t(code);
        ASSERT_TRUE(t.open(base)) << code;
        const std::vector<KitRow> rows = chooseKit(t, code, nullptr);
        for (const KitRow& k : rows) {
            ASSERT_TRUE(t.open(base)) << code;
            chooseKit(t, code, &k);
            const std::array<int, 3> chosen = kitOf(t.song);
            // OK names the strip, as the sound window does.
            const QString name = t.Names.PatchName(code, t.song, 9);
            ASSERT_TRUE(t.save(1, saved).ok());
            ASSERT_TRUE(t.open(saved));
            ++checked;
            const std::array<int, 3> again = kitOf(t.song);
            const bool kept = again == chosen && t.Loaded.StripNames[9] == name;
            if (!kept)
                lost << QStringLiteral("code %1 list %2 row %3: %4/%5/%6 \"%7\" -> %8/%9/%10 \"%11\"")
                            .arg(code)
                            .arg(k.List)
                            .arg(k.Row)
                            .arg(chosen[0])
                            .arg(chosen[1])
                            .arg(chosen[2])
                            .arg(name)
                            .arg(again[0])
                            .arg(again[1])
                            .arg(again[2])
                            .arg(t.Loaded.StripNames[9]);
        }
    }
    EXPECT_GT(checked, 1000);
    EXPECT_TRUE(lost.isEmpty()) << lost.size() << " kits lost:\n" << lost.join('\n').toStdString();
}

// Each kit the load turned into another (or a name query did not know):
// chosen in its browser as `smftool sounds choose IN OUT --model CODE
// --strip 10 ...` chooses it, opened and saved again. The bank select and
// program the choice wrote stay, byte for byte, and the strip keeps the
// kit's name.
TEST(StripTenKitsReopen, KitsOfTheKitListsStayAfterTheNextOpen)
{
    struct Case {
        const char* what;
        int code;
        QStringList args;     // after "--strip 10"
        const char* name;
        QStringList saved;    // channel 10's bank select and program, as saved again
    };
    const auto msgs = [](int msb, int lsb, int program) {
        return QStringList{QStringLiteral("409 B9 00 %1").arg(msb, 2, 16, QLatin1Char('0')).toUpper(),
                           QStringLiteral("411 B9 20 %1").arg(lsb, 2, 16, QLatin1Char('0')).toUpper(),
                           QStringLiteral("413 C9 %1").arg(program, 2, 16, QLatin1Char('0')).toUpper()};
    };
    const Case cases[] = {
        // The second SFX bank of the Tyros 5: its LSB 1 stays.
        {"Tyros 5 row 85", 74, {"--group", "drums", "--kit", "85"}, "Spanish Cajon Kit", msgs(126, 1, 7)},
        {"Tyros 5 row 89", 74, {"--group", "drums", "--kit", "89"}, "Perc Kit Latina", msgs(126, 1, 44)},
        // Kits the Tyros 5's name query did not know.
        {"Tyros 5 row 79", 74, {"--group", "drums", "--kit", "79"}, "Kit 126-0-092", msgs(126, 0, 91)},
        {"Tyros 5 row 84", 74, {"--group", "drums", "--kit", "84"}, "Kit 126-0-097", msgs(126, 0, 96)},
        {"Tyros 5 row 96", 74, {"--group", "drums", "--kit", "96"}, "Kit 126-1-100", msgs(126, 1, 99)},
        // The Genos kits of LSB 1 and its Panel kits of LSB 8.
        {"Genos 126/1", 87, {"--group", "panel", "--kit", "61"}, "Kit 126-1-015", msgs(126, 1, 14)},
        {"Genos 126/1/44", 87, {"--group", "panel", "--kit", "72"}, "Kit 126-1-045", msgs(126, 1, 44)},
        {"Genos 126/8", 87, {"--group", "panel", "--kit", "6"}, "Kit 126-8-043", msgs(126, 8, 42)},
        // The Pa1000's Musikant kits on MSB 100.
        {"Pa1000 Musikant", 91, {"--group", "musikant", "--kit", "3"}, "Musikant Kit 3", msgs(100, 0, 3)},
        // The XG kits of bank 127 on the MP10 Pro and the Korg Pa models.
        {"MP10 Pro XG", 63, {"--kit", "35"}, "Rock Kit XG", msgs(127, 0, 16)},
        {"Pa3X XG", 64, {"--group", "factory", "--kit", "101"}, "Standard Kit1 XG", msgs(127, 0, 0)},
        {"Pa900 XG", 75, {"--group", "factory", "--kit", "71"}, "Rock Kit XG", msgs(127, 0, 16)},
        {"Pa4X XG", 82, {"--group", "gm", "--kit", "9"}, "Standard Kit1 XG", msgs(127, 0, 0)},
        {"Pa5X XG", 103, {"--group", "gm", "--kit", "12"}, "Rock Kit XG", msgs(127, 0, 16)},
        // The MB Music kits of LSB 1, and LSB 0 kept beside them.
        {"PRO.MAX 0/1/25", 100, {"--kit", "13"}, "Analog Kit 2", msgs(0, 1, 25)},
        {"PRO.MAX 0/1/40", 100, {"--kit", "17"}, "Brush Set 2", msgs(0, 1, 40)},
        {"PRO.MAX 0/0/25", 100, {"--kit", "12"}, "Analog Kit", msgs(0, 0, 25)},
    };
    soundtest::ScratchDirs dirs;
    const QString base = dirs.path("base.mid"), chosen = dirs.path("chosen.mid"), again = dirs.path("again.mid");
    soundtest::writeFile(base, drumSong());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList head{"choose", base, chosen, "--model", QString::number(c.code), "--strip", "10"};
        ASSERT_EQ(smftoolSounds(head + c.args), 0);
        EXPECT_EQ(bankMessages(testutil::readFileBytes(chosen), 9), c.saved) << "as chosen";
        HeadlessSong t(c.code);
        ASSERT_TRUE(t.open(chosen));
        EXPECT_EQ(t.Loaded.StripNames[9], QString::fromUtf8(c.name));
        ASSERT_TRUE(t.save(1, again).ok());
        EXPECT_EQ(bankMessages(testutil::readFileBytes(again), 9), c.saved) << "opened and saved again";
    }
}

// Songs opened and saved: an XG kit the Pa4X lists stays; what no kit list
// holds is repaired as before, and a GM song without bank selects on
// channel 10 saves what it saved before; a Custom voice of the PSR-S900,
// S910 and S950 keeps its bank.
TEST(StripTenKitsReopen, OpeningRepairsOnlyWhatNoKitListHolds)
{
    struct Case {
        const char* what;
        int code;
        QByteArray song;
        int channel;
        const char* name;  // null: not checked
        QStringList saved;
    };
    const QStringList custom{"373 B0 00 3F", "375 B0 20 00", "377 C0 05"};
    const Case cases[] = {
        {"XG song 127/0/0 on the Pa4X", 82, bankSong(9, 127, 0, 0, true), 9, "Standard Kit1 XG",
         {"409 B9 00 7F", "411 B9 20 00", "413 C9 00"}},
        {"127/0/3, no Pa4X kit", 82, bankSong(9, 127, 0, 3), 9, "Standard Kit GM",
         {"409 B9 00 78", "411 B9 20 00", "413 C9 00"}},
        {"GM 0/0/0 on the Tyros 5", 74, bankSong(9, 0, 0, 0), 9, nullptr,
         {"409 B9 00 7F", "411 B9 20 00", "413 C9 00"}},
        {"GM 0/0/0 on the Genesys Pro", 13, bankSong(9, 0, 0, 0), 9, nullptr, {"409 B9 00 0F", "413 C9 58"}},
        {"GM 0/0/0 on the Pa3X", 64, bankSong(9, 0, 0, 0), 9, nullptr,
         {"409 B9 00 78", "411 B9 20 00", "413 C9 00"}},
        {"GM without banks on the HQ200", 65, bankSong(9, -1, -1, 0), 9, nullptr,
         {"409 B9 00 00", "411 B9 20 00", "413 C9 00"}},
        {"GM without banks on the S90", 33, bankSong(9, -1, -1, 0), 9, nullptr,
         {"409 B9 00 7F", "411 B9 20 00", "413 C9 00"}},
        {"GM without banks on the PRO.MAX", 100, bankSong(9, -1, -1, 0), 9, nullptr, {"409 B9 00 00", "413 C9 00"}},
        {"PSR-S900 Custom voice", 41, bankSong(0, 63, 0, 5), 0, "Custom Voice 6", custom},
        {"PSR-S910 Custom voice", 59, bankSong(0, 63, 0, 5), 0, "Custom Voice 6", custom},
        {"PSR-S950 Custom voice", 70, bankSong(0, 63, 0, 5), 0, "Custom Voice 6", custom},
    };
    soundtest::ScratchDirs dirs;
    const QString in = dirs.path("in.mid"), out = dirs.path("out.mid");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        soundtest::writeFile(in, c.song);
        HeadlessSong t(c.code);
        ASSERT_TRUE(t.open(in));
        if (c.name) EXPECT_EQ(t.Loaded.StripNames[size_t(c.channel)], QString::fromUtf8(c.name));
        ASSERT_TRUE(t.save(1, out).ok());
        EXPECT_EQ(bankMessages(testutil::readFileBytes(out), c.channel), c.saved);
    }
}

}  // namespace striptenkitsreopen
