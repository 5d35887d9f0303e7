#pragma once
// The whole audio export without a window: render the song through the
// instruments into a WAV file (then the lyrics timing file beside it) or
// through the MP3 encoder (then the lyric tags). The window and smftool both
// call these.
#include "playback/export/Mp3Encoder.h"
#include "playback/export/RenderLoop.h"
#include "playback/export/WavWriter.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace vlx {

struct WavExportRequest {
    QString WaveFileName;
    int32_t StartTime = 0;        // ms of song time at the file's start
    int LocalWavFilterIdx = 1;    // 3 float, 2 16-bit dithered, else 16-bit
    bool Mono = false;
    uint32_t DitherSeed = 0;      // 0: from the clock
};

struct Mp3ExportRequest {
    QString MP3FileName;
    int32_t StartTime = 0;
    int MP3BitrateIndex = 3;      // 1..5: 128, 160, 192, 256, 320 kbit/s; else 192
    bool MP3HiQuality = false;
    bool Mono = false;
    QString EncoderProgram;       // empty: the "lame" beside the program, else on the PATH
};

// The song's lyrics for the timing file and the tags; may be left empty.
struct ExportLyrics {
    AHyphens* Hyphens = nullptr;
    int32_t Count = 0;
    int SoundSetCode = 0;         // the main output's model
    QByteArray KeyString;         // LyricsKeyString
};

struct ExportResult {
    enum Status : uint8_t { Done, Failed, Cancelled } status = Done;
    QStringList Messages;         // to show, in order
    int64_t FramesWritten = 0;
};

// Every 100 ms of song time with the step and the last step; false cancels.
using ExportProgress = std::function<bool(int32_t step, int32_t endStep)>;

// Why an export is refused when no strip plays through a VST instrument (only
// those are heard in it).
QString NoInstrumentToExportText(bool german);

ExportResult ExportWav(const RenderSources& src, IInstrumentBank& bank, const WavExportRequest& req,
                       const ExportLyrics& lyrics, bool german, const ExportProgress& progress = {});

ExportResult ExportMp3(const RenderSources& src, IInstrumentBank& bank, const Mp3ExportRequest& req,
                       const ExportLyrics& lyrics, bool german, const ExportProgress& progress = {});

}  // namespace vlx
