// The lyric memos on screen (offscreen): a karaoke song built in the test,
// the lines the memos show, the highlight following the position and the
// play time, the lyrics button and window, and the song transposition.
#include "playback/ui/LyricsForm.h"
#include "playback/ui/LyricsMemo.h"
#include "playback/ui/LyricsView.h"
#include "mixer/Transposition.h"

#include "app/AppContext.h"
#include "app/ui/MainForm.h"
#include "app/ui/PlaybackWiring.h"
#include "core/SongBuilder.h"
#include "core/TempoMap.h"
#include "support/Artifacts.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vlx;
using testutil::bytes;

namespace {

// Karaoke text events at 120 BPM: one event every quarter (500 ms).
const std::vector<QByteArray>& karaokeTexts()
{
    static const std::vector<QByteArray> t = {"@KMIDI KARAOKE FILE", "@TSong", "\\Hel", "lo ", "/world",
                                              "/Good ", "bye", "\\Last", " line"};
    return t;
}
const QStringList kKaraokeLines = {"Song", "Hello", "world", "Good bye", "Last line"};

void addTexts(Song& s, int type, const std::vector<QByteArray>& texts)
{
    int32_t tick = 0;
    for (const QByteArray& t : texts) {
        songbuilder::add(s, 1, NewMetaEvent(int8_t(type), t, tick));
        tick += 480;
    }
}

void finish(Song& s)
{
    ReloadTempoTimeSign(s);
    SetTimeZones(s);
    SetTimePositions(s);
    s.MidiFileLoaded = true;
}

QStringList shownLines(const TLyricsMemo* m, int n) { return m->toPlainText().split('\n').mid(0, n); }

struct Rig {
    QTemporaryDir dir;
    std::unique_ptr<AppContext> ctx;
    QWidget main;
    std::unique_ptr<TLyricsView> view;
    TLyricsForm* form = nullptr;
    QStringList messages;

    Rig()
    {
        ctx = std::make_unique<AppContext>(dir.path() + "/store.ini");
        main.resize(1024, 724);
        view = std::make_unique<TLyricsView>(LyricsContextOf(*ctx), &main, QRect(64, 75, 650, 190), &main, QRect(730, 215, 80, 27));
        view->ShowMessage = [this](const QString& m) { messages << m; };
        form = new TLyricsForm(LyricsContextOf(*ctx), &main);
        view->SetLyricsForm(form);
        main.show();
        ctx->SongLength = 10000;
    }
    ~Rig() { view.reset(); }

    void karaoke()
    {
        songbuilder::initSong(ctx->song, 480, 5000, 2);
        addTexts(ctx->song, 1, karaokeTexts());
        finish(ctx->song);
        view->ReadAndShowLyrics();
    }

    // Both memos show the same selection; returns it as text.
    QString selected() const
    {
        EXPECT_EQ(form->MyMemo->SelectedText(), view->LyricsMemo->SelectedText());
        EXPECT_EQ(form->MyMemo->TopLine(), view->LyricsMemo->TopLine());
        return view->LyricsMemo->SelectedText();
    }
};

}  // namespace

TEST(LyricsView, MainWindowMemoIsCourierNewFourteenBold)
{
    Rig r;
    const QFont f = r.view->LyricsMemo->font();
    EXPECT_EQ(f.family(), "Courier New");
    EXPECT_EQ(f.pointSize(), 14);
    EXPECT_TRUE(f.bold());
}

