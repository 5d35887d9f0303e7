// The three drum editors as a user meets them: a corpus song's drums on
// channel 10, a song with a second and a third drum part, the rows, the
// columns, a slider move, the remap popup cancelled and kept, the channel-10
// switch and a screenshot of each part.
#include "app/SongIO.h"
#include "core/SongDocument.h"
#include "editors/drums/DrumNames.h"
#include "editors/ui/DrumEditorForm.h"
#include "controls/CursorService.h"
#include "controls/ui/CustomTrackBar.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vlx;
using namespace testutil;

namespace {

using testutil::kCorpus;

// A song opened as the program opens it, handed to a document, with the
// window's services wired to it; the output records what it is handed.
struct Opened {
    HeadlessSong t{19};
    SongDocument doc;
    QStringList sent;
    QList<std::tuple<int, int, bool>> forced;

    bool open(const QString& path)
    {
        if (!t.open(path)) return false;
        doc.song().swap(t.song);
        doc.song().MidiFileLoaded = true;
        return true;
    }
    DrumEditorServices services()
    {
        DrumEditorServices s;
        s.Code = 19;
        s.ReadNames = [this](Song& song, int strip, int8_t msb, int8_t lsb, int8_t program) {
            return ReadKitDrumNames(song, strip, 19, t.Names, DrumNameSettings{}, msb, lsb, program);
        };
        s.Out.SendOrKeep = [this](const TLiveChange& c) {
            sent << QStringLiteral("%1 %2 %3").arg(int(c.Kind)).arg(c.Number).arg(c.Value);
            return true;
        };
        s.Out.Silence = [this](int strip) { sent << QStringLiteral("off %1").arg(strip); };
        s.SetForcedToChannel10 = [this](int part, int strip, bool on) { forced << std::tuple{part, strip, on}; };
        s.Confirm = [](const QString&) { return true; };
        return s;
    }
};

QByteArray drumTrack(int channel, std::initializer_list<int> notes)
{
    QByteArray t = ev(0, {0xB0 + channel, 0, 127}) + ev(0, {0xB0 + channel, 32, 0}) + ev(0, {0xC0 + channel, 0});
    for (int n : notes) t += ev(0, {0x90 + channel, n, 100}) + ev(48, {0x80 + channel, n, 0});
    return t + eot();
}

// A format-1 song at 96 ticks per quarter: a tempo track, then one track per
// given chunk body (each ending in its own end of track).
QByteArray songOf(std::initializer_list<QByteArray> tracks)
{
    QByteArray out = header(1, int(tracks.size()) + 1, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot());
    for (const QByteArray& t : tracks) out += chunk(t);
    return out;
}

}  // namespace

TEST(DrumEditorWindow, CorpusSongOnChannelTen)
{
    const QStringList files = QDir(kCorpus).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "the openttd-openmsx package is missing";
    // The corpus song with the most drum notes on channel 10.
    std::unique_ptr<Opened> o;
    for (const QString& f : files) {
        auto candidate = std::make_unique<Opened>();
        if (!candidate->open(QString(kCorpus) + "/" + f) || !candidate->t.Loaded.DrumEditors[0].Enabled) continue;
        if (!o || candidate->doc.song().MidiData[9].ActiveNotes > o->doc.song().MidiData[9].ActiveNotes)
            o = std::move(candidate);
    }
    ASSERT_TRUE(o) << "no corpus song with a drum part on channel 10";
    const int active = o->doc.song().MidiData[9].ActiveNotes;
    QWidget main;
    OpenDrumEditor(&main, 0, o->doc, o->t.Loaded.DrumEditors[0], o->services());
    TDrumEditorForm* w = DrumEditorWindow(0);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle().left(14), "1. Drum Editor");
    EXPECT_EQ(w->DrumMidiChannel, 9);
    EXPECT_FALSE(w->L_MidiChannel->isVisible());  // the first part has no channel switch
    EXPECT_EQ(w->Switch->isVisible(), active > 20);
    EXPECT_EQ(w->height(), active > 19 ? 558 : active * 23 + 96);
    EXPECT_EQ(w->DisplayMode, DrumColumn::Velocity);
    EXPECT_FALSE(w->L_DrumSetName->text().isEmpty());
    for (int r = 0; r < 20; ++r) EXPECT_EQ(w->L_DrumName[size_t(r)]->isVisible(), r < active) << r;
    EXPECT_TRUE(w->grab().save(windowtest::artifact("drum_editor_1")));

    // The second page and back.
    if (active > 20) {
        const int firstNote = w->RowNote(0);
        w->SwitchClick();
        EXPECT_EQ(w->Page, 1);
        EXPECT_NE(w->RowNote(0), firstNote);
        EXPECT_TRUE(w->L_DrumName[size_t(std::min(active, 40) - 21)]->isVisible());
        w->SwitchClick();
        EXPECT_EQ(w->RowNote(0), firstNote);
    }

    // Pitch column: a slider move sets the value and sends it.
    w->SelectColumn(DrumColumn::Pitch);
    EXPECT_FALSE(w->L_Reset->isVisible());
    const int note = w->RowNote(2);
    w->Dr_Slider[2]->setValue(66);
    EXPECT_EQ(o->doc.song().MidiData[9].DrumArray[size_t(note)].Pitch, 66);
    EXPECT_EQ(w->L_VelocityRow[2]->text(), "2");
    EXPECT_EQ(o->sent.last(), QStringLiteral("%1 %2 66").arg(int(TLiveKind::DrumPitch)).arg(note));
    w->close();
}

