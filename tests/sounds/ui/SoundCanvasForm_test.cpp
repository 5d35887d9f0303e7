// The Sound Canvas window: the four-map SC-8820 and the SC-D70 in both
// languages (screenshots), the map buttons on press or release, with Ctrl the
// question and the switch of every channel.
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "core/SongDocument.h"
#include "sounds/SoundCanvasSet.h"
#include "sounds/browser/SoundCanvasBrowser.h"
#include "sounds/ui/GmStructureForm.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vlx;
using windowtest::artifact;

namespace {

struct ScFormRig {
    SongDocument doc;
    NoBrowserOutput out;
    std::unique_ptr<SoundCanvasSet> set;
    std::unique_ptr<SoundCanvasBrowser> b;
    std::unique_ptr<TGmStructureForm> w;
    ScFormRig(int code, bool german)
    {
        QStringList messages;
        set = SoundCanvasSet::create(*soundCanvasDesc(code), soundtest::sourceData(), messages);
        soundtest::addChannel(doc.song(), 1, 8, 4, 0);
        soundtest::addChannel(doc.song(), 2, 0, 4, 25);
        soundtest::addChannel(doc.song(), 9, 0, 4, 0);
        doc.song().MidiData[9].DrumPart = 1;
        b = std::make_unique<SoundCanvasBrowser>(*set, doc, out);
        w = std::make_unique<TGmStructureForm>(*b, german);
    }
    void open(int strip, bool german) { soundtest::openInWindow(*b, *w, strip, german, true); }
};

}  // namespace

TEST(SoundCanvasForm, WindowsInBothLanguages)
{
    struct Shot {
        int code, strip;
        const char* name;
        const char* title;
        int maps;
        const char* variation;
    };
    const Shot shots[] = {
        {3, 1, "browser_sc8820_maps", "Roland SC-8820 - %1 2", 4, "Upright P w"},
        {17, 1, "browser_scd70", "Roland SC-D70 - %1 2", 4, "Upright P w"},
        {17, 9, "browser_scd70_kits", "Roland SC-D70 - %1 10", 4, ""},
        {15, 1, "browser_sc88", "Roland SC-88 - %1 2", 2, "Piano 1w"},
    };
    for (const Shot& s : shots) {
        for (bool german : {true, false}) {
            const QString name = QString::fromUtf8(s.name) + (german ? "_de" : "_en");
            SCOPED_TRACE(name.toStdString());
            ScFormRig rig(s.code, german);
            rig.open(s.strip, german);
            TGmStructureForm& w = *rig.w;
            EXPECT_EQ(w.windowTitle(), QString::fromUtf8(s.title).arg(german ? "Midikanal" : "midi-channel"));
            ASSERT_EQ(int(w.MapRadios.size()), s.maps);
            EXPECT_TRUE(w.MapRadios.back()->isChecked());
            if (s.strip == 9) {
                EXPECT_TRUE(w.LB_Drums->isVisible());
                EXPECT_EQ(w.LB_Drums->currentRow(), 0);
            } else {
                EXPECT_TRUE(w.LB_Variations->isVisible());
                ASSERT_NE(w.LB_Variations->currentItem(), nullptr);
                EXPECT_EQ(w.LB_Variations->currentItem()->text(), s.variation);
                EXPECT_EQ(w.L_Tones->text(), german ? "Variationen:" : "Variations:");
            }
            EXPECT_EQ(w.Btn_Cancel->text(), german ? "Abbrechen" : "Cancel");
            EXPECT_TRUE(w.grab().save(artifact(name)));
        }
    }
}

