/*
 * Feeds system-exclusive payloads, written as hex text, to the explainer and compares the English
 * text that comes back. Most tests hand a table to one helper, which turns each row into bytes and
 * calls ExplainSysexMessage with the row's sound-set code and one edit flag for the whole table;
 * that flag picks the list's reading or the edit variant's. A payload starts after the F0 status
 * byte and normally keeps its closing F7. The other checks pass a whole event to ExplainSysex, or
 * cut payloads in exactly sized buffers. The tests share no mutable state, so they can run in any
 * order.
 */
#include "support/TestUtil.h"
#include "editors/EventExplainer.h"
#include "editors/SysexExplainer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

using namespace vlx;

namespace {

using testutil::hexText;

// One table row. The fields are filled by position, so code has to stay last with its default:
// most rows give two strings only.
struct Case {
    const char* bytes;
    const char* expected;
    // Rows without a code run with 0, which names effect blocks the way kTyros5 does: block 03 07
    // gives DSP9, that is 7 + 2.
    int code = 0;  // sound-set code of the main output
};

// The edit flag holds for the whole table, so a message whose text differs between the variants
// needs a row in two tables.
void expectAll(const std::vector<Case>& cases, bool edit)
{
    // EXPECT_EQ does not stop the loop, so one run reports all rows that fail; the streamed bytes,
    // code and variant tell which row it was. Qt compares a null and an empty QString as equal, so
    // either one satisfies a row that expects no text.
    for (const Case& c : cases)
        EXPECT_EQ(ExplainSysexMessage(hexText(c.bytes), {c.code, edit}), QString::fromLatin1(c.expected))
            << c.bytes << " code " << c.code << (edit ? " (edit)" : "");
}

// kGenos and kSX900 count the 03 nn effect blocks from DSP1, kTyros5 from DSP2, because there DSP1
// is the block at 02 01 40. Block 03 00 is therefore DSP1 for the first two and DSP2 for the last.
constexpr int kTyros5 = 74, kGenos = 87, kSX900 = 97;

}  // namespace

// Once a maker's header is recognised, an unknown address falls back to that maker's generic text.
// The 7E messages have no such fallback: another device byte (10 for 7F) or an extra byte before
// F7 leaves them without text. The same goes for the 54 and 64 models under 41 10 00 00 when a
// part or a value is out of range.
TEST(SysexExplainer, UniversalAndVendorMessages)
{
    // Numbers in the text are derived from address or value bytes, and the rows sit at the ends of
    // the ranges. Part is the low nibble plus one: 11 gives 2, 1F gives 16. An insert effect
    // parameter is the byte less 2: 05 gives 3 and 16 (22 decimal) gives 20, while 17 is already a
    // send level. A mono output is the value less 3: 0B gives 8, and 0C has no name.
    expectAll({
                  {"7E 7F 09 01 F7", "GM System On"},
                  {"7E 10 09 01 F7", ""},
                  {"7E 7F 09 02 F7", "GM System Off"},
                  {"7E 7F 09 03 F7", "GM2 System On"},
                  {"7E 7F 09 01 00 F7", ""},
                  {"7F 7F 04 01 00 7F F7", "Master Volume"},
                  {"7F 7F 04 03 00 40 F7", "Master Fine Tuning"},
                  {"7F 7F 04 04 00 40 F7", "Master Coarse Tuning"},
                  {"41 10 42 12 40 00 7F 00 41 F7", "Roland GS Reset"},
                  {"41 10 42 12 40 11 15 01 1A F7", "Roland Part 2: Drum MAP1"},
                  {"41 10 42 12 40 1F 15 00 0C F7", "Roland Part 16: Voice"},
                  {"41 10 42 12 40 10 1A 00 16 F7", "Roland Sysex"},
                  {"41 00 42 12 40 11 15 02 19 F7", "Dream Part 2: Drum MAP2"},
                  {"41 00 42 12 40 00 7F 00 41 F7", "Dream Sysex"},
                  {"41 10 45 12 10 00 00 41 F7", "Roland Display Sysex"},
                  {"41 10 42 12 40 01 52 05 68 F7", "Roland Delay-Time Sysex"},
                  {"41 10 42 12 40 43 22 01 5A F7", "Roland Insert EFX - On"},
                  {"41 10 42 12 40 03 00 01 10 2C F7", "Roland Insert EFX - Overdrive"},
                  {"41 10 42 12 40 03 00 01 11 2B F7", "Roland Insert EFX - Distorsion"},
                  {"41 10 42 12 40 03 00 01 21 1B F7", "Roland Insert EFX - Auto Wah"},
                  {"41 10 42 12 40 03 00 01 22 1A F7", "Roland Insert EFX - Rotary"},
                  {"41 10 42 12 40 03 00 01 30 0C F7", "Roland Sysex"},
                  {"41 10 42 12 40 03 05 40 78 F7", "Roland Insert EFX Parameter 3"},
                  {"41 10 42 12 40 03 16 40 67 F7", "Roland Insert EFX Parameter 20"},
                  {"41 10 42 12 40 03 17 40 66 F7", "Roland Insert EFX - Send Level to Reverb"},
                  {"41 10 42 12 40 03 19 40 64 F7", "Roland Insert EFX - Send Level to Delay"},
                  {"41 10 42 12 40 03 1A 40 63 F7", "Roland Sysex"},
                  {"41 10 42 12 40 03 1F 01 7D F7", "Roland Insert EFX - Send EQ Switch"},
                  {"41 10 00 00 54 12 18 00 20 44 01 00 F7", "Roland BK-9 Part 1 EQ Switch"},
                  {"41 10 00 00 54 12 18 00 2F 4B 40 00 F7", "Roland BK-9 Part 16 EQ High Gain"},
                  {"41 10 00 00 54 12 18 00 30 44 01 00 F7", ""},
                  {"41 10 00 00 64 12 18 00 04 40 00 F7", "Roland Integra-7 Common Chorus Level"},
                  {"41 10 00 00 64 12 18 00 06 40 00 F7", "Roland Integra-7 Common Reverb Level"},
                  {"41 10 00 00 64 12 18 00 21 7F 0B 00 F7", "Roland Integra-7 Part 2 to Mono Output 8"},
                  {"41 10 00 00 64 12 18 00 21 7F 0C 00 F7", ""},
                  {"41 10 00 00 64 12 18 00 5F 05 40 00 F7", "Roland Integra-7 Part 16 EQ Mid Q"},
                  {"26 7B 0F 00 03 01 F7", "Ketron Part 4: Rhythm part"},
                  {"26 7B 0F 00 00 00 F7", "Ketron Part 1: Voice part"},
                  {"26 7B 0E 00 01 F7", "Ketron Global GM Reset"},
                  {"26 7B 0E 00 02 F7", "Ketron Sysex"},
                  {"42 7F 60 00 01 00 10 00 05 40 F7", "Korg Pa - Part EQ for Channel 6"},
                  {"42 7F 60 00 01 00 10 00 F7", "Korg Sysex"},
                  {"50 2C 20 7E 1F 00 00 7F 00 F7", "Technics NX Sound On"},
                  {"50 2C 20 01 F7", "Technics Sysex"},
                  {"43 10 4C 00 00 7E 00 F7", "XG System On"},
                  {"43 10 4C 00 00 04 7F F7", "Yamaha Sysex"},
                  {"43 73 01 11 00 F7", ""},
                  {"", ""},
              },
              false);
}

