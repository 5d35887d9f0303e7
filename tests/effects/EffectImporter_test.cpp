// Taking a song's effect messages into the PSR-S900 family's effect track:
// one table of songs built by hand, each with the templates and song events
// it must leave behind; the scan limit over meters and settings.
#include "effects/EffectImporter.h"
#include "effects/EffectTrack.h"

#include "support/TestUtil.h"

#include <gtest/gtest.h>

using namespace vlx;
using testutil::hexText;

namespace {

// One message to plant in a song. Its place in a case's list matters, since the expectations name
// messages by that index.
struct Msg {
    int track;
    int32_t tick;
    // Payload as hex text, with the closing F7 written out where the message has one; some cases
    // leave it off or put bytes after it.
    const char* hex;   // after F0
};

// A song of `tracks` tracks holding the messages, each track ending at 20000.
struct SongRig {
    Song song;
    // Kept apart from the tracks because sorted insertion loses the list order, while the checks
    // look messages up by their index in the case.
    std::vector<PtrMidiEvent> events;   // in the order of the messages
    SongRig(int tracks, const std::vector<Msg>& msgs, uint16_t timeBase = 480, int num = 4, int den = 4)
    {
        // One meter at tick 0. In TTimeSign the note value stands before the beat count, so den
        // goes in ahead of num.
        song.SourceTimeBase = timeBase;
        song.TimeSignature = {TTimeSign{8, uint8_t(den), uint8_t(num), 0, 24}};
        song.MidiTrack.resize(size_t(tracks));
        song.NumberOfSourceTracks = tracks;
        for (const Msg& m : msgs) {
            PtrMidiEvent e = NewSysexEvent(hexText(m.hex), m.tick);
            // Messages on the same tick must stay in list order. The case with two insertion type
            // messages at tick 0 expects the second, 5F 00, to win and to open address 30 for the
            // message at tick 10.
            InsertEventSorted(song.MidiTrack[size_t(m.track)], e);
            events.push_back(e);
        }
        // A track without messages gets no end event either and stays wholly empty, with a null
        // first event. The case "empty tracks are passed" needs such tracks ahead of the one
        // holding its message.
        for (int t = 0; t < tracks; ++t)
            if (song.MidiTrack[size_t(t)].TrkFirstEvent) AppendEvent(song.MidiTrack[size_t(t)], NewEndOfTrackEvent(20000));
        song.MaxSongPosition = 20010;
    }
};

const EffectModelDescriptor& s900() { return *EffectDescriptor(41); }

// A null event gives the text "null", so a comparison fails with a readable message. The upper
// case is needed because toHex writes lower case and the tables use capitals.
QByteArray hexOf(const TypMidiEvent* e) { return e ? e->Meta.toHex().toUpper() : QByteArray("null"); }

}  // namespace

// The limit is measures x beats x time base, halved for eighths. The halving comes last: 5 x 7 x
// 25 = 875 gives 437, while halving the 25 first would give 420 and halving per measure 435. A
// negative setting gives -1, which lies below tick 0, so even a message at the song's start is out
// of reach.
TEST(EffectImport, ScanLimitOfTheFirstMeter)
{
    const struct {
        int32_t measures;
        uint16_t tb;
        int num, den;
        int32_t limit;
    } cases[] = {
        {5, 480, 4, 4, 9600},  {5, 480, 3, 4, 7200},  {5, 480, 6, 8, 7200},  {5, 480, 12, 8, 14400},
        // Only an eighth-note meter halves the limit: halves and sixteenths
        // count a quarter note per beat.
        {5, 480, 2, 2, 4800},  {5, 480, 3, 2, 7200},  {5, 480, 3, 16, 7200}, {5, 25, 7, 8, 437},
        {5, 480, 7, 8, 8400},
        // A meter of no beats gives measures of no length; a note value the
        // file's byte leaves at 0 counts a quarter note per beat.
        {5, 480, 0, 4, 0},     {5, 480, 0, 8, 0},     {5, 480, 6, 0, 14400}, {5, 480, 3, 0, 7200},
        {0, 480, 4, 4, 0},     {-1, 480, 4, 4, -1},   {-7, 480, 4, 4, -1},
        // Multiplied in 64 bits: no wrap to a negative limit.
        {2000000, 65535, 255, 1, INT32_MAX},
    };
    for (const auto& c : cases) {
        // The second meter, 3/4 at tick 1920, would change the result if the limit followed meter
        // changes: 5 measures of 4/4 must still give 9600.
        const ATimeSign meters{TTimeSign{8, uint8_t(c.den), uint8_t(c.num), 0, 24},
                               TTimeSign{8, 4, 3, 1920, 24}};  // later meters play no part
        EXPECT_EQ(EffectScanLimit(c.measures, c.tb, meters), c.limit) << c.measures << " " << c.num << "/" << c.den;
    }
}

