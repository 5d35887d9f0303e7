// The effect sync of a freshly opened song: hand-built songs with effect
// messages for each XG model, opened as the program opens them; the block
// buttons, tags, rows, parts and values it shows, and what it switched off.
#include "effects/EffectSync.h"
#include "effects/MasterEqController.h"
#include "effects/VocalHarmonyController.h"

#include "app/SongIO.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace vlx;
using testutil::hexText;

namespace {

// A song of one track: the messages (hex, after F0, with F7) at tick 0,
// then a note on every channel.
QString syncSongPath(const QTemporaryDir& dir, const std::vector<const char*>& msgs, const char* name = "sync.mid")
{
    QByteArray t1;
    for (const char* m : msgs) t1 += testutil::sysex(0, hexText(m));
    for (int ch = 0; ch < 16; ++ch) t1 += testutil::ev(10, {0x90 | ch, 60, 100});
    t1 += testutil::ev(480, {0x80, 60, 0});
    for (int ch = 1; ch < 16; ++ch) t1 += testutil::ev(0, {0x80 | ch, 60, 0});
    t1 += testutil::eot(1440);
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testutil::header(0, 1, 480) + testutil::chunk(t1));
    return path;
}

struct SyncRig {
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d;
    SyncRig(int code, const std::vector<const char*>& msgs, SettingsValues s = {}) : h(code, s), d(EffectDescriptor(code))
    {
        EXPECT_NE(d, nullptr) << code;
        EXPECT_TRUE(h.open(syncSongPath(dir, msgs))) << h.Loaded.Message.toStdString();
    }
    const EffectSyncButton& button(const char* id) const
    {
        static const EffectSyncButton none;
        const EffectSyncButton* b = h.EffectButtons.find(QLatin1String(id));
        EXPECT_NE(b, nullptr) << id;
        return b ? *b : none;
    }
    ModelEffectRecords& rec() { return h.EffectRecords.of(d->Row->Id); }
    PtrMidiEvent event(EffectRecordKind k, int dsp, EffectRole role, int n = 0)
    {
        PtrMidiEvent* slot = RecordSlot(rec(), k, dsp, role, n);
        return slot ? *slot : nullptr;
    }
};

struct ModelCase {
    int code;
    const char* model;
    const char* firstInsertion;   // its button id
    const char* insHead;          // the first insertion block's address: 03 nn
    const char* thru;             // "Thru" or "Through"
    bool micOnFirst;              // part 64 on the first insertion block reads "Mic"
};
const ModelCase kModels[] = {
    {41, "PSR-S900", "insertion2", "0300", "Thru", true},  {80, "PSR-S970", "insertion2", "0300", "Through", false},
    {97, "PSR-SX900", "insertion1", "0300", "Through", true}, {9, "Tyros 1", "insertion2", "0300", "Thru", false},
    {54, "Tyros 3", "insertion2", "0300", "Thru", false},   {74, "Tyros 5", "insertion2", "0300", "Through", false},
};

}  // namespace

// The cases every model shares, on hand-built songs.
TEST(EffectSync, ModelCaseTable)
{
    for (const ModelCase& m : kModels) {
        SCOPED_TRACE(m.model);
        {
            // No effect messages: every block off with its default.
            SyncRig r(m.code, {});
            ASSERT_TRUE(r.h.EffectButtons.Ran);
            EXPECT_FALSE(r.button("chorus").On);
            EXPECT_EQ(r.button("chorus").Tag, "Chorus 6");
            EXPECT_FALSE(r.button("variation").On);
            EXPECT_EQ(r.button("variation").Tag, "Delay LCR2\rOff");
            EXPECT_FALSE(r.button(m.firstInsertion).On);
            EXPECT_EQ(r.button(m.firstInsertion).Tag, QString::fromLatin1(m.thru) + "\rOff");
            EXPECT_FALSE(r.button("reverb").On);
            EXPECT_EQ(r.button("reverb").Tag, "Hall 1");
        }
        {
            // The chorus return alone switches the chorus on; an unknown
            // reverb type falls back to "Hall 1", off, its event off.
            SyncRig r(m.code, {"43104C02012C50F7", "43104C0201007E7EF7"});
            EXPECT_TRUE(r.button("chorus").On);
            EXPECT_EQ(r.button("chorus").Tag, "Chorus 6");
            EXPECT_TRUE(r.button("chorus").Values.contains("Return = 80"));
            EXPECT_FALSE(r.button("reverb").On);
            EXPECT_EQ(r.button("reverb").Tag, "Hall 1");
            EXPECT_EQ(r.event(EffectRecordKind::Reverb, 0, EffectRole::FxType)->DLength, 0);
        }
        {
            // An unknown variation connected as a system effect: the default
            // row with the part "System", its type event kept as it came.
            SyncRig r(m.code, {"43104C0201407E7EF7", "43104C02015A01F7"});
            EXPECT_TRUE(r.button("variation").On);
            EXPECT_EQ(r.button("variation").Tag, "Delay LCR2\rSystem");
            const PtrMidiEvent t = r.event(EffectRecordKind::Variation, 0, EffectRole::FxType);
            EXPECT_GT(t->DLength, 0);
            EXPECT_EQ(TemplateByte(t, 6), 0x7E);
        }
        {
            // An unknown variation otherwise: off, the part event kept.
            SyncRig r(m.code, {"43104C0201407E7EF7", "43104C02015B03F7", "43104C02015680F7"});
            EXPECT_FALSE(r.button("variation").On);
            EXPECT_EQ(r.button("variation").Tag, "Delay LCR2\rOff");
            EXPECT_EQ(r.event(EffectRecordKind::Variation, 0, EffectRole::FxType)->DLength, 0);
            EXPECT_EQ(r.event(EffectRecordKind::Variation, 0, EffectRole::VariationReturn)->DLength, 0);
            EXPECT_GT(r.event(EffectRecordKind::Variation, 0, EffectRole::PartNumber)->DLength, 0);
        }
        {
            // The first insertion block: part 64 reads "Mic" only where the
            // model's part menu has it, else "Off"; in use either way. A
            // part 127 that is on reads "Off" and is in use too.
            const QByteArray part64 = QByteArray("43104C") + m.insHead + "0C40F7";
            SyncRig r(m.code, {part64.constData(), "43104C02015B7FF7"});
            const EffectSyncButton& b = r.button(m.firstInsertion);
            EXPECT_TRUE(b.On);
            EXPECT_EQ(b.Part, m.micOnFirst ? "Mic" : "Off");
            EXPECT_TRUE(r.button("variation").On);
            EXPECT_EQ(r.button("variation").Part, "Off");
        }
        {
            // An insertion depth alone leaves the block off; its slider shows it from the centre (32: -32).
            const QByteArray mw = QByteArray("43104C") + m.insHead + "0D20F7";
            SyncRig r(m.code, {mw.constData()});
            EXPECT_FALSE(r.button(m.firstInsertion).On);
            EXPECT_TRUE(r.button(m.firstInsertion).Values.contains("MW = -32"));
        }
    }
}

