// The Tyros 1 to 5 effect tracks: the default tracks checked against event
// lists written out here from the models' published layout (not from the
// data file the program reads), with and without the master EQ; the record
// links (insertion blocks by window number, master EQ links only with the
// setting); and the imports of the five models as one table of hand-built
// songs.
#include "effects/EffectImporter.h"
#include "effects/EffectTrack.h"

#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace vlx;
using testutil::hexText;

namespace {

// One event of a hand-written track. The test walks the built track and this list in step, so the
// order of the entries counts as much as their contents.
struct TyExpected {
    int32_t tick;
    QByteArray hex;   // Meta as upper-case hex
    // Zero for a template that is switched off. An event that is on has the byte count of its
    // message without the leading F0, so XG On, 43104C00007E00F7, has 8.
    int32_t length;
};

// Two upper-case digits, because the lists are compared as text with toHex().toUpper(): 11 gives
// "0B", where "B" or "0b" would fail every comparison.
QByteArray tyHex(int v) { return QString::asprintf("%02X", v).toLatin1(); }

// Five models share three layouts. The first has five insertion blocks and no master EQ, the
// second has six blocks and an optional master EQ, and the third adds vocal and microphone events
// to the second.
enum class TyModel { Tyros12, Tyros3, Tyros45 };

// The whole default track of a Tyros model, by hand.
std::vector<TyExpected> tyrosHandTrack(TyModel model, bool masterEq, int32_t end)
{
    std::vector<TyExpected> x;
    // The two events that are on stand outside the running tick: the port meta at 0 and XG On at
    // 50.
    x.push_back({0, "00", 1});
    x.push_back({50, "43104C00007E00F7", 8});
    // Templates lie two ticks apart from 100 on, so the template with index n in the list (XG On
    // being index 1) is at 100 + 2 x (n - 2). The ticks in the spot checks further down follow
    // from this.
    int32_t tick = 100;
    // Adds a template that is switched off and moves on by two ticks. A line added or left out in
    // the middle therefore shifts all later templates.
    auto t = [&](const QByteArray& hex) {
        x.push_back({tick, hex, 0});
        tick += 2;
    };
    // Part modes, reverb, chorus, variation: the first 85 events of every Tyros.
    for (int p = 0; p < 16; ++p) t("43104C08" + tyHex(p) + "0700F7");
    // Reverb takes 19 events: the type with two data bytes, ten addresses from 02, six from 10,
    // then 0C and 0D.
    t("43104C0201000100F7");
    for (int a = 0x02; a <= 0x0B; ++a) t("43104C0201" + tyHex(a) + "00F7");
    for (int a = 0x10; a <= 0x15; ++a) t("43104C0201" + tyHex(a) + "00F7");
    // 0C and 0D follow 10 to 15 although their addresses are lower. The list is in track order,
    // not address order, and sorting it would make the comparison fail.
    t("43104C02010C40F7");
    t("43104C02010D40F7");
    // Chorus takes 20 events, built like reverb with 2C and 2D last and one more at 2E.
    t("43104C0201204100F7");
    for (int a = 0x22; a <= 0x2B; ++a) t("43104C0201" + tyHex(a) + "00F7");
    for (int a = 0x30; a <= 0x35; ++a) t("43104C0201" + tyHex(a) + "00F7");
    t("43104C02012C40F7");
    t("43104C02012D40F7");
    t("43104C02012E00F7");
    t("43104C0201400500F7");
    // These ten parameters carry two data bytes, so the addresses go up by two: 42, 44 and so on
    // to 54.
    for (int a = 0x42; a <= 0x54; a += 2) t("43104C0201" + tyHex(a) + "0000F7");
    for (int a = 0x70; a <= 0x75; ++a) t("43104C0201" + tyHex(a) + "00F7");
    // Each string is an address followed by its value: 5B7F sets address 5B to 7F. With these
    // eleven the variation has 28 events, which completes the shared 85: 2 + 16 + 19 + 20 + 28.
    for (const char* s : {"5640", "5740", "5800", "5900", "5A00", "5B7F", "5C40", "5D40", "5E40", "5F40", "6040"})
        t(QByteArray("43104C0201") + s + "F7");
    // Insertion blocks 1 to 5 (6).
    const int blocks = model == TyModel::Tyros12 ? 5 : 6;
    // A block has 1 + 10 + 6 + 6 = 23 events and so spans 46 ticks. Block m starts at 266 + 46 x
    // m, as 83 templates come before the first one: 100 + 2 x 83 = 266.
    for (int m = 0; m < blocks; ++m) {
        // The block number in the address counts from 0, unlike the window number used for the
        // records, which is two higher.
        const QByteArray head = "43104C03" + tyHex(m);
        t(head + "004000F7");
        for (int a = 0x02; a <= 0x0B; ++a) t(head + tyHex(a) + "00F7");
        for (int a = 0x20; a <= 0x25; ++a) t(head + tyHex(a) + "00F7");
        for (const char* s : {"0C7F", "0D40", "0E40", "0F40", "1040", "1140"}) t(head + s + "F7");
    }
    // This part adds 59 vocal harmony, 2 microphone and 19 vocal effect events, 80 in all, which
    // moves whatever follows by 160 ticks.
    if (model == TyModel::Tyros45) {
        // Vocal harmony: type, parameters 1-10, on/off, keyboard control,
        // channels and levels, parameters 11-48.
        t("43104C0400000C00F7");
        for (int a = 0x02; a <= 0x0B; ++a) t("43104C0400" + tyHex(a) + "00F7");
        t("43104C04000C00F7");
        // This message has another header than the 43 10 4C ones around it, so it cannot be put
        // together from the common prefix. The records link it as AdditionalParam.
        t("4373011100501000F7");
        for (int a = 0x14; a <= 0x1B; ++a) t("43104C0400" + tyHex(a) + "00F7");
        for (int a = 0x20; a <= 0x45; ++a) t("43104C0400" + tyHex(a) + "00F7");
        // Microphone sends.
        t("43104C10001200F7");
        t("43104C1000130AF7");
        // Vocal effect.
        t("43104C0400601500F7");
        // The strings differ in length on purpose: 62000A is address 62 with two data bytes, 7601
        // is address 76 with one.
        for (const char* s : {"62000A", "640050", "66000A", "68004E", "6A0040", "6C0000", "6E0000", "70000A", "720000",
                              "740000", "7601", "7764", "7A00", "7B00", "7C1C", "7D40", "7E2E", "7F40"})
            t(QByteArray("43104C0400") + s + "F7");
    }
    // Four events for each of 16 parts, 64 in all or 128 ticks. The order within a part is 76, 72,
    // 77, 73, again not by address.
    for (int p = 0; p < 16; ++p)
        for (const char* s : {"760C", "7240", "7736", "7340"}) t("43104C08" + tyHex(p) + s + "F7");
    // The first layout ignores masterEq, so its list is the same with the setting on or off. For
    // the others it adds 18 events, and the addresses 08, 0C and 10 are left out.
    if (model != TyModel::Tyros12 && masterEq)
        for (const char* s : {"0000", "0140", "020C", "0307", "0400", "0540", "061C", "0707", "0940", "0A22", "0B07",
                              "0D40", "0E2E", "0F07", "1140", "1234", "1307", "1400"})
            t(QByteArray("43104C0240") + s + "F7");
    // The end event takes the tick the caller asked for and not the running one. Its message is
    // empty and its length 0, so it does not count as switched on.
    x.push_back({end, "", 0});
    return x;
}

const EffectModelDescriptor& tyDescriptor(int code)
{
    const EffectModelDescriptor* d = EffectDescriptor(code);
    EXPECT_NE(d, nullptr) << code << ": " << EffectDescriptorsError().toStdString();
    return *d;
}

// What one build fills: the track, the records whose links point at that track's events, and the
// copies used for loading vocal data. Keep the three together while links are being read.
struct TyBuilt {
    ScratchTrack t;
    ModelEffectRecords rec;
    VocalLoadCopies loads;
};

// The vocal harmony is off unless asked for, so the cases that expect vocal messages to be taken
// have to pass true as the second argument.
EffectTrackOptions tyOpts(bool masterEq, bool vocal = false)
{
    EffectTrackOptions o;
    o.MasterEQ = masterEq;
    o.VocalHarmony = vocal;
    return o;
}

// Tick and message as one value, so that a failed check shows both. A missing link gives (-1,
// "null"), which no built event can equal because ticks start at 0.
std::pair<int32_t, QByteArray> tyAt(const TypMidiEvent* e)
{
    return e ? std::make_pair(e->Position, e->Meta.toHex().toUpper()) : std::make_pair(-1, QByteArray("null"));
}

struct TyModelRow {
    int code;
    const char* name;
    TyModel model;
};
// Model code, expected track name and layout. The code picks the descriptor under test and the
// layout picks the hand list, so a wrong pairing here fails on the event count or on the first
// differing event.
const TyModelRow kTyros[] = {{9, "Tyros1 DSP Sysexs", TyModel::Tyros12},
                             {31, "Tyros2 DSP Sysexs", TyModel::Tyros12},
                             {54, "Tyros3 DSP Sysexs", TyModel::Tyros3},
                             {62, "Tyros4 DSP Sysexs", TyModel::Tyros45},
                             {74, "Tyros5 DSP Sysexs", TyModel::Tyros45}};

}  // namespace

