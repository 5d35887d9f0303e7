#include "platform/midi/MidiInput.h"

namespace vlx {

TMidiInput::TMidiInput(TMidiApi api, const QString& clientName)
    : TMidiPort(TMidiDirection::Input, api, clientName, QStringLiteral("MIDI in"))
{
    setReceiver(&TMidiInput::OnMessage, this);
}

TMidiInput::~TMidiInput()
{
    // Ends the system layer's delivery before the buffer goes away.
    Close();
}

QList<TMidiPortInfo> TMidiInput::Ports(TMidiApi api)
{
    return MidiPorts(api, TMidiDirection::Input);
}

QStringList TMidiInput::PortNames(TMidiApi api)
{
    return MidiPortNames(api, TMidiDirection::Input);
}

void TMidiInput::beforeOpen()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.clear();
    m_dropped = 0;
    m_openedAt = std::chrono::steady_clock::now();
}

void TMidiInput::OnMessage(const unsigned char* bytes, size_t size, void* self)
{
    if (bytes == nullptr || size == 0 || self == nullptr)
        return;
    const uint8_t status = bytes[0];
    // No status byte: nothing a receiver could read it as. Clock ticks, time
    // code and active sensing would flood the buffer and a recording.
    if (status < 0x80 || status == 0xF1 || status == 0xF8 || status == 0xFE)
        return;
    TMyMidiEvent ev;
    ev.Arrival = std::chrono::steady_clock::now();
    ev.MidiMessage = status;
    if (status == 0xF0 || status == 0xF7) {
        ev.Sysex = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
    } else {
        ev.Data1 = size > 1 ? bytes[1] : 0;
        ev.Data2 = size > 2 ? bytes[2] : 0;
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
