// The Motif open sync with the real voice tables and editors: hand-built
// songs for the XF, XS and ES opened as the program opens them, then what the
// parts' insertion editors, their marks and the master effect show.
#include "app/MotifSyncSteps.h"

#include "app/AppContext.h"

#include "app/SongIO.h"
#include "core/ShippedData.h"
#include "effects/BlockController.h"
#include "effects/MasterEqController.h"
#include "sounds/DataPaths.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vlx;
using testutil::hexText;

namespace motif_sync_steps_test {

namespace {

constexpr int kES = 26, kXF = 69, kXS = 51;

struct Opened {
    QTemporaryDir dir;
    effecttest::MapSlotStore store;
    HeadlessSong h;
    // `sysex`: messages (without F0) at tick 0; `events`: channel messages at tick 0.
    Opened(int code, const std::vector<const char*>& sysex, const std::vector<std::vector<uint8_t>>& events,
           SettingsValues s = defaults())
        : h(code, s)
    {
        h.SlotStore = &store;
        QByteArray t1;
        for (const auto& e : events) {
            t1 += testutil::vlq(0);
            for (uint8_t b : e) t1.append(char(b));
        }
        for (const char* m : sysex) t1 += testutil::sysex(0, hexText(m));
        t1 += testutil::ev(10, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440);
        path = effecttest::writeOneTrackSong(dir, t1);
    }
    static SettingsValues defaults()
    {
        SettingsValues s;
        s.MotifDSPsEnabled = true;
        return s;
    }
    bool open() { return h.open(path); }
    BlockController& insertion(int part, int slot)
    {
        BlockController* c = h.EffectRecords.blockController(h.doc, h.Main.InstrumValue, EffectBlockId::Insertion, 2 * part + slot);
        EXPECT_NE(c, nullptr);
        return *c;
    }
    QString path;
};

// A slot store holding block `block` of model `code` on its type 1.
effecttest::MapSlotStore storedTypeOne(int code, EffectBlockId block)
{
    Opened seed(code, {}, {});
    EXPECT_TRUE(seed.open()) << seed.h.Loaded.Message.toStdString();
    BlockController* s = seed.h.EffectRecords.blockController(seed.h.doc, code, block);
    EXPECT_NE(s, nullptr);
    if (s) {
        s->ChooseType(1);
        EXPECT_TRUE(s->SaveSlot(seed.store));
    }
    return seed.store;
}

}  // namespace

// The parts take their voices' insertions: the editors show the voice's type
// with the song's events off, the marks name the effects, and a song's own
// type is marked as the song's.
TEST(MotifSyncSteps, PartsShowTheirVoicesInsertions)
{
    for (int code : {kXF, kXS}) {
        SCOPED_TRACE(code);
        // Parts 1 and 2 play "Full Concert Grand" (63/0/0).
        Opened o(code, {},
                 {{0xB0, 0, 63}, {0xB0, 32, 0}, {0xC0, 0}, {0xB1, 0, 63}, {0xB1, 32, 0}, {0xC1, 0}});
        ASSERT_TRUE(o.open()) << o.h.Loaded.Message.toStdString();
        const EffectSyncResult& r = o.h.EffectButtons;
        ASSERT_TRUE(r.MotifPartsRan);
        const struct {
            int part;
            const char *a, *b, *connection;
        } cases[] = {
            {0, "VCM EQ 501", "Damper Resonance", "->"},
            {1, "VCM EQ 501", "Damper Resonance", "->"},
            {2, "Thru", "Thru", "->"},   // no program
        };
        for (const auto& k : cases) {
            SCOPED_TRACE(k.part);
            EXPECT_EQ(r.MotifParts[size_t(k.part)].TagA, QLatin1String(k.a));
            EXPECT_EQ(r.MotifParts[size_t(k.part)].TagB, QLatin1String(k.b));
            EXPECT_EQ(r.MotifParts[size_t(k.part)].Connection, QLatin1String(k.connection));
            EXPECT_EQ(o.insertion(k.part, 0).rowName(), QLatin1String(k.a));
            EXPECT_EQ(o.insertion(k.part, 1).rowName(), QLatin1String(k.b));
        }
        // Part 1's A type event holds the voice's "VCM EQ 501" (0D 00), off; its B "Damper Resonance" (0D 30).
        MotifInsertState* rack = o.h.EffectRecords.motifRack(EffectDescriptor(code)->Row->Id);
        ASSERT_NE(rack, nullptr);
        const TypMidiEvent* a = rack->Inserts[0].DSPData.FxType;
        const TypMidiEvent* b = rack->Inserts[1].DSPData.FxType;
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->Meta.mid(7, 2), hexText("0D00"));
        EXPECT_EQ(b->Meta.mid(7, 2), hexText("0D30"));
        EXPECT_FALSE(TemplateOn(a));
        EXPECT_FALSE(TemplateOn(b));
        // Part 2's song sets its A to "Damper Resonance" (0D 30) as the import
        // leaves it, on; with the parts' insertion switches on the marks tell
        // the voice's from the song's.
        TypMidiEvent* own = rack->Inserts[2].DSPData.FxType;
        own->Meta[7] = char(0x0D);
        own->Meta[8] = char(0x30);
        own->DLength = int32_t(own->Meta.size());
        const QByteArray ownBytes = own->Meta;
        MotifSyncSteps steps(o.h.EffectRecords, o.h.doc, code, false, shippedDataDir(), userDataDir());
        MotifSyncHooks hooks = steps.hooks();
        std::array<bool, 16> on{};
        on.fill(true);
        hooks.InsertSwitches = &on;
        const EffectSyncResult again =
            SyncSongEffects(o.h.doc, o.h.EffectRecords, code, o.h.Settings, &o.store, nullptr, nullptr, hooks);
        EXPECT_EQ(again.MotifParts[0].ColourA, kMotifMarkVoice);
        EXPECT_EQ(again.MotifParts[0].ColourB, kMotifMarkVoice);
        EXPECT_EQ(again.MotifParts[1].ColourA, kMotifMarkChanged);
        EXPECT_EQ(again.MotifParts[1].TagA, QStringLiteral("Damper Resonance"));
        EXPECT_EQ(o.insertion(1, 0).rowName(), QStringLiteral("Damper Resonance"));
        EXPECT_EQ(own->Meta, ownBytes);
        EXPECT_TRUE(TemplateOn(own));
        EXPECT_EQ(again.MotifParts[1].ColourB, kMotifMarkVoice);
        EXPECT_EQ(again.MotifParts[0].ConnectionColour, kMotifMarkVoice);
    }
}

