// The Organ Flutes registrations: the table, the name an event carries,
// the Panel line it selects and the message that sets one, against bytes
// written out by hand.
#include "sounds/OrganFlutes.h"

#include <gtest/gtest.h>

using namespace vlx;

namespace organ_flutes_test {

const OrganFluteRow& rowNamed(int code, const char* name)
{
    for (const OrganFluteRow& r : OrganFluteVoiceTable(code))
        if (r.Name == QLatin1String(name)) return r;
    ADD_FAILURE() << name;
    return OrganFluteVoiceTable(code).front();
}

}  // namespace organ_flutes_test

using namespace organ_flutes_test;

TEST(OrganFlutes, MessagesAsTheKeyboardReadsThem)
{
    // Header, channel, the 21 flute bytes, 128 - (their sum mod 128), F7.
    const struct {
        const char* name;
        int channel;
        const char* hex;
    } cases[] = {
        {"EuroPops (OrganFlutes)", 2, "437301060B0000010602" "020406000000000008000800080000020900000000" "51F7"},
        {"FullEuro (OrganFlutes)", 0, "437301060B0000010600" "060708080808070806000000000000020900000000" "33F7"},
        {"BalladEuro (OrganFlutes)", 15, "437301060B000001060F" "010000000000000807000008080000020900000000" "55F7"},
    };
    for (const auto& c : cases) {
        const QByteArray m = organFluteMessage(c.channel, rowNamed(74, c.name));
        EXPECT_EQ(m.toHex().toUpper(), QByteArray(c.hex)) << c.name;
        EXPECT_EQ(m.size(), 33);
    }
}

TEST(OrganFlutes, NamesAndSelections)
{
    const QByteArray head = QByteArray::fromHex("437301060B0000010603");
    auto event = [&](int code, const char* name) {
        const OrganFluteRow& r = rowNamed(code, name);
        return head + QByteArray(reinterpret_cast<const char*>(r.Bytes.data()), 21) + QByteArray::fromHex("00F7");
    };
    EXPECT_EQ(OrganFluteVoiceTable(62).size(), 30u);
    EXPECT_EQ(OrganFluteVoiceTable(54).size(), 20u);
    EXPECT_EQ(organFluteRegistrationName(62, event(62, "EuroPops (OrganFlutes)")), "EuroPops (OrganFlutes)");
    // Tyros 3: the "ClariBars" bytes name "ClassicJazz", the later row.
    EXPECT_EQ(organFluteRegistrationName(54, event(54, "ClariBars")), "ClassicJazz");
    // No row: the model's default; a message shorter than 31 bytes matches none.
    const QByteArray custom = head + QByteArray(21, '\x05') + QByteArray::fromHex("00F7");
    EXPECT_EQ(organFluteRegistrationName(62, custom), "OrganFlutes (OrganFlutes)");
    EXPECT_EQ(organFluteRegistrationName(80, custom), "OrganFlutes (OrganFlutes)");
    EXPECT_EQ(organFluteRegistrationName(54, custom), "OrganFlutes");
    EXPECT_EQ(organFluteMatch(62, event(62, "EuroPops (OrganFlutes)").left(30)), "");

    const QStringList lines{"FullEuro (OrganFlutes)", "RockOrgan (OrganFlutes)", "RockOrgan (OrganFlutes)"};
    EXPECT_EQ(SelectOrganFluteVoice(74, event(74, "RockOrgan (OrganFlutes)"), lines, 0), 1);
    EXPECT_EQ(SelectOrganFluteVoice(74, event(74, "EuroPops (OrganFlutes)"), lines, 0), -1);  // no such line
    EXPECT_EQ(SelectOrganFluteVoice(74, custom, lines, 2), 2);                                // no row: unchanged
    EXPECT_EQ(SelectOrganFluteVoice(54, event(54, "ClariBars"), {"ClariBars", "ClassicJazz"}, 0), 1);
}
