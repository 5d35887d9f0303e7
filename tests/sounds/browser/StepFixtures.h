/*
 * Records the effect step work as text lines, so a test can compare both the order and the moment
 * of each message. A block or EQ setter changes its state and logs the write immediately, then
 * posts the matching send to the queue, which holds it until its gap has run out on the hand
 * clock. Channel messages go straight to the log, stamped with the clock's current time. The log,
 * queue and clock are shared by reference or pointer, so they must outlive the fixtures using
 * them, and the log's clock must be set before anything is sent.
 */
#pragma once
// For the effect step tests: the browser's send queue on a hand-driven
// clock (each send after everything posted before it and after the gaps
// asked since), a block fixture that logs what is written at once and
// what leaves when, an output that logs the channel messages, and a song
// of two strips.
#include "app/SongIO.h"
#include "effects/IStripEffects.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/VoiceEffectSteps.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>
#include <string>
#include <vector>

#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace vlx::steptest {

// A clock driven by hand: timers fire in time order when run.
struct HandClock {
    int Now = 0;
    std::multimap<int, std::function<void()>> Due;
    // The delay counts from Now, so a timer set for 50 by a callback running at 100 is due at 150.
    void after(int ms, std::function<void()> done) { Due.emplace(Now + ms, std::move(done)); }
    void run()
    {
        // Runs until nothing is due, including timers added by the callbacks. Timers with equal
        // times fire in the order they were added, which multimap keeps for equal keys.
        while (!Due.empty()) {
            auto it = Due.begin();
            Now = it->first;
            // Taken out and erased before the call, because the callback may itself add timers.
            auto fn = std::move(it->second);
            Due.erase(it);
            fn();
        }
    }
};

// A gap belongs to the next item posted and starts counting when that item reaches the front. Gaps
// of 100 and 50, then posts A and B at time 0: A leaves at 150, and B directly after it, still at
// 150.
class StepQueue {
public:
    explicit StepQueue(HandClock* clock) : m_clock(clock) {}
    SendPacer pacer()
    {
        return {[this](std::function<void()> send) { post(std::move(send)); }, [this](int ms) { m_gap += ms; }};
    }
    void post(std::function<void()> send)
    {
        // The item takes the whole gap gathered so far, and the sum restarts for the next one.
        // With no wait pending and no gap, the send runs before post returns.
        m_items.push_back({m_gap, std::move(send)});
        m_gap = 0;
        pump();
    }
    bool idle() const { return m_items.empty() && !m_waiting; }

private:
    struct Item {
        int Gap;
        std::function<void()> Send;
    };
    void pump()
    {
        while (!m_items.empty() && !m_waiting) {
            // Without a clock, gaps are ignored and items leave at once.
            if (m_items.front().Gap > 0 && m_clock) {
                m_waiting = true;
                // The timer may fire after the queue is gone; the expired pointer then stops it
                // before it touches any member.
                std::weak_ptr<bool> alive = m_alive;
                m_clock->after(m_items.front().Gap, [this, alive] {
                    if (alive.expired()) return;
                    m_waiting = false;
                    // The gap has been served; left in place, pump would wait for it again and the
                    // item would never leave.
                    m_items.front().Gap = 0;
                    pump();
                });
                return;
            }
            // Popped before it is called, since a send may post again and the nested pump must not
            // find this item still at the front.
            auto send = std::move(m_items.front().Send);
            m_items.pop_front();
            send();
        }
    }
    HandClock* m_clock;
    std::deque<Item> m_items;
    int m_gap = 0;
    bool m_waiting = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// What was written at once and what left when ("time:message").
struct VoiceLog {
    HandClock* Clock = nullptr;
    std::vector<std::string> Writes, Sent, Kept;
    void sent(const std::string& m) { Sent.push_back(std::to_string(Clock->Now) + ":" + m); }
};

// The blocks as their controllers hold them; every write is sent through the queue.
class VoiceBlocks final : public IStripEffects {
public:
    struct Block {
        int Type = 0, Part = 127;
        QString Label = QStringLiteral("Off");
        std::array<int, 17> Params{};
    };
    // noEffect is the type row that setBlockNoEffect stores.
    VoiceBlocks(VoiceLog& log, StepQueue& q, int noEffect) : m_log(log), m_q(q), m_noEffect(noEffect) {}
    std::map<int, Block> Blocks;
    bool Live = true;  // the part EQ goes out only while live
    const int* Active = nullptr;  // the part the part EQ controller edits
    std::map<int, std::array<int, 4>> Eq;

    int blockServing(int) const override { return 0; }
    int freeInsertion() const override { return 0; }
    EffectBlockImage readBlock(int) const override { return {}; }
    int applyBlock(const EffectBlockImage&) override { return 0; }
    PartEqImage readPartEq(int strip) const override
    {
        // Each band's value sits in byte 6 of an otherwise zero message; a strip never set reads
        // as 0.
        PartEqImage q;
        const auto it = Eq.find(strip);
        for (size_t i = 0; i < 4; ++i) {
            q.Bands[i].Present = true;
            q.Bands[i].Message = QByteArray(8, 0);
            q.Bands[i].Message[6] = char(it == Eq.end() ? 0 : it->second[i]);
        }
        return q;
    }
    int applyPartEq(int, const PartEqImage&) override { return 0; }

