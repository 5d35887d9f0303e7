// The Edit menu on a corpus song: every entry whose tool exists opens it,
// every other entry is disabled with its reason; the buttons and the shared
// shortcut keys reach the same launchers; a picture of the opened menu.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "controls/ui/CustomTrackBar.h"
#include "core/Song.h"
#include "editors/listedit/EventListRows.h"
#include "editors/ui/EventListModel.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/ListEditorForm.h"
#include "editors/ui/LogicalEditorForm.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/MidiPlayer.h"
#include "playback/ui/TransportControls.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace vlx;

namespace {

void key(QWidget* to, QEvent::Type type, int code, const QString& text = {}, Qt::KeyboardModifiers m = {})
{
    windowtest::sendKey(to, type, code, text, m);
}
void tap(QWidget* to, int code, const QString& text = {}, Qt::KeyboardModifiers m = {})
{
    key(to, QEvent::KeyPress, code, text, m);
    key(to, QEvent::KeyRelease, code, text, m);
}

constexpr EditTool kSongTools[] = {EditTool::TrackCopy,   EditTool::TrackDelete,    EditTool::TrackMove,
                                   EditTool::RangeCopy,   EditTool::RangeDelete,    EditTool::RangeTranspose,
                                   EditTool::MidiLonger,  EditTool::MidiShorter,    EditTool::FadeOut,
                                   EditTool::Undo};

QString firstCorpusSong()
{
    const QStringList songs = apptest::corpusSongs();
    return songs.isEmpty() ? QString() : songs.first();
}

}  // namespace

TEST(EditMenuWindow, EveryToolOpens)
{
    const QString song = firstCorpusSong();
    if (song.isEmpty())
        GTEST_SKIP() << "no corpus songs (scripts/setup installs them)";
    windowtest::Program p("en");
    TEditMenu& m = *p.form->EditMenu;
    EXPECT_FALSE(p.form->MM_Edit->menuAction()->isEnabled());  // no song yet
    ASSERT_TRUE(p.form->OpenChosenFile(song));
    EXPECT_TRUE(p.form->MM_Edit->menuAction()->isEnabled());

    QList<QDialog*> modals;
    p.modal = [&](QDialog& d) { modals << &d; };
    // What the launchers' checks say for this song (a drum part on channel
    // 10 only: the second and third drum editors and the merger refuse).
    QStringList refusals;
    for (size_t i = 0; i < size_t(EditTool::Count); ++i) {
        const EditTool tool = EditTool(i);
        QAction* item = m.Item(tool);
        ASSERT_NE(item, nullptr) << i;
        const std::string name = item->objectName().toStdString();
        if (!m.Connected(tool)) {
            EXPECT_FALSE(item->isEnabled()) << name;
            continue;
        }
        // The song tools' dialogs are walked by their own test (EditMenuTools).
        if (std::find(std::begin(kSongTools), std::end(kSongTools), tool) != std::end(kSongTools))
            continue;
        // A drum editor without a part of the song is offered disabled, the
        // Sound Canvas insertion editor on another model too.
        if (((tool == EditTool::DrumEditor2 || tool == EditTool::DrumEditor3) &&
             p.ctx->LastLoad.DrumEditors[size_t(int(tool) - int(EditTool::DrumEditor1))].Strip > 15) ||
            tool == EditTool::RolandInsertFX) {
            EXPECT_FALSE(item->isEnabled()) << name;
            continue;
        }
        EXPECT_TRUE(item->isEnabled()) << name;
        // Tempo takes over the list editor: its own test (below).
        if (tool == EditTool::Tempo) continue;
        const LaunchOutcome o = CheckLaunch(tool, p.ctx->song, m.State(), false);
        if (o.kind == LaunchOutcome::Message) refusals << o.text;
        item->trigger();
    }
    EXPECT_TRUE(refusals.contains("Only one drum track is in use."));
    QDialog* modal = nullptr;
    for (QDialog* d : modals)
        if (qobject_cast<TLogicalEditorForm*>(d)) modal = d;
    auto* ke = qobject_cast<TKeyEditorForm*>(p.form->window("TKeyEditorForm"));
    auto* list = qobject_cast<TEventListForm*>(p.form->window("TEventListForm"));
    auto* kb = qobject_cast<TVirtualKeysForm*>(p.form->window("TVirtualKeysForm"));
    ASSERT_TRUE(ke && list && kb);
    EXPECT_TRUE(ke->isVisible());
    EXPECT_EQ(ke->ShowingTrack, EditorTrackOfStrip(p.ctx->song, p.ctx->mixer.ActiveMidiIndex));
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->CB_TrackList->currentIndex(), ke->ShowingTrack);  // the active strip's track in both
    EXPECT_EQ(m.Btn_ListEditor->State(), "Button on");
    EXPECT_TRUE(kb->isVisible());
    // The logical editor opened modal on the key editor's track (the key editor is shown).
    auto* logical = qobject_cast<TLogicalEditorForm*>(modal);
    ASSERT_NE(logical, nullptr);
    EXPECT_TRUE(logical->windowTitle().contains("Key Editor"));
    EXPECT_EQ(logical->Session().track(), ke->ShowingTrack);
    EXPECT_EQ(p.messages, refusals);

    // The editor launchers are toggles; the list button follows its window.
    m.Item(EditTool::KeyEditor)->trigger();
    EXPECT_FALSE(ke->isVisible());
    m.Item(EditTool::ListEditor)->trigger();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(m.Btn_ListEditor->State(), "Button off");
    // Left click on the list button: the list editor; right click: the key editor.
    QTest::mouseClick(m.Btn_ListEditor, Qt::LeftButton);
    EXPECT_TRUE(list->isVisible());
    QTest::mouseClick(m.Btn_ListEditor, Qt::RightButton);
    EXPECT_TRUE(ke->isVisible());
    // The list editor closed from its own window: the button follows.
    list->close();
    EXPECT_EQ(m.Btn_ListEditor->State(), "Button off");
    // The first drum editor opened from its entry on the song's channel 10;
    // the drum button follows it and toggles it.
    QWidget* drums = p.form->window("TDrumsMainForm");
    ASSERT_NE(drums, nullptr);
    EXPECT_TRUE(drums->isVisible());
    EXPECT_TRUE(m.Btn_Drums->isEnabled());
    EXPECT_EQ(m.Btn_Drums->State(), "Button on");
    drums->close();
    EXPECT_EQ(m.Btn_Drums->State(), "Button off");
    QTest::mouseClick(m.Btn_Drums, Qt::LeftButton);
    EXPECT_TRUE(drums->isVisible());
}