// The fourth byte selects the model (00, 03 or 12), and the same address can mean different things
// on each. Models 03 and 12 have a Template entry at 02, which moves the chorus parameters behind
// it up by one byte: parameter 2 is at 04 on model 00 and at 05 on model 12. A rule changed for
// one model therefore has to be checked against the rows of the other two.
TEST(SysexExplainer, MotifParameterNames)
{
    // On model 00 the chorus parameter is the byte divided by 2: 20 (32 decimal) gives 16. On 03
    // and 12 it is the byte less one, divided by 2: insert byte 21 (33 decimal) also gives 16.
    // Output values depend on the model too: 41 is asn2 on 00 but asnR on 12. Texts are compared
    // exactly, so "MutiPart" and the space at the end of "Master EQ 3 Gain " belong to the
    // expected result.
    expectAll({
                  {"43 10 7F 00 36 02 04 40 F7", "Yamaha Motif ES - Chorus Parameter 2"},
                  {"43 10 7F 12 36 02 04 40 F7", ""},
                  {"43 10 7F 12 36 02 05 40 F7", "Yamaha Motif XF - Chorus Parameter 2"},
                  {"43 10 7F 03 36 02 02 00 F7", "Yamaha Motif XS - Chorus Template"},
                  {"43 10 7F 00 36 02 02 00 F7", "Yamaha Motif ES - Chorus Parameter 1"},
                  {"43 10 7F 00 36 02 20 00 F7", "Yamaha Motif ES - Chorus Parameter 16"},
                  {"43 10 7F 00 36 02 24 00 F7", "Yamaha Motif ES - Chorus Send Chorus To Reverb"},
                  {"43 10 7F 12 36 02 25 00 F7", "Yamaha Motif XF - Chorus Send Chorus To Reverb"},
                  {"43 10 7F 00 36 01 00 00 F7", "Yamaha Motif ES - Reverb Effect Type"},
                  {"43 10 7F 00 36 01 23 00 F7", "Yamaha Motif ES - Reverb Pan"},
                  {"43 10 7F 00 36 01 24 00 F7", ""},
                  {"43 10 7F 03 36 01 25 00 F7", ""},
                  {"43 10 7F 00 36 11 22 01 F7", "Yamaha Motif ES - Master FX On/Off"},
                  {"43 10 7F 12 36 11 23 01 F7", "Yamaha Motif XF - Master FX On/Off"},
                  {"43 10 7F 12 36 11 24 01 F7", ""},
                  {"43 10 7F 00 36 10 07 40 F7", ""},
                  {"43 10 7F 00 36 10 08 40 F7", "Yamaha Motif ES - Master EQ 3 Gain "},
                  {"43 10 7F 03 36 10 13 40 F7", "Yamaha Motif XS - Master EQ 5 Shape"},
                  {"43 10 7F 00 37 00 1E 41 F7", "Yamaha Motif ES - MutiPart1 - Output Select to asn2"},
                  {"43 10 7F 00 37 00 1E 00 F7", "Yamaha Motif ES - MutiPart1 - Output Select to L&R"},
                  {"43 10 7F 00 37 01 1E 09 F7", "Yamaha Motif ES - MutiPart2 - Output Select to asn3&4"},
                  {"43 10 7F 12 37 0F 1F 4F F7", "Yamaha Motif XF - MutiPart16 - Output Select to mLAN14"},
                  {"43 10 7F 03 37 00 1F 0A F7", "Yamaha Motif XS - MutiPart1 - Output Select to mLAN3&4"},
                  {"43 10 7F 12 37 00 1F 41 F7", "Yamaha Motif XF - MutiPart1 - Output Select to asnR"},
                  {"43 10 7F 12 37 02 38 40 F7", "Yamaha Motif XF - MutiPart3 - EQ Mid Q"},
                  {"43 10 7F 00 37 20 2E 40 F7", "Yamaha Motif ES - MutiPart33 - EQ Low Frequency"},
                  {"43 10 7F 12 37 00 2E 40 F7", ""},
                  // a parameter byte of FF names no multi-part parameter on any model
                  {"43 10 7F 00 37 00 FF 40 F7", ""},
                  {"43 10 7F 12 37 00 FF 40 F7", ""},
                  {"43 10 7F 03 37 00 FF 40 F7", ""},
                  {"43 11 7F 00 36 02 00 41 F7", ""},
                  {"43 10 7F 12 36 00 4D 01 F7", "Yamaha Motif XF - Insertion Part SW"},
                  {"43 10 7F 12 36 00 4D 00 F7", "Yamaha Motif XF - Insertion Part SW"},
                  {"43 10 7F 00 36 00 60 01 F7", "Yamaha Motif ES - Insertion Part SW"},
                  {"43 10 7F 00 36 00 4D 01 F7", ""},
                  {"43 10 7F 00 40 03 00 01 F7", ""},
                  {"43 10 7F 03 40 03 21 01 F7", "Yamaha Motif XS - Insert A Parameter 16"},
                  {"43 10 7F 12 40 04 02 01 F7", "Yamaha Motif XF - Insert B Template"},
                  {"43 10 7F 12 40 00 4E 01 F7", "Yamaha Motif XF - Insert Connect Type"},
                  {"43 10 7F 03 0D 00 00 01 F7", "Yamaha Motif XS - Part Set Control"},
                  {"43 10 7F 05 36 02 00 41 F7", ""},
              },
              false);
}

