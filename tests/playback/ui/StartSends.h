#pragma once
// What PLAY sends at once, before the song's events: the strips' values the
// transport kept for the start.
#include "playback/PlayerTestUtil.h"
#include "playback/ui/TransportControls.h"

#include <QByteArray>

#include <vector>

namespace playertest {

// PLAY: what goes out at once (not due at a song time); then STOP.
inline std::vector<QByteArray> StartSends(vlx::TTransportControls& t, Recorder& rec)
{
    rec.clear();
    t.PlayButtonClick();
    std::vector<QByteArray> out;
    for (const Sent& s : rec.take())
        if (!s.Due) out.push_back(s.Bytes);
    t.StopButtonClick();
    return out;
}

}  // namespace playertest
