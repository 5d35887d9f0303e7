#include "platform/midi/MidiOutput.h"

#include "platform/midi/MidiPortsInternal.h"

#include <chrono>
#include <thread>

namespace vlx {
namespace {

// A System Exclusive message goes out in pieces of this size. A JACK output
// of the MIDI library silently drops any message that does not fit its 16 kB
// ring, and a piece that fits both the ring and one JACK period's MIDI buffer
// arrives whole; receivers join the pieces again. On ALSA every piece but the
// last has exactly this size, so the library's encoder (whose buffer grows to
// the largest message sent) ends each event exactly at a piece boundary.
constexpr size_t kSysexPiece = 4096;

// Pause after each piece but the last. The library's JACK process callback
// takes everything that is in its ring, also what is written while it reads,
// into one period's MIDI buffer (32 kB with jackd2) and drops what does not
// fit; a sender that refills the ring at once could push more than that into
// one period. With the pause at most one piece is added while the callback
// reads, so a period never holds much more than the 16 kB ring.
constexpr auto kPiecePause = std::chrono::milliseconds(1);

// How long one piece may keep failing (a full ALSA queue towards a slow
// device) before the message is given up.
constexpr auto kPieceRetryLimit = std::chrono::seconds(2);

const QString kOwnPort = QStringLiteral("MIDI out");

}  // namespace

int ShortMessageLength(uint8_t status)
{
    if (status < 0x80)
        return 0;
    if (status < 0xF0)
        return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 2 : 3;
    switch (status) {
    case 0xF0:  // System Exclusive: SendSysex
    case 0xF7:
        return 0;
    case 0xF1:  // time code quarter frame
    case 0xF3:  // song select
        return 2;
    case 0xF2:  // song position
        return 3;
    default:    // tune request, real-time messages, undefined system statuses
        return 1;
    }
}

TMidiOutput::TMidiOutput(TMidiApi api, const QString& clientName)
    : m_requested(api), m_clientName(clientName), m_errors(std::make_unique<TMidiErrorSink>()), m_api(api)
{
}

TMidiOutput::~TMidiOutput()
{
    Close();
}

QList<TMidiPortInfo> TMidiOutput::Ports(TMidiApi api)
{
    return MidiPorts(api, TMidiDirection::Output);
}

QStringList TMidiOutput::PortNames(TMidiApi api)
{
    QStringList names;
    for (const TMidiPortInfo& p : Ports(api))
        names.append(p.Name);
    return names;
}

bool TMidiOutput::Open(const QString& name)
{
    if (name.isEmpty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_out && !m_virtual && m_name == name)
        return true;
    closeLocked();
    if (m_requested != TMidiApi::Auto)
        return openWith(m_requested, name, -1, kOwnPort);
    return openWith(TMidiApi::Jack, name, -1, kOwnPort) || openWith(TMidiApi::Alsa, name, -1, kOwnPort);
}

bool TMidiOutput::OpenDevice(int deviceId)
{
    if (deviceId < 0)
        return false;
    const TMidiApi api = ResolveMidiApi(m_requested, TMidiDirection::Output);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_out && !m_virtual && m_api == api && m_deviceId == deviceId) {
        // Still the same port, unless the list changed since it was opened.
        const QList<TMidiPortInfo> ports = listPorts(*m_out, api, m_errors.get());
        if (deviceId < ports.size() && ports[deviceId].Name == m_name)
            return true;
    }
    closeLocked();
    return openWith(api, QString(), deviceId, kOwnPort);
}

bool TMidiOutput::OpenVirtual(const QString& portName)
{
    if (portName.isEmpty())
        return false;
    const TMidiApi api = ResolveMidiApi(m_requested, TMidiDirection::Output);
    std::lock_guard<std::mutex> lock(m_mutex);
    closeLocked();
    m_virtual = openWith(api, QString(), -1, portName);
    return m_virtual;
}

bool TMidiOutput::openWith(TMidiApi api, const QString& name, int deviceId, const QString& ownPort)
{
    QString opened;
    std::unique_ptr<RtMidiOut> out =
        openRtPort<RtMidiOut>(api, m_clientName, m_errors.get(), name, deviceId, ownPort, {}, &opened);
    if (!out)
        return false;
    m_out = std::move(out);
    m_api = api;
    m_name = opened;
    m_deviceId = deviceId;
    return true;
}

void TMidiOutput::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    closeLocked();
}

void TMidiOutput::closeLocked()
{
    if (m_out) {
        try {
            m_out->closePort();
        } catch (const RtMidiError&) {
        }
        m_out.reset();
    }
    m_api = m_requested;
    m_name.clear();
    m_deviceId = -1;
    m_virtual = false;
}

bool TMidiOutput::IsOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_out != nullptr;
}

QString TMidiOutput::Name() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_name;
}

TMidiApi TMidiOutput::Api() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_api;
}

QString TMidiOutput::LastError() const
{
    return m_errors->last();
}

bool TMidiOutput::sendLocked(const unsigned char* bytes, size_t size)
{
    const int before = m_errors->Count.load();
    try {
        m_out->sendMessage(bytes, size);
    } catch (const RtMidiError& e) {
        TMidiErrorSink::Callback(e.getType(), e.getMessage(), m_errors.get());
    }
    return m_errors->Count.load() == before;
}

bool TMidiOutput::SendShort(uint8_t status, uint8_t data1, uint8_t data2)
{
    const int length = ShortMessageLength(status);
    if (length == 0 || (length >= 2 && data1 >= 0x80) || (length == 3 && data2 >= 0x80))
        return false;
    const unsigned char bytes[3] = {status, data1, data2};
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_out)
        return false;
    return sendLocked(bytes, size_t(length));
}

bool TMidiOutput::SendSysex(const QByteArray& withF0F7)
{
    const qsizetype n = withF0F7.size();
    if (n == 0 || uint8_t(withF0F7[0]) != 0xF0)
        return false;
    for (qsizetype i = 1; i < n; ++i) {
        const uint8_t b = uint8_t(withF0F7[i]);
        if (b >= 0x80 && !(b == 0xF7 && i == n - 1))
            return false;
    }
    QByteArray message = withF0F7;
    if (n == 1 || uint8_t(withF0F7[n - 1]) != 0xF7)
        message.append(char(0xF7));

    const auto* bytes = reinterpret_cast<const unsigned char*>(message.constData());
    const size_t total = size_t(message.size());
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_out)
        return false;
    for (size_t offset = 0; offset < total;) {
        const size_t piece = std::min(kSysexPiece, total - offset);
        const auto firstTry = std::chrono::steady_clock::now();
        while (!sendLocked(bytes + offset, piece)) {
            if (std::chrono::steady_clock::now() - firstTry > kPieceRetryLimit) {
                // Close what was begun, so the next message is not read as
                // part of this one.
                if (offset > 0) {
                    const unsigned char end = 0xF7;
                    sendLocked(&end, 1);
                }
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        offset += piece;
        if (offset < total)
            std::this_thread::sleep_for(kPiecePause);
    }
    return true;
}

}  // namespace vlx
