// The Motif effect sync after a song opens: hand-built songs for the ES, XF
// and XS (their effect messages taken into the track by the import, the
// parts' insertion templates set as the import leaves them), then what the
// buttons, the part marks and the templates show, with a fixture voice
// browser and insertion editor.
#include "effects/MotifSync.h"

#include "app/SongIO.h"
#include "effects/BlockController.h"
#include "effects/MasterEqController.h"
#include "effects/PartEqController.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vlx;
using testutil::hexText;

namespace {

constexpr int kSyncES = 26, kSyncXF = 69, kSyncXS = 51;

// Every program on a part gives insertion A row 5 and B row 7, connection 2;
// the kits give row 9 for both.
class FixtureVoices final : public IMotifVoiceSource {
public:
    std::vector<std::string> asked;
    MotifPartVoice VoiceOf(int part, int msb, int lsb, int program, bool drums) override
    {
        asked.push_back(std::to_string(part) + (drums ? " kit " : " voice ") + std::to_string(msb) + "/" +
                        std::to_string(lsb) + "/" + std::to_string(program));
        MotifPartVoice v;
        v.FxIndex = drums ? std::array<int, 2>{9, 9} : std::array<int, 2>{5, 7};
        v.Connection = 2;
        return v;
    }
};

// Row n of the insertion table is type n / 0; 7F 7F is no type of it.
class FixtureInsertions final : public IMotifInsertionSteps {
public:
    EffectState* state = nullptr;
    EffectModelId id{};
    std::pair<int, int> TypeBytes(int fxIndex) const override { return {fxIndex, 0}; }
    MotifInsertionShown Load(int part, bool b, const MotifPartVoice&) override
    {
        const TMotifXSInsertData& ins = state->motifRack(id)->Inserts[size_t(2 * part + (b ? 1 : 0))].DSPData;
        MotifInsertionShown s;
        s.Known = ins.MSB >= 0 && ins.MSB < 0x7F;
        s.Tag = QStringLiteral("Type %1").arg(ins.MSB);
        return s;
    }
};

class FixtureMasterEffect final : public IMotifMasterEffectStep {
public:
    std::vector<bool> applySlot;
    MotifMasterEffectShown Load(bool apply, IEffectSlotStore*) override
    {
        applySlot.push_back(apply);
        return {apply, QStringLiteral("shown"), apply};
    }
};

struct SyncRig {
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d;
    FixtureVoices voices;
    FixtureInsertions inserts;
    effecttest::MapSlotStore store;
    MotifSyncOptions opt;

    static SettingsValues settings()
    {
        SettingsValues s;
        s.MotifDSPsEnabled = true;
        return s;
    }
    // `msgs`: System Exclusive messages at tick 0; `events`: channel messages at tick 0.
    SyncRig(int code, const std::vector<std::string>& msgs, const std::vector<std::vector<uint8_t>>& events = {})
        : h(code, settings()), d(EffectDescriptor(code))
    {
        QByteArray t1;
        for (const std::string& m : msgs) t1 += testutil::sysex(0, hexText(m.c_str()));
        for (const auto& e : events) {
            t1 += testutil::vlq(0);
            for (uint8_t b : e) t1.append(char(b));
        }
        t1 += testutil::ev(10, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440);
        EXPECT_TRUE(h.open(effecttest::writeOneTrackSong(dir, t1))) << h.Loaded.Message.toStdString();
        inserts.state = &h.EffectRecords;
        inserts.id = d->Row->Id;
        opt.Store = &store;
        opt.Voices = &voices;
        opt.Insertions = &inserts;
        opt.InsertSwitches.fill(true);
        // The open ran the sync already, without voices: the insertion types
        // go back to the builder's placeholder, as the import leaves them.
        if (MotifInsertState* rack = h.EffectRecords.motifRack(d->Row->Id))
            for (TMotifInsertRecord& r : rack->Inserts)
                if (r.DSPData.FxType && r.DSPData.FxType->DLength == 0 && r.DSPData.FxType->Meta.size() >= 10) {
                    r.DSPData.FxType->Meta[7] = char(0xFF);
                    r.DSPData.FxType->Meta[8] = char(0xFF);
                }
    }
    ModelEffectRecords& rec() { return h.EffectRecords.of(d->Row->Id); }
    TMotifInsertRecord& insertion(int part, bool b) { return h.EffectRecords.motifRack(d->Row->Id)->Inserts[size_t(2 * part + b)]; }
    EffectSyncResult sync() { return SyncMotifEffects(h.doc, h.EffectRecords, *d, opt); }
    const EffectSyncButton& button(const EffectSyncResult& r, const char* id)
    {
        const EffectSyncButton* b = r.find(QLatin1String(id));
        EXPECT_NE(b, nullptr) << id;
        static const EffectSyncButton none;
        return b ? *b : none;
    }
};

// A template set as the import leaves it: the song's message, on.
void setTemplate(PtrMidiEvent e, const char* hex)
{
    ASSERT_NE(e, nullptr);
    e->Meta = hexText(hex);
    e->DLength = int32_t(e->Meta.size());
}

}  // namespace

