// The main window driven as a user would: start, open, save, reopen, quit.
// Every question and dialog is answered by the test through the window's prompts.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/AutoBackup.h"
#include "app/ui/AboutForm.h"
#include "app/ui/MainForm.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "app/ui/UpdateChecker.h"
#include "core/LoadFinishing.h"
#include "effects/ui/EffectWindowSetup.h"
#include "playback/export/AudioExport.h"
#include "playback/ui/AudioExportForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <memory>

#include <sys/stat.h>

using namespace vlx;
using namespace apptest;

namespace {

struct Shell {
    QTemporaryDir dir;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<TMainForm> form;

    // What the user answers, and what was asked.
    bool yes = true;
    int saveDiscardCancel = 2;
    QString openPath;
    QString savePath;
    QStringList messages;
    QStringList questions;
    QStringList warnings;  // "caption: text"
    struct SaveDialog {
        QString folder, fileName, filter;
        QString title;
        QStringList filters;  // the song's save dialogs: every filter, `filter` the selected one
    };
    std::vector<SaveDialog> saveDialogs;
    std::vector<QUrl> opened;
    bool opens = true;  // false: no program opens what is asked for
    std::function<void(QDialog&)> modal = [](QDialog&) {};

    QString store() const { return dir.path() + "/config/store.ini"; }
    QString path(const QString& rel) const { return dir.path() + "/" + rel; }

    UiPrompts prompts()
    {
        UiPrompts p;
        p.AskYesNo = [this](const QString& q) {
            questions << q;
            return yes;
        };
        p.AskSaveDiscardCancel = [this](const QString& q) {
            questions << q;
            return saveDiscardCancel;
        };
        p.ShowMessage = [this](const QString& m) { messages << m; };
        p.ShowWarning = [this](const QString& caption, const QString& text) { warnings << caption + ": " + text; };
        p.ChooseOpenFile = [this](const QString&, const QString&, const QString&) { return openPath; };
        p.ChooseSaveFile = [this](const QString&, const QString& folder, const QString& fileName,
                                  const QString& filter) {
            saveDialogs.push_back({folder, fileName, filter});
            return savePath;
        };
        p.ChooseSaveFileOf = [this](const QString& title, const QString& folder, const QString& fileName,
                                    const QStringList& filters, int selected) {
            saveDialogs.push_back({folder, fileName, filters.value(selected), title, filters});
            return savePath;
        };
        p.OpenUrl = [this](const QUrl& u) {
            opened.push_back(u);
            return opens;
        };
        p.ShowModal = [this](QDialog& d) { modal(d); };
        return p;
    }

    // Starts the program: the main window, then the other start-up windows.
    void start(QStringList args = {"velmora"}, bool complete = true)
    {
        form.reset();
        ctx = std::make_unique<AppContext>(store());
        form = std::make_unique<TMainForm>(*ctx, args, prompts());
        form->show();
        if (complete)
            form->RunStartupWindows();
    }

    void storeLanguage(const char* lang) { Settings(store()).WriteStrToUserRegistry("Lang", lang); }

    bool open(const QString& file)
    {
        openPath = file;
        form->MMF_OpenMidifileClick();
        return ctx->song.MidiFileLoaded && ctx->song.MidiFileName == file;
    }

    // Closes as the close box does; true when the window went.
    bool quit()
    {
        form->close();
        return !form->isVisible();
    }
};

QString stored(const QString& store, const QString& name)
{
    return Settings(store).ReadStrFromUserRegistry(name, QStringLiteral("<none>"));
}

// The format word of a saved song's header (bytes 8 and 9), -1 when unreadable.
int fileFormat(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = f.read(10);
    if (head.size() < 10 || !head.startsWith("MThd"))
        return -1;
    return (uchar(head[8]) << 8) | uchar(head[9]);
}

int countNotes(const Song& s)
{
    int n = 0;
    for (const TMyTrack& t : s.MidiTrack)
        for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
            n += (e->Command & 0xF0) == 0x90 && e->Value[1] > 0;
    return n;
}

}  // namespace

// A setting that cannot be written (an effect slot saved into a settings
// file that is no file) is told in the store's warning box, titled "Error",
// and its writer learns of it.
TEST(MainWindow, ASettingThatCannotBeWrittenIsToldInTheStoresErrorBox)
{
    Shell s;
    s.start();
    ASSERT_TRUE(s.warnings.isEmpty()) << s.warnings.join('\n').toStdString();
    QFile::remove(s.store());
    ASSERT_TRUE(QDir().mkpath(s.store()));
    EXPECT_FALSE(s.ctx->settings.WriteStrToUserRegistrySubdir("Yamaha PSR-SX900", "ChorusUserData", "53;64;64;64;2"));
    ASSERT_EQ(s.warnings.size(), 1);
    EXPECT_TRUE(s.warnings[0].startsWith("Error: Failed to set data for \"ChorusUserData\"")) << s.warnings[0].toStdString();
    EXPECT_TRUE(s.warnings[0].contains(QDir::toNativeSeparators(s.store()))) << s.warnings[0].toStdString();
    s.form.reset();
}

// The platform's box for it: a warning without an owner window, with one OK.
TEST(MainWindow, TheStoresErrorBoxHasNoOwnerWindow)
{
    Shell s;
    UiPrompts p = s.prompts();
    p.ShowWarning = {};  // the platform's box
    s.ctx = std::make_unique<AppContext>(s.store());
    s.form = std::make_unique<TMainForm>(*s.ctx, QStringList{"velmora"}, p);
    s.form->show();
    QFile::remove(s.store());
    ASSERT_TRUE(QDir().mkpath(s.store()));
    QMessageBox* box = nullptr;
    QWidget* owner = s.form.get();
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QTimer::singleShot(0, [&] {
        box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        owner = box->parentWidget();
        title = box->windowTitle();
        icon = box->icon();
        buttons = box->standardButtons();
        box->accept();
    });
    s.ctx->settings.WriteStrToUserRegistry("LyricsFontName", "Arial");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(title, "Error");
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    s.form.reset();
}