TEST(LyricsView, KaraokeLinesAndTheHighlightFollowingThePosition)
{
    Rig r;
    r.karaoke();
    EXPECT_EQ(shownLines(r.view->LyricsMemo, 5), kKaraokeLines);
    EXPECT_EQ(shownLines(r.form->MyMemo, 5), kKaraokeLines);
    EXPECT_EQ(r.view->LyricsMemo->toPlainText().split('\n').size(), 5 + 65);
    EXPECT_EQ(r.selected(), "");

    // The position bar: before the first syllable nothing, then up to the
    // syllable sounding at that time.
    r.view->ShowTBLyrics(100);
    EXPECT_EQ(r.selected(), "");
    r.view->ShowTBLyrics(1200);   // "Hel" sounds from 1000 ms, "lo" from 1500
    EXPECT_EQ(r.selected(), "Hel");
    r.view->ShowTBLyrics(1700);
    EXPECT_EQ(r.selected(), "Hello");
    r.view->ShowTBLyrics(3200);   // "bye" from 3000 ms: line 3, line 1 on top
    EXPECT_EQ(r.selected(), "Good bye");
    EXPECT_EQ(r.view->LyricsMemo->TopLine(), 1);
    r.view->ShowTBLyrics(2700);   // back: "Good " only
    EXPECT_EQ(r.selected(), "Good ");

    // Playing from the start: one syllable per display tick as it falls due.
    r.view->LyricsReset();
    EXPECT_EQ(r.selected(), "");
    std::vector<QString> seen;
    for (int32_t t = 0; t <= 4000; t += 30) {
        r.view->KaraokeStep(t);
        const QString s = r.selected();
        if (seen.empty() || seen.back() != s) seen.push_back(s);
    }
    const std::vector<QString> want = {"", "Song", "Hel", "Hello", "world", "Good ", "Good bye", "Last ", "Last line"};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(r.view->LyricsMemo->TopLine(), 2);  // the last line (4) is the third shown
}

TEST(LyricsView, ReadingEditsTheSongAndMarksIt)
{
    Rig r;
    songbuilder::initSong(r.ctx->song, 480, 5000, 2);
    // Lyric events with "/" line marks; an empty event is removed from the song.
    addTexts(r.ctx->song, 5, {"One ", "two/", "", "three ", "four/", "five"});
    finish(r.ctx->song);
    EXPECT_FALSE(r.ctx->SongChanged);
    r.view->ReadAndShowLyrics();
    EXPECT_TRUE(r.ctx->SongChanged);
    EXPECT_EQ(shownLines(r.view->LyricsMemo, 3), QStringList({"One two", "three four", "five"}));

    // Lyrics switched off: no reading, and the panel and window go.
    r.ctx->settings.ShowLyrics = false;
    r.view->ReadAndShowLyrics();
    EXPECT_EQ(r.ctx->song.HyphenArrayElements, 0);
    EXPECT_FALSE(r.view->DisplayPanel->isVisible());
    EXPECT_FALSE(r.form->isVisible());

    // A song without lyrics says so in both memos.
    r.ctx->settings.ShowLyrics = true;
    r.ctx->song = Song();
    songbuilder::initSong(r.ctx->song, 480, 5000, 2);
    finish(r.ctx->song);
    r.view->ReadAndShowLyrics();
    EXPECT_EQ(r.view->LyricsMemo->toPlainText(), "No lyrics found ...");
    EXPECT_EQ(r.form->MyMemo->toPlainText(), "No lyrics found ...");
    r.view->Btn_LyricsClick();
    EXPECT_EQ(r.messages, QStringList({"No lyrics found."}));
    EXPECT_FALSE(r.view->LyricsShown());
}

TEST(LyricsView, WindowWithoutAStoredPlaceKeepsItsOwnForTheRun)
{
    // A lyrics window given no stored place: centred at first, then where it was closed.
    Rig r;
    LyricsContext c = LyricsContextOf(*r.ctx);
    c.WindowPlace = nullptr;
    const FormPlace stored = r.ctx->settings.formPlace("LyricsForm");
    TLyricsForm form(c, &r.main);
    form.ShowAtStoredPlace(r.main.frameGeometry());
    ASSERT_TRUE(form.isVisible());
    EXPECT_LE((form.frameGeometry().center() - r.main.frameGeometry().center()).manhattanLength(), 4);
    form.move(40, 50);
    form.resize(500, 300);
    const QPoint closedAt = form.pos();
    form.close();
    form.ShowAtStoredPlace(r.main.frameGeometry());
    EXPECT_EQ(form.size(), QSize(500, 300));
    EXPECT_EQ(form.pos(), closedAt);
    // The program's stored place is not touched.
    const FormPlace& after = r.ctx->settings.formPlace("LyricsForm");
    EXPECT_EQ(QRect(after.Left, after.Top, after.Width, after.Height),
              QRect(stored.Left, stored.Top, stored.Width, stored.Height));
}

