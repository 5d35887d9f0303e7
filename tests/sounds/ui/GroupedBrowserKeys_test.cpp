// The keys in the multi-bank browser windows: a key that moves a list's
// highlighted row chooses that row, once, exactly as a click on it does (the
// messages, the song's events, the preview note, the drum editors), so that
// the row shown is always the row OK keeps. The keys reach the lists through
// the window, the program's keyboard seeing each one first.
#include "sounds/SoundsTestUtil.h"
#include "sounds/ui/GroupedWindowRig.h"

#include "keyboard/AppShortcuts.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/ui/GroupedBrowserForm.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace groupedkeystest {

using namespace vlx;

namespace {

// The program's keyboard as every window's keys reach it: with a song
// loaded, so that the page keys wind and the letters play.
struct Keyboard {
    TVirtualKeysForm form{100, false, {}};
    std::vector<std::array<int, 3>> notes;  // what its keys sent
    int winds = 0;
    Keyboard()
    {
        form.Keys.SongLoaded = [] { return true; };
        form.Keys.Send = [this](int, uint8_t kind, uint8_t d1, uint8_t d2) {
            notes.push_back({kind, d1, d2});
            return true;
        };
        form.Shortcuts.State = [] {
            TAppState s;
            s.SongLoaded = true;
            return s;
        };
        for (AppCommand c : {AppCommand::WindForward, AppCommand::WindBackward})
            form.Shortcuts.Bind(c, [this] { ++winds; });
    }
};

struct Case {
    const char* name;
    int code;
    int strip;
    std::array<int, 3> v;
    bool kits;  // the window opens on the kit list
};

// One step's effect: what left for the instrument, the kits the drum
// editors were shown, and the strip's bank selects and program afterwards
// (in its values and in its events).
struct Step {
    std::vector<std::array<int, 3>> sent;
    int kits = 0;
    std::array<int, 6> strip{};
    bool operator==(const Step&) const = default;
};

// A window on a set, every message heard at once; a preview note's end is
// kept and never comes, so each rig sees the same notes sounding.
struct KeyRig {
    soundtest::SentMessages out;
    std::vector<std::function<void()>> later;
    int kits = 0;
    soundtest::GroupedWindowRig rig;

