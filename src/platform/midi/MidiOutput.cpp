#include "platform/midi/MidiOutput.h"

#include "platform/midi/MidiBackend.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace vlx {
namespace {

// A System Exclusive message goes out in pieces of this size: a JACK event
// must fit one period's MIDI buffer, and receivers join the pieces again. On
// ALSA every piece but the last has exactly this size, so RtMidi's encoder
// (whose buffer grows to the largest message sent) ends each sequencer event
// exactly at a piece boundary.
constexpr size_t kSysexPiece = 4096;

// How long one piece may keep being refused (a full ALSA queue towards a slow
// device) before the message is given up.
constexpr auto kPieceRetryLimit = std::chrono::seconds(2);

thread_local std::optional<std::chrono::steady_clock::time_point> tDue;

std::chrono::steady_clock::time_point dueNow()
{
    const auto now = std::chrono::steady_clock::now();
    return tDue && *tDue < now ? *tDue : now;
}

}  // namespace

TMidiDueTime::TMidiDueTime(std::chrono::steady_clock::time_point due) : m_outer(tDue)
{
    tDue = due;
}

TMidiDueTime::~TMidiDueTime()
{
    tDue = m_outer;
}

std::optional<std::chrono::steady_clock::time_point> TMidiDueTime::Current()
{
    return tDue;
}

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
    : TMidiPort(TMidiDirection::Output, api, clientName, QStringLiteral("MIDI out"))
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
    return MidiPortNames(api, TMidiDirection::Output);
}

bool TMidiOutput::sendLocked(const unsigned char* bytes, size_t size, std::chrono::steady_clock::time_point due)
{
    if (m_port->Send(bytes, size, due))
        return true;
    m_lastError = m_port->LastError();
    return false;
}

bool TMidiOutput::SendShort(uint8_t status, uint8_t data1, uint8_t data2)
{
    const int length = ShortMessageLength(status);
    if (length == 0 || (length >= 2 && data1 >= 0x80) || (length == 3 && data2 >= 0x80))
        return false;
    const unsigned char bytes[3] = {status, data1, data2};
    const auto due = dueNow();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_port && sendLocked(bytes, size_t(length), due);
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
    const auto due = dueNow();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_port)
        return false;
    for (size_t offset = 0; offset < total;) {
        const size_t piece = std::min(kSysexPiece, total - offset);
        const auto firstTry = std::chrono::steady_clock::now();
        while (!sendLocked(bytes + offset, piece, due)) {
            if (!m_port->Alive() || std::chrono::steady_clock::now() - firstTry > kPieceRetryLimit) {
                // Close what was begun, so the next message is not read as
                // part of this one.
                if (offset > 0) {
                    const unsigned char end = 0xF7;
                    sendLocked(&end, 1, due);
                }
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        offset += piece;
    }
    return true;
}

}  // namespace vlx
