/*
 * Checks label and caption texts, the recent-files list and the drum editors' choices with plain
 * strings, numbers and a hand-built Song, so no MIDI bytes are decoded here. The tests share no
 * state. Within RecentFiles and the track and strip part of DrumEditorChoices, however, each step
 * builds on the list, Song or options left by the one before, so those lines can't be reordered.
 * The caption tests walk tables of independent rows instead.
 */
#include "core/LoadFinishing.h"
#include "core/ReaderTestUtil.h"
#include "core/SoundSets.h"

using namespace vlx;
using namespace testutil;

TEST(LoadFinishing, FileNameLabel)
{
    const QString shortName = "/home/anna/Songs/Polka.mid";
    EXPECT_EQ(FileNameLabelText(shortName), shortName);
    // 89 characters: the first segment goes
    QString p89 = "/a/" + QString(80, 'x') + "/z.mid";
    // 3 + 80 + 6 characters; the assert keeps the sample at this length, since the shortening
    // depends on it.
    ASSERT_EQ(p89.size(), 89);
    // mid(1) takes off only the leading slash, so "a/" stays and the label is 4 + 88 = 92
    // characters long.
    EXPECT_EQ(FileNameLabelText(p89), ".../" + p89.mid(1));
    // more than 91 characters without a separator after the first: cut to 88
    QString flat = "/" + QString(100, 'y');
    // The 101 characters become 4 + 88 + 4 = 96, with dots at both ends.
    EXPECT_EQ(FileNameLabelText(flat), ".../" + QString(88, 'y') + " ...");
}

