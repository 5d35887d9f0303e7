#pragma once
// One MIDI output port of the program, connected to a synthesizer or
// interface port of the system.
//
// The user-interface thread (live edits) and the player thread (the play loop)
// both send through the same object, so every send, open and close runs under
// the port's own mutex; a System Exclusive message keeps the mutex for all of
// its pieces, so no channel message lands inside it.
#include "platform/midi/MidiPorts.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>

class RtMidiOut;

namespace vlx {

struct TMidiErrorSink;

class TMidiOutput {
public:
    explicit TMidiOutput(TMidiApi api = TMidiApi::Auto, const QString& clientName = QStringLiteral("Velmora XI"));
    ~TMidiOutput();
    TMidiOutput(const TMidiOutput&) = delete;
    TMidiOutput& operator=(const TMidiOutput&) = delete;

    static QList<TMidiPortInfo> Ports(TMidiApi api = TMidiApi::Auto);
    static QStringList PortNames(TMidiApi api = TMidiApi::Auto);

    // Connects to the first port of that name. With `Auto` the name is looked
    // for among the JACK ports first, then among the ALSA ports. True when the
    // port is open afterwards; opening the port that is already open keeps it.
    bool Open(const QString& name);
    // Connects to port number `deviceId` of Ports(api) (for two ports of the
    // same name).
    bool OpenDevice(int deviceId);
    // Offers a port of the program's own that other programs connect to
    // (a JACK patchbay, aconnect); `portName` names it within the client.
    bool OpenVirtual(const QString& portName = QStringLiteral("MIDI out"));
    void Close();

    bool IsOpen() const;
    QString Name() const;       // the connected port, or the virtual port's name
    TMidiApi Api() const;       // the layer of the open port; the requested one while closed
    QString LastError() const;  // the system layer's last complaint, for diagnostics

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
    bool openWith(TMidiApi api, const QString& name, int deviceId, const QString& ownPort);
    void closeLocked();
    bool sendLocked(const unsigned char* bytes, size_t size);

    const TMidiApi m_requested;
    const QString m_clientName;
    mutable std::mutex m_mutex;
    std::unique_ptr<TMidiErrorSink> m_errors;
    std::unique_ptr<RtMidiOut> m_out;
    TMidiApi m_api;
    QString m_name;
    int m_deviceId = -1;
    bool m_virtual = false;
};

// Number of bytes of the short message that begins with `status` (1 to 3),
// 0 when `status` cannot begin one.
int ShortMessageLength(uint8_t status);

}  // namespace vlx
