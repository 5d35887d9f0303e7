#pragma once
// A mixer rig whose channel exchanges go to a recording player, with the
// exchange's questions and messages kept.
#include "mixer/ChannelRedirect.h"
#include "mixer/MixerTestUtil.h"

#include <QStringList>

#include <initializer_list>

namespace mixertest {

struct RedirectRig : Rig {
    PlayerRedirectOutput out{*player, ctx->live};
    QStringList questions, messages;
    bool answer = true;
    RedirectPrompts prompts{[this](const QString& q) {
                                questions << q;
                                return answer;
                            },
                            [this](const QString& m) { messages << m; }};

    RedirectResult redirect(uint8_t source, uint8_t target, uint8_t code = 0, SysexBindings* korg = nullptr,
                            bool korgDsps = false)
    {
        RedirectContext c{ctx->doc, ctx->mixer, out};
        c.settings.MainCode = code;
        c.settings.KorgDSPsEnabled = korgDsps;
        if (korg) c.KorgPartEQ = &korg->KorgPaXXXPartEQ;
        return RedirectMidiChannel(c, source, target, prompts);
    }
    // Strip 1 (index 1) with bank, program, volume and panorama; with
    // `targetUsed` strip 4 is in use too, with program 40.
    void songWithSetup(bool targetUsed)
    {
        load(targetUsed ? std::initializer_list<int>{1, 4} : std::initializer_list<int>{1});
        if (targetUsed) addChannel(song(), 2, 0xC4, 40, 0, 0);
        addChannel(song(), 1, 0xB1, 0, 8, 0);
        addChannel(song(), 1, 0xC1, 5, 0, 0);
        addChannel(song(), 1, 0xB1, 7, 100, 0);
        addChannel(song(), 1, 0xB1, 10, 30, 0);
        finish();
    }
};

}  // namespace mixertest
