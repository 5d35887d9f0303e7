// Taking a song's effect messages into the PSR-S970 and PSR-SX900 effect
// tracks: one table of songs built by hand, each with the song events it must
// leave on or off and the templates, load copies and switch list it must fill.
#include "effects/EffectImporter.h"
#include "effects/EffectTrack.h"

#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vlx;
using testutil::hexText;

namespace {

// One SysEx message to place in a song, paired with the state the import must leave it in. onAfter
// is compared with DLength > 0, because the import takes a message by switching it off, not by
// deleting it.
struct VocalMsg {
    int track;
    int32_t tick;
    QByteArray hex;   // after F0
    bool onAfter;     // still switched on in the song after the import
};

// Builds the song of one case. events keeps the order of msgs, not of tracks or ticks, so
// events[i] is the message msgs[i] describes wherever it was sorted in.
struct VocalSongRig {
    Song song;
    std::vector<PtrMidiEvent> events;
    // ignored lists track indices, counted from 0. With endOfTrack false a track ends on its last
    // message, which the cases about a track's last event depend on.
    VocalSongRig(int tracks, const std::vector<VocalMsg>& msgs, const std::vector<int>& ignored, bool endOfTrack)
    {
        song.SourceTimeBase = 480;
        song.TimeSignature = {TTimeSign{8, 4, 4, 0, 24}};
        // The tracks must exist before the loop below, which indexes them by m.track without a
        // check.
        song.MidiTrack.resize(size_t(tracks));
        song.NumberOfSourceTracks = tracks;
        for (const VocalMsg& m : msgs) {
            // fromHex skips characters that are not hex digits, so the blank inside one message of
            // the table does no harm. The later comparison of Meta converts the same text the same
            // way.
            PtrMidiEvent e = NewSysexEvent(QByteArray::fromHex(m.hex), m.tick);
            InsertEventSorted(song.MidiTrack[size_t(m.track)], e);
            events.push_back(e);
        }
        // Runs after the messages are in. They lie at tick 16000 at the latest, so the end event
        // at 20000 is the last of its track and no message is.
        for (int t = 0; t < tracks; ++t) {
            if (endOfTrack) AppendEvent(song.MidiTrack[size_t(t)], NewEndOfTrackEvent(20000));
            song.MidiTrack[size_t(t)].TrkIgnore = std::count(ignored.begin(), ignored.end(), t) > 0;
        }
        // Lies just past the end events at 20000. The case table hands this value to
        // BuildDefaultDspTrack.
        song.MaxSongPosition = 20010;
    }
};

// Upper case matches the hex literals of the table. A null pointer gives "null", so an absent
// record fails a comparison with readable text instead of crashing.
QByteArray metaOf(const TypMidiEvent* e) { return e ? e->Meta.toHex().toUpper() : QByteArray("null"); }
// Null counts as off, so EXPECT_FALSE(isOn(x)) holds both for a switched-off template and for a
// pointer that was not set. Checks that must tell the two apart use metaOf or nullptr.
bool isOn(const TypMidiEvent* e) { return e && e->DLength > 0; }

// What a check may look at after the import. The two references point at locals of the case loop,
// so an Outcome must not outlive the call. source is the importer's SourceTrack, -1 when no track
// was marked.
struct Outcome {
    ModelEffectRecords& rec;
    VocalLoadCopies& loads;
    int source;
};

// One row of the table. The members with defaults come last, so a row may stop after msgs. Without
// a check the row still verifies which song events are on or off and that their bytes are
// unchanged.
struct VocalImportCase {
    const char* name;
    int code;
    EffectTrackOptions opts;
    int tracks;
    std::vector<VocalMsg> msgs;
    std::vector<int> ignored = {};
    bool endOfTrack = true;
    std::function<void(const Outcome&)> check = {};
};

// Sets these three options and leaves others at the defaults of EffectTrackOptions. The flags are
// positional: (false, true) means vocal harmony without master EQ.
EffectTrackOptions vocalOpts(bool masterEq, bool vocal, bool micVolume = false)
{
    EffectTrackOptions o;
    o.MasterEQ = masterEq;
    o.VocalHarmony = vocal;
    o.RemoveMicVolume = micVolume;
    return o;
}

// Even indices carry value 40 and odd ones 00, so neighbours differ and a check can tell which was
// stored: index 0 gives 40, index 19 gives 00.
QByteArray switchMsg(int i) { return i % 2 ? "43104C04000C00F7" : "43104C04000C40F7"; }

// Places n alternating switches ten ticks apart. The first twenty are expected to be taken and the
// rest to stay on: with n = 25 those at ticks 200 to 240 stay.
std::vector<VocalMsg> switches(int n, int track = 0)
{
    std::vector<VocalMsg> m;
    for (int i = 0; i < n; ++i) m.push_back({track, 10 * i, switchMsg(i), i >= 20});
    return m;
}

}  // namespace

