// The part insertions and the master effect of the Motif racks, without a
// window: the bytes their controllers write into the templates of the Motif
// effect track and send (written out here by hand), the part select before
// every live insertion message, the voice's setting as the reference of the
// type, preset and parameter events, the sound window's A and B lights, the
// master effect's switch, presets and user slot, and the keys.
#include "effects/BlockController.h"
#include "effects/BlockEditorRules.h"
#include "effects/MotifVoiceInsertion.h"

#include "app/SongIO.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"
#include "sysex/MotifInsertSwitches.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vlx;
using testutil::hexText;

// Named apart: the test files of this folder build together.
namespace motifinserttest {

constexpr int kMES = 26, kMXF = 69, kMXS = 51;

SettingsValues motifEditing()
{
    SettingsValues s;
    s.MotifDSPsEnabled = true;
    // The controllers are tried from what the import leaves: the open's sync
    // shows no master effect here, and the insertions' placeholders come back below.
    s.MotifMasterEQFX = false;
    return s;
}

struct MicRig {
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d;
    effecttest::SentSysex out;
    explicit MicRig(int code) : h(code, motifEditing()), d(EffectDescriptor(code))
    {
        EXPECT_NE(d, nullptr) << code;
        const QString path = effecttest::writeOneTrackSong(
            dir, testutil::ev(0, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440));
        EXPECT_TRUE(h.open(path)) << h.Loaded.Message.toStdString();
        if (MotifInsertState* rack = h.EffectRecords.motifRack(d->Row->Id))
            for (TMotifInsertRecord& r : rack->Inserts)
                if (r.DSPData.FxType && r.DSPData.FxType->DLength == 0 && r.DSPData.FxType->Meta.size() >= 10) {
                    r.DSPData.FxType->Meta[7] = char(0xFF);
                    r.DSPData.FxType->Meta[8] = char(0xFF);
                }
    }
    // Insertion A (`slot` 0) or B (1) of part `part` (1..16).
    BlockController& insertion(int part, int slot)
    {
        BlockController& c =
            h.EffectRecords.of(d->Row->Id).blockController(h.doc, *d, EffectBlockId::Insertion, 2 * (part - 1) + slot);
        return ready(c);
    }
    BlockController& master()
    {
        return ready(h.EffectRecords.of(d->Row->Id).blockController(h.doc, *d, EffectBlockId::MasterEffect));
    }
    BlockController& ready(BlockController& c)
    {
        c.edit().setOutput(&out);
        EXPECT_NE(c.view(), nullptr);
        EXPECT_TRUE(c.LoadFromTrack());
        out.Sent.clear();
        h.doc.SongChanged = false;
        return c;
    }
    TMotifXSInsertData& data(int part, int slot) { return h.EffectRecords.of(d->Row->Id).Motif.Inserts[size_t(2 * (part - 1) + slot)].DSPData; }
    // The sound window's look of part `part`'s row.
    MotifRowLook look(int part)
    {
        MotifInsertState* rack = h.EffectRecords.motifRack(d->Row->Id);
        EXPECT_NE(rack, nullptr);
        return MotifRowLookFor(h.Bindings, part - 1, &rack->Inserts, &rack->Connection);
    }
};

int rowOf(const BlockController& c, const char* name)
{
    for (int i = 0; i < c.view()->rowCount(); ++i)
        if (c.view()->Rows[size_t(i)].Name == QLatin1String(name)) return i;
    ADD_FAILURE() << name;
    return -1;
}

std::vector<QByteArray> hexList(std::initializer_list<const char*> l)
{
    std::vector<QByteArray> v;
    for (const char* s : l) v.push_back(hexText(s));
    return v;
}

// A voice of the type `row` at `preset`, its values in `values` (-1 for the rest).
MotifVoiceInsertion voiceOf(int row, int preset, std::initializer_list<int> values = {})
{
    MotifVoiceInsertion v;
    v.FxIndex = row;
    v.Preset = preset;
    int n = 0;
    for (int x : values) v.Values[size_t(n++)] = x;
    return v;
}

}  // namespace motifinserttest

using namespace motifinserttest;