// The kit lookup shows the busy cursor and always ends it, also while the
// song is not yet marked loaded (as during a load).
TEST(DrumEditorWindow, RebuildEndsTheBusyCursor)
{
    struct Platform : ICursorPlatform {
        QList<TCursor> shown;
        void SetCursor(TCursor c) override { shown << c; }
        TCursor GetCursor() const override { return shown.isEmpty() ? crDefault : shown.last(); }
    } platform;
    InstallCursorService(&platform);
    QTemporaryDir dir;
    const QString path = dir.filePath("one.mid");
    ASSERT_TRUE(writeFileBytes(path, songOf({drumTrack(9, {36, 38})})));
    Opened o;
    ASSERT_TRUE(o.open(path));
    o.doc.song().MidiFileLoaded = false;
    TDrumEditorForm w(o.doc, 0, o.services());
    w.Load(o.t.Loaded.DrumEditors[0]);
    EXPECT_TRUE(platform.shown.contains(crHourGlass));
    EXPECT_EQ(platform.GetCursor(), crDefault);
    InstallCursorService(nullptr);
}

TEST(DrumEditorWindow, SecondAndThirdPartsRemapAndChannelTen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("parts.mid");
    ASSERT_TRUE(writeFileBytes(path, songOf({drumTrack(9, {35, 36, 38, 42, 46, 49}), drumTrack(10, {36, 38, 40, 41}),
                                             drumTrack(2, {60, 61, 62})})));
    Opened o;
    ASSERT_TRUE(o.open(path)) << o.t.Loaded.Message.toStdString();
    const DrumEditorSetup second = o.t.Loaded.DrumEditors[1];
    const DrumEditorSetup third = o.t.Loaded.DrumEditors[2];
    ASSERT_TRUE(second.Enabled);
    ASSERT_TRUE(third.Enabled);
    QWidget main;
    OpenDrumEditor(&main, 1, o.doc, second, o.services());
    OpenDrumEditor(&main, 2, o.doc, third, o.services());
    TDrumEditorForm* w2 = DrumEditorWindow(1);
    TDrumEditorForm* w3 = DrumEditorWindow(2);
    ASSERT_TRUE(w2 && w3);
    EXPECT_NE(w2, w3);
    EXPECT_EQ(w2->DrumMidiChannel, second.Strip);
    EXPECT_EQ(w3->DrumMidiChannel, third.Strip);
    EXPECT_TRUE(w2->L_MidiChannel->isVisible());
    EXPECT_EQ(w2->L_MidiChannel->text(), QStringLiteral("Ch %1").arg(second.Strip + 1));
    EXPECT_FALSE(w2->Switch->isVisible());
    // Their kit name stands lower and flatter than the first part's (10, 10; 410 x 32).
    EXPECT_EQ(w2->L_DrumSetName->geometry(), QRect(10, 12, 410, 28));
    EXPECT_EQ(w3->L_DrumSetName->geometry(), QRect(10, 12, 410, 28));
    // With a second part in use the first part's window names its channel, without the channel-10 switch.
    DrumEditorServices firstServices = o.services();
    firstServices.OtherPartInUse = true;
    OpenDrumEditor(&main, 0, o.doc, o.t.Loaded.DrumEditors[0], firstServices);
    TDrumEditorForm* w1 = DrumEditorWindow(0);
    ASSERT_TRUE(w1);
    EXPECT_TRUE(w1->L_MidiChannel->isVisible());
    EXPECT_EQ(w1->L_MidiChannel->text(), "Ch 10");
    EXPECT_EQ(w1->L_MidiChannel->color(), 0xFFC0C0C0);
    w1->close();
    EXPECT_TRUE(w2->grab().save(windowtest::artifact("drum_editor_2")));
    EXPECT_TRUE(w3->grab().save(windowtest::artifact("drum_editor_3")));

    // Channel 10 set, reaching the live output and the song; the item only
    // sets it: a second choice leaves the part on channel 10.
    for (int choice = 1; choice <= 2; ++choice) {
        SCOPED_TRACE(choice);
        w2->PM_FC10->trigger();
        EXPECT_TRUE(w2->ForceToChannel10);
        EXPECT_EQ(w2->L_MidiChannel->text(), "Ch 10");
        EXPECT_EQ(w2->L_MidiChannel->color(), 0xFFFFFF00);
        EXPECT_TRUE(o.doc.song().DrumsSecForceToChannel10);
        EXPECT_EQ(o.forced.last(), std::make_tuple(1, second.Strip, true));
    }

    // Remap in the third part: a choice is heard at once, Cancel takes it back, OK keeps it.
    TMidiChannelData& d = o.doc.song().MidiData[size_t(third.Strip)];
    const int note = w3->RowNote(0);
    w3->NameLabelPress(0, Qt::RightButton);
    ASSERT_TRUE(w3->DrumNotesPopupShowing);
    EXPECT_EQ(w3->LB_DrumSounds->count(), 128);
    EXPECT_EQ(w3->LB_DrumSounds->currentRow(), note);
    w3->RemapApply(note + 2);
    EXPECT_EQ(d.DrumArray[size_t(note)].Transpose, 2);
    w3->DrumNotesPopup->hide();  // closed without OK
    EXPECT_EQ(d.DrumArray[size_t(note)].Transpose, 0);
    EXPECT_EQ(w3->L_DrumName[0]->color(), 0xFF000000);
    w3->NameLabelPress(0, Qt::RightButton);
    w3->RemapApply(note + 2);
    w3->RemapOk();
    EXPECT_EQ(d.DrumArray[size_t(note)].Transpose, 2);
    EXPECT_EQ(w3->L_DrumName[0]->color(), 0xFFFFFF00);
    EXPECT_EQ(o.sent.last(), QStringLiteral("off %1").arg(third.Strip));

    // The value popup inserts and deletes; a left press solos the note.
    w2->SelectColumn(DrumColumn::Level);
    EXPECT_FALSE(w2->L_Reset->isVisible());
    const int n2 = w2->RowNote(1);
    w2->ValueLabelPress(1, Qt::RightButton, QPoint(5, 5));
    EXPECT_EQ(w2->PMS_InsDel->text(), "Insert");
    w2->PM_Sliders->hide();
    w2->PMS_InsDel->trigger();
    EXPECT_EQ(w2->L_VelocityRow[1]->text(), "127");
    EXPECT_EQ(o.doc.song().MidiData[size_t(second.Strip)].DrumArray[size_t(n2)].Level, 127);
    w2->ValueLabelPress(1, Qt::RightButton, QPoint(5, 5));
    EXPECT_EQ(w2->PMS_InsDel->text(), "Delete");
    w2->PM_Sliders->hide();
    w2->PMS_InsDel->trigger();
    EXPECT_EQ(w2->L_VelocityRow[1]->text(), "---");
    w2->ValueLabelPress(1, Qt::LeftButton, QPoint(5, 5));
    EXPECT_TRUE(w2->DrumSolo);
    EXPECT_EQ(w2->L_VelocityRow[1]->color(), 0xFFFFFF00);
    EXPECT_TRUE(o.doc.song().MidiData[size_t(second.Strip)].DrumArray[size_t(w2->RowNote(0))].Mute);
    w2->ValueLabelPress(1, Qt::LeftButton, QPoint(5, 5));
    EXPECT_FALSE(w2->DrumSolo);

    // Reset takes the remap back.
    w3->DoReset();
    EXPECT_EQ(d.DrumArray[size_t(note)].Transpose, 0);
    EXPECT_EQ(w3->L_DrumName[0]->color(), 0xFF000000);
    w2->close();
    w3->close();
}

