// The vocal harmony and vocal effect controllers and the vocal step of the
// effect sync: songs with vocal messages built by hand, opened as the program
// opens them; the bytes the controllers write into the templates and send,
// compared with messages written out here by hand; the level tables both
// ways; the user slots (a map for the settings store).
#include "effects/EffectSync.h"
#include "effects/VocalHarmonyController.h"
#include "effects/VocalExport.h"
#include "effects/VocalSwitchList.h"
#include "effects/VocalSync.h"

#include "app/SongIO.h"
#include "support/EffectTestUtil.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

using namespace vlx;
using testutil::hexText;

namespace {

using VcOutput = effecttest::SentSysex;
using VcStore = effecttest::MapSlotStore;

QString vcSongPath(const QTemporaryDir& dir, const std::vector<const char*>& msgs, bool sixEight = false,
                   const std::vector<const char*>& late = {})
{
    QByteArray t1;
    if (sixEight) t1 += testutil::meta(0, 0x58, testutil::bytes({6, 3, 24, 8}));
    for (const char* m : msgs) t1 += testutil::sysex(0, hexText(m));
    // Forty measures of 4/4 (twenty of 6/8): a note at the start and one near the end.
    t1 += testutil::ev(10, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0});
    // `late` in measure 11, past the scan limit of five measures.
    int32_t rest = 480 * 4 * 39;
    for (const char* m : late) {
        t1 += testutil::sysex(480 * 4 * 10, hexText(m));
        rest -= 480 * 4 * 10;
    }
    t1 += testutil::ev(rest, {0x90, 62, 100}) + testutil::ev(480, {0x80, 62, 0}) + testutil::eot(0);
    return effecttest::writeOneTrackSong(dir, t1, QStringLiteral("vocal.mid"));
}

SettingsValues vcSettings()
{
    SettingsValues s;
    s.YamahaVocalHarmony = true;
    return s;
}

QByteArray vcHex(const TypMidiEvent* e) { return e ? e->Meta.toHex().toUpper() : QByteArray("null"); }
bool vcOn(const TypMidiEvent* e) { return e && e->DLength > 0; }

struct VocalRig {
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d;
    VcOutput out;
    std::unique_ptr<VocalEffectController> ve;
    std::unique_ptr<VocalHarmonyController> vh;
    VocalRig(int code, const std::vector<const char*>& msgs = {}, bool sixEight = false,
             const std::vector<const char*>& late = {})
        : h(code, vcSettings()), d(EffectDescriptor(code))
    {
        EXPECT_NE(d, nullptr) << code;
        EXPECT_TRUE(h.open(vcSongPath(dir, msgs, sixEight, late))) << h.Loaded.Message.toStdString();
        ve = std::make_unique<VocalEffectController>(h.doc, rec(), *d, &out, false);
        vh = std::make_unique<VocalHarmonyController>(h.doc, rec(), *d, *ve, &out, false);
    }
    ModelEffectRecords& rec() { return h.EffectRecords.of(d->Row->Id); }
    VocalLoadCopies& loads() { return h.EffectRecords.loadsOf(d->Row->Id); }
    // What the editors show against the templates the saved song takes:
    // the harmony type, switch, channel, balance levels and every
    // parameter slider with a value; the vocal effect's type. Item 1.
    void expectTemplatesAsShown(const VocalHarmonyController& vh, const VocalEffectController& ve)
    {
        using VH = VocalHarmonyController;
        const TYamahaVocalHarmony& t = rec().VocalHarmony;
        const auto data = [](const TypMidiEvent* e, int i) { return TemplateByte(e, i); };
        ASSERT_NE(vh.preset(), nullptr);
        EXPECT_TRUE(vcOn(t.FxType));
        EXPECT_EQ(data(t.FxType, 6), vh.preset()->MSB);
        EXPECT_EQ(data(t.FxType, 7), vh.preset()->LSB);
        EXPECT_TRUE(vcOn(t.PartNumber));
        EXPECT_EQ(data(t.PartNumber, 6), vh.switchOn() ? 0x40 : 0);
        const int channel = vh.control(VH::kHarmonyChannel).Value;
        EXPECT_TRUE(vcOn(t.HarmonyChannel));
        EXPECT_EQ(data(t.HarmonyChannel, 6), channel == 0 ? VH::kChannelOff : channel - 1);
        if (vh.offers(VH::kBalance)) {
            const int balance = vh.control(VH::kBalance).Value;
            EXPECT_EQ(vcOn(t.LeadOutputLevel), balance != 64);
            EXPECT_EQ(vcOn(t.HarmonyOutputLevel), balance != 64);
            EXPECT_EQ(data(t.LeadOutputLevel, 6), TheVocalCatalogue().balance(balance).first);
            EXPECT_EQ(data(t.HarmonyOutputLevel, 6), TheVocalCatalogue().balance(balance).second);
        }
        for (int k = 1; k <= 48; ++k) {
            const TypMidiEvent* e = t.Parameter[size_t(k - 1)];
            const int v = vh.control(k).Value;
            // A song's message without its value byte holds none to compare.
            if (!vh.offers(k) || v == EffectControlState::kUnset || data(e, 6) > 0x7F) continue;
            EXPECT_EQ(data(e, 6), v) << "parameter " << k;
        }
        if (ve.VocalEffectIndex() >= 0) {
            const YamahaEffectType* row = ve.view()->row(ve.VocalEffectIndex());
            ASSERT_NE(row, nullptr);
            EXPECT_TRUE(vcOn(rec().VocalEffect.FxType));
            EXPECT_EQ(data(rec().VocalEffect.FxType, 6), row->MSB);
            EXPECT_EQ(data(rec().VocalEffect.FxType, 7), row->LSB);
        }
    }
    // The same for the model's own vocal controllers, the ones the opening drove.
    void expectTemplatesAsShown()
    {
        const std::shared_ptr<VocalControllers> c = rec().vocalControllers(h.doc, *d);
        expectTemplatesAsShown(c->Harmony, c->Effect);
    }
};

int vcRow(const VocalHarmonyView& v, const char* name)
{
    for (int i = 0; i < v.rowCount(); ++i)
        if (v.Rows[size_t(i)].Name == QLatin1String(name)) return i;
    ADD_FAILURE() << name;
    return -1;
}

// The slot applied with its question answered yes; `asked` gets each question.
VocalSlotResult applyAnsweringYes(VocalHarmonyController& vh, VcStore& store, int slot, std::vector<QString>& asked)
{
    return vh.ApplySlot(store, slot, true, [&asked](const QString& q) {
        asked.push_back(q);
        return true;
    });
}

}  // namespace

// Both level tables, every position: the pair the slider writes and the
// position the stored pair gives back.
TEST(VocalHarmonyController, LevelTablesBothWays)
{
    VocalRig r(80);
    using VH = VocalHarmonyController;
    const TYamahaVocalHarmony& h = r.rec().VocalHarmony;
    ASSERT_NE(h.LeadOutputLevel, nullptr);
    r.vh->SetHarmony(vcRow(*r.vh->view(), "Standard Duet"));
    for (int p = 1; p <= 127; ++p) {
        SCOPED_TRACE(p);
        r.vh->ForceValue(VH::kBalance, p);
        const int lead = TemplateByte(h.LeadOutputLevel, 6), harm = TemplateByte(h.HarmonyOutputLevel, 6);
        EXPECT_EQ(TheVocalCatalogue().GetBalanceIndex(lead, harm), p);
        EXPECT_EQ(vcOn(h.LeadOutputLevel), p != 64);
        r.vh->ForceValue(VH::kLeadEffect, p);
        EXPECT_EQ(TheVocalCatalogue().GetDepthIndex(TemplateByte(h.LeadVEDryLevel, 6), TemplateByte(h.LeadVESendLevel, 6)), p);
    }
    // The stored pairs of the hand: 7F/7F is the middle, 7F/00 the lead alone.
    EXPECT_EQ(TheVocalCatalogue().GetBalanceIndex(0x7F, 0x7F), 64);
    EXPECT_EQ(TheVocalCatalogue().GetBalanceIndex(0x7F, 0x00), 1);
    EXPECT_EQ(TheVocalCatalogue().GetDepthIndex(90, 90), 64);
    r.out.Sent.clear();
    r.vh->ForceValue(VH::kBalance, 65);
    ASSERT_EQ(r.out.Sent.size(), 2u);
    EXPECT_EQ(r.out.Sent[0], hexText("43104C0400177FF7"));   // harmony level first
    EXPECT_EQ(r.out.Sent[1], hexText("43104C0400167BF7"));   // then the lead: 123
    EXPECT_EQ(r.vh->control(VH::kBalance).Text, QStringLiteral("L<H1"));
    r.vh->ForceValue(VH::kBalance, 59);
    EXPECT_EQ(r.vh->control(VH::kBalance).Text, QStringLiteral("L5>H"));
}

// What each control writes, sends and shows, against messages written by hand.
TEST(VocalHarmonyController, ControlsWriteTheirMessages)
{
    VocalRig r(97);
    using VH = VocalHarmonyController;
    const TYamahaVocalHarmony& h = r.rec().VocalHarmony;
    const int studio = vcRow(*r.vh->view(), "Studio Vocals");
    r.h.doc.SongChanged = false;
    r.out.Sent.clear();
    int notices = 0;
    QObject::connect(&r.h.doc.notifier(), &SongNotifier::effectsChanged, [&](const EffectBlockRef& block) {
        if (block.kind == EffectBlockId::VocalEffect) return;   // the companion effect's own notice
        EXPECT_EQ(block.name(), QStringLiteral("vocal-harmony"));
        ++notices;
    });
    r.vh->ChooseType(studio);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(r.h.doc.SongChanged);
    ASSERT_FALSE(r.out.Sent.empty());
    EXPECT_EQ(r.out.Sent.front(), hexText("43104C0400000C21F7"));
    EXPECT_EQ(vcHex(h.FxType), "43104C0400000C21F7");
    EXPECT_TRUE(vcOn(h.FxType));
    // The switch goes on with the choice.
    EXPECT_EQ(vcHex(h.PartNumber), "43104C04000C40F7");
    EXPECT_EQ(r.out.Sent.back(), hexText("43104C04000C40F7"));
    // The companion vocal effect (row 14) with its values, switched on.
    EXPECT_EQ(r.ve->VocalEffectIndex(), 14);
    EXPECT_TRUE(r.ve->switchOn());
    EXPECT_EQ(r.ve->control(1).Value, 65);

    struct Step {
        int control;
        int value;
        const char* hex;   // the template afterwards
        bool on;
        const char* text;
    } steps[] = {
        {VH::kHarmonyChannel, 4, "43104C04001403F7", true, "4"},
        {VH::kHarmonyChannel, 0, "43104C0400147EF7", true, "Off"},
        {VH::kHarmonyChannel, 16, "43104C0400140FF7", true, "16"},
        {VH::kKeyboardCtrl, 2, "4373011100501002F7", true, "Lower"},
        {VH::kKeyboardCtrl, 0, "4373011100501000F7", true, "Off"},
        {VH::kSwitch, 63, "43104C04000C00F7", true, "Off"},
        {21, 70, "43104C04002A46F7", true, "+6"},
        {29, 61, "43104C0400323DF7", true, "-3oct."},
        {37, 1, "43104C04003A01F7", true, "L63"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.hex);
        r.out.Sent.clear();
        r.vh->ForceValue(s.control, s.value);
        PtrMidiEvent e = s.control == VH::kHarmonyChannel ? h.HarmonyChannel
                         : s.control == VH::kKeyboardCtrl ? h.AdditionalParam
                         : s.control == VH::kSwitch       ? h.PartNumber
                                                          : h.Parameter[size_t(s.control - 1)];
        EXPECT_EQ(vcHex(e), QByteArray(s.hex));
        EXPECT_EQ(vcOn(e), s.on);
        ASSERT_EQ(r.out.Sent.size(), 1u);
        EXPECT_EQ(r.out.Sent[0], hexText(s.hex));
        EXPECT_EQ(r.vh->control(s.control).Text, QString::fromLatin1(s.text));
    }
    // A value equal to the type's default goes off but is still sent.
    const int def21 = r.vh->preset()->ParamDefault[20];
    r.out.Sent.clear();
    r.vh->ForceValue(21, def21);
    EXPECT_FALSE(vcOn(h.Parameter[20]));
    EXPECT_EQ(r.out.Sent.size(), 1u);
    // Melody channel: the event, off as built, goes on with "Off" too.
    r.vh->ForceValue(VH::kMelodyChannel, 16);
    EXPECT_EQ(vcHex(h.MelodyChannel), "43104C0400157FF7");
    EXPECT_TRUE(vcOn(h.MelodyChannel));
    // A row outside the table changes nothing.
    const QByteArray before = h.FxType->Meta;
    r.vh->SetHarmony(-1);
    r.vh->SetHarmony(55);
    EXPECT_EQ(h.FxType->Meta, before);
    EXPECT_EQ(r.vh->HarmonyIndex(), studio);
}

// The synth vocoder page's reverb and chorus sends are heard at once and
// switch their message on, also while it is off as the track is built: a
// value the musician heard is never missing from the saved song.
TEST(VocalHarmonyController, VocoderSendsAreSavedAsTheyAreHeard)
{
    using VH = VocalHarmonyController;
    for (int code : {80, 97}) {
        SCOPED_TRACE(code);
        // A song whose vocal harmony is "Fat Saw" and that has no sends.
        VocalRig r(code, {"43104C0400000D01F7"});
        const TYamahaMicSends& mic = r.rec().Microphone;
        const int fatSaw = vcRow(*r.vh->view(), "Fat Saw");
        r.vh->ChooseType(fatSaw);
        ASSERT_FALSE(vcOn(mic.ChorusSend));
        ASSERT_FALSE(vcOn(mic.ReverbSend));
        struct Step {
            bool harmonyFirst;   // "Standard Duet" chosen before, then "Fat Saw" again
            int control;
            int value;
            const char* hex;
            bool on;
        } steps[] = {
            // Heard at once and switched on, so that the saved song keeps what was heard.
            {false, VH::kSVEffectChorus, 20, "43104C10001214F7", true},
            {false, VH::kSVEffectReverb, 30, "43104C1000131EF7", true},
            {true, VH::kSVEffectChorus, 40, "43104C10001228F7", true},
            {true, VH::kSVEffectReverb, 50, "43104C10001332F7", true},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.hex);
            if (s.harmonyFirst && r.vh->HarmonyIndex() == fatSaw) {
                r.vh->ChooseType(vcRow(*r.vh->view(), "Standard Duet"));
                r.vh->ChooseType(fatSaw);
            }
            r.out.Sent.clear();
            r.vh->ForceValue(s.control, s.value);
            const PtrMidiEvent e = s.control == VH::kSVEffectChorus ? mic.ChorusSend : mic.ReverbSend;
            EXPECT_EQ(vcHex(e), QByteArray(s.hex));
            EXPECT_EQ(vcOn(e), s.on);
            EXPECT_EQ(r.out.Sent, std::vector<QByteArray>{hexText(s.hex)});
            const QString saved = r.dir.filePath(QStringLiteral("saved%1.mid").arg(s.value));
            ASSERT_TRUE(r.h.save(1, saved).ok());
            const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(saved));
            EXPECT_EQ(testutil::findSysex(f, hexText(s.hex)).size(), s.on ? 1u : 0u);
        }
    }
}