// A type choice: the part select, then the type; the type event off only at
// the voice's own type (sent all the same); parameters judged against preset 0.
TEST(MotifInsertController, TypeChoiceBytes)
{
    const struct {
        int code;
        int voiceRow;   // -1: no voice given (a voice without insertion data)
        const char* select;
        const char* type;
        int typeLength;
    } cases[] = {
        {kMXF, -1, "43107F120D000002F7", "43107F124004000220F7", 10},
        {kMXF, 5, "43107F120D000002F7", "43107F124004000220F7", 0},
        {kMXS, 11, "43107F030D000002F7", "43107F034004000220F7", 10},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code * 100 + k.voiceRow);
        MicRig rig(k.code);
        BlockController& c = rig.insertion(3, 1);
        if (k.voiceRow >= 0) ASSERT_TRUE(c.ShowVoice(voiceOf(k.voiceRow, 0)));
        rig.out.Sent.clear();
        c.ChooseType(rowOf(c, "Tempo Delay Mono"));
        const TMotifXSInsertData& r = rig.data(3, 1);
        ASSERT_GE(rig.out.Sent.size(), 2u);
        EXPECT_EQ(rig.out.Sent[0], hexText(k.select));
        EXPECT_EQ(rig.out.Sent[1], hexText(k.type));
        EXPECT_EQ(r.FxType->Meta, hexText(k.type));
        EXPECT_EQ(r.FxType->DLength, k.typeLength);
        // Every message that follows has its part select before it.
        for (size_t i = 0; i < rig.out.Sent.size(); i += 2) EXPECT_EQ(rig.out.Sent[i], hexText(k.select)) << i;
        EXPECT_EQ(rig.out.Sent.size() % 2, 0u);
        // The preset goes back to 0, off and not sent.
        EXPECT_EQ(r.Preset->Meta, QByteArray(hexText(k.type).left(6)) + hexText("0200F7"));
        EXPECT_EQ(r.Preset->DLength, 0);
        if (k.voiceRow != 5) {
            // Its first preset holds Dry/Wet 0, the descriptor 40: only that one is on.
            EXPECT_EQ(c.reference(10), 0);
            EXPECT_EQ(r.Parameter[9]->DLength, 10);
            EXPECT_EQ(r.Parameter[0]->DLength, 0);
        } else {
            // The voice's own type and preset: its values (none given here) are the references.
            EXPECT_EQ(c.reference(10), -1);
        }
        EXPECT_TRUE(c.button().On);
        EXPECT_EQ(rig.data(3, 1).Name, QStringLiteral("Tempo Delay Mono"));
    }
}

// Two-byte values, the reference at the ends of a row, "Thru", and a type
// whose descriptor default is not its preset's value.
TEST(MotifInsertController, ParametersAndThru)
{
    MicRig rig(kMXF);
    BlockController& c = rig.insertion(1, 0);
    const TMotifXSInsertData& r = rig.data(1, 0);

    c.ChooseType(rowOf(c, "Cross Delay"));
    EXPECT_TRUE(c.SetValue(1, 9999));
    EXPECT_EQ(c.control(1).Text, QStringLiteral("999.9ms"));
    rig.out.Sent.clear();
    EXPECT_TRUE(c.SetValue(1, 10000));
    EXPECT_EQ(r.Parameter[0]->Meta, hexText("43107F124003034E10F7"));
    EXPECT_EQ(r.Parameter[0]->DLength, 10);
    EXPECT_EQ(c.control(1).Text, QStringLiteral("1.0000s"));
    EXPECT_EQ(rig.out.Sent, hexList({"43107F120D000000F7", "43107F124003034E10F7"}));
    // Back at its reference (preset 0's value): off, yet sent.
    const int ref = c.reference(1);
    rig.out.Sent.clear();
    EXPECT_TRUE(c.ResetToDefault(1));
    EXPECT_EQ(c.control(1).Value, ref);
    EXPECT_EQ(r.Parameter[0]->DLength, 0);
    EXPECT_EQ(rig.out.Sent.size(), 2u);
    EXPECT_FALSE(c.ResetToDefault(1));

    // SPX Hall's Dry/Wet starts at the descriptor's 26, its preset holds 0: on.
    c.ChooseType(rowOf(c, "SPX Hall"));
    EXPECT_EQ(c.control(10).Value, 26);
    EXPECT_EQ(c.reference(10), 0);
    EXPECT_EQ(r.Parameter[9]->DLength, 10);
    for (int n : {6, 7, 8, 9, 16}) EXPECT_FALSE(c.control(n).Shown) << n;
    EXPECT_EQ(c.shownRows(), 11);
    // Every shown row shows its value, also one whose default is its range
    // end (Diffusion 10 of 0..10), shown again over itself.
    c.ChooseType(rowOf(c, "SPX Hall"));
    EXPECT_EQ(c.control(2).Value, 10);
    EXPECT_EQ(c.control(2).Text, QStringLiteral("10"));
    for (int n = 1; n <= 16; ++n)
        if (c.control(n).Shown) EXPECT_FALSE(c.control(n).Text.isEmpty()) << n;
    // A default below its range stands at the range's start.
    c.ChooseType(rowOf(c, "Noisy"));
    EXPECT_EQ(c.control(3).Value, 1);
    c.ChooseType(rowOf(c, "SPX Hall"));

    rig.out.Sent.clear();
    c.Thru();
    EXPECT_EQ(r.FxType->Meta, hexText("43107F124003000000F7"));
    EXPECT_EQ(r.FxType->DLength, 0);   // a voice without insertion data plays "Thru"
    EXPECT_EQ(rig.out.Sent, hexList({"43107F120D000000F7", "43107F124003000000F7"}));
    for (const TypMidiEvent* p : r.Parameter) EXPECT_EQ(p->DLength, 0);
    EXPECT_EQ(r.Preset->DLength, 0);
    EXPECT_EQ(c.shownRows(), 0);
    EXPECT_EQ(c.rowName(), QStringLiteral("Thru"));
    // A voice with an effect of its own: "Thru" is the song's choice, on.
    ASSERT_TRUE(c.ShowVoice(voiceOf(0, 0)));
    c.Thru();
    EXPECT_EQ(r.FxType->DLength, 10);
}

