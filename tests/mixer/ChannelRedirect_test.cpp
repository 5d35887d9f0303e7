// Channel redirection: two strips exchange the MIDI channels their events
// leave on, in the song, in the player and in a saved file.
#include "mixer/ChannelRedirect.h"
#include "mixer/RedirectRig.h"

#include "app/SongIO.h"
#include "support/SysexTemplates.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace mixertest;

namespace {

using testutil::bytes;

// ---- An independent count of a file's channel messages per channel ---------------

uint32_t readVlq(const QByteArray& d, int& i)
{
    uint32_t v = 0;
    while (i < d.size()) {
        const uint8_t b = uint8_t(d[i++]);
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) break;
    }
    return v;
}

// Channel messages per channel (index 16: the number of track chunks), read
// from the bytes with running status; -1 in [0] when the bytes do not parse.
std::array<int, 17> channelCounts(const QByteArray& d)
{
    std::array<int, 17> n{};
    int i = 14;
    while (i + 8 <= d.size()) {
        if (d.mid(i, 4) != "MTrk") return {-1};
        const int len = (uint8_t(d[i + 4]) << 24) | (uint8_t(d[i + 5]) << 16) | (uint8_t(d[i + 6]) << 8) | uint8_t(d[i + 7]);
        int p = i + 8;
        const int end = p + len;
        uint8_t status = 0;
        ++n[16];
        while (p < end) {
            readVlq(d, p);
            uint8_t b = uint8_t(d[p]);
            if (b >= 0x80) ++p; else b = status;
            if (b == 0xFF) {
                ++p;  // type
                p += int(readVlq(d, p));
            } else if (b == 0xF0 || b == 0xF7) {
                p += int(readVlq(d, p));
            } else if (b >= 0x80) {
                status = b;
                ++n[size_t(b & 0x0F)];
                p += (b & 0xF0) == 0xC0 || (b & 0xF0) == 0xD0 ? 1 : 2;
            } else {
                return {-1};
            }
        }
        i = end;
    }
    return n;
}

QStringList corpus()
{
    const QDir d(QStringLiteral("/usr/share/games/openttd/baseset/openmsx"));
    QStringList out;
    for (const QString& f : d.entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name)) out << d.filePath(f);
    return out;
}

QByteArray encode(HeadlessSong& h)
{
    QByteArray out;
    EXPECT_TRUE(h.encode(1, QStringLiteral("x.mid"), out).ok());
    return out;
}

TEST(ChannelRedirectFile, CorpusSongExchangesStrips2And5AndBackByteForByte)
{
    const QStringList songs = corpus();
    if (songs.isEmpty()) GTEST_SKIP() << "openttd-openmsx is not installed (scripts/setup)";
    for (const QString& path : songs) {
        HeadlessSong h(0);
        ASSERT_TRUE(h.open(path)) << path.toStdString();
        const QByteArray before = encode(h);
        const auto n0 = channelCounts(before);
        ASSERT_GE(n0[0], 0);
        if (n0[1] == 0 || n0[4] == 0 || n0[1] == n0[4]) continue;  // a song that uses both channels, unequally

        const auto strips = ExchangeStripChannels(h.song, 1, 4);
        EXPECT_EQ(strips, std::make_pair(1, 4));
        EXPECT_EQ(h.song.MidiData[1].MidiChannel, 4);
        EXPECT_EQ(h.song.MidiData[4].MidiChannel, 1);
        const auto n1 = channelCounts(encode(h));
        for (int c = 0; c < 17; ++c) {
            const int want = c == 1 ? n0[4] : c == 4 ? n0[1] : n0[size_t(c)];
            EXPECT_EQ(n1[size_t(c)], want) << "channel " << c << " of " << path.toStdString();
        }
        // The strips now sit on each other's channel: exchanging the channels again goes back.
        EXPECT_EQ(ExchangeStripChannels(h.song, 1, 4), std::make_pair(4, 1));
        EXPECT_EQ(encode(h), before);
        return;
    }
    FAIL() << "no corpus song uses channels 2 and 5";
}

// ---- The exchange through the mixer's popup (the recorder keeps three bytes a message) ------------------------------------

