// Taking the song off the main window (the settings window's changes that a
// loaded song cannot follow): unsaved work is asked about first; afterwards
// nothing of the old model or song stays on screen.
#include "app/AppContext.h"
#include "effects/ui/EffectWindowSetup.h"
#include "app/MainFormTexts.h"
#include "app/ShutDown.h"
#include "app/ui/EditMenu.h"
#include "app/ui/EffectPanel.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/ui/TransportControls.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace vlx {

bool TMainForm::AskAboutChangedSong()
{
    if (!ctx.SongChanged) return true;
    // The question comes over the main window; a modal window that asks for
    // it (the settings) stays above the main window, which it blocks.
    if (!QApplication::activeModalWidget()) raise();
    switch (Prompts.AskSaveDiscardCancel(UnsavedChangesQuestion(ctx.german(), ctx.song.MidiFileName))) {
    case 0:
        if (ctx.song.MidiFileName.isEmpty())
            SaveAsFormat(1);
        else
            SaveToPath(ctx.song.MidiFileName, ctx.SongFileFormat);
        return !ctx.SongChanged;  // a save that failed or was cancelled keeps the song
    case 1:
        return true;
    default:
        return false;
    }
}

void TMainForm::SongTakenOff()
{
    // Every window that showed the old song or its model's blocks.
    if (ctx.effectWindows) ctx.effectWindows->HideAll();
    // The Edit menu's Sound Canvas insertion editor, kept apart from the set-up's windows.
    HideScInsertion();
    for (const char* name : {"TPatchesForm", "TDrumsMainForm", "TDrumsSecForm", "TDrumsThirdForm", "TKeyEditorForm"})
        if (QWidget* w = window(QLatin1String(name))) w->hide();
    if (Effects) Effects->AllButtonsOff();
    if (EditMenu && EditMenu->Btn_Drums) EditMenu->Btn_Drums->setState(QStringLiteral("Button off"));
    // The loop off, the recording's input closed, every record LED dark.
    if (Transport) Transport->SongTakenOff();
    ShowRecordingDisarmed();
    if (Mixer) {
        Mixer->ShowNoSong();
        if (Mixer->L3_ActiveMidiIndex)
            Mixer->L3_ActiveMidiIndex->setText(MainFormText(QStringLiteral("L3_ActiveMidiIndex"), ctx.german()));
    }
    // Tempo and position as at the song's start.
    if (Transport && Transport->Tempo) Transport->Tempo->setText(QStringLiteral("120"));
    if (auto* bar = findChild<TCustomTrackBar*>(QStringLiteral("TrackBar"))) bar->setValue(0);
    if (auto* t = findChild<QLabel*>(QStringLiteral("Transpose"))) t->setText(QStringLiteral("0"));
    // The commands wait for the next song, as after start-up.
    ApplyFileMenuState();
    emit songOpened(false);
}

void TMainForm::ShowRecordingDisarmed()
{
    // The recording input is closed: the REC label's monitor stops, the label dark.
    if (auto* lamp = findChild<QTimer*>(QStringLiteral("MidiInMonitorTimer"))) lamp->stop();
    if (!Mixer) return;
    Mixer->ShowRecLamp(false);
    for (TStripButton* b : Mixer->Btn_Rec)
        if (b) b->setState(QStringLiteral("LED off"));
}

}  // namespace vlx
