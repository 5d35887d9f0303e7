// The Korg Pa1X (with and without the XMS-1), Pa80, DoX-1 and the M-Live
// Merish 5 and Okyweb4 browsers offer only kits that the load's drum-channel
// repair of their model leaves as they are: every kit row of every bank,
// chosen with the browser's own handlers, is checked against the repair. The
// generated kits' names and drum-note lines follow their programs; the kits
// the models' lists name keep theirs. Kits chosen in the browser come back
// from a save and a new open with their bank, program and name.
#include "SoundsTestUtil.h"

#include "app/SongIO.h"
#include "core/MixerReset.h"
#include "core/SongDocument.h"
#include "sounds/DrumKits.h"
#include "sounds/GmOrderedSet.h"
#include "sounds/SoundSet.h"
#include "sounds/browser/SoundBrowser.h"
#include "sounds/browser/SoundSetBrowser.h"
#include "sounds/browser/SoundWindow.h"

#include <QTemporaryDir>

#include <array>
#include <map>
#include <memory>
#include <set>

// No using-directive at file scope: the test sources build in one unit.
namespace vlx {
namespace {

using Bank = std::array<int, 3>;  // bank select MSB, LSB, program

struct Offered {
    Bank Values;
    QString Row;  // the kit row's text
};

// Every kit a browser of `code` offers on strip 10, each row clicked in its
// bank's kit list; `BankRows` counts the rows of each bank in order.
struct OfferedKits {
    std::vector<Offered> Kits;
    std::vector<int> BankRows;
    std::unique_ptr<KitSource> Source;
};

// `banks`: the bank buttons the model's window shows, in order.
OfferedKits gmOrderedKits(int code, const std::vector<KorgBank>& banks, const QString& userDir)
{
    OfferedKits o;
    QStringList messages;
    auto set = GmOrderedSet::create(*gmOrderedDesc(code), soundtest::sourceData(), userDir, false, messages);
    SongDocument doc;
    soundtest::addChannel(doc.song(), 9, 120, 0, 0);
    doc.song().MidiData[9].DrumPart = 1;  // as a load starts strip 10
    doc.song().MidiFileLoaded = true;
    NoBrowserOutput out;
    TSoundBrowser b(*set, doc, out);
    OpenRequest r;
    r.Strip = 9;
    r.ChannelLabel = 10;
    b.Prepare(r);
    for (KorgBank bank : banks) {
        b.BankButton(bank);
        o.BankRows.push_back(int(b.Drums.size()));
        for (int row = 0; row < b.Drums.size(); ++row) {
            b.LB_DrumsClick(row);
            o.Kits.push_back({{b.CC00, b.CC32, b.Patch}, b.Drums[row]});
        }
    }
    o.Source = std::move(set);
    return o;
}

OfferedKits categoryKits(int code, const QString& userDir)
{
    OfferedKits o;
    QStringList messages;
    auto set = SoundSet::create(*soundSetDesc(code), soundtest::sourceData(), userDir, false, messages);
    SongDocument doc;
    soundtest::addChannel(doc.song(), 9, 0, 0, 0);
    doc.song().MidiData[9].DrumPart = 1;
    doc.song().MidiFileLoaded = true;
    NoBrowserOutput out;
    SoundSetBrowser b(*set, doc, out);
    OpenRequest r;
    r.Strip = 9;
    r.ChannelLabel = 10;
    b.Prepare(r);
    o.BankRows.push_back(int(b.View.Kits.size()));
    for (int row = 0; row < b.View.Kits.size(); ++row) {
        b.LB_DrumsClick(row);
        o.Kits.push_back({{b.CC00, b.CC32, b.Patch}, b.View.Kits[row]});
    }
    o.Source = std::move(set);
    return o;
}

// What the load's drum-channel repair of `code` makes of a drum channel on
// `v`; the MSB -1 when the repair switches its event off.
Bank repaired(int code, Bank v)
{
    Song song;
    soundtest::addChannel(song, 9, v[0], v[1], v[2]);
    RepairDrumChannel(song, code, false);
    const TMidiChannelData& d = song.MidiData[9];
    const int msb = d.CtrlArray[0].CtrlEvent->DLength == 0 ? -1 : d.CtrlArray[0].CtrlValue;
    return {msb, d.CtrlArray[32].CtrlValue, uint8_t(d.Patch)};
}

QString threeDigits(int n) { return QString::number(n).rightJustified(3, u'0'); }

// The name a generated kit of the model has on these values, and the head of
// the drum-note line the drum editors find for them (the M-Live sets keep the
// notes with the kit's record, "* " and its name); empty: the kit is named by
// the model's lists.
struct Generated {
    QString Row, LineHead;
};

Generated generatedName(int code, Bank v, const std::map<Bank, QString>& named)
{
    if (named.count(v)) return {};
    const int msb = v[0], lsb = v[1], p = v[2];
    switch (code) {
    case 48: {
        const QString kit = QStringLiteral("Kit ") + threeDigits(p + 1);
        const QString prefix = lsb == 64   ? QStringLiteral("User ")
                               : lsb == 68 ? QStringLiteral("XMS-1 ")
                               : lsb == 70 ? QStringLiteral("XMS-2 ")
                                           : QString();
        return {prefix + kit, QString::number(p) + u' ' + kit};
    }
    case 98: {
        const QString kit = QStringLiteral("Kit %1-%2").arg(lsb).arg(p);
        return {kit, QStringLiteral("* ") + kit};
    }
    case 99: {
        const QString kit = QStringLiteral("Kit ") + threeDigits(msb == 0 ? p + 1 : p + 33);
        return {kit, QStringLiteral("* ") + kit};
    }
    default: {  // the Korg GM2-numbered sets: the built-in bank's kits
        if (lsb != 0) return {};
        const QString kit = QStringLiteral("Kit ") + threeDigits(p + 1);
        return {kit, QString::number(p) + u' ' + kit};
    }
    }
}

}  // namespace
}  // namespace vlx