// A song insertion type the table lacks: the editor keeps what the open's
// reset left in it, "Thru", and the part's mark names that, also after a song
// whose part showed another effect in the same editor.
TEST(MotifSyncSteps, AnUnknownInsertionTypeIsMarkedAsTheThruItsEditorShows)
{
    for (int code : {kXF, kXS}) {
        SCOPED_TRACE(code);
        const char* model = code == kXF ? "12" : "03";
        const QByteArray select = QByteArray("43107F") + model + "0D000000F7";
        const QByteArray unknown = QByteArray("43107F") + model + "4003000020F7";   // type 0/32: no row
        // Part 1 plays "Full Concert Grand" (63/0/0): its voice brings "VCM EQ 501".
        Opened o(code, {}, {{0xB0, 0, 63}, {0xB0, 32, 0}, {0xC0, 0}});
        ASSERT_TRUE(o.open()) << o.h.Loaded.Message.toStdString();
        ASSERT_EQ(o.h.EffectButtons.MotifParts[0].TagA, QStringLiteral("VCM EQ 501"));
        QByteArray t1;
        for (const std::vector<uint8_t>& e : std::vector<std::vector<uint8_t>>{{0xB0, 0, 63}, {0xB0, 32, 0}, {0xC0, 0}}) {
            t1 += testutil::vlq(0);
            for (uint8_t b : e) t1.append(char(b));
        }
        t1 += testutil::sysex(0, hexText(select.constData())) + testutil::sysex(0, hexText(unknown.constData()));
        t1 += testutil::ev(10, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440);
        const QString second = effecttest::writeOneTrackSong(o.dir, t1, QStringLiteral("unknown.mid"));
        ASSERT_TRUE(o.h.open(second)) << o.h.Loaded.Message.toStdString();
        const MotifPartMarks& m = o.h.EffectButtons.MotifParts[0];
        EXPECT_EQ(m.TagA, QStringLiteral("Thru"));
        EXPECT_EQ(m.TagB, QStringLiteral("Damper Resonance"));
        // The editor itself shows the reset's "Thru" without rows, not the
        // first song's effect.
        BlockController* editor = o.h.EffectRecords.blockController(o.h.doc, code, EffectBlockId::Insertion, 0);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->typeText(), QStringLiteral("Thru"));
        EXPECT_EQ(editor->shownRows(), 0);
    }
}