// The same bytes are run under several sound-set codes, since the code decides both the name of a
// block and whether it exists. With 0 or kTyros5 the last 03 block is 07 (DSP9); with kGenos it is
// 13 (19 decimal, DSP20). Block 02 01 40 has a name with kTyros5 and none with kGenos, where DSP1
// is already 03 00. Reverb and chorus read the same under both.
TEST(SysexExplainer, XGEffectBlocksFollowTheMainOutputsNaming)
{
    // Two-byte values advance the address by 2. In block 02 01, address 54 gives (54 - 40) / 2 =
    // hex 14 / 2 = parameter 10. The 03 blocks reach a parameter by two addresses: 03 (the byte
    // less one) and 32 (half the distance from 30, plus one) are both parameter 2. Parameters 11
    // to 16 have single-byte addresses of their own, so 25 gives 16.
    expectAll({
                  {"43 10 4C 03 00 0C 7F F7", "Yamaha DSP2 - Part Number", kTyros5},
                  {"43 10 4C 03 00 0C 7F F7", "Yamaha Genos DSP1 - Part Number", kGenos},
                  {"43 10 4C 03 00 0C 7F F7", "Yamaha Genos DSP1 - Part Number", kSX900},
                  {"43 10 4C 03 13 00 01 F7", "Yamaha Genos DSP20 - Effect Type", kGenos},
                  {"43 10 4C 03 13 00 01 F7", "", kTyros5},
                  {"43 10 4C 03 07 00 01 F7", "Yamaha DSP9 - Effect Type", 0},
                  {"43 10 4C 03 08 00 01 F7", "", kTyros5},
                  {"43 10 4C 03 08 00 01 F7", "Yamaha Genos DSP9 - Effect Type", kGenos},
                  {"43 10 4C 03 14 00 01 F7", "", kGenos},
                  {"43 10 4C 03 14 00 01 F7", "", 0},
                  {"43 10 4C 02 01 40 01 F7", "Yamaha DSP1 - Effect Type", kTyros5},
                  {"43 10 4C 02 01 40 01 F7", "", kGenos},
                  {"43 10 4C 02 01 00 01 F7", "Yamaha Reverb - Effect Type", kTyros5},
                  {"43 10 4C 02 01 00 01 F7", "Yamaha Reverb - Effect Type", kGenos},
                  {"43 10 4C 02 01 20 41 F7", "Yamaha Chorus - Effect Type", kTyros5},
                  {"43 10 4C 02 01 20 41 F7", "Yamaha Chorus - Effect Type", kGenos},
                  // the second byte of a two-byte value has no name of its own
                  {"43 10 4C 02 01 01 00 F7", ""},
                  {"43 10 4C 02 01 21 00 F7", ""},
                  {"43 10 4C 02 01 41 00 F7", ""},
                  {"43 10 4C 02 01 43 00 F7", ""},
                  {"43 10 4C 02 01 55 00 F7", ""},
                  {"43 10 4C 03 00 31 00 F7", ""},
                  {"43 10 4C 03 00 41 00 F7", ""},
                  {"43 10 4C 02 01 42 01 02 F7", "Yamaha DSP1 - Parameter 1"},
                  {"43 10 4C 02 01 54 01 02 F7", "Yamaha DSP1 - Parameter 10"},
                  {"43 10 4C 02 01 75 00 F7", "Yamaha DSP1 - Parameter 16"},
                  {"43 10 4C 02 01 5E 00 F7", "Yamaha DSP1 - Cat Variation"},
                  {"43 10 4C 02 01 60 00 F7", "Yamaha DSP1 - AC2 Variation"},
                  {"43 10 4C 03 01 32 00 F7", "Yamaha DSP3 - Parameter 2"},
                  {"43 10 4C 03 01 03 00 F7", "Yamaha DSP3 - Parameter 2"},
                  {"43 10 4C 03 01 42 00 F7", "Yamaha DSP3 - Parameter 10"},
                  {"43 10 4C 03 01 25 00 F7", "Yamaha DSP3 - Parameter 16"},
                  {"43 10 4C 03 01 0F 00 F7", "Yamaha DSP3 - Cat Insertion"},
                  {"43 10 4C 02 01 0D 40 F7", "Yamaha Reverb - Panorama"},
                  {"43 10 4C 02 01 15 40 F7", "Yamaha Reverb - Parameter 16"},
                  {"43 10 4C 02 01 2D 40 F7", "Yamaha Chorus - Pan"},
                  {"43 10 4C 02 01 2E 40 F7", "Yamaha Chorus - Send Chorus To Reverb"},
                  {"43 10 4C 02 01 30 40 F7", "Yamaha Chorus - Parameter 11"},
                  {"43 11 4C 02 01 0C 40 F7", ""},
                  {"43 10 4C 02 01 F7", ""},
                  {"43 10 4C 02 40 00 01 F7", "Yamaha Master EQ Type"},
                  {"43 10 4C 02 40 04 01 F7", "Yamaha Master EQ 1 - Shape"},
                  {"43 10 4C 02 40 14 01 F7", "Yamaha Master EQ 5 - Shape"},
                  {"43 10 4C 02 40 08 01 F7", "Yamaha Master EQ - Not used"},
                  {"43 10 4C 02 40 0C 01 F7", "Yamaha Master EQ - Not used"},
                  {"43 10 4C 02 40 10 01 F7", "Yamaha Master EQ - Not used"},
                  {"43 10 4C 02 40 15 01 F7", "Yamaha Master EQ - Not used"},
              },
              false);
}

