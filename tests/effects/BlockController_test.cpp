// The chorus and reverb block controller: the bytes it writes into the
// template events and sends live, compared with messages written out here by
// hand; the button; the user slots (a map for the settings store); the
// one-block MIDI file, compared with a file written out byte by byte.
#include "effects/BlockController.h"

#include "app/SongIO.h"
#include "playback/LiveOutput.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace vlx;
using testutil::hexText;

namespace {

// Every message the controller let out.
using RecordingOutput = effecttest::SentSysex;
using MapStore = effecttest::MapSlotStore;

QString blockSongPath(const QTemporaryDir& dir)
{
    return effecttest::writeOneTrackSong(dir, testutil::ev(0, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) +
                                                     testutil::eot(1440));
}

// A song opened for one model, with its effect track built.
struct BlockRig {
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d;
    RecordingOutput out;
    explicit BlockRig(int code) : h(code), d(EffectDescriptor(code))
    {
        EXPECT_NE(d, nullptr) << code << EffectDescriptorsError().toStdString();
        EXPECT_TRUE(h.open(blockSongPath(dir))) << h.Loaded.Message.toStdString();
    }
    ModelEffectRecords& rec() { return h.EffectRecords.of(d->Row->Id); }
    std::unique_ptr<BlockController> make(EffectBlockId b, bool german = false)
    {
        auto c = std::make_unique<BlockController>(h.doc, rec(), *d, b, &out, german);
        EXPECT_NE(c->view(), nullptr);
        c->LoadFromTrack();
        out.Sent.clear();
        h.doc.SongChanged = false;
        return c;
    }
};

constexpr int kTenModels[] = {41, 59, 70, 80, 97, 9, 31, 54, 62, 74};

int rowNamed(const BlockController& c, const char* name)
{
    for (int i = 0; i < c.view()->rowCount(); ++i)
        if (c.view()->Rows[size_t(i)].Name == QLatin1String(name)) return i;
    ADD_FAILURE() << name;
    return -1;
}

}  // namespace

// The default type leaves the type event off yet is sent; any other type is
// on with nine bytes; "No Effect" is a type like any other (00 00, on). The
// button follows the events and carries the type's name.
TEST(BlockController, ChoosingATypeInEveryModel)
{
    for (int code : kTenModels) {
        SCOPED_TRACE(code);
        BlockRig rig(code);
        struct Case {
            EffectBlockId block;
            const char* def;
            const char* defBytes;
            const char* other;
            const char* otherBytes;
            const char* noEffectBytes;
        };
        for (const Case& k : {Case{EffectBlockId::Chorus, "Chorus 6", "43104C0201204100F7", "Chorus 1", "43104C0201204211F7",
                                   "43104C0201200000F7"},
                              Case{EffectBlockId::Reverb, "Hall 1", "43104C0201000100F7", "Room 1", "43104C0201000210F7",
                                   "43104C0201000000F7"}}) {
            auto c = rig.make(k.block);
            const PtrMidiEvent type = k.block == EffectBlockId::Chorus ? rig.rec().Chorus.FxType : rig.rec().Reverb.FxType;
            c->ChooseType(rowNamed(*c, k.other));
            EXPECT_EQ(type->Meta, hexText(k.otherBytes));
            EXPECT_EQ(type->DLength, 9);
            EXPECT_EQ(rig.out.Sent.front(), hexText(k.otherBytes));
            EXPECT_EQ(c->button(), (BlockButtonState{true, QString::fromLatin1(k.other)}));
            EXPECT_TRUE(rig.h.doc.SongChanged);

            rig.out.Sent.clear();
            c->ChooseType(rowNamed(*c, k.def));
            EXPECT_EQ(type->Meta, hexText(k.defBytes));
            EXPECT_EQ(type->DLength, 0);
            EXPECT_EQ(rig.out.Sent.front(), hexText(k.defBytes));
            EXPECT_EQ(c->button(), (BlockButtonState{false, QString::fromLatin1(k.def)}));

            c->ChooseNoEffect();
            EXPECT_EQ(type->Meta, hexText(k.noEffectBytes));
            EXPECT_EQ(type->DLength, 9);
            EXPECT_EQ(c->button(), (BlockButtonState{true, QStringLiteral("No Effect")}));
            EXPECT_EQ(c->shownRows(), 0);
        }
    }
}

// A type shows its used parameters (parameter 10 never) at their defaults:
// the rows are written as a user would set them and end off; a parameter
// event a song had on is switched off.
TEST(BlockController, ShowingARowLeavesEveryParameterOff)
{
    BlockRig rig(97);
    auto c = rig.make(EffectBlockId::Chorus);
    PtrMidiEvent p10 = rig.rec().Chorus.Parameter[9];
    WriteTemplate(rig.h.doc, c->blockRef(), p10, hexText("43104C02012B20F7"), true);
    const int chorus1 = rowNamed(*c, "Chorus 1");
    c->ChooseType(chorus1);
    EXPECT_EQ(p10->DLength, 0);
    EXPECT_FALSE(c->control(10).Shown);
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(rig.rec().Chorus.Parameter[size_t(n - 1)]->DLength, 0);
        const EffectParamInfo& p = c->view()->Rows[size_t(chorus1)].Params[size_t(n - 1)];
        if (c->control(n).Shown) EXPECT_EQ(c->control(n).Value, std::clamp(p.Default, p.Min, p.Max));
    }
    for (int n = BlockController::kPan; n <= BlockController::kSend; ++n) EXPECT_EQ(c->control(n).Value, 64);
    // Under SettingValues the unused parameter is still switched off, and
    // nothing else is written or sent.
    WriteTemplate(rig.h.doc, c->blockRef(), p10, hexText("43104C02012B20F7"), true);
    rig.h.doc.SongChanged = false;
    rig.out.Sent.clear();
    c->SettingValues = true;
    c->ShowRow(rowNamed(*c, "Chorus 2"));
    EXPECT_EQ(p10->DLength, 0);
    EXPECT_TRUE(rig.out.Sent.empty());
    EXPECT_FALSE(rig.h.doc.SongChanged);
}