TEST(MainWindow, StartsWithMenusSlidersAndHiddenCallouts)
{
    Shell s;
    s.storeLanguage("en");
    s.start();
    TMainForm& f = *s.form;
    EXPECT_EQ(f.windowTitle(), " Velmora XI");
    EXPECT_EQ(f.centralWidget()->height(), 724);
    EXPECT_EQ(f.MM_File->title(), "File");
    EXPECT_EQ(f.MMS_Quit->text(), "Quit Velmora");
    EXPECT_EQ(f.MMS_Quit->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(f.MMF_SaveFileAsFormat1->shortcut(), QKeySequence("Ctrl+Shift+S"));
    EXPECT_EQ(f.MMF_SaveFileAsFormat0->shortcut(), QKeySequence("Ctrl+Alt+S"));
    EXPECT_EQ(f.L_FileName->text(), "... no midifile opened yet ...");
    EXPECT_EQ(f.MMS_Quit->parent(), f.MM_File);   // quit sits in the File menu
    EXPECT_EQ(f.MMS_About->parent(), f.MM_Help);  // about in the Help menu
    EXPECT_FALSE(f.MM_System->menuAction()->isVisible());
    EXPECT_FALSE(f.MM_View->menuAction()->isVisible());
    EXPECT_FALSE(f.MMF_History->menuAction()->isVisible());  // no recent files
    EXPECT_FALSE(f.MMF_SaveMidifile->isEnabled());
    EXPECT_FALSE(f.MMF_SaveMidifileAs->menuAction()->isEnabled());
    EXPECT_FALSE(f.MMF_Properties->isEnabled());

    // The code-made sliders with their first values; nothing of a song changed.
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(f.Sliders.TB_Volume[size_t(n)]->Value(), 100);
        EXPECT_EQ(f.Sliders.TB_Volume[size_t(n)]->Tag(), n);
        EXPECT_EQ(f.L_VolumeValue[size_t(n)]->text(), "100");
    }
    EXPECT_EQ(f.Sliders.TB_MasterVol->Value(), 0);
    EXPECT_EQ(f.Sliders.TB_DelayTimeSysex->Value(), 70);
    EXPECT_EQ(f.Sliders.TB_DelayFeedbackSysex->Value(), 70);
    EXPECT_EQ(f.ControllerValueLabels.at("TB_Expression")->text(), "127");
    EXPECT_FALSE(f.VelocityEditor->isVisible());
    EXPECT_FALSE(f.HintCalloutPanel->isVisible());
    EXPECT_FALSE(f.CP_ControllerHint->isVisible());
    EXPECT_FALSE(f.CP_VelocityHint->isVisible());
    EXPECT_TRUE(s.ctx->AllFormsCreated);
    EXPECT_TRUE(s.ctx->MidiDriverReady);
    // The post-start timer ends once start-up is complete.
    QTRY_VERIFY_WITH_TIMEOUT(!f.CleanHandles.isActive(), 4000);
    EXPECT_EQ(f.MM_System->title(), "Velmora");

    // A picture of the window for a reviewer (kept with the build, not in the sources).
    const QStringList songs = corpusSongs();
    if (!songs.isEmpty())
        s.open(songs.first());
    const QString artifacts = QCoreApplication::applicationDirPath() + "/artifacts";
    QDir().mkpath(artifacts);
    EXPECT_TRUE(f.grab().save(artifacts + "/main_window.png"));
}

TEST(MainWindow, OpenSaveAsFormat1ReopenAndQuit)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing (scripts/setup installs it)";
    Shell s;
    s.storeLanguage("en");
    s.start();
    ASSERT_TRUE(s.open(songs.first())) << s.messages.join('\n').toStdString();
    EXPECT_EQ(s.form->L_FileName->text(), FileNameLabelText(songs.first()));
    EXPECT_TRUE(s.form->MMF_SaveMidifile->isEnabled());
    const int tracks = s.ctx->song.NumberOfSourceTracks;
    const int notes = countNotes(s.ctx->song);

    QDir().mkpath(s.path("out"));
    s.savePath = s.path("out/saved.mid");
    s.form->MMF_SaveFileAsFormat1Click();
    ASSERT_TRUE(QFileInfo::exists(s.savePath)) << s.messages.join('\n').toStdString();
    EXPECT_TRUE(s.messages.isEmpty());
    QFile saved(s.savePath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray head = saved.read(10);
    EXPECT_EQ(head.left(4), "MThd");
    EXPECT_EQ(head.mid(8, 2), QByteArray("\x00\x01", 2));  // format 1
    EXPECT_EQ(s.ctx->settings.LastMidifilesList.first(), s.savePath);

    // Reopen through the recent-files menu.
    s.form->MMF_MidifileClick(0);
    ASSERT_TRUE(s.ctx->song.MidiFileLoaded);
    EXPECT_EQ(s.ctx->song.MidiFileName, s.savePath);
    EXPECT_EQ(s.ctx->song.MidiFileOrgFormat, 1);
    EXPECT_EQ(s.ctx->song.NumberOfSourceTracks, tracks);
    EXPECT_EQ(countNotes(s.ctx->song), notes);

    s.yes = true;
    EXPECT_TRUE(s.quit());
    EXPECT_EQ(s.questions.last(), "Terminate Velmora XI?");
    EXPECT_FALSE(s.ctx->song.MidiFileLoaded);
}

// A save that cannot write shows the writer's own message and, on the
// next line, the system's reason, in the window as in smftool.
TEST(MainWindow, AFailedSaveShowsTheSystemsReason)
{
    Shell s;
    s.storeLanguage("en");
    s.start();
    ASSERT_TRUE(s.open(writeFile(s.path("songs/A.mid"), smallSong(60))));
    const QString reason = QString::fromLocal8Bit(std::strerror(ENOENT));
    s.savePath = s.path("gone/B.mid");
    s.form->MMF_SaveFileAsFormat1Click();
    EXPECT_EQ(s.messages, QStringList{"Error saving the midifile \"" + s.savePath + "\"!\r" + reason});
    s.messages.clear();
    s.form->MMF_SaveFileAsFormat0Click();
    EXPECT_EQ(s.messages, QStringList{"Error rewriting the midi file \"" + s.savePath + "\"!\r" + reason});
    EXPECT_FALSE(QFileInfo::exists(s.path("gone")));
}