// A preset pick: its number on unless the keyboard holds it already (the
// voice's preset in the voice's type, else preset 0), the sliders to its
// values, then every parameter off.
TEST(MotifInsertController, PresetsAndTheVoice)
{
    MicRig rig(kMXF);
    BlockController& c = rig.insertion(2, 0);
    const TMotifXSInsertData& r = rig.data(2, 0);
    const int phaser = rowOf(c, "VCM Phaser Mono");
    c.ChooseType(phaser);
    rig.out.Sent.clear();
    ASSERT_TRUE(c.ChoosePreset(3));
    EXPECT_EQ(r.Preset->Meta, hexText("43107F1240030203F7"));
    EXPECT_EQ(r.Preset->DLength, 9);
    EXPECT_EQ(rig.out.Sent[0], hexText("43107F120D000001F7"));
    EXPECT_EQ(rig.out.Sent[1], hexText("43107F1240030203F7"));
    const EffectPreset* p3 = c.view()->preset(phaser, 3);
    ASSERT_NE(p3, nullptr);
    EXPECT_EQ(c.control(1).Value, p3->Values[0]);
    for (const TypMidiEvent* p : r.Parameter) EXPECT_EQ(p->DLength, 0);
    EXPECT_FALSE(c.ChoosePreset(19 + 1));

    // The voice's own preset number goes off in the voice's own type only.
    // Another type's message starts the keyboard at that type's preset 0:
    // there preset 0 goes off and every other preset stays in the song.
    ASSERT_TRUE(c.ShowVoice(voiceOf(0, 3, {50, 5, 20, 30, 40, 1, 1, 1, 1, 60, 11, 12, 13, 14, 15, 16})));
    struct PresetCase {
        int row, place, length;
    };
    const PresetCase presetCases[] = {{phaser, 3, 9}, {phaser, 0, 0}, {0, 3, 0}, {0, 0, 9}};
    for (const PresetCase& k : presetCases) {
        SCOPED_TRACE(testing::Message() << "row " << k.row << " preset " << k.place);
        c.ChooseType(k.row);
        ASSERT_TRUE(c.ChoosePreset(k.place));
        EXPECT_EQ(r.Preset->Meta, hexText("43107F12400302F7").insert(7, char(k.place)));
        EXPECT_EQ(r.Preset->DLength, k.length);
    }

    // The voice's type and preset: the references are the voice's values,
    // the sliders the preset's.
    c.ChooseType(0);
    ASSERT_TRUE(c.SetPreset(3));
    const EffectPreset* hall3 = c.view()->preset(0, 3);
    ASSERT_NE(hall3, nullptr);
    EXPECT_EQ(c.reference(1), 50);
    EXPECT_EQ(c.reference(10), 60);
    EXPECT_EQ(c.control(1).Value, hall3->Values[0]);
    ASSERT_TRUE(c.SetPreset(0));
    EXPECT_EQ(c.reference(1), c.view()->preset(0, 0)->Values[0]);

    // A song of another type without a preset event loads at that type's
    // preset 0, judged against it.
    c.ChooseType(phaser);
    ASSERT_TRUE(LoadMotifInsertionWithVoice(rig.h.EffectRecords, rig.h.doc, kMXF, 1, 0, voiceOf(0, 3)));
    EXPECT_EQ(c.row(), phaser);
    EXPECT_EQ(c.preset(), 0);
    EXPECT_EQ(c.reference(1), c.view()->preset(phaser, 0)->Values[0]);
}

