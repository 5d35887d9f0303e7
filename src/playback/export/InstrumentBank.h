#pragma once
// What the offline render needs of the VST instruments: messages in, and
// exactly the asked number of frames of their stereo mix out. The audio
// engine implements it over its loaded instruments; tests use a recorder.
#include <QByteArray>

#include <cstdint>

namespace vlx {

class IInstrumentBank {
public:
    virtual ~IInstrumentBank() = default;

    // One channel message to the instrument of `handle` (a route's VSTiHandle).
    virtual void SendMidiData(uint32_t handle, uint8_t status, uint8_t data1, uint8_t data2) = 0;
    // One System Exclusive message, its status byte first.
    virtual void SendSysex(uint32_t handle, const QByteArray& message) = 0;
    // Renders the next `frames` frames of the instruments' mix as interleaved
    // stereo float into `out` (2 x frames values), after every message sent
    // before the call. Answers the frames delivered, -1 on failure.
    virtual int Render(float* out, int frames) = 0;

    // Around one export: the live feed to the sound card stops, then starts
    // again with a fresh clock.
    virtual void BeginOfflineRender() {}
    virtual void EndOfflineRender() {}
};

}  // namespace vlx
