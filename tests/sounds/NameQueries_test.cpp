#include "SoundsTestUtil.h"
#include "sounds/SoundNameProvider.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vlx;
using soundtest::addChannel;

class NameQueries : public ::testing::Test {
protected:
    NameQueries() : names(soundtest::sourceData(), user.path() + "/")
    {
        names.OnSongChanged = [this] { ++changes; };
    }
    const GmOrderedSet& set(int code)
    {
        names.createSoundSet(code);
        return *names.gmOrderedSet(code);
    }
    TMidiChannelData& ch(int c) { return song.MidiData[size_t(c)]; }
    int msbEvent(int c) { return ch(c).CtrlArray[0].CtrlEvent->Value[1]; }
    int lsbEvent(int c) { return ch(c).CtrlArray[32].CtrlEvent->Value[1]; }

    QTemporaryDir user;
    SoundNameProvider names;
    Song song;
    int changes = 0;
};

TEST_F(NameQueries, GeneralMidiNamesAndKitFallback)
{
    set(0);
    addChannel(song, 0, 5, 3, 24);
    addChannel(song, 9, 0, -1, 25);
    addChannel(song, 1, -1, -1, 127);
    EXPECT_EQ(names.PatchName(0, song, 0), "Nylon-str.Gt");
    EXPECT_EQ(names.PatchName(0, song, 9), "TR-808");
    EXPECT_EQ(names.PatchName(0, song, 1), "Gun Shot");
    // codes without a set of their own and codes above 105 are General MIDI
    EXPECT_EQ(names.PatchName(106, song, 0), "Nylon-str.Gt");
    EXPECT_EQ(names.PatchName(255, song, 0), "Nylon-str.Gt");
    EXPECT_EQ(names.DrumsChangeName(0, -1, -1, 40), "Brush");
    EXPECT_EQ(names.DrumsChangeName(0, -1, -1, 41), "Standard");
    EXPECT_EQ(names.ProgramChangeName(0, 121, 3, 0), "Piano 1");
    EXPECT_EQ(changes, 0);

    // unknown kit: the first kit; with the converter the program becomes 0
    ch(9).Patch = 3;
    ch(9).PatchEvent->Value[0] = 3;
    EXPECT_EQ(names.PatchName(0, song, 9), "Standard");
    EXPECT_EQ(ch(9).Patch, 3);
    EXPECT_EQ(changes, 0);
    names.AutoProgChange = true;
    EXPECT_EQ(names.PatchName(0, song, 9), "Standard");
    EXPECT_EQ(ch(9).Patch, 0);
    EXPECT_EQ(ch(9).PatchEvent->Value[0], 0);
    EXPECT_EQ(changes, 1);
    // and the bank selects are switched off (the LSB of channel 1 has no event: untouched)
    EXPECT_EQ(names.PatchName(0, song, 0), "Nylon-str.Gt");
    EXPECT_EQ(ch(0).CtrlArray[0].CtrlEvent->DLength, 0);
    EXPECT_EQ(msbEvent(0), 0);
    EXPECT_EQ(ch(0).CtrlArray[32].CtrlEvent->DLength, 0);
    EXPECT_EQ(ch(0).CtrlArray[0].CtrlValue, 0);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(names.PatchName(0, song, 1), "Gun Shot");
    EXPECT_EQ(ch(1).CtrlArray[32].CtrlValue, 255);
    EXPECT_EQ(changes, 2);
}

TEST_F(NameQueries, StripWithoutProgramOrWithoutSet)
{
    addChannel(song, 0, 0, 0, 0);
    ch(2).Patch = -1;
    EXPECT_EQ(names.PatchName(19, song, 0), "???");  // XG set not created yet
    EXPECT_EQ(names.ProgramChangeName(19, 0, 0, 0), "");
    EXPECT_EQ(names.DrumsChangeName(19, 127, 0, 0), "");
    set(19);
    EXPECT_EQ(names.PatchName(19, song, 0), "GrandPno");
    EXPECT_EQ(names.PatchName(19, song, 2), "???");
    // Every family has its browser's lists now: the Motif ES names its GM bank too.
    EXPECT_TRUE(names.createSoundSet(26));
    EXPECT_EQ(names.PatchName(26, song, 0), "GM GrandPno");
}

