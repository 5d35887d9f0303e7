/*
 * Carries out the main window's file commands: opening a song, saving it, showing its properties,
 * exporting settings and rendering audio. Both open commands remember the folder and then go
 * through OpenChosenFile, which hands callbacks to the loader, refreshes the window from
 * ctx.LastLoad and emits songOpened. The save commands meet in SaveToPath. State is shared through
 * ctx, above all ctx.song, ctx.settings and ctx.LastLoad, so the loader has to finish before the
 * window is refreshed. Names picked in a dialog pass NameUsable before they are used.
 */
#include "app/ui/MainForm.h"

#include "app/AppContext.h"
#include "app/AutoBackup.h"
#include "app/FileMenu.h"
#include "app/HelpCommands.h"
#include "app/MainFormTexts.h"
#include "app/RegistryExport.h"
#include "app/ShutDown.h"
#include "app/Startup.h"
#include "app/ui/DrumsWiring.h"
#include "app/ui/UpdateChecker.h"
#include "app/ui/WindowRegistry.h"
#include "app/ui/EditMenu.h"
#include "app/ui/EffectPanel.h"
#include "app/ui/PlaybackWiring.h"
#include "app/ui/ToolsWiring.h"
#include "editors/ui/ListEditorForm.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "controls/CursorService.h"
#include "playback/ui/TransportControls.h"
#include "platform/midi/MidiPort.h"
#include "playback/export/AudioExport.h"
#include "playback/export/ExportMenu.h"
#include "playback/export/Mp3LyricsTags.h"
#include "playback/ui/AudioExportForm.h"
#include "playback/ui/LyricsForm.h"
#include "playback/ui/VstiForm.h"
#include "playback/ui/LyricsView.h"
#include "effects/ui/EffectWindowSetup.h"
#include "mixer/ChannelRedirect.h"
#include "mixer/ui/MixerPanel.h"
#include "core/PathBytes.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <utility>