// Part numbers are the address byte plus one, so 20 (32 decimal) is MultiPart 33, whereas drum
// notes are printed as stored: 24 is note 36. The part mode text depends on the value: 1, 2 and 3
// give DRUMS1, DRUMS and DRUMS2, and both 0 and the unlisted 5 give Normal. Gaps in the 08 and 30
// tables read "Not Used", but 0A 00 30 gives no text.
TEST(SysexExplainer, XGPartDrumSetupAndOrganFlutes)
{
    expectAll({
                  {"43 10 4C 08 02 0B 64 F7", "Yamaha MultiPart 3 - Volume"},
                  {"43 10 4C 08 00 07 02 F7", "Yamaha MultiPart 1 - Part Mode DRUMS"},
                  {"43 10 4C 08 00 07 01 F7", "Yamaha MultiPart 1 - Part Mode DRUMS1"},
                  {"43 10 4C 08 00 07 03 F7", "Yamaha MultiPart 1 - Part Mode DRUMS2"},
                  {"43 10 4C 08 00 07 00 F7", "Yamaha MultiPart 1 - Part Mode Normal"},
                  {"43 10 4C 08 00 07 05 F7", "Yamaha MultiPart 1 - Part Mode Normal"},
                  {"43 10 4C 08 0F 2A 00 F7", "Yamaha MultiPart 16 - Not Used"},
                  {"43 10 4C 08 20 4C 40 F7", "Yamaha MultiPart 33 - Scale Tuning B"},
                  {"43 10 4C 08 00 77 40 F7", "Yamaha MultiPart 1 - EQ Treble Frequency"},
                  {"43 10 4C 08 00 78 40 F7", "Yamaha MultiPart 1 - Not Used"},
                  {"43 10 4C 0A 00 30 00 F7", ""},
                  {"43 10 4C 0A 01 44 00 F7", "Yamaha MultiPart 2 - AC1 Offset Level Control"},
                  {"43 10 4C 31 00 00 40 F7", "Yamaha Drum2 Note 0 - Pitch Coarse"},
                  {"43 10 4C 30 24 02 7F F7", "Yamaha Drum1 Note 36 - Level"},
                  {"43 10 4C 30 24 25 7F F7", "Yamaha Drum1 Note 36 - EQ Treble Frequency"},
                  {"43 10 4C 30 24 10 7F F7", "Yamaha Drum1 Note 36 - Not Used"},
                  {"43 11 4C 08 00 0B 64 F7", ""},
                  {"43 73 01 50 10 00 F7", "_Yamaha Score Control"},
                  {"43 73 01 51 F7", "_Yamaha Style Control"},
              },
              false);

    // An organ flute payload is these ten bytes, a 21-byte setting and F7. The name comes from
    // finding a known setting at byte 11, counted from 1; a payload with this head but no match
    // there is a custom setting.
    const QByteArray head = hexText("43 73 01 06 0B 00 00 01 06 00");  // bytes 1 to 10
    const QByteArray first = hexText("01 00 00 00 00 00 00 08 07 00 00 08 08 00 00 02 09 00 00 00 00");
    const QByteArray flutes = hexText("00 00 00 00 00 06 08 06 07 00 00 08 06 00 01 01 09 00 00 00 00");
    const QByteArray last = hexText("00 00 00 05 00 06 00 00 08 00 00 00 00 00 01 01 09 00 00 00 00");
    // Kept apart from the settings so that a case can shorten one and still end the message
    // properly: first.left(20) loses a single 00 and that alone turns the name into Custom
    // Setting.
    const QByteArray f7 = hexText("F7");
    const struct {
        QByteArray payload;
        const char* expected;
    } flutesCases[] = {
        {head + first + f7, "Yamaha Organ Flute Sx: BalladEuro"},
        {head + last + f7, "Yamaha Organ Flute Sx: WarmTheatre"},
        {head + flutes + f7, "Yamaha Organ Flute Sx: OrganFlutes"},
        {head + first.left(20) + f7, "Yamaha Organ Flute Sx: Custom Setting"},
        {head + hexText("08 08 08") + f7, "Yamaha Organ Flute Sx: Custom Setting"},
        // the setting must first occur at byte 11, not earlier
        {head.left(9) + first + first + f7, "Yamaha Organ Flute Sx: Custom Setting"},
    };
    // Called without options, which gives the list's reading: the edit table below expects no text
    // for the first of these payloads. The bytes are printed with spaces to look like the table
    // rows.
    for (const auto& c : flutesCases)
        EXPECT_EQ(ExplainSysexMessage(c.payload), QString::fromLatin1(c.expected)) << c.payload.toHex(' ').constData();
}