TEST(MainWindow, SaveCommandsAskUseTheDialogAndTheSongsFormat)
{
    Shell s;
    s.storeLanguage("en");
    s.start();
    const QString a = writeFile(s.path("songs/A.mid"), smallSong(60));
    ASSERT_TRUE(s.open(a));
    // A stand-in for the file writers: the shell's part is what is tested here.
    struct Call {
        QString path;
        int format;
    };
    std::vector<Call> calls;
    s.ctx->SaveSong = [&](const Song&, const QString& path, int format) {
        calls.push_back({path, format});
        return SongSaveOutcome{writeFile(path, smallSong(60)) == path, QString()};
    };
    s.ctx->SongFileFormat = 0;  // as read from a format-0 file

    s.yes = false;  // Save answered No changes nothing
    s.form->MMF_SaveMidifileClick();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(s.questions.last(), "Do you really want to overwrite the midifile \"" + a + "\"?");
    s.yes = true;  // Yes writes the song's own format to its own file
    s.form->MMF_SaveMidifileClick();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].path, a);
    EXPECT_EQ(calls[0].format, 0);

    // Save as format 1 proposes the song's name in the source folder with the format 1 filter.
    s.savePath = s.path("songs/B");  // no extension typed: ".mid" is added
    s.ctx->doc.markChanged();
    s.form->MMF_SaveFileAsFormat1Click();
    ASSERT_EQ(s.saveDialogs.size(), 1u);
    EXPECT_EQ(s.saveDialogs[0].folder, s.path("songs/"));
    EXPECT_EQ(s.saveDialogs[0].fileName, "A.mid");
    EXPECT_EQ(s.saveDialogs[0].filter, "Midifile Format 1 (*.mid)");
    EXPECT_EQ(s.saveDialogs[0].filters, QStringList({"Midifile Format 0 (*.mid)", "Midifile Format 1 (*.mid)"}));
    EXPECT_EQ(s.saveDialogs[0].title, "Save Midifile");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].path, s.path("songs/B.mid"));
    EXPECT_EQ(calls[1].format, 1);
    EXPECT_FALSE(s.ctx->SongChanged);
    EXPECT_EQ(s.form->L_FileName->text(), FileNameLabelText(s.path("songs/B.mid")));
    EXPECT_EQ(s.form->MMF_Midifile[0]->text(), s.path("songs/B.mid"));

    // Cancelling the dialog saves nothing; a failing writer is reported.
    s.savePath.clear();
    s.form->MMF_SaveFileAsFormat0Click();
    EXPECT_EQ(calls.size(), 2u);
    s.ctx->SaveSong = [](const Song&, const QString&, int) { return SongSaveOutcome{false, "Error writing the file"}; };
    s.savePath = s.path("songs/C.mid");
    s.form->MMF_SaveFileAsFormat0Click();
    EXPECT_EQ(s.saveDialogs.back().filter, "Midifile Format 0 (*.mid)");  // the first filter selected
    EXPECT_EQ(s.messages.last(), "Error writing the file");
    EXPECT_EQ(s.ctx->song.MidiFileName, s.path("songs/B.mid"));

    // Properties of the loaded song: the format it was last saved in.
    s.form->MMF_PropertiesClick();
    EXPECT_TRUE(s.messages.last().startsWith("File name \"B.mid\"\r\rMIDI-Format: 1\rResolution: 480\rSong length: "));
}

TEST(MainWindow, RecentFilesAfterOpeningAThenB)
{
    Shell s;
    s.start();
    const QString a = writeFile(s.path("songs/A.mid"), smallSong(60));
    const QString b = writeFile(s.path("songs/B.mid"), smallSong(62));
    ASSERT_TRUE(s.open(a));
    ASSERT_TRUE(s.open(b));
    EXPECT_EQ(stored(s.store(), "LastMidifilesList"), b + "\t" + a);
    EXPECT_TRUE(s.form->MMF_History->menuAction()->isVisible());
    EXPECT_EQ(s.form->MMF_Midifile[0]->text(), b);
    EXPECT_EQ(s.form->MMF_Midifile[1]->text(), a);
    EXPECT_FALSE(s.form->MMF_Midifile[2]->isVisible());
    s.form->MMF_MidifileClick(1);
    EXPECT_EQ(s.ctx->song.MidiFileName, a);
    EXPECT_EQ(stored(s.store(), "LastMidifilesList"), a + "\t" + b);
    s.form->MMF_MidifileClick(7);  // beyond the list: nothing
    EXPECT_EQ(s.ctx->song.MidiFileName, a);
}

TEST(MainWindow, DamagedFileShowsTheReadersMessageAndKeepsTheLoadedSong)
{
    Shell s;
    s.storeLanguage("en");
    s.start();
    const QString a = writeFile(s.path("songs/A.mid"), smallSong(60));
    ASSERT_TRUE(s.open(a));
    PtrMidiEvent patch = s.ctx->song.MidiData[0].PatchEvent;
    ASSERT_NE(patch, nullptr);
    patch->Value[0] = 9;  // an edit
    s.ctx->doc.markChanged();
    const QString label = s.form->L_FileName->text();

    const QString bad = writeFile(s.path("songs/Bad.mid"), damagedSong());
    EXPECT_FALSE(s.open(bad));
    ASSERT_EQ(s.messages.size(), 1);
    EXPECT_FALSE(s.messages.first().isEmpty());
    EXPECT_TRUE(s.ctx->song.MidiFileLoaded);
    EXPECT_EQ(s.ctx->song.MidiFileName, a);
    EXPECT_EQ(s.ctx->song.MidiData[0].PatchEvent, patch);
    EXPECT_EQ(patch->Value[0], 9);
    EXPECT_TRUE(s.ctx->SongChanged);
    EXPECT_EQ(s.form->L_FileName->text(), label);
    EXPECT_TRUE(s.form->MMF_SaveMidifile->isEnabled());
    EXPECT_EQ(stored(s.store(), "LastMidifilesList"), a);
    // The menus follow the song that stays: its editors and tools are offered.
    EXPECT_TRUE(s.form->MM_Edit->menuAction()->isEnabled());
    QAction* list = s.form->findChild<QAction*>("MME_ListEditor");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isEnabled());
}

TEST(MainWindow, ASongReadInPartOpensWithAWordAboutWhatIsMissing)
{
    Shell s;
    s.storeLanguage("en");
    s.start();
    using namespace testutil;
    // The piano track's chunk declares the length of its first note only.
    const QByteArray first = ev(0, {0xC0, 4}) + ev(0, {0x91, 60, 100}) + ev(1920, {0x81, 60, 0});
    const QByteArray cut = header(1, 2, 3840) + chunk(eot()) + QByteArray("MTrk") + be32(uint32_t(first.size())) + first +
                           ev(480, {0x90, 62, 100}) + ev(480, {0x80, 62, 0}) + eot();
    const QString file = writeFile(s.path("songs/Cut.mid"), cut);
    ASSERT_TRUE(s.open(file));
    ASSERT_EQ(s.messages.size(), 1);
    EXPECT_TRUE(s.messages.first().startsWith("The file is damaged: track 1 ends early")) << s.messages.first().toStdString();
    // What was read is there. The reset stands at tick 0 ahead of channel 2's
    // note there, and the program change one tick behind it: the song is
    // shorter than the place a start program would move to.
    PtrMidiEvent reset = nullptr;
    for (const TMyTrack& t : s.ctx->song.MidiTrack)
        for (PtrMidiEvent e = t.TrkFirstEvent; e && !reset; e = e->NextEvent)
            if (e->isSysex()) reset = e;
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->Position, 0);
    EXPECT_EQ(s.ctx->song.MidiData[0].Patch, 4);
    EXPECT_EQ(s.ctx->song.MidiData[0].PatchEvent->Position, 1);
    EXPECT_EQ(s.ctx->song.MaxSongPosition, 1930);
}

