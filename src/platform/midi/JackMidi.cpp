// JACK MIDI ports, written directly against libjack: a port connects to
// another by its name. An output queues each message with the moment it was
// due in a ring; the process callback writes it into the period at the frame
// that keeps a constant latency of one period and a small margin (a message
// due a quarter into one period leaves a quarter into the next, plus the
// margin), so timing does not depend on when the sending thread got to run. An input's process callback only copies
// the arriving events, with their time, into a ring of fixed size; the
// thread that drains the port joins System Exclusive messages that arrive in
// pieces. Neither callback takes a lock or allocates.
#include "platform/midi/MidiBackend.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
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

// libjack keeps process-wide state that opening and closing clients change;
// the program opens and closes its clients one at a time (a client of a
// server that went away is closed on a thread of its own).
std::mutex gClientMutex;

void closeClient(jack_client_t* client)
{
    std::lock_guard<std::mutex> lock(gClientMutex);
    jack_client_close(client);
}

// How long connecting to a server may take. A server that accepts the
// connection and never answers (stopped, or stuck) would keep libjack
// waiting without end; past this the server counts as not there.
constexpr auto kConnectLimit = std::chrono::seconds(5);
// A connect that passed the limit is still waiting inside libjack: until it
// returns, the server is not asked again.
std::atomic<bool> gConnectStuck{false};