// Tempo opens the list editor on "Master" with all its events and the meta
// event as the only insertion kind, whatever the list showed before; a tempo
// event can be inserted there; another track chosen afterwards lists as
// usual. A second Tempo closes the list editor, as its own entry does.
TEST(EditMenuWindow, TempoOpensTheListEditorOnTheMasterTrack)
{
    windowtest::Program p("en");
    const QString f = apptest::writeFile(p.dir.path() + "/song.mid", apptest::smallSong(60));
    ASSERT_TRUE(p.form->OpenChosenFile(f));
    TEditMenu& m = *p.form->EditMenu;
    QAction* tempo = m.Item(EditTool::Tempo);
    ASSERT_TRUE(m.Connected(EditTool::Tempo));
    EXPECT_TRUE(tempo->isEnabled());
    EXPECT_FALSE(tempo->toolTip().startsWith("Not available yet"));

    // The list editor opened before on the piano track with a narrowed filter.
    m.Item(EditTool::ListEditor)->trigger();
    auto* list = qobject_cast<TEventListForm*>(p.form->window("TEventListForm"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->CB_TrackList->currentIndex(), 1);
    list->CB_Filter->setCurrentIndex(1);
    m.Item(EditTool::ListEditor)->trigger();
    ASSERT_FALSE(list->isVisible());

    tempo->trigger();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(m.Btn_ListEditor->State(), "Button on");
    EXPECT_EQ(list->CB_TrackList->currentIndex(), 0);
    EXPECT_EQ(list->CB_TrackList->currentText(), QStringLiteral("Master"));
    EXPECT_EQ(list->ShowingTrack, 0);
    EXPECT_EQ(list->CB_Filter->currentIndex(), 0);
    EXPECT_FALSE(list->CB_Insert->isEnabled());
    EXPECT_EQ(list->CB_Insert->currentIndex(), list->CB_Insert->count() - 1);
    EXPECT_EQ(list->CB_Insert->currentText(), QStringLiteral("Meta event"));
    // The master track's events are listed, its tempo event among them.
    auto tempoRows = [list] {
        int n = 0;
        for (const ListRow& row : list->model()->rows())
            n += std::any_of(row.begin(), row.end(), [](const QString& c) { return c.contains("Tempo"); });
        return n;
    };
    EXPECT_EQ(tempoRows(), 1);
    auto masterEvents = [&p] {
        int n = 0;
        for (PtrMidiEvent e = p.ctx->song.MidiTrack[0].TrkFirstEvent; e; e = e->NextEvent) ++n;
        return n;
    };
    const int before = masterEvents();
    const int listed = list->L_EventCounter->text().toInt();

    // The fixed kind inserts a tempo event on the master track.
    list->PM_InsertMidiEventClick();
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('|').toStdString();
    EXPECT_EQ(masterEvents(), before + 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->L_EventCounter->text().toInt() == listed + 1; }, 2000));
    EXPECT_EQ(list->L_EventCounter->text().toInt(), listed + 1);
    EXPECT_EQ(tempoRows(), 2);

    // Another track: its filter and the choice of kinds come back.
    list->CB_TrackList->setCurrentIndex(1);
    EXPECT_EQ(list->ShowingTrack, 1);
    EXPECT_EQ(list->CB_Filter->currentIndex(), 1);
    EXPECT_TRUE(list->CB_Insert->isEnabled());
    EXPECT_GT(list->CB_Insert->count(), 1);

    // Tempo on the open list editor closes it.
    tempo->trigger();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(m.Btn_ListEditor->State(), "Button off");
}