    KeyRig(int code, int strip, std::array<int, 3> v) : rig(code, false, strip, v, &out, hooks())
    {
        rig.w->ForwardKey = [](QKeyEvent* e, bool) { return ForwardAppKey(e); };
    }
    BrowserHooks hooks()
    {
        BrowserHooks h;
        h.After = [this](int, std::function<void()> done) { later.push_back(std::move(done)); };
        h.Wait = [](int) {};
        h.KitAuditioned = [this](int, int, int, int) { ++kits; };
        return h;
    }
    TGroupedBrowserForm& w() { return *rig.w; }
    GroupedBrowser& b() { return *rig.b; }
    // The list the view shows its sounds or kits in.
    QListWidget* shown() { return b().View.KitMode ? w().LB_Drums : w().LB_Sounds; }
    std::array<int, 3> choice() const { return {rig.b->CC00, rig.b->CC32, rig.b->Patch}; }
    std::array<int, 6> strip()
    {
        const TMidiChannelData& d = rig.doc.song().MidiData[b().MidiIndex];
        auto value = [](const PtrMidiEvent& e, int i) { return e ? int(e->Value[size_t(i)]) : -1; };
        return {int(int8_t(d.CtrlArray[0].CtrlValue)), int(int8_t(d.CtrlArray[32].CtrlValue)), int(d.Patch),
                value(d.CtrlArray[0].CtrlEvent, 1), value(d.CtrlArray[32].CtrlEvent, 1), value(d.PatchEvent, 0)};
    }
    // Runs `act` and gives what it did.
    Step step(const std::function<void()>& act)
    {
        const size_t sent = out.Sent.size();
        const int k = kits;
        act();
        Step s;
        s.sent.assign(out.Sent.begin() + long(sent), out.Sent.end());
        s.kits = kits - k;
        s.strip = strip();
        return s;
    }
};

// A left click on the row, as the user makes it.
void clickAt(QListWidget* l, int row)
{
    ASSERT_LT(row, l->count());
    l->scrollToItem(l->item(row));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
}

// Where the strip's category shows fewer than four sounds, the first
// category with more is clicked (which chooses nothing).
void showFourSounds(TGroupedBrowserForm& w)
{
    if (w.browser().View.KitMode || w.LB_Sounds->count() >= 4 || !w.LB_Categories->isVisible()) return;
    for (int row = 0; row < w.LB_Categories->count() && w.LB_Sounds->count() < 4; ++row) clickAt(w.LB_Categories, row);
}

void key(QListWidget* l, Qt::Key k)
{
    l->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(l, k);
}

// How many messages of `status` went out (of a note on: those that sound).
int count(const std::vector<std::array<int, 3>>& sent, int status)
{
    int n = 0;
    for (const auto& m : sent)
        if (m[0] == status && ((status & 0xF0) != 0x90 || m[2] > 0)) ++n;
    return n;
}

// The nine browsers of the newer Korg Pa and the Roland sets, and one of each
// other family the window serves, on a sound and in their kit lists.
const Case kCases[] = {
    {"Pa4X", 82, 1, {121, 13, 0}, false},       {"Pa4X kits", 82, 9, {120, 0, 1}, true},
    {"Pa5X", 103, 1, {121, 13, 0}, false},      {"Pa5X kits", 103, 9, {120, 0, 1}, true},
    {"Pa700", 90, 1, {121, 13, 0}, false},      {"Pa700 kits", 90, 9, {120, 0, 1}, true},
    {"Pa1000", 91, 2, {99, 0, 126}, false},     {"Pa1000 kits", 91, 9, {120, 0, 1}, true},
    {"BK-9", 72, 1, {0, 4, 0}, false},          {"BK-9 kits", 72, 9, {86, 64, 0}, true},
    {"fantom XR", 25, 1, {87, 64, 0}, false},   {"fantom XR kits", 25, 9, {86, 64, 0}, true},
    {"Integra-7", 71, 1, {93, 4, 3}, false},    {"Integra-7 kits", 71, 9, {92, 2, 0}, true},
    {"Juno-Stage", 68, 3, {87, 1, 0}, false},   {"Juno-Stage kits", 68, 9, {86, 0, 5}, true},
    {"SD-50", 61, 1, {87, 0, 0}, false},        {"SD-50 kits", 61, 2, {86, 0, 3}, true},
    {"Pa3X", 64, 1, {121, 16, 21}, false},      {"Pa3X kits", 64, 9, {120, 0, 0}, true},
    {"Kronos", 78, 1, {0, 0, 0}, false},        {"Kronos kits", 78, 9, {120, 0, 40}, true},
    {"S90", 33, 1, {63, 8, 5}, false},          {"S90 kits", 33, 9, {63, 32, 3}, true},
    {"SonicCell", 45, 3, {87, 64, 0}, false},   {"SonicCell kits", 45, 9, {86, 64, 31}, true},
    {"Motif XF", 69, 2, {63, 0, 0}, false},     {"Motif XF kits", 69, 9, {63, 40, 5}, true},
};

}  // namespace