// Runs each row through the same sequence: build the song, build the default templates and load
// copies, import, then compare the song events and the filled records.
TEST(VocalImport, CaseTable)
{
    const VocalImportCase cases[] = {
        {"twenty-one switches: twenty collected, the first also into the on/off copy", 80, vocalOpts(false, true), 1,
         switches(21),
         {},
         true,
         [](const Outcome& o) {
             // The message at tick 200 is the twenty-first. It is neither counted nor switched
             // off.
             EXPECT_EQ(o.loads.SwitchCount, 20);
             EXPECT_EQ(o.loads.Switches[0]->Position, 0);
             EXPECT_EQ(metaOf(o.loads.Switches[0]), "43104C04000C40F7");
             // Index 19 at ten ticks each gives 190. Its odd index also explains the value 00 on
             // the next line.
             EXPECT_EQ(o.loads.Switches[19]->Position, 190);
             EXPECT_EQ(metaOf(o.loads.Switches[19]), "43104C04000C00F7");
             // The length equals the eight bytes of the message, F7 included and F0 not, so the
             // collected switch is on although its song event is now off.
             EXPECT_EQ(o.loads.Switches[19]->DLength, 8);
             EXPECT_EQ(metaOf(o.loads.Load.VocalHarmony.PartNumber), "43104C04000C40F7");
             EXPECT_TRUE(isOn(o.loads.Load.VocalHarmony.PartNumber));
             EXPECT_EQ(o.source, -1);   // switches mark no source track
         }},
        {"twenty-five switches: five stay in the song", 97, vocalOpts(false, true), 1, switches(25), {}, true,
         [](const Outcome& o) { EXPECT_EQ(o.loads.SwitchCount, 20); }},
        {"switches stay without the vocal harmony", 80, vocalOpts(true, false), 1,
         {{0, 0, "43104C04000C40F7", true}, {0, 10, "43104C04000000F7", true}},
         {},
         true,
         [](const Outcome& o) {
             // Both song messages keep sounding, so nothing may be counted or copied for them
             // either.
             EXPECT_EQ(o.loads.SwitchCount, 0);
             EXPECT_FALSE(isOn(o.loads.Load.VocalHarmony.FxType));
         }},
        {"master EQ 2C first, then 24 wins", 80, vocalOpts(true, false), 1,
         {{0, 0, "43104C02402C11F7", false}, {0, 10, "43104C02402422F7", false}},
         {},
         true,
         [](const Outcome& o) { EXPECT_EQ(metaOf(o.rec.MasterEQ.Parameter[20]), "43104C02402422F7"); }},
        {"master EQ 24 first: a later 2C is switched off and dropped", 80, vocalOpts(true, false), 1,
         {{0, 0, "43104C02402422F7", false}, {0, 10, "43104C02402C11F7", false}, {0, 20, "43104C02403233F7", false}},
         {},
         true,
         [](const Outcome& o) {
             // On this model addresses 24 and 2C share Parameter[20]. The 2C message comes later,
             // yet it must not overwrite the 24 message, although it is switched off in the song
             // all the same.
             EXPECT_EQ(metaOf(o.rec.MasterEQ.Parameter[20]), "43104C02402422F7");
             EXPECT_EQ(metaOf(o.rec.MasterEQ.Parameter[25]), "43104C02403233F7");
             EXPECT_TRUE(isOn(o.rec.MasterEQ.Parameter[25]));
         }},
        {"master EQ: of two 2C messages the later wins, a 24 after them wins over both", 80, vocalOpts(true, false), 1,
         {{0, 0, "43104C02402C11F7", false},
          {0, 10, "43104C02402C12F7", false},
          {0, 20, "43104C02403013F7", false},
          {0, 30, "43104C02403014F7", false},
          {0, 40, "43104C02402415F7", false},
          {0, 50, "43104C02402C16F7", false}},
         {},
         true,
         [](const Outcome& o) {
             // Traced through slot 20: 11, then 12 replaces it, then the 24 message brings 15, and
             // the last 2C with 16 is dropped.
             EXPECT_EQ(metaOf(o.rec.MasterEQ.Parameter[20]), "43104C02402415F7");
             // Address 30 has no such rival, so the plain rule applies: the later message, 14,
             // replaces 13.
             EXPECT_EQ(metaOf(o.rec.MasterEQ.Parameter[23]), "43104C02403014F7");
             EXPECT_TRUE(isOn(o.rec.MasterEQ.Parameter[23]));
         }},
        {"PSR-SX900: 2C and 32 are parameters 27 and 32", 97, vocalOpts(true, false), 1,
         {{0, 0, "43104C02402C11F7", false}, {0, 10, "43104C02403233F7", false}, {0, 20, "43104C0240000AF7", false}},
         {},
         true,
         [](const Outcome& o) {
             // The case name counts parameters from 1, the array from 0, hence 26 and 31. Here 2C
             // has a slot of its own, so slot 20 stays off.
             EXPECT_EQ(metaOf(o.rec.MasterEQ.Parameter[26]), "43104C02402C11F7");
             EXPECT_EQ(metaOf(o.rec.MasterEQ.Parameter[31]), "43104C02403233F7");
             EXPECT_FALSE(isOn(o.rec.MasterEQ.Parameter[20]));
             EXPECT_EQ(o.source, 0);   // the master EQ type marks it
         }},
        {"master EQ messages stay without the master EQ", 97, vocalOpts(false, true), 1,
         {{0, 0, "43104C02402C11F7", true}, {0, 10, "43104C0240000AF7", true}},
         {},
         true,
         [](const Outcome& o) {
             // Without the master EQ option this model has no master EQ template at all: the
             // pointer is null, not merely an event that is off.
             EXPECT_EQ(o.rec.MasterEQ.FxType, nullptr);
             EXPECT_EQ(o.source, -1);
         }},
        {"PSR-S970: 95/40 leaves address 30, 95/10 takes it, 104/32 takes it", 80, vocalOpts(false, false), 1,
         {{0, 0, "43104C0300005F28F7", false},
          {0, 10, "43104C0300300123F7", true},
          {0, 20, "43104C0301005F0AF7", false},
          {0, 30, "43104C0301300123F7", false},
          {0, 40, "43104C03020068 20F7", false},
          {0, 50, "43104C0302300456F7", false}},
         {},
         true,
         [](const Outcome& o) {
             // On this model the block byte plus 2 gives the DSP index: 00, 01 and 02 land in
             // DSP[2], DSP[3] and DSP[4]. Type bytes 5F 28 are 95/40, after which the address 30
             // message stays in the song and its template stays off.
             EXPECT_FALSE(isOn(o.rec.DSP[2].Parameter[0]));
             EXPECT_EQ(metaOf(o.rec.DSP[3].Parameter[0]), "43104C0301300123F7");
             EXPECT_EQ(metaOf(o.rec.DSP[4].Parameter[0]), "43104C0302300456F7");
         }},
        {"PSR-SX900: 95/40 leaves it, 95/10 and 104/0 take it, 104/32 leaves it", 97, vocalOpts(false, false), 1,
         {{0, 0, "43104C0300005F28F7", false},
          {0, 10, "43104C0300300123F7", true},
          {0, 20, "43104C0301005F0AF7", false},
          {0, 30, "43104C0301300123F7", false},
          {0, 40, "43104C0305006800F7", false},
          {0, 50, "43104C0305300456F7", false},
          {0, 60, "43104C0304006820F7", false},
          {0, 70, "43104C0304300456F7", true}},
         {},
         true,
         [](const Outcome& o) {
             // Here the index is the block byte plus 1, so byte 05 lands in DSP[6]. Type 104/32
             // leaves address 30 alone, whereas the PSR-S970 case above takes it.
             EXPECT_FALSE(isOn(o.rec.DSP[1].Parameter[0]));
             EXPECT_EQ(metaOf(o.rec.DSP[2].Parameter[0]), "43104C0301300123F7");
             EXPECT_EQ(metaOf(o.rec.DSP[6].Parameter[0]), "43104C0305300456F7");
             EXPECT_FALSE(isOn(o.rec.DSP[5].Parameter[0]));
             // Refusing the parameter does not refuse the type: the 104/32 message itself is still
             // taken into the template.
             EXPECT_EQ(metaOf(o.rec.DSP[5].FxType), "43104C0304006820F7");
         }},
        {"PSR-S970 scans ignored tracks", 80, vocalOpts(false, false), 2, {{1, 0, "43104C0201000200F7", false}}, {1},
         true,
         [](const Outcome& o) {
             // The reverb type is taken from track 1 and marks it as the source, although the
             // track is ignored.
             EXPECT_EQ(metaOf(o.rec.Reverb.FxType), "43104C0201000200F7");
             EXPECT_EQ(o.source, 1);
         }},
        {"PSR-SX900 passes ignored tracks", 97, vocalOpts(false, false), 2, {{1, 0, "43104C0201000200F7", true}}, {1},
         true,
         [](const Outcome& o) {
             // Same song as the case before, but the ignored track is passed over, so its message
             // stays on and no source is marked.
             EXPECT_FALSE(isOn(o.rec.Reverb.FxType));
             EXPECT_EQ(o.source, -1);
         }},
        {"PSR-SX900 switches the microphone volume off when asked", 97, vocalOpts(false, false, true), 1,
         {{0, 0, "43104C10000B64F7", false}}},
        {"PSR-SX900 keeps the microphone volume otherwise", 97, vocalOpts(false, true, false), 1,
         {{0, 0, "43104C10000B64F7", true}}},
        {"PSR-S970 keeps the microphone volume", 80, vocalOpts(true, true, true), 1, {{0, 0, "43104C10000B64F7", true}}},
        {"vocal messages go into the load copies, not the templates", 80, vocalOpts(false, true), 2,
         {{0, 0, "43104C0400000D00F7", false},
          {0, 10, "4373011100501002F7", false},
          {0, 20, "43104C10001240F7", false},
          {0, 30, "43104C10001311F7", false},
          {1, 40, "43104C04007600F7", false},
          {1, 50, "43104C040062017FF7", false},
          {1, 60, "43104C04004505F7", false},
          {1, 70, "43104C04001B33F7", false}},
         {},
         true,
         [](const Outcome& o) {
             // The messages on track 1 are taken too, although track 0 is the source. Each address
             // has its own place: 45 goes to Parameter[47], 1B to HarmonyVESendLevel, 76 to the
             // vocal effect switch and 62 to its first parameter.
             const TYamahaVocalHarmony& h = o.loads.Load.VocalHarmony;
             EXPECT_EQ(metaOf(h.FxType), "43104C0400000D00F7");
             EXPECT_EQ(metaOf(h.AdditionalParam), "4373011100501002F7");
             EXPECT_EQ(h.AdditionalParam->DLength, 9);
             EXPECT_EQ(metaOf(h.Parameter[47]), "43104C04004505F7");
             EXPECT_EQ(metaOf(h.HarmonyVESendLevel), "43104C04001B33F7");
             EXPECT_EQ(metaOf(o.loads.Load.Microphone.ChorusSend), "43104C10001240F7");
             EXPECT_EQ(metaOf(o.loads.Load.Microphone.ReverbSend), "43104C10001311F7");
             EXPECT_EQ(metaOf(o.loads.Load.VocalEffect.Switch), "43104C04007600F7");
             EXPECT_EQ(metaOf(o.loads.Load.VocalEffect.Parameter[0]), "43104C040062017FF7");
             // The templates are left for the vocal windows.
             EXPECT_FALSE(isOn(o.rec.VocalHarmony.FxType));
             // The template still shows its default 0C 00, not the loaded 0D 00.
             // CarryLoadCopiesIntoTemplates is the step that brings the two together.
             EXPECT_EQ(metaOf(o.rec.VocalHarmony.FxType), "43104C0400000C00F7");
             EXPECT_FALSE(isOn(o.rec.Microphone.ChorusSend));
             EXPECT_EQ(o.source, 0);   // the vocal harmony type marks it
         }},
        {"vocal messages stay without the vocal harmony", 97, vocalOpts(true, false), 1,
         {{0, 0, "43104C0400000D00F7", true},
          {0, 10, "4373011100501002F7", true},
          {0, 20, "43104C10001240F7", true},
          {0, 30, "43104C0400601600F7", true}},
         {},
         true,
         [](const Outcome& o) {
             // With the option off the vocal type is not taken, so it does not mark a source track
             // either.
             EXPECT_FALSE(isOn(o.loads.Load.VocalHarmony.FxType));
             EXPECT_EQ(o.source, -1);
         }},
        {"messages cut short match nothing", 80, vocalOpts(true, true, true), 1,
         {{0, 0, "43104C0400", true},
          {0, 10, "43730111005010", true},
          {0, 20, "43104C0240", true},
          {0, 30, "43104C0400F7", true},
          {0, 40, "43104C1000", true}},
         {},
         true,
         [](const Outcome& o) {
             // All three options are on, so the messages stay because of their length and not
             // because a group was left out.
             EXPECT_FALSE(isOn(o.loads.Load.VocalHarmony.AdditionalParam));
             EXPECT_EQ(o.loads.SwitchCount, 0);
         }},
        {"switches only past the limit: the first track that has one, ignored or not", 97, vocalOpts(false, true), 3,
         {{1, 15000, "43104C04000C40F7", false}, {1, 15100, "43104C04000C00F7", false}, {2, 16000, "43104C04000C40F7", true}},
         {1},
         true,
         [](const Outcome& o) {
             // Track 1 is ignored and this model otherwise passes ignored tracks, yet the late
             // search uses it. The search ends with that track, so the switch on track 2 stays on.
             EXPECT_EQ(o.loads.SwitchCount, 2);
             EXPECT_EQ(o.loads.Switches[0]->Position, 15000);
             EXPECT_EQ(metaOf(o.loads.Load.VocalHarmony.PartNumber), "43104C04000C40F7");
         }},
        {"switches only past the limit with a source track: that track only", 80, vocalOpts(false, true), 2,
         {{1, 0, "43104C0201000200F7", false}, {0, 15000, "43104C04000C40F7", true}, {1, 16000, "43104C04000C00F7", false}},
         {},
         true,
         [](const Outcome& o) {
             // The reverb type at tick 0 makes track 1 the source. The switch on track 0 is
             // earlier, at 15000, but it is not on the source track and stays in the song.
             EXPECT_EQ(o.loads.SwitchCount, 1);
             EXPECT_EQ(o.loads.Switches[0]->Position, 16000);
             EXPECT_EQ(metaOf(o.loads.Load.VocalHarmony.PartNumber), "43104C04000C00F7");
         }},
        {"after the last switch in the limit: the rest of its track", 80, vocalOpts(false, true), 3,
         {{1, 100, "43104C04000C40F7", false}, {1, 15000, "43104C04000C00F7", false}, {2, 15000, "43104C04000C40F7", true}},
         {},
         true,
         [](const Outcome& o) {
             // The switch at tick 100 fixes the track. The search goes on from there, so track 1
             // gives its second switch and track 2, at the same tick 15000, gives none.
             EXPECT_EQ(o.loads.SwitchCount, 2);
             EXPECT_EQ(o.loads.Switches[1]->Position, 15000);
             // The on/off copy holds the first collected switch, value 40. The later 00 does not
             // replace it.
             EXPECT_EQ(metaOf(o.loads.Load.VocalHarmony.PartNumber), "43104C04000C40F7");
         }},
        {"PSR-S970: a switch that is its track's only event is taken, nothing walks on", 80, vocalOpts(false, true), 3,
         {{1, 100, "43104C04000C40F7", false}, {2, 15000, "43104C04000C00F7", true}, {2, 15100, "43104C0201000200F7", true}},
         {},
         false,
         [](const Outcome& o) { EXPECT_EQ(o.loads.SwitchCount, 1); }},
        {"PSR-SX900: a track's last event is never looked at", 97, vocalOpts(false, true), 3,
         {{1, 100, "43104C04000C40F7", true}, {2, 15000, "43104C04000C00F7", false}, {2, 15100, "43104C0201000200F7", true}},
         {},
         false,
         [](const Outcome& o) {
             // With no end events the sole switch of track 1 is also its last event and is passed
             // over. Track 2 gives the switch at 15000 because another event follows it, and that
             // last event stays on in turn.
             EXPECT_EQ(o.loads.SwitchCount, 1);
             EXPECT_EQ(o.loads.Switches[0]->Position, 15000);
         }},
        {"PSR-S970: a track's last event is passed when others precede it", 80, vocalOpts(false, false), 1,
         {{0, 0, "43104C0201000200F7", false}, {0, 10, "43104C02010C11F7", true}},
         {},
         false},
    };
    for (const VocalImportCase& c : cases) {
        // Names the row in any failure below, including those raised inside its check function.
        SCOPED_TRACE(c.name);
        VocalSongRig rig(c.tracks, c.msgs, c.ignored, c.endOfTrack);
        const EffectModelDescriptor* d = EffectDescriptor(c.code);
        // A fatal assertion: an unknown model code ends the whole test, so the remaining rows do
        // not run.
        ASSERT_NE(d, nullptr);
        // Track, records and load copies are new for each row, so nothing taken in one case can
        // show up in the next.
        ScratchTrack fx;
        ModelEffectRecords rec;
        VocalLoadCopies loads;
        // Must come before the import, which fills the records and copies set up here. Both calls
        // get the same options, so the templates built match the messages looked for.
        BuildDefaultDspTrack(*d, fx.trk, rec, rig.song.MaxSongPosition, false, {}, c.opts, &loads);
        const EffectImportResult r = ImportSongEffects(*d, rec, rig.song, 5, c.opts, &loads);
        for (size_t i = 0; i < c.msgs.size(); ++i)
            EXPECT_EQ(rig.events[i]->DLength > 0, c.msgs[i].onAfter) << "message " << i << " " << c.msgs[i].hex.constData();
        // Bytes of a switched-off message stay as they were.
        for (size_t i = 0; i < c.msgs.size(); ++i)
            EXPECT_EQ(rig.events[i]->Meta, QByteArray::fromHex(c.msgs[i].hex)) << i;
        // Rows without a check hold an empty std::function, and calling that would throw.
        if (c.check) c.check(Outcome{rec, loads, r.SourceTrack});
    }
}