// The blocks' buttons: the default type untouched, a user slot applied to
// it, a known type shown, an unknown type left alone, the master blocks.
TEST(MotifSync, BlockButtons)
{
    {
        // The default chorus takes its stored slot and lights.
        SyncRig seed(kSyncXF, {});
        BlockController& c = seed.rec().blockController(seed.h.doc, *seed.d, EffectBlockId::Chorus);
        c.LoadFromTrack();
        c.ChooseType(1);
        ASSERT_TRUE(c.SaveSlot(seed.store));
        SyncRig rig(kSyncXF, {"43107F123602000300F7"});
        rig.store = seed.store;
        rig.opt.AutoChorus = true;
        const EffectSyncResult r = rig.sync();
        ASSERT_TRUE(r.Ran);
        EXPECT_TRUE(rig.button(r, "chorus").SlotApplied);
        EXPECT_TRUE(rig.button(r, "chorus").On);
        EXPECT_EQ(rig.rec().Motif.Chorus.FxType->DLength, 10);
    }
    const struct {
        const char* name;
        int code;
        std::vector<std::string> msgs;
        bool masterEqFx;
        const char* chorusTag;
        bool chorusOn;
        bool eqOn;
        const char* fxTag;
        bool fxOn;
        bool changed;   // the master EQ's song values are set as edits
    } cases[] = {
        {"no messages", kSyncXF, {}, true, "G Chorus", false, false, "Multi Band Compressor", false, false},
        {"ES chorus 02 40", kSyncES, {"43107F003602000240F7"}, true, "", true, false, "", false, false},
        {"unknown master effect", kSyncXS, {"43107F033611007F7FF7"}, true, "G Chorus", false, false, "Multi Band Compressor", false, false},
        {"master effect switched on", kSyncXS, {"43107F0336112301F7"}, true, "G Chorus", false, false, "Multi Band Compressor", true, false},
        {"master EQ in use", kSyncXF, {"43107F1236100046F7"}, true, "G Chorus", false, true, "Multi Band Compressor", false, true},
        {"master blocks unused", kSyncXF, {"43107F1236100046F7", "43107F12361100 0121F7"}, false, "G Chorus", false, false, "Master Fx", false, false},
        {"unknown chorus", kSyncXF, {"43107F123602007F00F7"}, true, "No Effect", false, false, "Multi Band Compressor", false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SyncRig rig(k.code, k.msgs);
        rig.opt.MasterEQFX = k.masterEqFx;
        rig.h.doc.SongChanged = false;
        const EffectSyncResult r = rig.sync();
        const EffectSyncButton& chorus = rig.button(r, "chorus");
        if (*k.chorusTag) EXPECT_EQ(chorus.Tag, QLatin1String(k.chorusTag));
        EXPECT_EQ(chorus.On, k.chorusOn);
        EXPECT_EQ(rig.button(r, "master-eq").On, k.eqOn);
        EXPECT_EQ(rig.button(r, "master-eq").Tag, QStringLiteral("Master EQ"));
        if (*k.fxTag) EXPECT_EQ(rig.button(r, "master-effect").Tag, QLatin1String(k.fxTag));
        EXPECT_EQ(rig.button(r, "master-effect").On, k.fxOn);
        EXPECT_EQ(rig.h.doc.SongChanged, k.changed);
    }
    // The ES chorus 02 40 is a row of its table, shown as such.
    SyncRig es(kSyncES, {"43107F003602000240F7"});
    es.sync();
    const BlockController& c = es.rec().blockController(es.h.doc, *es.d, EffectBlockId::Chorus);
    EXPECT_TRUE(c.loadedKnownType());
    EXPECT_EQ(c.view()->GetFxIndex(0x02, 0x40), 13);
}

// A stored slot that holds the block's own defaults, applied to an untouched
// chorus or reverb, still lights its button: the block is the user's setting
// now, though none of its events differs from the defaults. A slot refused
// for its parameter count (row 1, a value short) brings its type in but
// counts as not applied: the button stays off, naming the type shown.
TEST(MotifSync, ASlotOfTheDefaultsLightsItsButton)
{
    for (const int code : {kSyncES, kSyncXF, kSyncXS})
        for (const EffectBlockId id : {EffectBlockId::Chorus, EffectBlockId::Reverb})
            for (const bool refused : {false, true}) {
                const bool chorus = id == EffectBlockId::Chorus;
                SCOPED_TRACE(std::to_string(code) + (chorus ? " chorus" : " reverb") + (refused ? ", refused" : ""));
                SyncRig seed(code, {});
                BlockController& c = seed.rec().blockController(seed.h.doc, *seed.d, id);
                c.LoadFromTrack();
                if (refused) c.ChooseType(1);
                ASSERT_TRUE(c.SaveSlot(seed.store));
                if (refused) {
                    QString& slot = seed.store.Values[{seed.d->Row->UserSlotKey, c.slotValueName()}];
                    ASSERT_EQ(slot.count(u','), 15);
                    slot.truncate(slot.lastIndexOf(u','));
                }
                SyncRig rig(code, {});
                rig.store = seed.store;
                (chorus ? rig.opt.AutoChorus : rig.opt.AutoReverb) = true;
                const EffectSyncResult r = rig.sync();
                const EffectSyncButton& b = rig.button(r, chorus ? "chorus" : "reverb");
                EXPECT_EQ(b.SlotApplied, !refused);
                EXPECT_EQ(b.On, !refused);
                if (!refused) continue;
                const BlockController& shown = rig.rec().blockController(rig.h.doc, *rig.d, id);
                EXPECT_EQ(shown.row(), 1);
                EXPECT_EQ(b.Tag, shown.view()->row(1)->Name);
            }
}

// Values the sync shows: a two-byte parameter, a preset place past 6, the
// chorus without writing anything back, the master EQ written as edits.
TEST(MotifSync, ValuesShownWithoutWriting)
{
    // A chorus type with a named place 10 and a parameter reaching 133.
    int msb = -1, lsb = -1, param = 0;
    {
        SyncRig seed(kSyncXS, {});
        BlockController& c = seed.rec().blockController(seed.h.doc, *seed.d, EffectBlockId::Chorus);
        for (int row = 0; row < c.view()->rowCount() && param == 0; ++row) {
            if (!c.view()->preset(row, 10)) continue;
            c.ChooseType(row);
            for (int n = 1; n <= 16 && param == 0; ++n)
                if (c.control(n).Shown && c.control(n).Max >= 133) param = n;
            msb = c.view()->row(row)->MSB, lsb = c.view()->row(row)->LSB;
        }
    }
    ASSERT_GT(param, 0) << "no XS chorus type with place 10 and a wide parameter";
    auto hex2 = [](int v) { return QString::number(v, 16).rightJustified(2, u'0').toStdString(); };
    SyncRig rig(kSyncXS, {"43107F03360200" + hex2(msb) + hex2(lsb) + "F7", "43107F033602" + hex2(1 + 2 * param) + "0105F7",
                          "43107F033602020AF7", "43107F0336100164F7"});
    rig.h.doc.SongChanged = false;
    const TMotifChorus& chorus = rig.rec().Motif.Chorus;
    auto chorusBytes = [&chorus] {
        std::vector<std::pair<QByteArray, int32_t>> out;
        for (const PtrMidiEvent e : chorus.Parameter)
            if (e) out.emplace_back(e->Meta, e->DLength);
        for (const PtrMidiEvent e : {chorus.FxType, chorus.Preset, chorus.ChorusPanorama, chorus.ChorusReturn, chorus.SendToReverb})
            if (e) out.emplace_back(e->Meta, e->DLength);
        return out;
    };
    const auto before = chorusBytes();
    effecttest::SentSysex out;
    MasterEqController& eq = rig.rec().masterEqController(rig.h.doc, *rig.d);
    eq.edit().setOutput(&out);
    const EffectSyncResult r = rig.sync();
    const BlockController& c = rig.rec().blockController(rig.h.doc, *rig.d, EffectBlockId::Chorus);
    EXPECT_EQ(c.preset(), 10);
    EXPECT_EQ(c.control(param).Value, 133);
    EXPECT_TRUE(rig.button(r, "chorus").On);
    EXPECT_EQ(chorusBytes(), before);
    // Frequency 100 is held at the top of its range and written back so, as an edit.
    EXPECT_EQ(eq.slider(2).Value, 40);
    EXPECT_EQ(rig.rec().Motif.MasterEQ.Parameter[1]->Meta, hexText("43107F0336100128F7"));
    EXPECT_EQ(rig.rec().Motif.MasterEQ.Parameter[1]->DLength, 9);
    EXPECT_EQ(out.Sent, std::vector<QByteArray>{hexText("43107F0336100128F7")});
    EXPECT_TRUE(rig.button(r, "master-eq").On);
    EXPECT_TRUE(rig.h.doc.SongChanged);
}

// The parts: each voice asked for with its bank and program (kits on part
// 9 and for bank 63/32), the no-program data, the placeholder type replaced,
// the marks by switch, type, preset and connection.
TEST(MotifSync, PartsAgainstTheirVoices)
{
    SyncRig rig(kSyncXF, {}, {{0xC0, 4}, {0xB3, 0, 63}, {0xB3, 32, 32}, {0xC3, 2}, {0xC9, 0}, {0xC5, 1}, {0xC6, 1}, {0xC7, 1}});
    rig.opt.InsertSwitches[7] = false;
    // Part 3 A another type; part 5 A only a preset; part 6 the voice's connection, part 7 another.
    setTemplate(rig.insertion(3, false).DSPData.FxType, "43107F1240030011 00F7");
    setTemplate(rig.insertion(5, false).DSPData.Preset, "43107F1240030200F7");
    setTemplate(rig.insertion(6, false).ConnectType, "43107F12400 04E02F7");
    setTemplate(rig.insertion(7, false).ConnectType, "43107F1240004E00F7");
    setTemplate(rig.insertion(1, false).ConnectType, "43107F1240004E05F7");
    const EffectSyncResult r = rig.sync();
    ASSERT_TRUE(r.MotifPartsRan);
    EXPECT_EQ(rig.voices.asked, (std::vector<std::string>{"0 voice 0/0/4", "3 kit 63/32/2", "5 voice 0/0/1", "6 voice 0/0/1",
                                                          "7 voice 0/0/1", "9 kit 127/0/0"}));
    const struct {
        int part;
        uint32_t a, b;
        const char* connection;
        uint32_t connectionColour;
        int typeA;   // the type MSB insertion A then holds
    } cases[] = {
        {0, kMotifMarkVoice, kMotifMarkVoice, "<-", kMotifMarkVoice, 5},
        {1, kMotifMarkVoice, kMotifMarkVoice, "", kMotifMarkChanged, 0},   // no program; a song connection of 5
        {2, kMotifMarkVoice, kMotifMarkVoice, "->", kMotifMarkVoice, 0},   // no program
        {3, kMotifMarkChanged, kMotifMarkVoice, "<-", kMotifMarkVoice, 0x11},
        {5, kMotifMarkChanged, kMotifMarkVoice, "<-", kMotifMarkVoice, 5},
        {6, kMotifMarkVoice, kMotifMarkVoice, "<-", kMotifMarkVoice, 5},
        {7, kMotifMarkOff, kMotifMarkOff, "||", kMotifMarkOff, 5},
        {9, kMotifMarkVoice, kMotifMarkVoice, "<-", kMotifMarkVoice, 9},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.part);
        const MotifPartMarks& m = r.MotifParts[size_t(k.part)];
        EXPECT_EQ(m.ColourA, k.a);
        EXPECT_EQ(m.ColourB, k.b);
        EXPECT_EQ(m.Connection, QLatin1String(k.connection));
        EXPECT_EQ(m.ConnectionColour, k.connectionColour);
        EXPECT_EQ(rig.insertion(k.part, false).DSPData.MSB, k.typeA);
        EXPECT_EQ(m.TagA, QStringLiteral("Type %1").arg(k.typeA));
    }
    // The placeholder took the voice's bytes, its length unchanged (off).
    EXPECT_EQ(rig.insertion(0, true).DSPData.FxType->Meta, hexText("43107F1240040007 00F7"));
    EXPECT_EQ(rig.insertion(0, true).DSPData.FxType->DLength, 0);
    // Part 7's connection differs from its voice's; its switch is off.
    EXPECT_EQ(rig.h.EffectRecords.motifRack(rig.d->Row->Id)->Connection[14], 0);
    EXPECT_EQ(rig.h.EffectRecords.motifRack(rig.d->Row->Id)->Connection[15], 2);
}