// Laying out a type, a slider that already stands on the new default (its
// old minimum, the new range's end) still runs the PSR-S chorus editors' edit
// rule once: "Input Mode" of "Chorus 2" (0 to 1, default 1) after "Hall 1"'s
// "Feedback Level" was put on its minimum 1 goes out with 01 and stays off.
// The Tyros 5 chorus only names the value anew; the Genos chorus and reverb
// leave the row's label at the "-----" of the layout, as no value change
// reached it.
TEST(BlockController, LayoutOfAStillSliderOnTheDefault)
{
    const QByteArray inputMode1 = hexText("43104C02013401F7");
    const QByteArray reverbInputMode1 = hexText("43104C02011401F7");
    const struct {
        int code;
        EffectBlockId block;
        bool sent;
        const char* text;
    } cases[] = {{41, EffectBlockId::Chorus, true, "Stereo"},  {59, EffectBlockId::Chorus, true, "Stereo"},
                 {70, EffectBlockId::Chorus, true, "Stereo"},  {80, EffectBlockId::Chorus, true, "Stereo"},
                 {97, EffectBlockId::Chorus, true, "Stereo"},  {74, EffectBlockId::Chorus, false, "Stereo"},
                 {87, EffectBlockId::Chorus, false, "-----"}, {87, EffectBlockId::Reverb, false, "-----"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.code << " " << EffectBlockName(k.block).toStdString());
        const bool chorus = k.block == EffectBlockId::Chorus;
        BlockRig rig(k.code);
        auto c = rig.make(k.block);
        c->ChooseType(rowNamed(*c, "Hall 1"));
        ASSERT_TRUE(c->SetValue(15, 1));
        const PtrMidiEvent e = chorus ? rig.rec().Chorus.Parameter[14] : rig.rec().Reverb.Parameter[14];
        const QByteArray before = e->Meta;
        rig.out.Sent.clear();
        c->ChooseType(rowNamed(*c, "Chorus 2"));
        EXPECT_EQ(c->control(15).Value, 1);
        EXPECT_EQ(c->control(15).Text, QString::fromLatin1(k.text));
        EXPECT_EQ(std::count(rig.out.Sent.begin(), rig.out.Sent.end(), chorus ? inputMode1 : reverbInputMode1),
                  k.sent ? 1 : 0);
        EXPECT_EQ(e->DLength, 0);
        if (!k.sent) EXPECT_EQ(e->Meta, before);
    }
}

// The edit rule, byte for byte.
TEST(BlockController, TheEditRuleWritesSendsAndSwitches)
{
    BlockRig rig(97);
    auto c = rig.make(EffectBlockId::Chorus);
    TYamahaChorus& ch = rig.rec().Chorus;
    c->ChooseType(rowNamed(*c, "Chorus 1"));
    rig.out.Sent.clear();

    // Send to reverb 64 -> 0: on with eight bytes; back to 64: off, sent all the same.
    EXPECT_TRUE(c->SetValue(BlockController::kSend, 0));
    EXPECT_EQ(ch.SendToReverb->Meta, hexText("43104C02012E00F7"));
    EXPECT_EQ(ch.SendToReverb->DLength, 8);
    EXPECT_EQ(rig.out.Sent, std::vector<QByteArray>{hexText("43104C02012E00F7")});
    EXPECT_TRUE(c->button().On);   // the send counts for the button
    EXPECT_TRUE(c->SetValue(BlockController::kSend, 64));
    EXPECT_EQ(ch.SendToReverb->DLength, 0);
    EXPECT_EQ(rig.out.Sent.back(), hexText("43104C02012E40F7"));

    // A parameter away from its default and back.
    const int def = c->control(1).Default;
    const int away = def == 10 ? 11 : 10;
    rig.out.Sent.clear();
    EXPECT_TRUE(c->SetValue(1, away));
    EXPECT_EQ(ch.Parameter[0]->DLength, 8);
    EXPECT_EQ(uint8_t(ch.Parameter[0]->Meta[6]), away);
    EXPECT_TRUE(c->SetValue(1, def));
    EXPECT_EQ(ch.Parameter[0]->DLength, 0);
    EXPECT_EQ(rig.out.Sent.size(), 2u);
    // The same value again is no step: written and sent once only.
    EXPECT_FALSE(c->SetValue(1, def));
    EXPECT_EQ(rig.out.Sent.size(), 2u);

    // A two-byte type: 1000 is 07 68, nine bytes; then a one-byte type gives eight again.
    c->ChooseType(rowNamed(*c, "Delay LCR1"));
    ASSERT_TRUE(c->control(1).Shown);
    EXPECT_TRUE(c->SetValue(1, 1000));
    EXPECT_EQ(ch.Parameter[0]->Meta, hexText("43104C0201220768F7"));
    EXPECT_EQ(ch.Parameter[0]->DLength, 9);
    c->ChooseType(rowNamed(*c, "Chorus 1"));
    EXPECT_TRUE(c->SetValue(1, away));
    EXPECT_EQ(ch.Parameter[0]->Meta.size(), 8);
    EXPECT_EQ(ch.Parameter[0]->DLength, 8);

    // SettingValues: the text changes, nothing is written or sent.
    const QByteArray before = ch.Parameter[0]->Meta;
    rig.out.Sent.clear();
    rig.h.doc.SongChanged = false;
    c->SettingValues = true;
    EXPECT_TRUE(c->SetValue(1, away + 1));
    EXPECT_EQ(ch.Parameter[0]->Meta, before);
    EXPECT_TRUE(rig.out.Sent.empty());
    EXPECT_FALSE(rig.h.doc.SongChanged);
    c->SettingValues = false;

    // Output not live (stopped, port not held): written, not sent.
    rig.out.Live = false;
    EXPECT_TRUE(c->SetValue(BlockController::kReturn, 90));
    EXPECT_EQ(ch.ChorusReturn->Meta, hexText("43104C02012C5AF7"));
    EXPECT_EQ(ch.ChorusReturn->DLength, 8);
    EXPECT_TRUE(rig.out.Sent.empty());
    EXPECT_TRUE(rig.h.doc.SongChanged);
}