// Follows one message per record group through the two steps after the build: the import into the
// load copies, then the carry into the templates.
TEST(VocalImport, LoadCopiesCarryIntoTheirTemplates)
{
    // The four messages cover the vocal harmony type, its additional parameter, the microphone
    // chorus send and the vocal effect output level. No message for the vocal effect switch is
    // given, which the last two checks rely on.
    VocalSongRig rig(1,
                     {{0, 0, "43104C0400000D00F7", false},
                      {0, 10, "4373011100501002F7", false},
                      {0, 20, "43104C10001240F7", false},
                      {0, 30, "43104C04007700F7", false}},
                     {}, true);
    const EffectModelDescriptor& d = *EffectDescriptor(80);
    ScratchTrack fx;
    ModelEffectRecords rec;
    VocalLoadCopies loads;
    const EffectTrackOptions o = vocalOpts(false, true);
    BuildDefaultDspTrack(d, fx.trk, rec, 999, false, {}, o, &loads);
    ImportSongEffects(d, rec, rig.song, 5, o, &loads);
    // Needs the import first: until this call the templates hold their defaults and the song's
    // values sit in loads.
    CarryLoadCopiesIntoTemplates(d, rec, loads);
    EXPECT_EQ(metaOf(rec.VocalHarmony.FxType), "43104C0400000D00F7");
    // The length must be carried along with the bytes. Nine bytes mean the template is now on;
    // with the bytes alone it would stay off.
    EXPECT_EQ(rec.VocalHarmony.FxType->DLength, 9);
    EXPECT_EQ(rec.VocalHarmony.FxType->Position, 404);   // the template keeps its tick
    EXPECT_EQ(metaOf(rec.VocalHarmony.AdditionalParam), "4373011100501002F7");
    EXPECT_EQ(metaOf(rec.Microphone.ChorusSend), "43104C10001240F7");
    EXPECT_EQ(metaOf(rec.VocalEffect.OutputLevel), "43104C04007700F7");
    EXPECT_TRUE(isOn(rec.VocalEffect.OutputLevel));
    // Templates without a loaded message stay off with their defaults.
    EXPECT_FALSE(isOn(rec.VocalEffect.Switch));
    // The default value here is 01, so a carry that copied something for the switch anyway, or
    // cleared the bytes, would show.
    EXPECT_EQ(metaOf(rec.VocalEffect.Switch), "43104C04007601F7");
}
