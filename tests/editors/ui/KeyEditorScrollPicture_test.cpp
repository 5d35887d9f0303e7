// What the key editor shows after scrolling measure by measure (its pixels
// moved and only the rest painted) is what drawing the whole note panel and
// time line with plain painter calls gives, on built and corpus songs, at
// several zooms and lanes, with the position marker, both ways and with
// jumps and changes waiting for their paint; the scroll bar, of which only
// the thumb's places are painted, looks as when painted whole.
// Edits, the selection band, the play position, size and zoom followed by
// scrolls leave nothing stale.
#include "core/MidiFileReader.h"
#include "core/NotePairing.h"
#include "core/SongBuilder.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"
#include "core/Track.h"
#include "editors/listedit/CellEdit.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/KeyEditorPanels.h"
#include "editors/ui/PaintListReference.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

using namespace vlx;
using namespace songbuilder;

namespace {

void prepare(Song& s)
{
    ReloadTempoTimeSign(s);
    SetTimeZones(s);
    SetTimePositions(s);
    for (TMyTrack& t : s.MidiTrack) SetNoteOnOffPointers(t.TrkFirstEvent);
    s.MidiFileLoaded = true;
}

// 4/4, then 3/4 from bar 5 and 6/8 from bar 8: chords, notes held across
// bar lines and across many bars, one never released, short notes, and
// modulation and pitch bend for the lanes. `meterInABar`: 4/4 again from the
// second beat of bar 10, where the bars drawn from a view that begins before
// it run on in 6/8 and those of a view from bar 11 on in 4/4 (a scroll there
// draws all of the panels anew).
void builtSong(Song& s, bool meterInABar = false)
{
    initSong(s, 480, 30 * 1920, 2);
    addMeter(s, 0, 0, 4, 2);
    addTempo(s, 0, 0, 500000);
    addMeter(s, 0, 4 * 1920, 3, 2);
    addMeter(s, 0, 4 * 1920 + 3 * 1440, 6, 3);
    if (meterInABar) addMeter(s, 0, 4 * 1920 + 5 * 1440 + 240, 4, 2);
    s.MidiFileFormat = 1;
    s.MidiFileOrgFormat = 1;
    s.MidiTrack[1].TrkMidiIndex = 0;
    s.MidiData[0].MidiChannel = 0;
    s.MidiData[0].Active = true;
    auto note = [&](int key, int32_t on, int32_t off, int velocity) {
        addChannel(s, 1, 0x90, key, velocity, on);
        if (off >= 0) addChannel(s, 1, 0x80, key, 0, off);
    };
    for (int i = 0; i < 60; ++i) {
        const int32_t at = i * 330;
        note(48 + (i * 7) % 30, at, at + 100 + (i % 5) * 700, 20 + (i * 13) % 107);
        if (i % 4 == 0) note(60 + i % 12, at, at + 1900 * (1 + i % 3), 90);
        addChannel(s, 1, 0xB0, 1, (i * 17) % 128, at + 50);
        addChannel(s, 1, 0xE0, 0, (i * 29) % 128, at + 120);
    }
    note(40, 700, 14 * 1920, 64);  // held over many bars
    note(72, 3000, -1, 100);        // never released
    addChannel(s, 1, 0x90, 30, 0, 25 * 1920);  // the track's last event
    prepare(s);
    s.MaxSongPositionMeasure = 24;
}

bool loadCorpus(const QString& path, Song& s)
{
    DecodeState st;
    QString error;
    if (!ReadMidiFile(path, s, {}, st, &error)) return false;
    prepare(s);
    return true;
}

int busiestTrack(const Song& s)
{
    int track = 1, most = -1;
    for (int t = 1; t < int(s.MidiTrack.size()); ++t)
        if (s.MidiTrack[size_t(t)].TrkMidiIndex >= 0 && s.MidiTrack[size_t(t)].TrkEventCounter > most) {
            most = s.MidiTrack[size_t(t)].TrkEventCounter;
            track = t;
        }
    return track;
}

struct Editor {
    SongDocument doc;
    std::unique_ptr<TKeyEditorForm> form;

    void open(int track)
    {
        form = std::make_unique<TKeyEditorForm>(doc, KeyEditorServices{});
        form->resize(1300, 560);
        form->OpenOnTrack(track);
        QApplication::processEvents();
    }

