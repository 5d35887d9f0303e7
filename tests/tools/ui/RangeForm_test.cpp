// The delete-range and copy-range dialogs: pictures in both languages, and
// a run through their fields and Ok button on a song written byte by byte.
#include "support/TestUtil.h"
#include "tools/EditUndo.h"
#include "tools/ToolTestUtil.h"
#include "tools/ui/RangeForm.h"

#include "support/WindowTestUtil.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vlx;
using namespace tooltest;

namespace {

using testutil::kBar;

void type(QLineEdit* e, const QString& text)
{
    QTest::mouseClick(e, Qt::LeftButton);
    e->selectAll();
    QTest::keyClicks(e, text);
}

}  // namespace

TEST(RangeFormWindow, PicturesOfBothDialogsInBothLanguages)
{
    SongDocument doc;
    for (bool de : {false, true})
        for (RangeTool tool : {RangeTool::Delete, RangeTool::Copy}) {
            RangeDialogServices s;
            s.German = de;
            TRangeForm f(tool, doc, s);
            f.SetPosition(TRangeForm::From, "12", "03");
            f.SetPosition(TRangeForm::To, "16", "01");
            f.show();
            const QString name = QStringLiteral("%1_range_%2").arg(tool == RangeTool::Copy ? "copy" : "delete", de ? "de" : "en");
            ASSERT_TRUE(f.grab().save(windowtest::artifact(name)));
            EXPECT_EQ(f.windowTitle(), tool == RangeTool::Copy ? (de ? "Bereich kopieren" : " Copy range")
                                                              : (de ? QString::fromUtf8("Bereich löschen") : " Delete range"));
        }
}

