// The key editor as a user meets it: a song with chords and notes, the
// keyboard panel, the time line naming chords, zoom, and the refresh after an
// edit made elsewhere.
#include "controls/SkinSizes.h"
#include "controls/ui/RangeSlider.h"
#include "core/MidiFileReader.h"
#include "core/MidiFileWriter.h"
#include "core/NotePairing.h"
#include "core/SongBuilder.h"
#include "core/SongDocument.h"
#include "core/SongTime.h"
#include "core/TempoMap.h"
#include "core/Track.h"
#include "editors/keyedit/ChordTable.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/KeyEditorPanels.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMap>
#include <QMenu>
#include <QSlider>
#include <QFrame>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace vlx;
using namespace songbuilder;

namespace {

struct Sent {
    uint8_t status;
    int note, velocity;
};

// Track 1 on channel 1: C major (bar 1), A minor (bar 2), G7 (bar 3), then a
// melody; with `tempoAt` a tempo change there.
void buildSong(Song& s, int32_t tempoAt = -1)
{
    initSong(s, 480, 40 * 1920, 3);
    addMeter(s, 0, 0, 4, 2);
    addTempo(s, 0, 0, 500000);
    if (tempoAt > 0) addTempo(s, 0, tempoAt, 400000);
    s.MidiFileFormat = 1;
    s.MidiFileOrgFormat = 1;
    s.MidiTrack[1].TrkMidiIndex = 0;
    s.MidiTrack[1].TrkName = QStringLiteral("Piano");
    s.MidiTrack[2].TrkMidiIndex = -1;
    s.MidiData[0].MidiChannel = 0;
    s.MidiData[0].Active = true;
    auto chord = [&](std::initializer_list<int> keys, int bar) {
        for (int k : keys) {
            addChannel(s, 1, 0x90, k, 70 + k % 40, bar * 1920);
            addChannel(s, 1, 0x80, k, 0, bar * 1920 + 1900);
        }
    };
    chord({48, 52, 55}, 0);
    chord({45, 48, 52}, 1);
    chord({43, 47, 50, 53}, 2);
    for (int i = 0; i < 32; ++i) {
        const int k = 60 + (i * 5) % 19;
        addChannel(s, 1, 0x90, k, 40 + i * 2, 3 * 1920 + i * 240);
        addChannel(s, 1, 0x80, k, 0, 3 * 1920 + i * 240 + 200);
    }
    addChannel(s, 1, 0xE0, 0, 64, 0);
    ReloadTempoTimeSign(s);
    SetTimeZones(s);
    SetTimePositions(s);
    for (TMyTrack& t : s.MidiTrack) SetNoteOnOffPointers(t.TrkFirstEvent);
    s.MaxSongPositionMeasure = 40;
    s.MidiFileLoaded = true;
}

// The notes of a track of the document as "key@on-off", in list order.
std::vector<std::string> savedNotesOf(SongDocument& doc, int track)
{
    std::vector<std::string> out;
    for (PtrMidiEvent e = doc.song().MidiTrack[size_t(track)].TrkFirstEvent; e; e = e->NextEvent)
        if ((e->Command & 0xF0) == 0x90 && e->NoteOffEvent)
            out.push_back(std::to_string(e->Value[0]) + "@" + std::to_string(e->Position) + "-" +
                          std::to_string(e->NoteOffEvent->Position));
    return out;
}

// The visible controls of the top bar lie inside the window and apart.
void keyEditorTopBarFits(const TKeyEditorForm& f)
{
    std::vector<const QWidget*> shown;
    for (const QWidget* c : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisible() && c->y() < 52 && !c->isWindow()) shown.push_back(c);
    ASSERT_GE(shown.size(), 10u);
    for (size_t i = 0; i < shown.size(); ++i) {
        const QRect r = shown[i]->geometry();
        EXPECT_TRUE(f.rect().contains(r)) << shown[i]->objectName().toStdString() << " at x " << r.x();
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(r.intersects(shown[j]->geometry()))
                << r.x() << " and " << shown[j]->geometry().x() << " overlap";
    }
}

struct Window {
    SongDocument doc;
    std::vector<Sent> sent;
    std::vector<int32_t> moves;
    QStringList messages;
    bool playing = false;
    int stops = 0, asked = 0;
    int32_t playMs = 0, lastPlayMs = 0;
    int backs = 0;  // "9" asked to go back to the last start
    std::vector<RecordedSpan> take;  // the recording on the editor's channel
    int takeAsked = 0;
    std::vector<std::pair<int, bool>> winds;
    std::unique_ptr<TKeyEditorForm> form;

    explicit Window(bool german = false, int32_t tempoAt = -1)
    {
        buildSong(doc.song(), tempoAt);
        KeyEditorServices s;
        s.German = german;
        s.IsPlaying = [this] { return playing; };
        s.Stop = [this] {
            playing = false;
            ++stops;
        };
        s.Confirm = [this](const QString&) {
            ++asked;
            return true;
        };
        s.PlayTimeMs = [this] { return playMs; };
        s.RecordedNotes = [this](int) {
            ++takeAsked;
            return take;
        };
        s.LastPlayTimeMs = [this] { return lastPlayMs; };
        s.Wind = [this](int direction, bool pressed) { winds.emplace_back(direction, pressed); };
        s.MoveTo = [this](int32_t ms) { moves.push_back(ms); };
        s.BackToLastStart = [this] { ++backs; };
        s.SendNote = [this](uint8_t status, int note, int velocity) { sent.push_back({status, note, velocity}); };
        s.Message = [this](const QString& m) { messages << m; };
        form = std::make_unique<TKeyEditorForm>(doc, s);
        form->resize(1084, 480);
        form->OpenOnTrack(1);
        QApplication::processEvents();
    }

    void shot(const QString& name)
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
        QDir().mkpath(dir);
        EXPECT_TRUE(form->grab().save(dir + "/" + name + ".png"));
    }
};

}  // namespace

TEST(KeyEditorWindow, OpensOnATrackAndShowsItsNotes)
{
    Window w;
    EXPECT_TRUE(w.form->isVisible());
    EXPECT_EQ(w.form->CB_TrackList->count(), 2);
    EXPECT_EQ(w.form->CB_TrackList->itemText(0), QStringLiteral("Piano"));
    EXPECT_EQ(w.form->CB_TrackList->itemText(1), QStringLiteral("Track 2, noteless"));
    EXPECT_EQ(w.form->L_MidiChannel->text(), QStringLiteral("Ch: 1"));
    EXPECT_EQ(w.form->CB_Raster->currentText(), QStringLiteral("Q 1/4"));
    EXPECT_EQ(w.form->CB_NoteLength->currentText(), QStringLiteral("Q 1/16"));
    w.form->PanelNotes->repaint();
    EXPECT_GE(w.form->View.fNoteMap.size(), 10u);
    w.shot(QStringLiteral("key_editor"));
    for (int i = 0; i < 6; ++i) w.form->ZoomHStep(true);
    w.form->ZoomVStep(true);
    w.form->PanelNotes->repaint();
    EXPECT_EQ(w.form->View.QNWidth, 48);
    EXPECT_EQ(w.form->View.WhiteNoteHeight, 28);
    w.shot(QStringLiteral("key_editor_zoomed"));

    // A track without a channel is refused and the list goes back.
    w.form->CB_TrackList->setCurrentIndex(1);
    emit w.form->CB_TrackList->activated(1);
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_EQ(w.messages[0], QStringLiteral("Midikanal nicht belegt"));
    EXPECT_EQ(w.form->CB_TrackList->currentIndex(), 0);
    EXPECT_EQ(w.form->Track, 1);
}

TEST(KeyEditorWindow, GermanCaptions)
{
    Window w(true);
    EXPECT_EQ(w.form->CB_TrackList->itemText(1), QStringLiteral("Spur 2, notenlos"));
    EXPECT_EQ(w.form->L_MidiChannel->text(), QStringLiteral("K: 1"));
    w.shot(QStringLiteral("key_editor_de"));
}