TEST(ChannelRedirect, OccupiedTargetWhileStoppedAsksExchangesAndKeepsSoundOffPending)
{
    RedirectRig r;
    r.songWithSetup(true);
    r.ctx->mixer.ActiveMidiIndex = 1;
    r.ctx->mixer.ActiveMidiChannel = 1;
    const RedirectResult res = r.redirect(1, 4);
    EXPECT_EQ(res.Outcome, RedirectOutcome::Exchanged);
    EXPECT_EQ(res.Source, 1);
    EXPECT_EQ(res.Target, 4);
    EXPECT_TRUE(res.Occupied);
    ASSERT_EQ(r.questions.size(), 1);
    EXPECT_EQ(r.questions[0], QStringLiteral("There are already midi events on midi channel 5!\rShould the midi events "
                                             "from midi channel 2 be redirected on midi channel 5?"));
    EXPECT_EQ(r.song().MidiData[1].MidiChannel, 4);
    EXPECT_EQ(r.song().MidiData[4].MidiChannel, 1);
    EXPECT_EQ(r.rt(1).MidiChannel, 4);
    EXPECT_EQ(r.rt(4).MidiChannel, 1);
    EXPECT_EQ(r.rt(1).SoundOff, 1);
    EXPECT_EQ(r.rt(4).SoundOff, 1);
    EXPECT_EQ(r.ctx->mixer.ActiveMidiChannel, 4);
    EXPECT_TRUE(r.sent().empty());
    EXPECT_TRUE(r.ctx->SongChanged);
    EXPECT_TRUE(r.ctx->AutoBackupChanged);
}

TEST(ChannelRedirect, NothingChangesWhenDeclinedOnADrumStripOrOnTheSameChannel)
{
    struct Case {
        const char* name;
        uint8_t source, target;
        bool answer;
        int drumStrip;
        RedirectOutcome outcome;
        int messages;
    };
    const Case cases[] = {
        {"declined", 1, 4, false, 16, RedirectOutcome::Declined, 0},
        {"target is a drum editor's strip", 1, 4, true, 4, RedirectOutcome::DrumStrip, 1},
        {"source is a drum editor's strip", 1, 4, true, 1, RedirectOutcome::DrumStrip, 1},
        {"same channel", 4, 4, true, 16, RedirectOutcome::SameChannel, 0},
    };
    for (const Case& k : cases) {
        RedirectRig r;
        r.songWithSetup(true);
        r.answer = k.answer;
        r.player->DrumParts[2].DrumMidiChannel = k.drumStrip;
        const RedirectResult res = r.redirect(k.source, k.target);
        EXPECT_EQ(res.Outcome, k.outcome) << k.name;
        EXPECT_EQ(r.messages.size(), k.messages) << k.name;
        if (k.messages) EXPECT_EQ(r.messages[0], QStringLiteral("Function not allowed on drum tracks!"));
        for (int s = 0; s < 16; ++s) {
            EXPECT_EQ(r.song().MidiData[size_t(s)].MidiChannel, s) << k.name;
            EXPECT_EQ(r.rt(s).MidiChannel, s) << k.name;
            EXPECT_EQ(r.rt(s).SoundOff, kUnset) << k.name;
        }
        EXPECT_FALSE(r.ctx->SongChanged) << k.name;
        EXPECT_FALSE(r.ctx->AutoBackupChanged) << k.name;
    }
}

TEST(ChannelRedirect, EmptyTargetWhilePlayingSilencesTheOldChannelAndSetsUpTheNewOne)
{
    RedirectRig r;
    r.songWithSetup(false);
    r.playing(true);
    const RedirectResult res = r.redirect(1, 6);
    EXPECT_EQ(res.Outcome, RedirectOutcome::Exchanged);
    EXPECT_FALSE(res.Occupied);
    EXPECT_TRUE(r.questions.isEmpty());
    const std::vector<QByteArray> want = {
        bytes({0xB1, 120, 0}), bytes({0xB1, 123, 0}),  // the channel the strip leaves
        bytes({0xB6, 120, 0}), bytes({0xB6, 123, 0}),  // the strip's set-up on its new channel
        bytes({0xB6, 0, 8}),   bytes({0xC6, 5, 0}),      bytes({0xB6, 7, 100}), bytes({0xB6, 10, 30}),
    };
    EXPECT_EQ(r.sent(), want);
    EXPECT_EQ(r.rt(1).MidiChannel, 6);
    EXPECT_EQ(r.rt(6).MidiChannel, 1);
    EXPECT_EQ(r.rt(1).SoundOff, kUnset);
    EXPECT_EQ(r.rt(6).SoundOff, kUnset);
    // The strip's events are saved on their new channel: a real change.
    EXPECT_TRUE(r.ctx->SongChanged);
}

TEST(ChannelRedirect, OccupiedTargetWhilePlayingResendsBothStripsOnTheirNewChannels)
{
    RedirectRig r;
    r.songWithSetup(true);
    r.playing(true);
    r.redirect(1, 4);
    const std::vector<QByteArray> want = {
        // strip 4 (program 40) takes channel 2 ...
        bytes({0xB1, 120, 0}), bytes({0xB1, 123, 0}), bytes({0xC1, 40, 0}),
        // ... and strip 1 channel 5.
        bytes({0xB4, 120, 0}), bytes({0xB4, 123, 0}), bytes({0xB4, 0, 8}), bytes({0xC4, 5, 0}), bytes({0xB4, 7, 100}),
        bytes({0xB4, 10, 30}),
    };
    EXPECT_EQ(r.sent(), want);
}