TEST(MainWindow, ChangedSongIsBackedUpBeforeTheNextOneOpens)
{
    Shell s;
    s.storeLanguage("en");
    s.start();
    Settings(s.store()).WriteBoolToUserRegistry("AutoBackupEnabled", false);
    const QString a = writeFile(s.path("songs/A.mid"), smallSong(60));
    const QString b = writeFile(s.path("songs/B.mid"), smallSong(62));
    ASSERT_TRUE(s.open(a));
    QStringList backups;
    s.ctx->SaveSong = [&](const Song&, const QString& path, int) {
        backups << path;
        return SongSaveOutcome{true, QString()};
    };
    s.ctx->doc.markChanged();
    ASSERT_TRUE(s.open(b));
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(backups[0].startsWith(s.ctx->DataPath + "AutoBackups/A_"));

    // A backup that fails asks before the changes are dropped; No keeps the song.
    s.ctx->SaveSong = [](const Song&, const QString&, int) { return SongSaveOutcome{false, "disk full"}; };
    s.ctx->doc.markChanged();
    s.yes = false;
    EXPECT_FALSE(s.open(a));
    EXPECT_EQ(s.ctx->song.MidiFileName, b);
    EXPECT_TRUE(s.questions.last().contains("disk full"));
    EXPECT_TRUE(s.ctx->AutoBackupChanged);
}

TEST(MainWindow, CommandLineSongOpensOnceStartUpIsComplete)
{
    Shell s;
    const QString a = writeFile(s.path("songs/Polka.MID"), smallSong(60));
    s.start({"velmora", a}, false);
    int plays = 0;
    s.ctx->StartPlayback = [&] { ++plays; };
    EXPECT_TRUE(s.form->AutoloadTimer.isActive());
    QTest::qWait(700);
    EXPECT_FALSE(s.ctx->song.MidiFileLoaded);  // windows and routes are not ready yet
    s.form->RunStartupWindows();
    QTRY_VERIFY_WITH_TIMEOUT(s.ctx->song.MidiFileLoaded, 5000);
    EXPECT_EQ(s.ctx->song.MidiFileName, a);
    EXPECT_FALSE(s.form->AutoloadTimer.isActive());
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(s.ctx->settings.SourcePath, s.path("songs/"));

    // A dropped file takes the same way; only ".mid" files open.
    const QString midi = writeFile(s.path("songs/Other.midi"), smallSong(62));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(midi), QUrl::fromLocalFile(a)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::LinkAction);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.form.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(s.ctx->AutoloadFileName, midi);  // the first file only
    QTRY_VERIFY_WITH_TIMEOUT(!s.form->AutoloadTimer.isActive(), 3000);
    EXPECT_EQ(s.ctx->song.MidiFileName, a);
    EXPECT_EQ(plays, 1);
}

TEST(MainWindow, CommandLineSongThatIsAPipeIsToldAtOnce)
{
    Shell s;
    const QString pipe = s.path("Polka.mid");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    s.start({"velmora", pipe});
    int plays = 0;
    s.ctx->StartPlayback = [&] { ++plays; };
    s.form->DisplayMessageTimerTimer();  // a start-up message is answered first
    s.messages.clear();
    s.form->AutoloadTimerTimer();  // start-up is complete: the tick opens at once
    EXPECT_FALSE(s.form->AutoloadTimer.isActive());
    EXPECT_FALSE(s.ctx->song.MidiFileLoaded);
    ASSERT_EQ(s.messages.size(), 1);
    EXPECT_TRUE(s.messages[0].contains("\"" + pipe + "\"")) << s.messages[0].toStdString();
    EXPECT_TRUE(s.messages[0].contains("Not a regular file")) << s.messages[0].toStdString();
    EXPECT_EQ(plays, 0);
}

TEST(MainWindow, LanguageAndWindowPlacesSurviveARestart)
{
    Shell s;
    s.storeLanguage("en");
    s.start();
    EXPECT_EQ(s.form->MM_File->title(), "File");
    s.ctx->settings.GermanLanguage = true;  // as the settings window stores it
    s.ctx->settings.StoreSetting("Lang");
    s.form->move(123, 77);
    s.form->MMS_ScaleClick(3);
    EXPECT_EQ(s.ctx->ScaleIndex, 3);
    EXPECT_TRUE(s.form->MMS_Scale[3]->isChecked());
    ASSERT_TRUE(s.quit());

    s.start();
    EXPECT_EQ(s.form->MM_File->title(), "Datei");
    EXPECT_EQ(s.form->MMF_SaveMidifile->text(), "Speichern");
    EXPECT_EQ(s.form->MMS_Quit->text(), "Velmora XI beenden");
    EXPECT_EQ(s.form->L_FileName->text(), "... noch kein Midifile geöffnet ...");
    EXPECT_EQ(s.form->pos(), QPoint(123, 77));
    EXPECT_EQ(s.ctx->ScaleIndex, 0);  // the scale choice is not read back
    for (QAction* a : s.form->MMS_Scale)
        EXPECT_FALSE(a->isChecked());
}

TEST(MainWindow, QuitOffersToSaveUnsavedChanges)
{
    Shell s;
    s.storeLanguage("en");
    s.start();
    EXPECT_TRUE(s.quit());  // no song: no question
    EXPECT_TRUE(s.questions.isEmpty());

    s.start();
    const QString a = writeFile(s.path("songs/A.mid"), smallSong(60));
    ASSERT_TRUE(s.open(a));
    s.ctx->doc.markChanged();
    s.saveDiscardCancel = 2;  // cancel: the program keeps running with its song
    EXPECT_FALSE(s.quit());
    EXPECT_TRUE(s.ctx->song.MidiFileLoaded);
    EXPECT_TRUE(s.questions.last().startsWith("The midifile \"" + a + "\" has been changed."));
    s.saveDiscardCancel = 0;  // save, but the save fails: the failure is shown and nothing closes
    s.ctx->SaveSong = [](const Song&, const QString&, int) { return SongSaveOutcome{false, "disk full"}; };
    EXPECT_FALSE(s.quit());
    EXPECT_FALSE(s.messages.isEmpty());
    EXPECT_TRUE(s.ctx->SongChanged);
    s.ctx->SaveSong = [](const Song&, const QString&, int) { return SongSaveOutcome{true, QString()}; };
    const int asked = int(s.questions.size());
    EXPECT_TRUE(s.quit());  // saved: closes without the second question
    EXPECT_EQ(s.questions.size(), asked + 1);
    EXPECT_FALSE(s.ctx->song.MidiFileLoaded);

    s.start();
    ASSERT_TRUE(s.open(a));
    s.ctx->doc.markChanged();
    s.saveDiscardCancel = 1;  // discard
    EXPECT_TRUE(s.quit());
}