// Click a row, End, Up: each key step is the choice a click on the row it
// reaches makes (the same messages, once; the same preview note, the one
// sounding ended first; the same song events; the drum editors once), so
// the highlighted row is the chosen one and OK keeps it. A note letter and
// Page Down are the keyboard's and leave the list where it is.
TEST(GroupedBrowserKeys, AKeyStepChoosesTheRowItReachesAsAClickDoes)
{
    Keyboard kb;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        KeyRig k(c.code, c.strip, c.v), ref(c.code, c.strip, c.v);
        ASSERT_EQ(k.b().View.KitMode, c.kits);
        showFourSounds(k.w());
        showFourSounds(ref.w());
        QListWidget* l = k.shown();
        QListWidget* rl = ref.shown();
        ASSERT_TRUE(l->isVisible());
        const int n = l->count();
        ASSERT_GE(n, 4);
        clickAt(l, 1);
        clickAt(rl, 1);
        const std::array<int, 3> clicked = k.choice();

        const Step end = k.step([&] { key(l, Qt::Key_End); });
        EXPECT_EQ(l->currentRow(), n - 1);
        const Step endClick = ref.step([&] { clickAt(rl, n - 1); });
        EXPECT_EQ(end, endClick);
        EXPECT_EQ(count(end.sent, 0xC0 | k.b().MidiChannel), 1);
        EXPECT_EQ(end.kits, c.kits ? 1 : 0);
        // The newer Korg Pa play a preview note of a sound, the one before ended first.
        const int ch = k.b().MidiChannel;
        const bool preview = !c.kits && (c.code == 82 || c.code == 103 || c.code == 90 || c.code == 91);
        EXPECT_EQ(count(end.sent, 0x90 | ch), preview ? 1 : 0);
        if (preview && end.sent.size() >= 2) {
            const auto& ended = end.sent[end.sent.size() - 2];
            EXPECT_TRUE(ended[0] == (0x80 | ch) || (ended[0] == (0x90 | ch) && ended[2] == 0));
            EXPECT_EQ(end.sent.back()[0], 0x90 | ch);
        }

        const Step up = k.step([&] { key(l, Qt::Key_Up); });
        EXPECT_EQ(l->currentRow(), n - 2);
        EXPECT_EQ(up, ref.step([&] { clickAt(rl, n - 2); }));
        EXPECT_EQ(k.choice(), ref.choice());
        EXPECT_NE(k.choice(), clicked);

        // The keyboard's keys: nothing chosen, the row stays.
        kb.notes.clear();
        kb.winds = 0;
        const Step letter = k.step([&] { QTest::keyClick(l, 'a'); });
        EXPECT_TRUE(letter.sent.empty());
        EXPECT_EQ(kb.notes.size(), 2u);  // its note on and off
        const Step page = k.step([&] { key(l, Qt::Key_PageDown); });
        EXPECT_TRUE(page.sent.empty());
        EXPECT_GE(kb.winds, 1);
        EXPECT_EQ(l->currentRow(), n - 2);

        // Enter: OK keeps the highlighted row.
        QTest::keyClick(l, Qt::Key_Return);
        EXPECT_FALSE(k.w().isVisible());
        ref.w().Btn_OKClick();
        EXPECT_EQ(k.strip(), ref.strip());
        EXPECT_EQ(k.choice(), ref.choice());
    }
}

// A category moved by a key shows its sounds and chooses nothing, as a click
// on it does; taking the focus into a sound list with no row chosen chooses
// nothing either, though the list then marks its first row.
TEST(GroupedBrowserKeys, ACategoryKeyRefillsTheSoundsAndTheFocusChoosesNothing)
{
    Keyboard kb;
    for (const Case& c : kCases) {
        if (c.kits) continue;
        SCOPED_TRACE(c.name);
        KeyRig k(c.code, c.strip, c.v);
        TGroupedBrowserForm& w = k.w();
        if (!w.LB_Categories->isVisible()) continue;  // a flat bank
        ASSERT_GE(w.LB_Categories->count(), 3);
        const std::array<int, 3> opened = k.choice();
        clickAt(w.LB_Categories, 0);
        const QStringList first = k.b().current().Sounds;
        const Step down = k.step([&] { key(w.LB_Categories, Qt::Key_Down); });
        EXPECT_TRUE(down.sent.empty());
        EXPECT_EQ(k.choice(), opened);
        EXPECT_EQ(w.LB_Categories->currentRow(), 1);
        EXPECT_EQ(k.b().current().CategoryRow, 1);
        ASSERT_GT(w.LB_Sounds->count(), 0);
        EXPECT_NE(k.b().current().Sounds, first);
        QStringList shown;
        for (int i = 0; i < w.LB_Sounds->count(); ++i) shown << w.LB_Sounds->item(i)->text();
        EXPECT_EQ(shown, k.b().current().Sounds);

        // Tab on into the sounds, none of them chosen.
        if (w.LB_Sounds->currentRow() >= 0) continue;  // the strip's sound is in this category
        const Step tab = k.step([&] { QTest::keyClick(w.LB_Categories, Qt::Key_Tab); });
        EXPECT_EQ(w.focusWidget(), w.LB_Sounds);
        EXPECT_EQ(w.LB_Sounds->currentRow(), 0);
        EXPECT_TRUE(tab.sent.empty());
        EXPECT_EQ(k.choice(), opened);
        EXPECT_EQ(k.b().current().SoundRow, -1);
    }
}