// A track without a shown name is listed with the sound of its strip, as the
// main window names it; a split format 0 file shows no track names. The list
// is built again at each opening, so a new sound shows.
TEST(KeyEditorWindow, TrackListNamesATrackByItsStripsSound)
{
    struct Case {
        int orgFormat;
        const char* name;
        const char* first;
    };
    const Case cases[] = {
        {1, "Piano", "Piano"},
        {1, "", "Track 1, Grand Piano"},
        {0, "Piano", "Track 1, Grand Piano"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        SongDocument doc;
        buildSong(doc.song());
        doc.song().MidiFileOrgFormat = c.orgFormat;
        doc.song().MidiTrack[1].TrkName = QString::fromLatin1(c.name);
        QString sound = QStringLiteral("Grand Piano");
        KeyEditorServices s;
        s.PatchName = [&sound](int strip) { return strip == 0 ? sound : QStringLiteral("strip %1").arg(strip); };
        TKeyEditorForm form(doc, s);
        form.OpenOnTrack(1);
        ASSERT_EQ(form.CB_TrackList->count(), 2);
        EXPECT_EQ(form.CB_TrackList->itemText(0), QString::fromLatin1(c.first));
        EXPECT_EQ(form.CB_TrackList->itemText(1), QStringLiteral("Track 2, noteless"));
        form.hide();
        sound = QStringLiteral("Bright Piano");
        form.OpenOnTrack(1);
        EXPECT_EQ(form.CB_TrackList->itemText(0), QString::fromLatin1(c.first).replace("Grand", "Bright"));
    }
}

TEST(KeyEditorWindow, KeyboardPanelPlaysPreviewNotes)
{
    Window w;
    TPaintListPanel* keys = w.form->PanelKeys;
    const int y = keys->height() - 5;  // the lowest white key
    QTest::mousePress(keys, Qt::LeftButton, {}, QPoint(45, y));
    QTest::mouseRelease(keys, Qt::LeftButton, {}, QPoint(45, y));
    ASSERT_EQ(w.sent.size(), 2u);
    const int lowest = 12 * w.form->View.VertScrollValue;
    EXPECT_EQ(w.sent[0].status, 0x90);
    EXPECT_EQ(w.sent[0].note, lowest);
    EXPECT_EQ(w.sent[0].velocity, 45 * 87 / keys->width() + 40);
    EXPECT_EQ(w.sent[1].status, 0x80);
    EXPECT_EQ(w.sent[1].note, lowest);
    EXPECT_EQ(w.sent[1].velocity, 64);
}

TEST(KeyEditorWindow, TimeLineNamesTheChordUnderThePointer)
{
    Window w;
    TPaintListPanel* line = w.form->TimeLine;
    struct Case {
        int bar;
        const char* chord;
    };
    for (const Case c : {Case{0, "C"}, Case{1, "Am"}, Case{2, "G7"}}) {
        const int x = w.form->View.SongPosToPix(c.bar * 1920 + 240, 480);
        QTest::mousePress(line, Qt::LeftButton, {}, QPoint(x, 10));
        QTest::mouseRelease(line, Qt::LeftButton, {}, QPoint(x, 10));
        EXPECT_EQ(w.form->stNote->text(), QString::fromLatin1(c.chord)) << c.bar;
        EXPECT_EQ(w.form->ActivePosition, w.form->View.PixToSongPos(x, 480));
    }
    ASSERT_FALSE(w.moves.empty());
    EXPECT_EQ(w.moves.back(), TimeAtTick(*w.doc.song().TimeZone, w.form->ActivePosition));
    // The melody: two notes sound at most, no chord.
    const int x = w.form->View.SongPosToPix(3 * 1920 + 100, 480);
    QTest::mousePress(line, Qt::LeftButton, {}, QPoint(x, 10));
    EXPECT_EQ(w.form->stNote->text(), QStringLiteral("-"));
}

TEST(KeyEditorWindow, RefreshesAfterAnEditMadeElsewhere)
{
    Window w;
    w.form->PanelNotes->repaint();
    const size_t before = w.form->View.fNoteMap.size();
    {
        SongEdit edit(w.doc, SongEdit::ListSurgery, {1});
        Song& s = edit.song();
        PtrMidiEvent on = NewChannelEvent(0x90, 72, 100, 480);
        PtrMidiEvent off = NewChannelEvent(0x80, 72, 0, 900);
        InsertEventSorted(s.MidiTrack[1], on);
        InsertEventSorted(s.MidiTrack[1], off);
        SetNoteOnOffPointers(s.MidiTrack[1].TrkFirstEvent);
    }
    QApplication::processEvents();
    EXPECT_EQ(w.form->View.fNoteMap.size(), before + 1);
}

TEST(KeyEditorWindow, ScrollAndLane)
{
    Window w;
    w.form->HorizScrollBar->setValue(3);
    EXPECT_EQ(w.form->View.fLeftPosition, 3 * 1920);
    EXPECT_EQ(w.form->View.fLeftStartBar, 4);
    w.form->ChooseLane(128, 0);
    w.form->PanelNotes->repaint();
    EXPECT_TRUE(w.form->View.fCtrlMap.empty());  // the pitch bend sits in bar 1
    w.form->HorizScrollBar->setValue(0);
    w.form->PanelNotes->repaint();
    EXPECT_EQ(w.form->View.fCtrlMap.size(), 1u);
    w.form->Btn_Ctrls->click();
    EXPECT_EQ(w.form->View.fControllerHeight, 0);
    EXPECT_FALSE(w.form->Btn_CtrlSelect->isVisible());
}

namespace {

// Every bar of the view starts on beat 1 of the measure its time-line label names.
void barsStartOnTheirMeasures(const Song& s, const KeyEditorView& v)
{
    ASSERT_FALSE(v.fBarMap.empty());
    for (size_t i = 0; i < v.fBarMap.size(); ++i)
        EXPECT_EQ(SongPositionToMTC(s, v.fBarMap[i].SongPos),
                  MeasureBeatTickText(s, v.HorizScrollValue + int(i) + 1, 1, 0))
            << "bar " << i;
}

// The tempo of the song's first zone, microseconds per quarter.
int32_t zonesTempo(const Song& s)
{
    const int32_t t = (*s.TimeZone)[0].TempoLongInt;
    return t > 0 ? t : 500000;
}

// One click on the scroll bar's arrow at its end.
void scrollOneMeasure(QScrollBar* bar)
{
    const QPoint arrow(bar->width() - 4, bar->height() / 2);
    QTest::mouseClick(bar, Qt::LeftButton, {}, arrow);
}

}  // namespace

// A tempo change on beat 2 starts a tempo zone inside the first bar; scrolled
// on, the bars and their labels still fall on the measures the position texts
// name, and the melody's first note (measure 4) sits at the left edge.
TEST(KeyEditorWindow, ScrolledPastATempoChangeInsideABar)
{
    Window w(false, 480);
    TKeyEditorForm& f = *w.form;
    for (int i = 0; i < 3; ++i) scrollOneMeasure(f.HorizScrollBar);
    ASSERT_EQ(f.HorizScrollBar->value(), 3);
    f.VertScrollBar->setValue(4);
    f.PanelNotes->repaint();
    const Song& s = w.doc.song();
    EXPECT_EQ(f.View.fLeftPosition, 3 * 1920);
    EXPECT_EQ(f.View.fLeftStartBar, 4);
    barsStartOnTheirMeasures(s, f.View);
    ASSERT_FALSE(f.View.fNoteMap.empty());
    const TNoteMapRec& first = f.View.fNoteMap.front();
    EXPECT_EQ(first.NoteOnEvent->Position, 3 * 1920);
    EXPECT_EQ(first.X1, 0);
    // The note a beat later lies one beat to the right.
    EXPECT_EQ(f.View.fNoteMap[2].X1, f.View.QNWidth);
    w.shot(QStringLiteral("key_editor_tempo_inside_a_bar"));
}

// A corpus song given a tempo change on the second beat (as many songs have),
// scrolled to a later measure: the bars fall on the measures the position
// texts name.
TEST(KeyEditorWindow, CorpusSongScrolledPastATempoChangeInsideABar)
{
    const QString dir = "/usr/share/games/openttd/baseset/openmsx";
    const QStringList files = QDir(dir).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "the openttd-openmsx package is missing";
    SongDocument doc;
    Song& s = doc.song();
    const int measure = 5;
    QString found;
    for (const QString& name : files) {
        DecodeState st;
        QString error;
        ASSERT_TRUE(ReadMidiFile(dir + "/" + name, s, {}, st, &error)) << error.toStdString();
        ReloadTempoTimeSign(s);
        SetTimeZones(s);
        // The first tempo and meter last beyond the measure shown, in quarter beats.
        const ATimeZone& zones = *s.TimeZone;
        const bool oneZoneLong = zones.size() >= 3 && zones[1].Measure > measure + 8 &&
                                 zones[0].TS_Denominator == 4 && zones[0].TS_Numerator >= 2;
        if (oneZoneLong && s.MaxSongPositionMeasure > measure + 8) {
            found = name;
            break;
        }
    }
    ASSERT_FALSE(found.isEmpty()) << "no corpus song keeps its first tempo for long";
    addTempo(s, 0, TimeBaseOf(s), zonesTempo(s));  // on beat 2 of measure 1
    ReloadTempoTimeSign(s);
    SetTimeZones(s);
    SetTimePositions(s);
    for (TMyTrack& t : s.MidiTrack) SetNoteOnOffPointers(t.TrkFirstEvent);
    s.MidiFileLoaded = true;
    ASSERT_EQ((*s.TimeZone)[1].Beat, 2);
    // The track with the most notes, and its middle key.
    int track = 1, most = -1;
    std::vector<int> keys;
    for (int k = 1; k < int(s.MidiTrack.size()); ++k) {
        std::vector<int> trackKeys;
        for (PtrMidiEvent e = s.MidiTrack[size_t(k)].TrkFirstEvent; e; e = e->NextEvent)
            if ((e->Command & 0xF0) == 0x90) trackKeys.push_back(e->Value[0]);
        if (EditedTrackOf(s, k).strip >= 0 && int(trackKeys.size()) > most) {
            most = int(trackKeys.size());
            track = k;
            keys = trackKeys;
        }
    }
    ASSERT_FALSE(keys.empty());
    std::nth_element(keys.begin(), keys.begin() + keys.size() / 2, keys.end());
    KeyEditorServices svc;
    svc.IsPlaying = [] { return false; };
    svc.PlayTimeMs = [] { return 0; };
    TKeyEditorForm form(doc, svc);
    form.resize(1084, 600);
    form.OpenOnTrack(track);
    QApplication::processEvents();
    form.HorizScrollBar->setValue(measure - 1);
    form.VertScrollBar->setValue(std::clamp(keys[keys.size() / 2] / 12 - 1, 0, form.VertScrollBar->maximum()));
    form.PanelNotes->repaint();
    SCOPED_TRACE(found.toStdString());
    EXPECT_EQ(form.View.fLeftStartBar, measure);
    EXPECT_EQ(form.View.fLeftPosition, MTCToSongPositionEx(s, measure, 1, 0));
    barsStartOnTheirMeasures(s, form.View);
    const QString out = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(out);
    EXPECT_TRUE(form.grab().save(out + QStringLiteral("/key_editor_corpus_tempo_inside_a_bar.png")));
}

namespace {

// The notes of a saved file's track `track` as "key@on-off".
std::vector<std::string> savedNotes(const QString& path, int track)
{
    Song s;
    DecodeState st;
    QString error;
    EXPECT_TRUE(ReadMidiFile(path, s, {}, st, &error)) << error.toStdString();
    std::vector<std::string> out;
    if (track >= int(s.MidiTrack.size())) return out;
    SetNoteOnOffPointers(s.MidiTrack[size_t(track)].TrkFirstEvent);
    for (PtrMidiEvent e = s.MidiTrack[size_t(track)].TrkFirstEvent; e; e = e->NextEvent)
        if ((e->Command & 0xF0) == 0x90 && e->NoteOffEvent)
            out.push_back(std::to_string(e->Value[0]) + "@" + std::to_string(e->Position) + "-" +
                          std::to_string(e->NoteOffEvent->Position));
    return out;
}

}  // namespace

// Drawing, dragging, lengthening, copying four bars on, quantizing to eighths
// and undoing through the real mouse and key handlers, then saving.
TEST(KeyEditorWindow, EditsWithMouseAndKeysAndSaves)
{
    Window w;
    TKeyEditorForm& f = *w.form;
    {
        // An empty track to draw on: track 2 gets the strip of channel 2.
        SongEdit edit(w.doc, SongEdit::ListSurgery, {2});
        edit.song().MidiTrack[2].TrkMidiIndex = 1;
        edit.song().MidiData[1].MidiChannel = 1;
    }
    f.CB_TrackList->setCurrentIndex(1);
    emit f.CB_TrackList->activated(1);
    ASSERT_EQ(f.Track, 2);
    TPaintListPanel* notes = f.PanelNotes;
    notes->repaint();
    const int tpp = 480 / f.View.QNWidth;  // ticks per pixel
    auto rowY = [&](int key) { return f.View.RowEdge(key) - 2; };
    auto key = [&](int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&f, Qt::Key(k), m); };
    f.VertScrollBar->setValue(4);  // keys 48 and up
    notes->repaint();

    // Draw: insert mode, no raster, at 1995 (bar 2 plus 75 ticks) on key 60; a sixteenth long.
    f.SetEditMode(1);
    f.CB_Raster->setCurrentIndex(0);
    const int x0 = f.View.SongPosToPix(1995, 480);
    ASSERT_EQ(f.View.PixToSongPos(x0, 480), 1995);
    QTest::mouseClick(notes, Qt::LeftButton, {}, QPoint(x0, rowY(60)));
    EXPECT_EQ(savedNotesOf(w.doc, 2), (std::vector<std::string>{"60@1995-2114"}));

    // Drag it two keys up and one beat right.
    f.SetEditMode(0);
    notes->repaint();
    const QPoint grab(x0 + 2, rowY(60));
    QTest::mouseMove(notes, grab);
    QTest::mousePress(notes, Qt::LeftButton, {}, grab);
    QTest::mouseMove(notes, QPoint(grab.x() + 480 / tpp, rowY(62)));
    QTest::mouseRelease(notes, Qt::LeftButton, {}, QPoint(grab.x() + 480 / tpp, rowY(62)));
    EXPECT_EQ(savedNotesOf(w.doc, 2), (std::vector<std::string>{"62@2475-2594"}));

    // Lengthen by the note length (a sixteenth), copy, paste four bars on.
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(savedNotesOf(w.doc, 2), (std::vector<std::string>{"62@2475-2714"}));
    key(Qt::Key_C, Qt::ControlModifier);
    const int x6 = f.View.SongPosToPix(5 * 1920 + 100, 480);
    QTest::mouseClick(f.TimeLine, Qt::LeftButton, {}, QPoint(x6, 10));
    notes->repaint();
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(savedNotesOf(w.doc, 2), (std::vector<std::string>{"62@2475-2714", "62@10155-10394"}));

    // Quantize both to eighths, then undo twice: the second undo brings the quantized notes back.
    key(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(f.CB_Raster->currentText(), QStringLiteral("Q 1/8"));
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Q, Qt::ControlModifier);
    const std::vector<std::string> quantized{"62@2400-2639", "62@10080-10319"};
    EXPECT_EQ(savedNotesOf(w.doc, 2), quantized);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(savedNotesOf(w.doc, 2), (std::vector<std::string>{"62@2475-2714", "62@10155-10394"}));
    key(Qt::Key_Z, Qt::ControlModifier);

    QTemporaryDir dir;
    const QString path = dir.path() + "/edited.mid";
    WriterContext ctx;
    ASSERT_TRUE(SaveMidiFileFormat1(w.doc.song(), path, ctx).ok());
    EXPECT_EQ(savedNotes(path, 2), quantized);
    w.shot(QStringLiteral("key_editor_edited"));
}

