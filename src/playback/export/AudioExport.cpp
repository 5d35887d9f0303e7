#include "playback/export/AudioExport.h"

#include "core/SongLock.h"
#include "playback/export/LyricLines.h"
#include "playback/export/Mp3LyricsTags.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <utility>

namespace vlx {

namespace {

QString fileMessage(const QString& name, bool german)
{
    return german ? QStringLiteral("Kann ") + name + QStringLiteral(" nicht benutzen. Bitte geben Sie einen anderen Namen ein.")
                  : QStringLiteral("The file ") + name + QStringLiteral(" can not be used. Please enter another file name to save to.");
}

// The live feed stops for the export and starts again afterwards, whatever happens.
class OfflineScope {
public:
    explicit OfflineScope(IInstrumentBank& b) : m_bank(b) { m_bank.BeginOfflineRender(); }
    ~OfflineScope() { m_bank.EndOfflineRender(); }
    OfflineScope(const OfflineScope&) = delete;
    OfflineScope& operator=(const OfflineScope&) = delete;

private:
    IInstrumentBank& m_bank;
};

}  // namespace

ExportResult ExportWav(const RenderSources& src, IInstrumentBank& bank, const WavExportRequest& req,
                       const ExportLyrics& lyrics, bool german, const ExportProgress& progress)
{
    ExportResult r;
    OfflineScope offline(bank);
    const int channels = req.Mono ? 1 : 2;
    {
        SongLock lock(*src.song);
        WavFileWriter w(req.WaveFileName, WavFormatFromFilterIdx(req.LocalWavFilterIdx), channels, req.DitherSeed);
        RenderEnd end = RenderEnd::Stopped;
        if (w.open()) {
            RenderCallbacks cb;
            cb.block = [&](const float* s, int got, int, int ch) {
                r.FramesWritten += got;
                return w.append(s, size_t(got) * size_t(ch));
            };
            cb.progress = progress;
            end = RunRenderLoop(src, bank, req.StartTime, channels, cb);
        }
        if (end == RenderEnd::Cancelled) {
            w.cancel();
            r.status = ExportResult::Cancelled;
            return r;  // a cancelled export leaves nothing behind, no timing file either
        }
        if (end != RenderEnd::Completed || !w.commit()) {
            r.status = ExportResult::Failed;
            r.Messages << fileMessage(req.WaveFileName, german);
        }
    }
    // The timing file is written whatever became of the audio file.
    if (lyrics.Hyphens) {
        QString error;
        const QStringList lines = BuildTimedLyricLines(*lyrics.Hyphens, lyrics.Count, req.StartTime);
        if (!WriteLyricsTimingFile(req.WaveFileName, lines, &error)) r.Messages << error;
    }
    return r;
}

ExportResult ExportMp3(const RenderSources& src, IInstrumentBank& bank, const Mp3ExportRequest& req,
                       const ExportLyrics& lyrics, bool german, const ExportProgress& progress)
{
    ExportResult r;
    OfflineScope offline(bank);
    const int channels = req.Mono ? 1 : 2;
    const QString& name = req.MP3FileName;
    auto fail = [&](const QString& message) {
        r.status = ExportResult::Failed;
        if (!message.isEmpty()) r.Messages << message;
        return r;
    };

    // The encoder writes a temporary file beside the target; it replaces the
    // target only once it is complete and tagged. A link is followed: the
    // file it points to is replaced and the link stays.
    const QFileInfo given(name);
    const QString targetName = given.isSymLink() && given.exists() ? given.canonicalFilePath() : name;
    const QFileInfo target(targetName);
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!target.absoluteDir().exists() || !temp.open()) return fail(fileMessage(name, german));
    temp.close();
    const QString tempName = temp.fileName();

    Mp3Encoder enc;
    // While the encoder does not keep up, the window is still asked whether
    // to go on, so that it stays responsive and Cancel works.
    int32_t lastStep = 0, lastEndStep = 0;
    if (progress) enc.setKeepWaiting([&] { return progress(lastStep, lastEndStep); });
    const QString program = req.EncoderProgram.isEmpty() ? LameProgram() : req.EncoderProgram;
    if (!enc.start(program, LameArguments(req.MP3BitrateIndex, req.MP3HiQuality, req.Mono, tempName), channels))
        return fail((german ? QStringLiteral("Fehler beim Starten des MP3 Export:") : QStringLiteral("Error starting mp3 export: ")) +
                    enc.errorText());

    const QString exportError = german ? QStringLiteral("Fehler beim MP3 Export ") : QStringLiteral("Error exporting MP3 ");
    RenderEnd end;
    {
        SongLock lock(*src.song);
        RenderCallbacks cb;
        cb.beforeStep = [&] {
            if (enc.running()) return true;
            r.Messages << exportError + enc.errorText();
            return false;
        };
        bool shortReadShown = false;
        cb.block = [&](const float* s, int got, int expected, int ch) {
            // One message for the first short read: a message box per
            // millisecond would bury the user.
            if (got != expected && !std::exchange(shortReadShown, true)) {
                const QString n = QString::number(qint64(got) * 4 * ch);
                r.Messages << (german ? QStringLiteral("Fehler beim MP3 Export - nur ") + n + QStringLiteral(" Bytes gelesen: ")
                                      : QStringLiteral("Error exporting to MP3 - readed only ") + n + QStringLiteral(" Bytes: "));
            }
            r.FramesWritten += got;
            if (enc.write(s, got * ch)) return true;
            if (!enc.cancelled()) r.Messages << exportError + enc.errorText();
            return false;
        };
        cb.progress = [&](int32_t step, int32_t endStep) {
            lastStep = step;
            lastEndStep = endStep;
            return !progress || progress(step, endStep);
        };
        end = RunRenderLoop(src, bank, req.StartTime, channels, cb);
    }
    const auto cancelled = [&] {
        r.status = ExportResult::Cancelled;
        return r;  // the temporary file goes with `temp`
    };
    if (end == RenderEnd::Cancelled || enc.cancelled()) {
        enc.kill();
        return cancelled();
    }
    if (end != RenderEnd::Completed) {
        enc.kill();
        return fail({});
    }
    // The tags are written once the encoder has finished the file.
    if (!enc.finish()) return enc.cancelled() ? cancelled() : fail(exportError + enc.errorText());
    // An encoder that ends well but wrote nothing has not made the file.
    if (QFileInfo(tempName).size() == 0)
        return fail(exportError + (german ? QStringLiteral("(keine MP3-Daten geschrieben)") : QStringLiteral("(no MP3 data written)")));

    if (lyrics.Hyphens && lyrics.Count > 3) {
        const Mp3LyricsResult t =
            WriteMp3LyricsTags(tempName, {lyrics.Hyphens, lyrics.Count, req.StartTime, lyrics.SoundSetCode, lyrics.KeyString}, german);
        r.Messages += t.Messages;
    }
    // A file replaced keeps its own permissions; a new one gets rw-r--r--.
    QFile::setPermissions(tempName, target.exists() ? QFile::permissions(targetName)
                                                    : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                          QFile::ReadOther);
    if (std::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(targetName).constData()) != 0)
        return fail(fileMessage(name, german));
    return r;
}

}  // namespace vlx
