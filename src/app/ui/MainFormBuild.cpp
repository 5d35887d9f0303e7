#include "app/ui/MainForm.h"
#include "controls/ui/ActiveWindow.h"
#include "app/ui/ScreenFit.h"
#include "app/ui/VstiToggle.h"
#include "controls/ui/FormPlaceWindow.h"

#include "app/AppVersion.h"
#include "app/EditLaunchers.h"
#include "app/MainFormTexts.h"
#include "app/Startup.h"
#include "app/ui/ProgramIcon.h"
#include "app/ui/QtTranslations.h"
#include "app/ui/UpdateChecker.h"
#include "app/ui/WindowRegistry.h"
#include "app/ui/EditMenu.h"
#include "app/ui/EffectPanel.h"
#include "core/Lang.h"
#include "app/ui/PlaybackWiring.h"
#include "app/ui/ToolsWiring.h"
#include "editors/ui/ListEditorForm.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "playback/ui/TransportControls.h"
#include "platform/Paths.h"
#include "platform/midi/MidiPort.h"
#include "playback/ui/AudioExportForm.h"
#include "playback/ui/LyricsForm.h"
#include "playback/ui/VstiForm.h"
#include "playback/ui/LyricsView.h"
#include "effects/ui/EffectWindowSetup.h"
#include "mixer/ChannelRedirect.h"
#include "mixer/StripEdit.h"
#include "mixer/ui/ControllerForm.h"
#include "mixer/ui/MixerPanel.h"
#include "sounds/DataPaths.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QMenuBar>
#include <QLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

namespace vlx {

namespace {

// The owner of a question or file dialog: the program's window the user
// works in. The window manager raises a dialog together with its owner, so a
// question owned by the main window would lift it over the editor whose key
// or button asked.
QWidget* promptOwner(QWidget* main)
{
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : main;
}

// The platform's save dialog with one filter.
struct PlatformSaveDialog {
    QWidget* parent;
    QString operator()(const QString& title, const QString& folder, const QString& fileName, const QString& filter) const
    {
        return QFileDialog::getSaveFileName(promptOwner(parent), title, QDir(folder).filePath(fileName), filter);
    }
};

QString displayText(const QString& text) { return MessageLines(text); }

QRect desktopRect()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 1920, 1080);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QRect& geometry, const QString& text = QString())
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

QFrame* makeCallout(QWidget* parent, const QString& name, const QString& labelName, QLabel*& label)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 225));
    pal.setColor(QPalette::WindowText, Qt::black);
    f->setPalette(pal);
    label = new QLabel(f);
    label->setObjectName(labelName);
    label->setGeometry(6, 3, 180, 18);
    f->resize(192, 24);
    f->hide();
    return f;
}

}  // namespace