// A voice chosen for the part: its setting shown, the type bytes the
// voice's, every event off and nothing sent; the load shows the song's events
// on top of the voice's; the sound window's lights follow the events.
TEST(MotifInsertController, VoiceEntryLoadAndLights)
{
    MicRig rig(kMXF);
    rig.h.Bindings.MotifInsertsArray.fill(false);
    rig.h.Bindings.MotifInsertsArray[4] = true;
    BlockController& c = rig.insertion(5, 0);
    const TMotifXSInsertData& r = rig.data(5, 0);
    EXPECT_EQ(rig.look(5).A, kMotifLabelPlain);
    EXPECT_EQ(rig.look(4).A, kMotifLabelOff);

    c.ChooseType(rowOf(c, "Auto Pan"));
    c.SetValue(1, 3);
    EXPECT_EQ(rig.look(5).A, kMotifLabelEdited);
    rig.out.Sent.clear();
    const MotifVoiceInsertion v = voiceOf(rowOf(c, "SPX Room"), 0, {30, 8, -1, 20});
    ASSERT_TRUE(ShowMotifVoiceInsertion(rig.h.EffectRecords, rig.h.doc, kMXF, 4, 0, v));
    EXPECT_TRUE(rig.out.Sent.empty());
    EXPECT_EQ(c.rowName(), QStringLiteral("SPX Room"));
    EXPECT_EQ(r.FxType->Meta, hexText("43107F124003000112F7"));
    EXPECT_EQ(r.FxType->DLength, 0);
    EXPECT_EQ(r.Preset->DLength, 0);
    for (const TypMidiEvent* p : r.Parameter) EXPECT_EQ(p->DLength, 0);
    EXPECT_EQ(c.control(1).Value, 30);
    EXPECT_EQ(c.control(2).Value, 8);
    EXPECT_EQ(c.reference(1), 30);
    EXPECT_EQ(c.reference(3), -1);
    EXPECT_FALSE(c.button().On);
    EXPECT_EQ(rig.look(5).A, kMotifLabelPlain);
    // The voice's value is the reference: back at it, the parameter goes off.
    c.SetValue(1, 31);
    EXPECT_EQ(r.Parameter[0]->DLength, 10);
    c.ResetToDefault(1);
    EXPECT_EQ(r.Parameter[0]->DLength, 0);
    // A parameter the voice gives no value for has nothing to go back to: a
    // double-click leaves it where it stands, writes and sends nothing.
    ASSERT_EQ(c.control(3).Value, 16);
    rig.out.Sent.clear();
    const QByteArray kept = r.Parameter[2]->Meta;
    EXPECT_FALSE(c.ResetToDefault(3));
    EXPECT_EQ(c.control(3).Value, 16);
    EXPECT_EQ(r.Parameter[2]->Meta, kept);
    EXPECT_EQ(r.Parameter[2]->DLength, 0);
    EXPECT_TRUE(rig.out.Sent.empty());
    // It stays on at any value.
    c.SetValue(3, c.control(3).Value == 0 ? 1 : 0);
    EXPECT_EQ(r.Parameter[2]->DLength, 10);
    EXPECT_EQ(rig.look(5).A, kMotifLabelEdited);
    rig.h.Bindings.MotifInsertsArray[4] = false;
    EXPECT_EQ(rig.look(5).A, kMotifLabelOff);
    rig.h.Bindings.MotifInsertsArray[4] = true;

    // The song keeps parameter 2 at 3 and preset 2 of the voice's type: the
    // load shows both, the voice's type event off.
    c.ChoosePreset(2);
    c.SetValue(2, 3);
    rig.out.Sent.clear();
    ASSERT_TRUE(LoadMotifInsertionWithVoice(rig.h.EffectRecords, rig.h.doc, kMXF, 4, 0, v));
    EXPECT_TRUE(rig.out.Sent.empty());
    EXPECT_EQ(c.preset(), 2);
    EXPECT_EQ(c.control(2).Value, 3);
    EXPECT_EQ(c.control(1).Value, c.view()->preset(c.row(), 2)->Values[0]);
    EXPECT_EQ(r.FxType->DLength, 0);

    // A slot whose song chose no type takes the voice's numbers, off. (The
    // sync after the open has already given this part, which plays no
    // program, 00 00; the placeholder the track's build leaves is put back.)
    QByteArray& placeholder = rig.data(6, 1).FxType->Meta;
    ASSERT_EQ(placeholder.size(), 10);
    placeholder[7] = char(0xFF);
    placeholder[8] = char(0xFF);
    EXPECT_EQ(rig.data(6, 1).FxType->Meta, hexText("43107F12400400FFFFF7"));
    ASSERT_TRUE(LoadMotifInsertionWithVoice(rig.h.EffectRecords, rig.h.doc, kMXF, 5, 1, voiceOf(5, 0)));
    EXPECT_EQ(rig.data(6, 1).FxType->Meta, hexText("43107F124004000220F7"));
    EXPECT_EQ(rig.data(6, 1).FxType->DLength, 0);
    EXPECT_EQ(rig.insertion(6, 1).rowName(), QStringLiteral("Tempo Delay Mono"));
    // No rack on the Motif ES, no such part: refused.
    EXPECT_FALSE(ShowMotifVoiceInsertion(rig.h.EffectRecords, rig.h.doc, kMES, 1, 0, v));
    EXPECT_FALSE(ShowMotifVoiceInsertion(rig.h.EffectRecords, rig.h.doc, kMXF, 16, 0, v));
}

