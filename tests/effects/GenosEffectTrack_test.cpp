// The Genos effect track, checked against an event list written out here from
// the keyboard's published layout (not from the data file the program reads),
// and the Genos import: one table of hand-built songs, each with the song
// events it must leave on or off and the templates, load copies and switch
// list it must fill.
#include "effects/EffectImporter.h"
#include "effects/EffectModels.h"
#include "effects/EffectTrack.h"

#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>
#include <vector>

using namespace vlx;

namespace {

constexpr int kGenos = 87;

// Gives two upper-case hex digits, as 10 becomes "0A". The expected texts are joined from these
// pieces and compared with toHex().toUpper(), so the case matters. A value above FF would give
// three digits and shift the bytes behind it; the loops here stay below that.
QByteArray gh(int v) { return QString::asprintf("%02X", v).toLatin1(); }

// One expected event of the track. The length is what DLength must hold, not the size of the hex
// text: a template that is switched off keeps its full bytes and has length 0, so both have to be
// compared.
struct GenosEvent {
    int32_t tick;
    QByteArray hex;
    int32_t length;
};

// The whole default Genos track, event by event.
std::vector<GenosEvent> genosHandTrack(bool masterEq, int32_t end)
{
    // The list is built in track order, and the order is part of the expectation. Ticks are
    // counted on from template to template, so a line left out, doubled or moved shifts the tick
    // of everything behind it.
    std::vector<GenosEvent> x;
    x.push_back({0, "00", 1});
    // Eight counts the bytes from 43 up to and including F7; the F0 in front belongs to the
    // command and is not counted. This and the event at tick 0 are the two that are on in a fresh
    // track.
    x.push_back({50, "43104C00007E00F7", 8});
    int32_t tick = 100;
    // Appends one switched-off template at the running tick and moves on by two. The capture is by
    // reference, so the sections below need no tick of their own; the ranges in their headings are
    // only the result of the counting.
    auto t = [&](const QByteArray& hex) {
        x.push_back({tick, hex, 0});
        tick += 2;
    };
    // Part modes 100..130.
    for (int p = 0; p < 16; ++p) t("43104C08" + gh(p) + "0700F7");
    // Reverb 132..168.
    t("43104C0201000100F7");
    // Parameters 1 to 10 lie at 02 to 0B, but 11 to 16 continue at 10 to 15, as 11 + 5 is hex 10.
    // The addresses 0C and 0D between them belong to the two messages below, which is why two
    // loops are needed.
    for (int i = 1; i <= 10; ++i) t("43104C0201" + gh(i + 1) + "00F7");
    for (int i = 11; i <= 16; ++i) t("43104C0201" + gh(i + 5) + "00F7");
    t("43104C02010C40F7");
    t("43104C02010D40F7");
    // Chorus 170..208.
    t("43104C0201204100F7");
    // The same split as in the reverb, moved up: 21 + 1 gives 22 for parameter 1, and hex 25 + 11
    // gives 30 for parameter 11.
    for (int i = 1; i <= 10; ++i) t("43104C0201" + gh(0x21 + i) + "00F7");
    for (int i = 11; i <= 16; ++i) t("43104C0201" + gh(0x25 + i) + "00F7");
    t("43104C02012C40F7");
    t("43104C02012D40F7");
    t("43104C02012E00F7");
    // Variation 210..264.
    t("43104C0201400500F7");
    // The first ten variation parameters have two data bytes each, so their addresses go up in
    // steps of two, from 42 to 54, and their templates are nine bytes long. Parameters 11 to 16
    // are back to one byte and lie at 70 to 75.
    for (int i = 1; i <= 10; ++i) t("43104C0201" + gh(0x40 + 2 * i) + "0000F7");
    for (int i = 11; i <= 16; ++i) t("43104C0201" + gh(0x65 + i) + "00F7");
    t("43104C02015640F7");
    t("43104C02015740F7");
    t("43104C02015800F7");
    t("43104C02015900F7");
    t("43104C02015A00F7");
    t("43104C02015B7FF7");
    for (int a = 0x5C; a <= 0x60; ++a) t("43104C0201" + gh(a) + "40F7");
    // Insertion blocks DSP1..DSP16, block k from 266 + 46k.
    for (int k = 0; k < 16; ++k) {
        // The block byte in the message counts from 0, while the records count from 1: byte 08
        // belongs to DSP[9]. Each block has 1 + 10 + 6 + 1 + 5 = 23 templates, and 23 times two
        // ticks gives the distance of 46.
        const QByteArray head = "43104C03" + gh(k);
        t(head + "004000F7");
        for (int i = 1; i <= 10; ++i) t(head + gh(i + 1) + "00F7");
        // Parameter 11 lands on 20, because 11 + hex 15 is hex 20, and parameter 16 on 25. These
        // templates have one data byte like the first ten; the two-byte addresses from 30 on
        // appear only in imported messages.
        for (int i = 11; i <= 16; ++i) t(head + gh(i + 0x15) + "00F7");
        t(head + "0C7FF7");
        for (int a = 0x0D; a <= 0x11; ++a) t(head + gh(a) + "40F7");
    }
    // Vocal harmony 1002..1118.
    t("43104C0400000C00F7");
    // Here the parameters run to 48: ten at 02 to 0B, then 38 at 20 to 45. With the type, the
    // message at 0C, the one with its own header and the eight at 14 to 1B this makes 59
    // templates.
    for (int k = 1; k <= 10; ++k) t("43104C0400" + gh(k + 1) + "00F7");
    t("43104C04000C00F7");
    t("4373011100501000F7");
    for (int a = 0x14; a <= 0x1B; ++a) t("43104C0400" + gh(a) + "00F7");
    for (int k = 11; k <= 48; ++k) t("43104C0400" + gh(k + 0x15) + "00F7");
    // Microphone sends and vocal effect 1120..1160.
    t("43104C10001200F7");
    t("43104C1000130AF7");
    t("43104C0400601500F7");
    // Each text holds an address and two data bytes, so "62000A" is address 62 with the value 00
    // 0A. The addresses go up by two for that reason, while the texts of the next loop hold one
    // address and one data byte.
    for (const char* s : {"62000A", "640050", "66000A", "68004E", "6A0040", "6C0000", "6E0000", "70000A", "720000", "740000"})
        t(QByteArray("43104C0400") + s + "F7");
    for (const char* s : {"7601", "7764", "7A00", "7B00", "7C1C", "7D40", "7E2E", "7F40"}) t(QByteArray("43104C0400") + s + "F7");
    // Part EQ 1162..1288.
    for (int p = 0; p < 16; ++p) {
        // The four messages of a part are not in address order: 76 comes before 72 and 77 before
        // 73, which puts each frequency in front of its gain. Sorting them by address would change
        // the expected track.
        t("43104C08" + gh(p) + "760CF7");
        t("43104C08" + gh(p) + "7240F7");
        t("43104C08" + gh(p) + "7736F7");
        t("43104C08" + gh(p) + "7340F7");
    }
    // Master EQ 1290..1354.
    if (masterEq) {
        // Pairs of address and default value. The addresses have gaps, such as 08, 0C and 10, so
        // they cannot be counted up in a loop. The 33 pairs are the whole difference between the
        // two track sizes, 631 and 598.
        const int eq[][2] = {{0x00, 0x00}, {0x01, 0x40}, {0x02, 0x0C}, {0x03, 0x07}, {0x04, 0x00}, {0x05, 0x40}, {0x06, 0x1C},
                             {0x07, 0x07}, {0x09, 0x40}, {0x0A, 0x22}, {0x0B, 0x07}, {0x0D, 0x40}, {0x0E, 0x2E}, {0x0F, 0x07},
                             {0x11, 0x40}, {0x12, 0x34}, {0x13, 0x07}, {0x14, 0x00}, {0x20, 0x40}, {0x21, 0x2E}, {0x22, 0x07},
                             {0x24, 0x40}, {0x25, 0x2E}, {0x26, 0x07}, {0x28, 0x40}, {0x29, 0x2E}, {0x2A, 0x07}, {0x2C, 0x40},
                             {0x2D, 0x2E}, {0x2E, 0x07}, {0x30, 0x40}, {0x31, 0x2E}, {0x32, 0x07}};
        for (const auto& e : eq) t("43104C0240" + gh(e[0]) + gh(e[1]) + "F7");
    }
    // The end of track carries no bytes and lies at the tick the caller passed to the build, not
    // two ticks after the last template.
    x.push_back({end, QByteArray(), 0});
    return x;
}

const EffectModelDescriptor& genos()
{
    const EffectModelDescriptor* d = EffectDescriptor(kGenos);
    EXPECT_NE(d, nullptr) << EffectDescriptorsError().toStdString();
    return *d;
}

// The arguments stand for the master EQ, the vocal harmony and the removal of the microphone
// volume, in this order. The build and the import of one test must get the same options, since the
// import writes into the templates that the build created.
EffectTrackOptions genosOpts(bool masterEq, bool vocal = false, bool micVolume = false)
{
    EffectTrackOptions o;
    o.MasterEQ = masterEq;
    o.VocalHarmony = vocal;
    o.RemoveMicVolume = micVolume;
    return o;
}

// Puts tick and bytes into one value, so that a single comparison shows both when it fails. A link
// that names nothing gives -1 and "null", which matches no expected entry and reads better than a
// crash.
std::pair<int32_t, QByteArray> at(const TypMidiEvent* e)
{
    return e ? std::make_pair(e->Position, e->Meta.toHex().toUpper()) : std::make_pair(-1, QByteArray("null"));
}

}  // namespace

