#pragma once
// One MIDI input port of the program, connected to a keyboard or another
// program's output.
//
// The system layer's thread only appends arriving messages to a buffer that
// grows as needed; the user-interface thread takes them with Drain(), for
// example from a timer. No callback runs in the program's own code.
#include "platform/midi/MidiPorts.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class RtMidiIn;

namespace vlx {

struct TMidiErrorSink;

// One message taken from the input.
struct TMyMidiEvent {
    uint8_t MidiMessage = 0;    // status byte; F0 for System Exclusive
    uint8_t Data1 = 0;          // 0 where the message has no such byte
    uint8_t Data2 = 0;
    uint32_t Time = 0;          // milliseconds since the port was opened
    QByteArray Sysex;           // the whole System Exclusive message, F0 to F7; else empty
    std::chrono::steady_clock::time_point Arrival;  // when the program received it
};

class TMidiInput {
public:
    explicit TMidiInput(TMidiApi api = TMidiApi::Auto, const QString& clientName = QStringLiteral("Velmora XI"));
    ~TMidiInput();
    TMidiInput(const TMidiInput&) = delete;
    TMidiInput& operator=(const TMidiInput&) = delete;

    static QList<TMidiPortInfo> Ports(TMidiApi api = TMidiApi::Auto);
    static QStringList PortNames(TMidiApi api = TMidiApi::Auto);

    // As TMidiOutput: the first port of that name (JACK first with `Auto`),
    // port number `deviceId` of Ports(api), or a port of the program's own that
    // other programs connect to. Opening empties the buffer and restarts Time.
    bool Open(const QString& name);
    bool OpenDevice(int deviceId);
    bool OpenVirtual(const QString& portName = QStringLiteral("MIDI in"));
    void Close();   // messages already received stay in the buffer

    bool IsOpen() const;
    QString Name() const;
    TMidiApi Api() const;
    QString LastError() const;

    // Takes every message received since the last call, oldest first.
    QList<TMyMidiEvent> Drain();
    int Pending() const;
    // Messages thrown away because the buffer held kMaxPending undrained ones.
    int Dropped() const;

    static constexpr int kMaxPending = 200000;

private:
    static void OnMessage(double deltaSeconds, std::vector<unsigned char>* message, void* self);
    bool openWith(TMidiApi api, const QString& name, int deviceId, const QString& ownPort);
    void closeLocked();

    const TMidiApi m_requested;
    const QString m_clientName;
    mutable std::mutex m_portMutex;   // m_in, m_name, m_api
    mutable std::mutex m_queueMutex;  // the buffer, shared with the system layer's thread
    QList<TMyMidiEvent> m_queue;
    int m_dropped = 0;
    std::chrono::steady_clock::time_point m_openedAt;
    std::unique_ptr<TMidiErrorSink> m_errors;
    std::unique_ptr<RtMidiIn> m_in;
    TMidiApi m_api;
    QString m_name;
};

}  // namespace vlx