namespace vlx {

// ---------------------------------------------------------------------------
// File menu

bool TMainForm::OpenChosenFile(const QString& path, const std::function<void(OpenSongHooks&)>& newSong)
{
    PrepareRoutedBrowsers();
    QString backupMessage;
    OpenSongHooks hooks;
    // The hook reports failure only for BackupOutcome::Failed, so other outcomes count as success.
    // The message is kept for ConfirmDiscard, which adds it below its question if the backup ran
    // first. Both lambdas hold backupMessage by reference, so the hooks must not outlive this
    // call.
    hooks.BackupSong = [this, &backupMessage](const Song&) {
        const BackupOutcome o = BackupSongNow(ctx, QDateTime::currentDateTime());
        SaveBackupVstSet(o);
        backupMessage = o.message;
        return o.kind != BackupOutcome::Failed;
    };
    hooks.ConfirmDiscard = [this, &backupMessage] {
        QString q = DiscardChangesQuestion(ctx.german());
        if (!backupMessage.isEmpty())
            q += QLatin1String("\r\r") + backupMessage;
        return Prompts.AskYesNo(q);
    };
    hooks.StopPlayback = [this] {
        if (ctx.StopPlayback)
            ctx.StopPlayback();
    };
    hooks.ShowMessage = [this](const QString& m) { Prompts.ShowMessage(m); };

    auto cursor = [](TCursor c) {
        if (TMyCursorService* cs = CursorService())
            cs->SetCursor(c);
    };
    cursor(crHourGlass);
    SetUpEffectWindows();
    bool loaded = false;
    try {
        // newSong gets the hooks before the loader does, so it can still replace or extend them.
        // Its mere presence also tells OpenSongInContext, as the third argument, that this is a
        // new song.
        if (newSong)
            newSong(hooks);
        const OpenSongResult res = OpenSongInContext(ctx, path, bool(newSong), hooks);
        loaded = res.Loaded;
        for (const QString& m : res.Warnings)  // what the reader had to leave out
            Prompts.ShowMessage(m);
        for (const QString& m : res.PairingMessages)  // one box per track whose notes cannot be linked
            Prompts.ShowMessage(m);
    } catch (...) {
        // Whatever escaped the load leaves no song on the window.
        ctx.song.MidiFileLoaded = false;
    }
    cursor(crDefault);
    ProgressBar->hide();

    // Everything that shows the new song's strips names them as the load did.
    struct LoadNames {
        MixerState& m;
        // The flag follows the load result and the destructor clears it when the function is left,
        // even by an exception. The refresh calls below must therefore stay within this object's
        // scope to see the names from the load.
        explicit LoadNames(MixerState& s, bool on) : m(s) { m.NamesFromLoad = on; }
        ~LoadNames() { m.NamesFromLoad = false; }
    } loadNames(ctx.mixer, loaded);
    if (loaded) {
        ShowSongOnWindow();
        if (Effects)
            Effects->ShowEffectButtons(ctx.EffectButtons);
        // The Motif sync preset part outputs or the drum part's EQ: the part EQ shows them.
        if (ctx.EffectButtons.ReselectStrip >= 0) ReloadPartEq();
        ScInsertionAfterOpen();
        Transport->SongLoaded();
        ShowRecordingDisarmed();
        Lyrics->SongOpened();
        if (ctx.settings.AutoBackupEnabled)
            AutoBackupTimer.start();
        else
            AutoBackupTimer.stop();
    }
    // A song that failed to open leaves the song before it, and its menus.
    const bool songChanged = loaded || !ctx.song.MidiFileLoaded;
    // This stays ahead of the test of VSTiInUse just below and of the menu update, so both work
    // with the state it leaves.
    UpdateVstUse(ctx);
    // A song that plays through VST instruments brings their set when one lies beside it.
    if (loaded && ctx.VSTiInUse)
        if (auto* vsti = qobject_cast<TVSTiForm*>(window(QStringLiteral("TVSTiForm"))))
            for (const QString& m : vsti->LoadSetBesideSong(path))
                Prompts.ShowMessage(m);
    // songOpened tells listeners whether a song is there now. A load that succeeds emits true, and
    // one that ended with MidiFileLoaded false emits false. A refused load that left the earlier
    // song in place emits nothing, since the window still shows that song.
    ApplyFileMenuState();
    if (songChanged)
        emit songOpened(loaded);
    return loaded;
}

void TMainForm::ShowSongOnWindow()
{
    const OpenSongResult& r = ctx.LastLoad;
    L_FileName->setText(r.FileNameLabel);
    SongPosition->setText(QStringLiteral("1:01"));
    Mixer->ShowSong();
    // The maximum is at least 1, so a song of length 0 still gives the bar a range: max(0, 1) is
    // 1, while a length of 960 stays 960.
    Sliders.TrackBar->setMaxValue(std::max(ctx.SongLength, 1));
    Sliders.TrackBar->setValue(0);
    FillRecentMenu();
}

void TMainForm::SliderChanged(TCustomTrackBar* sender)
{
    // The mixer gets the first chance and true means it dealt with the slider. What remains is
    // matched by object name, then against the 16 volume sliders, whose index also picks the
    // label.
    if (Mixer && Mixer->SliderChanged(sender))
        return;
    if (!ctx.song.MidiFileLoaded || !sender)
        return;
    const auto it = ControllerValueLabels.find(sender->objectName());
    if (it != ControllerValueLabels.end()) {
        it->second->setText(QString::number(sender->Value()));
        return;
    }
    for (int n = 0; n < 16; ++n)
        if (Sliders.TB_Volume[size_t(n)] == sender)
            L_VolumeValue[size_t(n)]->setText(QString::number(sender->Value()));
}

void TMainForm::MMF_OpenMidifileClick()
{
    const QString path =
        Prompts.ChooseOpenFile(OpenDialogTitle(ctx.german()), ctx.settings.SourcePath, OpenDialogFilter());
    if (path.isEmpty() || !NameUsable(path))
        return;
    // The folder is stored before the load, so the next dialog starts there even if this song
    // fails to open.
    RememberSourceFolder(ctx.settings, path);
    OpenChosenFile(path);
}

// qtWrites asks for the stricter test, for a file that Qt itself writes: the path must then also
// survive being stored as text. On false the user has already seen the message, so callers just
// return.
bool TMainForm::NameUsable(const QString& path, bool qtWrites)
{
    // The dialog gives a name that is no UTF-8 with its bytes lost: opened or
    // written, it would be another file.
    if (PathNamesOneFile(path) && (!qtWrites || PathStoresAsText(path)))
        return true;
    Prompts.ShowMessage(NameCannotBeUsedMessage(path, ctx.german()));
    return false;
}

void TMainForm::MMF_MidifileClick(int tag)
{
    const QString path = RecentFileToOpen(ctx.settings.LastMidifilesList, tag);
    if (path.isEmpty())
        return;
    RememberSourceFolder(ctx.settings, path);
    OpenChosenFile(path);
}

void TMainForm::MMF_PropertiesClick()
{
    if (!ctx.song.MidiFileLoaded)
        return;
    raise();
    Prompts.ShowMessage(SongPropertiesText(ctx.song, ctx.SongFileFormat, ctx.SongLength, ctx.german()));
}

bool TMainForm::SaveToPath(const QString& path, int format)
{
    const SongSaveOutcome out = SaveSongAs(ctx, path, format);
    if (!out.Ok) {
        // A failed save without a message ends silently, and the label and recent list stay as
        // they were.
        if (!out.Message.isEmpty())
            Prompts.ShowMessage(out.Message);
        return false;
    }
    // The label is built from the song's own name after the save, not from the path argument.
    L_FileName->setText(FileNameLabelText(ctx.song.MidiFileName));
    FillRecentMenu();
    return true;
}

void TMainForm::MMF_SaveMidifileClick()
{
    if (!SaveCommandsEnabled(ctx))
        return;
    const int format = ctx.SongFileFormat;
    if (ctx.song.MidiFileName.isEmpty()) {  // a new song has no file yet
        SaveAsFormat(format);
        return;
    }
    if (!Prompts.AskYesNo(OverwriteQuestion(ctx.german(), ctx.song.MidiFileName)))
        return;
    SaveToPath(ctx.song.MidiFileName, format);
}

void TMainForm::SaveAsFormat(int format)
{
    if (!SaveCommandsEnabled(ctx))
        return;
    // The last argument preselects the filter: format 0 takes the first, and any other format,
    // such as 1 or 2, takes the second.
    QString path = Prompts.ChooseSaveFileOf(SaveDialogTitle(ctx.german()), ctx.settings.SourcePath,
                                            QFileInfo(ctx.song.MidiFileName).fileName(), SaveDialogFilters(),
                                            format == 0 ? 0 : 1);
    if (path.isEmpty() || !NameUsable(path))
        return;
    // Only a name without a suffix gets one: "song" becomes "song.mid", while "song.txt" stays.
    // Text after the last dot counts as a suffix, so "take.2" stays too.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1String(".mid");
    SaveToPath(path, format);
}

void TMainForm::MMS_ExportSettingsClick()
{
    const QString filter = QStringLiteral("Registrierungs-Dateien (*.reg)");
    QString path = Prompts.ChooseSaveFile(MainFormText(QStringLiteral("MMS_ExportSettings"), ctx.german()),
                                          ctx.settings.SourcePath, QStringLiteral("VelmoraXI64.reg"), filter);
    if (path.isEmpty() || !NameUsable(path))
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1String(".reg");
    QString error;
    if (!SettingsExportFile(QLatin1String(kProductExportKey), path, &error, ctx.settings.MyRegistry.store()))
        Prompts.ShowMessage(ShellOpenErrorText(5, path, ctx.german()) + QLatin1String("\r") + error);
}

void TMainForm::MMF_AudioExportClick(int tag)
{
    auto* vsti = qobject_cast<TVSTiForm*>(ensureWindow(QStringLiteral("TVSTiForm")));
    if (!vsti || !ctx.Player || !ctx.song.MidiFileLoaded)
        return;
    // Asked before the file dialog, so nobody picks a name for a render that has no instrument to
    // play.
    if (!RendersAnyInstrument(RenderSourcesOf(*ctx.Player))) {
        Prompts.ShowMessage(NoInstrumentToExportText(ctx.german()));
        return;
    }
    const AudioExportMenuChoice choice = AudioExportChoiceForTag(tag);
    const QString file = Prompts.ChooseSaveFile(choice.DialogTitle, QFileInfo(ctx.song.MidiFileName).absolutePath(),
                                                AudioExportProposal(ctx.song.MidiFileName, choice.Mp3), choice.Filter);
    if (file.isEmpty() || !NameUsable(file, true))
        return;
    // Playback stops before the job is filled in, so CurrentPosition is the player's position
    // after the stop.
    if (ctx.StopPlayback)
        ctx.StopPlayback();
    AudioExportJob job;
    job.kind = choice.Mp3 ? AudioExportJob::Mp3 : AudioExportJob::Wav;
    job.FileName = AudioExportFileName(file, choice.Mp3);
    job.WavFilterIdx = choice.WavFilterIdx;
    job.Mp3BitrateIndex = choice.Mp3BitrateIndex;
    job.CurrentPosition = ctx.Player->TimePosition;
    // The lyrics point into ctx.song instead of copying the array, so the song must stay in place
    // until the modal form closes. With no routing entries the instrument value is 0, which avoids
    // reading element 0 of an empty list.
    const ExportLyrics lyrics{&ctx.song.HyphenArray, ctx.song.HyphenArrayElements,
                              ctx.MidiRouting.empty() ? 0 : int(ctx.MidiRouting[0].InstrumValue),
                              LyricsKeyStringSetting()};
    TAudioExportForm form(ctx.german(), job, RenderSourcesOf(*ctx.Player), vsti->vstHost().exportBank(), lyrics, this);
    form.ShowMessage = [this](const QString& m) { Prompts.ShowMessage(m); };
    // While the song renders the main window shows it too: its progress bar
    // from 0 to the song's length and the hourglass, both gone at the end.
    bool rendering = false;
    const int32_t songLength = ctx.Player->SongLength;
    form.OnProgress = [this, &rendering, songLength](int32_t step) {
        // exchange returns the old value, so only the first progress call sets up the cursor and
        // the bar. Later calls just move it, and a step past the end is held at songLength: 1010
        // of 1000 shows 1000.
        if (!std::exchange(rendering, true)) {
            setCursor(Qt::WaitCursor);
            ProgressBar->setRange(0, songLength);
            ProgressBar->show();
        }
        ProgressBar->setValue(std::min(step, songLength));
    };
    Prompts.ShowModal(form);
    // If no progress was reported, the bar and cursor were never changed here and there is nothing
    // to undo.
    if (rendering) {
        ProgressBar->hide();
        unsetCursor();
    }
}

}  // namespace vlx
