// The Motif ES, XS and XF effect tracks: the default tracks checked against
// event lists written out here from the keyboards' parameter tables (not from
// the data file the program reads), the insertion-switch message moved into
// the track, and the import of a song's own messages, case by case.
#include "effects/EffectImporter.h"
#include "effects/EffectTrack.h"

#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

using namespace vlx;
using testutil::hexText;

// Named: the test binaries are built in unity batches.
namespace motif_effect_track_test {

namespace {

// One event of a wanted track. The hex text starts after the F0 status byte and includes the
// closing F7. A length of 0 beside non-empty hex means a template that is in the track but
// switched off.
struct Expected {
    int32_t tick;
    QByteArray hex;   // Meta, upper-case hex
    int32_t length;
};

// Two upper-case hex digits, so 10 becomes "0A". Values must lie in 0 to 255, since rightJustified
// pads but does not cut a longer number.
QByteArray h2(int v) { return QByteArray::number(v, 16).rightJustified(2, '0').toUpper(); }

// Twelve bytes as 24 hex digits, so the copy in the track is expected with length 12.
const QByteArray kSwitch = "43107F003600600000017FF7";

// The Motif ES track: port, GM On, the switch copy (when given), 202 templates, end.
std::vector<Expected> handBuiltES(int32_t end, const QByteArray& switchHex)
{
    // The ES puts GM On at tick 50, whereas the rack models have it at tick 5. Both events carry
    // their full length and are therefore on.
    std::vector<Expected> x{{0, "00", 1}, {50, "7E7F0901F7", 5}};
    // Two hex digits make one byte, hence the halved size. An empty switchHex leaves tick 100
    // unused and does not shift the templates, which start at 102 either way.
    if (!switchHex.isEmpty()) x.push_back({100, switchHex, int32_t(switchHex.size() / 2)});
    int32_t tick = 102;
    // Templates carry all their bytes but length 0, and each takes the next even tick, so a
    // template's tick is 102 plus twice its index.
    auto t = [&](const QByteArray& hex) {
        x.push_back({tick, hex, 0});
        tick += 2;
    };
    const QByteArray H = "43107F00";
    t(H + "3601000102F7");
    // Addresses 02, 04 up to 20 hex, each with a two-byte value of zero. With the type at tick 102
    // these lie at 104 to 134, and two more templates follow before the next block starts at 140.
    for (int k = 0; k < 16; ++k) t(H + "3601" + h2(2 + 2 * k) + "0000F7");
    // The literals are split between address and value; the compiler joins them into one string.
    t(H + "360122" "00F7");
    t(H + "360123" "00F7");
    t(H + "3602000500F7");
    for (int k = 0; k < 16; ++k) t(H + "3602" + h2(2 + 2 * k) + "0000F7");
    for (const char* s : {"2200", "2300", "2400"}) t(H + "3602" + s + "F7");
    t(H + "3611000248F7");
    for (int k = 0; k < 16; ++k) t(H + "3611" + h2(2 + 2 * k) + "0000F7");
    t(H + "361122" "00F7");
    // Each string is one address byte and one value byte. Addresses 07, 0B and 0F are left out on
    // purpose of the list: they have no template, which is why the import cases below expect a
    // message to 07 to stay in the song.
    for (const char* s : {"0040", "010C", "0207", "0300", "0440", "0514", "0607", "0840", "091C", "0A07", "0C40",
                          "0D2C", "0E07", "1040", "1134", "1207", "1300"})
        t(H + "3610" + s + "F7");
    // Eight templates per part, 16 ticks apart from part to part. Part p starts at 250 + 16 * p,
    // so the last template of part 9 lies at 250 + 144 + 14 = 408. The six-digit entries hold a
    // two-byte value.
    for (int p = 0; p < 16; ++p)
        for (const char* s : {"2E0036", "3040", "32010D", "3440", "3500", "360167", "3840", "1E00"})
            t(H + "37" + h2(p) + s + "F7");
    // The end of track takes the given tick even when the templates run past it; the last ES
    // template is at tick 504.
    x.push_back({end, "", 0});
    return x;
}

// The Motif XS (03) and XF (12) track.
std::vector<Expected> handBuiltRack(const char* model, int32_t end, int32_t start, const QByteArray& switchHex)
{
    std::vector<Expected> x{{0, "00", 1}, {5, "7E7F0901F7", 5}};
    if (!switchHex.isEmpty()) x.push_back({100, switchHex, int32_t(switchHex.size() / 2)});
    int32_t tick = 102;
    auto t = [&](const QByteArray& hex) {
        x.push_back({tick, hex, 0});
        tick += 2;
    };
    const QByteArray H = QByteArray("43107F") + model;
    // The rack parameters sit on odd addresses, 03 to 21 hex, one higher than on the ES, because
    // address 02 holds a one-byte value of its own here.
    auto params = [&](const QByteArray& block) {
        for (int k = 1; k <= 16; ++k) t(H + block + h2(2 * k + 1) + "0000F7");
    };
    t(H + "3601000100F7");
    t(H + "360102" "00F7");
    params("3601");
    t(H + "360123" "00F7");
    t(H + "360124" "00F7");
    t(H + "3602000300F7");
    t(H + "360202" "00F7");
    params("3602");
    for (const char* s : {"2300", "2400", "2500"}) t(H + "3602" + s + "F7");
    t(H + "3611000820F7");
    t(H + "361102" "00F7");
    params("3611");
    t(H + "361123" "00F7");
    for (const char* s : {"0040", "010C", "0207", "0300", "0440", "0514", "0607", "0840", "091C", "0A07", "0C40",
                          "0D2C", "0E07", "1040", "1134", "1207", "1300"})
        t(H + "3610" + s + "F7");
    for (int p = 0; p < 16; ++p)
        for (const char* s : {"310038", "3340", "35010D", "3740", "3800", "390167", "3B40", "1F00"})
            t(H + "37" + h2(p) + s + "F7");
    // A check on the list itself: 205 templates from tick 102 in steps of 2 must end at 102 + 410
    // = 512. A forgotten or doubled entry above shows up here before the tracks are compared.
    EXPECT_EQ(tick, 512);
    // The insertion templates do not follow on from the others but begin at a tick that depends on
    // the song's time base, so the caller passes it in.
    tick = start;
    for (int p = 0; p < 16; ++p) {
        // The part is the value of this message and not part of an address. The insertion messages
        // after it have the same bytes for all 16 parts, so they mean a given part only when they
        // come after its select.
        t(H + "0D0000" + h2(p) + "F7");
        t(H + "40004E01F7");
        // The two insertion slots of the part. Each has 18 templates, so with the select and the
        // connection a part takes 38 templates or 76 ticks.
        for (const char* ab : {"4003", "4004"}) {
            // FF FF lies outside the range of MIDI data bytes, 00 to 7F. The template has length 0
            // and gets real bytes only when a song's message is taken over.
            t(H + ab + "00FFFFF7");
            t(H + ab + "0200F7");
            params(ab);
        }
    }
    x.push_back({end, "", 0});
    return x;
}

// The tests use code 26 for the Motif ES, 51 for the XS and 69 for the XF. The check is a
// non-fatal one because gtest's ASSERT macros work only in functions returning void; the loader's
// error text is added to the failure.
const EffectModelDescriptor& descriptor(int code)
{
    const EffectModelDescriptor* d = EffectDescriptor(code);
    EXPECT_NE(d, nullptr) << code << ": " << EffectDescriptorsError().toStdString();
    return *d;
}

// A null pointer gives the text "null", so a record field that was never filled shows up as a
// readable mismatch in the comparison.
QByteArray hexOf(const TypMidiEvent* e) { return e ? e->Meta.toHex().toUpper() : QByteArray("null"); }

// Walks the built track against the list, both ways.
void expectTrack(const TMyTrack& trk, const std::vector<Expected>& want, const char* name, int switchIndex)
{
    EXPECT_EQ(trk.TrkName, QString::fromLatin1(name));
    // The count includes the port event and the end of track, as the wanted list does.
    EXPECT_EQ(trk.TrkEventCounter, int32_t(want.size()));
    EXPECT_EQ(trk.TrkPlayEvent, trk.TrkFirstEvent);
    EXPECT_EQ(trk.TrkMidiIndex, -1);
    EXPECT_EQ(trk.TrkListIndex, -1);
    size_t i = 0;
    PtrMidiEvent prev = nullptr;
    int active = 0;
    // The index, the event and its predecessor advance together, so after the loop prev is the
    // last event reached and can be compared with TrkLastEvent.
    for (PtrMidiEvent e = trk.TrkFirstEvent; e; prev = e, e = e->NextEvent, ++i) {
        // Guards the reads of want[i] when the track is longer than the list. It leaves only this
        // helper; the calling test goes on.
        ASSERT_LT(i, want.size());
        SCOPED_TRACE(i);
        EXPECT_EQ(e->PrevEvent, prev);
        EXPECT_EQ(e->Position, want[i].tick);
        EXPECT_EQ(hexOf(e), want[i].hex);
        EXPECT_EQ(e->DLength, want[i].length);
        EXPECT_EQ(e->DType, 2);
        // The first event is the port meta event FF 21 and the last is the end of track FF 2F.
        // Everything between must be a system exclusive event, with MType -1. The casts to int
        // keep the pair types equal and make failures print as numbers.
        if (i == 0) EXPECT_EQ(std::make_pair(int(e->Command), int(e->MType)), std::make_pair(0xFF, 0x21));
        else if (i + 1 == want.size()) EXPECT_EQ(std::make_pair(int(e->Command), int(e->MType)), std::make_pair(0xFF, 0x2F));
        else EXPECT_EQ(std::make_pair(int(e->Command), int(e->MType)), std::make_pair(0xF0, -1));
        // The comparison adds 1 for each event with a length, which is how a switched-on event is
        // told from a template.
        active += e->DLength > 0;
    }
    EXPECT_EQ(i, want.size());
    EXPECT_EQ(prev, trk.TrkLastEvent);
    // Only the port meta event, GM On and the switch copy are on.
    EXPECT_EQ(active, switchIndex >= 0 ? 3 : 2);
    // The backward walk must take as many steps as the list has entries. With too few steps back
    // stays above 0; with too many the unsigned value wraps to a huge number, so both faults fail
    // the check.
    size_t back = want.size();
    for (PtrMidiEvent e = trk.TrkLastEvent; e; e = e->PrevEvent) --back;
    EXPECT_EQ(back, 0u);
}

// The song's insertion-switch message in a track of its own.
struct SwitchRig {
    ScratchTrack song;
    // Keeps hold of the song's own event, so that a test can still look at it after link has been
    // pointed elsewhere.
    PtrMidiEvent message = nullptr;
    PtrMidiEvent link = nullptr;
    explicit SwitchRig(const QByteArray& hex)
    {
        // A message of another address lies ahead of the switch message, so the message is found
        // through link and not by being first in the track.
        AppendEvent(song.trk, NewSysexEvent(hexText("43107F12360001"), 0));
        // Tick 95 differs from the copy's tick 100, which lets the tests tell whether the song's
        // event kept its own position.
        message = NewSysexEvent(QByteArray::fromHex(hex), 95);
        AppendEvent(song.trk, message);
        AppendEvent(song.trk, NewEndOfTrackEvent(2000));
        link = message;
    }
};

}  // namespace

TEST(MotifEffectTrack, MotifESTrackMatchesTheHandBuiltList)
{
    // The end of track lies at the song's length even before the templates.
    for (int32_t end : {300, 99999}) {
        SCOPED_TRACE(end);
        SwitchRig sw(kSwitch);
        ScratchTrack fx;
        ModelEffectRecords rec;
        // The builder gets the address of link, not its value, so it can make the song point to
        // the copy in the new track.
        EffectTrackSong song{end, 480, &sw.link};
        BuildDefaultDspTrack(descriptor(26), fx.trk, rec, song, false);
        const std::vector<Expected> want = handBuiltES(end, kSwitch);
        // Port, GM On and switch copy make 3, then 202 templates and the end of track: 3 + 202 + 1
        // = 206.
        ASSERT_EQ(want.size(), 206u);
        expectTrack(fx.trk, want, "Motif ES DSP Sysexs", 2);
        // The record fields point at events within the built track, so these checks tie each field
        // to one template by its bytes and its tick.
        const MotifEffectRecords& m = rec.Motif;
        EXPECT_EQ(hexOf(m.Reverb.FxType), "43107F00360100" "0102F7");
        EXPECT_EQ(m.Reverb.FxType->Position, 102);
        EXPECT_EQ(hexOf(m.Chorus.FxType), "43107F00360200" "0500F7");
        EXPECT_EQ(m.Chorus.FxType->Position, 140);
        EXPECT_EQ(hexOf(m.MultiPart[9].OutputAssign), "43107F0037091E00F7");
        EXPECT_EQ(m.MultiPart[9].OutputAssign->Position, 408);
        EXPECT_EQ(hexOf(m.MasterFX.FxOnOff), "43107F0036112200F7");
        EXPECT_EQ(m.MasterFX.FxOnOff->Position, 214);
        EXPECT_EQ(hexOf(m.MasterEQ.Parameter[16]), "43107F0036101300F7");
        EXPECT_EQ(m.MasterEQ.Parameter[16]->Position, 248);
        EXPECT_EQ(m.Chorus.Preset, nullptr);   // the ES has no preset templates
        EXPECT_EQ(m.Reverb.Parameter[15]->Position, 134);
        // The switch message moved: the song keeps an empty text event at its tick.
        EXPECT_EQ(sw.link, fx.trk.TrkFirstEvent->NextEvent->NextEvent);
        EXPECT_EQ(sw.message->Command, 0xFF);
        EXPECT_EQ(sw.message->MType, 1);
        EXPECT_EQ(sw.message->DLength, 0);
        EXPECT_TRUE(sw.message->Meta.isEmpty());
        EXPECT_EQ(sw.message->Position, 95);
        // The emptied event is not unlinked: the song's track still has its three events.
        EXPECT_EQ(sw.song.trk.TrkEventCounter, 3);
    }
}

TEST(MotifEffectTrack, RackTracksMatchTheHandBuiltList)
{
    // The start ticks cover both sides of a limit. Four quarters at time base 480 are 1920 ticks;
    // at 96 they would be 384, which falls among the other templates, so the start is 512. At 128
    // the two values meet exactly.
    const struct {
        int code;
        const char* model;
        const char* name;
        uint16_t timeBase;
        int32_t start;
    } cases[] = {
        {69, "12", "MotifXF DSP Sysexs", 96, 512},  {69, "12", "MotifXF DSP Sysexs", 128, 512},
        {69, "12", "MotifXF DSP Sysexs", 480, 1920}, {51, "03", "MotifXS DSP Sysexs", 480, 1920},
        {51, "03", "MotifXS DSP Sysexs", 96, 512},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.timeBase);
        // The rack models keep the switch at address 4D instead of the ES's 60, with the model
        // byte in the header; the length is again 12 bytes.
        const QByteArray switchHex = QByteArray("43107F") + c.model + "36004D0000017FF7";
        SwitchRig sw(switchHex);
        ScratchTrack fx;
        ModelEffectRecords rec;
        BuildDefaultDspTrack(descriptor(c.code), fx.trk, rec, EffectTrackSong{5000, c.timeBase, &sw.link}, false);
        const std::vector<Expected> want = handBuiltRack(c.model, 5000, c.start, switchHex);
        // 205 templates, 16 parts of 38 insertion templates each (608), the three leading events
        // and the end of track give 817.
        ASSERT_EQ(want.size(), 817u);
        expectTrack(fx.trk, want, c.name, 2);
        const QByteArray H = QByteArray("43107F") + c.model;
        // Inserts holds two entries per part: 2 * p for the slot at address 40 03 and 2 * p + 1
        // for the one at 40 04.
        const TMotifInsertArray& ins = rec.Motif.Inserts;
        EXPECT_EQ(hexOf(ins[0].PartSetControl), H + "0D000000F7");
        EXPECT_EQ(ins[0].PartSetControl->Position, c.start);
        EXPECT_EQ(hexOf(ins[0].DSPData.FxType), H + "400300FFFFF7");
        EXPECT_EQ(ins[0].DSPData.FxType->Position, c.start + 4);
        EXPECT_EQ(hexOf(ins[1].DSPData.FxType), H + "400400FFFFF7");
        // The second slot of part 0 comes after the select, the connection and the 18 templates of
        // the first slot: 20 templates, or 40 ticks.
        EXPECT_EQ(ins[1].DSPData.FxType->Position, c.start + 40);
        // The very last template: 15 parts of 76 ticks are 1140, plus 40 to the second slot, plus
        // 4 for its type and preset, plus 30 for fifteen parameters, giving 1214.
        EXPECT_EQ(ins[31].DSPData.Parameter[15]->Position, c.start + 1214);
        EXPECT_EQ(hexOf(ins[31].DSPData.Parameter[15]), H + "4004210000F7");
        EXPECT_EQ(hexOf(ins[30].PartSetControl), H + "0D00000FF7");
        EXPECT_EQ(hexOf(ins[30].ConnectType), H + "40004E01F7");
        for (int p = 0; p < 16; ++p) {
            // One part select and one connection per part, in the A slot.
            EXPECT_NE(ins[size_t(2 * p)].PartSetControl, nullptr);
            EXPECT_NE(ins[size_t(2 * p)].ConnectType, nullptr);
            EXPECT_EQ(ins[size_t(2 * p + 1)].PartSetControl, nullptr);
            EXPECT_EQ(ins[size_t(2 * p + 1)].ConnectType, nullptr);
            EXPECT_EQ(ins[size_t(2 * p)].PartSetControl->Position, c.start + 76 * p);
        }
        EXPECT_EQ(hexOf(rec.Motif.Chorus.Preset), H + "36020200F7");
        EXPECT_EQ(rec.Motif.Chorus.SendToReverb->Position, 182);
        EXPECT_EQ(rec.Motif.MultiPart[15].OutputAssign->Position, 510);
        EXPECT_EQ(sw.link, fx.trk.TrkFirstEvent->NextEvent->NextEvent);
        EXPECT_EQ(sw.message->Command, 0xFF);
        EXPECT_EQ(sw.message->DLength, 0);
    }
}

