// A strip's sound name wherever it shows: the texts built from its channel
// and name (the effect editors and the one refresh: mixer/ui).
#include "mixer/PatchNameDisplay.h"

#include <gtest/gtest.h>

using namespace vlx;

TEST(PatchNameTexts, ChannelNumberPrefixAndAmpersands)
{
    struct Case {
        int channel;
        bool sound;
        const char* name;
        const char* channelText;
        const char* partText;
        const char* prefix;
        const char* display;
    } cases[] = {
        {2, true, "Grand Piano", "Ch 3", "Ch 3 - Grand Piano", "03 ", "Grand Piano"},
        // The leading zero ends after channel index 8.
        {8, true, "Strings", "Ch 9", "Ch 9 - Strings", "09 ", "Strings"},
        {9, true, "Std Kit", "Ch 10", "Ch 10 - Std Kit", "10 ", "Std Kit"},
        // Only the first ampersand is doubled for labels; the part text keeps the name as it is.
        {0, true, "Rock&Roll&Co", "Ch 1", "Ch 1 - Rock&Roll&Co", "01 ", "Rock&&Roll&Co"},
        {15, true, "A&&B", "Ch 16", "Ch 16 - A&&B", "16 ", "A&&&B"},
        // Without a sound: the channel text alone, no name.
        {4, false, "ignored", "Ch 5", "Ch 5", "05 ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partText);
        const PatchNameTexts t = MakePatchNameTexts(c.channel, c.sound, QString::fromUtf8(c.name));
        EXPECT_EQ(t.ChannelText, QString::fromUtf8(c.channelText));
        EXPECT_EQ(t.PartText, QString::fromUtf8(c.partText));
        EXPECT_EQ(t.Prefix, QString::fromUtf8(c.prefix));
        EXPECT_EQ(t.DisplayName, QString::fromUtf8(c.display));
        // A plain label gets the name back as the browser names it.
        EXPECT_EQ(SingleFirstAmpersand(t.DisplayName), c.sound ? QString::fromUtf8(c.name) : QString());
        EXPECT_EQ(SingleFirstAmpersand(t.Prefix + t.DisplayName), t.Prefix + (c.sound ? QString::fromUtf8(c.name) : QString()));
    }
}