// Closing the window and showing it again keeps what the user chose: the
// column, the page and a note solo with its yellow label (the notes stay
// muted, so the window must show why); the next press on the soloed row
// ends the solo.
TEST(DrumEditorWindow, ClosingAndReopeningKeepsColumnPageAndNoteSolo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pages.mid");
    QByteArray t = ev(0, {0xB9, 0, 127}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0});
    for (int n = 30; n < 55; ++n) t += ev(0, {0x99, n, 100}) + ev(48, {0x89, n, 0});
    ASSERT_TRUE(writeFileBytes(path, songOf({t + eot()})));
    Opened o;
    ASSERT_TRUE(o.open(path));
    const DrumEditorSetup setup = o.t.Loaded.DrumEditors[0];
    QWidget main;
    OpenDrumEditor(&main, 0, o.doc, setup, o.services());
    TDrumEditorForm* w = DrumEditorWindow(0);
    ASSERT_TRUE(w);
    w->SelectColumn(DrumColumn::Pitch);
    w->SwitchClick();
    ASSERT_EQ(w->Page, 1);
    const int soloed = w->RowNote(2);
    ASSERT_EQ(soloed, 52);
    w->ValueLabelPress(2, Qt::LeftButton, QPoint(5, 5));
    ASSERT_TRUE(w->DrumSolo);
    const auto& notes = o.doc.song().MidiData[9].DrumArray;

    w->close();
    ASSERT_FALSE(w->isVisible());
    OpenDrumEditor(&main, 0, o.doc, setup, o.services());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->DisplayMode, DrumColumn::Pitch);
    EXPECT_EQ(w->Page, 1);
    EXPECT_EQ(w->RowNote(2), soloed);
    EXPECT_TRUE(w->DrumSolo);
    EXPECT_EQ(w->L_VelocityRow[2]->color(), 0xFFFFFF00);
    EXPECT_EQ(w->L_VelocityRow[1]->color(), 0xFF000000);
    EXPECT_TRUE(w->L_DrumName[4]->isVisible());   // 25 notes: rows 0..4 on the second page
    EXPECT_FALSE(w->L_DrumName[5]->isVisible());
    EXPECT_FALSE(notes[size_t(soloed)].Mute);
    EXPECT_TRUE(notes[30].Mute);
    w->ValueLabelPress(2, Qt::LeftButton, QPoint(5, 5));
    EXPECT_FALSE(w->DrumSolo);
    EXPECT_FALSE(notes[30].Mute);
    w->close();
}