// Both switches read the value byte, but differently: at 0C the value 7F means off and 40 means
// on, while at 76 the value 00 means off and 01 means on.
TEST(SysexExplainer, VocalHarmonyAndVocalEffect)
{
    // Harmony parameters 1 to 10 are the address less one (0B gives 10), and numbering goes on at
    // 20 with 11, so 45 gives 11 + 37 = 48. Vocal effect parameters 1 to 10 advance by 2 from 62:
    // 74 gives 18 / 2 + 1 = 10. That is why 63, the second half of a value, has no name. From 7A
    // on they are single bytes again, up to 16 at 7F.
    expectAll({
                  {"43 10 4C 04 00 0C 40 F7", "Yamaha Vocal Harmony - Switched On"},
                  {"43 10 4C 04 00 0C 7F F7", "Yamaha Vocal Harmony - Switched Off"},
                  {"43 10 4C 04 00 76 01 F7", "Yamaha Vocal Effect - Switched On"},
                  {"43 10 4C 04 00 76 00 F7", "Yamaha Vocal Effect - Switched Off"},
                  {"43 10 4C 04 00 63 00 F7", ""},
                  {"43 10 4C 04 00 01 00 F7", ""},
                  {"43 10 4C 04 00 00 00 F7", "Yamaha Vocal Harmony - Effect Type"},
                  {"43 10 4C 04 00 02 00 F7", "Yamaha Vocal Harmony - Parameter 1"},
                  {"43 10 4C 04 00 0B 00 F7", "Yamaha Vocal Harmony - Parameter 10"},
                  {"43 10 4C 04 00 20 00 F7", "Yamaha Vocal Harmony - Parameter 11"},
                  {"43 10 4C 04 00 45 00 F7", "Yamaha Vocal Harmony - Parameter 48"},
                  {"43 10 4C 04 00 1B 00 F7", "Yamaha Vocal Harmony - Harmony Vocal Effect Send Level"},
                  {"43 10 4C 04 00 62 00 F7", "Yamaha Vocal Effect - Parameter 1"},
                  {"43 10 4C 04 00 74 00 F7", "Yamaha Vocal Effect - Parameter 10"},
                  {"43 10 4C 04 00 77 00 F7", "Yamaha Vocal Effect - Output Level"},
                  {"43 10 4C 04 00 7A 00 F7", "Yamaha Vocal Effect - Parameter 11"},
                  {"43 10 4C 04 00 7F 00 F7", "Yamaha Vocal Effect - Parameter 16"},
                  {"43 10 4C 10 00 12 7F F7", "Yamaha Vocal Harmony - Chorus"},
                  {"43 10 4C 10 00 13 00 F7", "Yamaha Vocal Harmony - Reverb"},
                  {"43 73 01 11 00 00 F7", ""},
              },
              false);
}