// The Korg search's hits: Down chooses the next hit as its click does, with
// one preview note; the search box keeps its own keys. The fantom XR's GM2
// tones: Down after a capital tone's click chooses its second variation; a
// capital tone moved by a key is chosen and hands the keys to its
// variations, as its click does. A Yamaha arranger's list stays as it was:
// a key moves its highlight and chooses nothing.
TEST(GroupedBrowserKeys, SearchHitsCapitalTonesAndTheYamahaLists)
{
    Keyboard kb;
    {
        SCOPED_TRACE("Pa4X search");
        KeyRig k(82, 1, {121, 13, 0}), ref(82, 1, {121, 13, 0});
        for (KeyRig* r : {&k, &ref}) {
            TGroupedBrowserForm& w = r->w();
            QTest::mouseClick(w.Btn_Search, Qt::LeftButton);
            for (int i = 0; i < 200 && w.SearchPanelTimer->isActive(); ++i) w.SearchPanelTimerTimer();
            QTest::keyClicks(w.E_SelectSoundName, QStringLiteral("pia"));
            ASSERT_GT(w.SelectedSoundsList->count(), 3);
            clickAt(w.SelectedSoundsList, 0);
        }
        QListWidget* hits = k.w().SelectedSoundsList;
        const Step down = k.step([&] { key(hits, Qt::Key_Down); });
        EXPECT_EQ(hits->currentRow(), 1);
        EXPECT_EQ(k.b().Search.Picked, 1);
        EXPECT_EQ(down, ref.step([&] { clickAt(ref.w().SelectedSoundsList, 1); }));
        EXPECT_EQ(count(down.sent, 0x91), 1);
        EXPECT_EQ(k.choice(), ref.choice());
        // In the box, Down stays there and chooses nothing.
        const Step box = k.step([&] {
            k.w().E_SelectSoundName->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(k.w().E_SelectSoundName, Qt::Key_Down);
        });
        EXPECT_TRUE(box.sent.empty());
        EXPECT_EQ(k.b().Search.Picked, 1);
    }
    {
        SCOPED_TRACE("fantom XR GM2");
        KeyRig k(25, 1, {121, 2, 25}), ref(25, 1, {121, 2, 25});
        TGroupedBrowserForm& w = k.w();
        ASSERT_TRUE(k.b().View.structureShown());
        ASSERT_GE(w.LB_CapitalTones->count(), 3);
        clickAt(w.LB_CapitalTones, 0);
        clickAt(ref.w().LB_CapitalTones, 0);
        EXPECT_EQ(w.focusWidget(), w.LB_Variations);
        ASSERT_GE(w.LB_Variations->count(), 2);
        const Step down = k.step([&] { QTest::keyClick(w.LB_Variations, Qt::Key_Down); });
        EXPECT_EQ(w.LB_Variations->currentRow(), 1);
        EXPECT_EQ(k.b().View.Gm2.VariationRow, 1);
        EXPECT_EQ(down, ref.step([&] { clickAt(ref.w().LB_Variations, 1); }));
        EXPECT_EQ(k.choice(), ref.choice());

        const Step capital = k.step([&] { key(w.LB_CapitalTones, Qt::Key_Down); });
        EXPECT_EQ(w.LB_CapitalTones->currentRow(), 1);
        EXPECT_EQ(w.focusWidget(), w.LB_Variations);
        EXPECT_EQ(capital, ref.step([&] { clickAt(ref.w().LB_CapitalTones, 1); }));
        EXPECT_EQ(k.choice(), ref.choice());
    }
    for (const int code : {74, 87}) {
        SCOPED_TRACE(testing::Message() << "Yamaha " << code);
        KeyRig k(code, 1, {0, 112, 0});
        showFourSounds(k.w());
        QListWidget* l = k.w().LB_Sounds;
        ASSERT_TRUE(l->isVisible());
        ASSERT_GE(l->count(), 3);
        clickAt(l, 0);
        const std::array<int, 3> clicked = k.choice();
        const Step down = k.step([&] { key(l, Qt::Key_Down); });
        EXPECT_EQ(l->currentRow(), 1);
        EXPECT_TRUE(down.sent.empty());
        EXPECT_EQ(k.choice(), clicked);
    }
}

