/*
 * Opens, closes and watches one connection to a system MIDI port. The opening methods settle on a
 * layer and a target, take m_mutex and end in openLocked, which hands a request to the layer's
 * backend and keeps the object it returns. A loss arrives through onLost on the layer's thread,
 * which sets the atomic m_lost and calls the program-wide handler; the state queries combine that
 * flag with the backend's own Alive(). Methods ending in Locked expect m_mutex to be held.
 */
#include "platform/midi/MidiPort.h"

#include "platform/midi/MidiBackend.h"

namespace vlx {

namespace {
// The handler is called under its mutex, so that removing it waits for a
// call under way (the window it posts to may be going away).
std::mutex gLostMutex;
TMidiLostHandler gLostHandler;
}  // namespace

void SetMidiLostHandler(TMidiLostHandler handler)
{
    std::lock_guard<std::mutex> lock(gLostMutex);
    gLostHandler = std::move(handler);
}

void TMidiPort::onLost(const QString& port, const QString& reason, void* self)
{
    // The layer's thread: the port's own mutex may be held by a closing that
    // waits for this thread, so only the flag is touched.
    static_cast<TMidiPort*>(self)->m_lost.store(true);
    // The flag is set before this wait, so the port already counts as lost while the handler runs.
    // A handler that called SetMidiLostHandler would wait for itself.
    std::lock_guard<std::mutex> lock(gLostMutex);
    if (gLostHandler)
        gLostHandler(port, reason);
}

TMidiPort::TMidiPort(TMidiDirection dir, TMidiApi api, const QString& clientName, const QString& defaultPort)
    : m_direction(dir), m_requested(api), m_clientName(clientName), m_defaultPort(defaultPort), m_api(api)
{
}

// The derived part is gone by now, so this Close() reaches the base's empty beforeClose(). A class
// that overrides it has to close in its own destructor.
TMidiPort::~TMidiPort()
{
    Close();
}

// Takes effect at the next opening, when openLocked copies both values into the request.
void TMidiPort::setReceiver(TMidiReceiver receiver, void* context)
{
    m_receiver = receiver;
    m_context = context;
}

bool TMidiPort::Open(const QString& name)
{
    if (name.isEmpty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (aliveLocked() && !m_own && m_name == name && m_occurrence == 0)
        return true;
    closeLocked();
    if (m_requested != TMidiApi::Auto)
        return openLocked(m_requested, name, 0, m_defaultPort);
    // When neither layer has the port, LastError() gives the ALSA reason, the later of the two.
    return openLocked(TMidiApi::Jack, name, 0, m_defaultPort) || openLocked(TMidiApi::Alsa, name, 0, m_defaultPort);
}

bool TMidiPort::OpenDevice(int deviceId)
{
    const TMidiApi api = ResolveMidiApi(m_requested, m_direction);
    bool reached = false;
    const QList<TMidiPortInfo> ports = layerPorts(api, m_direction, &reached);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (deviceId < 0 || deviceId >= ports.size()) {
        m_lastError = QStringLiteral("no port number %1").arg(deviceId);
        return false;
    }
    // Ports of the same name are told apart by their order.
    const QString name = ports[deviceId].Name;
    int occurrence = 0;
    // With ports A, B, A, number 2 becomes the name A with occurrence 1, and number 0 the name A
    // with occurrence 0.
    for (int i = 0; i < deviceId; ++i)
        occurrence += ports[i].Name == name ? 1 : 0;
    if (aliveLocked() && !m_own && m_api == api && m_name == name && m_occurrence == occurrence)
        return true;
    closeLocked();
    return openLocked(api, name, occurrence, m_defaultPort);
}

bool TMidiPort::OpenVirtual(const QString& portName)
{
    const TMidiApi api = ResolveMidiApi(m_requested, m_direction);
    std::lock_guard<std::mutex> lock(m_mutex);
    closeLocked();
    return openLocked(api, QString(), 0, portName.isEmpty() ? m_defaultPort : portName);
}

bool TMidiPort::openLocked(TMidiApi api, const QString& target, int occurrence, const QString& ownPort)
{
    beforeOpen();
    TMidiOpenRequest request;
    request.Direction = m_direction;
    request.ClientName = m_clientName;
    request.OwnPort = ownPort;
    request.Target = target;
    request.Occurrence = occurrence;
    request.Receiver = m_receiver;
    request.Context = m_context;
    request.Lost = &TMidiPort::onLost;
    request.LostContext = this;
    // Cleared before the backend exists: a loss reported as soon as it connects must not be wiped
    // out afterwards.
    m_lost.store(false);
    QString opened;
    QString error;
    std::unique_ptr<TMidiPortBackend> port = openBackend(api, request, &opened, &error);
    if (!port) {
        m_lastError = error;
        return false;
    }
    m_port = std::move(port);
    m_api = api;
    m_name = opened;
    m_occurrence = occurrence;
    m_own = target.isEmpty();
    return true;
}

void TMidiPort::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    closeLocked();
}

// Returns every field of the connection to its closed state but keeps m_lastError. The flag is
// cleared after the backend is destroyed, so a loss reported during the closing does not stick.
void TMidiPort::closeLocked()
{
    if (m_port)
        beforeClose();
    m_port.reset();
    m_lost.store(false);
    m_api = m_requested;
    m_name.clear();
    m_occurrence = 0;
    m_own = false;
}

bool TMidiPort::aliveLocked() const
{
    return m_port != nullptr && !m_lost.load() && m_port->Alive();
}

bool TMidiPort::IsOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return aliveLocked();
}

TMidiPortState TMidiPort::State() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_port == nullptr)
        return TMidiPortState::Closed;
    return aliveLocked() ? TMidiPortState::Open : TMidiPortState::Lost;
}

QString TMidiPort::Name() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_name;
}

TMidiApi TMidiPort::Api() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_api;
}

QString TMidiPort::LastError() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_port != nullptr && !aliveLocked())
        return m_port->LastError();  // why the connection was lost
    return m_lastError;
}

}  // namespace vlx
