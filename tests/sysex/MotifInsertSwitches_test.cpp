// The Motif insertion switches: the bit mask of the switch message, the
// eight-part limit, the connection labels and their template event.
#include "sysex/MotifInsertSwitches.h"

#include "support/SysexTemplates.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <deque>

using namespace vlx;
using testutil::bytes;

namespace {

// Checks the sixteen insertion switches from mask bytes up to row colours. Switch states travel
// through MotifInsertSwitchBytes into the bound message, and ToggleMotifInsert then hands the
// changed body to a sender. SwitchRig supplies the song, bindings, message and a sender that can
// be turned live; RackRig adds the label data of the connection and row tests. Parts count from 1
// in the initialiser lists but from 0 in the calls under test, so index 8 is part 9.
std::array<bool, 16> parts(std::initializer_list<int> on)
{
    std::array<bool, 16> a{};
    for (int p : on) a[size_t(p - 1)] = true;
    return a;
}

TEST(MotifInsertSwitches, SwitchStatesGiveTheMaskBytes)
{
    // Seven bits fit in a data byte, so the mask is split: b10 holds parts 1 to 7, b9 parts 8 to
    // 14 and b8 parts 15 and 16, lowest bit first. With parts 3 and 10 to 16 off, b10 is 7F - 04 =
    // 7B and b9 is 01 + 02 = 03. The names are the bytes' indexes in the message body without F0.
    struct Case {
        std::initializer_list<int> on;  // parts 1..16
        int b8, b9, b10;
    };
    const Case cases[] = {
        {{}, 0x00, 0x00, 0x00},
        {{1, 2, 3, 4, 5, 6, 7, 8}, 0x00, 0x01, 0x7F},
        {{1, 2, 4, 5, 6, 7, 8, 9}, 0x00, 0x03, 0x7B},
        {{1}, 0x00, 0x00, 0x01},
        {{7}, 0x00, 0x00, 0x40},
        {{8}, 0x00, 0x01, 0x00},
        {{14}, 0x00, 0x40, 0x00},
        {{15}, 0x01, 0x00, 0x00},
        {{16}, 0x02, 0x00, 0x00},
        {{9, 10, 11, 12, 13, 14, 15, 16}, 0x03, 0x7E, 0x00},
    };
    for (const Case& k : cases) {
        const auto b = MotifInsertSwitchBytes(parts(k.on));
        EXPECT_EQ(b, (std::array<uint8_t, 3>{uint8_t(k.b8), uint8_t(k.b9), uint8_t(k.b10)}))
            << int(b[0]) << " " << int(b[1]) << " " << int(b[2]);
    }
}

// Not to be copied: msg refers into this object's events and send captures its address, so a copy
// would still work on the original.
struct SwitchRig {
    SongDocument doc;
    SysexBindings b;
    // Must stand before msg, whose initialiser uses it. A deque keeps its elements in place while
    // it grows at an end, so earlier event pointers survive further appends.
    std::deque<TypMidiEvent> events;
    TypMidiEvent& msg = *testutil::sysexEvent(
        events, bytes({0x43, 0x10, 0x7F, 0x03, 0x36, 0x00, 0x4D, 0x00, 0x00, 0x01, 0x7F, 0xF7}), true);
    std::vector<QByteArray> sent;
    bool live = false;
    // While live is false the body is not recorded and the result is false, which stands for a
    // sender that delivers nothing.
    MotifSysexSender send = [this](const QByteArray& body) {
        if (live) sent.push_back(body);
        return live;
    };

