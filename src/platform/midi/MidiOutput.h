#pragma once
// One MIDI output port of the program, connected to a synthesizer or
// interface port of the system.
//
// The user-interface thread (live edits) and the player thread (the play loop)
// both send through the same object, so every send, open and close runs under
// the port's own mutex; a System Exclusive message keeps the mutex for all of
// its pieces, so no channel message lands inside it.
#include "platform/midi/MidiPort.h"

#include <QByteArray>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <optional>

namespace vlx {

// While one lives, the messages its thread sends are due at `due`: the player
// gives each event the moment its song time fell due, so a layer that places
// messages inside its period (JACK) keeps the song's timing whatever the
// moment the thread got to send them. Without one a message is due when it is
// sent. A due time later than the moment of sending counts as that moment.
class TMidiDueTime {
public:
    explicit TMidiDueTime(std::chrono::steady_clock::time_point due);
    ~TMidiDueTime();
    TMidiDueTime(const TMidiDueTime&) = delete;
    TMidiDueTime& operator=(const TMidiDueTime&) = delete;
    // The due time in force on this thread, if any.
    static std::optional<std::chrono::steady_clock::time_point> Current();

private:
    std::optional<std::chrono::steady_clock::time_point> m_outer;
};

class TMidiOutput : public TMidiPort {
public:
    explicit TMidiOutput(TMidiApi api = TMidiApi::Auto, const QString& clientName = QStringLiteral("Velmora XI"));
    ~TMidiOutput() override;

    // The ports that accept MIDI (synthesizers, interfaces).
    static QList<TMidiPortInfo> Ports(TMidiApi api = TMidiApi::Auto);
    static QStringList PortNames(TMidiApi api = TMidiApi::Auto);

    // One channel or system message of 1 to 3 bytes; the length follows from
    // the status byte. False, and nothing sent, when the port is closed, the
    // status is not one of a short message (below 0x80, F0, F7) or a needed
    // data byte is 0x80 or above.
    bool SendShort(uint8_t status, uint8_t data1 = 0, uint8_t data2 = 0);

    // One System Exclusive message of any length, F0 first. A message without
    // its closing F7 gets one, so the port's stream never stays inside a
    // System Exclusive message. False, and nothing sent, when the port is
    // closed, the first byte is not F0 or a byte inside is 0x80 or above.
    bool SendSysex(const QByteArray& withF0F7);

private:
    bool sendLocked(const unsigned char* bytes, size_t size, std::chrono::steady_clock::time_point due);
};

// Number of bytes of the short message that begins with `status` (1 to 3),
// 0 when `status` cannot begin one.
int ShortMessageLength(uint8_t status);

}  // namespace vlx