TEST(MotifEffectTrack, NoSwitchMessageMakesNoCopy)
{
    for (int code : {26, 69, 51}) {
        SCOPED_TRACE(code);
        ScratchTrack fx;
        ModelEffectRecords rec;
        PtrMidiEvent none = nullptr;
        // A song without the message can be given in two ways: no link at all, or a link that
        // holds null. Both must build the same track.
        for (PtrMidiEvent* link : {static_cast<PtrMidiEvent*>(nullptr), &none}) {
            BuildDefaultDspTrack(descriptor(code), fx.trk, rec, EffectTrackSong{999, 480, link}, false);
            // One event fewer than with the copy, 206 - 1 and 817 - 1. Tick 100 then stays free,
            // which the next loop checks.
            EXPECT_EQ(fx.trk.TrkEventCounter, code == 26 ? 205 : 816);
            for (PtrMidiEvent e = fx.trk.TrkFirstEvent; e; e = e->NextEvent) EXPECT_NE(e->Position, 100);
            EXPECT_EQ(none, nullptr);
            // Both passes build into the same track, so its events are freed before the track is
            // reset; resetting first would lose the pointers to them.
            FreeTrackEvents(fx.trk);
            fx.trk = TMyTrack{};
        }
    }
}

TEST(MotifEffectTrack, FailedAllocationKeepsTheSongsSwitchMessage)
{
    // Running out of memory on the copy leaves the song's message and link alone.
    SwitchRig sw(kSwitch);
    ScratchTrack fx;
    ModelEffectRecords rec;
    // The third event allocated is the switch copy, after the port event and GM On. Throwing there
    // shows that the song's message is emptied only once its copy exists.
    int made = 0;
    EffectEventAllocator alloc = [&](const QString& text) {
        if (++made == 3) throw EMidiError(text);
        return NewMidiEvent(text);
    };
    EXPECT_THROW(BuildDefaultDspTrack(descriptor(26), fx.trk, rec, EffectTrackSong{999, 480, &sw.link}, false, alloc),
                 EMidiError);
    EXPECT_EQ(sw.link, sw.message);
    EXPECT_EQ(hexOf(sw.message), kSwitch);
    EXPECT_EQ(sw.message->Command, 0xF0);
    // The two events made before the failure remain in the track.
    EXPECT_EQ(fx.trk.TrkEventCounter, 2);
}