    // Motif XS, as the load creates it: parts 1 to 8 on.
    SwitchRig()
    {
        b.MotifSysex = &msg;
        b.MotifInsertsArray = parts({1, 2, 3, 4, 5, 6, 7, 8});
    }
};

TEST(MotifInsertSwitches, NinthPartIsRefusedUntilAnotherGoesOff)
{
    SwitchRig r;
    // Eight parts are on already, so index 8 is turned down and neither the switches nor the
    // song's changed flag move.
    EXPECT_EQ(ToggleMotifInsert(r.doc, r.b, 8, r.send), MotifSwitchChange::Refused);
    EXPECT_FALSE(r.b.MotifInsertsArray[8]);
    EXPECT_FALSE(r.doc.SongChanged);
    // The sender is not live yet, but the switch still goes off. Only the later change of part 9
    // may appear in sent.
    EXPECT_EQ(ToggleMotifInsert(r.doc, r.b, 2, r.send), MotifSwitchChange::SwitchedOff);
    r.live = true;
    EXPECT_EQ(ToggleMotifInsert(r.doc, r.b, 8, r.send), MotifSwitchChange::SwitchedOn);
    const QByteArray want = bytes({0x43, 0x10, 0x7F, 0x03, 0x36, 0x00, 0x4D, 0x00, 0x00, 0x03, 0x7B, 0xF7});
    EXPECT_EQ(r.msg.Meta, want);
    EXPECT_EQ(r.msg.DLength, 12);
    EXPECT_EQ(r.sent, std::vector<QByteArray>{want});
    EXPECT_TRUE(r.doc.SongChanged);
}

TEST(MotifInsertSwitches, WithoutAMessageOnlyTheSwitchesChange)
{
    SwitchRig r;
    r.b.MotifSysex = nullptr;
    r.live = true;
    // Leaves seven parts on, so the two refusals below come from the index being outside 0 to 15
    // and not from the eight-part limit.
    EXPECT_EQ(ToggleMotifInsert(r.doc, r.b, 0, r.send), MotifSwitchChange::SwitchedOff);
    EXPECT_FALSE(r.b.MotifInsertsArray[0]);
    EXPECT_TRUE(r.sent.empty());
    EXPECT_FALSE(r.doc.SongChanged);
    EXPECT_EQ(ToggleMotifInsert(r.doc, r.b, 16, r.send), MotifSwitchChange::Refused);
    EXPECT_EQ(ToggleMotifInsert(r.doc, r.b, -1, r.send), MotifSwitchChange::Refused);
}

// Row n owns inserts 2n and 2n + 1, its A and B. In connection, entry 2n is the value in effect
// and 2n + 1 the voice's own.
struct RackRig : SwitchRig {
    TMotifInsertArray inserts{};
    std::array<uint8_t, 32> connection{};
    MotifClickGate gate{true, true, true};

