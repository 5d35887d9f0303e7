/*
 * Lists the stereo outputs that accept a float stream, gives them readable names and picks among
 * them. EnumerateAudioOutputs probes each compiled RtAudio API except the dummy one, then hands
 * its list to RenameAndSortAudioDevices. ChooseAudioDevice compares against the names that step
 * leaves, so a stored name has to be in display form. A device's ID packs the API and the index
 * within it, which AudioDeviceOnJack takes apart again. Rate choice, latency size and error text
 * are plain functions without shared state.
 */
#include "platform/audio/AudioDevices.h"

#include "platform/midi/MidiPorts.h"

#include <rtaudio/RtAudio.h>

#include <algorithm>

namespace vlx {

// Turns "outer (inner)" into "inner - outer": "Speakers (2- USB Audio)" gives inner "2- USB Audio"
// and outer "Speakers", and returns "USB Audio (2) - Speakers". A name without a closed group
// comes back unchanged.
QString AudioDeviceDisplayName(const QString& name)
{
    // The "(" that opens the last group: scanning back from the end, ")"
    // counts -1 and "(" +1; where the count is back at 0 the group opens.
    int depth = 0, open = -1;
    for (int i = int(name.size()) - 1; i >= 2; --i) {
        if (name[i] == u')') --depth;
        else if (name[i] == u'(') {
            ++depth;
            // Tested only after a "(", so nested groups stay whole: in "Out (A (B))" the count
            // runs -1, -2, -1, 0 and the group opens at index 4.
            if (depth == 0) {
                open = i;
                break;
            }
        }
    }
    if (open < 2) return name;  // the group must start at the third character or later
    QString inner = name.mid(open + 1);
    // Its last ")" goes, wherever it is (also in a one-letter group).
    const int close = int(inner.lastIndexOf(u')'));
    if (close >= 0) inner.remove(close, 1);
    QString outer = name.left(open);
    if (outer.endsWith(u' ')) outer.chop(1);
    if (inner == QLatin1String("RME Babyface")) {
        if (outer == QLatin1String("Lautsprecher")) outer = QStringLiteral("Analog (1+2)");
        else if (outer == QLatin1String("SPDIF/ADAT (1+2)")) outer = QStringLiteral("ADAT (1+2)");
    }
    // A leading "2- " to "9- " moves behind the name as " (2)" to " (9)", so equal devices sort
    // next to each other.
    if (inner.size() >= 3 && inner[0] >= u'2' && inner[0] <= u'9' && inner[1] == u'-' && inner[2] == u' ')
        inner = inner.mid(3) + QStringLiteral(" (") + inner[0] + u')';
    return inner + QStringLiteral(" - ") + outer;
}

void RenameAndSortAudioDevices(std::vector<TAudioDevice>& list)
{
    // A lone device keeps the name it came with.
    if (list.size() <= 1) return;
    // Starting from SystemName makes a second call harmless; renaming an already renamed Name
    // could swap its parts again.
    for (auto& d : list) d.Name = AudioDeviceDisplayName(d.SystemName.isEmpty() ? d.Name : d.SystemName);
    std::stable_sort(list.begin(), list.end(), [](const TAudioDevice& a, const TAudioDevice& b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
}

// Returns an index into the list, or -1 when it is empty. The match is exact, including case, and
// the first of several equal names wins; after that comes the first default device, then entry 0.
int ChooseAudioDevice(const std::vector<TAudioDevice>& list, const QString& storedName)
{
    if (list.empty()) return -1;
    if (!storedName.isEmpty())
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].Name == storedName) return int(i);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].IsDefault) return int(i);
    return 0;
}

// A rate of 0 means unknown. With no preferred rate, 48000 to 96000 gives 48000, and an unknown
// range of 0 to 0 falls through to 44100.
uint32_t ChooseDeviceRate(uint32_t preferred, uint32_t minRate, uint32_t maxRate)
{
    if (preferred != 0) return preferred;
    if (minRate == maxRate && minRate != 0) return minRate;
    if (minRate <= 44100 && 44100 <= maxRate) return 44100;
    if (minRate <= 48000 && 48000 <= maxRate) return 48000;
    return 44100;
}

uint32_t LatencyBytes(uint32_t latencyMs, uint32_t rate)
{
    // ms x rate x 8 bytes / 1000 = ms x rate / 125
    const uint64_t bytes = uint64_t(latencyMs) * rate / 125;
    // Rounds down to whole 8-byte frames: 25 ms at 44100 is 8820 bytes, cut to 8816, or 1102
    // frames.
    return uint32_t(bytes - bytes % 8);
}

