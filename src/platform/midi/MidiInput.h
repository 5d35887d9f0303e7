#pragma once
// One MIDI input port of the program, connected to a keyboard or another
// program's output.
//
// Arriving messages wait in a buffer that grows as needed; the user-interface
// thread takes them with Drain(), for example from a timer. No callback runs
// in the caller's code. On ALSA the layer's thread appends to the buffer; on
// JACK the real-time thread only writes into a fixed ring of the port, which
// Drain() and Pending() empty into the buffer.
#include "platform/midi/MidiPort.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <mutex>

namespace vlx {

// One message taken from the input.
struct TMyMidiEvent {
    uint8_t MidiMessage = 0;    // status byte; F0 for System Exclusive
    uint8_t Data1 = 0;          // 0 where the message has no such byte
    uint8_t Data2 = 0;
    uint32_t Time = 0;          // milliseconds since the port was opened
    QByteArray Sysex;           // the whole System Exclusive message, F0 to F7; else empty
    std::chrono::steady_clock::time_point Arrival;  // when the program received it
};

class TMidiInput : public TMidiPort {
public:
    explicit TMidiInput(TMidiApi api = TMidiApi::Auto, const QString& clientName = QStringLiteral("Velmora XI"));
    ~TMidiInput() override;

    // The ports that give MIDI out (keyboards, other programs' outputs).
    static QList<TMidiPortInfo> Ports(TMidiApi api = TMidiApi::Auto);
    static QStringList PortNames(TMidiApi api = TMidiApi::Auto);

    // Opening (TMidiPort) empties the buffer and restarts Time; closing keeps
    // what was received.

    // Takes every message received since the last call, oldest first.
    QList<TMyMidiEvent> Drain();
    int Pending() const;
    // Messages thrown away since the port opened: kMaxPending undrained ones
    // or MaxPendingBytes of them were waiting (a device streaming large System
    // Exclusive fills memory long before the count), or the layer's own ring
    // was full (JACK, nothing drained for a long time).
    int Dropped() const;

    static constexpr int kMaxPending = 200000;
    // The bound on what waits undrained: each message counts its record and
    // its System Exclusive bytes. Set before opening.
    size_t MaxPendingBytes = size_t(32) << 20;

private:
    static void OnMessage(const unsigned char* bytes, size_t size, std::chrono::steady_clock::time_point arrival,
                          void* self);
    void beforeOpen() override;
    void beforeClose() override;
    // Moves what the layer's ring holds into the buffer.
    void collect() const;

    mutable std::mutex m_queueMutex;  // shared with the system layer's thread
    QList<TMyMidiEvent> m_queue;
    size_t m_queueBytes = 0;
    int m_dropped = 0;
    mutable int m_layerDropped = 0;
    std::chrono::steady_clock::time_point m_openedAt;
};

}  // namespace vlx
