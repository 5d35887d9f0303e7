#pragma once
// Shared by the input and the output port: the system MIDI library objects,
// its error reports and the search for a port by name or number. Only the
// port implementation files include this; callers see MidiPorts.h.
#include "platform/midi/MidiPorts.h"

#include <RtMidi.h>

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace vlx {

// Collects what the MIDI library reports instead of letting it print or
// throw. A call that added a report has failed.
struct TMidiErrorSink {
    std::atomic<int> Count{0};
    mutable std::mutex Mutex;
    QString Last;

    static void Callback(RtMidiError::Type type, const std::string& text, void* self);
    QString last() const;
};

RtMidi::Api toRtApi(TMidiApi api);

// A library object for one concrete layer (Alsa or Jack), its reports going
// to `sink`; null when the layer cannot be reached.
template <class T>
std::unique_ptr<T> makeRtMidi(TMidiApi api, const QString& clientName, TMidiErrorSink* sink)
{
    try {
        auto obj = std::make_unique<T>(toRtApi(api), clientName.toStdString());
        if (obj->getCurrentApi() != toRtApi(api))
            return nullptr;
        obj->setErrorCallback(&TMidiErrorSink::Callback, sink);
        return obj;
    } catch (const RtMidiError&) {
        return nullptr;
    }
}

// The ports the library object sees, named for the user; none when the layer
// did not answer (`reached` false). Ports of other programs come and go while
// the list is read one entry at a time; a list that changed meanwhile is read
// again.
QList<TMidiPortInfo> listPorts(RtMidi& obj, TMidiApi api, TMidiErrorSink* sink, bool* reached = nullptr);

// Position of the `occurrence`-th port called `name` in `ports`, or -1.
int findPort(const QList<TMidiPortInfo>& ports, const QString& name, int occurrence);

// Creates a library object on `api` and connects it: to the first port called
// `name` when that is not empty, else to port number `deviceId` when that is
// 0 or more, else offers a port of its own called `ownPort` (virtual port).
// `prepare` runs on the object before it connects. On success returns the
// object and sets `opened` to the connected port's name, or to
// "client:ownPort" for a port of its own.
template <class T>
std::unique_ptr<T> openRtPort(TMidiApi api, const QString& clientName, TMidiErrorSink* sink, const QString& name,
                              int deviceId, const QString& ownPort, const std::function<void(T&)>& prepare,
                              QString* opened)
{
    std::unique_ptr<T> obj = makeRtMidi<T>(api, clientName, sink);
    if (!obj)
        return nullptr;
    if (prepare)
        prepare(*obj);
    if (name.isEmpty() && deviceId < 0) {
        const int before = sink->Count.load();
        try {
            obj->openVirtualPort(ownPort.toStdString());
        } catch (const RtMidiError& e) {
            TMidiErrorSink::Callback(e.getType(), e.getMessage(), sink);
        }
        if (sink->Count.load() != before)
            return nullptr;
        *opened = clientName + QLatin1Char(':') + ownPort;
        return obj;
    }

    // The library connects by position in its list, so the port is looked
    // up, connected, and the list read again: when another program's port
    // came or went meanwhile the connection may be the wrong one, and it is
    // made again.
    QList<TMidiPortInfo> ports = listPorts(*obj, api, sink);
    QString target = name;
    int occurrence = 0;
    if (target.isEmpty()) {
        if (deviceId >= ports.size())
            return nullptr;
        target = ports[deviceId].Name;
        for (int i = 0; i < deviceId; ++i)
            occurrence += ports[i].Name == target ? 1 : 0;
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (attempt > 0)
            ports = listPorts(*obj, api, sink);
        const int index = findPort(ports, target, occurrence);
        if (index < 0)
            return nullptr;
        const int before = sink->Count.load();
        try {
            obj->openPort(unsigned(ports[index].DeviceID), ownPort.toStdString());
        } catch (const RtMidiError& e) {
            TMidiErrorSink::Callback(e.getType(), e.getMessage(), sink);
        }
        const bool connected = sink->Count.load() == before && obj->isPortOpen();
        if (connected && findPort(listPorts(*obj, api, sink), target, occurrence) == index) {
            *opened = target;
            return obj;
        }
        try {
            obj->closePort();
        } catch (const RtMidiError&) {
        }
    }
    return nullptr;
}

}  // namespace vlx
