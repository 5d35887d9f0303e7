// The sound window in the running program while the player sends program
// changes: a Genos browser shown for a strip keeps what the user is looking
// at while the strip plays the sound it opened with, and follows the strip
// once its sound is another one.
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"

#include "app/AppContext.h"
#include "playback/ui/TransportControls.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/PatchesForm.h"

#include <QRadioButton>

using namespace vlx;

namespace programchangebrowsertest {

TEST(ProgramChangeBrowser, SameSoundLeavesTheGenosBrowserAsTheUserLeftIt)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 87;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Genos");
    ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
    int strip = -1;
    for (int s = 0; s < 16 && strip < 0; ++s)
        if (s != 9 && p.ctx->song.MidiData[size_t(s)].Active && p.ctx->song.MidiData[size_t(s)].Patch >= 0) strip = s;
    ASSERT_GE(strip, 0) << "a melodic strip with a program";

    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    sounds->show();
    sounds->L_Patch00DblClick(strip);
    TGroupedBrowserForm* w = sounds->groupedWindow(87);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    ASSERT_EQ(sounds->DisplayedMidiIndex(), strip);
    GroupedBrowser& b = w->browser();
    const int opened = b.View.Current;

    // The user checks another bank without choosing from it.
    QRadioButton* other = nullptr;
    for (size_t g = 0; g < w->RB_Groups.size() && !other; ++g)
        if (int(g) != opened && w->RB_Groups[g] && w->RB_Groups[g]->isVisible()) other = w->RB_Groups[g];
    ASSERT_NE(other, nullptr);
    other->click();
    const int looked = b.View.Current;
    ASSERT_NE(looked, opened);

    // The player sends the strip's program again: the same sound, nothing refilled.
    ASSERT_TRUE(p.form->Transport->OnPatchShown);
    p.form->Transport->OnPatchShown(strip, true);
    EXPECT_EQ(b.View.Current, looked);
    EXPECT_TRUE(w->isVisible());

    // A program change to another sound: the browser follows the strip again.
    TMidiChannelData& d = p.ctx->song.MidiData[size_t(strip)];
    const int8_t was = d.Patch;
    d.Patch = int8_t((was + 1) & 0x7F);
    p.form->Transport->OnPatchShown(strip, true);
    EXPECT_TRUE(b.View.Current != looked || !w->isVisible());
    EXPECT_EQ(b.Patch, d.Patch);
    // The visit keeps the sound it opened with: Cancel gives that back.
    EXPECT_EQ(b.BackupPatch, was);
}

}  // namespace programchangebrowsertest
