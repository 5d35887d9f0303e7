#pragma once
// WAV files of the audio export: 16-bit integer PCM (plain or with triangular
// dither) or 32-bit IEEE float, 44100 Hz, one or two channels. The file is
// made under a staging name and put in place only when it is complete
// (core/FileSave.h), so a failed or cancelled export never leaves a file with
// wrong header sizes behind.
#include "core/FileSave.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <random>

namespace vlx {

constexpr int kExportSampleRate = 44100;

enum class WavSampleFormat : uint8_t { Pcm16, Pcm16Dither, Float32 };

// The menu's filter index: 3 = 32-bit float, 2 = 16-bit dithered, any other 16-bit.
WavSampleFormat WavFormatFromFilterIdx(int idx);

// The header as first written (size fields as given): 44 bytes for 16-bit,
// 46 bytes (format extension size 0, no "fact" chunk) for float.
QByteArray WavHeader(WavSampleFormat f, int channels, uint32_t dataBytes);
int WavHeaderSize(WavSampleFormat f);

// One float sample with dither offset `d` as 16-bit: round((x + d) * 32768),
// halves to even, limited to -32768..32767.
int16_t FloatToPcm16(float x, float d);

// (left + right) / 2 for `frames` interleaved stereo frames into `mono`.
void DownmixToMono(const float* stereo, float* mono, int frames);

class WavFileWriter {
public:
    // `seed` only matters for the dithered format; 0 seeds from the clock.
    WavFileWriter(QString path, WavSampleFormat f, int channels, uint32_t seed = 0);
    ~WavFileWriter();  // an uncommitted file is discarded

    bool open();
    // `count` interleaved float samples (count / channels frames).
    bool append(const float* samples, size_t count);
    // Sets the header's sizes and puts the file in place.
    bool commit();
    void cancel();

    QString errorString() const { return m_error; }
    uint64_t dataBytes() const { return m_dataBytes; }

private:
    bool fail(const QString& why);

    QString m_path;
    WavSampleFormat m_format;
    int m_channels;
    std::unique_ptr<StagedFile> m_file;
    std::mt19937 m_rng;
    QByteArray m_buffer;
    uint64_t m_dataBytes = 0;
    QString m_error;
};

}  // namespace vlx
