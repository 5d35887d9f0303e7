/*
 * Turns float samples into WAV bytes and writes them to a staged file. The order is open(), any
 * number of append() calls, then commit(). open() writes a header with a data size of 0 to reserve
 * its place, append() converts and counts bytes, and commit() overwrites the header with the final
 * sizes before the file is put in place. A failure goes through fail(), which drops the staged
 * file, so later calls to append() and commit() return false.
 */
#include "playback/export/WavWriter.h"

#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace vlx {

namespace {

void putLe32(QByteArray& b, uint32_t v)
{
    char x[4];
    qToLittleEndian(v, x);
    b.append(x, 4);
}

void putLe16(QByteArray& b, uint16_t v)
{
    char x[2];
    qToLittleEndian(v, x);
    b.append(x, 2);
}

}  // namespace

WavSampleFormat WavFormatFromFilterIdx(int idx)
{
    if (idx == 3) return WavSampleFormat::Float32;
    if (idx == 2) return WavSampleFormat::Pcm16Dither;
    return WavSampleFormat::Pcm16;
}

// Must equal the length WavHeader() builds; append() uses it for the size limit.
int WavHeaderSize(WavSampleFormat f) { return f == WavSampleFormat::Float32 ? 46 : 44; }

QByteArray WavHeader(WavSampleFormat f, int channels, uint32_t dataBytes)
{
    const bool flt = f == WavSampleFormat::Float32;
    const uint16_t bytesPerSample = flt ? 4 : 2;
    QByteArray b;
    b.append("RIFF");
    // The RIFF size leaves out its own field and the four bytes before it: 38 plus the data for
    // float, 36 plus the data for 16-bit.
    putLe32(b, uint32_t(WavHeaderSize(f) - 8) + dataBytes);
    b.append("WAVE");
    b.append("fmt ");
    putLe32(b, flt ? 18 : 16);
    putLe16(b, flt ? 3 : 1);
    putLe16(b, uint16_t(channels));
    putLe32(b, kExportSampleRate);
    // Stereo float gives 44100 * 2 * 4 = 352800 bytes per second and 8 bytes per frame.
    putLe32(b, uint32_t(kExportSampleRate) * uint32_t(channels) * bytesPerSample);
    putLe16(b, uint16_t(channels * bytesPerSample));
    putLe16(b, uint16_t(bytesPerSample * 8));
    if (flt) putLe16(b, 0);
    b.append("data");
    putLe32(b, dataBytes);
    return b;
}

int16_t FloatToPcm16(float x, float d)
{
    // 0.5 becomes 16384; 1.0 would become 32768 and is held at 32767.
    const float v = (x + d) * 32768.0f;
    if (!(v > -32768.0f)) return -32768;  // also NaN: a broken sample must not wrap
    if (v >= 32767.0f) return 32767;
    return int16_t(std::nearbyint(v));  // the default rounding mode: halves to even
}

void DownmixToMono(const float* stereo, float* mono, int frames)
{
    // Halving keeps the mix within the range of its inputs: 1.0 and 0.5 give 0.75.
    for (int i = 0; i < frames; ++i) mono[i] = (stereo[2 * i] + stereo[2 * i + 1]) * 0.5f;
}

WavFileWriter::WavFileWriter(QString path, WavSampleFormat f, int channels, uint32_t seed)
    : m_path(std::move(path)), m_format(f), m_channels(channels),
      m_rng(seed ? seed : uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()))
{
}

WavFileWriter::~WavFileWriter() { cancel(); }

bool WavFileWriter::fail(const QString& why)
{
    // The text is copied before cancel() destroys the staged file, in case `why` refers to
    // something inside it.
    m_error = why;
    cancel();
    return false;
}

bool WavFileWriter::open()
{
    m_file = std::make_unique<StagedFile>(m_path);
    m_dataBytes = 0;
    if (!m_file->open())
        return fail(m_file->result().status == FileSaveResult::NotAFile ? NotAFileMessage(m_path, false)
                                                                        : m_file->result().systemError);
    const QByteArray h = WavHeader(m_format, m_channels, 0);
    if (m_file->file().write(h) != h.size()) return fail(m_file->file().errorString());
    return true;
}

bool WavFileWriter::append(const float* samples, size_t count)
{
    if (!m_file) return false;
    if (m_format == WavSampleFormat::Float32) {
        m_buffer.resize(qsizetype(count * 4));
        for (size_t i = 0; i < count; ++i) qToLittleEndian(samples[i], m_buffer.data() + i * 4);
    } else {
        m_buffer.resize(qsizetype(count * 2));
        std::uniform_real_distribution<float> uni(0.0f, 1.0f);
        const bool dither = m_format == WavSampleFormat::Pcm16Dither;
        for (size_t i = 0; i < count; ++i) {
            float d = 0.0f;
            if (dither) {
                const float r1 = uni(m_rng);
                const float r2 = uni(m_rng);
                // The difference of two uniform draws has a triangular distribution. Divided by
                // 36409 and later scaled by 32768, it stays within about 0.9 of one 16-bit step
                // either way.
                d = (r1 - r2) / 36409.0f;
            }
            qToLittleEndian(FloatToPcm16(samples[i], d), m_buffer.data() + i * 2);
        }
    }
    const char* out = m_buffer.constData();
    const qint64 n = m_buffer.size();
    // The RIFF size field is 32 bits: stop before it would wrap.
    if (m_dataBytes + uint64_t(n) + uint64_t(WavHeaderSize(m_format)) > std::numeric_limits<uint32_t>::max())
        return fail(QStringLiteral("WAV file larger than 4 GB"));
    if (m_file->file().write(out, n) != n) return fail(m_file->file().errorString());
    // Counted only after a full write, because commit() puts this number into the header.
    m_dataBytes += uint64_t(n);
    return true;
}

bool WavFileWriter::commit()
{
    if (!m_file) return false;
    // Same format, same length: the new header covers the first one exactly and leaves the samples
    // alone.
    const QByteArray h = WavHeader(m_format, m_channels, uint32_t(m_dataBytes));
    if (!m_file->file().seek(0) || m_file->file().write(h) != h.size()) return fail(m_file->file().errorString());
    const FileSaveResult r = m_file->commit();
    if (!r.ok()) return fail(r.status == FileSaveResult::NotAFile ? NotAFileMessage(m_path, false) : r.systemError);
    m_file.reset();
    return true;
}

void WavFileWriter::cancel()
{
    m_file.reset();  // an uncommitted staging file is removed with it
}

}  // namespace vlx
