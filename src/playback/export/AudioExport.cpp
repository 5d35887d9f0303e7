#include "playback/export/AudioExport.h"

#include "core/FileSave.h"
#include "core/SongLock.h"
#include "playback/export/LyricLines.h"
#include "playback/export/Mp3LyricsTags.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace vlx {

namespace {

QString fileMessage(const QString& name, bool german)
{
    return german ? QStringLiteral("Kann ") + name + QStringLiteral(" nicht benutzen. Bitte geben Sie einen anderen Namen ein.")
                  : QStringLiteral("The file ") + name + QStringLiteral(" can not be used. Please enter another file name to save to.");
}

QString nonFiniteMessage(int64_t count, bool german)
{
    return german ? QStringLiteral("Die VST-Instrumente lieferten %1 ungültige Samples (keine Zahl oder unendlich); "
                                   "sie wurden als Stille geschrieben.")
                        .arg(count)
                  : QStringLiteral("The VST instruments delivered %1 invalid samples (not a number or infinite); "
                                   "they were written as silence.")
                        .arg(count);
}

}  // namespace

QString NoInstrumentToExportText(bool german)
{
    return german ? QStringLiteral("Kein MIDI-Kanal spielt über ein VST-Instrument: Es gibt nichts zu exportieren.\r"
                                   "Leiten Sie die Kanäle auf ein VST-Instrument und exportieren Sie dann.")
                  : QStringLiteral("No MIDI channel plays through a VST instrument: there is nothing to export.\r"
                                   "Route the channels to a VST instrument, then export.");
}

namespace {

// The encoder's file while it is being made: hidden beside the target and
// named after the process that makes it, ".song.mp3.4711-Ab3xYz.part".
const QRegularExpression& partFilePattern()
{
    static const QRegularExpression re(QStringLiteral("^\\..+\\.(\\d+)-[A-Za-z0-9]{6}\\.part$"));
    return re;
}

// Files of exports whose process is gone: a plug-in that crashed the program
// in the middle of an export left them. An export still running elsewhere
// keeps its file.
void removeLeftoverPartFiles(const QDir& folder)
{
    const QStringList hidden = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : hidden) {
        const QRegularExpressionMatch m = partFilePattern().match(name);
        if (!m.hasMatch()) continue;
        bool ok = false;
        const qint64 pid = m.captured(1).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == QCoreApplication::applicationPid()) continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        QFile::remove(folder.filePath(name));
    }
}

// Creates the encoder's file in `folder` as any new file is created (its
// permissions follow the umask); empty when the folder takes no file.
QString createPartFile(const QString& folder, const QFileInfo& target)
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 20; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i) suffix += QLatin1Char(kChars[QRandomGenerator::global()->bounded(62)]);
        const QString name = folder + QStringLiteral("/.") + target.fileName() + u'.' +
                             QString::number(QCoreApplication::applicationPid()) + u'-' + suffix + QStringLiteral(".part");
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST) return QString();
    }
    return QString();
}

// Removes the encoder's file unless it was put in place.
class PartFile {
public:
    explicit PartFile(QString name) : m_name(std::move(name)) {}
    ~PartFile()
    {
        if (!m_name.isEmpty()) QFile::remove(m_name);
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;
    const QString& name() const { return m_name; }
    void keep() { m_name.clear(); }

private:
    QString m_name;
};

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
    if (!RendersAnyInstrument(src)) {
        r.status = ExportResult::Failed;
        r.Messages << NoInstrumentToExportText(german);
        return r;
    }
    if (ChooseSaveWay(req.WaveFileName).Way == SaveWay::Refuse) {
        r.status = ExportResult::Failed;
        r.Messages << NotAFileMessage(req.WaveFileName, german);
        return r;
    }
    OfflineScope offline(bank);
    const int channels = req.Mono ? 1 : 2;
    int64_t nonFinite = 0;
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
            cb.nonFinite = [&nonFinite](int n) { nonFinite += n; };
            end = RunRenderLoop(src, bank, req.StartTime, channels, cb);
        }
        if (end == RenderEnd::Cancelled) {
            w.cancel();
            r.status = ExportResult::Cancelled;
            return r;  // a cancelled export leaves nothing behind, no timing file either
        }
        if (nonFinite > 0) r.Messages << nonFiniteMessage(nonFinite, german);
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
    if (!RendersAnyInstrument(src)) return fail(NoInstrumentToExportText(german));

    // The encoder writes a file of its own; it is put in place only once it
    // is complete and tagged, by the rule every writer follows: beside the
    // target and renamed over it where that is safe, else in the temporary
    // folder and copied into the target. A link is followed: the file it
    // points to gets the bytes and the link stays.
    const QFileInfo given(name);
    const QString targetName = given.isSymLink() && given.exists() ? given.canonicalFilePath() : name;
    const QFileInfo target(targetName);
    if (!target.absoluteDir().exists()) return fail(fileMessage(name, german));
    const QString folder = StagingFolderFor(targetName);
    if (folder.isEmpty()) return fail(NotAFileMessage(name, german));
    removeLeftoverPartFiles(QDir(folder));
    PartFile temp(createPartFile(folder, target));
    if (temp.name().isEmpty()) return fail(fileMessage(name, german));
    const QString tempName = temp.name();
    const QFile::Permissions newFilePermissions = QFile::permissions(tempName);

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
    int64_t nonFinite = 0;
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
        cb.nonFinite = [&nonFinite](int n) { nonFinite += n; };
        end = RunRenderLoop(src, bank, req.StartTime, channels, cb);
    }
    if (nonFinite > 0) r.Messages << nonFiniteMessage(nonFinite, german);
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
    // A file replaced keeps its own permissions and group; a new one has the
    // permissions it was created with, as the umask gives them.
    if (!target.exists()) QFile::setPermissions(tempName, newFilePermissions);
    const FileSaveResult put = InstallFinishedFile(tempName, targetName);
    if (!QFileInfo::exists(tempName)) temp.keep();
    if (put.status == FileSaveResult::NotAFile) return fail(NotAFileMessage(name, german));
    if (!put.ok()) return fail(fileMessage(name, german));
    return r;
}

}  // namespace vlx
