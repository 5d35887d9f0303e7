// The keys a drum editor keeps for itself (Enter, Esc, Up, Down, with the
// remap list open or closed) and the keys it hands on; the window's height
// and page switch by the number of notes; where a mouse release gives the
// main window the focus; the column headers each editor shows by model.
#include "app/SongIO.h"
#include "core/SongDocument.h"
#include "editors/ui/DrumEditorForm.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

using namespace vlx;
using namespace testutil;

namespace {

// A song whose channel 10 plays `count` notes from 30 on, opened as the program opens it.
struct KeysRig {
    QTemporaryDir dir;
    HeadlessSong t{19};
    SongDocument doc;
    QList<int> forwarded;
    QStringList transport;
    bool playing = false;
    std::unique_ptr<TDrumEditorForm> w;

    explicit KeysRig(int count, int part = 0, int code = 19)
    {
        QByteArray track = ev(0, {0xB9, 0, 127}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0});
        for (int n = 30; n < 30 + count; ++n) track += ev(0, {0x99, n, 100}) + ev(48, {0x89, n, 0});
        const QString path = dir.filePath("keys.mid");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write(header(1, 2, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(track + eot()));
        f.close();
        if (!t.open(path)) return;
        doc.song().swap(t.song);
        doc.song().MidiFileLoaded = true;
        DrumEditorServices s;
        s.Code = code;
        s.Out.SendOrKeep = [](const TLiveChange&) { return true; };
        s.Out.Silence = [](int) {};
        s.ForwardKey = [this](QKeyEvent* e) { forwarded << e->key(); };
        s.IsPlaying = [this] { return playing; };
        s.Stop = [this] { transport << "stop"; };
        s.Play = [this] { transport << "play"; };
        s.MoveTo = [this](int32_t ms) { transport << QStringLiteral("to %1").arg(ms); };
        w = std::make_unique<TDrumEditorForm>(doc, part, std::move(s));
        w->Load(t.Loaded.DrumEditors[0]);
        w->show();
    }
    void key(int k) { QTest::keyClick(w.get(), Qt::Key(k)); }
};

TEST(DrumEditorKeys, EnterEscUpDownWithTheRemapListOpenOrClosed)
{
    for (const int count : {20, 27}) {
        SCOPED_TRACE(count);
        KeysRig r(count);
        ASSERT_TRUE(r.w);
        TDrumEditorForm& w = *r.w;
        // The window is of full height from 20 notes on; the page switch only beyond 20.
        EXPECT_EQ(w.height(), 558);
        EXPECT_EQ(w.Switch->isVisible(), count > 20);

        // Closed list: Up and Down switch the page when there is a second one.
        r.key(Qt::Key_Down);
        EXPECT_EQ(w.Page, count > 20 ? 1 : 0);
        if (count > 20) EXPECT_EQ(w.RowNote(0), 50);
        r.key(Qt::Key_Up);
        EXPECT_EQ(w.Page, 0);
        // Enter with the list closed sets the two flags and nothing else.
        w.RestoreDrumNote = true;
        r.key(Qt::Key_Return);
        EXPECT_FALSE(w.RestoreDrumNote);
        EXPECT_TRUE(w.UpdateDrumNames);
        EXPECT_TRUE(w.isVisible());

        // Open list on row 0 (note 30): Up at the first entry moves nothing.
        TDrumsRec& rec = r.doc.song().MidiData[9].DrumArray[30];
        w.NameLabelPress(0, Qt::RightButton);
        ASSERT_TRUE(w.DrumNotesPopupShowing);
        EXPECT_FALSE(w.UpdateDrumNames);  // the opening clears both flags
        w.LB_DrumSounds->setCurrentRow(0);
        QTest::keyClick(w.DrumNotesPopup, Qt::Key_Up);
        EXPECT_EQ(w.LB_DrumSounds->currentRow(), 0);
        EXPECT_EQ(rec.Transpose, 0);
        // Down previews the next entry; Esc closes the list only and takes it back.
        QTest::keyClick(w.DrumNotesPopup, Qt::Key_Down);
        EXPECT_EQ(w.LB_DrumSounds->currentRow(), 1);
        EXPECT_EQ(rec.Transpose, -29);
        QTest::keyClick(w.DrumNotesPopup, Qt::Key_Escape);
        EXPECT_FALSE(w.DrumNotesPopupShowing);
        EXPECT_EQ(rec.Transpose, 0);
        EXPECT_TRUE(w.isVisible());
        // Down at the last entry moves nothing; Enter keeps the previewed note.
        w.NameLabelPress(0, Qt::RightButton);
        w.LB_DrumSounds->setCurrentRow(127);
        QTest::keyClick(w.DrumNotesPopup, Qt::Key_Down);
        EXPECT_EQ(w.LB_DrumSounds->currentRow(), 127);
        QTest::keyClick(w.DrumNotesPopup, Qt::Key_Up);
        EXPECT_EQ(rec.Transpose, 126 - 30);
        QTest::keyClick(w.DrumNotesPopup, Qt::Key_Return);
        EXPECT_FALSE(w.DrumNotesPopupShowing);
        EXPECT_EQ(rec.Transpose, 126 - 30);

        // Every other key, press and release, goes on to the shortcuts; the
        // window's own four keep their presses, their releases go on.
        r.forwarded.clear();
        r.key(Qt::Key_Space);
        r.key(Qt::Key_A);
        EXPECT_EQ(r.forwarded, (QList<int>{Qt::Key_Space, Qt::Key_Space, Qt::Key_A, Qt::Key_A}));
        // Esc with the list closed closes the window.
        r.key(Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(r.forwarded, (QList<int>{Qt::Key_Space, Qt::Key_Space, Qt::Key_A, Qt::Key_A, Qt::Key_Escape}));
    }
}

// Every key release reaches the virtual keyboard, those of Enter, Esc, Up
// and Down too (their presses stay the window's), in each of the three editors.
TEST(DrumEditorKeys, ReleasesOfTheWindowsOwnKeysGoOn)
{
    for (int part = 0; part < 3; ++part) {
        SCOPED_TRACE(part);
        KeysRig r(27, part);
        ASSERT_TRUE(r.w);
        const int own[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down};
        for (int k : own) QTest::keyRelease(r.w.get(), Qt::Key(k));
        EXPECT_EQ(r.forwarded, (QList<int>{Qt::Key_Return, Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down}));
        r.forwarded.clear();
        QTest::keyPress(r.w.get(), Qt::Key_Down);
        EXPECT_TRUE(r.forwarded.isEmpty());
        EXPECT_EQ(r.w->Page, 1);
    }
}

// A mouse release beside the controls gives the main window the focus: in
// the first editor on its rows' panel, in the third on the window itself
// only (its panels take their releases), in the second nowhere. The bottom
// panel at the window's lower edge takes its releases in all three, as the
// header panel does.
TEST(DrumEditorKeys, MouseReleaseBesideTheControlsActivatesTheMainWindow)
{
    struct Spot {
        const char* name;
        QPoint at;  // in the window
    };
    const Spot spots[] = {
        {"bottom panel", QPoint(10, 550)}, {"rows' panel", QPoint(10, 100)}, {"header panel", QPoint(10, 60)},
        {"level header", QPoint(80, 58)}, {"row name", QPoint(300, 86)},
    };
    const bool expected[3][5] = {{false, true, false, false, false},
                                 {false, false, false, false, false},
                                 {false, false, false, false, false}};
    for (int part = 0; part < 3; ++part) {
        KeysRig r(27, part);
        ASSERT_TRUE(r.w);
        int activated = 0;
        DrumEditorServices s;
        s.Code = 19;
        s.Out.SendOrKeep = [](const TLiveChange&) { return true; };
        s.Out.Silence = [](int) {};
        s.ActivateMain = [&activated] { ++activated; };
        r.w->SetServices(std::move(s));
        ASSERT_EQ(r.w->height(), 558);
        for (size_t i = 0; i < std::size(spots); ++i) {
            SCOPED_TRACE(std::to_string(part) + " " + spots[i].name);
            QWidget* under = r.w->childAt(spots[i].at);
            QWidget* target = under ? under : r.w.get();
            activated = 0;
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(r.w.get(), spots[i].at));
            EXPECT_EQ(activated, expected[part][i] ? 1 : 0);
        }
    }
}

// The column headers by the model of the part's route, each editor by its
// own rule: the third shows pitch by the level list of the others and level
// where they show reverb; the velocity header never covers another.
TEST(DrumEditorKeys, HeadersFollowEachEditorsRule)
{
    struct Case {
        int part, code;
        const char* shown;  // V velocity, P pitch, R reverb, L low-pass, E level
        int veloX;
    };
    const Case cases[] = {
        {0, 12, "VPR", 68}, {1, 12, "VPR", 68}, {2, 12, "VRE", 34},  {0, 73, "VPE", 34},
        {2, 73, "VPR", 34}, {2, 19, "VPRLE", 34}, {0, 0, "", 34},     {2, 0, "", 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.part) + " code " + std::to_string(c.code));
        KeysRig r(27, c.part, c.code);
        ASSERT_TRUE(r.w);
        TDrumEditorForm& w = *r.w;
        QString shown;
        const std::pair<QLabel*, char> heads[] = {
            {w.L_Velocity, 'V'}, {w.L_Pitch, 'P'}, {w.L_Reverb, 'R'}, {w.L_LowPass, 'L'}, {w.L_Level, 'E'}};
        for (auto [label, letter] : heads)
            if (label->isVisible()) shown += QLatin1Char(letter);
        EXPECT_EQ(shown, QLatin1String(c.shown));
        if (!shown.isEmpty()) {
            EXPECT_EQ(w.L_Velocity->x(), c.veloX);
            // No two shown headers share a place.
            for (auto [a, la] : heads)
                for (auto [b, lb] : heads)
                    if (la < lb && a->isVisible() && b->isVisible())
                        EXPECT_FALSE(a->geometry().intersects(b->geometry())) << la << lb;
        }
        if (c.part == 2 && c.code == 12)
            EXPECT_TRUE(w.grab().save(windowtest::artifact(QStringLiteral("drum_editor_third_code12"))));
    }
}