// A comma alone does not cause a cut: the 41-character message keeps its comma and key, while the
// 115-character one loses everything from the comma on.
TEST(LoadFinishing, RangeMessageCaptionCutsLongFindingsAtTheirFirstComma)
{
    const QString head = QStringLiteral("Track 3: note-on without note-off");
    const QString tail = QString(80, QLatin1Char('x'));
    const struct {
        QString message, caption;
    } cases[] = {
        {head + QStringLiteral(", ") + tail, head},                       // 115 characters with a comma
        {head + QStringLiteral(" ") + tail, head + QStringLiteral(" ") + tail},  // long, no comma
        {head + QStringLiteral(", key 60"), head + QStringLiteral(", key 60")},  // short
        {QString(), QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(RangeMessageCaption(c.message), c.caption) << c.message.toStdString();
}

TEST(LoadFinishing, RecentFiles)
{
    QStringList list;
    AddRecentFile(list, "/songs/A.mid");
    AddRecentFile(list, "/songs/B.mid");
    EXPECT_EQ(JoinRecentFiles(list), "/songs/B.mid\t/songs/A.mid");
    // Adding a path already in the list moves it to the front instead of listing it twice.
    AddRecentFile(list, "/songs/A.mid");
    EXPECT_EQ(list, (QStringList{"/songs/A.mid", "/songs/B.mid"}));
    AddRecentFile(list, "/songs/a.mid");  // another file on Linux
    EXPECT_EQ(list.size(), 3);
    // Ten new paths on top of three push out the three old ones and /s/0.mid too, which leaves 9
    // down to 1.
    for (int i = 0; i < 10; ++i) AddRecentFile(list, QString("/s/%1.mid").arg(i));
    EXPECT_EQ(list.size(), 9);
    EXPECT_EQ(list.first(), "/s/9.mid");
    EXPECT_EQ(JoinRecentFiles(list).count('\t'), 8);
    EXPECT_EQ(SplitRecentFiles(JoinRecentFiles(list)), list);
    // Splitting drops the empty entry between the two tabs and the repeated "a".
    EXPECT_EQ(SplitRecentFiles("a\t\ta\tb"), (QStringList{"a", "b"}));
}

TEST(LoadFinishing, DrumEditorChoices)
{
    // The height stays at 558 for 20 and 25; one less than 20 takes off 25, giving 533.
    EXPECT_EQ(DrumEditorClientHeight(25), 558);
    EXPECT_EQ(DrumEditorClientHeight(20), 558);
    EXPECT_EQ(DrumEditorClientHeight(19), 533);
    EXPECT_FALSE(HasDrumNrpn(0));
    EXPECT_TRUE(HasDrumNrpn(87));
    EXPECT_TRUE(HasDrumLevel(62));
    EXPECT_FALSE(HasDrumLowPass(0));
    EXPECT_FALSE(HasDrumReverb(73));

    // With no kit name and channel -1 the caption ends after the editor's name; otherwise the
    // channel is an index from 0, so 5 reads as 6.
    EXPECT_EQ(DrumEditorCaption(1, false, false, "", "", -1), "show 1. Drum Editor");
    EXPECT_EQ(DrumEditorCaption(2, true, false, "", "Power", 5), "zeige 2. Drum Editor - \"Power\" auf Midikanal 6");
    EXPECT_EQ(DrumEditorCaption(1, false, true, "Yamaha Genos", "Std", 9),
              "show 1. Drum Editor - (Yamaha Genos) \"Std\" on midi channel 10");

    // busiest channel-10 track wins, ties to the lower index
    Song s;
    s.MidiFileFormat = 1;
    s.NumberOfSourceTracks = 3;
    s.MidiTrack.resize(3);
    s.MidiTrack[1].TrkMidiIndex = 9;
    s.MidiTrack[1].TrkEventCounter = 300;
    s.MidiTrack[2].TrkMidiIndex = 9;
    s.MidiTrack[2].TrkEventCounter = 500;
    EXPECT_EQ(ChooseDrumTrack(s, 9), 2);
    s.MidiTrack[2].TrkEventCounter = 300;
    EXPECT_EQ(ChooseDrumTrack(s, 9), 1);
    // Tracks 1 and 2 both sit on index 9, so neither matches 4; the answer is still a usable track
    // index.
    EXPECT_EQ(ChooseDrumTrack(s, 4), 1);

    // Tyros 4 with a third drum setup on strip 5 routed to the main output
    s.MidiData[2].DrumPart = 1;
    s.MidiData[5].DrumPart = 3;
    DrumStripChoice c;
    c.MainCode = 62;
    // Strip 5 is preferred to the lower strip 2 here; the third editor then gets 2, the drum strip
    // not yet taken.
    EXPECT_EQ(ChooseSecondDrumStrip(s, c), 5);
    EXPECT_EQ(ChooseThirdDrumStrip(s, 5), 2);
    c.YamahaDSPsEnabled = false;
    EXPECT_EQ(ChooseSecondDrumStrip(s, c), 2);
    // The DSP switch goes back on below, so that the changed route alone accounts for strip 2
    // being chosen.
    c.RouteIndex[5] = 1;
    c.YamahaDSPsEnabled = true;
    EXPECT_EQ(ChooseSecondDrumStrip(s, c), 2);
}

// The drum editors' entries after a kit is chosen: each of the three
// editors, in both languages, with the output's model in parentheses only
// when several outputs play; a kit asked for without quotation marks keeps
// them in the entry with the model.
TEST(LoadFinishing, DrumEditorCaptionsOfTheThreeEditors)
{
    struct Case {
        int editor;
        bool german;
        bool withModel;
        const char* want;
        // Rows that leave out the last value get true; false drops the quotation marks only in the
        // rows without a model.
        bool quoted = true;
    };
    const Case cases[] = {
        {1, true, false, "zeige 1. Drum Editor - \"Power Kit\" auf Midikanal 10"},
        {2, false, false, "show 2. Drum Editor - \"Power Kit\" on midi channel 10"},
        {3, true, false, "zeige 3. Drum Editor - \"Power Kit\" auf Midikanal 10"},
        {3, false, false, "show 3. Drum Editor - \"Power Kit\" on midi channel 10"},
        {1, false, true, "show 1. Drum Editor - (Yamaha Tyros 5) \"Power Kit\" on midi channel 10"},
        {2, true, true, "zeige 2. Drum Editor - (Yamaha Tyros 5) \"Power Kit\" auf Midikanal 10"},
        {3, false, true, "show 3. Drum Editor - (Yamaha Tyros 5) \"Power Kit\" on midi channel 10"},
        {3, true, true, "zeige 3. Drum Editor - (Yamaha Tyros 5) \"Power Kit\" auf Midikanal 10"},
        {3, true, false, "zeige 3. Drum Editor - Power Kit auf Midikanal 10", false},
        {3, false, false, "show 3. Drum Editor - Power Kit on midi channel 10", false},
        {3, false, true, "show 3. Drum Editor - (Yamaha Tyros 5) \"Power Kit\" on midi channel 10", false},
        {3, true, true, "zeige 3. Drum Editor - (Yamaha Tyros 5) \"Power Kit\" auf Midikanal 10", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrumEditorCaption(c.editor, c.german, c.withModel, "Yamaha Tyros 5", "Power Kit", 9, c.quoted),
                  QString::fromUtf8(c.want));
    // Another channel counts from one.
    EXPECT_EQ(DrumEditorCaption(3, false, false, "", "Std", 0), "show 3. Drum Editor - \"Std\" on midi channel 1");
}
