#include "playback/LiveTranspose.h"

#include "core/SongBuilder.h"
#include "playback/XFChords.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

using namespace vlx;
using testutil::bytes;

namespace {

constexpr int kTyros = 9, kTyros3 = 54, kTyros5 = 74;

// A song whose channels play the given sounds, one note each on track 1.
struct TransposeSong {
    Song s;
    LiveTransposeInput in;
    std::array<PtrMidiEvent, 16> note{};

    TransposeSong()
    {
        songbuilder::initSong(s, 480, 9600, 2);
        in.SoundSetCode.fill(kTyros5);
    }
    PtrMidiEvent addNote(int ch, int key, int32_t tick = 0)
    {
        PtrMidiEvent e = songbuilder::addChannel(s, 1, 0x90 + ch, key, 100, tick);
        e->ValueOrg[0] = uint8_t(key);
        s.MidiData[size_t(ch)].Active = true;
        return note[size_t(ch)] = e;
    }
    void sound(int ch, int program, int msb = -1, int lsb = -1)
    {
        TMidiChannelData& d = s.MidiData[size_t(ch)];
        d.Patch = int8_t(program);
        if (msb >= 0) {
            d.CtrlArray[0].CtrlEvent = note[size_t(ch)];  // any event: the channel has a bank select
            d.CtrlArray[0].CtrlValue = uint8_t(msb);
        }
        if (lsb >= 0) {
            d.CtrlArray[32].CtrlEvent = note[size_t(ch)];
            d.CtrlArray[32].CtrlValue = uint8_t(lsb);
        }
    }
    int run(int semitones, bool intelligent = false)
    {
        in.TransposeNew = semitones;
        in.IntelligentTranspose = intelligent;
        Transpose(s, in);
        return 0;
    }
    int key(int ch) const { return note[size_t(ch)]->Value[0]; }
};

}  // namespace

TEST(LiveTranspose, ChannelsAndClasses)
{
    TransposeSong t;
    t.addNote(0, 60);  t.sound(0, 0);                // piano
    t.addNote(1, 31);  t.sound(1, 33);               // fingered bass
    t.addNote(9, 36);                                // channel 10
    t.addNote(2, 60);  t.sound(2, 0); t.s.MidiData[2].DrumPart = 1;
    t.addNote(3, 38);  t.sound(3, 0, 127);           // XG kit on a Tyros route
    t.addNote(4, 100); t.sound(4, 10);               // a Mega voice's noise key
    t.addNote(5, 90);  t.sound(5, 10);               // and a playing key
    t.addNote(6, 64);  t.sound(6, 0);
    t.s.MidiData[7].Active = false;
    t.in.PatchName = [](int ch) { return ch == 4 || ch == 5 ? QString("Nylon Guitar (Mega)") : QString("Piano"); };

    t.run(7, true);
    EXPECT_EQ(t.key(0), 55);   // +7 is beyond channel 1's limit 6: down 5
    EXPECT_EQ(t.key(1), 38);   // bass class: no limit
    EXPECT_EQ(t.key(9), 36);
    EXPECT_EQ(t.key(2), 60);
    EXPECT_EQ(t.key(3), 38);
    EXPECT_EQ(t.key(4), 100);
    EXPECT_EQ(t.key(5), 85);   // below 96 a Mega voice moves like any other
    EXPECT_EQ(t.key(6), 59);

    t.run(-5, true);
    EXPECT_EQ(t.key(1), 38);   // 31 - 5 = 26 is below 28: one octave up
    t.run(0, true);
    for (int ch : {0, 1, 4, 5, 6}) EXPECT_EQ(t.key(ch), t.note[size_t(ch)]->ValueOrg[0]) << ch;

    // Mode 2: channel 1's limit is 3. +9 goes down 3; +4 would land below -3
    // and comes back up.
    t.in.IntelligentTransp_M = 2;
    t.run(9, true);
    EXPECT_EQ(t.key(0), 57);
    t.run(4, true);
    EXPECT_EQ(t.key(0), 64);
    // Without the intelligent transpose and with a strip octave.
    t.in.ManualTransposeArray[0] = 1;
    t.run(4, false);
    EXPECT_EQ(t.key(0), 76);
}