// A drum hit lights its row's mark only while the meters are on; with the
// meters off the marks stay dark, however recently the note sounded.
TEST(DrumEditorWindow, PeakMarksLightOnlyWhileTheMetersAreOn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("peaks.mid");
    ASSERT_TRUE(writeFileBytes(path, songOf({drumTrack(9, {36, 38, 42})})));
    struct Case {
        const char* what;
        bool meters;
        QString colour;
    };
    for (const Case& c : {Case{"meters on", true, QStringLiteral("#c7d8d2")},
                          Case{"meters off", false, QStringLiteral("#822828")}}) {
        SCOPED_TRACE(c.what);
        Opened o;
        ASSERT_TRUE(o.open(path)) << o.t.Loaded.Message.toStdString();
        const DrumEditorSetup first = o.t.Loaded.DrumEditors[0];
        DrumEditorServices s = o.services();
        const bool meters = c.meters;
        s.MetersOn = [meters] { return meters; };
        QWidget main;
        OpenDrumEditor(&main, 0, o.doc, first, s);
        TDrumEditorForm* w = DrumEditorWindow(0);
        ASSERT_TRUE(w);
        w->show();
        const int note = w->RowNote(0);
        ASSERT_GE(note, 0);
        o.doc.song().MidiData[size_t(first.Strip)].DrumArray[size_t(note)].XValue = 500;  // just struck
        w->LightPeaks();
        EXPECT_TRUE(w->Peak[0]->styleSheet().contains(c.colour)) << w->Peak[0]->styleSheet().toStdString();
        w->close();
    }
}