TEST(MainWindow, TerminateQuestionWithoutChanges)
{
    Shell s;
    s.storeLanguage("de");
    s.start();
    ASSERT_TRUE(s.open(writeFile(s.path("A.mid"), smallSong(60))));
    s.yes = false;
    EXPECT_FALSE(s.quit());
    EXPECT_EQ(s.questions.last(), "Velmora XI beenden?");
    s.yes = true;
    EXPECT_TRUE(s.quit());
}

TEST(MainWindow, DeferredMessageShowsTheLaterTextOnce)
{
    Shell s;
    s.start();
    s.form->DisplayMessageLater("first");
    s.form->DisplayMessageLater("second");
    EXPECT_TRUE(s.messages.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(s.messages.size(), 1, 3000);
    QTest::qWait(500);
    EXPECT_EQ(s.messages, QStringList{"second"});
}

TEST(MainWindow, AboutBoxShowsTheVersionAndClosesWithEnterOrEsc)
{
    Shell s;
    s.storeLanguage("en");
    s.start();
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        bool seen = false;
        s.modal = [&](QDialog& d) {
            auto* about = qobject_cast<TAboutForm*>(&d);
            ASSERT_NE(about, nullptr);
            EXPECT_EQ(about->windowTitle(), "About Velmora XI");
            EXPECT_EQ(about->L_ProductName->text(), "Velmora XI x64");
            EXPECT_EQ(about->L_Version->text(), s.ctx->VersionString);
            EXPECT_EQ(about->size(), QSize(400, 235));
            d.show();
            QTest::keyClick(&d, key);
            EXPECT_FALSE(d.isVisible());
            seen = true;
        };
        s.form->MMS_AboutClick();
        EXPECT_TRUE(seen);
    }
}

TEST(MainWindow, UpdateCheckAnswersAndTheDownloadAddress)
{
    Shell s;
    s.storeLanguage("en");
    s.start();
    s.form->MMH_UpdatesClick();  // no server configured: said so, nothing fetched
    EXPECT_EQ(s.messages.last(), "The update check is not configured (no update address in the settings).");
    EXPECT_FALSE(s.form->Updates->running());

    s.ctx->VersionRoot = "11.9";
    const QByteArray newer = "Software-Liste\r\nx\r\nKv52\ta\tb\t11.10\r\n";
    s.yes = true;
    s.form->HTTPReqRequestCompleted(newer);  // newer, but no download address: nothing opened
    EXPECT_TRUE(s.questions.last().startsWith("There is a newer version available: 11.10."));
    EXPECT_TRUE(s.opened.empty());
    s.ctx->settings.UpdateDownloadAddress = "file:///bin/sh";  // never anything but a web page
    s.form->HTTPReqRequestCompleted(newer);
    EXPECT_TRUE(s.opened.empty());
    s.ctx->settings.UpdateDownloadAddress = "https://example.org/velmora";
    s.form->HTTPReqRequestCompleted(newer);
    ASSERT_EQ(s.opened.size(), 1u);
    EXPECT_EQ(s.opened[0], QUrl("https://example.org/velmora"));

    s.form->HTTPReqRequestCompleted("Software-Liste\r\nx\r\nKv52\ta\tb\t11.9\r\n");
    EXPECT_EQ(s.messages.last(), "You are already using the newest version.");
    s.form->HTTPReqRequestCompleted("");
    EXPECT_EQ(s.messages.last(), "Error retreaving data over internet!");
}

TEST(MainWindow, AssociationIsWrittenUnaskedThenExplainedAndManualReportsAMissingFile)
{
    Shell s;
    s.storeLanguage("en");
    s.start();
    s.form->AssociationApplicationsDir = s.path("share/applications");
    s.form->AssociationConfigDir = s.path("config-home");
    const qsizetype asked = s.questions.size();
    s.form->MMH_AssocWithMIDClick();
    // The menu item itself is the request: no question, and no message when it worked.
    EXPECT_EQ(s.questions.size(), asked);
    EXPECT_TRUE(QFileInfo::exists(s.path("share/applications/velmora-xi.desktop")));
    EXPECT_TRUE(s.messages.isEmpty());
    s.form->MMH_AssocWithMIDClick();
    EXPECT_EQ(s.questions.size(), asked);
    ASSERT_EQ(s.messages.size(), 1);
    EXPECT_TRUE(s.messages[0].startsWith("Velmora XI is already registered"));

    s.form->ManualFolder = s.path("manual/");
    s.form->MMH_ManualClick();
    EXPECT_EQ(s.messages.last(), "File \"" + s.path("manual/OperatingManual.html") + "\" not found");
    writeFile(s.path("manual/LocalManual.html"), "<html>");
    s.form->MMH_ManualClick();
    ASSERT_EQ(s.opened.size(), 1u);
    EXPECT_EQ(s.opened[0], QUrl::fromLocalFile(s.path("manual/LocalManual.html")));
}

TEST(MainWindow, StripHintsAndBrowsers)
{
    Shell s;
    s.start();
    TCustomTrackBar* strip = s.form->Sliders.TB_Volume[0];
    s.form->TB_HintMouseEnter(strip);  // no song: no name, no hint
    EXPECT_FALSE(s.form->HintTimer.isActive());

    ASSERT_TRUE(s.open(writeFile(s.path("A.mid"), smallSong(60))));
    EXPECT_EQ(strip->Value(), 90);  // the song's volume
    EXPECT_EQ(s.form->L_VolumeValue[0]->text(), "90");
    EXPECT_FALSE(strip->TagString().isEmpty());
    s.form->TB_HintMouseEnter(strip);
    QTRY_VERIFY_WITH_TIMEOUT(s.form->HintCalloutPanel->isVisible(), 2000);
    EXPECT_EQ(s.form->L_VoiceNameHint->text(), strip->TagString());
    s.form->TB_HintMouseLeave();
    EXPECT_FALSE(s.form->HintCalloutPanel->isVisible());

    s.form->TBCtrl_HintMouseEnter(s.form->Sliders.TB_Controller72);
    QTRY_VERIFY_WITH_TIMEOUT(s.form->CP_ControllerHint->isVisible(), 2000);
    EXPECT_EQ(s.form->L_ControllerHint->text(), "Release time");
    s.form->TBCtrl_HintMouseLeave();

    // The General MIDI route's browser exists after a load and is hidden by the next one.
    QWidget* gm = s.form->window("TGMPatches");
    ASSERT_NE(gm, nullptr);
    EXPECT_FALSE(gm->isVisible());
    gm->show();
    ASSERT_TRUE(s.open(writeFile(s.path("B.mid"), smallSong(62))));
    EXPECT_EQ(s.form->window("TGMPatches"), gm);
    EXPECT_FALSE(gm->isVisible());
}