TEST(LyricsView, WindowOpensWithTheStoredSizeRaisedToTheSmallest)
{
    // A stored size is raised to 319 x 183 when the window is made, also a
    // size never stored; a stored place opens it with that size, which the
    // smallest window of 320 x 184 then raises once more.
    struct Case { int32_t left, top, width, height; QSize size; bool centred; };
    const Case cases[] = {
        {60, 70, 100, 100, QSize(320, 184), false},
        {60, 70, kNeverStored, kNeverStored, QSize(320, 184), false},
        {60, 70, 500, 300, QSize(500, 300), false},
        {kNeverStored, 70, 500, 300, QSize(640, 480), true},  // no place: the designed size, centred
    };
    for (const Case& c : cases) {
        Rig r;
        FormPlace& place = r.ctx->settings.formPlace("LyricsForm");
        place = FormPlace{};
        place.Left = c.left;
        place.Top = c.top;
        place.Width = c.width;
        place.Height = c.height;
        TLyricsForm form(LyricsContextOf(*r.ctx), &r.main);
        EXPECT_EQ(place.Width, std::max(c.width, 319)) << c.width;
        EXPECT_EQ(place.Height, std::max(c.height, 183)) << c.height;
        form.ShowAtStoredPlace(r.main.frameGeometry());
        EXPECT_EQ(form.size(), c.size) << c.left << " " << c.width;
        if (c.centred)
            EXPECT_LE((form.frameGeometry().center() - r.main.frameGeometry().center()).manhattanLength(), 4);
        else
            EXPECT_EQ(form.pos(), QPoint(c.left, c.top));
    }
}

TEST(LyricsView, LyricsButtonAndWindow)
{
    Rig r;
    r.view->Btn_LyricsClick();
    EXPECT_EQ(r.messages, QStringList({"Please open a midi file."}));
    r.karaoke();

    // The separate window (the default): shown centred on the main window
    // when it has no stored place, at least 320 x 184.
    FormPlace& place = r.ctx->settings.formPlace("LyricsForm");
    place = FormPlace{};
    QTest::mouseClick(r.view->Btn_Lyrics, Qt::LeftButton);
    EXPECT_TRUE(r.view->LyricsShown());
    ASSERT_TRUE(r.form->isVisible());
    EXPECT_GE(r.form->width(), 320);
    EXPECT_GE(r.form->height(), 184);
    EXPECT_LE((r.form->frameGeometry().center() - r.main.frameGeometry().center()).manhattanLength(), 4);
    r.form->resize(100, 100);
    EXPECT_GE(r.form->width(), 320);
    EXPECT_GE(r.form->height(), 184);

    // C copies the lyrics without the empty lines at the end.
    QTest::keyClick(r.form->MyMemo, Qt::Key_C);
    EXPECT_EQ(QApplication::clipboard()->text(), kKaraokeLines.join('\n'));

    // Escape closes it, stores its place and puts the button off.
    r.form->move(40, 50);
    r.form->resize(500, 300);
    QTest::keyClick(r.form->MyMemo, Qt::Key_Escape);
    EXPECT_FALSE(r.form->isVisible());
    EXPECT_FALSE(r.view->LyricsShown());
    EXPECT_EQ(place.Width, 500);
    EXPECT_EQ(place.Height, 300);
    EXPECT_EQ(place.Left, r.form->x());

    // Opened again at the stored place; the button closes it too.
    r.view->Btn_LyricsClick();
    EXPECT_TRUE(r.form->isVisible());
    EXPECT_EQ(r.form->size(), QSize(500, 300));
    r.view->Btn_LyricsClick();
    EXPECT_FALSE(r.form->isVisible());
    EXPECT_FALSE(r.view->LyricsShown());

    // Without the separate window the button toggles the main window's panel.
    r.ctx->settings.LyricsExtraWindow = false;
    r.ctx->settings.SmallerMainFormHeight = false;
    r.view->Btn_LyricsClick();
    EXPECT_TRUE(r.view->DisplayPanel->isVisible());
    EXPECT_FALSE(r.form->isVisible());
    r.view->Btn_LyricsClick();
    EXPECT_FALSE(r.view->DisplayPanel->isVisible());

    // Switched off: a message and nothing else.
    r.ctx->settings.ShowLyrics = false;
    r.view->Btn_LyricsClick();
    EXPECT_EQ(r.messages.back(), "\"Lyrics Import\" is not enabled.");
    EXPECT_FALSE(r.view->DisplayPanel->isVisible());
}