TEST_F(NameQueries, Gm2VariationsAndConverter)
{
    set(16);
    addChannel(song, 0, 0, 2, 0);
    addChannel(song, 3, 121, 1, 4);
    addChannel(song, 5, 120, 0, 40);
    addChannel(song, 9, 0, 0, 33);
    EXPECT_EQ(names.PatchName(16, song, 0), "Acoustic Grand Piano (dark)");  // MSB 0: by LSB
    EXPECT_EQ(names.PatchName(16, song, 3), "Detuned Electric Piano 1");
    EXPECT_EQ(names.PatchName(16, song, 5), "Brush");  // MSB 120 on any channel is a kit
    EXPECT_EQ(names.PatchName(16, song, 9), "Unknown Drumkit");
    EXPECT_EQ(names.ProgramChangeName(16, 121, 3, 4), "60's Electric Piano");
    EXPECT_EQ(names.ProgramChangeName(16, 121, 9, 4), "Unknown sound");
    EXPECT_EQ(names.DrumsChangeName(16, 120, 0, 56), "Sound FX");
    EXPECT_EQ(changes, 0);

    names.AutoProgChange = true;
    names.GermanLanguage = true;
    EXPECT_EQ(names.PatchName(16, song, 0), "Acoustic Grand Piano");
    EXPECT_EQ(msbEvent(0), 121);
    EXPECT_EQ(lsbEvent(0), 0);
    EXPECT_EQ(ch(0).CtrlArray[0].CtrlValue, 121);
    EXPECT_EQ(names.PatchName(16, song, 9), "Standard");
    EXPECT_EQ(ch(9).Patch, 0);
    EXPECT_EQ(msbEvent(9), 120);
    const int after = changes;
    EXPECT_EQ(after, 2);
    // asking again gives the same names and changes nothing more
    EXPECT_EQ(names.PatchName(16, song, 0), "Acoustic Grand Piano");
    EXPECT_EQ(names.PatchName(16, song, 9), "Standard");
    EXPECT_EQ(changes, after);
    EXPECT_EQ(names.ProgramChangeName(16, 121, 9, 4), "Electric Piano 1");
}

TEST_F(NameQueries, GemKitsAndSounds)
{
    const GmOrderedSet& gem = set(13);
    addChannel(song, 9, 3, 5, 7);
    addChannel(song, 0, 4, 9, 0);
    names.GermanLanguage = true;
    EXPECT_EQ(names.PatchName(13, song, 9), "Unbek. Drumkit");
    EXPECT_EQ(names.DrumsChangeName(13, 3, 0, 7), "Unbek. Drumset");
    EXPECT_EQ(names.DrumsChangeName(13, 0, 0, 112), "Unbek. Drumset");
    EXPECT_EQ(names.DrumsChangeName(13, 1, 0, 112), "DK_Stand.1");
    const TPatch* v = nullptr;
    for (const TPatch& e : gem.Map[0])
        if (e.CC00 == 4) v = &e;
    ASSERT_TRUE(v);
    EXPECT_EQ(names.PatchName(13, song, 0), v->Name);  // LSB plays no part
    EXPECT_EQ(changes, 0);
    names.AutoProgChange = true;
    EXPECT_EQ(names.PatchName(13, song, 9), "DK_STN_GM2");
    EXPECT_EQ(msbEvent(9), 15);
    EXPECT_EQ(ch(9).Patch, 88);
    EXPECT_EQ(ch(9).PatchEvent->Value[0], 88);
    EXPECT_EQ(ch(9).CtrlArray[32].CtrlEvent->DLength, 0);  // LSB switched off
    EXPECT_EQ(names.PatchName(13, song, 9), "DK_STN_GM2");   // now a listed kit
    EXPECT_EQ(set(28).DrumsChangeName(3, 0, 7, {false, false}), "Unknown Drumkit");
}

TEST_F(NameQueries, GmxLastVariationWithNonZeroLsb)
{
    // a user list with two variations of the same bank for program 0
    QString list = "Cap0\t11 First\t11 Second\t12 Other\r\n";
    for (int p = 1; p < 128; ++p) list += QString("Cap%1\r\n").arg(p);
    list += "Std\t1 Standard 2\t1 Standard 2b\r\n";
    soundtest::writeFile(user.path() + "/GEM_GMX.txt", list.toLatin1());
    set(35);
    EXPECT_EQ(names.ProgramChangeName(35, 11, 0, 0), "First");
    EXPECT_EQ(names.ProgramChangeName(35, 11, 5, 0), "Second");
    EXPECT_EQ(names.ProgramChangeName(35, 13, 5, 0), "Cap0");   // never an unknown text
    EXPECT_EQ(names.DrumsChangeName(35, 0, 0, 1), "Standard 2");
    EXPECT_EQ(names.DrumsChangeName(35, 0, 1, 1), "Standard 2b");
    EXPECT_EQ(names.DrumsChangeName(35, 0, 1, 9), "Std");
    EXPECT_EQ(names.DrumsChangeName(35, 5, 0, 9), "Std");
}