// A known type's values: a parameter at its default still counts; the
// two-byte readings of the variation and of two-byte insertion types; a
// one-byte message in a two-byte slot; an unused parameter goes off.
TEST(EffectSync, ValuesAndTwoByteReadings)
{
    {
        // Chorus 1 (41 01) with parameter 1 at the type's default, reverb Hall 2.
        SyncRig probe(80, {});
        BlockController c(probe.h.doc, probe.rec(), *probe.d, EffectBlockId::Chorus, nullptr, false);
        const int row = c.rowOfType(0x41, 0x01);
        ASSERT_GE(row, 0);
        const int def = c.view()->row(row)->Params[0].Default;
        const QByteArray p1 = QByteArray("43104C020122") + QByteArray::number(def, 16).rightJustified(2, '0') + "F7";
        SyncRig r(80, {"43104C0201204101F7", p1.constData(), "43104C0201000101F7"});
        EXPECT_TRUE(r.button("chorus").On);
        EXPECT_EQ(r.button("chorus").Row, c.view()->row(row)->Name);
        EXPECT_GT(r.event(EffectRecordKind::Chorus, 0, EffectRole::Parameter, 1)->DLength, 0);
        EXPECT_TRUE(r.button("reverb").On);
        EXPECT_NE(r.button("reverb").Tag, "Hall 1");
    }
    {
        // Variation parameter 3 as 01 10 is 144; an insertion "Delay LCR2"
        // (two-byte) parameter 1 as 01 00 is 128, a "Hall 1" one as 01 00 is 1;
        // a one-byte message in the two-byte slot reads as its byte.
        SyncRig r(74, {"43104C0201400500F7", "43104C0201460110F7", "43104C0300000500F7", "43104C0300300100F7",
                       "43104C0301000100F7", "43104C0301020100F7", "43104C03000B05F7"});
        BlockController var(r.h.doc, r.rec(), *r.d, EffectBlockId::Variation, nullptr, false);
        ASSERT_TRUE(var.LoadFromTrack());
        EXPECT_EQ(var.control(3).Value, std::min(144, var.control(3).Max));  // the slider clamps
        BlockController ins2(r.h.doc, r.rec(), *r.d, EffectBlockId::Insertion, 2, nullptr, false);
        ASSERT_TRUE(ins2.LoadFromTrack());
        EXPECT_EQ(ins2.control(1).Value, std::min(128, ins2.control(1).Max));
        BlockController ins3(r.h.doc, r.rec(), *r.d, EffectBlockId::Insertion, 3, nullptr, false);
        ASSERT_TRUE(ins3.LoadFromTrack());
        EXPECT_EQ(ins3.control(1).Value, 1);
        EXPECT_TRUE(r.button("insertion2").On);
        EXPECT_TRUE(r.button("insertion3").On);
    }
    {
        // A one-byte message in the variation's two-byte slot: its byte.
        SyncRig r(97, {"43104C0201400500F7", "43104C02014205F7"});
        BlockController var(r.h.doc, r.rec(), *r.d, EffectBlockId::Variation, nullptr, false);
        ASSERT_TRUE(var.LoadFromTrack());
        EXPECT_EQ(var.control(1).Value, 5);
    }
}

// Opening leaves the song unchanged, and the sync is idempotent: a second
// load shows the same buttons.
TEST(EffectSync, NoSideEffectsAndSecondLoad)
{
    SyncRig r(97, {"43104C0201204101F7", "43104C0201407E7EF7", "43104C02012C50F7"});
    EXPECT_FALSE(r.h.doc.SongChanged);
    const EffectSyncResult first = r.h.EffectButtons;
    const EffectSyncResult again =
        SyncSongEffects(r.h.doc, r.h.EffectRecords, 97, r.h.Settings, nullptr);
    ASSERT_EQ(first.Buttons.size(), again.Buttons.size());
    for (size_t i = 0; i < first.Buttons.size(); ++i) {
        EXPECT_EQ(first.Buttons[i].On, again.Buttons[i].On) << first.Buttons[i].Id.toStdString();
        EXPECT_EQ(first.Buttons[i].Tag, again.Buttons[i].Tag);
    }
}