// The solo and mute buttons show their strip's sound name in the strips'
// callout, right of the button and a little above it; the record buttons
// show none.
TEST(MainWindow, SoloAndMuteButtonsShowTheStripsNameBesideThem)
{
    Shell s;
    s.start();
    TMixerPanel& m = *s.form->Mixer;
    auto enter = [](QWidget* w) {
        QEvent e(QEvent::Enter);
        QCoreApplication::sendEvent(w, &e);
    };
    auto leave = [](QWidget* w) {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(w, &e);
    };
    enter(m.Btn_Mute[0]);  // no song: no name, no hint
    EXPECT_FALSE(s.form->HintTimer.isActive());

    ASSERT_TRUE(s.open(writeFile(s.path("A.mid"), smallSong(60))));
    const QString name = s.form->Sliders.TB_Volume[0]->TagString();
    ASSERT_FALSE(name.isEmpty());
    struct Case {
        const char* what;
        QWidget* button;
        bool hint;
    } cases[] = {{"mute", m.Btn_Mute[0], true}, {"solo", m.Btn_Solo[0], true}, {"record", m.Btn_Rec[0], false}};
    for (const Case& c : cases) {
        enter(c.button);
        EXPECT_EQ(s.form->HintTimer.isActive(), c.hint) << c.what;
        if (!c.hint) {
            leave(c.button);
            continue;
        }
        EXPECT_EQ(s.form->HintTimer.interval(), 300) << c.what;
        QTRY_VERIFY_WITH_TIMEOUT(s.form->HintCalloutPanel->isVisible(), 2000);
        const QString artifacts = QCoreApplication::applicationDirPath() + "/artifacts";
        QDir().mkpath(artifacts);
        EXPECT_TRUE(s.form->grab().save(artifacts + "/strip_" + QLatin1String(c.what) + "_callout.png"));
        EXPECT_EQ(s.form->L_VoiceNameHint->text(), name) << c.what;
        EXPECT_EQ(s.form->HintCalloutPanel->pos(),
                  QPoint(c.button->x() + c.button->width() + 2, c.button->y() - 3)) << c.what;
        // The name shows in the callout; the button's own hint names its channel.
        EXPECT_EQ(c.button->toolTip(), QStringLiteral("midi channel 1")) << c.what;
        leave(c.button);
        EXPECT_FALSE(s.form->HintCalloutPanel->isVisible()) << c.what;
        EXPECT_FALSE(s.form->HintTimer.isActive()) << c.what;
    }
}

// Controller 94 is the variation send on the Yamaha XG models and the delay
// send on the others: its slider's callout and its caption's hint say which,
// from the start on and after the main output's model changes.
TEST(MainWindow, ControllerNinetyFourIsNamedAfterTheMainOutputsModel)
{
    Shell s;
    s.storeLanguage("en");
    Settings(s.store()).WriteStrToUserRegistry("MidiInstrument00", "Yamaha Tyros 4");
    s.start();
    ASSERT_FALSE(s.ctx->MidiRouting.empty());
    ASSERT_EQ(s.ctx->MidiRouting[0].InstrumValue, 62);
    auto* caption = s.form->findChild<QLabel*>("Ctrl94");
    ASSERT_NE(caption, nullptr);
    TCustomTrackBar* cc94 = s.form->Sliders.TB_Controller94;
    EXPECT_EQ(cc94->TagString(), "Variation");
    EXPECT_EQ(caption->toolTip(), "Variation");
    // The controller panel has the Tyros rows, without the Roland delay rows,
    // under the main output's model name.
    EXPECT_EQ(s.form->Panel_Controllers->height(), 229);
    EXPECT_EQ(s.form->Mixer->L3_ActiveInstrument->text(), "Yamaha Tyros 4");
    EXPECT_FALSE(s.form->Mixer->L3_ActiveInstrument->isHidden());
    // The model's effect panel stands from the start, before any song.
    const QString artifacts = QCoreApplication::applicationDirPath() + "/artifacts";
    QDir().mkpath(artifacts);
    EXPECT_TRUE(s.form->grab().save(artifacts + "/main_window_tyros4_start.png"));

    ASSERT_TRUE(s.open(writeFile(s.path("A.mid"), smallSong(60))));
    s.form->TBCtrl_HintMouseEnter(cc94);
    QTRY_VERIFY_WITH_TIMEOUT(s.form->CP_ControllerHint->isVisible(), 2000);
    EXPECT_EQ(s.form->L_ControllerHint->text(), "Variation");
    s.form->TBCtrl_HintMouseLeave();

    // A General MIDI main output: the delay send again.
    s.ctx->MidiRouting[0].InstrumValue = 0;
    ASSERT_TRUE(s.open(writeFile(s.path("B.mid"), smallSong(62))));
    EXPECT_EQ(cc94->TagString(), "Delay");
    EXPECT_EQ(caption->toolTip(), "Delay");
}

TEST(MainWindow, SaveAsChangesTheFormatOfLaterSavesBackupsAndProperties)
{
    Shell s;
    s.storeLanguage("en");
    s.start();
    const QString a = writeFile(s.path("songs/A.mid"), smallSong(60));  // a format-1 file
    ASSERT_TRUE(s.open(a));
    ASSERT_EQ(fileFormat(a), 1);

    // Save as format 0: the new file and every later save of the song are format 0.
    s.savePath = s.path("songs/Zero.mid");
    s.form->MMF_SaveFileAsFormat0Click();
    ASSERT_EQ(fileFormat(s.savePath), 0) << s.messages.join('|').toStdString();
    s.form->MMF_PropertiesClick();
    EXPECT_TRUE(s.messages.last().contains("MIDI-Format: 0")) << s.messages.last().toStdString();
    s.ctx->doc.markChanged();
    QFile::remove(s.savePath);
    s.yes = true;
    s.form->MMF_SaveMidifileClick();
    EXPECT_EQ(fileFormat(s.savePath), 0);
    const BackupOutcome backup = BackupSongNow(*s.ctx, QDateTime::currentDateTime());
    ASSERT_EQ(backup.kind, BackupOutcome::Written) << backup.message.toStdString();
    EXPECT_EQ(fileFormat(backup.path), 0);

    // Save as format 1 turns it back; saving on quitting follows too.
    s.savePath = s.path("songs/One.mid");
    s.form->MMF_SaveFileAsFormat1Click();
    EXPECT_EQ(fileFormat(s.savePath), 1);
    s.ctx->doc.markChanged();
    QFile::remove(s.savePath);
    s.saveDiscardCancel = 0;
    EXPECT_TRUE(s.quit());
    EXPECT_EQ(fileFormat(s.path("songs/One.mid")), 1);
}

