// What the key editor shows after scrolling measure by measure (its pixels
// moved and only the rest painted) is what drawing the whole note panel and
// time line with plain painter calls gives, on built and corpus songs, at
// several zooms and lanes, with the position marker, both ways and with
// jumps and changes waiting for their paint; the scroll bar, of which only
// the thumb's places are painted, looks as when painted whole.
#include "core/MidiFileReader.h"
#include "core/NotePairing.h"
#include "core/SongBuilder.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"
#include "core/Track.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/KeyEditorPanels.h"
#include "editors/ui/PaintListReference.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QScrollBar>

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
// modulation and pitch bend for the lanes.
void builtSong(Song& s)
{
    initSong(s, 480, 30 * 1920, 2);
    addMeter(s, 0, 0, 4, 2);
    addTempo(s, 0, 0, 500000);
    addMeter(s, 0, 4 * 1920, 3, 2);
    addMeter(s, 0, 4 * 1920 + 3 * 1440, 6, 3);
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
