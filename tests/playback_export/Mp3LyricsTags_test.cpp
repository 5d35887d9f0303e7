#include "playback/export/Mp3LyricsTags.h"

#include "ExportTestUtil.h"
#include "playback/export/Id3v1.h"
#include "playback/export/Id3v2.h"
#include "playback/export/LyricsCipher.h"
#include "platform/Registry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vlx;
using namespace exporttest;

TEST(Mp3LyricsTags, BothTagsCarryTheLyrics)
{
    QTemporaryDir dir;
    const QString mp3 = dir.filePath("s.mp3");
    const QByteArray audio = fakeAudio(1000);
    ASSERT_TRUE(writeAll(mp3, audio));
    AHyphens h = syllables({{0, "In"}, {400, "tro "}, {900, "\r"}, {2100, "Zwei"}});
    Mp3LyricsInput in{&h, 4, 0, 0, "00112233445566778899AABBCCDDEEFF"};
    const Mp3LyricsResult r = WriteMp3LyricsTags(mp3, in, false);
    EXPECT_TRUE(r.Id3v1Written);
    EXPECT_TRUE(r.Id3v2Written);
    EXPECT_TRUE(r.Messages.isEmpty());

    TID3v2 v2;
    ASSERT_TRUE(v2.ReadFromFile(mp3));
    EXPECT_TRUE(v2.Title().isEmpty());
    const QList<QByteArray> want = {"00:00.001 In-", "00:00.400 tro ", "00:00.900 ***_NL_***", "00:02.100 Zwei"};
    EXPECT_EQ(ReadLyricsPayload(v2.Lyrics(), in.KeyString), want);
    EXPECT_EQ(h[0].MTC, QString("00:00.000"));  // the syllable keeps its own time

    TID3v1 v1;
    ASSERT_TRUE(v1.ReadFromFile(mp3));
    EXPECT_EQ(v1.Lyrics(), QByteArray("[00:00]Intro \r\n[00:02]Zwei\r\n"));
    EXPECT_EQ(v1.AppInfo(), QByteArray(kLyricsAppNote));
    EXPECT_TRUE(v1.LyricsPresent());
    EXPECT_TRUE(v1.LyricsSynchro());

    // The audio sits between the two tags, untouched.
    const QByteArray file = readAll(mp3);
    EXPECT_EQ(file.mid(v2.Size(), audio.size()), audio);
}

TEST(Mp3LyricsTags, WhatIsWrittenDependsOnTheLyrics)
{
    QTemporaryDir dir;
    const QString mp3 = dir.filePath("s.mp3");
    const QByteArray audio = fakeAudio(1000);
    {
        ASSERT_TRUE(writeAll(mp3, audio));
        AHyphens h = syllables({{0, "no "}, {500, "line "}, {900, "end"}});
        const Mp3LyricsResult r = WriteMp3LyricsTags(mp3, {&h, 3, 0, 0, "k"}, false);
        EXPECT_FALSE(r.Id3v1Written);
        EXPECT_TRUE(r.Id3v2Written);
        EXPECT_TRUE(readAll(mp3).endsWith(audio));
    }
    {
        ASSERT_TRUE(writeAll(mp3, audio));
        AHyphens h = syllables({{0, "one"}, {500, ""}});
        const Mp3LyricsResult r = WriteMp3LyricsTags(mp3, {&h, 2, 0, 0, "k"}, true);
        EXPECT_FALSE(r.Id3v1Written);
        EXPECT_FALSE(r.Id3v2Written);
        EXPECT_EQ(readAll(mp3), audio);
    }
    AHyphens h = syllables({{0, "a"}, {10, "\r"}});
    const Mp3LyricsResult r = WriteMp3LyricsTags(dir.filePath("missing.mp3"), {&h, 2, 0, 0, "k"}, true);
    EXPECT_FALSE(r.Id3v1Written);
    EXPECT_TRUE(r.Messages.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.mp3")));
}

TEST(Mp3LyricsTags, KeyStringIsASetting)
{
    EXPECT_EQ(LyricsKeyStringSetting(), QByteArray(kLyricsKeyStringDefault));
    EXPECT_EQ(QByteArray(kLyricsKeyStringDefault).size(), 32);
    RegistryStore store;
    const QString key = "SOFTWARE\\Ostrel\\Velmora XI";
    ASSERT_TRUE(store.createKey(kHKEY_CURRENT_USER, key));
    ASSERT_TRUE(store.writeValue(kHKEY_CURRENT_USER, key, "x64_LyricsKeyString", RegValue::string("FEDCBA9876543210FEDCBA9876543210")));
    EXPECT_EQ(LyricsKeyStringSetting(), QByteArray("FEDCBA9876543210FEDCBA9876543210"));
    ASSERT_TRUE(store.deleteValue(kHKEY_CURRENT_USER, key, "x64_LyricsKeyString"));
}