// Syllable-wise lyrics of an XF song: the chords stand above their syllables
// in both memos, a four-measure gap is shown as lines of beats, and the
// highlight marks the sung part of the line.
TEST(LyricsView, ChordLinesAboveTheLyricsInBothMemos)
{
    Rig r;
    Song& s = r.ctx->song;
    songbuilder::initSong(s, 480, 16 * 1920, 3);
    const int32_t m3 = 2 * 1920;
    int32_t tick = m3;
    for (const char* t : {"Hel", "lo ", "my ", "friend", "\r", "how ", "are ", "you", "\r"}) {
        songbuilder::add(s, 1, NewMetaEvent(5, QByteArray(t), tick));
        tick += 480;
    }
    tick = 9 * 1920;
    for (const char* t : {"back ", "a", "gain"}) {
        songbuilder::add(s, 1, NewMetaEvent(5, QByteArray(t), tick));
        tick += 480;
    }
    struct Chord { int32_t tick; int root, type; };
    for (const Chord& c : {Chord{m3, 0x31, 0}, {m3 + 960, 0x35, 8}, {m3 + 2400, 0x33, 19}, {5 * 1920, 0x34, 0},
                           {6 * 1920, 0x35, 0}, {7 * 1920, 0x36, 8}, {8 * 1920, 0x31, 2}, {9 * 1920, 0x27, 19}}) {
        songbuilder::add(s, 2, NewMetaEvent(0x7F, bytes({0x43, 0x7B, 0x01, c.root, c.type, c.root, c.type}), c.tick));
        s.XF_ChordsArrayElements += 1;
    }
    s.XF_Format = true;
    s.XF_Track = 2;
    finish(s);
    r.ctx->SongLength = 40000;
    r.view->ReadAndShowLyrics();
    const QStringList want = {"C     Gm       ", "Hello my friend", "E7         ", "how are you",
                              "F                   ", "**** **** **** **** "};
    EXPECT_EQ(shownLines(r.view->LyricsMemo, 6), want);
    EXPECT_EQ(shownLines(r.form->MyMemo, 6), want);
    r.view->ShowTBLyrics(4600);  // "lo" sounds from 4500 ms
    EXPECT_EQ(r.selected(), "Hello ");

    // The main window's panel, then the lyrics window.
    r.ctx->settings.LyricsExtraWindow = false;
    r.ctx->settings.SmallerMainFormHeight = false;
    r.view->Btn_LyricsClick();
    ASSERT_TRUE(r.view->DisplayPanel->isVisible());
    QApplication::processEvents();
    EXPECT_TRUE(r.view->DisplayPanel->grab().save(testutil::artifactsDir() + "/lyrics_panel_chords.png"));
    r.view->Btn_LyricsClick();
    r.ctx->settings.LyricsExtraWindow = true;
    r.view->Btn_LyricsClick();
    ASSERT_TRUE(r.form->isVisible());
    r.form->resize(640, 480);
    QApplication::processEvents();
    EXPECT_TRUE(r.form->grab().save(testutil::artifactsDir() + "/lyrics_window_chords.png"));
}