QString AudioErrorText(int32_t code)
{
    static const struct {
        int32_t code;
        const char* name;
    } names[] = {{1, "MEM"},       {2, "FILEOPEN"}, {3, "DRIVER"},  {4, "BUFLOST"},  {5, "HANDLE"},   {6, "FORMAT"},
                 {7, "POSITION"},  {8, "INIT"},     {9, "START"},   {14, "ALREADY"}, {16, "NOPAUSE"}, {18, "NOCHAN"},
                 {19, "ILLTYPE"},  {20, "ILLPARAM"}, {21, "NO3D"},  {22, "NOEAX"},   {23, "DEVICE"},  {24, "NOPLAY"},
                 {25, "FREQ"},     {27, "NOTFILE"}, {29, "NOHW"},   {31, "EMPTY"},   {32, "NONET"},   {33, "CREATE"},
                 {34, "NOFX"},     {35, "PLAYING"}, {37, "NOTAVAIL"}, {38, "DECODE"}, {39, "DX"},     {40, "TIMEOUT"},
                 {41, "FILEFORM"}, {42, "SPEAKER"}};
    for (const auto& n : names)
        if (n.code == code) return QStringLiteral("Error BASS_ERROR_") + QLatin1String(n.name);
    // Codes absent from the table, 0 among them, keep their number in the text.
    return QStringLiteral("Error BASS_ERROR_UNKNOWN:") + QString::number(code);
}

namespace {

int silentCallback(void* out, void*, unsigned int frames, double, RtAudioStreamStatus, void*)
{
    // Two floats per frame match the probe, which opens exactly two channels.
    std::fill_n(static_cast<float*>(out), size_t(frames) * 2, 0.f);
    return 0;
}

}  // namespace

bool AudioDeviceOnJack(const TAudioDevice& device)
{
    // The sign test comes first because division truncates towards zero: -1 / 1000 would be 0, a
    // valid API number.
    return device.DeviceID >= 0 && device.DeviceID / 1000 == int32_t(RtAudio::UNIX_JACK);
}

std::vector<TAudioDevice> EnumerateAudioOutputs()
{
    std::vector<TAudioDevice> list;
    std::vector<RtAudio::Api> apis;
    RtAudio::getCompiledApi(apis);
    for (RtAudio::Api api : apis) {
        if (api == RtAudio::RTAUDIO_DUMMY) continue;
        // A JACK server that does not answer would keep the enumeration waiting.
        if (api == RtAudio::UNIX_JACK && !JackServerAnswers()) continue;
        // One try per API: an error ends that API's scan, while devices already found and the
        // remaining APIs are kept.
        try {
            RtAudio audio(api);
            audio.showWarnings(false);
            const unsigned count = audio.getDeviceCount();
            for (unsigned i = 0; i < count && i < 32; ++i) {
                RtAudio::DeviceInfo info = audio.getDeviceInfo(i);
                if (!info.probed || info.outputChannels == 0) continue;
                // Test-open: a device that refuses a stream is left out.
                RtAudio::StreamParameters out;
                out.deviceId = i;
                out.nChannels = std::min(2u, info.outputChannels);
                TAudioDevice d;
                if (!info.sampleRates.empty()) {
                    d.MinRate = *std::min_element(info.sampleRates.begin(), info.sampleRates.end());
                    d.MaxRate = *std::max_element(info.sampleRates.begin(), info.sampleRates.end());
                }
                d.PreferredRate = info.preferredSampleRate;
                const uint32_t rate = ChooseDeviceRate(d.PreferredRate, d.MinRate, d.MaxRate);
                unsigned frames = 256;
                bool opens = false;
                // Mono devices are never opened, so they drop out below with those that refuse the
                // stream.
                if (out.nChannels == 2) {
                    try {
                        RtAudio::StreamOptions opt;
                        opt.streamName = JackClientName(QStringLiteral("Velmora XI probe")).toStdString();
                        audio.openStream(&out, nullptr, RTAUDIO_FLOAT32, rate, &frames, &silentCallback, nullptr,
                                         &opt);
                        opens = audio.isStreamOpen();
                        if (opens) audio.closeStream();
                    } catch (const RtAudioError&) {
                        opens = false;
                    }
                }
                if (!opens) continue;
                // The index stays below 32, so it cannot spill into the thousands that hold the
                // API.
                d.DeviceID = int32_t(api) * 1000 + int32_t(i);
                d.SystemName = QString::fromStdString(info.name);
                d.Name = d.SystemName;
                d.IsDefault = info.isDefaultOutput;
                list.push_back(d);
            }
        } catch (const RtAudioError&) {
            // This API has no server or no devices here.
        }
    }
    RenameAndSortAudioDevices(list);
    return list;
}

}  // namespace vlx