TMainForm::TMainForm(AppContext& context, const QStringList& arguments, UiPrompts prompts, QWidget* parent)
    : QMainWindow(parent), ctx(context), Prompts(std::move(prompts)), Updates(new UpdateChecker(this))
{
    setObjectName(QStringLiteral("TMainForm"));
    // A question or dialog gives the keys back to the window it was raised from.
    ReturnKeysAfterDialogs();
    // The effect windows reset, show and label themselves from the document's
    // notices; one registry for the run, kept by a second main window too.
    if (!ctx.effectWindows) {
        ctx.effectWindows = std::make_shared<EffectWindows>();
        ctx.effectWindows->Follow(ctx.doc.notifier());
    }
    // The platform's dialogs for what the caller left open.
    if (!Prompts.AskYesNo)
        Prompts.AskYesNo = [this](const QString& text) {
            return QMessageBox::question(promptOwner(this), QLatin1String(kApplicationTitle), displayText(text),
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
        };
    if (!Prompts.AskSaveDiscardCancel)
        Prompts.AskSaveDiscardCancel = [this](const QString& text) {
            const auto b = QMessageBox::question(promptOwner(this), QLatin1String(kApplicationTitle), displayText(text),
                                                 QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                                 QMessageBox::Save);
            return b == QMessageBox::Save ? 0 : b == QMessageBox::Discard ? 1 : 2;
        };
    if (!Prompts.ShowMessage)
        Prompts.ShowMessage = [this](const QString& text) {
            QMessageBox::information(promptOwner(this), QLatin1String(kApplicationTitle), displayText(text));
        };
    // The settings store's box has no owner window: it is the store's, not
    // the main window's.
    if (!Prompts.ShowWarning)
        Prompts.ShowWarning = [](const QString& caption, const QString& text) {
            QMessageBox::warning(nullptr, caption, displayText(text));
        };
    // A setting that cannot be written is told in the store's own box.
    ctx.settings.MyRegistry.ShowMessageBox = [this](const QString& caption, const QString& text) {
        Prompts.ShowWarning(caption, text);
    };
    if (!Prompts.ChooseOpenFile)
        Prompts.ChooseOpenFile = [this](const QString& title, const QString& folder, const QString& filter) {
            return QFileDialog::getOpenFileName(promptOwner(this), title, folder, filter);
        };
    if (!Prompts.ChooseSaveFile) Prompts.ChooseSaveFile = PlatformSaveDialog{this};
    if (!Prompts.ChooseSaveFileOf)
        Prompts.ChooseSaveFileOf = [this](const QString& title, const QString& folder, const QString& fileName,
                                          const QStringList& filters, int selected) {
            // A one-filter prompt put in place of the platform's dialog gets
            // the selected filter alone.
            if (Prompts.ChooseSaveFile && !Prompts.ChooseSaveFile.target<PlatformSaveDialog>())
                return Prompts.ChooseSaveFile(title, folder, fileName, filters.value(selected));
            QString chosen = filters.value(selected);
            return QFileDialog::getSaveFileName(promptOwner(this), title, QDir(folder).filePath(fileName),
                                                filters.join(QLatin1String(";;")), &chosen);
        };
    if (!Prompts.OpenUrl)
        Prompts.OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    if (!Prompts.ShowModal)
        Prompts.ShowModal = [](QDialog& d) { d.exec(); };

    // ---- Creation, in its order ----------------------------------------------
    ctx.MidiDriverReady = false;
    setWindowTitle(QLatin1String(kApplicationTitle));
    setWindowIcon(QIcon(ProgramIcon(64)));
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ScaledLayout"));
    client->setFixedSize(1024, 724);
    setCentralWidget(client);

    StartupInput in;
    in.ApplicationPath = QCoreApplication::applicationDirPath() + u'/';
    in.DataPathCandidate = DataPath();
    in.SystemLanguageName = GetSystemLanguageName();
    in.Desktop = desktopRect();
    in.Arguments = arguments;
    in.Year = QDate::currentDate().year();
    in.ConfirmReset = [this](const QString& q) { return Prompts.AskYesNo(q); };
    // Shown once the window is up.
    in.Tell = [this](const QString& m) { QTimer::singleShot(0, this, [this, m] { Prompts.ShowMessage(m); }); };
    ReadStartupState(ctx, in);
    // Qt's own dialogs speak the program's language.
    InstallQtTranslations(ctx.german());

    BuildMenus();
    BuildPanels();
    CreateVstiLabel(*this);
    InstallScreenFitting(*this);
    EditMenu = new TEditMenu(*this);
    connect(this, &TMainForm::songOpened, EditMenu, &TEditMenu::SongOpened);
    // The lyrics: their panel over the display panel, the lyrics button and the song transposition.
    Lyrics = new TLyricsView(LyricsContextOf(ctx), client, DisplayPanel->geometry(), client, QRect(730, 75, 100, 27));
    Lyrics->ShowMessage = [this](const QString& m) { Prompts.ShowMessage(m); };
    Lyrics->Position = [this] { return Sliders.TrackBar ? Sliders.TrackBar->Value() : 0; };
    ApplyTexts();
    ApplyShortcuts();

    // The window keeps the size its panels are laid out for.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    // Main window place: centred on the screen unless both values were stored.
    {
        const FormPlace& place = ctx.settings.formPlace(QStringLiteral("MainForm"));
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect ref = screen ? screen->availableGeometry() : desktopRect();
        adjustSize();
        PlaceWindowFrame(*this, FormOpenPosition(place, frameGeometry().size(), ref));
    }
    FillRecentMenu();
    ApplyFileMenuState();

    CreateSliders();
    Transport = CreateTransport(ctx, *this);
    // The display timer drives the karaoke highlight.
    Transport->OnKaraokeStep = [this](int32_t ms) { Lyrics->KaraokeStep(ms); };
    Transport->OnLoopLyrics = [this](const TLyricPosition& p) { Lyrics->LoopLyrics(p); };
    Transport->OnSeekLyrics = [this](int32_t ms) { Lyrics->ShowTBLyrics(ms); };
    Transport->OnLyricsReset = [this] { Lyrics->LyricsReset(); };
    // The vocal harmony's timed on/off list follows the player.
    Transport->OnVocalHarmonyTick = [this](int32_t ms) { VocalSwitchTick(ctx, ms); };
    Transport->OnVocalHarmonySeek = [this](int32_t ms) { VocalSwitchSeek(ctx, ms); };
    Transport->OnVocalHarmonyReset = [this] { VocalSwitchReset(ctx); };
    Mixer = std::make_unique<TMixerPanel>(ctx, MixerHost());
    // The solo and mute buttons show their strip's sound name as the volume sliders do.
    for (int n = 0; n < 16; ++n) {
        Mixer->Btn_Mute[size_t(n)]->installEventFilter(this);
        Mixer->Btn_Solo[size_t(n)]->installEventFilter(this);
    }
    Mixer->OnSongTransposed = [this] { Lyrics->ShowTransposedText(); };
    Mixer->OnRecArm = [this](int strip, int channel, bool armed) {
        Transport->ArmRecording(strip, channel, armed);
        if (!armed) Mixer->ShowRecLamp(false);
    };
    Mixer->RecordingRunning = [this] { return Transport->Recording->RecordingMidi(); };
    Mixer->RecTransposeOf = [this](int strip) { return Transport->Recording->Options.RecTranspose[size_t(strip & 15)]; };
    Mixer->SetRecTranspose = [this](int strip, int semitones) {
        Transport->Recording->Options.RecTranspose[size_t(strip & 15)] = semitones;
    };
    Transport->OnRecModeMenu = [this] {
        QWidget* b = Transport->RecButton;
        PopupMenu_RecMode->popup(b->mapToGlobal(QPoint(8, b->height())));
    };
    // The REC label lights while MIDI arrives at the recording input and
    // goes out step by step after the last note.
    auto* inputLamp = new QTimer(this);
    inputLamp->setObjectName(QStringLiteral("MidiInMonitorTimer"));
    inputLamp->setInterval(100);
    Transport->Recording->OnInputActivity = [this, inputLamp](bool) {
        Mixer->ShowRecLamp(true);
        inputLamp->start();
    };
    // The "OCTAVE" label holds it lit while pressed (with the input open).
    Mixer->OnOctaveRight = [this, inputLamp](bool pressed) {
        if (Transport->Recording->OctaveLabelPressed(pressed)) inputLamp->start();
    };
    connect(inputLamp, &QTimer::timeout, this, [this, inputLamp] {
        const bool lit = Transport->Recording->MonitorTick();
        Mixer->ShowRecLamp(lit);
        if (!lit) inputLamp->stop();
    });
    Mixer->RedirectMidiChannel = [this](uint8_t channel, uint8_t target) { RedirectStripChannel(channel, target); };
    Mixer->MoveSongPosition = [this](int32_t ms) { MoveSongPosition(ms); };
    Mixer->SwitchPanelLook = [this](bool standard) { SwitchPanelLook(standard); };
    // The strips' level meters follow the player; the winding step reads Shift and Ctrl.
    Transport->DisplayVolume = [this](int strip, int level) { Mixer->DisplayVolume(strip, level); };
    Transport->ShowVolume = [this](int strip, int volume) { Mixer->ShowVolume(strip, volume); };
    Transport->ShowControllerPanel = [this](int strip) { Mixer->ShowControllerPanel(strip); };
    Transport->OverviewController = [this] {
        const auto* overview = qobject_cast<TControllerForm*>(window(QStringLiteral("TControllerForm")));
        return overview && overview->isVisible() ? overview->ControllerIndex() : -1;
    };
    Transport->ListShowsTrack = [this] {
        const auto* list = qobject_cast<TEventListForm*>(window(QStringLiteral("TEventListForm")));
        return list && list->isVisible() && list->ShowingTrack >= 0;
    };
    Transport->RangeWindowOpen = [this] {
        return EditMenu ? RangeWindowOpenText(EditMenu->State(), ctx.german()) : QString();
    };
    Transport->ShowOverview = [this] {
        if (auto* overview = qobject_cast<TControllerForm*>(window(QStringLiteral("TControllerForm"))))
            overview->ShowController();
    };
    Mixer->OnKeyState = [this] {
        Transport->ShiftKeyPressed = Mixer->ShiftKeyPressed;
        Transport->CtrlKeyPressed = Mixer->CtrlKeyPressed;
    };
    // An edit of lyric or chord events (the list editor): the lyrics are read
    // again, the highlight where the position slider stands. Chord events are
    // not in the lyric stamp the change notice compares.
    connect(&ctx.doc.notifier(), &SongNotifier::lyricsChanged, this, [this] {
        Lyrics->ReadAndShowLyrics();
        Lyrics->ShowTBLyrics(Sliders.TrackBar->Value());
    });
    // A recording taken into the song or undone is no opening: the mixer
    // keeps its transposition and strips (the strips and the lyrics follow
    // the change notice).
    Transport->OnRecordingImported = [this] { Mixer->ShowAfterTake(); };
    // The song tools: their dialogs, the Edit menu's entries, Undo and the position popup.
    WireTools(ctx, *this);

    // The Sounds button, the effect-block buttons, the GS delay sliders and the strips' sound names.
    Effects = CreateEffectPanel(ctx, *this);

    // Timers.
    AutoBackupTimer.setInterval(600000);
    connect(&AutoBackupTimer, &QTimer::timeout, this, &TMainForm::AutoBackupTimerTimer);
    AutoloadTimer.setInterval(300);
    connect(&AutoloadTimer, &QTimer::timeout, this, &TMainForm::AutoloadTimerTimer);
    DisplayMessageTimer.setInterval(400);
    connect(&DisplayMessageTimer, &QTimer::timeout, this, &TMainForm::DisplayMessageTimerTimer);
    HintTimer.setInterval(500);
    connect(&HintTimer, &QTimer::timeout, this, &TMainForm::HintTimerTimer);
    CleanHandles.setInterval(1500);
    connect(&CleanHandles, &QTimer::timeout, this, &TMainForm::CleanHandlesTimer);
    CleanHandles.start();
    connect(Updates, &UpdateChecker::completed, this, &TMainForm::HTTPReqRequestCompleted);

    AssociationApplicationsDir = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    AssociationConfigDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    ManualFolder = QDir(shippedDataDir()).filePath(QStringLiteral("manual")) + u'/';

    setAcceptDrops(true);
    if (!ctx.AutoloadFileName.isEmpty())
        AutoloadTimer.start();

    // A MIDI port whose JACK server stopped says so (on JACK's thread).
    SetMidiLostHandler([this](const QString& port, const QString& reason) {
        QMetaObject::invokeMethod(
            this, [this, port, reason] { ConnectionLost(port, reason, false); },
            Qt::QueuedConnection);
    });
}

TMainForm::~TMainForm()
{
    SetMidiLostHandler({});
    ctx.settings.MyRegistry.ShowMessageBox = {};
    // The instruments' audio device calls into the player on its own thread:
    // it stops, and the host lets go of the player, before the player goes
    // with the transport.
    delete window(QStringLiteral("TVSTiForm"));
}

// ---------------------------------------------------------------------------
// Building

QAction* TMainForm::addItem(QMenu* menu, const char* name, const QString& germanText)
{
    QAction* a = menu->addAction(germanText);
    a->setObjectName(QLatin1String(name));
    return a;
}

void TMainForm::MarkWithoutTool(QAction* item)
{
    item->setProperty("WithoutTool", true);
    item->setEnabled(false);
}

void TMainForm::EnableItem(QAction* item, bool enabled)
{
    if (item)
        item->setEnabled(enabled && !item->property("WithoutTool").toBool());
}

QMenu* TMainForm::addMenu(QMenu* parentMenu, const char* name, const QString& germanText)
{
    QMenu* m = parentMenu ? parentMenu->addMenu(germanText) : menuBar()->addMenu(germanText);
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name) + QLatin1String("_Action"));
    return m;
}

