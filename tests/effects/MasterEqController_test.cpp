// The master EQ editors' edit rule without a window: hand-built songs of the
// six models opened as the program opens them (master EQ on), then the
// controller's texts, template bytes, live sends, presets, button, slot and
// keys against messages written out by hand.
#include "effects/MasterEqController.h"

#include "app/SongIO.h"
#include "effects/EffectSync.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace vlx;
using testutil::hexText;

namespace {

class Sent final : public IEffectOutput {
public:
    std::vector<QByteArray> bodies;
    bool SendSysexLive(const QByteArray& body) override
    {
        bodies.push_back(body);
        return true;
    }
    QStringList hex() const
    {
        QStringList out;
        for (const QByteArray& b : bodies) out << QString::fromLatin1(b.toHex().toUpper());
        return out;
    }
};

class Store final : public IEffectSlotStore {
public:
    std::map<QString, QString> v;
    QString ReadStr(const QString& subkey, const QString& key, const QString& def) override
    {
        const auto it = v.find(subkey + u'/' + key);
        return it == v.end() ? def : it->second;
    }
    bool WriteStr(const QString& subkey, const QString& key, const QString& value) override
    {
        v[subkey + u'/' + key] = value;
        return true;
    }
};

QString songPath(const QTemporaryDir& dir, const std::vector<std::string>& msgs)
{
    QByteArray t1;
    for (const std::string& m : msgs) t1 += testutil::sysex(0, hexText(m.c_str()));
    t1 += testutil::ev(10, {0x90, 60, 100});
    t1 += testutil::ev(480, {0x80, 60, 0});
    t1 += testutil::eot(960);
    const QString path = dir.filePath(QStringLiteral("meq.mid"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testutil::header(0, 1, 480) + testutil::chunk(t1));
    return path;
}

SettingsValues masterEqOn()
{
    SettingsValues s;
    s.YamahaMasterEQ = true;
    return s;
}

// The master EQ message of address `addr` with value `v`, as the keyboard reads it.
QByteArray msg(int addr, int v) { return QByteArray::fromHex(QStringLiteral("43104C0240%1%2F7").arg(addr, 2, 16, QChar(u'0')).arg(v, 2, 16, QChar(u'0')).toLatin1()); }

const int kAddr[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x09, 0x0A, 0x0B, 0x0D, 0x0E, 0x0F,
                     0x11, 0x12, 0x13, 0x14, 0x20, 0x21, 0x22, 0x24, 0x25, 0x26, 0x28, 0x29, 0x2A};

struct Rig {
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d;
    Sent out;
    Rig(int code, const std::vector<std::string>& msgs = {}, SettingsValues s = masterEqOn())
        : h(code, s), d(EffectDescriptor(code))
    {
        EXPECT_TRUE(h.open(songPath(dir, msgs))) << h.Loaded.Message.toStdString();
        c().edit().setOutput(&out);
        c().setDecimalPoint(u'.');
    }
    ~Rig() { c().edit().setOutput(nullptr); }
    ModelEffectRecords& rec() { return h.EffectRecords.of(d->Row->Id); }
    MasterEqController& c() { return rec().masterEqController(h.doc, *d); }
    PtrMidiEvent band(int n) { return rec().MasterEQ.Parameter[size_t(n - 1)]; }
    PtrMidiEvent type() { return rec().MasterEQ.FxType; }
    std::vector<int> bandsOn()
    {
        std::vector<int> on;
        for (int n = 1; n <= c().sliderCount(); ++n)
            if (TemplateOn(band(n))) on.push_back(n);
        return on;
    }
};

}  // namespace

// Every model's editor from the data file: its caption, sliders and presets.
TEST(MasterEqRules, SixModelsFromTheDataFile)
{
    ASSERT_TRUE(MasterEqEditors().Error.isEmpty()) << MasterEqEditors().Error.toStdString();
    const struct {
        const char* model;
        const char* caption;
        int sliders, height, middle;
        const char* fourth;   // the preset menu's item 4
    } cases[] = {
        {"Tyros3", "Tyros3 - Master EQ", 17, 527, 455, "Classic"},
        {"Tyros4", "Tyros4 - Master EQ", 17, 527, 455, "Classic"},
        {"Tyros5", "Tyros5 - Master EQ", 17, 527, 455, "Classic"},
        {"PSRS970", "PSR-S970 - Master EQ", 26, 755, 683, "Standard"},
        {"PSRSX900", "PSRSX900 - Master EQ", 26, 755, 683, "Powerful"},
        {"Genos", "Genos - Master EQ", 26, 755, 683, "Powerful"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.model);
        const MasterEqEditor* e = MasterEqEditorOf(QLatin1String(k.model));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Caption, QLatin1String(k.caption));
        EXPECT_EQ(e->sliderCount(), k.sliders);
        EXPECT_EQ(e->Height, k.height);
        EXPECT_EQ(e->Middle, k.middle);
        EXPECT_EQ(e->MenuItems[4], QLatin1String(k.fourth));
        EXPECT_EQ(e->qPartner(4), 3);
        EXPECT_EQ(e->qPartner(17), 16);
        EXPECT_EQ(e->qPartner(3), 0);
    }
    // The first ranges: Genos slider 25 until the first preset, PSR-SX900 the layout's.
    EXPECT_EQ(MasterEqEditorOf(QStringLiteral("Genos"))->slider(25)->Min, 28);
    EXPECT_EQ(MasterEqEditorOf(QStringLiteral("PSRSX900"))->slider(25)->Min, 14);
    EXPECT_EQ(MasterEqEditorOf(QStringLiteral("PSRS970"))->slider(20)->LabelDy, 2);
    EXPECT_EQ(MasterEqEditorOf(QStringLiteral("PSRSX900"))->Presets[4].Name, QStringLiteral("Powerfull"));
    // A damaged table is refused whole.
    EXPECT_FALSE(ParseMasterEqTable("[Tyros3]\ncaption = x\nlayout = none\npresets = none\n", "t").Error.isEmpty());
    EXPECT_FALSE(ParseMasterEqTable("[layout a]\nslider 1 = G | 33 loud 52 76 +0dB\n", "t").Error.isEmpty());
}