TEST(TyrosTrackBuild, EveryModelMatchesTheHandBuiltListWithAndWithoutMasterEq)
{
    // The common start is cut from one layout and checked against all five models. The end tick
    // 999 has no effect, since the end event falls away with the resize.
    const std::vector<TyExpected> first85 = [] {
        std::vector<TyExpected> x = tyrosHandTrack(TyModel::Tyros12, false, 999);
        x.resize(85);
        return x;
    }();
    for (const TyModelRow& m : kTyros)
        for (bool eq : {false, true}) {
            SCOPED_TRACE(std::to_string(m.code) + (eq ? " with master EQ" : ""));
            TyBuilt b;
            // 1234 is the tick for the end event and has to match the one given to the hand list
            // below.
            BuildDefaultDspTrack(tyDescriptor(m.code), b.t.trk, b.rec, 1234, false, {}, tyOpts(eq), &b.loads);
            const std::vector<TyExpected> want = tyrosHandTrack(m.model, eq, 1234);
            // The sizes are worked out apart from the list: 85 + 5 x 23 + 64 + 1 = 265, with six
            // blocks 288, with the 80 vocal and microphone events 368, and 18 more with the master
            // EQ.
            const size_t count = m.model == TyModel::Tyros12 ? 265u
                                 : m.model == TyModel::Tyros3 ? (eq ? 306u : 288u)
                                                              : (eq ? 386u : 368u);
            // Checks the hand list itself before it is used as a measure. A slip in one of its
            // loops shows up here and is not blamed on the builder.
            ASSERT_EQ(want.size(), count);
            const TMyTrack& trk = b.t.trk;
            EXPECT_EQ(trk.TrkName, QString::fromLatin1(m.name));
            // The counter includes the port meta and the end event, not just the templates.
            EXPECT_EQ(trk.TrkEventCounter, int(count));
            EXPECT_EQ(trk.TrkPlayEvent, trk.TrkFirstEvent);
            size_t i = 0;
            int active = 0;
            PtrMidiEvent prev = nullptr;
            // Walks the forward links and keeps the event before, so that the back links are
            // checked on the way. After the loop prev is the last event reached.
            for (PtrMidiEvent e = trk.TrkFirstEvent; e; prev = e, e = e->NextEvent, ++i) {
                // Stops the walk when the track is longer than the list, or its links form a ring,
                // before want[i] reads past the end.
                ASSERT_LT(i, want.size());
                SCOPED_TRACE(i);
                EXPECT_EQ(e->PrevEvent, prev);
                EXPECT_EQ(e->Position, want[i].tick);
                EXPECT_EQ(e->Meta.toHex().toUpper(), want[i].hex);
                EXPECT_EQ(e->DLength, want[i].length);
                if (i < 85) {
                    EXPECT_EQ(e->Position, first85[i].tick);
                    EXPECT_EQ(e->Meta.toHex().toUpper(), first85[i].hex);
                }
                // The first event is meta 21, the last is end of track 2F, and all between are
                // sysex, whose MType is -1. Comparing pairs shows both numbers on failure.
                if (i == 0) EXPECT_EQ(std::make_pair(int(e->Command), int(e->MType)), std::make_pair(0xFF, 0x21));
                else if (i + 1 == want.size()) EXPECT_EQ(std::make_pair(int(e->Command), int(e->MType)), std::make_pair(0xFF, 0x2F));
                else EXPECT_EQ(std::make_pair(int(e->Command), int(e->MType)), std::make_pair(0xF0, -1));
                active += e->DLength > 0;
            }
            EXPECT_EQ(i, want.size());
            // The forward links must end at the event the track names as its last, or appending
            // and walking would disagree.
            EXPECT_EQ(prev, trk.TrkLastEvent);
            EXPECT_EQ(active, 2);   // only the port meta and XG On
        }
}