TEST(LyricsView, SongTranspositionMovesNotesAndChordNames)
{
    Rig r;
    Song& s = r.ctx->song;
    songbuilder::initSong(s, 480, 5000, 2);
    // Lyrics that carry their own chord lines.
    addTexts(s, 5, {"Am     F/", "the ", "sun/", "C      G/", "goes ", "down"});
    PtrMidiEvent note = songbuilder::addChannel(s, 1, 0x90, 60, 100, 0);
    songbuilder::addChannel(s, 1, 0x80, 60, 0, 400);
    s.MidiData[0].Active = true;
    finish(s);
    r.view->SongOpened();
    ASSERT_TRUE(s.ChordsFoundInLyrics);
    EXPECT_EQ(shownLines(r.view->LyricsMemo, 4), QStringList({"Am     F", "the sun", "C      G", "goes down"}));
    r.view->ShowTBLyrics(700);
    const QString before = r.selected();
    EXPECT_EQ(before, "the ");

    // Two steps up, as the main window's song transposition does them.
    auto step = [&](int dir) {
        const bool changed = SongTransposeStep(*r.ctx, dir);
        if (changed) r.view->ShowTransposedText();
        return changed;
    };
    ASSERT_TRUE(step(+1));
    ASSERT_TRUE(step(+1));
    EXPECT_EQ(r.ctx->mixer.SongTranspose, 2);
    EXPECT_EQ(note->Value[0], 62);
    EXPECT_TRUE(r.ctx->AutoBackupChanged);
    const QStringList shown = shownLines(r.view->LyricsMemo, 4);
    EXPECT_EQ(shown[0].trimmed(), "Bm     G");
    EXPECT_EQ(shown[2].trimmed(), "D      A");
    EXPECT_EQ(shownLines(r.form->MyMemo, 4), shown);
    EXPECT_EQ(r.selected(), before);  // the highlight stays where it was

    // The reset puts everything back; down stops at -9.
    ASSERT_TRUE(step(0));
    EXPECT_EQ(note->Value[0], 60);
    EXPECT_EQ(shownLines(r.view->LyricsMemo, 1)[0].trimmed(), "Am     F");
    for (int i = 0; i < 12; ++i) step(-1);
    EXPECT_EQ(r.ctx->mixer.SongTranspose, -9);
}

TEST(LyricsView, AnEditOfTheChordsOrMetersShowsTheLyricsAnew)
{
    // Edits that move no lyric event but change what the lyric lines show:
    // a chord event's type or place (the chord line above the syllables),
    // a meter (the beat grid of a chord song without lyrics). The song
    // transposition, which rewrites the roots from the values as read,
    // reads nothing again.
    Rig r;
    Song& s = r.ctx->song;
    auto chordEvent = [&](int32_t at) {
        PtrMidiEvent e = songbuilder::add(s, 1, NewMetaEvent(0x7F, bytes({0x43, 0x7B, 0x01, 0x31, 0, 0x31, 0}), at));
        s.XF_Format = true;
        s.XF_Track = 1;
        s.XF_ChordsArrayElements = 1;
        return e;
    };
    auto edited = [&](const std::function<void()>& fn) {
        {
            SongEdit edit(r.ctx->doc, SongEdit::Values);
            fn();
        }
        QCoreApplication::processEvents();
    };

    songbuilder::initSong(s, 480, 8 * 1920, 2);
    int32_t tick = 2 * 1920;
    for (const char* t : {"Hel", "lo ", "my ", "friend/", "Good ", "bye ", "my ", "love/"}) {
        songbuilder::add(s, 1, NewMetaEvent(5, t, tick));
        tick += 480;
    }
    PtrMidiEvent chord = chordEvent(2 * 1920);
    finish(s);
    r.view->SongOpened();
    ASSERT_EQ(shownLines(r.view->LyricsMemo, 1)[0].trimmed(), "C");

    edited([&] { chord->Meta[4] = char(8); chord->Meta[6] = char(8); });
    EXPECT_EQ(shownLines(r.view->LyricsMemo, 1)[0].trimmed(), "Cm");
    edited([&] { chord->Position = 2 * 1920 + 960; });
    EXPECT_EQ(shownLines(r.view->LyricsMemo, 1)[0], "      Cm       ");  // above "my "

    ASSERT_TRUE(SongTransposeStep(*r.ctx, +1));
    QCoreApplication::processEvents();
    EXPECT_NE(uint8_t(chord->Meta[3]), 0x31);
    EXPECT_EQ(r.ctx->song.XF_ChordsArray[0].ChordOrgValue, 0x31);

    // A chord song without lyrics: the grid's lines follow a new meter.
    s = Song();
    songbuilder::initSong(s, 480, 8 * 1920, 2);
    chordEvent(2 * 1920);
    finish(s);
    r.view->SongOpened();
    ASSERT_TRUE(r.view->LyricsMemo->toPlainText().contains("**** **** **** **** \n"));
    edited([&] {
        songbuilder::addMeter(s, 0, 0, 3, 2);
        ReloadTempoTimeSign(s);
        SetTimeZones(s);
    });
    const QString grid = r.view->LyricsMemo->toPlainText();
    EXPECT_TRUE(grid.contains("\n**** **** **** \n")) << grid.toStdString();
    EXPECT_FALSE(grid.contains("**** **** **** **** ")) << grid.toStdString();
}