    bool hasBlock(int dsp) const override { return Blocks.count(dsp) != 0; }
    int blockPart(int dsp) const override { return hasBlock(dsp) ? Blocks.at(dsp).Part : -1; }
    int blockType(int dsp) const override { return hasBlock(dsp) ? Blocks.at(dsp).Type : -1; }
    void setBlockType(int dsp, int row) override { write(dsp, "type " + std::to_string(row), [&](Block& b) { b.Type = row; }); }
    void setBlockPart(int dsp, int part) override { write(dsp, "part " + std::to_string(part), [&](Block& b) { b.Part = part; }); }
    void setBlockNoEffect(int dsp) override { write(dsp, "noeffect", [&](Block& b) { b.Type = m_noEffect; }); }
    void setBlockThru(int dsp) override { write(dsp, "thru", [&](Block& b) { b.Type = -2; }); }
    bool setBlockParameter(int dsp, int n, int value) override
    {
        // An unchanged value leaves no trace in either log. The block must exist, as at() throws
        // otherwise, and n must be 0 to 16.
        if (Blocks.at(dsp).Params[size_t(n)] == value) return false;
        write(dsp, "p" + std::to_string(n) + "=" + std::to_string(value), [&](Block& b) { b.Params[size_t(n)] = value; });
        return true;
    }
    void setBlockLabel(int dsp, const QString& text) override
    {
        // A label is only logged as a write; nothing is queued for it.
        Blocks.at(dsp).Label = text;
        m_log.Writes.push_back("B" + std::to_string(dsp) + " label " + text.toStdString());
    }
    QString blockLabel(int dsp) const override { return Blocks.at(dsp).Label; }
    int setPartEq(int strip, const std::array<int, 4>& v) override
    {
        // The edited part goes through its sliders: only a changed value is sent.
        const bool edited = Active && *Active == strip;
        // Copied before the overwrite so the bands can be compared. A strip without values counts
        // as all zeros, so writing four zeros to it while it is edited logs nothing.
        const std::array<int, 4> was = Eq.count(strip) ? Eq[strip] : std::array<int, 4>{};
        Eq[strip] = v;
        if (edited && was == v) return 0;
        m_log.Writes.push_back("eq " + std::to_string(strip) + " " + std::to_string(v[0]) + " " + std::to_string(v[1]) +
                               " " + std::to_string(v[2]) + " " + std::to_string(v[3]));
        if (!Live) return 0;
        for (size_t i = 0; i < 4; ++i) {
            // For the edited part going from 0 0 0 0 to 0 5 0 0, only "eq1=5" is queued; for
            // another part all four bands are.
            if (edited && was[i] == v[i]) continue;
            const std::string m = "eq" + std::to_string(i) + "=" + std::to_string(v[i]);
            m_q.post([this, m] { m_log.sent(m); });
        }
        return 4;
    }

private:
    template <class F>
    void write(int dsp, const std::string& what, F change)
    {
        change(Blocks.at(dsp));
        const std::string m = "B" + std::to_string(dsp) + " " + what;
        m_log.Writes.push_back(m);
        // The text is captured by value and stamped when the queue runs it, so Sent shows the
        // departure time, not the time of the write.
        m_q.post([this, m] { m_log.sent(m); });
    }
    VoiceLog& m_log;
    StepQueue& m_q;
    int m_noEffect;
};

class VoiceOutput final : public IBrowserOutput {
public:
    explicit VoiceOutput(VoiceLog& log) : m_log(log) {}
    bool Live = true;
    int Route = 0;
    bool CanSendNow(int, bool) override { return Live; }
    void Send(int, uint8_t status, uint8_t d1, uint8_t d2) override
    {
        // The low four bits are the channel counted from 0: 0xC1 with 5 logs "pc1 5", and 0xB1
        // with 91 and 50 logs "cc1 91=50".
        if ((status & 0xF0) == 0xC0)
            m_log.sent("pc" + std::to_string(status & 15) + " " + std::to_string(d1));
        else
            m_log.sent("cc" + std::to_string(status & 15) + " " + std::to_string(d1) + "=" + std::to_string(d2));
    }
    void KeepController(int, int c, int v) override { m_log.Kept.push_back(std::to_string(c) + "=" + std::to_string(v)); }
    void KeepProgram(int, int p) override { m_log.Kept.push_back("program=" + std::to_string(p)); }
    int StripChannel(int strip) const override { return strip; }
    int StripRoute(int) const override { return Route; }

private:
    VoiceLog& m_log;
};

// Strips 0 and 1 (channels 1 and 2) with their sound controllers and sends.
inline QString twoStripSong(const QTemporaryDir& dir)
{
    using testutil::ev;
    QByteArray t;
    for (int ch : {0, 1}) {
        // Bank select 0 and 32 come before the program change, because MIDI applies a bank only
        // with the next program change.
        t += ev(0, {0xB0 | ch, 0, 0}) + ev(0, {0xB0 | ch, 32, 0}) + ev(0, {0xC0 | ch, 5});
        for (int c : {71, 72, 73, 74, 91, 93, 94}) t += ev(0, {0xB0 | ch, c, 50});
    }
    t += ev(0, {0x90, 60, 100}) + ev(0, {0x91, 60, 100}) + ev(480, {0x80, 60, 0}) + ev(0, {0x81, 60, 0});
    t += testutil::eot(960);
    return effecttest::writeOneTrackSong(dir, t);
}

}  // namespace vlx::steptest