// A song's parameter message without its value byte stays as the song had
// it; an edit then puts the value in front of the F7, never over it.
TEST(VocalHarmonyController, ShortSongMessageTakesTheValueBeforeItsEnd)
{
    using VH = VocalHarmonyController;
    VocalRig r(80, {"43104C0400000C00F7", "43104C04002AF7", "43730111005010F7"});
    const TYamahaVocalHarmony& h = r.rec().VocalHarmony;
    EXPECT_EQ(vcHex(h.Parameter[20]), "43104C04002AF7");
    // The keyboard control without its value shows Off, which its handler writes.
    EXPECT_EQ(vcHex(h.AdditionalParam), "4373011100501000F7");
    r.out.Sent.clear();
    r.vh->ForceValue(21, 70);
    EXPECT_EQ(vcHex(h.Parameter[20]), "43104C04002A46F7");
    EXPECT_TRUE(vcOn(h.Parameter[20]));
    r.vh->ForceValue(VH::kKeyboardCtrl, 2);
    EXPECT_EQ(vcHex(h.AdditionalParam), "4373011100501002F7");
    ASSERT_EQ(r.out.Sent.size(), 2u);
    EXPECT_EQ(r.out.Sent[0], hexText("43104C04002A46F7"));
    EXPECT_EQ(r.out.Sent[1], hexText("4373011100501002F7"));
}

TEST(VocalEffectController, TwoByteParametersSwitchAndLevel)
{
    VocalRig r(80);
    const TYamahaVocalEffect& v = r.rec().VocalEffect;
    ASSERT_NE(r.ve->view(), nullptr);
    int doubler = -1;
    for (int i = 0; i < r.ve->rowCount(); ++i)
        if (r.ve->view()->Rows[size_t(i)].Name == QLatin1String("Vocal Doubler")) doubler = i;
    ASSERT_GE(doubler, 0);
    r.ve->ChooseType(doubler);
    EXPECT_EQ(r.ve->ActiveParameter, 1);
    r.out.Sent.clear();
    r.ve->SetValue(1, 200);
    EXPECT_EQ(vcHex(v.Parameter[0]), "43104C0400620148F7");
    EXPECT_EQ(v.Parameter[0]->DLength, 9);
    EXPECT_EQ(r.ve->control(1).Text.right(2), QStringLiteral("ms"));
    const int def = r.ve->view()->Rows[size_t(doubler)].Params[0].Default;
    r.ve->SetValue(1, def);
    EXPECT_EQ(v.Parameter[0]->DLength, 0);
    EXPECT_EQ(r.out.Sent.back(), hexText(QByteArray("43104C040062") + QByteArray::number(def / 128, 16).rightJustified(2, '0') +
                                         QByteArray::number(def % 128, 16).rightJustified(2, '0') + "F7"));
    r.ve->SetValue(VocalEffectController::kSwitch, 0);
    EXPECT_EQ(vcHex(v.Switch), "43104C04007600F7");
    EXPECT_TRUE(vcOn(v.Switch));
    EXPECT_FALSE(r.ve->buttonOn());
    r.ve->SetValue(VocalEffectController::kOutputLevel, 90);
    r.ve->ResetToDefault(VocalEffectController::kOutputLevel);
    EXPECT_EQ(vcHex(v.OutputLevel), "43104C04007764F7");
    EXPECT_TRUE(vcOn(v.OutputLevel));
    // Parameter 10 has no handler; a row outside the view does nothing.
    EXPECT_FALSE(r.ve->SetValue(10, 5));
    r.ve->SetEffect(99);
    EXPECT_EQ(r.ve->VocalEffectIndex(), doubler);
}

