// The Roland browsers opened from the sound window in the running program:
// a click is heard but the song waits for OK; the Juno-Stage refuses an SRX
// sound with its message and shows no window.
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "sounds/GroupedSet.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/PatchesForm.h"

#include <QListWidget>
#include <QTest>

using namespace vlx;

namespace {

std::vector<int> melodicStrips(const Song& song)
{
    std::vector<int> out;
    for (int s = 0; s < 16; ++s)
        if (s != 9 && song.MidiData[size_t(s)].Active && song.MidiData[size_t(s)].Patch >= 0) out.push_back(s);
    return out;
}

}  // namespace

TEST(RolandSoundWindow, AClickWaitsForOk)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 72;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Roland BK-9");
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    const std::vector<int> strips = melodicStrips(p.ctx->song);
    ASSERT_FALSE(strips.empty());
    const int strip = strips.front();
    const TMidiChannelData& d = p.ctx->song.MidiData[size_t(strip)];
    const int8_t program = d.Patch;
    sounds->L_Patch00DblClick(strip);
    TGroupedBrowserForm* w = sounds->groupedWindow(72);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    soundtest::clickRow(w->LB_Categories, 1);
    soundtest::clickRow(w->LB_Sounds, 5);
    const GroupedBrowser& b = w->browser();
    ASSERT_NE(b.Patch, program);
    EXPECT_EQ(d.Patch, program);  // not in the song before OK
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(d.Patch, b.Patch);
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join("; ").toStdString();
}

TEST(RolandSoundWindow, JunoStageRefusesAnSrxSound)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 68;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Roland Juno-Stage");
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    const std::vector<int> strips = melodicStrips(p.ctx->song);
    ASSERT_GE(strips.size(), 2u);
    const int first = strips[0], srx = strips[1];
    sounds->L_Patch00DblClick(first);
    TGroupedBrowserForm* w = sounds->groupedWindow(68);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    w->Btn_CancelClick();
    ASSERT_FALSE(w->isVisible());
    const int group = w->browser().View.Current;

    // The second strip plays an SRX sound (bank select MSB 93).
    p.ctx->song.MidiData[size_t(srx)].CtrlArray[0].CtrlValue = 93;
    p.messages.clear();
    sounds->L_Patch00DblClick(srx);
    EXPECT_EQ(p.messages, QStringList{QStringLiteral("Edit not allowed!")});
    EXPECT_FALSE(w->isVisible());
    // Nothing of the window moved to the refused strip.
    EXPECT_EQ(w->browser().MidiIndex, first);
    EXPECT_EQ(w->browser().View.Current, group);
}