// The edit variant recognises fewer messages than the list and words some differently, so these
// texts must not be aligned with the tables above. It gives no text for model 12, the master EQ,
// organ flute settings and unused part addresses. It writes CAT for Cat and DRUM for DRUMS, and
// has no dash before "Insertion Part SW". The last rows hold messages that read the same in both
// variants.
TEST(SysexExplainer, EditVariantOfTheSameChain)
{
    // Drum notes are counted from 1 here: 24 is 36 decimal and gives note 37, where the list gives
    // 36. Length matters more as well: 02 01 00 is named with one value byte but not with two,
    // while 02 01 40 is named with two. Leaving the value out removes the text of 03 00 00, yet
    // the chorus parameter at 36 02 04 keeps its own.
    expectAll({
                  {"26 7B 0F 00 02 00 F7", "Ketron Part 3: Sound part"},
                  {"26 7B 0F 00 02 01 F7", "Ketron Part 3: Rhythm part"},
                  {"26 7B 0F 00 F7", "Ketron Sysex"},
                  {"43 10 4C 02 01 00 04 F7", "Yamaha Reverb - Effect Type"},
                  {"43 10 4C 02 01 20 41 F7", "Yamaha Chorus - Effect Type"},
                  {"43 10 4C 02 01 00 01 00 F7", ""},
                  {"43 10 4C 02 01 40 01 00 F7", "Yamaha DSP1 - Effect Type"},
                  {"43 10 4C 03 00 00 F7", ""},
                  {"43 10 4C 03 00 00 01 F7", "Yamaha DSP2 - Effect Type"},
                  {"43 10 4C 03 00 0F 01 F7", "Yamaha DSP2 - CAT Insertion"},
                  {"43 10 4C 03 00 0F 01 F7", "Yamaha Genos DSP1 - CAT Insertion", kGenos},
                  {"43 10 4C 02 01 5E 01 F7", "Yamaha DSP1 - CAT Variation"},
                  {"43 10 4C 08 00 07 02 F7", "Yamaha MultiPart 1 - Part Mode DRUM"},
                  {"43 10 4C 08 00 07 01 F7", "Yamaha MultiPart 1 - Part Mode DRUMS1"},
                  {"43 10 4C 08 0F 2A 00 F7", ""},
                  {"43 10 4C 08 02 0B F7", ""},
                  {"43 10 4C 30 24 00 40 F7", "Yamaha Drum1 Note 37 - Pitch Coarse"},
                  {"43 10 4C 30 24 00 F7", ""},
                  {"43 10 7F 00 36 00 60 01 F7", "Yamaha Motif ES Insertion Part SW"},
                  {"43 10 7F 03 36 00 4D 01 F7", "Yamaha Motif XS Insertion Part SW"},
                  {"43 10 7F 03 40 00 4E 01 F7", "Yamaha Motif XS - Insert Connect Type"},
                  {"43 10 7F 00 36 02 04 40 F7", "Yamaha Motif ES - Chorus Parameter 2"},
                  {"43 10 7F 00 36 02 04 F7", "Yamaha Motif ES - Chorus Parameter 2"},
                  {"43 10 7F 00 36 02 F7", ""},
                  {"43 10 7F 00 37 00 1E 41 F7", "Yamaha Motif ES - MutiPart1 - Output Select to asn2"},
                  {"43 10 7F 12 36 00 4D 01 F7", ""},
                  {"43 10 7F 12 37 02 38 40 F7", ""},
                  {"43 10 4C 02 40 00 01 F7", ""},
                  {"43 73 01 06 0B 00 00 01 06 00 01 00 00 00 00 00 00 08 07 00 00 08 08 00 00 02 09 00 00 00 00 F7", ""},
                  {"43 10 4C 04 00 76 01 F7", "Yamaha Vocal Effect - Switched On"},
                  {"43 10 4C 04 00 76 F7", ""},
                  {"41 10 42 12 40 03 05 40 78 F7", "Roland Insert EFX Parameter 3"},
                  {"41 00 42 12 40 11 15 02 19 F7", "Dream Part 2: Drum MAP2"},
                  {"7E 7F 09 01 F7", "GM System On"},
                  {"43 73 01 50 10 00 F7", "_Yamaha Score Control"},
              },
              true);
}

// The event wrapper puts the status byte in Value1 and the payload hex in Value2 whether or not an
// explanation was found, so an unknown message still shows its bytes.
TEST(SysexExplainer, RowsShowStatusAndHexAndExplainF7OnlyWhenEdited)
{
    ExplainContext ctx;
    ctx.German = true;  // the explanations are English in both languages
    TypMidiEvent ev;
    // The status is kept in Command and is not part of Meta, which is why the payload starts at
    // 43.
    ev.Command = 0xF0;
    ev.DType = 2;
    ev.Meta = hexText("43 10 4C 00 00 7E 00 F7");
    EventExplanation x = ExplainSysex(ev, ctx);
    EXPECT_EQ(x.Value1, "F0");
    EXPECT_EQ(x.Explanation, "XG System On");
    EXPECT_EQ(x.Value2, "43 10 4C 00 00 7E 00 F7");

    // The payload is a known one, so the empty explanation that follows comes from the F7 status
    // alone; passing true for the edit variant brings the text back.
    ev.Command = 0xF7;
    ev.Meta = hexText("7E 7F 09 01 F7");
    x = ExplainSysex(ev, ctx);
    EXPECT_EQ(x.Value1, "F7");
    EXPECT_EQ(x.Explanation, "");
    EXPECT_EQ(x.Value2, "7E 7F 09 01 F7");
    EXPECT_EQ(ExplainSysex(ev, ctx, true).Explanation, "GM System On");

    // An empty payload must give two empty texts rather than read a first byte that is not there.
    ev.Command = 0xF0;
    ev.Meta.clear();
    x = ExplainSysex(ev, ctx);
    EXPECT_EQ(x.Value2, "");
    EXPECT_EQ(x.Explanation, "");

    // the naming follows route 0, read on every call
    std::vector<TMidiRouting> routes(1);
    routes[0].InstrumValue = kGenos;
    // Routes has to refer to this vector and not hold a copy: the new InstrumValue set below is
    // expected to take effect without assigning Routes again. The vector must therefore stay
    // alive, and keep its storage, as long as ctx is used.
    ctx.Routes = routes;
    ev.Meta = hexText("43 10 4C 03 00 0C 7F F7");
    EXPECT_EQ(ExplainSysex(ev, ctx).Explanation, "Yamaha Genos DSP1 - Part Number");
    routes[0].InstrumValue = kTyros5;
    EXPECT_EQ(ExplainSysex(ev, ctx).Explanation, "Yamaha DSP2 - Part Number");
}

