#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "controls/ui/FormPlaceWindow.h"
#include "controls/ui/OwnedWindow.h"
#include "controls/ui/WindowOpenPlace.h"

#include "app/AppContext.h"
#include "app/FileMenu.h"
#include "app/MainFormTexts.h"
#include "app/ShutDown.h"
#include "app/Startup.h"
#include "app/ui/DrumsWiring.h"
#include "app/ui/WindowRegistry.h"
#include "app/ui/EditMenu.h"
#include "app/ui/EffectPanel.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "playback/ui/TransportControls.h"
#include "platform/midi/MidiPort.h"
#include "playback/ui/AudioExportForm.h"
#include "playback/ui/LyricsForm.h"
#include "playback/ui/VstiForm.h"
#include "playback/ui/LyricsView.h"
#include "app/FormPlaces.h"
#include "effects/ui/EffectWindowSetup.h"
#include "mixer/ChannelRedirect.h"
#include "mixer/StripSelect.h"
#include "mixer/ui/MixerPanel.h"
#include "sounds/ui/PatchesForm.h"

#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMenu>

namespace vlx {

void TMainForm::ApplyTexts()
{
    const bool german = ctx.german();
    for (const ControlText& t : MainFormTexts()) {
        const QString name = QLatin1String(t.Name);
        const QString text = MainFormText(name, german);
        if (QMenu* m = findChild<QMenu*>(name))
            m->setTitle(text);
        else if (QAction* a = findChild<QAction*>(name))
            a->setText(text);
        else if (QLabel* l = findChild<QLabel*>(name))
            l->setText(text);
    }
}

void TMainForm::ApplyShortcuts()
{
    for (const ControlShortcut& s : MainFormShortcuts())
        if (QAction* a = findChild<QAction*>(QLatin1String(s.Name)))
            a->setShortcut(QKeySequence(QLatin1String(s.Keys)));
}

void TMainForm::FillRecentMenu()
{
    const QStringList& list = ctx.settings.LastMidifilesList;
    MMF_History->menuAction()->setVisible(!list.isEmpty());
    for (int i = 0; i < 9; ++i) {
        QAction* a = MMF_Midifile[size_t(i)];
        if (i < list.size())
            a->setText(list.at(i));
        a->setVisible(i < list.size());
    }
}

TMixerPanelHost TMainForm::MixerHost()
{
    TMixerPanelHost h;
    h.Window = this;
    h.DisplayPanel = DisplayPanel;
    h.Panel_Sliders = Panel_Sliders;
    h.Panel_Controllers = Panel_Controllers;
    h.Panel_Velocities = Panel_Velocities;
    h.VelocityEditor = VelocityEditor;
    h.Sliders = &Sliders;
    h.L_VolumeValue = L_VolumeValue;
    h.L_Velocity = L_Velocity;
    h.ControllerValueLabels = &ControllerValueLabels;
    h.ShowMessage = [this](const QString& text) { Prompts.ShowMessage(text); };
    h.AskYesNo = [this](const QString& text) { return Prompts.AskYesNo(text); };
    const QString controllers = QStringLiteral("TControllerForm");
    h.ControllerWindow = [this, controllers](bool create) { return create ? ensureWindow(controllers) : window(controllers); };
    h.RouteChosen = [this](const std::vector<int>& drumStrips) {
        DrumEditorsAfterRoute(ctx, *this, drumStrips);
        EnableItem(MMF_MP3Export->menuAction(), ctx.VSTiInUse);
        EnableItem(MMF_WavExport->menuAction(), ctx.VSTiInUse);
        // The new route writes the entries of the drum editors on the strip's channel afresh.
        if (EditMenu)
            EditMenu->DrumEntriesWritten(Mixer && Mixer->SetAllMidiOuts ? -1 : ctx.live.StripChannel(int(ctx.mixer.ActiveMidiIndex)),
                                         false);
    };
    return h;
}

void TMainForm::ApplyFileMenuState()
{
    const FileMenuState s = FileMenuStateAfterOpen(ctx);
    EnableItem(MMF_SaveMidifile, s.Save);
    EnableItem(MMF_SaveMidifileAs->menuAction(), s.Save);
    EnableItem(MMF_Properties, s.Save);
    EnableItem(MMF_AudioProduction, s.AudioProduction);
    EnableItem(MMF_MP3Export->menuAction(), s.AudioExport);
    EnableItem(MMF_WavExport->menuAction(), s.AudioExport);
    EnableItem(MME_MidiLonger, ctx.song.MidiFileLoaded && s.MidiLonger);
    EnableItem(MME_MidiShorter, ctx.song.MidiFileLoaded && s.MidiShorter);
}

// ---------------------------------------------------------------------------
// Windows

QWidget* TMainForm::window(const QString& className) const
{
    const auto it = fWindows.find(className);
    return it == fWindows.end() ? nullptr : it->second.data();
}

void TMainForm::KeepWindowPlace(QWidget& dialog, const QString& stem)
{
    QPointer<QWidget>& kept = fPlacedDialogs[stem];
    if (kept == &dialog)
        return;
    kept = &dialog;
    PlaceWindowFrame(dialog, WindowOpenPlace(dialog, ctx.settings.formPlace(stem), this));
}

QWidget* TMainForm::ensureWindow(const QString& className)
{
    if (QWidget* w = window(className))
        return w;
    const WindowFactory* f = FindWindowFactory(className);
    if (!f || !f->Create)
        return nullptr;
    QWidget* w = f->Create(ctx, *this);
    if (!w)
        return nullptr;
    if (w->objectName().isEmpty())
        w->setObjectName(className);
    // Every window the main window makes stays above it. A modal dialog
    // belongs instead to the window it is opened from (OwnByOpener).
    if (!qobject_cast<QDialog*>(w))
        OwnWindow(*w, *this);
    if (!f->PlaceStem.isEmpty()) {
        const FormPlace& p = ctx.settings.formPlace(f->PlaceStem, f->PlaceSubkey);
        if (!IsNeverStored(p.Width) && !IsNeverStored(p.Height) && p.Width > 0 && p.Height > 0)
            w->resize(p.Width, p.Height);
        PlaceWindowFrame(*w, WindowOpenPlace(*w, p, this));
    }
    fWindows[className] = w;
    return w;
}

void TMainForm::RunStartupWindows()
{
    for (const QString& name : StartupWindowOrder()) {
        const WindowFactory* f = FindWindowFactory(name);
        if (f && f->AtStartup)
            ensureWindow(name);
    }
    Lyrics->SetLyricsForm(qobject_cast<TLyricsForm*>(window(QStringLiteral("TLyricsForm"))));
    // The shared shortcut keys, and the keyboard plays on the edited strip.
    if (auto* kb = qobject_cast<TVirtualKeysForm*>(window(QStringLiteral("TVirtualKeysForm")))) {
        EditMenu->BindShortcuts(*kb);
        Mixer->OnStripEdited = [this, kb](int s) {
            kb->SetTarget(s, ctx.mixer.ActiveMidiChannel);
            ShowActivePartEq();
        };
    }
    Mixer->OnActiveStripChanged = [this](int) {
        ReloadPartEq();
        if (auto* sounds = qobject_cast<TPatchesForm*>(window(QStringLiteral("TPatchesForm")))) sounds->RefreshRows();
    };
    ConnectDrumTools(ctx, *this);
    EditMenu->Connect(EditTool::RolandInsertFX, [this] { ShowScInsertion(); });
    ctx.AllFormsCreated = true;
    Transport->BuildRoutes();
    // VST instruments to load at start: the outputs are ready once they are
    // loaded (or failed to), so that a song named on the command line or
    // dropped meanwhile opens for the routes it will play on.
    if (auto* vsti = qobject_cast<TVSTiForm*>(window(QStringLiteral("TVSTiForm"))); vsti && vsti->StartUpLoadPending()) {
        ctx.MidiDriverReady = false;
        connect(vsti, &TVSTiForm::StartUpLoadEnded, this, [this] { ctx.MidiDriverReady = true; },
                Qt::SingleShotConnection);
    }
    ShowMainOutput();
}

void TMainForm::ShowMainOutput()
{
    // The effect panel, the controller hints and the controller panel's rows
    // follow the main output's model until a strip is chosen.
    if (Effects) Effects->ArrangePanels();
    const int mainCode = ctx.MidiRouting.empty() ? 0 : int(ctx.MidiRouting[0].InstrumValue);
    Panel_Controllers->setFixedHeight(ControllerPanelHeight(mainCode, ctx.settings.AutoSysex));
    if (Mixer) Mixer->ShowRouting(0);  // every strip plays through the main output now
}

void TMainForm::PrepareRoutedBrowsers()
{
    // The windows are made from the routes' sets: made first, with the
    // settings they read, their faults told before the windows appear.
    PrepareRoutedSoundSets(ctx, Prompts.ShowMessage);
    for (const QString& cls : RoutedBrowserClasses(ctx.MidiRouting)) {
        if (QWidget* w = window(cls))
            w->hide();
        else
            ensureWindow(cls);  // created hidden; classes without a window yet are skipped
    }
}

void TMainForm::MoveSongPosition(int32_t ms)
{
    if (!Sliders.TrackBar || !Transport) return;
    const bool playing = ctx.IsPlaying && ctx.IsPlaying();
    if (playing) Transport->StopButtonClick();
    Transport->SeekTo(ms);
    if (playing) Transport->PlayButtonClick();
}

// ---------------------------------------------------------------------------
// Shut-down

bool TMainForm::FormCloseQuery()
{
    const bool german = ctx.german();
    switch (CloseQueryQuestion(ctx)) {
    case CloseQuestion::None:
        return true;
    case CloseQuestion::Terminate:
        raise();
        return Prompts.AskYesNo(TerminateQuestion(german));
    case CloseQuestion::UnsavedChanges:
        break;
    }
    return AskAboutChangedSong();  // a save that failed or was cancelled keeps the program open
}

void TMainForm::StoreWindowPlaces()
{
    // Each place is its frame's corner, the point the window is put at when it opens.
    FormPlace& main = ctx.settings.formPlace(QStringLiteral("MainForm"));
    const QPoint corner = StoredFrameCorner(*this);
    main.Left = corner.x();
    main.Top = corner.y();
    for (const auto& [name, w] : fWindows) {
        const WindowFactory* f = FindWindowFactory(name);
        if (!w || !f || f->PlaceStem.isEmpty())
            continue;
        FormPlace& p = ctx.settings.formPlace(f->PlaceStem, f->PlaceSubkey);
        const QPoint at = StoredFrameCorner(*w);
        p.Left = at.x();
        p.Top = at.y();
        p.Vis = w->isVisible();
        const int i = FormPlaceIndex(f->PlaceSubkey, f->PlaceStem);
        if (i >= 0 && FormPlaceCatalogue()[size_t(i)].HasSize) {
            p.Width = w->width();
            p.Height = w->height();
        }
    }
    for (const auto& [stem, w] : fPlacedDialogs) {
        if (!w)
            continue;
        FormPlace& p = ctx.settings.formPlace(stem);
        const QPoint at = StoredFrameCorner(*w);
        p.Left = at.x();
        p.Top = at.y();
        p.Vis = w->isVisible();
    }
}

void TMainForm::FormClose()
{
    // The places and shown states as the user left them, before anything of
    // the shut-down hides a window.
    StoreWindowPlaces();
    KeepEffectWindowPlacesAtQuit();
    ReleaseSongForShutDown(ctx);
    WriteShutDownSettings(ctx.settings, [this](const QString& subkey, const QString& stem) {
        for (const auto& [name, w] : fWindows) {
            const WindowFactory* f = FindWindowFactory(name);
            if (w && f && f->PlaceStem.compare(stem, Qt::CaseInsensitive) == 0 &&
                f->PlaceSubkey.compare(subkey, Qt::CaseInsensitive) == 0)
                return true;
        }
        if (subkey.isEmpty())
            for (const auto& [kept, w] : fPlacedDialogs)
                if (w && kept.compare(stem, Qt::CaseInsensitive) == 0)
                    return true;
        // The effect and song-event editors keep their places up to date themselves.
        return EffectWindowKeepsPlace(subkey, stem);
    });
    AutoBackupTimer.stop();
    AutoloadTimer.stop();
    for (const auto& [name, w] : fWindows)
        if (w)
            w->hide();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (fClosing) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    fClosing = true;
    FormClose();
    event->accept();
}

}  // namespace vlx
