// The GS delay time and feedback sliders: the message bytes with their
// Roland checksum, the value labels, and a move rewriting the song's message
// and sending it now or keeping it for the next start.
#include "mixer/MixerTestUtil.h"

#include "mixer/GsDelaySliders.h"

using namespace mixertest;

namespace {

// An independent check: address, value and checksum sum to a multiple of 128.
bool rolandSumIsZero(const QByteArray& body)
{
    int sum = 0;
    for (int i = 4; i <= 8; ++i) sum += uint8_t(body[i]);
    return sum % 128 == 0;
}

}  // namespace

TEST(GsDelaySliders, MessagesAndLabels)
{
    struct Case {
        GsDelayParam param;
        int value;
        std::initializer_list<int> bytes;
        const char* label;
    } cases[] = {
        {GsDelayParam::Time, 70, {0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x52, 0x46, 0x27, 0xF7}, "50"},
        {GsDelayParam::Time, 115, {0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x52, 0x73, 0x7A, 0xF7}, "999"},
        // A sum of exactly 128 gives the checksum 00.
        {GsDelayParam::Time, 109, {0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x52, 0x6D, 0x00, 0xF7}, "700"},
        {GsDelayParam::Time, 80, {0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x52, 0x50, 0x1D, 0xF7}, "100"},
        {GsDelayParam::Time, 90, {0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x52, 0x5A, 0x13, 0xF7}, "200"},
        {GsDelayParam::Time, 105, {0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x52, 0x69, 0x04, 0xF7}, "500"},
        {GsDelayParam::Time, 114, {0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x52, 0x72, 0x7B, 0xF7}, "950"},
        {GsDelayParam::Feedback, 102, {0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x59, 0x66, 0x00, 0xF7}, "38"},
        {GsDelayParam::Feedback, 80, {0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x59, 0x50, 0x16, 0xF7}, "16"},
        {GsDelayParam::Feedback, 64, {0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x59, 0x40, 0x26, 0xF7}, "0"},
        {GsDelayParam::Feedback, 127, {0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x59, 0x7F, 0x67, 0xF7}, "63"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const QByteArray body = GsDelayMessage(c.param, c.value);
        EXPECT_EQ(body, msg(c.bytes));
        EXPECT_TRUE(rolandSumIsZero(body));
        EXPECT_EQ(GsDelayValueText(c.param, c.value), QString::fromUtf8(c.label));
    }
    // The MP11's device byte.
    EXPECT_EQ(GsDelayMessage(GsDelayParam::Time, 70, 0x00),
              msg({0x41, 0x00, 0x42, 0x12, 0x40, 0x01, 0x52, 0x46, 0x27, 0xF7}));
}

namespace {

struct DelayRig : Rig {
    PtrMidiEvent time = nullptr, feedback = nullptr;
    // A song with both messages on track 0; `device` as found, the feedback inactive.
    explicit DelayRig(uint8_t device = 0x10)
    {
        load({0});
        time = add(song(), 0, NewSysexEvent(GsDelayMessage(GsDelayParam::Time, 80, device), 80));
        feedback = add(song(), 0, NewSysexEvent(GsDelayMessage(GsDelayParam::Feedback, 80, device), 90));
        feedback->DLength = 0;
        finish();
        SysexBindings& b = ctx->sysexBindings;
        b.RolandDelayTimeSysexEvent = time;
        b.RolandDelayFeedbackSysexEvent = feedback;
        b.RolandDelaySysexTrack = 0;
    }
    GsDelayMove move(GsDelayParam p, int v)
    {
        return MoveGsDelaySlider(ctx->doc, ctx->sysexBindings, p, v,
                                 [this](const QByteArray& body) { return ctx->live.SendSysexOrKeep(body); });
    }
};

}  // namespace

TEST(GsDelaySliders, MoveRewritesTheSongAndSendsOrKeeps)
{
    DelayRig r;
    // Stopped, the port not held open: nothing goes out, the last move waits.
    GsDelayMove m = r.move(GsDelayParam::Time, 115);
    EXPECT_TRUE(m.Applied);
    EXPECT_FALSE(m.Sent);
    EXPECT_FALSE(m.Activated);
    EXPECT_EQ(r.time->Meta, msg({0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x52, 0x73, 0x7A, 0xF7}));
    EXPECT_EQ(r.ctx->sysexBindings.DelayTimeSlider.Label, QStringLiteral("999"));
    EXPECT_TRUE(r.ctx->doc.AutoBackupChanged);
    m = r.move(GsDelayParam::Feedback, 102);
    EXPECT_TRUE(m.Activated);
    EXPECT_EQ(r.feedback->DLength, 10);
    EXPECT_EQ(r.player->RealtimeSysex, msg({0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x59, 0x66, 0x00, 0xF7}));
    EXPECT_TRUE(r.sent().empty());

    // Playing: the message goes out at once on the main output.
    r.playing(true);
    m = r.move(GsDelayParam::Time, 70);
    EXPECT_TRUE(m.Sent);
    const std::vector<QByteArray> sent = r.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], msg({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x52, 0x46, 0x27, 0xF7}));
    r.playing(false);

    // Values past the range are clamped to it.
    r.move(GsDelayParam::Time, 200);
    EXPECT_EQ(uint8_t(r.time->Meta[7]), 115);
    r.move(GsDelayParam::Feedback, 3);
    EXPECT_EQ(uint8_t(r.feedback->Meta[7]), 64);
}

TEST(GsDelaySliders, DeviceByteIsKeptAndMissingMessagesAreLeftAlone)
{
    {
        SCOPED_TRACE("a message written with device 00 keeps it");
        DelayRig r(0x00);
        r.move(GsDelayParam::Feedback, 80);
        EXPECT_EQ(r.feedback->Meta, msg({0x41, 0x00, 0x42, 0x12, 0x40, 0x01, 0x59, 0x50, 0x16, 0xF7}));
    }
    {
        SCOPED_TRACE("no message, or no song: nothing changes");
        DelayRig r;
        r.ctx->sysexBindings.RolandDelayTimeSysexEvent = nullptr;
        EXPECT_FALSE(r.move(GsDelayParam::Time, 90).Applied);
        EXPECT_FALSE(r.ctx->doc.SongChanged);
        r.song().MidiFileLoaded = false;
        EXPECT_FALSE(r.move(GsDelayParam::Feedback, 90).Applied);
        EXPECT_EQ(r.feedback->DLength, 0);
    }
}
