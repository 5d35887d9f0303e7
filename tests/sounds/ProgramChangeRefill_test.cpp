// Whether a program change the player sends refills the browser shown for
// its strip: the models whose browsers keep their opening sound are left
// alone while the strip plays that very sound and nothing else was chosen,
// every other model refills.
#include "SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "core/SoundSets.h"
#include "sounds/GroupedSet.h"
#include "sounds/SoundNameProvider.h"
#include "sounds/YamahaArranger.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/SoundWindow.h"

#include <QTemporaryDir>

namespace programchangerefilltest {

using namespace vlx;

namespace {

const int kKeeping[] = {26, 31, 41, 51, 54, 59, 62, 69, 70, 74, 80, 87, 97};

// A Genos browser opened for strip 3 on MSB 104, LSB 0, program 5; strip 5
// has no bank select at all.
struct Rig {
    QTemporaryDir dir;
    SongDocument doc;
    NoBrowserOutput out;
    std::unique_ptr<GroupedSet> set;
    std::unique_ptr<GroupedBrowser> b;

    Rig()
    {
        QStringList m;
        set = GroupedSet::create(*yamahaArrangerSetDesc(87), soundtest::sourceData(), dir.path() + "/", false, {}, m);
        doc.song().MidiFileLoaded = true;
        soundtest::addChannel(doc.song(), 3, 104, 0, 5);
        soundtest::addChannel(doc.song(), 5, -1, -1, 9);
        b = std::make_unique<GroupedBrowser>(*set, doc, out);
    }
    void open(int strip)
    {
        OpenRequest r;
        r.Strip = strip;
        r.UserRequest = false;
        b->Prepare(r);
    }
};

}  // namespace

TEST(ProgramChangeRefill, OnlyAnotherSoundRefillsTheModelsThatKeepTheirOpening)
{
    Rig rig;
    ASSERT_TRUE(rig.set);
    EXPECT_TRUE(RefillsAfterProgramChange(87, rig.b.get(), 3, {104, 0, 5}));  // never opened yet
    rig.open(3);
    for (int code : kKeeping) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(BrowserKeepsOpeningSound(code));
        EXPECT_FALSE(RefillsAfterProgramChange(code, rig.b.get(), 3, {104, 0, 5}));
        EXPECT_TRUE(RefillsAfterProgramChange(code, rig.b.get(), 3, {105, 0, 5}));
        EXPECT_TRUE(RefillsAfterProgramChange(code, rig.b.get(), 3, {104, 1, 5}));
        EXPECT_TRUE(RefillsAfterProgramChange(code, rig.b.get(), 3, {104, 0, 6}));
        EXPECT_TRUE(RefillsAfterProgramChange(code, rig.b.get(), 3, {-1, 0, 5}));
        // the browser opened for another strip, or none was made
        EXPECT_TRUE(RefillsAfterProgramChange(code, rig.b.get(), 4, {104, 0, 5}));
        EXPECT_TRUE(RefillsAfterProgramChange(code, nullptr, 3, {104, 0, 5}));
    }
    // Every other model refills on every program change, also to the same sound:
    // General MIDI, XG, the codes beside the thirteen, codes outside the table.
    for (int code : {0, 1, 19, 25, 27, 30, 52, 86, 88, 96, 98, 105, 106, -1}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(BrowserKeepsOpeningSound(code));
        EXPECT_TRUE(RefillsAfterProgramChange(code, rig.b.get(), 3, {104, 0, 5}));
    }
    // A strip without bank select events compares as it was read at the opening.
    rig.open(5);
    EXPECT_FALSE(RefillsAfterProgramChange(87, rig.b.get(), 5, {-1, -1, 9}));
    EXPECT_TRUE(RefillsAfterProgramChange(87, rig.b.get(), 5, {0, -1, 9}));
    EXPECT_TRUE(RefillsAfterProgramChange(87, rig.b.get(), 3, {104, 0, 5}));  // now serves strip 5
    // A sound chosen since the opening: the strip back on the sound the
    // window read (the song sets it again elsewhere) leaves the choice behind.
    rig.open(3);
    rig.b->Choose(104, 0, 7, ClickKind::Sound);
    ASSERT_TRUE(rig.b->visitChoseSound());
    for (int code : kKeeping) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(RefillsAfterProgramChange(code, rig.b.get(), 3, {104, 0, 5}));
    }
}

// The sound window's browsers answer from the song and the routes as they
// stand: the shown strip's sound after the player changed it, the main
// output's model and the strip's own route.
TEST(ProgramChangeRefill, SoundWindowReadsTheStripAndTheRoutes)
{
    QTemporaryDir data;
    qputenv("VELMORA_SHARE_DIR", soundtest::sourceData().toUtf8());
    qputenv("VELMORA_DATA_DIR", data.path().toUtf8());
    SoundNameProvider names;
    SongDocument doc;
    NoBrowserOutput out;
    doc.song().MidiFileLoaded = true;
    soundtest::addChannel(doc.song(), 3, 104, 0, 5);
    soundtest::addChannel(doc.song(), 4, 104, 0, 5);
    int mainCode = 87;
    int strip4Code = 0;
    SoundWindowEnv env;
    env.Doc = &doc;
    env.Names = &names;
    env.Output = &out;
    env.MainCode = [&] { return mainCode; };
    env.StripCode = [&](int s) { return s == 4 ? strip4Code : mainCode; };
    SoundBrowsers browsers(env);

    EXPECT_TRUE(browsers.RefillsAfterProgramChange(3));  // no browser made yet
    const SoundBrowsers::Prepared p = browsers.Prepare(3, false);
    ASSERT_TRUE(p.Browser);
    EXPECT_FALSE(browsers.RefillsAfterProgramChange(3));
    // the player took the song's next program change of the strip
    TMidiChannelData& d = doc.song().MidiData[3];
    d.Patch = 6;
    EXPECT_TRUE(browsers.RefillsAfterProgramChange(3));
    d.Patch = 5;
    d.CtrlArray[32].CtrlEvent->Value[1] = 2;
    d.CtrlArray[32].CtrlValue = 2;
    EXPECT_TRUE(browsers.RefillsAfterProgramChange(3));
    d.CtrlArray[32].CtrlEvent->Value[1] = 0;
    d.CtrlArray[32].CtrlValue = 0;
    EXPECT_FALSE(browsers.RefillsAfterProgramChange(3));
    // another main model: always refilled
    mainCode = 0;
    EXPECT_TRUE(browsers.RefillsAfterProgramChange(3));
    mainCode = 87;
    // strip 4 plays on a General MIDI route: its browser is not the Genos one
    ASSERT_TRUE(browsers.Prepare(4, false).Browser);
    EXPECT_TRUE(browsers.RefillsAfterProgramChange(4));
    strip4Code = 87;
    EXPECT_TRUE(browsers.RefillsAfterProgramChange(4));  // the Genos browser still serves strip 3
    EXPECT_FALSE(browsers.RefillsAfterProgramChange(3));
    EXPECT_TRUE(browsers.RefillsAfterProgramChange(-1));
    EXPECT_TRUE(browsers.RefillsAfterProgramChange(16));
    qunsetenv("VELMORA_SHARE_DIR");
    qunsetenv("VELMORA_DATA_DIR");
}

}  // namespace programchangerefilltest