// The keys of an insertion: rows, types and presets, with the Thru step by
// the type path at the end of the table.
TEST(MotifInsertController, Keys)
{
    MicRig rig(kMXF);
    BlockController& c = rig.insertion(1, 0);
    BlockEditorKeys k(c, false);
    const BlockEditorBehaviour b = BlockEditorBehaviourOf(c);
    EXPECT_TRUE(b.TypeSteps);
    EXPECT_EQ(b.PresetKeys, 16);
    EXPECT_TRUE(b.WheelRaises);
    EXPECT_TRUE(b.EscCloses);

    c.ChooseType(rowOf(c, "SPX Hall"));
    c.ActiveParameter = 10;
    EXPECT_TRUE(k.MoveActive(-1));
    EXPECT_EQ(c.ActiveParameter, 5);
    c.ActiveParameter = 10;
    EXPECT_TRUE(k.MoveActive(+1));
    EXPECT_EQ(c.ActiveParameter, 11);
    c.ActiveParameter = 15;
    EXPECT_FALSE(k.MoveActive(+1));
    EXPECT_EQ(c.ActiveParameter, 15);

    c.ChooseType(52);
    EXPECT_TRUE(k.StepType(+1, b.UsableSteps));
    EXPECT_EQ(c.row(), 53);
    EXPECT_EQ(rig.data(1, 0).FxType->Meta, hexText("43107F124003000000F7"));
    EXPECT_FALSE(k.StepType(+1, b.UsableSteps));
    c.ChooseType(0);
    EXPECT_FALSE(k.StepType(-1, b.UsableSteps));

    c.ChooseType(rowOf(c, "VCM Phaser Mono"));
    EXPECT_FALSE(k.StepPreset(-1, b.PresetKeys));
    while (k.StepPreset(+1, b.PresetKeys)) {
    }
    EXPECT_EQ(c.preset(), 16);

    // Wheel: the XF raises on a turn away from the user, the XS lowers.
    c.ChooseType(rowOf(c, "SPX Hall"));
    const int v = c.control(1).Value;
    EXPECT_TRUE(k.Wheel(1, 120, b.WheelRaises));
    EXPECT_EQ(c.control(1).Value, v + 1);
    EXPECT_TRUE(k.Wheel(1, -120, b.WheelRaises));
    EXPECT_EQ(c.control(1).Value, v);
    MicRig xs(kMXS);
    BlockController& x = xs.insertion(1, 0);
    EXPECT_FALSE(BlockEditorBehaviourOf(x).WheelRaises);
}

// The master effect: a preset's number (the XS with its own model byte), the
// sliders to the preset, parameters off; the switch kept over a type choice;
// the default type with the switch off leaves the button off.
TEST(MotifInsertController, MasterEffectPresetsAndSwitch)
{
    for (const auto& [code, preset] : {std::pair{kMXF, "43107F1236110205F7"}, std::pair{kMXS, "43107F0336110205F7"}}) {
        SCOPED_TRACE(code);
        MicRig rig(code);
        BlockController& c = rig.master();
        const TMotifMasterFX& r = rig.h.EffectRecords.of(rig.d->Row->Id).Motif.MasterFX;
        EXPECT_EQ(c.row(), 3);   // Multi Band Compressor, the template's own
        EXPECT_FALSE(c.button().On);
        c.ChooseType(rowOf(c, "Delay LR Stereo"));
        rig.out.Sent.clear();
        ASSERT_TRUE(c.ChoosePreset(5));
        EXPECT_EQ(c.presetName(), QStringLiteral("Very Long"));
        EXPECT_EQ(r.Preset->Meta, hexText(preset));
        EXPECT_EQ(r.Preset->DLength, 9);
        EXPECT_EQ(rig.out.Sent.front(), hexText(preset));
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(c.control(n).Value, 15359) << n;
        for (const TypMidiEvent* p : r.Parameter) EXPECT_EQ(p->DLength, 0);
        EXPECT_TRUE(c.SetValue(17, 1));
        c.ChooseType(rowOf(c, "Multi Band Compressor"));
        EXPECT_EQ(r.FxType->DLength, 0);
        EXPECT_EQ(r.Preset->DLength, 0);
        EXPECT_EQ(c.control(17).Value, 1);
        EXPECT_TRUE(c.button().On);
        EXPECT_TRUE(c.ResetToDefault(17));
        EXPECT_EQ(r.FxOnOff->DLength, 0);
        EXPECT_FALSE(c.button().On);
        EXPECT_EQ(c.control(17).Text, QStringLiteral("off"));
    }
    MicRig es(kMES);
    BlockController& m = es.master();
    const TMotifMasterFX& r = es.h.EffectRecords.of(es.d->Row->Id).Motif.MasterFX;
    m.SetValue(17, 1);
    es.out.Sent.clear();
    EXPECT_TRUE(m.SetValue(17, 0));
    EXPECT_EQ(r.FxOnOff->Meta, hexText("43107F0036112200F7"));
    EXPECT_EQ(r.FxOnOff->DLength, 0);
    EXPECT_EQ(es.out.Sent, hexList({"43107F0036112200F7"}));
}

