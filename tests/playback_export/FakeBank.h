#pragma once
// An instrument bank that records what it is sent and renders a known signal:
// every frame's left sample is its frame number times `scale`, the right one
// its negative, so tests can tell which audio landed where.
#include "playback/export/InstrumentBank.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace exporttest {

struct SentMessage {
    uint32_t handle;
    QByteArray bytes;
    int64_t framesBefore;  // frames rendered before it arrived
};

class FakeBank : public vlx::IInstrumentBank {
public:
    std::vector<SentMessage> sent;
    int64_t frames = 0;
    int renders = 0;
    int begins = 0, ends = 0;
    float scale = 1.0f / 65536;
    int shortEvery = 0;  // every n-th render delivers one frame less (0: never)

    void SendMidiData(uint32_t handle, uint8_t s, uint8_t a, uint8_t b) override
    {
        QByteArray m;
        m.append(char(s)).append(char(a)).append(char(b));
        sent.push_back({handle, m, frames});
    }
    void SendSysex(uint32_t handle, const QByteArray& m) override { sent.push_back({handle, m, frames}); }
    int Render(float* out, int n) override
    {
        ++renders;
        if (shortEvery && renders % shortEvery == 0) --n;
        for (int i = 0; i < n; ++i) {
            const float v = float((frames + i) % 50000) * scale;
            out[2 * i] = v;
            out[2 * i + 1] = -v * 0.5f;
        }
        frames += n;
        return n;
    }
    void BeginOfflineRender() override { ++begins; }
    void EndOfflineRender() override { ++ends; }

    std::vector<QByteArray> bytes() const
    {
        std::vector<QByteArray> out;
        for (const SentMessage& m : sent) out.push_back(m.bytes);
        return out;
    }
};

}  // namespace exporttest