TEST(LiveTranspose, NoteRules)
{
    using C = TransposeClass;
    struct Case { C cls; bool mega; int o, T, M; bool intelligent; int limit; int result; };
    const Case cases[] = {
        {C::Default, false, 60, 7, 0, true, 6, 55},
        {C::Default, false, 60, -7, 0, true, 6, 65},
        {C::Default, false, 5, -10, 0, false, 6, 7},      // -5 folds up an octave
        {C::Default, false, 5, -27, 0, false, 6, 2},      // -22: two octaves
        {C::Default, false, 120, 10, 0, false, 6, 118},   // 130: an octave down
        {C::Default, false, 120, 30, 0, false, 6, 126},   // 150: two octaves down
        {C::Default, false, 10, -40, 0, false, 6, -1},    // too far: keeps its note
        {C::Default, true, 96, 2, 0, false, 6, -1},       // Mega noise key
        {C::Bass, false, 31, -5, 0, true, 6, 38},
        {C::Bass, false, 20, -10, 0, true, 6, 34},        // 10: two octaves up
        {C::Bass, false, 40, 7, 0, true, 6, 47},          // no limit for basses
        {C::Bass, false, 120, 12, 0, false, 6, 120},      // never wraps past 127
        {C::Bass, false, 3, -12, 0, false, 6, 3},         // nor below 0
        {C::Bass, false, 40, 0, 1, false, 6, 52},
        {C::OctaveBound, false, 60, 5, 0, false, 6, 65},
        {C::OctaveBound, false, 60, -1, 0, false, 6, 71}, // stays in C..B
        {C::OctaveBound, false, 71, 1, 0, false, 6, 60},
        {C::OctaveBound, false, 100, 1, 0, false, 6, -1},
        {C::EBound, false, 16, -1, 0, false, 6, 27},      // E moves to D# of its octave
        {C::EBound, false, 27, 1, 0, false, 6, 16},
        {C::EBound, false, 60, 1, 0, false, 6, 61},
        {C::EBound, false, 59, 1, 0, false, 6, 48},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransposedNote(c.cls, c.mega, c.o, c.T, c.M, c.intelligent, c.limit), c.result)
            << int(c.cls) << " " << c.o << " " << c.T;
}

TEST(LiveTranspose, SoundClassesAndKits)
{
    EXPECT_TRUE(IsKitSound(kTyros, {127, 0, 0}));
    EXPECT_TRUE(IsKitSound(kTyros, {62, 0, 0}));
    EXPECT_FALSE(IsKitSound(kTyros, {0, 0, 0}));
    EXPECT_FALSE(IsKitSound(kTyros, {-1, 0, 0}));  // no bank select
    EXPECT_TRUE(IsKitSound(24, {-1, 4, 0}));
    EXPECT_TRUE(IsKitSound(82, {99, 0, 126}));
    EXPECT_FALSE(IsKitSound(82, {99, 0, 125}));
    EXPECT_TRUE(IsKitSound(94, {0, 0, 0}));
    EXPECT_FALSE(IsKitSound(1, {127, 0, 0}));     // General MIDI: no kit by bank

    EXPECT_EQ(ClassOfSound(1, {-1, -1, 33}), TransposeClass::Bass);
    EXPECT_EQ(ClassOfSound(kTyros, {8, 0, 17}), TransposeClass::Bass);
    EXPECT_EQ(ClassOfSound(kTyros5, {8, 33, 16}), TransposeClass::Bass);
    EXPECT_EQ(ClassOfSound(kTyros3, {8, 33, 16}), TransposeClass::Default);
    EXPECT_EQ(ClassOfSound(87, {8, 39, 18}), TransposeClass::Bass);
    EXPECT_EQ(ClassOfSound(kTyros3, {8, 0, 7}), TransposeClass::OctaveBound);
    EXPECT_EQ(ClassOfSound(kTyros3, {63, 0, 32}), TransposeClass::EBound);  // never bass, even program 32
    EXPECT_EQ(ClassOfSound(39, {15, 0, 25}), TransposeClass::EBound);
    EXPECT_EQ(ClassOfSound(1, {0, 0, 0}), TransposeClass::Default);
    EXPECT_EQ(IntelligentLimit(1, 15), 3);
    EXPECT_EQ(IntelligentLimit(4, 15), 6);
    EXPECT_EQ(IntelligentLimit(0, 0), 6);
    EXPECT_EQ(IntelligentLimit(9, 2), 5);
}

