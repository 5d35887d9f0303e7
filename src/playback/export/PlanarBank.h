/*
 * Adapts a set of callbacks to the IInstrumentBank interface. Sends and the begin and end notices
 * are passed straight on, and do nothing when their callback is unset. Render() lets the callback
 * fill two separate channel buffers, then weaves them into one.
 */
#pragma once
// An instrument bank over the audio engine's shape: sends by handle, and a
// render into separate left and right buffers, interleaved here.
#include "playback/export/InstrumentBank.h"

#include <functional>
#include <vector>

namespace vlx {

class PlanarInstrumentBank : public IInstrumentBank {
public:
    std::function<void(uint32_t handle, uint8_t status, uint8_t data1, uint8_t data2)> sendMidi;
    std::function<void(uint32_t handle, const QByteArray& message)> sendSysex;
    std::function<void(float* left, float* right, int frames)> renderPlanar;
    std::function<void()> onBegin;
    std::function<void()> onEnd;

    void SendMidiData(uint32_t handle, uint8_t status, uint8_t data1, uint8_t data2) override
    {
        if (sendMidi) sendMidi(handle, status, data1, data2);
    }
    void SendSysex(uint32_t handle, const QByteArray& message) override
    {
        if (sendSysex) sendSysex(handle, message);
    }
    int Render(float* out, int frames) override
    {
        // Without a render callback there is no audio to deliver; RunRenderLoop counts the -1 as
        // zero frames.
        if (!renderPlanar || frames < 0) return -1;
        // Zeroed on each call, so frames the callback leaves unwritten are silent instead of
        // repeating the previous block.
        m_left.assign(size_t(frames), 0.0f);
        m_right.assign(size_t(frames), 0.0f);
        renderPlanar(m_left.data(), m_right.data(), frames);
        for (int i = 0; i < frames; ++i) {
            // Two frames come out as L0 R0 L1 R1; `out` must hold 2 * frames floats.
            out[2 * i] = m_left[size_t(i)];
            out[2 * i + 1] = m_right[size_t(i)];
        }
        return frames;
    }
    void BeginOfflineRender() override
    {
        if (onBegin) onBegin();
    }
    void EndOfflineRender() override
    {
        if (onEnd) onEnd();
    }

private:
    std::vector<float> m_left, m_right;
};

}  // namespace vlx