// Whatever the menu offers disabled, the launchers' shared answer (which the
// headless tool prints) offers disabled too, and the other way round.
TEST(EditMenuWindow, EnabledEntriesAgreeWithTheSharedAnswer)
{
    for (const bool noteCheck : {true, false}) {
        SCOPED_TRACE(noteCheck ? "note check on" : "note check off");
        windowtest::Program p("en");
        p.ctx->settings.GeneralMidiCheck = noteCheck;
        const QString f = apptest::writeFile(p.dir.path() + "/song.mid", apptest::smallSong(60));
        TEditMenu& m = *p.form->EditMenu;
        auto agree = [&](const char* when) {
            // Without a song the whole menu is disabled, whatever its entries say.
            const bool menu = p.form->MM_Edit->menuAction()->isEnabled();
            for (size_t i = 0; i < size_t(EditTool::Count); ++i) {
                const EditTool tool = EditTool(i);
                EXPECT_TRUE(m.Connected(tool)) << EditToolName(tool);
                EXPECT_EQ(menu && m.Item(tool)->isEnabled(), EntryEnabled(tool, p.ctx->song, m.State()))
                    << EditToolName(tool) << " " << when;
            }
        };
        agree("without a song");
        ASSERT_TRUE(p.form->OpenChosenFile(f));
        EXPECT_EQ(m.Item(EditTool::RangeCopy)->isEnabled(), noteCheck);
        agree("after opening");
        // A change the one-step undo can take back.
        m.Item(EditTool::MidiLonger)->trigger();
        agree("after a change");
    }
}

TEST(EditMenuWindow, WithoutSongTheButtonsAndKeysSayOpenAFileFirst)
{
    for (const char* lang : {"de", "en"}) {
        windowtest::Program p(lang);
        TEditMenu& m = *p.form->EditMenu;
        QTest::mouseClick(m.Btn_ListEditor, Qt::LeftButton);
        QTest::mouseClick(m.Btn_ListEditor, Qt::RightButton);
        const QString text = QLatin1String(lang) == "de" ? QStringLiteral("Bitte öffnen Sie ein Midifile.")
                                                           : QStringLiteral("Please open a midi file.");
        EXPECT_EQ(p.messages, QStringList({text, text})) << lang;
        // F5 without a song does nothing at all; the drum button likewise.
        p.messages.clear();
        tap(p.form.get(), Qt::Key_F5);
        QTest::mouseClick(m.Btn_Drums, Qt::LeftButton);
        EXPECT_TRUE(p.messages.isEmpty());
        // The entries speak the language.
        EXPECT_EQ(m.Item(EditTool::RangeCopy)->text(),
                  QLatin1String(lang) == "de" ? QStringLiteral("Kopieren") : QStringLiteral("Copy Range"));
        EXPECT_EQ(m.Item(EditTool::DrumEditor2)->text(), QLatin1String(lang) == "de"
                                                             ? QStringLiteral("zeige 2. Drum Editor")
                                                             : QStringLiteral("show 2nd drum editor"));
    }
}