void TMainForm::BuildMenus()
{
    auto de = [](const char* name) { return MainFormText(QLatin1String(name), true); };

    MM_System = addMenu(nullptr, "MM_System", QStringLiteral("Velmora XI"));
    MMS_Hide = addItem(MM_System, "MMS_Hide", de("MMS_Hide"));
    MMS_HideOthers = addItem(MM_System, "MMS_HideOthers", de("MMS_HideOthers"));
    connect(MMS_Hide, &QAction::triggered, this, &QWidget::showMinimized);
    MarkWithoutTool(MMS_HideOthers);
    MM_System->menuAction()->setVisible(false);

    // File
    MM_File = addMenu(nullptr, "MM_File", de("MM_File"));
    MMF_OpenMidifile = addItem(MM_File, "MMF_OpenMidifile", de("MMF_OpenMidifile"));
    connect(MMF_OpenMidifile, &QAction::triggered, this, &TMainForm::MMF_OpenMidifileClick);
    MMF_History = addMenu(MM_File, "MMF_History", de("MMF_History"));
    for (int i = 0; i < 9; ++i) {
        QAction* a = MMF_History->addAction(QStringLiteral("Midifile %1").arg(i + 1));
        a->setObjectName(QStringLiteral("MMF_Midifile%1").arg(i + 1));
        a->setData(i);  // the item's tag: the entry it opens
        connect(a, &QAction::triggered, this, [this, i] { MMF_MidifileClick(i); });
        MMF_Midifile[size_t(i)] = a;
    }
    MMF_Properties = addItem(MM_File, "MMF_Properties", de("MMF_Properties"));
    connect(MMF_Properties, &QAction::triggered, this, &TMainForm::MMF_PropertiesClick);
    MM_File->addSeparator();
    // The new-song dialog comes with the track tools.
    MMF_NewMidifile = addItem(MM_File, "MMF_NewMidifile", de("MMF_NewMidifile"));
    MMF_NewMidifile->setEnabled(FindWindowFactory(QStringLiteral("TNewMidiDataForm")) != nullptr);
    connect(MMF_NewMidifile, &QAction::triggered, this, [this] {
        if (QWidget* w = ensureWindow(QStringLiteral("TNewMidiDataForm")))
            ShowToWorkIn(*w);
    });
    MM_File->addSeparator();
    MMF_SaveMidifile = addItem(MM_File, "MMF_SaveMidifile", de("MMF_SaveMidifile"));
    connect(MMF_SaveMidifile, &QAction::triggered, this, &TMainForm::MMF_SaveMidifileClick);
    MMF_SaveMidifileAs = addMenu(MM_File, "MMF_SaveMidifileAs", de("MMF_SaveMidifileAs"));
    MMF_SaveFileAsFormat0 = addItem(MMF_SaveMidifileAs, "MMF_SaveFileAsFormat0", de("MMF_SaveFileAsFormat0"));
    MMF_SaveFileAsFormat1 = addItem(MMF_SaveMidifileAs, "MMF_SaveFileAsFormat1", de("MMF_SaveFileAsFormat1"));
    connect(MMF_SaveFileAsFormat0, &QAction::triggered, this, &TMainForm::MMF_SaveFileAsFormat0Click);
    connect(MMF_SaveFileAsFormat1, &QAction::triggered, this, &TMainForm::MMF_SaveFileAsFormat1Click);
    MM_File->addSeparator();
    MMF_AudioProduction = addItem(MM_File, "MMF_AudioProduction", de("MMF_AudioProduction"));
    MarkAudioProduction(*this);
    MMF_MP3Export = addMenu(MM_File, "MMF_MP3Export", de("MMF_MP3Export"));
    const std::pair<const char*, int> mp3[] = {{"MP3 128 kbit", 6}, {"MP3 160 kbit", 7}, {"MP3 192 kbit", 8},
                                               {"MP3 256 kbit", 4}, {"MP3 320 kbit", 5}};
    // The audio export comes with the VST instruments.
    const bool audio = FindWindowFactory(QStringLiteral("TVSTiForm")) != nullptr;
    auto exportItem = [this, audio](QAction* a, int tag) {
        a->setData(tag);
        if (!audio)
            MarkWithoutTool(a);
        else
            connect(a, &QAction::triggered, this, [this, tag] { MMF_AudioExportClick(tag); });
    };
    for (const auto& [text, tag] : mp3)
        exportItem(MMF_MP3Export->addAction(QLatin1String(text)), tag);
    MMF_WavExport = addMenu(MM_File, "MMF_WavExport", de("MMF_WavExport"));
    const std::pair<const char*, int> wav[] = {
        {"WAV 16-Bit", 1}, {"WAV 16-Bit Dithering", 2}, {"WAV 32-Bit (Floating point)", 3}};
    for (const auto& [text, tag] : wav)
        exportItem(MMF_WavExport->addAction(QLatin1String(text)), tag);
    MM_File->addSeparator()->setObjectName(QStringLiteral("MMS_Sep3"));
    MMS_Quit = addItem(MM_File, "MMS_Quit", de("MMS_Quit"));
    connect(MMS_Quit, &QAction::triggered, this, &TMainForm::MMS_QuitClick);

    // Edit: filled by the Edit menu's launchers (TEditMenu).
    MM_Edit = addMenu(nullptr, "MM_Edit", de("MM_Edit"));

    // Settings
    MM_Settings = addMenu(nullptr, "MM_Settings", de("MM_Settings"));
    MMS_ShowSettings = addItem(MM_Settings, "MMS_ShowSettings", de("MMS_ShowSettings"));
    MMS_ShowSettings->setEnabled(FindWindowFactory(QStringLiteral("TOptionsForm")) != nullptr);
    connect(MMS_ShowSettings, &QAction::triggered, this, [this] {
        if (QWidget* w = ensureWindow(QStringLiteral("TOptionsForm")))
            ShowToWorkIn(*w);
    });
    MM_Settings->addSeparator()->setObjectName(QStringLiteral("MMS_Sep4"));
    MMS_ExportSettings = addItem(MM_Settings, "MMS_ExportSettings", de("MMS_ExportSettings"));
    connect(MMS_ExportSettings, &QAction::triggered, this, &TMainForm::MMS_ExportSettingsClick);
    MMS_ImportSettings = addItem(MM_Settings, "MMS_ImportSettings", de("MMS_ImportSettings"));
    MarkWithoutTool(MMS_ImportSettings);  // importing is not offered
    MM_Settings->addSeparator()->setObjectName(QStringLiteral("MMS_Sep5"));
    MMS_ShowVSTSettings = addItem(MM_Settings, "MMS_ShowVSTSettings", de("MMS_ShowVSTSettings"));
    MMS_ShowVSTSettings->setEnabled(FindWindowFactory(QStringLiteral("TVSTiForm")) != nullptr);

    // View: kept hidden; its scale items only record the choice.
    MM_View = addMenu(nullptr, "MM_View", de("MM_View"));
    for (int n = 0; n < kScaleItems; ++n) {
        QAction* a = MM_View->addAction(ScaleItemText(n));
        a->setObjectName(QStringLiteral("MMS_Scale%1").arg(ScaleItemText(n).chopped(1)));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, n] { MMS_ScaleClick(n); });
        MMS_Scale[size_t(n)] = a;
    }
    MM_View->menuAction()->setVisible(false);

    // Help
    MM_Help = addMenu(nullptr, "MM_Help", de("MM_Help"));
    MMH_Manual = addItem(MM_Help, "MMH_Manual", de("MMH_Manual"));
    connect(MMH_Manual, &QAction::triggered, this, &TMainForm::MMH_ManualClick);
    MMH_Updates = addItem(MM_Help, "MMH_Updates", de("MMH_Updates"));
    connect(MMH_Updates, &QAction::triggered, this, &TMainForm::MMH_UpdatesClick);
    MMH_AssocWithMID = addItem(MM_Help, "MMH_AssocWithMID", de("MMH_AssocWithMID"));
    connect(MMH_AssocWithMID, &QAction::triggered, this, &TMainForm::MMH_AssocWithMIDClick);
    MM_Help->addSeparator()->setObjectName(QStringLiteral("MMS_Sep1"));
    MMS_About = addItem(MM_Help, "MMS_About", de("MMS_About"));
    connect(MMS_About, &QAction::triggered, this, &TMainForm::MMS_AboutClick);

    // The recording-mode popup: the check mark follows the stored mode.
    PopupMenu_RecMode = new QMenu(this);
    PopupMenu_RecMode->setObjectName(QStringLiteral("PopupMenu_RecMode"));
    addItem(PopupMenu_RecMode, "PMRM_Info", de("PMRM_Info"))->setEnabled(false);
    QAction* exchange = addItem(PopupMenu_RecMode, "PMRM_Exchange", de("PMRM_Exchange"));
    QAction* mix = addItem(PopupMenu_RecMode, "PMRM_Mix", de("PMRM_Mix"));
    exchange->setCheckable(true);
    mix->setCheckable(true);
    (ctx.settings.RecMidiMode != 0 ? mix : exchange)->setChecked(true);
}

