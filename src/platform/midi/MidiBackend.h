#pragma once
// The connection behind one open port, in one of the system MIDI layers.
// TMidiOutput and TMidiInput hold one while open; the layer-specific parts
// (ALSA through RtMidi, JACK directly) live behind this interface.
#include "platform/midi/MidiPorts.h"

#include <QString>

#include <cstddef>
#include <memory>

namespace vlx {

// A TMidiReceiver (MidiPort.h) gets each complete message an input port
// takes in (a System Exclusive message whole, F0 to F7), on the layer's own
// thread.
using TMidiReceiver = void (*)(const unsigned char* bytes, size_t size, void* context);

class TMidiPortBackend {
public:
    virtual ~TMidiPortBackend() = default;
    // Sends one message of an output port; a System Exclusive message may come
    // in pieces, each sent in order. False when the layer refused it.
    virtual bool Send(const unsigned char* bytes, size_t size) = 0;
    virtual QString LastError() const = 0;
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
