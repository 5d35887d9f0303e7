#pragma once
// What a stopped JACK server took away, told in one message: every MIDI port
// that lost its connection and the VST instruments' audio output. The
// reports come one by one (one per port, from the system layer's threads,
// posted to the window); they are gathered until the message is shown.
#include <QString>
#include <QStringList>

namespace vlx {

class LostConnections {
public:
    // A MIDI port with the layer's reason; false when it was told already.
    bool AddPort(const QString& port, const QString& reason);
    // The audio output the VST instruments played on.
    bool AddAudio(const QString& device);
    bool IsEmpty() const { return m_ports.isEmpty() && m_audio.isEmpty(); }
    void Clear();
    // The one message for everything gathered; empty when nothing was lost.
    QString Text(bool german) const;

private:
    QStringList m_ports;
    QString m_audio;
    bool m_hasAudio = false;
    QString m_reason;
};

// After Settings › OK following a loss: the MIDI outputs whose port did not
// open again and the audio output's own message (empty when it is back), as
// one message; empty when everything came back.
QString NotRestoredText(const QStringList& ports, const QString& audioMessage, bool german);

}  // namespace vlx