// Choosing a vocal effect type moves each shown slider as a hand would: to
// its old minimum first (sent with the new type already current), then,
// when it already stands on the new default, one step past it, and last to
// the default; a default at the new maximum is written once more in place.
// The keyboard hears each of these values, the last is the default, off.
TEST(VocalEffectController, ChoosingATypeSendsWhatEachSliderPassesThrough)
{
    VocalRig r(80);
    const TYamahaVocalEffect& v = r.rec().VocalEffect;
    r.ve->ChooseType(11);   // "Tempo Delay"
    auto sentTo = [&](int address) {
        std::vector<QByteArray> s;
        for (const QByteArray& m : r.out.Sent)
            if (m.size() > 5 && uint8_t(m[5]) == address) s.push_back(m.toHex().toUpper());
        return s;
    };
    struct Case {
        const char* what;
        std::function<void()> before;
        int row;
        int address;
        std::vector<QByteArray> sent;
    } cases[] = {
        {"Delay after Tempo Delay, parameter 1", {}, 7, 0x62, {"43104C0400620000F7", "43104C0400621838F7"}},
        {"Delay after Tempo Delay, parameter 2", [&] { r.ve->ChooseType(11); }, 7, 0x64,
         {"43104C0400640001F7", "43104C0400641A10F7"}},
        {"Romantic Reverb again: reverb delay on its default 0", [&] { r.ve->ChooseType(0); }, 0, 0x7A,
         {"43104C04007A01F7", "43104C04007A00F7"}},
        {"EQ Hi-Fi after a reverb's feedback level 1: input mode 1 is the maximum",
         [&] {
             r.ve->ChooseType(1);
             r.ve->SetValue(15, 1);
         },
         14, 0x7E, {"43104C04007E01F7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before) c.before();
        r.out.Sent.clear();
        r.ve->ChooseType(c.row);
        EXPECT_EQ(sentTo(c.address), c.sent);
        const PtrMidiEvent e = v.Parameter[size_t(c.address < 0x7A ? (c.address - 0x62) / 2 : c.address - 0x7A + 10)];
        EXPECT_EQ(vcHex(e), c.sent.back());
        EXPECT_FALSE(vcOn(e));
    }
}

// A type change whose moves leave a slider where it stood (at its old
// minimum, which is the new default and maximum: "Input Mode" of "EQ Hi-Fi"
// after a reverb's "Feedback Level" of 1) runs no handler on the Tyros 4
// and 5 and the PSR-SX900: nothing is sent and the value label stays empty.
// The PSR-S970 runs the handler once with the default.
TEST(VocalEffectController, UnmovedSliderOnATypeChange)
{
    const struct {
        int code;
        std::vector<QByteArray> sent;
        bool text;
    } cases[] = {
        {62, {}, false}, {74, {}, false}, {97, {}, false}, {80, {"43104C04007E01F7"}, true}, {87, {}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        VocalRig r(c.code);
        auto row = [&](const char* name) {
            for (int i = 0; i < r.ve->rowCount(); ++i)
                if (r.ve->view()->row(i)->Name == QLatin1String(name)) return i;
            return -1;
        };
        ASSERT_GE(row("Romantic Reverb"), 0);
        ASSERT_GE(row("EQ Hi-Fi"), 0);
        r.ve->ChooseType(row("Romantic Reverb"));
        r.ve->SetValue(15, 1);
        r.out.Sent.clear();
        r.ve->ChooseType(row("EQ Hi-Fi"));
        std::vector<QByteArray> sent;
        for (const QByteArray& m : r.out.Sent)
            if (m.size() > 5 && uint8_t(m[5]) == 0x7E) sent.push_back(m.toHex().toUpper());
        EXPECT_EQ(sent, c.sent);
        EXPECT_FALSE(vcOn(r.rec().VocalEffect.Parameter[14]));
        EXPECT_EQ(r.ve->control(15).Text.isEmpty(), !c.text);
    }
}

// The arrow keys below the last parameter: on the Tyros 4 and 5 row 17 is
// the output level and row 18 the switch, on the other models the reverse.
// Right on each writes that control's message (43 10 4C 04 00 77 level,
// 76 switch) and leaves the other alone.
TEST(VocalEffectController, KeysReachLevelAndSwitchInTheModelsOrder)
{
    const struct {
        int code;
        const char* row17;   // the message Right on row 17 writes
        const char* row18;
    } cases[] = {
        {62, "43104C04007765F7", "43104C04007601F7"},
        {74, "43104C04007765F7", "43104C04007601F7"},
        {80, "43104C04007601F7", "43104C04007765F7"},
        {97, "43104C04007601F7", "43104C04007765F7"},
        {87, "43104C04007601F7", "43104C04007765F7"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        VocalRig r(k.code);
        ASSERT_NE(r.ve->view(), nullptr);
        int overdriven = -1;
        for (int i = 0; i < r.ve->rowCount(); ++i)
            if (r.ve->view()->Rows[size_t(i)].Name.startsWith(QLatin1String("Overdrive"))) overdriven = i;
        ASSERT_GE(overdriven, 0);
        r.ve->ChooseType(overdriven);
        r.ve->SetValue(VocalEffectController::kSwitch, 0);
        r.ve->SetValue(VocalEffectController::kOutputLevel, 100);
        r.ve->ActiveParameter = 16;
        r.ve->MoveActive(true);
        ASSERT_EQ(r.ve->ActiveParameter, 17);
        r.out.Sent.clear();
        r.ve->StepActive(+1);
        EXPECT_EQ(r.out.Sent, std::vector<QByteArray>{hexText(k.row17)});
        r.ve->MoveActive(true);
        ASSERT_EQ(r.ve->ActiveParameter, 18);
        r.out.Sent.clear();
        r.ve->StepActive(+1);
        EXPECT_EQ(r.out.Sent, std::vector<QByteArray>{hexText(k.row18)});
        EXPECT_TRUE(r.ve->switchOn());
        EXPECT_EQ(r.ve->control(VocalEffectController::kOutputLevel).Value, 101);
    }
}

// The vocal step of the sync, per model: what the editors show, and every
// message the song had ends in its template; nothing marked changed.
TEST(VocalSync, CaseTable)
{
    using VH = VocalHarmonyController;
    struct Case {
        const char* name;
        int code;
        std::vector<const char*> msgs;
        const char* harmony;      // the type shown
        bool harmonyOn;
        std::map<int, const char*> texts;   // control -> text
        const char* effect;       // the vocal effect shown ("" none)
    };
    const Case cases[] = {
        {"PSR-S970: Studio Vocals, channel 4, keyboard Lower, switch on", 80,
         {"43104C0400000C21F7", "43104C04001403F7", "4373011100501002F7", "43104C04000C40F7", "43104C0400157EF7"},
         "Studio Vocals", true, {{VH::kHarmonyChannel, "4"}, {VH::kKeyboardCtrl, "Lower"}}, ""},
        {"PSR-SX900: channel Off stays Off", 97, {"43104C0400000C21F7", "43104C0400147EF7"}, "Studio Vocals", false,
         {{VH::kHarmonyChannel, "Off"}}, ""},
        {"Tyros 5: a synth vocoder type", 74, {"43104C0400000D00F7", "43104C04003212F7", "43104C04003351F7"}, "Simple Saw",
         false, {}, ""},
        {"Tyros 4: Thru takes the vocoder branch", 62, {"43104C0400004000F7", "43104C0400157EF7"}, "Thru", false, {}, ""},
        {"Genos: balance, depths and sends", 87,
         {"43104C0400000C00F7", "43104C0400167FF7", "43104C04001700F7", "43104C0400186EF7", "43104C04001A40F7",
          "43104C10001240F7", "43104C10001320F7"},
         "Standard Duet", false, {{VH::kBalance, "L63>H"}, {VH::kLeadEffect, "43"}}, ""},
        {"PSR-S970: no type gives Standard Trio, channel 16 and off", 80, {"43104C04001403F7"}, "Standard Trio", false,
         {{VH::kHarmonyChannel, "16"}}, ""},
        {"PSR-S970: vocal effect Chorus with a two-byte value and its level", 80,
         {"43104C0400000C00F7", "43104C0400601500F7", "43104C0400620148F7", "43104C04007701F7", "43104C04007650F7"},
         "Standard Duet", false, {}, "Tempo Delay"},
        {"PSR-S970: a short type message is no type", 80, {"43104C04000000F7"}, "Standard Trio", false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VocalRig r(c.code, c.msgs);
        // The editors took the song as a user would: the song counts as changed.
        EXPECT_TRUE(r.h.doc.SongChanged);
        const VocalSyncResult& v = r.h.EffectButtons.Vocal;
        ASSERT_TRUE(v.Ran);
        EXPECT_EQ(v.HarmonyTag, QString::fromLatin1(c.harmony));
        EXPECT_EQ(v.HarmonyOn, c.harmonyOn);
        // The panel's vocal buttons show the same: on by each switch, the type as tag.
        const EffectSyncButton* hb = r.h.EffectButtons.find(QStringLiteral("vocal-harmony"));
        const EffectSyncButton* eb = r.h.EffectButtons.find(QStringLiteral("vocal-effect"));
        ASSERT_TRUE(hb && eb);
        EXPECT_EQ(hb->On, c.harmonyOn);
        EXPECT_EQ(hb->Tag, QString::fromLatin1(c.harmony));
        EXPECT_EQ(eb->On, v.EffectOn);
        EXPECT_EQ(eb->Tag, v.EffectTag);
        if (*c.effect) EXPECT_EQ(v.EffectTag, QString::fromLatin1(c.effect));
        for (const auto& [n, text] : c.texts) {
            const QString want = QString::fromLatin1(text);
            const QString line = QStringLiteral(" = ") + want;
            bool found = false;
            for (const QString& s : v.Values) found = found || s.endsWith(line);
            EXPECT_TRUE(found) << n << " " << text << "\n" << v.Values.join(u'\n').toStdString();
        }
        r.expectTemplatesAsShown();
        // A second sync finds the same, and marks the song again.
        r.h.doc.SongChanged = false;
        r.h.EffectButtons = SyncSongEffects(r.h.doc, r.h.EffectRecords, c.code, r.h.Settings, nullptr);
        EXPECT_TRUE(r.h.doc.SongChanged);
        EXPECT_EQ(r.h.EffectButtons.Vocal.HarmonyTag, QString::fromLatin1(c.harmony));
        r.expectTemplatesAsShown();
    }
}

// What the editors show after opening is what the song saves:
// the templates the steps write stay as they leave them. Messages written
// out by hand; `saved` must be in the saved song, `dropped` must not.
TEST(VocalSync, SavedSongHoldsWhatTheEditorsShow)
{
    using VH = VocalHarmonyController;
    struct Case {
        const char* name;
        int code;
        std::vector<const char*> msgs;
        std::vector<const char*> late;        // past the scan limit
        const char* harmony;                  // the type shown
        std::map<int, const char*> texts;     // control -> text shown
        const char* carrier;                  // "" not checked
        const char* effect;                   // the vocal effect shown
        std::vector<const char*> saved;
        std::vector<const char*> dropped;
    };
    const Case cases[] = {
        {"PSR-SX900: only the lead level: centred, no level saved", 97, {"43104C0400000C21F7", "43104C04001664F7"}, {},
         "Studio Vocals", {{VH::kBalance, "Ld=Hrm"}}, "", "Tempo Delay",
         {"43104C0400000C21F7"}, {"43104C04001664F7", "43104C040016", "43104C040017"}},
        {"PSR-SX900: a type without vocal effect type saves Tempo Delay and the keyboard control", 97,
         {"43104C0400000C21F7"}, {}, "Studio Vocals", {{VH::kKeyboardCtrl, "Off"}}, "", "Tempo Delay",
         {"43104C0400601500F7", "4373011100501000F7", "43104C04000C00F7", "43104C0400140FF7"}, {}},
        {"PSR-SX900: on/off messages only past the limit: the switch is forced off", 97, {}, {"43104C04000C40F7"},
         "Standard Trio", {{VH::kSwitch, "Off"}, {VH::kHarmonyChannel, "16"}}, "", "",
         {"43104C0400000C01F7", "43104C04000C00F7", "43104C0400140FF7"}, {}},
        {"Genos: a type the table lacks: Standard Trio, off, channel 16, nothing of the song's", 87,
         {"43104C0400000C7FF7", "43104C04001402F7", "43104C04000C40F7"}, {}, "Standard Trio",
         {{VH::kSwitch, "Off"}, {VH::kHarmonyChannel, "16"}}, "", "",
         {"43104C0400000C01F7", "43104C04000C00F7", "43104C0400140FF7"},
         {"43104C0400000C7FF7", "43104C04001402F7", "43104C04000C40F7"}},
        {"Genos: Simple Saw with a pair no carrier has: its own carrier, off", 87,
         {"43104C0400000D00F7", "43104C04003213F7", "43104C04003352F7"}, {}, "Simple Saw", {}, "Simple Saw", "",
         {"43104C0400000D00F7"}, {"43104C040032", "43104C040033"}},
        {"Genos: Simple Saw with the Fat Saw pair keeps both", 87,
         {"43104C0400000D00F7", "43104C04003213F7", "43104C04003351F7"}, {}, "Simple Saw", {}, "Fat Saw", "",
         {"43104C04003213F7", "43104C04003351F7"}, {}},
        // The editor saves Fat Saw on Simple Saw as parameter 29 alone (30 is the type's own).
        {"Genos: Simple Saw with parameter 29 alone: the other is the type's own", 87,
         {"43104C0400000D00F7", "43104C04003213F7"}, {}, "Simple Saw", {}, "Fat Saw", "", {"43104C04003213F7"},
         {"43104C040033"}},
        // The synth vocoder steps (and Thru) show no output level and no
        // harmony effect depth: the song's own messages stay as they are.
        {"PSR-S970: Thru keeps the song's output levels and harmony effect depth", 80,
         {"43104C0400004000F7", "43104C0400162AF7", "43104C0400172BF7", "43104C0400192DF7", "43104C04001B2FF7"}, {},
         "Thru", {}, "", "", {"43104C0400162AF7", "43104C0400172BF7", "43104C0400192DF7", "43104C04001B2FF7"}, {}},
        {"Genos: Simple Saw keeps the song's output levels and harmony effect depth", 87,
         {"43104C0400000D00F7", "43104C0400162AF7", "43104C0400172BF7", "43104C0400192DF7", "43104C04001B2FF7"}, {},
         "Simple Saw", {}, "", "", {"43104C0400162AF7", "43104C0400172BF7", "43104C0400192DF7", "43104C04001B2FF7"},
         {}},
        {"Tyros 4: Thru with a pair no carrier has keeps both", 62,
         {"43104C0400004000F7", "43104C04003201F7", "43104C04003302F7"}, {}, "Thru", {}, "", "",
         {"43104C0400004000F7", "43104C04003201F7", "43104C04003302F7"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VocalRig r(c.code, c.msgs, false, c.late);
        EXPECT_TRUE(r.h.doc.SongChanged);
        const VocalSyncResult& v = r.h.EffectButtons.Vocal;
        ASSERT_TRUE(v.Ran);
        EXPECT_EQ(v.HarmonyTag, QString::fromLatin1(c.harmony));
        if (*c.effect) EXPECT_EQ(v.EffectTag, QString::fromLatin1(c.effect));
        const std::shared_ptr<VocalControllers> shown = r.rec().vocalControllers(r.h.doc, *r.d);
        for (const auto& [n, text] : c.texts) EXPECT_EQ(shown->Harmony.control(n).Text, QString::fromLatin1(text)) << n;
        if (*c.carrier) EXPECT_EQ(shown->Harmony.carrierText(), QString::fromLatin1(c.carrier));
        r.expectTemplatesAsShown();
        QByteArray bytes;
        ASSERT_TRUE(r.h.encode(1, r.dir.filePath("saved.mid"), bytes).ok());
        for (const char* m : c.saved) EXPECT_TRUE(bytes.contains(hexText(m))) << m;
        for (const char* m : c.dropped) EXPECT_FALSE(bytes.contains(hexText(m))) << m;
    }
}

// The sync's handlers send through the editors' output: everything they
// wrote while the output is live, nothing while it is not.
TEST(VocalSync, SendsFollowTheOutput)
{
    VocalRig r(97, {"43104C0400000C21F7", "43104C04000C40F7"});
    r.out.Sent.clear();
    ASSERT_TRUE(SyncVocalFromTrack(r.h.doc, r.rec(), r.loads(), *r.d, VocalSyncOptions{}, r.vh.get(), r.ve.get()).Ran);
    const auto sent = [&r](const char* m) { return std::count(r.out.Sent.begin(), r.out.Sent.end(), hexText(m)) > 0; };
    EXPECT_TRUE(sent("43104C0400000C21F7"));   // the type
    EXPECT_TRUE(sent("43104C04000C40F7"));     // the switch on
    EXPECT_TRUE(sent("43104C0400140FF7"));     // channel 16
    NoEffectOutput none;
    ScopedEffectOutput quietHarmony(r.vh->edit(), &none), quietEffect(r.ve->edit(), &none);
    r.out.Sent.clear();
    SyncVocalFromTrack(r.h.doc, r.rec(), r.loads(), *r.d, VocalSyncOptions{}, r.vh.get(), r.ve.get());
    EXPECT_TRUE(r.out.Sent.empty());
}

// The channel of a loaded song: 03 shows channel 4, 7E shows Off and is
// kept as 7E; an Off channel is written back as 7E by the controller too.
TEST(VocalSync, HarmonyChannelOffRoundTrip)
{
    VocalRig r(62, {"43104C0400000C01F7", "43104C0400147EF7"});
    const TYamahaVocalHarmony& h = r.rec().VocalHarmony;
    EXPECT_EQ(vcHex(h.HarmonyChannel), "43104C0400147EF7");
    using VH = VocalHarmonyController;
    r.vh->SetHarmony(1);
    r.vh->ForceValue(VH::kHarmonyChannel, 0);
    EXPECT_EQ(vcHex(h.HarmonyChannel), "43104C0400147EF7");
}

TEST(VocalHarmonySlots, RoundTripAndRefusals)
{
    VocalRig r(97);
    using VH = VocalHarmonyController;
    VcStore store;
    EXPECT_EQ(r.vh->slotCount(), 33);
    const int studio = vcRow(*r.vh->view(), "Studio Vocals");
    QString why;
    // Nothing chosen yet: nothing to store.
    EXPECT_FALSE(r.vh->SaveSlot(store, 7, QStringLiteral("N"), &why));
    r.vh->ChooseType(studio);
    r.vh->ForceValue(VH::kHarmonyChannel, 0);
    r.vh->ForceValue(VH::kBalance, 70);
    r.vh->ForceValue(21, 70);
    EXPECT_TRUE(r.vh->SaveSlot(store, 7, QStringLiteral("N"), &why)) << why.toStdString();
    const QString text = store.Values[{QStringLiteral("Yamaha PSR-SX900"), QStringLiteral("VocalHarmonyUserData07")}];
    EXPECT_TRUE(text.startsWith(QStringLiteral("N:VH=%1;64;0;126;").arg(studio))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("_VE=14;"))) << text.toStdString();
    EXPECT_EQ(r.vh->SlotCaption(store, 7), QStringLiteral("7: N"));
    EXPECT_EQ(r.vh->SlotCaption(store, 8), QStringLiteral("8: VocalHarmony User 8"));
    // Refused: a name holding the name's end ":VH=", no slot, slot past the model's count, an empty name.
    EXPECT_FALSE(r.vh->SaveSlot(store, 8, QStringLiteral("a:VH=b"), &why));
    EXPECT_FALSE(r.vh->SaveSlot(store, 0, QStringLiteral("x"), &why));
    EXPECT_FALSE(r.vh->SaveSlot(store, 34, QStringLiteral("x"), &why));
    EXPECT_FALSE(r.vh->SaveSlot(store, 8, QString(), &why));
    EXPECT_EQ(store.Values.size(), 1u);

    // Recall into another song: the same bytes come back.
    VocalRig other(97);
    std::vector<QString> asked;
    const VocalSlotResult res = applyAnsweringYes(*other.vh, store, 7, asked);
    EXPECT_TRUE(res.Applied);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].contains(QLatin1String("Studio Vocals")));
    const TYamahaVocalHarmony& a = r.rec().VocalHarmony;
    const TYamahaVocalHarmony& b = other.rec().VocalHarmony;
    EXPECT_EQ(vcHex(b.FxType), vcHex(a.FxType));
    EXPECT_EQ(vcHex(b.HarmonyChannel), "43104C0400147EF7");
    EXPECT_EQ(vcHex(b.LeadOutputLevel), vcHex(a.LeadOutputLevel));
    EXPECT_EQ(vcHex(b.HarmonyOutputLevel), vcHex(a.HarmonyOutputLevel));
    EXPECT_EQ(vcHex(b.Parameter[20]), "43104C04002A46F7");
    EXPECT_EQ(other.vh->control(VH::kBalance).Value, 70);
    // A No answer, an empty slot, a slot with an unknown type: nothing.
    VocalRig third(97);
    EXPECT_FALSE(third.vh->ApplySlot(store, 7, true, [](const QString&) { return false; }).Applied);
    EXPECT_FALSE(third.vh->ApplySlot(store, 9, false).Applied);
    store.Values[{QStringLiteral("Yamaha PSR-SX900"), QStringLiteral("VocalHarmonyUserData09")}] =
        QStringLiteral("Bad:VH=99;64;0;0;0;0;0;0;0;0;0;") + QStringLiteral("0,").repeated(47) + QStringLiteral("0_VE=");
    EXPECT_FALSE(third.vh->ApplySlot(store, 9, false).Applied);
    EXPECT_EQ(third.vh->HarmonyIndex(), -1);
}

// A name may hold "_VE=": the recall finds the vocal effect's part only
// after ":VH=". Hand-written Genos and PSR-SX900 texts with such names load
// back, and a name saved so comes back in the caption and the question.
TEST(VocalHarmonySlots, NamesHoldingTheEffectMarkLoadBack)
{
    const struct {
        int code;
        const char* subkey;
        const char* name;
    } cases[] = {
        {87, "Yamaha Genos", "Lead_VE=Tempo"},
        {97, "Yamaha PSR-SX900", "_VE=_VE="},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        VocalRig r(k.code);
        VcStore store;
        // Type 1 switched on, harmony channel 3, its 48 parameters 0, then
        // vocal effect type 11 (level 90, which the recall leaves), switched on, its parameters
        // (10 unused) and the sends 0 and 5.
        store.Values[{QLatin1String(k.subkey), QStringLiteral("VocalHarmonyUserData04")}] =
            QLatin1String(k.name) + QStringLiteral(":VH=1;64;0;2;0;127;127;0;0;127;127;") +
            QStringLiteral("0,").repeated(47) + QStringLiteral("0_VE=11;90;1;11,50,10,78,64,-,-,-,-,-,-,-,28,64,46,64;0;5");
        EXPECT_EQ(r.vh->SlotCaption(store, 4), QStringLiteral("4: ") + QLatin1String(k.name));
        std::vector<QString> asked;
        ASSERT_TRUE(applyAnsweringYes(*r.vh, store, 4, asked).Applied);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked[0].contains(QStringLiteral("\"") + QLatin1String(k.name) + QStringLiteral("\""))) << asked[0].toStdString();
        EXPECT_EQ(r.vh->HarmonyIndex(), 1);
        EXPECT_EQ(r.ve->VocalEffectIndex(), 11);
        EXPECT_TRUE(r.ve->switchOn());

        // Saved so, the name comes back whole; ":VH=" and no type stay refused.
        QString why;
        ASSERT_TRUE(r.vh->SaveSlot(store, 6, QLatin1String(k.name), &why)) << why.toStdString();
        const std::pair<QString, QString> six{QLatin1String(k.subkey), QStringLiteral("VocalHarmonyUserData06")};
        EXPECT_TRUE(store.Values[six].startsWith(QLatin1String(k.name) + QStringLiteral(":VH=1;")));
        EXPECT_EQ(r.vh->SlotCaption(store, 6), QStringLiteral("6: ") + QLatin1String(k.name));
        EXPECT_FALSE(r.vh->SaveSlot(store, 7, QStringLiteral("x:VH=y"), &why));
        VocalRig blank(k.code);
        EXPECT_FALSE(blank.vh->SaveSlot(store, 7, QLatin1String(k.name), &why));
        EXPECT_FALSE(why.isEmpty());
        const std::pair<QString, QString> seven{QLatin1String(k.subkey), QStringLiteral("VocalHarmonyUserData07")};
        EXPECT_EQ(store.Values.count(seven), 0u);
    }
}

// A slot saved right after a song is opened stores what the editors show:
// a PSR-S970 song holding only "Studio Vocals" switched on leaves harmony
// channel 16, balance 64, both effect depths 127, the type's parameters and
// the track's own vocal effect ("Tempo Delay", switched on by the type)
// with its defaults; a parameter the effect type lacks, 10 among them, is
// "-". The text is written out here by hand from the type tables. Recalled
// into another song, the editors show the same values again.
TEST(VocalHarmonySlots, SavedRightAfterOpeningStoresWhatTheEditorsShow)
{
    using VH = VocalHarmonyController;
    VocalRig r(80, {"43104C0400000C21F7", "43104C04000C40F7"});
    ASSERT_TRUE(SyncVocalFromTrack(r.h.doc, r.rec(), r.loads(), *r.d, VocalSyncOptions{}, r.vh.get(), r.ve.get()).Ran);
    EXPECT_EQ(r.vh->rowName(), QStringLiteral("Studio Vocals"));
    EXPECT_EQ(r.ve->rowName(), QStringLiteral("Tempo Delay"));
    EXPECT_TRUE(r.ve->switchOn());
    EXPECT_EQ(r.vh->control(VH::kHarmonyChannel).Text, QStringLiteral("16"));
    VcStore store;
    QString why;
    ASSERT_TRUE(r.vh->SaveSlot(store, 5, QStringLiteral("Studio"), &why)) << why.toStdString();
    const QString want = QStringLiteral(
        "Studio:VH=3;64;0;15;0;127;127;0;0;127;127;"
        "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,5,0,0,1,64,67,61,62,64,63,64,64,64,64,64,64,100,82,74,0,64,10,118,74,0,0,1,1,0,0,50,30"
        "_VE=11;100;1;11,50,10,78,64,-,-,-,-,-,-,-,28,64,46,64;0;5");
    const std::pair<QString, QString> key{QStringLiteral("Yamaha PSR-S970"), QStringLiteral("VocalHarmonyUserData05")};
    EXPECT_EQ(store.Values[key], want);
    // The song saves the channel the editor shows; a parameter at
    // the type's default stays off.
    EXPECT_TRUE(vcOn(r.rec().VocalHarmony.HarmonyChannel));
    EXPECT_FALSE(vcOn(r.rec().VocalHarmony.Parameter[21]));

    VocalRig other(80);
    ASSERT_TRUE(other.vh->ApplySlot(store, 5, false).Applied);
    for (int n = 1; n <= VH::kLastControl; ++n) {
        if (n == VH::kMelodyChannel || !r.vh->offers(n) || r.vh->control(n).Value == EffectControlState::kUnset) continue;
        EXPECT_EQ(other.vh->control(n).Value, r.vh->control(n).Value) << n;
    }
    EXPECT_EQ(other.ve->rowName(), QStringLiteral("Tempo Delay"));
    for (int n = 1; n <= VocalEffectController::kSwitch; ++n)
        if (r.ve->used(n) || n == VocalEffectController::kSwitch) EXPECT_EQ(other.ve->control(n).Value, r.ve->control(n).Value) << n;
}

// The PSR-SX900 slot text of "Standard Duet" as chosen from the menu in a
// song without vocal messages, written out by hand: the switch on (64), the
// built keyboard control and melody channel, the harmony channel 16 (15) the
// opened song showed, the centred balance (127, 127), the
// depths of position 16 (dry 125, send 24), the 48 parameter bytes; then
// "Tempo Delay" off with its built level 100, every parameter it does not
// use (parameter 10 too) as "-", and the sends 0 and 18. A value without
// ":VH=" is all settings with an empty name.
TEST(VocalHarmonySlots, PsrSx900SlotTextAndAValueWithoutName)
{
    VocalRig r(97);
    VcStore store;
    r.vh->ChooseType(vcRow(*r.vh->view(), "Standard Duet"));
    QString why;
    ASSERT_TRUE(r.vh->SaveSlot(store, 5, QStringLiteral("Duet"), &why)) << why.toStdString();
    const std::pair<QString, QString> key{QStringLiteral("Yamaha PSR-SX900"), QStringLiteral("VocalHarmonyUserData05")};
    ASSERT_EQ(store.Values.count(key), 1u);
    const QString expected = QStringLiteral(
        "Duet:VH=0;64;0;15;0;127;127;125;125;24;24;"
        "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,1,64,64,64,64,64,66,62,64,64,64,64,64,100,92,0,0,64,74,54,64,0,0,1,1,0,8,50,30"
        "_VE=11;100;0;11,50,10,78,64,-,-,-,-,-,-,-,28,64,46,64;0;18");
    EXPECT_EQ(store.Values[key], expected);

    // The same settings stored without a name: recalled, the question naming no one.
    store.Values[key] = expected.mid(expected.indexOf(QLatin1String(":VH=")) + 4);
    VocalRig other(97);
    std::vector<QString> asked;
    const VocalSlotResult res = applyAnsweringYes(*other.vh, store, 5, asked);
    EXPECT_TRUE(res.Applied);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QStringLiteral("Set the values from user place \"\"?\r\rVocal harmony type: Standard Duet"));
    EXPECT_EQ(other.vh->HarmonyIndex(), 0);
    EXPECT_EQ(other.vh->SlotCaption(store, 5), QStringLiteral("5: ") + store.Values[key]);
}

// Right after a song is opened the slot and the export take what the
// editors show: "Studio Vocals" switched on, its defaults (balance centred,
// both depths at 127: dry 0, send 127; its 48 parameters), harmony channel
// 16; the song has no vocal effect type, so the vocal effect shows "Tempo
// Delay", switched on by the harmony type. A song without vocal messages
// exports the "Standard Trio" it shows.
TEST(VocalHarmonySlots, PsrSx900SlotAndExportRightAfterOpening)
{
    VocalRig r(97, {"43104C0400000C21F7", "43104C04000C40F7"});
    VocalSyncOptions vo;
    const VocalSyncResult sync = SyncVocalFromTrack(r.h.doc, r.rec(), r.loads(), *r.d, vo, r.vh.get(), r.ve.get());
    EXPECT_EQ(sync.HarmonyIndex, 3);
    EXPECT_EQ(r.ve->rowName(), QStringLiteral("Tempo Delay"));
    EXPECT_TRUE(r.ve->switchOn());
    VcStore store;
    QString why;
    ASSERT_TRUE(r.vh->SaveSlot(store, 1, QStringLiteral("Open"), &why)) << why.toStdString();
    const std::pair<QString, QString> key{QStringLiteral("Yamaha PSR-SX900"), QStringLiteral("VocalHarmonyUserData01")};
    EXPECT_EQ(store.Values[key],
              QStringLiteral("Open:VH=3;64;0;15;0;127;127;0;0;127;127;"
                             "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,5,0,0,1,64,67,61,62,64,63,64,64,64,64,64,64,100,82,74,0,64,10,118,74,"
                             "0,0,1,1,0,0,50,30"
                             "_VE=11;100;1;11,50,10,78,64,-,-,-,-,-,-,-,28,64,46,64;0;5"));
    // Recalled into another song: the harmony is heard as it was shown, not muted.
    VocalRig other(97);
    ASSERT_TRUE(other.vh->ApplySlot(store, 1, false).Applied);
    EXPECT_EQ(other.vh->control(VocalHarmonyController::kBalance).Value, 64);
    EXPECT_EQ(TemplateByte(other.rec().VocalHarmony.Parameter[32], 6), 100);   // lead volume

    VocalRig plain(97);
    SyncVocalFromTrack(plain.h.doc, plain.rec(), plain.loads(), *plain.d, vo, plain.vh.get(), plain.ve.get());
    QByteArray bytes;
    ASSERT_TRUE(VocalExportBytes(*plain.vh, plain.rec(), bytes, &why)) << why.toStdString();
    EXPECT_EQ(VocalExportName(*plain.vh), QStringLiteral("_Standard Trio_VocalHarmony"));
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("F00943104C0400000C01F7"))) << bytes.toHex().toStdString();
    // The song had no vocal message: it now keeps the harmony the editor shows.
    EXPECT_TRUE(plain.h.doc.SongChanged);

    // Without an effect track nothing is written, and the user reads why in the chosen language.
    const ModelEffectRecords none;
    EXPECT_FALSE(VocalExportBytes(*plain.vh, none, bytes, &why, true));
    EXPECT_EQ(why, QStringLiteral("Die Effekt-Spur des Modells ist nicht angelegt"));
    const VocalExportResult written = VocalExport(*plain.ve, none, plain.h.song.MidiFileName, false);
    EXPECT_FALSE(written.Written);
    EXPECT_EQ(written.Message, QStringLiteral("the model's effect track is not built"));
}

