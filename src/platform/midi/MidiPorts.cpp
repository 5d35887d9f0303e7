/*
 * Sends each port request to the JACK or the ALSA implementation and settles which of them `Auto`
 * means. Listing and opening take a concrete layer, so callers pass `Auto` through ResolveMidiApi
 * first or try the layers in turn. Nothing is cached: each question asks the system again.
 */
#include "platform/midi/MidiPorts.h"

#include "platform/midi/MidiBackend.h"

#include <QRegularExpression>

namespace vlx {

QList<TMidiPortInfo> layerPorts(TMidiApi api, TMidiDirection dir, bool* reached)
{
    switch (api) {
    case TMidiApi::Jack:
        return jackPorts(dir, reached);
    case TMidiApi::Alsa:
        return alsaPorts(dir, reached);
    case TMidiApi::Auto:
        break;
    }
    *reached = false;
    return {};
}

std::unique_ptr<TMidiPortBackend> openBackend(TMidiApi api, const TMidiOpenRequest& request, QString* opened,
                                              QString* error)
{
    switch (api) {
    case TMidiApi::Jack:
        return openJack(request, opened, error);
    case TMidiApi::Alsa:
        return openAlsa(request, opened, error);
    case TMidiApi::Auto:
        break;
    }
    *error = QStringLiteral("no MIDI layer chosen");
    return nullptr;
}

// `occurrence` counts from 0 and goes down only on a matching name. With ports A, B, A, the name A
// and occurrence 1, the match at 0 lowers it to 0 and the match at 2 is returned.
int findPort(const QList<TMidiPortInfo>& ports, const QString& name, int occurrence)
{
    for (int i = 0; i < ports.size(); ++i) {
        if (ports[i].Name == name && occurrence-- == 0)
            return i;
    }
    return -1;
}

bool MidiApiAvailable(TMidiApi api)
{
    if (api == TMidiApi::Auto)
        return MidiApiAvailable(TMidiApi::Jack) || MidiApiAvailable(TMidiApi::Alsa);
    bool reached = false;
    layerPorts(api, TMidiDirection::Output, &reached);
    // An empty list still counts as available; what matters is that the layer answered.
    return reached;
}

TMidiApi ResolveMidiApi(TMidiApi requested, TMidiDirection dir)
{
    if (requested != TMidiApi::Auto)
        return requested;
    bool jackReached = false;
    if (!layerPorts(TMidiApi::Jack, dir, &jackReached).isEmpty())
        return TMidiApi::Jack;
    bool alsaReached = false;
    if (!layerPorts(TMidiApi::Alsa, dir, &alsaReached).isEmpty())
        return TMidiApi::Alsa;
    // Neither layer has a port of this direction. With neither reachable the answer is ALSA, so
    // the result is never `Auto`.
    return jackReached ? TMidiApi::Jack : TMidiApi::Alsa;
}

QList<TMidiPortInfo> MidiPorts(TMidiApi api, TMidiDirection dir)
{
    bool reached = false;
    return layerPorts(ResolveMidiApi(api, dir), dir, &reached);
}

QString MidiPortDisplayName(TMidiApi api, const QString& systemName)
{
    if (api != TMidiApi::Alsa)
        return systemName;
    // Only a number pair at the very end goes: "Synth 20:0" becomes "Synth", while "Synth 2" stays
    // whole.
    static const QRegularExpression kNumbers(QStringLiteral("\\s+\\d+:\\d+$"));
    QString name = systemName;
    name.remove(kNumbers);
    return name;
}

QString JackClientName(const QString& base)
{
    // Only the program's own clients: a caller that names its client itself
    // keeps that name.
    if (!base.startsWith(QLatin1String("Velmora XI"))) return base;
    // An unset variable reads as an empty string, which leaves the name unchanged.
    return base + qEnvironmentVariable("VELMORA_JACK_CLIENT_TAG");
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

QStringList MidiPortNames(TMidiApi api, TMidiDirection dir)
{
    QStringList names;
    for (const TMidiPortInfo& p : MidiPorts(api, dir)) names.append(p.Name);
    return names;
}

}  // namespace vlx
