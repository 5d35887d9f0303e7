#pragma once
// The audio engine of the VST instruments.
//
// Up to five instruments play into one sum at 44100 Hz, stereo, 32-bit float;
// the two effect slots process that sum in order (slot 1 first). The player
// thread renders it in steps of one millisecond (44 or 45 frames) and pushes
// each step into a lock-free FIFO; the audio device's callback takes it from
// there, converted to the device's rate by libsamplerate. The plug-ins
// therefore render on the player thread, and the sound follows the player's
// clock, not the device's.
//
// Offline use (audio export, tests): hand MIDI to the instruments (their
// queueMidi/queueSysex, or the engine's sendMidi/sendSysex), then call
// renderBlock() for the next frames; no device and no FIFO are involved.
//
// Threads: setInstruments/setEffects, start and stop on the user-interface
// thread; putNewData/pushMs and renderBlock on the render (player) thread;
// pullOutput on the device's thread. stop() clears AudioPlaying and waits
// until the render thread has left putNewData before it closes anything.
#include "platform/audio/AudioDevices.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class RtAudio;

namespace vlx {

class VstPlugin;
class SpscFifo;

class AudioEngine {
public:
    static constexpr uint32_t kRate = 44100;
    static constexpr uint32_t kBytesPerSecond = kRate * 8;  // 352800
    // A push of this many bytes or more is refused.
    static constexpr uint32_t kMaxPutBytes = 16000;

    AudioEngine();
    ~AudioEngine();  // stops the device
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // ---- Sources (not owned; set while no render runs) --------------------
    // `gains`: each instrument's output factor, 1 where none is given.
    void setInstruments(const std::vector<VstPlugin*>& instruments, const std::vector<float>& gains = {});
    void setEffects(const std::vector<VstPlugin*>& effects);  // slot 1 first

    // ---- Offline render ---------------------------------------------------
    // Renders the next `frames` frames of the sum into `left` and `right`:
    // every instrument added, then the effects in slot order. Events handed
    // to the instruments before the call sound from its first frame.
    void renderBlock(float* left, float* right, int frames);
    // The frames of millisecond `ms` of a render that began at 0: 45 when ms
    // is a multiple of 10, else 44 (441 per 10 ms, 44100 per second).
    static int framesOfMs(int64_t ms) { return ms % 10 == 0 ? 45 : 44; }

    // ---- Device ------------------------------------------------------------
    // Opens `device` at its rate, fills the FIFO with the latency's silence
    // and starts it; on success AudioPlaying. `latencyMs` is what the device
    // adds (0: the layer's own figure). False with `error` set on failure.
    bool start(const TAudioDevice& device, QString* error = nullptr);
    // Starts the feed without a device: pullOutput() is then called by
    // whoever plays the audio (tests; the device path calls it itself).
    void startWithoutDevice(uint32_t deviceRate);
    // Clears AudioPlaying, waits for the render thread to leave its push (a
    // real hand-shake), then stops and closes the device and the FIFO.
    void stop();

    std::atomic<bool> AudioPlaying{false};
    // The device's stream was closed under a playing engine: the audio layer
    // closes it itself when the JACK server it plays through stops. The
    // engine then plays into nothing until start() opens a device again.
    bool DeviceLost() const;

    // ---- The push (render thread) -----------------------------------------
    // Renders `bytes` bytes (8 per frame) and queues them for the device. Does
    // nothing unless AudioPlaying and bytes < kMaxPutBytes. The first second
    // of audio pushed after the engine was made is silence, whatever plays.
    // Returns true when the bytes were queued.
    bool putNewData(uint32_t bytes);
    // One millisecond step of the clock: 360 bytes when ms is a multiple of
    // 10, else 352.
    bool pushMs(int64_t ms) { return putNewData(framesOfMs(ms) * 8); }
    // Queues `bytes` bytes of silence (as much as the FIFO takes) without
    // rendering or counting them. Does nothing unless AudioPlaying.
    bool pushSilence(uint32_t bytes);
    // Drops what is queued for the device and not yet heard (any thread):
    // the device's next block finds the FIFO empty of it.
    void emptyQueue() { m_emptyQueue = true; }
    uint32_t PutBytesCounter = 0;

    // ---- Device side -------------------------------------------------------
    // Fills `frames` interleaved stereo frames at the device rate from the
    // FIFO (silence where it runs short) and calls the block callback.
    void pullOutput(float* interleaved, int frames);
    // Called once per device block on the device's thread (the player's
    // song start waits for it). Set before start.
    std::function<void()> onDeviceBlock;

    // ---- Figures -----------------------------------------------------------
    uint32_t DeviceSampleRate = kRate;
    uint32_t AudioBufferTime = 0;   // ms of the device's buffer
    uint32_t AudioLatencyTime = 0;  // ms the device reports
    uint32_t AudioTotalLatencyTime = 0;
    uint32_t AudioLatencyBytes = 0;
    uint32_t AudioLatencySamples = 0;
    int32_t LastError = AE_OK;
    // Frames the device has pulled; blocks it asked for.
    std::atomic<uint64_t> FramesPlayed{0};
    std::atomic<uint64_t> BlocksPlayed{0};
    size_t queuedFrames() const;  // frames in the FIFO

private:
    void openFeed(uint32_t deviceRate);
    void closeFeed();
    static long resamplerInput(void* self, float** data);

    std::mutex m_sourcesMutex;  // sources against a render in progress
    std::vector<VstPlugin*> m_instruments;
    std::vector<float> m_gains;
    std::vector<VstPlugin*> m_effects;
    std::vector<float> m_sumL, m_sumR, m_tmpL, m_tmpR, m_putBuffer;

    std::atomic<bool> m_pushing{false};
    std::atomic<bool> m_emptyQueue{false};  // the reader drops the queue first
    std::unique_ptr<SpscFifo> m_fifo;
    std::unique_ptr<RtAudio> m_device;
    void* m_resampler = nullptr;  // SRC_STATE
    std::vector<float> m_resampleIn;
};

}  // namespace vlx
