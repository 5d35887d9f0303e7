// JACK MIDI ports, written directly against libjack: a port connects to
// another by its name, an output queues its messages in a ring that the
// process callback empties as far as one period's MIDI buffer holds them
// (the rest waits for the next period), and an input joins System Exclusive
// messages that arrive in pieces.
#include "platform/midi/MidiBackend.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace vlx {
namespace {

// Room for several pieces of a System Exclusive message and thousands of
// channel messages between two periods.
constexpr size_t kRingSize = size_t(1) << 17;
// How long a sender waits for room in the ring before it gives up (a server
// that stopped running its clients).
constexpr auto kSendWait = std::chrono::seconds(2);
// An unfinished System Exclusive message longer than this is given up.
constexpr size_t kMaxSysex = size_t(64) << 20;

// libjack prints every failed attempt to reach a server; on a desktop without
// JACK every port list would print several lines. Its complaints are kept for
// LastError() instead.
std::mutex gJackMessageMutex;
QString gJackMessage;

void keepJackMessage(const char* text)
{
    std::lock_guard<std::mutex> lock(gJackMessageMutex);
    gJackMessage = QString::fromLocal8Bit(text);
}

QString lastJackMessage()
{
    std::lock_guard<std::mutex> lock(gJackMessageMutex);
    return gJackMessage;
}

jack_client_t* openClient(const QString& name)
{
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        jack_set_error_function(&keepJackMessage);
        jack_set_info_function(&keepJackMessage);
    });
    jack_status_t status{};
    return jack_client_open(name.toUtf8().constData(), JackNoStartServer, &status);
}

// Ports of the other direction: an output connects to ports that take MIDI
// in, an input to ports that give it out.
QList<TMidiPortInfo> portsSeenBy(jack_client_t* client, TMidiDirection dir)
{
    QList<TMidiPortInfo> ports;
    const unsigned long flags = dir == TMidiDirection::Output ? JackPortIsInput : JackPortIsOutput;
    const char** names = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
    if (names == nullptr)
        return ports;
    for (int i = 0; names[i] != nullptr; ++i)
        ports.append({i, QString::fromUtf8(names[i])});
    jack_free(names);
    return ports;
}