TEST(MainWindow, QuittingAfterTheSettingsTookTheChangedSongOffStillAsks)
{
    Shell s;
    s.storeLanguage("en");
    s.start();
    const QString a = writeFile(s.path("songs/A.mid"), smallSong(60));
    ASSERT_TRUE(s.open(a));
    s.ctx->doc.markChanged();
    // What the settings window's OK does after a change of output it cannot apply to the song.
    s.ctx->song.MidiFileLoaded = false;
    s.ctx->InstrumentChanged = true;

    s.saveDiscardCancel = 2;  // cancel: nothing is lost
    EXPECT_FALSE(s.quit());
    ASSERT_FALSE(s.questions.isEmpty());
    EXPECT_TRUE(s.questions.last().startsWith("The midifile \"" + a + "\" has been changed."));
    s.saveDiscardCancel = 0;  // save: the held song is written before the program ends
    QFile::remove(a);
    EXPECT_TRUE(s.quit());
    EXPECT_EQ(fileFormat(a), 1);
}

TEST(MainWindow, MenuItemsWithoutTheirToolStayDisabled)
{
    Shell s;
    s.storeLanguage("de");
    s.start();
    ASSERT_TRUE(s.open(writeFile(s.path("songs/A.mid"), smallSong(60))));
    ASSERT_LT(s.ctx->song.MaxSongPositionMeasure, 999);  // the song can be made longer, not shorter
    QAction* longer = s.form->findChild<QAction*>("MME_MidiLonger");
    ASSERT_NE(longer, nullptr);
    EXPECT_EQ(longer->text(), "Midifile um 1 Takt länger");
    EXPECT_TRUE(longer->isEnabled());
    EXPECT_FALSE(s.form->findChild<QAction*>("MME_MidiShorter")->isEnabled());
    EXPECT_FALSE(s.form->findChild<QAction*>("MMS_ImportSettings")->isEnabled());
    int without = 0;
    for (QAction* a : s.form->findChildren<QAction*>())
        if (a->property("WithoutTool").toBool()) {
            ++without;
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString() << " " << a->text().toStdString();
        }
    EXPECT_GE(without, 1);  // the entries whose tools are still to come
    // Audio files come from the export items; the item that would do nothing says so.
    EXPECT_FALSE(s.form->MMF_AudioProduction->isEnabled());
    EXPECT_TRUE(s.form->MMF_AudioProduction->toolTip().contains("Export zu MP3"));
    EXPECT_TRUE(s.form->MM_File->toolTipsVisible());
    // The commands that exist are there.
    EXPECT_TRUE(s.form->MMF_SaveMidifile->isEnabled());
    EXPECT_TRUE(s.form->MMF_Properties->isEnabled());
    EXPECT_TRUE(s.form->MMH_Manual->isEnabled());
}

TEST(MainWindow, HelpManualOpensTheShippedManualInTheChosenLanguage)
{
    for (const char* lang : {"de", "en"}) {
        Shell s;
        s.storeLanguage(lang);
        s.start();
        s.form->MMH_ManualClick();
        EXPECT_TRUE(s.messages.isEmpty()) << s.messages.join('|').toStdString();
        ASSERT_EQ(s.opened.size(), 1u);
        const QString file = s.opened[0].toLocalFile();
        EXPECT_TRUE(file.endsWith(QLatin1String(lang) == "de" ? "/manual/Bedienungsanleitung.html"
                                                             : "/manual/OperatingManual.html"))
            << file.toStdString();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QString html = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(html.contains(QLatin1String(lang) == "de" ? "<html lang=\"de\">" : "<html lang=\"en\">"));
        EXPECT_TRUE(html.contains("Velmora XI"));
    }
}