// The master effect button after the open: the default untouched, a known
// type shown, a type the table lacks shown as the multi-band compressor,
// switched off, its events kept; a stored user slot on an untouched block.
TEST(MotifSyncSteps, MasterEffectShownAndItsSlot)
{
    const struct {
        int code;
        const char* msg;   // the song's master effect message (null: none)
        bool autoSlot;
        bool on;
        const char* tag;
        bool slotApplied;
    } cases[] = {
        {kXF, nullptr, false, false, "Multi Band Compressor", false},
        {kXF, "43107F123611000B00F7", false, true, "Lo-Fi", false},
        {kXF, "43107F123611007F7FF7", false, false, "Multi Band Compressor", false},
        {kXS, "43107F033611007F7FF7", false, false, "Multi Band Compressor", false},
        {kES, "43107F003611007F7FF7", false, false, "MultiBand Compressor", false},
        {kES, "43107F00361100024 8F7", false, false, "Control Delay Stereo", false},
        {kXF, nullptr, true, true, "Lo-Fi", true},
        {kXF, "43107F123611000B00F7", true, true, "Lo-Fi", false},   // the song's own: no slot
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.code) + " " + (k.msg ? k.msg : "none") + (k.autoSlot ? " slot" : ""));
        SettingsValues s = Opened::defaults();
        s.MotifAutoMasterFX = k.autoSlot;
        std::vector<const char*> msgs;
        if (k.msg) msgs.push_back(k.msg);
        Opened o(k.code, msgs, {}, s);
        o.store.WriteStr(k.code == kXF ? QStringLiteral("Yamaha Motif XF") : QStringLiteral("Yamaha Motif-Rack XS"),
                         QStringLiteral("MasterFXUserData"), QStringLiteral("4;0;2;2,100,5,57,1,120,0,1,0,127,0,0,0,0,1,0"));
        ASSERT_TRUE(o.open()) << o.h.Loaded.Message.toStdString();
        const EffectSyncButton* b = o.h.EffectButtons.find(QStringLiteral("master-effect"));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->On, k.on);
        EXPECT_EQ(b->Tag, QLatin1String(k.tag));
        EXPECT_EQ(b->SlotApplied, k.slotApplied);
        BlockController* c = o.h.EffectRecords.blockController(o.h.doc, k.code, EffectBlockId::MasterEffect);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->rowName(), QLatin1String(k.tag));
        if (!k.slotApplied) EXPECT_EQ(c->control(17).Value, k.on ? c->control(17).Value : 0);
        // The song's message is kept as it came, on.
        const TypMidiEvent* type = o.h.EffectRecords.of(EffectDescriptor(k.code)->Row->Id).Motif.MasterFX.FxType;
        ASSERT_NE(type, nullptr);
        if (k.msg) {
            EXPECT_EQ(type->Meta, hexText(k.msg));
            EXPECT_TRUE(TemplateOn(type));
        }
    }
}

