// The pass as a whole: the groups of sound-set codes, the effect-track hand-over,
// the move of track 0's messages, the song name and the extra SysEx track.
#include "SysexTestUtil.h"

using namespace vlx;
using namespace sxt;

namespace {

// One message of each standard, in track 2 of a format 1 song.
const char* const kRich[8] = {
    "F0 7E 7F 09 01 F7",                                                      // a GM System On
    "F0 7E 7F 09 03 F7",                                                      // b GM2 System On
    "F0 41 10 42 12 40 00 7F 00 41 F7",                                       // c GS reset
    "F0 43 10 4C 00 00 7E 00 F7",                                             // d XG System On
    "F0 26 7B 10 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 20 21 22 23 24 F7",  // e Ketron, 41 bytes
    "F0 26 7B 0E 00 01 F7",                                                   // f Ketron setup
    "F0 43 10 4C 02 01 00 01 F7",                                             // g XG parameter change
    "F0 43 73 01 06 0B F7",                                                   // h other Yamaha
};

// Returns the events in the order of kRich, so index i of the result is message i of the table.
// SysexFoundOnTrack is set by hand because no file reader runs here. The last two messages lie at
// tick 10, behind the resets at tick 0.
std::vector<PtrMidiEvent> richSong(Song& s)
{
    makeSong(s, 3);
    s.SysexFoundOnTrack = 2;
    std::vector<PtrMidiEvent> evs;
    for (int i = 0; i < 8; ++i) evs.push_back(addSx(s, 2, i < 6 ? 0 : 10, kRich[i]));
    addEvent(s, 2, NewChannelEvent(0x90, 60, 100, 480));
    return evs;
}

// Notes on channels 1 and 2 only, without a message and without a channel 10 track. Whatever
// System Exclusive event turns up after the pass was therefore inserted by it.
void emptySong(Song& s)
{
    makeSong(s, 3);
    addEvent(s, 1, NewChannelEvent(0x90, 60, 100, 480));
    addEvent(s, 2, NewChannelEvent(0x91, 60, 100, 480));
}

// Records which model is asked for and leaves the song alone, so a test sees how often the import
// was called without extra messages disturbing its counts.
struct ImportSpy : ISongEffectImport {
    std::vector<EffectTrackModel> calls;
    void ImportSongDspSysex(EffectTrackModel model, Song&) override { calls.push_back(model); }
};

}  // namespace

TEST(SysexPass, EveryCodeBelongsToTheGroupOfItsTable)
{
    // Group 0 means that no group applies. It takes in unassigned codes inside the range as well
    // as 106, 200, 255 and -1 outside it.
    const std::vector<std::pair<int, std::vector<int>>> groups = {
        {1, {0}}, {2, {21, 23, 24, 29}}, {3, {1, 2, 3, 4, 15, 17, 22, 38, 83}},
        {4, {5, 6, 7, 8, 9, 18, 19, 31, 33, 34, 41, 54, 59, 62, 70, 74, 80, 87, 97}},
        {5, {10, 11, 20, 30, 32, 40, 46, 47, 49, 50, 55}}, {6, {12}}, {7, {13, 28}}, {8, {16}},
        {9, {14, 25, 36, 37, 48, 61}}, {10, {26}}, {11, {42, 43, 52, 63, 64, 75, 82, 90, 91, 103}}, {12, {45, 68}},
        {13, {51}}, {14, {53}}, {15, {60}}, {16, {56, 65, 66, 77, 81, 85, 86, 88, 89, 93, 94, 95, 96}}, {17, {67}},
        {18, {69}}, {19, {71}}, {20, {72}}, {21, {73, 76, 79, 84, 92, 101, 104}}, {22, {78}}, {23, {98, 99, 105}},
        {24, {100}}, {0, {27, 35, 39, 44, 57, 58, 102, 106, 200, 255, -1}}};
    int counted = 0;
    for (const auto& [group, codes] : groups)
        for (int code : codes) {
            EXPECT_EQ(SysexGroupOf(code), group) << "code " << code;
            // Only codes from 0 to 105 are counted, so the four values outside the range do not
            // enter the total.
            if (code >= 0 && code <= 105) ++counted;
        }
    // 0 to 105 are 106 codes, so one dropped from the table lowers the count. One listed under two
    // groups already fails the comparison above.
    EXPECT_EQ(counted, 106);
}