// The value texts of every kind, both decimal separators.
TEST(MasterEqRules, ValueTexts)
{
    const MasterEqEditor& t3 = *MasterEqEditorOf(QStringLiteral("Tyros3"));
    const MasterEqEditor& t5 = *MasterEqEditorOf(QStringLiteral("Tyros5"));
    const MasterEqEditor& g = *MasterEqEditorOf(QStringLiteral("Genos"));
    const struct {
        const MasterEqEditor* e;
        int slider, value;
        QChar point;
        const char* text;
    } cases[] = {
        {&t5, 1, 52, u'.', "-12dB"},   {&t5, 1, 63, u'.', "-1dB"},     {&t5, 1, 64, u'.', "+0dB"},
        {&t5, 14, 65, u'.', "+1dB"},   {&g, 24, 76, u'.', "+12dB"},    {&t3, 2, 12, u'.', "80"},
        {&t3, 2, 4, u'.', "32"},       {&t3, 9, 54, u'.', "10.0k"},    {&t3, 15, 58, u'.', "16.0k"},
        {&t5, 2, 12, u'.', "80Hz"},    {&t5, 9, 34, u'.', "1.0kHz"},   {&g, 2, 40, u'.', "2.0kHz"},
        {&g, 15, 58, u'.', "16.0kHz"}, {&g, 19, 0, u'.', "ThruHz"},    {&t5, 15, 61, u'.', "61"},
        {&t5, 3, 1, u'.', "0.1"},      {&t5, 3, 7, u'.', "0.7"},       {&t5, 3, 7, u',', "0,7"},
        {&g, 26, 120, u'.', "12.0"},   {&g, 20, 120, u',', "12,0"},    {&t5, 4, 0, u'.', "shelv"},
        {&g, 17, 1, u'.', "peak"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(MasterEqValueText(*k.e, k.slider, k.value, k.point), QLatin1String(k.text))
            << k.e->Model.toStdString() << " " << k.slider << " " << k.value;
}

// The edit rule: byte 6 of the slider's own template, sent live, off at the
// default, the song changed; nothing of it under SettingValues.
TEST(MasterEqController, EditWritesSendsAndSwitchesAtTheDefault)
{
    for (int code : {54, 62, 74, 80, 97, 87}) {
        SCOPED_TRACE(code);
        Rig r(code);
        MasterEqController& c = r.c();
        ASSERT_NE(c.editor(), nullptr);
        EXPECT_EQ(c.MultiEQIndex, 0);
        EXPECT_EQ(c.dspName(), QStringLiteral("Flat"));
        r.h.doc.SongChanged = false;
        // Slider 18 (PSR) writes address 20; slider 5 address 05.
        const int n = c.sliderCount() == 26 ? 18 : 5;
        ASSERT_TRUE(c.SetValue(n, 70));
        EXPECT_EQ(r.band(n)->Meta, msg(kAddr[n - 1], 70));
        EXPECT_EQ(r.band(n)->DLength, 8);
        EXPECT_EQ(r.out.hex(), QStringList{QString::fromLatin1(msg(kAddr[n - 1], 70).toHex().toUpper())});
        EXPECT_TRUE(r.h.doc.SongChanged);
        EXPECT_EQ(c.slider(n).Text, QStringLiteral("+6dB"));
        EXPECT_TRUE(c.buttonOn());
        // Back at the default: sent, then off.
        ASSERT_TRUE(c.SetValue(n, 64));
        EXPECT_EQ(r.out.bodies.back(), msg(kAddr[n - 1], 64));
        EXPECT_EQ(r.band(n)->DLength, 0);
        EXPECT_FALSE(c.buttonOn());
        // The same value again: nothing (a drag step is written and sent once).
        EXPECT_FALSE(c.SetValue(n, 64));
        EXPECT_EQ(r.out.bodies.size(), 2u);
        // Clamped to the range.
        c.SetValue(n, 200);
        EXPECT_EQ(c.slider(n).Value, 76);
        // Under SettingValues only the text changes.
        r.h.doc.SongChanged = false;
        const size_t sends = r.out.bodies.size();
        c.SettingValues = true;
        c.SetValue(n, 60);
        c.SettingValues = false;
        EXPECT_EQ(c.slider(n).Text, QStringLiteral("-4dB"));
        EXPECT_EQ(r.band(n)->Meta, msg(kAddr[n - 1], 76));
        EXPECT_EQ(r.out.bodies.size(), sends);
        EXPECT_FALSE(r.h.doc.SongChanged);
        // The links past the sliders are never touched.
        if (code == 97 || code == 87) EXPECT_EQ(TemplateByte(r.rec().MasterEQ.Parameter[26], 6), 0x40);
    }
}

// Shelving: the band's Q goes to 7 (sent and off), shows "----" and is
// disabled, taking no value from the user (the window, smftool); peak shows
// the Q again and offers it; a Q already at 7 sends nothing.
TEST(MasterEqController, ShapeSwitchesItsBandsQ)
{
    // Which sliders are offered after the open: a song's peaking band offers its Q.
    for (int code : {54, 62, 74, 80, 97, 87}) {
        for (const bool peak : {false, true}) {
            SCOPED_TRACE(::testing::Message() << code << (peak ? " band 1 peaking" : ""));
            Rig r(code, peak ? std::vector<std::string>{"43104C02400401F7"} : std::vector<std::string>{});
            const MasterEqController& c = r.c();
            EXPECT_EQ(c.editor()->shapeOf(3), 4);
            EXPECT_EQ(c.editor()->shapeOf(16), 17);
            EXPECT_EQ(c.editor()->shapeOf(4), 0);
            for (int n = 0; n <= c.sliderCount() + 1; ++n) {
                const bool shelvingQ = (n == 3 && !peak) || n == 16;
                EXPECT_EQ(c.offers(n), n >= 1 && n <= c.sliderCount() && !shelvingQ) << n;
            }
        }
    }
    for (int code : {74, 97, 87}) {
        SCOPED_TRACE(code);
        Rig r(code);
        MasterEqController& c = r.c();
        // Flat leaves both bands shelving.
        EXPECT_EQ(c.slider(4).Text, QStringLiteral("shelv"));
        EXPECT_EQ(c.slider(3).Text, QStringLiteral("----"));
        EXPECT_FALSE(c.slider(3).Enabled);
        for (int shape : {4, 17}) {
            const int q = shape - 1;
            c.SetValue(shape, 1);
            EXPECT_EQ(c.slider(shape).Text, QStringLiteral("peak"));
            EXPECT_EQ(c.slider(q).Text, QStringLiteral("0.7"));
            EXPECT_TRUE(c.slider(q).Enabled);
            EXPECT_TRUE(c.offers(q));
            EXPECT_EQ(r.band(shape)->DLength, 8);
            c.SetValue(q, 12);
            EXPECT_EQ(r.band(q)->DLength, 8);
            r.out.bodies.clear();
            c.SetValue(shape, 0);
            // The Q first, then the shape, both off.
            const QStringList want = {QString::fromLatin1(msg(kAddr[q - 1], 7).toHex().toUpper()),
                                      QString::fromLatin1(msg(kAddr[shape - 1], 0).toHex().toUpper())};
            EXPECT_EQ(r.out.hex(), want);
            EXPECT_EQ(r.band(q)->DLength, 0);
            EXPECT_EQ(r.band(shape)->DLength, 0);
            EXPECT_EQ(c.slider(q).Text, QStringLiteral("----"));
            EXPECT_FALSE(c.slider(q).Enabled);
            EXPECT_FALSE(c.offers(q));
            // Peak and back with the Q at 7: only the shape is sent.
            c.SetValue(shape, 1);
            r.out.bodies.clear();
            c.SetValue(shape, 0);
            EXPECT_EQ(r.out.hex(), QStringList{QString::fromLatin1(msg(kAddr[shape - 1], 0).toHex().toUpper())});
        }
    }
}

// The presets of the menu and by code, the button, and the double click.
TEST(MasterEqController, PresetsButtonAndDoubleClick)
{
    {
        Rig r(74);
        MasterEqController& c = r.c();
        c.ChoosePreset(0);
        EXPECT_EQ(r.type()->Meta, msg(0, 0));
        EXPECT_EQ(r.type()->DLength, 8);
        EXPECT_TRUE(r.bandsOn().empty());
        EXPECT_FALSE(c.buttonOn());
        c.ChoosePreset(1);
        EXPECT_EQ(r.type()->Meta, msg(0, 1));
        EXPECT_TRUE(r.bandsOn().empty());
        EXPECT_TRUE(c.buttonOn());
        EXPECT_EQ(c.dspName(), QStringLiteral("Jazz"));
        EXPECT_EQ(c.buttonHint(), QStringLiteral("Jazz"));
        EXPECT_EQ(c.slider(1).Value, 58);
        EXPECT_EQ(c.slider(6).Min, 15);
        // Under Jazz, 64 is an edit; Jazz's 58 is the default.
        c.SetValue(1, 64);
        EXPECT_EQ(r.band(1)->DLength, 8);
        EXPECT_TRUE(c.ResetToDefault(1));
        EXPECT_EQ(c.slider(1).Value, 58);
        EXPECT_EQ(r.band(1)->DLength, 0);
        EXPECT_FALSE(c.ResetToDefault(1));
        // Choosing the applied preset again resends: the old minimum, then the default.
        r.out.bodies.clear();
        c.ChoosePreset(1);
        ASSERT_GE(r.out.bodies.size(), 3u);
        EXPECT_EQ(r.out.bodies[0], msg(0, 1));
        EXPECT_EQ(r.out.bodies[1], msg(1, 52));
        EXPECT_EQ(r.out.bodies[2], msg(1, 58));
    }
    {
        // The Tyros 3 menu leaves the hint the load gave.
        Rig r(54);
        r.c().ChoosePreset(2);
        EXPECT_EQ(r.c().buttonHint(), QStringLiteral("Flat"));
        EXPECT_EQ(r.c().dspName(), QStringLiteral("Pop"));
    }
    for (int code : {97, 87}) {
        SCOPED_TRACE(code);
        Rig r(code);
        MasterEqController& c = r.c();
        c.ChoosePreset(1);
        EXPECT_EQ(r.type()->Meta, msg(0, 9));
        EXPECT_EQ(r.type()->DLength, 8);
        EXPECT_EQ(r.bandsOn(), (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15, 21, 22, 23, 24, 25, 26}));
        const int mellow[] = {62, 45, 10, 62, 50, 13, 63, 53};
        for (int n = 8; n <= 15; ++n) EXPECT_EQ(r.band(n)->Meta, msg(kAddr[n - 1], mellow[n - 8])) << n;
        EXPECT_EQ(r.band(26)->Meta, msg(0x2A, 5));
        EXPECT_EQ(c.MultiEQIndex, 0);
        EXPECT_EQ(c.buttonHint(), QStringLiteral("Mellow"));
        EXPECT_TRUE(c.buttonOn());
        // Slider 8 at 62 is on; the double click gives Flat's 64, off.
        EXPECT_EQ(c.slider(8).Value, 62);
        EXPECT_TRUE(c.ResetToDefault(8));
        EXPECT_EQ(r.band(8)->Meta, msg(0x09, 64));
        EXPECT_EQ(r.band(8)->DLength, 0);
        c.ChoosePreset(4);
        EXPECT_EQ(c.dspName(), QStringLiteral("Powerfull"));
        // Keyboard presets by code: 0 leaves the button off, 3 only the type on.
        c.SelectPreset(0);
        EXPECT_EQ(r.type()->Meta, msg(0, 0));
        EXPECT_TRUE(r.bandsOn().empty());
        EXPECT_FALSE(c.buttonOn());
        c.SelectPreset(3);
        EXPECT_EQ(r.type()->Meta, msg(0, 3));
        EXPECT_TRUE(r.bandsOn().empty());
        EXPECT_TRUE(c.buttonOn());
        EXPECT_EQ(c.slider(20).Value, 12);
        EXPECT_EQ(c.typeHint(), code == 87 ? QStringLiteral("3") : QString());
        // Outside the table: nothing.
        c.SelectPreset(5);
        c.ChoosePreset(-1);
        EXPECT_EQ(r.type()->Meta, msg(0, 3));
        // Only a band of 18..26 on, type 0: on.
        c.SelectPreset(0);
        c.SetValue(22, 40);
        EXPECT_TRUE(c.buttonOn());
    }
}

// A reloaded song: type 9, which no preset has, shows preset 0 by its name
// and ranges, and the template keeps its byte; the bands that are on come
// onto the sliders.
TEST(MasterEqController, ReloadShowsTheTypeAndTheBands)
{
    Rig t(54, {"43104C02400009F7", "43104C02400148F7"});
    EXPECT_EQ(t.c().dspName(), QStringLiteral("Flat"));
    EXPECT_EQ(t.c().buttonHint(), QStringLiteral("Flat"));
    EXPECT_EQ(t.c().slider(6).Min, 15);
    EXPECT_EQ(t.c().slider(6).Max, 33);
    EXPECT_EQ(t.c().slider(1).Value, 0x48);
    EXPECT_EQ(t.c().slider(1).Text, QStringLiteral("+8dB"));
    EXPECT_EQ(t.type()->Meta, msg(0, 9));
    EXPECT_TRUE(t.out.bodies.empty());
    EXPECT_FALSE(t.h.doc.SongChanged);
    Rig g(87, {"43104C02400009F7", "43104C02402928F7"});
    EXPECT_EQ(g.c().dspName(), QStringLiteral("Flat"));
    EXPECT_EQ(g.c().buttonHint(), QStringLiteral("Flat"));
    EXPECT_EQ(g.c().typeHint(), QStringLiteral("0"));
    EXPECT_EQ(g.c().slider(25).Value, 0x28);
    EXPECT_EQ(g.c().slider(25).Min, 14);
    EXPECT_EQ(g.type()->Meta, msg(0, 9));
    EXPECT_EQ(g.h.EffectButtons.find(QStringLiteral("master-eq"))->Tag, QStringLiteral("Flat"));
}

// Before any preset (a controller nothing has loaded) a double click and a
// save do nothing, and no preset row is read.
TEST(MasterEqController, NothingBeforeTheFirstPreset)
{
    Rig r(74);
    MasterEqController fresh(r.h.doc, r.rec(), *r.d, &r.out, false);
    EXPECT_EQ(fresh.MultiEQIndex, -1);
    EXPECT_EQ(fresh.dspName(), QStringLiteral("flat"));
    EXPECT_EQ(fresh.slider(2).Text, QStringLiteral("100Hz"));
    EXPECT_FALSE(fresh.ResetToDefault(1));
    Store store;
    EXPECT_FALSE(fresh.SaveSlot(store));
    EXPECT_TRUE(store.v.empty());
    // An edit counts against preset 0's defaults.
    fresh.SetValue(1, 64);
    EXPECT_EQ(r.band(1)->DLength, 0);
    fresh.SetValue(1, 65);
    EXPECT_EQ(r.band(1)->DLength, 8);
}

// Without master EQ templates a reset to "Flat" only picks preset 0 and
// gives the sliders no values: a save then keeps the stored slot.
TEST(MasterEqController, SaveWithoutValuesKeepsTheSlot)
{
    Rig r(74, {}, SettingsValues{});
    MasterEqController fresh(r.h.doc, r.rec(), *r.d, &r.out, false);
    ASSERT_FALSE(fresh.hasTrack());
    fresh.ResetToFlat();
    EXPECT_EQ(fresh.MultiEQIndex, 0);
    Store store;
    const QString kept = QStringLiteral("1;58,8,7,0,66,16,3,68,33,3,60,44,5,58,50,7,0");
    store.v[QStringLiteral("Yamaha Tyros 5/MasterEQUserData")] = kept;
    EXPECT_FALSE(fresh.SaveSlot(store));
    EXPECT_EQ(store.v[QStringLiteral("Yamaha Tyros 5/MasterEQUserData")], kept);
}

// The user slot: the text, and the apply's cases.
TEST(MasterEqController, UserSlotCases)
{
    {
        Rig r(74);
        Store store;
        ASSERT_TRUE(r.c().SaveSlot(store));
        EXPECT_EQ(store.v[QStringLiteral("Yamaha Tyros 5/MasterEQUserData")],
                  QStringLiteral("0;64,12,7,0,64,28,7,64,34,7,64,46,7,64,52,7,0"));
    }
    const QString all17 = QStringLiteral("70,12,7,0,64,28,7,64,34,7,64,46,7,64,52,7,0");
    const struct {
        const char* what;
        QString slot;
        bool applied;
        QStringList messages;
        int index;      // MultiEQIndex afterwards
        int slider1;    // slider 1 afterwards
    } cases[] = {
        {"empty", QString(), false, {QStringLiteral("There are no saved settings for the Master EQ yet.")}, 0, 64},
        {"3;", QStringLiteral("3;"), false, {QStringLiteral("The saved settings for the Master EQ are invalid!")}, 0, 64},
        {"3;;", QStringLiteral("3;;"), false, {QStringLiteral("Parameter number not valid!")}, 3, 71},
        {"index 5", QStringLiteral("5;") + all17, false, {QStringLiteral("DSP not valid!")}, 0, 64},
        {"index -1", QStringLiteral("-1;") + all17, false, {QStringLiteral("DSP not valid!")}, 0, 64},
        {"index word", QStringLiteral("x;") + all17, false, {QStringLiteral("DSP not valid!")}, 0, 64},
        {"whole", QStringLiteral("1;") + all17, true, {}, 1, 70},
        {"trailing comma", QStringLiteral("1;") + all17 + u',', true, {}, 1, 70},
        {"over the maximum", QStringLiteral("1;99") + all17.mid(2), true, {}, 1, 76},
        {"-1 and a word", QStringLiteral("1;-1,12,7,0,x,28,7,64,34,7,64,46,7,64,52,7,0"), true,
         {QStringLiteral("Parameter 1 not valid!"), QStringLiteral("Parameter 5 not valid!")}, 1, 58},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Rig r(74);
        Store store;
        if (!k.slot.isNull()) store.v[QStringLiteral("Yamaha Tyros 5/MasterEQUserData")] = k.slot;
        QStringList asked;
        const MasterEqSlotResult res = r.c().ApplySlot(store, true, [&](const QString& q) {
            asked << q;
            return true;
        });
        EXPECT_EQ(res.Applied, k.applied);
        EXPECT_EQ(res.Messages, k.messages);
        EXPECT_EQ(r.c().MultiEQIndex, k.index);
        EXPECT_EQ(r.c().slider(1).Value, k.slider1);
        if (k.applied) {
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked[0].endsWith(QStringLiteral("\r\rEffect type: Jazz")));
            EXPECT_EQ(r.type()->Meta, msg(0, 1));
        }
    }
    // Declined: nothing changes. Reset keeps the slot.
    Rig r(74);
    Store store;
    store.v[QStringLiteral("Yamaha Tyros 5/MasterEQUserData")] = QStringLiteral("2;") + all17;
    EXPECT_FALSE(r.c().ApplySlot(store, true, [](const QString&) { return false; }).Applied);
    EXPECT_EQ(r.c().MultiEQIndex, 0);
    ASSERT_TRUE(r.c().ApplySlot(store, false).Applied);
    EXPECT_EQ(r.c().dspName(), QStringLiteral("Pop"));
    r.c().ResetToFlat();
    EXPECT_EQ(r.c().MultiEQIndex, 0);
    EXPECT_EQ(r.type()->Meta, msg(0, 0));
    EXPECT_TRUE(r.bandsOn().empty());
    EXPECT_EQ(store.v.size(), 1u);
    // German texts.
    r.c().setGerman(true);
    store.v[QStringLiteral("Yamaha Tyros 5/MasterEQUserData")] = QStringLiteral("7;") + all17;
    EXPECT_EQ(r.c().ApplySlot(store, true).Messages, QStringList{QStringLiteral("DSP ungültig!")});
    // Genos: preset 2 with 26 values selects "Bright" and applies all 26; its subkey.
    Rig g(87);
    Store gs;
    QStringList v26;
    for (int n = 1; n <= 26; ++n) v26 << QString::number(g.c().editor()->Presets[2].Defaults[size_t(n - 1)]);
    v26[21] = QStringLiteral("40");
    gs.v[QStringLiteral("Yamaha Genos/MasterEQUserData")] = QStringLiteral("2;") + v26.join(u',');
    ASSERT_TRUE(g.c().ApplySlot(gs, false).Applied);
    EXPECT_EQ(g.c().slider(22).Value, 40);
    EXPECT_EQ(g.band(22)->Meta, msg(0x25, 40));
    EXPECT_EQ(g.bandsOn(), std::vector<int>{22});
    EXPECT_EQ(g.type()->Meta, msg(0, 2));
}