namespace {

struct Msg {
    int track;
    int32_t tick;
    const char* hex;   // after F0
};

// A song of `tracks` tracks holding the messages; a track with events ends
// at tick 1000000 unless it is listed in `open` (its last message is then its
// last event).
struct SongRig {
    Song song;
    // In the order of msgs, whatever track or tick each one has, so an index in stillOn names the
    // same message in both lists.
    std::vector<PtrMidiEvent> events;
    SongRig(int tracks, const std::vector<Msg>& msgs, const std::set<int>& open)
    {
        song.SourceTimeBase = 480;
        song.TimeSignature = {TTimeSign{8, 4, 4, 0, 24}};
        song.MidiTrack.resize(size_t(tracks));
        song.NumberOfSourceTracks = tracks;
        for (const Msg& m : msgs) {
            PtrMidiEvent e = NewSysexEvent(hexText(m.hex), m.tick);
            // Messages may be listed in any track order; within a track they are placed by tick.
            InsertEventSorted(song.MidiTrack[size_t(m.track)], e);
            events.push_back(e);
        }
        // The importer does not read the last event of a track that holds more than one. The added
        // end of track takes that place, so that all listed messages are read unless a case asks
        // otherwise through open.
        for (int t = 0; t < tracks; ++t)
            if (song.MidiTrack[size_t(t)].TrkFirstEvent && !open.count(t))
                AppendEvent(song.MidiTrack[size_t(t)], NewEndOfTrackEvent(1000000));
        song.MaxSongPosition = 1000010;
    }
};

using R = MotifEffectRecords;
using Field = std::function<PtrMidiEvent(R&)>;

struct ImportCase {
    const char* name;
    int code;
    int tracks;
    std::vector<Msg> msgs;
    // The first element picks the template out of the records after the import. Templates not
    // named here must come through unchanged.
    std::vector<std::tuple<Field, const char*, int>> taken;   // template, its bytes and length
    std::vector<int> stillOn;                                 // song messages still switched on
    // The track the import names as the source of the effects, or -1 when no message names one.
    int source = -1;
    bool alwaysNewRouting = false;
    std::set<int> open = {};
    std::set<int> ignored = {};   // tracks the user marked to be ignored
};

void runImportCases(const std::vector<ImportCase>& cases)
{
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.name);
        SongRig rig(c.tracks, c.msgs, c.open);
        for (int t : c.ignored) rig.song.MidiTrack[size_t(t)].TrkIgnore = true;
        ScratchTrack fx;
        ModelEffectRecords rec;
        const EffectModelDescriptor& d = descriptor(c.code);
        // Without a switch link the track holds just the port event, GM On, the templates and the
        // end of track.
        BuildDefaultDspTrack(d, fx.trk, rec, EffectTrackSong{rig.song.MaxSongPosition, 480, nullptr}, false);
        // The bytes of each template before the import, to show afterwards that nothing outside
        // the taken list was written to.
        std::map<PtrMidiEvent, QByteArray> before;
        for (PtrMidiEvent e = fx.trk.TrkFirstEvent; e; e = e->NextEvent) before[e] = e->Meta;
        EffectImportRules rules;
        rules.AlwaysNewRouting = c.alwaysNewRouting;
        const EffectImportResult r = ImportSongEffects(d, rec, rig.song, rules);
        EXPECT_EQ(r.SourceTrack, c.source);
        std::set<PtrMidiEvent> changed;
        for (const auto& [field, hex, len] : c.taken) {
            PtrMidiEvent t = field(rec.Motif);
            // Fatal, because the next lines read through the pointer.
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(hexOf(t), QByteArray(hex));
            EXPECT_EQ(t->DLength, len);
            changed.insert(t);
        }
        // Starts at the third event, the first template, and stops before the end of track. A
        // message that landed in a wrong template is caught here even if the case does not mention
        // that template.
        for (PtrMidiEvent e = fx.trk.TrkFirstEvent->NextEvent->NextEvent; e != fx.trk.TrkLastEvent; e = e->NextEvent)
            if (!changed.count(e)) {
                EXPECT_EQ(e->Meta, before[e]) << e->Position;
                EXPECT_EQ(e->DLength, 0) << e->Position;
            }
        // A message that was taken over or dropped is switched off by its length alone; its bytes
        // must remain as they were. A message that matched nothing keeps its length.
        for (size_t i = 0; i < rig.events.size(); ++i) {
            const bool on = std::find(c.stillOn.begin(), c.stillOn.end(), int(i)) != c.stillOn.end();
            EXPECT_EQ(rig.events[i]->DLength > 0, on) << "message " << i;
            EXPECT_EQ(hexOf(rig.events[i]), QByteArray::fromHex(c.msgs[i].hex).toHex().toUpper()) << "message " << i;
        }
    }
}

}  // namespace