class TJackPort final : public TMidiPortBackend {
public:
    ~TJackPort() override
    {
        if (m_client == nullptr)
            return;
        if (m_ring != nullptr && m_active && m_alive.load()) {
            // Let the last messages leave before the port goes away (a stop
            // that silences every channel is often the last thing sent).
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
            while (jack_ringbuffer_read_space(m_ring) > 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(periodTime() * 2);
        }
        if (m_active)
            jack_deactivate(m_client);
        jack_client_close(m_client);
        if (m_ring != nullptr)
            jack_ringbuffer_free(m_ring);
    }

    bool open(const TMidiOpenRequest& request, QString* opened, QString* error)
    {
        m_output = request.Direction == TMidiDirection::Output;
        m_receiver = request.Receiver;
        m_context = request.Context;
        m_client = openClient(request.ClientName);
        if (m_client == nullptr)
            return fail(error, QStringLiteral("no JACK server is running"));
        m_port = jack_port_register(m_client, request.OwnPort.toUtf8().constData(), JACK_DEFAULT_MIDI_TYPE,
                                    m_output ? JackPortIsOutput : JackPortIsInput, 0);
        if (m_port == nullptr)
            return fail(error, QStringLiteral("JACK refused the port ") + request.OwnPort);
        if (m_output) {
            m_ring = jack_ringbuffer_create(kRingSize);
            if (m_ring == nullptr)
                return fail(error, QStringLiteral("out of memory"));
        } else {
            m_sysex.reserve(4096);
        }
        jack_set_process_callback(m_client, &TJackPort::process, this);
        jack_on_shutdown(m_client, &TJackPort::shutdown, this);
        if (jack_activate(m_client) != 0)
            return fail(error, QStringLiteral("JACK did not start the client"));
        m_active = true;

        const QString own = QString::fromUtf8(jack_port_name(m_port));
        if (request.Target.isEmpty()) {
            *opened = own;
            return true;
        }
        const QList<TMidiPortInfo> ports = portsSeenBy(m_client, request.Direction);
        const int index = findPort(ports, request.Target, request.Occurrence);
        if (index < 0)
            return fail(error, QStringLiteral("no JACK port ") + request.Target);
        const QByteArray target = request.Target.toUtf8();
        const QByteArray ownName = own.toUtf8();
        const int result = m_output ? jack_connect(m_client, ownName.constData(), target.constData())
                                    : jack_connect(m_client, target.constData(), ownName.constData());
        if (result != 0 && result != EEXIST)
            return fail(error, QStringLiteral("JACK could not connect to ") + request.Target);
        *opened = request.Target;
        return true;
    }

    bool Send(const unsigned char* bytes, size_t size) override
    {
        if (m_ring == nullptr || size == 0)
            return false;
        const uint32_t length = uint32_t(size);
        const size_t need = sizeof(length) + size;
        if (need >= kRingSize)
            return false;
        const auto deadline = std::chrono::steady_clock::now() + kSendWait;
        while (jack_ringbuffer_write_space(m_ring) < need) {
            if (!m_alive.load() || std::chrono::steady_clock::now() > deadline) {
                m_error = m_alive.load() ? QStringLiteral("JACK took no MIDI data for 2 s")
                                         : QStringLiteral("the JACK server has stopped");
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!m_alive.load()) {
            m_error = QStringLiteral("the JACK server has stopped");
            return false;
        }
        jack_ringbuffer_write(m_ring, reinterpret_cast<const char*>(&length), sizeof(length));
        jack_ringbuffer_write(m_ring, reinterpret_cast<const char*>(bytes), size);
        return true;
    }

    QString LastError() const override { return m_error.isEmpty() ? lastJackMessage() : m_error; }

private:
    bool fail(QString* error, const QString& text)
    {
        *error = text;
        return false;
    }

    std::chrono::microseconds periodTime() const
    {
        const jack_nframes_t rate = jack_get_sample_rate(m_client);
        const jack_nframes_t frames = jack_get_buffer_size(m_client);
        if (rate == 0)
            return std::chrono::microseconds(0);
        return std::chrono::microseconds(std::min<int64_t>(int64_t(frames) * 1000000 / rate, 100000));
    }

    static void shutdown(void* self) { static_cast<TJackPort*>(self)->m_alive.store(false); }

    static int process(jack_nframes_t frames, void* self)
    {
        auto* port = static_cast<TJackPort*>(self);
        void* buffer = jack_port_get_buffer(port->m_port, frames);
        if (port->m_output)
            port->fillOutput(buffer);
        else
            port->readInput(buffer);
        return 0;
    }

    // Real-time thread: moves whole messages from the ring into this
    // period's buffer while they fit.
    void fillOutput(void* buffer)
    {
        jack_midi_clear_buffer(buffer);
        bool wroteAny = false;
        for (;;) {
            uint32_t length = 0;
            const size_t available = jack_ringbuffer_read_space(m_ring);
            if (available < sizeof(length))
                break;
            jack_ringbuffer_peek(m_ring, reinterpret_cast<char*>(&length), sizeof(length));
            if (available < sizeof(length) + length)
                break;  // the sender is still writing it
            if (length > jack_midi_max_event_size(buffer) && wroteAny)
                break;  // next period
            jack_ringbuffer_read_advance(m_ring, sizeof(length));
            jack_midi_data_t* data = jack_midi_event_reserve(buffer, 0, length);
            if (data == nullptr) {
                // Larger than an empty buffer: it can never be sent.
                jack_ringbuffer_read_advance(m_ring, length);
                continue;
            }
            jack_ringbuffer_read(m_ring, reinterpret_cast<char*>(data), length);
            wroteAny = true;
        }
    }

    // Real-time thread: hands each complete message to the receiver.
    void readInput(void* buffer)
    {
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        for (jack_nframes_t i = 0; i < count; ++i) {
            jack_midi_event_t ev;
            if (jack_midi_event_get(&ev, buffer, i) != 0 || ev.size == 0)
                continue;
            take(ev.buffer, ev.size);
        }
    }

    void take(const unsigned char* bytes, size_t size)
    {
        const unsigned char status = bytes[0];
        if (status >= 0xF8) {  // real-time messages may stand inside a System Exclusive message
            deliver(bytes, 1);
            return;
        }
        if (m_inSysex) {
            if (status < 0x80 || status == 0xF7) {
                m_sysex.insert(m_sysex.end(), bytes, bytes + size);
                if (bytes[size - 1] == 0xF7) {
                    m_inSysex = false;
                    deliver(m_sysex.data(), m_sysex.size());
                    m_sysex.clear();
                } else if (m_sysex.size() > kMaxSysex) {
                    m_inSysex = false;
                    m_sysex.clear();
                }
                return;
            }
            // A new status byte ends the unfinished message; it is incomplete
            // and not passed on.
            m_inSysex = false;
            m_sysex.clear();
        }
        if (status == 0xF0 && (size == 1 || bytes[size - 1] != 0xF7)) {
            m_inSysex = true;
            m_sysex.assign(bytes, bytes + size);
            return;
        }
        if (status < 0x80 || status == 0xF7)
            return;  // data without a status byte
        deliver(bytes, size);
    }

    void deliver(const unsigned char* bytes, size_t size)
    {
        if (m_receiver != nullptr)
            m_receiver(bytes, size, m_context);
    }

    jack_client_t* m_client = nullptr;
    jack_port_t* m_port = nullptr;
    jack_ringbuffer_t* m_ring = nullptr;
    bool m_output = true;
    bool m_active = false;
    std::atomic<bool> m_alive{true};
    TMidiReceiver m_receiver = nullptr;
    void* m_context = nullptr;
    std::vector<unsigned char> m_sysex;
    bool m_inSysex = false;
    QString m_error;
};

}  // namespace

QList<TMidiPortInfo> jackPorts(TMidiDirection dir, bool* reached)
{
    // A client of its own for each list. A client kept open to the end of the
    // run would leave libjack's shared metadata store open at exit, and every
    // run would then leak a lock in the user's JACK database.
    jack_client_t* client = openClient(QStringLiteral("Velmora XI ports"));
    *reached = client != nullptr;
    if (client == nullptr)
        return {};
    QList<TMidiPortInfo> ports = portsSeenBy(client, dir);
    jack_client_close(client);
    return ports;
}

std::unique_ptr<TMidiPortBackend> openJack(const TMidiOpenRequest& request, QString* opened, QString* error)
{
    auto port = std::make_unique<TJackPort>();
    if (!port->open(request, opened, error))
        return nullptr;
    return port;
}

}  // namespace vlx