TEST(OfferedKitsSurviveDrumRepair, EveryKitTheBrowsersOfferIsOneTheLoadLeavesAsItIs)
{
    using namespace vlx;
    struct Case {
        const char* what;
        int code;
        bool categorySet;
        std::vector<KorgBank> banks;  // the GM-ordered window's bank buttons
        std::vector<int> bankRows;
        // Kits the repair changes all the same: the built-in banks have more
        // kits than programs the repair leaves them.
        std::set<Bank> overflow;
        // Kits the lists name, at their places; the repair leaves them too.
        std::map<Bank, QString> named;
        // Kits whose MSB the repair switches off (the program and LSB stay).
        std::set<int> msbOffBanks;
    };
    std::set<Bank> pa1xOverflow, xmsOverflow;
    for (int p = 107; p <= 115; ++p) pa1xOverflow.insert({120, 0, p});
    for (int p : {107, 109, 111, 113, 115, 119, 121, 123, 125}) xmsOverflow.insert({120, 0, p});
    const Case cases[] = {
        {"Korg Pa1Xpro", 14, false, {KorgBank::GM2, KorgBank::User, KorgBank::EXB1, KorgBank::EXB2},
         {61, 64, 64, 64}, pa1xOverflow,
         {{{120, 68, 3}, "EXB1 DrumKit 4"}, {{120, 64, 0}, "User Drumkit 1"}}, {}},
        {"Korg Pa60/Pa80", 36, false, {KorgBank::GM2, KorgBank::User}, {33, 64}, {},
         {{{120, 64, 0}, "User Drumkit 1"}}, {}},
        // The DoX-1 window hides its bank buttons.
        {"Miditemp DoX-1", 37, false, {KorgBank::GM2}, {33}, {}, {}, {}},
        {"Korg Pa1Xpro + XMS-1", 48, true, {}, {170}, xmsOverflow,
         {{{120, 0, 0}, "XMV StdKit 1"},
          {{120, 64, 0}, "User XMV Room Kit 1"},
          {{120, 68, 0}, "XMS-1 Standard Kit 1"},
          {{120, 70, 0}, "XMS-2 KORG KR-55"}},
         {}},
        {"M-Live Merish 5", 98, true, {}, {60}, {},
         {{{0, 0, 0}, "Merish Drummer"},
          {{0, 1, 0}, "Standard Merish"},
          {{0, 0, 1}, "Standard 1"},
          {{0, 1, 1}, "Standard 2"},
          {{0, 7, 28}, "Pop Charts 3"},
          {{0, 0, 53}, "Kit 0-53"},
          {{0, 0, 56}, "SFX Set"},
          {{0, 0, 127}, "CM-64/32 Set"}},
         {}},
        {"M-Live Okyweb4", 99, true, {}, {46}, {}, {{{0, 0, 0}, "Standard Merish"}, {{0, 0, 1}, "Standard 1"}}, {1}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString userDir = dir.path() + "/";
        const OfferedKits o = c.categorySet ? categoryKits(c.code, userDir) : gmOrderedKits(c.code, c.banks, userDir);
        EXPECT_EQ(o.BankRows, c.bankRows);
        std::set<Bank> changed, seen;
        std::map<Bank, QString> namedFound;
        for (const Offered& k : o.Kits) {
            const QString trace =
                QStringLiteral("%1/%2/%3 %4").arg(k.Values[0]).arg(k.Values[1]).arg(k.Values[2]).arg(k.Row);
            SCOPED_TRACE(trace.toStdString());
            EXPECT_TRUE(seen.insert(k.Values).second) << "offered twice";
            Bank expected = k.Values;
            if (c.msbOffBanks.count(k.Values[0])) expected[0] = -1;
            if (repaired(c.code, k.Values) != expected) changed.insert(k.Values);
            if (c.named.count(k.Values)) namedFound[k.Values] = k.Row;
            const Generated g = generatedName(c.code, k.Values, c.named);
            if (g.Row.isEmpty()) continue;
            EXPECT_EQ(k.Row, g.Row);
            const KitLines line = FindDrumKit(c.code, o.Source.get(), int8_t(k.Values[0]), int8_t(k.Values[1]),
                                              int8_t(k.Values[2]));
            EXPECT_TRUE(line.Kit.startsWith(g.LineHead + u'\t')) << line.Kit.left(40).toStdString();
        }
        EXPECT_EQ(changed, c.overflow);
        EXPECT_EQ(namedFound, c.named);
    }
}

// A kit chosen in the browser's kit list is the kit the song holds after a
// save and a new open, for kits whose programs the lists moved off the ones
// the repair changes (rows of the first bank, the row text the name).
TEST(OfferedKitsSurviveDrumRepair, AChosenKitComesBackFromASaveAndANewOpen)
{
    using namespace vlx;
    struct Case {
        int code;
        bool categorySet;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {14, false, {1, 13, 25, 60}}, {36, false, {1, 10, 18, 31}}, {37, false, {11, 32}},
        {48, true, {2, 30, 62, 90, 100, 152, 160}}, {98, true, {44, 47, 56}}, {99, true, {26, 31}},
    };
    using namespace testutil;
    QTemporaryDir dir;
    const QString in = dir.path() + "/in.mid", out = dir.path() + "/out.mid";
    const QByteArray drums = ev(0, {0xB9, 0, 120}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0}) +
                             ev(480, {0x99, 36, 100}) + ev(240, {0x89, 36, 0});
    soundtest::writeFile(in, header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot(1920)) +
                                 chunk(drums + eot(960)));
    for (const Case& c : cases) {
        for (int row : c.rows) {
            SCOPED_TRACE(QStringLiteral("code %1 row %2").arg(c.code).arg(row).toStdString());
            Bank chosen{};
            QString name;
            {
                HeadlessSong t(c.code);
                ASSERT_TRUE(t.open(in)) << t.Loaded.Message.toStdString();
                NoBrowserOutput output;
                OpenRequest r;
                r.Strip = 9;
                r.ChannelLabel = 10;
                r.AutoProgChange = t.Settings.AutoProgChange;
                std::unique_ptr<BrowserFrame> b;
                if (!c.categorySet) {
                    const int member = GmBrowserCode(c.code);
                    ASSERT_TRUE(t.Names.createSoundSet(member));
                    auto gm = std::make_unique<TSoundBrowser>(*t.Names.gmOrderedSet(member), t.doc, output);
                    gm->Prepare(r);
                    ASSERT_LT(row, gm->Drums.size());
                    gm->LB_DrumsClick(row);
                    name = gm->Drums[row];
                    b = std::move(gm);
                } else {
                    ASSERT_TRUE(t.Names.createSoundSet(c.code));
                    const SoundSet* set = t.Names.soundSet(c.code);
                    ASSERT_NE(set, nullptr);
                    auto cat = std::make_unique<SoundSetBrowser>(*set, t.doc, output);
                    cat->Prepare(r);
                    ASSERT_LT(row, cat->View.Kits.size());
                    cat->LB_DrumsClick(row);
                    name = cat->View.Kits[row];
                    b = std::move(cat);
                }
                chosen = {b->CC00, b->CC32, b->Patch};
                b->Btn_OKClick();
                ASSERT_TRUE(t.save(1, out).ok());
            }
            HeadlessSong again(c.code);
            ASSERT_TRUE(again.open(out)) << again.Loaded.Message.toStdString();
            const TMidiChannelData& d = again.song.MidiData[9];
            EXPECT_EQ((Bank{d.CtrlArray[0].CtrlValue, d.CtrlArray[32].CtrlValue, d.Patch}), chosen);
            EXPECT_EQ(again.Loaded.StripNames[9], name);
        }
    }
}