// Builds the track twice and walks it beside the hand-written list. The master EQ is the last
// group before the end of track, so switching it off must leave the ticks of all other groups as
// they are.
TEST(GenosTrack, BuildMatchesTheHandBuiltListWithAndWithoutMasterEq)
{
    for (const bool masterEq : {false, true}) {
        SCOPED_TRACE(masterEq ? "with master EQ" : "without master EQ");
        ScratchTrack t;
        ModelEffectRecords rec;
        VocalLoadCopies loads;
        BuildDefaultDspTrack(genos(), t.trk, rec, 5000, false, {}, genosOpts(masterEq), &loads);
        const std::vector<GenosEvent> want = genosHandTrack(masterEq, 5000);
        // Checks the hand-written list itself before the program is measured by it: two events
        // that are on, 595 or 628 templates and the end of track make 598 or 631.
        ASSERT_EQ(want.size(), masterEq ? 631u : 598u);
        EXPECT_EQ(t.trk.TrkName, QStringLiteral("Genos DSP Sysexs"));
        EXPECT_EQ(t.trk.TrkEventCounter, int32_t(want.size()));
        EXPECT_EQ(t.trk.TrkPlayEvent, t.trk.TrkFirstEvent);
        size_t i = 0;
        int active = 0;
        // Both sides are walked by one index. The ASSERT_LT stops the test before want is read
        // past its end when the track is too long; a track that is too short shows in the check of
        // i after the loop.
        for (PtrMidiEvent e = t.trk.TrkFirstEvent; e; e = e->NextEvent, ++i) {
            ASSERT_LT(i, want.size());
            SCOPED_TRACE(i);
            EXPECT_EQ(e->Position, want[i].tick);
            EXPECT_EQ(e->Meta.toHex().toUpper(), want[i].hex);
            EXPECT_EQ(e->DLength, want[i].length);
            // From the part modes on, event n (from 1) lies at 94 + 2n.
            if (i >= 2 && i + 1 < want.size()) {
                // With i counted from 0, the first part mode is i = 2 and gives 94 + 2 * 3 = 100.
                // The two events in front and the end of track do not follow this rule and are
                // left out by the condition.
                EXPECT_EQ(e->Position, int32_t(94 + 2 * (i + 1)));
                EXPECT_EQ(std::make_tuple(int(e->Command), int(e->DType), int(e->MType)), std::make_tuple(0xF0, 2, -1));
            }
            active += e->DLength > 0;
        }
        EXPECT_EQ(i, want.size());
        EXPECT_EQ(active, 2);   // port meta and XG System On
        EXPECT_EQ(t.trk.TrkLastEvent->MType, 0x2F);
        // The template in front of the end of track must be the last of its group, 1354 for the
        // master EQ or 1288 for the treble gain of the last part. It is reached through PrevEvent,
        // so the backward link at the end is tested too.
        EXPECT_EQ(t.trk.TrkLastEvent->PrevEvent->Position, masterEq ? 1354 : 1288);
        EXPECT_EQ(genos().eventCount(genosOpts(masterEq)), int(want.size()));
    }
}