// The master effect's keys: Down from the last row reaches the switch and
// stays there; Left and Right never step the switch; the ES Shift keys move
// the row, the XF's step the presets up to place 15.
TEST(MotifInsertController, MasterEffectKeys)
{
    MicRig xf(kMXF);
    BlockController& c = xf.master();
    BlockEditorKeys k(c, false);
    const BlockEditorBehaviour b = BlockEditorBehaviourOf(c);
    EXPECT_EQ(b.PresetKeys, 15);
    EXPECT_TRUE(b.FixedNoSteps);
    c.ChooseType(rowOf(c, "Delay LR Stereo"));
    c.ActiveParameter = 16;
    EXPECT_TRUE(k.MoveActive(+1));
    EXPECT_EQ(c.ActiveParameter, 17);
    EXPECT_FALSE(k.MoveActive(+1));
    EXPECT_FALSE(k.StepActive(+1));
    EXPECT_FALSE(k.StepActive(-1));
    EXPECT_EQ(c.control(17).Value, 0);
    EXPECT_TRUE(k.MoveActive(-1));
    EXPECT_EQ(c.ActiveParameter, 16);
    c.ChooseType(rowOf(c, "Slice"));
    c.ActiveParameter = 16;
    EXPECT_TRUE(k.StepActive(-1));
    while (k.StepPreset(+1, b.PresetKeys)) {
    }
    EXPECT_LE(c.preset(), 15);
    // The wheel works on the switch too.
    EXPECT_TRUE(k.Wheel(17, 120, b.WheelRaises));
    EXPECT_EQ(c.control(17).Value, 1);

    MicRig es(kMES);
    const BlockEditorBehaviour eb = BlockEditorBehaviourOf(es.master());
    EXPECT_LT(eb.PresetKeys, 0);
    EXPECT_TRUE(eb.WheelRaises);
    MicRig xs(kMXS);
    EXPECT_FALSE(BlockEditorBehaviourOf(xs.master()).WheelRaises);
}

// The master effect's user slot on a map store: the cases of a stored text
// and what each leaves.
TEST(MotifInsertController, MasterEffectSlots)
{
    struct Case {
        int code;
        const char* slot;
        bool applied;
        QStringList messages;
        const char* type;   // shown after it (null: unchanged)
        int sw;             // the switch after it (-1: not looked at)
    };
    const Case cases[] = {
        {kMES, "1;1;2,85,6,39,4,22,6,0,0,127,0,0,0,0,1,0", true, {}, "Lo-Fi", 1},
        {kMES, "1;1;", false, {QStringLiteral("The saved settings for the Master FX are invalid!")}, nullptr, -1},
        {kMES, "1;1;2,85,6,39,4,22,6,0,0,127,0,0,0,0,1", false, {QStringLiteral("Parameter number not valid!")}, "Lo-Fi", 1},
        {kMES, "8;1;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", false, {QStringLiteral("DSP not valid!")}, nullptr, -1},
        {kMXF, "0;1;1;300,250,1500,2000,60,7,0,0,0,49,0,0,33,65,51,62", true, {}, "Delay LR Stereo", 1},
        {kMXF, "0;16;1;300,250,1500,2000,60,7,0,0,0,49,0,0,33,65,51,62", true, {QStringLiteral("Preset not valid!")},
         "Delay LR Stereo", 1},
        {kMXF, "4;0;2;2,100,5,57,1,120,0,1,0,127,0,0,0,0,1,0", true, {}, "Lo-Fi", 0},
        {kMXS, "0;1;1;300,250,1500,2000,60,7,0,0,0,49,0,0,33,65,51", false, {QStringLiteral("Parameter count not valid!")},
         "Delay LR Stereo", 1},
        {kMXS, "", false, {QStringLiteral("There are no saved settings for the Master FX yet.")}, nullptr, -1},
    };
    const QString keys[] = {QStringLiteral("Yamaha Motif-Rack ES"), QStringLiteral("Yamaha Motif XF"),
                            QStringLiteral("Yamaha Motif-Rack XS")};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.slot);
        MicRig rig(k.code);
        BlockController& c = rig.master();
        const QString key = keys[k.code == kMES ? 0 : k.code == kMXF ? 1 : 2];
        ASSERT_TRUE(c.hasUserSlot());
        EXPECT_EQ(c.slotKey(), key);
        EXPECT_EQ(c.slotValueName(), QStringLiteral("MasterFXUserData"));
        effecttest::MapSlotStore store;
        if (*k.slot) store.WriteStr(key, c.slotValueName(), QString::fromLatin1(k.slot));
        const int before = c.row();
        const BlockSlotResult r = c.ApplySlot(store, true);
        EXPECT_EQ(r.Applied, k.applied);
        EXPECT_EQ(r.Messages, k.messages);
        if (k.type) EXPECT_EQ(c.rowName(), QLatin1String(k.type));
        else EXPECT_EQ(c.row(), before);
        if (k.sw >= 0) EXPECT_EQ(c.control(17).Value, k.sw);
    }

    // Save: the shown type, the XF's preset, the switch, 0 for empty rows.
    MicRig es(kMES);
    BlockController& m = es.master();
    effecttest::MapSlotStore store;
    m.ChooseType(rowOf(m, "Lo-Fi"));
    m.SetValue(17, 1);
    ASSERT_TRUE(m.SaveSlot(store));
    EXPECT_EQ(store.ReadStr(QStringLiteral("Yamaha Motif-Rack ES"), QStringLiteral("MasterFXUserData"), QString()),
              QStringLiteral("1;1;2,85,6,39,4,22,6,0,0,127,0,0,0,0,1,0"));
    EXPECT_EQ(m.SaveQuestion(), QStringLiteral("Save the current settings for the Master FX to user place?"));
    EXPECT_EQ(m.ApplyQuestion(QStringLiteral("Lo-Fi")),
              QStringLiteral("Set the saved settings for the Master FX?\r\rEffect type: Lo-Fi"));
    EXPECT_EQ(m.ResetQuestion(), QStringLiteral("Reset the settings for the Master Fx to default?"));
    m.ResetSlot();
    EXPECT_EQ(m.row(), 0);
    EXPECT_EQ(m.control(17).Value, 0);
    MicRig xf(kMXF);
    BlockController& x = xf.master();
    x.setGerman(true);
    EXPECT_EQ(x.ApplyQuestion(QStringLiteral("Lo-Fi")),
              QStringLiteral("Sollen die gespeicherten Einstellungen für den Master FX gesetzt werden?"));
    EXPECT_EQ(x.ResetQuestion(), QStringLiteral("Sollen die Einstellungen für den Master Fx zurückgesetzt werden?"));
    x.ChooseType(rowOf(x, "Lo-Fi"));
    x.ResetSlot();
    EXPECT_EQ(x.rowName(), QStringLiteral("Multi Band Compressor"));
}

