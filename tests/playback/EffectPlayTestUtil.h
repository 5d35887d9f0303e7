#pragma once
// A document with a player on one fake output ("Synth") and the effect-block
// records the document keeps true, with the import that builds the effect
// track: what the tests of the player sending an effect track start from.
#include "effects/SongEffectImport.h"
#include "playback/PlayerTestUtil.h"

#include "core/SongBuilder.h"
#include "core/SongDocument.h"

#include <functional>

namespace playertest {

struct EffectPlayRig {
    Recorder rec;
    vlx::SongDocument doc;
    std::vector<vlx::TMidiRouting> routes;
    std::unique_ptr<vlx::TMidiPlayer> player = attachedFakePlayer(doc, routes, rec);
    vlx::EffectState effects;
    vlx::ReferenceRegistration links{doc, [this](const vlx::EventPointerVisitor& fn) { effects.forEachEventPointer(fn); }};
    vlx::SongEffectImport import{doc, effects};

    // A fast two-track song (a quarter note lasts 50 ms), so that the Motif
    // part selects and insertion messages fall due while the test runs: part
    // 0 with a program change and a long note; `more` adds events before the
    // song is timed and handed to the player.
    void fastSong(const std::function<void(vlx::Song&)>& more = {})
    {
        using namespace songbuilder;
        vlx::Song& s = doc.song();
        initSong(s, 480, 48000, 2);
        addTempo(s, 0, 0, 50000);
        addChannel(s, 0, 0xC0, 10, 0, 480);
        addChannel(s, 0, 0x90, 60, 100, 960);
        addChannel(s, 0, 0x80, 60, 0, 40000);
        if (more) more(s);
        player->SongLength = finishSong(s);
    }
};

}  // namespace playertest