// The auto-switch dialog's position checks at 480 ticks per quarter note.
TEST(VocalSwitchList, PositionChecks)
{
    using R = SwitchPositionCheck::Result;
    struct Case {
        bool sixEight;
        const char* typed;
        R result;
        const char* text;     // normalized, or the English message
    } cases[] = {
        {false, "12.3.240", R::Ok, "012.03.240"},
        {false, "12", R::Ok, "012.01.000"},
        {false, "0.0.0", R::Ok, "001.01.000"},
        {false, "12.5", R::BeatTooLarge, "Position not valid: beats greater than 4 are not allowed.\rPlease enter again!"},
        {false, "12.4.480", R::Ok, "012.04.480"},
        {false, "12.4.481", R::TicksTooLarge, "Position not valid: ticks greater than 480 are not allowed.\rPlease enter again!"},
        {false, "999", R::MeasureTooLarge, nullptr},
        {true, "12.6.240", R::Ok, "012.06.240"},
        {true, "12.7", R::BeatTooLarge, "Position not valid: beats greater than 6 are not allowed.\rPlease enter again!"},
        {true, "12.1.241", R::TicksTooLarge, "Position not valid: ticks greater than 240 are not allowed.\rPlease enter again!"},
    };
    VocalRig four(80);
    VocalRig six(80, {}, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const Song& song = (c.sixEight ? six : four).h.doc.song();
        const SwitchPositionCheck r = NormalizeSwitchPosition(song, QString::fromLatin1(c.typed));
        EXPECT_EQ(r.R, c.result);
        if (!c.text) continue;
        if (c.result == R::Ok) EXPECT_EQ(r.Text, QString::fromLatin1(c.text));
        else EXPECT_EQ(SwitchPositionMessage(r, false), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(SwitchOrderMessage(QStringLiteral("003.01.000"), true), QStringLiteral("Position muss größer sein als 003.01.000"));
    EXPECT_TRUE(SwitchPositionMessage(NormalizeSwitchPosition(four.h.doc.song(), QStringLiteral("2.9")), true)
                    .startsWith(QStringLiteral("Position ungültig: Schlag darf nicht grösser als 4 sein.")));
}

// Storing the list: entries at their ticks with hand-built messages, the
// count one more than the rows; a failing row leaves the list as it was;
// the display timer sends each entry once.
TEST(VocalSwitchList, StoreAndPlay)
{
    VocalRig r(97);
    VocalLoadCopies& L = r.loads();
    ASSERT_EQ(L.Switches.size(), size_t(VocalLoadCopies::kSwitches));
    QString msg;
    ASSERT_TRUE(StoreVocalSwitchRows(r.h.doc, L, {{"2.1.0", true}, {"3.3.240", false}}, false, &msg)) << msg.toStdString();
    EXPECT_EQ(L.SwitchCount, 3);
    EXPECT_EQ(L.Switches[1]->Position, 4 * 480);
    EXPECT_EQ(L.Switches[1]->Meta, hexText("43104C04000C40F7"));
    EXPECT_EQ(L.Switches[1]->DLength, 8);
    EXPECT_EQ(L.Switches[2]->Position, 8 * 480 + 2 * 480 + 240);
    EXPECT_EQ(L.Switches[2]->Meta, hexText("43104C04000C00F7"));
    const std::vector<SwitchRow> rows = VocalSwitchRows(r.h.doc.song(), L);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Position, QStringLiteral("003.03.240"));
    EXPECT_FALSE(rows[1].On);
    // Refused: a beat the meter lacks; the list stays.
    EXPECT_FALSE(StoreVocalSwitchRows(r.h.doc, L, {{"2.1.0", true}, {"3.9.0", false}}, false, &msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Position not valid: beats")));
    EXPECT_EQ(L.SwitchCount, 3);
    EXPECT_EQ(L.Switches[2]->Position, 8 * 480 + 2 * 480 + 240);
    // The display timer: nothing before its time, then one entry per tick.
    RewindVocalSwitches(L);
    EXPECT_EQ(NextDueVocalSwitch(L, 0), nullptr);
    const int32_t late = L.Switches[2]->TimePosition + 1;
    EXPECT_EQ(NextDueVocalSwitch(L, late), L.Switches[1]);
    EXPECT_EQ(NextDueVocalSwitch(L, late), L.Switches[2]);
    EXPECT_EQ(NextDueVocalSwitch(L, late), nullptr);
    EXPECT_EQ(SeekVocalSwitches(L, L.Switches[2]->TimePosition), L.Switches[1]);
    EXPECT_EQ(L.SwitchIndex, 2);
    // No rows: the list is empty.
    EXPECT_TRUE(StoreVocalSwitchRows(r.h.doc, L, {}, false, &msg));
    EXPECT_EQ(L.SwitchCount, 0);
}

// A song that ends inside measure 20: fourteen measures of 4/4, then 6/8,
// the last note ending at beat 4 of measure 20 (480 ticks per quarter note).
// A switch typed past that end (beat 6 of the meter) lies in the last
// measure, so the measure text does not fit it: it has its own. A measure
// past the last keeps the measure text. The store, and smftool, on the
// Tyros 5 and the Genos in both languages; the list stays as it was.
TEST(VocalSwitchList, PositionPastTheSongsEndHasItsOwnText)
{
    constexpr uint32_t bar44 = 4 * 480, bar68 = 6 * 240;
    constexpr uint32_t m20 = 14 * bar44 + 5 * bar68, end = m20 + 3 * 240;
    QByteArray t1 = testutil::ev(10, {0x90, 60, 100}) + testutil::ev(470, {0x80, 60, 0});
    t1 += testutil::meta(14 * bar44 - 480, 0x58, testutil::bytes({6, 3, 24, 8}));
    t1 += testutil::ev(end - 480 - 14 * bar44, {0x90, 62, 100}) + testutil::ev(480, {0x80, 62, 0}) + testutil::eot(0);
    QTemporaryDir dir;
    const QString in = effecttest::writeOneTrackSong(dir, t1, QStringLiteral("ends_in_20.mid"));
    const QString out = dir.filePath(QStringLiteral("out.mid"));
    const struct {
        bool german;
        const char* pastEnd;
        const char* tooHigh;
    } texts[] = {
        {false, "Position not valid: the position lies at or after the end of the song.\rPlease enter again!",
         "Position not valid: measures greater than 20 are not allowed.\rPlease enter again!"},
        {true, "Position ungültig: die Position liegt am oder hinter dem Songende.\rBitte erneut eingeben!",
         "Position ungültig: Takt darf nicht grösser als 20 sein.\rBitte erneut eingeben!"},
    };
    for (const int code : {74, 87}) {
        for (const auto& t : texts) {
            SCOPED_TRACE(std::to_string(code) + (t.german ? " de" : " en"));
            HeadlessSong h(code, vcSettings());
            ASSERT_TRUE(h.open(in)) << h.Loaded.Message.toStdString();
            const Song& song = h.doc.song();
            ASSERT_EQ(song.TimeZone->back().Measure, 20);
            // The load may move the end a little; it stays before beat 6.
            ASSERT_GE(song.MaxSongPosition, int32_t(end));
            ASSERT_LT(song.MaxSongPosition, int32_t(m20 + 5 * 240));
            const EffectModelDescriptor* d = EffectDescriptor(code);
            ASSERT_NE(d, nullptr);
            VocalLoadCopies& L = h.EffectRecords.loadsOf(d->Row->Id);
            QString msg;
            ASSERT_TRUE(StoreVocalSwitchRows(h.doc, L, {{"20.3.0", true}}, t.german, &msg)) << msg.toStdString();
            EXPECT_EQ(L.Switches[1]->Position, int32_t(m20 + 2 * 240));
            // Beat 6 and 230 ticks pass the meter's checks.
            EXPECT_EQ(NormalizeSwitchPosition(song, QStringLiteral("20.6.230")).R, SwitchPositionCheck::Result::Ok);
            EXPECT_FALSE(StoreVocalSwitchRows(h.doc, L, {{"2", false}, {"20.6.230", true}}, t.german, &msg));
            EXPECT_EQ(msg, QString::fromUtf8(t.pastEnd));
            EXPECT_FALSE(StoreVocalSwitchRows(h.doc, L, {{"21", false}}, t.german, &msg));
            EXPECT_EQ(msg, QString::fromUtf8(t.tooHigh));
            EXPECT_EQ(L.SwitchCount, 2);
            EXPECT_EQ(L.Switches[1]->Position, int32_t(m20 + 2 * 240));

            QStringList lang;
            if (t.german) lang << QStringLiteral("--german");
            const QStringList head{"effects", "vh-switch", in, out, "--model", QString::number(code)};
            testutil::ToolRun r = testutil::runSmftool(head + QStringList{"--at", "20.6.230", "on"} + lang);
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err, QStringLiteral("smftool: ") + QString::fromUtf8(t.pastEnd).replace(u'\r', u'\n') + u'\n');
            r = testutil::runSmftool(head + QStringList{"--at", "21", "on"} + lang);
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err, QStringLiteral("smftool: ") + QString::fromUtf8(t.tooHigh).replace(u'\r', u'\n') + u'\n');
            EXPECT_FALSE(QFile::exists(out));
            r = testutil::runSmftool(head + QStringList{"--at", "20.3.0", "on"} + lang);
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_EQ(r.out, QStringLiteral("020.03.000\tOn\n"));
            QFile::remove(out);
        }
    }
}

// The rows go in as the grid holds them: the dialog lets a row hold an
// earlier position than the row above it (only a typed position is checked
// against the filled row above), and two texts may name one tick. The
// player's next entry is left where playback put it.
TEST(VocalSwitchList, StoresTheRowsInGridOrderAndLeavesThePlayersIndex)
{
    VocalRig r(97);
    VocalLoadCopies& L = r.loads();
    L.SwitchIndex = 2;
    QString msg;
    ASSERT_TRUE(StoreVocalSwitchRows(r.h.doc, L, {{"3.1.0", true}, {"2.1.0", false}, {"1.1.480", true}, {"1.2", false}},
                                     false, &msg))
        << msg.toStdString();
    EXPECT_EQ(L.SwitchCount, 5);
    EXPECT_EQ(L.SwitchIndex, 2);
    const struct {
        int32_t tick;
        const char* meta;
    } want[] = {{8 * 480, "43104C04000C40F7"}, {4 * 480, "43104C04000C00F7"}, {480, "43104C04000C40F7"}, {480, "43104C04000C00F7"}};
    for (size_t k = 0; k < std::size(want); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(L.Switches[k + 1]->Position, want[k].tick);
        EXPECT_EQ(L.Switches[k + 1]->Meta, hexText(want[k].meta));
        EXPECT_EQ(L.Switches[k + 1]->DLength, 8);
    }
    EXPECT_EQ(L.Switches[3]->TimePosition, L.Switches[4]->TimePosition);
}

// A seek sends the switch in force at the new place, counting the list from
// its first entry, and only when that is not the one already in force.
TEST(VocalSwitchList, SeekSendsTheSwitchInForceOnce)
{
    VocalRig r(87);
    VocalLoadCopies& L = r.loads();
    QString msg;
    ASSERT_TRUE(StoreVocalSwitchRows(r.h.doc, L, {{"2.1.0", true}, {"3.3.240", false}}, false, &msg)) << msg.toStdString();
    ASSERT_EQ(L.SwitchCount, 3);
    ASSERT_NE(L.Switches[0], nullptr);
    L.Switches[0]->TimePosition = 0;
    const int32_t t1 = L.Switches[1]->TimePosition, t2 = L.Switches[2]->TimePosition;
    ASSERT_GT(t1, 20);
    RewindVocalSwitches(L);
    const struct {
        int32_t at;
        int sent;  // entry sent, -1 none
        int index;
    } seeks[] = {
        {t1 + 1, 1, 2},   // past the first switch
        {t1 + 50, -1, 2}, // still there: nothing again
        {t2 + 1, 2, 3},
        {10, 0, 1},       // back before the first switch: the entry in force from the start
        {20, -1, 1},
        {0, -1, 1},       // before every entry: nothing, the index stays
    };
    for (const auto& s : seeks) {
        const PtrMidiEvent e = SeekVocalSwitches(L, s.at);
        EXPECT_EQ(e, s.sent < 0 ? nullptr : L.Switches[size_t(s.sent)]) << s.at;
        EXPECT_EQ(L.SwitchIndex, s.index) << s.at;
    }
    // A list of one entry is not switched by seeks.
    L.SwitchCount = 1;
    L.SwitchIndex = 3;
    EXPECT_EQ(SeekVocalSwitches(L, t2 + 1), nullptr);
    EXPECT_EQ(L.SwitchIndex, 3);
}

// A stored list is an edit of the model's vocal harmony block: its notice
// names that block; no track is told (the list is no event of a track).
TEST(VocalSwitchList, StoringTellsTheVocalHarmonyBlock)
{
    VocalRig r(97);
    std::vector<EffectBlockRef> blocks;
    int trackNotices = 0;
    QObject::connect(&r.h.doc.notifier(), &SongNotifier::effectsChanged,
                     [&](const EffectBlockRef& b) { blocks.push_back(b); });
    QObject::connect(&r.h.doc.notifier(), &SongNotifier::tracksChanged, [&](const QList<int>&) { ++trackNotices; });
    QString msg;
    ASSERT_TRUE(StoreVocalSwitchRows(r.h.doc, r.loads(), {{"2.1.0", true}}, false, &msg)) << msg.toStdString();
    EXPECT_EQ(blocks, (std::vector<EffectBlockRef>{{r.d->code(), EffectBlockId::VocalHarmony}}));
    EXPECT_EQ(trackNotices, 0);
    // A refused list tells nobody.
    blocks.clear();
    EXPECT_FALSE(StoreVocalSwitchRows(r.h.doc, r.loads(), {{"2.1.0", true}, {"3.9.0", false}}, false, &msg));
    EXPECT_TRUE(blocks.empty());
}

// The edge cases of the vocal step, the same for every model with vocal
// editors: each song is opened for all five, the step then run once more on
// the rig's own controllers to read what they show. Every message the song
// had still ends in its template.
TEST(VocalSync, EdgeCasesOnEveryModel)
{
    using VH = VocalHarmonyController;
    struct Edge {
        const char* name;
        std::vector<const char*> msgs;
        const char* harmony;                       // the type shown
        std::map<int, int> values;                 // harmony control -> value
        const char* carrier;                       // "" not checked
        const char* mode;                          // "" not checked; "=" the type's own
        const char* chordal;                       // "" not checked
        std::map<int, int> effectValues;           // vocal effect control -> value
        const char* effect;                        // "" not checked
        int harmonyMsbLsb[2];                      // the cached type bytes
        int effectMsbLsb[2];
    };
    const Edge edges[] = {
        {"no vocal message", {}, "Standard Trio", {{VH::kHarmonyChannel, 16}, {VH::kSwitch, 63}}, "", "", "", {}, "",
         {0, 0}, {0, 0}},
        {"a type the table lacks: the rest is not read", {"43104C0400000C7FF7", "43104C04001403F7", "43104C04000C40F7"},
         "Standard Trio", {{VH::kHarmonyChannel, 16}, {VH::kSwitch, 63}}, "", "", "", {}, "", {0x0C, 0x7F}, {0, 0}},
        {"Organ with the Choir pair", {"43104C0400000D06F7", "43104C04003209F7", "43104C04003335F7"}, "Organ", {}, "Choir",
         "", "", {}, "", {0x0D, 0x06}, {0, 0}},
        {"Organ with a pair the table lacks shows its own", {"43104C0400000D06F7", "43104C04003201F7", "43104C04003302F7"},
         "Organ", {}, "Organ", "", "", {}, "", {0x0D, 0x06}, {0, 0}},
        {"Organ with one carrier message", {"43104C0400000D06F7", "43104C04003209F7"}, "Organ", {}, "Organ", "", "", {},
         "", {0x0D, 0x06}, {0, 0}},
        {"Thru with an unknown pair", {"43104C0400004000F7", "43104C04003201F7", "43104C04003302F7"}, "Thru", {}, "", "", "",
         {}, "", {0x40, 0x00}, {0, 0}},
        {"mode byte 2", {"43104C0400000C00F7", "43104C04000202F7"}, "Standard Duet", {}, "", "Vocoder Mono", "", {}, "",
         {0x0C, 0x00}, {0, 0}},
        {"mode byte 3 keeps the type's mode", {"43104C0400000C00F7", "43104C04000203F7"}, "Standard Duet", {}, "", "=", "", {},
         "", {0x0C, 0x00}, {0, 0}},
        {"chordal type 0", {"43104C0400000C00F7", "43104C04002600F7"}, "Standard Duet", {}, "", "", "2Abv&1Blw.Simple", {},
         "", {0x0C, 0x00}, {0, 0}},
        {"chordal type 40", {"43104C0400000C00F7", "43104C04002628F7"}, "Standard Duet", {}, "", "", "Parallel", {}, "",
         {0x0C, 0x00}, {0, 0}},
        {"keyboard control 5 clamps to Lower, switch 7F is off", {"43104C0400000C00F7", "4373011100501005F7", "43104C04000C7FF7"},
         "Standard Duet", {{VH::kKeyboardCtrl, 2}, {VH::kSwitch, 63}}, "", "", "", {}, "", {0x0C, 0x00}, {0, 0}},
        {"only the lead level: balance in the middle", {"43104C0400000C00F7", "43104C0400167FF7", "43104C04000C40F7"},
         "Standard Duet", {{VH::kBalance, 64}, {VH::kSwitch, 64}}, "", "", "", {}, "", {0x0C, 0x00}, {0, 0}},
        {"channel byte above 15 ends at 16, 7E at Off", {"43104C0400000C00F7", "43104C04001420F7"}, "Standard Duet",
         {{VH::kHarmonyChannel, 16}}, "", "", "", {}, "", {0x0C, 0x00}, {0, 0}},
        {"a known type without a vocal effect type gives Tempo Delay", {"43104C0400000C01F7", "43104C0400620105F7"},
         "Standard Trio", {}, "", "", "", {}, "Tempo Delay", {0x0C, 0x01}, {0, 0}},
        {"vocal effect Vocal Doubler: 01 05 is 133, switch 7F on",
         {"43104C0400000C00F7", "43104C0400600510F7", "43104C0400620105F7", "43104C0400767FF7"}, "Standard Duet", {}, "", "",
         "", {{1, 133}, {VocalEffectController::kSwitch, 1}}, "Vocal Doubler", {0x0C, 0x00}, {0x05, 0x10}},
        {"synth vocoder parameter 15", {"43104C0400000D00F7", "43104C04002433F7"}, "Simple Saw", {{15, 0x33}}, "Simple Saw", "",
         "", {}, "", {0x0D, 0x00}, {0, 0}},
        {"messages without their data byte apply nothing",
         {"43104C0400000C00F7", "43730111005010F7", "43104C040014F7", "43104C040018F7", "43104C04001A40F7", "43104C04002AF7",
          "43104C040076F7"},
         "Standard Duet", {{VH::kKeyboardCtrl, 0}, {VH::kHarmonyChannel, 16}, {VH::kLeadEffect, 16}, {21, 64}}, "", "", "", {},
         "", {0x0C, 0x00}, {0, 0}},
    };
    for (const int code : {80, 97, 62, 74, 87}) {
        for (const Edge& e : edges) {
            SCOPED_TRACE(std::to_string(code) + ": " + e.name);
            const std::vector<const char*>& msgs = e.msgs;
            VocalRig r(code, msgs);
            // Every song keeps what the editors show (type, channel and
            // switch on) and so counts as changed.
            const bool none = msgs.empty();
            EXPECT_TRUE(r.h.doc.SongChanged);
            r.expectTemplatesAsShown();
            r.out.Sent.clear();
            r.h.doc.SongChanged = false;
            const VocalSyncResult v =
                SyncVocalFromTrack(r.h.doc, r.rec(), r.loads(), *r.d, VocalSyncOptions{}, r.vh.get(), r.ve.get());
            ASSERT_TRUE(v.Ran);
            // The handlers send through the editors' output, which takes
            // everything here as live.
            EXPECT_FALSE(r.out.Sent.empty());
            EXPECT_TRUE(r.h.doc.SongChanged);
            r.expectTemplatesAsShown(*r.vh, *r.ve);
            if (none) {
                const TYamahaVocalHarmony& t = r.rec().VocalHarmony;
                EXPECT_EQ(t.FxType->Meta, QByteArray::fromHex("43104C0400000C01F7"));
                EXPECT_EQ(t.FxType->DLength, 9);
                EXPECT_EQ(t.HarmonyChannel->Meta, QByteArray::fromHex("43104C0400140FF7"));
                EXPECT_EQ(t.HarmonyChannel->DLength, 8);
                EXPECT_EQ(t.PartNumber->Meta, QByteArray::fromHex("43104C04000C00F7"));
                EXPECT_EQ(t.PartNumber->DLength, 8);
                // The companion vocal effect of "Standard Trio" stays chosen.
                EXPECT_TRUE(vcOn(r.rec().VocalEffect.FxType));
            }
            EXPECT_EQ(r.vh->rowName(), QString::fromLatin1(e.harmony));
            EXPECT_EQ(v.HarmonyOn, r.vh->switchOn());
            for (const auto& [n, want] : e.values) EXPECT_EQ(r.vh->control(n).Value, want) << n;
            if (*e.carrier) EXPECT_EQ(r.vh->carrierText(), QString::fromLatin1(e.carrier));
            if (*e.mode == '=') {
                VocalRig plain(code, {msgs[0]});
                SyncVocalFromTrack(plain.h.doc, plain.rec(), plain.loads(), *plain.d, VocalSyncOptions{}, plain.vh.get(),
                                   plain.ve.get());
                EXPECT_EQ(r.vh->modeText(), plain.vh->modeText());
            } else if (*e.mode) {
                EXPECT_EQ(r.vh->modeText(), QString::fromLatin1(e.mode));
            }
            if (*e.chordal) EXPECT_EQ(r.vh->chordalText(), QString::fromLatin1(e.chordal));
            for (const auto& [n, want] : e.effectValues) EXPECT_EQ(r.ve->control(n).Value, want) << n;
            if (*e.effect) EXPECT_EQ(r.ve->rowName(), QString::fromLatin1(e.effect));
            EXPECT_EQ(v.EffectOn, r.ve->switchOn());
            EXPECT_EQ(r.rec().VocalHarmony.MSB, e.harmonyMsbLsb[0]);
            EXPECT_EQ(r.rec().VocalHarmony.LSB, e.harmonyMsbLsb[1]);
            EXPECT_EQ(r.rec().VocalEffect.MSB, e.effectMsbLsb[0]);
            EXPECT_EQ(r.rec().VocalEffect.LSB, e.effectMsbLsb[1]);
        }
    }
}

// A song without a vocal harmony type message: the editors show
// their own "Standard Trio" with harmony channel 16 and the harmony off, and
// nothing of the song's switch or parameters, exactly as for a song without
// any vocal message; the templates the saved song takes hold the same.
TEST(VocalSync, SongWithoutTypeShowsTheEditorsOwnType)
{
    using VH = VocalHarmonyController;
    using VE = VocalEffectController;
    struct Case {
        const char* name;
        std::vector<int> codes;
        std::vector<const char*> msgs;
    };
    const Case cases[] = {
        {"only the harmony switch on", {87, 97, 62, 80}, {"43104C04000C40F7"}},
        {"only a harmony parameter (chordal type 40)", {87, 97, 62, 80}, {"43104C04002628F7"}},
        {"vocal effect switch on and its second parameter 00 28", {87, 97, 62}, {"43104C04007601F7", "43104C0400640028F7"}},
        {"only the vocal effect parameter", {87, 97, 62}, {"43104C0400640028F7"}},
    };
    for (const Case& c : cases) {
        for (const int code : c.codes) {
            SCOPED_TRACE(std::to_string(code) + ": " + c.name);
            VocalRig r(code, c.msgs);
            VocalRig plain(code);
            EXPECT_TRUE(r.h.doc.SongChanged);
            const VocalSyncResult& opened = r.h.EffectButtons.Vocal;
            ASSERT_TRUE(opened.Ran);
            EXPECT_EQ(opened.HarmonyTag, QStringLiteral("Standard Trio"));
            EXPECT_FALSE(opened.HarmonyOn);
            EXPECT_EQ(opened.HarmonyOn, plain.h.EffectButtons.Vocal.HarmonyOn);
            EXPECT_EQ(opened.EffectOn, plain.h.EffectButtons.Vocal.EffectOn);
            EXPECT_EQ(opened.EffectTag, plain.h.EffectButtons.Vocal.EffectTag);
            EXPECT_EQ(opened.Values, plain.h.EffectButtons.Vocal.Values);
            r.expectTemplatesAsShown();
            const VocalSyncResult v =
                SyncVocalFromTrack(r.h.doc, r.rec(), r.loads(), *r.d, VocalSyncOptions{}, r.vh.get(), r.ve.get());
            ASSERT_TRUE(v.Ran);
            SyncVocalFromTrack(plain.h.doc, plain.rec(), plain.loads(), *plain.d, VocalSyncOptions{}, plain.vh.get(),
                               plain.ve.get());
            EXPECT_EQ(r.vh->rowName(), QStringLiteral("Standard Trio"));
            for (int n = 1; n <= VH::kLastControl; ++n) EXPECT_EQ(r.vh->control(n).Value, plain.vh->control(n).Value) << n;
            for (int n = 1; n <= VE::kOutputLevel; ++n) EXPECT_EQ(r.ve->control(n).Value, plain.ve->control(n).Value) << n;
            EXPECT_EQ(r.vh->chordalText(), plain.vh->chordalText());
            r.expectTemplatesAsShown(*r.vh, *r.ve);
            // The type the editor shows is written; the cached song type bytes stay none.
            EXPECT_EQ(r.rec().VocalHarmony.FxType->Meta, QByteArray::fromHex("43104C0400000C01F7"));
            EXPECT_EQ(r.rec().VocalHarmony.MSB, 0);
            EXPECT_EQ(r.rec().VocalEffect.MSB, 0);
        }
    }
}

// Where each model keeps its vocal harmony slots and how many it has; a
// slot saved on one model is the other models' empty slot.
TEST(VocalHarmonySlots, KeysAndCountsPerModel)
{
    const struct {
        int code;
        const char* subkey;
        int count;
    } models[] = {{80, "Yamaha PSR-S970", 20}, {97, "Yamaha PSR-SX900", 33}, {62, "Yamaha Tyros 4", 20}, {74, "Yamaha Tyros 5", 20}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.code);
        VocalRig r(m.code, {"43104C0400000C01F7"});
        SyncVocalFromTrack(r.h.doc, r.rec(), r.loads(), *r.d, VocalSyncOptions{}, r.vh.get(), r.ve.get());
        VcStore store;
        EXPECT_EQ(r.vh->slotCount(), m.count);
        EXPECT_EQ(r.vh->slotSubkey(), QString::fromLatin1(m.subkey));
        QString why;
        EXPECT_TRUE(r.vh->SaveSlot(store, m.count, QStringLiteral("Last"), &why)) << why.toStdString();
        EXPECT_FALSE(r.vh->SaveSlot(store, m.count + 1, QStringLiteral("Past"), &why));
        ASSERT_EQ(store.Values.size(), 1u);
        EXPECT_EQ(store.Values.begin()->first.first, QString::fromLatin1(m.subkey));
        EXPECT_EQ(store.Values.begin()->first.second, VocalHarmonyController::slotValueName(m.count));
        EXPECT_TRUE(store.Values.begin()->second.startsWith(QStringLiteral("Last:VH=1;")));
        EXPECT_EQ(r.vh->SlotCaption(store, m.count), QStringLiteral("%1: Last").arg(m.count));
    }
}