// In the edit variant a short, cut or unterminated message gets the generic
// text (or none); neither variant reads past its end: every message is cut at
// every length, with and without a closing F7, and handed over in an exactly
// sized buffer, so an over-read trips the sanitizer.
TEST(SysexExplainer, CutMessagesKeepTheGenericTextAndAreNeverOverRead)
{
    struct Cut {
        const char* bytes;  // a whole message
        // Can be less than all the bytes before F7. The first row has nine of them and needs
        // eight, since the checksum 19 does not influence the text.
        int need;           // bytes its explanation reads before the F7
        // A cut shorter than this must give no text, because the maker is not yet certain. It
        // differs by maker: 26 is enough alone, while the 41 and 42 rows take four bytes.
        const char* genericHeader;
        const char* generic;  // the text of a cut version that holds the header
    };
    const Cut cuts[] = {
        {"41 00 42 12 40 11 15 02 19 F7", 8, "41 00 42 12", "Dream Sysex"},
        {"26 7B 0F 00 03 01 F7", 6, "26", "Ketron Sysex"},
        {"42 7F 60 00 01 00 10 00 05 40 F7", 9, "42 7F 60 00", "Korg Sysex"},
        {"41 10 42 12 40 11 15 01 1A F7", 8, "41 10 42 12", "Roland Sysex"},
        {"41 10 42 12 40 03 00 01 10 2C F7", 9, "41 10 42 12", "Roland Sysex"},
        {"41 10 42 12 40 01 52 05 68 F7", 7, "41 10 42 12", "Roland Sysex"},
        {"41 10 00 00 54 12 18 00 20 44 01 00 F7", 10, "", ""},
        {"41 10 00 00 64 12 18 00 21 7F 0B 00 F7", 11, "", ""},
        {"43 10 4C 00 00 7E 00 F7", 7, "43 10 4C 00", "Yamaha Sysex"},
        {"43 10 7F 00 37 00 1E 41 F7", 8, "", ""},
        {"43 10 7F 12 36 00 4D 01 F7", 7, "", ""},
        {"43 10 4C 02 01 00 01 F7", 6, "", ""},
        {"43 10 4C 02 40 00 01 F7", 5, "", ""},
        {"43 10 4C 03 00 0C 7F F7", 6, "", ""},
        {"43 10 4C 08 00 07 02 F7", 7, "", ""},
        {"43 10 4C 30 24 02 7F F7", 6, "", ""},
        {"43 73 01 06 0B 00 00 01 06 00 01 00 00 00 00 00 00 08 07 00 00 08 08 00 00 02 09 00 00 00 00 F7", 9, "",
         ""},
        {"43 73 01 50 10 00 F7", 4, "", ""},
        {"43 10 4C 04 00 0C 40 F7", 7, "", ""},
        {"43 10 4C 10 00 12 7F F7", 6, "", ""},
    };
    for (const Cut& c : cuts) {
        const QByteArray whole = hexText(c.bytes);
        const QByteArray header = hexText(c.genericHeader);
        // Stops one short of the full size, so n covers at most everything before F7; the whole
        // message still occurs, rebuilt by the terminated pass of the last n.
        for (int n = 0; n < whole.size(); ++n) {
            for (int terminate = 0; terminate <= 1; ++terminate) {
                const int len = n + terminate;
                // For n = 0 without F7 the length is 0; one byte is allocated all the same, so the
                // pointer refers to real storage while the payload stays empty.
                std::unique_ptr<char[]> buf(new char[size_t(std::max(len, 1))]);
                memcpy(buf.get(), whole.constData(), size_t(n));
                if (terminate) buf[size_t(n)] = char(0xF7);
                // fromRawData wraps the buffer without copying. A copying QByteArray would add a
                // zero byte after the data, and a read one past the end would go unnoticed. The
                // buffer has to outlive payload, which holds because it is declared first in the
                // same scope.
                const QByteArray payload = QByteArray::fromRawData(buf.get(), len);
                for (int edit = 0; edit <= 1; ++edit) {
                    for (int code : {0, kGenos}) {
                        // The call comes before both skips on purpose: the sanitizer then watches
                        // the list variant and the long cuts too, although their text is not
                        // compared here.
                        const QString text = ExplainSysexMessage(payload, {code, edit != 0});
                        if (!edit) continue;  // the list reads cut messages as stored (below)
                        // Only terminated cuts are excused. For the first row, n = 8 with F7 is
                        // skipped, n = 9 without F7 must still give the generic text, and n = 3
                        // with F7 must give none because the header is incomplete.
                        if (terminate && n >= c.need) continue;  // whole enough: the tables above
                        EXPECT_EQ(text, n >= header.size() ? QString::fromLatin1(c.generic) : QString())
                            << c.bytes << " cut to " << n << (terminate ? " + F7" : "") << " code " << code
                            << (edit ? " (edit)" : "");
                    }
                }
            }
        }
    }
    // short messages whose text is known
    expectAll({
                  {"43 10 4C 02 40 F7", "Yamaha Master EQ - Not used"},
                  {"43 10 4C 02 40 7F F7", "Yamaha Master EQ - Not used"},
              },
              false);
}