TEST(MotifEffectImport, MotifESCases)
{
    // The source is the first track, in track order, with an effect type or a valid part message;
    // returns and master EQ do not count. Where two tracks send chorus return, the one in track 3
    // wins although it is listed first, because tracks are read in order. With the routing setting
    // on, the output assign goes off in the song and leaves its template alone, yet still names
    // the source.
    const std::vector<ImportCase> cases = {
        {"chorus type in track 3, reverb return in track 1: the type names the source", 26, 4,
         {{3, 10, "43107F003602000501F7"}, {1, 10, "43107F0036012240F7"}},
         {{[](R& r) { return r.Chorus.FxType; }, "43107F003602000501F7", 10},
          {[](R& r) { return r.Reverb.ReverbReturn; }, "43107F0036012240F7", 9}},
         {}, 3},
        {"device byte 11 is not taken", 26, 1, {{0, 0, "43117F003602000501F7"}}, {}, {0}},
        {"an address without template stays", 26, 1, {{0, 0, "43107F0036022540F7"}}, {}, {0}},
        {"a track's last event is not read, a lone event is", 26, 2,
         {{0, 0, "43107F003602000501F7"}, {1, 10, "43107F003601000103F7"}, {1, 20, "43107F0036022230F7"}},
         {{[](R& r) { return r.Chorus.FxType; }, "43107F003602000501F7", 10},
          {[](R& r) { return r.Reverb.FxType; }, "43107F003601000103F7", 10}},
         {2}, 0, false, {0, 1}},
        {"output assign taken with the routing setting off", 26, 3, {{2, 0, "43107F0037091E01F7"}},
         {{[](R& r) { return r.MultiPart[9].OutputAssign; }, "43107F0037091E01F7", 9}}, {}, 2},
        {"output assign dropped with the routing setting on", 26, 3, {{2, 0, "43107F0037091E01F7"}}, {}, {}, 2, true},
        {"master EQ address 13 taken, 07 stays, neither names the source", 26, 1,
         {{0, 0, "43107F0036101305F7"}, {0, 1, "43107F0036100740F7"}},
         {{[](R& r) { return r.MasterEQ.Parameter[16]; }, "43107F0036101305F7", 9}}, {1}},
        {"part byte 10 is no part", 26, 1, {{0, 0, "43107F0037102E0040F7"}}, {}, {0}},
        {"the later message wins, both go off", 26, 4,
         {{3, 0, "43107F0036022240F7"}, {1, 0, "43107F0036022250F7"}},
         {{[](R& r) { return r.Chorus.ChorusReturn; }, "43107F0036022240F7", 9}}, {}},
        {"no tick limit; a part's two-byte value keeps length 10", 26, 1,
         {{0, 500000, "43107F003611000100F7"}, {0, 600000, "43107F003705360154F7"}},
         {{[](R& r) { return r.MasterFX.FxType; }, "43107F003611000100F7", 10},
          {[](R& r) { return r.MultiPart[5].EQTrebleFreq; }, "43107F003705360154F7", 10}},
         {}, 0},
        {"empty tracks are passed", 26, 3, {{2, 0, "43107F0037003048F7"}},
         {{[](R& r) { return r.MultiPart[0].EQBassGain; }, "43107F0037003048F7", 9}}, {}, 2},
        {"a Motif XF message is not an ES one", 26, 1, {{0, 0, "43107F123602000300F7"}}, {}, {0}},
        {"cut before its address: no match", 26, 2, {{1, 0, "43107F003602"}, {1, 1, "43107F003700"}}, {}, {0, 1}},
        {"an ignored track is read like any other", 26, 3,
         {{1, 0, "43107F003611000100F7"}, {2, 0, "43107F0037043840F7"}},
         {{[](R& r) { return r.MasterFX.FxType; }, "43107F003611000100F7", 10},
          {[](R& r) { return r.MultiPart[4].EQTrebleGain; }, "43107F0037043840F7", 9}},
         {}, 1, false, {}, {1, 2}},
    };
    runImportCases(cases);
}

