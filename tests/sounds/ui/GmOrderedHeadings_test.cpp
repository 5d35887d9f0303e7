// The headings over a GM-ordered browser's sound lists, member by member and
// in both languages; which lists and headings an opening leaves shown; a
// picture of each window kind for the artifacts.
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "core/SoundSets.h"
#include "sounds/GmOrderedSet.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/SoundBrowser.h"
#include "sounds/ui/GmOrderedPatches.h"

#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace vlx;
using windowtest::artifact;

namespace {

// Opens each set in German and then in English and compares the two heading texts. English expects
// the same "Capital tones:" and "Variations:" from every set, so only the German wording varies by
// row.
TEST(GmOrderedHeadings, SomeMembersEndTheirGermanHeadingsWithAColon)
{
    // The two German colons are independent: codes 11 and 14 have both, 36, 37 and 28 only the one
    // after "Variationen", 19 and 13 neither.
    struct Case {
        int code;
        const char* shot;
        const char* capitalDe;
        const char* variationsDe;
    } cases[] = {
        {19, "xg", "Grund-Sounds", "Variationen"},      {11, "x1", "Grund-Sounds:", "Variationen:"},
        {14, "pa1x", "Grund-Sounds:", "Variationen:"},  {36, "pa80", "Grund-Sounds", "Variationen:"},
        {37, "dox1", "Grund-Sounds", "Variationen:"},   {28, "gems", "Grund-Sounds", "Variationen:"},
        {13, "gem", "Grund-Sounds", "Variationen"},
    };
    // Declared outside the loop, so the directory outlasts every set created with its path. path()
    // has no trailing slash, hence the one added in the call.
    QTemporaryDir dir;
    for (const Case& c : cases) {
        QStringList messages;
        auto set = GmOrderedSet::create(*gmOrderedDesc(c.code), soundtest::sourceData(), dir.path() + "/", false,
                                        messages);
        // Fatal because the set is dereferenced below; a failure here ends the whole test, not
        // just this row.
        ASSERT_NE(set, nullptr) << c.code;
        SongDocument doc;
        soundtest::addChannel(doc.song(), 1, 0, 0, 0);
        doc.song().MidiFileLoaded = true;
        NoBrowserOutput out;
        TSoundBrowser b(*set, doc, out, {});
        // One browser serves both languages, so it is prepared anew on each pass, with the same
        // flag the window is built with.
        for (const bool german : {true, false}) {
            SCOPED_TRACE(std::to_string(c.code) + (german ? " de" : " en"));
            OpenRequest r;
            r.Strip = 1;
            // Strips count from 0 and labels from 1, so strip 1 is labelled 2.
            r.ChannelLabel = 2;
            r.German = german;
            b.Prepare(r);
            TGmOrderedPatches w(b, german);
            w.ShowState();
            w.show();
            ASSERT_NE(w.L_CapitalTones, nullptr);
            ASSERT_NE(w.L_Tones, nullptr);
            EXPECT_EQ(w.L_CapitalTones->text(), german ? QString::fromUtf8(c.capitalDe) : "Capital tones:");
            EXPECT_EQ(w.L_Tones->text(), german ? QString::fromUtf8(c.variationsDe) : "Variations:");
            // Only two sets are pictured, in both languages: code 14 gives browser_pa1x_de and
            // browser_pa1x_en.
            if (c.code == 14 || c.code == 36)
                EXPECT_TRUE(w.grab().save(
                    artifact(QStringLiteral("browser_%1_%2").arg(QLatin1String(c.shot), german ? "de" : "en"))));
        }
    }
}

// The category heading stays over every view an opening leaves: the kits,
// the GM-ordered lists, a Korg bank's flat list (with the two headings over
// the lists it replaces) and the G-70 card's list (without them).
TEST(GmOrderedHeadings, TheCategoryHeadingStaysOverEveryOpenedView)
{
    // The strip matters as much as the bank: code 22 with bank 0/4 expects the category lists on
    // strip 1 but the drum list on strip 9.
    struct Case {
        int code, strip, msb, lsb;
        const char* list;  // the one list shown
        const char* heading;
        bool toneHeadings;
        const char* shot;  // nullptr: no picture
    } cases[] = {
        {14, 1, 121, 64, "LB_User", "Kategorien", true, "browser_pa1x_user_de"},
        {14, 1, 121, 69, "LB_EXB1", "Kategorien", true, nullptr},
        {14, 1, 121, 71, "LB_EXB2", "Kategorien", true, nullptr},
        {36, 1, 121, 65, "LB_User", "Kategorien", true, nullptr},
        {22, 1, 93, 25, "LB_SRG01", "Kategorien", false, "browser_g70_card_de"},
        {22, 1, 0, 4, "LB_Categories", "Kategorien", true, nullptr},
        {22, 9, 0, 4, "LB_Drums", "Drumsets", false, nullptr},
        {14, 9, 120, 0, "LB_Drums", "Drumsets", false, nullptr},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        // The LSB is in the trace because it alone tells the three rows of code 14 on strip 1
        // apart.
        SCOPED_TRACE(testing::Message() << "code " << c.code << " strip " << c.strip << " LSB " << c.lsb);
        QStringList messages;
        auto set = GmOrderedSet::create(*gmOrderedDesc(c.code), soundtest::sourceData(), dir.path() + "/", true,
                                        messages);
        ASSERT_NE(set, nullptr);
        SongDocument doc;
        soundtest::addChannel(doc.song(), c.strip, c.msb, c.lsb, 5);
        doc.song().MidiFileLoaded = true;
        NoBrowserOutput out;
        TSoundBrowser b(*set, doc, out, {});
        OpenRequest r;
        r.Strip = c.strip;
        r.ChannelLabel = c.strip + 1;
        r.German = true;
        b.Prepare(r);
        TGmOrderedPatches w(b, true);
        w.ShowState();
        // The window has to be shown before the checks below, since isVisible() is false for any
        // child of a hidden window.
        w.show();
        EXPECT_TRUE(w.L_Categories->isVisible());
        EXPECT_EQ(w.L_Categories->text(), QLatin1String(c.heading));
        // "LB_Categories" in a row stands for three lists shown together: categories, capital
        // tones and variations. Any other name must be the only visible one, so "LB_User" expects
        // the other seven hidden. Names are looked up as object names, and one without a matching
        // child is skipped.
        for (const char* name : {"LB_Categories", "LB_CapitalTones", "LB_Variations", "LB_Drums", "LB_User",
                                 "LB_EXB1", "LB_EXB2", "LB_SRG01"})
            if (auto* list = w.findChild<QListWidget*>(QLatin1String(name)))
                EXPECT_EQ(list->isVisible(), qstrcmp(name, c.list) == 0 ||
                                                 (qstrcmp(c.list, "LB_Categories") == 0 &&
                                                  (qstrcmp(name, "LB_CapitalTones") == 0 ||
                                                   qstrcmp(name, "LB_Variations") == 0)))
                    << name;
        // Both tone headings share one flag: they show together or not at all, and are expected
        // hidden over the drum list and LB_SRG01.
        EXPECT_EQ(w.L_CapitalTones->isVisible(), c.toneHeadings);
        EXPECT_EQ(w.L_Tones->isVisible(), c.toneHeadings);
        if (c.shot) EXPECT_TRUE(w.grab().save(artifact(QLatin1String(c.shot))));
    }
}

}  // namespace
