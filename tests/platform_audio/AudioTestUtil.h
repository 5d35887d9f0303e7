#pragma once
// Helpers for tests that render real plug-ins: where the test plug-ins live,
// a temporary HOME for plug-ins that keep files there, and measurements.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace audiotest {

inline QString karsPath() { return QStringLiteral("/usr/lib/vst/Kars-vst.so"); }
inline QString freeverbPath() { return QStringLiteral("/usr/lib/vst/MaFreeverb-vst.so"); }
inline QString amsynthPath() { return QStringLiteral("/usr/lib/vst/amsynth_vst.so"); }

// Gives the process a HOME of its own for as long as the object lives
// (amsynth reads and writes its banks there).
class TempHome {
public:
    TempHome()
    {
        const char* old = std::getenv("HOME");
        if (old) m_old = old;
        setenv("HOME", QFile::encodeName(m_dir.path()).constData(), 1);
        QDir(m_dir.path()).mkpath(QStringLiteral(".local/share"));
        QDir(m_dir.path()).mkpath(QStringLiteral(".config"));
    }
    ~TempHome()
    {
        if (!m_old.isEmpty()) setenv("HOME", m_old.toLocal8Bit().constData(), 1);
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_old;
};

// A virtual X display for plug-ins that insist on one (amsynth opens its
// toolkit when loaded, editors need one to open): the DISPLAY that is set, or
// an Xvfb server of this test's own, stopped when the object goes.
class XDisplay {
public:
    XDisplay()
    {
        if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) {
            m_ok = true;
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (m_pid < 0) {
            close(fds[0]);
            return;
        }
        char buf[16] = {};
        size_t got = 0;
        // Xvfb writes its display number and a newline once it is ready.
        while (got < sizeof(buf) - 1) {
            const ssize_t n = read(fds[0], buf + got, 1);
            if (n <= 0 || buf[got] == '\n') break;
            ++got;
        }
        close(fds[0]);
        if (got == 0) return;
        buf[got] = 0;
        setenv("DISPLAY", (std::string(":") + buf).c_str(), 1);
        m_ok = true;
    }
    ~XDisplay()
    {
        if (m_pid > 0) {
            unsetenv("DISPLAY");
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool ok() const { return m_ok; }

private:
    pid_t m_pid = -1;
    bool m_ok = false;
};

inline double rms(const std::vector<float>& v, size_t from, size_t to)
{
    to = std::min(to, v.size());
    if (to <= from) return 0;
    double s = 0;
    for (size_t i = from; i < to; ++i) s += double(v[i]) * v[i];
    return std::sqrt(s / double(to - from));
}

inline double peak(const std::vector<float>& v)
{
    double p = 0;
    for (float x : v) p = std::max(p, double(std::fabs(x)));
    return p;
}

// The frequency with the largest spectral magnitude between lo and hi Hz
// (a plain DFT scan in 0.5 Hz steps, refined by a parabola).
inline double dominantFrequency(const std::vector<float>& v, double rate, double lo = 40, double hi = 2000)
{
    const double step = 0.5;
    std::vector<double> mag;
    for (double f = lo; f <= hi; f += step) {
        const double w = 2 * M_PI * f / rate;
        // Goertzel recurrence: one multiply-add per sample.
        const double c = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (float x : v) {
            const double s0 = x + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        mag.push_back(s1 * s1 + s2 * s2 - c * s1 * s2);
    }
    size_t best = 0;
    for (size_t i = 1; i < mag.size(); ++i)
        if (mag[i] > mag[best]) best = i;
    double delta = 0;
    if (best > 0 && best + 1 < mag.size()) {
        const double a = mag[best - 1], b = mag[best], c = mag[best + 1];
        const double den = a - 2 * b + c;
        if (den != 0) delta = 0.5 * (a - c) / den;
    }
    return lo + (double(best) + delta) * step;
}

// The pitch: the shortest period whose normalised autocorrelation comes
// within 10 % of the best one between lo and hi Hz (the spectral peak of a
// plucked string can be a harmonic; its period is the fundamental's).
inline double pitchByAutocorrelation(const std::vector<float>& v, double rate, double lo = 50, double hi = 1000)
{
    const size_t minLag = size_t(rate / hi), maxLag = size_t(rate / lo);
    if (v.size() < 2 * maxLag) return 0;
    const size_t n = v.size() - maxLag - 1;
    std::vector<double> r(maxLag + 2, 0.0);
    double e0 = 0;
    for (size_t i = 0; i < n; ++i) e0 += double(v[i]) * v[i];
    if (e0 <= 0) return 0;
    double best = -1;
    for (size_t lag = minLag; lag <= maxLag + 1; ++lag) {
        double s = 0;
        for (size_t i = 0; i < n; ++i) s += double(v[i]) * v[i + lag];
        r[lag] = s / e0;
        if (lag <= maxLag) best = std::max(best, r[lag]);
    }
    for (size_t lag = minLag + 1; lag <= maxLag; ++lag) {
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            // Parabolic refinement of the peak.
            const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
            const double den = a - 2 * b + c;
            const double d = den != 0 ? 0.5 * (a - c) / den : 0;
            return rate / (double(lag) + d);
        }
    }
    return 0;
}

}  // namespace audiotest

// Skips a test whose plug-in is not installed (scripts/setup installs them).
#define VLX_REQUIRE_PLUGIN(path)                                                                        \
    do {                                                                                                \
        if (!QFileInfo::exists(path)) GTEST_SKIP() << "plug-in " << qPrintable(path) << " not installed; run scripts/setup"; \
    } while (0)
