// The channel lists of the track and transpose dialogs: which strips each
// offers, how the entries read, what is chosen, and how an entry leads back
// to its strip (also after two strips exchanged their channels).
#include "tools/ToolLists.h"

#include <gtest/gtest.h>

using namespace vlx;

namespace {

struct StripSetup {
    std::vector<int> active;
    std::vector<int> drumParts;
};

Song songWith(const StripSetup& s)
{
    Song song;
    for (int i = 0; i < 16; ++i) song.MidiData[size_t(i)].MidiChannel = int8_t(i);
    for (int i : s.active) song.MidiData[size_t(i)].Active = true;
    for (int i : s.drumParts) song.MidiData[size_t(i)].DrumPart = 1;
    return song;
}

QString sound(int strip) { return QStringLiteral("Sound%1").arg(strip + 1); }

}  // namespace

TEST(ToolLists, TransposeListHasFifteenChannelsAndChoosesTheFirstWithNotes)
{
    struct Case {
        const char* name;
        StripSetup setup;
        bool german;
        int selected;
        QStringList someItems;  // index: text
    };
    const Case cases[] = {
        {"piano on 1", {{0, 9}, {}}, false, 0, {"01 - Sound1", "02 - no notes", "09 - no notes", "11 - no notes"}},
        {"first notes on 11", {{10, 9}, {}}, false, 9, {"01 - no notes", "11 - Sound11", "16 - no notes"}},
        {"only channel 10", {{9}, {}}, false, 0, {"01 - no notes"}},
        {"german", {{3}, {}}, true, 3, {"01 - keine Noten", "04 - Sound4"}},
    };
    for (const Case& c : cases) {
        const Song song = songWith(c.setup);
        const ToolChannelList l = TransposeChannelList(song, sound, c.german);
        ASSERT_EQ(l.Items.size(), 15) << c.name;
        EXPECT_EQ(l.Selected, c.selected) << c.name;
        for (const QString& item : c.someItems) EXPECT_TRUE(l.Items.contains(item)) << c.name << " " << item.toStdString();
        for (const QString& item : l.Items) EXPECT_FALSE(item.startsWith("10 ")) << c.name;
    }
    // Entry k stands for strip k up to 8, for strip k + 1 from 9 on.
    for (const auto& [entry, strip] : std::vector<std::pair<int, int>>{{0, 0}, {8, 8}, {9, 10}, {14, 15}})
        EXPECT_EQ(TransposeEntryStrip(entry), strip) << entry;
}

TEST(ToolLists, CopyTrackOffersMelodicStripsWithNotesAndFreeStrips)
{
    // Notes on 1, 3 and 10, a drum part on 5: sources 1 and 3, every other
    // strip but 10 and the drum part free.
    Song song = songWith({{0, 2, 9, 4}, {4}});
    CopyTrackLists l = BuildCopyTrackLists(song, sound);
    EXPECT_EQ(l.Sources.Items, QStringList({"-", "1 - Sound1", "3 - Sound3"}));
    EXPECT_EQ(l.Sources.Selected, 0);
    EXPECT_EQ(l.Dests.Items.first(), "-");
    EXPECT_FALSE(l.Dests.Items.contains("10"));
    EXPECT_FALSE(l.Dests.Items.contains("5"));
    EXPECT_EQ(l.Dests.Items.size(), 1 + 12);
    EXPECT_EQ(l.Dests.Selected, 0);
    EXPECT_TRUE(l.AnyFree);

    // Exactly one free strip: it is chosen.
    song = songWith({{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14}, {}});
    l = BuildCopyTrackLists(song, sound);
    EXPECT_EQ(l.Dests.Items, QStringList({"-", "16"}));
    EXPECT_EQ(l.Dests.Selected, 1);

    // None free.
    song = songWith({{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}, {}});
    l = BuildCopyTrackLists(song, sound);
    EXPECT_FALSE(l.AnyFree);
    EXPECT_EQ(l.Dests.Items, QStringList({"-"}));
}

TEST(ToolLists, DeleteAndMoveListsAndTheirChoice)
{
    // Channel 10 without a drum part is offered for deletion; a drum part is not.
    Song song = songWith({{0, 9, 12}, {12}});
    ToolChannelList del = DeleteTrackList(song, sound, 9);
    EXPECT_EQ(del.Items, QStringList({"1 - Sound1", "10 - Sound10"}));
    EXPECT_EQ(del.Selected, 1);
    EXPECT_EQ(DeleteTrackList(song, sound, 12).Selected, -1);  // the active strip is not listed

    song.MidiData[9].DrumPart = 1;
    EXPECT_EQ(DeleteTrackList(song, sound, 0).Items, QStringList({"1 - Sound1"}));

    // Move lists every strip with notes, drum parts too, each entry led by a blank.
    ToolChannelList move = MoveTrackList(song, sound, 12);
    EXPECT_EQ(move.Items, QStringList({" 1 - Sound1", " 10 - Sound10", " 13 - Sound13"}));
    EXPECT_EQ(move.Selected, 2);
    EXPECT_EQ(MoveTrackList(song, sound, 5).Selected, 0);
    EXPECT_EQ(MoveTrackList(songWith({}), sound, 0).Selected, -1);
}

TEST(ToolLists, AnEntryLeadsToTheStripWhoseLabelShowsItsNumber)
{
    Song song = songWith({{0, 2, 4}, {}});
    // Strips 2 and 4 exchanged their channels: the label "3" is strip 4's.
    song.MidiData[2].MidiChannel = 4;
    song.MidiData[4].MidiChannel = 2;
    const std::pair<const char*, int> cases[] = {
        {"1 - Sound1", 0}, {"3 - Sound5", 4}, {" 5 - a - b", 2}, {"16", 15},
        {"-", -1},         {"abc", -1},      {"17 - x", -1},    {"", -1},
    };
    for (const auto& [entry, strip] : cases) EXPECT_EQ(StripOfChannelEntry(song, entry), strip) << entry;
}