// A song whose master effect type the table lacks, with its switch message
// on: the window shows the multi-band compressor switched off, and the song
// keeps the switch off with it (its type message as it came), also where the
// switch already stood at off from the song before.
TEST(MotifSyncSteps, AnUnknownMasterEffectTypeSwitchesTheSwitchOff)
{
    const struct {
        int code;
        const char* type;     // a type the table lacks
        const char* on;       // the switch message, on
        const char* off;      // the same switch message holding off
    } models[] = {
        {kES, "43107F003611007F7FF7", "43107F0036112201F7", "43107F0036112200F7"},
        {kXF, "43107F123611007F7FF7", "43107F1236112301F7", "43107F1236112300F7"},
        {kXS, "43107F033611007F7FF7", "43107F0336112301F7", "43107F0336112300F7"},
    };
    for (const auto& m : models) {
        for (const bool afterSwitchOff : {false, true}) {
            SCOPED_TRACE(::testing::Message() << m.code << (afterSwitchOff ? " after a song with the switch off" : ""));
            Opened o(m.code, {m.type, m.on}, {});
            if (afterSwitchOff) {
                // The song before leaves the editor's switch at off.
                Opened first(m.code, {m.off}, {});
                ASSERT_TRUE(o.h.open(first.path)) << o.h.Loaded.Message.toStdString();
                BlockController* c = o.h.EffectRecords.blockController(o.h.doc, m.code, EffectBlockId::MasterEffect);
                ASSERT_NE(c, nullptr);
                ASSERT_EQ(c->control(17).Value, 0);
            }
            ASSERT_TRUE(o.open()) << o.h.Loaded.Message.toStdString();
            BlockController* c = o.h.EffectRecords.blockController(o.h.doc, m.code, EffectBlockId::MasterEffect);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->control(17).Value, 0);
            EXPECT_EQ(c->control(17).Text, QStringLiteral("off"));
            const TMotifMasterFX& fx = o.h.EffectRecords.of(EffectDescriptor(m.code)->Row->Id).Motif.MasterFX;
            ASSERT_NE(fx.FxOnOff, nullptr);
            EXPECT_EQ(fx.FxOnOff->DLength, 0);
            EXPECT_EQ(fx.FxOnOff->Meta, hexText(m.off));
            ASSERT_NE(fx.FxType, nullptr);
            EXPECT_EQ(fx.FxType->Meta, hexText(m.type));
            EXPECT_TRUE(TemplateOn(fx.FxType));
            const EffectSyncButton* b = o.h.EffectButtons.find(QStringLiteral("master-effect"));
            ASSERT_NE(b, nullptr);
            EXPECT_FALSE(b->On);
            QByteArray bytes;
            ASSERT_EQ(o.h.encode(1, o.path, bytes).status, SaveResult::Saved);
            EXPECT_FALSE(bytes.contains(hexText(m.on))) << "the switch message is saved on";
            EXPECT_TRUE(bytes.contains(hexText(m.type)));
        }
    }
}

// The switch an unknown master effect type puts off goes to the keyboard as
// that edit does when the output is live; a known type is only shown.
TEST(MotifSyncSteps, AnUnknownMasterEffectTypeSendsItsSwitchOff)
{
    const struct {
        int code;
        const char* type;   // the song's type message
        const char* on;     // its switch message, on
        std::vector<const char*> sent;
    } cases[] = {
        {kES, "43107F003611007F7FF7", "43107F0036112201F7", {"43107F0036112200F7"}},
        {kXF, "43107F123611007F7FF7", "43107F1236112301F7", {"43107F1236112300F7"}},
        {kXS, "43107F033611007F7FF7", "43107F0336112301F7", {"43107F0336112300F7"}},
        {kXF, "43107F123611000B00F7", "43107F1236112301F7", {}},   // Lo-Fi, known
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.code << " " << k.type);
        Opened o(k.code, {k.type, k.on}, {});
        // A song before makes the editor, and a live output is given to it.
        Opened first(k.code, {}, {});
        ASSERT_TRUE(o.h.open(first.path)) << o.h.Loaded.Message.toStdString();
        BlockController* c = o.h.EffectRecords.blockController(o.h.doc, k.code, EffectBlockId::MasterEffect);
        ASSERT_NE(c, nullptr);
        effecttest::SentSysex out;
        const ScopedEffectOutput live(c->edit(), &out);
        ASSERT_TRUE(o.open()) << o.h.Loaded.Message.toStdString();
        std::vector<QByteArray> want;
        for (const char* m : k.sent) want.push_back(hexText(m));
        EXPECT_EQ(out.Sent, want);
    }
}