// After a song is opened the drum editors' entries, in the menu and in the
// drum button's popup, name the kit and channel of their part; an editor
// without a part keeps its plain name and is disabled.
TEST(EditMenuWindow, DrumEntriesNameTheKitAndChannelOfTheirPart)
{
    using namespace testutil;
    QByteArray drums = ev(0, {0xB9, 0, 0}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0});
    for (int n : {36, 38, 42}) drums += ev(0, {0x99, n, 100}) + ev(96, {0x89, n, 0});
    const QByteArray file = header(1, 3, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) +
                            chunk(ev(0, {0xC0, 0}) + ev(0, {0x90, 60, 90}) + ev(96, {0x80, 60, 0}) + eot()) +
                            chunk(drums + eot());
    struct Case {
        const char* lang;
        const char* first;   // the first editor's entry, its kit left out
        const char* second;  // the second's plain name
    };
    const Case cases[] = {
        {"en", "show 1. Drum Editor - \"%1\" on midi channel 10", "show 2. Drum Editor"},
        {"de", "zeige 1. Drum Editor - \"%1\" auf Midikanal 10", "zeige 2. Drum Editor"},
    };
    for (const Case& c : cases) {
        windowtest::Program p(c.lang);
        TEditMenu& m = *p.form->EditMenu;
        ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/drums.mid", file))) << c.lang;
        const QString first = m.Item(EditTool::DrumEditor1)->text();
        const qsizetype open = first.indexOf(u'"'), close = first.lastIndexOf(u'"');
        ASSERT_GT(close, open + 1) << first.toStdString();
        const QString kit = first.mid(open + 1, close - open - 1);
        EXPECT_NE(kit, "???");
        EXPECT_EQ(first, QString::fromUtf8(c.first).arg(kit));
        EXPECT_TRUE(m.Item(EditTool::DrumEditor1)->isEnabled());
        EXPECT_EQ(m.Item(EditTool::DrumEditor2)->text(), QString::fromUtf8(c.second));
        EXPECT_FALSE(m.Item(EditTool::DrumEditor2)->isEnabled());
        const QList<QAction*> popup = m.PM_Drums->actions();
        ASSERT_EQ(popup.size(), 3);
        EXPECT_EQ(popup[0]->text(), first);
        EXPECT_EQ(popup[1]->text(), QString::fromUtf8(c.second));
        EXPECT_FALSE(popup[1]->isEnabled());
        EXPECT_FALSE(popup[2]->isEnabled());
    }

    // Drums that play in a track of several channels, without any program
    // change: channel 10 has notes but no kit, so the first editor keeps its
    // plain name and is disabled, in the menu and in the popup.
    QByteArray mixed = ev(0, {0x90, 60, 90}) + ev(0, {0x99, 36, 100}) + ev(96, {0x80, 60, 0}) + ev(0, {0x89, 36, 0});
    const QByteArray noKit =
        header(1, 2, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(mixed + eot());
    windowtest::Program p("en");
    TEditMenu& m = *p.form->EditMenu;
    ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/nokit.mid", noKit)));
    ASSERT_GT(p.ctx->song.MidiData[9].ActiveNotes, 0);
    ASSERT_EQ(p.ctx->song.MidiData[9].Patch, -1);
    EXPECT_EQ(m.Item(EditTool::DrumEditor1)->text(), "show 1. Drum Editor");
    EXPECT_FALSE(m.Item(EditTool::DrumEditor1)->isEnabled());
    const QList<QAction*> popup = m.PM_Drums->actions();
    ASSERT_EQ(popup.size(), 3);
    EXPECT_EQ(popup[0]->text(), "show 1. Drum Editor");
    EXPECT_FALSE(popup[0]->isEnabled());
}

