#pragma once
// The external MP3 encoder: the "lame" program reads a WAVE stream of 32-bit
// float samples on its standard input and writes the MP3 file at a constant
// bit rate. Started with an argument list (never through a shell).
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vlx {

// 1 = 128, 2 = 160, 3 = 192, 4 = 256, 5 = 320 kbit/s; any other index 192.
int Mp3Bitrate(int bitrateIndex);

// -b RATE --bitwidth 24 --cbr [-a] [-q 1] - FILE
QStringList LameArguments(int bitrateIndex, bool hiQuality, bool mono, const QString& mp3File);

// "lame" in the program's folder when it is there, else the one on the PATH;
// empty when there is none.
QString LameProgram();

// The WAVE header in front of the stream: 44100 Hz, float, sizes unknown.
QByteArray EncoderWaveHeader(int channels);

class Mp3Encoder {
public:
    Mp3Encoder();
    ~Mp3Encoder();  // a running encoder is killed

    // Starts the program and writes the stream's header; false when it cannot run.
    bool start(const QString& program, const QStringList& args, int channels);
    // Whether the encoder still runs (seen at the last write or flush).
    bool running() const;
    // `count` interleaved samples; passed on in larger pieces.
    bool write(const float* samples, int count);
    // Closes the encoder's input and waits until it has written the file;
    // true when it ended normally with code 0.
    bool finish(int timeoutMs = 300000);
    void kill();
    // The reason of a failure: the process error or the end of the encoder's output.
    QString errorText() const;

    // Asked after each second in which the encoder took no input, and each
    // second it goes on after its input closed; false gives
    // up the wait, kills the encoder and marks it cancelled. Lets the window
    // stay responsive and its Cancel work while an encoder stalls.
    void setKeepWaiting(std::function<bool()> keepWaiting) { m_keepWaiting = std::move(keepWaiting); }
    bool cancelled() const { return m_cancelled; }

private:
    bool flush();
    void drainOutput();
    bool giveUpWaiting();

    std::unique_ptr<QProcess> m_process;
    QByteArray m_pending;
    QByteArray m_outputTail;
    QString m_error;
    std::function<bool()> m_keepWaiting;
    bool m_cancelled = false;
};

}  // namespace vlx