// Before any type is shown the row keys, the preset steps and the slot save
// do nothing; once the effect track is freed no edit reads its links, the
// window's values still follow.
TEST(MotifInsertController, NoTypeYetAndNoTrack)
{
    MicRig rig(kMXF);
    BlockController& fresh = rig.h.EffectRecords.of(rig.d->Row->Id).blockController(rig.h.doc, *rig.d, EffectBlockId::MasterEffect);
    ASSERT_EQ(fresh.row(), -1);
    BlockEditorKeys k(fresh, false);
    EXPECT_FALSE(k.MoveActive(+1));
    EXPECT_FALSE(k.StepPreset(+1, 15));
    effecttest::MapSlotStore store;
    EXPECT_FALSE(fresh.SaveSlot(store));
    EXPECT_TRUE(store.Values.empty());
    EXPECT_FALSE(fresh.ResetToDefault(1));

    BlockController& c = rig.insertion(2, 1);
    c.ChooseType(rowOf(c, "Auto Pan"));
    rig.h.doc.setEffectTrack(kMXF, TMyTrack{});
    EXPECT_EQ(rig.data(2, 1).FxType, nullptr);
    for (const TypMidiEvent* p : rig.data(2, 1).Parameter) EXPECT_EQ(p, nullptr);
    rig.out.Sent.clear();
    rig.h.doc.SongChanged = false;
    EXPECT_TRUE(c.SetValue(1, c.control(1).Value == 0 ? 1 : 0));
    EXPECT_TRUE(rig.out.Sent.empty());
    EXPECT_FALSE(rig.h.doc.SongChanged);
    EXPECT_FALSE(c.ChoosePreset(1));
    EXPECT_FALSE(c.ShowVoice(voiceOf(0, 0)));
    EXPECT_FALSE(c.button().On);
    EXPECT_EQ(rig.look(2).A, kMotifLabelPlain);
}

