#pragma once
// The VST host of the program: the slot records, the audio engine they play
// into, loading the configured plug-in files, switching on and off, the
// sends the player and the windows make to the instruments, and the
// millisecond feed the player thread drives.
//
// Threads. Loading, switching and the set files run on the user-interface
// thread. Sends come from the user interface and the player thread; they
// find their instrument under a shared lock that unloading takes alone, and
// only queue the message (the plug-in receives it before its next block).
// Pump() runs on the player thread and renders there.
#include "platform/audio/AudioEngine.h"
#include "playback/MidiPlayer.h"
#include "playback/export/PlanarBank.h"
#include "playback/vst/VstSlots.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>

namespace vlx {

class VstHost : public IAudioPump {
public:
    VstHost();
    ~VstHost() override;  // switches off
    VstHost(const VstHost&) = delete;
    VstHost& operator=(const VstHost&) = delete;

    TVstSlots table;
    AudioEngine engine;
    // The configured plug-in files ("x64_VSTi1FileName" .. , "x64_VST1FileName" ..).
    std::array<QString, 5> VSTiFileName;
    std::array<QString, 2> VSTFileName;
    std::atomic<bool> VSTiLoaded{false};
    int maxBlock = 512;  // the largest block the plug-ins are asked to render

    // What loading shows: the label of each instrument row (file number
    // order) and effect row, and the messages for the user.
    struct LoadReport {
        std::array<QString, 5> InstrumentLabels;
        std::array<QString, 2> EffectLabels;
        QStringList Messages;
    };

    // Loads the configured files into compact slots: a missing file is
    // skipped silently, a file that does not load is named with the error,
    // a plug-in of the wrong kind for its row is skipped silently. Repeated
    // instrument names get " #2" .. " #5"; every instrument name ends in
    // " (VSTi)". Plug-ins without an editor of their own are taken too (the
    // window shows their parameters).
    void LoadVSTPlugins(bool german, LoadReport* report);
    // Told before each instrument file and each effect file is tried: the
    // number of plug-ins of that kind loaded so far + 1.
    std::function<void(int value)> LoadProgress;
    // The window's editors: shows the editor of the plug-in just loaded into
    // instrument record `index` (effect record when `effect`), false when it
    // cannot be shown (the plug-in is then freed and the record goes to the
    // next file); closes every editor before the plug-ins are freed.
    std::function<bool(bool effect, int index)> EmbedEditor;
    std::function<void()> CloseEditors;
    // Frees every plug-in (the engine is told first) and empties the records.
    void UnloadAll();

    // Starts the engine on `device` and loads the plug-ins; true when at
    // least one instrument plays. On false everything is off again.
    bool SwitchOn(const TAudioDevice& device, bool german, LoadReport* report);
    // The same without an audio device: the engine renders only when asked
    // (audio export, tests).
    bool SwitchOnOffline(bool german, LoadReport* report);
    // Clears AudioPlaying, waits for the feed to leave, frees the plug-ins.
    void SwitchOff();
    // The audio device went away under the playing engine (its JACK server stopped).
    bool AudioDeviceLost() const { return engine.DeviceLost(); }
    // Opens `device` again for the loaded plug-ins, which keep their slots,
    // handles and state; false with `error` set when it does not start.
    bool RestartAudioDevice(const TAudioDevice& device, QString* error);

    // ---- Sends (any thread) -----------------------------------------------
    // One channel message to the instrument with `handle`.
    void SendMidiData(uint32_t handle, uint8_t command, uint8_t data1, uint8_t data2);
    // A System Exclusive string (F0 or F7 first). With IgnoreRolandSCVAChunk
    // off, the GM, GM2 and GS resets do not reach the Sound Canvas VA.
    void SendSysex(uint32_t handle, const QByteArray& bytes);
    // Whether `bytes` is one of the three resets the Sound Canvas VA is spared.
    static bool IsScvaSparedReset(const QByteArray& bytes);

    // ---- The player --------------------------------------------------------
    // Installs the sends and the feed on `player` and lists the loaded
    // instruments after its real ports.
    void AttachToPlayer(TMidiPlayer& player);
    void DetachFromPlayer(TMidiPlayer& player);
    void DetachFromPlayer();  // from the player it is attached to, if that still exists
    void PlayerGone() override { m_player = nullptr; }
    void ListInstruments(TMidiPlayer& player) const;
    // The instrument slots as the route builder reads them, and back.
    std::array<TVSTiSlot, 5> RouteSlots() const;
    void TakeRouteIndexes(const std::array<TVSTiSlot, 5>& routeSlots);

    // Player thread, every millisecond of its clock: pushes one step of
    // audio per millisecond passed since the last push; a gap of more than
    // 99 ms is skipped without pushing.
    void Pump(int64_t nowMs) override;
    std::atomic<int64_t> VSTiLastPutTime{-1};
    bool Sounding() const override { return engine.AudioPlaying.load() && VSTiLoaded.load(); }
    uint32_t TotalLatencyMs() const override { return engine.AudioTotalLatencyTime; }
    void EmptyQueue() override { engine.emptyQueue(); }
    void RestartPush() override { m_latencyFirst = true; }

    // The instruments as the audio export renders them. While an export runs
    // the player's audio feed is taken off (its running step ends first) and
    // the live feed parked; both come back when the export ends.
    IInstrumentBank& exportBank();

    // The plug-in of an instrument or effect record, for the window.
    VstPlugin* instrument(int index) const;
    VstPlugin* effect(int index) const;

private:
    VstPlugin* byHandle(uint32_t handle) const;
    bool embedEditor(std::unique_lock<std::shared_mutex>& lock, bool effect, int index);
    template <typename Record>
    static void freeRecord(Record& e);  // empty, keeping the editor's stored place
    void pushSources();

    mutable std::shared_mutex m_slotsMutex;
    uint32_t m_nextHandle = 1;
    TMidiPlayer* m_player = nullptr;
    std::unique_ptr<PlanarInstrumentBank> m_exportBank;
    bool m_exportWasPlaying = false;
    // The next push begins with the latency's silence (a song start).
    std::atomic<bool> m_latencyFirst{false};
};

}  // namespace vlx