jack_client_t* openClient(const QString& name)
{
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        jack_set_error_function(&keepJackMessage);
        jack_set_info_function(&keepJackMessage);
    });
    if (gConnectStuck.load())
        return nullptr;
    // The connect runs on a thread of its own, which the caller waits for
    // only up to the limit; a connect given up closes its client when it
    // returns at last.
    struct Attempt {
        std::mutex Mutex;
        std::condition_variable Done;
        bool Finished = false;
        bool GivenUp = false;
        jack_client_t* Client = nullptr;
    };
    auto attempt = std::make_shared<Attempt>();
    std::thread([attempt, utf8 = JackClientName(name).toUtf8()] {
        jack_status_t status{};
        std::unique_lock<std::mutex> clients(gClientMutex);
        jack_client_t* client = jack_client_open(utf8.constData(), JackNoStartServer, &status);
        std::unique_lock<std::mutex> lock(attempt->Mutex);
        attempt->Finished = true;
        if (attempt->GivenUp) {
            if (client != nullptr)
                jack_client_close(client);
            gConnectStuck = false;
            return;
        }
        attempt->Client = client;
        attempt->Done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(attempt->Mutex);
    if (!attempt->Done.wait_for(lock, kConnectLimit, [&] { return attempt->Finished; })) {
        attempt->GivenUp = true;
        gConnectStuck = true;
        keepJackMessage("the JACK server did not answer in time");
        return nullptr;
    }
    return attempt->Client;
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

// What precedes each message in a ring.
struct TRingHeader {
    uint32_t Length = 0;
    uint32_t Flags = 0;
    jack_time_t Time = 0;  // output: when it was due; input: when it arrived
};
// Input: messages were thrown away (full ring) just before this one.
constexpr uint32_t kAfterLoss = 1;

// True when a whole message waits in `ring`; its header in `header`. The
// writer puts the header in first, then the bytes.
bool peekWhole(jack_ringbuffer_t* ring, TRingHeader* header)
{
    const size_t available = jack_ringbuffer_read_space(ring);
    if (available < sizeof(*header))
        return false;
    jack_ringbuffer_peek(ring, reinterpret_cast<char*>(header), sizeof(*header));
    return available >= sizeof(*header) + header->Length;
}

void writeMessage(jack_ringbuffer_t* ring, const TRingHeader& header, const void* bytes)
{
    jack_ringbuffer_write(ring, reinterpret_cast<const char*>(&header), sizeof(header));
    jack_ringbuffer_write(ring, static_cast<const char*>(bytes), header.Length);
}

// Input ring: a long System Exclusive message (several 100 kB dumps) or tens
// of thousands of channel messages between two drains.
constexpr size_t kInputRingSize = size_t(1) << 21;

class TJackPort final : public TMidiPortBackend {
public:
    ~TJackPort() override
    {
        // A shutdown being told finishes first.
        { std::lock_guard<std::mutex> wait(m_closeMutex); }
        if (m_client != nullptr) {
            if (m_ring != nullptr && m_active && m_alive.load()) {
                // Let the last messages leave before the port goes away (a stop
                // that silences every channel is often the last thing sent).
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
                while (m_alive.load() && jack_ringbuffer_read_space(m_ring) > 0 &&
                       std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (m_output && m_alive.load())
                    std::this_thread::sleep_for(periodTime() * 2);
            }
            // libjack cannot close a client of a server that went away (it
            // crashes once another client was opened or closed meanwhile);
            // such a client is left as it is.
            if (m_alive.load()) {
                if (m_active)
                    jack_deactivate(m_client);
                closeClient(m_client);
            }
        }
        if (m_ring != nullptr)
            jack_ringbuffer_free(m_ring);
    }

    bool open(const TMidiOpenRequest& request, QString* opened, QString* error)
    {
        m_output = request.Direction == TMidiDirection::Output;
        m_receiver = request.Receiver;
        m_context = request.Context;
        jack_client_t* client = openClient(request.ClientName);
        if (client == nullptr)
            return fail(error, QStringLiteral("no JACK server is running"));
        {
            // libjack's notification thread, which may tell of a shutdown,
            // runs already: what it reads is handed over under the mutex.
            std::lock_guard<std::mutex> lock(m_closeMutex);
            m_client = client;
            m_lost = request.Lost;
            m_lostContext = request.LostContext;
            m_shownName = request.Target.isEmpty()
                              ? QString::fromUtf8(jack_get_client_name(client)) + QLatin1Char(':') + request.OwnPort
                              : request.Target;
        }
        m_port = jack_port_register(m_client, request.OwnPort.toUtf8().constData(), JACK_DEFAULT_MIDI_TYPE,
                                    m_output ? JackPortIsOutput : JackPortIsInput, 0);
        if (m_port == nullptr)
            return fail(error, QStringLiteral("JACK refused the port ") + request.OwnPort);
        m_ring = jack_ringbuffer_create(m_output ? kRingSize : kInputRingSize);
        if (m_ring == nullptr)
            return fail(error, QStringLiteral("out of memory"));
        if (!m_output)
            m_sysex.reserve(4096);
        jack_set_process_callback(m_client, &TJackPort::process, this);
        jack_on_info_shutdown(m_client, &TJackPort::shutdown, this);
        m_marginFrames = jack_nframes_t(int64_t(jack_get_sample_rate(m_client)) * kJackSendMargin.count() / 1000000);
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
        if (result == 0)
            waitUntilConnectionCarries();
        *opened = request.Target;
        return true;
    }

    // The server puts a new connection into the graph at the start of a
    // period. A period that had begun before jack_connect returned still runs
    // without it, and on a loaded machine our process callback may write the
    // first message into exactly that period, where it is lost. Two of our own
    // periods later the connection carries. A server that stalls is not waited
    // for longer than a second: the port is open either way.
    void waitUntilConnectionCarries()
    {
        const uint64_t start = m_cycles.load();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (m_alive.load() && m_cycles.load() < start + 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    bool Send(const unsigned char* bytes, size_t size, std::chrono::steady_clock::time_point due) override
    {
        if (m_ring == nullptr || size == 0 || !m_output)
            return false;
        if (!m_alive.load()) {
            m_error = lostText();
            return false;
        }
        TRingHeader header;
        header.Length = uint32_t(size);
        const size_t need = sizeof(header) + size;
        if (need >= kRingSize)
            return false;
        // The due time on JACK's clock: never after now, never before the
        // message sent last, so messages keep their order within a period.
        const jack_time_t now = jack_get_time();
        const int64_t before = std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now() - due).count();
        jack_time_t time = before <= 0 ? now : now - std::min<jack_time_t>(jack_time_t(before), now);
        time = std::max(time, m_lastDue);
        m_lastDue = time;
        header.Time = time;

        const auto deadline = std::chrono::steady_clock::now() + kSendWait;
        while (jack_ringbuffer_write_space(m_ring) < need) {
            if (!m_alive.load()) {
                m_error = lostText();
                return false;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                m_error = QStringLiteral("JACK took no MIDI data for 2 s");
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        writeMessage(m_ring, header, bytes);
        return true;
    }

    QString LastError() const override
    {
        if (!m_alive.load())
            return lostText();
        return m_error.isEmpty() ? lastJackMessage() : m_error;
    }

    bool Alive() const override { return m_alive.load(); }

    int Collect() override
    {
        if (m_output || m_ring == nullptr)
            return 0;
        // JACK's clock and the steady clock run at the same rate; their
        // difference is taken once for the whole batch.
        const auto steadyNow = std::chrono::steady_clock::now();
        const jack_time_t jackNow = jack_get_time();
        TRingHeader header;
        while (peekWhole(m_ring, &header)) {
            jack_ringbuffer_read_advance(m_ring, sizeof(header));
            m_chunk.resize(header.Length);
            jack_ringbuffer_read(m_ring, reinterpret_cast<char*>(m_chunk.data()), header.Length);
            if (header.Flags & kAfterLoss) {
                // A piece of an unfinished System Exclusive message may be
                // among the lost ones: it is not joined across the gap.
                m_inSysex = false;
                m_sysex.clear();
            }
            // Times never run backwards between messages (the clock's mapping
            // of frames to times is refined from one period to the next).
            const auto arrival = std::max(
                m_lastArrival, steadyNow - std::chrono::microseconds(int64_t(jackNow) - int64_t(header.Time)));
            m_lastArrival = arrival;
            if (header.Length > 0)
                take(m_chunk.data(), m_chunk.size(), arrival);
        }
        return m_dropped.load();
    }

private:
    bool fail(QString* error, const QString& text)
    {
        *error = text;
        return false;
    }

    QString lostText() const
    {
        const QString reason = QString::fromUtf8(m_lostReason).trimmed();
        return reason.isEmpty() ? QStringLiteral("the JACK server has stopped")
                                : QStringLiteral("the JACK server has stopped (%1)").arg(reason);
    }

    std::chrono::microseconds periodTime() const
    {
        const jack_nframes_t rate = jack_get_sample_rate(m_client);
        const jack_nframes_t frames = jack_get_buffer_size(m_client);
        if (rate == 0)
            return std::chrono::microseconds(0);
        return std::chrono::microseconds(std::min<int64_t>(int64_t(frames) * 1000000 / rate, 100000));
    }

    // libjack's thread, when the server stops or throws the client out. The
    // client's threads are ending; the port only remembers it and tells.
    static void shutdown(jack_status_t, const char* reason, void* self)
    {
        auto* port = static_cast<TJackPort*>(self);
        std::lock_guard<std::mutex> lock(port->m_closeMutex);
        if (port->m_shutdownSeen.exchange(true))
            return;
        if (reason != nullptr)
            std::strncpy(port->m_lostReason, reason, sizeof(port->m_lostReason) - 1);
        port->m_alive.store(false);
        if (port->m_lost != nullptr)
            port->m_lost(port->m_shownName, port->lostText(), port->m_lostContext);
    }

    static int process(jack_nframes_t frames, void* self)
    {
        auto* port = static_cast<TJackPort*>(self);
        void* buffer = jack_port_get_buffer(port->m_port, frames);
        if (port->m_output)
            port->fillOutput(buffer, frames);
        else
            port->readInput(buffer, frames);
        port->m_cycles.fetch_add(1);
        return 0;
    }

    // Real-time thread: moves whole messages that fell due by the end of the
    // period before (less the margin) into this period's buffer, one period
    // and the margin after their due time, while they fit.
    void fillOutput(void* buffer, jack_nframes_t frames)
    {
        jack_midi_clear_buffer(buffer);
        const jack_nframes_t cycleStart = jack_last_frame_time(m_client);
        jack_nframes_t last = 0;
        bool wroteAny = false;
        TRingHeader header;
        while (peekWhole(m_ring, &header)) {
            const int64_t at =
                int64_t(int32_t(jack_time_to_frames(m_client, header.Time) - cycleStart)) + frames + m_marginFrames;
            if (at >= int64_t(frames))
                break;  // due in this period: it leaves in the next
            // Late ones (the period came late, or the sender) leave first thing.
            const jack_nframes_t offset = std::max(last, jack_nframes_t(std::max<int64_t>(at, 0)));
            if (header.Length > jack_midi_max_event_size(buffer) && wroteAny)
                break;  // next period
            jack_ringbuffer_read_advance(m_ring, sizeof(header));
            jack_midi_data_t* data = jack_midi_event_reserve(buffer, offset, header.Length);
            if (data == nullptr) {
                // Larger than an empty buffer: it can never be sent.
                jack_ringbuffer_read_advance(m_ring, header.Length);
                continue;
            }
            jack_ringbuffer_read(m_ring, reinterpret_cast<char*>(data), header.Length);
            last = offset;
            wroteAny = true;
        }
    }

    // Real-time thread: copies each event with its time into the ring. An
    // event at frame f of this period came in during the period before, at
    // f; with a constant latency of one period that is when it was sent.
    void readInput(void* buffer, jack_nframes_t frames)
    {
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        const jack_nframes_t cycleStart = jack_last_frame_time(m_client);
        for (jack_nframes_t i = 0; i < count; ++i) {
            jack_midi_event_t ev;
            if (jack_midi_event_get(&ev, buffer, i) != 0 || ev.size == 0)
                continue;
            TRingHeader header;
            header.Length = uint32_t(ev.size);
            header.Flags = m_lossPending ? kAfterLoss : 0;
            header.Time = jack_frames_to_time(m_client, cycleStart + ev.time - frames);
            if (jack_ringbuffer_write_space(m_ring) < sizeof(header) + ev.size) {
                m_dropped.fetch_add(1, std::memory_order_relaxed);
                m_lossPending = true;
                continue;
            }
            writeMessage(m_ring, header, ev.buffer);
            m_lossPending = false;
        }
    }

    // The draining thread: hands each complete message to the receiver.
    void take(const unsigned char* bytes, size_t size, std::chrono::steady_clock::time_point arrival)
    {
        const unsigned char status = bytes[0];
        if (status >= 0xF8) {  // real-time messages may stand inside a System Exclusive message
            deliver(bytes, 1, arrival);
            return;
        }
        if (m_inSysex) {
            if (status < 0x80 || status == 0xF7) {
                m_sysex.insert(m_sysex.end(), bytes, bytes + size);
                if (bytes[size - 1] == 0xF7) {
                    m_inSysex = false;
                    deliver(m_sysex.data(), m_sysex.size(), m_sysexArrival);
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
            m_sysexArrival = arrival;
            m_sysex.assign(bytes, bytes + size);
            return;
        }
        if (status < 0x80 || status == 0xF7)
            return;  // data without a status byte
        deliver(bytes, size, arrival);
    }

    void deliver(const unsigned char* bytes, size_t size, std::chrono::steady_clock::time_point arrival)
    {
        if (m_receiver != nullptr)
            m_receiver(bytes, size, arrival, m_context);
    }

    jack_client_t* m_client = nullptr;
    jack_nframes_t m_marginFrames = 0;
    jack_port_t* m_port = nullptr;
    jack_ringbuffer_t* m_ring = nullptr;
    bool m_output = true;
    bool m_active = false;
    std::atomic<bool> m_alive{true};
    std::atomic<bool> m_shutdownSeen{false};
    std::atomic<uint64_t> m_cycles{0};  // periods our process callback ran
    std::mutex m_closeMutex;  // hands the shutdown callback what it reads
    char m_lostReason[256] = {};
    QString m_shownName;
    void (*m_lost)(const QString&, const QString&, void*) = nullptr;
    void* m_lostContext = nullptr;
    // Output, the sending thread (senders take turns under the port's mutex).
    jack_time_t m_lastDue = 0;
    QString m_error;
    // Input, the real-time thread.
    bool m_lossPending = false;
    std::atomic<int> m_dropped{0};
    // Input, the draining thread.
    TMidiReceiver m_receiver = nullptr;
    void* m_context = nullptr;
    std::vector<unsigned char> m_chunk;
    std::vector<unsigned char> m_sysex;
    std::chrono::steady_clock::time_point m_sysexArrival;
    std::chrono::steady_clock::time_point m_lastArrival;
    bool m_inSysex = false;
};

}  // namespace

bool JackServerAnswers()
{
    jack_client_t* client = openClient(QStringLiteral("Velmora XI probe"));
    if (client == nullptr)
        return false;
    closeClient(client);
    return true;
}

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
    closeClient(client);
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
