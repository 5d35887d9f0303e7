// Sound Canvas insertion-effect recognition: binding, placeholders, and the
// editor's rewrite of the shown parameter messages at load.
#include "SysexTestUtil.h"

using namespace vlx;
using namespace sxt;

namespace {

// Wire form of a parameter message 40 03 aa with data dd, checksum by hand.
std::string param(int aa, int dd)
{
    const int sum = (128 - (0x40 + 0x03 + aa + dd) % 128) % 128;
    return hexOf(hx("F0 41 10 42 12 40 03") + QByteArray(1, char(aa)) + QByteArray(1, char(dd)) +
                 QByteArray(1, char(sum)) + hx("F7"));
}

const int kAddresses[18] = {0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
                            0x0C, 0x0D, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19};
const int kStereoEq[18] = {0x01, 0x45, 0x01, 0x34, 0x48, 0x00, 0x48, 0x38, 0x00,
                           0x38, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x28, 0x00, 0x00};
const int kDistortion[18] = {0x4C, 0x03, 0x01, 0x34, 0x48, 0x00, 0x48, 0x38, 0x00,
                             0x38, 0x00, 0x40, 0x38, 0x40, 0x54, 0x28, 0x00, 0x00};

PtrMidiEvent byAddress(SysexBindings& b, int aa)
{
    if (aa >= 0x03 && aa <= 0x0D) return b.RolandInsFxParameter[size_t(aa - 0x03)];
    if (aa >= 0x13 && aa <= 0x16) return b.RolandInsFxParameter[size_t(16 + aa - 0x13)];
    return aa == 0x17 ? b.RolandInsFxSendReverb : aa == 0x18 ? b.RolandInsFxSendChorus : b.RolandInsFxSendDelay;
}

bool scSearch(Pass& p, Song& s)
{
    SysexContext ctx{s, p.opt, p.b};
    return SearchRolandSCFXInsertSysex(ctx);
}

}  // namespace

TEST(RolandScInsFx, SongWithoutMessagesGetsTwentySwitchedOffStereoEqPlaceholders)
{
    Song s;
    makeSong(s, 1);
    s.MidiFileFormat = 0;
    s.MidiFileOrgFormat = 0;
    Pass p;
    ASSERT_TRUE(scSearch(p, s));
    std::vector<Sx> expected = {{0, 960, "F0 41 10 42 12 40 41 22 01 5C F7", false},
                                {0, 970, "F0 41 10 42 12 40 03 00 01 00 3C F7", false}};
    for (int k = 0; k < 18; ++k) expected.push_back({0, 980 + 10 * k, param(kAddresses[k], kStereoEq[k]), false});
    EXPECT_EQ(sysexOf(s, 0), expected);
    const SysexBindings& b = p.b;
    EXPECT_TRUE(b.RolandInsFxStereoEQ);
    EXPECT_EQ(b.ScEffectTypeIndex, 4);
    EXPECT_EQ(b.RolandInsFxOnBlock, 0);
    EXPECT_EQ(b.ScChannelIndex, 9);  // part 10
    EXPECT_EQ(b.RolandInsFxOnTrack, 0);
    EXPECT_TRUE(b.ScEffectOn);
    EXPECT_FALSE(b.SongChanged);
    for (int n : {12, 13, 14, 15, 16}) EXPECT_EQ(b.RolandInsFxParameter[size_t(n - 1)], nullptr);
}

TEST(RolandScInsFx, BaseTickFollowsTheFirstMeter)
{
    struct Case {
        int num, den, ppq, base;
    };
    for (const Case& c : {Case{4, 4, 480, 960}, Case{2, 4, 480, 480}, Case{6, 8, 480, 480}, Case{3, 4, 96, 192}}) {
        Song s;
        makeSong(s, 2, c.ppq, 4000);
        s.TimeSignature[0].Numerator = uint8_t(c.num);
        s.TimeSignature[0].Denominator = uint8_t(c.den);
        Pass p;
        ASSERT_TRUE(scSearch(p, s));
        EXPECT_EQ(p.b.RolandInsFxOnSysex->Position, c.base) << c.num << "/" << c.den;
        EXPECT_EQ(p.b.RolandInsFxSendDelay->Position, c.base + 190);
    }
}

