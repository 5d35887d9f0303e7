// Channel redirection as the part EQ windows see it: the shown window names
// the active strip with its new channel.
#include "mixer/ChannelRedirect.h"
#include "mixer/RedirectRig.h"
#include "mixer/ui/EffectFakes.h"

#include <gtest/gtest.h>

#include <thread>

using namespace mixertest;

namespace {

// The Motif racks follow no part assignments: their shown part EQ window
// names the active strip with its new channel.
TEST(ChannelRedirect, MotifPartEqWindowNamesTheActiveStripsNewChannel)
{
    struct Case {
        const char* name;
        int active;
        bool shown, motifEditing;
        const char* label;
    };
    const Case cases[] = {
        {"source strip active", 1, true, true, "Ch 5 - Sound 1"},
        {"target strip active", 4, true, true, "Ch 2 - Sound 4"},
        {"another strip active", 0, true, true, ""},
        {"window hidden", 1, false, true, ""},
        {"Motif editing off", 1, true, false, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RedirectRig r;
        r.songWithSetup(true);
        EffectWindows w;
        effectfake::makeWindows(w, 51);
        effectfake::FakeEditor* eq = effectfake::editor(w, EffectModelId::MotifXS, EffectWindowKind::MultiPart);
        ASSERT_NE(eq, nullptr);
        eq->Shown = k.shown;
        r.ctx->mixer.ActiveMidiIndex = k.active;
        RedirectContext c{r.ctx->doc, r.ctx->mixer, r.out};
        c.settings.MainCode = 51;
        c.settings.MotifDSPsEnabled = k.motifEditing;
        w.Follow(r.ctx->doc.notifier());
        c.StripName = [](int s) { return QStringLiteral("Sound %1").arg(s); };
        EXPECT_EQ(RedirectMidiChannel(c, 1, 4, r.prompts).Outcome, RedirectOutcome::Exchanged);
        EXPECT_EQ(eq->ChannelLabel, QLatin1String(k.label));
    }
}

}  // namespace

namespace {

// The Yamaha arrangers' shown part EQ window names the active strip with its
// new channel too (its edits go there), whichever of the eleven models.
TEST(ChannelRedirect, ArrangerPartEqWindowNamesTheActiveStripsNewChannel)
{
    for (const uint8_t code : {9, 31, 54, 62, 74, 41, 59, 70, 80, 97, 87}) {
        SCOPED_TRACE(int(code));
        const EffectModelDesc* m = EffectModel(code);
        ASSERT_NE(m, nullptr);
        for (const bool editing : {true, false}) {
            RedirectRig r;
            r.songWithSetup(true);
            EffectWindows w;
            effectfake::makeWindows(w, code);
            effectfake::FakeEditor* eq = effectfake::editor(w, m->Id, EffectWindowKind::MultiPart);
            ASSERT_NE(eq, nullptr);
            eq->Shown = true;
            r.ctx->mixer.ActiveMidiIndex = 1;
            RedirectContext c{r.ctx->doc, r.ctx->mixer, r.out};
            c.settings.MainCode = code;
            c.settings.YamahaDSPsEnabled = editing;
            w.Follow(r.ctx->doc.notifier());
            c.StripName = [](int s) { return QStringLiteral("Sound %1").arg(s); };
            EXPECT_EQ(RedirectMidiChannel(c, 1, 4, r.prompts).Outcome, RedirectOutcome::Exchanged);
            EXPECT_EQ(eq->ChannelLabel, editing ? QStringLiteral("Ch 5 - Sound 1") : QString());
        }
    }
}

}  // namespace

namespace {

// The window hears the new caption once the exchange's edit let the song
// go, as every notice of an edit: a window that edits the song in turn, or
// waits for the player, cannot hold the player up or lock against it.
TEST(ChannelRedirect, PartEqCaptionIsToldWithTheSongFree)
{
    RedirectRig r;
    r.songWithSetup(true);
    r.ctx->mixer.ActiveMidiIndex = 1;
    RedirectContext c{r.ctx->doc, r.ctx->mixer, r.out};
    c.settings.MainCode = 62;
    c.StripName = [](int s) { return QStringLiteral("Sound %1").arg(s); };
    int told = 0, whileLocked = 0;
    QObject::connect(&r.ctx->doc.notifier(), &SongNotifier::effectChannelLabelChanged,
                     [&](const EffectBlockRef&, const QString&) {
                         ++told;
                         // Another thread, as the player's: can it take the song now?
                         bool free = false;
                         std::thread player([&] {
                             free = r.ctx->doc.song().Mutex.try_lock();
                             if (free) r.ctx->doc.song().Mutex.unlock();
                         });
                         player.join();
                         whileLocked += !free;
                     });
    EXPECT_EQ(RedirectMidiChannel(c, 1, 4, r.prompts).Outcome, RedirectOutcome::Exchanged);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(whileLocked, 0);
}

}  // namespace