    PtrMidiEvent event(const QByteArray& meta, bool on) { return testutil::sysexEvent(events, meta, on); }
};

TEST(MotifInsertSwitches, ConnectionStepsRoundAndItsTemplateIsActiveAwayFromTheVoice)
{
    RackRig r;
    // Part 3: connection 1 in effect, the voice's 1.
    PtrMidiEvent c = r.event(bytes({0x43, 0x10, 0x7F, 0x03, 0x37, 0x02, 0x00, 0x01, 0xF7}), false);
    r.inserts[4].ConnectType = c;
    r.connection[4] = 1;
    r.connection[5] = 1;
    // The value steps 1, 2, 0, 1. Away from the voice's 1 the event has its full length of 9; back
    // at 1 the length is 0, which switches it off while its bytes still follow the value.
    const struct {
        int value, dlength;
        const char* text;
        uint32_t colour;
    } steps[] = {{2, 9, "<-", kMotifLabelEdited}, {0, 9, "||", kMotifLabelEdited}, {1, 0, "->", kMotifLabelPlain}};
    for (const auto& s : steps) {
        ASSERT_TRUE(StepMotifInsertConnection(r.doc, r.b, 2, r.gate, r.inserts, r.connection));
        EXPECT_EQ(r.connection[4], s.value);
        EXPECT_EQ(c->Meta, bytes({0x43, 0x10, 0x7F, 0x03, 0x37, 0x02, 0x00, s.value, 0xF7}));
        EXPECT_EQ(c->DLength, s.dlength);
        const MotifRowLook look = MotifRowLookFor(r.b, 2, &r.inserts, &r.connection);
        EXPECT_EQ(look.ConnectText, QLatin1String(s.text));
        EXPECT_EQ(look.Connect, s.colour);
    }
    // A value outside 0 to 2 starts again at 0.
    EXPECT_EQ(NextMotifConnection(7), 0);
    EXPECT_TRUE(r.sent.empty());  // a connection change is kept in the song, not sent
}

TEST(MotifInsertSwitches, ClicksOnLabelsAreIgnoredUnlessEverythingAllows)
{
    struct Case {
        const char* name;
        MotifClickGate gate;
        int row;
        bool allowed;
    };
    const Case cases[] = {
        {"all allow", {true, true, true}, 0, true},
        {"no song", {false, true, true}, 0, false},
        {"Motif editing off", {true, false, true}, 0, false},
        {"strip without events", {true, true, false}, 0, false},
        {"part switched off", {true, true, true}, 9, false},
    };
    for (const Case& k : cases) {
        RackRig r;
        EXPECT_EQ(MotifLabelClickAllowed(r.b, k.row, k.gate), k.allowed) << k.name;
        EXPECT_EQ(StepMotifInsertConnection(r.doc, r.b, k.row, k.gate, r.inserts, r.connection), k.allowed) << k.name;
        // Connections start at 0, so an allowed click gives 1 even though no ConnectType event is
        // bound; a refused click must leave the 0.
        EXPECT_EQ(r.connection[size_t(2 * k.row)], k.allowed ? 1 : 0) << k.name;
    }
}

TEST(MotifInsertSwitches, RowLookShowsActiveInsertionsAndSwitchedOffParts)
{
    RackRig r;
    // A bound parameter event alone does not mark a label. This one is inactive and row 0's A
    // stays plain, while the active one in insert 3, which is 2 * 1 + 1, marks row 1's B as
    // edited.
    r.inserts[0].DSPData.Parameter[3] = r.event(bytes({0x43, 0x10, 0x7F, 0x03, 0x38, 0x00, 0x03, 0x10, 0xF7}), false);
    r.inserts[3].DSPData.Parameter[5] = r.event(bytes({0x43, 0x10, 0x7F, 0x03, 0x39, 0x01, 0x05, 0x10, 0xF7}), true);
    const MotifRowLook row0 = MotifRowLookFor(r.b, 0, &r.inserts, &r.connection);
    EXPECT_EQ(row0.Fill, kMotifInsertOnColour);
    EXPECT_EQ(row0.A, kMotifLabelPlain);
    EXPECT_EQ(row0.Connect, kMotifLabelPlain);
    EXPECT_EQ(row0.B, kMotifLabelPlain);
    const MotifRowLook row1 = MotifRowLookFor(r.b, 1, &r.inserts, &r.connection);
    EXPECT_EQ(row1.A, kMotifLabelPlain);
    EXPECT_EQ(row1.B, kMotifLabelEdited);
    // Switching the part off outranks the edited state: B still has its active event but takes the
    // off colour.
    r.b.MotifInsertsArray[1] = false;
    const MotifRowLook off = MotifRowLookFor(r.b, 1, &r.inserts, &r.connection);
    EXPECT_EQ(off.Fill, kMotifInsertOffColour);
    EXPECT_EQ(off.A, kMotifLabelOff);
    EXPECT_EQ(off.Connect, kMotifLabelOff);
    EXPECT_EQ(off.B, kMotifLabelOff);
    // The Motif ES has no labels: only the switch.
    const MotifRowLook es = MotifRowLookFor(r.b, 1, nullptr, nullptr);
    EXPECT_EQ(es.Fill, kMotifInsertOffColour);
    EXPECT_TRUE(es.ConnectText.isEmpty());
}

}  // namespace