TEST(EffectImport, CaseTable)
{
    using R = ModelEffectRecords;
    // One song and what the import must make of it. The fields after the messages are filled by
    // position in the table, so a new field belongs at the end or every row shifts.
    struct Case {
        const char* name;
        int tracks;
        std::vector<Msg> msgs;
        int num = 4, den = 4;
        int32_t measures = 5;
        // Templates expected to carry a song message: the record field and its bytes and length.
        std::vector<std::tuple<std::function<PtrMidiEvent(R&)>, const char*, int>> taken;
        // Song messages (by index) still switched on afterwards.
        std::vector<int> stillOn;
        // Track the result must name as source; -1 means none.
        int source = -1;
    };
    // The fields are read through functions because the record is built anew for each case; an
    // event pointer taken here would not exist yet.
    auto reverbType = [](R& r) { return r.Reverb.FxType; };
    auto chorusReturn = [](R& r) { return r.Chorus.ChorusReturn; };
    // Insertion blocks sit two places above their address byte: byte 01 in the message is DSP[3],
    // byte 00 is DSP[2].
    auto ins2p1 = [](R& r) { return r.DSP[3].Parameter[0]; };
    auto ins1p1 = [](R& r) { return r.DSP[2].Parameter[0]; };
    auto ins2type = [](R& r) { return r.DSP[3].FxType; };
    // Tracks are scanned one after the other, not merged by time: a chorus return at tick 0 of
    // track 3 beats one at tick 100 of track 1. The source goes the other way, to the first track
    // with a message that counts: with candidates in tracks 0, 1 and 2 it is 0. Type and part
    // messages count, a plain reverb parameter or a return does not.
    const std::vector<Case> cases = {
        {"type at the limit taken, one tick later not", 1,
         {{0, 9600, "43104C0201000101F7"}, {0, 9601, "43104C0201000200F7"}}, 4, 4, 5,
         {{reverbType, "43104C0201000101F7", 9}}, {1}, 0},
        {"6/8 limit 7200", 1, {{0, 7200, "43104C02010C30F7"}, {0, 7201, "43104C02010D30F7"}}, 6, 8, 5,
         {{[](R& r) { return r.Reverb.ReverbReturn; }, "43104C02010C30F7", 8}}, {1}},
        {"3/2 counts a quarter per beat: 7200", 1, {{0, 7200, "43104C02010C30F7"}, {0, 7201, "43104C02010D30F7"}},
         3, 2, 5, {{[](R& r) { return r.Reverb.ReverbReturn; }, "43104C02010C30F7", 8}}, {1}},
        {"setting 0 takes tick 0 only", 1, {{0, 0, "43104C02012C11F7"}, {0, 1, "43104C02012D11F7"}}, 4, 4, 0,
         {{chorusReturn, "43104C02012C11F7", 8}}, {1}},
        {"negative setting takes nothing", 1, {{0, 0, "43104C02012C11F7"}}, 4, 4, -1, {}, {0}},
        {"last scanned wins, every one switched off", 4,
         {{3, 0, "43104C02012C11F7"}, {1, 100, "43104C02012C22F7"}}, 4, 4, 5,
         {{chorusReturn, "43104C02012C11F7", 8}}, {}},
        {"another device byte is no match", 1, {{0, 0, "43114C02010C40F7"}}, 4, 4, 5, {}, {0}},
        {"two-byte type opens addresses 30..42", 1,
         {{0, 0, "43104C03010000F7"}, {0, 0, "43104C0301005F00F7"}, {0, 10, "43104C0301300102F7"},
          {0, 10, "43104C0300300304F7"}},
         4, 4, 5, {{ins2type, "43104C0301005F00F7", 9}, {ins2p1, "43104C0301300102F7", 9}}, {3}, 0},
        {"address 30 before the type message is not taken", 5,
         {{4, 0, "43104C0300006000F7"}, {2, 0, "43104C0300300102F7"}}, 4, 4, 5,
         {{[](R& r) { return r.DSP[2].FxType; }, "43104C0300006000F7", 9}}, {1}, 4},
        {"later type message judges what follows", 1,
         {{0, 0, "43104C0300000500F7"}, {0, 5, "43104C0300300102F7"}, {0, 10, "43104C0300000100F7"},
          {0, 20, "43104C0300320304F7"}},
         4, 4, 5, {{[](R& r) { return r.DSP[2].FxType; }, "43104C0300000100F7", 9}, {ins1p1, "43104C0300300102F7", 9}},
         {3}, 0},
        {"part message at an unknown address still names the source track", 5,
         {{4, 0, "43104C08050101F7"}}, 4, 4, 5, {}, {0}, 4},
        {"parameter messages do not start the source rule", 4,
         {{1, 0, "43104C02010240F7"}, {3, 0, "43104C0201204200F7"}}, 4, 4, 5,
         {{[](R& r) { return r.Reverb.Parameter[0]; }, "43104C02010240F7", 8},
          {[](R& r) { return r.Chorus.FxType; }, "43104C0201204200F7", 9}},
         {}, 3},
        {"variation connection starts it; part EQ and part mode taken", 3,
         {{2, 0, "43104C02015A01F7"}, {1, 0, "43104C0808760EF7"}, {0, 0, "43104C08090702F7"}}, 4, 4, 5,
         {{[](R& r) { return r.Variation.VarConnection; }, "43104C02015A01F7", 8},
          {[](R& r) { return r.MultiPart[8].EQBassFreq; }, "43104C0808760EF7", 8},
          {[](R& r) { return r.MultiPart[9].PartMode; }, "43104C08090702F7", 8}},
         {}, 0},
        {"part byte 16 is no part", 1, {{0, 0, "43104C08100702F7"}}, 4, 4, 5, {}, {0}},
        {"cut before its address: no match, no source", 2, {{1, 0, "43104C0201"}, {1, 1, "43104C0805"}}, 4, 4, 5, {},
         {0, 1}},
        {"type without data byte counts as type 0", 1,
         {{0, 0, "43104C030100F7"}, {0, 1, "43104C0301300102F7"}}, 4, 4, 5,
         {{ins2type, "43104C030100F7", 7}}, {1}, 0},
        {"the whole payload and length go over", 1, {{0, 0, "43104C02010C40F7AA"}}, 4, 4, 5,
         {{[](R& r) { return r.Reverb.ReverbReturn; }, "43104C02010C40F7AA", 9}}, {}},
        {"empty tracks are passed", 3, {{2, 0, "43104C0201400600F7"}}, 4, 4, 5,
         {{[](R& r) { return r.Variation.FxType; }, "43104C0201400600F7", 9}}, {}, 2},
        {"no effect messages: nothing taken", 2, {{1, 0, "43104C00007E00F7"}}, 4, 4, 5, {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SongRig rig(c.tracks, c.msgs, 480, c.num, c.den);
        ScratchTrack fx;
        ModelEffectRecords rec;
        // The templates must exist before the import, which finds them through the record and
        // writes the song's bytes into them.
        BuildDefaultDspTrack(s900(), fx.trk, rec, rig.song.MaxSongPosition, false);
        // Remember every template's bytes to see which ones changed.
        std::map<PtrMidiEvent, QByteArray> before;
        // Keyed by event, not by position, so a template is compared with its own earlier bytes.
        // This has to run before the import.
        for (PtrMidiEvent e = fx.trk.TrkFirstEvent; e; e = e->NextEvent) before[e] = e->Meta;
        const EffectImportResult r = ImportSongEffects(s900(), rec, rig.song, c.measures);
        EXPECT_EQ(r.SourceTrack, c.source);
        std::set<PtrMidiEvent> expectedChanged;
        for (const auto& [field, hex, len] : c.taken) {
            PtrMidiEvent t = field(rec);
            // Stops the whole test, as the lines below read through the pointer.
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(hexOf(t), QByteArray(hex));
            // The length is the payload's byte count, F7 and anything after it included:
            // 43104C02010C40F7AA makes 9. It is also what switches the template on.
            EXPECT_EQ(t->DLength, len);
            expectedChanged.insert(t);
        }
        // Starts at the third event and stops before the last: the events at either end are not
        // templates.
        for (PtrMidiEvent e = fx.trk.TrkFirstEvent->NextEvent->NextEvent; e != fx.trk.TrkLastEvent; e = e->NextEvent)
            if (!expectedChanged.count(e)) {
                EXPECT_EQ(e->Meta, before[e]) << e->Position;
                // A template no message reached stays off, which is length 0 with its default
                // bytes still in place.
                EXPECT_EQ(e->DLength, 0) << e->Position;
            }
        for (size_t i = 0; i < rig.events.size(); ++i) {
            const bool on = std::find(c.stillOn.begin(), c.stillOn.end(), int(i)) != c.stillOn.end();
            // Switching a song message off sets its length to 0 and leaves its bytes alone, so the
            // state is read from the length and the bytes are compared separately.
            EXPECT_EQ(rig.events[i]->DLength > 0, on) << "message " << i;
            EXPECT_EQ(hexOf(rig.events[i]), QByteArray(c.msgs[i].hex)) << "message " << i << " keeps its bytes";
        }
        // Template ticks and kinds stay as built.
        int k = 0;
        // Templates stand two ticks apart from 100 on. A taken message hands over its bytes but
        // not its tick: the one at 9600 leaves its template where it was.
        for (PtrMidiEvent e = fx.trk.TrkFirstEvent->NextEvent->NextEvent; e != fx.trk.TrkLastEvent; e = e->NextEvent, ++k)
            EXPECT_EQ(e->Position, 100 + 2 * k);
    }
}

TEST(EffectImport, MatchTablesComeFromTheLayout)
{
    // Every template of the build is reachable from its own message.
    ScratchTrack fx;
    ModelEffectRecords rec;
    BuildDefaultDspTrack(s900(), fx.trk, rec, 999, false);
    const std::vector<EffectMatchHead> heads = EffectMatchTables(s900());
    int reached = 0;
    for (PtrMidiEvent e = fx.trk.TrkFirstEvent->NextEvent->NextEvent; e != fx.trk.TrkLastEvent; e = e->NextEvent) {
        bool found = false;
        for (const EffectMatchHead& h : heads) {
            if (!e->Meta.startsWith(h.Head)) continue;
            // The byte after the head is the address and picks the entry: 43104C0201 followed by
            // 0C looks up entry 12. The cast keeps a byte of 80 or more from becoming a negative
            // index where char is signed.
            const EffectMatchEntry& m = h.ByAddress[uint8_t(e->Meta[h.Head.size()])];
            // The slot must hold this very event, so an entry leading to the wrong field fails.
            // Entries marked TwoByteOnly do not count; each template needs one without that mark.
            // The null test comes first because the slot is read next.
            if (m.Used && !m.TwoByteOnly && RecordSlot(rec, m.Record, m.RecordIndex, m.Role, m.N) &&
                *RecordSlot(rec, m.Record, m.RecordIndex, m.Role, m.N) == e)
                found = true;
        }
        EXPECT_TRUE(found) << hexOf(e).constData();
        reached += found;
    }
    // The loop above would also pass on a track with too few templates, or none; the fixed count
    // rules that out.
    EXPECT_EQ(reached, 216);
    // One head for reverb, chorus and variation, three insertion heads, sixteen part heads.
    EXPECT_EQ(heads.size(), 20u);
}