// The sync's own writes (a voice's insertion type into the builder's
// placeholder, the automatic part outputs, the drum part's treble) are edits
// of their blocks: they tell those blocks and no track of the song.
TEST(MotifSync, WritesTellTheirBlocksNoTrack)
{
    SyncRig rig(kSyncXF, {}, {{0xC0, 4}});
    rig.opt.AutoRouting = true;
    rig.opt.AudioRouting.fill(8);
    rig.opt.AutoPartEQ = true;
    std::vector<EffectBlockRef> blocks;
    int trackNotices = 0;
    QObject::connect(&rig.h.doc.notifier(), &SongNotifier::effectsChanged,
                     [&](const EffectBlockRef& b) { blocks.push_back(b); });
    QObject::connect(&rig.h.doc.notifier(), &SongNotifier::tracksChanged, [&](const QList<int>&) { ++trackNotices; });
    rig.sync();
    ASSERT_EQ(rig.insertion(0, true).DSPData.FxType->Meta, hexText("43107F1240040007 00F7"));
    EXPECT_EQ(trackNotices, 0);
    const int code = rig.d->code();
    for (const EffectBlockRef& b : {EffectBlockRef{code, EffectBlockId::Insertion, 1},
                                    EffectBlockRef{code, EffectBlockId::MultiPart}})
        EXPECT_NE(std::find(blocks.begin(), blocks.end(), b), blocks.end()) << b.name().toStdString();
}