// A corpus song at two zooms, the time line clicked where a chord sounds so
// its name shows.
TEST(KeyEditorWindow, CorpusSongWithAChordNameAtTwoZooms)
{
    const QString dir = "/usr/share/games/openttd/baseset/openmsx";
    const QStringList files = QDir(dir).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "the openttd-openmsx package is missing";
    SongDocument doc;
    Song& s = doc.song();
    // The first song with a chord at a bar start of a track with a strip.
    int track = -1;
    int32_t at = -1;
    for (const QString& name : files) {
        DecodeState st;
        QString error;
        ASSERT_TRUE(ReadMidiFile(dir + "/" + name, s, {}, st, &error)) << error.toStdString();
        ReloadTempoTimeSign(s);
        SetTimeZones(s);
        SetTimePositions(s);
        for (TMyTrack& t : s.MidiTrack) SetNoteOnOffPointers(t.TrkFirstEvent);
        s.MidiFileLoaded = true;
        for (int k = 1; k < int(s.MidiTrack.size()) && track < 0; ++k) {
            const EditedTrack e = EditedTrackOf(s, k);
            if (e.strip < 0) continue;
            for (int32_t tick = 0; tick < s.MaxSongPosition && tick < 40 * 1920; tick += TimeBaseOf(s))
                if (!DetectChord(SharedChordTable(), s.MidiTrack[size_t(k)], e.channel, tick + 1, true, false).isEmpty()) {
                    track = k;
                    at = tick + 1;
                    break;
                }
        }
        if (track >= 0) break;
    }
    ASSERT_GE(track, 0) << "no chord in the corpus";
    KeyEditorServices svc;
    svc.IsPlaying = [] { return false; };
    svc.PlayTimeMs = [] { return 0; };
    TKeyEditorForm form(doc, svc);
    form.resize(1084, 480);
    form.OpenOnTrack(track);
    QApplication::processEvents();
    const QString out = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(out);
    for (int zoom : {0, 1}) {
        if (zoom) for (int i = 0; i < 8; ++i) form.ZoomHStep(true);
        form.SetActivePosition(at);
        form.PanelNotes->repaint();
        const int x = form.View.SongPosToPix(at, TimeBaseOf(s));
        QTest::mousePress(form.TimeLine, Qt::LeftButton, {}, QPoint(x, 10));
        QTest::mouseRelease(form.TimeLine, Qt::LeftButton, {}, QPoint(x, 10));
        EXPECT_NE(form.stNote->text(), QStringLiteral("-")) << zoom;
        EXPECT_TRUE(form.grab().save(out + QStringLiteral("/key_editor_corpus_%1.png").arg(zoom)));
    }
}

namespace {

// A mouse move with the left button held, as the window receives it while dragging.
void dragTo(QWidget* w, QPoint at)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

const TNoteMapRec* noteOfKey(const KeyEditorView& v, int key)
{
    for (const TNoteMapRec& r : v.fNoteMap)
        if (r.NoteOnEvent->Value[0] == key) return &r;
    return nullptr;
}

}  // namespace

// The top bar tells what lies under the pointer: the key row, the focused
// note's start and length, the pointer's position, the lane's value; leaving
// the panel clears it.
TEST(KeyEditorWindow, StatusTextsFollowThePointer)
{
    Window w;
    TKeyEditorForm& f = *w.form;
    f.VertScrollBar->setValue(3);
    f.PanelNotes->repaint();
    const TNoteMapRec* c = noteOfKey(f.View, 48);  // C2 of the first chord, 0..1900
    ASSERT_NE(c, nullptr);
    QTest::mouseMove(f.PanelNotes, QPoint(c->X1 + 5, c->Y - 2));
    EXPECT_EQ(f.stNote->text(), QStringLiteral("C2"));
    EXPECT_EQ(f.stNoteIdx->text(), QStringLiteral("(48)"));
    EXPECT_EQ(f.stPosition->text(), QStringLiteral("Pos 001.01.000"));
    EXPECT_EQ(f.stFocusedNote->text(), QStringLiteral("Length 1900 Ticks"));
    EXPECT_EQ(f.E_VeloVal->text(), QStringLiteral("-"));

    // An empty spot in bar 8 on the key D2: the pointer's own position.
    const int x = f.View.SongPosToPix(7 * 1920 + 480 + 15 * 480 / f.View.QNWidth, 480);
    const int y = f.View.RowEdge(50) - 2;
    QTest::mouseMove(f.PanelNotes, QPoint(x, y));
    EXPECT_EQ(f.stNote->text(), QStringLiteral("D2"));
    EXPECT_EQ(f.stNoteIdx->text(), QStringLiteral("(50)"));
    int bar = 0, beat = 0, tick = 0;
    ASSERT_TRUE(f.View.PixToBarBeatTick(x, 480, bar, beat, tick));
    EXPECT_EQ(bar, 8);
    EXPECT_EQ(f.stPosition->text(), QStringLiteral("Pos 008.02.%1").arg(tick, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(f.stFocusedNote->text(), QStringLiteral("..."));

    // The velocity lane: no key, the value under the pointer.
    const int laneY = f.View.CtrlLaneBottom() - 40;
    QTest::mouseMove(f.PanelNotes, QPoint(x, laneY));
    EXPECT_EQ(f.stNote->text(), QStringLiteral("-"));
    EXPECT_EQ(f.stNoteIdx->text(), QStringLiteral("(-)"));
    EXPECT_EQ(f.E_VeloVal->text(), QStringLiteral("40"));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.PanelNotes, &leave);
    EXPECT_EQ(f.stPosition->text(), QStringLiteral("-"));
    EXPECT_EQ(f.stNote->text(), QStringLiteral("-"));
    EXPECT_EQ(f.stFocusedNote->text(), QStringLiteral("..."));
}

// While a note is dragged to other keys the top bar names the key it has
// reached, name and number alike, and the note sounds there.
TEST(KeyEditorWindow, DraggedNoteNamesTheKeyItReached)
{
    Window w;
    TKeyEditorForm& f = *w.form;
    f.VertScrollBar->setValue(3);
    f.PanelNotes->repaint();
    const TNoteMapRec* c = noteOfKey(f.View, 48);  // C2, 0..1900
    ASSERT_NE(c, nullptr);
    const QPoint grab(c->X1 + 40, c->Y - 2);
    QTest::mouseMove(f.PanelNotes, grab);
    QTest::mousePress(f.PanelNotes, Qt::LeftButton, {}, grab);
    EXPECT_EQ(f.stNote->text(), QStringLiteral("C2"));
    EXPECT_EQ(f.stNoteIdx->text(), QStringLiteral("(48)"));
    struct Step {
        int key;
        const char* name;
        const char* index;
    };
    for (const Step& step : {Step{50, "D2", "(50)"}, Step{49, "C#2", "(49)"}, Step{53, "F2", "(53)"}}) {
        dragTo(f.PanelNotes, QPoint(grab.x(), f.View.RowEdge(step.key) - 2));
        EXPECT_EQ(f.stNote->text(), QString::fromLatin1(step.name));
        EXPECT_EQ(f.stNoteIdx->text(), QString::fromLatin1(step.index));
        ASSERT_FALSE(w.sent.empty());
        EXPECT_EQ(w.sent.back().status, 0x90);
        EXPECT_EQ(w.sent.back().note, step.key);
    }
    QTest::mouseRelease(f.PanelNotes, Qt::LeftButton, {}, QPoint(grab.x(), f.View.RowEdge(53) - 2));
    EXPECT_EQ(w.sent.back().status, 0x80);
    EXPECT_EQ(w.sent.back().note, 53);
    const std::vector<std::string> after = savedNotesOf(w.doc, 1);
    EXPECT_NE(std::find(after.begin(), after.end(), "53@0-1900"), after.end());
    EXPECT_EQ(std::find(after.begin(), after.end(), "48@0-1900"), after.end());
}

// A grabbed and dragged note sounds at the drag velocity, whatever its own
// (78), and not at all with the drag velocity 0; the top bar names the key it
// reaches and keeps the position it showed before the press.
TEST(KeyEditorWindow, DraggedNoteSoundsAtTheDragVelocityAndKeepsThePositionShown)
{
    for (const int velocity : {100, 90, 0}) {
        SCOPED_TRACE(velocity);
        Window w;
        TKeyEditorForm& f = *w.form;
        if (velocity == 100) EXPECT_EQ(f.DragNoteVelocity, 100);
        f.DragNoteVelocity = velocity;
        f.VertScrollBar->setValue(3);
        f.PanelNotes->repaint();
        const TNoteMapRec* c = noteOfKey(f.View, 48);  // C2, 0..1900
        ASSERT_NE(c, nullptr);
        const QPoint grab(c->X1 + 40, c->Y - 2);
        QTest::mouseMove(f.PanelNotes, grab);
        const QString position = f.stPosition->text();
        ASSERT_TRUE(position.startsWith(QStringLiteral("Pos "))) << position.toStdString();
        w.sent.clear();
        QTest::mousePress(f.PanelNotes, Qt::LeftButton, {}, grab);
        // Half a bar later and two keys up.
        const QPoint to(grab.x() + f.View.SongPosToPix(960, 480) - f.View.SongPosToPix(0, 480), f.View.RowEdge(50) - 2);
        dragTo(f.PanelNotes, to);
        EXPECT_EQ(f.stNote->text(), QStringLiteral("D2"));
        EXPECT_EQ(f.stNoteIdx->text(), QStringLiteral("(50)"));
        EXPECT_EQ(f.stPosition->text(), position);
        std::vector<std::pair<int, int>> ons;
        for (const Sent& m : w.sent)
            if (m.status == 0x90) ons.emplace_back(m.note, m.velocity);
        using Ons = std::vector<std::pair<int, int>>;
        const Ons want = velocity > 0 ? Ons{{48, velocity}, {50, velocity}} : Ons();
        EXPECT_EQ(ons, want);
        QTest::mouseRelease(f.PanelNotes, Qt::LeftButton, {}, to);
        if (velocity > 0) {
            ASSERT_FALSE(w.sent.empty());
            EXPECT_EQ(w.sent.back().status, 0x80);
            EXPECT_EQ(w.sent.back().note, 50);
        } else {
            EXPECT_TRUE(w.sent.empty());
        }
    }
}

// A transpose of the selection sounds its most selected key at the new pitch
// at the drag velocity, and not at all with the drag velocity 0.
TEST(KeyEditorWindow, TransposePreviewSoundsAtTheDragVelocity)
{
    for (const int velocity : {90, 0}) {
        SCOPED_TRACE(velocity);
        Window w;
        TKeyEditorForm& f = *w.form;
        f.DragNoteVelocity = velocity;
        f.RunKeyCommand({KeyCmd::SelectAll});
        w.sent.clear();
        f.RunKeyCommand({KeyCmd::TransposeUp});
        const int pitch = f.View.fSelectedNoteIdx;
        ASSERT_GE(pitch, 0);
        std::vector<std::pair<int, int>> ons;
        for (const Sent& m : w.sent)
            if (m.status == 0x90) ons.emplace_back(m.note, m.velocity);
        using Ons = std::vector<std::pair<int, int>>;
        const Ons want = velocity > 0 ? Ons{{pitch, velocity}} : Ons();
        EXPECT_EQ(ons, want);
    }
}

// A pitch chosen with Ctrl+click on its key is heard at its new pitch when the
// keys transpose it, also while its notes lie out of view.
TEST(KeyEditorWindow, TransposePreviewFollowsTheChosenPitchOutOfView)
{
    Window w;
    TKeyEditorForm& f = *w.form;
    f.DragNoteVelocity = 90;
    f.resize(960, 700);
    QApplication::processEvents();
    f.VertScrollBar->setValue(3);
    f.PanelNotes->repaint();
    const QPoint key60(f.PanelKeys->width() - 3, f.View.RowEdge(60) - 2);
    QTest::mousePress(f.PanelKeys, Qt::LeftButton, Qt::ControlModifier, key60);
    QTest::mouseRelease(f.PanelKeys, Qt::LeftButton, Qt::ControlModifier, key60);
    ASSERT_TRUE(f.Session.ExtendedSelection);
    f.HorizScrollBar->setValue(20);  // bar 21: no note in view
    QApplication::processEvents();
    f.PanelNotes->repaint();
    ASSERT_EQ(f.View.fNoteMap.size(), 0u);
    struct Step {
        Qt::KeyboardModifiers mods;
        Qt::Key key;
        int pitch;
    };
    for (const Step& s : {Step{{}, Qt::Key_Up, 61}, Step{Qt::ShiftModifier, Qt::Key_Down, 49}}) {
        w.sent.clear();
        QTest::keyClick(&f, s.key, s.mods);
        std::vector<std::pair<int, int>> heard;
        for (const Sent& m : w.sent) heard.emplace_back(m.status, m.note);
        EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{0x90, s.pitch}, {0x80, s.pitch}})) << s.pitch;
    }
    w.shot(QStringLiteral("key_editor_transpose_out_of_view"));
}

