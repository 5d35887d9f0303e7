#include "platform/midi/MidiPorts.h"

#include "platform/midi/MidiPortsInternal.h"

#include <QRegularExpression>

namespace vlx {

void TMidiErrorSink::Callback(RtMidiError::Type type, const std::string& text, void* self)
{
    if (type == RtMidiError::DEBUG_WARNING || self == nullptr)
        return;
    auto* sink = static_cast<TMidiErrorSink*>(self);
    {
        std::lock_guard<std::mutex> lock(sink->Mutex);
        sink->Last = QString::fromStdString(text);
    }
    sink->Count.fetch_add(1);
}

QString TMidiErrorSink::last() const
{
    std::lock_guard<std::mutex> lock(Mutex);
    return Last;
}

RtMidi::Api toRtApi(TMidiApi api)
{
    switch (api) {
    case TMidiApi::Alsa:
        return RtMidi::LINUX_ALSA;
    case TMidiApi::Jack:
        return RtMidi::UNIX_JACK;
    case TMidiApi::Auto:
        break;
    }
    return RtMidi::UNSPECIFIED;
}

QList<TMidiPortInfo> listPorts(RtMidi& obj, TMidiApi api, TMidiErrorSink* sink, bool* reached)
{
    if (reached)
        *reached = false;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int before = sink->Count.load();
        const unsigned count = obj.getPortCount();
        if (sink->Count.load() != before)
            return {};  // the layer cannot be reached
        QList<TMidiPortInfo> ports;
        for (unsigned i = 0; i < count; ++i) {
            const QString name = QString::fromStdString(obj.getPortName(i));
            ports.append({int(i), MidiPortDisplayName(api, name)});
        }
        if (sink->Count.load() == before && obj.getPortCount() == count && sink->Count.load() == before) {
            if (reached)
                *reached = true;
            return ports;
        }
    }
    return {};
}

int findPort(const QList<TMidiPortInfo>& ports, const QString& name, int occurrence)
{
    for (int i = 0; i < ports.size(); ++i) {
        if (ports[i].Name == name && occurrence-- == 0)
            return i;
    }
    return -1;
}

namespace {

// The ports of one concrete layer; `reached` tells whether it answered.
QList<TMidiPortInfo> portsOf(TMidiApi api, TMidiDirection dir, bool* reached)
{
    TMidiErrorSink sink;
    const QString client = QStringLiteral("Velmora XI probe");
    *reached = false;
    auto list = [&](auto obj) -> QList<TMidiPortInfo> {
        return obj ? listPorts(*obj, api, &sink, reached) : QList<TMidiPortInfo>();
    };
    if (dir == TMidiDirection::Output)
        return list(makeRtMidi<RtMidiOut>(api, client, &sink));
    return list(makeRtMidi<RtMidiIn>(api, client, &sink));
}

}  // namespace

bool MidiApiAvailable(TMidiApi api)
{
    if (api == TMidiApi::Auto)
        return MidiApiAvailable(TMidiApi::Jack) || MidiApiAvailable(TMidiApi::Alsa);
    bool reached = false;
    portsOf(api, TMidiDirection::Output, &reached);
    return reached;
}

TMidiApi ResolveMidiApi(TMidiApi requested, TMidiDirection dir)
{
    if (requested != TMidiApi::Auto)
        return requested;
    bool jackReached = false;
    if (!portsOf(TMidiApi::Jack, dir, &jackReached).isEmpty())
        return TMidiApi::Jack;
    bool alsaReached = false;
    if (!portsOf(TMidiApi::Alsa, dir, &alsaReached).isEmpty())
        return TMidiApi::Alsa;
    return jackReached ? TMidiApi::Jack : TMidiApi::Alsa;
}

QList<TMidiPortInfo> MidiPorts(TMidiApi api, TMidiDirection dir)
{
    bool reached = false;
    return portsOf(ResolveMidiApi(api, dir), dir, &reached);
}

QString MidiPortDisplayName(TMidiApi api, const QString& systemName)
{
    if (api != TMidiApi::Alsa)
        return systemName;
    static const QRegularExpression kNumbers(QStringLiteral("\\s+\\d+:\\d+$"));
    QString name = systemName;
    name.remove(kNumbers);
    return name;
}

QString MidiApiName(TMidiApi api)
{
    switch (api) {
    case TMidiApi::Alsa:
        return QStringLiteral("ALSA");
    case TMidiApi::Jack:
        return QStringLiteral("JACK");
    case TMidiApi::Auto:
        break;
    }
    return QStringLiteral("Auto");
}

}  // namespace vlx