// The SC-8850 window's headings end without a colon in German; English
// keeps its own texts.
TEST(SoundCanvasForm, Sc8850HeadingsWithoutColons)
{
    for (const bool german : {true, false}) {
        SCOPED_TRACE(german);
        ScFormRig rig(4, german);
        rig.open(1, german);
        TGmStructureForm& w = *rig.w;
        const std::pair<QLabel*, const char*> labels[] = {
            {w.L_Categories, german ? "Kategorien" : "Categories"},
            {w.L_CapitalTones, german ? "Grund-Sounds" : "Capital tones:"},
            {w.L_Tones, german ? "Variationen" : "Variations:"},
            {w.L_SoundSets, "Sound-Sets"}};
        for (const auto& [label, text] : labels) {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), QString::fromUtf8(text));
        }
        EXPECT_TRUE(w.grab().save(artifact(german ? "browser_sc8850_de" : "browser_sc8850_en")));
    }
}

// The older windows' heading over the map buttons ends without a colon, as
// the SC-8850's; their list headings keep theirs.
TEST(SoundCanvasForm, OlderWindowsMapHeadingWithoutColon)
{
    struct Case {
        int code;
        const char *capital, *variations;
    } const cases[] = {{15, "Grund-Sounds:", "Variationen:"},
                       {1, "Grund-Sounds:", "Variationen:"},
                       {2, "Grund-Sounds:", "Variationen:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ScFormRig rig(c.code, true);
        rig.open(1, true);
        TGmStructureForm& w = *rig.w;
        ASSERT_NE(w.L_SoundSets, nullptr);
        EXPECT_EQ(w.L_CapitalTones->text(), QString::fromUtf8(c.capital));
        EXPECT_EQ(w.L_Tones->text(), QString::fromUtf8(c.variations));
        EXPECT_EQ(w.L_SoundSets->text(), "Sound-Sets");
    }
}

TEST(SoundCanvasForm, MapButtonsPressReleaseAndCtrl)
{
    ScFormRig rig(3, false);
    rig.open(1, false);
    TGmStructureForm& w = *rig.w;
    QTest::mouseClick(w.MapRadios[0], Qt::RightButton);  // another button: nothing
    EXPECT_EQ(rig.b->View.Maps.Checked, 4);
    QTest::mousePress(w.MapRadios[0], Qt::LeftButton);  // acts on the press
    EXPECT_EQ(rig.b->View.Maps.Checked, 1);
    EXPECT_TRUE(w.MapRadios[0]->isChecked());
    EXPECT_FALSE(w.MapRadios[3]->isChecked());
    EXPECT_EQ(w.LB_Variations->currentItem()->text(), "Piano 1w");
    QTest::mouseRelease(w.MapRadios[0], Qt::LeftButton);
    EXPECT_EQ(rig.doc.song().MidiData[1].CtrlArray[32].CtrlValue, 1);

    // Ctrl: the question; No changes nothing, Yes switches every channel.
    QString asked;
    bool answer = false;
    std::vector<int> refreshed;
    w.Ask = [&](const QString& q) {
        asked = q;
        return answer;
    };
    w.OnChannelsSwitched = [&](const std::vector<int>& s) { refreshed = s; };
    QTest::mouseClick(w.MapRadios[1], Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(asked, "Should all channels be changed to \"Map 88\"?");
    EXPECT_EQ(rig.doc.song().MidiData[2].CtrlArray[32].CtrlValue, 4);
    EXPECT_TRUE(refreshed.empty());
    answer = true;
    QTest::mouseClick(w.MapRadios[1], Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(rig.doc.song().MidiData[2].CtrlArray[32].CtrlValue, 2);
    EXPECT_EQ(rig.doc.song().MidiData[9].CtrlArray[32].CtrlValue, 2);
    EXPECT_EQ(refreshed, (std::vector<int>{1, 2, 9}));
    EXPECT_EQ(rig.b->View.Maps.Checked, 2);  // its own strip moved too
    EXPECT_TRUE(w.MapRadios[1]->isChecked());

    // The SC-D70's buttons act on release.
    ScFormRig d70(17, false);
    d70.open(1, false);
    QTest::mousePress(d70.w->MapRadios[1], Qt::LeftButton);
    EXPECT_EQ(d70.b->View.Maps.Checked, 4);
    QTest::mouseRelease(d70.w->MapRadios[1], Qt::LeftButton);
    EXPECT_EQ(d70.b->View.Maps.Checked, 2);
}
