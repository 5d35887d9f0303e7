// The key editor's window after the song was changed elsewhere while it had
// changes of its own: its undo key changes nothing, and leaving the track
// asks nothing and puts nothing back.
#include "core/SongDocument.h"
#include "editors/ui/KeyEditorForm.h"
#include "tools/DeleteRange.h"
#include "tools/SongNotes.h"
#include "tools/ToolTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <string>
#include <vector>

using namespace vlx;

namespace {

// Four 4/4 bars at 480 ticks: track 1 (channel 1) and track 2 (channel 2)
// play one note a bar.
QByteArray fourBars()
{
    using namespace tooltest;
    std::vector<Ev> t1, t2;
    for (int b = 0; b < 4; ++b) {
        t1.push_back(on(b * 1920, 0, 60 + b));
        t1.push_back(off(b * 1920 + 960, 0, 60 + b));
        t2.push_back(on(b * 1920 + 480, 1, 70 + b));
        t2.push_back(off(b * 1920 + 960, 1, 70 + b));
    }
    t1.push_back(cc(4 * 1920 - 10, 0, 121, 0));
    return smf(480, {{tempo(0, 500000), meter(0, 4, 2)}, t1, t2});
}


}  // namespace

TEST(KeyEditorDiscardAfterOtherEdit, UndoAndLeavingPutNothingBackAfterARangeDelete)
{
    struct Case {
        const char* what;
        bool otherEdit;    // a range delete after the key editor's change
        bool byTrackList;  // the track left by choosing the other one, else by Esc
    };
    for (const Case& c : {Case{"no other edit, Esc", false, false}, Case{"range delete, Esc", true, false},
                          Case{"range delete, the other track chosen", true, true}}) {
        SCOPED_TRACE(c.what);
        SongDocument doc;
        tooltest::load(doc, fourBars());
        const std::vector<std::string> opened = tooltest::SongNotes(doc.song());
        KeyEditorServices svc;
        int asked = 0;
        svc.Confirm = [&](const QString&) {
            ++asked;
            return true;
        };
        TKeyEditorForm form(doc, svc);
        form.resize(1084, 480);
        form.OpenOnTrack(1);
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &form);

        // Every note of the track a semitone up, with the editor's keys.
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_Up);
        ASSERT_NE(tooltest::SongNotes(doc.song()), opened);
        if (c.otherEdit) ASSERT_TRUE(DeleteRange(doc, {"2", "1"}, {"3", "1"}, ToolContext{}).Ok);
        QApplication::processEvents();
        const std::vector<std::string> edited = tooltest::SongNotes(doc.song());

        if (c.otherEdit) {
            QTest::keyClick(QApplication::activeWindow(), Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(tooltest::SongNotes(doc.song()), edited);
        }
        if (c.byTrackList) {
            form.CB_TrackList->setCurrentIndex(1);
            emit form.CB_TrackList->activated(1);
            ASSERT_EQ(form.Track, 2);
        } else {
            QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
            EXPECT_FALSE(form.isVisible());
        }
        QApplication::processEvents();
        EXPECT_EQ(asked, c.otherEdit ? 0 : 1);
        EXPECT_EQ(tooltest::SongNotes(doc.song()), c.otherEdit ? edited : opened);
    }
}
