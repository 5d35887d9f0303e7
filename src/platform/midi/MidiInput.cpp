#include "platform/midi/MidiInput.h"

#include "platform/midi/MidiPortsInternal.h"

namespace vlx {
namespace {

const QString kOwnPort = QStringLiteral("MIDI in");

}  // namespace

TMidiInput::TMidiInput(TMidiApi api, const QString& clientName)
    : m_requested(api), m_clientName(clientName), m_errors(std::make_unique<TMidiErrorSink>()), m_api(api)
{
}

TMidiInput::~TMidiInput()
{
    Close();
}

QList<TMidiPortInfo> TMidiInput::Ports(TMidiApi api)
{
    return MidiPorts(api, TMidiDirection::Input);
}

QStringList TMidiInput::PortNames(TMidiApi api)
{
    QStringList names;
    for (const TMidiPortInfo& p : Ports(api))
        names.append(p.Name);
    return names;
}

bool TMidiInput::Open(const QString& name)
{
    if (name.isEmpty())
        return false;
    std::lock_guard<std::mutex> lock(m_portMutex);
    closeLocked();
    if (m_requested != TMidiApi::Auto)
        return openWith(m_requested, name, -1, kOwnPort);
    return openWith(TMidiApi::Jack, name, -1, kOwnPort) || openWith(TMidiApi::Alsa, name, -1, kOwnPort);
}

bool TMidiInput::OpenDevice(int deviceId)
{
    if (deviceId < 0)
        return false;
    const TMidiApi api = ResolveMidiApi(m_requested, TMidiDirection::Input);
    std::lock_guard<std::mutex> lock(m_portMutex);
    closeLocked();
    return openWith(api, QString(), deviceId, kOwnPort);
}

bool TMidiInput::OpenVirtual(const QString& portName)
{
    if (portName.isEmpty())
        return false;
    const TMidiApi api = ResolveMidiApi(m_requested, TMidiDirection::Input);
    std::lock_guard<std::mutex> lock(m_portMutex);
    closeLocked();
    return openWith(api, QString(), -1, portName);
}

bool TMidiInput::openWith(TMidiApi api, const QString& name, int deviceId, const QString& ownPort)
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.clear();
        m_dropped = 0;
        m_openedAt = std::chrono::steady_clock::now();
    }
    const std::function<void(RtMidiIn&)> prepare = [this](RtMidiIn& in) {
        in.setCallback(&TMidiInput::OnMessage, this);
        // System Exclusive is wanted; clock ticks, time code and active
        // sensing would flood the buffer and a recording.
        in.ignoreTypes(false, true, true);
    };
    QString opened;
    std::unique_ptr<RtMidiIn> in =
        openRtPort<RtMidiIn>(api, m_clientName, m_errors.get(), name, deviceId, ownPort, prepare, &opened);
    if (!in)
        return false;
    m_in = std::move(in);
    m_api = api;
    m_name = opened;
    return true;
}

void TMidiInput::Close()
{
    std::lock_guard<std::mutex> lock(m_portMutex);
    closeLocked();
}

void TMidiInput::closeLocked()
{
    if (m_in) {
        try {
            m_in->closePort();
        } catch (const RtMidiError&) {
        }
        // Ends the library's input thread or JACK client: no message arrives
        // after this.
        m_in.reset();
    }
    m_api = m_requested;
    m_name.clear();
}

bool TMidiInput::IsOpen() const
{
    std::lock_guard<std::mutex> lock(m_portMutex);
    return m_in != nullptr;
}

QString TMidiInput::Name() const
{
    std::lock_guard<std::mutex> lock(m_portMutex);
    return m_name;
}

TMidiApi TMidiInput::Api() const
{
    std::lock_guard<std::mutex> lock(m_portMutex);
    return m_api;
}

QString TMidiInput::LastError() const
{
    return m_errors->last();
}

void TMidiInput::OnMessage(double /*deltaSeconds*/, std::vector<unsigned char>* message, void* self)
{
    if (message == nullptr || message->empty() || self == nullptr)
        return;
    const uint8_t status = (*message)[0];
    if (status < 0x80)
        return;  // no status byte: nothing a receiver could read it as
    TMyMidiEvent ev;
    ev.Arrival = std::chrono::steady_clock::now();
    ev.MidiMessage = status;
    if (status == 0xF0 || status == 0xF7) {
        ev.Sysex = QByteArray(reinterpret_cast<const char*>(message->data()), qsizetype(message->size()));
    } else {
        if (message->size() > 1)
            ev.Data1 = (*message)[1];
        if (message->size() > 2)
            ev.Data2 = (*message)[2];
    }
    auto* input = static_cast<TMidiInput*>(self);
    std::lock_guard<std::mutex> lock(input->m_queueMutex);
    if (input->m_queue.size() >= kMaxPending) {
        ++input->m_dropped;
        return;
    }
    ev.Time = uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(ev.Arrival - input->m_openedAt).count());
    input->m_queue.append(std::move(ev));
}

QList<TMyMidiEvent> TMidiInput::Drain()
{
    QList<TMyMidiEvent> out;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    out.swap(m_queue);
    return out;
}

int TMidiInput::Pending() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return int(m_queue.size());
}

int TMidiInput::Dropped() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_dropped;
}

}  // namespace vlx
