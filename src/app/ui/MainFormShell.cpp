#include "app/ui/MainForm.h"

#include "app/AppContext.h"
#include "app/AutoBackup.h"
#include "app/HelpCommands.h"
#include "app/ShutDown.h"
#include "app/Startup.h"
#include "app/UpdateCheck.h"
#include "app/ui/DrumsWiring.h"
#include "app/ui/AboutForm.h"
#include "app/ui/UpdateChecker.h"
#include "app/ui/WindowRegistry.h"
#include "app/ui/EditMenu.h"
#include "app/ui/EffectPanel.h"
#include "app/ui/PlaybackWiring.h"
#include "app/ui/ToolsWiring.h"
#include "editors/ui/ListEditorForm.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "core/PathBytes.h"
#include "playback/MidiPlayer.h"
#include "playback/RecordInput.h"
#include "playback/ui/TransportControls.h"
#include "platform/midi/MidiPort.h"
#include "playback/ui/AudioExportForm.h"
#include "playback/ui/LyricsForm.h"
#include "playback/ui/VstiForm.h"
#include "playback/ui/LyricsView.h"
#include "effects/ui/EffectWindowSetup.h"
#include "mixer/ChannelRedirect.h"
#include "mixer/ui/MixerPanel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>

namespace vlx {

// ---------------------------------------------------------------------------
// Help menu and shell

void TMainForm::MMS_AboutClick()
{
    TAboutForm about(ctx.german(), ctx.VersionString, this);
    Prompts.ShowModal(about);
}

void TMainForm::MMS_ScaleClick(int index)
{
    if (index < 0 || index >= kScaleItems)
        return;
    ctx.ScaleIndex = index;
    ctx.settings.WriteIntToUserRegistry(QStringLiteral("ScaleIndex"), index);
    for (int n = 0; n < kScaleItems; ++n)
        MMS_Scale[size_t(n)]->setChecked(n == index);
}

void TMainForm::MMH_ManualClick()
{
    const bool german = ctx.german();
    const QString file = ManualFile(ManualFolder, german, [](const QString& p) { return QFileInfo(p).isFile(); });
    if (!QFileInfo(file).isFile()) {
        Prompts.ShowMessage(ShellOpenErrorText(2, file, german));
        return;
    }
    if (!Prompts.OpenUrl(QUrl::fromLocalFile(file)))
        Prompts.ShowMessage(ShellOpenErrorText(-1, file, german));
}

void TMainForm::MMH_UpdatesClick()
{
    const QString url = UpdateListUrl(ctx.settings.UpdateServer);
    if (url.isEmpty()) {
        Prompts.ShowMessage(UpdateCheckNotConfiguredMessage(ctx.german()));
        return;
    }
    Updates->start(QUrl(url));
}

void TMainForm::HTTPReqRequestCompleted(const QByteArray& body)
{
    const bool german = ctx.german();
    const UpdateAnswer a = EvaluateUpdateList(body, ctx.VersionRoot);
    switch (a.kind) {
    case UpdateAnswer::DownloadError:
        Prompts.ShowMessage(DownloadErrorMessage(german));
        return;
    case UpdateAnswer::UpToDate:
        Prompts.ShowMessage(UpToDateMessage(german));
        return;
    case UpdateAnswer::NewerAvailable:
        break;
    }
    if (!Prompts.AskYesNo(NewerVersionQuestion(german, a.newest)))
        return;
    // The download page comes from the settings, never from the list; it is shown, nothing is run.
    const QString address = ctx.settings.UpdateDownloadAddress.trimmed();
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (address.isEmpty() || !url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        Prompts.ShowMessage(UpdateCheckNotConfiguredMessage(german));
        return;
    }
    if (!Prompts.OpenUrl(url))
        Prompts.ShowMessage(ShellOpenErrorText(-1, address, german));
}

void TMainForm::MMH_AssocWithMIDClick()
{
    const bool german = ctx.german();
    const AssociationPaths paths{AssociationApplicationsDir, AssociationConfigDir};
    const QString program = QCoreApplication::applicationFilePath();
    if (MidiAssociationPresent(paths, program)) {
        Prompts.ShowMessage(AssociationInstructions(german));
        return;
    }
    // The menu item is the request: it is written without a question, and
    // nothing is shown when it worked.
    QString error;
    if (!WriteMidiAssociation(paths, program, &error))
        Prompts.ShowMessage(ShellOpenErrorText(5, error, german));
}

void TMainForm::DisplayMessageLater(const QString& text)
{
    MessageToBeDisplayed = text;
    DisplayMessageTimer.start();
}

void TMainForm::DisplayMessageTimerTimer()
{
    DisplayMessageTimer.stop();
    if (MessageToBeDisplayed.isEmpty())
        return;
    const QString text = MessageToBeDisplayed;
    MessageToBeDisplayed.clear();
    Lost.Clear();  // the next loss is a message of its own
    fDeferredMessageUp = true;
    Prompts.ShowMessage(text);
    fDeferredMessageUp = false;
}

void TMainForm::ConnectionLost(const QString& name, const QString& reason, bool audio)
{
    if (audio) {
        Lost.AddAudio(name);
    } else {
        Lost.AddPort(name, reason);
        // Only the JACK layer tells of lost ports: the instruments' audio on
        // an output of the same server is gone with it.
        auto* vsti = qobject_cast<TVSTiForm*>(window(QStringLiteral("TVSTiForm")));
        if (vsti && vsti->AudioOnJack()) {
            vsti->NoteAudioLost();
            Lost.AddAudio(vsti->AudioDeviceName());
        }
    }
    ConnectionsToRestore = true;
    // The recording input gone with it: its lamp goes out, the strip stays armed.
    if (!audio && Transport && Transport->Recording && Transport->Recording->InputLost()) {
        if (auto* lamp = findChild<QTimer*>(QStringLiteral("MidiInMonitorTimer"))) lamp->stop();
        if (Mixer) Mixer->ShowRecLamp(false);
    }
    // As at the song's end: the strips are silenced where a port still takes
    // it, and the song goes back to its start.
    if (Transport) Transport->StopAsAtSongEnd();
    DisplayMessageLater(Lost.Text(ctx.german()));
}

QString TMainForm::RestoreLostConnections()
{
    if (!ConnectionsToRestore) return {};
    const QStringList ports = ctx.Player ? ctx.Player->OpenRouteOutputs() : QStringList{};
    QString audio;
    if (auto* vsti = qobject_cast<TVSTiForm*>(window(QStringLiteral("TVSTiForm")))) audio = vsti->RestoreLostAudio();
    ConnectionsToRestore = !ports.isEmpty() || !audio.isEmpty();
    return NotRestoredText(ports, audio, ctx.german());
}

void TMainForm::CleanHandlesTimer()
{
    if (!StartupComplete(ctx))
        return;
    CleanHandles.stop();
    MM_System->setTitle(QStringLiteral("Velmora"));
}

void TMainForm::AutoBackupTimerTimer()
{
    const BackupOutcome o = AutoBackupTimerTick(ctx, QDateTime::currentDateTime());
    const QString report = BackupFailureReport(o);
    if (!report.isEmpty())
        DisplayMessageLater(report);
    SaveBackupVstSet(o);
}

void TMainForm::SaveBackupVstSet(const BackupOutcome& backup)
{
    // With the VST window's "save the set with the song", the instrument and
    // effect sets go beside the backup under its own name.
    if (BackupTakesVstSet(backup) && ctx.VSTiInUse)
        if (auto* vsti = qobject_cast<TVSTiForm*>(window(QStringLiteral("TVSTiForm"))))
            for (const QString& m : vsti->SaveSetWithBackup(backup.path))
                DisplayMessageLater(m);
}

void TMainForm::AutoloadTimerTimer()
{
    // Every start-up message (no MIDI interface, no audio interface, a
    // damaged settings file) is answered before the song opens: a box still
    // waiting for its OK takes every click on the window, and a song started
    // behind it would play on with STOP unheard.
    if (fDeferredMessageUp || !MessageToBeDisplayed.isEmpty() || QApplication::activeModalWidget())
        return;
    switch (AutoloadTick(ctx)) {
    case AutoloadStep::Wait:
        return;
    case AutoloadStep::Stop:
        AutoloadTimer.stop();
        return;
    case AutoloadStep::Open:
        AutoloadTimer.stop();
        break;
    }
    OpenChosenFile(ctx.AutoloadFileName);
    if (ctx.settings.AutoShowEventEditor) {
        // The list editor's menu command: open it when closed, close it when
        // open, on the active strip's track and with its button.
        if (EditMenu) EditMenu->Launch(EditTool::ListEditor);
    } else if (ctx.song.MidiFileLoaded && ctx.StartPlayback) {
        ctx.StartPlayback();
    }
}

// ---------------------------------------------------------------------------
// Hints

void TMainForm::PlaceCallout(QFrame* callout, QLabel* label, const QString& text, QPoint at)
{
    // The callout is as wide as its text and stays inside the mixer's panel.
    label->setText(text);
    label->adjustSize();
    callout->resize(std::max(label->width() + 12, 40), 24);
    const QWidget* area = callout->parentWidget();
    at.setX(std::clamp(at.x(), 0, std::max(0, area->width() - callout->width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, area->height() - callout->height())));
    callout->move(at);
}

void TMainForm::TB_HintMouseEnter(QWidget* sender)
{
    if (auto* tb = qobject_cast<TCustomTrackBar*>(sender)) {
        if (tb->TagString().isEmpty())
            return;
        PlaceCallout(HintCalloutPanel, L_VoiceNameHint, tb->TagString(), QPoint(tb->x() + tb->width() / 2, tb->y()));
        Hint.enter(HintKind::Strip, false);
    } else if (auto* l = qobject_cast<QLabel*>(sender); l && l->parentWidget() == Panel_Velocities) {
        const QString tag = l->property("TagString").toString();
        if (tag.isEmpty())
            return;
        PlaceCallout(CP_VelocityHint, L_VelocityHint, tag, QPoint(Panel_Velocities->x() + l->x() - 7, CP_VelocityHint->y()));
        Hint.enter(HintKind::Velocity, false);
    } else if (auto* b = qobject_cast<TStripButton*>(sender); b && IsSoloOrMuteButton(b)) {
        const QString tag = b->property("TagString").toString();
        if (tag.isEmpty())
            return;
        // Right of the button, a little above it; the buttons lie on the strips' panel itself.
        const QPoint panel = b->parentWidget() == Panel_Sliders ? QPoint() : b->parentWidget()->pos();
        PlaceCallout(HintCalloutPanel, L_VoiceNameHint, tag,
                     QPoint(panel.x() + b->x() + b->width() + 2, panel.y() + b->y() - 3));
        Hint.enter(HintKind::Strip, false);
    } else {
        return;
    }
    HintTimer.start(Hint.interval());
}

bool TMainForm::IsSoloOrMuteButton(const QWidget* w) const
{
    if (!Mixer)
        return false;
    for (int n = 0; n < 16; ++n)
        if (w == Mixer->Btn_Mute[size_t(n)] || w == Mixer->Btn_Solo[size_t(n)])
            return true;
    return false;
}

void TMainForm::TB_HintMouseLeave()
{
    HintTimer.stop();
    Hint.leave();
    CP_ControllerHint->hide();
    CP_VelocityHint->hide();
    HintCalloutPanel->hide();
}

void TMainForm::TBCtrl_HintMouseEnter(QWidget* sender)
{
    auto* tb = qobject_cast<TCustomTrackBar*>(sender);
    if (!tb || tb->TagString().isEmpty())
        return;
    PlaceCallout(CP_ControllerHint, L_ControllerHint, tb->TagString(),
                 QPoint(Panel_Controllers->x() + 40 + tb->x(),
                        Panel_Controllers->y() - CP_ControllerHint->height() + 2 + tb->y()));
    Hint.enter(HintKind::Controller, true);
    HintTimer.start(Hint.interval());
}

void TMainForm::TBCtrl_HintMouseLeave() { TB_HintMouseLeave(); }

void TMainForm::HintTimerTimer()
{
    const HintKind kind = Hint.kind();
    QWidget* callout = kind == HintKind::Strip      ? static_cast<QWidget*>(HintCalloutPanel)
                       : kind == HintKind::Velocity ? static_cast<QWidget*>(CP_VelocityHint)
                       : kind == HintKind::Controller ? static_cast<QWidget*>(CP_ControllerHint)
                                                      : nullptr;
    switch (Hint.tick()) {
    case HintTimerLogic::Step::Show:
        if (callout) {
            callout->show();
            callout->raise();
        }
        HintTimer.setInterval(Hint.interval());
        break;
    case HintTimerLogic::Step::Hide:
        if (callout)
            callout->hide();
        HintTimer.stop();
        HintTimer.setInterval(Hint.interval());
        break;
    case HintTimerLogic::Step::Nothing:
        HintTimer.stop();
        break;
    }
}

// The keys no control of the main window used go to the shared shortcut keys.
void TMainForm::keyPressEvent(QKeyEvent* event)
{
    if (!ForwardAppKey(event))
        QMainWindow::keyPressEvent(event);
}

void TMainForm::keyReleaseEvent(QKeyEvent* event)
{
    if (!ForwardAppKey(event))
        QMainWindow::keyReleaseEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == L_TrackEqualizer && event->type() == QEvent::MouseButtonRelease) {
        L_TrackEqualizerClick();
        return true;
    }
    if (auto* b = qobject_cast<TStripButton*>(watched); b && IsSoloOrMuteButton(b)) {
        if (event->type() == QEvent::Enter)
            TB_HintMouseEnter(b);
        else if (event->type() == QEvent::Leave)
            TB_HintMouseLeave();
    }
    // The velocity labels show their hints like the strips.
    if (auto* l = qobject_cast<QLabel*>(watched); l && l->parentWidget() == Panel_Velocities) {
        if (event->type() == QEvent::Enter)
            TB_HintMouseEnter(l);
        else if (event->type() == QEvent::Leave)
            TB_HintMouseLeave();
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Drag and drop

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->setDropAction(Qt::LinkAction);
        event->accept();
        return;
    }
    QMainWindow::dragEnterEvent(event);
}

void TMainForm::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->setDropAction(Qt::LinkAction);
        event->accept();
        return;
    }
    QMainWindow::dragMoveEvent(event);
}

void TMainForm::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls()) {
        QMainWindow::dropEvent(event);
        return;
    }
    const QList<QUrl> urls = event->mimeData()->urls();
    // The dropped file's name as its bytes: one that is no UTF-8 opens too.
    ctx.AutoloadFileName = urls.isEmpty() ? QString() : PathFromFileUrl(urls.first());
    if (!ctx.AutoloadFileName.isEmpty())
        AutoloadTimer.start();
    event->setDropAction(Qt::LinkAction);
    event->accept();
}

}  // namespace vlx
