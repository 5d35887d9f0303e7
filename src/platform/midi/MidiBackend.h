#pragma once
// The connection behind one open port, in one of the system MIDI layers.
// TMidiOutput and TMidiInput hold one while open; the layer-specific parts
// (ALSA through RtMidi, JACK directly) live behind this interface.
#include "platform/midi/MidiPort.h"
#include "platform/midi/MidiPorts.h"

#include <QString>

#include <chrono>
#include <cstddef>
#include <memory>

namespace vlx {

// A TMidiReceiver (MidiPort.h) gets each complete message an input port
// takes in (a System Exclusive message whole, F0 to F7) with the moment it
// arrived: on ALSA on the layer's own thread, on JACK on the thread that
// calls Collect().

// A JACK output sends each message one period plus this margin after it fell
// due. The sending thread hands a message over at its due millisecond, a
// little after it; without the margin a message due just before a period
// begins misses that period and leaves a whole period late.
inline constexpr std::chrono::microseconds kJackSendMargin{1000};

class TMidiPortBackend {
public:
    virtual ~TMidiPortBackend() = default;
    // Sends one message of an output port, due at `due` (never later than
    // now); a System Exclusive message may come in pieces, each sent in
    // order. False when the layer refused it.
    virtual bool Send(const unsigned char* bytes, size_t size, std::chrono::steady_clock::time_point due) = 0;
    virtual QString LastError() const = 0;
    // False once the layer threw the connection away (a JACK server that
    // stopped); such a port sends and receives nothing any more.
    virtual bool Alive() const { return true; }
    // Inputs whose layer keeps arriving messages in a queue of its own hand
    // them to the receiver here. Returns how many messages that queue had to
    // throw away since the port opened, because it was full.
    virtual int Collect() { return 0; }
};

// What to open: the port called `Target` (its `Occurrence`-th one when names
// repeat), or, with an empty `Target`, a port of the program's own that
// others connect to.
struct TMidiOpenRequest {
    TMidiDirection Direction = TMidiDirection::Output;
    QString ClientName;
    QString OwnPort;
    QString Target;
    int Occurrence = 0;
    TMidiReceiver Receiver = nullptr;   // inputs only
    void* Context = nullptr;
    // Told once (on the layer's thread) when the layer throws the connection away.
    // `port` is Target, or OwnPort for a port of the program's own.
    void (*Lost)(const QString& port, const QString& reason, void* context) = nullptr;
    void* LostContext = nullptr;
};

// The ports of one concrete layer (Alsa or Jack); `reached` tells whether the
// layer answered.
QList<TMidiPortInfo> layerPorts(TMidiApi api, TMidiDirection dir, bool* reached);

// Opens on one concrete layer; null when that fails. `opened` gets the
// connected port's name, or "client:port" for a port of the program's own.
std::unique_ptr<TMidiPortBackend> openBackend(TMidiApi api, const TMidiOpenRequest& request, QString* opened,
                                              QString* error);

// Position of the `occurrence`-th port called `name` in `ports`, or -1.
int findPort(const QList<TMidiPortInfo>& ports, const QString& name, int occurrence);

// Layer-specific halves of the two functions above.
QList<TMidiPortInfo> jackPorts(TMidiDirection dir, bool* reached);
std::unique_ptr<TMidiPortBackend> openJack(const TMidiOpenRequest& request, QString* opened, QString* error);
QList<TMidiPortInfo> alsaPorts(TMidiDirection dir, bool* reached);
std::unique_ptr<TMidiPortBackend> openAlsa(const TMidiOpenRequest& request, QString* opened, QString* error);

}  // namespace vlx
