// The File menu's audio export items: tag to format, the dialog's proposal
// and the ending a typed name gets.
#include "playback/export/ExportMenu.h"

#include <gtest/gtest.h>

using namespace vlx;

TEST(ExportMenu, TagsNameTheirFormats)
{
    // Each row counts only for its own format: wav is checked when mp3 is false and mp3Index when
    // it is true, the other number being filler. The MP3 tags don't run in index order: 6, 7 and 8
    // give 1, 2 and 3, while 4 and 5 keep their number.
    const struct {
        int tag;
        bool mp3;
        int wav, mp3Index;
    } cases[] = {{1, false, 1, 3}, {2, false, 2, 3}, {3, false, 3, 3}, {6, true, 1, 1},
                 {7, true, 1, 2},  {8, true, 1, 3},  {4, true, 1, 4},  {5, true, 1, 5}};
    for (const auto& k : cases) {
        const AudioExportMenuChoice c = AudioExportChoiceForTag(k.tag);
        EXPECT_EQ(c.Mp3, k.mp3) << k.tag;
        if (!k.mp3) EXPECT_EQ(c.WavFilterIdx, k.wav) << k.tag;
        if (k.mp3) EXPECT_EQ(c.Mp3BitrateIndex, k.mp3Index) << k.tag;
        EXPECT_EQ(c.DialogTitle, k.mp3 ? " MP3 exportieren" : " Audio exportieren zu WAV") << k.tag;
    }
}

TEST(ExportMenu, ProposalAndEnding)
{
    EXPECT_EQ(AudioExportProposal("/m/song.mid", false), "song.wav");
    // Only the last ending is replaced, and the folder is dropped.
    EXPECT_EQ(AudioExportProposal("/m/a.b.mid", true), "a.b.mp3");
    EXPECT_EQ(AudioExportProposal("", true), "");
    EXPECT_EQ(AudioExportFileName("/m/out", false), "/m/out.wav");
    // An ending that fits the format is accepted in either case and kept as typed.
    EXPECT_EQ(AudioExportFileName("/m/out.WAV", false), "/m/out.WAV");
    // Another format's ending counts as part of the name, so .mp3 is added after it.
    EXPECT_EQ(AudioExportFileName("/m/out.wav", true), "/m/out.wav.mp3");
}