namespace {

// The look of the title band and the strips' panel: the program's dark one,
// or the plain standard one that the "MUTE" caption switches to.
QPalette MainPanelPalette(const QPalette& base, bool standard)
{
    QPalette p = base;
    p.setColor(QPalette::Window, standard ? QColor(212, 208, 200) : QColor(48, 50, 56));
    p.setColor(QPalette::WindowText, standard ? QColor(20, 20, 20) : QColor(230, 230, 230));
    // A label that cannot be clicked now (the "Equalizer" of a model without
    // a part EQ window) must look so on the dark panel too.
    p.setColor(QPalette::Disabled, QPalette::WindowText, standard ? QColor(128, 128, 128) : QColor(110, 114, 122));
    return p;
}

}  // namespace

void TMainForm::SwitchPanelLook(bool standard)
{
    for (const char* name : {"Panel_Top", "DisplayPanel", "Panel_Sliders"})
        if (auto* panel = findChild<QWidget*>(QLatin1String(name)))
            panel->setPalette(MainPanelPalette(centralWidget()->palette(), standard));
}

void TMainForm::BuildPanels()
{
    QWidget* client = centralWidget();

    const QPalette dark = MainPanelPalette(client->palette(), false);

    // The band at the top with the program's name.
    auto* top = new QFrame(client);
    top->setObjectName(QStringLiteral("Panel_Top"));
    top->setGeometry(0, 0, 1024, 62);
    top->setAutoFillBackground(true);
    top->setPalette(dark);
    QLabel* name = makeLabel(top, QStringLiteral("L_Title"), QRect(64, 8, 400, 46), QStringLiteral("Velmora XI"));
    QFont title = name->font();
    title.setPointSize(24);
    title.setBold(true);
    name->setFont(title);

    DisplayPanel = new QFrame(client);
    DisplayPanel->setObjectName(QStringLiteral("DisplayPanel"));
    static_cast<QFrame*>(DisplayPanel)->setFrameShape(QFrame::StyledPanel);
    DisplayPanel->setGeometry(64, 75, 650, 190);
    DisplayPanel->setAutoFillBackground(true);
    DisplayPanel->setPalette(dark);
    L_FileName = makeLabel(DisplayPanel, QStringLiteral("L_FileName"), QRect(10, 8, 630, 22));
    SongPosition = makeLabel(DisplayPanel, QStringLiteral("SongPosition"), QRect(10, 76, 200, 44),
                             QStringLiteral("1:01"));
    QFont big = SongPosition->font();
    big.setPointSize(24);
    big.setBold(true);
    SongPosition->setFont(big);

    Panel_Sliders = new QFrame(client);
    Panel_Sliders->setObjectName(QStringLiteral("Panel_Sliders"));
    Panel_Sliders->setGeometry(0, 284, 1024, 430);
    Panel_Sliders->setAutoFillBackground(true);
    Panel_Sliders->setPalette(dark);

    // Above the controller panel: the active channel, and the captions of the panel's columns.
    makeLabel(Panel_Sliders, QStringLiteral("L3_ActiveMidiIndex"), QRect(780, 2, 225, 16));
    makeLabel(Panel_Sliders, QStringLiteral("L_Value"), QRect(955, 18, 50, 18))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    makeLabel(Panel_Sliders, QStringLiteral("L_MasterVol"), QRect(27, 110, 30, 18), QStringLiteral("M"))
        ->setAlignment(Qt::AlignCenter);
    for (int n = 0; n < 16; ++n) {
        const int x = 73 + 37 * n;
        makeLabel(Panel_Sliders, QStringLiteral("L_MidiChannel%1").arg(n, 2, 10, QLatin1Char('0')), QRect(x, 110, 30, 18),
                  QString::number(n + 1))
            ->setAlignment(Qt::AlignCenter);
        L_VolumeValue[size_t(n)] =
            makeLabel(Panel_Sliders, QStringLiteral("L_VolumeValue%1").arg(n, 2, 10, QLatin1Char('0')),
                      QRect(x - 3, 307, 36, 16));
        L_VolumeValue[size_t(n)]->setAlignment(Qt::AlignCenter);
    }
    L_TrackEqualizer = makeLabel(Panel_Sliders, QStringLiteral("L_TrackEqualizer"), QRect(780, 350, 120, 18),
                                 QStringLiteral("Equalizer"));
    L_TrackEqualizer->setCursor(Qt::PointingHandCursor);
    L_TrackEqualizer->installEventFilter(this);
    L_TrackEqualizer->hide();
    ProgressBar = new QProgressBar(client);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(730, 262, 280, 12);
    ProgressBar->setTextVisible(false);
    ProgressBar->hide();

    Panel_Velocities = new QWidget(Panel_Sliders);
    Panel_Velocities->setObjectName(QStringLiteral("Panel_Velocities"));
    Panel_Velocities->setGeometry(70, 327, 16 * 37, 18);
    for (int n = 0; n < 16; ++n) {
        QLabel* l = makeLabel(Panel_Velocities, QStringLiteral("L_Velocity%1").arg(n, 2, 10, QLatin1Char('0')),
                              QRect(37 * n, 0, 36, 18));
        l->setAlignment(Qt::AlignCenter);
        l->setProperty("TagString", QString());
        l->installEventFilter(this);
        L_Velocity[size_t(n)] = l;
    }

    Panel_Controllers = new QFrame(Panel_Sliders);
    Panel_Controllers->setObjectName(QStringLiteral("Panel_Controllers"));
    Panel_Controllers->setGeometry(780, 65, 225, 277);
    // The controller labels carry their hints.
    const int rows[] = {3, 27, 51, 75, 104, 128, 152, 176, 205, 229, 253};
    // Each row is captioned with its controller number (the names are in the hints).
    const char* shortNames[] = {"10", "11", "91", "93", "71", "72", "73", "74", "94", "Tm", "Fb"};
    int i = 0;
    for (const ControllerHint& h : ControllerLabelHints()) {
        QLabel* l = makeLabel(Panel_Controllers, QLatin1String(h.Label), QRect(0, rows[i] + 2, 26, 17),
                              QLatin1String(shortNames[i]));
        l->setToolTip(QLatin1String(h.Hint));
        ++i;
    }

    VelocityEditor = new QFrame(Panel_Sliders);
    VelocityEditor->setObjectName(QStringLiteral("VelocityEditor"));
    VelocityEditor->setGeometry(73, 340, 390, 62);
    // Opened over the velocity and record rows, it hides what lies under it.
    VelocityEditor->setAutoFillBackground(true);
    static_cast<QFrame*>(VelocityEditor)->setFrameShape(QFrame::StyledPanel);

    HintCalloutPanel = makeCallout(Panel_Sliders, QStringLiteral("HintCalloutPanel"),
                                   QStringLiteral("L_VoiceNameHint"), L_VoiceNameHint);
    CP_ControllerHint = makeCallout(Panel_Sliders, QStringLiteral("CP_ControllerHint"),
                                    QStringLiteral("L_ControllerHint"), L_ControllerHint);
    CP_VelocityHint = makeCallout(Panel_Sliders, QStringLiteral("CP_VelocityHint"), QStringLiteral("L_VelocityHint"),
                                  L_VelocityHint);
    CP_VelocityHint->move(0, 321);
}

