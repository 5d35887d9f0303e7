#pragma once
// PLAY from the start on a recorded player: what it sends of the song, in
// the order it goes out, read as file events (no ticks) so that the same
// checks read a saved file and a start.
#include "core/Instruments.h"
#include "core/SmfScan.h"
#include "playback/PlayerTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <utility>
#include <set>
#include <vector>

namespace testutil {

// The song's events the player sent, in order, each with the moment it was due.
inline std::vector<std::pair<ScannedEvent, std::chrono::steady_clock::time_point>> dueSends(playertest::Recorder& rec)
{
    std::vector<std::pair<ScannedEvent, std::chrono::steady_clock::time_point>> out;
    std::lock_guard g(rec.m);
    for (const playertest::Sent& x : rec.sent) {
        if (!x.Due || x.Bytes.isEmpty()) continue;
        ScannedEvent e;
        e.status = uint8_t(x.Bytes[0]);
        e.data = x.Bytes.mid(1);
        out.push_back({e, *x.Due});
    }
    return out;
}

// PLAY from the start on main output `code`, up to the first notes of
// `channels` (every one of them has sounded): waits for the events, not for a time.
inline std::vector<ScannedEvent> playedFromStart(vlx::SongDocument& doc, int code, int32_t songLength,
                                                 const std::set<int>& channels)
{
    playertest::Recorder rec;
    std::vector<vlx::TMidiRouting> routes;
    std::unique_ptr<vlx::TMidiPlayer> player = playertest::attachedFakePlayer(doc, routes, rec);
    routes[0].InstrumValue = uint8_t(code);
    routes[0].Instrument = vlx::InstrumentNameByCode(code);
    player->SongLength = songLength;
    auto sent = [&] {
        std::vector<ScannedEvent> out;
        for (const auto& [e, due] : dueSends(rec)) out.push_back(e);
        return out;
    };
    auto allPlayed = [&] {
        std::set<int> on;
        for (const ScannedEvent& e : sent())
            if ((e.status & 0xF0) == 0x90 && uint8_t(e.data[1]) > 0) on.insert(e.status & 0x0F);
        return std::includes(on.begin(), on.end(), channels.begin(), channels.end());
    };
    player->Play();
    EXPECT_TRUE(playertest::waitFor(allPlayed, 20000));
    player->ParkThread();
    player->State = vlx::stStopped;
    return sent();
}

}  // namespace testutil