// A stored master effect slot that holds the block's own defaults lights the
// button of the untouched block it is applied to.
TEST(MotifSyncSteps, AMasterEffectSlotOfTheDefaultsLightsItsButton)
{
    for (const int code : {kES, kXF, kXS}) {
        SCOPED_TRACE(code);
        Opened seed(code, {}, {});
        ASSERT_TRUE(seed.open()) << seed.h.Loaded.Message.toStdString();
        BlockController* c = seed.h.EffectRecords.blockController(seed.h.doc, code, EffectBlockId::MasterEffect);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->SaveSlot(seed.store));
        SettingsValues s = Opened::defaults();
        s.MotifAutoMasterFX = true;
        Opened o(code, {}, {}, s);
        o.store = seed.store;
        ASSERT_TRUE(o.open()) << o.h.Loaded.Message.toStdString();
        const EffectSyncButton* b = o.h.EffectButtons.find(QStringLiteral("master-effect"));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->SlotApplied);
        EXPECT_TRUE(b->On);
    }
}

// A stored master effect slot whose parameter list lacks a value: the
// editor step takes its type and switch into the untouched block (the
// events stay so), yet counts the slot as refused and the block as the song
// left it: the button off, naming the type the editor shows. The open gives
// the same button.
TEST(MotifSyncSteps, AMasterEffectSlotRefusedForItsParameterCountLeavesTheButtonOff)
{
    for (const int code : {kES, kXF, kXS}) {
        SCOPED_TRACE(code);
        // Type 1 with the switch on, saved as the editor saves it; then its last value cut off.
        Opened seed(code, {}, {});
        ASSERT_TRUE(seed.open()) << seed.h.Loaded.Message.toStdString();
        BlockController* s = seed.h.EffectRecords.blockController(seed.h.doc, code, EffectBlockId::MasterEffect);
        ASSERT_NE(s, nullptr);
        s->ChooseType(1);
        s->SetValue(17, 1);
        const QString typeName = s->rowName();
        ASSERT_TRUE(s->SaveSlot(seed.store));
        QString slot = seed.store.ReadStr(s->slotKey(), s->slotValueName(), QString());
        ASSERT_EQ(slot.count(u','), 15) << slot.toStdString();
        slot.truncate(slot.lastIndexOf(u','));
        seed.store.WriteStr(s->slotKey(), s->slotValueName(), slot);

        // The step itself, as the open runs it on an untouched block.
        {
            Opened o(code, {}, {});
            o.store = seed.store;
            ASSERT_TRUE(o.open()) << o.h.Loaded.Message.toStdString();
            MotifSyncSteps steps(o.h.EffectRecords, o.h.doc, code, false, shippedDataDir(), userDataDir());
            const MotifMasterEffectShown shown = steps.MasterEffect.Load(true, &o.store);
            EXPECT_FALSE(shown.SlotApplied);
            EXPECT_FALSE(shown.On);
            EXPECT_EQ(shown.Tag, typeName);
            // Type and switch went in as the slot's recall wrote them.
            const TMotifMasterFX& fx = o.h.EffectRecords.of(EffectDescriptor(code)->Row->Id).Motif.MasterFX;
            EXPECT_TRUE(TemplateOn(fx.FxType));
            EXPECT_TRUE(TemplateOn(fx.FxOnOff));
            BlockController* c = o.h.EffectRecords.blockController(o.h.doc, code, EffectBlockId::MasterEffect);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->row(), 1);
            EXPECT_EQ(c->control(17).Value, 1);
        }
        // The open with the "User Fx" switch on.
        SettingsValues set = Opened::defaults();
        set.MotifAutoMasterFX = true;
        Opened o(code, {}, {}, set);
        o.store = seed.store;
        ASSERT_TRUE(o.open()) << o.h.Loaded.Message.toStdString();
        const EffectSyncButton* b = o.h.EffectButtons.find(QStringLiteral("master-effect"));
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->SlotApplied);
        EXPECT_FALSE(b->On);
        EXPECT_EQ(b->Tag, typeName);
        EXPECT_TRUE(o.h.doc.SongChanged);
    }
}

