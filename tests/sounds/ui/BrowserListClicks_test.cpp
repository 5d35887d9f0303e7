// A browser window's lists under real mouse clicks: one click on a row is
// one choice, heard once; a click on the row already chosen chooses it again.
#include "sounds/SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/GmOrderedSet.h"
#include "sounds/browser/SoundBrowser.h"
#include "sounds/ui/GmOrderedPatches.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vlx;

namespace {

// Plays, and records every message the browser sends.
struct ClickRecorder : IBrowserOutput {
    std::vector<std::array<int, 3>> sent;
    bool CanSendNow(int, bool) override { return true; }
    void Send(int, uint8_t status, uint8_t d1, uint8_t d2) override { sent.push_back({status, d1, d2}); }
    void KeepController(int, int, int) override {}
    void KeepProgram(int, int) override {}
    int StripChannel(int strip) const override { return strip; }
    int StripRoute(int) const override { return 0; }
};

// A mouse press and release on the middle of `row`, as the user clicks.
void mouseClickRow(QListWidget* list, int row)
{
    ASSERT_LT(row, list->count());
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

// A browser of the set `code` on a song with strip 1 (bank 0/0, program 0)
// and strip 9 (drums), opened for strip 1 and shown in its window.
struct ClickRig {
    QTemporaryDir dir;
    std::unique_ptr<GmOrderedSet> set;
    SongDocument doc;
    ClickRecorder out;
    std::unique_ptr<TSoundBrowser> b;
    std::unique_ptr<TGmOrderedPatches> w;

    explicit ClickRig(int code, BrowserHooks hooks = {})
    {
        QStringList messages;
        set = GmOrderedSet::create(*gmOrderedDesc(code), soundtest::sourceData(), dir.path() + "/", false, messages);
        soundtest::addChannel(doc.song(), 1, 0, 0, 0);
        soundtest::addChannel(doc.song(), 9, 127, 0, 0);
        doc.song().MidiFileLoaded = true;
        if (!set) return;
        b = std::make_unique<TSoundBrowser>(*set, doc, out, std::move(hooks));
        open(1);
        w = std::make_unique<TGmOrderedPatches>(*b, false);
        w->ShowState();
        w->show();
    }
    bool ready() const { return w && QTest::qWaitForWindowExposed(w.get()); }
    void open(int strip)
    {
        OpenRequest r;
        r.Strip = strip;
        r.ChannelLabel = strip + 1;
        b->Prepare(r);
    }
};

}  // namespace

TEST(BrowserListClicks, OneMouseClickIsOneChoice)
{
    std::vector<int> kits;  // the programs the drum editors were shown
    BrowserHooks hooks;
    hooks.KitAuditioned = [&](int, int, int, int program) { kits.push_back(program); };
    ClickRig rig(19, hooks);
    ASSERT_TRUE(rig.ready());
    GmOrderedSet* set = rig.set.get();
    TGmOrderedPatches& w = *rig.w;
    ClickRecorder& out = rig.out;

    int program = 0;
    while (set->Map[size_t(program)].size() < 2) ++program;
    mouseClickRow(w.LB_Categories, program / 8);
    EXPECT_TRUE(out.sent.empty());
    mouseClickRow(w.LB_CapitalTones, program % 8);
    const std::vector<std::array<int, 3>> capital{{0xB1, 0, 0}, {0xB1, 32, 0}, {0xC1, program, 0}};
    EXPECT_EQ(out.sent, capital);
    out.sent.clear();
    const TPatch v = set->Map[size_t(program)][1];
    mouseClickRow(w.LB_Variations, 1);
    const std::vector<std::array<int, 3>> variation{{0xB1, 0, v.CC00}, {0xB1, 32, v.CC32}, {0xC1, program, 0}};
    EXPECT_EQ(out.sent, variation);
    // The same row again: chosen (and heard) once more.
    out.sent.clear();
    mouseClickRow(w.LB_Variations, 1);
    EXPECT_EQ(out.sent, variation);
    // A keyboard move chooses too, once.
    out.sent.clear();
    w.LB_Variations->setFocus();
    QTest::keyClick(w.LB_Variations, Qt::Key_Up);
    EXPECT_EQ(w.LB_Variations->currentRow(), 0);
    EXPECT_EQ(out.sent.size(), 3u);

    // The kit list: one click, one kit for the drum editors.
    rig.open(9);
    w.ShowState();
    ASSERT_TRUE(w.LB_Drums->isVisible());
    out.sent.clear();
    mouseClickRow(w.LB_Drums, 2);
    EXPECT_EQ(out.sent.size(), 3u);
    EXPECT_EQ(kits.size(), 1u);
}

// Keys in a browser: the virtual keyboard sees each key before the control
// with the focus. After a capital-tone click the arrows go on through its
// variations; a note letter plays and leaves the list where it is; Space
// used up as play/stop never clicks the focused OK; Esc cancels.
TEST(BrowserListClicks, KeysGoToTheKeyboardFirstAndArrowsWalkTheVariations)
{
    ClickRig rig(19);
    ASSERT_TRUE(rig.ready());
    GmOrderedSet* set = rig.set.get();
    TSoundBrowser& b = *rig.b;
    TGmOrderedPatches& w = *rig.w;
    ClickRecorder& out = rig.out;
    std::vector<std::pair<QString, bool>> forwarded;  // text or key, press
    w.ForwardKey = [&](QKeyEvent* e, bool press) {
        forwarded.push_back({e->text().isEmpty() ? QString::number(e->key()) : e->text(), press});
        return e->key() == Qt::Key_Space;  // play/stop uses it up
    };
    bool okClicked = false;
    QObject::connect(w.Btn_OK, &QPushButton::clicked, [&] { okClicked = true; });
    w.FocusOk();
    EXPECT_EQ(w.focusWidget(), w.Btn_OK);

    QTest::keyClick(w.Btn_OK, Qt::Key_Space);
    EXPECT_FALSE(okClicked);
    ASSERT_EQ(forwarded.size(), 2u);  // press and release, each once
    EXPECT_TRUE(forwarded[0].second);
    EXPECT_FALSE(forwarded[1].second);

    int program = 0;
    while (set->Map[size_t(program)].size() < 3) ++program;
    mouseClickRow(w.LB_Categories, program / 8);
    mouseClickRow(w.LB_CapitalTones, program % 8);
    EXPECT_EQ(w.focusWidget(), w.LB_Variations);
    out.sent.clear();
    QTest::keyClick(w.focusWidget(), Qt::Key_Down);
    EXPECT_EQ(b.VariationRow, 1);
    EXPECT_EQ(out.sent.size(), 3u);

    // "a" is a note of the virtual keyboard: it goes there, the list stays.
    forwarded.clear();
    out.sent.clear();
    QTest::keyClick(w.LB_Variations, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(w.LB_Variations->currentRow(), 1);
    EXPECT_TRUE(out.sent.empty());
    ASSERT_EQ(forwarded.size(), 2u);
    EXPECT_EQ(forwarded[0].first, QStringLiteral("a"));

    out.sent.clear();
    QTest::keyClick(w.LB_Variations, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    const std::vector<std::array<int, 3>> opening{{0xB1, 0, 0}, {0xB1, 32, 0}, {0xC1, 0, 0}};
    EXPECT_EQ(out.sent, opening);  // Cancel sends the opening sound again
}

// Which bank buttons act as the mouse goes down (Pa80, the G-70's card
// buttons) and which on release (Pa1X).
TEST(BrowserListClicks, BankButtonsActOnPressOrRelease)
{
    struct Case {
        int code;
        bool onPress;
    };
    for (const Case c : {Case{36, true}, Case{22, true}, Case{14, false}}) {
        SCOPED_TRACE(c.code);
        ClickRig rig(c.code);
        ASSERT_TRUE(rig.ready());
        TSoundBrowser& b = *rig.b;
        TGmOrderedPatches& w = *rig.w;
        QRadioButton* button = c.code == 22 ? w.RB_SRG01 : w.RB_User;
        ASSERT_NE(button, nullptr);
        const BrowserView target = c.code == 22 ? BrowserView::Card : BrowserView::User;
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        EXPECT_EQ(b.View == target, c.onPress);
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        EXPECT_EQ(b.View, target);
    }
}
