/*
 * Streams float samples into a child process that encodes them, and keeps the reason when that
 * fails. start() launches the program and sends the WAVE header, write() collects samples in
 * m_pending, and flush() hands them over and waits until the process has taken them, so audio does
 * not pile up in memory. finish() sends the rest, closes the input and judges the exit. Both waits
 * run in slices of up to a second, between which giveUpWaiting() can ask the keep-waiting
 * callback. With a null m_process, write() and finish() return false.
 */
#include "playback/export/Mp3Encoder.h"

#include "playback/export/WavWriter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtEndian>

namespace vlx {

namespace {
// 65536 bytes are 16384 samples, or 8192 stereo frames, per piece.
constexpr qsizetype kFlushBytes = 64 * 1024;
constexpr qsizetype kOutputTail = 2048;
}  // namespace

int Mp3Bitrate(int i)
{
    switch (i) {
    case 1: return 128;
    case 2: return 160;
    case 4: return 256;
    case 5: return 320;
    default: return 192;
    }
}

QStringList LameArguments(int bitrateIndex, bool hiQuality, bool mono, const QString& mp3File)
{
    QStringList a{QStringLiteral("-b"), QString::number(Mp3Bitrate(bitrateIndex)), QStringLiteral("--bitwidth"),
                  QStringLiteral("24"), QStringLiteral("--cbr")};
    if (mono) a << QStringLiteral("-a");
    if (hiQuality) a << QStringLiteral("-q") << QStringLiteral("1");
    a << QStringLiteral("-") << mp3File;
    return a;
}

QString LameProgram()
{
    // applicationDirPath() needs an application object; without one only the PATH is searched.
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/lame");
        if (QFileInfo(beside).isExecutable()) return beside;
    }
    return QStandardPaths::findExecutable(QStringLiteral("lame"));
}

QByteArray EncoderWaveHeader(int channels)
{
    // The float header is 46 bytes long: the RIFF size stands at offset 4, the data size in the
    // last four bytes at 42. A change to WavHeader's layout must be followed here.
    QByteArray h = WavHeader(WavSampleFormat::Float32, channels, 0);
    // A stream of unknown length: both sizes at their largest.
    qToLittleEndian<uint32_t>(0xFFFFFFFFu, h.data() + 4);
    qToLittleEndian<uint32_t>(0xFFFFFFFFu, h.data() + 42);
    return h;
}

Mp3Encoder::Mp3Encoder() = default;

Mp3Encoder::~Mp3Encoder() { kill(); }

bool Mp3Encoder::start(const QString& program, const QStringList& args, int channels)
{
    m_error.clear();
    m_outputTail.clear();
    m_cancelled = false;
    m_pending = EncoderWaveHeader(channels);
    if (program.isEmpty()) {
        m_error = QStringLiteral("lame not found");
        return false;
    }
    m_process = std::make_unique<QProcess>();
    // Error output joins standard output, so drainOutput() gets both from one readAll().
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(program, args, QIODevice::ReadWrite);
    if (!m_process->waitForStarted(30000)) {
        m_error = m_process->errorString();
        m_process.reset();
        return false;
    }
    return flush();
}

bool Mp3Encoder::running() const { return m_process && m_process->state() == QProcess::Running; }

// True means the wait is over and kill() has already reset m_process, so a caller must not touch
// the process afterwards. Without a callback the wait lasts until the caller's own deadline.
bool Mp3Encoder::giveUpWaiting()
{
    if (!m_keepWaiting || m_keepWaiting()) return false;
    m_cancelled = true;
    m_error = QStringLiteral("cancelled");
    kill();
    return true;
}

void Mp3Encoder::drainOutput()
{
    m_outputTail += m_process->readAll();
    // Only the end is kept, since errorText() quotes just the last line.
    if (m_outputTail.size() > kOutputTail) m_outputTail = m_outputTail.right(kOutputTail);
}

bool Mp3Encoder::flush()
{
    if (!running()) return false;
    if (!m_pending.isEmpty()) {
        // QProcess only queues the bytes here; the loop below waits until they have really gone
        // out.
        if (m_process->write(m_pending) != m_pending.size()) return false;
        m_pending.clear();
    }
    const QDeadlineTimer deadline(60000);
    while (m_process->bytesToWrite() > 0 && m_process->state() == QProcess::Running) {
        const qint64 before = m_process->bytesToWrite();
        m_process->waitForBytesWritten(1000);
        drainOutput();
        // A second in which the encoder took nothing: it stalls.
        if (m_process->bytesToWrite() == before && giveUpWaiting()) return false;
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("the encoder takes no more input");
            return false;
        }
    }
    drainOutput();
    // The encoder may have exited during the wait, which also empties the loop's condition.
    return running();
}

bool Mp3Encoder::write(const float* samples, int count)
{
    if (!m_process) return false;
    const qsizetype at = m_pending.size();
    m_pending.resize(at + qsizetype(count) * 4);
    for (int i = 0; i < count; ++i) qToLittleEndian(samples[i], m_pending.data() + at + i * 4);
    // Below the threshold this only buffers and returns true, so a dead encoder shows up at a
    // later call that flushes.
    return m_pending.size() < kFlushBytes || flush();
}

bool Mp3Encoder::finish(int timeoutMs)
{
    if (!m_process) return false;
    const bool sent = flush();
    // End of input is what tells the encoder to complete the file and exit.
    m_process->closeWriteChannel();
    const QDeadlineTimer deadline(timeoutMs);
    while (m_process->state() != QProcess::NotRunning && !deadline.hasExpired()) {
        m_process->waitForFinished(1000);
        drainOutput();
        if (m_process->state() != QProcess::NotRunning && giveUpWaiting()) return false;
    }
    if (m_process->state() != QProcess::NotRunning) {
        m_error = QStringLiteral("the encoder did not finish");
        kill();
        return false;
    }
    drainOutput();
    // Exit code 0 alone is not enough: if the last samples were not sent, the file is incomplete.
    const bool ok = sent && m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
    // An earlier, more exact reason is kept. The exit details must be read before the reset below
    // discards the process.
    if (!ok && m_error.isEmpty())
        m_error = m_process->exitStatus() == QProcess::NormalExit
                      ? QStringLiteral("exit code %1").arg(m_process->exitCode())
                      : m_process->errorString();
    m_process.reset();
    return ok;
}

void Mp3Encoder::kill()
{
    if (!m_process) return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(10000);
    }
    m_process.reset();
}

QString Mp3Encoder::errorText() const
{
    QString t = m_error;
    // Covers an encoder that exited by itself before finish() could record a reason.
    if (t.isEmpty() && m_process && m_process->state() == QProcess::NotRunning)
        t = m_process->exitStatus() == QProcess::NormalExit ? QStringLiteral("exit code %1").arg(m_process->exitCode())
                                                             : m_process->errorString();
    const QString out = QString::fromLocal8Bit(m_outputTail).trimmed();
    if (!out.isEmpty()) {
        // The encoder rewrites its progress line with carriage returns.
        const QStringList lines = out.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        const QString last = lines.isEmpty() ? QString() : lines.last().trimmed();
        // For example "exit code 1" and a last output line "bad input" give "exit code 1 (bad
        // input)".
        t = t.isEmpty() ? last : t + QStringLiteral(" (") + last + QLatin1Char(')');
    }
    return t;
}

}  // namespace vlx
