// Which System Exclusive bodies set a keyboard back to its defaults, and what
// a reset gives a channel: the player counts what a keyboard holds from them.
#include "core/SoundSets.h"

#include <gtest/gtest.h>

#include <QByteArray>

using namespace vlx;

// Named: the tests of this folder build as one unit.
namespace resetsysex {

QByteArray body(std::initializer_list<int> b)
{
    QByteArray a;
    for (int c : b) a.append(char(c));
    return a;
}

TEST(ResetSysex, TheResetsOfEveryFamilyAndNothingElse)
{
    struct Case {
        const char* what;
        QByteArray body;  // after F0
        bool reset;
    };
    const Case cases[] = {
        {"GM System On", body({0x7E, 0x7F, 0x09, 0x01, 0xF7}), true},
        {"GM System On to device 16", body({0x7E, 0x10, 0x09, 0x01, 0xF7}), true},
        {"GM2 System On", body({0x7E, 0x7F, 0x09, 0x03, 0xF7}), true},
        {"GM System Off", body({0x7E, 0x7F, 0x09, 0x02, 0xF7}), false},
        {"GS reset", body({0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}), true},
        {"GS reset to device 0", body({0x41, 0x00, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}), true},
        {"a GS part's parameter", body({0x41, 0x10, 0x42, 0x12, 0x40, 0x11, 0x15, 0x01, 0x19, 0xF7}), false},
        {"XG System On", body({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}), true},
        {"XG System On to device 2", body({0x43, 0x12, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}), true},
        {"XG All Parameter Reset", body({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7F, 0x00, 0xF7}), true},
        {"an XG dump request, not a parameter change", body({0x43, 0x20, 0x4C, 0x00, 0x00, 0x7E, 0xF7}), false},
        {"an XG drum setup reset", body({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7D, 0x00, 0xF7}), false},
        {"Ketron reset", body({0x26, 0x7B, 0x0E, 0x00, 0x01, 0xF7}), true},
        {"XG System On cut short", body({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00}), false},
        {"empty", QByteArray(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsResetSysex(c.body), c.reset) << c.what;
}

TEST(ResetSysex, ResetValuesOfAChannel)
{
    struct Controller {
        int c, value;
    };
    for (const Controller k : {Controller{1, 0}, {7, 100}, {10, 64}, {11, 127}, {71, 64}, {72, 64}, {73, 64},
                               {74, 64}, {91, 40}, {93, 0}, {94, 0}, {0, -1}, {32, -1}, {64, -1}})
        EXPECT_EQ(ResetControllerValue(k.c), k.value) << k.c;
    // Channel 10 is the drum channel after a reset: the model's kit; every
    // other channel bank 0/0, program 0.
    struct Sound {
        int code, channel;
        BankProgram sound;
    };
    for (const Sound s : {Sound{74, 9, {127, 0, 0}}, {82, 9, {120, 0, 0}}, {71, 9, {120, 0, 0}}, {0, 9, {-1, -1, 0}},
                          {74, 2, {0, 0, 0}}, {82, 0, {0, 0, 0}}, {0, 15, {0, 0, 0}}})
        EXPECT_EQ(ResetSoundOf(s.code, s.channel), s.sound) << s.code << " channel " << s.channel + 1;
}

}  // namespace resetsysex