// A stored slot that opening applies to an untouched chorus, reverb or
// master effect is the user's own recall: with the output live its type
// goes to the keyboard first, then the values it sets, as the window's
// "set User Fx" sends them; without a slot nothing goes out.
TEST(MotifSyncSteps, AStoredSlotTakenOnOpeningGoesOutLive)
{
    const struct {
        int code;
        EffectBlockId block;
        const char* firstSent;   // row 1 of the block's table
    } cases[] = {
        {kES, EffectBlockId::Chorus, "43107F003602000101F7"},
        {kES, EffectBlockId::Reverb, "43107F003601000101F7"},
        {kES, EffectBlockId::MasterEffect, "43107F003611000D00F7"},
        {kXF, EffectBlockId::Chorus, "43107F123602000112F7"},
        {kXF, EffectBlockId::Reverb, "43107F123601000101F7"},
        {kXF, EffectBlockId::MasterEffect, "43107F123611000730F7"},
        {kXS, EffectBlockId::Chorus, "43107F033602000112F7"},
        {kXS, EffectBlockId::Reverb, "43107F033601000101F7"},
        {kXS, EffectBlockId::MasterEffect, "43107F033611000730F7"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.code << " " << EffectBlockName(k.block).toStdString());
        const effecttest::MapSlotStore slot = storedTypeOne(k.code, k.block);
        for (const bool stored : {false, true}) {
            SCOPED_TRACE(stored ? "slot stored" : "no slot");
            SettingsValues set = Opened::defaults();
            set.MotifAutoChorus = set.MotifAutoReverb = set.MotifAutoMasterFX = true;
            Opened o(k.code, {}, {}, set);
            // The seed stored this block's slot only.
            if (stored) o.store = slot;
            // A song before makes the editor, and a live output is given to it.
            Opened first(k.code, {}, {});
            ASSERT_TRUE(o.h.open(first.path)) << o.h.Loaded.Message.toStdString();
            BlockController* c = o.h.EffectRecords.blockController(o.h.doc, k.code, k.block);
            ASSERT_NE(c, nullptr);
            effecttest::SentSysex out;
            const ScopedEffectOutput live(c->edit(), &out);
            ASSERT_TRUE(o.open()) << o.h.Loaded.Message.toStdString();
            // An edit of the user's: the song counts as changed.
            EXPECT_EQ(o.h.doc.SongChanged, stored);
            if (!stored) {
                EXPECT_TRUE(out.Sent.empty());
                continue;
            }
            ASSERT_FALSE(out.Sent.empty());
            EXPECT_EQ(out.Sent.front(), hexText(k.firstSent));
            EXPECT_EQ(c->row(), 1);
        }
    }
}

