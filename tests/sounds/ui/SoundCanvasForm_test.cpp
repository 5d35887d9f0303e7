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

#include <QCheckBox>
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
                // The SC-88's German headings end without a colon.
                EXPECT_EQ(w.L_Tones->text(), german ? (s.code == 15 ? "Variationen" : "Variationen:") : "Variations:");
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
// the SC-8850's; the SC-88's list headings too, the others keep theirs.
TEST(SoundCanvasForm, OlderWindowsMapHeadingWithoutColon)
{
    struct Case {
        int code;
        const char *capital, *variations;
    } const cases[] = {{15, "Grund-Sounds", "Variationen"},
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

namespace {

// What a user would see wrong in a window: a visible control that overlaps
// another or leaves the client area, or a text its control cuts off.
QStringList layoutFaults(QWidget& w)
{
    QStringList out;
    std::vector<QWidget*> shown;
    for (QWidget* c : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (c->isVisibleTo(&w)) shown.push_back(c);
    for (QWidget* c : shown) {
        if (!w.rect().contains(c->geometry())) out << c->objectName() + " leaves the window";
        QString text;
        int room = c->width();
        if (auto* l = qobject_cast<QLabel*>(c)) text = l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            text = b->text();
            room = -1;
            // A push button's text within its bevel; a radio or check box with its indicator.
            const QFontMetrics fm = c->fontMetrics();
            const bool cut = qobject_cast<QPushButton*>(c)
                                 ? fm.horizontalAdvance(text) + 8 > c->width() || fm.height() + 4 > c->height()
                                 : c->sizeHint().width() > c->width() + 1 || c->sizeHint().height() > c->height() + 1;
            if (cut) out << c->objectName() + " '" + text + "' cut";
        }
        if (room >= 0 && !text.isEmpty() && c->fontMetrics().horizontalAdvance(text) > room)
            out << c->objectName() + " '" + text + "' cut";
        for (QWidget* d : shown)
            if (c < d && c->geometry().intersects(d->geometry()))
                out << c->objectName() + " overlaps " + d->objectName();
    }
    return out;
}

}  // namespace

// Every window at its own client size with its own texts, in both languages:
// the map buttons in one row (SC-88, SC-88Pro, SC-880, SC-D70) or in two
// columns with the newest maps above, the lists and buttons where the size
// leaves them, in the sound view and the kit view (pictures for a reviewer).
TEST(SoundCanvasForm, EachWindowAtItsSizeWithItsTexts)
{
    struct Case {
        int code;
        const char* name;
        QSize client;
        bool oneRow;
        int lists[3];
        int firstNote;
        const char *categories, *capital, *variations, *soundSets;  // German
    };
    const Case cases[] = {
        {15, "sc88", {400, 315}, true, {120, 120, 130}, 40, "Kategorien", "Grund-Sounds", "Variationen", "Sound-Sets"},
        {1, "sc88pro", {400, 315}, true, {120, 120, 130}, 40, "Kategorien:", "Grund-Sounds:", "Variationen:",
         "Sound-Sets"},
        {2, "sc880", {400, 315}, true, {120, 120, 130}, 40, "Kategorien:", "Grund-Sounds:", "Variationen:", "Sound-Sets"},
        {3, "sc8820", {400, 335}, false, {120, 120, 130}, 35, "Kategorien:", "Grund-Sounds:", "Variationen:",
         "Sound-Sets:"},
        {4, "sc8850", {400, 335}, false, {120, 120, 130}, 35, "Kategorien", "Grund-Sounds", "Variationen", "Sound-Sets"},
        {83, "scva", {400, 335}, false, {120, 120, 130}, 35, "Kategorien:", "Grund-Sounds:", "Variationen:",
         "Sound-Sets:"},
        {17, "scd70", {445, 320}, true, {130, 135, 150}, 35, "Kategorien:", "Grund-Sounds:", "Variationen:",
         "Sound-Sets:"},
    };
    for (const Case& c : cases) {
        for (const bool german : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (german ? " de" : " en"));
            ScFormRig rig(c.code, german);
            TGmStructureForm& w = *rig.w;
            // The texts the window is made with.
            EXPECT_EQ(w.L_Categories->text(), german ? c.categories : "Categories:");
            EXPECT_EQ(w.L_CapitalTones->text(), german ? c.capital : "Capital tones:");
            EXPECT_EQ(w.L_Tones->text(), german ? c.variations : "Variations:");
            ASSERT_NE(w.L_SoundSets, nullptr);
            EXPECT_EQ(w.L_SoundSets->text(), c.soundSets);  // the same in both languages
            EXPECT_EQ(w.Btn_SaveToRevoicer->text(), german ? "in Revoicer speichern" : "save to Revoicer");
            EXPECT_EQ(w.Btn_Cancel->text(), german ? "Abbrechen" : "Cancel");
            EXPECT_EQ(w.Btn_OK->text(), "OK");
            EXPECT_EQ(w.Btn_GoToFirstNote->text(), "< >");

            EXPECT_EQ(w.size(), c.client);
            EXPECT_EQ(w.minimumSize(), w.maximumSize());
            EXPECT_EQ(w.LB_Categories->width(), c.lists[0]);
            EXPECT_EQ(w.LB_CapitalTones->width(), c.lists[1]);
            EXPECT_EQ(w.LB_Variations->width(), c.lists[2]);
            EXPECT_EQ(w.LB_Drums->width(), c.client.width() - 20);
            EXPECT_EQ(w.LB_Drums->geometry(), w.LB_Categories->geometry().united(w.LB_Variations->geometry()));
            EXPECT_EQ(w.Btn_GoToFirstNote->width(), c.firstNote);
            EXPECT_EQ(w.Btn_SaveToRevoicer->size(), QSize(140, 22));
            // The map buttons: own map first.
            const auto& rb = w.MapRadios;
            for (size_t m = 1; m < rb.size(); ++m) {
                const QRect newer = rb[m]->geometry(), older = rb[m - 1]->geometry();
                if (c.oneRow) {
                    EXPECT_EQ(older.y(), newer.y());
                    EXPECT_GT(older.x(), newer.right());
                } else if (m % 2 == 1) {
                    EXPECT_EQ(older.x(), newer.x());  // the older map below the newer
                    EXPECT_GT(older.y(), newer.bottom());
                } else {
                    EXPECT_GT(older.x(), newer.right());  // the next column, at the top
                    EXPECT_EQ(older.y(), rb.back()->y());
                }
            }
            for (const int strip : {1, 9}) {
                SCOPED_TRACE(strip);
                rig.open(strip, german);
                ASSERT_EQ(w.LB_Drums->isVisible(), strip == 9);
                const QStringList faults = layoutFaults(w);
                EXPECT_TRUE(faults.isEmpty()) << faults.join(", ").toStdString();
                EXPECT_TRUE(w.grab().save(artifact(QStringLiteral("browser_%1_%2_%3")
                                                       .arg(QLatin1String(c.name), strip == 9 ? "kits" : "sounds",
                                                            german ? "de" : "en"))));
            }
        }
    }
}

// An opening gives OK the focus, but the SC-D70 window opens with no
// control focused: its keys reach the window itself.
TEST(SoundCanvasForm, OpeningFocusesOkButNotOnTheScD70)
{
    for (const int code : {15, 3, 83, 17}) {
        SCOPED_TRACE(code);
        ScFormRig rig(code, false);
        rig.open(1, false);
        TGmStructureForm& w = *rig.w;
        w.show();
        w.FocusOk();
        QWidget* const want = code == 17 ? static_cast<QWidget*>(&w) : w.Btn_OK;
        EXPECT_EQ(w.focusWidget(), want);
        w.hide();
    }
}