// A band dragged past the right edge scrolls the view measure by measure and
// selects the notes up to where it is released, also those that were out of
// view at the press.
TEST(KeyEditorWindow, BandDraggedPastTheEdgeScrollsAndSelectsLaterNotes)
{
    Window w;
    TKeyEditorForm& f = *w.form;
    f.resize(1084, 900);  // keys 48 to 96 in view
    QApplication::processEvents();
    for (int i = 0; i < 20; ++i) f.ZoomHStep(true);  // a few bars in view
    f.VertScrollBar->setValue(4);
    f.HorizScrollBar->setValue(3);  // the melody's first bar at the left edge
    f.PanelNotes->repaint();
    const int lastBar = f.View.fLeftStartBar + int(f.View.fBarMap.size()) - 1;
    ASSERT_LT(lastBar, 7) << "the whole melody is in view";
    const QPoint start(2, f.View.RowEdge(79));  // above the melody's highest key
    const int32_t from = f.View.PixToSongPos(start.x(), 480);
    QTest::mouseMove(f.PanelNotes, start);
    QTest::mousePress(f.PanelNotes, Qt::LeftButton, {}, start);
    const QPoint out(f.PanelNotes->width() + 70, f.View.RowEdge(59));
    dragTo(f.PanelNotes, out);
    ASSERT_TRUE(f.AutoScrollTimer->isActive());
    EXPECT_EQ(f.AutoScrollTimer->interval(), 80);
    // Until the view starts two measures later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.View.fLeftStartBar >= 6; }, 20000));
    QTest::mouseRelease(f.PanelNotes, Qt::LeftButton, {}, out);
    EXPECT_FALSE(f.AutoScrollTimer->isActive());
    // Every melody note from the press up to the release point is selected.
    const int32_t end = f.View.PixToSongPos(out.x(), 480);
    int expected = 0, selected = 0, beyond = 0;
    for (PtrMidiEvent e = w.doc.song().MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent) {
        if ((e->Command & 0xF0) != 0x90) continue;
        const bool inside = e->Position >= from && e->Position <= end;
        expected += inside;
        selected += e->Selected;
        EXPECT_EQ(bool(e->Selected), inside) << e->Position;
        beyond += e->Selected && e->Position >= lastBar * 1920;
    }
    EXPECT_EQ(selected, expected);
    EXPECT_GT(beyond, 0) << "no note selected that was out of view at the press";
}

// Playback started after the window opened: the window follows it.
TEST(KeyEditorWindow, FollowsAPlayerStartedLater)
{
    Window w;
    TKeyEditorForm& f = *w.form;
    QApplication::processEvents();
    EXPECT_EQ(f.View.fLeftStartBar, 1);
    // Opened while stopped, the window does not look at the player.
    EXPECT_FALSE(f.PositionTimer->isActive());
    w.playMs = TimeAtTick(*w.doc.song().TimeZone, 20 * 1920 + 240);
    w.playing = true;
    f.PlaybackStarted();  // what the transport tells when playback starts
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.ActivePosition == 20 * 1920 + 240; }, 10000));
    EXPECT_LE(f.View.fLeftStartBar, 21);
    EXPECT_GE(f.View.fLeftStartBar + int(f.View.fBarMap.size()), 21);
    // Stopped: the position stays where the player left it.
    w.playing = false;
    w.playMs = 0;
    f.PlaybackStopped();
    EXPECT_FALSE(f.PositionTimer->isActive());
    QTest::qWait(100);
    EXPECT_EQ(f.ActivePosition, 20 * 1920 + 240);
    // The song played to its end: the view and the position are back at the start.
    f.SongEnded();
    EXPECT_EQ(f.ActivePosition, 0);
    EXPECT_EQ(f.View.fLeftPosition, 0);
    EXPECT_EQ(f.View.fLeftStartBar, 1);
    EXPECT_EQ(f.HorizScrollBar->value(), 0);
    EXPECT_EQ(f.View.SongPosToPix(0, 480), 0);
    EXPECT_EQ(f.stPosition->text(), QStringLiteral("Pos ") + SongPositionToMTC(w.doc.song(), 0));
}

// Page Up and Page Down wind while held; "9" goes back to where playback last started.
TEST(KeyEditorWindow, WindingKeysAndNine)
{
    Window w;
    TKeyEditorForm& f = *w.form;
    auto send = [&](QEvent::Type type, int key, Qt::KeyboardModifiers m = {}, const QString& text = {}, bool repeat = false) {
        QKeyEvent e(type, key, m, text, repeat);
        QApplication::sendEvent(&f, &e);
    };
    send(QEvent::KeyPress, Qt::Key_PageUp);
    send(QEvent::KeyRelease, Qt::Key_PageUp, {}, {}, true);  // a repeat goes on winding
    send(QEvent::KeyPress, Qt::Key_PageUp, {}, {}, true);
    send(QEvent::KeyRelease, Qt::Key_PageUp);
    send(QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier, QStringLiteral("-"));
    send(QEvent::KeyRelease, Qt::Key_Minus, Qt::KeypadModifier, QStringLiteral("-"));
    const std::vector<std::pair<int, bool>> winds{{1, true}, {1, true}, {1, false}, {-1, true}, {-1, false}};
    EXPECT_EQ(w.winds, winds);

    w.lastPlayMs = 1234;
    f.setFocus();  // the character keys are the lists' own while one has the focus
    send(QEvent::KeyPress, Qt::Key_9, {}, QStringLiteral("9"));
    EXPECT_EQ(w.backs, 1);
    // Not while playing, and not to the song's start.
    w.playing = true;
    send(QEvent::KeyPress, Qt::Key_9, {}, QStringLiteral("9"));
    w.playing = false;
    w.lastPlayMs = 0;
    send(QEvent::KeyPress, Qt::Key_9, {}, QStringLiteral("9"));
    EXPECT_EQ(w.backs, 1);
}

