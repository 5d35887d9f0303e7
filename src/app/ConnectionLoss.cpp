/*
 * Gathers the MIDI ports and the audio output that were lost and words a single message for them
 * all. Both Add functions return true only when the loss is new, and Text leaves the state as it
 * is, so the message can be built again after each addition until Clear empties the record.
 */
#include "app/ConnectionLoss.h"

#include "app/MainFormTexts.h"
#include "core/Lang.h"

namespace vlx {

bool LostConnections::AddPort(const QString& port, const QString& reason)
{
    // The first reason that isn't empty stays. It is taken before the duplicate test, so a port
    // reported again returns false but can still supply a reason missing so far.
    if (m_reason.isEmpty()) m_reason = reason;
    if (m_ports.contains(port)) return false;
    m_ports << port;
    return true;
}

bool LostConnections::AddAudio(const QString& device)
{
    // One audio output is kept, and the flag rather than the name marks it, so a device with an
    // empty name counts too.
    if (m_hasAudio) return false;
    m_hasAudio = true;
    m_audio = device;
    return true;
}

void LostConnections::Clear()
{
    m_ports.clear();
    m_audio.clear();
    m_hasAudio = false;
    m_reason.clear();
}

QString LostConnections::Text(bool german) const
{
    if (!m_hasAudio && m_ports.isEmpty()) return {};
    if (!m_hasAudio && m_ports.size() == 1) return MidiConnectionLostText(m_ports[0], m_reason, german);
    QStringList names;
    for (const QString& p : m_ports) names << p;
    if (m_hasAudio)
        names << tr2(german, QStringLiteral("dem Audio-Ausgang \"%1\" der VST-Instrumente"),
                     QStringLiteral("the audio output \"%1\" of the VST instruments"))
                     .arg(m_audio);
    // The early return above guarantees at least one name here. Ports A and B plus the audio
    // output read "A, B and the audio output ...".
    const QString last = names.takeLast();  // names now holds all but the last
    const QString list = names.isEmpty() ? last : names.join(QStringLiteral(", ")) + tr2(german, QStringLiteral(" und "), QStringLiteral(" and ")) + last;
    // AddAudio records no reason, so a loss of the audio output alone gets this default.
    const QString reason =
        m_reason.isEmpty() ? tr2(german, QStringLiteral("das Audiogerät wurde geschlossen"), QStringLiteral("the audio device was closed"))
                           : m_reason;
    // A single port has already returned, so this is true only for the audio output alone.
    const bool one = names.isEmpty();
    if (german)
        return (one ? QStringLiteral("Die Verbindung zu %1 ist abgerissen: %2.") : QStringLiteral("Die Verbindungen zu %1 sind abgerissen: %2."))
                   .arg(list, reason) +
               QStringLiteral("\rNichts wird mehr dorthin gesendet, die Wiedergabe ist angehalten. Starten Sie den "
                              "JACK-Server wieder und bestätigen Sie die Einstellungen mit OK.");
    return (one ? QStringLiteral("The connection to %1 is lost: %2.") : QStringLiteral("The connections to %1 are lost: %2."))
               .arg(list, reason) +
           QStringLiteral("\rNothing is sent there any more and playback has stopped. Start the JACK server again and "
                          "confirm the settings with OK.");
}

QString NotRestoredText(const QStringList& ports, const QString& audioMessage, bool german)
{
    QStringList lines;
    if (!ports.isEmpty())
        lines << tr2(german, QStringLiteral("Diese MIDI-Ausgänge kommen nicht wieder: %1."),
                     QStringLiteral("These MIDI outputs could not come back: %1."))
                     .arg(ports.join(QStringLiteral(", ")));
    if (!audioMessage.isEmpty()) lines << audioMessage;
    // Without failed ports and audio message the result is an empty string.
    return lines.join(u'\r');
}

}  // namespace vlx
