#pragma once
// Where the effect editors' messages go while the user edits: the program's
// one live-output rule (TLiveOutput::SendSysexLive: while playing, or stopped
// through a MIDI port held open that opens; never to a VST instrument, never
// kept for later). Tests and headless tools give their own.
#include "core/SendQueue.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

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

// The program's live output. A pause holds back the messages that follow
// until it has passed: they wait in their order in the send queue, behind a
// timer (the `Schedule` hook), so the window thread never stands still. A
// message given while the output is not live is not kept.
class LiveEffectOutput final : public IEffectOutput {
public:
    // Runs `then` after `ms` milliseconds; by default a single-shot timer of
    // the thread's event loop.
    using ScheduleFn = std::function<void(int ms, std::function<void()> then)>;
    explicit LiveEffectOutput(TLiveOutput& live, ScheduleFn schedule = {});
    ~LiveEffectOutput() override;
    LiveEffectOutput(const LiveEffectOutput&) = delete;
    LiveEffectOutput& operator=(const LiveEffectOutput&) = delete;
    // True when it went out now, or waits behind a pause on a live output.
    bool SendSysexLive(const QByteArray& body) override;
    void Pause(int ms) override;
    // A pause is being waited out (messages wait behind it).
    bool Waiting() const { return m_queue.Busy(); }

private:
    TLiveOutput& m_live;
    SendQueue m_queue;
    bool m_heldSincePause = false;   // a message waits behind the last pause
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