// The load applies a stored slot to a song without master EQ settings,
// without a question, sent as the user's own recall is and marking the song
// changed. A slot refused part-way (its preset taken, its band values not)
// leaves its preset in the events, yet the button stays off, naming that
// preset: on every model with a master EQ.
TEST(MasterEqController, SilentSlotApplyOnLoad)
{
    SettingsValues s = masterEqOn();
    s.YamahaAutoMasterEQ = true;
    const struct {
        const char* what;
        int preset;   // the slot's preset
        bool whole;   // all band values (else two)
    } cases[] = {
        {"Flat, all values", 0, true},
        {"Flat, values refused", 0, false},
        {"preset 1, values refused", 1, false},
    };
    for (const int code : {54, 62, 74, 80, 97, 87})
        for (const auto& k : cases) {
            SCOPED_TRACE(::testing::Message() << code << " " << k.what);
            Rig r(code, {}, s);
            const MasterEqEditor& e = *r.c().editor();
            const MasterEqPreset& p = e.Presets[size_t(k.preset)];
            QStringList values;
            // Flat's own values, band 1's gain raised: a setting that differs from the song.
            for (int n = 1; n <= r.c().sliderCount(); ++n) values << QString::number(p.Defaults[size_t(n - 1)] + (n == 1 ? 6 : 0));
            if (!k.whole) values = QStringList{QStringLiteral("1"), QStringLiteral("2")};
            Store store;
            store.v[e.Subkey + QStringLiteral("/MasterEQUserData")] = QString::number(k.preset) + u';' + values.join(u',');
            r.h.doc.SongChanged = false;
            const EffectSyncResult res = SyncSongEffects(r.h.doc, r.h.EffectRecords, code, s, &store);
            const EffectSyncButton* b = res.find(QStringLiteral("master-eq"));
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->SlotApplied, k.whole);
            EXPECT_EQ(b->On, k.whole);
            EXPECT_EQ(b->Tag, p.Name);
            EXPECT_EQ(r.c().dspName(), p.Name);
            EXPECT_TRUE(r.h.doc.SongChanged);
            // The preset went in as the slot's own recall writes it, and out
            // through the block's output, whatever came after it.
            ASSERT_NE(r.type(), nullptr);
            EXPECT_TRUE(TemplateOn(r.type()));
            EXPECT_EQ(r.type()->Meta, msg(0, p.Type));
            EXPECT_FALSE(r.out.bodies.empty());
            if (k.whole) EXPECT_EQ(r.bandsOn(), std::vector<int>{1});
        }
    // A stored setting naming no preset is not applied, and the block takes
    // no Flat of its own in its place: the type template stays off.
    {
        Rig r(74, {}, s);
        Store store;
        store.v[QStringLiteral("Yamaha Tyros 5/MasterEQUserData")] =
            QStringLiteral("7;70,12,7,0,64,28,7,64,34,7,64,46,7,64,52,7,0");
        r.type()->DLength = 0;   // as the import leaves a song without master EQ messages
        const EffectSyncResult res = SyncSongEffects(r.h.doc, r.h.EffectRecords, 74, s, &store);
        EXPECT_FALSE(res.find(QStringLiteral("master-eq"))->SlotApplied);
        EXPECT_FALSE(res.find(QStringLiteral("master-eq"))->On);
        EXPECT_EQ(r.type()->DLength, 0);
        // Without the automatic setting the same song gets Flat switched on.
        SettingsValues plain = masterEqOn();
        Rig f(74, {}, plain);
        f.type()->DLength = 0;
        SyncSongEffects(f.h.doc, f.h.EffectRecords, 74, plain, &store);
        EXPECT_EQ(f.type()->Meta, testutil::hexText("43104C02400000F7"));
        EXPECT_EQ(f.type()->DLength, 8);
    }
    // A song with master EQ settings keeps its own.
    Rig r(74, {"43104C02400002F7"}, s);
    Store store;
    store.v[QStringLiteral("Yamaha Tyros 5/MasterEQUserData")] = QStringLiteral("0;70,12,7,0,64,28,7,64,34,7,64,46,7,64,52,7,0");
    const EffectSyncResult res = SyncSongEffects(r.h.doc, r.h.EffectRecords, 74, s, &store);
    EXPECT_FALSE(res.find(QStringLiteral("master-eq"))->SlotApplied);
    EXPECT_EQ(r.c().dspName(), QStringLiteral("Pop"));
}

