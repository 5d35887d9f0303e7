/*
 * Mixes the instruments and effects into one stereo sum and carries it from the render thread to
 * the sound device. putNewData renders into m_putBuffer, interleaves and writes to the FIFO;
 * deviceCallback calls pullOutput, which reads the FIFO straight or through the libsamplerate
 * converter. start and startWithoutDevice both build the feed first and set AudioPlaying last,
 * because a push relies on the FIFO once it sees that flag. stop undoes this in reverse: flag,
 * running push, device, then feed.
 */
#include "platform/audio/AudioEngine.h"

#include "platform/audio/SpscFifo.h"
#include "platform/midi/MidiPorts.h"
#include "platform/vst/VstPlugin.h"

#include <rtaudio/RtAudio.h>
#include <samplerate.h>

#include <algorithm>
#include <thread>

namespace vlx {

namespace {

constexpr int kChunk = 1024;              // frames rendered per pass over the plug-ins
// 16000 / 8 = 2000 frames. A push must stay below kMaxPutBytes, so it carries at most 1999 whole
// frames and fits each part of m_putBuffer.
constexpr int kMaxPutFrames = int(AudioEngine::kMaxPutBytes / 8);
constexpr int kResampleFrames = 256;      // frames handed to the converter per request

// RtAudio takes a return value of 0 as "keep the stream running".
int deviceCallback(void* out, void*, unsigned int frames, double, RtAudioStreamStatus, void* user)
{
    static_cast<AudioEngine*>(user)->pullOutput(static_cast<float*>(out), int(frames));
    return 0;
}

int32_t codeOf(const RtAudioError& e)
{
    switch (e.getType()) {
    case RtAudioError::INVALID_DEVICE:
    case RtAudioError::NO_DEVICES_FOUND:
        return AE_DEVICE;
    case RtAudioError::MEMORY_ERROR:
        return AE_MEM;
    case RtAudioError::INVALID_PARAMETER:
    case RtAudioError::INVALID_USE:
        return AE_ILLPARAM;
    case RtAudioError::DRIVER_ERROR:
    case RtAudioError::SYSTEM_ERROR:
        return AE_DRIVER;
    default:
        return AE_INIT;
    }
}

}  // namespace

// The render and push buffers get their full size here and are reused for each block. m_putBuffer
// holds 8000 floats: 2000 left, 2000 right, then 4000 interleaved.
AudioEngine::AudioEngine()
    : m_sumL(kChunk), m_sumR(kChunk), m_tmpL(kChunk), m_tmpR(kChunk), m_putBuffer(size_t(kMaxPutFrames) * 4),
      m_resampleIn(size_t(kResampleFrames) * 2)
{
}

AudioEngine::~AudioEngine() { stop(); }

void AudioEngine::setInstruments(const std::vector<VstPlugin*>& instruments, const std::vector<float>& gains)
{
    std::lock_guard lock(m_sourcesMutex);
    // Null entries stay in the list, since a gain belongs to its instrument by index; renderBlock
    // skips them.
    m_instruments = instruments;
    m_instruments.resize(std::min<size_t>(m_instruments.size(), 5));
    m_gains = gains;
    m_gains.resize(m_instruments.size(), 1.f);
}

void AudioEngine::setEffects(const std::vector<VstPlugin*>& effects)
{
    std::lock_guard lock(m_sourcesMutex);
    m_effects = effects;
    m_effects.resize(std::min<size_t>(m_effects.size(), 2));
}

// Holds the sources mutex for the whole call, so a change of instruments or effects waits until
// the block is done. Longer requests are cut to the buffer size: 2500 frames run as 1024, 1024 and
// 452.
void AudioEngine::renderBlock(float* left, float* right, int frames)
{
    std::lock_guard lock(m_sourcesMutex);
    for (int done = 0; done < frames;) {
        const int n = std::min(kChunk, frames - done);
        const size_t un = size_t(n);
        std::fill_n(m_sumL.data(), un, 0.f);
        std::fill_n(m_sumR.data(), un, 0.f);
        for (size_t k = 0; k < m_instruments.size(); ++k) {
            VstPlugin* p = m_instruments[k];
            if (!p) continue;
            p->process(nullptr, nullptr, m_tmpL.data(), m_tmpR.data(), n);
            const float g = m_gains[k];
            for (size_t i = 0; i < un; ++i) {
                m_sumL[i] += g * m_tmpL[i];
                m_sumR[i] += g * m_tmpR[i];
            }
        }
        for (VstPlugin* fx : m_effects) {
            if (!fx) continue;
            fx->process(m_sumL.data(), m_sumR.data(), m_tmpL.data(), m_tmpR.data(), n);
            // Swapping exchanges the vectors' storage without copying samples. The effect's output
            // becomes the sum, so the next effect, or the final copy, reads m_sumL and m_sumR
            // however many effects ran.
            std::swap(m_sumL, m_tmpL);
            std::swap(m_sumR, m_tmpR);
        }
        std::copy_n(m_sumL.data(), un, left + done);
        std::copy_n(m_sumR.data(), un, right + done);
        done += n;
    }
}

// Must run while no device callback and no push is active, as both use the FIFO and converter made
// here.
void AudioEngine::openFeed(uint32_t deviceRate)
{
    DeviceSampleRate = deviceRate;
    m_fifo = std::make_unique<SpscFifo>(size_t(kRate) * 2);  // one second of stereo
    // At 44100 Hz no converter is made, and the null m_resampler tells pullOutput to read the FIFO
    // directly.
    if (deviceRate != kRate) {
        int err = 0;
        m_resampler = src_callback_new(&AudioEngine::resamplerInput, SRC_SINC_FASTEST, 2, &err, this);
    }
    AudioLatencyBytes = LatencyBytes(AudioLatencyTime, deviceRate);
    AudioLatencySamples = LatencySamples(AudioLatencyBytes);
    AudioTotalLatencyTime = AudioBufferTime + AudioLatencyTime;
    // The device's latency as silence ahead of the first push.
    std::vector<float> silence(std::min<size_t>(AudioLatencyBytes / 4, m_fifo->capacity()), 0.f);
    m_fifo->write(silence.data(), silence.size());
}

void AudioEngine::closeFeed()
{
    // The converter goes before the FIFO because its input callback reads from it. Both end up
    // null, so a second call does nothing.
    if (m_resampler) src_delete(static_cast<SRC_STATE*>(m_resampler));
    m_resampler = nullptr;
    m_fifo.reset();
}

void AudioEngine::startWithoutDevice(uint32_t deviceRate)
{
    stop();
    openFeed(deviceRate);
    AudioPlaying = true;
}

bool AudioEngine::start(const TAudioDevice& device, QString* error)
{
    stop();
    LastError = AE_OK;
    // Each failure after stop() leaves through here, so a half-opened device and feed are released
    // and AudioPlaying stays false.
    auto fail = [&](int32_t code, const QString& what) {
        LastError = code;
        if (error) *error = AudioErrorText(code) + (what.isEmpty() ? QString() : QStringLiteral(": ") + what);
        if (m_device && m_device->isStreamOpen()) m_device->closeStream();
        m_device.reset();
        closeFeed();
        return false;
    };
    if (device.DeviceID < 0) return fail(AE_DEVICE, QString());
    // The ID packs API and index: 2003 means API 2, device 3.
    const auto api = RtAudio::Api(device.DeviceID / 1000);
    const unsigned index = unsigned(device.DeviceID % 1000);
    if (api == RtAudio::UNIX_JACK && !JackServerAnswers()) return fail(AE_DEVICE, QString());
    try {
        m_device = std::make_unique<RtAudio>(api);
        m_device->showWarnings(false);
        if (index >= m_device->getDeviceCount()) return fail(AE_DEVICE, QString());
        const RtAudio::DeviceInfo info = m_device->getDeviceInfo(index);
        uint32_t minRate = 0, maxRate = 0;
        if (!info.sampleRates.empty()) {
            minRate = *std::min_element(info.sampleRates.begin(), info.sampleRates.end());
            maxRate = *std::max_element(info.sampleRates.begin(), info.sampleRates.end());
        }
        const uint32_t rate = ChooseDeviceRate(info.preferredSampleRate, minRate, maxRate);
        RtAudio::StreamParameters out;
        out.deviceId = index;
        out.nChannels = 2;
        RtAudio::StreamOptions opt;
        opt.streamName = JackClientName(QStringLiteral("Velmora XI")).toStdString();
        // About 20 ms per device block, as the engine's update period.
        unsigned frames = std::max(64u, rate / 50);
        // openStream may change `frames` to the block size the device really uses, so the buffer
        // time is worked out afterwards: 960 frames at 48000 Hz give 20 ms.
        m_device->openStream(&out, nullptr, RTAUDIO_FLOAT32, rate, &frames, &deviceCallback, this, &opt);
        const uint32_t actual = m_device->getStreamSampleRate() ? m_device->getStreamSampleRate() : rate;
        AudioBufferTime = uint32_t(uint64_t(frames) * 1000 / actual);
        const long latency = m_device->getStreamLatency();
        AudioLatencyTime = latency > 0 ? uint32_t(uint64_t(latency) * 1000 / actual) : 0;
        // The callback can run as soon as the stream starts, so the feed has to exist before that.
        openFeed(actual);
        m_device->startStream();
    } catch (const RtAudioError& e) {
        return fail(codeOf(e), QString::fromStdString(e.getMessage()));
    }
    AudioPlaying = true;
    return true;
}

bool AudioEngine::DeviceLost() const
{
    // Without a device, as after startWithoutDevice, this is false.
    return AudioPlaying.load() && m_device && !m_device->isStreamOpen();
}

void AudioEngine::stop()
{
    AudioPlaying = false;
    // Hand-shake: a push that saw AudioPlaying set is still running; wait
    // until it has left before anything it uses goes away.
    while (m_pushing.load()) std::this_thread::yield();
    if (m_device) {
        try {
            if (m_device->isStreamRunning()) m_device->stopStream();
            if (m_device->isStreamOpen()) m_device->closeStream();
        } catch (const RtAudioError&) {
        }
        m_device.reset();
    }
    closeFeed();
}

namespace {
// Marks a push in progress for stop()'s hand-shake until the scope ends.
struct PushScope {
    std::atomic<bool>& flag;
    explicit PushScope(std::atomic<bool>& f) : flag(f) { flag.store(true); }
    ~PushScope() { flag.store(false); }
};
}  // namespace

bool AudioEngine::pushSilence(uint32_t bytes)
{
    // The mark is set before AudioPlaying is read, while stop() clears AudioPlaying before it
    // reads the mark. Either the push sees the cleared flag and leaves, or stop() sees the mark
    // and waits; swapping the order would let the FIFO vanish during a push.
    const PushScope scope(m_pushing);
    if (!AudioPlaying.load() || !m_fifo) return false;
    // Borrows the interleaved part of putNewData's buffer, so the two must not run at the same
    // time.
    float* zeros = m_putBuffer.data() + 2 * kMaxPutFrames;
    const size_t chunk = size_t(kMaxPutFrames) * 2;
    std::fill_n(zeros, chunk, 0.f);
    for (size_t left = size_t(bytes / 8) * 2; left > 0;) {
        const size_t n = std::min({left, chunk, m_fifo->writable()});
        // The FIFO is full: what was written so far stays queued, and false reports the shortfall.
        if (n == 0) return false;
        m_fifo->write(zeros, n);
        left -= n;
    }
    return true;
}

bool AudioEngine::putNewData(uint32_t bytes)
{
    const PushScope scope(m_pushing);
    if (!AudioPlaying.load() || bytes >= kMaxPutBytes || !m_fifo) return false;
    // Refused pushes are not counted, and stop() and start() leave the counter alone, so a restart
    // does not bring the opening silence back.
    PutBytesCounter += bytes;
    const int frames = int(bytes / 8);
    float* l = m_putBuffer.data();
    float* r = l + kMaxPutFrames;
    float* inter = r + kMaxPutFrames;
    // The comparison includes the current push. In pushMs steps, ten take 3528 bytes, so step 1000
    // reaches exactly 352800 and is still silent; step 1001 is the first rendered.
    if (PutBytesCounter > kBytesPerSecond) {
        renderBlock(l, r, frames);
    } else {
        std::fill_n(l, size_t(frames), 0.f);
        std::fill_n(r, size_t(frames), 0.f);
    }
    for (int i = 0; i < frames; ++i) {
        inter[2 * i] = l[i];
        inter[2 * i + 1] = r[i];
    }
    // The write is all or nothing. On a full FIFO the block is lost although the plug-ins have
    // already rendered it and moved on.
    return m_fifo->write(inter, size_t(frames) * 2);
}

size_t AudioEngine::queuedFrames() const { return m_fifo ? m_fifo->readable() / 2 : 0; }

long AudioEngine::resamplerInput(void* self, float** data)
{
    auto* e = static_cast<AudioEngine*>(self);
    const size_t got = e->m_fifo ? e->m_fifo->read(e->m_resampleIn.data(), e->m_resampleIn.size()) : 0;
    // Where the FIFO runs short the device hears silence; time goes on.
    std::fill(e->m_resampleIn.begin() + long(got), e->m_resampleIn.end(), 0.f);
    *data = e->m_resampleIn.data();
    // Reports a full block even when the FIFO was empty, because libsamplerate takes 0 frames as
    // the end of the input.
    return kResampleFrames;
}

void AudioEngine::pullOutput(float* out, int frames)
{
    const size_t want = size_t(frames) * 2;
    size_t got = 0;
    // Only the reader may move the read position, so other threads just set the flag and the drop
    // happens here. The exchange clears it in the same step, so one request drops the queue once.
    if (m_fifo && m_emptyQueue.exchange(false)) m_fifo->discard();
    if (m_fifo) {
        if (m_resampler) {
            // Output rate over input rate: at 48000 Hz it is about 1.088, so 480 device frames use
            // up about 441 queued ones.
            const double ratio = double(DeviceSampleRate) / double(kRate);
            got = size_t(src_callback_read(static_cast<SRC_STATE*>(m_resampler), ratio, frames, out)) * 2;
        } else {
            got = m_fifo->read(out, want);
        }
    }
    std::fill(out + got, out + want, 0.f);
    FramesPlayed += uint64_t(frames);
    ++BlocksPlayed;
    // Comes last, so the callback finds this block already filled and counted.
    if (onDeviceBlock) onDeviceBlock();
}

}  // namespace vlx