// The Tyros 3 reverb editor's button rule tests the type and parameter
// events only: its pan and return edits leave the button as it was.
TEST(BlockController, ReverbPanAndReturnLeaveTheButton)
{
    BlockRig rig(54);
    auto c = rig.make(EffectBlockId::Reverb);
    EXPECT_EQ(c->button(), (BlockButtonState{false, QStringLiteral("Hall 1")}));
    c->SetValue(BlockController::kReturn, 30);
    EXPECT_EQ(rig.rec().Reverb.ReverbReturn->Meta, hexText("43104C02010C1EF7"));
    EXPECT_FALSE(c->button().On);
    c->SetValue(BlockController::kReturn, 64);
    EXPECT_FALSE(c->button().On);
    c->SetValue(BlockController::kPan, 0);
    EXPECT_EQ(rig.rec().Reverb.ReverbPanorama->Meta, hexText("43104C02010D00F7"));
    EXPECT_EQ(c->control(BlockController::kPan).Text, "L64");
    EXPECT_FALSE(c->button().On);
    EXPECT_FALSE(c->SetValue(BlockController::kSend, 0));   // the reverb has no send

    // Each reverb parameter is judged against its own default, not the first one's.
    c->ChooseType(rowNamed(*c, "Room 1"));
    int k = 2;
    while (k < 16 && (!c->control(k).Shown || c->control(k).Default == c->control(1).Default)) ++k;
    ASSERT_TRUE(c->control(k).Shown);
    const int own = c->control(k).Default;
    const int first = c->control(1).Default;
    PtrMidiEvent e = rig.rec().Reverb.Parameter[size_t(k - 1)];
    if (first >= c->control(k).Min && first <= c->control(k).Max) {
        c->SetValue(k, first);
        EXPECT_EQ(e->DLength, 8);
    }
    c->SetValue(k, own);
    EXPECT_EQ(e->DLength, 0);
}