TEST(ChannelRedirect, StripsOnAnotherRouteAreSetUpThere)
{
    RedirectRig r;
    r.songWithSetup(false);
    r.rt(1).MidiOutIndex = 1;  // strip 1 plays through "Port B"
    r.playing(true);
    r.redirect(1, 6);
    std::vector<QString> ports;
    for (const Sent& s : r.rec.take()) ports.push_back(s.Port);
    // Channel 2 of port B silenced, channel 7 of port A (strip 6's route) silenced,
    // then strip 1's set-up on channel 7 of its own port B.
    ASSERT_EQ(ports.size(), 10u);
    EXPECT_EQ(ports[0], "Port B");
    EXPECT_EQ(ports[1], "Port B");
    EXPECT_EQ(ports[2], "Port A");
    EXPECT_EQ(ports[3], "Port A");
    for (size_t i = 4; i < ports.size(); ++i) EXPECT_EQ(ports[i], "Port B") << i;
}

TEST(ChannelRedirect, KorgPartEqSettingsChangePlacesKeepingTheirPartAddress)
{
    RedirectRig r;
    r.songWithSetup(true);
    SysexBindings b;
    std::deque<TypMidiEvent> events;
    auto korg = [&](int part, int gain) {
        return testutil::sysexEvent(events,
                                    bytes({0x42, 0x7F, 0x60, 0x00, 0x01, 0x00, 0x10, 0x00, part, 0x00, gain, 0x01, 0x00,
                                           0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x5A, 0xF7}),
                                    true);
    };
    b.KorgPaXXXPartEQ[1] = korg(1, 0x11);
    b.KorgPaXXXPartEQ[4] = korg(4, 0x44);
    r.grab(true);
    // The exchange is an edit of the part EQ block: its open window shows the new settings.
    std::vector<EffectBlockRef> blocks;
    QObject::connect(&r.ctx->doc.notifier(), &SongNotifier::effectsChanged,
                     [&](const EffectBlockRef& block) { blocks.push_back(block); });
    r.redirect(1, 4, 42, &b, true);
    EXPECT_EQ(blocks, (std::vector<EffectBlockRef>{{42, EffectBlockId::SongPartEq}}));
    EXPECT_EQ(b.KorgPaXXXPartEQ[1]->Meta,
              bytes({0x42, 0x7F, 0x60, 0x00, 0x01, 0x00, 0x10, 0x00, 0x01, 0x00, 0x44, 0x01, 0x00, 0x00, 0x02, 0x00,
                     0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x5A, 0xF7}));
    EXPECT_EQ(b.KorgPaXXXPartEQ[4]->Meta,
              bytes({0x42, 0x7F, 0x60, 0x00, 0x01, 0x00, 0x10, 0x00, 0x04, 0x00, 0x11, 0x01, 0x00, 0x00, 0x02, 0x00,
                     0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x5A, 0xF7}));
    // Held open: T's message (part 5) first, then S's.
    const auto sent = r.sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], QByteArray(1, char(0xF0)) + b.KorgPaXXXPartEQ[4]->Meta);
    EXPECT_EQ(sent[1], QByteArray(1, char(0xF0)) + b.KorgPaXXXPartEQ[1]->Meta);
}

}  // namespace

namespace {

// The Korg Pa part EQ messages are the parts' (channels'): a strip that was
// redirected before takes its settings from the part it plays on now. Strip 1
// goes to channel 5 (strip 4 to channel 2), then on to the empty channel 7.
TEST(ChannelRedirect, KorgPartEqFollowsTheChannelsAStripPlaysOnAfterAnEarlierExchange)
{
    RedirectRig r;
    r.songWithSetup(true);
    SysexBindings b;
    std::deque<TypMidiEvent> events;
    for (auto [part, gain] : {std::pair{1, 0x11}, {4, 0x44}, {6, 0x66}})
        b.KorgPaXXXPartEQ[size_t(part)] = testutil::sysexEvent(
            events,
            bytes({0x42, 0x7F, 0x60, 0x00, 0x01, 0x00, 0x10, 0x00, part, 0x00, gain, 0x01, 0x00, 0x00, 0x02, 0x00, 0x03,
                   0x00, 0x04, 0x00, 0x05, 0x00, 0x5A, 0xF7}),
            true);
    auto gains = [&b] {
        std::vector<int> g;
        for (int part : {1, 4, 6}) g.push_back(uint8_t(b.KorgPaXXXPartEQ[size_t(part)]->Meta[10]));
        return g;
    };
    r.redirect(1, 4, 42, &b, true);
    EXPECT_EQ(gains(), (std::vector<int>{0x44, 0x11, 0x66}));
    r.redirect(4, 6, 42, &b, true);
    // Strip 1's settings go on with it to channel 7; strip 4 keeps its own on channel 2.
    EXPECT_EQ(gains(), (std::vector<int>{0x44, 0x66, 0x11}));
    for (int part : {1, 4, 6}) EXPECT_EQ(int(b.KorgPaXXXPartEQ[size_t(part)]->Meta[8]), part);
}

}  // namespace