TEST(RolandScInsFx, DistortionSongGetsItsDefaultsAndTheEditorRewritesShownRows)
{
    Song s;
    makeSong(s, 3);
    addSx(s, 2, 100, "F0 41 10 42 12 40 03 00 01 11 2B F7");          // type Distortion
    PtrMidiEvent drive = addSx(s, 2, 110, "F0 41 10 42 12 40 03 03 60 00 F7");  // wrong checksum
    Pass p;
    ASSERT_TRUE(scSearch(p, s));
    SysexBindings& b = p.b;
    EXPECT_TRUE(b.RolandInsFxDistorsion);
    EXPECT_FALSE(b.RolandInsFxStereoEQ);
    EXPECT_EQ(b.ScEffectTypeIndex, 1);
    EXPECT_EQ(b.RolandInsFxParameter[0], drive);
    EXPECT_EQ(sxOf(2, drive), (Sx{2, 110, param(0x03, 0x60), true}));
    EXPECT_EQ(hexOf(b.RealtimeSysex), hexOf(hx(param(0x19, 0x00).c_str()).mid(1)));
    // The other messages are created in track 0 (no track of channel 10) with
    // the Distortion defaults, so every shown row sits at its default: off.
    for (int k = 1; k < 18; ++k) {
        PtrMidiEvent e = byAddress(b, kAddresses[k]);
        ASSERT_NE(e, nullptr) << k;
        EXPECT_EQ(sxOf(0, e), (Sx{0, 960 + 10 * (k + 2), param(kAddresses[k], kDistortion[k]), false})) << k;
    }
    EXPECT_TRUE(b.ScSwitchOn);  // amp on: parameter 3 is 01
    EXPECT_FALSE(b.SongChanged);
}

TEST(RolandScInsFx, RotaryRowsAccelerationPanoramaAndDefaults)
{
    Song s;
    makeSong(s, 2);
    addSx(s, 1, 100, "F0 41 10 42 12 40 03 00 01 22 1A F7");  // Rotary
    PtrMidiEvent accel = addSx(s, 1, 110, param(0x05, 0x78).c_str());
    PtrMidiEvent slow = addSx(s, 1, 120, param(0x03, 0x06).c_str());   // the default: leaves off
    PtrMidiEvent loud = addSx(s, 1, 130, param(0x16, 0xA0).c_str());   // not a data byte: clamped to 127
    Pass p;
    ASSERT_TRUE(scSearch(p, s));
    SysexBindings& b = p.b;
    EXPECT_EQ(b.ScEffectTypeIndex, 3);
    EXPECT_EQ(sxOf(1, accel), (Sx{1, 110, param(0x05, 0x78), true}));  // slider 15, data 15 x 8
    EXPECT_EQ(sxOf(1, slow), (Sx{1, 120, param(0x03, 0x06), false}));
    EXPECT_EQ(sxOf(1, loud), (Sx{1, 130, param(0x16, 0x7F), false}));  // 127 is the Rotary level default
    // The panorama placeholder holds 00 while the editor's default is 64; the
    // load leaves the placeholder off: opening the song and saving it adds no
    // message.
    EXPECT_EQ(sxOf(0, b.RolandInsFxParameter[18]), (Sx{0, 960 + 150, param(0x15, 0x00), false}));
    EXPECT_FALSE(b.ScSwitchOn);  // parameter 11 placeholder 00: Slow
    EXPECT_FALSE(b.SongChanged);
}