TEST(SysexPass, GroupsSwitchOffTheMessagesOfOtherStandards)
{
    struct Case {
        int code;
        const char* active;  // a..h of kRich after the pass
    };
    // Digit i belongs to kRich[i]. Code 5 with "00010011" keeps messages 3, 6 and 7, that is the
    // XG reset, the XG parameter change and the other Yamaha message. Codes of no group, such as
    // 27, keep all eight.
    const Case cases[] = {
        {0, "10000000"},  {21, "10000000"}, {98, "10000000"}, {1, "00100000"},  {5, "00010011"},
        {10, "00000100"}, {12, "00100000"}, {13, "00000000"}, {16, "01000000"}, {14, "01000000"},
        {78, "01000000"}, {26, "00000001"}, {42, "01000000"}, {45, "00000000"}, {53, "00000000"},
        {60, "00100000"}, {56, "00000000"}, {67, "00000000"}, {71, "01100000"}, {72, "00100000"},
        {73, "00000100"}, {100, "01000000"}, {27, "11111111"}, {102, "11111111"}, {150, "11111111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Song s;
        std::vector<PtrMidiEvent> evs = richSong(s);
        Pass p;
        p.opt.SoundSetCode = c.code;
        p.opt.YamahaDSPsEnabled = false;
        p.run(s);
        for (int i = 0; i < 8; ++i) {
            // A message is switched off by setting its DLength to 0, not by removing the event.
            EXPECT_EQ(evs[size_t(i)]->DLength != 0, c.active[i] == '1') << kRich[i];
            // The bytes in Meta must survive the switching off in full. Meta holds the message
            // without F0, which is why F0 is put back for the comparison.
            EXPECT_EQ(hexOf(QByteArray(1, char(0xF0)) + evs[size_t(i)]->Meta), kRich[i]);
        }
        expectSound(s, p.b);
    }
}

TEST(SysexPass, GroupsInsertTheirModelsMessages)
{
    struct Case {
        int code;
        size_t count;            // System Exclusive events of the song after the pass
        std::vector<Sx> present;
    };
    // Placed by the pass but inactive, so the event is there to be bound while its DLength stays
    // 0.
    const std::string gsOff = "F0 41 10 42 12 40 10 15 00 00 F7";
    // The counts add up from blocks. Code 1 has 1 reset, 16 rhythm messages, 2 delay messages and
    // 20 for the insertion effect, 39 in all. Code 12 stops after the rhythm block at 17, code 60
    // adds the delays for 19, and code 71 has 17 + 144 = 161.
    const Case cases[] = {
        {0, 1, {{1, 2, "F0 7E 7F 09 01 F7", true}}},
        {29, 1, {{1, 2, "F0 7E 7F 09 01 F7", true}}},
        {105, 1, {{1, 2, "F0 7E 7F 09 01 F7", true}}},
        {1, 39, {{1, 2, "F0 41 10 42 12 40 00 7F 00 41 F7", true}, {1, 52, gsOff, false}, {1, 82, gsOff, false},
                 {1, 80, "F0 41 10 42 12 40 01 52 5C 11 F7", false}, {1, 90, "F0 41 10 42 12 40 01 59 50 16 F7", false},
                 {1, 960, "F0 41 10 42 12 40 41 22 01 5C F7", false}}},
        {5, 1, {{1, 2, "F0 43 10 4C 00 00 7E 00 F7", true}}},
        {10, 1, {{1, 2, "F0 26 7B 0E 00 01 F7", true}}},
        {12, 17, {{1, 2, "F0 41 10 42 12 40 00 7F 00 41 F7", true}, {1, 52, gsOff, false}}},
        {28, 0, {}},
        {16, 1, {{1, 2, "F0 7E 7F 09 03 F7", true}}},
        {61, 1, {{1, 2, "F0 7E 7F 09 03 F7", true}}},
        {26, 2, {{1, 2, "F0 7E 7F 09 01 F7", true}, {1, 95, "F0 43 10 7F 00 36 00 60 00 00 01 7F F7", true}}},
        {51, 2, {{1, 2, "F0 7E 7F 09 01 F7", true}, {1, 95, "F0 43 10 7F 03 36 00 4D 00 00 01 7F F7", true}}},
        {69, 2, {{1, 2, "F0 7E 7F 09 01 F7", true}, {1, 95, "F0 43 10 7F 12 36 00 4D 00 00 01 7F F7", true}}},
        {91, 1, {{1, 2, "F0 7E 7F 09 03 F7", true}}},
        {68, 1, {{1, 50, "F0 41 10 00 00 25 12 10 00 06 01 7F 7A F7", true}}},
        {53, 1, {{1, 2, "F0 50 2C 20 7E 1F 00 00 7F 00 F7", true}}},
        {60, 19, {{1, 2, "F0 41 10 42 12 40 00 7F 00 41 F7", true}, {1, 90, "F0 41 10 42 12 40 01 59 50 16 F7", false}}},
        {96, 17, {{1, 2, "F0 7E 7F 09 01 F7", true}, {1, 70, "F0 41 00 42 12 40 10 15 01 F7", false}}},
        {67, 19, {{1, 2, "F0 41 00 42 12 40 00 7F 00 41 F7", true}, {1, 52, "F0 41 00 42 12 40 10 15 00 00 F7", false},
                  {1, 90, "F0 41 00 42 12 40 01 59 50 16 F7", false}}},
        {71, 17 + 16 * 9, {{1, 2, "F0 41 10 42 12 40 00 7F 00 41 F7", true},
                           {1, 17, "F0 41 10 00 00 64 12 18 00 50 00 01 17 F7", false}}},
        {72, 17, {{1, 2, "F0 41 10 42 12 40 00 7F 00 41 F7", true}}},
        {104, 17, {{1, 2, "F0 26 7B 0E 00 01 F7", true}, {1, 52, "F0 26 7B 0F 00 00 00 F7", false}}},
        {100, 17, {{1, 2, "F0 41 00 42 12 40 00 7F 00 41 F7", true}, {1, 70, "F0 41 00 42 12 40 10 15 00 00 F7", false}}},
        {35, 0, {}},
        {255, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Song s;
        emptySong(s);
        Pass p;
        p.opt.SoundSetCode = c.code;
        p.run(s);
        const std::vector<Sx> all = allSysex(s);
        // The table lists only samples of the expected messages, so the exact count is what
        // catches a surplus or a missing one.
        EXPECT_EQ(all.size(), c.count);
        for (const Sx& x : c.present) EXPECT_TRUE(contains(all, x)) << ::testing::PrintToString(x);
        // The two flags are opposites, and group 3 alone shows the insertion effect menu.
        EXPECT_EQ(p.b.RolandInsertFxMenuVisible, SysexGroupOf(c.code) == 3);
        EXPECT_EQ(p.b.HideRolandScInsertWindow, SysexGroupOf(c.code) != 3);
        expectSound(s, p.b);
    }
}

TEST(SysexPass, YamahaEffectTrackModels)
{
    struct Case {
        int code;
        bool dsps;
        std::vector<EffectTrackModel> imports;
        bool resetActive;
        bool flutes;
    };
    // With the DSPs on, a model that has an effect track gets one import call and its XG reset is
    // left inactive. Code 5 has no such model, and code 9 with the DSPs off skips the import, so
    // in both cases the reset stays active.
    const Case cases[] = {
        {9, true, {EffectTrackModel::Tyros1}, false, false},
        {54, true, {EffectTrackModel::Tyros3}, false, true},
        {97, true, {EffectTrackModel::PSRSX900}, false, true},
        {41, true, {EffectTrackModel::PSRS900}, false, false},
        {5, true, {}, true, false},
        {9, false, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Song s;
        emptySong(s);
        // The same organ flute message goes into the song for every case, so whether it is bound
        // depends on the model alone. It is 10 + 18 + 1 = 29 bytes long after F0.
        PtrMidiEvent flute = addEvent(s, 2, NewSysexEvent(hx("43 73 01 06 0B 00 00 01 06 03") + QByteArray(18, char(1)) + hx("F7"), 10));
        ImportSpy spy;
        Pass p;
        p.opt.SoundSetCode = c.code;
        p.opt.YamahaDSPsEnabled = c.dsps;
        p.opt.EffectImport = &spy;
        p.run(s);
        EXPECT_EQ(spy.calls, c.imports);
        ASSERT_NE(s.XGResetEvent, nullptr);
        // The reset is placed and bound in every case; only its active state differs.
        EXPECT_EQ(sxOf(1, s.XGResetEvent), (Sx{1, 2, "F0 43 10 4C 00 00 7E 00 F7", c.resetActive}));
        // Models without organ flutes must leave the slot null although the message is present.
        EXPECT_EQ(p.b.TyrosOrganFluteSysexs[3], c.flutes ? flute : nullptr);
    }
}

TEST(SysexPass, MotifEffectImportOrGMSystemOn)
{
    for (bool dsps : {false, true}) {
        Song s;
        emptySong(s);
        // An XG parameter change does not belong to this model and must be off whether or not the
        // effects are imported.
        PtrMidiEvent xgParam = addSx(s, 2, 10, "F0 43 10 4C 02 01 00 01 F7");
        ImportSpy spy;
        Pass p;
        p.opt.SoundSetCode = 69;
        p.opt.MotifDSPsEnabled = dsps;
        p.opt.EffectImport = &spy;
        p.run(s);
        EXPECT_EQ(xgParam->DLength, 0);
        EXPECT_NE(p.b.MotifSysex, nullptr);
        // Exactly one of the two happens: the GM System On is inserted without the DSPs, or the
        // effect import is called with them.
        EXPECT_EQ(contains(allSysex(s), {1, 2, "F0 7E 7F 09 01 F7", true}), !dsps);
        EXPECT_EQ(spy.calls, dsps ? std::vector<EffectTrackModel>{EffectTrackModel::MotifXF} : std::vector<EffectTrackModel>{});
    }
}

TEST(SysexPass, KorgPaSongsEndWithoutXGSystemOnOnLoad)
{
    for (bool korgDsps : {false, true}) {
        Song s;
        emptySong(s);
        // Set as if the file had brought an XG System On; the pass has to take the flag back in
        // both runs.
        s.XGSystemOnPresentOnLoad = true;
        Pass p;
        p.opt.SoundSetCode = 103;
        p.opt.KorgDSPsEnabled = korgDsps;
        p.run(s);
        EXPECT_FALSE(s.XGSystemOnPresentOnLoad);
        // One message without the DSPs, and sixteen more with them: 1 + 16 = 17. The equaliser
        // binding at index 15 is filled only in the second case.
        EXPECT_EQ(allSysex(s).size(), korgDsps ? 17u : 1u);
        EXPECT_EQ(p.b.KorgPaXXXPartEQ[15] != nullptr, korgDsps);
    }
}

TEST(SysexPass, AutoSysexOffChangesNoMessageButStillNamesTheSong)
{
    Song s;
    std::vector<PtrMidiEvent> evs = richSong(s);
    PtrMidiEvent t0 = addSx(s, 0, 5, "F0 7E 7F 09 01 F7");
    // No SongFileName is given, so the title comes from this path, with folder and extension
    // removed.
    s.MidiFileName = "/songs/Song1.mid";
    Pass p;
    p.opt.AutoSysex = false;
    p.opt.SoundSetCode = 1;
    p.opt.InsertSongName = true;
    p.run(s);
    for (PtrMidiEvent e : evs) EXPECT_NE(e->DLength, 0);
    // The eight messages of richSong and the one in track 0: none added, none lost.
    EXPECT_EQ(allSysex(s).size(), 9u);
    EXPECT_EQ(sysexOf(s, 0), (std::vector<Sx>{sxOf(0, t0)}));  // no move without AutoSysex
    ASSERT_NE(s.SongNameEvent, nullptr);
    EXPECT_EQ(s.SongNameEvent->Meta, "Song1");
}

TEST(SysexPass, AutoSysexOffLeavesTheDelaySlidersOffAlthoughTheSongHasTheirMessages)
{
    Song s;
    makeSong(s, 3);
    s.SysexFoundOnTrack = 2;
    addEvent(s, 2, NewChannelEvent(0x90, 60, 100, 480));
    // The value byte is 0x60, which is 96. The checksum follows from 40 + 01 + 52 + 60 = F3 in
    // hex; its low seven bits are 115, and 128 - 115 = 13 = 0D.
    PtrMidiEvent time = addSx(s, 2, 5, "F0 41 10 42 12 40 01 52 60 0D F7");  // delay time 96
    Pass p;
    p.opt.SoundSetCode = 1;  // Roland SC-88Pro
    p.run(s);
    // With AutoSysex the time slider takes the song's delay message, the
    // feedback slider a message placed for it.
    EXPECT_EQ(p.b.RolandDelayTimeSysexEvent, time);
    // Both sliders are enabled here although the song brought only the time message.
    EXPECT_TRUE(p.b.DelayTimeSlider.Enabled);
    EXPECT_EQ(p.b.DelayTimeSlider.Tag, 0x60);
    ASSERT_NE(p.b.RolandDelayFeedbackSysexEvent, nullptr);
    EXPECT_TRUE(p.b.DelayFeedbackSlider.Enabled);
    // Without it the same song binds nothing and both sliders end disabled.
    p.opt.AutoSysex = false;
    // The second run reuses the bindings filled by the first, so it also shows that old pointers
    // and slider states are cleared when AutoSysex is off.
    p.run(s);
    EXPECT_FALSE(p.b.DelayTimeSlider.Enabled);
    EXPECT_FALSE(p.b.DelayFeedbackSlider.Enabled);
    EXPECT_EQ(p.b.RolandDelayTimeSysexEvent, nullptr);
    EXPECT_EQ(p.b.RolandDelayFeedbackSysexEvent, nullptr);
    // Still active with all ten bytes after F0: the binding is gone, the message is not.
    EXPECT_EQ(time->DLength, 10);
}

TEST(SysexPass, Track0MessagesMoveIntoTrack1)
{
    Song s;
    makeSong(s, 3);
    addEvent(s, 1, NewMetaEvent(0x03, "Bass", 0));
    addEvent(s, 1, NewChannelEvent(0x90, 40, 100, 0));
    addEvent(s, 1, NewChannelEvent(0x90, 41, 100, 100));
    // Two messages on one tick, so that a move which reversed them would be noticed.
    PtrMidiEvent a = addSx(s, 0, 0, "F0 43 10 4C 02 01 00 01 F7");
    PtrMidiEvent b = addSx(s, 0, 0, "F0 43 10 4C 02 01 01 01 F7");
    addEvent(s, 0, NewMetaEvent(0x51, testutil::bytes({7, 0xA1, 0x20}), 50));
    PtrMidiEvent c = addSx(s, 0, 100, "F0 43 10 4C 02 01 02 01 F7");
    // Track 1 ends at tick 1920, so there is no event there before which this message could go.
    PtrMidiEvent atEnd = addSx(s, 0, 1920, "F0 43 10 4C 02 01 03 01 F7");
    PtrMidiEvent f7 = NewSysexEvent(hx("01 F7"), 10);
    // An event with status F7 is not an F0 message, and the move has to leave it in track 0.
    f7->Command = 0xF7;
    addEvent(s, 0, f7);
    Pass p;
    p.opt.SoundSetCode = 27;  // no group: only the move
    p.run(s);
    std::vector<PtrMidiEvent> t1;
    for (PtrMidiEvent e = s.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent) t1.push_back(e);
    // The port, the name, the note of tick 0, a, b, the note of tick 100, c and the end event make
    // eight.
    ASSERT_EQ(t1.size(), 8u);
    EXPECT_EQ(t1[3], a);  // after the port, name and note of tick 0, in their order
    EXPECT_EQ(t1[4], b);
    EXPECT_EQ(t1[6], c);  // after the note of tick 100
    EXPECT_EQ(s.MidiTrack[1].TrkEventCounter, 8);
    EXPECT_EQ(sysexOf(s, 0), (std::vector<Sx>{sxOf(0, atEnd)}));  // no place in track 1: stays
    // a and b were unlinked from in front of this event, so its predecessor is now the port event
    // at tick 0.
    EXPECT_EQ(f7->PrevEvent->Position, 0);
    // Left are the port, the F7 event, the tempo, the message at 1920 and the end event. The
    // counter has to drop by one for each moved message.
    EXPECT_EQ(s.MidiTrack[0].TrkEventCounter, 5);
    expectSound(s, p.b);
}

TEST(SysexPass, SongNameEvent)
{
    {
        Song s;
        makeSong(s, 2);
        Pass p;
        p.opt.InsertSongName = true;
        p.opt.SongFileName = "/home/u/My Songs/Song1.mid";
        p.run(s);
        ASSERT_NE(s.SongNameEvent, nullptr);
        // The name goes right behind the port event that makeSong puts at the head of the track.
        EXPECT_EQ(s.MidiTrack[0].TrkFirstEvent->NextEvent, s.SongNameEvent);
        EXPECT_TRUE(s.SongNameEvent->isMeta(3));
        EXPECT_EQ(s.SongNameEvent->Meta, "Song1");
        EXPECT_EQ(s.SongNameEvent->DLength, 5);
        EXPECT_EQ(s.SongNameEvent->Position, 0);
        // Port, name and end event.
        EXPECT_EQ(s.MidiTrack[0].TrkEventCounter, 3);
    }
    {
        Song s;
        makeSong(s, 2);
        PtrMidiEvent own = addEvent(s, 0, NewMetaEvent(0x03, "Title", 0));
        s.MidiFileName = "x/Other.mid";
        Pass p;
        p.opt.InsertSongName = true;
        p.run(s);
        // An existing track name is taken as it is. The file name is ignored and no second name
        // event is added, so the count stays at three.
        EXPECT_EQ(s.SongNameEvent, own);
        EXPECT_EQ(s.MidiTrack[0].TrkEventCounter, 3);
        p.opt.InsertSongName = false;
        p.run(s);
        // With the option off the pointer is reset, although the earlier run had set it and the
        // song has a name event.
        EXPECT_EQ(s.SongNameEvent, nullptr);
    }
}

TEST(SysexPass, ExtraTrackForASongWithoutSysex)
{
    for (bool german : {false, true}) {
        Song s;
        makeSong(s, 3);
        addEvent(s, 2, NewChannelEvent(0x91, 60, 100, 480));
        Pass p;
        // The extra track depends on its own option alone: it is made with AutoSysex off and even
        // when there is nothing to put into it.
        p.opt.AutoSysex = false;
        p.opt.SysexsOnExtraTrack = true;
        p.opt.GermanLanguage = german;
        p.opt.MainOutputDelay = 25;
        p.run(s);
        // Three tracks become four, so the new one has index 3, and the counter must agree with
        // the size of the vector.
        ASSERT_EQ(s.NumberOfSourceTracks, 4);
        ASSERT_EQ(s.MidiTrack.size(), 4u);
        EXPECT_EQ(s.SysexTrack, 3);
        const TMyTrack& x = s.MidiTrack[3];
        const QString name = german ? "Sysex-Spur" : "Sysex track";
        EXPECT_EQ(x.TrkName, name);
        // The delay is taken over from MainOutputDelay.
        EXPECT_EQ(x.TrkDelay, 25);
        EXPECT_EQ(x.TrkMidiIndex, -1);
        EXPECT_EQ(x.TrkPatchNumber, -1);
        // An empty extra track still consists of a port event, a name and an end event.
        EXPECT_EQ(x.TrkEventCounter, 3);
        EXPECT_EQ(x.TrkPlayEvent, x.TrkFirstEvent);
        EXPECT_TRUE(x.TrkFirstEvent->isMeta(0x21));
        EXPECT_EQ(hexOf(x.TrkFirstEvent->Meta), "00");
        EXPECT_TRUE(x.TrkFirstEvent->NextEvent->isMeta(3));
        EXPECT_EQ(x.TrkFirstEvent->NextEvent->Meta, name.toLatin1());
        // DLength follows the chosen language: "Sysex-Spur" has 10 characters and "Sysex track"
        // has 11.
        EXPECT_EQ(x.TrkFirstEvent->NextEvent->DLength, german ? 10 : 11);
        EXPECT_TRUE(x.TrkLastEvent->isMeta(0x2F));
        // The end lies on the same tick as that of the other tracks, not directly behind the name.
        EXPECT_EQ(x.TrkLastEvent->Position, 1920);
        expectSound(s, p.b);
    }
}

TEST(SysexPass, ExtraTrackTakesEveryMessageAndItsBindings)
{
    Song s;
    makeSong(s, 6);
    for (int t = 1; t < 6; ++t) addEvent(s, t, NewChannelEvent(uint8_t(0x90 + t), 60, 100, 480));
    PtrMidiEvent two = addSx(s, 2, 300, "F0 7D 01 00 F7");
    PtrMidiEvent five = addSx(s, 5, 300, "F0 7D 01 01 F7");
    PtrMidiEvent atEnd = addSx(s, 4, 1920, "F0 7D 01 02 F7");
    // Lies past tick 1920, where the extra track ends, so it cannot be taken over.
    PtrMidiEvent late = addSx(s, 4, 1925, "F0 7D 01 03 F7");
    // Track 4 needs a later end, or the message at 1925 would stand behind its own end event in
    // time.
    s.MidiTrack[4].TrkLastEvent->Position = 1930;
    PtrMidiEvent ignored = addSx(s, 3, 300, "F0 7D 01 04 F7");
    // Set after the message was added: a track marked as ignored keeps its messages.
    s.MidiTrack[3].TrkIgnore = true;
    Pass p;
    p.opt.SoundSetCode = 1;  // GS: reset, rhythm block, delays, insertion effect
    p.opt.SysexsOnExtraTrack = true;
    p.run(s);
    ASSERT_EQ(s.NumberOfSourceTracks, 7);
    const int x = 6;
    EXPECT_EQ(s.SysexTrack, x);
    // The extra track gets copies. The originals remain in their tracks with DLength 0, so nothing
    // is sent twice.
    for (PtrMidiEvent e : {two, five, atEnd}) EXPECT_EQ(e->DLength, 0);
    // Four bytes after F0, which means both messages are still active where they were.
    EXPECT_EQ(late->DLength, 4);
    EXPECT_EQ(ignored->DLength, 4);
    const std::vector<Sx> extra = sysexOf(s, x);
    // The reset, 16 rhythm messages, 2 delay messages, 20 for the insertion effect and the 3 taken
    // from the tracks: 42.
    EXPECT_EQ(extra.size(), 1u + 16 + 2 + 20 + 3);
    // Messages of one tick keep the order of their tracks; the one at the end
    // goes before the end event.
    std::vector<Sx> at300;
    for (const Sx& e : extra)
        if (e.tick == 300) at300.push_back(e);
    EXPECT_EQ(at300, (std::vector<Sx>{{x, 300, "F0 7D 01 00 F7", true}, {x, 300, "F0 7D 01 01 F7", true}}));
    // Track 4's message had tick 1920 in common with the end event and must still come before it,
    // as nothing may follow the end of a track.
    EXPECT_EQ(sxOf(x, s.MidiTrack[size_t(x)].TrkLastEvent->PrevEvent), (Sx{x, 1920, "F0 7D 01 02 F7", true}));
    // Every binding names an event of the extra track.
    std::unordered_set<PtrMidiEvent> inExtra;
    for (PtrMidiEvent e = s.MidiTrack[size_t(x)].TrkFirstEvent; e; e = e->NextEvent) inExtra.insert(e);
    int bound = 0;
    p.b.forEachEventPointer([&](PtrMidiEvent& e) {
        if (!e) return;
        ++bound;
        // A binding left on an original would make a slider change the switched-off event and
        // leave the copy untouched.
        EXPECT_TRUE(inExtra.count(e));
    });
    // 38 of the 42 messages are bound here; the reset and the three messages with 7D are not among
    // them.
    EXPECT_EQ(bound, 16 + 2 + 20);
    // The stored track numbers have to move along with the pointers.
    EXPECT_EQ(p.b.RolandInsFxOnTrack, x);
    EXPECT_EQ(p.b.RolandDelaySysexTrack, x);
    expectSound(s, p.b);
}

TEST(SysexPass, ExtraTrackReplacesALastTrackLeftEmpty)
{
    Song s;
    makeSong(s, 4);
    addEvent(s, 1, NewChannelEvent(0x90, 60, 100, 480));
    addEvent(s, 2, NewChannelEvent(0x91, 60, 100, 480));
    // This track holds a name and messages but no notes, so nothing worth keeping remains once the
    // messages are copied.
    addEvent(s, 3, NewMetaEvent(0x03, "SysEx", 0));
    s.SysexFoundOnTrack = 3;
    addSx(s, 3, 0, "F0 43 10 4C 00 00 7E 00 F7");
    addSx(s, 3, 10, "F0 43 10 4C 02 01 00 01 F7");
    Pass p;
    p.opt.SoundSetCode = 5;  // XG: the reset is found in track 3
    p.opt.SysexsOnExtraTrack = true;
    p.opt.InsertSongName = true;
    p.opt.SongFileName = "a.mid";
    p.run(s);
    // The emptied track is dropped and the extra one takes its index, which is why the count stays
    // at four instead of rising to five.
    EXPECT_EQ(s.NumberOfSourceTracks, 4);
    ASSERT_EQ(s.MidiTrack.size(), 4u);
    EXPECT_EQ(s.SysexTrack, 3);
    EXPECT_EQ(s.MidiTrack[3].TrkName, "Sysex track");
    EXPECT_EQ(sysexOf(s, 3), (std::vector<Sx>{{3, 0, "F0 43 10 4C 00 00 7E 00 F7", true}, {3, 10, "F0 43 10 4C 02 01 00 01 F7", true}}));
    // Port, name, then the copy of the reset. The original went away with the old track 3, so a
    // pointer still naming it would dangle.
    EXPECT_EQ(s.XGResetEvent, s.MidiTrack[3].TrkFirstEvent->NextEvent->NextEvent);  // followed its copy
    expectSound(s, p.b);
}

TEST(SysexPass, ConductorTrackIsNeverReplaced)
{
    Song s;
    // Track 0 is also the last track here and holds nothing but a message, which would otherwise
    // qualify it for replacement.
    makeSong(s, 1);
    addSx(s, 0, 0, "F0 7E 7F 09 01 F7");
    Pass p;
    p.opt.SysexsOnExtraTrack = true;
    p.opt.InsertSongName = true;
    p.opt.SongFileName = "Tune.mid";
    p.run(s);
    // Track 0 stays, with the song name in it, and the extra track is added behind it.
    EXPECT_EQ(s.NumberOfSourceTracks, 2);
    ASSERT_NE(s.SongNameEvent, nullptr);
    EXPECT_EQ(s.SongNameEvent->Meta, "Tune");
    EXPECT_EQ(sysexOf(s, 1), (std::vector<Sx>{{1, 0, "F0 7E 7F 09 01 F7", true}}));
    expectSound(s, p.b);
}

TEST(SysexPass, BindingsNeverOutliveTheirSong)
{
    // Declared outside the block on purpose: after the block the bindings still point at events of
    // a song that no longer exists.
    SysexBindings b;
    {
        Song s;
        emptySong(s);
        SysexPassOptions opt;
        opt.SoundSetCode = 4;
        CheckSysexs(s, opt, b);
        EXPECT_TRUE(b.RolandInsertFxMenuVisible);
        EXPECT_NE(b.RolandDrumSysexArray[0], nullptr);
    }
    Song next;
    emptySong(next);
    SysexPassOptions gm;
    // Even the path that skips the message handling has to reset the bindings before it does
    // anything else with them.
    gm.AutoSysex = false;
    CheckSysexs(next, gm, b);
    // Compares the pointers without following them, since a leftover would point at a destroyed
    // event.
    b.forEachEventPointer([](PtrMidiEvent& e) { EXPECT_EQ(e, nullptr); });
    EXPECT_FALSE(b.RolandInsertFxMenuVisible);
    EXPECT_TRUE(b.HideRolandScInsertWindow);

    // A new song does not inherit the track of the last file's messages.
    Song fresh;
    emptySong(fresh);
    // Far beyond the three tracks of this song, as if left behind by a larger file.
    fresh.SysexFoundOnTrack = 40;
    fresh.MidiFileFormat = 1;
    SysexPassOptions xg;
    xg.SoundSetCode = 19;
    CheckSysexsForNewSong(fresh, xg, b);
    // CheckSysexsForNewSong puts it back to -1, and the one message of the model then lands in
    // track 1.
    EXPECT_EQ(fresh.SysexFoundOnTrack, -1);
    EXPECT_EQ(sysexOf(fresh, 1).size(), 1u);
}

TEST(SysexPass, InsertionEffectTrackFollowsItsMessagesIntoTrack1)
{
    Song s;
    emptySong(s);  // no track of channel 10: the placeholders are made in track 0
    Pass p;
    p.opt.SoundSetCode = 83;
    p.run(s);
    EXPECT_TRUE(p.b.RolandInsertFxMenuVisible);
    EXPECT_TRUE(sysexOf(s, 0).empty());
    // The number was 0 when the placeholders were made. The move of track 0's messages has to
    // update it, or the binding would name a track that no longer holds the event.
    EXPECT_EQ(p.b.RolandInsFxOnTrack, 1);
    EXPECT_EQ(sxOf(1, p.b.RolandInsFxOnSysex), (Sx{1, 960, "F0 41 10 42 12 40 41 22 01 5C F7", false}));
    expectSound(s, p.b);
}

// A song that holds both GS delay messages: every model whose pass binds the
// delay sliders binds each message to its own slider, in either order in the
// song, and places no second message for the other slider. The messages
// carry the device byte of the model's keyboard (the MP11's is 00).
TEST(SysexPass, BothDelayMessagesAreBoundEachToItsSlider)
{
    // Counts the codes that enable a slider, once per code and not once per order.
    int binding = 0;
    for (int code = 0; code <= 105; ++code) {
        for (const bool feedbackFirst : {false, true}) {
            SCOPED_TRACE("code " + std::to_string(code) + (feedbackFirst ? ", feedback first" : ""));
            // Ends in the middle of a byte: the "2" or "9" appended below completes it to 52 for
            // the time or 59 for the feedback. Both messages can so be counted by one common
            // prefix.
            const std::string head = code == 67 ? "F0 41 00 42 12 40 01 5" : "F0 41 10 42 12 40 01 5";
            Song s;
            makeSong(s, 3);
            s.SysexFoundOnTrack = 2;
            addEvent(s, 2, NewChannelEvent(0x90, 60, 100, 480));
            // The two ticks 5 and 6 are exchanged between the runs, so a search that takes the
            // first delay message for either slider fails in one of them.
            PtrMidiEvent feedback = addSx(s, 2, feedbackFirst ? 5 : 6, (head + "9 66 00 F7").c_str());  // feedback 102
            PtrMidiEvent time = addSx(s, 2, feedbackFirst ? 6 : 5, (head + "2 60 0D F7").c_str());      // time 96
            Pass p;
            p.opt.SoundSetCode = code;
            p.run(s);
            // Skips a model only if both sliders are off. A model that enabled just one goes on
            // and fails the checks below.
            if (!p.b.DelayTimeSlider.Enabled && !p.b.DelayFeedbackSlider.Enabled) continue;
            binding += feedbackFirst ? 0 : 1;
            EXPECT_EQ(p.b.RolandDelayTimeSysexEvent, time);
            EXPECT_EQ(p.b.RolandDelayFeedbackSysexEvent, feedback);
            EXPECT_EQ(p.b.DelayTimeSlider.Tag, 0x60);
            EXPECT_EQ(p.b.DelayFeedbackSlider.Value, 102);
            // The value byte 66 is 102, and 102 - 64 = 38 is what the label shows.
            EXPECT_EQ(p.b.DelayFeedbackSlider.Label, "38");
            int delayMessages = 0;
            for (const Sx& x : allSysex(s))
                if (x.wire.rfind(head, 0) == 0) ++delayMessages;
            // A placeholder added for a slider that already has its message would make this three.
            EXPECT_EQ(delayMessages, 2);
            EXPECT_EQ(time->DLength, 10);
            EXPECT_EQ(feedback->DLength, 10);
        }
    }
    // The GS sound sets and the MP11 among them.
    EXPECT_GE(binding, 3);
}
