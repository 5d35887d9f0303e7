#pragma once
// What the MIDI input and output ports share: the system MIDI layer a port
// lives in, the port list entry, and the choice of layer.
//
// On a desktop the ports are those of the ALSA sequencer; where a JACK server
// runs, its MIDI ports. `TMidiApi::Auto` takes JACK when the server is up and
// offers ports of the wanted direction, else ALSA; a caller or a setting may
// force either.
#include <QList>
#include <QString>
#include <QStringList>

namespace vlx {

enum class TMidiApi { Auto, Alsa, Jack };

enum class TMidiDirection { Input, Output };

struct TMidiPortInfo {
    int DeviceID = 0;   // position in the system's port list at enumeration time
    QString Name;       // "client:port", as the user sees it in other programs
};

// True when the layer can be reached now (ALSA: the sequencer device opens;
// JACK: a server is running). `Auto` asks whether either can.
bool MidiApiAvailable(TMidiApi api);

// Whether a JACK server runs and answers a connect within a few seconds. A
// server that takes the connection and never answers counts as none; the
// audio layer asks this before it lets its own JACK client connect.
bool JackServerAnswers();

// The name a JACK client of this program registers as: `base`, followed by
// VELMORA_JACK_CLIENT_TAG when that is set and `base` is one of the
// program's own names (beginning "Velmora XI"). libjack keeps a client's
// notification socket under the client's name alone, whatever server it
// talks to, so two programs on different servers of one machine (the test
// run's private servers, side by side) must not open clients of one name.
QString JackClientName(const QString& base);

// The concrete layer `Auto` stands for, for ports of one direction: JACK when
// it has such ports, else ALSA when it has, else whichever is reachable (JACK
// first). A forced layer is returned as it is.
TMidiApi ResolveMidiApi(TMidiApi requested, TMidiDirection dir);

// The ports of one direction: for an output, the ports that accept MIDI
// (synthesizers, interfaces); for an input, the ports that produce it. An
// unreachable layer has no ports. `Auto` lists the layer ResolveMidiApi picks.
QList<TMidiPortInfo> MidiPorts(TMidiApi api, TMidiDirection dir);
// Just the names of MidiPorts(api, dir), in the same order.
QStringList MidiPortNames(TMidiApi api, TMidiDirection dir);

// The name shown for a port as the system layer spells it. ALSA adds the
// client and port numbers ("Midi Through:Midi Through Port-0 14:0"); they are
// dropped, since the client number changes from one session to the next and a
// stored port name must still match. JACK names are already "client:port".
QString MidiPortDisplayName(TMidiApi api, const QString& systemName);

QString MidiApiName(TMidiApi api);   // "Auto", "ALSA", "JACK"

}  // namespace vlx