// User slots of synth vocoder types. A type choice leaves the carrier events
// off with the type's own pair, so the slot recalls the carrier shown. A
// slot text written by hand: a carrier pair no carrier has gives the type's
// own, both events off; a switch byte other than 64 is off; a level pair in
// no balance position puts the slider at 1; a "-" entry is skipped.
TEST(VocalHarmonySlots, SynthVocoderCarrierAndHandWrittenTexts)
{
    using VH = VocalHarmonyController;
    VcStore store;
    VocalRig r(80);
    const TYamahaVocalHarmony& h = r.rec().VocalHarmony;
    r.vh->SetHarmony(vcRow(*r.vh->view(), "Fat Saw"));
    r.vh->SetCarrier(5);   // "Choir"
    EXPECT_EQ(vcHex(h.Parameter[28]), "43104C04003209F7");
    EXPECT_TRUE(vcOn(h.Parameter[28]));
    r.vh->SetHarmony(vcRow(*r.vh->view(), "Organ"));
    EXPECT_EQ(r.vh->carrierText(), QStringLiteral("Organ"));
    EXPECT_EQ(vcHex(h.Parameter[28]), "43104C0400320BF7");
    EXPECT_EQ(vcHex(h.Parameter[29]), "43104C04003310F7");
    EXPECT_FALSE(vcOn(h.Parameter[28]));
    EXPECT_FALSE(vcOn(h.Parameter[29]));
    ASSERT_TRUE(r.vh->SaveSlot(store, 3, QStringLiteral("Org")));
    VocalRig back(80);
    ASSERT_TRUE(back.vh->ApplySlot(store, 3, false).Applied);
    EXPECT_EQ(back.vh->rowName(), QStringLiteral("Organ"));
    EXPECT_EQ(back.vh->carrierText(), QStringLiteral("Organ"));
    EXPECT_FALSE(vcOn(back.rec().VocalHarmony.Parameter[28]));
    EXPECT_FALSE(vcOn(back.rec().VocalHarmony.Parameter[29]));

    // 48 parameters: 29 and 30 hold 1 and 2, 15 holds 70, the rest 0.
    QStringList params;
    for (int k = 1; k <= 48; ++k) params << QString::number(k == 29 ? 1 : k == 30 ? 2 : k == 15 ? 70 : 0);
    const QString sub = QStringLiteral("Yamaha PSR-S970");
    store.Values[{sub, QStringLiteral("VocalHarmonyUserData04")}] =
        QStringLiteral("SV:VH=45;65;1;3;127;127;127;90;90;90;90;") + params.join(u',') + QStringLiteral("_VE=-1;0;0;-;0;0");
    VocalRig sv(80);
    sv.out.Sent.clear();
    ASSERT_TRUE(sv.vh->ApplySlot(store, 4, false).Applied);
    const TYamahaVocalHarmony& s = sv.rec().VocalHarmony;
    EXPECT_EQ(sv.vh->rowName(), QStringLiteral("Simple Saw"));
    EXPECT_EQ(sv.vh->carrierText(), QStringLiteral("Simple Saw"));
    EXPECT_EQ(vcHex(s.Parameter[28]), "43104C04003212F7");
    EXPECT_EQ(vcHex(s.Parameter[29]), "43104C04003351F7");
    EXPECT_FALSE(vcOn(s.Parameter[28]));
    EXPECT_FALSE(vcOn(s.Parameter[29]));
    EXPECT_EQ(vcHex(s.PartNumber), "43104C04000C00F7");
    EXPECT_EQ(vcHex(s.AdditionalParam), "4373011100501001F7");
    EXPECT_EQ(vcHex(s.HarmonyChannel), "43104C04001403F7");
    EXPECT_EQ(sv.vh->control(VH::kSVEffectDepth).Value, 64);
    EXPECT_EQ(vcHex(s.Parameter[14]), "43104C04002446F7");
    EXPECT_FALSE(sv.out.Sent.empty());

    // A harmony slot: lead and harmony levels 100 and 100 are in no position.
    store.Values[{sub, QStringLiteral("VocalHarmonyUserData05")}] =
        QStringLiteral("H:VH=1;64;0;126;127;100;100;;;;;") + QStringLiteral("0,").repeated(47) + QStringLiteral("0_VE=");
    VocalRig hm(80);
    ASSERT_TRUE(hm.vh->ApplySlot(store, 5, false).Applied);
    EXPECT_EQ(hm.vh->rowName(), QStringLiteral("Standard Trio"));
    EXPECT_TRUE(hm.vh->switchOn());
    EXPECT_EQ(hm.vh->control(VH::kHarmonyChannel).Text, QStringLiteral("Off"));
    EXPECT_EQ(vcHex(hm.rec().VocalHarmony.HarmonyChannel), "43104C0400147EF7");
    EXPECT_EQ(hm.vh->control(VH::kBalance).Value, 1);
    EXPECT_EQ(vcHex(hm.rec().VocalHarmony.LeadOutputLevel), "43104C0400167FF7");
    EXPECT_EQ(vcHex(hm.rec().VocalHarmony.HarmonyOutputLevel), "43104C04001700F7");
}

