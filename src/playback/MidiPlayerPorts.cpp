#include "playback/MidiPlayerPorts.h"

#include "platform/midi/MidiInput.h"
#include "platform/midi/MidiOutput.h"

namespace vlx {

namespace {

class TPortOut : public IMidiOutPort {
public:
    TPortOut(TMidiApi api, const QString& client, TDeviceList dev) : m_out(api, client), m_dev(std::move(dev)) {}

    bool Open() override
    {
        if (m_out.IsOpen()) return true;
        // The port by its number; when the list changed meanwhile, by its name.
        if (m_out.OpenDevice(m_dev.DeviceID) && m_out.Name() == m_dev.Name) return true;
        m_out.Close();
        return m_out.Open(m_dev.Name);
    }
    void Close() override { m_out.Close(); }
    bool IsOpen() const override { return m_out.IsOpen(); }
    bool PutShort(uint8_t status, uint8_t d1, uint8_t d2) override { return m_out.SendShort(status, d1, d2); }
    bool PutLong(const uint8_t* bytes, size_t size) override
    {
        return m_out.SendSysex(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), qsizetype(size)));
    }
    QString PortName() const override { return m_dev.Name; }

private:
    TMidiOutput m_out;
    TDeviceList m_dev;
};

std::vector<TDeviceList> listOf(const QList<TMidiPortInfo>& ports)
{
    std::vector<TDeviceList> v;
    v.reserve(size_t(ports.size()));
    for (const TMidiPortInfo& p : ports) v.push_back({p.DeviceID, p.Name, false, 0, 0});
    return v;
}

}  // namespace

TSystemMidiPorts::TSystemMidiPorts(TMidiApi api, QString clientName)
    : m_requested(api), m_api(api), m_client(std::move(clientName))
{
}

namespace {
// VELMORA_PLAYER_PORTS=none hides the system's ports from the player: window
// tests set it so that a window under test never plays into the ports of
// other programs (or of other tests running beside it).
bool portsHidden() { return qEnvironmentVariable("VELMORA_PLAYER_PORTS") == QLatin1String("none"); }
}  // namespace

std::vector<TDeviceList> TSystemMidiPorts::OutputPorts()
{
    if (portsHidden()) return {};
    m_api = ResolveMidiApi(m_requested, TMidiDirection::Output);
    return listOf(TMidiOutput::Ports(m_api));
}

std::vector<TDeviceList> TSystemMidiPorts::InputPorts()
{
    if (portsHidden()) return {};
    return listOf(TMidiInput::Ports(m_requested));
}

std::unique_ptr<IMidiOutPort> TSystemMidiPorts::CreateOutput(const TDeviceList& port)
{
    return std::make_unique<TPortOut>(m_api, m_client, port);
}

}  // namespace vlx
