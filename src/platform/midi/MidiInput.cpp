/*
 * Turns messages delivered by the system layer into timed records that another thread fetches in
 * batches. OnMessage filters each message and appends it to a bounded queue; Drain, Pending and
 * Dropped call collect() first, so a layer with a ring of its own delivers through OnMessage
 * before the queue is read. m_mutex guards the port, m_queueMutex the queue and its counters;
 * where collect() needs both, it takes m_mutex first.
 */
#include "platform/midi/MidiInput.h"

#include "platform/midi/MidiBackend.h"

#include <QtGlobal>

#include <algorithm>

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
    m_queueBytes = 0;
    m_dropped = 0;
    m_layerDropped = 0;
    m_openedAt = std::chrono::steady_clock::now();
}

void TMidiInput::beforeClose()
{
    // Closing keeps what arrived, also what still waits in the layer's ring.
    const int dropped = m_port->Collect();
    std::lock_guard<std::mutex> lock(m_queueMutex);
    // Stored so that Dropped() can still count these losses once m_port is null and collect()
    // returns early.
    m_layerDropped = dropped;
}

void TMidiInput::collect() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_port)
        return;
    // Must run before m_queueMutex is taken: a layer with its own ring calls OnMessage from here,
    // which locks that mutex and would deadlock.
    const int dropped = m_port->Collect();
    std::lock_guard<std::mutex> queueLock(m_queueMutex);
    // The layer's count is a running total, so only the increase is reported: 5 before and 8 now
    // logs 3.
    if (dropped > m_layerDropped)
        qWarning("MIDI input %s: %d messages lost, the input was not drained in time", qPrintable(m_name),
                 dropped - m_layerDropped);
    m_layerDropped = dropped;
}

void TMidiInput::OnMessage(const unsigned char* bytes, size_t size, std::chrono::steady_clock::time_point arrival,
                           void* self)
{
    if (bytes == nullptr || size == 0 || self == nullptr)
        return;
    const uint8_t status = bytes[0];
    // No status byte: nothing a receiver could read it as. Clock ticks, time
    // code and active sensing would flood the buffer and a recording.
    if (status < 0x80 || status == 0xF1 || status == 0xF8 || status == 0xFE)
        return;
    TMyMidiEvent ev;
    ev.Arrival = arrival;
    ev.MidiMessage = status;
    if (status == 0xF0 || status == 0xF7) {
        ev.Sysex = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
    } else {
        // A two-byte message such as C0 05 gives Data1 = 5 and Data2 = 0.
        ev.Data1 = size > 1 ? bytes[1] : 0;
        ev.Data2 = size > 2 ? bytes[2] : 0;
    }
    auto* input = static_cast<TMidiInput*>(self);
    std::lock_guard<std::mutex> lock(input->m_queueMutex);
    const size_t cost = sizeof(TMyMidiEvent) + size_t(ev.Sysex.size());
    // A full buffer refuses the new message and keeps the older ones.
    if (input->m_queue.size() >= kMaxPending || input->m_queueBytes + cost > input->MaxPendingBytes) {
        ++input->m_dropped;
        return;
    }
    input->m_queueBytes += cost;
    // An arrival before m_openedAt gives 0; unclamped, -3 ms would wrap to 4294967293.
    ev.Time = uint32_t(std::max<int64_t>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(ev.Arrival - input->m_openedAt).count()));
    input->m_queue.append(std::move(ev));
}

QList<TMyMidiEvent> TMidiInput::Drain()
{
    collect();
    QList<TMyMidiEvent> out;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    out.swap(m_queue);
    m_queueBytes = 0;
    return out;
}

int TMidiInput::Pending() const
{
    collect();
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return int(m_queue.size());
}

int TMidiInput::Dropped() const
{
    collect();
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_dropped + m_layerDropped;
}

}  // namespace vlx