// The slot texts of the Tyros 4: a state set by hand saves as the line
// written out below (190 characters; parameter 10 is "-" like every
// parameter the vocal effect type leaves unused); a text without ":VH="
// applies with an empty name; a "Thru" slot takes its carrier pair and its
// synth vocoder values with the synth vocoder's ranges.
TEST(VocalHarmonySlots, TyrosSlotTexts)
{
    using VH = VocalHarmonyController;
    VocalRig r(62);
    const TYamahaVocalHarmony& h = r.rec().VocalHarmony;
    const int ballad = vcRow(*r.vh->view(), "Ballad Choir");
    r.vh->ChooseType(ballad);
    r.vh->ForceValue(VH::kKeyboardCtrl, 0);
    r.vh->ForceValue(VH::kHarmonyChannel, 16);
    r.vh->ForceValue(VH::kMelodyChannel, 16);
    r.vh->ForceValue(VH::kBalance, 64);
    r.vh->ForceValue(VH::kLeadEffect, 1);
    r.vh->ForceValue(VH::kHarmonyEffect, 1);
    r.vh->ForceValue(VH::kEffectChorus, 0);
    r.vh->ForceValue(VH::kEffectReverb, 10);
    r.ve->ChooseNoEffect();
    r.ve->ForceValue(VocalEffectController::kOutputLevel, 100);
    for (int k = 1; k <= 48; ++k) h.Parameter[size_t(k - 1)]->Meta[6] = char(k == 17 ? 11 : 0);
    const QString ballad190 = QStringLiteral(
        "Ballad:VH=20;64;0;15;127;127;127;127;127;0;0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,11,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
        "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0_VE=23;100;0;-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-;0;10");
    ASSERT_EQ(ballad190.size(), 190);
    VcStore store;
    QString why;
    ASSERT_TRUE(r.vh->SaveSlot(store, 2, QStringLiteral("Ballad"), &why)) << why.toStdString();
    const QString sub = QStringLiteral("Yamaha Tyros 4");
    EXPECT_EQ(store.ReadStr(sub, QStringLiteral("VocalHarmonyUserData02"), QString()), ballad190);

    // Without ":VH=": the whole text is values, the question names "".
    store.Values[{sub, QStringLiteral("VocalHarmonyUserData03")}] = ballad190.mid(10);
    VocalRig unnamed(62);
    QStringList asked;
    const VocalSlotResult res = unnamed.vh->ApplySlot(store, 3, true, [&](const QString& q) {
        asked << q;
        return true;
    });
    EXPECT_TRUE(res.Applied);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Set the values from user place \"\"?\r\rVocal harmony type: Ballad Choir")});
    EXPECT_EQ(unnamed.vh->HarmonyIndex(), ballad);
    EXPECT_EQ(unnamed.vh->chordalText(), QStringLiteral("2Blw+UnsD.ModalBlues"));

    // "Thru" with the "Choir" pair, carrier volume 70, attack 29 and reverb send 20.
    QStringList params;
    for (int k = 1; k <= 48; ++k) params << QString::number(k == 29 ? 9 : k == 30 ? 53 : k == 12 ? 70 : k == 3 ? 29 : 0);
    store.Values[{sub, QStringLiteral("VocalHarmonyUserData04")}] =
        QStringLiteral("T:VH=54;64;0;15;127;127;127;127;127;0;0;") + params.join(u',') +
        QStringLiteral("_VE=23;100;0;-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-;0;20");
    VocalRig thru(62);
    ASSERT_TRUE(thru.vh->ApplySlot(store, 4, false).Applied);
    const TYamahaVocalHarmony& t = thru.rec().VocalHarmony;
    EXPECT_EQ(thru.vh->rowName(), QStringLiteral("Thru"));
    EXPECT_EQ(vcHex(t.FxType), "43104C0400004000F7");
    EXPECT_EQ(thru.vh->carrierText(), QStringLiteral("Choir"));
    EXPECT_EQ(vcHex(t.Parameter[28]), "43104C04003209F7");
    EXPECT_EQ(vcHex(t.Parameter[29]), "43104C04003335F7");
    EXPECT_TRUE(vcOn(t.Parameter[28]) && vcOn(t.Parameter[29]));
    EXPECT_EQ(vcHex(t.Parameter[11]), "43104C04002146F7");
    EXPECT_TRUE(vcOn(t.Parameter[11]));
    EXPECT_EQ(vcHex(t.Parameter[2]), "43104C0400041DF7");
    EXPECT_EQ(thru.vh->control(3).Text, QStringLiteral("200ms"));
    EXPECT_EQ(vcHex(thru.rec().Microphone.ReverbSend), "43104C10001314F7");
}