TEST(RangeFormWindow, DeleteRunsFromTheFieldsAndCloses)
{
    SongDocument doc;
    load(doc, barSong8());
    QStringList messages;
    int closed = 0, undoSet = 0;
    RangeDialogServices s;
    s.Message = [&](const QString& m) { messages << m; };
    s.Closed = [&] { ++closed; };
    s.UndoSet = [&] { ++undoSet; };
    QWidget main;
    OpenDeleteRangeDialog(&main, doc, s);
    TRangeForm* f = RangeDialog(RangeTool::Delete, &main, doc, s);
    ASSERT_TRUE(f->isVisible());
    // A click on "-" empties the field; a beat typed into one field is the other's too.
    QTest::mouseClick(f->E_SourceFromMeasure, Qt::LeftButton);
    EXPECT_EQ(f->E_SourceFromMeasure->text(), "");
    type(f->E_SourceFromMeasure, "3");
    type(f->E_SourceToMeasure, "5");
    type(f->E_SourceFromBeat, "1");
    EXPECT_EQ(f->E_SourceToBeat->text(), "1");
    QTest::mouseClick(f->Btn_Ok, Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(undoSet, 1);
    EXPECT_EQ(doc.Undo.Code, kUndoDeleteRange);
    EXPECT_EQ(doc.song().MaxSongPosition, 6 * kBar);
    EXPECT_EQ(f->E_SourceFromMeasure->text(), "-");

    // A press on the end label marks it red; the next press black again.
    const auto labelColor = [f] { return f->L_SourceTo->palette().color(QPalette::WindowText).rgba(); };
    EXPECT_EQ(labelColor(), 0xFF000000u);
    QTest::mouseClick(f->L_SourceTo, Qt::LeftButton);
    EXPECT_EQ(labelColor(), 0xFFFF0000u);
    QTest::mouseClick(f->L_SourceTo, Qt::LeftButton);
    EXPECT_EQ(labelColor(), 0xFF000000u);

    // A refusal keeps the dialog open with its message.
    OpenDeleteRangeDialog(&main, doc, s);
    f->SetPosition(TRangeForm::From, "1", "1");
    f->SetPosition(TRangeForm::To, "3", "1");
    QTest::mouseClick(f->Btn_Ok, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{"The \"From\" position is too low!"});
    EXPECT_TRUE(f->isVisible());
}

TEST(RangeFormWindow, CopyFromThePositionPopup)
{
    SongDocument doc;
    load(doc, barSong8());
    RangeDialogServices s;
    QStringList messages;
    s.Message = [&](const QString& m) { messages << m; };
    QWidget main;
    // At 120 BPM a 4/4 bar lasts 2000 ms.
    ASSERT_TRUE(SetRangeDialogPosition(RangeTool::Copy, TRangeForm::From, &main, doc, s, 2000));
    TRangeForm* f = RangeDialog(RangeTool::Copy, &main, doc, s);
    EXPECT_EQ(f->E_SourceFromMeasure->text(), "2");
    EXPECT_EQ(f->E_SourceFromBeat->text(), "01");
    ASSERT_TRUE(SetRangeDialogPosition(RangeTool::Copy, TRangeForm::To, &main, doc, s, 6500));
    EXPECT_EQ(f->E_SourceToMeasure->text(), "4");
    EXPECT_EQ(f->E_SourceToBeat->text(), "02");
    f->SetPosition(TRangeForm::To, "4", "01");
    f->SetPosition(TRangeForm::Dest, "2", "1");  // the start measure: directly after the range
    QTest::mouseClick(f->Btn_Ok, Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_EQ(doc.song().MaxSongPosition, 10 * kBar);
    EXPECT_EQ(doc.Undo.Code, kUndoCopyRange);
    QStringList asked;
    EXPECT_TRUE(ConfirmAndUndo(doc, false, [&](const QString& q) {
        asked << q;
        return true;
    }));
    EXPECT_EQ(asked, QStringList{"Undo the command \"copy range\"?"});
    EXPECT_EQ(doc.song().MaxSongPosition, 8 * kBar);
}

// Beat 0 typed in the dialog is the last beat of the measure before: 4:00 to
// 6:00 deletes what 3:04 to 5:04 deletes; 1:00 lies before the song's start.
TEST(RangeFormWindow, BeatZeroIsTheLastBeatOfTheMeasureBefore)
{
    struct Case {
        QString fromMeasure, fromBeat, toMeasure, toBeat;
        QStringList messages;
        int32_t songEnd;
    };
    const QString entry = "Please enter measure and beat into the \"From\" field, e.g. \"8:04\", \"16:01\".";
    std::vector<QByteArray> results;
    for (const Case& c : {Case{"3", "4", "5", "4", {}, 6 * kBar}, Case{"4", "0", "6", "00", {}, 6 * kBar},
                          Case{"1", "0", "3", "0", {entry}, 8 * kBar}}) {
        SCOPED_TRACE((c.fromMeasure + ":" + c.fromBeat).toStdString());
        SongDocument doc;
        load(doc, barSong8());
        QStringList messages;
        RangeDialogServices s;
        s.Message = [&](const QString& m) { messages << m; };
        QWidget main;
        OpenDeleteRangeDialog(&main, doc, s);
        TRangeForm* f = RangeDialog(RangeTool::Delete, &main, doc, s);
        f->SetPosition(TRangeForm::From, c.fromMeasure, c.fromBeat);
        f->SetPosition(TRangeForm::To, c.toMeasure, c.toBeat);
        QTest::mouseClick(f->Btn_Ok, Qt::LeftButton);
        EXPECT_EQ(messages.mid(0, c.messages.size()), c.messages);
        EXPECT_EQ(messages.isEmpty(), c.messages.isEmpty());
        EXPECT_EQ(doc.song().MaxSongPosition, c.songEnd);
        results.push_back(save(doc.song()));
    }
    EXPECT_EQ(results[0], results[1]);
}

// While a measure or beat field has the focus the dialog passes no key on,
// press or release: a letter typed there must not end a note it never
// started. Elsewhere both go to the virtual keyboard; Esc and Enter are the
// dialog's.
TEST(RangeFormWindow, FieldsKeepTheirKeysPressAndRelease)
{
    SongDocument doc;
    load(doc, barSong8());
    QStringList passed;
    RangeDialogServices s;
    s.KeyPress = [&](QKeyEvent* e) { passed << "+" + e->text(); };
    s.KeyRelease = [&](QKeyEvent* e) { passed << "-" + e->text(); };
    QWidget main;
    for (RangeTool tool : {RangeTool::Delete, RangeTool::Copy}) {
        SCOPED_TRACE(tool == RangeTool::Copy ? "copy" : "delete");
        passed.clear();
        TRangeForm* f = RangeDialog(tool, &main, doc, s);
        ASSERT_NE(f, nullptr);
        f->show();
        auto send = [f](QEvent::Type type, int key, const QString& text) {
            QKeyEvent e(type, key, Qt::NoModifier, text);
            QApplication::sendEvent(f, &e);
        };
        f->E_SourceFromMeasure->setFocus();
        ASSERT_EQ(f->focusWidget(), f->E_SourceFromMeasure);
        send(QEvent::KeyPress, Qt::Key_A, "a");
        send(QEvent::KeyRelease, Qt::Key_A, "a");
        EXPECT_TRUE(passed.isEmpty()) << passed.join(' ').toStdString();
        f->Btn_Ok->setFocus();
        send(QEvent::KeyPress, Qt::Key_A, "a");
        send(QEvent::KeyRelease, Qt::Key_A, "a");
        send(QEvent::KeyRelease, Qt::Key_Return, "\r");
        EXPECT_EQ(passed, (QStringList{"+a", "-a"}));
        f->close();
    }
}