// The Parts' spot checks, read through the record links: insertion block n
// lives in the record of its window number n + 1.
TEST(TyrosTrackBuild, SpotChecksThroughTheRecordLinks)
{
    using P = std::pair<int32_t, QByteArray>;
    for (const TyModelRow& m : kTyros) {
        SCOPED_TRACE(m.code);
        TyBuilt b;
        BuildDefaultDspTrack(tyDescriptor(m.code), b.t.trk, b.rec, 999, false, {}, tyOpts(true), &b.loads);
        const ModelEffectRecords& r = b.rec;
        // Part 9 is the tenth template: 100 + 2 x 9 = 118.
        EXPECT_EQ(tyAt(r.MultiPart[9].PartMode), P(118, "43104C08090700F7"));
        EXPECT_EQ(tyAt(r.DSP[2].FxType), P(266, "43104C0300004000F7"));
        EXPECT_EQ(tyAt(r.DSP[2].Parameter[9]), P(286, "43104C03000B00F7"));
        // Parameter[9] is address 0B and Parameter[10] is address 20. The index runs on over the
        // gap between the two address ranges.
        EXPECT_EQ(tyAt(r.DSP[2].Parameter[10]), P(288, "43104C03002000F7"));
        // Address byte 02 is window 4: the block starts at 266 + 2 x 46 = 358, and its entry 0C is
        // 17 events further on, at 392.
        EXPECT_EQ(tyAt(r.DSP[4].PartNumber), P(392, "43104C03020C7FF7"));
        EXPECT_EQ(tyAt(r.DSP[6].AC2Insertion), P(494, "43104C03041140F7"));
        // Windows 2 to 7 are the ones with insertion blocks, so the records on either side of them
        // must stay without links.
        EXPECT_EQ(tyAt(r.DSP[1].FxType), P(-1, "null"));
        EXPECT_EQ(tyAt(r.DSP[8].FxType), P(-1, "null"));
        // The part EQ follows the last block: 266 + 5 x 46 = 496, with a sixth block 542, and with
        // the 160 ticks of vocal and microphone events 702.
        const int32_t eqAt = m.model == TyModel::Tyros12 ? 496 : m.model == TyModel::Tyros3 ? 542 : 702;
        EXPECT_EQ(tyAt(r.MultiPart[0].EQBassFreq), P(eqAt, "43104C0800760CF7"));
        // The last of the 64 part events lies 63 steps of two ticks after the first.
        EXPECT_EQ(tyAt(r.MultiPart[15].EQTrebleGain), P(eqAt + 126, "43104C080F7340F7"));
        // The master EQ was asked for in this build too, yet these models get neither its links
        // nor a sixth block. The remaining checks do not apply to them.
        if (m.model == TyModel::Tyros12) {
            EXPECT_EQ(tyAt(r.DSP[7].FxType), P(-1, "null"));
            EXPECT_EQ(tyAt(r.MasterEQ.FxType), P(-1, "null"));
            continue;
        }
        EXPECT_EQ(tyAt(r.DSP[7].FxType), P(496, "43104C0305004000F7"));
        EXPECT_EQ(tyAt(r.DSP[7].PartNumber), P(530, "43104C03050C7FF7"));
        EXPECT_EQ(tyAt(r.DSP[7].AC2Insertion), P(540, "43104C03051140F7"));
        // 64 part events take 128 ticks: 542 + 128 = 670 and 702 + 128 = 830.
        const int32_t meqAt = m.model == TyModel::Tyros3 ? 670 : 830;
        EXPECT_EQ(tyAt(r.MasterEQ.FxType), P(meqAt, "43104C02400000F7"));
        // The index counts rows and not addresses. As 08 has no row, Parameter[7] is address 09,
        // the eighth event after the type and so 16 ticks on.
        EXPECT_EQ(tyAt(r.MasterEQ.Parameter[7]), P(meqAt + 16, "43104C02400940F7"));
        EXPECT_EQ(tyAt(r.MasterEQ.Parameter[16]), P(meqAt + 34, "43104C02401400F7"));
        // 18 events are the type and parameters 0 to 16, so the next link stays empty.
        EXPECT_EQ(r.MasterEQ.Parameter[17], nullptr);
        if (m.model == TyModel::Tyros45) {
            EXPECT_EQ(tyAt(r.VocalHarmony.FxType), P(542, "43104C0400000C00F7"));
            EXPECT_EQ(tyAt(r.VocalHarmony.AdditionalParam), P(566, "4373011100501000F7"));
            // The eight events at 14 to 1B are not in Parameter. Ten parameters come before them,
            // and address 31 is the 18th from 20 on, which gives index 10 + 17 = 27.
            EXPECT_EQ(tyAt(r.VocalHarmony.Parameter[27]), P(618, "43104C04003100F7"));   // row 39
            EXPECT_EQ(tyAt(r.Microphone.ChorusSend), P(660, "43104C10001200F7"));
            EXPECT_EQ(tyAt(r.Microphone.ReverbSend), P(662, "43104C1000130AF7"));
            EXPECT_EQ(tyAt(r.VocalEffect.FxType), P(664, "43104C0400601500F7"));
            EXPECT_EQ(tyAt(r.VocalEffect.Parameter[15]), P(700, "43104C04007F40F7"));
            // 59 vocal harmony copies, two microphone sends, 19 vocal effect copies, 21 switch events.
            int copies = 0;
            // The visitor also passes links that are null, so just the filled ones are counted.
            b.loads.Load.forEachEventPointer([&](PtrMidiEvent& e) { copies += e != nullptr; });
            EXPECT_EQ(copies, 59 + 2 + 19);
            // This is the size of the list the build prepares. How many entries an import filled
            // is told by SwitchCount.
            EXPECT_EQ(b.loads.Switches.size(), 21u);
        } else {
            EXPECT_EQ(r.VocalHarmony.FxType, nullptr);
            EXPECT_EQ(r.Microphone.ChorusSend, nullptr);
        }
        // A build without the master EQ leaves no link into the master EQ.
        TyBuilt again;
        // Starts from records that already have master EQ links. With empty records the null
        // checks below would pass even if the build cleared nothing.
        again.rec = b.rec;
        BuildDefaultDspTrack(tyDescriptor(m.code), again.t.trk, again.rec, 999, false, {}, tyOpts(false), &again.loads);
        EXPECT_EQ(again.rec.MasterEQ.FxType, nullptr);
        for (PtrMidiEvent p : again.rec.MasterEQ.Parameter) EXPECT_EQ(p, nullptr);
    }
}