    // Every paint asked for, done now, as when the window's update comes due.
    void settle()
    {
        QEvent due(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(form.get(), &due);
    }

    // What the window shows of a panel.
    QImage shown(QWidget* panel)
    {
        const QPoint at = panel->mapTo(form.get(), QPoint(0, 0));
        return form->screen()
            ->grabWindow(form->winId(), at.x(), at.y(), panel->width(), panel->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The panel's present list drawn call by call, with the marker line.
    QImage drawnWhole(TPaintListPanel* panel)
    {
        PaintList list;
        panel->Build(list);
        QImage img = paintref::reference(list, panel->size());
        if (panel->MarkerX >= 0) {
            QPainter p(&img);
            p.setPen(QPen(Qt::red, 1));
            p.drawLine(panel->MarkerX, 0, panel->MarkerX, panel->height());
        }
        return img;
    }

    void expectShownAsDrawn(const std::string& where)
    {
        EXPECT_EQ(paintref::differingPixels(shown(form->PanelNotes), drawnWhole(form->PanelNotes)), "")
            << "note panel, " << where;
        EXPECT_EQ(paintref::differingPixels(shown(form->TimeLine), drawnWhole(form->TimeLine)), "")
            << "time line, " << where;
    }

    // Scrolls to `bar`, paints, and compares; the scroll bar with itself
    // painted whole.
    void scrollTo(int bar, const std::string& what)
    {
        form->HorizScrollBar->setValue(bar);
        settle();
        expectShownAsDrawn(what + ", bar " + std::to_string(bar + 1));
        const QImage bar1 = shown(form->HorizScrollBar);
        form->HorizScrollBar->repaint();
        EXPECT_EQ(paintref::differingPixels(bar1, shown(form->HorizScrollBar)), "") << "scroll bar, " << what;
    }
};

struct View {
    int qnWidth, whiteNoteHeight, lane;  // lane: 0 velocities, 1 modulation, 128 pitch bend
};

void walk(Editor& e, const std::string& song, const View& v, int lastBar)
{
    const std::string what = song + " at " + std::to_string(v.qnWidth) + " px per quarter, rows " +
                             std::to_string(v.whiteNoteHeight) + ", lane " + std::to_string(v.lane);
    e.form->HorizScrollBar->setValue(0);
    e.form->View.QNWidth = v.qnWidth;
    e.form->View.WhiteNoteHeight = v.whiteNoteHeight;
    e.form->ChooseLane(v.lane, v.lane == 1 ? 1 : 0);
    e.form->PanelNotes->update();
    e.form->TimeLine->update();
    e.settle();
    // The marker in view: it moves with the notes and is drawn at its new place.
    e.form->SetActivePosition(1920 + 240);
    e.settle();
    e.expectShownAsDrawn(what + ", opened");
    for (int b = 1; b <= lastBar; ++b) e.scrollTo(b, what + ", forward");
    for (int b = lastBar - 1; b >= std::max(lastBar - 4, 0); --b) e.scrollTo(b, what + ", back");
    // A jump, then a change of zoom waiting for its paint when the view moves.
    e.scrollTo(1, what + ", jumped");
    e.form->ZoomVStep(true);
    e.form->HorizScrollBar->setValue(2);
    e.settle();
    e.expectShownAsDrawn(what + ", taller rows and a measure on");
    e.form->ZoomVStep(false);
    e.settle();
}

}  // namespace

TEST(KeyEditorScrollPicture, ScrolledViewShowsWhatAWholePaintDraws)
{
    const View views[] = {{12, 24, 0}, {32, 24, 1}, {96, 24, 128}, {32, 36, 0}, {96, 20, 0}};
    {
        Editor e;
        builtSong(e.doc.song());
        e.open(1);
        for (const View& v : views) walk(e, "built song", v, 14);
    }
    {
        Editor e;
        builtSong(e.doc.song(), true);
        e.open(1);
        for (const View& v : {views[0], views[2]}) walk(e, "built song with a meter inside a bar", v, 14);
    }
    const QStringList files = QDir(testutil::kCorpus).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "the openttd-openmsx package is missing";
    // The densest song, and the first whose meter changes.
    QString densest, changing;
    int most = -1;
    for (const QString& name : files) {
        Song s;
        if (!loadCorpus(QString(testutil::kCorpus) + "/" + name, s)) continue;
        int n = 0;
        for (const TMyTrack& t : s.MidiTrack) n += t.TrkEventCounter;
        if (n > most) {
            most = n;
            densest = name;
        }
        int meters = 0;
        for (const TTimeZone& z : *s.TimeZone)
            if (&z != &s.TimeZone->front() && (z.TS_Numerator != s.TimeZone->front().TS_Numerator ||
                                               z.TS_Denominator != s.TimeZone->front().TS_Denominator))
                ++meters;
        if (changing.isEmpty() && meters > 0) changing = name;
    }
    ASSERT_FALSE(densest.isEmpty());
    for (const QString& name : {densest, changing}) {
        if (name.isEmpty()) continue;
        Editor e;
        ASSERT_TRUE(loadCorpus(QString(testutil::kCorpus) + "/" + name, e.doc.song()));
        e.open(busiestTrack(e.doc.song()));
        const int last = std::min(e.form->HorizScrollBar->maximum(), 12);
        for (const View& v : {views[0], views[2], views[3]}) walk(e, name.toStdString(), v, last);
    }
}

namespace {

// A mouse move with the left button held, as the window receives it while dragging.
void dragHeld(QWidget* w, QPoint at)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

// Edits, the selection band, the play position, a new size and zoom, each
// followed by scrolls by keys and by the scroll bar forth and back: what is
// shown is what the whole panel drawn anew gives, with no pixels left from
// before the change.
TEST(KeyEditorScrollPicture, EditsThenScrollsLeaveNothingStale)
{
    Editor e;
    builtSong(e.doc.song());
    e.open(1);
    TKeyEditorForm& f = *e.form;
    TPaintListPanel* notes = f.PanelNotes;
    f.View.QNWidth = 32;
    notes->update();
    e.settle();
    auto key = [&](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(&f, Qt::Key(k), m);
        e.settle();
    };
    // Forth and back by keys and by the bar, compared at every step.
    auto roam = [&](const std::string& after) {
        e.expectShownAsDrawn(after);
        key(Qt::Key_Right, Qt::AltModifier);
        e.expectShownAsDrawn(after + ", a measure on by key");
        key(Qt::Key_Right, Qt::AltModifier);
        e.expectShownAsDrawn(after + ", two measures on by key");
        key(Qt::Key_Left, Qt::AltModifier);
        e.expectShownAsDrawn(after + ", a measure back by key");
        e.scrollTo(f.HorizScrollBar->value() - 1, after + ", back by the bar");
        e.scrollTo(f.HorizScrollBar->value() + 1, after + ", on by the bar");
        e.scrollTo(f.HorizScrollBar->value() - 1, after + ", back again");
    };
    // A free key row in view, high above the song's notes.
    int free = -1;
    for (int v = 0; v <= f.VertScrollBar->maximum() && free < 0; ++v) {
        f.VertScrollBar->setValue(v);
        e.settle();
        for (int k = 84; k <= 95; ++k)
            if (f.View.RowShown(k) && f.View.RowEdge(k) > 20 && f.View.RowEdge(k) < f.View.NoteAreaHeight() - 20) {
                free = k;
                break;
            }
    }
    ASSERT_GE(free, 0);
    e.scrollTo(2, "start");
    auto rowY = [&](int k) { return f.View.RowEdge(k) - 2; };
    auto noteAt = [&](int k) -> const TNoteMapRec* {
        for (const TNoteMapRec& r : f.View.fNoteMap)
            if (r.NoteOnEvent->Value[0] == k) return &r;
        return nullptr;
    };

    // A note drawn in the middle of the view.
    f.SetEditMode(1);
    f.CB_Raster->setCurrentIndex(0);
    const int x0 = notes->width() / 2;
    QTest::mouseClick(notes, Qt::LeftButton, {}, QPoint(x0, rowY(free)));
    e.settle();
    ASSERT_NE(noteAt(free), nullptr) << "no note drawn";
    roam("a note drawn");

    // Moved two keys down and a beat on.
    f.SetEditMode(0);
    e.settle();
    const TNoteMapRec* n = noteAt(free);
    ASSERT_NE(n, nullptr);
    const QPoint grab(n->X1 + 2, n->Y - 2);
    QTest::mouseMove(notes, grab);
    QTest::mousePress(notes, Qt::LeftButton, {}, grab);
    dragHeld(notes, QPoint(grab.x() + f.View.QNWidth, rowY(free - 2)));
    e.settle();
    QTest::mouseRelease(notes, Qt::LeftButton, {}, QPoint(grab.x() + f.View.QNWidth, rowY(free - 2)));
    e.settle();
    ASSERT_NE(noteAt(free - 2), nullptr) << "the note was not moved";
    roam("a note moved");

    // Selected and deleted.
    n = noteAt(free - 2);
    ASSERT_NE(n, nullptr);
    QTest::mouseClick(notes, Qt::LeftButton, {}, QPoint(n->X1 + 2, n->Y - 2));
    e.settle();
    roam("a note selected");
    n = noteAt(free - 2);
    ASSERT_NE(n, nullptr);
    QTest::mouseClick(notes, Qt::LeftButton, {}, QPoint(n->X1 + 2, n->Y - 2));
    key(Qt::Key_Delete);
    EXPECT_EQ(noteAt(free - 2), nullptr) << "the note was not deleted";
    roam("a note deleted");

    // A band over many notes, released inside the panel: they are selected.
    const QPoint from(40, 30), to(notes->width() - 200, f.View.NoteAreaHeight() - 30);
    QTest::mouseMove(notes, from);
    QTest::mousePress(notes, Qt::LeftButton, {}, from);
    dragHeld(notes, (from + to) / 2);
    e.settle();
    dragHeld(notes, to);
    QTest::mouseRelease(notes, Qt::LeftButton, {}, to);
    e.settle();
    roam("notes selected by a band");

    // The play position moving through the view and past its end.
    const int32_t left = f.View.fLeftPosition;
    for (int32_t t : {left + 100, left + 1500, left + 3000}) {
        f.SetActivePosition(t);
        e.settle();
        roam("the play position at " + std::to_string(t));
    }
    f.SetActivePosition(f.View.PixToSongPos(notes->width() + 10, 480));
    e.settle();
    roam("the play position past the view's end");

    // Changes followed by a scroll before their paint came due: a note drawn,
    // then deleted, the play position moved, each with a measure on or back
    // at once.
    f.SetEditMode(1);
    QTest::mouseClick(notes, Qt::LeftButton, {}, QPoint(x0 - 3 * f.View.QNWidth, rowY(free)));
    QTest::keyClick(&f, Qt::Key_Right, Qt::AltModifier);
    e.settle();
    ASSERT_NE(noteAt(free), nullptr) << "no note drawn";
    e.expectShownAsDrawn("a note drawn and a measure on at once");
    f.SetEditMode(0);
    e.settle();
    n = noteAt(free);
    ASSERT_NE(n, nullptr);
    QTest::mouseClick(notes, Qt::LeftButton, {}, QPoint(n->X1 + 2, n->Y - 2));
    e.settle();
    QTest::keyClick(&f, Qt::Key_Delete);
    QTest::keyClick(&f, Qt::Key_Left, Qt::AltModifier);
    e.settle();
    EXPECT_EQ(noteAt(free), nullptr) << "the note was not deleted";
    e.expectShownAsDrawn("a note deleted and a measure back at once");
    f.SetActivePosition(f.View.fLeftPosition + 700);
    f.HorizScrollBar->setValue(f.HorizScrollBar->value() + 1);
    e.settle();
    e.expectShownAsDrawn("the play position moved and a measure on at once");

    // A new size, a zoom.
    f.resize(1100, 600);
    QApplication::processEvents();
    e.settle();
    roam("a smaller window");
    f.ZoomHStep(true);
    e.settle();
    roam("zoomed in");
    f.ZoomHStep(false);
    f.ZoomHStep(false);
    e.settle();
    roam("zoomed out");
}

// A note's end moved by the list editor (an edit naming no track, the
// note-off linked at its new place) while the key editor shows a later part
// of the track: the note begun before the view that now reaches into it is
// drawn, and gone again once it ends before the view.
TEST(KeyEditorScrollPicture, NoteLengthenedInTheListShowsInTheKeyEditor)
{
    Editor e;
    builtSong(e.doc.song());
    e.open(1);
    e.form->HorizScrollBar->setValue(9);
    e.settle();
    const int32_t left = e.form->View.fLeftPosition;
    ASSERT_GT(left, 4000);
    // A short note that ends well before the view, its key not struck again
    // until past the view's left edge.
    const int32_t longer = left + 480;
    auto struckAgain = [&](PtrMidiEvent n) {
        for (PtrMidiEvent p = n->NextEvent; p && p->Position <= longer; p = p->NextEvent)
            if (p->Command == n->Command && p->Value[0] == n->Value[0] && p->Position > n->Position) return true;
        return false;
    };
    PtrMidiEvent on = nullptr;
    for (PtrMidiEvent p = e.doc.song().MidiTrack[1].TrkFirstEvent; p && !on; p = p->NextEvent)
        if (p->Command == 0x90 && p->Value[1] > 0 && p->NoteOffEvent && p->NoteOffEvent->Position < left - 1000 &&
            p->Position > 1000 && !struckAgain(p))
            on = p;
    ASSERT_NE(on, nullptr);
    auto shown = [&] {
        for (const TNoteMapRec& n : e.form->View.fNoteMap)
            if (n.NoteOnEvent == on) return true;
        return false;
    };
    EXPECT_FALSE(shown());
    std::vector<ListRow> rows;
    CellEditSession list(e.doc.song(), rows);
    list.edit = [&](bool moves, const std::function<void()>& change) {
        SongEdit edit(e.doc, moves ? SongEdit::ListSurgery : SongEdit::Values);
        change();
    };
    auto endAt = [&](int32_t tick) {
        list.edit(true, [&] {
            TMyTrack& trk = e.doc.song().MidiTrack[1];
            PtrMidiEvent off = on->NoteOffEvent;
            UnlinkEvent(trk, off);
            off->Position = tick;
            PlaceNoteOff(list, trk, on, off, 0);
        });
        QApplication::processEvents();
        e.settle();
    };
    endAt(longer);
    EXPECT_TRUE(shown()) << "lengthened into the view";
    e.expectShownAsDrawn("a note lengthened into the view");
    endAt(on->Position + 100);
    EXPECT_FALSE(shown()) << "shortened again";
    e.expectShownAsDrawn("the note shortened again");
}
