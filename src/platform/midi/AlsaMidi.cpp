// ALSA sequencer ports through RtMidi.
#include "platform/midi/MidiBackend.h"

#include <RtMidi.h>

#include <atomic>
#include <mutex>
#include <string>

namespace vlx {
namespace {

// What an RtMidi object calls back into: its reports (kept instead of being
// printed or thrown; a call that added a report has failed) and, for an
// input, the receiver of its messages. Lives as long as the object.
struct TErrorSink {
    std::atomic<int> Count{0};
    mutable std::mutex Mutex;
    QString Last;
    TMidiReceiver Receiver = nullptr;
    void* Context = nullptr;

    static void callback(RtMidiError::Type type, const std::string& text, void* self)
    {
        if (type == RtMidiError::DEBUG_WARNING || self == nullptr)
            return;
        auto* sink = static_cast<TErrorSink*>(self);
        {
            std::lock_guard<std::mutex> lock(sink->Mutex);
            sink->Last = QString::fromStdString(text);
        }
        sink->Count.fetch_add(1);
    }

    QString last() const
    {
        std::lock_guard<std::mutex> lock(Mutex);
        return Last;
    }
};

template <class T>
std::unique_ptr<T> makeRtMidi(const QString& clientName, TErrorSink* sink)
{
    try {
        auto obj = std::make_unique<T>(RtMidi::LINUX_ALSA, clientName.toStdString());
        if (obj->getCurrentApi() != RtMidi::LINUX_ALSA)
            return nullptr;
        obj->setErrorCallback(&TErrorSink::callback, sink);
        return obj;
    } catch (const RtMidiError&) {
        return nullptr;  // no sequencer device
    }
}

// RtMidi reads the list one entry at a time; a list that changed meanwhile
// (a device plugged in) is read again.
QList<TMidiPortInfo> listPorts(RtMidi& obj, TErrorSink* sink, bool* reached)
{
    *reached = false;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int before = sink->Count.load();
        const unsigned count = obj.getPortCount();
        if (sink->Count.load() != before)
            return {};
        QList<TMidiPortInfo> ports;
        for (unsigned i = 0; i < count; ++i)
            ports.append({int(i), MidiPortDisplayName(TMidiApi::Alsa, QString::fromStdString(obj.getPortName(i)))});
        if (sink->Count.load() == before && obj.getPortCount() == count) {
            *reached = true;
            return ports;
        }
    }
    return {};
}

template <class T>
class TRtPort final : public TMidiPortBackend {
public:
    TRtPort(std::unique_ptr<TErrorSink> sink, std::unique_ptr<T> obj) : m_sink(std::move(sink)), m_obj(std::move(obj)) {}

    ~TRtPort() override
    {
        try {
            m_obj->closePort();
        } catch (const RtMidiError&) {
        }
        // Destroying the object ends its input thread: nothing is delivered
        // after this.
        m_obj.reset();
    }

    // The ALSA sequencer delivers at once: the due time has passed already.
    bool Send(const unsigned char* bytes, size_t size, std::chrono::steady_clock::time_point) override
    {
        if constexpr (std::is_same_v<T, RtMidiOut>) {
            const int before = m_sink->Count.load();
            try {
                m_obj->sendMessage(bytes, size);
            } catch (const RtMidiError& e) {
                TErrorSink::callback(e.getType(), e.getMessage(), m_sink.get());
            }
            return m_sink->Count.load() == before;
        } else {
            return false;
        }
    }

    QString LastError() const override { return m_sink->last(); }

private:
    std::unique_ptr<TErrorSink> m_sink;
    std::unique_ptr<T> m_obj;
};

void forwardInput(double /*deltaSeconds*/, std::vector<unsigned char>* message, void* state)
{
    auto* s = static_cast<TErrorSink*>(state);
    if (message != nullptr && !message->empty() && s->Receiver != nullptr)
        s->Receiver(message->data(), message->size(), std::chrono::steady_clock::now(), s->Context);
}

template <class T>
std::unique_ptr<TMidiPortBackend> openWith(const TMidiOpenRequest& request, QString* opened, QString* error)
{
    auto sink = std::make_unique<TErrorSink>();
    std::unique_ptr<T> obj = makeRtMidi<T>(request.ClientName, sink.get());
    if (!obj) {
        *error = QStringLiteral("the ALSA sequencer cannot be opened");
        return nullptr;
    }
    if constexpr (std::is_same_v<T, RtMidiIn>) {
        sink->Receiver = request.Receiver;
        sink->Context = request.Context;
        obj->setCallback(&forwardInput, sink.get());
        obj->ignoreTypes(false, false, false);  // the input port decides what it keeps
    }
    const std::string ownPort = request.OwnPort.toStdString();
    if (request.Target.isEmpty()) {
        const int before = sink->Count.load();
        obj->openVirtualPort(ownPort);
        if (sink->Count.load() != before) {
            *error = sink->last();
            return nullptr;
        }
        *opened = request.ClientName + QLatin1Char(':') + request.OwnPort;
        return std::make_unique<TRtPort<T>>(std::move(sink), std::move(obj));
    }
    // RtMidi connects by position in its list, so the port is looked up,
    // connected, and the list read again; when a device came or went
    // meanwhile the connection is made again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        bool reached = false;
        const int index = findPort(listPorts(*obj, sink.get(), &reached), request.Target, request.Occurrence);
        if (index < 0) {
            *error = QStringLiteral("no ALSA port ") + request.Target;
            return nullptr;
        }
        const int before = sink->Count.load();
        obj->openPort(unsigned(index), ownPort);
        const bool connected = sink->Count.load() == before && obj->isPortOpen();
        if (connected && findPort(listPorts(*obj, sink.get(), &reached), request.Target, request.Occurrence) == index) {
            *opened = request.Target;
            return std::make_unique<TRtPort<T>>(std::move(sink), std::move(obj));
        }
        obj->closePort();
    }
    *error = sink->last();
    return nullptr;
}

}  // namespace

QList<TMidiPortInfo> alsaPorts(TMidiDirection dir, bool* reached)
{
    TErrorSink sink;
    const QString client = QStringLiteral("Velmora XI ports");
    *reached = false;
    if (dir == TMidiDirection::Output) {
        auto obj = makeRtMidi<RtMidiOut>(client, &sink);
        return obj ? listPorts(*obj, &sink, reached) : QList<TMidiPortInfo>();
    }
    auto obj = makeRtMidi<RtMidiIn>(client, &sink);
    return obj ? listPorts(*obj, &sink, reached) : QList<TMidiPortInfo>();
}

std::unique_ptr<TMidiPortBackend> openAlsa(const TMidiOpenRequest& request, QString* opened, QString* error)
{
    if (request.Direction == TMidiDirection::Output)
        return openWith<RtMidiOut>(request, opened, error);
    return openWith<RtMidiIn>(request, opened, error);
}

}  // namespace vlx