TEST(EditMenuWindow, TransportKeysDoWhatTheirButtonsDo)
{
    windowtest::Program p("en");
    const QString f = apptest::writeFile(p.dir.path() + "/song.mid", apptest::smallSong(60));
    ASSERT_TRUE(p.form->OpenChosenFile(f));
    TTransportControls& t = *p.form->Transport;
    // Keys go where the platform sends them: to the focused control of the
    // active window, or the window itself when no control takes the focus.
    // A button there would take Space and Enter for a click of its own.
    QApplication::setActiveWindow(p.form.get());
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), p.form.get());
    for (QWidget* c : p.form->findChildren<QWidget*>())
        if (c->window() == p.form.get() && c->isVisibleTo(p.form.get()) && c->isEnabled())
            EXPECT_EQ(c->focusPolicy(), Qt::NoFocus) << c->metaObject()->className() << " "
                                                    << c->objectName().toStdString();
    QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : p.form.get();

    tap(w, Qt::Key_Space, " ");
    EXPECT_EQ(t.player().State, stPlaying);
    QTest::qWait(300);
    tap(w, Qt::Key_Space, " ");
    EXPECT_EQ(t.player().State, stStopped);
    const int32_t started = t.player().LastPlayTimePosition;

    tap(w, Qt::Key_Return);
    EXPECT_EQ(t.player().State, stPlaying);
    tap(w, Qt::Key_Insert);
    EXPECT_EQ(t.player().State, stStopped);
    tap(w, Qt::Key_Return);
    tap(w, Qt::Key_0, "0");
    EXPECT_EQ(t.player().State, stStopped);

    // Page Up while playing stops, winds while held, plays again on release.
    // The step follows the key's own Shift and Ctrl, not a Ctrl whose
    // release some window never passed on.
    tap(w, Qt::Key_Return);
    t.CtrlKeyPressed = true;
    t.ShiftKeyPressed = true;
    key(w, QEvent::KeyPress, Qt::Key_PageUp);
    EXPECT_FALSE(t.CtrlKeyPressed);
    EXPECT_FALSE(t.ShiftKeyPressed);
    EXPECT_EQ(t.player().State, stStopped);
    EXPECT_TRUE(t.TransportTimer.isActive());
    EXPECT_EQ(t.TransportDirection, 1);
    EXPECT_TRUE(t.PlayingBeforeSeek);
    QTest::qWait(200);
    key(w, QEvent::KeyRelease, Qt::Key_PageUp);
    EXPECT_FALSE(t.TransportTimer.isActive());
    EXPECT_EQ(t.player().State, stPlaying);
    tap(w, Qt::Key_Space, " ");

    // Keypad minus winds backwards; stopped before, stopped after. Shift
    // held with it gives the larger step without a Shift press seen first.
    key(w, QEvent::KeyPress, Qt::Key_Minus, "-", Qt::KeypadModifier | Qt::ShiftModifier);
    EXPECT_EQ(t.TransportDirection, -1);
    EXPECT_TRUE(t.ShiftKeyPressed);
    EXPECT_FALSE(t.CtrlKeyPressed);
    key(w, QEvent::KeyRelease, Qt::Key_Minus, "-", Qt::KeypadModifier);
    EXPECT_EQ(t.TransportDirection, 0);
    EXPECT_EQ(t.player().State, stStopped);

    // "9": back to where playback last started.
    t.player().LastPlayTimePosition = 700;
    tap(w, Qt::Key_9, "9");
    EXPECT_EQ(p.form->Sliders.TrackBar->Value(), 700);
    (void)started;

    // F5 opens the list editor, Ctrl+F5 the key editor; F6 the copy-track dialog (modal).
    tap(w, Qt::Key_F5);
    EXPECT_TRUE(p.form->window("TEventListForm")->isVisible());
    tap(w, Qt::Key_F5, {}, Qt::ControlModifier);
    EXPECT_TRUE(p.form->window("TKeyEditorForm")->isVisible());
    auto* kb = qobject_cast<TVirtualKeysForm*>(p.form->window("TVirtualKeysForm"));
    ASSERT_NE(kb, nullptr);
    EXPECT_TRUE(kb->Shortcuts.Available(AppCommand::TrackCopy));
    EXPECT_TRUE(kb->Shortcuts.Available(AppCommand::ListEditor));
    QString modalName;
    p.modal = [&](QDialog& d) { modalName = d.objectName(); };
    tap(w, Qt::Key_F6);
    EXPECT_EQ(modalName, "TCopyTrackForm");
    EXPECT_TRUE(p.messages.isEmpty());

    // A tool connected later: its entry and its key go through its check.
    TEditMenu& m = *p.form->EditMenu;
    int copies = 0;
    m.Connect(EditTool::TrackCopy, [&] { ++copies; });
    EXPECT_TRUE(m.Item(EditTool::TrackCopy)->isEnabled());
    EXPECT_FALSE(m.Item(EditTool::TrackCopy)->toolTip().startsWith("Not available yet"));
    EXPECT_TRUE(kb->Shortcuts.Available(AppCommand::TrackCopy));
    tap(w, Qt::Key_F6);
    m.Item(EditTool::TrackCopy)->trigger();
    EXPECT_EQ(copies, 2);
    for (auto& d : p.ctx->song.MidiData)
        d.Active = true;  // no channel left to copy a track to
    tap(w, Qt::Key_F6);
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(p.messages, QStringList{"There are no free midi channels to be copied to!"});
}

