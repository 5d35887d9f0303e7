#pragma once
// Audio outputs: the list the VST window offers (names rearranged so that
// the part in the last parentheses leads, sorted), the rate a device runs
// at, the latency in bytes, and the texts of the engine's error codes.
#include <QString>

#include <cstdint>
#include <vector>

namespace vlx {

// One usable audio output.
struct TAudioDevice {
    int32_t DeviceID = -1;       // the audio layer's device: API x 1000 + index within it
    QString Name;                // display name
    QString SystemName;          // the name the system gives it
    bool IsDefault = false;      // the system's default output
    uint32_t PreferredRate = 0;  // 0: none
    uint32_t MinRate = 0, MaxRate = 0;
};

// Whether the device is an output of the JACK server (the one the program's
// JACK MIDI ports use too).
bool AudioDeviceOnJack(const TAudioDevice& device);

// The display name: "Speakers (Realtek HD Audio)" -> "Realtek HD Audio - Speakers",
// "Speakers (2- USB Audio Device)" -> "USB Audio Device (2) - Speakers",
// the RME Babyface's outputs renamed; a name without a group stays.
QString AudioDeviceDisplayName(const QString& systemName);

// With more than one device: every name rewritten, then sorted by display
// name ignoring case. One device keeps its own name.
void RenameAndSortAudioDevices(std::vector<TAudioDevice>& list);

// The output among `list`: the stored display name, else the system's
// default, else the first; -1 for an empty list.
int ChooseAudioDevice(const std::vector<TAudioDevice>& list, const QString& storedName);

// The rate the engine runs the device at: its preferred rate, else its only
// rate, else 44100 or 48000 when the range holds it, else 44100.
uint32_t ChooseDeviceRate(uint32_t preferred, uint32_t minRate, uint32_t maxRate);

// Latency as bytes of stereo float audio at `rate` (a multiple of 8) and
// as 32-bit samples.
uint32_t LatencyBytes(uint32_t latencyMs, uint32_t rate);
inline uint32_t LatencySamples(uint32_t latencyBytes) { return latencyBytes / 4; }

// Error codes of the engine and the text of each ("Error BASS_ERROR_...").
enum TAudioError : int32_t {
    AE_OK = 0, AE_MEM = 1, AE_FILEOPEN = 2, AE_DRIVER = 3, AE_HANDLE = 5, AE_FORMAT = 6, AE_INIT = 8,
    AE_START = 9, AE_ALREADY = 14, AE_ILLPARAM = 20, AE_DEVICE = 23, AE_FREQ = 25, AE_NOTAVAIL = 37,
    AE_UNKNOWN = -1,
};
QString AudioErrorText(int32_t code);

// The outputs the audio layer offers that open: every compiled API, every
// device with output channels that accepts a stereo float stream. The list
// is renamed and sorted. Opening a device to test it may take a moment.
std::vector<TAudioDevice> EnumerateAudioOutputs();

}  // namespace vlx