void TMainForm::CreateSliders()
{
    HintCalloutPanel->hide();
    CP_ControllerHint->hide();
    CP_VelocityHint->hide();

    auto wheel = [this](TSkinnedSlider* s, Qt::KeyboardModifiers, int delta, bool* handled) {
        auto* tb = qobject_cast<TCustomTrackBar*>(s);
        // Without a song the strip and controller sliders stay at their
        // defaults: a wheel turn would move a slider whose label does not follow.
        if (!tb || delta == 0 || !ctx.song.MidiFileLoaded)
            return;
        // One step per wheel event; turning towards the user raises the value.
        const int v = std::clamp(tb->Value() + (delta < 0 ? 1 : -1), tb->MinValue(), tb->MaxValue());
        tb->setValue(v);
        if (handled)
            *handled = true;
    };
    Sliders = CreateMainSliders(
        Panel_Sliders, Panel_Controllers, VelocityEditor,
        [this, wheel](TCustomTrackBar* tb, const TrackBarDesc& desc) {
            connect(tb, &TCustomTrackBar::OnChange, this, &TMainForm::SliderChanged);
            switch (desc.id) {
            case MainSliderId::MasterVol:
            case MainSliderId::TrackBar:
                break;
            case MainSliderId::Volume:
                connect(tb, &TSkinnedSlider::OnMouseEnter, this, [this](TSkinnedSlider* s) { TB_HintMouseEnter(s); });
                connect(tb, &TSkinnedSlider::OnMouseLeave, this, [this] { TB_HintMouseLeave(); });
                connect(tb, &TSkinnedSlider::OnMouseWheel, this, wheel);
                break;
            default:
                connect(tb, &TSkinnedSlider::OnMouseEnter, this,
                        [this](TSkinnedSlider* s) { TBCtrl_HintMouseEnter(s); });
                connect(tb, &TSkinnedSlider::OnMouseLeave, this, [this] { TBCtrl_HintMouseLeave(); });
                if (desc.id != MainSliderId::DelayTimeSysex && desc.id != MainSliderId::DelayFeedbackSysex)
                    connect(tb, &TSkinnedSlider::OnMouseWheel, this, wheel);
                break;
            }
        },
        [](TRangeSlider*, const RangeSliderDesc&) {});

    // The values the sliders show.
    for (int n = 0; n < 16; ++n)
        L_VolumeValue[size_t(n)]->setText(QString::number(Sliders.TB_Volume[size_t(n)]->Value()));
    for (TCustomTrackBar* tb : {Sliders.TB_Panorama, Sliders.TB_Expression, Sliders.TB_Reverb, Sliders.TB_Chorus,
                                Sliders.TB_Controller71, Sliders.TB_Controller72, Sliders.TB_Controller73,
                                Sliders.TB_Controller74, Sliders.TB_Controller94, Sliders.TB_DelayTimeSysex,
                                Sliders.TB_DelayFeedbackSysex}) {
        QLabel* l = makeLabel(Panel_Controllers, tb->objectName() + QLatin1String("_Value"),
                              QRect(195, tb->y() + 2, 30, 17),
                              // The panorama's label counts from the middle.
                              QString::number(tb == Sliders.TB_Panorama ? ControllerShownValue(10, tb->Value())
                                                                        : tb->Value()));
        ControllerValueLabels[tb->objectName()] = l;
    }
    VelocityEditor->hide();
}

}  // namespace vlx