// A band over the first chord selects its three notes: the range editor shows
// their velocities and marks the lowest, mean and highest loaded velocity;
// two notes close together hide the mean marker.
TEST(KeyEditorWindow, VelocityRangeEditorWithItsMarkers)
{
    Window w;
    TKeyEditorForm& f = *w.form;
    f.ChooseLane(3, 7);  // the velocity lane would show them instead
    f.resize(960, 700);  // the narrowest window; keys 36 to 70 in view
    QApplication::processEvents();
    f.VertScrollBar->setValue(3);
    f.PanelNotes->repaint();
    auto band = [&](int hiKey, int loKey) {
        // From an empty row below the chord, right, to the panel's left edge
        // above it: the chord starts at tick 0.
        const QPoint a(f.View.SongPosToPix(1800, 480), f.View.RowEdge(loKey - 1) - 1), b(0, f.View.RowEdge(hiKey + 1) - 1);
        QTest::mouseMove(f.PanelNotes, a);
        QTest::mousePress(f.PanelNotes, Qt::LeftButton, {}, a);
        dragTo(f.PanelNotes, b);
        QTest::mouseRelease(f.PanelNotes, Qt::LeftButton, {}, b);
    };
    // Velocities 78, 82 and 85 (keys 48, 52, 55).
    band(55, 48);
    ASSERT_TRUE(f.VelocityEditor->isVisible());
    EXPECT_FALSE(f.VelocityTrackBar->isVisible());
    EXPECT_EQ(f.VelocityRangeSlider->TrackBitmap(), QStringLiteral("Velocity_bgr"));
    EXPECT_EQ(f.VelocityRangeSlider->ThumbMinBitmap(), QStringLiteral("Velocity_ThumbLeft"));
    EXPECT_EQ(f.VelocityRangeSlider->ThumbMaxBitmap(), QStringLiteral("Velocity_ThumbRight"));
    // At (10, 15) in the editor panel, as large as its track bitmap.
    EXPECT_EQ(f.VelocityRangeSlider->geometry(), QRect(QPoint(10, 15), SkinSize(QStringLiteral("Velocity_bgr"))));
    EXPECT_EQ(int(f.VelocityRangeSlider->MinValue()), 78);
    EXPECT_EQ(int(f.VelocityRangeSlider->MaxValue()), 85);
    EXPECT_EQ(f.L_VelocityNewMin->text(), QStringLiteral("78"));
    EXPECT_EQ(f.L_VelocityNewMax->text(), QStringLiteral("85"));
    EXPECT_EQ(f.Sh_VelocityOrgMax->x(), 2 * 85 + 22);
    EXPECT_EQ(f.Sh_VelocityOrgMin->x(), 2 * 78 + 12);
    EXPECT_EQ(f.Sh_VelocityOrgMean->x(), 2 * 81 + 12);
    EXPECT_TRUE(f.Sh_VelocityOrgMean->isVisible());
    EXPECT_EQ(f.Sh_VelocityOrgMin->size(), QSize(9, 9));
    keyEditorTopBarFits(f);
    w.shot(QStringLiteral("key_editor_velocity_range"));
    // 78 and 82: the markers lie 18 pixels apart, no mean.
    band(52, 48);
    ASSERT_TRUE(f.VelocityEditor->isVisible());
    EXPECT_FALSE(f.Sh_VelocityOrgMean->isVisible());
    // Spreading them over 100..120 keeps their order.
    f.VelocityRangeSlider->setMaxValue(120);
    f.VelocityRangeSlider->setMinValue(100);
    std::vector<int> velocities;
    for (PtrMidiEvent e = w.doc.song().MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
        if ((e->Command & 0xF0) == 0x90 && e->Selected) velocities.push_back(e->Value[1]);
    EXPECT_EQ(velocities, (std::vector<int>{100, 120}));
    EXPECT_EQ(f.L_VelocityNewMin->text(), QStringLiteral("100"));
    // The wheel over the slider shifts the whole range by one: up for a turn
    // towards the user, down for one away; not past 127 or below 1.
    auto selectedVelocities = [&] {
        std::vector<int> v;
        for (PtrMidiEvent e = w.doc.song().MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
            if ((e->Command & 0xF0) == 0x90 && e->Selected) v.push_back(e->Value[1]);
        return v;
    };
    auto wheel = [&](int delta) {
        const QPointF at(40, 10);
        QWheelEvent e(at, f.VelocityRangeSlider->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.VelocityRangeSlider, &e);
    };
    struct Turn {
        int delta, lo, hi;
    };
    for (const Turn& t : {Turn{-120, 101, 121}, Turn{120, 100, 120}, Turn{120, 99, 119}}) {
        wheel(t.delta);
        EXPECT_EQ(int(f.VelocityRangeSlider->MinValue()), t.lo);
        EXPECT_EQ(int(f.VelocityRangeSlider->MaxValue()), t.hi);
        EXPECT_EQ(selectedVelocities(), (std::vector<int>{t.lo, t.hi}));
        EXPECT_EQ(f.L_VelocityNewMax->text(), QString::number(t.hi));
    }
    f.VelocityRangeSlider->setMaxValue(127);
    wheel(-120);
    EXPECT_EQ(selectedVelocities(), (std::vector<int>{99, 127}));
    f.VelocityRangeSlider->setMinValue(1);
    wheel(120);
    EXPECT_EQ(selectedVelocities(), (std::vector<int>{1, 127}));
    f.VelocityRangeSlider->setMinValue(100);
    f.VelocityRangeSlider->setMaxValue(120);
    // One note clicked: the single-note slider and its value, also inside the narrowest window.
    const QPoint at(f.View.SongPosToPix(900, 480), f.View.RowEdge(48) - 2);
    QTest::mouseMove(f.PanelNotes, at);
    QTest::mousePress(f.PanelNotes, Qt::LeftButton, {}, at);
    QTest::mouseRelease(f.PanelNotes, Qt::LeftButton, {}, at);
    ASSERT_TRUE(f.VelocityTrackBar->isVisible());
    keyEditorTopBarFits(f);
    w.shot(QStringLiteral("key_editor_velocity_single"));
}

// Notes selected all over the track by another window: they become the
// extended selection and the range editor shows them (markers 25 and 15 on),
// unless the velocity lane shows their velocities.
TEST(KeyEditorWindow, SelectionMadeElsewhereIsCounted)
{
    Window w;
    TKeyEditorForm& f = *w.form;
    // The melody's first and last notes: velocities 40 and 102.
    std::vector<PtrMidiEvent> melody;
    for (PtrMidiEvent e = w.doc.song().MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
        if ((e->Command & 0xF0) == 0x90 && e->Position >= 3 * 1920) melody.push_back(e);
    ASSERT_EQ(melody.size(), 32u);
    for (PtrMidiEvent e : {melody.front(), melody.back()}) e->Selected = e->NoteOffEvent->Selected = true;
    f.CheckForSelection();
    EXPECT_TRUE(f.Session.ExtendedSelection);
    EXPECT_EQ(f.Session.Stats.CurrCnt, 2);
    EXPECT_FALSE(f.VelocityEditor->isVisible());  // the velocity lane is open
    f.ChooseLane(1, 1);
    f.CheckForSelection();
    ASSERT_TRUE(f.VelocityEditor->isVisible());
    EXPECT_EQ(f.Sh_VelocityOrgMax->x(), 2 * 102 + 25);
    EXPECT_EQ(f.Sh_VelocityOrgMin->x(), 2 * 40 + 15);
    EXPECT_EQ(f.Sh_VelocityOrgMean->x(), 2 * 71 + 15);
    // Nothing selected any more: not extended, nothing shown.
    for (PtrMidiEvent e : {melody.front(), melody.back()}) e->Selected = e->NoteOffEvent->Selected = false;
    f.CheckForSelection();
    EXPECT_FALSE(f.Session.ExtendedSelection);
    EXPECT_FALSE(f.VelocityEditor->isVisible());
}

// Ctrl+click on a key of the keyboard: every note of that pitch in the track
// is selected and the range editor shows their velocities; a plain click
// only plays the key.
TEST(KeyEditorWindow, CtrlClickOnAKeySelectsItsPitch)
{
    Window w;
    TKeyEditorForm& f = *w.form;
    f.ChooseLane(1, 1);
    f.resize(960, 700);
    QApplication::processEvents();
    f.VertScrollBar->setValue(3);
    f.PanelNotes->repaint();
    const QPoint key60(f.PanelKeys->width() - 3, f.View.RowEdge(60) - 2);
    QTest::mousePress(f.PanelKeys, Qt::LeftButton, {}, key60);
    QTest::mouseRelease(f.PanelKeys, Qt::LeftButton, {}, key60);
    ASSERT_FALSE(w.sent.empty());
    EXPECT_EQ(w.sent[0].note, 60);
    EXPECT_FALSE(f.Session.ExtendedSelection);
    // Key 60 sounds twice in the melody, with velocities 40 and 78.
    QTest::mousePress(f.PanelKeys, Qt::LeftButton, Qt::ControlModifier, key60);
    QTest::mouseRelease(f.PanelKeys, Qt::LeftButton, Qt::ControlModifier, key60);
    EXPECT_TRUE(f.Session.ExtendedSelection);
    EXPECT_EQ(f.Session.Stats.CurrCnt, 2);
    ASSERT_TRUE(f.VelocityEditor->isVisible());
    EXPECT_EQ(int(f.VelocityRangeSlider->MinValue()), 40);
    EXPECT_EQ(int(f.VelocityRangeSlider->MaxValue()), 78);
    EXPECT_EQ(f.Sh_VelocityOrgMax->x(), 2 * 78 + 22);
}

// What changed while the window was closed or not yet painted shows: a
// longer song on reopening, and the time line's bars right after a resize,
// before the note panel has painted.
TEST(KeyEditorWindow, ReopeningAndResizingShowTheSongAsItIsNow)
{
    Window w;
    TKeyEditorForm& f = *w.form;
    EXPECT_EQ(f.HorizScrollBar->maximum(), 39);
    f.hide();
    w.doc.song().MaxSongPositionMeasure = 50;
    f.OpenOnTrack(1);
    EXPECT_EQ(f.HorizScrollBar->maximum(), 49);

    QApplication::processEvents();  // shown again and painted
    f.PanelNotes->repaint();
    const int narrow = f.PanelNotes->width();
    f.resize(1900, 480);
    ASSERT_GT(f.PanelNotes->width(), narrow + 400);
    f.TimeLine->repaint();
    ASSERT_FALSE(f.View.fBarMap.empty());
    EXPECT_GT(f.View.fBarMap.back().PixX, narrow);
}

// A list of the top bar keeps the focus after a choice, and a scroll bar may
// get a key: the keys still run the window's commands, and the list or the
// scroll bar never acts on them itself. The lists still work with the mouse.
TEST(KeyEditorWindow, ListsAndScrollBarsPassTheirKeysToTheWindow)
{
    for (int list = 0; list < 3; ++list) {
        SCOPED_TRACE(list);
        Window w;
        TKeyEditorForm& f = *w.form;
        QComboBox* cb = list == 0 ? f.CB_TrackList : list == 1 ? f.CB_Raster : f.CB_NoteLength;
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        cb->setFocus();
        ASSERT_TRUE(cb->hasFocus());
        const int index = cb->currentIndex();
        const std::vector<std::string> base = savedNotesOf(w.doc, 1);
        QTest::keyClick(cb, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(cb, Qt::Key_Q, Qt::ControlModifier);
        const std::vector<std::string> quantized = savedNotesOf(w.doc, 1);
        EXPECT_NE(quantized, base);  // the melody's sixteenths moved
        w.sent.clear();
        QTest::keyPress(cb, Qt::Key_Down);
        const std::vector<std::string> down = savedNotesOf(w.doc, 1);
        ASSERT_EQ(down.size(), quantized.size());
        EXPECT_EQ(down[0], "47@0-1900");  // 48 went down a key
        ASSERT_FALSE(w.sent.empty());
        EXPECT_EQ(w.sent.back().status, 0x90);
        QTest::keyRelease(cb, Qt::Key_Down);
        EXPECT_EQ(w.sent.back().status, 0x80);  // the transpose preview ends with the key
        QTest::keyClick(cb, Qt::Key_Up);
        EXPECT_EQ(savedNotesOf(w.doc, 1), quantized);
        // Ctrl+Z takes back the last change, not the list's search.
        QTest::keyClick(cb, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(savedNotesOf(w.doc, 1), down);
        // Letters neither search the list nor run the character commands.
        QTest::keyClicks(cb, QStringLiteral("tq "));
        EXPECT_EQ(cb->currentIndex(), index);
        EXPECT_EQ(f.Track, 1);
        EXPECT_EQ(w.asked, 0);  // no track switch offered to drop the changes
        EXPECT_EQ(f.View.fRasterIndex, 1);
        EXPECT_EQ(f.View.NoteLengthIndex, 3);
    }

    // The horizontal scroll bar: Right moves the selected notes one raster
    // step (a quarter) later instead of scrolling.
    Window w;
    TKeyEditorForm& f = *w.form;
    QTest::keyClick(&f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.HorizScrollBar, Qt::Key_Right);
    EXPECT_EQ(f.HorizScrollBar->value(), 0);
    EXPECT_EQ(savedNotesOf(w.doc, 1)[0], "48@480-2380");
    QTest::keyClick(f.VertScrollBar, Qt::Key_Up);
    EXPECT_EQ(savedNotesOf(w.doc, 1)[0], "49@480-2380");

    // The raster chosen with the mouse from the dropped-down list.
    f.CB_Raster->showPopup();
    QAbstractItemView* v = f.CB_Raster->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v->window()));
    const QPoint at = v->visualRect(v->model()->index(5, 0)).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.View.fRasterIndex == 5; }, 2000));
    EXPECT_EQ(f.CB_Raster->currentText(), QStringLiteral("Q 1/64"));
}