// A drag with the left button over the rows chooses each row the highlight
// reaches, once; the release's click on the row the drag came back to is no
// second choice. Esc then restores the opening sound.
TEST(GroupedBrowserKeys, ADragOverTheRowsChoosesAsTheHighlightMoves)
{
    for (const Case& c : {kCases[0], kCases[13]}) {
        SCOPED_TRACE(c.name);
        KeyRig k(c.code, c.strip, c.v), ref(c.code, c.strip, c.v);
        showFourSounds(k.w());
        showFourSounds(ref.w());
        QListWidget* l = k.shown();
        QListWidget* rl = ref.shown();
        ASSERT_GE(l->count(), 5);
        const std::array<int, 6> opening = k.strip();
        l->scrollToItem(l->item(0));
        auto at = [l](int row) { return l->visualItemRect(l->item(row)).center(); };
        const Step drag = k.step([&] {
            QTest::mousePress(l->viewport(), Qt::LeftButton, {}, at(1));
            QTest::mouseMove(l->viewport(), at(3));
            QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, at(3));
        });
        EXPECT_EQ(l->currentRow(), 3);
        EXPECT_EQ(drag, ref.step([&] { clickAt(rl, 3); }));
        EXPECT_EQ(k.choice(), ref.choice());
        const Step back = k.step([&] {
            QTest::mousePress(l->viewport(), Qt::LeftButton, {}, at(3));
            QTest::mouseMove(l->viewport(), at(4));
            QTest::mouseMove(l->viewport(), at(3));
            QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, at(3));
        });
        const Step twice = ref.step([&] {
            clickAt(rl, 4);
            clickAt(rl, 3);
        });
        EXPECT_EQ(back, twice);
        EXPECT_EQ(k.choice(), ref.choice());
        // Esc gives the opening sound back, whatever was chosen on the way.
        QTest::keyClick(l, Qt::Key_Escape);
        EXPECT_FALSE(k.w().isVisible());
        EXPECT_EQ(k.strip(), opening);
    }
}

// The mouse leaves no row marked that is not chosen: a press marks its row
// at once, so a release that slips off the row (and so gives no click)
// chooses it as the click would; another button than the left one chooses
// nothing and marks nothing.
TEST(GroupedBrowserKeys, APressMarksOnlyTheRowItChooses)
{
    struct Slip {
        const char* name;
        Qt::MouseButton button;
        bool off;  // released off the row, left of the list
    };
    const Slip slips[] = {{"left, released off the row", Qt::LeftButton, true},
                          {"right", Qt::RightButton, false},
                          {"middle, released off the row", Qt::MiddleButton, true}};
    for (const Case& c : {kCases[0], kCases[13]}) {
        for (const Slip& s : slips) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << s.name);
            KeyRig k(c.code, c.strip, c.v), ref(c.code, c.strip, c.v);
            showFourSounds(k.w());
            showFourSounds(ref.w());
            QListWidget* l = k.shown();
            QListWidget* rl = ref.shown();
            ASSERT_GE(l->count(), 4);
            clickAt(l, 1);
            clickAt(rl, 1);
            l->scrollToItem(l->item(0));
            const QPoint at = l->visualItemRect(l->item(2)).center();
            const QPoint release = s.off ? QPoint(-30, at.y()) : at;
            const Step press = k.step([&] {
                QTest::mousePress(l->viewport(), s.button, {}, at);
                QTest::mouseMove(l->viewport(), release);
                QTest::mouseRelease(l->viewport(), s.button, {}, release);
            });
            if (s.button == Qt::LeftButton) {
                EXPECT_EQ(press, ref.step([&] { clickAt(rl, 2); }));
            } else {
                EXPECT_TRUE(press.sent.empty());
            }
            EXPECT_EQ(k.choice(), ref.choice());
            EXPECT_EQ(l->currentRow(), rl->currentRow());
            ASSERT_EQ(l->selectedItems().size(), 1);
            EXPECT_EQ(l->row(l->selectedItems().front()), rl->currentRow());
        }
    }
}

}  // namespace groupedkeystest
