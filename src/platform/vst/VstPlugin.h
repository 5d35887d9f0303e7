#pragma once
// One loaded VST 2 plug-in (a Linux shared object) and its instance.
//
// Threads. Every call into the instance goes through one mutex, so the user
// interface (editor, chunks, parameters) and the render thread (process)
// never enter the plug-in at the same time. The mutex lets the thread that
// holds it in: an editor built on GTK runs the toolkit's loop inside its
// calls, and the program's own timers and queued calls run in that loop and
// call the plug-in again before the first call returned. MIDI and System
// Exclusive from any thread are queued and handed to the plug-in on the render
// thread, just before the next process call.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vlx {

namespace vst2 {
struct AEffect;
struct VstTimeInfo;
}

class VstPlugin {
public:
    // Loads `path`, opens the instance at `sampleRate` with blocks of at most
    // `maxBlock` frames and resumes it. Null on failure, `error` says why.
    static std::unique_ptr<VstPlugin> Load(const QString& path, double sampleRate, int maxBlock,
                                           QString* error = nullptr);
    ~VstPlugin();  // closes the editor and the instance, unloads the library
    VstPlugin(const VstPlugin&) = delete;
    VstPlugin& operator=(const VstPlugin&) = delete;

    // ---- What the plug-in reports ----------------------------------------
    QString path() const { return m_path; }
    uint32_t uniqueID() const { return m_uniqueID; }
    QString effectName() const { return m_name; }  // the effect name, else the file's base name
    bool isInstrument() const { return m_isSynth; }
    bool hasEditor() const { return m_hasEditor; }
    int initialDelay() const { return m_initialDelay; }
    int numInputs() const { return m_numInputs; }
    int numOutputs() const { return m_numOutputs; }
    bool programChunks() const { return m_programChunks; }
    // Asks the editor for its size (some plug-ins start their toolkit here,
    // so loading does not ask). Before it, and when the editor reports
    // nothing, the size is 0 x 0.
    void queryEditorSize();
    int editorWidth() const { return m_editorWidth; }
    int editorHeight() const { return m_editorHeight; }

    // ---- Set-up (stops and resumes processing) ---------------------------
    void setSampleRate(double rate);
    void setBlockSize(int maxBlock);
    double sampleRate() const { return m_sampleRate; }
    int maxBlock() const { return m_maxBlock; }

    // ---- Events, from any thread -----------------------------------------
    // One channel message; handed over before the next process call.
    void queueMidi(uint8_t status, uint8_t data1, uint8_t data2);
    // One System Exclusive message, F0 (or F7) first.
    void queueSysex(const QByteArray& bytes);

    // ---- Rendering, on the render thread ---------------------------------
    // Delivers the queued events, then renders `frames` frames of stereo
    // float: an instrument ignores the inputs, an effect reads them (null:
    // silence). A mono plug-in plays on both sides. While bypassed an effect
    // passes its input through. Any number of frames (split into blocks).
    void process(const float* inL, const float* inR, float* outL, float* outR, int frames);

    // ---- State, from the user interface ----------------------------------
    // The plug-in's state chunk (`preset` false: the whole bank); empty when
    // it offers none.
    QByteArray chunk(bool preset = false);
    bool setChunk(const QByteArray& data, bool preset = false);
    int paramCount() const { return m_numParams; }
    // The parameter's name and its value as the plug-in shows it ("-3.0 dB").
    QString paramName(int index);
    QString paramDisplay(int index);
    float param(int index);
    void setParam(int index, float value);
    int programCount() const { return m_numPrograms; }
    int program();
    void setProgram(int index);
    // The host keeps a bypassed effect out of the signal (and tells the
    // plug-in). Always succeeds.
    bool setBypass(bool on);
    bool bypassed() const { return m_bypassed; }

    // ---- Editor, on the user-interface thread ----------------------------
    // Opens the editor inside the native window `parent` (an X11 window id).
    bool openEditor(uintptr_t parent);
    void closeEditor();
    bool editorOpen() const { return m_editorOpen; }
    // Lets the editor do its periodic work; a timer calls it.
    void idle();
    // The plug-in asked for another editor size (any thread; keep it short).
    std::function<void(int width, int height)> onSizeWindow;

    // The host callback of every instance (public for the loader only).
    static intptr_t hostCallback(vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                 float opt);

private:
    VstPlugin() = default;
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.f);
    void suspend();
    void resume();
    void deliverEventsLocked();
    void processLocked(const float* inL, const float* inR, float* outL, float* outR, int frames);
    void readEditorRect();

    QString m_path;
    QString m_name;
    void* m_library = nullptr;
    vst2::AEffect* m_effect = nullptr;
    uint32_t m_uniqueID = 0;
    bool m_isSynth = false;
    bool m_hasEditor = false;
    bool m_programChunks = false;
    bool m_canReplacing = false;
    int m_initialDelay = 0;
    int m_numInputs = 0;
    int m_numOutputs = 0;
    int m_numParams = 0;
    int m_numPrograms = 0;
    int m_editorWidth = 0;
    int m_editorHeight = 0;
    bool m_editorOpen = false;
    bool m_resumed = false;
    bool m_bypassed = false;
    double m_sampleRate = 44100.0;
    int m_maxBlock = 512;
    double m_samplePos = 0;

    // Guards every call into the instance; taken again by the thread that
    // holds it when the editor's loop calls back in.
    std::recursive_mutex m_call;
    bool m_idling = false;  // an editor idle call is running (user-interface thread only)

    // Events waiting for the next process call.
    struct Pending {
        uint8_t bytes[3];
        QByteArray sysex;  // empty: a channel message
    };
    std::mutex m_queueMutex;
    std::vector<Pending> m_queue;
    // What the plug-in was handed in the last process call; kept alive until
    // the next one, as plug-ins may read the events until then.
    std::vector<Pending> m_delivered;
    std::vector<unsigned char> m_eventMemory;
    std::vector<float> m_inBuffers, m_outBuffers;
    std::vector<float*> m_inPtrs, m_outPtrs;

    // What the plug-in reads when it asks for the time.
    std::unique_ptr<vst2::VstTimeInfo> m_timeInfo;
};

}  // namespace vlx
