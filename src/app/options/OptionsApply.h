#pragma once
// What the settings window's OK does: it checks every field first and
// applies nothing when one is invalid; then it takes every control into the
// settings, stores what changed, rebuilds the output routes and their output
// objects, and tells the main window (through OptionsHost) what to show.
// Changes that a loaded song cannot follow ask for a reload: the song is
// then taken off the main window.
#include "app/options/OptionsModel.h"
#include "core/EffectModelTable.h"
#include "core/Routing.h"
#include "playback/Routes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vlx {

class AppContext;
struct TDeviceList;

// The main window's effect panel for the main output's model.
struct EffectPanelArrangement {
    EffectPanelLayout Layout;
    bool MasterEQButton = false;   // Btn_YamahaMasterEQ
    bool VocalButtons = false;     // Btn_YamahaVocalHarmony, Btn_YamahaVocalEffect
    int MasterEQX = 170, VocalHarmonyX = 212, VocalEffectX = 212;
    // Texts and hints of L_YamahaDSP1, L_YamahaDSP3, L_YamahaDSP5 (Yamaha and Motif panels).
    QString Dsp1Text, Dsp1Hint, Dsp3Text, Dsp3Hint, Dsp5Text, Dsp5Hint;
    // No panel: windows to hide when visible.
    bool HideKorgPartEQ = false;
    bool HideIntegra7PartEQ = false;
    bool HideModelEffectWindows = false;  // every effect window of the models with an effect track
    // Motif panel: the Motif-Rack ES master EQ and master effect windows, when
    // visible, follow MotifMasterEQFX.
    bool MotifMasterWindowsFollow = false;
};
EffectPanelArrangement ArrangeEffectPanel(int mainCode, const SettingsValues& s);
// Whether the arrangement hides the effect window of `model` and `kind`
// when it is shown: without an effect panel every window of the models with
// an effect track but the Tyros 3's and the PSR-S970's master EQ, and the
// Korg and Integra-7 part EQ windows by their rules; with the Motif panel the Motif-Rack ES master EQ and master effect
// windows when MotifMasterEQFX is off.
bool ArrangementHidesWindow(const EffectPanelArrangement& a, bool motifMasterEQFX, EffectModelId model,
                            EffectWindowKind kind);

// What the main window shows of the routes after OK.
struct RoutingDisplay {
    bool PanelVisible = false;     // Panel_MidiRouting; L3_ActiveInstrument shows when it does not
    QString MainInstrument;        // route 0's model, or its instrument's name when it is a VST instrument
    bool AudioExport = false;      // MMF_MP3Export, MMF_WavExport: a song loaded and a strip on a VST instrument
    bool RolandInsertFxEnabled = false;  // MME_RolandInsertFX
    bool RolandInsertFxVisible = false;
    // Panel_Controllers: the rows of the model of the active strip's route
    // when the routing panel shows the routes of a loaded song, else of route 0's.
    int ControllerPanelHeight = 229;
};

// The main window's side of OK. Every member may be empty.
struct OptionsHost {
    std::function<void(const QString& text)> ShowMessage;
    std::function<void(const RoutingDisplay&)> ShowRouting;
    std::function<void()> HideSoundBrowsers;
    std::function<void(bool on)> IntelligentTransposeChanged;  // Panel_ITModes, list editor refresh
    std::function<void(bool on)> LyricsExtraWindowChanged;     // lyrics window or display panel
    std::function<void()> RereadLyrics;                        // German chords switched
    std::function<void(const EffectPanelArrangement&)> ArrangeEffectPanel;
    std::function<void(int channel, int code)> RefreshRoutedChannel;  // browser and sound name of a strip
    std::function<void()> DiscardSongWindows;  // the windows' part of taking the song off
    // Unsaved work of a song that OK takes off: true to go on (saved or
    // discarded), false to keep everything (cancelled, or the save failed).
    std::function<bool()> AskAboutChangedSong;
    // After the routes are applied: brings back what a stopped JACK server
    // took (the routes' ports, the VST instruments' audio); the message
    // naming what could not come back, empty when all did or nothing was lost.
    std::function<QString()> RestoreLostConnections;
    uint32_t AudioTotalLatencyTime = 0;        // of the VST window, ms
};

// The routes the grid describes, checked as a whole; the message says why not.
struct GridRoutes {
    bool Ok = false;
    QString Message;
    std::vector<TMidiRouting> Routes;
};
GridRoutes RoutesFromGrid(const std::vector<RoutingRow>& rows, const std::vector<TDeviceList>& devices,
                          const std::vector<TMidiRouting>& current, uint32_t audioTotalLatencyTime, bool german);

// Every check of OK, before anything is applied: the two distance fields
// and the routes. The message of the first failure, or none.
std::optional<QString> ValidateOptions(const OptionsState& st, AppContext& ctx, const OptionsHost& host);

// The messages OK shows for the changes the loaded song cannot follow, in
// their order (none: the song stays), judged before anything is applied.
QStringList OptionsReloadMessages(const OptionsState& st, const AppContext& ctx, const OptionsHost& host);

struct OptionsApplyResult {
    bool Applied = false;  // false: a check failed or the question was cancelled, nothing changed; the window stays open
    bool Reload = false;   // the song was taken off
};
// OK: checks, then applies everything in order. Messages go to
// host.ShowMessage. When OK takes off a song with unsaved changes, its
// reload messages come first, then host.AskAboutChangedSong; each message is
// shown once.
OptionsApplyResult ApplyOptions(const OptionsState& st, AppContext& ctx, const OptionsHost& host);

}  // namespace vlx