TEST_F(NameQueries, KetronSoltonSoliDiscoverKits)
{
    const GmOrderedSet& x1 = set(11);
    addChannel(song, 9, 3, 2, 123);
    EXPECT_EQ(names.PatchName(11, song, 9), x1.Map[kDrumRow].back().Name);  // kit by program alone
    EXPECT_EQ(names.PatchName(11, song, 9), names.DrumsChangeName(11, 99, 99, 123));
    EXPECT_EQ(changes, 0);
    names.AutoProgChange = true;
    names.PatchName(11, song, 9);
    EXPECT_EQ(ch(9).CtrlArray[0].CtrlValue, 0);
    EXPECT_EQ(ch(9).CtrlArray[0].CtrlEvent->DLength, 0);
    EXPECT_EQ(ch(9).CtrlArray[32].CtrlEvent->DLength, 0);
    EXPECT_EQ(changes, 1);

    // Solton SG-X: without the converter the drum channel's bank select stays
    Song sgx;
    addChannel(sgx, 9, 3, 2, 64);
    set(12);
    names.AutoProgChange = false;
    names.PatchName(12, sgx, 9);
    EXPECT_EQ(sgx.MidiData[9].CtrlArray[0].CtrlEvent->DLength, 3);
    EXPECT_EQ(sgx.MidiData[9].CtrlArray[0].CtrlValue, 3);
    names.AutoProgChange = true;
    names.PatchName(12, sgx, 9);
    EXPECT_EQ(sgx.MidiData[9].CtrlArray[0].CtrlEvent->DLength, 0);
    EXPECT_EQ(sgx.MidiData[9].CtrlArray[0].CtrlEvent->Value[1], 3);  // value kept
    EXPECT_EQ(sgx.MidiData[9].CtrlArray[0].CtrlValue, 0);

    // Soli: only MSB 0 and 20..24 are looked up
    const GmOrderedSet& soli = set(21);
    names.AutoProgChange = false;
    const TPatch& var = soli.Map[0][1];
    EXPECT_EQ(names.ProgramChangeName(21, int8_t(var.CC00), 0, 0), var.Name);
    EXPECT_EQ(names.ProgramChangeName(21, 25, 0, 0), "Unknown sound");

    // DisCover 5: a kit is told by the drum part, not by channel 10
    set(38);
    Song dc;
    addChannel(dc, 9, 0, 4, 0);
    addChannel(dc, 2, 0, 4, 0);
    dc.MidiData[2].DrumPart = 1;
    EXPECT_EQ(names.PatchName(38, dc, 9), set(38).Map[0][0].Name);
    EXPECT_EQ(names.PatchName(38, dc, 2), set(38).Map[kDrumRow][0].Name);
}

TEST_F(NameQueries, KorgBanks)
{
    const GmOrderedSet& pa1x = set(14);
    addChannel(song, 0, 121, 65, 3);
    addChannel(song, 9, 120, 68, 5);
    addChannel(song, 1, 121, 50, 0);
    EXPECT_EQ(names.PatchName(14, song, 0), pa1x.MapUser[131][0].Name);
    EXPECT_EQ(names.PatchName(14, song, 9), pa1x.MapEXB1[256][5].Name);
    EXPECT_EQ(names.PatchName(14, song, 1), "Unknown sound");
    EXPECT_EQ(names.ProgramChangeName(14, -1, 71, 2), "B Program 2");
    EXPECT_EQ(names.DrumsChangeName(14, -1, 64, 70), "User Drumkit 1");  // Pa1X: first kit of the bank
    set(36);
    EXPECT_EQ(names.DrumsChangeName(36, -1, 64, 70), "Unknown drumkit");
    EXPECT_EQ(names.DrumsChangeName(36, -1, 64, 2), "User Drumkit 3");

    // with the converter a switched-off bank MSB is switched on again with 121
    ch(1).CtrlArray[0].CtrlEvent->DLength = 0;
    names.AutoProgChange = true;
    EXPECT_EQ(names.PatchName(14, song, 1), pa1x.Map[0][0].Name);
    EXPECT_EQ(ch(1).CtrlArray[0].CtrlEvent->DLength, 3);
    EXPECT_EQ(msbEvent(1), 121);
    EXPECT_EQ(lsbEvent(1), 0);
    EXPECT_EQ(ch(1).CtrlArray[32].CtrlEvent->DLength, 3);
}

TEST_F(NameQueries, DoX1KitPrograms)
{
    const GmOrderedSet& dox = set(37);
    addChannel(song, 9, -1, -1, 20);
    QString kit16;
    for (const TPatch& k : dox.Map[kDrumRow])
        if (k.CC32 == 16) kit16 = k.Name;
    ASSERT_FALSE(kit16.isEmpty());
    // without the converter the record is left alone
    EXPECT_EQ(names.PatchName(37, song, 9), kit16);
    EXPECT_EQ(ch(9).Patch, 20);
    names.AutoProgChange = true;
    EXPECT_EQ(names.PatchName(37, song, 9), kit16);
    EXPECT_EQ(ch(9).Patch, 16);
    EXPECT_EQ(ch(9).PatchEvent->Value[0], 20);  // the program change event stays
    EXPECT_EQ(changes, 1);

    names.AutoProgChange = false;
    names.GermanLanguage = true;
    ch(9).Patch = 6;
    EXPECT_EQ(names.PatchName(37, song, 9), "Unb.MSB=-1,LSB=-1,PC=6");
    names.GermanLanguage = false;
    EXPECT_EQ(names.PatchName(37, song, 9), "Unk.MSB=-1,LSB=-1,PC=6");
    EXPECT_EQ(names.DrumsChangeName(37, 120, 0, 20), "Unknown drumkit");  // no replacement here
}