// The header's controls stand where the window's bitmaps expect them: the
// kit name across the top, the column labels, solo, reset, page switch and
// channel label in one line below it; the load moves the velocity label to
// x 34 where the level column is offered. A width of 0 means sized to its text.
TEST(DrumEditorWindow, HeaderControlsStandInTheirPlaces)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("header.mid");
    ASSERT_TRUE(writeFileBytes(path, songOf({drumTrack(9, {36, 38, 42})})));
    Opened o;
    ASSERT_TRUE(o.open(path));
    QWidget main;
    OpenDrumEditor(&main, 0, o.doc, o.t.Loaded.DrumEditors[0], o.services());
    TDrumEditorForm* w = DrumEditorWindow(0);
    ASSERT_TRUE(w);
    struct Place {
        QWidget* control;
        int x, y, width, height;
    };
    const Place places[] = {
        {w->L_DrumSetName, 10, 10, 410, 32}, {w->L_Velocity, 34, 51, 36, 17}, {w->L_Level, 70, 51, 30, 17},
        {w->L_Pitch, 106, 51, 36, 17},       {w->L_Reverb, 152, 51, 28, 17},  {w->L_LowPass, 188, 51, 20, 17},
        {w->L_Solo, 224, 51, 0, 0},          {w->L_Reset, 280, 51, 0, 0},     {w->Switch, 335, 38, 27, 29},
        {w->L_MidiChannel, 371, 51, 0, 0},
        {w->Peak[0], 26, 2, 8, 17},          {w->L_VelocityRow[0], 223, 2, 28, 17}, {w->L_DrumName[0], 260, 2, 145, 17},
        {w->Peak[19], 26, 439, 8, 17},       {w->L_VelocityRow[19], 223, 439, 28, 17}, {w->L_DrumName[19], 260, 439, 145, 17},
        {w->Dr_Slider[0], 38, 0, 0, 0},      {w->Dr_Slider[19], 38, 437, 0, 0},
    };
    for (const Place& p : places) {
        const QRect g = p.control->geometry();
        EXPECT_EQ(g.topLeft(), QPoint(p.x, p.y)) << p.control->objectName().toStdString();
        if (p.width) EXPECT_EQ(g.size(), QSize(p.width, p.height)) << p.control->objectName().toStdString();
    }
    // Three notes: a window of 3 x 23 + 96 pixels with the bottom strip at its lower edge.
    ASSERT_EQ(w->height(), 165);
    for (const auto& [name, place] : {std::pair{"Panel_Top", QRect(0, 0, 430, 77)}, std::pair{"Panel_Middle", QRect(0, 77, 430, 459)},
                                      std::pair{"Panel_Bottom", QRect(0, 143, 430, 22)}}) {
        const QWidget* panel = w->findChild<QWidget*>(QLatin1String(name));
        ASSERT_TRUE(panel) << name;
        EXPECT_EQ(panel->geometry(), place) << name;
    }
    EXPECT_EQ(w->L_DrumSetName->color(), 0xFFC0C0C0);
    EXPECT_EQ(w->L_DrumSetName->font().pixelSize(), 24);
    EXPECT_TRUE(w->L_DrumSetName->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(w->grab().save(windowtest::artifact("drum_editor_header")));

    // The remap popup of a row: header, list and footer in their places.
    QTest::mouseClick(w->L_DrumName[0], Qt::RightButton);
    ASSERT_TRUE(w->DrumNotesPopupShowing);
    EXPECT_EQ(w->DrumNotesPopup->size(), QSize(240, 460));
    EXPECT_EQ(w->PopupHeader->geometry(), QRect(5, 5, 230, 23));
    EXPECT_EQ(w->LB_DrumSounds->geometry(), QRect(21, 32, 211, 385));
    for (const char* button : {"Btn_OK", "Btn_Abbrechen", "Btn_Solo"}) {
        const QWidget* b = w->DrumNotesPopup->findChild<QWidget*>(QLatin1String(button));
        ASSERT_TRUE(b) << button;
        const QRect at(b->mapTo(w->DrumNotesPopup, QPoint(0, 0)), b->size());
        EXPECT_GE(at.top(), 420) << button;
        EXPECT_LE(at.bottom(), 454) << button;
    }
    EXPECT_TRUE(w->DrumNotesPopup->grab().save(windowtest::artifact("drum_editor_remap_popup")));
    w->DrumNotesPopup->hide();
    w->close();
}