// Takes samples at the edges of each group, above all on both sides of an address jump, where an
// index is most easily off by one: Reverb.Parameter[9] is address 0B and Parameter[10] is address
// 10. The ticks follow from the layout: DSP[9] is block 8 counted from 0, so its type lies at 266
// + 8 * 46 = 634.
TEST(GenosTrack, RecordsLinkTheirTemplates)
{
    ScratchTrack t;
    ModelEffectRecords r;
    VocalLoadCopies loads;
    BuildDefaultDspTrack(genos(), t.trk, r, 999, false, {}, genosOpts(true), &loads);
    using P = std::pair<int32_t, QByteArray>;
    const struct {
        const TypMidiEvent* link;
        P want;
    } cases[] = {
        {r.MultiPart[5].PartMode, {110, "43104C08050700F7"}},
        {r.Reverb.Parameter[9], {152, "43104C02010B00F7"}},
        {r.Reverb.Parameter[10], {154, "43104C02011000F7"}},
        {r.Chorus.FxType, {170, "43104C0201204100F7"}},
        {r.Chorus.Parameter[10], {192, "43104C02013000F7"}},
        {r.Variation.Parameter[9], {230, "43104C0201540000F7"}},
        {r.Variation.Parameter[10], {232, "43104C02017000F7"}},
        {r.Variation.PartNumber, {254, "43104C02015B7FF7"}},
        {r.DSP[1].FxType, {266, "43104C0300004000F7"}},
        {r.DSP[1].Parameter[9], {286, "43104C03000B00F7"}},
        {r.DSP[1].Parameter[10], {288, "43104C03002000F7"}},
        {r.DSP[9].FxType, {634, "43104C0308004000F7"}},
        {r.DSP[9].MWInsertion, {670, "43104C03080D40F7"}},
        {r.DSP[16].FxType, {956, "43104C030F004000F7"}},
        {r.DSP[16].PartNumber, {990, "43104C030F0C7FF7"}},
        {r.DSP[16].AC2Insertion, {1000, "43104C030F1140F7"}},
        {r.VocalHarmony.FxType, {1002, "43104C0400000C00F7"}},
        {r.VocalHarmony.Parameter[9], {1022, "43104C04000B00F7"}},
        {r.VocalHarmony.PartNumber, {1024, "43104C04000C00F7"}},
        {r.VocalHarmony.AdditionalParam, {1026, "4373011100501000F7"}},
        {r.VocalHarmony.Parameter[10], {1044, "43104C04002000F7"}},
        {r.VocalHarmony.Parameter[47], {1118, "43104C04004500F7"}},
        {r.Microphone.ChorusSend, {1120, "43104C10001200F7"}},
        {r.Microphone.ReverbSend, {1122, "43104C1000130AF7"}},
        {r.VocalEffect.FxType, {1124, "43104C0400601500F7"}},
        {r.VocalEffect.Parameter[9], {1144, "43104C0400740000F7"}},
        {r.VocalEffect.Switch, {1146, "43104C04007601F7"}},
        {r.VocalEffect.OutputLevel, {1148, "43104C04007764F7"}},
        {r.VocalEffect.Parameter[10], {1150, "43104C04007A00F7"}},
        {r.VocalEffect.Parameter[15], {1160, "43104C04007F40F7"}},
        {r.MultiPart[0].EQBassFreq, {1162, "43104C0800760CF7"}},
        {r.MultiPart[15].EQTrebleGain, {1288, "43104C080F7340F7"}},
        {r.MasterEQ.FxType, {1290, "43104C02400000F7"}},
        {r.MasterEQ.Parameter[6], {1304, "43104C02400707F7"}},
        {r.MasterEQ.Parameter[7], {1306, "43104C02400940F7"}},
        {r.MasterEQ.Parameter[16], {1324, "43104C02401400F7"}},
        {r.MasterEQ.Parameter[17], {1326, "43104C02402040F7"}},
        {r.MasterEQ.Parameter[26], {1344, "43104C02402C40F7"}},
        {r.MasterEQ.Parameter[31], {1354, "43104C02403207F7"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(at(cases[i].link), cases[i].want) << i;
    EXPECT_EQ(r.DSP[0].FxType, nullptr);   // blocks are numbered from 1
    // Every link names a template of its own: 16 part modes, 67 system effect,
    // 368 insertion, 59 + 21 vocal, 64 part EQ and 33 master EQ templates.
    std::set<PtrMidiEvent> linked;
    int links = 0;
    // Counts the links and also collects them in a set. The count alone would not notice two
    // records that share one template, as both would be counted; equal numbers prove that each
    // link has its own event. Empty links such as those of DSP[0] are skipped.
    r.forEachEventPointer([&](PtrMidiEvent& e) {
        if (!e) return;
        ++links;
        linked.insert(e);
    });
    EXPECT_EQ(links, 628);
    EXPECT_EQ(linked.size(), 628u);
    // The load copies: 59 vocal harmony, 19 vocal effect, 2 sends, 21 switch events.
    int copies = 0;
    loads.forEachEvent([&](PtrMidiEvent& e) { copies += e != nullptr; });
    EXPECT_EQ(copies, 59 + 19 + 2 + 21);
}

// Master EQ links of a track built without the master EQ name nothing: the
// earlier track's events are gone with it.
TEST(GenosTrack, ABuildWithoutMasterEqLeavesNoMasterEqLinks)
{
    // The records are declared outside the inner block on purpose: they outlive the first track,
    // so links left over from it would name events that no longer exist.
    ModelEffectRecords rec;
    VocalLoadCopies loads;
    {
        ScratchTrack first;
        BuildDefaultDspTrack(genos(), first.trk, rec, 999, false, {}, genosOpts(true), &loads);
        // Shows that the first build really set the link. Without this the checks for null below
        // would also pass if the master EQ were never linked at all.
        ASSERT_NE(rec.MasterEQ.Parameter[31], nullptr);
    }
    ScratchTrack second;
    BuildDefaultDspTrack(genos(), second.trk, rec, 999, false, {}, genosOpts(false), &loads);
    EXPECT_EQ(rec.MasterEQ.FxType, nullptr);
    for (PtrMidiEvent e : rec.MasterEQ.Parameter) EXPECT_EQ(e, nullptr);
    EXPECT_EQ(second.trk.TrkEventCounter, 598);
}

// Two functions answer the same question, one with the model row and one without, and they must
// agree. The pairs sit on the borders: MSB 4 and 9 around the range 5 to 8, and for 95 and 104 the
// LSB 31, still two bytes, against 32, which is one.
TEST(GenosTrack, TwoByteInsertionTypes)
{
    const EffectModelDesc& m = *genos().Row;
    const struct {
        int msb, lsb;
        bool twoByte;
    } cases[] = {
        {5, 0, true},    {6, 127, true},   {8, 40, true},    {98, 0, true},   {124, 64, true}, {95, 31, true},
        {95, 32, false}, {96, 31, true},   {96, 40, false},  {97, 0, true},   {104, 31, true}, {104, 32, false},
        {4, 0, false},   {9, 0, false},    {64, 0, false},   {99, 0, false},  {103, 0, false}, {125, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsTwoByteInsertionType(m, c.msb, c.lsb), c.twoByte) << c.msb << "/" << c.lsb;
        EXPECT_EQ(TwoByteEffectType(c.msb, c.lsb), c.twoByte) << c.msb << "/" << c.lsb;
    }
}

namespace {

// The denominator is stored as the note value itself, so 8 stands for an eighth, not as the power
// of two that a MIDI file holds. Only the two arguments differ between the cases; the other fields
// are fixed.
TTimeSign meterOf(int numerator, int denominator)
{
    TTimeSign m;
    m._32NotesInQNote = 8;
    m.Denominator = uint8_t(denominator);
    m.Numerator = uint8_t(numerator);
    m.TicksInMClick = 24;
    return m;
}

// One message put into a song. The track counts from 0, so "track 2" in the name of a case is the
// third track.
struct GMsg {
    int track;
    int32_t tick;
    QByteArray hex;   // after F0
    bool onAfter;     // still on in the song after the import
};

// One import and what it must leave behind. The table fills the fields by position, so a new field
// has to go to the end or every case changes its meaning. The defaults give one track in 4/4 and
// five measures, which is a limit of 5 * 4 * 480 = 9600 ticks.
struct GenosCase {
    const char* name;
    std::vector<GMsg> msgs;
    EffectTrackOptions opts = {};
    int tracks = 1;
    // Indexes of the tracks that get TrkIgnore before the import runs.
    std::vector<int> ignored = {};
    TTimeSign meter = meterOf(4, 4);
    int32_t maxMeasures = 5;
    // Checks what the messages alone do not show. It gets the source track the import reports, -1
    // when none was marked. A case without it tests only which events stay on.
    std::function<void(ModelEffectRecords&, VocalLoadCopies&, int source)> check = {};
};

QByteArray metaOf(const TypMidiEvent* e) { return e ? e->Meta.toHex().toUpper() : QByteArray("null"); }
// A switched-off event keeps its bytes and has only its length set to 0, so metaOf still gives its
// text. Whether a message counts must be asked here, not read from the bytes.
bool isOn(const TypMidiEvent* e) { return e && e->DLength > 0; }

// Makes n switch messages in track 0, beginning with 40 and alternating with 00. Only the first 20
// are expected to be taken, so those from index 20 on stay on. With a step of 10, index 19 lies at
// tick 190 and is odd, so it carries 00.
std::vector<GMsg> switchRun(int n, int32_t step)
{
    std::vector<GMsg> m;
    for (int i = 0; i < n; ++i) m.push_back({0, step * i, i % 2 ? "43104C04000C00F7" : "43104C04000C40F7", i >= 20});
    return m;
}

}  // namespace

TEST(GenosImport, CaseTable)
{
    // The limit is measures times beats times the ticks of a beat, and a message exactly on it is
    // still taken. For 6/8 this is 5 * 6 * 240 = 7200, for 2/2 it is 5 * 2 * 480 = 4800 and for
    // 3/16 it is 5 * 3 * 480 = 7200. The first cases therefore put one message on the limit and
    // one a tick behind it.
    const GenosCase cases[] = {
        {"4/4: the limit is 9600",
         {{0, 9600, "43104C0201204200F7", false}, {0, 9601, "43104C02012C11F7", true}},
         {}, 1, {}, meterOf(4, 4), 5,
         [](ModelEffectRecords& r, VocalLoadCopies&, int) { EXPECT_EQ(metaOf(r.Chorus.FxType), "43104C0201204200F7"); }},
        {"6/8: 7200", {{0, 7200, "43104C0201204200F7", false}, {0, 7201, "43104C02012C11F7", true}}, {}, 1, {}, meterOf(6, 8)},
        // Only an eighth-note meter halves the limit; other note values count a quarter per beat.
        {"2/2: 4800", {{0, 4800, "43104C0201204200F7", false}, {0, 4801, "43104C02012C11F7", true}}, {}, 1, {}, meterOf(2, 2)},
        {"3/16: 7200",
         {{0, 7200, "43104C0201204200F7", false}, {0, 7201, "43104C02012C11F7", true}},
         {}, 1, {}, meterOf(3, 16)},
        {"no measures: tick 0 only", {{0, 0, "43104C0201204200F7", false}, {0, 1, "43104C02012C11F7", true}}, {}, 1, {},
         meterOf(4, 4), 0},
        {"chorus return in track 2, reverb type in track 5: source 5",
         {{2, 0, "43104C02012C11F7", false}, {5, 0, "43104C0201000200F7", false}},
         {}, 6, {}, meterOf(4, 4), 5,
         [](ModelEffectRecords& r, VocalLoadCopies&, int source) {
             // The chorus return in track 2 is taken but does not mark its track; the reverb type
             // does. Effects can so be collected from several tracks while one is reported as the
             // source.
             EXPECT_EQ(source, 5);
             EXPECT_EQ(metaOf(r.Chorus.ChorusReturn), "43104C02012C11F7");
             EXPECT_EQ(metaOf(r.Reverb.FxType), "43104C0201000200F7");
             EXPECT_EQ(r.Reverb.FxType->DLength, 9);
         }},
        {"a part mode in track 2 makes it 2",
         {{2, 0, "43104C08000703F7", false}, {5, 0, "43104C0201000200F7", false}},
         {}, 6, {}, meterOf(4, 4), 5,
         [](ModelEffectRecords& r, VocalLoadCopies&, int source) {
             // Both messages can mark a track, and the lower track keeps the mark although a
             // reverb type follows in track 5.
             EXPECT_EQ(source, 2);
             EXPECT_EQ(metaOf(r.MultiPart[0].PartMode), "43104C08000703F7");
         }},
        {"a part message of another address stays but marks the source",
         {{1, 0, "43104C08050100F7", true}, {2, 0, "43104C0201000200F7", false}},
         {}, 3, {}, meterOf(4, 4), 5,
         [](ModelEffectRecords&, VocalLoadCopies&, int source) { EXPECT_EQ(source, 1); }},
        {"an address outside the reverb table stays", {{0, 0, "43104C02010E40F7", true}}, {}, 1, {}, meterOf(4, 4), 5,
         [](ModelEffectRecords&, VocalLoadCopies&, int source) { EXPECT_EQ(source, -1); }},
        {"two chorus types: the later wins",
         {{0, 0, "43104C0201204200F7", false}, {0, 10, "43104C0201204300F7", false}},
         {}, 1, {}, meterOf(4, 4), 5,
         [](ModelEffectRecords& r, VocalLoadCopies&, int) { EXPECT_EQ(metaOf(r.Chorus.FxType), "43104C0201204300F7"); }},
        {"slot 3: type 05 00, then parameter 1 in two bytes",
         {{0, 0, "43104C0302000500F7", false}, {0, 10, "43104C0302300120F7", false}},
         {}, 1, {}, meterOf(4, 4), 5,
         [](ModelEffectRecords& r, VocalLoadCopies&, int source) {
             // Slot byte 02 is DSP[3]. The type 05 00 takes two data bytes, so address 30 is
             // parameter 1, and the nine bytes replace the eight of the template, whose own
             // address was 02.
             EXPECT_EQ(metaOf(r.DSP[3].Parameter[0]), "43104C0302300120F7");
             EXPECT_EQ(r.DSP[3].Parameter[0]->DLength, 9);
             EXPECT_EQ(r.DSP[3].Parameter[0]->Position, 360);   // the template keeps its tick
             EXPECT_EQ(source, 0);
         }},
        {"slot 3 without a type: the two-byte parameter stays", {{0, 10, "43104C0302300120F7", true}}},
        {"slot 3 after type MSB 1: stays", {{0, 0, "43104C0302000100F7", false}, {0, 10, "43104C0302300120F7", true}}},
        {"a type in one track rules the slot's parameters in a later track",
         {{0, 0, "43104C0307006200F7", false}, {1, 0, "43104C0307320203F7", false}},
         {}, 2, {}, meterOf(4, 4), 5,
         [](ModelEffectRecords& r, VocalLoadCopies&, int) { EXPECT_EQ(metaOf(r.DSP[8].Parameter[1]), "43104C0307320203F7"); }},
        {"96/40 takes one byte, 96/31 two",
         {{0, 0, "43104C030A006028F7", false},
          {0, 10, "43104C030A300120F7", true},
          {0, 20, "43104C030A0255F7", false},
          {0, 30, "43104C030B00601FF7", false},
          {0, 40, "43104C030B300120F7", false}},
         {}, 1, {}, meterOf(4, 4), 5,
         [](ModelEffectRecords& r, VocalLoadCopies&, int) {
             // Hex 60 28 is type 96/40 and 60 1F is 96/31. The first slot therefore leaves the
             // message at address 30 in the song and takes the one-byte message at 02; the second
             // slot takes address 30. Both end in Parameter[0] of their record.
             EXPECT_EQ(metaOf(r.DSP[11].Parameter[0]), "43104C030A0255F7");
             EXPECT_EQ(metaOf(r.DSP[12].Parameter[0]), "43104C030B300120F7");
         }},
        {"the one-byte and the two-byte address feed one template: the later wins",
         {{0, 0, "43104C030F000500F7", false}, {0, 10, "43104C030F300120F7", false}, {0, 20, "43104C030F0233F7", false},
          {0, 30, "43104C030F250AF7", false}, {0, 40, "43104C030F1122F7", false}},
         {}, 1, {}, meterOf(4, 4), 5,
         [](ModelEffectRecords& r, VocalLoadCopies&, int) {
             // All the messages of this case go off in the song, also the one at tick 10 whose
             // bytes are replaced by those from tick 20. The addresses 25 and 11 show that
             // one-byte messages are still taken while the slot has a two-byte type.
             EXPECT_EQ(metaOf(r.DSP[16].Parameter[0]), "43104C030F0233F7");
             EXPECT_EQ(metaOf(r.DSP[16].Parameter[15]), "43104C030F250AF7");
             EXPECT_EQ(metaOf(r.DSP[16].AC2Insertion), "43104C030F1122F7");
         }},
        {"block 10 (hex) is no slot", {{0, 0, "43104C0310000500F7", true}, {0, 10, "43104C03100C02F7", true}}, {}, 1, {},
         meterOf(4, 4), 5, [](ModelEffectRecords&, VocalLoadCopies&, int source) { EXPECT_EQ(source, -1); }},
        {"messages cut short are not read past their end",
         {{0, 0, "43104C0302", true},             // ends before the address
          {0, 10, "43104C030200", false},         // a type without data bytes: taken as it is, type 0/0
          {0, 20, "43104C0302300120F7", true},    // so this stays
          {0, 30, "43104C030300", false},
          {0, 40, "43104C0303000506", false},     // type 5/6 without F7
          {0, 50, "43104C0303300120F7", false},
          {0, 60, "43104C030400", false},
          {0, 70, "43104C03040005", false},       // only the MSB: 5/0
          {0, 80, "43104C0304300120F7", false},
          {0, 90, "43104C0201", true},
          {0, 100, "43104C08", true}},
         {}, 1, {}, meterOf(4, 4), 5,
         [](ModelEffectRecords& r, VocalLoadCopies&, int) {
             // The type message ends after its address, so its six bytes are copied as they are
             // and the length becomes 6. With no data bytes it counts as 0/0, which takes one
             // byte, and the parameter at tick 20 stays in the song.
             EXPECT_EQ(metaOf(r.DSP[3].FxType), "43104C030200");
             EXPECT_EQ(r.DSP[3].FxType->DLength, 6);
             // The slots with a shortened type still take their two-byte parameter: 5/6 is
             // complete without the F7, and a lone MSB of 5 counts as 5/0.
             EXPECT_EQ(metaOf(r.DSP[4].Parameter[0]), "43104C0303300120F7");
             EXPECT_EQ(metaOf(r.DSP[5].Parameter[0]), "43104C0304300120F7");
         }},
        {"an ignored track is not scanned", {{1, 0, "43104C0201204200F7", true}}, {}, 2, {1}, meterOf(4, 4), 5,
         [](ModelEffectRecords& r, VocalLoadCopies&, int source) {
             EXPECT_FALSE(isOn(r.Chorus.FxType));
             EXPECT_EQ(source, -1);
         }},
        {"master EQ messages stay while the master EQ is off", {{0, 0, "43104C0240000AF7", true}}},
        {"microphone volume: switched off and kept nowhere when asked",
         {{0, 0, "43104C10000B50F7", false}, {0, 9700, "43104C10000B50F7", true}}, genosOpts(false, false, true)},
        {"microphone volume stays otherwise", {{0, 0, "43104C10000B50F7", true}}, genosOpts(true, true, false)},
        {"vocal messages into the load copies",
         {{0, 0, "4373011100501002F7", false},
          {0, 10, "43104C0400000D00F7", false},
          {0, 20, "43104C04001403F7", false},
          {0, 30, "43104C04004505F7", false},
          {0, 40, "43104C10001240F7", false},
          {0, 50, "43104C10001311F7", false},
          {0, 60, "43104C0400601600F7", false},
          {0, 70, "43104C040074017FF7", false},
          {0, 80, "43104C04007700F7", false},
          {0, 90, "43104C04007A05F7", false},
          {0, 100, "43104C04000D05F7", true},    // 0D: no vocal address
          {0, 110, "43104C04007805F7", true}},   // 78: none either
         genosOpts(false, true), 1, {}, meterOf(4, 4), 5,
         [](ModelEffectRecords& r, VocalLoadCopies& l, int source) {
             // With the vocal harmony on, vocal messages go into the load copies, each to the
             // field of its address: 14 is the harmony channel, 45 is parameter 48, and 74 with
             // two data bytes is parameter 10 of the vocal effect.
             EXPECT_EQ(metaOf(l.Load.VocalHarmony.AdditionalParam), "4373011100501002F7");
             EXPECT_EQ(metaOf(l.Load.VocalHarmony.FxType), "43104C0400000D00F7");
             EXPECT_EQ(metaOf(l.Load.VocalHarmony.HarmonyChannel), "43104C04001403F7");
             EXPECT_EQ(metaOf(l.Load.VocalHarmony.Parameter[47]), "43104C04004505F7");
             EXPECT_EQ(metaOf(l.Load.Microphone.ChorusSend), "43104C10001240F7");
             EXPECT_EQ(metaOf(l.Load.Microphone.ReverbSend), "43104C10001311F7");
             EXPECT_EQ(metaOf(l.Load.VocalEffect.FxType), "43104C0400601600F7");
             EXPECT_EQ(metaOf(l.Load.VocalEffect.Parameter[9]), "43104C040074017FF7");
             EXPECT_EQ(metaOf(l.Load.VocalEffect.OutputLevel), "43104C04007700F7");
             EXPECT_EQ(metaOf(l.Load.VocalEffect.Parameter[10]), "43104C04007A05F7");
             EXPECT_FALSE(isOn(r.VocalHarmony.FxType));   // the templates wait for the vocal windows
             // Vocal messages are all this song holds, so they can mark the source track as well.
             // The next case shows the opposite: without the vocal harmony the source stays at -1.
             EXPECT_EQ(source, 0);
         }},
        {"vocal messages stay without the vocal harmony",
         {{0, 0, "43104C0400000D00F7", true}, {0, 10, "43104C04000C40F7", true}, {0, 20, "43104C10001240F7", true}},
         genosOpts(true, false), 1, {}, meterOf(4, 4), 5,
         [](ModelEffectRecords&, VocalLoadCopies& l, int source) {
             EXPECT_EQ(l.SwitchCount, 0);
             EXPECT_EQ(source, -1);
         }},
        {"25 switches: the first 20 collected, the first also the on/off copy", switchRun(25, 10), genosOpts(false, true),
         1, {}, meterOf(4, 4), 5,
         [](ModelEffectRecords&, VocalLoadCopies& l, int) {
             EXPECT_EQ(l.SwitchCount, 20);
             EXPECT_EQ(l.Switches[19]->Position, 190);
             EXPECT_EQ(metaOf(l.Switches[19]), "43104C04000C00F7");
             // The on/off copy takes the first switch, 40 at tick 0, and not the last one
             // collected, which is 00. The five switches behind the twentieth are neither stored
             // nor turned off in the song.
             EXPECT_EQ(metaOf(l.Load.VocalHarmony.PartNumber), "43104C04000C40F7");
             EXPECT_TRUE(isOn(l.Load.VocalHarmony.PartNumber));
             EXPECT_FALSE(isOn(l.Switches[20]));
         }},
        {"switches at 0 and 3840 and past the limit at 20000, one track: all three",
         {{0, 0, "43104C04000C40F7", false}, {0, 3840, "43104C04000C00F7", false}, {0, 20000, "43104C04000C40F7", false}},
         genosOpts(false, true), 1, {}, meterOf(4, 4), 5,
         [](ModelEffectRecords&, VocalLoadCopies& l, int) {
             // The limit of 9600 does not cut this list: the switch at 20000 is collected with the
             // two earlier ones, in the order of their ticks, and goes off in the song like them.
             ASSERT_EQ(l.SwitchCount, 3);
             EXPECT_EQ(l.Switches[0]->Position, 0);
             EXPECT_EQ(l.Switches[1]->Position, 3840);
             EXPECT_EQ(l.Switches[2]->Position, 20000);
         }},
        {"a switch only past the limit in another track than the source track: not found",
         {{0, 0, "43104C0201204200F7", false}, {1, 20000, "43104C04000C40F7", true}}, genosOpts(false, true), 2, {},
         meterOf(4, 4), 5,
         [](ModelEffectRecords&, VocalLoadCopies& l, int source) {
             // The chorus type makes track 0 the source, so the late switch in track 1 is not
             // looked for and stays on.
             EXPECT_EQ(source, 0);
             EXPECT_EQ(l.SwitchCount, 0);
         }},
        {"switches only past the limit, no source track: the first track that has some, ignored or not",
         {{1, 15000, "43104C04000C40F7", false}, {1, 15100, "43104C04000C00F7", false}, {2, 16000, "43104C04000C40F7", true}},
         genosOpts(false, true), 3, {1}, meterOf(4, 4), 5,
         [](ModelEffectRecords&, VocalLoadCopies& l, int) {
             // Track 1 is ignored for the normal scan, yet its two late switches are collected
             // here because no source track exists. The search ends with the first track that has
             // some, so the switch in track 2 stays on.
             EXPECT_EQ(l.SwitchCount, 2);
             EXPECT_EQ(metaOf(l.Load.VocalHarmony.PartNumber), "43104C04000C40F7");
         }},
        {"switches only past the limit in the source track: that track whole",
         {{1, 0, "43104C0201000200F7", false}, {1, 16000, "43104C04000C00F7", false}}, genosOpts(false, true), 2, {},
         meterOf(4, 4), 5,
         [](ModelEffectRecords&, VocalLoadCopies& l, int) {
             // The reverb type marks track 1, and the late switch is found because it lies in that
             // same track. A 00 as the first switch also becomes the on/off copy.
             EXPECT_EQ(l.SwitchCount, 1);
             EXPECT_EQ(metaOf(l.Load.VocalHarmony.PartNumber), "43104C04000C00F7");
         }},
    };
    for (const GenosCase& c : cases) {
        SCOPED_TRACE(c.name);
        Song song;
        // 480 ticks to the quarter is what all limits in the table are worked out from; another
        // value here would move them all.
        song.SourceTimeBase = 480;
        song.TimeSignature = {c.meter};
        song.MidiTrack.resize(size_t(c.tracks));
        song.NumberOfSourceTracks = c.tracks;
        std::vector<PtrMidiEvent> events;
        for (const GMsg& m : c.msgs) {
            PtrMidiEvent e = NewSysexEvent(QByteArray::fromHex(m.hex), m.tick);
            InsertEventSorted(song.MidiTrack[size_t(m.track)], e);
            // Keeps the events in the order of the table, so that events[i] belongs to msgs[i]
            // after the import, whatever track they went into.
            events.push_back(e);
        }
        for (int t = 0; t < c.tracks; ++t) {
            // The end of track lies behind the latest message at 20000. It also keeps a message
            // from being the last event of its track, which the import would leave on when other
            // events stand before it, as the next test shows.
            AppendEvent(song.MidiTrack[size_t(t)], NewEndOfTrackEvent(30000));
            song.MidiTrack[size_t(t)].TrkIgnore = std::count(c.ignored.begin(), c.ignored.end(), t) > 0;
        }
        song.MaxSongPosition = 30010;
        ScratchTrack fx;
        ModelEffectRecords rec;
        VocalLoadCopies loads;
        // The build has to come first: it creates the templates and the load copies that the
        // import then fills through rec and loads.
        BuildDefaultDspTrack(genos(), fx.trk, rec, song.MaxSongPosition, false, {}, c.opts, &loads);
        const EffectImportResult r = ImportSongEffects(genos(), rec, song, c.maxMeasures, c.opts, &loads);
        for (size_t i = 0; i < c.msgs.size(); ++i) {
            // Taking a message means setting its length to 0 in the song, so this one test tells
            // taken and untouched messages apart.
            EXPECT_EQ(events[i]->DLength > 0, c.msgs[i].onAfter) << "message " << i << " " << c.msgs[i].hex.constData();
            EXPECT_EQ(events[i]->Meta, QByteArray::fromHex(c.msgs[i].hex)) << i;   // bytes untouched
        }
        if (c.check) c.check(rec, loads, r.SourceTrack);
    }
}

// The second message of track 0 would be taken anywhere else, as it lies at tick 10, far inside
// the limit. It stays at its eight bytes only because of its place at the end; the single message
// of track 1 is first and last at once and is taken.
TEST(GenosImport, LastEventOfATrackOnlyWhenItIsTheOnlyOne)
{
    // Track 0: two effect messages and no end of track; track 1: one alone.
    Song song;
    song.SourceTimeBase = 480;
    song.TimeSignature = {meterOf(4, 4)};
    song.MidiTrack.resize(2);
    song.NumberOfSourceTracks = 2;
    PtrMidiEvent a = NewSysexEvent(QByteArray::fromHex("43104C0201204200F7"), 0);
    PtrMidiEvent b = NewSysexEvent(QByteArray::fromHex("43104C02012C11F7"), 10);
    PtrMidiEvent c = NewSysexEvent(QByteArray::fromHex("43104C0201000200F7"), 0);
    AppendEvent(song.MidiTrack[0], a);
    AppendEvent(song.MidiTrack[0], b);
    AppendEvent(song.MidiTrack[1], c);
    ScratchTrack fx;
    ModelEffectRecords rec;
    BuildDefaultDspTrack(genos(), fx.trk, rec, 100, false);
    ImportSongEffects(genos(), rec, song, 5);
    EXPECT_EQ(a->DLength, 0);
    EXPECT_EQ(b->DLength, 8);
    EXPECT_EQ(c->DLength, 0);
}

// Sends each address once, with the address plus one as its data byte, so that the bytes found in
// a parameter tell which message they came from: address 0A carries 0B and must end in
// Parameter[8]. The largest data byte is 40, still a valid seven-bit value.
TEST(GenosImport, MasterEqAddressesMapOntoTheirParameters)
{
    // One message per address 00..3F; each taken one names its parameter.
    Song song;
    song.SourceTimeBase = 480;
    song.TimeSignature = {meterOf(4, 4)};
    song.MidiTrack.resize(1);
    song.NumberOfSourceTracks = 1;
    std::vector<PtrMidiEvent> events;
    for (int a = 0; a < 0x40; ++a) {
        events.push_back(NewSysexEvent(QByteArray::fromHex("43104C0240" + gh(a) + gh(a + 1) + "F7"), a));
        AppendEvent(song.MidiTrack[0], events.back());
    }
    AppendEvent(song.MidiTrack[0], NewEndOfTrackEvent(100));
    ScratchTrack fx;
    ModelEffectRecords rec;
    // The master EQ must be on for the build and for the import: the first creates the links that
    // are read below, the second lets the messages be taken at all.
    BuildDefaultDspTrack(genos(), fx.trk, rec, 100, false, {}, genosOpts(true));
    const int source = ImportSongEffects(genos(), rec, song, 5, genosOpts(true)).SourceTrack;
    EXPECT_EQ(source, 0);   // the type marks it
    // Parameter k (from 1) by address, as the keyboard's table lists them.
    const int params[][2] = {{0x01, 1},  {0x02, 2},  {0x03, 3},  {0x04, 4},  {0x05, 5},  {0x06, 6},  {0x07, 7},  {0x09, 8},
                             {0x0A, 9},  {0x0B, 10}, {0x0D, 11}, {0x0E, 12}, {0x0F, 13}, {0x11, 14}, {0x12, 15}, {0x13, 16},
                             {0x14, 17}, {0x20, 18}, {0x21, 19}, {0x22, 20}, {0x24, 21}, {0x25, 22}, {0x26, 23}, {0x28, 24},
                             {0x29, 25}, {0x2A, 26}, {0x2C, 27}, {0x2D, 28}, {0x2E, 29}, {0x30, 30}, {0x31, 31}, {0x32, 32}};
    // Starts with the type address, which is no parameter and so is missing from the table above.
    // With the 32 parameters the set reaches 33 addresses.
    std::set<int> taken = {0x00};
    for (const auto& p : params) {
        taken.insert(p[0]);
        EXPECT_EQ(metaOf(rec.MasterEQ.Parameter[size_t(p[1] - 1)]), "43104C0240" + gh(p[0]) + gh(p[0] + 1) + "F7") << p[1];
    }
    EXPECT_EQ(metaOf(rec.MasterEQ.FxType), "43104C02400001F7");
    // Tests both directions: the 33 listed addresses must be off, and the other 31, such as 08 or
    // 3F, must still be on.
    for (int a = 0; a < 0x40; ++a) EXPECT_EQ(events[size_t(a)]->DLength == 0, taken.count(a) > 0) << gh(a).constData();
}