// Setting a slider from code: the value the slider shows runs its handler
// again; a value that the range bounds to the shown one runs nothing.
// "Standard Duet" asks parameter 18 for -1: a slider at 0 stays and its
// event keeps its state; a slider elsewhere moves to 0 and writes it on.
// The PSR-S970 and the Tyros 4 alike; the balance at 1 likewise for -1.
TEST(VocalHarmonyController, EqualValueRuleComparesTheValueAsGiven)
{
    for (const int code : {80, 62}) {
        SCOPED_TRACE(code);
        VocalRig m(code);
        const TYamahaVocalHarmony& h = m.rec().VocalHarmony;
        auto sentTo = [&](int address) {
            int n = 0;
            for (const QByteArray& x : m.out.Sent) n += x.size() > 6 && uint8_t(x[3]) == 0x04 && uint8_t(x[5]) == address;
            return n;
        };
        m.vh->ChooseType(vcRow(*m.vh->view(), "Standard Trio"));
        EXPECT_EQ(vcHex(h.Parameter[17]), "43104C04002700F7");
        EXPECT_FALSE(vcOn(h.Parameter[17]));
        m.out.Sent.clear();
        m.vh->ChooseType(vcRow(*m.vh->view(), "Standard Duet"));
        EXPECT_EQ(m.vh->control(18).Value, 0);
        EXPECT_EQ(vcHex(h.Parameter[17]), "43104C04002700F7");
        EXPECT_FALSE(vcOn(h.Parameter[17]));
        EXPECT_EQ(sentTo(0x27), 0);
        m.vh->ForceValue(18, 3);
        m.out.Sent.clear();
        m.vh->ChooseType(vcRow(*m.vh->view(), "Standard Duet"));
        EXPECT_EQ(vcHex(h.Parameter[17]), "43104C04002700F7");
        EXPECT_TRUE(vcOn(h.Parameter[17]));
        EXPECT_EQ(sentTo(0x27), 1);
        // The balance at its bottom: -1 bounds to the 1 shown and runs nothing; 1 itself runs the handler.
        m.vh->ForceValue(VocalHarmonyController::kBalance, 1);
        m.out.Sent.clear();
        m.vh->ForceValue(VocalHarmonyController::kBalance, -1);
        EXPECT_TRUE(m.out.Sent.empty());
        m.vh->ForceValue(VocalHarmonyController::kBalance, 1);
        EXPECT_EQ(m.out.Sent.size(), 2u);
    }
    VocalRig r(62);

    // The vocal effect: "Feedback Level" of "Delay" at its top, 127.
    r.ve->SetEffect(7);
    r.ve->ForceValue(5, 127);
    r.out.Sent.clear();
    r.ve->ForceValue(5, 200);
    EXPECT_TRUE(r.out.Sent.empty());
    r.ve->ForceValue(5, 127);
    ASSERT_EQ(r.out.Sent.size(), 1u);
    EXPECT_EQ(r.out.Sent[0], hexText("43104C04006A007FF7"));
}

// A Tyros song with a vocal harmony type and no vocal effect type: the
// vocal effect shows the type the track is built with, "Tempo Delay", not
// the harmony type's companion. The templates stay off, holding what the
// controls show, so that a user slot saved at once recalls that.
TEST(VocalSync, TyrosSongWithoutVocalEffectAndASlotSavedAtOnce)
{
    using VH = VocalHarmonyController;
    for (const int code : {62, 74}) {
        SCOPED_TRACE(code);
        VocalRig r(code, {"43104C0400000C21F7"});   // "Studio Vocals"
        SyncVocalFromTrack(r.h.doc, r.rec(), r.loads(), *r.d, VocalSyncOptions{}, r.vh.get(), r.ve.get());
        EXPECT_EQ(r.vh->rowName(), QStringLiteral("Studio Vocals"));
        EXPECT_EQ(r.ve->rowName(), QStringLiteral("Tempo Delay"));
        // The channel shown is saved; the centred balance writes no level.
        EXPECT_TRUE(r.h.doc.SongChanged);
        const TYamahaVocalHarmony& h = r.rec().VocalHarmony;
        EXPECT_EQ(vcHex(h.HarmonyChannel), "43104C0400140FF7");
        EXPECT_TRUE(vcOn(h.HarmonyChannel));
        EXPECT_FALSE(vcOn(h.LeadOutputLevel));
        VcStore store;
        ASSERT_TRUE(r.vh->SaveSlot(store, 1, QStringLiteral("A")));
        const QString text = store.Values.begin()->second;
        // Switch off, keyboard Off, channel 16, melody as built, levels of
        // balance 64 and of depth 127 (dry 0, send 127) for both voices.
        EXPECT_TRUE(text.startsWith(QStringLiteral("A:VH=3;0;0;15;0;127;127;0;0;127;127;"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("_VE=11;"))) << text.toStdString();
        VocalRig other(code);
        ASSERT_TRUE(other.vh->ApplySlot(store, 1, false).Applied);
        EXPECT_EQ(other.vh->control(VH::kHarmonyChannel).Text, QStringLiteral("16"));
        EXPECT_EQ(other.vh->control(VH::kBalance).Text, QStringLiteral("Ld=Hrm"));
        EXPECT_EQ(other.vh->control(VH::kLeadEffect).Value, 127);
        EXPECT_EQ(other.ve->rowName(), QStringLiteral("Tempo Delay"));
    }
}

// A slot number of 999 or more: missing on the models whose slots mark a
// missing value with 999 (a long vocal effect delay is stored there but not
// recalled), recalled on the PSR-S970 and PSR-SX900, whose stored slots keep
// such delays.
TEST(VocalHarmonySlots, LongDelayRecalledPerModel)
{
    struct Case {
        int code;
        const char* subkey;
        bool recalled;   // parameter 1 of "Vocal Doubler" takes the stored 1500
    } cases[] = {{80, "Yamaha PSR-S970", true}, {97, "Yamaha PSR-SX900", true}, {62, "Yamaha Tyros 4", false},
                 {74, "Yamaha Tyros 5", false}, {87, "Yamaha Genos", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        VcStore store;
        QStringList q(16, QStringLiteral("-"));
        q[0] = QStringLiteral("1500");
        q[1] = QStringLiteral("200");
        store.Values[{QString::fromLatin1(c.subkey), QStringLiteral("VocalHarmonyUserData02")}] =
            QStringLiteral("Long:VH=1;64;0;0;16;127;127;90;90;90;90;") + QStringLiteral("0,").repeated(47) +
            QStringLiteral("0_VE=5;100;1;") + q.join(u',') + QStringLiteral(";0;0");
        VocalRig r(c.code);
        ASSERT_TRUE(r.vh->ApplySlot(store, 2, false).Applied);
        ASSERT_EQ(r.ve->VocalEffectIndex(), 5);
        VocalRig fresh(c.code);
        fresh.ve->ChooseType(5);
        ASSERT_NE(fresh.ve->control(1).Value, 1500);
        EXPECT_EQ(r.ve->control(1).Value, c.recalled ? 1500 : fresh.ve->control(1).Value);
        EXPECT_EQ(r.ve->control(2).Value, 200);
        EXPECT_TRUE(r.ve->switchOn());
    }
}

namespace {

// The number of the current vocal effect type's parameter called `name`.
int vcParamNamed(const VocalEffectController& ve, const char* name)
{
    for (int n = 1; n <= 16; ++n)
        if (ve.GetParamName(n) == QLatin1String(name)) return n;
    ADD_FAILURE() << name << " in " << ve.rowName().toStdString();
    return 1;
}

}  // namespace

// PSR-SX900 harmony type, mode and chordal type: the bytes and lengths each
// choice leaves, "Thru" touching nothing but the type and the switch.
TEST(VocalHarmonyController, PsrSx900TypeModeAndChordalChoices)
{
    VocalRig r(97);
    using VH = VocalHarmonyController;
    const TYamahaVocalHarmony& h = r.rec().VocalHarmony;
    const int duet = vcRow(*r.vh->view(), "Standard Duet");
    r.vh->ChooseType(duet);
    // The type is written as active even though the built track holds 12/0.
    EXPECT_EQ(vcHex(h.FxType), "43104C0400000C00F7");
    EXPECT_EQ(h.FxType->DLength, 9);
    struct Pick {
        bool mode;
        int value;
        const char* hex;
        int len;
        const char* text;
    } picks[] = {
        {true, 0, "43104C04000200F7", 0, "Chordal"},   // the type's own mode
        {true, 2, "43104C04000202F7", 8, "Vocoder Mono"},
        {true, 1, "43104C04000201F7", 8, "Vocoder"},
        {false, 1, "43104C04002601F7", 0, "1Abv&2Blw.Simple"},   // the type's own chordal type
        {false, 39, "43104C04002627F7", 8, "ScaleDiatonic"},
        {false, 40, "43104C04002628F7", 8, "Parallel"},
        {false, 0, "43104C04002600F7", 8, "2Abv&1Blw.Simple"},
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.hex);
        r.out.Sent.clear();
        if (p.mode) r.vh->SetMode(p.value);
        else r.vh->SetChordalType(p.value);
        const PtrMidiEvent e = h.Parameter[p.mode ? 0 : 16];
        EXPECT_EQ(vcHex(e), QByteArray(p.hex));
        EXPECT_EQ(e->DLength, p.len);
        ASSERT_EQ(r.out.Sent.size(), 1u);
        EXPECT_EQ(r.out.Sent[0], hexText(p.hex));
        EXPECT_EQ(p.mode ? r.vh->modeText() : r.vh->chordalText(), QString::fromLatin1(p.text));
    }
    r.vh->SetChordalType(39);
    EXPECT_EQ(r.vh->chordalRows(), VH::ChordalRows::Keys);
    r.vh->SetChordalType(40);
    EXPECT_EQ(r.vh->chordalRows(), VH::ChordalRows::None);
    r.vh->SetChordalType(38);
    EXPECT_EQ(r.vh->chordalRows(), VH::ChordalRows::Session);

    // "Thru": the type bytes 64/0 and the switch on, every other event as it was.
    r.vh->ForceValue(VH::kSwitch, VH::kSwitchOff);
    std::vector<std::pair<QByteArray, int>> before;
    for (const PtrMidiEvent& e : h.Parameter) before.emplace_back(e->Meta, e->DLength);
    const int leadEffect = r.vh->control(VH::kLeadEffect).Value;
    r.out.Sent.clear();
    r.vh->ChooseType(vcRow(*r.vh->view(), "Thru"));
    EXPECT_EQ(vcHex(h.FxType), "43104C0400004000F7");
    EXPECT_EQ(h.FxType->DLength, 9);
    EXPECT_EQ(vcHex(h.PartNumber), "43104C04000C40F7");
    ASSERT_EQ(r.out.Sent.size(), 2u);
    EXPECT_EQ(r.out.Sent[0], hexText("43104C0400004000F7"));
    for (size_t i = 0; i < h.Parameter.size(); ++i) {
        EXPECT_EQ(h.Parameter[i]->Meta, before[i].first) << i;
        EXPECT_EQ(h.Parameter[i]->DLength, before[i].second) << i;
    }
    EXPECT_EQ(r.vh->control(VH::kLeadEffect).Value, leadEffect);
}

// PSR-SX900 setup and parameter sliders: texts, bytes, lengths and the order
// of the two-event sliders.
TEST(VocalHarmonyController, PsrSx900SlidersTextsAndBytes)
{
    VocalRig r(97);
    using VH = VocalHarmonyController;
    const TYamahaVocalHarmony& h = r.rec().VocalHarmony;
    r.vh->ChooseType(vcRow(*r.vh->view(), "Standard Duet"));
    struct Step {
        int control;
        int value;
        std::vector<const char*> sent;
        const char* text;
    } steps[] = {
        {VH::kMelodyChannel, 0, {"43104C04001500F7"}, "1"},
        {VH::kMelodyChannel, 16, {"43104C0400157FF7"}, "Off"},
        {VH::kBalance, 1, {"43104C04001700F7", "43104C0400167FF7"}, "L63>H"},
        {VH::kBalance, 127, {"43104C0400177FF7", "43104C04001600F7"}, "L<H63"},
        {VH::kBalance, 64, {"43104C0400177FF7", "43104C0400167FF7"}, "Ld=Hrm"},
        {VH::kLeadEffect, 43, {"43104C04001A40F7", "43104C0400186EF7"}, "43"},   // send, then dry
        {VH::kHarmonyEffect, 43, {"43104C0400196EF7", "43104C04001B40F7"}, "43"},   // dry, then send
        {VH::kLeadEffect, 1, {"43104C04001A00F7", "43104C0400187FF7"}, "1"},
        {VH::kEffectReverb, 20, {"43104C10001314F7"}, "20"},
        {21, 64, {"43104C04002A40F7"}, "+0"},
        {21, 65, {"43104C04002A41F7"}, "+1"},
        {30, 28, {"43104C0400331CF7"}, "-36"},
        {37, 127, {"43104C04003A7FF7"}, "R63"},
        {37, 64, {"43104C04003A40F7"}, "C"},
        {41, 16, {"43104C04003E10F7"}, "16"},
        {41, 15, {"43104C04003E0FF7"}, "15 (fast)"},
        {41, 0, {"43104C04003E00F7"}, "as MIC"},
        {43, 0, {"43104C04004000F7"}, "Thru"},
        {43, 18, {"43104C04004012F7"}, "Cmp&EQ Solid"},
        {44, 0, {"43104C04004100F7"}, "Dynamic"},
        {44, 1, {"43104C04004101F7"}, "Stable"},
        {18, 0, {"43104C04002700F7"}, "0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.sent.front());
        r.out.Sent.clear();
        r.vh->ForceValue(s.control, s.value);
        ASSERT_EQ(r.out.Sent.size(), s.sent.size());
        for (size_t i = 0; i < s.sent.size(); ++i) EXPECT_EQ(r.out.Sent[i], hexText(s.sent[i])) << i;
        EXPECT_EQ(r.vh->control(s.control).Text, QString::fromLatin1(s.text));
    }
    EXPECT_TRUE(vcOn(h.MelodyChannel));   // sent and kept for the save
    EXPECT_EQ(h.LeadOutputLevel->DLength, 0);
    EXPECT_EQ(h.HarmonyOutputLevel->DLength, 0);
    EXPECT_EQ(h.LeadVEDryLevel->DLength, 8);
    EXPECT_EQ(h.Parameter[20]->DLength, 8);
    EXPECT_TRUE(vcOn(h.Parameter[17]));   // the default -1 lies outside the slider
    // The vocoder XG type shows its harmony transposes as "---" and still writes them.
    r.vh->ChooseType(vcRow(*r.vh->view(), "Vocoder XG"));
    r.out.Sent.clear();
    r.vh->ForceValue(30, 28);
    EXPECT_EQ(r.vh->control(30).Text, QStringLiteral("---"));
    ASSERT_EQ(r.out.Sent.size(), 1u);
    EXPECT_EQ(r.out.Sent[0], hexText("43104C0400331CF7"));
}

// PSR-SX900 synth vocoder: texts, the carrier pair against the type's own, the effect depth.
TEST(VocalHarmonyController, PsrSx900SynthVocoder)
{
    VocalRig r(97);
    using VH = VocalHarmonyController;
    const TYamahaVocalHarmony& h = r.rec().VocalHarmony;
    r.vh->ChooseType(vcRow(*r.vh->view(), "Fat Saw"));
    EXPECT_EQ(r.vh->carrierText(), QStringLiteral("Fat Saw"));
    const struct {
        int k;
        int v;
        const char* text;
    } texts[] = {{2, 64, "+0"}, {2, 0, "-64"}, {2, 127, "+63"}, {15, 46, "-18dB"}, {24, 64, "+0dB"},
                 {20, 82, "+18dB"}, {7, 27, "Thru"}, {3, 0, "1ms"}, {4, 23, "3000ms"}, {1, 62, "-2"}, {32, 66, "+2"}};
    for (const auto& t : texts) {
        r.vh->ForceValue(t.k, t.v);
        EXPECT_EQ(r.vh->control(t.k).Text, QString::fromLatin1(t.text)) << t.k << " " << t.v;
    }
    r.vh->ForceValue(2, 64);
    EXPECT_FALSE(vcOn(h.Parameter[1]));   // Fat Saw's own 64
    r.vh->SetCarrier(2);                  // "Sync Saw"
    EXPECT_EQ(vcHex(h.Parameter[28]), "43104C04003203F7");
    EXPECT_EQ(vcHex(h.Parameter[29]), "43104C04003354F7");
    EXPECT_TRUE(vcOn(h.Parameter[28]));
    EXPECT_TRUE(vcOn(h.Parameter[29]));
    EXPECT_EQ(r.vh->carrierText(), QStringLiteral("Sync Saw"));
    r.vh->ChooseType(vcRow(*r.vh->view(), "Sync Saw"));
    r.vh->SetCarrier(2);
    EXPECT_FALSE(vcOn(h.Parameter[28]));
    EXPECT_FALSE(vcOn(h.Parameter[29]));
    r.out.Sent.clear();
    r.vh->ForceValue(VH::kSVEffectDepth, 64);
    ASSERT_EQ(r.out.Sent.size(), 2u);
    EXPECT_EQ(r.out.Sent[0], hexText("43104C0400185AF7"));
    EXPECT_EQ(r.out.Sent[1], hexText("43104C04001A5AF7"));
    EXPECT_EQ(h.LeadVEDryLevel->DLength, 8);
    EXPECT_EQ(h.LeadVESendLevel->DLength, 8);
    r.vh->ForceValue(VH::kSVEffectDepth, 1);
    EXPECT_EQ(vcHex(h.LeadVEDryLevel), "43104C0400187FF7");
    EXPECT_EQ(vcHex(h.LeadVESendLevel), "43104C04001A00F7");
}

// PSR-SX900 vocal effect: the type lookup, the rows a type shows, "No Effect"
// from the menu, and value texts of the type table.
TEST(VocalEffectController, PsrSx900TypesRowsAndTexts)
{
    VocalRig r(97);
    using VE = VocalEffectController;
    const TYamahaVocalEffect& v = r.rec().VocalEffect;
    EXPECT_EQ(r.ve->GetFxIndex(21, 0), 11);
    EXPECT_EQ(r.ve->GetFxIndex(0, 0), 23);
    EXPECT_EQ(r.ve->GetFxIndex(21, 1), -1);
    // Before a type: a plain number and nothing written.
    const QByteArray p1 = v.Parameter[0]->Meta;
    r.ve->SetValue(1, 77);
    EXPECT_EQ(r.ve->control(1).Text, QStringLiteral("77"));
    EXPECT_EQ(v.Parameter[0]->Meta, p1);
    auto shown = [&] {
        std::vector<int> s;
        for (int n = 1; n <= 16; ++n)
            if (r.ve->control(n).Shown) s.push_back(n);
        return s;
    };
    r.ve->ChooseType(22);
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15}));
    r.ve->ChooseType(18);
    EXPECT_EQ(shown().size(), 5u);
    const struct {
        int row;
        const char* param;
        int v;
        const char* text;
    } cases[] = {
        {7, "L ch Delay", 1, "0.1ms"},        {7, "L ch Delay", 9999, "999.9ms"},
        {7, "L ch Delay", 10000, "1.0000s"},  {7, "L ch Delay", 16383, "1.6383s"},
        {0, "Reverb Time", 29, "3.2s"},       {0, "HPF CutOff", 0, "Thru"},   // a reverb time, not an LFO rate
        {0, "HPF CutOff", 16, "125Hz"},       {0, "LPF CutOff", 60, "Thru"},
        {0, "LPF CutOff", 52, "8.0kHz"},      {0, "ER/Rev Balance", 64, "E=R"},
        {0, "ER/Rev Balance", 100, "E<R36"},  {0, "ER/Rev Balance", 1, "E63>R"},
        {0, "High Damp", 7, "0.7"},           {0, "High Damp", 10, "1.0"},
        {16, "Output Gain", 0, "-6dB"},       {16, "Output Gain", 6, "+0dB"},
        {16, "Output Gain", 12, "+6dB"},      {21, "LFO Phase Diff", 4, "-180deg"},
        {21, "LFO Phase Diff", 64, "+0deg"},  {20, "LFO Phase Diff", 124, "+180deg"},
        {11, "Delay Time", 11, "4th"},        {17, "Sampling Freq", 15, "2.8kHz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.param) + " " + std::to_string(c.v));
        r.ve->ChooseType(c.row);
        const int n = vcParamNamed(*r.ve, c.param);
        r.ve->SetValue(n, c.v);
        EXPECT_EQ(r.ve->control(n).Text, QString::fromLatin1(c.text));
    }
    r.ve->ChooseType(7);
    r.ve->SetValue(vcParamNamed(*r.ve, "L ch Delay"), 16383);
    EXPECT_EQ(vcHex(v.Parameter[size_t(vcParamNamed(*r.ve, "L ch Delay") - 1)]).mid(12, 4), "7F7F");
    // "No Effect" from the menu while on: switch off, type 00 00 active, rows collapsed.
    r.ve->ForceValue(VE::kSwitch, 1);
    r.ve->ChooseNoEffect();
    EXPECT_EQ(vcHex(v.FxType), "43104C0400600000F7");
    EXPECT_EQ(v.FxType->DLength, 9);
    EXPECT_EQ(vcHex(v.Switch), "43104C04007600F7");
    EXPECT_TRUE(vcOn(v.Switch));
    EXPECT_TRUE(r.ve->collapsed());
    // Back to defaults: the switch on, the level at 100 and active.
    r.ve->ResetToDefault(VE::kSwitch);
    EXPECT_TRUE(r.ve->buttonOn());
}

