#pragma once
// A port system that records what the player sends, with the time each
// message left and the moment the player meant it for (its due time, the
// song time of its event on the player's clock), for the player's tests
// without a MIDI server.
#include "playback/MidiPlayer.h"
#include "platform/midi/MidiOutput.h"

#include "core/SongBuilder.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"

#include <QStringList>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace playertest {

using namespace vlx;

struct Sent {
    QString Port;
    QByteArray Bytes;
    std::chrono::steady_clock::time_point At;
    // Set while the player sends an event of the song; empty for what it
    // sends at once (silence, pending values).
    std::optional<std::chrono::steady_clock::time_point> Due;
};

struct Recorder {
    std::mutex m;
    std::vector<Sent> sent;
    std::vector<QString> opened;
    bool refuseOpen = false;
    // Called on the sending thread after each message is recorded, for a test
    // that acts at one exact message (set before playing starts).
    std::function<void(const QByteArray&)> onSend;

    void add(const QString& port, QByteArray b)
    {
        {
            std::lock_guard g(m);
            sent.push_back({port, b, std::chrono::steady_clock::now(), TMidiDueTime::Current()});
        }
        if (onSend) onSend(b);
    }
    std::vector<Sent> take()
    {
        std::lock_guard g(m);
        return std::exchange(sent, {});
    }
    std::vector<QByteArray> bytes()
    {
        std::lock_guard g(m);
        std::vector<QByteArray> out;
        for (const Sent& s : sent) out.push_back(s.Bytes);
        return out;
    }
    void clear()
    {
        std::lock_guard g(m);
        sent.clear();
    }
};

class FakeOut : public IMidiOutPort {
public:
    FakeOut(Recorder& r, QString name) : m_rec(r), m_name(std::move(name)) {}
    bool Open() override
    {
        if (m_rec.refuseOpen) return false;
        if (!m_open) {
            std::lock_guard g(m_rec.m);
            m_rec.opened.push_back(m_name);
        }
        m_open = true;
        return true;
    }
    void Close() override { m_open = false; }
    bool IsOpen() const override { return m_open; }
    bool PutShort(uint8_t s, uint8_t a, uint8_t b) override
    {
        if (!m_open) return false;
        QByteArray x;
        x.append(char(s)).append(char(a)).append(char(b));
        m_rec.add(m_name, x);
        return true;
    }
    bool PutLong(const uint8_t* p, size_t n) override
    {
        if (!m_open) return false;
        m_rec.add(m_name, QByteArray(reinterpret_cast<const char*>(p), qsizetype(n)));
        return true;
    }
    QString PortName() const override { return m_name; }

private:
    Recorder& m_rec;
    QString m_name;
    std::atomic<bool> m_open{false};
};

class FakePorts : public IMidiPortSystem {
public:
    FakePorts(Recorder& r, QStringList names) : m_rec(r), m_names(std::move(names)) {}
    std::vector<TDeviceList> OutputPorts() override
    {
        std::vector<TDeviceList> v;
        for (int i = 0; i < m_names.size(); ++i) v.push_back({i, m_names[i], false, 0, 0});
        return v;
    }
    std::vector<TDeviceList> InputPorts() override { return {}; }
    std::unique_ptr<IMidiOutPort> CreateOutput(const TDeviceList& p) override
    {
        return std::make_unique<FakeOut>(m_rec, p.Name);
    }

private:
    Recorder& m_rec;
    QStringList m_names;
};

inline QByteArray msg(std::initializer_list<int> b)
{
    QByteArray a;
    for (int c : b) a.append(char(c));
    return a;
}

// The channel messages of channel `ch` (0..15) among `sent`, Local Control
// aside (the start's housekeeping where recording passes the input on).
inline std::vector<QByteArray> onChannel(const std::vector<QByteArray>& sent, int ch)
{
    std::vector<QByteArray> out;
    for (const QByteArray& b : sent)
        if (!b.isEmpty() && uint8_t(b[0]) < 0xF0 && (uint8_t(b[0]) & 0x0F) == ch &&
            !((uint8_t(b[0]) & 0xF0) == 0xB0 && b.size() > 1 && b[1] == 122))
            out.push_back(b);
    return out;
}

// A song of `tracks` tracks at 120 BPM, 480 ticks per quarter (1 tick = 1.0417 ms).
// Returns the song length in ms.
inline int32_t finishSong(Song& s)
{
    ReloadTempoTimeSign(s);
    const int32_t len = RebuildTimeMap(s);
    s.MidiFileLoaded = true;
    for (TMyTrack& t : s.MidiTrack) t.TrkPlayEvent = t.TrkFirstEvent;
    return len;
}

// Waits until `pred` holds or `ms` pass.
template <class P>
bool waitFor(P pred, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
}

// A player on `doc` with one fake output ("Synth") routed and its pauses
// untimed, attached to the document; `routes` must outlive it.
inline std::unique_ptr<vlx::TMidiPlayer> attachedFakePlayer(vlx::SongDocument& doc, std::vector<vlx::TMidiRouting>& routes,
                                                            Recorder& rec)
{
    auto player = std::make_unique<vlx::TMidiPlayer>(doc.song(), routes, std::make_unique<FakePorts>(rec, QStringList{"Synth"}));
    vlx::TMidiRouting r;
    r.OutputName = player->MidiOutDeviceList[0].Name;
    r.OutputDevID = uint8_t(player->MidiOutDeviceList[0].DeviceID);
    routes.push_back(r);
    player->RebuildOutputs();
    player->Pause = [](int) {};
    player->Attach(doc);
    return player;
}

}  // namespace playertest