// ---- Imports -------------------------------------------------------------------

namespace {

// One message of a hand-built song. The hex may contain spaces for reading, which the case loop
// strips.
struct TyMsg {
    int track;
    int32_t tick;
    QByteArray hex;   // after F0
    // False means the import took the message and switched it off in the song, or that it was off
    // to begin with.
    bool onAfter;     // still switched on in the song after the import
};

// Builds a song from the message list. events keeps the order of that list whatever the tracks and
// ticks are, so events[i] belongs to msgs[i] when the results are compared.
struct TySongRig {
    Song song;
    std::vector<PtrMidiEvent> events;
    TySongRig(int tracks, const std::vector<TyMsg>& msgs, const std::vector<int>& ignored, const TTimeSign& meter,
              bool endOfTrack)
    {
        // 480 ticks to a quarter. The tick limits in the case names rest on this value.
        song.SourceTimeBase = 480;
        song.TimeSignature = {meter};
        song.MidiTrack.resize(size_t(tracks));
        song.NumberOfSourceTracks = tracks;
        for (const TyMsg& m : msgs) {
            PtrMidiEvent e = NewSysexEvent(QByteArray::fromHex(m.hex), m.tick);
            InsertEventSorted(song.MidiTrack[size_t(m.track)], e);
            events.push_back(e);
        }
        for (int t = 0; t < tracks; ++t) {
            // With an end event at 20000 no message is the last event of its track. The cases
            // about a track's last event turn this off, and a track without messages is then
            // really empty.
            if (endOfTrack) AppendEvent(song.MidiTrack[size_t(t)], NewEndOfTrackEvent(20000));
            song.MidiTrack[size_t(t)].TrkIgnore = std::count(ignored.begin(), ignored.end(), t) > 0;
        }
        song.MaxSongPosition = 20010;
    }
};

QByteArray tyMeta(const TypMidiEvent* e) { return e ? e->Meta.toHex().toUpper() : QByteArray("null"); }
// A missing event counts as off. To tell a missing link from a silent template, compare the text
// from tyMeta.
bool tyOn(const TypMidiEvent* e) { return e && e->DLength > 0; }

// Refers to the records and copies of the current run, so it must not be kept after the check
// returns.
struct TyOutcome {
    int code;
    ModelEffectRecords& rec;
    VocalLoadCopies& loads;
    int source;
};

// One song with what is expected of it, run once for each code in codes on a fresh build. The
// members with defaults come last or may be left out, so short cases can stop after msgs.
struct TyImportCase {
    // The name is shown on failure and is also looked at by the loop: the case whose name starts
    // with "a message that is already off" gets its first event switched off. Renaming it changes
    // what it tests.
    const char* name;
    std::vector<int> codes;
    EffectTrackOptions opts;
    int tracks;
    std::vector<TyMsg> msgs;
    std::vector<int> ignored = {};
    bool endOfTrack = true;
    // May stay empty. The onAfter flags are compared in any case.
    std::function<void(const TyOutcome&)> check = {};
    // The second number is the beat unit and the third the beats in a bar, so the default is 4/4
    // and {8, 16, 3, 0, 24} is 3/16.
    TTimeSign meter = TTimeSign{8, 4, 4, 0, 24};
};

const std::vector<int> kTyros13 = {9, 31, 54}, kTyros45 = {62, 74}, kTyrosAll = {9, 31, 54, 62, 74};

// Even numbers give value 40 and odd ones 00, so the first message can be told from the last one
// collected.
QByteArray tySwitch(int i) { return i % 2 ? "43104C04000C00F7" : "43104C04000C40F7"; }

}  // namespace