// The block button after an edit follows each editor's own rule:
// chorus and reverb light while their type or a parameter event is on
// (PSR-S900 to S950 reverb: a parameter, or a type other than the
// default); pan, return and send edits leave the button as it was, but for
// the PSR-S970 and PSR-SX900 reverb pan, which runs the rule; a variation's
// or insertion's value edits never change it.
TEST(BlockController, ButtonAfterAnEditFollowsTheEditorsRule)
{
    using BC = BlockController;
    struct Step {
        int control;   // 0: choose `type`
        int value;
        bool on;       // the button afterwards
    };
    struct Case {
        const char* name;
        int code;
        EffectBlockId block;
        const char* type;   // the row chosen first ("" none)
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"Tyros 5 chorus after Chorus 6: pan and return leave it off", 74, EffectBlockId::Chorus, "Chorus 6",
         {{0, 0, false}, {BC::kPan, 70, false}, {BC::kReturn, 90, false}, {BC::kSend, 10, false}, {1, 1, true},
          {BC::kPan, 64, true}}},
        {"PSR-S970 reverb: the pan runs the rule", 80, EffectBlockId::Reverb, "", {{BC::kPan, 70, false}, {BC::kReturn, 20, false}}},
        {"PSR-SX900 chorus: a parameter lights it, the return keeps it", 97, EffectBlockId::Chorus, "Chorus 1",
         {{0, 0, true}, {BC::kReturn, 20, true}}},
        {"PSR-S900 reverb: a type other than the default still counts", 41, EffectBlockId::Reverb, "Room 1",
         {{0, 0, true}, {BC::kPan, 10, true}}},
        {"Tyros 2 variation: a parameter and the pan leave the default type off", 31, EffectBlockId::Variation, "",
         {{1, 1, false}, {BC::kPan, 20, false}, {BC::kReturn, 20, false}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BlockRig rig(k.code);
        auto c = rig.make(k.block);
        for (const Step& st : k.steps) {
            SCOPED_TRACE(testing::Message() << "control " << st.control << " = " << st.value);
            if (st.control == 0) {
                c->ChooseType(rowNamed(*c, k.type));
            } else {
                const int v = st.control <= 16 && st.value == 1 ? c->control(st.control).Default + 1 : st.value;
                ASSERT_TRUE(c->SetValue(st.control, v));
            }
            EXPECT_EQ(c->button().On, st.on);
        }
    }
    // A song whose chorus pan is on opens with the button on (the load
    // counts it); a pan edit then leaves it on, a parameter edit runs the rule.
    QTemporaryDir dir;
    QByteArray t1 = testutil::sysex(0, hexText("43104C02012D46F7")) + testutil::ev(10, {0x90, 60, 100}) +
                    testutil::ev(480, {0x80, 60, 0}) + testutil::eot(0);
    HeadlessSong h(74);
    ASSERT_TRUE(h.open(effecttest::writeOneTrackSong(dir, t1)));
    const EffectModelDescriptor* d = EffectDescriptor(74);
    RecordingOutput out;
    BlockController c(h.doc, h.EffectRecords.of(d->Row->Id), *d, EffectBlockId::Chorus, &out, false);
    ASSERT_TRUE(c.LoadFromTrack());
    EXPECT_TRUE(c.button().On);
    ASSERT_TRUE(c.SetValue(BC::kPan, 30));
    EXPECT_TRUE(c.button().On);
    ASSERT_TRUE(c.SetValue(1, c.control(1).Default + 1));
    ASSERT_TRUE(c.SetValue(1, c.control(1).Default));
    EXPECT_FALSE(c.button().On);
}

// A chorus type chosen in the Tyros 1 to 4 editors shows the button by the
// type message alone: a song's pan message at 64, which the layout leaves as
// it is (the slider already stands there), does not light it.
TEST(BlockController, TyrosChorusTypeChoiceButtonFollowsTheTypeMessage)
{
    QTemporaryDir dir;
    const QString song = effecttest::writeOneTrackSong(
        dir, testutil::sysex(0, hexText("43104C0201204211F7")) + testutil::sysex(0, hexText("43104C02012D40F7")) +
                 testutil::ev(10, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(0));
    const struct {
        const char* type;
        bool on;
    } choices[] = {{"Chorus 6", false}, {"Chorus 1", true}, {"Chorus 6", false}};
    for (const int code : {9, 31, 54, 62}) {
        SCOPED_TRACE(code);
        HeadlessSong h(code);
        ASSERT_TRUE(h.open(song));
        const EffectModelDescriptor* d = EffectDescriptor(code);
        RecordingOutput out;
        BlockController c(h.doc, h.EffectRecords.of(d->Row->Id), *d, EffectBlockId::Chorus, &out, false);
        ASSERT_TRUE(c.LoadFromTrack());
        ASSERT_TRUE(TemplateOn(h.EffectRecords.of(d->Row->Id).Chorus.ChorusPanorama));
        for (const auto& ch : choices) {
            SCOPED_TRACE(ch.type);
            c.ChooseType(rowNamed(c, ch.type));
            EXPECT_TRUE(TemplateOn(h.EffectRecords.of(d->Row->Id).Chorus.ChorusPanorama));
            EXPECT_EQ(c.button().On, ch.on);
        }
    }
}

// Rows outside the table change nothing; without a track nothing is read or
// written and the export is refused; the notice comes once per operation.
TEST(BlockController, BadRowsNoTrackAndTheNotice)
{
    BlockRig rig(80);
    auto c = rig.make(EffectBlockId::Chorus);
    int notices = 0;
    const QMetaObject::Connection id =
        QObject::connect(&rig.h.doc.notifier(), &SongNotifier::effectsChanged, [&](const EffectBlockRef& block) {
            EXPECT_EQ(block.model, 80);
            EXPECT_EQ(block.name(), "chorus");
            ++notices;
        });
    const QByteArray type = rig.rec().Chorus.FxType->Meta;
    for (int bad : {-1, c->view()->rowCount(), 100000}) {
        c->ChooseType(bad);
        c->ShowRow(bad);
    }
    EXPECT_EQ(rig.rec().Chorus.FxType->Meta, type);
    EXPECT_TRUE(rig.out.Sent.empty());
    EXPECT_EQ(notices, 0);
    c->ChooseType(rowNamed(*c, "Chorus 1"));
    EXPECT_EQ(notices, 1);
    c->SetValue(BlockController::kPan, 10);
    EXPECT_EQ(notices, 2);
    QObject::disconnect(id);
    c->SetValue(BlockController::kPan, 11);
    EXPECT_EQ(notices, 2);

    ModelEffectRecords empty;
    BlockController none(rig.h.doc, empty, *rig.d, EffectBlockId::Chorus, &rig.out, false);
    EXPECT_FALSE(none.hasTrack());
    EXPECT_FALSE(none.LoadFromTrack());
    rig.out.Sent.clear();
    none.ChooseType(rowNamed(none, "Chorus 1"));
    none.ChooseNoEffect();
    EXPECT_FALSE(none.button().On);
    EXPECT_TRUE(rig.out.Sent.empty());
    QByteArray bytes;
    EXPECT_FALSE(none.ExportBytes(bytes));
}

// The one-block files of the PSR-SX900, written out by hand.
TEST(BlockController, OneBlockExportBytes)
{
    BlockRig rig(97);
    auto chorus = rig.make(EffectBlockId::Chorus);
    ASSERT_TRUE(chorus->canExport());
    chorus->ChooseType(rowNamed(*chorus, "Chorus 6"));
    QByteArray bytes;
    ASSERT_TRUE(chorus->ExportBytes(bytes));
    const QByteArray chorus6 = hexText("4D546864000000060000000101E0"
                                       "4D54726B00000029"
                                       "00FF210100"
                                       "01FF03105F43686F72757320365F43686F727573"
                                       "09F00943104C0201204100F7"
                                       "0AFF2F00");
    EXPECT_EQ(bytes.size(), 63);
    EXPECT_EQ(bytes.toHex(), chorus6.toHex());
    // A song's type the table lacks (Thru 40 00): the block falls back to
    // "Chorus 6", and so does the file's type message, not only its name.
    TYamahaChorus& song = rig.rec().Chorus;
    song.FxType->Meta = hexText("43104C0201204000F7");
    song.FxType->DLength = 9;
    ASSERT_TRUE(chorus->LoadFromTrack());
    ASSERT_EQ(chorus->rowName(), QStringLiteral("Chorus 6"));
    ASSERT_TRUE(chorus->ExportBytes(bytes));
    EXPECT_EQ(bytes.toHex(), chorus6.toHex());
    // Two events on: each at the next ten ticks, in parameter, pan, return, send order.
    chorus->SetValue(BlockController::kSend, 0);
    chorus->SetValue(BlockController::kReturn, 80);
    ASSERT_TRUE(chorus->ExportBytes(bytes));
    EXPECT_EQ(bytes.toHex(), hexText("4D546864000000060000000101E0"
                                     "4D54726B0000003F"
                                     "00FF210100"
                                     "01FF03105F43686F72757320365F43686F727573"
                                     "09F00943104C0201204100F7"
                                     "0AF00843104C02012C50F7"
                                     "0AF00843104C02012E00F7"
                                     "0AFF2F00")
                                 .toHex());

    auto reverb = rig.make(EffectBlockId::Reverb);
    reverb->ChooseType(0);
    ASSERT_TRUE(reverb->ExportBytes(bytes));
    EXPECT_EQ(bytes.toHex(), hexText("4D546864000000060000000101E0"
                                     "4D54726B00000027"
                                     "00FF210100"
                                     "01FF030E5F48616C6C20315F526576657262"
                                     "09F00943104C0201000100F7"
                                     "0AFF2F00")
                                 .toHex());
    EXPECT_EQ(bytes.size(), 61);

    // "No Effect" writes nothing; the file lands beside the song.
    const BlockExportResult written = reverb->Export(rig.dir.filePath("song.mid"));
    EXPECT_TRUE(written.Written) << written.Message.toStdString();
    EXPECT_EQ(written.Path, rig.dir.filePath("_Hall 1_Reverb.mid"));
    reverb->ChooseNoEffect();
    QString why;
    EXPECT_FALSE(reverb->ExportBytes(bytes, &why));
    EXPECT_FALSE(reverb->Export(rig.dir.filePath("song.mid")).Written);
}

// A type name from a user's catalogue cannot lead the file out of the song's folder.
TEST(BlockController, ExportNameKeepsTheFileBesideTheSong)
{
    BlockRig rig(97);
    EffectCatalogueView v = *TheEffectCatalogue().findView("PSRSX900", "chorus");
    v.Rows[0].Name = "../../x/y\\z";
    BlockController c(rig.h.doc, rig.rec(), *rig.d, EffectBlockId::Chorus, nullptr, false, &v);
    c.LoadFromTrack();
    c.ChooseType(0);
    EXPECT_EQ(c.ExportPath("/songs/a.mid"), "/songs/_.._.._x_y_z_Chorus.mid");
    EXPECT_EQ(c.ExportPath("a.mid"), "_.._.._x_y_z_Chorus.mid");
    EXPECT_EQ(c.ExportPath("/songs/a.mid", "/out"), "/out/_.._.._x_y_z_Chorus.mid");
}

// Slot recalls, case by case. Field texts in the store; what the user is
// told; the type and values afterwards.
TEST(BlockController, UserSlotCases)
{
    struct Case {
        EffectBlockId block;
        const char* stored;
        bool applied;
        QStringList messages;
        const char* typeAfter;   // the type event's bytes, "" unchanged
    };
    const char* kChorus6 = "43104C0201204100F7";
    const QString p16 = "6,54,77,106,0,28,64,46,64,64,46,64,10,0,0,0";
    const std::vector<Case> cases = {
        {EffectBlockId::Chorus, "", false, {"There are no saved settings for the Chorus Fx yet."}, ""},
        {EffectBlockId::Chorus, "58;64;64", false, {"The saved settings for the Chorus Fx are invalid!"}, ""},
        {EffectBlockId::Chorus, "-1;64;64;0;1", false, {"DSP not valid!"}, ""},
        {EffectBlockId::Chorus, "275;64;64;0;1", false, {"DSP not valid!"}, ""},
        {EffectBlockId::Chorus, "x;64;64;0;1", false, {"DSP not valid!"}, ""},
        {EffectBlockId::Chorus, "273;64;64;0;1", false, {"DSP not valid!"}, ""},   // "Thru" is not usable
        {EffectBlockId::Chorus, "58;64;64;0;6,54,77", false, {"Parameter number not valid!"}, kChorus6},
        {EffectBlockId::Chorus, "58;200;64;0;6,54,x,106,0,28,64,46,64,64,46,64,10,0,0,-1", true,
         {"Parameter 3 not valid!"}, kChorus6},
        {EffectBlockId::Chorus, "274;64;64;0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", true, {}, "43104C0201200000F7"},
        {EffectBlockId::Reverb, "299;1;x;garbage", true, {}, "43104C0201000000F7"},
        {EffectBlockId::Reverb, "0;64;64;18,10,8", false, {"Parameter number not valid!"}, "43104C0201000100F7"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        BlockRig r(97);
        auto c = r.make(k.block);
        MapStore store;
        if (*k.stored) store.Values[{"Yamaha PSR-SX900", c->slotValueName()}] = QString::fromLatin1(k.stored);
        const PtrMidiEvent type = k.block == EffectBlockId::Chorus ? r.rec().Chorus.FxType : r.rec().Reverb.FxType;
        const QByteArray before = type->Meta;
        const BlockSlotResult res = c->ApplySlot(store, true);
        EXPECT_EQ(res.Applied, k.applied);
        EXPECT_EQ(res.Messages, k.messages);
        EXPECT_EQ(type->Meta, *k.typeAfter ? hexText(k.typeAfter) : before);
        // Without messages: the same outcome, nothing told.
        BlockRig quiet(97);
        auto q = quiet.make(k.block);
        EXPECT_EQ(q->ApplySlot(store, false).Messages, QStringList{});
    }
    // Pan 200 is skipped, the rest applied; parameter 16's -1 is used by no
    // row of "Chorus 6" and is not looked at.
    {
        BlockRig r(97);
        auto c = r.make(EffectBlockId::Chorus);
        MapStore store;
        store.Values[{"Yamaha PSR-SX900", "ChorusUserData"}] = "58;200;64;0;" + p16;
        EXPECT_TRUE(c->ApplySlot(store, true).Applied);
        EXPECT_EQ(c->control(BlockController::kPan).Value, 64);
        EXPECT_EQ(c->control(BlockController::kSend).Value, 0);
        EXPECT_EQ(c->control(1).Value, 6);
        EXPECT_EQ(c->control(13).Value, 10);
        EXPECT_EQ(r.rec().Chorus.SendToReverb->DLength, 8);
        // Saved back: the same fields, the unused parameters as 0.
        EXPECT_TRUE(c->SaveSlot(store));
        EXPECT_EQ(store.ReadStr("Yamaha PSR-SX900", "ChorusUserData", QString()),
                  "58;64;64;0;6,54,77,106,0,28,64,46,64,64,46,64,10,0,0,0");
    }
    // German texts; the question is asked and a No changes nothing.
    {
        BlockRig r(74);
        auto c = r.make(EffectBlockId::Reverb, true);
        MapStore store;
        store.Values[{"Yamaha Tyros 5", "ReverbUserData"}] = "0;64;64;1,2,x,4,5,6,7,8,9,10,11,12,13,14,15,16";
        QString asked;
        const QByteArray before = r.rec().Reverb.Parameter[0]->Meta;
        EXPECT_FALSE(c->ApplySlot(store, true, [&](const QString& q) {
                          asked = q;
                          return false;
                      }).Applied);
        EXPECT_EQ(asked, QStringLiteral("Sollen die gespeicherten Einstellungen für den Reverb gesetzt werden?\r\rEffekt Typ: Hall 1"));
        EXPECT_EQ(r.rec().Reverb.Parameter[0]->Meta, before);
        const BlockSlotResult yes = c->ApplySlot(store, true, [](const QString&) { return true; });
        EXPECT_TRUE(yes.Applied);
        EXPECT_EQ(yes.Messages, QStringList{QStringLiteral("Parameter 3 ungültig!")});
    }
}

// Parameter 10 is never shown: a slot stores 0 for it and its recall never
// switches its event on. Save, change, recall: type and values come back.
TEST(BlockController, SlotSaveAndRecallTyros)
{
    for (EffectBlockId b : {EffectBlockId::Chorus, EffectBlockId::Reverb}) {
        BlockRig rig(62);
        auto c = rig.make(b);
        ASSERT_TRUE(c->hasUserSlot());
        EXPECT_EQ(c->slotKey(), "Yamaha Tyros 4");
        MapStore store;
        const int row = b == EffectBlockId::Chorus ? rowNamed(*c, "Chorus 1") : rowNamed(*c, "Room 1");
        c->ChooseType(row);
        c->SetValue(BlockController::kPan, 20);
        c->SetValue(BlockController::kReturn, 100);
        int k = 1;
        while (k < 16 && (!c->control(k).Shown || c->control(k).Max == c->control(k).Default)) ++k;
        ASSERT_TRUE(c->control(k).Shown);
        c->SetValue(k, c->control(k).Max);
        ASSERT_TRUE(c->SaveSlot(store));
        const QString text = store.ReadStr("Yamaha Tyros 4", c->slotValueName(), QString());
        EXPECT_EQ(text.section(u';', -1).split(u',')[9], "0");
        ModelEffectRecords& rec = rig.rec();
        PtrMidiEvent* p = b == EffectBlockId::Chorus ? rec.Chorus.Parameter.data() : rec.Reverb.Parameter.data();
        const QByteArray pk = p[k - 1]->Meta;

        c->ResetSlot();
        EXPECT_EQ(c->row(), 0);
        EXPECT_EQ(p[k - 1]->DLength, 0);
        // A stored parameter 10 is not recalled.
        QStringList fields = text.split(u';');
        QStringList values = fields.last().split(u',');
        values[9] = "77";
        fields.last() = values.join(u',');
        store.Values[{"Yamaha Tyros 4", c->slotValueName()}] = fields.join(u';');
        ASSERT_TRUE(c->ApplySlot(store, false).Applied);
        EXPECT_EQ(c->row(), row);
        EXPECT_EQ(p[k - 1]->Meta, pk);
        EXPECT_EQ(p[k - 1]->DLength, 8);
        EXPECT_EQ(p[9]->DLength, 0);
        EXPECT_EQ(c->control(BlockController::kPan).Value, 20);
        EXPECT_EQ(c->control(BlockController::kReturn).Value, 100);
        EXPECT_TRUE(c->button().On);
    }
    // Models without a slot.
    BlockRig t2(31);
    EXPECT_FALSE(t2.make(EffectBlockId::Chorus)->hasUserSlot());
    MapStore store;
    EXPECT_FALSE(t2.make(EffectBlockId::Chorus)->SaveSlot(store));
}

// The PSR-S970 and PSR-SX900 chorus slots hold the hidden dry/wet balance
// (parameter 10) at the type's default like any other parameter, "0" where
// the type has none; the other editors keep "0" there. A recall passes over
// it, so its event stays off whatever the slot holds.
TEST(BlockController, ChorusSlotKeepsTheHiddenDryWetAtItsDefault)
{
    struct Case {
        int code;
        const char* type;
        const char* saved;
    };
    const Case cases[] = {
        {80, "Chorus 6", "58;64;64;64;6,54,77,106,0,28,64,46,64,64,46,64,10,0,0,0"},
        {97, "Chorus 6", "58;64;64;64;6,54,77,106,0,28,64,46,64,64,46,64,10,0,0,0"},
        {97, "Chorus 1", "53;64;64;64;2,38,64,109,0,28,64,50,72,127,40,68,10,0,0,0"},
        {80, "Tremolo", "237;64;64;64;28,72,0,0,0,28,64,46,64,0,40,64,10,64,0,0"},
        {97, "Real Rotary", "272;64;64;64;1,32,32,64,0,1,64,0,0,0,64,64,0,0,1,1"},
        {62, "Chorus 6", "58;64;64;64;6,54,77,106,0,28,64,46,64,0,46,64,10,0,0,0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.code << " " << k.type);
        BlockRig r(k.code);
        auto c = r.make(EffectBlockId::Chorus);
        c->ChooseType(rowNamed(*c, k.type));
        MapStore store;
        ASSERT_TRUE(c->SaveSlot(store));
        EXPECT_EQ(store.ReadStr(c->slotKey(), "ChorusUserData", QString()), QString::fromLatin1(k.saved));
    }
    // A slot whose dry/wet differs from the default recalls the rest only.
    BlockRig r(97);
    auto c = r.make(EffectBlockId::Chorus);
    MapStore store;
    store.Values[{"Yamaha PSR-SX900", "ChorusUserData"}] = "58;64;64;0;7,54,77,106,0,28,64,46,64,99,46,64,10,0,0,0";
    ASSERT_TRUE(c->ApplySlot(store, false).Applied);
    EXPECT_EQ(r.rec().Chorus.Parameter[0]->DLength, 8);
    EXPECT_EQ(r.rec().Chorus.Parameter[9]->DLength, 0);
}

// The program's output: the one live rule of the main output. Without a
// player (and so without a port) the edit is written and nothing is sent.
TEST(BlockController, LiveOutputWithoutAPortSendsNothing)
{
    BlockRig rig(97);
    std::vector<TMidiRouting> routes(1);
    std::array<uint8_t, 16> routeIndex{};
    TLiveOutput live(rig.h.doc, routes, routeIndex);
    LiveEffectOutput out(live);
    BlockController c(rig.h.doc, rig.rec(), *rig.d, EffectBlockId::Chorus, &out, false);
    ASSERT_TRUE(c.LoadFromTrack());
    c.ChooseType(rowNamed(c, "Chorus 1"));
    EXPECT_EQ(rig.rec().Chorus.FxType->DLength, 9);
    EXPECT_FALSE(out.SendSysexLive(rig.rec().Chorus.FxType->Meta));
}

// The Tyros 3-5 slots, case by case: each model's own table size, "Thru"
// refused, "No Effect" accepted; the reverb's "No Effect" slot reads nothing
// more; a ";" after the last field adds none. Saving the defaults gives the
// slot texts a user of these keyboards knows, written out here by hand.
TEST(BlockController, TyrosSlotCases)
{
    struct Case {
        int code;
        EffectBlockId block;
        const char* stored;
        bool applied;
        const char* message;     // "" none
        const char* typeAfter;   // the type event's bytes, "" unchanged
    };
    const QString zeros = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
    const char* kNoChorus = "43104C0201200000F7";
    const char* kNoReverb = "43104C0201000000F7";
    const std::vector<Case> cases = {
        {54, EffectBlockId::Chorus, "272;64;64;64;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", false, "DSP not valid!", ""},
        {62, EffectBlockId::Chorus, "274;64;64;64;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", false, "DSP not valid!", ""},
        {74, EffectBlockId::Chorus, "-1;64;64;64;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", false, "DSP not valid!", ""},
        {54, EffectBlockId::Chorus, "273;64;64;64;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", true, "", kNoChorus},
        {74, EffectBlockId::Chorus, "273;64;64;64;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", true, "", kNoChorus},
        {62, EffectBlockId::Chorus, "58;64;64;64", false, "The saved settings for the Chorus Fx are invalid!", ""},
        {62, EffectBlockId::Chorus, "58;64;64;64;", false, "The saved settings for the Chorus Fx are invalid!", ""},
        {54, EffectBlockId::Chorus, "58;200;x;0;6,54,77,106,0,28,64,46,64,0,46,64,10,0,0", false,
         "Parameter number not valid!", "43104C0201204100F7"},
        {54, EffectBlockId::Reverb, "283;64;64;18,10,8,13,49,0,0,0,0,0,0,4,50,8,64,0", false, "DSP not valid!", ""},
        {54, EffectBlockId::Reverb, "281;64;64;18,10,8,13,49,0,0,0,0,0,0,4,50,8,64,0", false, "DSP not valid!", ""},
        {62, EffectBlockId::Reverb, "285;64;64;18,10,8,13,49,0,0,0,0,0,0,4,50,8,64,0", false, "DSP not valid!", ""},
        {54, EffectBlockId::Reverb, "282;x;;1,2", true, "", kNoReverb},
        {62, EffectBlockId::Reverb, "284;200;64;garbage", true, "", kNoReverb},
        {74, EffectBlockId::Reverb, "292;64;64;;", true, "", kNoReverb},
        {74, EffectBlockId::Reverb, "0;64;64;", false, "The saved settings for the Reverb Fx are invalid!", ""},
        {74, EffectBlockId::Reverb, "x;64;64;18,10,8,13,49,0,0,0,0,0,0,4,50,8,64,0", false, "DSP not valid!", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(k.code).arg(QString::fromLatin1(k.stored)).toStdString());
        BlockRig r(k.code);
        auto c = r.make(k.block);
        ASSERT_TRUE(c->hasUserSlot());
        MapStore store;
        store.Values[{c->slotKey(), c->slotValueName()}] = QString::fromLatin1(k.stored);
        const PtrMidiEvent type = k.block == EffectBlockId::Chorus ? r.rec().Chorus.FxType : r.rec().Reverb.FxType;
        const QByteArray before = type->Meta;
        const int dlBefore = type->DLength;
        const BlockSlotResult res = c->ApplySlot(store, true);
        EXPECT_EQ(res.Applied, k.applied);
        EXPECT_EQ(res.Messages, *k.message ? QStringList{QString::fromLatin1(k.message)} : QStringList{});
        if (*k.typeAfter) {
            EXPECT_EQ(type->Meta, hexText(k.typeAfter));
        } else {
            EXPECT_EQ(type->Meta, before);
            EXPECT_EQ(type->DLength, dlBefore);
            EXPECT_FALSE(r.h.doc.SongChanged);
        }
        if (*k.typeAfter && k.typeAfter == kNoReverb) EXPECT_EQ(type->DLength, 9);
    }
    // A chorus "No Effect" slot with pan, return and send away from 64: the
    // Tyros 5 applies the type only, the Tyros 3 and 4 the three values too.
    for (const auto& [code, recalled] : {std::pair{54, true}, std::pair{62, true}, std::pair{74, false}}) {
        SCOPED_TRACE(code);
        BlockRig r(code);
        auto c = r.make(EffectBlockId::Chorus);
        MapStore store;
        store.Values[{c->slotKey(), c->slotValueName()}] = "273;10;20;30;" + zeros;
        ASSERT_TRUE(c->ApplySlot(store, false).Applied);
        EXPECT_EQ(r.rec().Chorus.FxType->Meta, hexText(kNoChorus));
        EXPECT_EQ(c->control(BlockController::kPan).Value, recalled ? 10 : 64);
        EXPECT_EQ(c->control(BlockController::kReturn).Value, recalled ? 20 : 64);
        EXPECT_EQ(c->control(BlockController::kSend).Value, recalled ? 30 : 64);
    }
    // The defaults saved: "Hall 1" after a reset, "Chorus 6" as chosen.
    for (int code : {54, 62, 74}) {
        SCOPED_TRACE(code);
        BlockRig r(code);
        auto reverb = r.make(EffectBlockId::Reverb);
        auto chorus = r.make(EffectBlockId::Chorus);
        MapStore store;
        reverb->ResetSlot();
        ASSERT_TRUE(reverb->SaveSlot(store));
        EXPECT_EQ(store.ReadStr(reverb->slotKey(), "ReverbUserData", QString()), "0;64;64;18,10,8,13,49,0,0,0,0,0,0,4,50,8,64,0");
        chorus->ChooseType(rowNamed(*chorus, "Chorus 6"));
        ASSERT_TRUE(chorus->SaveSlot(store));
        EXPECT_EQ(store.ReadStr(chorus->slotKey(), "ChorusUserData", QString()),
                  "58;64;64;64;6,54,77,106,0,28,64,46,64,0,46,64,10,0,0,0");
        chorus->ChooseNoEffect();
        ASSERT_TRUE(chorus->SaveSlot(store));
        EXPECT_EQ(store.ReadStr(chorus->slotKey(), "ChorusUserData", QString()), "273;64;64;64;" + zeros);
    }
}