// The list explains a message as stored, whether or not it ends in F7: a
// header rule tests a byte only when the payload holds it (the F7 counts as
// a byte), and the Yamaha model recognisers read a byte past the end as 0.
TEST(SysexExplainer, ListReadsShortAndUnterminatedMessagesAsStored)
{
    // Several rows come in pairs to show that F7 is read as an ordinary byte. After 40 11 15 it
    // counts as a value that is neither drum map, so the text is Voice; without it the value is
    // missing and the generic text remains. After 02 01 a missing address reads as 0 and gives the
    // reverb type, but F7 is an address without a name. At 76 a closing F7 is non-zero and reads
    // as switched on.
    expectAll({
                  // header rules
                  {"41 10 42 12 40 11 15 01", "Roland Part 2: Drum MAP1"},
                  {"41 10 42 12 40 11 15 F7", "Roland Part 2: Voice"},
                  {"41 10 42 12 40 11 15", "Roland Sysex"},
                  {"41 00 42 12 40 11 15 02", "Dream Part 2: Drum MAP2"},
                  {"26 7B 0F 00 03 F7", "Ketron Part 4: Rhythm part"},
                  {"26 7B 0F 00 03 00", "Ketron Part 4: Voice part"},
                  {"26 7B 0F 00 03", "Ketron Sysex"},
                  {"42 7F 60 00 01 00 10 00 05 F7", "Korg Pa - Part EQ for Channel 6"},
                  {"42 7F 60 00 01 00 10 00 05", "Korg Sysex"},
                  {"41 10 42 12 40 03 00 01 21", "Roland Insert EFX - Auto Wah"},
                  {"41 10 00 00 64 12 18 00 22 33 0B", "Roland Integra-7 Part 3 to Mono Output 8"},
                  {"41 10 00 00 64 12 18 00 22 33", ""},
                  // Motif
                  {"43 10 7F 00 36 02", "Yamaha Motif ES - Chorus Effect Type"},
                  {"43 10 7F 12 36 00 4D", "Yamaha Motif XF - Insertion Part SW"},
                  {"43 10 7F 00 37 00 1E", "Yamaha Motif ES - MutiPart1 - Output Select to L&R"},
                  {"43 10 7F 00 37 00 1E F7", "Yamaha Motif ES - MutiPart1 - Output Select to L&R"},
                  {"43 10 7F 12 37 0F 1F 4F", "Yamaha Motif XF - MutiPart16 - Output Select to mLAN14"},
                  {"43 10 7F 12", ""},
                  // XG effect blocks
                  {"43 10 4C 02 01", "Yamaha Reverb - Effect Type"},
                  {"43 10 4C 02 01 F7", ""},
                  {"43 10 4C 02 01 2C", "Yamaha Chorus - Return"},
                  {"43 10 4C 02 40", "Yamaha Master EQ Type"},
                  {"43 10 4C 03 00", "Yamaha DSP2 - Effect Type"},
                  {"43 10 4C 03", ""},
                  // XG multi part, drum setup, score control
                  {"43 10 4C 08 00", "Yamaha MultiPart 1 - Element Reserve"},
                  {"43 10 4C 08 00 07", "Yamaha MultiPart 1 - Part Mode Normal"},
                  {"43 10 4C 08 00 07 F7", "Yamaha MultiPart 1 - Part Mode Normal"},
                  {"43 10 4C 0A 00 40", "Yamaha MultiPart 1 - MW Offset Level Control"},
                  {"43 10 4C 30 24", "Yamaha Drum1 Note 36 - Pitch Coarse"},
                  {"43 73 01 50", "_Yamaha Score Control"},
                  {"43 73 01 06 0B 00 00 01 06", "Yamaha Organ Flute Sx: Custom Setting"},
                  // vocal harmony and vocal effect
                  {"43 10 4C 04 00", "Yamaha Vocal Harmony - Effect Type"},
                  {"43 10 4C 04 00 0C", "Yamaha Vocal Harmony - Switched Off"},
                  {"43 10 4C 04 00 0C F7", "Yamaha Vocal Harmony - Switched Off"},
                  {"43 10 4C 04 00 76 F7", "Yamaha Vocal Effect - Switched On"},
                  {"43 10 4C 10 00 12", "Yamaha Vocal Harmony - Chorus"},
              },
              false);
}
