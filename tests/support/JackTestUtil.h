#pragma once
// For tests that exchange real MIDI on a JACK server. scripts/test starts one
// (dummy driver) and names it in JACK_DEFAULT_SERVER; without it such tests
// are skipped, with it they must run.
#include "platform/midi/MidiPort.h"
#include "platform/midi/MidiPorts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QString>

#include <QStringList>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace jacktest {

// Coarse timing bound for a message through JACK: one period of the server
// scripts/test starts (256 frames at 48 kHz) plus a margin for a thread that
// an overloaded machine (sanitizers, other builds) let run late. It catches
// messages sent at the wrong time, not jitter: fine timing is playbench's job.
constexpr double kPeriodPlusMarginMs = 256.0 / 48.0 + 25.0;

// Never let a test start a server of its own.
inline const bool kNoJackAutostart = (setenv("JACK_NO_START_SERVER", "1", 1), true);

// Waits up to 10 s for an announced server; answers at once without one.
inline bool jackReachable()
{
    using namespace std::chrono_literals;
    const bool expected = std::getenv("JACK_DEFAULT_SERVER") != nullptr;
    const auto deadline = std::chrono::steady_clock::now() + (expected ? 10s : 0s);
    for (;;) {
        if (vlx::MidiApiAvailable(vlx::TMidiApi::Jack)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(200ms);
    }
}

// A client name of this test process (ctest runs tests side by side).
inline QString clientName(const char* prefix, const char* role)
{
    return QStringLiteral("%1-%2-%3").arg(QLatin1String(prefix)).arg(getpid()).arg(QLatin1String(role));
}

// A JACK server of the test's own (dummy driver, as scripts/test runs its
// own), for tests that stop it under a playing program. While one lives, the
// JACK clients of this process connect to it. With `playbackPorts` it offers
// that many audio outputs, as a sound card would.
class PrivateServer {
public:
    explicit PrivateServer(int playbackPorts = 0)
        : m_playbackPorts(playbackPorts), m_name(QStringLiteral("velmora_private_%1").arg(getpid())),
          m_previous(qEnvironmentVariable("JACK_DEFAULT_SERVER")),
          m_hadPrevious(qEnvironmentVariableIsSet("JACK_DEFAULT_SERVER"))
    {
        qputenv("JACK_DEFAULT_SERVER", m_name.toUtf8());
    }
    ~PrivateServer()
    {
        Stop(false);
        if (m_hadPrevious)
            qputenv("JACK_DEFAULT_SERVER", m_previous.toUtf8());
        else
            qunsetenv("JACK_DEFAULT_SERVER");
    }
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    static bool Installed() { return !QStandardPaths::findExecutable(QStringLiteral("jackd")).isEmpty(); }

    // Starts the server and waits until it answers (20 s at most).
    bool Start()
    {
        qputenv("JACK_NO_AUDIO_RESERVATION", "1");
        // To a file: a pipe nobody reads fills and stops the server.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(m_log.filePath(QStringLiteral("jackd.log")), QIODevice::Append);
        m_process.start(QStringLiteral("jackd"), {QStringLiteral("-S"), QStringLiteral("-t"), QStringLiteral("8000"),
                                                  QStringLiteral("-n"), m_name, QStringLiteral("-d"),
                                                  QStringLiteral("dummy"), QStringLiteral("-r"), QStringLiteral("48000"),
                                                  QStringLiteral("-p"), QStringLiteral("256"), QStringLiteral("-C"),
                                                  QStringLiteral("0"), QStringLiteral("-P"),
                                                  QString::number(m_playbackPorts)});
        if (!m_process.waitForStarted(10000))
            return false;
        record();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (vlx::MidiApiAvailable(vlx::TMidiApi::Jack))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // Stops the server as a user does (SIGTERM) or as a crash does (SIGKILL).
    void Stop(bool crash)
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        if (crash)
            m_process.kill();
        else
            m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        if (m_process.state() == QProcess::NotRunning && !m_record.isEmpty()) {
            QFile::remove(m_record);
            m_record.clear();
        }
    }

    // The file that names the running server's process id for the test run
    // (scripts/test ends the servers a crashed test left); empty without one.
    QString RecordFile() const { return m_record; }

    QString Output()
    {
        QFile f(m_log.filePath(QStringLiteral("jackd.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

private:
    // The test run names a folder (VELMORA_PRIVATE_JACK_DIR) for the process
    // ids of the servers its tests start, so that it ends only its own.
    void record()
    {
        const QString dir = qEnvironmentVariable("VELMORA_PRIVATE_JACK_DIR");
        if (dir.isEmpty()) return;
        const QString pid = QString::number(m_process.processId());
        QFile f(dir + QStringLiteral("/jackd-") + pid);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        f.write(pid.toUtf8() + '\n');
        m_record = f.fileName();
    }
    QString m_record;
    QTemporaryDir m_log;
    int m_playbackPorts;
    QString m_name;
    QString m_previous;
    bool m_hadPrevious;
    QProcess m_process;
};

// What the program's lost-connection handler was told while this lives, as
// "port | reason" lines.
class LostReports {
public:
    LostReports()
    {
        vlx::SetMidiLostHandler([this](const QString& port, const QString& reason) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_told << port + QStringLiteral(" | ") + reason;
        });
    }
    ~LostReports() { vlx::SetMidiLostHandler({}); }
    QStringList Told()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_told;
    }

private:
    std::mutex m_mutex;
    QStringList m_told;
};

}  // namespace jacktest

// In a test body or SetUp: skip without a server, fail when one was announced.
#define VLX_REQUIRE_JACK()                                                                                         \
    do {                                                                                                           \
        ASSERT_TRUE(jacktest::kNoJackAutostart);                                                                   \
        if (!jacktest::jackReachable()) {                                                                          \
            if (std::getenv("JACK_DEFAULT_SERVER") != nullptr)                                                     \
                FAIL() << "JACK server '" << std::getenv("JACK_DEFAULT_SERVER") << "' was announced but is not reachable"; \
            GTEST_SKIP() << "no JACK server reachable; start one with `jackd -d dummy` (scripts/test does)";      \
        }                                                                                                          \
    } while (0)