TEST(LyricsView, MainWindowShowsTheLyricsOfAnOpenedKaraokeFile)
{
    QTemporaryDir dir;
    AppContext ctx(dir.path() + "/config/store.ini");
    QStringList messages;
    UiPrompts p;
    p.ShowMessage = [&](const QString& m) { messages << m; };
    p.AskYesNo = [](const QString&) { return true; };
    TMainForm form(ctx, {"velmora"}, p);
    form.show();
    form.RunStartupWindows();
    ASSERT_NE(form.Lyrics, nullptr);
    ASSERT_NE(form.Lyrics->LyricsForm, nullptr);

    // A format 1 karaoke file: tempo track, then the text track.
    QByteArray body;
    uint32_t delta = 0;
    for (const QByteArray& t : karaokeTexts()) {
        body += testutil::meta(delta, 1, t);
        delta = 480;
    }
    body += testutil::ev(10, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot();
    const QByteArray file = testutil::header(1, 2, 480) +
                            testutil::chunk(testutil::meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + testutil::eot()) +
                            testutil::chunk(body);
    const QString path = dir.path() + "/Karaoke.mid";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();

    ASSERT_TRUE(form.OpenChosenFile(path)) << messages.join('|').toStdString();
    EXPECT_EQ(shownLines(form.Lyrics->LyricsMemo, 5), kKaraokeLines);
    form.Lyrics->ShowTBLyrics(3200);
    EXPECT_EQ(form.Lyrics->LyricsMemo->SelectedText(), "Good bye");
    EXPECT_EQ(form.Lyrics->LyricsForm->MyMemo->SelectedText(), "Good bye");
    form.Lyrics->ShowTBLyrics(1700);
    EXPECT_EQ(form.Lyrics->LyricsMemo->SelectedText(), "Hello");
}

TEST(LyricsView, FirstSongReopensTheLyricsWindowLeftOpen)
{
    Rig r;
    r.ctx->settings.formPlace("LyricsForm").Vis = true;
    songbuilder::initSong(r.ctx->song, 480, 5000, 2);
    addTexts(r.ctx->song, 1, karaokeTexts());
    finish(r.ctx->song);
    r.view->SongOpened();
    EXPECT_TRUE(r.form->isVisible());
    EXPECT_TRUE(r.view->LyricsShown());
    // Later songs leave the window as the user has it.
    r.form->close();
    r.view->SongOpened();
    EXPECT_FALSE(r.form->isVisible());
    EXPECT_TRUE(r.messages.isEmpty());
}
