// A JACK server that accepts a connection and never answers must not keep
// the program from starting: connecting has a time limit, after which the
// program starts as without a MIDI interface and the settings window can
// choose another output. The stuck server is a socket listener of this test
// at the path where clients look for the server of a private name; the
// program starts in a process of its own, which the test ends when it does
// not come up in time.
#include "app/AppContext.h"
#include "app/ui/MainForm.h"
#include "playback/MidiPlayer.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vlx;

namespace {

// Listens where a JACK client looks for the server `name`, accepts every
// connection and answers nothing, until it is destroyed.
class SilentServer {
public:
    explicit SilentServer(const QString& name)
    {
        m_path = QStringLiteral("/dev/shm/jack_%1_%2_0").arg(name).arg(getuid()).toStdString();
        ::unlink(m_path.c_str());
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, m_path.c_str(), sizeof(addr.sun_path) - 1);
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(m_fd, 16) != 0)
            return;
        m_listening = true;
        // accept() blocks until a client comes; shutting the socket down at
        // the end wakes it with an error.
        m_thread = std::thread([this] {
            for (;;) {
                const int c = ::accept(m_fd, nullptr, nullptr);
                if (c < 0) break;
                m_clients.push_back(c);  // held open, never read or written
                ++m_accepted;
            }
        });
    }
    ~SilentServer()
    {
        if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable()) m_thread.join();
        for (int c : m_clients) ::close(c);
        if (m_fd >= 0) ::close(m_fd);
        ::unlink(m_path.c_str());
    }
    bool listening() const { return m_listening; }
    int accepted() const { return m_accepted.load(); }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_listening = false;
    std::atomic<int> m_accepted{0};
    std::thread m_thread;
    std::vector<int> m_clients;
};

constexpr const char* kChildVariable = "VELMORA_TEST_STUCK_SERVER";

}  // namespace

TEST(StartWithStuckJackServer, StartsAsWithoutAnInterfaceWithinTheTimeLimit)
{
    const QByteArray server = qgetenv(kChildVariable);
    if (server.isEmpty()) {
        // The test: the silent server, and the program started against it.
        const QString name = QStringLiteral("velmora_stuck_%1").arg(QCoreApplication::applicationPid());
        SilentServer silent(name);
        ASSERT_TRUE(silent.listening());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kChildVariable), name);
        env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), name);
        env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
        env.insert(QStringLiteral("VELMORA_PLAYER_PORTS"), QStringLiteral("system"));  // the program's own ports
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=StartWithStuckJackServer.StartsAsWithoutAnInterfaceWithinTheTimeLimit")});
        ASSERT_TRUE(child.waitForStarted());
        // A generous limit: the start waits a few seconds for the server, once.
        const bool finished = child.waitForFinished(120000);
        if (!finished) {
            child.kill();
            child.waitForFinished();
        }
        const QByteArray out = child.readAll();
        ASSERT_TRUE(finished) << "the program did not come up within two minutes:\n" << out.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
        EXPECT_GE(silent.accepted(), 1) << "the program never tried the server";
        return;
    }

    // The program, in its own process.
    QTemporaryDir dir;
    const QString store = dir.path() + "/config/store.ini";
    Settings(store).WriteStrToUserRegistry("Lang", "en");
    AppContext ctx(store);  // the program's own MIDI ports
    QStringList messages;
    UiPrompts p;
    p.AskYesNo = [](const QString&) { return true; };
    p.AskSaveDiscardCancel = [](const QString&) { return 1; };
    p.ShowMessage = [&messages](const QString& m) { messages << m; };
    TMainForm main(ctx, QStringList{"velmora"}, p);
    main.show();
    main.RunStartupWindows();
    ASSERT_TRUE(ctx.AllFormsCreated);
    ASSERT_NE(ctx.Player, nullptr);
    // Without ports of another layer the start tells that there is no MIDI interface.
    if (ctx.Player->MidiRealOutputDevNum == 0) {
        // (A computer without an audio output says that too, in its own message.)
        const auto midi = [&] {
            return std::any_of(messages.begin(), messages.end(), [](const QString& m) {
                return m.startsWith("There is no midi interface in your computer!");
            });
        };
        EXPECT_TRUE(QTest::qWaitFor(midi, 30000)) << messages.join('|').toStdString();
    }
    EXPECT_TRUE(main.grab().save(windowtest::artifact(QStringLiteral("stuck_server_main_window"))));
    // The settings window opens, to choose another output.
    main.MMS_ShowSettings->trigger();
    QApplication::processEvents();
    auto* options = qobject_cast<QDialog*>(main.window(QStringLiteral("TOptionsForm")));
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isVisible());
    EXPECT_TRUE(options->grab().save(windowtest::artifact(QStringLiteral("stuck_server_settings"))));
    options->reject();
}
