#pragma once
// For tests that exchange real MIDI on a JACK server. scripts/test starts one
// (dummy driver) and names it in JACK_DEFAULT_SERVER; without it such tests
// are skipped, with it they must run.
#include "platform/midi/MidiPorts.h"

#include <gtest/gtest.h>

#include <QString>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace jacktest {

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