// Types whose presets are known by name and number only: a parameter with a
// list or a bounded form runs over it and reads it; a preset choice writes
// and sends its number, leaves the user's sliders where they stand and every
// parameter event off (the keyboard sets the preset's values).
TEST(MotifInsertController, PresetsKnownByNumberOnly)
{
    MicRig rig(kMXF);
    BlockController& c = rig.insertion(2, 0);
    const TMotifXSInsertData& r = rig.data(2, 0);
    const struct {
        const char* type;
        int n, min, max;
        const char* first;
        const char* last;
    } rows[] = {{"VCM Touch Wah", 6, 0, 3, "High", "Bass"},      {"VCM Touch Wah", 5, 0, 1, "up", "down"},
                {"Amp Simulator 2", 2, 0, 6, "off", "British"},  {"Control Delay", 4, 1, 10, "0.1", "1.0"},
                {"Talking Modulator", 1, 0, 4, "a", "o"},        {"Auto Pan", 4, 0, 5, "L<>R", "L/R"}};
    for (const auto& k : rows) {
        SCOPED_TRACE(std::string(k.type) + " " + std::to_string(k.n));
        c.ChooseType(rowOf(c, k.type));
        EXPECT_EQ(c.control(k.n).Min, k.min);
        EXPECT_EQ(c.control(k.n).Max, k.max);
        c.SetValue(k.n, k.max);
        EXPECT_EQ(c.control(k.n).Text, QString::fromLatin1(k.last));
        c.SetValue(k.n, k.min);
        EXPECT_EQ(c.control(k.n).Text, QString::fromLatin1(k.first));
    }
    c.ChooseType(rowOf(c, "VCM Touch Wah"));
    c.SetValue(6, 2);
    c.SetValue(1, 100);
    rig.out.Sent.clear();
    ASSERT_TRUE(c.ChoosePreset(1));
    EXPECT_EQ(c.presetName(), QStringLiteral("Hi Q"));
    EXPECT_EQ(r.Preset->Meta, hexText("43107F1240030201F7"));
    EXPECT_EQ(r.Preset->DLength, 9);
    ASSERT_EQ(rig.out.Sent.size(), 2u);
    EXPECT_EQ(rig.out.Sent[1], hexText("43107F1240030201F7"));
    EXPECT_EQ(c.control(6).Value, 2);
    EXPECT_EQ(c.control(6).Text, QStringLiteral("Low"));
    EXPECT_EQ(c.control(1).Value, 100);
    for (const TypMidiEvent* p : r.Parameter) EXPECT_EQ(p->DLength, 0);
    // A preset whose values are known still sets them.
    const int hall = rowOf(c, "SPX Hall");
    c.ChooseType(hall);
    ASSERT_TRUE(c.ChoosePreset(1));
    EXPECT_EQ(c.control(1).Value, c.view()->preset(hall, 1)->Values[0]);
    EXPECT_EQ(c.control(1).Value, 32);
}

namespace motifinserttest {

// The sends and pauses of a block, in the order they reach the output.
class TimedSends final : public IEffectOutput {
public:
    bool Live = true;
    std::vector<QByteArray> Log;   // each message as hex, each pause as "pause N"
    bool SendSysexLive(const QByteArray& body) override
    {
        if (Live) Log.push_back(body.toHex().toUpper());
        return Live;
    }
    void Pause(int ms) override { Log.push_back(QByteArray("pause ") + QByteArray::number(ms)); }
};

}  // namespace motifinserttest

// A live parameter message gives the keyboard 4 ms after its part select
// and 4 ms after itself; a preset 4 ms after its message; a type none. Nothing
// that does not go out waits.
TEST(MotifInsertController, PausesAroundLiveMessages)
{
    const struct {
        int code;
        const char* what;   // "param", "preset", "type"
        bool live;
        std::vector<const char*> log;   // the first entries of the log
    } cases[] = {
        {kMXF, "param", true, {"43107F120D000002F7", "pause 4", "43107F124004034E10F7", "pause 4"}},
        {kMXS, "param", true, {"43107F030D000002F7", "pause 4", "43107F034004034E10F7", "pause 4"}},
        {kMXF, "param", false, {}},
        {kMXF, "preset", true, {"43107F120D000002F7", "43107F1240040202F7", "pause 4"}},
        {kMXS, "preset", true, {"43107F030D000002F7", "43107F0340040202F7", "pause 4"}},
        {kMXF, "preset", false, {}},
        {kMXF, "type", true, {"43107F120D000002F7", "43107F124004000200F7", "43107F120D000002F7", "pause 4"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.code << " " << k.what << (k.live ? " live" : ""));
        MicRig rig(k.code);
        BlockController& c = rig.insertion(3, 1);
        TimedSends out;
        c.edit().setOutput(&out);
        c.ChooseType(rowOf(c, "Cross Delay"));
        out.Log.clear();
        out.Live = k.live;
        const std::string what = k.what;
        if (what == "param") ASSERT_TRUE(c.SetValue(1, 10000));
        else if (what == "preset") ASSERT_TRUE(c.ChoosePreset(2));
        else c.ChooseType(rowOf(c, "Cross Delay"));
        std::vector<QByteArray> want;
        for (const char* s : k.log) want.push_back(s);
        if (k.live) {
            ASSERT_GE(out.Log.size(), want.size());
            out.Log.resize(want.size());
        }
        EXPECT_EQ(out.Log, want);
        c.edit().setOutput(&rig.out);
    }
}