// Shift and Ctrl+Shift with the digits 1 to 4 as a real keyboard sends them:
// the layout names the shifted symbol, the scan code the key's place.
TEST(KeyEditorWindow, ShiftedDigitsAsTheLayoutsSendThem)
{
    Window w;
    TKeyEditorForm& f = *w.form;
    auto press = [&](int key, Qt::KeyboardModifiers m, quint32 scanCode, quint32 virtualKey, const QString& text) {
        QKeyEvent e(QEvent::KeyPress, key, m, scanCode, virtualKey, 0, text);
        QApplication::sendEvent(&f, &e);
    };
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier, both = Qt::ShiftModifier | Qt::ControlModifier;
    // A US layout: Ctrl+Shift+2 comes as "@".
    press(Qt::Key_At, both, kNativeKeyCodes == NativeKeyCodes::Xkb ? 11 : 0,
          kNativeKeyCodes == NativeKeyCodes::Xkb ? 0x40 : 0, {});
    EXPECT_EQ(f.CB_Raster->currentText(), QStringLiteral("Q 1/8"));
    EXPECT_EQ(f.CB_NoteLength->currentText(), QStringLiteral("Q 1/8"));
    // A German one: Shift+3 comes as "§", Shift+4 as "$".
    press(Qt::Key_section, shift, kNativeKeyCodes == NativeKeyCodes::Xkb ? 12 : 0,
          kNativeKeyCodes == NativeKeyCodes::Xkb ? 0xA7 : 0, QStringLiteral("§"));
    EXPECT_EQ(f.CB_NoteLength->currentText(), QStringLiteral("Q 1/16"));
    EXPECT_EQ(f.CB_Raster->currentText(), QStringLiteral("Q 1/8"));
    press(Qt::Key_Dollar, shift, 0, 0, QStringLiteral("$"));
    EXPECT_EQ(f.CB_NoteLength->currentText(), QStringLiteral("Q 1/32"));
    if (kNativeKeyCodes == NativeKeyCodes::Xkb) {
        // Shift+' on a US keyboard also gives '"', but not from the digit row.
        press(Qt::Key_QuoteDbl, shift, 48, 0x22, QStringLiteral("\""));
        EXPECT_EQ(f.CB_NoteLength->currentText(), QStringLiteral("Q 1/32"));
    }
}

// Undo and redo while the song plays stop it first; it stays stopped. The
// edits themselves let it play on.
TEST(KeyEditorWindow, UndoWhilePlayingStopsThePlayer)
{
    Window w;
    TKeyEditorForm& f = *w.form;
    const std::vector<std::string> base = savedNotesOf(w.doc, 1);
    w.playing = true;
    QTest::keyClick(&f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&f, Qt::Key_Q, Qt::ControlModifier);
    const std::vector<std::string> quantized = savedNotesOf(w.doc, 1);
    ASSERT_NE(quantized, base);
    EXPECT_EQ(w.stops, 0);
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.stops, 1);
    EXPECT_FALSE(w.playing);
    EXPECT_EQ(savedNotesOf(w.doc, 1), base);
    // The redo from the menu, while playing again.
    w.playing = true;
    f.PM_Undo->trigger();
    EXPECT_EQ(w.stops, 2);
    EXPECT_EQ(savedNotesOf(w.doc, 1), quantized);
    // Stopped, an undo stops nothing.
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.stops, 2);
    EXPECT_EQ(savedNotesOf(w.doc, 1), base);
}

// While recording, the take over the notes is built anew only when the
// play position has moved since the last look.
TEST(KeyEditorWindow, RecordingOverlayFollowsOnlyAMovedPosition)
{
    Window w;
    TKeyEditorForm& f = *w.form;
    f.show();
    w.take = {{0, -1, 60, 100}};
    w.playing = true;
    const auto look = [&] { QMetaObject::invokeMethod(f.PositionTimer, "timeout"); };
    w.playMs = 1000;
    look();
    const int asked = w.takeAsked;
    EXPECT_GE(asked, 1);
    look();
    EXPECT_EQ(w.takeAsked, asked);
    w.playMs = 1500;
    look();
    EXPECT_EQ(w.takeAsked, asked + 1);
}

// The note panel's menu shows each command's key next to its caption.
TEST(KeyEditorWindow, PopupMenuShowsTheCommandKeys)
{
    Window w;
    TKeyEditorForm& f = *w.form;
    QMap<QString, QString> shown;
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->menu()) walk(a->menu());
            else if (!a->isSeparator()) shown[a->text()] = a->shortcut().toString(QKeySequence::PortableText);
        }
    };
    walk(f.MyPopupMenu);
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Select all notes", "Ctrl+A"}, {"Select same notes", "Ctrl+E"}, {"Select higher notes", "Ctrl+U"},
        {"Select lower notes", "Ctrl+D"}, {"Select highest notes", ""}, {"Select lowest notes", ""},
        {"Invert selection", "Ctrl+I"}, {"Edit notes", ""}, {"Insert notes", ""}, {"Delete notes", ""},
        {"Set fixed length", "Ctrl+F"}, {"Quantize length", "Ctrl+L"}, {"Quantize position", "Ctrl+Q"},
        {"Cut", "Ctrl+X"}, {"Copy", "Ctrl+C"}, {"Paste", "Ctrl+V"}, {"Remove", "Del"}, {"Undo", "Ctrl+Z"},
    };
    for (const auto& [item, key] : cases) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(shown.contains(QString::fromUtf8(item)));
        EXPECT_EQ(shown[QString::fromUtf8(item)], QString::fromUtf8(key));
    }
}

