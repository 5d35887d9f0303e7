// The list editor on the main window, through its real handlers: listing,
// editing a note's position and channel, what a save then holds, refusals,
// screenshots.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "core/MidiFileReader.h"
#include "editors/ui/EventListModel.h"
#include "editors/ui/ListEditorForm.h"
#include "editors/ui/ListEditorShell.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/ui/LyricsMemo.h"
#include "playback/ui/LyricsView.h"
#include "playback/ui/TransportControls.h"
#include "support/Artifacts.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QProgressBar>
#include <QTableView>
#include <QTest>

#include <memory>
#include <set>
#include <tuple>

using namespace vlx;
using namespace apptest;
using namespace testutil;
using listedtest::Shell;

namespace {

// (track, tick, bytes) of every event of a Standard MIDI File, read from its bytes.
using FileEvent = std::tuple<int, uint32_t, QByteArray>;
std::vector<FileEvent> fileEvents(const QByteArray& file)
{
    std::vector<FileEvent> out;
    const auto* b = reinterpret_cast<const uint8_t*>(file.constData());
    const int n = int(file.size());
    int pos = 14, track = 0;
    auto vlqAt = [&](int& p) {
        uint32_t v = 0;
        while (p < n) {
            const uint8_t c = b[p++];
            v = (v << 7) | (c & 0x7F);
            if (!(c & 0x80)) break;
        }
        return v;
    };
    while (pos + 8 <= n && file.mid(pos, 4) == "MTrk") {
        const int len = (b[pos + 4] << 24) | (b[pos + 5] << 16) | (b[pos + 6] << 8) | b[pos + 7];
        int p = pos + 8;
        const int end = std::min(n, p + len);
        int running = 0;
        uint32_t tick = 0;
        while (p < end) {
            tick += vlqAt(p);
            const int start = p;
            int status = b[p];
            QByteArray ev;
            if (status < 0x80) {
                status = running;
                ev.append(char(status));
            } else {
                ++p;
            }
            if (status == 0xFF) {
                p += 1;
                const int l = int(vlqAt(p));
                p += l;
            } else if (status == 0xF0 || status == 0xF7) {
                const int l = int(vlqAt(p));
                p += l;
            } else {
                running = status;
                p += (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            }
            ev += file.mid(start, p - start);
            out.emplace_back(track, tick, ev);
        }
        pos = end;
        ++track;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A tempo track and a piano track on channel 1: program, volume, four notes a quarter apart.
QByteArray pianoSong()
{
    QByteArray t = meta(0, 0x03, "Piano") + ev(0, {0xC0, 0}) + ev(0, {0xB0, 7, 100});
    for (int note : {60, 62, 64, 65}) t += ev(0, {0x90, note, 90}) + ev(240, {0x80, note, 0}) + ev(240, {0xB0, 1, 0});
    return header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + meta(0, 0x58, bytes({4, 2, 24, 8})) + eot()) +
           chunk(t + ev(3840, {0xB0, 1, 0}) + eot());
}

// pianoSong with a key signature (C major) in the tempo track.
QByteArray keyedPianoSong()
{
    QByteArray t = meta(0, 0x03, "Piano") + ev(0, {0xC0, 0}) + ev(0, {0xB0, 7, 100});
    for (int note : {60, 62, 64, 65}) t += ev(0, {0x90, note, 90}) + ev(240, {0x80, note, 0}) + ev(240, {0xB0, 1, 0});
    return header(1, 2, 480) +
           chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + meta(0, 0x58, bytes({4, 2, 24, 8})) + meta(0, 0x59, bytes({0, 0})) + eot()) +
           chunk(t + ev(3840, {0xB0, 1, 0}) + eot());
}

std::string describe(const std::vector<FileEvent>& events)
{
    std::string out;
    for (const auto& [track, tick, data] : events)
        out += std::to_string(track) + "@" + std::to_string(tick) + ":" + data.toHex(' ').toStdString() + "  ";
    return out;
}

// What is in `a` and not in `b`.
std::vector<FileEvent> minus(const std::vector<FileEvent>& a, const std::vector<FileEvent>& b)
{
    std::vector<FileEvent> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

}  // namespace

TEST(ListEditorWindow, EditedPositionAndChannelAreSavedInExactlyThatNote)
{
    Shell s;
    ASSERT_TRUE(s.open(pianoSong()));
    const std::vector<FileEvent> before = fileEvents(s.save("before.mid"));
    ASSERT_FALSE(before.empty());
    s.toggleList();
    TEventListForm& list = s.list();
    ASSERT_TRUE(list.isVisible());
    ASSERT_EQ(list.CB_TrackList->currentIndex(), 1);
    EXPECT_EQ(list.L_MidiChannel->text(), "Ch: 1");
    // rows as the load prepared the song: track name, volume, C3, GM System
    // On, program change, then modulation / note pairs
    ASSERT_EQ(s.cell(7, 4), "Note");
    EXPECT_EQ(s.cell(7, 5), "D3");
    EXPECT_EQ(s.cell(7, 1), "001.02.000");

    list.Btn_EditClick();
    s.typeInto(7, 1, "2.3.120");  // the D3 from tick 480 to 3000
    EXPECT_EQ(s.cell(7, 1), "002.03.120");
    EXPECT_TRUE(s.ctx->SongChanged);
    // the deferred refresh lists the song again and selects the moved note
    EXPECT_TRUE(list.UpdateTimer.isActive());
    QTRY_COMPARE_WITH_TIMEOUT(list.UpdateTimer.isActive(), false, 5000);
    const int row = list.SelectedRow();
    EXPECT_EQ(row, 12);  // after the modulation of measure 2
    EXPECT_EQ(s.cell(row, 5), "D3");
    EXPECT_EQ(s.cell(row, 1), "002.03.120");
    s.typeInto(row, 3, "5");
    EXPECT_EQ(s.cell(row, 3), "5");

    const std::vector<FileEvent> after = fileEvents(s.save("after.mid"));
    std::vector<FileEvent> gone, added;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    // The note-on and note-off of that note, and nothing else
    EXPECT_EQ(gone, (std::vector<FileEvent>{{1, 480, bytes({0x90, 62, 90})}, {1, 720, bytes({0x80, 62, 0})}}));
    EXPECT_EQ(added, (std::vector<FileEvent>{{1, 3000, bytes({0x94, 62, 90})}, {1, 3240, bytes({0x84, 62, 0})}}));
    EXPECT_TRUE(s.listMessages.isEmpty()) << s.listMessages.join('|').toStdString();
}

TEST(ListEditorWindow, APositionPastTheEndIsRefused)
{
    Shell s(true);
    ASSERT_TRUE(s.open(pianoSong()));
    s.toggleList();
    TEventListForm& list = s.list();
    list.Btn_EditClick();
    // Rows: track name, volume, C3, SysEx (the program change moves behind
    // the reset message the load puts at tick 2).
    for (const char* typed : {"999.1.0", "5.1.0", "abc"}) {
        s.listMessages.clear();
        s.typeInto(3, 1, typed);
        EXPECT_EQ(s.cell(3, 1), "001.01.000") << typed;
        QTRY_COMPARE_WITH_TIMEOUT(s.listMessages.size(), 1, 5000);
        EXPECT_TRUE(s.listMessages[0].startsWith("Position")) << s.listMessages[0].toStdString();
    }
    EXPECT_FALSE(s.ctx->SongChanged);
    // A blank cell is put back without a word
    s.listMessages.clear();
    s.typeInto(3, 1, "  ");
    EXPECT_EQ(s.cell(3, 1), "001.01.000");
    QTest::qWait(250);
    EXPECT_TRUE(s.listMessages.isEmpty());
    // meta rows have no channel to edit; a controller row its number and value, no explanation
    EXPECT_FALSE(s.list().model()->flags(s.list().model()->index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_FALSE(s.list().model()->flags(s.list().model()->index(3, 3)) & Qt::ItemIsEditable);  // SysEx
    EXPECT_TRUE(s.list().model()->flags(s.list().model()->index(1, 3)) & Qt::ItemIsEditable);
    EXPECT_TRUE(s.list().model()->flags(s.list().model()->index(1, 5)) & Qt::ItemIsEditable);
    EXPECT_FALSE(s.list().model()->flags(s.list().model()->index(1, 6)) & Qt::ItemIsEditable);
    EXPECT_TRUE(s.list().model()->flags(s.list().model()->index(3, 7)) & Qt::ItemIsEditable);  // SysEx bytes
}

TEST(ListEditorWindow, FilterTrackChoiceAndRefreshAfterAnotherOpen)
{
    Shell s;
    ASSERT_TRUE(s.open(pianoSong()));
    s.toggleList();
    TEventListForm& list = s.list();
    EXPECT_EQ(list.L_EventCounter->text(), "13");
    list.CB_Filter->setCurrentIndex(FilterNotes);
    QTRY_COMPARE_WITH_TIMEOUT(list.L_EventCounter->text(), QString("4"), 5000);
    EXPECT_EQ(s.cell(1, 6), "240");
    list.CB_TrackList->setCurrentIndex(0);  // "Master": every event, the filter back to all
    EXPECT_EQ(list.CB_Filter->currentIndex(), 0);
    EXPECT_EQ(list.L_EventCounter->text(), "2");
    EXPECT_EQ(list.L_MidiChannel->text(), "Ch: -");
    list.CB_TrackList->setCurrentIndex(1);  // the notes filter comes back
    EXPECT_EQ(list.CB_Filter->currentIndex(), FilterNotes);
    // a refresh keeps the selected row number
    list.ASG_EventList->setCurrentIndex(list.model()->index(2, 0));
    list.UpdateDisplayedEvents();
    EXPECT_EQ(list.SelectedRow(), 3);
    EXPECT_TRUE(list.Showing);
    // another song: the window hides and lists anew when opened again
    ASSERT_TRUE(s.open(pianoSong()));
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(list.ShowingTrack, -1);
    s.toggleList();
    EXPECT_EQ(list.L_EventCounter->text(), "13");
}

// A program change on channel 10 is listed with the kit it selects, one on
// another channel with its sound (the General MIDI main output).
TEST(ListEditorWindow, ProgramChangesOnChannelTenAreNamedAsKits)
{
    Shell s;
    ASSERT_TRUE(s.open(header(1, 3, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) +
                       chunk(ev(0, {0xC9, 25}) + ev(480, {0x99, 36, 100}) + ev(120, {0x89, 36, 0}) + eot()) +
                       chunk(ev(0, {0xC0, 25}) + ev(480, {0x90, 60, 100}) + ev(120, {0x80, 60, 0}) + eot())));
    s.toggleList();
    TEventListForm& list = s.list();
    for (const auto& [track, name] : {std::pair{1, "TR-808"}, std::pair{2, "Steel-str.Gt"}}) {
        list.CB_TrackList->setCurrentIndex(track);
        QStringList names;
        for (int r = 1; r <= list.model()->rowCount(); ++r)
            if (s.cell(r, 4) == "Program change") names << s.cell(r, 7);
        EXPECT_EQ(names, QStringList{name}) << track;
    }
}

// Channel 10 with a bank select MSB and no LSB: the load puts a switched-off
// LSB before the kit, and the row names the kit the strip and the track list
// name, on two models that read that LSB.
TEST(ListEditorWindow, AKitIsNamedWithTheBankSelectTheLoadKeepsOff)
{
    const struct {
        int code;
        const char* model;
        int program;
        const char* kit;
    } cases[] = {
        {100, "MB Music PRO.MAX/SX", 1, "GM Set 1"},
        {87, "Yamaha Genos", 8, "Kit 127-0-009"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Shell s;
        s.ctx->MidiRouting[0].InstrumValue = uint8_t(c.code);
        s.ctx->MidiRouting[0].Instrument = QString::fromLatin1(c.model);
        ASSERT_TRUE(s.open(header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) +
                           chunk(ev(0, {0xB9, 0, 0}) + ev(0, {0xC9, c.program}) + ev(960, {0x99, 36, 100}) +
                                 ev(240, {0x89, 36, 0}) + eot())));
        s.toggleList();
        TEventListForm& list = s.list();
        list.CB_TrackList->setCurrentIndex(1);
        QStringList programs;
        for (int r = 1; r <= list.model()->rowCount(); ++r)
            if (s.cell(r, 4) == "Program change") programs << s.cell(r, 7);
        EXPECT_EQ(programs, QStringList{c.kit});
        EXPECT_EQ(s.form->Mixer->L_StripName[9]->text(), c.kit);
        EXPECT_EQ(list.CB_TrackList->itemText(1), QStringLiteral("Track 1, ") + c.kit);
        if (c.code == 87) EXPECT_TRUE(list.grab().save(testutil::artifactsDir() + "/list_editor_kit_bank.png"));
    }
}

// A note on channel 10 shows its key number and its drum in the kit the
// channel plays, with no drum editor opened; a note elsewhere its note name.
TEST(ListEditorWindow, NotesOnChannelTenAreNamedByTheirDrums)
{
    Shell s;
    ASSERT_TRUE(s.open(header(1, 3, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) +
                       chunk(ev(0, {0xC9, 25}) + ev(480, {0x99, 36, 100}) + ev(120, {0x89, 36, 0}) +
                             ev(0, {0x99, 13, 100}) + ev(120, {0x89, 13, 0}) + eot()) +
                       chunk(ev(0, {0xC0, 25}) + ev(480, {0x90, 36, 100}) + ev(120, {0x80, 36, 0}) + eot())));
    s.toggleList();
    TEventListForm& list = s.list();
    const std::pair<int, QStringList> tracks[] = {{1, {"36 Bass Drum 1", "13 \"C#-1\""}}, {2, {"C1"}}};
    for (const auto& [track, want] : tracks) {
        list.CB_TrackList->setCurrentIndex(track);
        QStringList notes;
        for (int r = 1; r <= list.model()->rowCount(); ++r)
            if (s.cell(r, 4) == "Note") notes << s.cell(r, 5);
        EXPECT_EQ(notes, want) << track;
    }
}

namespace {
// Records, at every paint of the progress bar, the panel's height and the bar's value.
struct PaintLog : QObject {
    QWidget* panel;
    std::vector<std::pair<int, int>> seen;
    explicit PaintLog(QWidget* p) : panel(p) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // a value painted more than once counts once (the style may repaint too)
        const std::pair<int, int> now{panel->height(), static_cast<QProgressBar*>(o)->value()};
        if (e->type() == QEvent::Paint && (seen.empty() || seen.back() != now)) seen.push_back(now);
        return false;
    }
};
}  // namespace

// A listing of more than 2000 rows uncovers the progress bar below the panel
// and repaints it every max(N / 10, 400) rows; afterwards the panel is 33
// high again and the bar at 0.
// A commit writes its cell itself: the list is not listed again after it,
// so an MP11 meta text stays as typed while its bytes go into the song; an
// edit made elsewhere still refreshes the list.
TEST(ListEditorWindow, ACommitKeepsItsTypedTextWhileAnEditElsewhereRefreshes)
{
    Shell s;
    const QByteArray t0 = meta(0, 0x51, bytes({7, 0xA1, 0x20})) + meta(0, 75, bytes({1, 2, 3})) + eot();
    ASSERT_TRUE(s.open(header(1, 2, 480) + chunk(t0) + chunk(ev(0, {0x90, 60, 90}) + ev(240, {0x80, 60, 0}) + eot(3840))));
    s.toggleList();
    TEventListForm& list = s.list();
    list.CB_TrackList->setCurrentIndex(0);
    list.Btn_EditClick();
    ASSERT_EQ(s.cell(2, 5), "75");
    ASSERT_EQ(s.cell(2, 7), "01 02 03");
    s.typeInto(2, 7, "1 2 3 4");
    QTRY_COMPARE_WITH_TIMEOUT(list.UpdateTimer.isActive(), false, 5000);
    // The commit's own change notice is queued: it arrives with the events.
    QApplication::processEvents();
    EXPECT_EQ(s.cell(2, 7), "1 2 3 4");
    PtrMidiEvent e = s.ctx->song.MidiTrack[0].TrkFirstEvent->NextEvent->NextEvent;
    ASSERT_EQ(e->MType, 75);
    EXPECT_EQ(e->Meta.toHex(' '), "01 02 03 04");

    {   // another window's edit of the same event
        SongEdit edit(s.ctx->doc, SongEdit::Values);
        e->Meta = bytes({5, 6});
        e->DLength = 2;
    }
    QTRY_COMPARE_WITH_TIMEOUT(s.cell(2, 7), QString("05 06"), 5000);
}

// A value typed into a controller's value drop-down and Return take that
// value, as choosing it from the list does; the keys are real key events
// to the cell editor that a double click opened (or the first key, on a
// chosen cell). A text that names no entry changes nothing.
TEST(ListEditorWindow, AValueTypedIntoTheDropDownIsTaken)
{
    const struct {
        const char* name;
        bool doubleClick;
        std::vector<int> keys;  // Qt key codes; a digit or letter stands for itself
        QString cell;           // the cell afterwards, and the event's value
    } cases[] = {
        {"two digits", true, {Qt::Key_9, Qt::Key_5}, "95"},
        {"one digit", true, {Qt::Key_5}, "5"},
        {"a typo put right", true, {Qt::Key_9, Qt::Key_6, Qt::Key_Backspace, Qt::Key_5}, "95"},
        {"three digits", true, {Qt::Key_1, Qt::Key_2, Qt::Key_0}, "120"},
        {"typed on the chosen cell", false, {Qt::Key_9, Qt::Key_5}, "95"},
        {"letters", true, {Qt::Key_X, Qt::Key_Y}, "80"},
        {"nothing left", true, {Qt::Key_Backspace}, "80"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Shell s;
        s.ctx->MidiRouting[0].InstrumValue = 87;  // Yamaha Genos
        s.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Genos");
        const QByteArray t = meta(0, 0x03, "Piano") + ev(0, {0xC0, 0}) + ev(0, {0xB0, 7, 80}) + ev(0, {0x90, 60, 90}) +
                             ev(240, {0x80, 60, 0}) + ev(3600, {0xB0, 1, 0});
        ASSERT_TRUE(s.open(header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(t + eot())));
        s.toggleList();
        TEventListForm& list = s.list();
        QApplication::setActiveWindow(&list);
        QTest::mouseClick(list.Btn_Edit, Qt::LeftButton);
        ASSERT_TRUE(list.EditMode());
        // The volume stands behind the effect track's reset, which came to the
        // note's tick ahead of it: after the bank selects and program, before
        // the note (row 4).
        ASSERT_EQ(s.cell(5, 4), "Controller");
        ASSERT_EQ(s.cell(5, 5), "7");
        ASSERT_EQ(s.cell(5, 7), "80");
        QTableView* view = list.ASG_EventList;
        const QModelIndex index = list.model()->index(4, 7);
        const QPoint at = view->visualRect(index).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        if (k.doubleClick) {
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            ASSERT_TRUE(qobject_cast<QComboBox*>(view->indexWidget(index))) << "no drop-down";
        }
        for (int key : k.keys) {
            QWidget* to = QApplication::focusWidget();
            ASSERT_TRUE(to);
            const bool printable = (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
            if (printable)
                QTest::keyClick(to, char(key >= Qt::Key_A ? key - Qt::Key_A + 'a' : key));
            else
                QTest::keyClick(to, Qt::Key(key));
        }
        ASSERT_TRUE(view->indexWidget(index)) << "the keys opened no cell editor";
        if (&k == &cases[0])
            EXPECT_TRUE(list.grab().save(testutil::artifactsDir() + "/list_editor_typed_value.png"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();  // the editor hands its value over once the key is done
        EXPECT_FALSE(view->indexWidget(index));
        EXPECT_EQ(s.cell(5, 7), k.cell);
        const PtrMidiEvent e = s.ctx->song.MidiData[0].CtrlArray[7].CtrlEvent;
        ASSERT_TRUE(e);
        EXPECT_EQ(QString::number(e->Value[1]), k.cell);
        // The volume in effect: the strip's slider follows.
        EXPECT_EQ(QString::number(s.form->Sliders.TB_Volume[0]->Value()), k.cell);
    }
}

// The warning on a channel's sound selection, shown once a run when such a
// cell's editor opens, comes up over the open editor: the editor stays open
// under the message with what was typed before it, and has the keys again
// once the message is closed, so that Return takes the value typed and Esc
// leaves the cell as it was. (The message is a real modal box here.)
TEST(ListEditorWindow, TheSoundSelectionWarningLeavesTheCellEditorOpen)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        Shell s;
        s.ctx->MidiRouting[0].InstrumValue = 87;  // Yamaha Genos
        s.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Genos");
        const QByteArray t = meta(0, 0x03, "Piano") + ev(0, {0xB0, 0, 0}) + ev(0, {0xC0, 0}) + ev(0, {0x90, 60, 90}) +
                             ev(240, {0x80, 60, 0});
        ASSERT_TRUE(s.open(header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(t + eot())));
        s.toggleList();
        TEventListForm& list = s.list();
        QApplication::setActiveWindow(&list);
        QTest::mouseClick(list.Btn_Edit, Qt::LeftButton);
        ASSERT_TRUE(list.EditMode());
        // The bank select stands behind the effect track's reset, which came to
        // the note's tick ahead of it: first after the track name (row 1).
        ASSERT_EQ(s.cell(2, 6), "Bank MSB");
        QTableView* view = list.ASG_EventList;
        const QModelIndex index = list.model()->index(1, 7);
        const QPoint at = view->visualRect(index).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(qobject_cast<QComboBox*>(view->indexWidget(index))) << "no drop-down";
        QTest::keyClick(QApplication::focusWidget(), '1');
        // The warning waits for its timer; it comes now.
        bool openUnder = false;
        QString shown;
        list.ShowMessage = [&](const QString& m) {
            shown = m;
            QMessageBox box(QMessageBox::Information, list.windowTitle(), m, QMessageBox::Ok, &list);
            box.setWindowModality(Qt::ApplicationModal);
            box.show();
            QApplication::setActiveWindow(&box);
            box.button(QMessageBox::Ok)->setFocus();
            QApplication::processEvents();
            EXPECT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->window(), &box);
            openUnder = view->indexWidget(index) != nullptr;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // OK
            QApplication::processEvents();
        };
        ASSERT_TRUE(list.MessageTimer.isActive());
        list.MessageTimer.stop();
        QMetaObject::invokeMethod(&list.MessageTimer, "timeout");
        QApplication::setActiveWindow(&list);
        QApplication::processEvents();
        EXPECT_TRUE(shown.contains("Change the value only if you know exactly what you are doing,"))
            << shown.toStdString();
        EXPECT_TRUE(openUnder) << "the message closed the cell's editor";
        ASSERT_TRUE(view->indexWidget(index)) << "no cell editor after the message";
        QWidget* to = QApplication::focusWidget();
        ASSERT_TRUE(to);
        EXPECT_TRUE(view->indexWidget(index)->isAncestorOf(to)) << "the keys do not go back to the cell";
        QTest::keyClick(to, '2');
        QTest::keyClick(to, escape ? Qt::Key_Escape : Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(view->indexWidget(index));
        const QString value = escape ? "0" : "12";
        EXPECT_EQ(s.cell(2, 7), value);
        const PtrMidiEvent e = s.ctx->song.MidiData[0].CtrlArray[0].CtrlEvent;
        ASSERT_TRUE(e);
        EXPECT_EQ(QString::number(e->Value[1]), value);
    }
}

// The master view sets the meta kind and locks the list; the next track
// unlocks it and keeps the kind the list holds, the meta kind.
TEST(ListEditorWindow, TheMasterViewsMetaKindStaysChosenOnTheNextTrack)
{
    Shell s;
    ASSERT_TRUE(s.open(keyedPianoSong()));
    s.toggleList();
    TEventListForm& list = s.list();
    ASSERT_EQ(list.CB_TrackList->currentIndex(), 1);
    list.CB_Insert->setCurrentIndex(2);  // controller
    list.CB_TrackList->setCurrentIndex(0);
    EXPECT_EQ(list.CB_Insert->currentIndex(), 7);
    EXPECT_FALSE(list.CB_Insert->isEnabled());
    list.CB_TrackList->setCurrentIndex(1);
    EXPECT_TRUE(list.CB_Insert->isEnabled());
    EXPECT_EQ(list.CB_Insert->count(), 8);
    EXPECT_EQ(list.CB_Insert->currentIndex(), 7);
    EXPECT_EQ(list.CB_Insert->currentText(), "Meta event");
}

TEST(ListEditorWindow, ALongListingShowsItsProgress)
{
    Shell s;
    QByteArray t1;
    for (int i = 0; i < 2500; ++i) t1 += ev(1, {0xB0, 7, i % 128});
    ASSERT_TRUE(s.open(header(1, 2, 480) + chunk(meta(0, 0x58, bytes({4, 2, 24, 8})) + eot(0)) + chunk(t1 + eot(0))));
    s.toggleList();
    TEventListForm& list = s.list();
    ASSERT_TRUE(list.Panel && list.ProgressBar);
    // A widget paints only once its window is exposed, which the platform
    // tells a moment after the window is shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(list.Panel->height(), 33);
    PaintLog log(list.Panel);
    list.ProgressBar->installEventFilter(&log);
    list.CB_Filter->setCurrentIndex(FilterControllers);
    QTRY_COMPARE_WITH_TIMEOUT(list.L_EventCounter->text(), QString("2500"), 5000);
    const std::vector<std::pair<int, int>> want = {{41, 0}, {41, 400}, {41, 800}, {41, 1200}, {41, 1600}, {41, 2000}, {41, 2400}};
    EXPECT_EQ(log.seen, want);
    EXPECT_EQ(list.Panel->height(), 33);
    EXPECT_EQ(list.ProgressBar->value(), 0);
    list.ProgressBar->removeEventFilter(&log);
}

// Value edits, insertions and a block deletion through the window's handlers;
// each saved file holds exactly those changes.
// A lyric edited, inserted or deleted in the list shows in the main window's
// lyrics at once: the list tells the song's change notice and the lyrics are
// read again.
TEST(ListEditorWindow, LyricEditsShowInTheLyricsAtOnce)
{
    Shell s;
    QByteArray t;
    uint32_t delta = 0;
    for (const char* word : {"One ", "two ", "three ", "four ", "five ", "six ", "seven "}) {
        t += meta(delta, 0x05, word) + ev(0, {0x90, 60, 90}) + ev(240, {0x80, 60, 0});
        delta = 240;
    }
    ASSERT_TRUE(s.open(header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + meta(0, 0x58, bytes({4, 2, 24, 8})) + eot()) +
                       chunk(t + eot(480))));
    const auto lyrics = [&] { return s.form->Lyrics->LyricsMemo->toPlainText(); };
    ASSERT_TRUE(lyrics().contains("One two three")) << lyrics().toStdString();
    s.toggleList();
    TEventListForm& list = s.list();
    list.Btn_EditClick();
    list.Confirm = [](const QString&) { return true; };
    auto lyricRow = [&](const QString& text) {
        for (int r = 1; r <= list.model()->rowCount(); ++r)
            if (s.cell(r, 4) == "Meta event" && s.cell(r, 7) == text) return r;
        ADD_FAILURE() << "no lyric row " << text.toStdString();
        return 1;
    };
    auto settle = [&] {
        QTRY_COMPARE_WITH_TIMEOUT(list.UpdateTimer.isActive(), false, 5000);
        QApplication::processEvents();
    };

    s.typeInto(lyricRow("One "), 7, "Uno ");
    settle();
    EXPECT_TRUE(lyrics().contains("Uno two three")) << lyrics().toStdString();

    list.ASG_EventList->setCurrentIndex(list.model()->index(lyricRow("two ") - 1, 0));
    list.PM_DeleteMidiEventClick();
    settle();
    EXPECT_TRUE(lyrics().contains("Uno three")) << lyrics().toStdString();

    list.ASG_EventList->setCurrentIndex(list.model()->index(lyricRow("three ") - 1, 0));
    list.CB_Insert->setCurrentIndex(7);  // a lyric
    list.PM_InsertMidiEventClick();
    settle();
    EXPECT_TRUE(lyrics().contains("Uno **** three")) << lyrics().toStdString();
}

// The Insert key shows the new row at once, with the kind's texts, in front
// of the selected row, which stays selected one lower; the deferred refresh
// then lists it from the song.
TEST(ListEditorWindow, TheInsertKeyShowsTheNewRowAtOnce)
{
    Shell s;
    ASSERT_TRUE(s.open(pianoSong()));
    s.toggleList();
    TEventListForm& list = s.list();
    list.Btn_EditClick();
    list.resize(900, 400);
    QApplication::processEvents();
    int j = 0;
    for (int r = 1; r <= list.model()->rowCount() && !j; ++r)
        if (s.cell(r, 4) == "Note" && s.cell(r, 5) == "D3") j = r;
    ASSERT_GT(j, 1);
    const ListRow selected = list.model()->rows()[size_t(j - 1)];
    const int rows = list.model()->rowCount();
    list.CB_Insert->setCurrentIndex(2);  // a controller
    list.ASG_EventList->setCurrentIndex(list.model()->index(j - 1, 1));
    QTest::keyClick(list.ASG_EventList, Qt::Key_Insert);
    ASSERT_TRUE(list.UpdateTimer.isActive());  // the list is not rebuilt yet
    EXPECT_EQ(list.model()->rowCount(), rows + 1);
    const ListRow want{selected[0], selected[1], selected[2], "1", "Controller", "7", "Volume", "100"};
    EXPECT_EQ(list.model()->rows()[size_t(j - 1)], want);
    EXPECT_EQ(list.model()->rows()[size_t(j)], selected);
    EXPECT_EQ(list.SelectedRow(), j + 1);
    EXPECT_TRUE(list.grab().save(artifactsDir() + "/list_editor_insert_provisional.png"));

    QTRY_COMPARE_WITH_TIMEOUT(list.UpdateTimer.isActive(), false, 5000);
    QApplication::processEvents();
    EXPECT_EQ(list.model()->rowCount(), rows + 1);
    int volumes = 0;
    for (int r = 1; r <= list.model()->rowCount(); ++r) volumes += s.cell(r, 4) == "Controller" && s.cell(r, 5) == "7";
    EXPECT_EQ(volumes, 2);
}

TEST(ListEditorWindow, EditsInsertionsAndDeletionsAreSavedExactly)
{
    Shell s;
    ASSERT_TRUE(s.open(keyedPianoSong()));
    const std::vector<FileEvent> before = fileEvents(s.save("before.mid"));
    s.toggleList();
    TEventListForm& list = s.list();
    list.Btn_EditClick();
    // the first row whose type cell and (when given) value-1 cell read so
    auto rowOf = [&](const QString& type, const QString& value1 = QString()) {
        for (int r = 1; r <= list.model()->rowCount(); ++r)
            if (s.cell(r, 4) == type && (value1.isEmpty() || s.cell(r, 5) == value1)) return r;
        ADD_FAILURE() << "no row " << type.toStdString() << " " << value1.toStdString();
        return 1;
    };
    auto settle = [&] {
        QTRY_COMPARE_WITH_TIMEOUT(list.UpdateTimer.isActive(), false, 5000);
        QApplication::processEvents();
    };

    // Track 1: the volume becomes a pan (value 64), the program 128.
    s.typeInto(rowOf("Controller", "7"), 5, "10");
    settle();
    s.typeInto(rowOf("Program change"), 5, "128");
    settle();
    // Before the D3 note (tick 480): a note, a controller, a program with its bank pair, a lyric, a SysEx.
    for (int kind : {0, 2, 1, 7, 6}) {
        list.ASG_EventList->setCurrentIndex(list.model()->index(rowOf("Note", "D3") - 1, 0));
        list.CB_Insert->setCurrentIndex(kind);
        list.PM_InsertMidiEventClick();
        settle();
    }
    // Track 0: tempo, meter, key.
    list.CB_TrackList->setCurrentIndex(0);
    settle();
    s.typeInto(rowOf("Meta event", "81"), 7, "100");
    settle();
    s.typeInto(rowOf("Meta event", "88"), 7, "3/4");
    settle();
    s.typeInto(rowOf("Meta event", "89"), 7, "G");
    settle();
    // the one message: the sound-selection warning when the program's cell opened
    ASSERT_EQ(s.listMessages.size(), 1);
    EXPECT_TRUE(s.listMessages[0].contains("Set the patch change only if you know exactly what you are doing,"));

    const std::vector<FileEvent> edited = fileEvents(s.save("edited.mid"));
    // Read from the saved bytes: exactly the edited events changed.
    EXPECT_EQ(minus(before, edited),
              (std::vector<FileEvent>{{0, 0, bytes({0xFF, 0x51, 3, 0x07, 0xA1, 0x20})},
                                      {0, 0, bytes({0xFF, 0x58, 4, 4, 2, 24, 8})},
                                      {0, 0, bytes({0xFF, 0x59, 2, 0, 0})},
                                      {1, 0, bytes({0xB0, 7, 100})},
                                      {1, 0, bytes({0xC0, 0})}}))  // behind the reset, before the first note
        << describe(minus(before, edited));
    // The D3 is the last event of its tick 480, so the new ones follow it there (bank selects of the
    // General MIDI output are switched-off templates, not written); the note ends a quarter later.
    EXPECT_EQ(minus(edited, before),
              (std::vector<FileEvent>{{0, 0, bytes({0xFF, 0x51, 3, 0x09, 0x27, 0xC0})},  // 100 a minute
                                      {0, 0, bytes({0xFF, 0x58, 4, 3, 2, 24, 8})},
                                      {0, 0, bytes({0xFF, 0x59, 2, 1, 0})},
                                      {1, 0, bytes({0xB0, 10, 64})},
                                      {1, 0, bytes({0xC0, 127})},
                                      {1, 480, bytes({0x90, 120, 100})},
                                      {1, 480, bytes({0xB0, 7, 100})},
                                      {1, 480, bytes({0xC0, 0})},
                                      {1, 480, bytes({0xF0, 5, 0x7E, 0x7F, 0x09, 0x01, 0xF7})},
                                      {1, 480, bytes({0xFF, 0x05, 5, '*', '*', '*', '*', ' '})},
                                      {1, 960, bytes({0x80, 120, 17})}}))
        << describe(minus(edited, before));

    // Times follow the new tempo: the D3 at tick 480 plays at 600 ms.
    list.CB_TrackList->setCurrentIndex(1);
    settle();
    EXPECT_EQ(s.cell(rowOf("Note", "D3"), 2), "000:00.600");

    // A block of 10 rows (3 to 12, the reset before them): those events and their notes' note-offs,
    // nothing else.
    list.Confirm = [](const QString&) { return true; };
    list.ASG_EventList->selectionModel()->select(QItemSelection(list.model()->index(2, 0), list.model()->index(11, 0)),
                                                 QItemSelectionModel::ClearAndSelect);
    list.PM_DeleteMidiEventClick();
    settle();
    const std::vector<FileEvent> deleted = fileEvents(s.save("deleted.mid"));
    EXPECT_TRUE(minus(deleted, edited).empty()) << describe(minus(deleted, edited));
    EXPECT_EQ(minus(edited, deleted),
              (std::vector<FileEvent>{{1, 0, bytes({0x90, 60, 90})},
                                      {1, 0, bytes({0xB0, 10, 64})},
                                      {1, 0, bytes({0xC0, 127})},
                                      {1, 240, bytes({0x80, 60, 0})},
                                      {1, 480, bytes({0x90, 62, 90})},
                                      {1, 480, bytes({0x90, 120, 100})},
                                      {1, 480, bytes({0xB0, 1, 0})},
                                      {1, 480, bytes({0xB0, 7, 100})},
                                      {1, 480, bytes({0xC0, 0})},
                                      {1, 480, bytes({0xF0, 5, 0x7E, 0x7F, 0x09, 0x01, 0xF7})},
                                      {1, 480, bytes({0xFF, 0x05, 5, '*', '*', '*', '*', ' '})},
                                      {1, 720, bytes({0x80, 62, 0})},
                                      {1, 960, bytes({0x80, 120, 17})}}))
        << describe(minus(edited, deleted));
    EXPECT_EQ(list.L_EventCounter->text(), QString::number(13 + 5 - 10));
}

// The same kinds of edit on a real song (three tempo, meter and key events in
// its first track, several channels, lyrics in another track): the saved file
// differs in exactly the edited, inserted and deleted events, read back by
// the test's own scan.
TEST(ListEditorWindow, EditsOnACorpusSongAreSavedExactly)
{
    const QStringList songs = corpusSongs();
    const QString path = QString(kCorpusDir) + "/5432gone_redfarn.mid";
    ASSERT_TRUE(songs.contains(path));
    Shell s;
    ASSERT_TRUE(s.open(path));
    const std::vector<FileEvent> before = fileEvents(s.save("before.mid"));
    s.toggleList();
    TEventListForm& list = s.list();
    list.Btn_EditClick();
    list.Confirm = [](const QString&) { return true; };
    auto settle = [&] {
        QTRY_COMPARE_WITH_TIMEOUT(list.UpdateTimer.isActive(), false, 5000);
        QApplication::processEvents();
    };
    // The n-th row (from 1) whose type and value-1 cells read so.
    auto rowOf = [&](const QString& type, const QString& value1, int nth = 1) {
        for (int r = 1; r <= list.model()->rowCount(); ++r)
            if (s.cell(r, 4) == type && s.cell(r, 5) == value1 && --nth == 0) return r;
        ADD_FAILURE() << "no row " << type.toStdString() << " " << value1.toStdString();
        return 1;
    };
    // The tick of the first event of `track` with these bytes in the saved file.
    auto tickOf = [&](int track, const QByteArray& data) {
        for (const auto& [t, tick, d] : before)
            if (t == track && d == data) return tick;
        ADD_FAILURE() << data.toHex(' ').toStdString();
        return 0u;
    };

    // Track 3 plays on channel 3: its first reverb send becomes controller 74,
    // its program 2 becomes 1.
    list.CB_TrackList->setCurrentIndex(3);
    settle();
    ASSERT_EQ(list.L_MidiChannel->text(), "Ch: 3");
    const uint32_t programTick = tickOf(3, bytes({0xC2, 1}));
    const uint32_t noteTick = tickOf(3, bytes({0x92, 34, 112}));  // the first A#0
    s.typeInto(rowOf("Controller", "91"), 5, "74");
    settle();
    s.typeInto(rowOf("Program change", "2"), 5, "1");
    settle();
    // Before the first A#0: a note, a controller, a program with its bank pair, a lyric, a SysEx.
    for (int kind : {0, 2, 1, 7, 6}) {
        list.ASG_EventList->setCurrentIndex(list.model()->index(rowOf("Note", "A#0") - 1, 0));
        list.CB_Insert->setCurrentIndex(kind);
        list.PM_InsertMidiEventClick();
        settle();
    }
    // Track 0: the tempo in effect at the start (the second of tick 0), the meter, the first key.
    list.CB_TrackList->setCurrentIndex(0);
    settle();
    s.typeInto(rowOf("Meta event", "81", 2), 7, "100");
    settle();
    s.typeInto(rowOf("Meta event", "88"), 7, "3/4");
    settle();
    s.typeInto(rowOf("Meta event", "89"), 7, "D");
    settle();

    QByteArray oldMeter;
    for (const auto& [t, tick, d] : before)
        if (t == 0 && d.startsWith(bytes({0xFF, 0x58}))) oldMeter = d;
    ASSERT_FALSE(oldMeter.isEmpty());
    const std::vector<FileEvent> edited = fileEvents(s.save("edited.mid"));
    EXPECT_EQ(minus(before, edited),
              (std::vector<FileEvent>{{0, 0, bytes({0xFF, 0x51, 3, 0x07, 0xA1, 0x20})},
                                      {0, 0, oldMeter},
                                      {0, 0, bytes({0xFF, 0x59, 2, 1, 0})},
                                      {3, 0, bytes({0xB2, 91, 48})},
                                      {3, programTick, bytes({0xC2, 1})}}))
        << describe(minus(before, edited));
    // Besides the edited events, the inserted ones, at most two ticks before
    // the A#0 (the General MIDI output's bank selects are switched-off
    // templates, not written) and the note's end a quarter later.
    const std::vector<FileEvent> changed = {{0, 0, bytes({0xFF, 0x51, 3, 0x09, 0x27, 0xC0})},  // 100 a minute
                                            {0, 0, bytes({0xFF, 0x58, 4, 3, 2, 24, 8})},
                                            {0, 0, bytes({0xFF, 0x59, 2, 2, 0})},
                                            {3, 0, bytes({0xB2, 74, 48})},
                                            {3, programTick, bytes({0xC2, 0})}};
    const std::vector<FileEvent> added = minus(edited, before);
    const std::vector<FileEvent> inserted = minus(added, changed);
    EXPECT_EQ(added.size(), changed.size() + inserted.size()) << describe(added);
    std::vector<QByteArray> insertedData;
    for (const auto& [t, tick, d] : inserted) {
        EXPECT_EQ(t, 3) << describe(inserted);
        const uint32_t at = d == bytes({0x82, 120, 17}) ? noteTick + 256 : noteTick;  // a quarter is 256 ticks
        EXPECT_LE(tick, at) << d.toHex(' ').toStdString();
        EXPECT_GE(tick + 2, at) << d.toHex(' ').toStdString();
        insertedData.push_back(d);
    }
    std::sort(insertedData.begin(), insertedData.end());
    std::vector<QByteArray> expectedData = {bytes({0x92, 120, 100}), bytes({0x82, 120, 17}), bytes({0xB2, 7, 100}),
                                            bytes({0xC2, 0}), bytes({0xF0, 5, 0x7E, 0x7F, 0x09, 0x01, 0xF7}),
                                            bytes({0xFF, 0x05, 5, '*', '*', '*', '*', ' '})};
    std::sort(expectedData.begin(), expectedData.end());
    EXPECT_EQ(insertedData, expectedData) << describe(inserted);

    // Times follow the new tempo: the first A#0 (a quarter in) now at 600 ms.
    list.CB_TrackList->setCurrentIndex(3);
    settle();
    EXPECT_EQ(s.cell(rowOf("Note", "A#0"), 2), "000:00.600");

    // A block of 10 rows: exactly their events go, with the note-offs of their notes.
    const int counted = list.L_EventCounter->text().toInt();
    int notes = 0;
    for (int r = 3; r <= 12; ++r) notes += s.cell(r, 4) == "Note";
    list.ASG_EventList->selectionModel()->select(QItemSelection(list.model()->index(2, 0), list.model()->index(11, 0)),
                                                 QItemSelectionModel::ClearAndSelect);
    list.PM_DeleteMidiEventClick();
    settle();
    const std::vector<FileEvent> deleted = fileEvents(s.save("deleted.mid"));
    EXPECT_TRUE(minus(deleted, edited).empty()) << describe(minus(deleted, edited));
    const std::vector<FileEvent> gone = minus(edited, deleted);
    EXPECT_EQ(int(gone.size()), 10 + notes) << describe(gone);
    for (const auto& [t, tick, d] : gone) EXPECT_EQ(t, 3) << describe(gone);
    EXPECT_EQ(list.L_EventCounter->text().toInt(), counted - 10);
    // no refusal: the one message is the sound-selection warning of the program's cell
    EXPECT_EQ(s.listMessages.size(), 1) << s.listMessages.join('|').toStdString();
}

// Keys of the grid the program's shortcuts serve: the function keys open the
// File and Edit commands (F2 does not open a cell editor), keypad + and -
// wind while held, Ctrl and Shift set the winding step.
TEST(ListEditorWindow, FunctionKeysAndWindingGoToTheProgram)
{
    Shell s;
    ASSERT_TRUE(s.open(pianoSong()));
    s.toggleList();
    TEventListForm& list = s.list();
    QTableView* grid = list.ASG_EventList;
    TTransportControls* t = s.form->Transport;
    ASSERT_TRUE(t);

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* window;  // whose visibility the key turns
        bool visibleAfter;
    };
    for (const Case& c : {Case{Qt::Key_F5, Qt::ControlModifier, "TKeyEditorForm", true},
                          Case{Qt::Key_F5, Qt::NoModifier, "TEventListForm", false}}) {
        list.show();
        grid->setFocus();
        QTest::keyClick(grid, c.key, c.mods);
        QApplication::processEvents();
        QWidget* w = s.form->window(c.window);
        ASSERT_TRUE(w) << c.window;
        EXPECT_EQ(w->isVisible(), c.visibleAfter) << c.window;
    }

    list.show();
    list.Btn_EditClick();  // editing on: F2 would be the grid's edit key
    grid->setCurrentIndex(list.model()->index(1, 1));
    QTest::keyClick(grid, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(grid->indexWidget(grid->currentIndex()), nullptr) << "F2 opened a cell editor";
    list.Btn_EditClick();

    for (Qt::Key key : {Qt::Key_Plus, Qt::Key_Minus}) {
        QTest::keyPress(grid, key, Qt::KeypadModifier);
        EXPECT_TRUE(t->TransportTimer.isActive()) << "winding did not start";
        EXPECT_EQ(t->TransportDirection, key == Qt::Key_Plus ? 1 : -1);
        QTest::keyRelease(grid, key, Qt::KeypadModifier);
        EXPECT_FALSE(t->TransportTimer.isActive()) << "winding did not end";
    }
    // the plain + key is not the keypad's
    QTest::keyPress(grid, Qt::Key_Plus);
    EXPECT_FALSE(t->TransportTimer.isActive());
    QTest::keyRelease(grid, Qt::Key_Plus);

    QTest::keyPress(grid, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyPress(grid, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(t->ShiftKeyPressed);
    EXPECT_TRUE(t->CtrlKeyPressed);
    QTest::keyRelease(grid, Qt::Key_Control, Qt::ShiftModifier);
    QTest::keyRelease(grid, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_FALSE(t->ShiftKeyPressed);
    EXPECT_FALSE(t->CtrlKeyPressed);

    // the popup's logical editor item runs the Edit menu's command
    ASSERT_TRUE(list.PM_LogicalEditor);
    QWidget* shown = nullptr;
    s.form->Prompts.ShowModal = [&](QDialog& d) { shown = &d; };
    list.PM_LogicalEditor->trigger();
    EXPECT_TRUE(shown && shown == s.form->window("TLogicalEditorForm"));
}

// Outside edit mode a Shift click extends the selection to a block of rows
// (the block the Delete command takes, the insert command then disabled);
// in edit mode the grid selects one cell.
TEST(ListEditorWindow, ShiftClickSelectsARowBlockOutsideEditMode)
{
    Shell s;
    ASSERT_TRUE(s.open(pianoSong()));
    s.toggleList();
    TEventListForm& list = s.list();
    QTableView* view = list.ASG_EventList;
    QApplication::processEvents();
    ASSERT_GE(list.model()->rowCount(), 6);
    auto click = [&](int row, Qt::KeyboardModifiers mods) {
        const QRect r = view->visualRect(list.model()->index(row - 1, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, r.center());
        QApplication::processEvents();
    };
    auto selected = [&] {
        std::set<std::pair<int, int>> cells;
        for (const QModelIndex& i : view->selectionModel()->selectedIndexes()) cells.insert({i.row() + 1, i.column()});
        return cells;
    };
    struct Case {
        bool edit;
        int rows, cells;  // selected after a click on row 2 and a Shift click on row 5
        bool insertEnabled;
    };
    for (const Case& c : {Case{false, 4, 4 * 8, false}, Case{true, 1, 1, true}}) {
        SCOPED_TRACE(c.edit ? "edit mode" : "rows");
        if (list.EditMode() != c.edit) list.Btn_EditClick();
        click(2, Qt::NoModifier);
        click(5, Qt::ShiftModifier);
        std::set<int> rows;
        for (const auto& [row, column] : selected()) rows.insert(row);
        EXPECT_EQ(int(rows.size()), c.rows);
        EXPECT_EQ(int(selected().size()), c.cells);
        EXPECT_EQ(list.PM_InsertMidiEvent->isEnabled(), c.insertEnabled);
    }
}

// A deletion answered No deletes nothing, but counts as a change of the
// song; a single row's No also reads the channels' first values again, and
// so does the command on a view without any row (nothing to ask).
TEST(ListEditorWindow, ADeclinedDeletionStillCountsAsAChange)
{
    struct Case {
        const char* name;
        bool block;
        bool emptyView;  // a filter that lists nothing
    };
    for (const Case& c : {Case{"one row", false, false}, Case{"block", true, false}, Case{"no row", false, true}}) {
        SCOPED_TRACE(c.name);
        const bool block = c.block;
        Shell s;
        ASSERT_TRUE(s.open(pianoSong()));
        s.toggleList();
        TEventListForm& list = s.list();
        QApplication::processEvents();
        if (c.emptyView) {
            list.CB_Filter->setCurrentIndex(FilterPitchBend);
            list.UpdateDisplayedEvents();  // the refresh the filter's timer asks for
            ASSERT_EQ(list.L_EventCounter->text(), "0");  // the one row only says so
        }
        const int rows = list.model()->rowCount();
        QStringList asked;
        list.Confirm = [&asked](const QString& q) {
            asked << q;
            return false;
        };
        Song& song = s.ctx->song;
        const PtrMidiEvent program = song.FirstPatches[0];
        ASSERT_TRUE(program);
        song.FirstPatches[0] = nullptr;  // stale: only a new reading finds it again
        s.ctx->doc.SongChanged = false;
        const int first = c.emptyView ? 0 : 1;
        list.ASG_EventList->selectionModel()->select(
            QItemSelection(list.model()->index(first, 0), list.model()->index(block ? 3 : first, 0)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        list.ASG_EventList->selectionModel()->setCurrentIndex(list.model()->index(first, 0), QItemSelectionModel::NoUpdate);
        list.PM_DeleteMidiEventClick();
        QApplication::processEvents();
        EXPECT_EQ(asked.size(), c.emptyView ? 0 : 1);
        EXPECT_EQ(list.model()->rowCount(), rows);
        EXPECT_TRUE(s.ctx->doc.SongChanged);
        EXPECT_EQ(song.FirstPatches[0], block ? nullptr : program);
    }
}

namespace {

// Track 0: tempo 100 and 4/4 at tick 0; track 1: a note every beat up to measure 5.
QByteArray tempoSong()
{
    QByteArray notes;
    for (int i = 0; i < 16; ++i) notes += ev(i == 0 ? 0 : 460, {0x90, 60, 90}) + ev(20, {0x80, 60, 0});
    return header(1, 2, 480) +
           chunk(meta(0, 0x51, bytes({0x09, 0x27, 0xC0})) + meta(0, 0x58, bytes({4, 2, 24, 8})) + eot(0)) +
           chunk(notes + eot(0));
}

}  // namespace

// Each way the list changes the tempo map (a value typed, a type chosen, a
// row deleted) shows the tempo at the position slider at once, while the
// song stands; a new meter also the slider's measure and beat.
TEST(ListEditorWindow, TheTempoAndPositionDisplaysFollowTempoAndMeterEdits)
{
    struct Case {
        const char* what;
        int row, column;    // a cell typed into, or the row deleted when column is 0
        const char* text;
        const char* tempo;  // the tempo display afterwards
        const char* position;
    };
    // The slider at 3100 ms: at 100 a minute in the sixth beat, 2:02 in 4/4
    // and 2:03 in 3/4; at 120 a minute in the seventh, 2:03 in 4/4. Only a
    // meter edit rewrites the position.
    const Case cases[] = {
        {"tempo 90", 1, 7, "90", "90", "2:02"},
        {"meter 3/4", 2, 7, "3/4", "100", "2:03"},
        {"tempo into meter", 1, 5, "88", "120", "2:03"},
        {"tempo deleted", 1, 0, "", "120", "2:02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shell s;
        ASSERT_TRUE(s.open(tempoSong()));
        s.form->Sliders.TrackBar->setValue(3100);
        QApplication::processEvents();
        QLabel* tempo = s.form->Transport->Tempo;
        ASSERT_EQ(tempo->text(), "100");
        ASSERT_EQ(s.form->SongPosition->text(), "2:02");
        s.toggleList();
        TEventListForm& list = s.list();
        list.CB_TrackList->setCurrentIndex(0);
        QApplication::processEvents();
        ASSERT_EQ(s.cell(1, 6), "Tempo");
        ASSERT_EQ(s.cell(2, 6), "Time signature");
        list.Confirm = [](const QString&) { return true; };
        if (c.column == 0) {
            list.ASG_EventList->selectRow(c.row - 1);
            list.PM_DeleteMidiEventClick();
        } else {
            list.Btn_EditClick();
            s.typeInto(c.row, c.column, QString::fromLatin1(c.text));
        }
        EXPECT_EQ(tempo->text(), c.tempo);
        EXPECT_EQ(s.form->SongPosition->text(), c.position);
    }
}

TEST(ListEditorWindow, Screenshots)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    const QString artifacts = QCoreApplication::applicationDirPath() + "/artifacts";
    QDir().mkpath(artifacts);
    for (bool german : {false, true}) {
        Shell s(german);
        ASSERT_TRUE(s.open(songs.first()));
        s.toggleList();
        TEventListForm& list = s.list();
        list.resize(900, 520);
        list.CB_TrackList->setCurrentIndex(2);
        QApplication::processEvents();
        EXPECT_GT(list.model()->rowCount(), 10);
        EXPECT_TRUE(list.grab().save(artifacts + (german ? "/list_editor_de.png" : "/list_editor_en.png")));
        // The large and the small screen, editing on.
        list.Btn_EditClick();
        for (const QSize size : {QSize(1600, 1000), QSize(1024, 768)}) {
            list.resize(size);
            QApplication::processEvents();
            const QString name = QStringLiteral("/list_editor_edit_%1x%2_%3.png")
                                     .arg(size.width()).arg(size.height()).arg(german ? "de" : "en");
            EXPECT_TRUE(list.grab().save(artifacts + name));
        }
        list.Btn_EditClick();
    }
}

// Not a test: how long opening a long track takes (run with
// --gtest_also_run_disabled_tests --gtest_filter='*Opening*').
TEST(ListEditorWindow, DISABLED_OpeningTimes)
{
    auto measure = [](Shell& s, int track) {
        TEventListForm& list = s.list();
        QElapsedTimer t;
        t.start();
        list.CB_TrackList->setCurrentIndex(track);
        list.ASG_EventList->viewport()->repaint();
        return t.elapsed();
    };
    {
        // the longest track of the corpus
        int bestTrack = 0, bestCount = 0;
        QString bestSong;
        for (const QString& path : corpusSongs()) {
            Song song;
            DecodeState st;
            QString e;
            if (!ReadMidiFile(path, song, {}, st, &e)) continue;
            for (size_t t = 0; t < song.MidiTrack.size(); ++t)
                if (song.MidiTrack[t].TrkEventCounter > bestCount) {
                    bestCount = song.MidiTrack[t].TrkEventCounter;
                    bestTrack = int(t);
                    bestSong = path;
                }
        }
        Shell s;
        ASSERT_TRUE(s.open(bestSong));
        s.toggleList();
        s.list().CB_TrackList->setCurrentIndex(0);
        const qint64 ms = measure(s, bestTrack);
        std::printf("longest corpus track (%s track %d, %d events): %lld ms\n", qPrintable(QFileInfo(bestSong).fileName()),
                    bestTrack, bestCount, ms);
    }
    {
        QByteArray t = ev(0, {0xC0, 0});
        for (int i = 0; i < 50000; ++i) t += ev(0, {0x90, 40 + i % 40, 90}) + ev(10, {0x80, 40 + i % 40, 0});
        Shell s;
        ASSERT_TRUE(s.open(header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(t + eot())));
        s.toggleList();
        s.list().CB_TrackList->setCurrentIndex(0);
        const qint64 ms = measure(s, 1);
        std::printf("generated track of 100,001 events (50,001 rows): %lld ms\n", ms);
        QByteArray u = ev(0, {0xC0, 0});
        for (int i = 0; i < 100000; ++i) u += ev(5, {0xB0, 1, i % 128});
        Shell s2;
        ASSERT_TRUE(s2.open(header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(u + eot())));
        s2.toggleList();
        s2.list().CB_TrackList->setCurrentIndex(0);
        std::printf("generated track of 100,001 listed events: %lld ms\n", measure(s2, 1));
    }
}