// Without an effect track the PSR-SX900 vocal editors only show: labels
// follow the sliders, nothing is written, sent or marked, and a user slot
// stores nothing.
TEST(VocalHarmonySlots, PsrSx900WithoutTrackShowsAndStoresNothing)
{
    VocalRig r(97);
    using VH = VocalHarmonyController;
    ModelEffectRecords empty;
    VocalEffectController ve(r.h.doc, empty, *r.d, &r.out, false);
    VocalHarmonyController vh(r.h.doc, empty, *r.d, ve, &r.out, false);
    ASSERT_FALSE(vh.hasTrack());
    r.h.doc.AutoBackupChanged = false;
    r.out.Sent.clear();
    vh.ChooseType(vcRow(*vh.view(), "Studio Vocals"));
    EXPECT_EQ(vh.rowName(), QStringLiteral("Studio Vocals"));
    const struct {
        int control;
        int value;
        const char* text;
    } rows[] = {{VH::kHarmonyChannel, 0, "Off"}, {VH::kKeyboardCtrl, 2, "Lower"}, {VH::kBalance, 1, "L63>H"},
                {VH::kSwitch, 63, "Off"},        {21, 65, "+1"},             {37, 1, "L63"}};
    for (const auto& c : rows) {
        vh.ForceValue(c.control, c.value);
        EXPECT_EQ(vh.control(c.control).Text, QString::fromLatin1(c.text)) << c.control;
    }
    EXPECT_FALSE(vh.switchOn());
    ve.ChooseNoEffect();
    EXPECT_EQ(ve.rowName(), QStringLiteral("No Effect"));
    EXPECT_TRUE(r.out.Sent.empty());
    EXPECT_FALSE(r.h.doc.AutoBackupChanged);
    VcStore store;
    QString why;
    EXPECT_FALSE(vh.SaveSlot(store, 3, QStringLiteral("N"), &why));
    EXPECT_TRUE(store.Values.empty());
}

// The Setup page from smftool: the harmony channel, the keyboard control and
// the melody channel switch their message on, "off" included.
TEST(VocalHarmonyController, SmftoolSetsTheSetupPage)
{
    QTemporaryDir dir;
    const QString in = vcSongPath(dir, {});
    struct Case {
        QStringList args;
        std::vector<const char*> saved;     // messages the saved song holds
        std::vector<const char*> missing;   // and lacks
        int code;
    } cases[] = {
        {{"--harmony-channel", "off", "--keyboard", "lower", "--melody-channel", "3"},
         {"43104C0400147EF7", "4373011100501002F7", "43104C04001502F7"},
         {},
         0},
        {{"--harmony-channel", "1", "--keyboard", "Upper"}, {"43104C04001400F7", "4373011100501001F7"}, {}, 0},
        {{"--harmony-channel", "4", "--keyboard", "off", "--melody-channel", "off"},
         {"43104C04001403F7", "4373011100501000F7", "43104C0400157FF7"},
         {},
         0},
        {{"--harmony-channel", "17"}, {}, {}, 2},
        {{"--melody-channel", "0"}, {}, {}, 2},
        {{"--keyboard", "both"}, {}, {}, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const QString out = dir.filePath(QStringLiteral("setup%1.mid").arg(++n));
        const testutil::ToolRun r = testutil::runSmftool(
            QStringList{"effects", "set", in, out, "--model", "80", "--block", "vh", "--type-row", "1"} + c.args);
        ASSERT_EQ(r.code, c.code) << r.err.toStdString();
        if (c.code != 0) {
            EXPECT_FALSE(QFile::exists(out));
            continue;
        }
        const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(out));
        for (const char* m : c.saved) EXPECT_EQ(testutil::findSysex(f, hexText(m)).size(), 1u) << m;
        for (const char* m : c.missing) EXPECT_TRUE(testutil::findSysex(f, hexText(m)).empty()) << m;
    }
}

// A melody channel set on a song that carries none, on every model with a
// vocal harmony editor: the freshly built track holds its message switched
// off, and the edit must reach the saved song, not only the keyboard.
TEST(VocalHarmonyController, MelodyChannelReachesTheSavedSong)
{
    QTemporaryDir dir;
    // One note, nothing else.
    const QByteArray track = testutil::ev(0, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(0);
    const QString in = effecttest::writeOneTrackSong(dir, track, QStringLiteral("one.mid"));
    struct Case {
        const char* channel;
        unsigned char data;
    } const cases[] = {{"3", 0x02}, {"1", 0x00}, {"16", 0x0F}, {"off", 0x7F}};
    for (const int model : {80, 97, 62, 74, 87}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("model %1, channel %2").arg(model).arg(QLatin1String(c.channel)).toStdString());
            const QString out = dir.filePath(QStringLiteral("melody%1_%2.mid").arg(model).arg(QLatin1String(c.channel)));
            const testutil::ToolRun r = testutil::runSmftool(
                {"effects", "set", in, out, "--model", QString::number(model), "--block", "vh", "--melody-channel", c.channel});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const QByteArray saved = testutil::readFileBytes(out);
            // F0, the length 8, then 43 10 4C 04 00 15 channel F7.
            const QByteArray message = testutil::bytes({0xF0, 0x08, 0x43, 0x10, 0x4C, 0x04, 0x00, 0x15, c.data, 0xF7});
            EXPECT_EQ(saved.count(message), 1);
            const QByteArray data = testutil::bytes({0x43, 0x10, 0x4C, 0x04, 0x00, 0x15, c.data, 0xF7});
            EXPECT_EQ(testutil::findSysex(testutil::scanSmf(saved), data).size(), 1u);
        }
    }
}