TEST(LiveTranspose, KeySignaturesAndXFChords)
{
    struct KeyCase { int sf, T, result; };
    const KeyCase keys[] = {
        {2, 1, -3},   // D major + 1 = E flat major
        {7, 1, 7},    // C sharp major is not in the table
        {-1, 2, 1},   // F major + 2 = G major: flats transpose too
        {-3, 1, 4},
        {0, -1, 5},
        {-6, 1, -6},  // G flat major keeps its value
        {9, 1, 9},
        {2, 0, 2},
    };
    for (const KeyCase& k : keys) EXPECT_EQ(TransposedKeySignature(k.sf, k.T), k.result) << k.sf << " " << k.T;

    struct ChordCase { int loaded, T, result; };
    const ChordCase chords[] = {
        {0x44, 1, 0x35},  // F# + 1 = G
        {0x33, 1, 0x34},  // E + 1 = F
        {0x27, 2, 0x31},  // Bb + 2 = C
        {0x31, 1, 0x22},  // C + 1 = Db (naturals move with flats)
        {0x41, 1, 0x32},  // C# + 1 = D
        {0x41, 2, 0x42},  // C# + 2 = D#
        {0x41, 3, 0x33},  // C# + 3 = E
        {0x7F, 3, 0x7F},
        {0x21, 3, 0x21},  // C flat is in neither table
        {0x38, 1, 0x38},  // no letter
    };
    for (const ChordCase& c : chords)
        EXPECT_EQ(TransposedXFChordByte(uint8_t(c.loaded), c.T), c.result) << std::hex << c.loaded << " " << c.T;

    // On the song: signed key values from the load, the chord events from the
    // values as read; 0 restores everything.
    TransposeSong t;
    PtrMidiEvent dMajor = songbuilder::add(t.s, 1, NewMetaEvent(0x59, bytes({2, 0}), 0));
    PtrMidiEvent fMajor = songbuilder::add(t.s, 1, NewMetaEvent(0x59, bytes({255, 0}), 480));
    t.s.KeySignArray.assign(2, TKeySignArray{});
    t.s.KeySignArray[1].Elements = 2;
    t.s.KeySignArray[1].ValArray = {{dMajor, 2, 0}, {fMajor, 255, 0}};  // as the reader stores them
    PtrMidiEvent chord = songbuilder::add(t.s, 0, NewMetaEvent(0x7F, bytes({0x43, 0x7B, 0x01, 0x44, 0, 0x33, 0}), 0));
    t.s.XF_Format = true;
    t.s.XF_Track = 0;
    t.s.XF_ChordsArrayElements = 1;
    ReadXFChords(t.s, false);

    t.run(1);
    EXPECT_EQ(uint8_t(dMajor->Meta[0]), uint8_t(-3));
    EXPECT_EQ(uint8_t(fMajor->Meta[0]), 6);  // F major + 1 = F sharp major
    EXPECT_EQ(chord->Meta, bytes({0x43, 0x7B, 0x01, 0x35, 0, 0x34, 0}));
    t.run(0);
    EXPECT_EQ(uint8_t(dMajor->Meta[0]), 2);
    EXPECT_EQ(uint8_t(fMajor->Meta[0]), 255);
    EXPECT_EQ(chord->Meta, bytes({0x43, 0x7B, 0x01, 0x44, 0, 0x33, 0}));
}

namespace {

ChannelTransposition moving(TransposeClass cls, bool mega, int T, int M, bool intelligent, int limit)
{
    ChannelTransposition t;
    t.Moves = true;
    t.Class = cls;
    t.Mega = mega;
    t.Semitones = T;
    t.Octaves = M;
    t.Intelligent = intelligent;
    t.Limit = limit;
    return t;
}

}  // namespace