// The lane menu: its items and separators, the button's caption for each
// lane and a check mark on the chosen one. The velocity lane takes over
// from the range editor and the single-note slider.
TEST(KeyEditorWindow, LaneMenuCaptionsAndTheVelocityLane)
{
    for (bool german : {false, true}) {
        SCOPED_TRACE(german);
        Window w(german);
        TKeyEditorForm& f = *w.form;
        auto* menu = f.findChild<QMenu*>(QStringLiteral("VeloPopupMenu"));
        ASSERT_TRUE(menu);
        QStringList items;
        for (QAction* a : menu->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        const QString velocity = german ? QStringLiteral("Noten-Anschlagstärke") : QStringLiteral("Note velocity");
        EXPECT_EQ(items, (QStringList{velocity, "-", "Controller 1 - Modulation", "Controller 6 - Value",
                                      "Controller 7 - Volume", "Controller 10 - Panorama", "Controller 11 - Expression",
                                      "-", "Pitch Bend"}));
        const QStringList captions{"Velo", {}, "Ctrl 1", "Ctrl 6", "Ctrl 7", "Ctrl 10", "Ctrl 11", {}, "Pitch"};
        for (int i = int(items.size()) - 1; i >= 0; --i) {
            QAction* a = menu->actions()[i];
            if (a->isSeparator()) continue;
            a->trigger();
            EXPECT_EQ(f.Btn_CtrlSelect->text(), captions[i]);
            for (QAction* b : menu->actions()) EXPECT_EQ(b->isChecked(), b == a) << b->text().toStdString();
            // The caption fits its button.
            EXPECT_LE(f.Btn_CtrlSelect->fontMetrics().horizontalAdvance(captions[i]) + 6, f.Btn_CtrlSelect->width());
            if (captions[i] == QStringLiteral("Ctrl 11")) w.shot(german ? QStringLiteral("key_editor_lane_de") : QStringLiteral("key_editor_lane"));
        }
        EXPECT_EQ(f.View.fControllerIndex, 0);
    }

    Window w;
    TKeyEditorForm& f = *w.form;
    auto* menu = f.findChild<QMenu*>(QStringLiteral("VeloPopupMenu"));
    f.ChooseLane(1, 1);
    f.resize(960, 700);
    QApplication::processEvents();
    f.VertScrollBar->setValue(3);
    f.PanelNotes->repaint();
    // One note clicked (key 48, velocity 78): its slider shows.
    const QPoint at(f.View.SongPosToPix(900, 480), f.View.RowEdge(48) - 2);
    QTest::mouseMove(f.PanelNotes, at);
    QTest::mousePress(f.PanelNotes, Qt::LeftButton, {}, at);
    QTest::mouseRelease(f.PanelNotes, Qt::LeftButton, {}, at);
    ASSERT_TRUE(f.VelocityTrackBar->isVisible());
    PtrMidiEvent note = w.doc.song().MidiTrack[1].TrkFirstEvent;
    while (note && !((note->Command & 0xF0) == 0x90 && note->Value[0] == 48)) note = note->NextEvent;
    ASSERT_TRUE(note);
    const int velocity = note->Value[1];
    menu->actions()[0]->trigger();
    EXPECT_EQ(f.View.fControllerIndex, 0);
    EXPECT_FALSE(f.VelocityTrackBar->isVisible());
    EXPECT_FALSE(f.L_VelocityValue->isVisible());
    f.VelocityTrackBar->setValue(5);  // no longer tied to the note
    EXPECT_EQ(note->Value[1], velocity);

    // Several notes selected elsewhere: the range editor shows, then goes with the velocity lane.
    menu->actions()[2]->trigger();
    for (PtrMidiEvent e = w.doc.song().MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
        if ((e->Command & 0xF0) == 0x90 && e->Position < 1920) e->Selected = e->NoteOffEvent->Selected = true;
    f.CheckForSelection();
    ASSERT_TRUE(f.VelocityEditor->isVisible());
    menu->actions()[0]->trigger();
    EXPECT_FALSE(f.VelocityEditor->isVisible());
    EXPECT_EQ(f.Session.Stats.CurrCnt, 0);

    // With the lane switched off the range editor shows; the lane switched
    // on again on the velocities takes its place, on a controller it stays.
    for (const int lane : {0, 2}) {
        SCOPED_TRACE(lane);
        menu->actions()[lane]->trigger();
        f.Btn_Ctrls->click();
        ASSERT_EQ(f.View.fControllerHeight, 0);
        f.CheckForSelection();
        ASSERT_TRUE(f.VelocityEditor->isVisible());
        f.Btn_Ctrls->click();
        ASSERT_EQ(f.View.fControllerHeight, 128);
        EXPECT_EQ(f.VelocityEditor->isVisible(), lane != 0);
        EXPECT_EQ(f.Session.Stats.CurrCnt > 0, lane != 0);
    }
    keyEditorTopBarFits(f);
}

// The octave bar is turned: its upper arrow goes to higher notes, the thumb
// at the top stands for the highest octave. The editor opens at the base
// octave its height gives, also on a bass track whose notes lie below it;
// the bar brings them in view, and "Pos" follows a dragged note while it moves.
TEST(KeyEditorWindow, BassTrackOpensAtTheBaseOctaveAndTheOctaveBarIsTurned)
{
    Window w;
    Song& s = w.doc.song();
    // Track 2 becomes a bass line on channel 2, E0 to E1, one note a bar.
    s.MidiTrack[2].TrkMidiIndex = 1;
    s.MidiTrack[2].TrkName = QStringLiteral("Bass");
    s.MidiData[1].MidiChannel = 1;
    s.MidiData[1].Active = true;
    for (int bar = 0; bar < 8; ++bar) {
        const int key = 28 + (bar * 5) % 13;
        addChannel(s, 2, 0x91, key, 90, bar * 1920);
        addChannel(s, 2, 0x81, key, 0, bar * 1920 + 1800);
    }
    SetTimePositions(s);
    SetNoteOnOffPointers(s.MidiTrack[2].TrkFirstEvent);
    TKeyEditorForm& f = *w.form;
    f.close();
    f.resize(1084, 700);
    f.OpenOnTrack(2);
    QApplication::processEvents();
    f.PanelNotes->repaint();
    EXPECT_EQ(f.CB_TrackList->currentText(), QStringLiteral("Bass"));
    QScrollBar* bar = f.VertScrollBar;
    const OctaveRange range = OctaveRangeFor(f.View.OctaveTenths());
    EXPECT_EQ(bar->maximum(), range.max);
    EXPECT_EQ(bar->value(), range.value);
    w.shot(QStringLiteral("key_editor_bass_track_opened"));
    // Down to octave 2 with the lower arrow: every bass note's row lies in the note area.
    ASSERT_GE(range.value, 2);
    for (int i = 0; i < range.value - 2; ++i)
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
    ASSERT_EQ(bar->value(), 2);
    QApplication::processEvents();
    f.PanelNotes->repaint();
    for (const int key : {28, 33, 38, 40}) {
        const TNoteMapRec* r = noteOfKey(f.View, key);
        ASSERT_NE(r, nullptr) << key;
        EXPECT_GT(r->Y, 0) << key;
        EXPECT_LE(r->Y, f.View.NoteAreaHeight()) << key;
    }
    w.shot(QStringLiteral("key_editor_bass_track"));

    // Arrows by mouse: the upper one to higher notes, the lower one back.
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->height(), 100);
    bar->grab().save(QCoreApplication::applicationDirPath() + "/artifacts/key_editor_octave_bar.png");
    const int before = bar->value();
    ASSERT_LT(before, bar->maximum());
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 3));
    EXPECT_EQ(bar->value(), before + 1);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
    EXPECT_EQ(bar->value(), before);
    // The thumb stands high for high octaves: a click above it pages up.
    bar->setValue(bar->maximum());
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 30));
    EXPECT_LT(bar->value(), bar->maximum());
    bar->setValue(before);
    f.PanelNotes->repaint();

    // A dragged note: "Pos" keeps the start it showed at the press while the note moves.
    const TNoteMapRec* n = noteOfKey(f.View, 28);
    ASSERT_NE(n, nullptr);
    const QPoint grab(n->X1 + 10, n->Y - 2);
    QTest::mouseMove(f.PanelNotes, grab);
    QTest::mousePress(f.PanelNotes, Qt::LeftButton, {}, grab);
    const QString start = f.stPosition->text();
    EXPECT_EQ(start, QStringLiteral("Pos 001.01.000"));
    dragTo(f.PanelNotes, grab + QPoint(4 * f.View.QNWidth, 0));  // one bar later in 4/4
    EXPECT_EQ(f.stPosition->text(), start);
    QTest::mouseRelease(f.PanelNotes, Qt::LeftButton, {}, grab + QPoint(4 * f.View.QNWidth, 0));
}

// The window is made once at its designed size and then takes its stored
// size; a height that changes the octaves the note area holds sets the
// octave bar to that height's base octave, so the editor opens there
// whatever height it had before.
TEST(KeyEditorWindow, StoredHeightOpensAtItsBaseOctave)
{
    for (const int height : {511, 700, 1000, 760}) {
        SCOPED_TRACE(height);
        Window w;
        TKeyEditorForm& f = *w.form;
        f.close();
        f.resize(1084, height);
        f.OpenOnTrack(1);
        QApplication::processEvents();
        const OctaveRange range = OctaveRangeFor(f.View.OctaveTenths());
        EXPECT_EQ(f.VertScrollBar->maximum(), range.max);
        EXPECT_EQ(f.VertScrollBar->value(), range.value) << f.View.OctaveTenths() << " tenths";
        EXPECT_EQ(f.View.VertScrollValue, range.value);
    }
}

// The octave bar's handle stands for the octaves the note area shows: the
// bar's page is that many octaves of its 0-to-max range, at every height
// and white-key height.
TEST(KeyEditorWindow, OctaveBarHandleCoversTheShownOctaves)
{
    Window w;
    TKeyEditorForm& f = *w.form;
    QScrollBar* bar = f.VertScrollBar;
    struct Case {
        int height, zoomClicks;  // zoom: + clicks (positive) or - clicks (negative)
    } cases[] = {{511, 0}, {700, 0}, {1000, 0}, {700, -3}, {1000, 3}, {511, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " high, zoom " << c.zoomClicks);
        f.resize(1084, c.height);
        for (int i = 0; i < std::abs(c.zoomClicks); ++i)
            QTest::mouseClick(c.zoomClicks > 0 ? static_cast<QWidget*>(f.ZoomVPlus) : static_cast<QWidget*>(f.ZoomVMinus),
                              Qt::LeftButton);
        QApplication::processEvents();
        const int tenths = f.View.OctaveTenths();
        const int shown = std::max(tenths / 10, 1);
        EXPECT_EQ(bar->maximum(), OctaveRangeFor(tenths).max);
        EXPECT_EQ(bar->pageStep(), shown);
        // The handle's share of the groove is the page's share of range plus page.
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.orientation = Qt::Vertical;
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.pageStep = bar->pageStep();
        opt.singleStep = bar->singleStep();
        opt.sliderPosition = opt.sliderValue = bar->value();
        const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, bar);
        const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
        const double expected = double(shown) / double(bar->maximum() + shown);
        EXPECT_NEAR(double(handle.height()) / double(groove.height()), expected, 0.05)
            << handle.height() << " of " << groove.height() << ", " << tenths << " tenths";
        if (c.height == 700 && c.zoomClicks == 0) w.shot(QStringLiteral("key_editor_octave_bar_page"));
        // Back to the designed key height.
        for (int i = 0; i < std::abs(c.zoomClicks); ++i)
            QTest::mouseClick(c.zoomClicks > 0 ? static_cast<QWidget*>(f.ZoomVMinus) : static_cast<QWidget*>(f.ZoomVPlus),
                              Qt::LeftButton);
    }
    // A click in the groove above the handle pages one screen of octaves up.
    f.resize(1084, 1000);
    QApplication::processEvents();
    bar->setValue(0);
    const int page = bar->pageStep();
    ASSERT_LT(page, bar->maximum());
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 25));
    EXPECT_EQ(bar->value(), page);
    bar->grab().save(QCoreApplication::applicationDirPath() + "/artifacts/key_editor_octave_bar_handle.png");
}

// Choosing another track in the track list leaves the shown octaves as they
// were: the vertical scroll moves only by the user's hand.
TEST(KeyEditorWindow, TrackChosenInTheListKeepsTheShownOctaves)
{
    Window w;
    Song& s = w.doc.song();
    s.MidiTrack[2].TrkMidiIndex = 1;
    s.MidiTrack[2].TrkName = QStringLiteral("Bass");
    s.MidiData[1].MidiChannel = 1;
    s.MidiData[1].Active = true;
    for (int bar = 0; bar < 8; ++bar) {
        const int key = 28 + (bar * 5) % 13;
        addChannel(s, 2, 0x91, key, 90, bar * 1920);
        addChannel(s, 2, 0x81, key, 0, bar * 1920 + 1800);
    }
    SetTimePositions(s);
    SetNoteOnOffPointers(s.MidiTrack[2].TrkFirstEvent);
    TKeyEditorForm& f = *w.form;
    f.close();
    f.resize(1084, 700);
    f.OpenOnTrack(1);
    QApplication::processEvents();
    f.PanelNotes->repaint();
    ASSERT_EQ(f.CB_TrackList->currentIndex(), 0);
    const int octave = f.VertScrollBar->value();
    const TNoteMapRec* before = noteOfKey(f.View, 28);
    ASSERT_TRUE(!before || before->Y > f.View.NoteAreaHeight()) << "the first track lies higher";

    // The bass track chosen in the list.
    windowtest::choose(f.CB_TrackList, QStringLiteral("Bass"));
    QApplication::processEvents();
    f.PanelNotes->repaint();
    ASSERT_EQ(f.CB_TrackList->currentText(), QStringLiteral("Bass"));
    EXPECT_EQ(f.VertScrollBar->value(), octave);
    EXPECT_EQ(f.View.VertScrollValue, octave);
}