// With AutoSysex or YamahaDSPsEnabled off every button is off with its
// default tag.
TEST(EffectSync, SettingsOffGiveDefaultTags)
{
    for (int which = 0; which < 2; ++which) {
        SettingsValues s;
        (which == 0 ? s.AutoSysex : s.YamahaDSPsEnabled) = false;
        SyncRig r(54, {"43104C0201204101F7"}, s);
        EXPECT_FALSE(r.h.EffectButtons.Ran);
        QStringList tags;
        for (const EffectSyncButton& b : r.h.EffectButtons.Buttons) {
            EXPECT_FALSE(b.On);
            tags << b.Tag;
        }
        EXPECT_TRUE(tags.contains("Chorus"));
        EXPECT_TRUE(tags.contains("DSP 1"));
        EXPECT_TRUE(tags.contains("DSP 7"));
        EXPECT_TRUE(tags.contains("Reverb"));
    }
}

// The Tyros 3, 4 and 5 microphone move from block 6 into a free block 7.
TEST(EffectSync, TyrosMicrophoneMove)
{
    struct Case {
        const char* what;
        std::vector<const char*> msgs;
        bool moves;
    } cases[] = {
        // Block 6 (address 04) serves the microphone with a known type; block 7 is free.
        {"moves", {"43104C0304000500F7", "43104C03040C40F7", "43104C0304300100F7", "43104C03040D20F7"}, true},
        // Block 7 holds a type of its own: nothing moves.
        {"block 7 busy", {"43104C0304000500F7", "43104C03040C40F7", "43104C0305000100F7"}, false},
        // Block 7 holds an unknown type: it counts as free.
        {"block 7 unknown", {"43104C0304000500F7", "43104C03040C40F7", "43104C0305007E7EF7"}, true},
        // Block 6 serves a channel, not the microphone.
        {"part 3", {"43104C0304000500F7", "43104C03040C03F7"}, false},
        // Block 6's type is unknown: nothing to move.
        {"unknown type", {"43104C0304007E7EF7", "43104C03040C40F7"}, false},
        // "Through" is a type the table knows: the microphone part alone moves.
        {"through", {"43104C03040C40F7"}, true},
    };
    const struct {
        int code;
        const char* thru;
    } models[] = {{54, "Thru"}, {62, "Thru"}, {74, "Through"}};
    for (const auto& m : models)
        for (const Case& k : cases) {
            SCOPED_TRACE(std::to_string(m.code) + " " + k.what);
            SyncRig r(m.code, k.msgs);
            const PtrMidiEvent t6 = r.event(EffectRecordKind::Insertion, 6, EffectRole::FxType);
            const PtrMidiEvent t7 = r.event(EffectRecordKind::Insertion, 7, EffectRole::FxType);
            const PtrMidiEvent p6 = r.event(EffectRecordKind::Insertion, 6, EffectRole::PartNumber);
            const PtrMidiEvent p7 = r.event(EffectRecordKind::Insertion, 7, EffectRole::PartNumber);
            const bool through = k.msgs.size() == 1;
            if (k.moves) {
                EXPECT_EQ(t6->DLength, 0);
                EXPECT_EQ(p6->DLength, 0);
                EXPECT_EQ(t7->Meta, hexText(through ? "43104C0305004000F7" : "43104C0305000500F7"));
                EXPECT_EQ(t7->DLength > 0, !through);
                EXPECT_EQ(p7->Meta, hexText("43104C03050C40F7"));
                EXPECT_GT(p7->DLength, 0);
                if (k.msgs.size() >= 4) {
                    EXPECT_EQ(r.event(EffectRecordKind::Insertion, 7, EffectRole::Parameter, 1)->Meta,
                              hexText("43104C0305300100F7"));
                    // The depths stay with block 6.
                    EXPECT_GT(r.event(EffectRecordKind::Insertion, 6, EffectRole::MWInsertion)->DLength, 0);
                    EXPECT_EQ(r.event(EffectRecordKind::Insertion, 7, EffectRole::MWInsertion)->DLength, 0);
                }
                EXPECT_EQ(r.button("insertion6").Tag, QString::fromLatin1(m.thru) + "\rOff");
                EXPECT_FALSE(r.button("insertion6").On);
                EXPECT_TRUE(r.button("insertion7").On);
                EXPECT_EQ(r.button("insertion7").Part, "Mic");
                if (through) EXPECT_EQ(r.button("insertion7").Tag, QString::fromLatin1(m.thru) + "\rMic");
            } else {
                EXPECT_EQ(TemplateByte(t6, 6) == 0x05 || TemplateByte(t6, 6) == 0x7E, true);
                EXPECT_NE(r.button("insertion7").Part, "Mic");
                // Block 6 keeps its microphone part event, shown as "Off".
                if (TemplateByte(p6, 6) == 0x40) {
                    EXPECT_GT(p6->DLength, 0);
                    EXPECT_EQ(r.button("insertion6").Part, "Off");
                }
            }
        }
}

