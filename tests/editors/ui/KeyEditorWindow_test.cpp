// The key editor as a user meets it: a song with chords and notes, the
// keyboard panel, the time line naming chords, zoom, and the refresh after an
// edit made elsewhere.
#include "core/MidiFileReader.h"
#include "core/MidiFileWriter.h"
#include "core/NotePairing.h"
#include "core/SongBuilder.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"
#include "core/Track.h"
#include "editors/keyedit/ChordTable.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/KeyEditorPanels.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace vlx;
using namespace songbuilder;

namespace {

struct Sent {
    uint8_t status;
    int note, velocity;
};

// Track 1 on channel 1: C major (bar 1), A minor (bar 2), G7 (bar 3), then a melody.
void buildSong(Song& s)
{
    initSong(s, 480, 40 * 1920, 3);
    addMeter(s, 0, 0, 4, 2);
    addTempo(s, 0, 0, 500000);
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

struct Window {
    SongDocument doc;
    std::vector<Sent> sent;
    std::vector<int32_t> moves;
    QStringList messages;
    std::unique_ptr<TKeyEditorForm> form;

    explicit Window(bool german = false)
    {
        buildSong(doc.song());
        KeyEditorServices s;
        s.German = german;
        s.IsPlaying = [] { return false; };
        s.PlayTimeMs = [] { return 0; };
        s.MoveTo = [this](int32_t ms) { moves.push_back(ms); };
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