// Each part's panels, kit name and row sliders where its window's bitmaps
// expect them: a client area 429 wide, the middle panel one pixel wider, the
// bottom panel at the bottom edge of the height the notes give (the first
// part's 430 wide, the others' 429); the first part's kit name a little
// higher and taller than the other two parts'; every slider as large as its
// track bitmap (166 x 21), at x 38 and 23 pixels per row.
TEST(DrumEditorWindow, PanelsKitNameAndSlidersOfEachPart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("three.mid");
    ASSERT_TRUE(writeFileBytes(path, songOf({drumTrack(9, {35, 36, 38}), drumTrack(10, {36, 38, 40}), drumTrack(2, {60, 61, 62})})));
    Opened o;
    ASSERT_TRUE(o.open(path));
    QWidget main;
    struct Case {
        int part;
        QRect kitName;
        int bottomWidth;
    };
    const Case cases[] = {
        {0, QRect(10, 10, 410, 32), 430}, {1, QRect(10, 12, 410, 28), 429}, {2, QRect(10, 12, 410, 28), 429}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        ASSERT_TRUE(o.t.Loaded.DrumEditors[size_t(c.part)].Enabled);
        OpenDrumEditor(&main, c.part, o.doc, o.t.Loaded.DrumEditors[size_t(c.part)], o.services());
        TDrumEditorForm* w = DrumEditorWindow(c.part);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->L_DrumSetName->geometry(), c.kitName);
        EXPECT_EQ(w->size(), QSize(429, 3 * 23 + 96));
        const auto* middle = w->findChild<QWidget*>(QStringLiteral("Panel_Middle"));
        const auto* bottom = w->findChild<QWidget*>(QStringLiteral("Panel_Bottom"));
        ASSERT_TRUE(middle && bottom);
        EXPECT_EQ(middle->geometry(), QRect(0, 77, 430, 459));
        EXPECT_EQ(bottom->geometry(), QRect(0, 3 * 23 + 96 - 22, c.bottomWidth, 22));
        for (int r : {0, 1, 19}) EXPECT_EQ(w->Dr_Slider[size_t(r)]->geometry(), QRect(38, 23 * r, 166, 21)) << r;
        w->close();
    }
}

// While the remap popup is open its row's name stays red under the name it
// had: a pick is heard at once, but the row is renamed only by OK, and a
// cancel leaves the old name. The popup stands right of the row's name,
// centred on it.
TEST(DrumEditorWindow, RemapPopupKeepsItsRowRedUntilItCloses)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("three.mid");
    ASSERT_TRUE(writeFileBytes(path, songOf({drumTrack(9, {35, 36, 38}), drumTrack(10, {36, 38, 40}), drumTrack(2, {36, 38, 42})})));
    Opened o;
    ASSERT_TRUE(o.open(path));
    QWidget main;
    OpenDrumEditor(&main, 2, o.doc, o.t.Loaded.DrumEditors[2], o.services());
    TDrumEditorForm* w = DrumEditorWindow(2);
    ASSERT_TRUE(w);
    const TMidiChannelData& d = o.doc.song().MidiData[size_t(w->DrumMidiChannel)];
    const int note = w->RowNote(0);
    ASSERT_GE(note, 0);
    TDrumLabel* name = w->L_DrumName[0];
    const QString own = name->text();
    const QString other = d.DrumArray[size_t(note + 4)].Name;
    ASSERT_NE(own, other);
    w->move(100, 300);  // room for the popup above the row

    w->NameLabelPress(0, Qt::RightButton);
    ASSERT_TRUE(w->DrumNotesPopupShowing);
    const QRect label(name->mapToGlobal(QPoint(0, 0)), name->size());
    // (The window system may shift a popup by its frame, a pixel or two.)
    EXPECT_LE(std::abs(w->DrumNotesPopup->x() - (label.right() + 1)), 3);
    EXPECT_LE(std::abs(w->DrumNotesPopup->geometry().center().y() - label.center().y()), 3);
    EXPECT_EQ(w->DrumNotesPopup->size(), QSize(240, 460));
    EXPECT_EQ(w->LB_DrumSounds->geometry(), QRect(21, 32, 211, 385));
    EXPECT_EQ(w->PopupHeader->text(), QStringLiteral("Orig: %1 - %2").arg(note).arg(own));
    EXPECT_TRUE(w->DrumNotesPopup->grab().save(windowtest::artifact("drum_remap_popup")));
    w->RemapApply(note + 4);
    EXPECT_EQ(d.DrumArray[size_t(note)].Transpose, 4);
    EXPECT_EQ(name->color(), 0xFFFF0000);
    EXPECT_EQ(name->text(), own);
    w->DrumNotesPopup->hide();  // cancelled
    EXPECT_EQ(d.DrumArray[size_t(note)].Transpose, 0);
    EXPECT_EQ(name->color(), 0xFF000000);
    EXPECT_EQ(name->text(), own);

    w->NameLabelPress(0, Qt::RightButton);
    w->RemapApply(note + 4);
    EXPECT_EQ(name->color(), 0xFFFF0000);
    EXPECT_EQ(name->text(), own);
    w->RemapOk();
    EXPECT_EQ(name->color(), 0xFFFFFF00);
    EXPECT_EQ(name->text(), other);
    w->close();
}