TEST(MotifEffectImport, MotifXFAndXSCases)
{
    // Most cases follow the current part. It starts at 0, and a select of 5 sends later messages
    // to Inserts[10] and Inserts[11], also in the following tracks. Select 14 hex is 20, past the
    // last part 15, so it changes nothing. A select alone names no source, so in the case with
    // select 5 in track 1 the source is track 2. Address 22 of the reverb block has no rack
    // template, unlike on the ES, so that message stays on.
    const std::vector<ImportCase> cases = {
        {"insertion messages before any part select go to part 0", 69, 2, {{1, 0, "43107F124003000102F7"}},
         {{[](R& r) { return r.Inserts[0].DSPData.FxType; }, "43107F124003000102F7", 10}}, {}, 1},
        {"part select 5 in track 1 steers track 2", 69, 3,
         {{1, 0, "43107F120D000005F7"}, {2, 0, "43107F124003000203F7"}, {2, 5, "43107F124003031020F7"},
          {2, 6, "43107F124004030102F7"}, {2, 7, "43107F1240004E02F7"}},
         {{[](R& r) { return r.Inserts[10].PartSetControl; }, "43107F120D000005F7", 9},
          {[](R& r) { return r.Inserts[10].DSPData.FxType; }, "43107F124003000203F7", 10},
          {[](R& r) { return r.Inserts[10].DSPData.Parameter[0]; }, "43107F124003031020F7", 10},
          {[](R& r) { return r.Inserts[11].DSPData.Parameter[0]; }, "43107F124004030102F7", 10},
          {[](R& r) { return r.Inserts[10].ConnectType; }, "43107F1240004E02F7", 9}},
         {}, 2},
        {"the current part goes on from track to track until the next select", 69, 3,
         {{0, 0, "43107F120D000002F7"}, {1, 0, "43107F124004000200F7"}, {1, 5, "43107F120D000007F7"},
          {2, 0, "43107F124004000100F7"}},
         {{[](R& r) { return r.Inserts[4].PartSetControl; }, "43107F120D000002F7", 9},
          {[](R& r) { return r.Inserts[5].DSPData.FxType; }, "43107F124004000200F7", 10},
          {[](R& r) { return r.Inserts[14].PartSetControl; }, "43107F120D000007F7", 9},
          {[](R& r) { return r.Inserts[15].DSPData.FxType; }, "43107F124004000100F7", 10}},
         {}, 1},
        {"part select 20 stays on and keeps the current part", 69, 1,
         {{0, 0, "43107F120D000003F7"}, {0, 1, "43107F120D000014F7"}, {0, 2, "43107F1240030205F7"}},
         {{[](R& r) { return r.Inserts[6].PartSetControl; }, "43107F120D000003F7", 9},
          {[](R& r) { return r.Inserts[6].DSPData.Preset; }, "43107F1240030205F7", 9}},
         {1}},
        {"short messages match nothing", 69, 1,
         {{0, 0, "43107F123602"}, {0, 1, "43107F120D0000F7"}, {0, 2, "43107F120D0000"}, {0, 3, "43107F124003000101F7"}},
         {{[](R& r) { return r.Inserts[0].DSPData.FxType; }, "43107F124003000101F7", 10}}, {0, 1, 2}, 0},
        {"part byte 10 is no part and names no source", 69, 1, {{0, 0, "43107F1237103340F7"}}, {}, {0}},
        {"chorus type in track 3, a part message in track 1: source 1", 69, 4,
         {{3, 0, "43107F123602004100F7"}, {1, 0, "43107F1237003350F7"}},
         {{[](R& r) { return r.Chorus.FxType; }, "43107F123602004100F7", 10},
          {[](R& r) { return r.MultiPart[0].EQBassGain; }, "43107F1237003350F7", 9}},
         {}, 1},
        {"master EQ 13 taken, 07 stays", 69, 1, {{0, 0, "43107F1236101305F7"}, {0, 1, "43107F1236100740F7"}},
         {{[](R& r) { return r.MasterEQ.Parameter[16]; }, "43107F1236101305F7", 9}}, {1}},
        {"output assign taken with the routing setting off", 69, 1, {{0, 0, "43107F12370B1F02F7"}},
         {{[](R& r) { return r.MultiPart[11].OutputAssign; }, "43107F12370B1F02F7", 9}}, {}, 0},
        {"output assign dropped with the routing setting on", 69, 1, {{0, 0, "43107F12370B1F02F7"}}, {}, {}, 0, true},
        {"reverb, chorus and master effect at their rack addresses", 69, 1,
         {{0, 0, "43107F1236010203F7"}, {0, 1, "43107F1236022540F7"}, {0, 2, "43107F1236112301F7"},
          {0, 3, "43107F1236012240F7"}},
         {{[](R& r) { return r.Reverb.Preset; }, "43107F1236010203F7", 9},
          {[](R& r) { return r.Chorus.SendToReverb; }, "43107F1236022540F7", 9},
          {[](R& r) { return r.MasterFX.FxOnOff; }, "43107F1236112301F7", 9}},
         {3}},
        {"an ignored track is read like any other; its part select steers the next track", 69, 3,
         {{0, 0, "43107F120D000009F7"}, {1, 0, "43107F124004000300F7"}},
         {{[](R& r) { return r.Inserts[18].PartSetControl; }, "43107F120D000009F7", 9},
          {[](R& r) { return r.Inserts[19].DSPData.FxType; }, "43107F124004000300F7", 10}},
         {}, 1, false, {}, {0}},
        {"Motif XS bytes are not taken on the XF", 69, 1, {{0, 0, "43107F033602004100F7"}}, {}, {0}},
        {"the Motif XS takes its own", 51, 1, {{0, 0, "43107F030D000001F7"}, {0, 1, "43107F034003000102F7"}},
         {{[](R& r) { return r.Inserts[2].PartSetControl; }, "43107F030D000001F7", 9},
          {[](R& r) { return r.Inserts[2].DSPData.FxType; }, "43107F034003000102F7", 10}},
         {}, 0},
    };
    runImportCases(cases);
}