// Releasing a wind key queues the strips' controller, sound and drum values
// for the next start, as releasing a wind button does, and so does "9" going
// back to where playback last started: wound or jumped past a program
// change, the next start sends the program and volume of the new place
// before the first note. From the main window and a window that passes its
// keys on (the list editor's keypad keys), from the key editor's own keys,
// and "9" also from the key editor and the logical editor.
TEST(EditMenuWindow, WindKeysReleaseAndNineSendTheStripValuesAtTheNextStart)
{
    windowtest::Program p("en");
    ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/later.mid", apptest::laterProgramSong())));
    TTransportControls& t = *p.form->Transport;
    TMidiPlayer& player = t.player();
    TCustomTrackBar* bar = p.form->Sliders.TrackBar;
    QApplication::setActiveWindow(p.form.get());
    QApplication::processEvents();
    QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : p.form.get();
    p.form->EditMenu->Item(EditTool::ListEditor)->trigger();
    auto* list = qobject_cast<TEventListForm*>(p.form->window("TEventListForm"));
    ASSERT_TRUE(list && list->isVisible());
    p.form->EditMenu->Item(EditTool::KeyEditor)->trigger();
    QWidget* ke = p.form->window("TKeyEditorForm");
    ASSERT_TRUE(ke && ke->isVisible());
    TLogicalEditorForm* logical = nullptr;
    p.modal = [&](QDialog& d) { logical = qobject_cast<TLogicalEditorForm*>(&d); };
    p.form->EditMenu->Item(EditTool::LogicalEditor)->trigger();
    ASSERT_NE(logical, nullptr);
    QWidget* grid = list->ASG_EventList;

    // Nothing left over from the load or an earlier case: only what the
    // release or the jump queues goes out at the start.
    auto clearPending = [&] {
        for (TRealtimeChannel& rt : player.Realtime) {
            rt.Ctrl.fill(kUnset);
            rt.Patch = rt.SoundOff = rt.Volume = kUnset;
            rt.DrumLevel.fill(kUnset);
            rt.DrumLowPass.fill(kUnset);
            rt.DrumPitch.fill(kUnset);
            rt.DrumReverb.fill(kUnset);
        }
    };
    // Channel 16's last program and volume sent from the start of playback
    // up to its first note (-1: none).
    struct Heard {
        int program = -1, volume = -1;
    };
    auto heardIn = [](const std::vector<QByteArray>& sent) {
        Heard h;
        for (const QByteArray& b : sent) {
            if (b.size() != 3) continue;
            const int status = uint8_t(b[0]);
            if (status == 0x9F && b[2] != 0) break;
            if (status == 0xCF) h.program = b[1];
            if (status == 0xBF && b[1] == 7) h.volume = b[2];
        }
        return h;
    };
    auto heardAtStart = [&] {
        p.rec.clear();
        t.PlayButtonClick();
        EXPECT_EQ(player.State, stPlaying);
        const std::vector<QByteArray> sent = p.rec.bytes();
        t.StopButtonClick();
        return heardIn(sent);
    };

    enum class Do { Wind, WindWhilePlaying, Nine };
    struct Case {
        const char* name;
        Do what;
        QWidget* to;
        int key;
        Qt::KeyboardModifiers mods;
        int direction;  // Wind: the winding's direction
        int32_t from;   // the song time before
        int program, volume;  // what the new place plays
    };
    // Program 10 and volume 100 up to 2 s, program 20 and volume 60 after.
    // Winding forward takes 8 steps from 0 s to 2.4 s; back, 5 steps from
    // 3 s to 1.5 s. "9" goes from 0 s back to a start at 3 s.
    const Case cases[] = {
        {"Page Up", Do::Wind, w, Qt::Key_PageUp, {}, 1, 0, 20, 60},
        {"Page Down", Do::Wind, w, Qt::Key_PageDown, {}, -1, 3000, 10, 100},
        {"keypad +", Do::Wind, w, Qt::Key_Plus, Qt::KeypadModifier, 1, 0, 20, 60},
        {"keypad -", Do::Wind, w, Qt::Key_Minus, Qt::KeypadModifier, -1, 3000, 10, 100},
        {"keypad + passed on by the list editor", Do::Wind, grid, Qt::Key_Plus, Qt::KeypadModifier, 1, 0, 20, 60},
        {"keypad - passed on by the list editor", Do::Wind, grid, Qt::Key_Minus, Qt::KeypadModifier, -1, 3000, 10, 100},
        {"Page Down while playing", Do::WindWhilePlaying, w, Qt::Key_PageDown, {}, -1, 3000, 10, 100},
        {"Page Up in the key editor", Do::Wind, ke, Qt::Key_PageUp, {}, 1, 0, 20, 60},
        {"Page Up in the key editor while playing", Do::WindWhilePlaying, ke, Qt::Key_PageUp, {}, 1, 0, 20, 60},
        {"Page Down in the key editor", Do::Wind, ke, Qt::Key_PageDown, {}, -1, 3000, 10, 100},
        {"keypad + in the key editor", Do::Wind, ke, Qt::Key_Plus, Qt::KeypadModifier, 1, 0, 20, 60},
        {"9", Do::Nine, w, Qt::Key_9, {}, 0, 0, 20, 60},
        {"9 in the key editor", Do::Nine, ke, Qt::Key_9, {}, 0, 0, 20, 60},
        {"9 in the logical editor", Do::Nine, logical->CB_FilterValue1, Qt::Key_9, {}, 0, 0, 20, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(player.State, stStopped);
        bar->setValue(c.from);
        ASSERT_EQ(player.TimePosition, c.from);
        clearPending();
        const QString text = c.key == Qt::Key_9 ? QStringLiteral("9") : QString();
        Heard h;
        if (c.what == Do::Nine) {
            player.LastPlayTimePosition = 3000;
            tap(c.to, c.key, text, c.mods);
            EXPECT_EQ(bar->Value(), 3000);
            EXPECT_EQ(player.State, stStopped);
            h = heardAtStart();
        } else {
            // Winding while playing stops; the release plays on from the new place.
            const bool playing = c.what == Do::WindWhilePlaying;
            if (playing) t.PlayButtonClick();
            key(c.to, QEvent::KeyPress, c.key, text, c.mods);
            ASSERT_TRUE(t.TransportTimer.isActive());
            EXPECT_EQ(player.State, stStopped);
            EXPECT_EQ(t.TransportDirection, c.direction);
            for (int step = 0; step < (c.direction > 0 ? 8 : 5); ++step) t.TransportTimerTimer();
            p.rec.clear();
            key(c.to, QEvent::KeyRelease, c.key, text, c.mods);
            const std::vector<QByteArray> sent = p.rec.bytes();
            EXPECT_FALSE(t.TransportTimer.isActive());
            EXPECT_EQ(t.TransportDirection, 0);
            EXPECT_EQ(bar->Value(), c.direction > 0 ? 2400 : 1500);
            EXPECT_EQ(player.State, playing ? stPlaying : stStopped);
            if (playing) {
                t.StopButtonClick();
                h = heardIn(sent);
            } else {
                h = heardAtStart();
            }
        }
        EXPECT_EQ(h.program, c.program);
        EXPECT_EQ(h.volume, c.volume);
    }

    // The wind buttons' release sends the same values.
    bar->setValue(0);
    clearPending();
    emit t.ForwButton->pressed();
    for (int step = 0; step < 8; ++step) t.TransportTimerTimer();
    emit t.ForwButton->released();
    const Heard h = heardAtStart();
    EXPECT_EQ(h.program, 20);
    EXPECT_EQ(h.volume, 60);
}

TEST(EditMenuWindow, PictureOfTheOpenedMenu)
{
    const QString song = firstCorpusSong();
    if (song.isEmpty())
        GTEST_SKIP() << "no corpus songs";
    for (const char* lang : {"de", "en"}) {
        windowtest::Program p(lang);
        ASSERT_TRUE(p.form->OpenChosenFile(song));
        QMenu* edit = p.form->MM_Edit;
        // The track submenu, and the drums submenu with its kit and channel.
        const std::pair<QMenu*, const char*> subs[] = {{p.form->EditMenu->MME_Track, "edit_menu_%1"},
                                                       {p.form->EditMenu->MME_Drums, "edit_menu_drums_%1"}};
        for (auto [sub, name] : subs) {
            const QPoint at = p.form->mapToGlobal(QPoint(60, 24));
            edit->popup(at);
            QTest::qWait(50);
            edit->setActiveAction(sub->menuAction());
            QTest::qWait(300);
            ASSERT_TRUE(edit->isVisible());
            // The main window with the menu and its open submenu painted where they are.
            QPixmap shot = p.form->grab();
            QPainter painter(&shot);
            for (QMenu* menu : {edit, sub})
                if (menu->isVisible())
                    painter.drawPixmap(p.form->mapFromGlobal(menu->pos()), menu->grab());
            painter.end();
            ASSERT_TRUE(shot.save(windowtest::artifact(QString::fromLatin1(name).arg(lang))));
            EXPECT_TRUE(sub->isVisible());
            sub->hide();
            edit->hide();
        }
    }
}

// The logical editor on the active channel when no track carries it: the
// launcher opens it all the same, on no track, with the channel in its
// caption; its pass then changes nothing. Nothing is refused.
TEST(EditMenuWindow, LogicalEditorOpensOnAChannelWithoutTrack)
{
    using namespace testutil;
    windowtest::Program p("en");
    const QByteArray piano = ev(0, {0xC0, 0}) + ev(0, {0x90, 60, 90}) + ev(384, {0x80, 60, 0}) + eot();
    const QByteArray file = header(1, 2, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(piano);
    ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/piano.mid", file)));
    p.ctx->mixer.ActiveMidiIndex = 5;
    p.ctx->mixer.ActiveMidiChannel = 5;
    TLogicalEditorForm* logical = nullptr;
    p.modal = [&](QDialog& d) { logical = qobject_cast<TLogicalEditorForm*>(&d); };
    p.messages.clear();
    p.form->EditMenu->Item(EditTool::LogicalEditor)->trigger();
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('|').toStdString();
    ASSERT_NE(logical, nullptr);
    EXPECT_EQ(logical->windowTitle(), QStringLiteral(" Logical Editor - active midi channel 6"));
    EXPECT_EQ(logical->Session().track(), -1);
}

// Notes left selected on a track (by an earlier pass of the logical editor,
// say) are unselected when the key editor opens on it, so the logical editor
// opened from there works on all its notes and offers Select.
TEST(EditMenuWindow, KeyEditorOpensWithNothingSelected)
{
    using namespace testutil;
    windowtest::Program p("en");
    const QByteArray piano = ev(0, {0x90, 60, 90}) + ev(384, {0x80, 60, 0}) + ev(0, {0x90, 62, 90}) +
                             ev(384, {0x80, 62, 0}) + eot();
    const QByteArray file = header(1, 2, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(piano);
    ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/piano.mid", file)));
    p.ctx->mixer.ActiveMidiIndex = 0;
    Song& song = p.ctx->song;
    ASSERT_GE(song.MidiTrack.size(), 2u);
    int marked = 0;
    for (PtrMidiEvent e = song.MidiTrack[1].TrkFirstEvent; e && e->NextEvent; e = e->NextEvent)
        if ((e->Command & 0xF0) == 0x90 || (e->Command & 0xF0) == 0x80) {
            e->Selected = true;
            ++marked;
        }
    ASSERT_EQ(marked, 4);
    p.form->EditMenu->Item(EditTool::KeyEditor)->trigger();
    auto* ke = qobject_cast<TKeyEditorForm*>(p.form->window("TKeyEditorForm"));
    ASSERT_TRUE(ke && ke->isVisible());
    ASSERT_EQ(ke->ShowingTrack, 1);
    for (PtrMidiEvent e = song.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
        EXPECT_FALSE(e->Selected) << int(e->Command) << " at " << e->Position;
    TLogicalEditorForm* logical = nullptr;
    p.modal = [&](QDialog& d) { logical = qobject_cast<TLogicalEditorForm*>(&d); };
    p.form->EditMenu->Item(EditTool::LogicalEditor)->trigger();
    ASSERT_NE(logical, nullptr);
    EXPECT_EQ(logical->windowTitle(), QStringLiteral(" Logical Editor - all events in Key Editor"));
    EXPECT_EQ(logical->CB_Functions->count(), 3);
}