// What the sync of an opened song writes into the effect track (a master
// EQ's "Flat", a microphone effect moved into its own block) are edits of
// those blocks: each tells its block, none tells the song's tracks as if any
// of them had changed.
TEST(EffectSync, WritesTellTheirBlocksNoTrack)
{
    struct Case {
        const char* what;
        int code;
        std::vector<const char*> msgs;
        bool masterEq;
        std::vector<EffectBlockRef> told;   // among the blocks told
    } cases[] = {
        {"master EQ flat", 80, {}, true, {{80, EffectBlockId::MasterEq}}},
        {"microphone move", 62, {"43104C0304000500F7", "43104C03040C40F7"}, false,
         {{62, EffectBlockId::Insertion, 6}, {62, EffectBlockId::Insertion, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        SettingsValues s;
        s.YamahaMasterEQ = c.masterEq;
        HeadlessSong h(c.code, s);
        // Only what comes after the new song is in place: the sync.
        std::vector<EffectBlockRef> blocks;
        int trackNotices = 0;
        QObject::connect(&h.doc.notifier(), &SongNotifier::songReplaced, [&] {
            blocks.clear();
            trackNotices = 0;
        });
        QObject::connect(&h.doc.notifier(), &SongNotifier::effectsChanged,
                         [&](const EffectBlockRef& b) { blocks.push_back(b); });
        QObject::connect(&h.doc.notifier(), &SongNotifier::tracksChanged, [&](const QList<int>&) { ++trackNotices; });
        ASSERT_TRUE(h.open(syncSongPath(dir, c.msgs)));
        EXPECT_EQ(trackNotices, 0);
        for (const EffectBlockRef& b : c.told)
            EXPECT_NE(std::find(blocks.begin(), blocks.end(), b), blocks.end()) << b.name().toStdString();
    }
}

// The stored user settings of an untouched chorus and reverb, under the
// switches; a touched block keeps the song's.
TEST(EffectSync, AutoUserSlots)
{
    for (int code : {80, 97, 54, 74}) {
        SCOPED_TRACE(code);
        for (bool on : {false, true}) {
            SyncRig r(code, {"43104C0201000101F7"});
            BlockController chorus(r.h.doc, r.rec(), *r.d, EffectBlockId::Chorus, nullptr, false);
            ASSERT_TRUE(chorus.hasUserSlot());
            effecttest::MapSlotStore store;
            // Chorus row 3 with return 90: a slot text as the editor saves it.
            store.Values[{r.d->Row->UserSlotKey, QStringLiteral("ChorusUserData")}] =
                QStringLiteral("3;64;90;64;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
            store.Values[{r.d->Row->UserSlotKey, QStringLiteral("ReverbUserData")}] =
                QStringLiteral("3;64;90;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
            SettingsValues s;
            s.YamahaAutoChorus = on;
            s.YamahaAutoReverb = on;
            const EffectSyncResult res = SyncSongEffects(r.h.doc, r.h.EffectRecords, code, s, &store);
            const EffectSyncButton* c = res.find("chorus");
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->SlotApplied, on);
            EXPECT_EQ(c->On, on);
            if (on) EXPECT_EQ(c->Row, chorus.view()->row(3)->Name);
            // The reverb was touched by the song: it keeps its type.
            EXPECT_FALSE(res.find("reverb")->SlotApplied);
            EXPECT_TRUE(res.find("reverb")->On);
        }
    }
    // The models without stored settings take none.
    SyncRig r(41, {});
    effecttest::MapSlotStore store;
    SettingsValues s;
    s.YamahaAutoChorus = true;
    EXPECT_FALSE(SyncSongEffects(r.h.doc, r.h.EffectRecords, 41, s, &store).find("chorus")->SlotApplied);
}

// A stored user setting applied to an untouched block on opening is sent as
// the user's own recall is: through the block's output, which decides
// whether it goes out live; the rest of the load sends nothing.
TEST(EffectSync, AutoUserSlotsGoOutThroughTheBlocksOutput)
{
    class Recorder final : public IEffectOutput {
    public:
        std::vector<QByteArray> sent;
        bool SendSysexLive(const QByteArray& body) override
        {
            sent.push_back(body.toHex().toUpper());
            return true;
        }
    };
    for (int code : {62, 74}) {
        SCOPED_TRACE(code);
        for (bool on : {false, true}) {
            SettingsValues s;
            s.YamahaMasterEQ = true;
            SyncRig r(code, {}, s);
            effecttest::MapSlotStore store;
            const QString key = r.d->Row->UserSlotKey;
            store.Values[{key, QStringLiteral("ChorusUserData")}] = QStringLiteral("3;64;90;64;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
            store.Values[{key, QStringLiteral("ReverbUserData")}] = QStringLiteral("3;64;90;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
            // The master EQ's stored setting: the preset and bands the editor shows now.
            MasterEqController& eq = r.rec().masterEqController(r.h.doc, *r.d);
            ASSERT_TRUE(eq.SaveSlot(store));
            Recorder chorusOut, reverbOut, eqOut;
            r.rec().blockController(r.h.doc, *r.d, EffectBlockId::Chorus).edit().setOutput(&chorusOut);
            r.rec().blockController(r.h.doc, *r.d, EffectBlockId::Reverb).edit().setOutput(&reverbOut);
            eq.edit().setOutput(&eqOut);
            s.YamahaAutoChorus = on;
            s.YamahaAutoReverb = on;
            s.YamahaAutoMasterEQ = on;
            const EffectSyncResult res = SyncSongEffects(r.h.doc, r.h.EffectRecords, code, s, &store);
            ASSERT_EQ(res.find("chorus")->SlotApplied, on);
            ASSERT_EQ(res.find("reverb")->SlotApplied, on);
            ASSERT_EQ(res.find("master-eq")->SlotApplied, on);
            // A setting taken on opening lights the button, though it holds
            // the flat preset the song's block showed already.
            EXPECT_EQ(res.find("master-eq")->On, on);
            // The preset message of the setting goes out with it.
            EXPECT_EQ(std::find(eqOut.sent.begin(), eqOut.sent.end(), QByteArray("43104C02400000F7")) != eqOut.sent.end(), on);
            if (!on) EXPECT_TRUE(eqOut.sent.empty());
            eq.edit().setOutput(nullptr);
            const PtrMidiEvent chorusReturn = r.event(EffectRecordKind::Chorus, 0, EffectRole::ChorusReturn);
            const PtrMidiEvent reverbReturn = r.event(EffectRecordKind::Reverb, 0, EffectRole::ReverbReturn);
            ASSERT_NE(chorusReturn, nullptr);
            ASSERT_NE(reverbReturn, nullptr);
            auto has = [](const std::vector<QByteArray>& v, const QByteArray& m) {
                return std::find(v.begin(), v.end(), m) != v.end();
            };
            // The stored return 90 (5A) of each block, as its template now holds it.
            EXPECT_EQ(has(chorusOut.sent, "43104C02012C5AF7"), on);
            EXPECT_EQ(has(reverbOut.sent, "43104C02010C5AF7"), on);
            if (!on) {
                EXPECT_TRUE(chorusOut.sent.empty());
                EXPECT_TRUE(reverbOut.sent.empty());
            }
            r.rec().blockController(r.h.doc, *r.d, EffectBlockId::Chorus).edit().setOutput(nullptr);
            r.rec().blockController(r.h.doc, *r.d, EffectBlockId::Reverb).edit().setOutput(nullptr);
        }
    }
}

// The vocal blocks load after the insertions and before the master EQ and
// the reverb: what each sends at the load (the vocal editors take the song as
// a user would, the reverb its stored setting) goes out in that order.
TEST(EffectSync, VocalBlocksLoadBeforeTheMasterEqAndTheReverb)
{
    // Every block's sends in one list, each marked with its block.
    class Recorder final : public IEffectOutput {
    public:
        Recorder(std::vector<char>& log, char mark) : m_log(log), m_mark(mark) {}
        bool SendSysexLive(const QByteArray&) override
        {
            m_log.push_back(m_mark);
            return true;
        }

    private:
        std::vector<char>& m_log;
        char m_mark;
    };
    for (int code : {80, 97, 74, 87}) {
        SCOPED_TRACE(code);
        SettingsValues s;
        s.YamahaVocalHarmony = true;
        s.YamahaMasterEQ = true;
        SyncRig r(code, {}, s);
        effecttest::MapSlotStore store;
        store.Values[{r.d->Row->UserSlotKey, QStringLiteral("ReverbUserData")}] =
            QStringLiteral("3;64;90;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
        MasterEqController& eq = r.rec().masterEqController(r.h.doc, *r.d);
        ASSERT_TRUE(eq.SaveSlot(store));
        std::vector<char> log;
        Recorder reverbOut(log, 'R'), eqOut(log, 'E'), vocalOut(log, 'V');
        r.rec().blockController(r.h.doc, *r.d, EffectBlockId::Reverb).edit().setOutput(&reverbOut);
        eq.edit().setOutput(&eqOut);
        const std::shared_ptr<VocalControllers> vocal = r.rec().vocalControllers(r.h.doc, *r.d);
        ASSERT_NE(vocal, nullptr);
        vocal->setOutput(&vocalOut);
        s.YamahaAutoReverb = true;
        s.YamahaAutoMasterEQ = true;
        const EffectSyncResult res = SyncSongEffects(r.h.doc, r.h.EffectRecords, code, s, &store);
        ASSERT_TRUE(res.Vocal.Ran);
        ASSERT_TRUE(res.find("reverb")->SlotApplied);
        const auto firstOf = [&](char m) { return std::find(log.begin(), log.end(), m); };
        const auto lastVocal = std::find(log.rbegin(), log.rend(), 'V');
        ASSERT_NE(lastVocal, log.rend());
        const auto lastV = log.rend() - lastVocal - 1;
        ASSERT_NE(firstOf('R'), log.end());
        ASSERT_NE(firstOf('E'), log.end());
        // Every vocal send comes before the first of the master EQ and of the reverb.
        EXPECT_LT(lastV, firstOf('E') - log.begin()) << std::string(log.begin(), log.end());
        EXPECT_LT(lastV, firstOf('R') - log.begin()) << std::string(log.begin(), log.end());
        vocal->setOutput(nullptr);
        eq.edit().setOutput(nullptr);
        r.rec().blockController(r.h.doc, *r.d, EffectBlockId::Reverb).edit().setOutput(nullptr);
    }
}

namespace {

// The master EQ band addresses 02 40 xx of bands 1..26.
std::vector<int> masterEqBandAddresses(int bands)
{
    const int all[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x09, 0x0A, 0x0B, 0x0D, 0x0E, 0x0F,
                       0x11, 0x12, 0x13, 0x14, 0x20, 0x21, 0x22, 0x24, 0x25, 0x26, 0x28, 0x29, 0x2A};
    return std::vector<int>(all, all + bands);
}

std::vector<std::string> masterEqBandMessages(const std::vector<int>& bands)
{
    std::vector<std::string> out;
    const std::vector<int> addr = masterEqBandAddresses(26);
    for (int n : bands) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "43104C0240%02X50F7", addr[size_t(n - 1)]);
        out.emplace_back(buf);
    }
    return out;
}

}  // namespace

// The master EQ with its setting on: the preset by number (a number past the
// table as preset 0, its byte kept), in use with a preset or a band, and the type
// template switched on as preset 0 where the model's rule says so.
TEST(EffectSync, MasterEqPresetsBandsAndTypeTemplate)
{
    struct Case {
        int code;
        const char* what;
        std::vector<std::string> msgs;
        bool on;
        const char* tag;
        int typeByte;   // the type template afterwards: its byte, -1 off
    };
    auto bands = [](int from, int to) {
        std::vector<int> v;
        for (int n = from; n <= to; ++n) v.push_back(n);
        return masterEqBandMessages(v);
    };
    const std::vector<Case> cases = {
        {54, "nothing", {}, false, "Flat", 0},
        {54, "preset 2", {"43104C02400002F7"}, true, "Pop", 2},
        {54, "preset 9", {"43104C02400009F7"}, true, "Flat", 9},
        // A type message without its data byte: no preset, the block left
        // alone; its template becomes the whole "Flat" message.
        {54, "type without data", {"43104C024000F7"}, false, "Flat", 0},
        {87, "type without data", {"43104C024000F7"}, false, "Flat", 0},
        {54, "band 1", masterEqBandMessages({1}), true, "Flat", 0},
        {54, "all 17 bands", bands(1, 17), true, "Flat", -1},
        {54, "16 bands", bands(1, 16), true, "Flat", 0},
        {74, "preset 4", {"43104C02400004F7"}, true, "Classic", 4},
        {80, "nothing", {}, false, "Flat", 0},
        {80, "preset 1", {"43104C02400001F7"}, true, "Loudness", 1},
        {80, "band 20 only", masterEqBandMessages({20}), true, "Flat", 0},
        {80, "bands 1-17", bands(1, 17), true, "Flat", -1},
        {87, "preset 2", {"43104C02400002F7"}, true, "Bright", 2},
        {87, "preset 7", {"43104C02400007F7"}, true, "Flat", 7},
        {87, "band 20 only", masterEqBandMessages({20}), true, "Flat", -1},
        {97, "nothing", {}, false, "Flat", 0},
        {97, "preset 1", {"43104C02400001F7"}, true, "Mellow", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.what);
        SettingsValues s;
        s.YamahaMasterEQ = true;
        std::vector<const char*> msgs;
        for (const std::string& m : c.msgs) msgs.push_back(m.c_str());
        SyncRig rig(c.code, msgs, s);
        const EffectSyncButton& b = rig.button("master-eq");
        EXPECT_EQ(b.On, c.on);
        EXPECT_EQ(b.Tag, QLatin1String(c.tag));
        const PtrMidiEvent type = rig.event(EffectRecordKind::MasterEQ, 0, EffectRole::FxType);
        ASSERT_NE(type, nullptr);
        if (c.typeByte < 0) {
            EXPECT_EQ(type->DLength, 0);
        } else {
            EXPECT_EQ(type->DLength, 8);
            char want[32];
            std::snprintf(want, sizeof want, "43104C024000%02XF7", c.typeByte);
            EXPECT_EQ(type->Meta, hexText(want));
        }
    }
    // Without the setting the master EQ is not read: its default tag stays.
    SyncRig off(54, {"43104C02400002F7"});
    EXPECT_FALSE(off.button("master-eq").On);
    EXPECT_EQ(off.button("master-eq").Tag, QStringLiteral("Master EQ"));
}

// The Genos blocks read through their own views: the variation's "No
// Effect" row, a chorus and a reverb from the tables.
TEST(EffectSync, GenosChorusVariationReverb)
{
    SyncRig rig(87, {"43104C0201204211F7", "43104C0201000110F7", "43104C0201400000F7"});
    EXPECT_TRUE(rig.button("chorus").On);
    EXPECT_EQ(rig.button("chorus").Tag, QStringLiteral("Chorus 1"));
    EXPECT_TRUE(rig.button("reverb").On);
    EXPECT_EQ(rig.button("reverb").Tag, QStringLiteral("Hall 2"));
    EXPECT_TRUE(rig.button("variation").On);
    EXPECT_EQ(rig.button("variation").Tag, QStringLiteral("No Effect\rOff"));
    // "Thru" is no chorus type: the block default, the type template off.
    SyncRig thru(87, {"43104C0201204000F7"});
    EXPECT_FALSE(thru.button("chorus").On);
    EXPECT_EQ(thru.button("chorus").Tag, QStringLiteral("Chorus 6"));
    EXPECT_EQ(thru.rec().Chorus.FxType->DLength, 0);
}

// A stored chorus or reverb whose parameter list has the wrong length still
// brings its type, pan, return and send into the untouched block, but the
// slot counts as not applied: the block stays off, its button dark, named by
// the type the editor shows now. The Genos keeps its slots under its own key.
TEST(EffectSync, AutoSlotWithWrongParameterCountLeavesTheButtonOff)
{
    for (int code : {54, 87, 97}) {
        for (const bool chorus : {true, false}) {
            SCOPED_TRACE(std::to_string(code) + (chorus ? " chorus" : " reverb"));
            SyncRig r(code, {});
            effecttest::MapSlotStore store;
            // Row 3 with return 90 (the chorus: send 70), three parameters.
            store.Values[{r.d->Row->UserSlotKey, chorus ? QStringLiteral("ChorusUserData") : QStringLiteral("ReverbUserData")}] =
                chorus ? QStringLiteral("3;64;90;70;0,0,0") : QStringLiteral("3;64;90;0,0,0");
            SettingsValues s;
            s.YamahaAutoChorus = chorus;
            s.YamahaAutoReverb = !chorus;
            const EffectSyncResult res = SyncSongEffects(r.h.doc, r.h.EffectRecords, code, s, &store);
            const EffectSyncButton* b = res.find(chorus ? "chorus" : "reverb");
            ASSERT_NE(b, nullptr);
            EXPECT_FALSE(b->SlotApplied);
            EXPECT_FALSE(b->On);
            const EffectBlockId id = chorus ? EffectBlockId::Chorus : EffectBlockId::Reverb;
            const BlockController& c = r.rec().blockController(r.h.doc, *r.d, id);
            EXPECT_EQ(b->Tag, c.view()->row(3)->Name);
            // What came in before the parameters were refused.
            const EffectRecordKind kind = chorus ? EffectRecordKind::Chorus : EffectRecordKind::Reverb;
            EXPECT_TRUE(TemplateOn(r.event(kind, 0, EffectRole::FxType)));
            EXPECT_EQ(c.control(BlockController::kReturn).Value, 90);
            if (chorus) EXPECT_EQ(c.control(BlockController::kSend).Value, 70);
        }
    }
}

namespace {

struct PartByteCase {
    const char* mid;        // the insertion block's address mid byte
    const char* part;       // the part byte of its part message
    const char* button;
    const char* shown;      // the part label the open shows
};
struct PartByteModel {
    int code;
    const char* model;
    std::vector<PartByteCase> blocks;
};

}  // namespace

// The part byte of an insertion block, by model: the microphone only on the
// blocks whose keyboard knows it there, the Genos and PSR-SX900 keyboard
// parts 65..68 by their names, any other byte "Off". An active part event
// always counts and keeps its byte.
TEST(EffectSync, InsertionPartBytesByModel)
{
    const std::vector<PartByteModel> models = {
        {87, "Genos",
         {{"00", "40", "insertion1", "Mic"}, {"01", "41", "insertion2", "Right1"}, {"02", "42", "insertion3", "Right2"},
          {"03", "43", "insertion4", "Right3"}, {"04", "44", "insertion5", "Left"}, {"05", "45", "insertion6", "Off"},
          {"06", "14", "insertion7", "Off"}, {"07", "02", "insertion8", "Ch 3"}}},
        {97, "PSR-SX900",
         {{"00", "44", "insertion1", "Left"}, {"01", "41", "insertion2", "Right1"}, {"02", "7F", "insertion3", "Off"},
          {"03", "40", "insertion4", "Mic"}}},
        {74, "Tyros 5", {{"00", "41", "insertion2", "Off"}, {"04", "40", "insertion6", "Off"}, {"05", "40", "insertion7", "Mic"}}},
        {9, "Tyros 1", {{"00", "41", "insertion2", "Off"}, {"03", "40", "insertion5", "Off"}, {"04", "40", "insertion6", "Mic"}}},
        {80, "PSR-S970", {{"00", "44", "insertion2", "Off"}, {"01", "40", "insertion3", "Off"}, {"02", "40", "insertion4", "Mic"}}},
    };
    for (const PartByteModel& m : models) {
        SCOPED_TRACE(m.model);
        std::vector<QByteArray> msgs;
        for (const PartByteCase& c : m.blocks) {
            // "Chorus 1" (42 11), a type every insertion table holds.
            msgs.push_back(QByteArray("43104C03") + c.mid + "004211F7");
            msgs.push_back(QByteArray("43104C03") + c.mid + "0C" + c.part + "F7");
        }
        std::vector<const char*> raw;
        for (const QByteArray& b : msgs) raw.push_back(b.constData());
        SyncRig r(m.code, raw);
        for (const PartByteCase& c : m.blocks) {
            SCOPED_TRACE(c.button);
            const EffectSyncButton& b = r.button(c.button);
            EXPECT_TRUE(b.On);
            EXPECT_EQ(b.Part, c.shown);
            EXPECT_EQ(b.Tag, QStringLiteral("Chorus 1\r") + c.shown);
            const int dsp = QString::fromLatin1(c.button).mid(9).toInt();
            const PtrMidiEvent p = r.event(EffectRecordKind::Insertion, dsp, EffectRole::PartNumber);
            ASSERT_NE(p, nullptr);
            EXPECT_GT(p->DLength, 0);
            EXPECT_EQ(TemplateByte(p, 6), QByteArray::fromHex(c.part).at(0) & 0xFF);
        }
    }
}

// The Genos variation's default "Delay LCR2" as the keyboard's table gives
// it: the delay times take the fourteen-bit values (01 00 is 128, 01 10 is
// 144, not clamped to 127), and a message for a slot the type does not use
// (parameter 8) goes off.
TEST(EffectSync, GenosVariationDelayLcr2Layout)
{
    SyncRig r(87, {"43104C0201420100F7", "43104C0201460110F7", "43104C0201500010F7"});
    BlockController var(r.h.doc, r.rec(), *r.d, EffectBlockId::Variation, nullptr, false);
    ASSERT_TRUE(var.LoadFromTrack());
    EXPECT_EQ(var.rowName(), QStringLiteral("Delay LCR2"));
    EXPECT_EQ(var.control(1).Value, 128);
    EXPECT_EQ(var.control(3).Value, 144);
    EXPECT_FALSE(var.control(8).Shown);
    EXPECT_EQ(r.event(EffectRecordKind::Variation, 0, EffectRole::Parameter, 8)->DLength, 0);
    EXPECT_GT(r.event(EffectRecordKind::Variation, 0, EffectRole::Parameter, 1)->DLength, 0);
    EXPECT_TRUE(r.button("variation").On);
    EXPECT_EQ(r.button("variation").Tag, QStringLiteral("Delay LCR2\rOff"));
}

// An insertion type the editor's table lacks (on the Tyros 1 the XG type
// 101/16, which its table holds without marking usable): the block goes
// back to "Through" as the open's reset left its window, the button off
// with "Through" and the part "Off"; the part event stays on, every other
// event of the block goes off, the record holds 64/0.
TEST(EffectSync, UnknownInsertionTypeKeepsTheResetsThrough)
{
    struct Case {
        int code;
        const char* type;   // the type message's data bytes
        const char* button;
        int dsp;
    };
    const Case cases[] = {
        {9, "6510", "insertion2", 2},
        {31, "7E7E", "insertion2", 2},
        {54, "7E7E", "insertion2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QByteArray type = QByteArray("43104C030000") + c.type + "F7";
        SyncRig r(c.code, {type.constData(), "43104C03000C03F7", "43104C03000205F7", "43104C03000D50F7"});
        const EffectSyncButton& b = r.button(c.button);
        EXPECT_FALSE(b.On);
        EXPECT_EQ(b.Tag, QStringLiteral("Through\rOff"));
        EXPECT_EQ(b.Part, QStringLiteral("Off"));
        EXPECT_EQ(r.event(EffectRecordKind::Insertion, c.dsp, EffectRole::FxType)->DLength, 0);
        EXPECT_EQ(r.event(EffectRecordKind::Insertion, c.dsp, EffectRole::Parameter, 1)->DLength, 0);
        EXPECT_EQ(r.event(EffectRecordKind::Insertion, c.dsp, EffectRole::MWInsertion)->DLength, 0);
        EXPECT_GT(r.event(EffectRecordKind::Insertion, c.dsp, EffectRole::PartNumber)->DLength, 0);
        EXPECT_EQ(r.rec().DSP[size_t(c.dsp)].MSB, 64);
        EXPECT_EQ(r.rec().DSP[size_t(c.dsp)].LSB, 0);
        // A song without insertion messages shows the table's own "Thru".
        SyncRig plain(c.code, {});
        EXPECT_EQ(plain.button(c.button).Tag, QStringLiteral("Thru\rOff"));
    }
}

// A stored user setting that an untouched chorus or reverb takes on opening
// lights its button, also where the setting holds only the block's own
// defaults and leaves every message off; one refused for its parameter count
// leaves a reverb at its default dark.
TEST(EffectSync, AppliedUserSlotLightsTheButton)
{
    const QString reverbDefaults = QStringLiteral("0;64;64;18,10,8,13,49,0,0,0,0,0,0,4,50,8,64,0");
    const QString chorusDefaults = QStringLiteral("58;64;64;64;6,54,77,106,0,28,64,46,64,0,46,64,10,0,0,0");
    const struct {
        int code;
        const char* block;
        QString slot;
        bool applied;
    } cases[] = {
        {54, "reverb", reverbDefaults, true},
        {62, "reverb", reverbDefaults, true},
        {74, "reverb", reverbDefaults, true},
        {74, "chorus", chorusDefaults, true},
        {74, "reverb", QStringLiteral("0;64;64;18,10,8,13,49,0,0,0,0,0,0,4,50,8,64"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.block << " " << c.slot.toStdString());
        SyncRig r(c.code, {});
        effecttest::MapSlotStore store;
        const bool chorus = QLatin1String(c.block) == QLatin1String("chorus");
        store.Values[{r.d->Row->UserSlotKey, chorus ? QStringLiteral("ChorusUserData") : QStringLiteral("ReverbUserData")}] =
            c.slot;
        SettingsValues s;
        s.YamahaAutoChorus = chorus;
        s.YamahaAutoReverb = !chorus;
        const EffectSyncResult res = SyncSongEffects(r.h.doc, r.h.EffectRecords, c.code, s, &store);
        const EffectSyncButton* b = res.find(QLatin1String(c.block));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->SlotApplied, c.applied);
        EXPECT_EQ(b->On, c.applied);
        // The defaults leave every message of the block off.
        const EffectRecordKind kind = chorus ? EffectRecordKind::Chorus : EffectRecordKind::Reverb;
        EXPECT_FALSE(TemplateOn(r.event(kind, 0, EffectRole::FxType)));
        for (int n = 1; n <= 16; ++n) EXPECT_FALSE(TemplateOn(r.event(kind, 0, EffectRole::Parameter, n))) << n;
    }
}

// The row the keys of the chorus, variation and reverb editors act on after
// a song is opened, on every XG model: a song whose type the editor knows
// puts them on the first row; a type the editor's table lacks leaves the
// editor, and so the row the user chose, as it was; an unknown variation
// connected as a system effect shows the default type, on the first row.
TEST(EffectSync, RowTheKeysActOnAfterALoad)
{
    const int codes[] = {41, 59, 70, 80, 97, 9, 31, 54, 62, 74, 87};
    const EffectBlockId blocks[] = {EffectBlockId::Chorus, EffectBlockId::Variation, EffectBlockId::Reverb};
    const struct {
        const char* name;
        std::vector<const char*> msgs;
        int chorus, variation, reverb;   // the row after the load, from row 5
    } songs[] = {
        {"known.mid", {"43104C0201204100F7", "43104C0201400500F7", "43104C0201000100F7"}, 1, 1, 1},
        {"unknown.mid", {"43104C0201207E7EF7", "43104C0201407E7EF7", "43104C0201007E7EF7"}, 5, 5, 5},
        {"system.mid", {"43104C0201207E7EF7", "43104C0201407E7EF7", "43104C02015A01F7", "43104C0201007E7EF7"}, 5, 1, 5},
    };
    for (const int code : codes) {
        SCOPED_TRACE(code);
        SyncRig r(code, {});
        for (const auto& s : songs) {
            SCOPED_TRACE(s.name);
            for (const EffectBlockId b : blocks) r.rec().blockController(r.h.doc, *r.d, b).ActiveParameter = 5;
            ASSERT_TRUE(r.h.open(syncSongPath(r.dir, s.msgs, s.name))) << r.h.Loaded.Message.toStdString();
            EXPECT_EQ(r.rec().blockController(r.h.doc, *r.d, EffectBlockId::Chorus).ActiveParameter, s.chorus);
            EXPECT_EQ(r.rec().blockController(r.h.doc, *r.d, EffectBlockId::Variation).ActiveParameter, s.variation);
            EXPECT_EQ(r.rec().blockController(r.h.doc, *r.d, EffectBlockId::Reverb).ActiveParameter, s.reverb);
        }
    }
}