// A rotary song's own panorama message is set up like every other row: a
// correct checksum, on exactly when its value is not the row's default 64.
// One that is switched off (as the load's placeholder is) stays as it is, and
// switching the effect on leaves the row alone.
TEST(RolandScInsFx, RotaryPanoramaMessageOfTheSong)
{
    struct Case {
        const char* pan;  // the song's message, wire form
        bool on;          // its state as the song holds it
        const char* after;
        bool onAfter;
    };
    const Case cases[] = {
        {"F0 41 10 42 12 40 03 15 00 28 F7", true, "F0 41 10 42 12 40 03 15 00 28 F7", true},
        {"F0 41 10 42 12 40 03 15 40 68 F7", true, "F0 41 10 42 12 40 03 15 40 68 F7", false},  // the default
        {"F0 41 10 42 12 40 03 15 10 00 F7", true, "F0 41 10 42 12 40 03 15 10 18 F7", true},   // wrong checksum
        {"F0 41 10 42 12 40 03 15 00 28 F7", false, "F0 41 10 42 12 40 03 15 00 28 F7", false},
        {"F0 41 10 42 12 40 03 15 10 00 F7", false, "F0 41 10 42 12 40 03 15 10 00 F7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pan) + (c.on ? " on" : " off"));
        Song s;
        makeSong(s, 2);
        addSx(s, 1, 90, "F0 41 10 42 12 40 41 22 01 5C F7");
        addSx(s, 1, 100, "F0 41 10 42 12 40 03 00 01 22 1A F7");  // Rotary
        PtrMidiEvent pan = addSx(s, 1, 110, c.pan, c.on);
        Pass p;
        ASSERT_TRUE(scSearch(p, s));
        EXPECT_EQ(p.b.RolandInsFxParameter[18], pan);
        EXPECT_EQ(sxOf(1, pan), (Sx{1, 110, c.after, c.onAfter}));
        SetScInsertionFromSong(p.b);  // the effect on, as the song switches it
        EXPECT_EQ(sxOf(1, pan), (Sx{1, 110, c.after, c.onAfter}));
    }
}

TEST(RolandScInsFx, StereoEqValuesAreClampedToTheEditorsRange)
{
    Song s;
    makeSong(s, 2);
    PtrMidiEvent gain = addSx(s, 1, 100, param(0x04, 0x10).c_str());  // low gain 16: range 52..76
    Pass p;
    ASSERT_TRUE(scSearch(p, s));
    EXPECT_EQ(sxOf(1, gain), (Sx{1, 100, param(0x04, 0x34), true}));
}

TEST(RolandScInsFx, SwitchOnMessageAndUnsupportedTypes)
{
    {
        Song s;
        makeSong(s, 3);
        PtrMidiEvent off = addSx(s, 2, 10, "F0 41 10 42 12 40 41 22 00 5D F7");  // part 1 not using it
        Pass p;
        ASSERT_TRUE(scSearch(p, s));
        EXPECT_NE(p.b.RolandInsFxOnSysex, off);
        EXPECT_EQ(p.b.ScChannelIndex, 9);
    }
    {
        Song s;
        makeSong(s, 3);
        PtrMidiEvent on = addSx(s, 2, 10, "F0 41 10 42 12 40 40 22 01 5D F7");  // block 0: part 10
        Pass p;
        ASSERT_TRUE(scSearch(p, s));
        EXPECT_EQ(p.b.RolandInsFxOnSysex, on);
        EXPECT_EQ(p.b.RolandInsFxOnTrack, 2);
        EXPECT_EQ(p.b.ScChannelIndex, 9);
        EXPECT_EQ(sysexOf(s, 2).size(), 20u);  // the placeholders go to the switch-on message's track
        EXPECT_EQ(on->DLength, 10);
    }
    {
        Song s;
        makeSong(s, 3);
        addSx(s, 2, 10, "F0 41 10 42 12 40 03 00 01 20 1C F7");  // another effect type
        addSx(s, 2, 20, param(0x03, 0x10).c_str());
        addSx(s, 2, 30, "F0 41 10 42 12 40 03 03 F7");  // truncated: never read
        Pass p;
        EXPECT_FALSE(scSearch(p, s));
        EXPECT_EQ(sysexOf(s, 2).size(), 3u);
        EXPECT_EQ(sysexOf(s, 0).size(), 0u);
        p.b.forEachEventPointer([](PtrMidiEvent& e) { EXPECT_EQ(e, nullptr); });
    }
}

// A song too short for the placeholders 10 ticks apart: those at or past the
// track's end go before its end event, in order, at the song's end, and the
// song's end stays where the load put it.
TEST(RolandScInsFx, PlaceholdersPastTheSongsEndGoBeforeItsEnd)
{
    struct Case {
        const char* name;
        int tracks;
        int32_t songEnd;
        int32_t trackEnd;      // the insertion track's end before the search
        bool autoWah;          // the song assigns part 1 and names Auto-Wah (track 0)
        std::vector<int32_t> ticks;  // of the messages created, in list order
    };
    auto ticks = [](std::initializer_list<int32_t> fit, int32_t end, size_t total) {
        std::vector<int32_t> t(fit);
        t.resize(total, end);
        return t;
    };
    const Case cases[] = {
        // Format 0, no notes: the program's least end; two messages are there already.
        {"shortest song", 1, 999, 999, true, ticks({980, 990}, 999, 18)},
        // A track ending before the song: moved to the song's end first; the
        // message due at the end's very tick goes before the end event too.
        {"track end before the song's", 2, 1000, 990, false, ticks({960, 970, 980, 990}, 1000, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Song s;
        makeSong(s, c.tracks, 480, c.songEnd);
        if (c.tracks == 1) s.MidiFileFormat = s.MidiFileOrgFormat = 0;
        s.MidiTrack[0].TrkLastEvent->Position = c.trackEnd;
        if (c.autoWah) {
            addSx(s, 0, 10, "F0 41 10 42 12 40 41 22 01 5C F7");
            addSx(s, 0, 20, "F0 41 10 42 12 40 03 00 01 21 1B F7");
        }
        Pass p;
        ASSERT_TRUE(scSearch(p, s));
        EXPECT_EQ(s.MaxSongPosition, c.songEnd);
        EXPECT_EQ(s.MidiTrack[0].TrkLastEvent->Position, c.songEnd);
        EXPECT_TRUE(s.MidiTrack[0].TrkLastEvent->isMeta(0x2F));
        std::vector<Sx> made = sysexOf(s, 0);
        if (c.autoWah) made.erase(made.begin(), made.begin() + 2);
        ASSERT_EQ(made.size(), c.ticks.size());
        // In the order of the search: part assign, type, then the parameters by address.
        std::vector<std::string> heads;
        if (!c.autoWah) heads = {"F0 41 10 42 12 40 41 22", "F0 41 10 42 12 40 03 00"};
        for (int aa : kAddresses) heads.push_back(param(aa, 0).substr(0, 23));
        for (size_t k = 0; k < made.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(made[k].tick, c.ticks[k]);
            EXPECT_FALSE(made[k].active);
            EXPECT_EQ(made[k].wire.substr(0, 23), heads[k]);
        }
        for (int aa : kAddresses) EXPECT_NE(byAddress(p.b, aa), nullptr) << aa;
        EXPECT_FALSE(p.b.SongChanged);
        expectSound(s, p.b);
    }
}