// The key as loaded that a note set to a played key gets: the one the
// transposition turns into it, nearest to the played key less the channel's
// offset where several do, that key folded into the range where none does,
// and the key itself where the transposition never recomputes it.
TEST(LiveTranspose, LoadedKeyForAPlayedKey)
{
    using C = TransposeClass;
    struct Case { const char* what; C cls; bool mega; int T, M; bool intelligent; int played, loaded; };
    const Case cases[] = {
        {"up 2", C::Default, false, 2, 0, true, 62, 60},
        {"+7 past the limit 6 plays 5 down", C::Default, false, 7, 0, true, 55, 60},
        {"+7 without the intelligent transpose", C::Default, false, 7, 0, false, 55, 48},
        {"a strip octave up", C::Default, false, 0, 1, true, 72, 60},
        {"folded: 96 and 120 both play 117, 96 is the nearer", C::Default, false, 9, 1, false, 117, 96},
        {"out of reach below: folded up", C::Default, false, 9, 1, false, 5, 8},
        {"a Mega voice's key from 96 up is its own", C::Default, true, 2, 0, true, 100, 100},
        {"a Mega voice below 96 moves", C::Default, true, 2, 0, true, 90, 88},
        {"bass: 31 and 43 play 38 at -5, 43 is the nearer", C::Bass, false, -5, 0, true, 38, 43},
        {"bass: nothing plays below 28", C::Bass, false, 0, 0, true, 20, 20},
        {"bass at +2: only 0 plays 26, raised two octaves", C::Bass, false, 2, 0, true, 26, 0},
        {"bass at +2: nothing plays 20", C::Bass, false, 2, 0, true, 20, 18},
        {"bass without the intelligent transpose", C::Bass, false, 3, -1, false, 30, 39},
        {"octave-bound from 96 up is its own", C::OctaveBound, false, 3, 0, false, 100, 100},
        {"octave-bound stays in its octave", C::OctaveBound, false, -1, 0, false, 71, 60},
        {"E-bound: 3 and 15 play 5 at +2, 3 is the nearer", C::EBound, false, 2, 0, false, 5, 3},
        {"E-bound within E..D#", C::EBound, false, -1, 0, false, 27, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadedKeyFor(moving(c.cls, c.mega, c.T, c.M, c.intelligent, 6), c.played), c.loaded);
    }
    ChannelTransposition still;  // drums, kits, a channel not in use
    EXPECT_EQ(LoadedKeyFor(still, 61), 61);
}

// Whatever the class and transposition, a key the transposition gives is
// given again by the key found for it: an edited note plays what it was set
// to and stays there at the next recomputation.
TEST(LiveTranspose, LoadedKeyForEveryPlayedKeyPlaysItAgain)
{
    using C = TransposeClass;
    for (const C cls : {C::Default, C::Bass, C::OctaveBound, C::EBound})
        for (const bool mega : {false, true})
            for (int T = -9; T <= 9; ++T)
                for (int M = -1; M <= 1; ++M)
                    for (const bool intelligent : {false, true}) {
                        const ChannelTransposition t = moving(cls, mega, T, M, intelligent, 4);
                        for (int o = 0; o < 128; ++o) {
                            const int played = PlayedKey(t, o);
                            if (played < 0) continue;
                            const int back = LoadedKeyFor(t, played);
                            const int again = PlayedKey(t, back);
                            ASSERT_EQ(again < 0 ? back : again, played)
                                << int(cls) << " mega " << mega << " T " << T << " M " << M << " i " << intelligent
                                << " o " << o;
                        }
                    }
}

// A recomputation of some tracks leaves the others, their key signatures
// and, unless the XF track is among them, the XF chords.
TEST(LiveTranspose, OnlyTheListedTracks)
{
    Song s;
    songbuilder::initSong(s, 480, 9600, 3);
    s.MidiData[0].Active = true;
    s.MidiData[0].Patch = 0;
    PtrMidiEvent one = songbuilder::addChannel(s, 1, 0x90, 60, 100, 0);
    PtrMidiEvent two = songbuilder::addChannel(s, 2, 0x90, 64, 100, 0);
    LiveTransposeInput in;
    in.SoundSetCode.fill(kTyros5);
    in.TransposeNew = 2;
    Transpose(s, in, {2});
    EXPECT_EQ(one->Value[0], 60);
    EXPECT_EQ(two->Value[0], 66);
    Transpose(s, in, {1});
    EXPECT_EQ(one->Value[0], 62);
}
