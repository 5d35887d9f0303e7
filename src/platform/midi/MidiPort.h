#pragma once
// What an input and an output port of the program have in common: choosing
// the system port to connect to, opening, closing, and the state of the
// connection. TMidiOutput and TMidiInput add sending and receiving.
#include "platform/midi/MidiPorts.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace vlx {

class TMidiPortBackend;
using TMidiReceiver = void (*)(const unsigned char* bytes, size_t size, std::chrono::steady_clock::time_point arrival,
                               void* context);

// Closed: nothing opened. Open: connected. Lost: the system layer threw the
// open connection away (the JACK server stopped or dropped the program); the
// port sends nothing until it is opened again.
enum class TMidiPortState { Closed, Open, Lost };

// Told when an open port loses its connection, with the port's name and the
// layer's reason. Runs on a thread of the system layer: a window posts the
// text to its own thread. One handler for the program; an empty one removes
// it (no call runs any more once this returns).
using TMidiLostHandler = std::function<void(const QString& port, const QString& reason)>;
void SetMidiLostHandler(TMidiLostHandler handler);

class TMidiPort {
public:
    virtual ~TMidiPort();
    TMidiPort(const TMidiPort&) = delete;
    TMidiPort& operator=(const TMidiPort&) = delete;

    // Connects to the first port of that name. With `Auto` the name is looked
    // for among the JACK ports first, then among the ALSA ports. True when the
    // port is open afterwards; opening the port that is already open keeps it.
    bool Open(const QString& name);
    // Connects to port number `deviceId` of the class's Ports(api) (for two
    // ports of the same name); a number holds while the port list stands.
    bool OpenDevice(int deviceId);
    // Offers a port of the program's own that other programs connect to (a
    // JACK patchbay, aconnect); an empty name gives the class's default.
    bool OpenVirtual(const QString& portName = QString());
    void Close();

    // Open and still connected; a lost connection is not open, and the next
    // Open...() connects afresh.
    bool IsOpen() const;
    TMidiPortState State() const;
    QString Name() const;       // the connected port, or "client:port" of a port of our own
    TMidiApi Api() const;       // the layer of the open port; the requested one while closed
    QString LastError() const;  // the system layer's last complaint, for diagnostics

protected:
    TMidiPort(TMidiDirection dir, TMidiApi api, const QString& clientName, const QString& defaultPort);
    // Runs before each opening, while no message can arrive.
    virtual void beforeOpen() {}
    // Runs (under m_mutex) before an open connection is closed.
    virtual void beforeClose() {}
    void setReceiver(TMidiReceiver receiver, void* context);

    // Guards the connection: opening, closing and every send.
    mutable std::mutex m_mutex;
    std::unique_ptr<TMidiPortBackend> m_port;
    QString m_lastError;
    QString m_name;  // see Name()

    // The open connection, when it has not been lost.
    bool aliveLocked() const;

private:
    bool openLocked(TMidiApi api, const QString& target, int occurrence, const QString& ownPort);
    void closeLocked();
    static void onLost(const QString& port, const QString& reason, void* self);

    const TMidiDirection m_direction;
    const TMidiApi m_requested;
    const QString m_clientName;
    const QString m_defaultPort;
    TMidiReceiver m_receiver = nullptr;
    void* m_context = nullptr;
    TMidiApi m_api;
    int m_occurrence = 0;
    bool m_own = false;
    std::atomic<bool> m_lost{false};
};

}  // namespace vlx