// Wheel and arrow keys of the controller.
TEST(MasterEqController, WheelAndArrows)
{
    const struct {
        int code;
        int awayGives;   // slider 1 after one step turned away from 64
    } wheel[] = {{54, 63}, {62, 63}, {74, 65}, {80, 65}, {97, 65}, {87, 65}};
    for (const auto& k : wheel) {
        SCOPED_TRACE(k.code);
        Rig r(k.code);
        MasterEqController& c = r.c();
        EXPECT_FALSE(c.Wheel(1, 120, true, false));
        EXPECT_FALSE(c.Wheel(1, 120, false, true));
        EXPECT_TRUE(c.Wheel(1, 120, false, false));
        EXPECT_EQ(c.slider(1).Value, k.awayGives);
        c.SetValue(1, 76);
        const bool raises = k.awayGives == 65;
        EXPECT_FALSE(c.Wheel(1, raises ? 120 : -120, false, false));   // at the maximum
        // Arrows: 0 at creation, Down gives 1; no wrap.
        c.ActiveParameter = 0;
        EXPECT_FALSE(c.StepActive(+1));
        c.MoveActive(false);
        EXPECT_EQ(c.ActiveParameter, 0);
        c.MoveActive(true);
        EXPECT_EQ(c.ActiveParameter, 1);
        c.MoveActive(false);
        EXPECT_EQ(c.ActiveParameter, 1);
        c.ActiveParameter = c.sliderCount();
        c.MoveActive(true);
        EXPECT_EQ(c.ActiveParameter, c.sliderCount());
        c.ActiveParameter = 2;
        EXPECT_TRUE(c.StepActive(-1));
        EXPECT_EQ(c.slider(2).Value, 11);
    }
}
