#pragma once
// The player's port system on a JACK server, through the program's MIDI
// layer: every JACK MIDI input is an output port of the player. Each test
// names its clients by a prefix of its own (ctest runs tests side by side).
#include "platform/midi/MidiOutput.h"
#include "playback/MidiPlayer.h"

#include <QString>

#include <unistd.h>

namespace jacktest {

class JackOut : public vlx::IMidiOutPort {
public:
    JackOut(QString target, const QString& clientName) : m_out(vlx::TMidiApi::Jack, clientName), m_target(std::move(target))
    {
    }
    bool Open() override { return m_out.IsOpen() || m_out.Open(m_target); }
    void Close() override { m_out.Close(); }
    bool IsOpen() const override { return m_out.IsOpen(); }
    bool PutShort(uint8_t s, uint8_t a, uint8_t b) override { return m_out.SendShort(s, a, b); }
    bool PutLong(const uint8_t* p, size_t n) override
    {
        return m_out.SendSysex(QByteArray(reinterpret_cast<const char*>(p), qsizetype(n)));
    }
    QString PortName() const override { return m_target; }

private:
    vlx::TMidiOutput m_out;
    QString m_target;
};

class JackPortSystem : public vlx::IMidiPortSystem {
public:
    // `prefix`: the start of the client names of this test's outputs.
    explicit JackPortSystem(QString prefix) : m_prefix(std::move(prefix)) {}
    std::vector<vlx::TDeviceList> OutputPorts() override
    {
        std::vector<vlx::TDeviceList> v;
        for (const vlx::TMidiPortInfo& p : vlx::TMidiOutput::Ports(vlx::TMidiApi::Jack))
            v.push_back({p.DeviceID, p.Name, false, 0, 0});
        return v;
    }
    std::vector<vlx::TDeviceList> InputPorts() override { return {}; }
    std::unique_ptr<vlx::IMidiOutPort> CreateOutput(const vlx::TDeviceList& p) override
    {
        return std::make_unique<JackOut>(p.Name, QStringLiteral("%1-%2-out").arg(m_prefix).arg(getpid()));
    }

private:
    QString m_prefix;
};

// Makes `routes` one route, on the player's output port `port` (the test's
// own input) with the sound set `instrument`, and rebuilds the player's
// outputs. False when the port is not listed once.
inline bool RouteToPort(vlx::TMidiPlayer& player, std::vector<vlx::TMidiRouting>& routes, const QString& port,
                        const QString& instrument, uint8_t instrumentCode = 0)
{
    routes.clear();
    for (const vlx::TDeviceList& d : player.MidiOutDeviceList)
        if (d.Name == port) {
            vlx::TMidiRouting r;
            r.Instrument = instrument;
            r.InstrumValue = instrumentCode;
            r.OutputName = d.Name;
            r.OutputDevID = uint8_t(d.DeviceID);
            routes.push_back(r);
        }
    if (routes.size() != 1u) return false;
    player.RebuildOutputs();
    return true;
}

}  // namespace jacktest