TEST(TyrosImport, CaseTable)
{
    // Messages at ticks 0, 10 and so on to 240. Those from index 20 on are expected to stay on in
    // the song.
    std::vector<TyMsg> twentyFive;
    for (int i = 0; i < 25; ++i) twentyFive.push_back({0, 10 * i, tySwitch(i), i >= 20});
    const TyImportCase cases[] = {
        {"limit: a message at 9600 in 4/4 is taken, 9601 is not and ends the track", kTyrosAll, tyOpts(false), 1,
         {{0, 9600, "43104C0201204211F7", false}, {0, 9601, "43104C02012C11F7", true}},
         {},
         true,
         [](const TyOutcome& o) {
             EXPECT_EQ(tyMeta(o.rec.Chorus.FxType), "43104C0201204211F7");
             // The message at 9601 carried this value. It lies past the limit, so the template
             // keeps its switched-off default.
             EXPECT_FALSE(tyOn(o.rec.Chorus.ChorusReturn));
             EXPECT_EQ(o.source, 0);
         }},
        {"limit: 3/16 counts a quarter per beat, 7200 ticks", kTyrosAll, tyOpts(false), 1,
         {{0, 7200, "43104C0201000200F7", false}, {0, 7201, "43104C02010C11F7", true}},
         {},
         true,
         {},
         TTimeSign{8, 16, 3, 0, 24}},
        {"limit: 2/2 counts a quarter per beat, 4800 ticks", kTyrosAll, tyOpts(false), 1,
         {{0, 4800, "43104C0201000200F7", false}, {0, 4801, "43104C02010C11F7", true}},
         {},
         true,
         {},
         TTimeSign{8, 2, 2, 0, 24}},
        {"overwrite order: track order first, a later track wins over an earlier tick", kTyrosAll, tyOpts(false), 4,
         {{0, 1000, "43104C0201204211F7", false}, {3, 10, "43104C0201204300F7", false}},
         {},
         true,
         [](const TyOutcome& o) {
             EXPECT_EQ(tyMeta(o.rec.Chorus.FxType), "43104C0201204300F7");
             // The later track supplies the type, but the source track remains the first one that
             // set it.
             EXPECT_EQ(o.source, 0);
         }},
        {"two-byte rows: before the type they stay, after a two-byte type they are taken", kTyros13, tyOpts(false), 1,
         {{0, 0, "43104C0301300102F7", true},
          {0, 10, "43104C0301006000F7", false},   // type 96/0 into block 2 (window 3)
          {0, 20, "43104C0301320304F7", false},
          {0, 30, "43104C0302300506F7", true}},   // block 3 has no type yet
         {},
         true,
         [](const TyOutcome& o) {
             // Address 30 is Parameter[0] and 32 is Parameter[1]. The message for 30 came at tick
             // 0, before the type at tick 10, so its template is still off.
             EXPECT_EQ(tyMeta(o.rec.DSP[3].Parameter[1]), "43104C0301320304F7");
             EXPECT_FALSE(tyOn(o.rec.DSP[3].Parameter[0]));
             // On these models -2 marks a record whose type was taken from the song. Chorus and
             // window 4 got no type and keep 0.
             EXPECT_EQ(o.rec.DSP[3].TrackIndex, -2);
             EXPECT_EQ(o.rec.Chorus.TrackIndex, 0);
             EXPECT_EQ(o.rec.DSP[4].TrackIndex, 0);
         }},
        {"Tyros 1-3: 124 is no two-byte type", kTyros13, tyOpts(false), 1,
         {{0, 0, "43104C0300007C00F7", false}, {0, 10, "43104C0300300102F7", true}}},
        {"Tyros 4: 124 and 96/40 are two-byte types", {62}, tyOpts(false), 1,
         {{0, 0, "43104C0300007C00F7", false},
          {0, 10, "43104C0300300102F7", false},
          {0, 20, "43104C0301006028F7", false},
          {0, 30, "43104C0301300304F7", false}}},
        {"Tyros 5: 96/40 leaves its two-byte rows, 96/10 takes them", {74}, tyOpts(false), 1,
         {{0, 0, "43104C0301006028F7", false},
          {0, 10, "43104C0301300304F7", true},
          {0, 20, "43104C0302006000F7", false},
          {0, 20, "43104C030200600AF7", false},
          {0, 30, "43104C0302300506F7", false}},
         {},
         true,
         [](const TyOutcome& o) { EXPECT_EQ(tyMeta(o.rec.DSP[4].Parameter[0]), "43104C0302300506F7"); }},
        // A type message of one data byte has its end mark F7 where the LSB
        // stands: on the Tyros 5, MSB 96 with that LSB is no type below 32,
        // on the Tyros 4 the LSB plays no part.
        {"Tyros 5: a type of one data byte (96, F7) leaves its two-byte rows", {74}, tyOpts(false), 1,
         {{0, 0, "43104C03010060F7", false}, {0, 10, "43104C0301300304F7", true}},
         {},
         true,
         [](const TyOutcome& o) { EXPECT_FALSE(tyOn(o.rec.DSP[3].Parameter[0])); }},
        {"Tyros 4: a type of one data byte (96, F7) takes its two-byte rows", {62}, tyOpts(false), 1,
         {{0, 0, "43104C03010060F7", false}, {0, 10, "43104C0301300304F7", false}},
         {},
         true,
         [](const TyOutcome& o) { EXPECT_EQ(tyMeta(o.rec.DSP[3].Parameter[0]), "43104C0301300304F7"); }},
        {"a variation connection sets the source track, a variation part does not", kTyrosAll, tyOpts(false), 3,
         {{1, 0, "43104C02015B05F7", false}, {2, 0, "43104C02015A01F7", false}},
         {},
         true,
         [](const TyOutcome& o) {
             // Address 5B in track 1 is taken without setting the source track. Address 5A in
             // track 2 is the one that sets it.
             EXPECT_EQ(o.source, 2);
             EXPECT_EQ(o.rec.Variation.TrackIndex, 0);
         }},
        {"a part message at an unknown address stays but sets the source track", kTyrosAll, tyOpts(false), 3,
         {{1, 0, "43104C080501 10F7", true}, {2, 0, "43104C0205007F00F7", true}, {2, 5, "43104C0810 0700F7", true}},
         {},
         true,
         [](const TyOutcome& o) { EXPECT_EQ(o.source, 1); }},
        {"ignored tracks are scanned", kTyrosAll, tyOpts(false), 2,
         {{1, 0, "43104C0201000300F7", false}, {1, 0, "43104C08030702F7", false}},
         {1},
         true,
         [](const TyOutcome& o) {
             EXPECT_EQ(o.source, 1);
             // Only the Tyros 1 to 3 mark the records whose type they took.
             EXPECT_EQ(o.rec.Reverb.TrackIndex, o.code == 62 || o.code == 74 ? 0 : -2);
             EXPECT_EQ(tyMeta(o.rec.MultiPart[3].PartMode), "43104C08030702F7");
         }},
        {"a track's last event: examined only when it is the track's only event (Tyros 1-3)", kTyros13, tyOpts(false), 2,
         {{0, 0, "43104C0201000300F7", false}, {0, 5, "43104C02010C11F7", true}, {1, 0, "43104C02012C22F7", false}},
         {},
         false},
        {"a track's last event: never examined (Tyros 4/5)", kTyros45, tyOpts(false), 2,
         {{0, 0, "43104C0201000300F7", false}, {0, 5, "43104C02010C11F7", true}, {1, 0, "43104C02012C22F7", true}},
         {},
         false},
        {"master EQ with the setting off stays in the song", {54, 62, 74}, tyOpts(false), 1,
         {{0, 0, "43104C02400001F7", true}, {0, 5, "43104C02401422F7", true}},
         {},
         true,
         [](const TyOutcome& o) { EXPECT_EQ(o.rec.MasterEQ.FxType, nullptr); }},
        {"master EQ with the setting on: 08, 0C, 10 are not taken; the type marks the record", {54, 62, 74}, tyOpts(true),
         1,
         {{0, 0, "43104C02400001F7", false},
          {0, 5, "43104C02401422F7", false},
          {0, 6, "43104C02400822F7", true},
          {0, 7, "43104C02400C22F7", true},
          {0, 8, "43104C02401022F7", true}},
         {},
         true,
         [](const TyOutcome& o) {
             EXPECT_EQ(tyMeta(o.rec.MasterEQ.Parameter[16]), "43104C02401422F7");
             EXPECT_EQ(o.source, 0);
         }},
        {"Tyros 1/2 have no master EQ", {9, 31}, tyOpts(true), 1, {{0, 0, "43104C02400001F7", true}}},
        {"short messages: no address byte takes nothing; a type without data counts as 0/0", kTyrosAll, tyOpts(false), 1,
         {{0, 0, "43104C0201", true},
          {0, 1, "43104C030000F7", false},
          {0, 2, "43104C0300300102F7", true}}},
        {"a message that is already off fills its template and leaves it off", kTyrosAll, tyOpts(false), 1,
         {{0, 0, "43104C02010C11F7", false}},
         {},
         true,
         [](const TyOutcome& o) { EXPECT_EQ(tyMeta(o.rec.Reverb.ReverbReturn), "43104C02010C11F7"); }},
        {"Tyros 4/5: 25 switch messages, the first 20 collected", kTyros45, tyOpts(false, true), 1, twentyFive, {}, true,
         [](const TyOutcome& o) {
             EXPECT_EQ(o.loads.SwitchCount, 20);
             // The copy holds the first switch message, value 40. The last one collected has index
             // 19 and value 00.
             EXPECT_EQ(tyMeta(o.loads.Load.VocalHarmony.PartNumber), "43104C04000C40F7");
             EXPECT_EQ(o.loads.Switches[19]->Position, 190);
         }},
        {"Tyros 4/5: vocal rows into the load copies, templates stay off until carried", kTyros45, tyOpts(false, true), 1,
         {{0, 0, "43104C0400000D00F7", false},
          {0, 0, "4373011100501001F7", false},
          {0, 0, "43104C10001240F7", false},
          {0, 0, "43104C10001311F7", false},
          {0, 0, "43104C0400601600F7", false}},
         {},
         true,
         [](const TyOutcome& o) {
             EXPECT_EQ(tyMeta(o.loads.Load.VocalHarmony.FxType), "43104C0400000D00F7");
             EXPECT_EQ(tyMeta(o.loads.Load.VocalHarmony.AdditionalParam), "4373011100501001F7");
             EXPECT_EQ(tyMeta(o.loads.Load.Microphone.ChorusSend), "43104C10001240F7");
             EXPECT_EQ(tyMeta(o.loads.Load.Microphone.ReverbSend), "43104C10001311F7");
             EXPECT_EQ(tyMeta(o.loads.Load.VocalEffect.FxType), "43104C0400601600F7");
             // The values went into the load copies, so the template in the track is still off.
             EXPECT_FALSE(tyOn(o.rec.VocalHarmony.FxType));
             EXPECT_EQ(o.source, 0);
         }},
        {"Tyros 4/5: without the vocal harmony the vocal messages stay", kTyros45, tyOpts(true, false), 1,
         {{0, 0, "43104C0400000D00F7", true}, {0, 0, "43104C10001240F7", true}, {0, 0, "43104C04000C40F7", true}},
         {},
         true,
         [](const TyOutcome& o) { EXPECT_EQ(o.loads.SwitchCount, 0); }},
        {"Tyros 1-3: vocal messages are no effect messages of theirs", kTyros13, tyOpts(true, true), 1,
         {{0, 0, "43104C0400000D00F7", true}, {0, 0, "43104C10001240F7", true}}},
        {"a two-byte type: addresses 02 and 30 fill the same parameter, the later one wins", kTyrosAll, tyOpts(false), 1,
         {{0, 0, "43104C0300000500F7", false}, {0, 10, "43104C0300300102F7", false}, {0, 20, "43104C03000203F7", false}},
         {},
         true,
         [](const TyOutcome& o) { EXPECT_EQ(tyMeta(o.rec.DSP[2].Parameter[0]), "43104C03000203F7"); }},
        {"addresses no row names stay: variation 43, reverb 0E", kTyrosAll, tyOpts(false), 1,
         {{0, 0, "43104C02014301F7", true}, {0, 0, "43104C02010E01F7", true}},
         {},
         true,
         [](const TyOutcome& o) { EXPECT_EQ(o.source, -1); }},
        {"a new song: empty tracks are skipped, nothing is taken", kTyrosAll, tyOpts(true, true), 3, {}, {}, false,
         [](const TyOutcome& o) {
             EXPECT_EQ(o.source, -1);
             EXPECT_EQ(o.loads.SwitchCount, 0);
         }},
        {"Tyros 4/5: switch messages only past the limit, in the source track: collected from its start", kTyros45,
         tyOpts(false, true), 2,
         {{0, 0, "43104C0201204211F7", false},
          {0, 12000, "43104C04000C40F7", false},
          {0, 15000, "43104C04000C00F7", false},
          {1, 12000, "43104C04000C7FF7", true}},   // another track while a source track is known
         {},
         true,
         [](const TyOutcome& o) {
             // The chorus type in track 0 makes it the source track, so the switch at 12000 in
             // track 1 is left alone.
             EXPECT_EQ(o.source, 0);
             EXPECT_EQ(o.loads.SwitchCount, 2);
             EXPECT_EQ(tyMeta(o.loads.Load.VocalHarmony.PartNumber), "43104C04000C40F7");
             EXPECT_EQ(o.loads.Switches[0]->Position, 12000);
             EXPECT_EQ(o.loads.Switches[1]->Position, 15000);
             EXPECT_EQ(tyMeta(o.loads.Switches[1]), "43104C04000C00F7");
         }},
        {"Tyros 4/5: past the limit the walk goes on in the track of the last switch met", kTyros45, tyOpts(false, true),
         3,
         {{0, 0, "43104C0201204211F7", false},
          {1, 100, "43104C04000C40F7", false},
          {1, 12000, "43104C04000C00F7", false},
          {0, 12000, "43104C04000C7FF7", true},
          {2, 12000, "43104C04000C01F7", true}},
         {},
         true,
         [](const TyOutcome& o) {
             // Collecting switches in track 1 does not move the source track, which the chorus
             // type set to 0.
             EXPECT_EQ(o.source, 0);
             EXPECT_EQ(o.loads.SwitchCount, 2);
             EXPECT_EQ(tyMeta(o.loads.Load.VocalHarmony.PartNumber), "43104C04000C40F7");
             EXPECT_EQ(o.loads.Switches[1]->Position, 12000);
         }},
        {"Tyros 4/5: no switch and no source track: the first track with switches past the limit", kTyros45,
         tyOpts(false, true), 3,
         {{1, 12000, "43104C04000C40F7", false}, {1, 13000, "43104C04000C00F7", false}, {2, 12000, "43104C04000C7FF7", true}},
         {},
         true,
         [](const TyOutcome& o) {
             // Switch messages alone do not set a source track: two were collected and it is still
             // -1.
             EXPECT_EQ(o.source, -1);
             EXPECT_EQ(o.loads.SwitchCount, 2);
             EXPECT_EQ(tyMeta(o.loads.Load.VocalHarmony.PartNumber), "43104C04000C40F7");
         }},
    };
    for (const TyImportCase& c : cases)
        for (int code : c.codes) {
            SCOPED_TRACE(std::string(c.name) + " / " + std::to_string(code));
            // A copy, since the cases are const and the spaces are removed from the hex in place.
            std::vector<TyMsg> msgs = c.msgs;
            for (TyMsg& m : msgs) m.hex.replace(" ", "");
            TySongRig rig(c.tracks, msgs, c.ignored, c.meter, c.endOfTrack);
            // "already off" case: the song's event starts off.
            if (std::string(c.name).rfind("a message that is already off", 0) == 0) rig.events[0]->DLength = 0;
            const EffectModelDescriptor& d = tyDescriptor(code);
            TyBuilt b;
            // The build comes first because the import fills the templates the records link to.
            // Models without load copies get a null pointer in both calls.
            BuildDefaultDspTrack(d, b.t.trk, b.rec, 999, false, {}, c.opts, d.hasLoadCopies() ? &b.loads : nullptr);
            // The 5 is the number of bars looked at: 5 x 4 x 480 = 9600 ticks in 4/4, 5 x 3 x 480
            // = 7200 in 3/16 and 5 x 2 x 480 = 4800 in 2/2.
            const EffectImportResult res =
                ImportSongEffects(d, b.rec, rig.song, 5, c.opts, d.hasLoadCopies() ? &b.loads : nullptr);
            for (size_t i = 0; i < msgs.size(); ++i)
                EXPECT_EQ(tyOn(rig.events[i]), msgs[i].onAfter) << "message " << i << " " << msgs[i].hex.constData();
            // Calling an empty std::function throws, hence the test for cases without a check.
            if (c.check) c.check(TyOutcome{code, b.rec, b.loads, res.SourceTrack});
        }
}