TEST(MotifEffectTrack, PartBlockKeysAreCheckedAndShareTheirHeadAcrossParts)
{
    // Each text has one fault. The line number in the expected error counts from 1 within that
    // text, so it also shows that the parser blames the faulty line and not the block's head.
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"[block a]\nrecord = motif-insertion\naddress = 40 03\npart = sideways\n", "line 4: part is"},
        {"[block a]\nrecord = motif-insertion\naddress = 40 03\nslot = C\n", "line 4: slot is"},
        {"[block a]\nrecord = motif-insertion\naddress = 40 03\nstarts-at-quarters = 0\n", "line 4: \"0\" is not a number"},
        {"[block a]\nrecord = motif-insertion\naddress = 0D 00\nPartSetControl = 00 : # #\n", "line 4: two instance places"},
        {"[frame Motif]\nheader = 43 10 7F\nscan = first\n", "line 3: scan is"},
        {"[block a]\nrecord = motif-organ\n", "line 2: unknown record"},
    };
    for (const auto& c : cases) {
        const EffectBlockKinds k = ParseEffectBlockKinds(c.text, "blocks.txt");
        EXPECT_TRUE(k.Error.contains(QString::fromLatin1(c.fault))) << c.text << " -> " << k.Error.toStdString();
    }
    // Three kinds: one that selects a part by its value, one that applies to the current part, and
    // one with a fixed address that has no place for a part.
    const EffectBlockKinds k = ParseEffectBlockKinds(
        "[frame Motif]\nheader = 43 10 7F\nreset = 5 : 7E 7F 09 01 F7\nswitch = 100\ntemplates = 102 +2\n"
        "[block sel]\nrecord = motif-insertion\naddress = 0D 00\npart = select\nPartSetControl = 00 : #\n"
        "[block ins]\nrecord = motif-insertion\naddress = 40 03\npart = current\nFxType = 00 : FF FF\n"
        "[block fixed]\nrecord = motif-part\naddress = 37 00\nEQBassGain = 33 : 40\n",
        "blocks.txt");
    ASSERT_TRUE(k.Error.isEmpty()) << k.Error.toStdString();
    EffectModelDesc row{EffectModelId::MotifXF};
    row.Name = "Test";
    row.Family = EffectHeaderFamily::Motif;
    // The model byte follows the frame's header 43 10 7F, which makes 43 10 7F 12 the start of
    // each block's head.
    row.HeaderTail = QByteArray(1, '\x12');
    // Two kinds joined by a plus sign repeat as a pair over parts 0 to 15, giving 32 blocks.
    row.Layout = {{"sel+ins", 0, 15}};
    QString error;
    auto d = ResolveEffectDescriptor(row, k, error);
    ASSERT_NE(d, nullptr) << error.toStdString();
    ASSERT_EQ(d->Blocks.size(), 32u);
    // The pairs alternate: select and insertion of part 0, then select and insertion of part 1.
    // Block 3 is thus the insertion block of part 1, with record index 2 * 1 = 2.
    EXPECT_EQ(d->Blocks[3].Kind->Name, "ins");
    EXPECT_EQ(d->Blocks[3].RecordIndex, 2);
    // The head holds no part number, so the insertion blocks of all parts share it. That is
    // accepted here because the current part tells them apart.
    EXPECT_EQ(d->Blocks[3].Head, hexText("43107F124003"));
    EXPECT_EQ(d->selectableParts(), 16);
    // A block whose part is in no address may not repeat over parts.
    row.Layout = {{"fixed", 0, 1}};
    // Parts 0 and 1 would both claim the head 37 00, and a message could not be matched to one of
    // them.
    EXPECT_EQ(ResolveEffectDescriptor(row, k, error), nullptr);
    EXPECT_TRUE(error.contains("taken twice")) << error.toStdString();
    // The first name of the pair is known and the second is not, so each name in a joined layout
    // entry has to be looked up.
    row.Layout = {{"sel+nothing", 0, 1}};
    EXPECT_EQ(ResolveEffectDescriptor(row, k, error), nullptr);
    EXPECT_TRUE(error.contains("unknown block kind")) << error.toStdString();
}

}  // namespace motif_effect_track_test