// A click on a row's peak mark goes to the note's first note-on; while
// playing, playback stops first and goes on from there.
TEST(DrumEditorKeys, APeakMarkGoesToTheNotesFirstNoteOn)
{
    KeysRig r(3);
    ASSERT_TRUE(r.w);
    // Note 32 (row 2) first sounds at tick 96: 500 ms at 120 BPM, 96 per quarter.
    ASSERT_EQ(r.w->RowNote(2), 32);
    r.w->PeakClick(2);
    EXPECT_EQ(r.transport, QStringList({"to 500"}));
    r.transport.clear();
    r.playing = true;
    r.w->PeakClick(0);
    EXPECT_EQ(r.transport, QStringList({"stop", "to 0", "play"}));
    // A row without a note does nothing.
    r.transport.clear();
    r.w->PeakClick(5);
    EXPECT_TRUE(r.transport.isEmpty());
}

// The wheel over the open remap list steps the choice (and is heard) in the
// first part only; the second and third parts' lists scroll as lists do.
TEST(DrumEditorKeys, TheWheelOverTheRemapListStepsTheChoiceInTheFirstPartOnly)
{
    for (const int part : {0, 1, 2}) {
        SCOPED_TRACE(part);
        KeysRig r(3, part);
        ASSERT_TRUE(r.w);
        TDrumEditorForm& w = *r.w;
        const TDrumsRec& rec = r.doc.song().MidiData[9].DrumArray[30];
        w.NameLabelPress(0, Qt::RightButton);
        ASSERT_TRUE(w.DrumNotesPopupShowing);
        ASSERT_EQ(w.LB_DrumSounds->currentRow(), 30);
        QWidget* view = w.LB_DrumSounds->viewport();
        const QPointF at(10, 10);
        QWheelEvent towardsUser(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                                Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &towardsUser);
        EXPECT_EQ(w.LB_DrumSounds->currentRow(), part == 0 ? 31 : 30);
        EXPECT_EQ(rec.Transpose, part == 0 ? 1 : 0);
        w.DrumNotesPopup->hide();
        EXPECT_EQ(rec.Transpose, 0);
    }
}

}  // namespace
