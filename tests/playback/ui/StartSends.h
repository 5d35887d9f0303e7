#pragma once
// What PLAY sends at once, before the song's events: the strips' values the
// transport kept for the start.
#include "playback/PlayerTestUtil.h"
#include "playback/ui/TransportControls.h"

#include <QByteArray>

#include <vector>

namespace playertest {

// What went out at once (not due at a song time) since the recorder was
// last emptied.
inline std::vector<QByteArray> SentAtOnce(Recorder& rec)
{
    std::vector<QByteArray> out;
    std::lock_guard g(rec.m);
    for (const Sent& s : rec.sent)
        if (!s.Due) out.push_back(s.Bytes);
    return out;
}

// PLAY: what goes out at once (not due at a song time); then STOP.
inline std::vector<QByteArray> StartSends(vlx::TTransportControls& t, Recorder& rec)
{
    rec.clear();
    t.PlayButtonClick();
    std::vector<QByteArray> out = SentAtOnce(rec);
    rec.clear();
    t.StopButtonClick();
    return out;
}

}  // namespace playertest