// Without a program that opens HTML files the manual's message names the
// file in both languages, so that the user can open it by hand.
TEST(MainWindow, HelpManualWithoutAnOpenerNamesTheFile)
{
    const struct {
        const char* lang;
        const char* file;
        const char* text;
    } cases[] = {
        {"de", "Bedienungsanleitung.html", "Unbekannter Fehler beim Aufruf der Datei \""},
        {"en", "OperatingManual.html", "Unexpected error opening the file \""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        Shell s;
        s.storeLanguage(c.lang);
        s.start();
        s.opens = false;
        s.messages.clear();
        s.form->MMH_ManualClick();
        const QString file = s.form->ManualFolder + QLatin1String(c.file);
        ASSERT_EQ(s.opened.size(), 1u);
        EXPECT_EQ(s.opened[0], QUrl::fromLocalFile(file));
        EXPECT_EQ(s.messages, QStringList{QString::fromUtf8(c.text) + file + u'"'});
    }
}

TEST(MainWindow, AudioExportItemsAskForTheFileAndOpenTheExportWindow)
{
    Shell s;
    s.start();
    ASSERT_TRUE(s.open(writeFile(s.path("songs/A.mid"), smallSong(60))));
    // The items have their command now (enabled while a strip plays through a VST instrument).
    for (QMenu* m : {s.form->MMF_WavExport, s.form->MMF_MP3Export})
        for (QAction* a : m->actions()) EXPECT_FALSE(a->property("WithoutTool").toBool()) << a->text().toStdString();

    // With no strip on a VST instrument there is nothing to render: the
    // export says so and asks for no file.
    s.messages.clear();
    s.form->MMF_AudioExportClick(2);
    EXPECT_TRUE(s.saveDialogs.empty());
    EXPECT_EQ(s.messages, QStringList{NoInstrumentToExportText(false)});
    // The main output a VST instrument from here on.
    ASSERT_FALSE(s.ctx->MidiRouting.empty());
    s.ctx->MidiRouting[0].VSTi = true;

    struct Case {
        int tag;
        const char* proposal;
        const char* filter;
        const char* format;
        const char* file;
    };
    const Case cases[] = {
        {2, "A.wav", "WAV (*.wav)", "WAV 16-Bit Dithering", "out.wav"},
        {8, "A.mp3", "MP3 (*.mp3)", "MP3 192 kbit", "out.mp3"},
        {5, "A.mp3", "MP3 (*.mp3)", "MP3 320 kbit", "out.mp3"},
    };
    const int32_t songLength = s.ctx->Player->SongLength;
    ASSERT_GT(songLength, 0);
    for (const Case& k : cases) {
        QString shownClass, shownFile, shownFormat;
        bool barBefore = true, barWhileRendering = false, hourglass = false;
        int barMaximum = -1, barAtEnd = -1;
        s.modal = [&](QDialog& d) {
            shownClass = d.objectName();
            shownFile = d.findChild<QLabel*>("L_File")->text();
            shownFormat = d.findChild<QLabel*>("L_Format")->text();
            // The render's progress (every 100 ms of song time) shows on the
            // main window's bar, with the hourglass over the main window.
            barBefore = !s.form->ProgressBar->isHidden();
            auto& form = static_cast<TAudioExportForm&>(d);
            ASSERT_TRUE(form.OnProgress);
            form.OnProgress(0);
            barWhileRendering = !s.form->ProgressBar->isHidden();
            barMaximum = s.form->ProgressBar->maximum();
            hourglass = s.form->cursor().shape() == Qt::WaitCursor;
            form.OnProgress(songLength + 3000);
            barAtEnd = s.form->ProgressBar->value();
        };
        s.savePath = s.path("out");  // typed without its ending
        s.saveDialogs.clear();
        s.form->MMF_AudioExportClick(k.tag);
        ASSERT_EQ(s.saveDialogs.size(), 1u) << k.tag;
        EXPECT_EQ(s.saveDialogs[0].fileName, k.proposal);
        EXPECT_EQ(s.saveDialogs[0].filter, k.filter);
        EXPECT_EQ(shownClass, "TAudioExportForm");
        EXPECT_EQ(shownFormat, k.format);
        EXPECT_EQ(shownFile, QDir::toNativeSeparators(s.path(k.file)));
        EXPECT_FALSE(barBefore) << k.tag;
        EXPECT_TRUE(barWhileRendering) << k.tag;
        EXPECT_EQ(barMaximum, songLength) << k.tag;
        EXPECT_EQ(barAtEnd, songLength) << k.tag;
        EXPECT_TRUE(hourglass) << k.tag;
        EXPECT_TRUE(s.form->ProgressBar->isHidden()) << k.tag;
        EXPECT_NE(s.form->cursor().shape(), Qt::WaitCursor) << k.tag;
    }
    // Cancelled file choice: no window.
    bool shown = false;
    s.modal = [&](QDialog&) { shown = true; };
    s.savePath.clear();
    s.form->MMF_AudioExportClick(1);
    EXPECT_FALSE(shown);
}

namespace {

// Effect windows that remember whether they are shown; the factory notes
// whether the main window's progress bar was up while it was asked.
struct ShownWindow : IEffectWindow {
    bool shown = false;
    void ResetInsertion(int, bool, const QString&) override {}
    bool IsShown() const override { return shown; }
    void SetShown(bool on) override { shown = on; }
};

struct BarWatchingFactory : IEffectWindowFactory {
    QProgressBar* bar = nullptr;
    int asked = 0, withBar = 0;
    bool none = false;
    bool shotTaken = false;
    std::unique_ptr<IEffectWindow> Create(const EffectWindowRequest&) override
    {
        ++asked;
        withBar += bar && bar->isVisible();
        if (withBar == 5 && !shotTaken) {  // the bar half way, as the user sees it
            const QString artifacts = QCoreApplication::applicationDirPath() + "/artifacts";
            QDir().mkpath(artifacts);
            shotTaken = bar->window()->grab().save(artifacts + "/main_window_effect_progress.png");
        }
        if (none)
            return nullptr;
        return std::make_unique<ShownWindow>();
    }
};

}  // namespace

// The "Equalizer" label and the progress bar of the song open follow the
// main output's model: the bar is up only while a model's windows are first
// made, the label shows for a model with effect windows and opens its part EQ.
TEST(MainWindow, EqualizerLabelAndProgressBarFollowTheMainOutputsModel)
{
    const QStringList songs = corpusSongs();
    ASSERT_GE(songs.size(), 2) << "the openttd-openmsx package is missing (scripts/setup installs it)";
    Shell s;
    s.storeLanguage("en");
    s.start();
    BarWatchingFactory factory;
    factory.bar = s.form->ProgressBar;
    s.form->EffectWindowFactory = &factory;
    ASSERT_FALSE(s.ctx->MidiRouting.empty());

    // General MIDI: no effect windows, no label.
    s.ctx->MidiRouting[0].InstrumValue = 0;
    ASSERT_TRUE(s.open(songs[0]));
    EXPECT_EQ(factory.asked, 0);
    EXPECT_TRUE(s.form->L_TrackEqualizer->isHidden());

    // Tyros 3, first open: every window is asked for with the bar up; the bar goes when the open ends.
    s.ctx->MidiRouting[0].InstrumValue = 54;
    ASSERT_TRUE(s.open(songs[1]));
    ASSERT_EQ(s.ctx->MidiRouting[0].InstrumValue, 54);
    EXPECT_EQ(factory.asked, 10);
    EXPECT_EQ(factory.withBar, 10);
    EXPECT_TRUE(factory.shotTaken);
    EXPECT_TRUE(s.form->ProgressBar->isHidden());
    EXPECT_FALSE(s.form->L_TrackEqualizer->isHidden());
    EXPECT_TRUE(s.form->L_TrackEqualizer->isEnabled());
    const QString artifacts = QCoreApplication::applicationDirPath() + "/artifacts";
    QDir().mkpath(artifacts);
    EXPECT_TRUE(s.form->grab().save(artifacts + "/main_window_equalizer.png"));

    auto* multiPart = static_cast<ShownWindow*>(s.ctx->effectWindows->Find(EffectModelId::Tyros3, EffectWindowKind::MultiPart));
    ASSERT_NE(multiPart, nullptr);
    QTest::mouseClick(s.form->L_TrackEqualizer, Qt::LeftButton);
    EXPECT_TRUE(multiPart->shown);
    QTest::mouseClick(s.form->L_TrackEqualizer, Qt::LeftButton);
    EXPECT_FALSE(multiPart->shown);

    // A second open with the same model makes nothing and shows no bar.
    factory.withBar = 0;
    ASSERT_TRUE(s.open(songs[0]));
    EXPECT_EQ(factory.asked, 10);
    EXPECT_FALSE(s.form->L_TrackEqualizer->isHidden());

    // With automatic System Exclusive off the label is hidden again.
    s.ctx->settings.AutoSysex = false;
    ASSERT_TRUE(s.open(songs[1]));
    EXPECT_TRUE(s.form->L_TrackEqualizer->isHidden());

    // A model whose part EQ has no window: the label shows greyed, with no
    // hint that calls an editor missing, and a click does nothing.
    s.ctx->settings.AutoSysex = true;
    factory.none = true;
    s.ctx->MidiRouting[0].InstrumValue = 87;
    ASSERT_TRUE(s.open(songs[0]));
    EXPECT_FALSE(s.form->L_TrackEqualizer->isHidden());
    EXPECT_FALSE(s.form->L_TrackEqualizer->isEnabled());
    EXPECT_TRUE(s.form->L_TrackEqualizer->toolTip().isEmpty());
    QTest::mouseClick(s.form->L_TrackEqualizer, Qt::LeftButton);
    EXPECT_TRUE(s.messages.isEmpty()) << s.messages.join('\n').toStdString();
    s.form->EffectWindowFactory = nullptr;
}
