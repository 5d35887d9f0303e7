#pragma once
// Where the effect editors' messages go while the user edits: the program's
// one live-output rule (TLiveOutput::SendSysexLive: while playing, or stopped
// through a MIDI port held open that opens; never to a VST instrument, never
// kept for later). Tests and headless tools give their own.
#include <QByteArray>
#include <QString>

namespace vlx {

class TLiveOutput;

class IEffectOutput {
public:
    virtual ~IEffectOutput() = default;
    // A System Exclusive body (the bytes after F0, through F7) to the main
    // output when it is live now. True when it went out.
    virtual bool SendSysexLive(const QByteArray& body) = 0;
    // A pause of `ms` milliseconds after a message that went out, for a
    // keyboard that needs the time to take it in.
    virtual void Pause(int ms) { (void)ms; }
};

// Nothing is ever live (smftool).
class NoEffectOutput final : public IEffectOutput {
public:
    bool SendSysexLive(const QByteArray&) override { return false; }
};

// The program's live output.
class LiveEffectOutput final : public IEffectOutput {
public:
    explicit LiveEffectOutput(TLiveOutput& live) : m_live(live) {}
    bool SendSysexLive(const QByteArray& body) override;
    void Pause(int ms) override;

private:
    TLiveOutput& m_live;
};

// The settings store as the effect editors see it: string values under a
// model's subkey ("Yamaha PSR-SX900"). The program gives its settings, tests
// a map.
class IEffectSlotStore {
public:
    virtual ~IEffectSlotStore() = default;
    // The value; `def` when it does not exist, the empty text when it cannot be read.
    virtual QString ReadStr(const QString& subkey, const QString& key, const QString& def) = 0;
    // Writes the value (the subkey is made when missing); false when it could
    // not be written (the store has told the user why).
    virtual bool WriteStr(const QString& subkey, const QString& key, const QString& value) = 0;
};

}  // namespace vlx
