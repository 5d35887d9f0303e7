#pragma once
// The player's ports on the system's MIDI layer (JACK or the ALSA sequencer).
#include "platform/midi/MidiPorts.h"
#include "playback/MidiPlayer.h"

#include <QString>

namespace vlx {

class TSystemMidiPorts : public IMidiPortSystem {
public:
    // `api` Auto takes JACK where a server offers ports, else ALSA.
    explicit TSystemMidiPorts(TMidiApi api = TMidiApi::Auto, QString clientName = QStringLiteral("Velmora XI"));
    std::vector<TDeviceList> OutputPorts() override;
    std::vector<TDeviceList> InputPorts() override;
    std::unique_ptr<IMidiOutPort> CreateOutput(const TDeviceList& port) override;
    TMidiApi Api() const { return m_api; }

private:
    TMidiApi m_requested;
    TMidiApi m_api;
    QString m_client;
};

}  // namespace vlx