TEST_F(NameQueries, G70CardVoicesAndKits)
{
    const GmOrderedSet& g70 = set(22);
    addChannel(song, 9, 0, 25, 2);
    addChannel(song, 0, 0, 25, 75);
    const TVariations& kits = g70.Map[kDrumRow];
    EXPECT_EQ(names.PatchName(22, song, 9), kits[kits.size() - 4].Name);
    EXPECT_EQ(names.PatchName(22, song, 0), g70.LB_SRG01[75]);
    EXPECT_EQ(names.ProgramChangeName(22, 0, 25, 75), g70.LB_SRG01[75]);
    EXPECT_EQ(names.ProgramChangeName(22, 0, 25, 100), g70.LB_SRG01[0]);
    EXPECT_EQ(names.DrumsChangeName(22, 0, 25, 6), "Unknown drumset");
    EXPECT_EQ(names.ProgramChangeName(22, 99, 4, 0), "Unknown GM2-sound");
    // card kit 7 does not exist: the converter picks program 0, and the strip
    // is named as card kit 0 at once, as it is on every later call
    ch(9).Patch = 7;
    ch(9).PatchEvent->Value[0] = 7;
    names.AutoProgChange = true;
    EXPECT_EQ(names.PatchName(22, song, 9), kits[kits.size() - 6].Name);
    EXPECT_EQ(names.PatchName(22, song, 9), kits[kits.size() - 6].Name);
    ch(0).Patch = 90;
    EXPECT_EQ(names.PatchName(22, song, 0), g70.LB_SRG01[0]);
    EXPECT_EQ(msbEvent(0), 93);
}

TEST_F(NameQueries, YamahaPrefixBanks)
{
    const GmOrderedSet& xg = set(19);
    addChannel(song, 9, -1, -1, 0);
    addChannel(song, 0, 127, 0, 1);
    addChannel(song, 1, 0, 18, 0);
    addChannel(song, 2, 0, 99, 0);
    // XG: channel 10 without bank select is melodic (and a missing bank matches
    // no entry); MSB 127 on any channel a kit
    EXPECT_EQ(names.PatchName(19, song, 9), "Unknown sound");
    EXPECT_EQ(names.PatchName(19, song, 0), xg.Map[kDrumRow][1].Name);
    EXPECT_EQ(names.PatchName(19, song, 1), "MelloGrP");
    EXPECT_EQ(names.PatchName(19, song, 2), "Unknown sound");
    EXPECT_EQ(names.DrumsChangeName(19, 126, 0, 1), "SFX Kit 2");
    EXPECT_EQ(names.DrumsChangeName(19, -1, 0, 0), xg.Map[kDrumRow][0].Name);
    // MU-90: channel 10 is the drum test
    set(8);
    EXPECT_EQ(names.PatchName(8, song, 9), xg.Map[kDrumRow][0].Name);
    names.AutoProgChange = true;
    EXPECT_EQ(names.PatchName(19, song, 2), "GrandPno");
    EXPECT_EQ(lsbEvent(2), 0);
    EXPECT_EQ(msbEvent(2), 0);

    // PSR-9000: "SFX" voices on MSB 64
    set(6);
    EXPECT_EQ(names.ProgramChangeName(6, 64, 0, 0), "SFX CuttngNz");
    // PSR-3000: user drums, GM2 and MegaVoice banks
    set(18);
    names.AutoProgChange = false;
    addChannel(song, 4, 62, 0, 4);
    EXPECT_EQ(names.PatchName(18, song, 4), "User Drum 5");
    EXPECT_EQ(names.DrumsChangeName(18, 62, 0, 4), "User Drum 5");
    EXPECT_EQ(names.ProgramChangeName(18, 121, 0, 0), "GM2 GrandPiano");
    EXPECT_EQ(names.ProgramChangeName(18, 121, 5, 0), "Unknown GM2 sound");
    EXPECT_EQ(names.ProgramChangeName(18, 64, 5, 0), "Unknown SFX sound");
    names.AutoProgChange = true;
    EXPECT_EQ(names.ProgramChangeName(18, 8, 5, 0), "Unknown MegaVoice");
    EXPECT_EQ(names.DrumsChangeName(18, 126, 0, 0), "SFX Kit 1");
}