// M and S belong to the editor: choosing another track in its list releases
// the strip left behind and switches the newly shown strip the same way; a
// track change with neither on switches nothing.
TEST(KeyEditorWindow, MuteAndSoloGoWithTheTrackChosenInTheList)
{
    struct Case {
        const char* name;
        bool Mute, Solo;  // the button pressed before the change
    };
    const Case cases[] = {{"mute", true, false}, {"solo", false, true}, {"neither", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SongDocument doc;
        Song& s = doc.song();
        buildSong(s);
        s.MidiTrack[2].TrkMidiIndex = 1;
        s.MidiTrack[2].TrkName = QStringLiteral("Bass");
        s.MidiData[1].MidiChannel = 1;
        s.MidiData[1].Active = true;
        QStringList calls;
        KeyEditorServices svc;
        // The mixer's switches, as far as these strips go.
        svc.Mute = [&](int strip) {
            calls << QStringLiteral("M%1").arg(strip);
            s.MidiData[size_t(strip)].Mute = !s.MidiData[size_t(strip)].Mute;
        };
        svc.Solo = [&](int strip) {
            calls << QStringLiteral("S%1").arg(strip);
            s.MidiData[size_t(strip)].Solo = !s.MidiData[size_t(strip)].Solo;
        };
        TKeyEditorForm form(doc, svc);
        form.resize(1084, 480);
        form.OpenOnTrack(1);
        QApplication::processEvents();
        if (c.Mute) form.Btn_Mute->click();
        if (c.Solo) form.Btn_Solo->click();
        const QStringList before = calls;

        windowtest::choose(form.CB_TrackList, QStringLiteral("Bass"));
        QApplication::processEvents();
        ASSERT_EQ(form.Track, 2);
        EXPECT_EQ(calls.mid(before.size()),
                  c.Mute ? QStringList({"M0", "M1"}) : c.Solo ? QStringList({"S0", "S1"}) : QStringList());
        EXPECT_EQ(s.MidiData[0].Mute || s.MidiData[0].Solo, false);
        EXPECT_EQ(s.MidiData[1].Mute, c.Mute);
        EXPECT_EQ(s.MidiData[1].Solo, c.Solo);
        EXPECT_EQ(form.Btn_Mute->styleSheet().contains(QStringLiteral("#FF0000")), c.Mute);
        EXPECT_EQ(form.Btn_Solo->styleSheet().contains(QStringLiteral("#FF0000")), c.Solo);

        // And back to the first track.
        windowtest::choose(form.CB_TrackList, QStringLiteral("Piano"));
        QApplication::processEvents();
        EXPECT_EQ(s.MidiData[0].Mute, c.Mute);
        EXPECT_EQ(s.MidiData[0].Solo, c.Solo);
        EXPECT_FALSE(s.MidiData[1].Mute || s.MidiData[1].Solo);
    }
}

// A strip whose MIDI channel was exchanged with another strip's (channel 1
// now plays as 5): its events keep the strip's own channel in the song, so
// the editor still shows them, names channel 5, and a note it writes or
// plays belongs to the strip.
TEST(KeyEditorWindow, StripOnAnExchangedChannelKeepsItsNotes)
{
    Window w;
    Song& s = w.doc.song();
    s.MidiData[0].MidiChannel = 4;
    s.MidiData[4].MidiChannel = 0;
    TKeyEditorForm& f = *w.form;
    f.close();
    f.OpenOnTrack(1);
    QApplication::processEvents();
    f.PanelNotes->repaint();
    EXPECT_EQ(f.L_MidiChannel->text(), QStringLiteral("Ch: 5"));
    EXPECT_GE(f.View.fNoteMap.size(), 10u);

    const PtrMidiEvent made = f.Session.NoteInserted(19200, 72, false, 3);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Command, 0x90);
    ASSERT_TRUE(made->NoteOffEvent);
    EXPECT_EQ(made->NoteOffEvent->Command, 0x80);

    // The preview names the strip; the live output sends it on the strip's channel.
    w.sent.clear();
    const int y = f.PanelKeys->height() - 5;
    QTest::mousePress(f.PanelKeys, Qt::LeftButton, {}, QPoint(45, y));
    QTest::mouseRelease(f.PanelKeys, Qt::LeftButton, {}, QPoint(45, y));
    ASSERT_EQ(w.sent.size(), 2u);
    EXPECT_EQ(w.sent[0].status, 0x90);
    EXPECT_EQ(w.sent[1].status, 0x80);

    // Exchanged back while the editor is open: the label follows at once.
    s.MidiData[0].MidiChannel = 0;
    s.MidiData[4].MidiChannel = 4;
    emit w.doc.notifier().channelStateChanged(0);
    EXPECT_EQ(f.L_MidiChannel->text(), QStringLiteral("Ch: 1"));
    EXPECT_GE(f.View.fNoteMap.size(), 10u);
}

// Leaving a track, by choosing another one in the list or with Esc, counts
// its drum notes again, unless its changes were discarded: the track put back
// as it was opened has the drum notes already counted.
TEST(KeyEditorWindow, DrumNotesCountedAgainUnlessTheChangesWereDiscarded)
{
    struct Case {
        const char* name;
        bool change;  // a note moved before leaving
        bool discard; // the answer to "Discard all the changes made?"
        bool esc;     // left with Esc, else by choosing the other track
        int counted;  // recounts of the strip left behind
    };
    const Case cases[] = {
        {"changed, kept, other track", true, false, false, 1},
        {"changed, discarded, other track", true, true, false, 0},
        {"unchanged, other track", false, true, false, 1},
        {"changed, kept, Esc", true, false, true, 1},
        {"changed, discarded, Esc", true, true, true, 0},
        {"unchanged, Esc", false, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SongDocument doc;
        Song& s = doc.song();
        buildSong(s);
        s.MidiTrack[2].TrkMidiIndex = 1;
        s.MidiTrack[2].TrkName = QStringLiteral("Bass");
        s.MidiData[1].MidiChannel = 1;
        s.MidiData[1].Active = true;
        KeyEditorServices svc;
        int asked = 0;
        svc.Confirm = [&](const QString&) {
            ++asked;
            return c.discard;
        };
        TKeyEditorForm form(doc, svc);
        form.resize(1084, 480);
        form.OpenOnTrack(1);
        QApplication::processEvents();
        if (c.change) {
            for (int key : {int(Qt::Key_A), int(Qt::Key_Up)}) {
                QKeyEvent e(QEvent::KeyPress, key, key == Qt::Key_A ? Qt::ControlModifier : Qt::NoModifier);
                QApplication::sendEvent(&form, &e);
            }
            ASSERT_TRUE(form.Session.CanDiscard());
        }
        int counted = 0;
        QObject::connect(&doc.notifier(), &SongNotifier::channelStateChanged, &form, [&](int strip) {
            if (strip == 0) ++counted;
        });
        if (c.esc) {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&form, &e);
            ASSERT_FALSE(form.isVisible());
        } else {
            windowtest::choose(form.CB_TrackList, QStringLiteral("Bass"));
            ASSERT_EQ(form.Track, 2);
        }
        QApplication::processEvents();
        EXPECT_EQ(asked, c.change ? 1 : 0);
        EXPECT_EQ(counted, c.counted);
    }
}

// A left press on empty space chooses the track-wide selection mode exactly
// when Shift is held, in every edit mode; a delete-mode press on a note
// leaves that mode.
TEST(KeyEditorWindow, APressOnEmptySpaceChoosesTheSelectionModeInEveryEditMode)
{
    struct Case {
        int mode;
        bool onNote, shift, before, after;
    };
    for (const Case& c : {Case{0, false, true, false, true}, Case{0, false, false, true, false},
                          Case{1, false, true, false, true}, Case{1, false, false, true, false},
                          Case{2, false, true, false, true}, Case{2, false, false, true, false},
                          Case{2, true, true, true, false}}) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.onNote ? " on a note" : " on empty space") + (c.shift ? " with Shift" : ""));
        Window w;
        TKeyEditorForm& f = *w.form;
        f.VertScrollBar->setValue(3);
        f.SetEditMode(c.mode);
        f.PanelNotes->repaint();
        const TNoteMapRec* n = noteOfKey(f.View, 48);
        ASSERT_NE(n, nullptr);
        const QPoint at = c.onNote ? QPoint(n->X1 + 5, n->Y - 2) : QPoint(n->X1 + 5, f.View.RowEdge(50) - 2);
        ASSERT_EQ(NoteGesture::HitNote(f.View, at.x(), at.y()) >= 0, c.onNote);
        f.Session.ExtendedSelection = c.before;
        QTest::mouseMove(f.PanelNotes, at);
        QTest::mousePress(f.PanelNotes, Qt::LeftButton, c.shift ? Qt::ShiftModifier : Qt::NoModifier, at);
        EXPECT_EQ(f.Session.ExtendedSelection, c.after);
        QTest::mouseRelease(f.PanelNotes, Qt::LeftButton, c.shift ? Qt::ShiftModifier : Qt::NoModifier, at);
    }
}

// A click on a note shows the velocity of what is selected after it: one
// note its own slider, several the range editor, Shift or not; while the lane
// shows velocities neither.
TEST(KeyEditorWindow, ClickedNoteShowsTheVelocityOfTheSelection)
{
    struct Case {
        const char* name;
        bool laneShown;
        bool shift;
        bool otherSelected;  // another note selected before the click
        bool slider, range;
    };
    const Case cases[] = {
        {"click", false, false, false, true, false},
        {"click, another note was selected", false, false, true, true, false},
        {"Shift-click", false, true, false, true, false},
        {"Shift-click, another note selected", false, true, true, false, true},
        {"Shift-click, velocity lane shown", true, true, false, false, false},
        {"click, velocity lane shown", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        TKeyEditorForm& f = *w.form;
        f.show();
        if (!c.laneShown) f.Btn_Ctrls->click();
        QApplication::processEvents();
        ASSERT_EQ(f.View.fControllerHeight > 0, c.laneShown);
        f.VertScrollBar->setValue(3);
        f.PanelNotes->repaint();
        const TNoteMapRec* r = noteOfKey(f.View, 48);
        const TNoteMapRec* other = noteOfKey(f.View, 52);
        ASSERT_TRUE(r && other);
        PtrMidiEvent on = r->NoteOnEvent;
        if (c.otherSelected) f.Session.SelectNote(other->NoteOnEvent, false);
        const QPoint p(r->X1 + 30, r->Y - 2);
        QTest::mouseMove(f.PanelNotes, p);
        QTest::mouseClick(f.PanelNotes, Qt::LeftButton, c.shift ? Qt::ShiftModifier : Qt::NoModifier, p);
        EXPECT_TRUE(on->Selected);
        EXPECT_EQ(f.VelocityTrackBar->isVisible(), c.slider);
        EXPECT_EQ(f.VelocityEditor->isVisible(), c.range);
        if (c.slider) EXPECT_EQ(f.VelocityTrackBar->value(), on->Value[1]);
    }
}

// The lane menu opens beside its button, 10 pixels right of it and 12 above
// its top.
TEST(KeyEditorWindow, LaneMenuOpensBesideItsButton)
{
    Window w;
    TKeyEditorForm& f = *w.form;
    f.show();
    QApplication::processEvents();
    ASSERT_TRUE(f.Btn_CtrlSelect->isVisible());
    auto* menu = f.findChild<QMenu*>(QStringLiteral("VeloPopupMenu"));
    ASSERT_NE(menu, nullptr);
    f.Btn_CtrlSelect->click();
    QApplication::processEvents();
    ASSERT_TRUE(menu->isVisible());
    const QPoint button = f.Btn_CtrlSelect->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(menu->pos(), button + QPoint(f.Btn_CtrlSelect->width() + 10, -12));
    menu->hide();
}