// The master effect's button after opening follows whether the song set the
// block: a switch message at off, the default type's own message and a
// parameter of a row the type does not use leave it untouched (button off,
// and a stored slot taken); the switch on or a used parameter set it.
TEST(MotifSyncSteps, TheMasterEffectButtonFollowsWhatTheSongSets)
{
    const struct {
        const char* name;
        int code;
        const char* message;   // after F0
        bool set;              // the song sets the block
    } cases[] = {
        {"XF switch off", kXF, "43107F1236112300F7", false},
        {"XS switch off", kXS, "43107F0336112300F7", false},
        {"ES switch off", kES, "43107F0036112200F7", false},
        {"XF switch on", kXF, "43107F1236112301F7", true},
        {"XF default type", kXF, "43107F123611000820F7", false},
        {"XF unused row 16", kXF, "43107F123611210005F7", false},
        {"ES unused row 16", kES, "43107F003611200005F7", false},
        {"XF row 1", kXF, "43107F123611030010F7", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const effecttest::MapSlotStore slot = storedTypeOne(k.code, EffectBlockId::MasterEffect);
        for (const bool stored : {false, true}) {
            SCOPED_TRACE(stored ? "slot stored" : "no slot");
            SettingsValues set = Opened::defaults();
            set.MotifAutoMasterFX = true;
            Opened o(k.code, {k.message}, {}, set);
            if (stored) o.store = slot;
            ASSERT_TRUE(o.open()) << o.h.Loaded.Message.toStdString();
            const EffectSyncButton* b = o.h.EffectButtons.find(QStringLiteral("master-effect"));
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->SlotApplied, stored && !k.set);
            EXPECT_EQ(b->On, k.set || stored);
        }
    }
}

// Opening a song with master EQ messages as the program opens it sets each
// value as an edit: the editor shows the values, the one past its slider's
// range (frequency 1 at 100, 4..40) is written back as 40, every event is on
// and the song is marked changed.
TEST(MotifSyncSteps, OpeningASongWithMasterEqSetsItsValuesAsEdits)
{
    const struct {
        int code;
        std::vector<const char*> msgs;   // gain 1 at 70, frequency 1 at 100 (past 4..40), shape 5 peak
        const char* frequencySaved;
    } cases[] = {
        {kES, {"43107F0036100046F7", "43107F0036100164F7", "43107F0036101301F7"}, "43107F0036100128F7"},
        {kXF, {"43107F1236100046F7", "43107F1236100164F7", "43107F1236101301F7"}, "43107F1236100128F7"},
        {kXS, {"43107F0336100046F7", "43107F0336100164F7", "43107F0336101301F7"}, "43107F0336100128F7"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        QTemporaryDir dir;
        AppContext ctx(dir.path() + "/config/store.ini");
        BuildActiveRoutes(ctx);
        ASSERT_FALSE(ctx.MidiRouting.empty());
        ctx.MidiRouting[0].InstrumValue = uint8_t(k.code);
        ctx.settings.AutoSysex = true;
        ctx.settings.MotifDSPsEnabled = true;
        ctx.settings.MotifMasterEQFX = true;
        QByteArray t1;
        for (const char* m : k.msgs) t1 += testutil::sysex(0, hexText(m));
        t1 += testutil::ev(10, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440);
        ASSERT_TRUE(OpenSongInContext(ctx, effecttest::writeOneTrackSong(dir, t1), false, {}).Loaded);
        EXPECT_TRUE(ctx.SongChanged);
        EXPECT_TRUE(ctx.AutoBackupChanged);
        const EffectModelDescriptor* d = EffectDescriptor(k.code);
        ModelEffectRecords& rec = ctx.effects.of(d->Row->Id);
        for (size_t i = 0; i < k.msgs.size(); ++i) {
            const TypMidiEvent* e = rec.Motif.MasterEQ.Parameter[i == 2 ? 16 : i];
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->Meta, hexText(i == 1 ? k.frequencySaved : k.msgs[i])) << i;
            EXPECT_EQ(e->DLength, 9) << i;
        }
        const MasterEqController& c = rec.masterEqController(ctx.doc, *d);
        EXPECT_EQ(c.slider(1).Text, QStringLiteral("+6dB"));
        EXPECT_EQ(c.slider(2).Value, 40);
        EXPECT_EQ(c.slider(17).Text, QStringLiteral("peak"));
        const EffectSyncButton* b = ctx.EffectButtons.find(QStringLiteral("master-eq"));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->On);
    }
}

}  // namespace motif_sync_steps_test
