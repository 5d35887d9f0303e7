// What a Ketron browser shows after it refuses a strip's bank: each set
// sets its own few lists for the new strip before it tests the bank and
// leaves the others as its previous opening showed them.
#include "SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/SoundSet.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/SoundSetBrowser.h"

#include <QTemporaryDir>

namespace vlx {
namespace {

std::unique_ptr<SoundSet> ketronSet(int code)
{
    QTemporaryDir empty;
    QStringList messages;
    auto set = SoundSet::create(*soundSetDesc(code), soundtest::sourceData(), empty.path() + "/", true, messages);
    EXPECT_TRUE(messages.isEmpty()) << code << ": " << messages.join('\n').toStdString();
    return set;
}

enum class Before { Kits, Sounds, User };

// Shown controls, in the order categories, sounds, kits, user, radios, sounds heading.
struct Shown {
    bool categories, sounds, kits, user, radios, heading;
};

}  // namespace
}  // namespace vlx

TEST(KetronRefusedView, EachSetShowsItsOwnListsAfterARefusedBank)
{
    using namespace vlx;
    constexpr int kKitStrip = 9, kUserStrip = 3, kSoundStrip = 4, kRefusedStrip = 2;
    struct Case {
        int code;
        Before before;
        Shown shown;
    };
    // After the kit view: the SD1 brings back the category list, the SD5, SD3
    // and XD9 hide the kits only, the SD1 Plus and XD3 keep the kit list; the
    // sets without a user bank keep the whole previous view.
    const Shown kitsOnly{false, false, true, false, false, false};
    const Case cases[] = {
        {10, Before::Kits, {true, false, false, false, true, true}},
        {32, Before::Kits, {false, false, false, false, true, true}},
        {47, Before::Kits, {false, false, false, false, true, true}},
        {50, Before::Kits, {false, false, false, false, true, true}},
        {30, Before::Kits, {false, false, true, false, true, true}},
        {49, Before::Kits, {false, false, true, false, true, true}},
        {20, Before::Kits, kitsOnly},
        {46, Before::Kits, kitsOnly},
        {40, Before::Kits, kitsOnly},
        {55, Before::Kits, kitsOnly},
        {73, Before::Kits, kitsOnly},
        {76, Before::Kits, kitsOnly},
        {79, Before::Kits, kitsOnly},
        // After the user voices: only the SD1 shows its categories beside them.
        {10, Before::User, {true, false, false, true, true, true}},
        {32, Before::User, {false, false, false, true, true, true}},
        {30, Before::User, {false, false, false, true, true, true}},
        // After the sound view every set still shows its categories and sounds.
        {10, Before::Sounds, {true, true, false, false, true, true}},
        {49, Before::Sounds, {true, true, false, false, true, true}},
        {20, Before::Sounds, {true, true, false, false, false, true}},
    };
    const char* names[] = {"kits", "sounds", "user"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " after " + names[int(c.before)]);
        SongDocument doc;
        soundtest::addChannel(doc.song(), kKitStrip, 0, 0, 0);
        soundtest::addChannel(doc.song(), kUserStrip, 2, 0, 7);
        soundtest::addChannel(doc.song(), kSoundStrip, 0, 0, 0);
        soundtest::addChannel(doc.song(), kRefusedStrip, 4, 0, 5);
        doc.song().MidiFileLoaded = true;
        auto set = ketronSet(c.code);
        NoBrowserOutput out;
        SoundSetBrowser b(*set, doc, out);
        OpenRequest r;
        r.Strip = c.before == Before::Kits ? kKitStrip : c.before == Before::User ? kUserStrip : kSoundStrip;
        ASSERT_TRUE(b.Prepare(r).Message.isEmpty());
        r.Strip = kRefusedStrip;
        r.UserRequest = true;
        ASSERT_EQ(b.Prepare(r).Message, "Edit not allowed!");
        const CategoryView::Lists l = ShownLists(b.View);
        EXPECT_EQ(l.Categories, c.shown.categories);
        EXPECT_EQ(l.Sounds, c.shown.sounds);
        EXPECT_EQ(l.Kits, c.shown.kits);
        EXPECT_EQ(l.User, c.shown.user);
        EXPECT_EQ(l.Radios, c.shown.radios);
        EXPECT_EQ(l.SoundsHeading, c.shown.heading);
        // A refresh of the refused strip shows the same, and the next
        // accepted strip gets its whole view again.
        r.UserRequest = false;
        b.Prepare(r);
        EXPECT_EQ(ShownLists(b.View), l);
        r.Strip = kKitStrip;
        b.Prepare(r);
        EXPECT_TRUE(ShownLists(b.View).Kits);
        EXPECT_FALSE(ShownLists(b.View).Categories);
    }
}