// The part outputs and the drum part's treble, and the strip selected again.
TEST(MotifSync, OutputsAndDrumPartEq)
{
    const struct {
        const char* name;
        int code;
        std::vector<std::string> msgs;
        bool routing, partEq;
        int active;
        std::vector<int> outputs;   // DLength of parts 0..15 afterwards (-1: not checked)
        int part4Byte;
        int trebleGain;             // part 9's gain byte afterwards
        int reselect;
    } cases[] = {
        {"ES routes every part", kSyncES, {}, true, false, 3, std::vector<int>(16, 9), 0, 0x40, 3},
        {"XF leaves 0 off", kSyncXF, {}, true, false, -1, {9, 9, 9, 9, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 0, 0x40, -1},
        {"one output in the song", kSyncXF, {"43107F1237031F08F7"}, true, false, 2, {0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0x40, -1},
        {"drum EQ", kSyncXS, {}, false, true, 0, std::vector<int>(16, 0), 0, 0x4C, 0},
        {"drum EQ the song set", kSyncXS, {"43107F0337093B50F7"}, false, true, 0, std::vector<int>(16, 0), 0, 0x50, -1},
        {"ES drum EQ whatever the song", kSyncES, {"43107F0037093850F7"}, false, true, 15, std::vector<int>(16, 0), 0, 0x4C, 15},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SyncRig rig(k.code, k.msgs);
        rig.opt.AutoRouting = k.routing;
        rig.opt.AudioRouting.fill(8);
        rig.opt.AudioRouting[4] = 0;
        rig.opt.AutoPartEQ = k.partEq;
        rig.opt.ActiveMidiIndex = k.active;
        rig.h.doc.SongChanged = false;
        const EffectSyncResult r = rig.sync();
        auto& parts = rig.rec().Motif.MultiPart;
        for (int p = 0; p < 16; ++p) EXPECT_EQ(parts[size_t(p)].OutputAssign->DLength, k.outputs[size_t(p)]) << p;
        EXPECT_EQ(TemplateByte(parts[4].OutputAssign, 7), k.part4Byte);
        if (k.routing && k.msgs.empty()) EXPECT_EQ(TemplateByte(parts[5].OutputAssign, 7), 8);
        EXPECT_EQ(TemplateByte(parts[9].EQTrebleGain, 7), k.trebleGain);
        if (k.trebleGain == 0x4C) {
            EXPECT_EQ(parts[9].EQTrebleFreq->DLength, 10);
            EXPECT_EQ(TemplateByte(parts[9].EQTrebleFreq, 7), 0x01);
            EXPECT_EQ(TemplateByte(parts[9].EQTrebleFreq, 8), 0x54);
        }
        EXPECT_EQ(r.ReselectStrip, k.reselect);
        EXPECT_FALSE(rig.h.doc.SongChanged);
    }
    // The part EQ window then shows part 10's boost.
    SyncRig rig(kSyncXS, {});
    rig.opt.AutoPartEQ = true;
    rig.sync();
    PartEqController& c = rig.rec().partEqController(rig.h.doc, *rig.d);
    c.setDecimalPoint(u'.');
    c.LoadPart(9, QStringLiteral("Kit"));
    EXPECT_EQ(c.control(PartEqController::kHiFreq).Text, QStringLiteral("4,61kHz"));
    EXPECT_EQ(c.control(PartEqController::kHiGain).Text, QStringLiteral("+4.5dB"));
}

// Editing off, or no track: every button off with its default tag, nothing run.
TEST(MotifSync, OffLeavesTheDefaults)
{
    SyncRig rig(kSyncES, {"43107F0036100046F7"});
    rig.opt.Enabled = false;
    const EffectSyncResult r = rig.sync();
    EXPECT_FALSE(r.Ran);
    ASSERT_EQ(r.Buttons.size(), 4u);
    for (const EffectSyncButton& b : r.Buttons) EXPECT_FALSE(b.On) << b.Id.toStdString();
    EXPECT_EQ(rig.button(r, "master-effect").Tag, QStringLiteral("Master FX"));
    EXPECT_EQ(rig.button(r, "master-eq").Tag, QStringLiteral("Master Eq"));
    EXPECT_EQ(rig.button(r, "chorus").Tag, QStringLiteral("Chorus"));
    EXPECT_EQ(rig.button(r, "reverb").Tag, QStringLiteral("Reverb"));
    // The master effect step, when given, is asked to apply its slot only for an untouched block.
    FixtureMasterEffect fx;
    SyncRig on(kSyncXF, {});
    on.opt.MasterEffect = &fx;
    on.opt.AutoMasterFX = true;
    on.sync();
    SyncRig touched(kSyncXF, {"43107F1236112301F7"});
    touched.opt.MasterEffect = &fx;
    touched.opt.AutoMasterFX = true;
    const EffectSyncResult t = touched.sync();
    EXPECT_EQ(fx.applySlot, (std::vector<bool>{true, false}));
    EXPECT_EQ(touched.button(t, "master-effect").Tag, QStringLiteral("shown"));
}

// A song whose chorus or reverb type the table lacks leaves that block
// untouched: with a user slot stored and the block's "User Fx" switch on, the
// slot takes its place; the editor shows the slot's type, the button lights,
// and the saved song holds the slot's type message instead of the song's.
TEST(MotifSync, UnknownSongTypeTakesTheStoredSlot)
{
    const struct {
        int code;
        EffectBlockId id;
        const char* message;    // after F0: the song's type the table lacks
        const char* slotType;   // after F0: row 1 of the block's table
        const char* slotName;
    } cases[] = {
        {kSyncES, EffectBlockId::Chorus, "43107F003602007E11F7", "43107F003602000101F7", "Hall 2"},
        {kSyncES, EffectBlockId::Reverb, "43107F003601007E11F7", "43107F003601000101F7", "Hall 2"},
        {kSyncXF, EffectBlockId::Chorus, "43107F123602007E11F7", "43107F123602000112F7", "SPX Room"},
        {kSyncXF, EffectBlockId::Reverb, "43107F123601007E11F7", "43107F123601000101F7", "R3 Hall"},
        {kSyncXS, EffectBlockId::Chorus, "43107F033602007E11F7", "43107F033602000112F7", "SPX Room"},
        {kSyncXS, EffectBlockId::Reverb, "43107F033601007E11F7", "43107F033601000101F7", "R3 Hall"},
    };
    for (const auto& k : cases) {
        const bool chorus = k.id == EffectBlockId::Chorus;
        SCOPED_TRACE(std::to_string(k.code) + (chorus ? " chorus" : " reverb"));
        SyncRig seed(k.code, {});
        BlockController& c = seed.rec().blockController(seed.h.doc, *seed.d, k.id);
        c.LoadFromTrack();
        c.ChooseType(1);
        ASSERT_TRUE(c.SaveSlot(seed.store));

        QTemporaryDir dir;
        const QByteArray message = hexText(k.message);
        const QString path = effecttest::writeOneTrackSong(
            dir, testutil::sysex(0, message) + testutil::ev(10, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) +
                     testutil::eot(960));
        // With the block's "User Fx" switch off the window keeps what it
        // showed (for a first song its designed "No Effect"), the button is
        // off naming it, and the song saves its own type message.
        {
            HeadlessSong plain(k.code, SyncRig::settings());
            plain.SlotStore = &seed.store;
            ASSERT_TRUE(plain.open(path));
            const EffectSyncButton* p = plain.EffectButtons.find(QLatin1String(chorus ? "chorus" : "reverb"));
            ASSERT_NE(p, nullptr);
            EXPECT_FALSE(p->SlotApplied);
            EXPECT_FALSE(p->On);
            EXPECT_EQ(p->Tag, QStringLiteral("No Effect"));
            QByteArray kept;
            ASSERT_TRUE(plain.encode(1, dir.filePath("plain.mid"), kept).ok());
            EXPECT_EQ(kept.count(testutil::bytes({0xF0, 0x0A}) + message), 1);
        }
        SettingsValues s = SyncRig::settings();
        (chorus ? s.MotifAutoChorus : s.MotifAutoReverb) = true;
        HeadlessSong slot(k.code, s);
        slot.SlotStore = &seed.store;
        ASSERT_TRUE(slot.open(path));
        const EffectSyncButton* b = slot.EffectButtons.find(QLatin1String(chorus ? "chorus" : "reverb"));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->SlotApplied);
        EXPECT_TRUE(b->On);
        EXPECT_EQ(b->Tag, QLatin1String(k.slotName));
        BlockController& shown = slot.EffectRecords.of(seed.d->Row->Id).blockController(slot.doc, *seed.d, k.id);
        EXPECT_EQ(shown.row(), 1);
        EXPECT_EQ(shown.rowName(), QLatin1String(k.slotName));

        QByteArray bytes;
        ASSERT_TRUE(slot.encode(1, dir.filePath("saved.mid"), bytes).ok());
        EXPECT_EQ(bytes.count(testutil::bytes({0xF0, 0x0A}) + message), 0);
        EXPECT_EQ(bytes.count(testutil::bytes({0xF0, 0x0A}) + hexText(k.slotType)), 1);
    }
}

// A song that sets no chorus or reverb level: after the sync the chorus and
// reverb editors show pan, return and send at 64, whatever the rows' own
// defaults, without writing anything; a level the song sets shows its value.
// A user slot saved from there stores those 64s.
TEST(MotifSync, LevelsTheSongLeavesOffShowTheMiddle)
{
    for (const int code : {kSyncES, kSyncXF, kSyncXS}) {
        SCOPED_TRACE(code);
        SyncRig rig(code, {});
        rig.sync();
        BlockController& chorus = rig.rec().blockController(rig.h.doc, *rig.d, EffectBlockId::Chorus);
        const BlockController& reverb = rig.rec().blockController(rig.h.doc, *rig.d, EffectBlockId::Reverb);
        for (const int n : {BlockController::kPan, BlockController::kReturn, BlockController::kSend}) {
            EXPECT_EQ(chorus.control(n).Value, 64) << n;
            EXPECT_FALSE(chorus.controlActive(n)) << n;
        }
        for (const int n : {BlockController::kPan, BlockController::kReturn}) EXPECT_EQ(reverb.control(n).Value, 64) << n;
        ASSERT_TRUE(chorus.SaveSlot(rig.store));
        const QString slot = rig.store.ReadStr(rig.d->Row->UserSlotKey, QStringLiteral("ChorusUserData"), QString());
        // The type row, the preset place (XF, XS), pan, return, send, then the parameters.
        const QString levels = code == kSyncES ? QStringLiteral("%1;64;64;64;") : QStringLiteral("%1;0;64;64;64;");
        EXPECT_TRUE(slot.startsWith(levels.arg(chorus.row()))) << slot.toStdString();
    }
    // The song's own return and send (Motif XF: 36 02 23 and 36 02 25).
    SyncRig set(kSyncXF, {"43107F1236022350F7", "43107F1236022540F7"});
    set.sync();
    const BlockController& c = set.rec().blockController(set.h.doc, *set.d, EffectBlockId::Chorus);
    EXPECT_EQ(c.control(BlockController::kPan).Value, 64);
    EXPECT_EQ(c.control(BlockController::kReturn).Value, 0x50);
    EXPECT_EQ(c.control(BlockController::kSend).Value, 0x40);
    EXPECT_TRUE(c.controlActive(BlockController::kSend));
}
