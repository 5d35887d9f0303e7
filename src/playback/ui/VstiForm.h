#pragma once
// The VST instruments window: switching VST instruments on and off, the
// five instrument rows and two effect rows (editor button, plug-in name or
// file, latency or bypass button), the latency slider, the audio output,
// the two check boxes and the links that load and save a VST set. The work
// is done by the VST host (playback/vst); this window shows it.
#include "platform/audio/AudioDevices.h"
#include "playback/ActiveRoutes.h"
#include "playback/PlaybackContext.h"
#include "playback/vst/VstHost.h"
#include "playback/vst/VstSettings.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;

namespace vlx {

class TVSTVAForm;

// What the VST window works on: the song, routes and player, the active
// routes it rebuilds, the switch of VST instruments the rest of the program
// reads, and its "x64_" settings in the store.
struct VstiWindowContext {
    PlaybackContext playback;
    ActiveRoutes routes;
    bool& VSTiEnabled;
    VstSettingsIO io;
};

class TVSTiForm : public QWidget {
    Q_OBJECT
public:
    // Reads the "x64_" settings and the audio outputs; created hidden.
    TVSTiForm(VstiWindowContext ctx, VstHost& host, QWidget* mainWindow = nullptr);
    // The same with a host of its own (the program's one window); when VST
    // instruments are on and a plug-in file exists, they start 200 ms later.
    TVSTiForm(VstiWindowContext ctx, QWidget* mainWindow);
    VstHost& vstHost() { return host; }
    ~TVSTiForm() override;  // stores the editor windows' places

    // ---- Controls ---------------------------------------------------------
    QLabel* L_FormName;
    QPushButton* Btn_VSTiEnabled;
    QLabel* L_VSTiEnabled;
    std::array<QPushButton*, 5> Btn_VSTiShowEditor{};
    std::array<QLabel*, 5> L_VSTiFileName{};
    std::array<QLineEdit*, 5> E_VSTiFileName{};
    std::array<QPushButton*, 5> Btn_VSTiLatency{};
    std::array<QPushButton*, 2> Btn_VSTShowEditor{};
    std::array<QLabel*, 2> L_VSTFileName{};
    std::array<QLineEdit*, 2> E_VSTFileName{};
    std::array<QPushButton*, 2> Btn_VSTBypass{};
    QLabel* L_Latency;
    QSlider* TB_Latency;
    QLabel* L_LoadVSTiSet;
    QLabel* L_SaveVSTiSet;
    QCheckBox* CB_VSTiShowEditorOnStart;
    QCheckBox* CB_AutoSaveVSTiSet;
    QLabel* L_AudioDevice;
    QComboBox* CB_AudioDevices;

    VstSettings settings;
    std::vector<TAudioDevice> AudioOutDeviceList;
    int AudioOutDeviceIndex = -1;  // in AudioOutDeviceList

    // The editor windows of the loaded records (compact index).
    std::array<std::unique_ptr<TVSTVAForm>, 5> VSTiEditor;
    std::array<std::unique_ptr<TVSTVAForm>, 2> VSTEditor;

    // ---- Commands ---------------------------------------------------------
    // Switches VST instruments on (engine on the chosen output, plug-ins,
    // routes) or off.
    void Btn_VSTiEnabledClick();
    // Shows what the host holds now: rows, editor windows, routes.
    void ShowLoaded(const VstHost::LoadReport& report);
    // The on or off look of the rows.
    void SetOnLook(bool on);
    void L_LoadVSTiSetClick();
    void L_SaveVSTiSetClick();
    // The set pair of an automatic backup, written beside the backup when the
    // set is to be saved with the song; the pair beside a song, read when a
    // song is opened whose channels play through VST instruments and the pair
    // exists. The messages for the user.
    QStringList SaveSetWithBackup(const QString& backupPath);
    QStringList LoadSetBesideSong(const QString& songPath);
    // Row n's editor button (instrument rows 1..5, effect rows 11, 12).
    void ToggleEditor(int row);
    void LatencyButton(int row, bool rightButton);
    void BypassButton(int row, bool rightButton);

    // Starts the engine on an audio output and loads the plug-ins: the host's
    // own switch by default; tests start it without a device.
    std::function<bool(const TAudioDevice& device, bool german, VstHost::LoadReport* report)> StartEngine;

    // Dialogs and message boxes, replaceable in tests.
    std::function<QString(const QString& dir)> ChooseSetToOpen;
    std::function<QString(const QString& dir, const QString& proposal)> ChooseSetToSave;
    std::function<QString(const QString& dir)> ChoosePluginFile;
    std::function<void(const QString& text)> ShowMessage;
    // The main window's progress bar and loading notice while plug-ins load:
    // shown with its maximum, stepped, hidden.
    std::function<void(int maximum)> LoadingStarts;
    std::function<void(int value)> LoadingStep;
    std::function<void()> LoadingEnds;

    // After the audio device went away under the instruments (its JACK
    // server stopped): opens it again, found by name among the outputs of
    // now. Empty when it plays again or nothing was lost; else the message
    // that says it could not come back.
    QString RestoreLostAudio();
    // The audio output the instruments play on; empty while they are off.
    QString AudioDeviceName() const;
    // Whether they play on an output of the JACK server.
    bool AudioOnJack() const;
    // The audio output is known to be gone (its JACK server stopped), told
    // elsewhere: the next Settings › OK starts it again, no loss is told twice.
    void NoteAudioLost() { m_audioLost = true; }
    // The configured instruments load shortly after the window was made, at
    // program start; until then (StartUpLoadEnded) the outputs are not ready.
    bool StartUpLoadPending() const { return m_startUpPending; }

signals:
    // VST instruments were switched on or off (the main window's "VSTi" label follows).
    void VstiLoadedChanged(bool loaded);
    // The instruments' audio device went away while they played (once per loss).
    void AudioDeviceLost(const QString& deviceName);
    // The load at program start is over, whether instruments loaded or not;
    // the routes are built for what loaded.
    void StartUpLoadEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList saveSetPair(const QString& file);
    void placeWindow(QWidget* mainWindow);
    void audioDeviceChosen(int index);
    void buildControls();
    void applyLanguage();
    void fillDevices();
    void storeFile(int row, const QString& path);
    void editorPlaceChanged(int effectIndex);
    void rebuildRoutes();
    bool makeEditor(bool effect, int index);  // the editor window of a plug-in just loaded
    void latencyChanged(int value);
    void hideLatency();
    VstSettingsIO io();

    VstiWindowContext m_env;
    PlaybackContext& ctx;
    std::unique_ptr<VstHost> m_ownHost;
    VstHost& host;
    int m_latencyRoute = -1;  // the route the slider edits; -1 while the program sets it
    QTimer* m_resizeTimer;
    // Looks for the loss of the audio device while the instruments are on.
    QTimer* m_deviceWatch;
    TAudioDevice m_engineDevice;  // the device the engine was started on
    bool m_audioLost = false;
    bool m_startUpLoad = false;  // the load at program start (its progress counts the instrument files only)
    bool m_startUpPending = false;  // that load is still to come
    std::atomic<int> m_resizeIndex{-1}, m_resizeWidth{0}, m_resizeHeight{0};
};

}  // namespace vlx
