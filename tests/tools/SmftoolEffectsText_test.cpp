// `smftool effects text`: the text an effect editor shows beside a parameter
// slider, for every block editor of the PSR-S, Tyros and Genos models, with a
// decimal point and with a decimal comma. The expected texts are the
// keyboards' own, written out by hand.
#include "../../tools/smftool/cmd_effects_text.cpp"

#include "effects/GenosChorusReverbTexts.h"
#include "effects/GenosVariationTexts.h"
#include "support/SmftoolRun.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// One expected text, checked with an English and with a German locale. The members stand in the
// order the tables' brace lists fill them, so a new member in the middle would shift the values of
// every row below.
struct TextCase {
    const char* model;   // sound-set code, model id or title
    // Both the bare "insertion" and a numbered block such as "insertion3" appear in the tables, so
    // the text command has to take either form. It differs in this from `effects set`, where a
    // test above expects exit 2 for the bare name.
    const char* block;
    // `row` counts from 0 in the type list of that model's block, and -1 stands for no chosen
    // type. `param` is the slot, 1 to 16. `value` is the raw slider position and not the number
    // shown: 3128 reads 312.8ms where the rule is tenths of a millisecond.
    int row, param, value;
    const char* en;
    // A null is a check of its own when `en` holds a decimal point: it demands that the point
    // stays a point under "de". The frequency "18.0kHz" and the damping "1.0" are such texts,
    // while "312.8ms" has to turn into "312,8ms".
    const char* de;      // null: the same as en
};

// What one in-process call leaves behind. Standard error is not kept, so a failing case shows its
// exit code and its output but not the message that went with it.
struct TextRun {
    int code;
    // Holds the output with its final newline, which is why the expected texts get a newline added
    // before they are compared.
    QString out;
};

// Calls the command function directly and collects what it prints, so the long tables below need
// no run of the built program for each case. `args` starts at the first option; the words "effects
// text" belong to the program's own dispatch and must not be passed here.
TextRun runEffectsText(const QStringList& args)
{
    // GoogleTest allows one capture of a stream at a time and aborts on a second one. Each capture
    // begun here must therefore be ended before the function returns, and no caller may hold a
    // capture of its own around this call.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = smftoolEffectsText(args);
    // Text still in the C buffers has to reach the redirected streams before the captures are read
    // and closed. Left behind, it would be missing from this result and could turn up in later
    // output. This empties the C streams only, not a buffer that a text stream object keeps for
    // itself.
    std::fflush(stdout);
    std::fflush(stderr);
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    // The text is dropped, but the call is needed: it ends the capture of standard error and puts
    // the stream back. Without it the next case would begin a second capture and abort the test
    // program.
    testing::internal::GetCapturedStderr();
    return {code, out};
}

// Spells a case as a command line. {"41", "chorus", 33, 4, 3139} becomes --model 41 --block chorus
// --row 33 --param 4 3139 --locale en. The value has no option name of its own; it is the one bare
// argument, placed between the parameter and the locale.
QStringList textArgs(const TextCase& c, const char* locale)
{
    return {QStringLiteral("--model"), QString::fromUtf8(c.model), QStringLiteral("--block"), QString::fromUtf8(c.block),
            QStringLiteral("--row"), QString::number(c.row), QStringLiteral("--param"), QString::number(c.param),
            QString::number(c.value), QStringLiteral("--locale"), QString::fromLatin1(locale)};
}

// Runs each case twice, the two calls differing in the locale alone. The checks are EXPECT and not
// ASSERT, so one wrong text does not hide the others of the table. Each case must exit with 0, so
// calls that are refused cannot go into these tables and are tested separately.
void checkCases(const std::vector<TextCase>& cases)
{
    for (const TextCase& c : cases) {
        for (const char* locale : {"en", "de"}) {
            // The condition groups as (locale is "de" and c.de is set) ? c.de : c.en, so a null
            // `de` falls back to the English text and is never handed to fromUtf8. Wrapping
            // `locale` in std::string makes the comparison one of contents; two plain char
            // pointers would compare by address.
            const QString want = QString::fromUtf8(std::string(locale) == "de" && c.de ? c.de : c.en) + u'\n';
            const TextRun r = runEffectsText(textArgs(c, locale));
            EXPECT_EQ(r.code, 0);
            // The message names the whole case, since the line number of a failure is the same for
            // every row of every table.
            EXPECT_EQ(r.out, want) << c.model << " " << c.block << " row " << c.row << " param " << c.param << " value "
                                   << c.value << " locale " << locale;
        }
    }
}

// One case of every rule kind on the XG types all these views share.
const std::vector<std::tuple<int, int, int, const char*, const char*>> kSharedKinds = {
    {33, 1, 3128, "312.8ms", "312,8ms"},   // tenths of a millisecond
    {33, 1, 16383, "1.6383s", "1,6383s"},
    {0, 4, 0, "Thru", nullptr},            // the unit only above 0
    {0, 5, 60, "Thru", nullptr},           // the unit only below 60
    {36, 4, 1, "-63", nullptr},            // offset from 64
    {159, 4, 25, "2.5", "2,5"},            // tenths
    {210, 4, 40, "-12.0", "-12,0"},        // half steps
    {49, 1, 5, "Spr", nullptr},            // a list
    {49, 1, 6, "6", nullptr},              // past the list: the plain value
    {51, 1, 3, "TypeB", nullptr},          // two texts
    {0, 10, 1, "D63>W", nullptr},          // balances
    {0, 13, 70, "E<R6", nullptr},
    {219, 9, 65, "L<H1", nullptr},
    {156, 11, 63, "L1", nullptr},          // pan
    {219, 15, 60, "180deg", nullptr},      // degrees
    {84, 13, 4, "-180deg", nullptr},       // phase difference
    {135, 13, 100, "-27dB", nullptr},      // level below 127
    {181, 16, 67, "680ms", nullptr},       // release from 52
    {39, 3, 10, "1.0", nullptr},           // damping
    {261, 3, 6, "+0dB", nullptr},          // offset from 6
};

// Gives the twenty shared cases the model and block they are to be run on. This suits only editors
// that read those rows by the same rules. A row on which two editors differ, such as 196 parameter
// 8, belongs in the calling test's own list and not in the shared one.
std::vector<TextCase> sharedKinds(const char* model, const char* block)
{
    // The entries keep the `model` and `block` pointers as they are and copy no characters, so the
    // strings must outlive the returned list. The callers pass string literals, which do.
    std::vector<TextCase> out;
    for (const auto& [row, param, value, en, de] : kSharedKinds) out.push_back({model, block, row, param, value, en, de});
    return out;
}

}  // namespace

// The chorus editors of the PSR-S models, parameters 4 to 7.
TEST(SmftoolEffectsText, PsrChorusParameters4To7)
{
    // Slot 4 alone goes through many rules here, because the rule depends on the type in `row`.
    // Delay 9999 is the last in milliseconds, and 10000 tenths read 1.0000s. Offsets have
    // different centres: row 36 counts from 64 (1 gives -63), row 268 from 16 (127 gives +111),
    // row 80 slot 5 from 100. Row 210 halves the distance from 64 in slot 4, (40 - 64) / 2 =
    // -12.0, and the plain value in slot 7, 80 / 2 = +40.0dB.
    checkCases({
        {"41", "chorus", 33, 4, 3139, "313.9ms", "313,9ms"},
        {"41", "chorus", 33, 4, 9999, "999.9ms", "999,9ms"},
        {"41", "chorus", 33, 4, 10000, "1.0000s", "1,0000s"},
        {"41", "chorus", 33, 4, 16383, "1.6383s", "1,6383s"},
        {"41", "chorus", 0, 4, 0, "Thru", nullptr},
        {"41", "chorus", 0, 4, 13, "90Hz", nullptr},
        {"41", "chorus", 0, 5, 60, "Thru", nullptr},
        {"41", "chorus", 0, 5, 59, "18.0kHz", nullptr},
        {"41", "chorus", 36, 4, 64, "+0", nullptr},
        {"41", "chorus", 36, 4, 1, "-63", nullptr},
        {"41", "chorus", 36, 4, 127, "+63", nullptr},
        {"41", "chorus", 156, 4, 14, "-50cent", nullptr},
        {"41", "chorus", 156, 4, 114, "+50cent", nullptr},
        {"41", "chorus", 230, 4, 64, "L=H", nullptr},
        {"41", "chorus", 230, 4, 1, "L63>H", nullptr},
        {"41", "chorus", 230, 4, 127, "L<H63", nullptr},
        {"41", "chorus", 268, 4, 0, "-16", nullptr},
        {"41", "chorus", 268, 4, 16, "+0", nullptr},
        {"41", "chorus", 268, 4, 127, "+111", nullptr},
        {"41", "chorus", 210, 4, 40, "-12.0", "-12,0"},
        {"41", "chorus", 210, 4, 64, "+0.0", "+0,0"},
        {"41", "chorus", 210, 7, 80, "+40.0dB", "+40,0dB"},
        {"41", "chorus", 36, 5, 10, "1.0", nullptr},
        {"41", "chorus", 36, 5, 1, "0.1", nullptr},
        {"41", "chorus", 80, 5, 100, "+0%", nullptr},
        {"41", "chorus", 261, 5, 3, "Tel", nullptr},
        {"41", "chorus", 271, 6, 0, "Off", nullptr},
        {"41", "chorus", 271, 6, 1, "On", nullptr},
        {"PSRS910", "chorus", 33, 4, 10000, "1.0000s", "1,0000s"},
        {"PSR-S950", "chorus", 268, 4, 0, "-16", nullptr},
        {"80", "chorus", 230, 4, 1, "L63>H", nullptr},
        // "Real Rotary", the PSR-SX900's own chorus type
        {"97", "chorus", 272, 1, 0, "Slow", nullptr},
        {"97", "chorus", 272, 1, 1, "Fast", nullptr},
        {"97", "chorus", 272, 2, 32, "3.2", "3,2"},
        {"97", "chorus", 272, 3, 32, "3.2", "3,2"},
        {"97", "chorus", 272, 4, 70, "L<H6", nullptr},
        {"97", "chorus", 272, 6, 2, "120deg", nullptr},
        {"97", "chorus", 272, 7, 64, "+0dB", nullptr},
    });
}

// Parameters 8 to 16 of the PSR-S chorus editors, and the parameters whose
// own text no list gives: the plain value.
TEST(SmftoolEffectsText, PsrChorusParameters8To16)
{
    // Row 210 slot 8 counts whole decibels from 32 on this editor although it prints a decimal: 24
    // gives -8.0dB and 84 gives +52.0dB. Angles go by 3 degrees a step, from zero in row 219 slot
    // 15 (60 gives 180deg) and from 64 in row 84 slot 13 (4 gives -180deg). Two tenths rules
    // differ by locale alone: row 0 slot 14 keeps "0.7" in German, while row 80 slot 15 changes
    // "0.9" to "0,9".
    checkCases({
        {"41", "chorus", 210, 8, 24, "-8.0dB", "-8,0dB"},
        {"41", "chorus", 210, 8, 31, "-1.0dB", "-1,0dB"},
        {"41", "chorus", 210, 8, 32, "+0.0dB", "+0,0dB"},
        {"41", "chorus", 210, 8, 84, "+52.0dB", "+52,0dB"},
        {"41", "chorus", 139, 8, 9999, "999.9ms", "999,9ms"},
        {"41", "chorus", 139, 8, 10000, "1.0000s", "1,0000s"},
        {"41", "chorus", 261, 8, 0, "Off", nullptr},
        {"41", "chorus", 263, 8, 1, "On", nullptr},
        {"41", "chorus", 268, 8, 0, "Up", nullptr},
        {"41", "chorus", 268, 8, 1, "Down", nullptr},
        {"41", "chorus", 219, 9, 64, "L=H", nullptr},
        {"41", "chorus", 222, 9, 65, "L<H1", nullptr},
        {"41", "chorus", 219, 9, 63, "L1>H", nullptr},
        {"41", "chorus", 0, 10, 64, "D=W", nullptr},
        {"41", "chorus", 53, 10, 127, "D<W63", nullptr},
        {"41", "chorus", 211, 10, 1, "D63>W", nullptr},
        {"41", "chorus", 156, 11, 64, "C", nullptr},
        {"41", "chorus", 157, 11, 65, "R1", nullptr},
        {"41", "chorus", 158, 11, 63, "L1", nullptr},
        {"41", "chorus", 83, 12, 0, "Mono", nullptr},
        {"41", "chorus", 230, 12, 20, "60deg", nullptr},
        {"41", "chorus", 106, 12, 5, "0.5", nullptr},
        {"41", "chorus", 0, 13, 64, "E=R", nullptr},
        {"41", "chorus", 0, 13, 70, "E<R6", nullptr},
        {"41", "chorus", 0, 13, 50, "E14>R", nullptr},
        {"41", "chorus", 0, 14, 7, "0.7", nullptr},
        {"41", "chorus", 0, 14, 10, "1.0", nullptr},
        {"41", "chorus", 0, 15, 60, "-4", nullptr},
        {"41", "chorus", 7, 15, 60, "-4", nullptr},   // "Atmo Hall": its "dB" is not shown
        {"41", "chorus", 84, 13, 4, "-180deg", nullptr},
        {"41", "chorus", 74, 14, 64, "+0deg", nullptr},
        {"41", "chorus", 135, 13, 100, "-27dB", nullptr},
        {"41", "chorus", 156, 13, 1, "L63", nullptr},
        {"41", "chorus", 236, 13, 0, "Off", nullptr},
        {"41", "chorus", 236, 13, 2, "Combo", nullptr},
        {"41", "chorus", 49, 13, 10, "1.0", nullptr},
        {"41", "chorus", 49, 13, 3, "0.3", nullptr},
        {"41", "chorus", 192, 14, 52, "10ms", nullptr},
        {"41", "chorus", 192, 14, 67, "680ms", nullptr},
        {"41", "chorus", 181, 16, 67, "680ms", nullptr},
        {"41", "chorus", 53, 15, 0, "Mono", nullptr},
        {"41", "chorus", 53, 15, 1, "Stereo", nullptr},
        {"41", "chorus", 219, 15, 60, "180deg", nullptr},
        {"41", "chorus", 80, 15, 9, "0.9", "0,9"},
        {"41", "chorus", 33, 16, 52, "-12dB", nullptr},
        {"41", "chorus", 33, 16, 76, "+12dB", nullptr},
        {"41", "chorus", 219, 16, 0, "Slow", nullptr},
        {"41", "chorus", 243, 16, 1, "On", nullptr},
        // no list gives these texts: the plain value
        {"41", "chorus", 80, 16, 5, "5", nullptr},
        {"41", "chorus", 80, 16, 0, "0", nullptr},
        {"41", "chorus", 231, 16, 40, "40", nullptr},
        {"97", "chorus", 236, 16, 127, "127", nullptr},
        {"41", "chorus", 196, 8, 10, "10", nullptr},
        {"41", "chorus", 198, 9, 100, "100", nullptr},
        // the PSR-SX900's "Real Rotary" shows parameters 13 to 16 as table text
        {"97", "chorus", 272, 13, 1, "22.7rpm", nullptr},
    });
}

// The Tyros chorus editors, and the Tyros reverb editors.
TEST(SmftoolEffectsText, TyrosChorusAndReverb)
{
    // The reverb rows from 272 up mostly repeat the rules of row 0, and 283 is the one to watch.
    // Its slot 4 reads "Thru" at 60, the upper end, whereas slot 4 of row 0 reads "Thru" at 0, the
    // lower end. Its slot 6 is in tenths and follows the locale, so 30 gives "3.0" and "3,0".
    std::vector<TextCase> cases = {
        {"9", "chorus", 33, 1, 3128, "312.8ms", "312,8ms"},
        {"Tyros5", "chorus", 33, 1, 3128, "312.8ms", "312,8ms"},
        {"31", "chorus", 49, 1, 0, "S-H", nullptr},
        {"54", "chorus", 49, 1, 5, "Spr", nullptr},
        {"62", "chorus", 181, 16, 52, "10ms", nullptr},
        {"9", "chorus", 36, 4, 63, "-1", nullptr},
        {"74", "chorus", 156, 4, 63, "-1cent", nullptr},
        {"9", "chorus", 80, 16, 5, "5", nullptr},
        {"74", "chorus", 233, 16, 60, "60", nullptr},
        {"31", "chorus", 197, 8, 30, "30", nullptr},
        // reverbs
        {"9", "reverb", 0, 1, 18, "2.1s", nullptr},
        {"9", "reverb", 0, 4, 0, "Thru", nullptr},
        {"9", "reverb", 0, 4, 1, "22Hz", nullptr},
        {"31", "reverb", 272, 4, 0, "Thru", nullptr},
        {"54", "reverb", 280, 5, 60, "Thru", nullptr},
        {"54", "reverb", 0, 5, 59, "18.0kHz", nullptr},
        {"62", "reverb", 0, 13, 70, "E<R6", nullptr},
        {"62", "reverb", 0, 13, 60, "E4>R", nullptr},
        {"62", "reverb", 281, 13, 64, "E=R", nullptr},
        {"74", "reverb", 0, 14, 3, "0.3", nullptr},
        {"74", "reverb", 276, 14, 10, "1.0", nullptr},
        {"74", "reverb", 0, 15, 70, "+6", nullptr},
        {"74", "reverb", 282, 15, 60, "-4", nullptr},
        {"74", "reverb", 0, 16, 52, "-12", nullptr},
        {"74", "reverb", 283, 4, 60, "Thru", nullptr},
        {"74", "reverb", 283, 6, 30, "3.0", "3,0"},
    };
    // Adds the twenty shared cases for each of the five chorus editors, a hundred cases on top of
    // the hand-picked ones above. The model codes are literals, so the pointers kept in the cases
    // stay valid until checkCases has run.
    for (const char* m : {"9", "31", "54", "62", "74"}) {
        const auto more = sharedKinds(m, "chorus");
        cases.insert(cases.end(), more.begin(), more.end());
    }
    checkCases(cases);
}

// The variation and insertion editors of the PSR-S900 to PSR-S950 and of the
// Tyros 1 to 3: every rule kind on the shared XG types, and each model's own.
TEST(SmftoolEffectsText, OlderVariationAndInsertion)
{
    // The same type can stand at different rows in two models, 274 and 211 for "Touch Wah 3", so a
    // case cannot be moved to another model by changing the model alone. Where diffusion and lag
    // are offsets they count from 64: 70 gives +6ms and 60 gives -4ms. In the editors that show
    // the plain value the same 70 stays "70".
    std::vector<TextCase> cases = {
        // "Touch Wah 3" reads as the touch wahs: row 274 of the PSR-S910, 211 of the PSR-S950
        {"PSRS910", "variation", 274, 3, 25, "2.5", "2,5"},
        {"PSRS910", "variation", 274, 16, 52, "10ms", nullptr},
        {"PSRS950", "variation", 211, 3, 25, "2.5", "2,5"},
        {"PSRS950", "variation", 211, 16, 67, "680ms", nullptr},
        {"PSRS950", "variation", 210, 4, 88, "+12.0", "+12,0"},
        // the PSR-S900 to S950 variation and the PSR-S900 and S910 insertion editors give
        // "L/R Diffusion" and "Lag" an offset with their unit, as the other tempo delay combinations do
        {"PSRS900", "variation", 196, 8, 70, "+6ms", nullptr},
        {"PSRS950", "variation", 198, 9, 60, "-4ms", nullptr},
        {"PSRS900", "insertion", 198, 9, 60, "-4ms", nullptr},
        {"PSRS910", "insertion", 196, 8, 70, "+6ms", nullptr},
        // the Tyros 1 variation table gives "L/R Diffusion" its unit
        {"9", "variation", 197, 8, 64, "+0ms", nullptr},
        // the PSR-S950 insertion and the Tyros insertion editors show their plain value
        {"PSRS950", "insertion", 196, 8, 70, "70", nullptr},
        {"PSRS950", "insertion", 80, 16, 3, "3", nullptr},
        {"9", "insertion", 196, 9, 70, "70", nullptr},
        {"31", "insertion", 234, 16, 52, "52", nullptr},
        {"54", "insertion", 80, 16, 10, "10", nullptr},
        {"9", "variation", 37, 4, 2, "L&R", nullptr},
        {"31", "insertion", 210, 8, 24, "-8.0dB", "-8,0dB"},
    };
    // Twelve editors with twenty shared cases each, 240 in all. The list mixes "insertion" and
    // "insertion3" on purpose of coverage: both spellings have to lead to the insertion rules. The
    // vector is built in the loop header and lives until the loop ends.
    for (const auto& [m, b] : std::vector<std::pair<const char*, const char*>>{
             {"PSRS900", "variation"}, {"PSRS910", "variation"}, {"PSRS950", "variation"}, {"PSRS900", "insertion"},
             {"PSRS910", "insertion3"}, {"PSRS950", "insertion"}, {"9", "variation"}, {"31", "variation"},
             {"54", "variation"}, {"9", "insertion"}, {"31", "insertion"}, {"54", "insertion"}}) {
        const auto more = sharedKinds(m, b);
        cases.insert(cases.end(), more.begin(), more.end());
    }
    // One call checks the special cases and the shared ones together, so a failure message has to
    // be read by its model and block to tell which list it came from.
    checkCases(cases);
}

// The PSR-S970, PSR-SX900, Genos and Tyros 4 and 5 editors and the types
// they added.
TEST(SmftoolEffectsText, LaterVariationAndInsertion)
{
    // Several decibel rules look alike and differ in centre, step and sign. Row 339 slot 1 is v /
    // 2 - 60, so 119 gives -0.5dB and 120 gives 0.0dB with no plus. Slot 9 is v / 2 - 30. Row 351
    // slot 3 is (v - 60) / 10, so 0 gives -6.0dB. Row 349 slot 7 is (v - 64) / 2, so 52 gives
    // -6.0dB. Row 210 slot 8 halves as well on most of these editors but writes a plus: 64 gives
    // +0.0dB.
    std::vector<TextCase> cases = {
        {"80", "variation", 313, 1, 1, "Low", nullptr},
        {"80", "variation", 37, 4, 2, "L+R", nullptr},
        {"80", "insertion", 291, 1, 5, "Modern2", nullptr},
        {"97", "variation", 339, 1, 0, "-60.0dB", "-60,0dB"},
        {"97", "variation", 339, 1, 119, "-0.5dB", "-0,5dB"},
        {"97", "variation", 339, 1, 120, "0.0dB", "0,0dB"},
        {"97", "variation", 72, 1, 14, "-50cent", nullptr},
        {"97", "variation", 72, 1, 64, "+0cent", nullptr},
        {"97", "variation", 351, 3, 0, "-6.0dB", "-6,0dB"},
        {"97", "variation", 351, 3, 120, "6.0dB", "6,0dB"},
        {"97", "variation", 349, 4, 60, "L4>H", nullptr},
        {"97", "variation", 325, 5, 0, "1", nullptr},
        {"97", "variation", 325, 5, 5, "6", nullptr},
        {"97", "variation", 349, 7, 52, "-6.0dB", "-6,0dB"},
        {"97", "variation", 349, 7, 76, "6.0dB", "6,0dB"},
        {"97", "variation", 339, 9, 0, "-30.0dB", "-30,0dB"},
        {"97", "variation", 325, 11, 11, "Original", nullptr},
        {"97", "variation", 339, 13, 0, "off", nullptr},
        {"97", "variation", 339, 14, 0, "Off", nullptr},
        {"97", "variation", 339, 14, 5, "5", nullptr},
        {"97", "variation", 339, 15, 1, "Wet", nullptr},
        {"97", "variation", 354, 16, 0, "Amb->Cho", nullptr},
        {"97", "variation", 356, 16, 1, "Sym->Amb", nullptr},
        {"97", "variation", 0, 14, 10, "1.0", nullptr},
        // "Real Rotary": its microphone angle as the insertion editor names
        // it; no list names its modulation
        {"97", "variation", 349, 6, 2, "120deg", nullptr},
        {"97", "variation", 349, 8, 10, "10", nullptr},
        {"97", "variation", 196, 8, 70, "70", nullptr},
        {"97", "insertion", 313, 1, 0, "High", nullptr},
        {"97", "insertion", 281, 5, 1, "Trp", nullptr},
        {"97", "insertion", 231, 16, 60, "60", nullptr},
        {"Genos", "insertion", 284, 3, 2, "8", nullptr},
        {"Genos", "insertion", 275, 5, 0, "4", nullptr},
        {"Genos", "insertion", 295, 3, 2, "Tight", nullptr},
        {"Genos", "insertion", 299, 4, 7, "Modern", nullptr},
        {"Genos", "insertion", 37, 4, 2, "L+R", nullptr},
        {"Genos", "insertion", 210, 8, 24, "-20.0dB", "-20,0dB"},
        // The Genos and PSR-SX900 insertion editors read the wah + tempo
        // delays' diffusion and lag as offsets in ms, name the "Real Rotary"
        // microphone angle and show the "Distomp" EQ 1 gain in half decibels.
        {"Genos", "insertion", 196, 8, 70, "+6ms", nullptr},
        {"97", "insertion", 198, 9, 64, "+0ms", nullptr},
        {"Genos", "insertion", 349, 6, 0, "0deg", nullptr},
        {"Genos", "insertion", 349, 6, 1, "90deg", nullptr},
        {"97", "insertion", 349, 6, 3, "180deg", nullptr},
        {"Genos", "insertion", 333, 13, 28, "-18.0dB", "-18,0dB"},
        // "Distomp Metal" (336), known by number and name only, reads the
        // gain as the listed "Distomp Mild Drive" does.
        {"97", "insertion", 333, 13, 100, "18.0dB", "18,0dB"},
        {"97", "insertion", 336, 13, 100, "18.0dB", "18,0dB"},
        // Tyros 4
        // The variation editor reads the wahs' direction and output otherwise
        // than the insertion editor of the same keyboard.
        {"62", "variation", 283, 5, 0, "Up", nullptr},
        {"62", "variation", 283, 5, 1, "Down", nullptr},
        {"62", "variation", 281, 8, 24, "-20.0dB", "-20,0dB"},
        {"62", "variation", 281, 8, 63, "-0.5dB", "-0,5dB"},
        {"62", "variation", 283, 8, 84, "+10.0dB", "+10,0dB"},
        {"62", "variation", 210, 8, 64, "+32.0dB", "+32,0dB"},
        {"74", "variation", 210, 8, 64, "+0.0dB", "+0,0dB"},
        {"62", "insertion", 283, 5, 1, "Trp", nullptr},
        {"62", "insertion", 281, 8, 24, "-8.0dB", "-8,0dB"},
        // The amp + rotary speakers' amp type through the whole amp list on
        // every Tyros insertion, the first four texts only elsewhere.
        {"Tyros1", "insertion", 235, 3, 4, "Crunch", nullptr},
        {"Tyros2", "insertion", 236, 13, 3, "Tube", nullptr},
        {"Tyros3", "insertion", 235, 3, 6, "British", nullptr},
        {"62", "insertion", 235, 3, 5, "Hi Gain", nullptr},
        {"74", "insertion", 236, 13, 0, "Off", nullptr},
        {"Tyros1", "variation", 235, 3, 4, "4", nullptr},
        {"97", "insertion", 235, 3, 4, "4", nullptr},
        // The British Combo mode reads "Top Boost" in the insertion editors,
        // "Position.Y Boost" in the PSR-S970, PSR-SX900 and Tyros 5 variation
        // editors.
        {"74", "variation", 309, 1, 1, "Position.Y Boost", nullptr},
        {"80", "variation", 310, 1, 1, "Position.Y Boost", nullptr},
        {"97", "variation", 311, 1, 1, "Position.Y Boost", nullptr},
        {"97", "insertion", 312, 1, 1, "Top Boost", nullptr},
        {"Genos", "insertion", 309, 1, 1, "Top Boost", nullptr},
        {"62", "insertion", 275, 5, 5, "16", nullptr},
        {"62", "insertion", 284, 3, 0, "2", nullptr},
        {"62", "insertion", 37, 4, 2, "L&R", nullptr},
        {"62", "insertion", 80, 16, 7, "7", nullptr},
        // Tyros 5
        {"74", "insertion", 291, 1, 0, "Raw1", nullptr},
        {"74", "insertion", 291, 1, 5, "Modern2", nullptr},
        {"74", "insertion", 291, 11, 1, "BS 4x12", nullptr},
        {"74", "insertion", 291, 11, 10, "OC 1x8", nullptr},
        {"74", "insertion", 291, 13, 1, "Edge", nullptr},
        {"74", "insertion", 291, 9, 34, "34", nullptr},
        {"74", "insertion", 285, 1, 0, "Low", nullptr},
        {"74", "insertion", 285, 1, 1, "High", nullptr},
        {"74", "insertion", 313, 1, 1, "Low", nullptr},
        {"74", "insertion", 309, 1, 1, "Top Boost", nullptr},
        {"74", "insertion", 296, 1, 2, "Lead", nullptr},
        {"74", "insertion", 305, 1, 1, "On", nullptr},
        {"74", "insertion", 302, 1, 0, "Off", nullptr},
        {"74", "insertion", 302, 1, 36, "3.6", "3,6"},
        {"74", "insertion", 302, 2, 3, "Auto+ Mid", nullptr},
        {"74", "insertion", 302, 3, 127, "127", nullptr},
        {"74", "insertion", 302, 4, 5, "Crunch", nullptr},
        {"74", "insertion", 302, 6, 8, "High/Low", nullptr},
        {"74", "insertion", 302, 11, 12, "Light", nullptr},
        {"74", "insertion", 302, 13, 3, "Vibe", nullptr},
        {"74", "insertion", 302, 14, 3, "Ech2 M", nullptr},
        {"74", "insertion", 302, 14, 16, "Flanger3 St", nullptr},
        {"74", "insertion", 289, 3, 0, "Off", nullptr},
        {"74", "insertion", 289, 3, 100, "10.0", "10,0"},
        {"74", "insertion", 289, 14, 2, "Vib", nullptr},
        {"74", "insertion", 289, 15, 75, "7.5", "7,5"},
        {"74", "insertion", 289, 16, 75, "7.5", "7,5"},
        {"74", "insertion", 210, 8, 24, "-20.0dB", "-20,0dB"},
        {"74", "insertion", 210, 8, 63, "-0.5dB", "-0,5dB"},
        {"74", "insertion", 210, 8, 64, "+0.0dB", "+0,0dB"},
        {"74", "insertion", 283, 8, 84, "+10.0dB", "+10,0dB"},
        {"74", "insertion", 37, 4, 2, "L+R", nullptr},
        {"74", "insertion", 283, 5, 0, "Up", nullptr},
        {"74", "insertion", 283, 5, 1, "Down", nullptr},
        {"74", "insertion", 283, 11, 55, "-9", nullptr},
        {"74", "insertion", 283, 11, 64, "+0", nullptr},
        {"74", "insertion", 33, 10, 100, "D<W36", nullptr},
        {"74", "insertion", 33, 10, 32, "D32>W", nullptr},
        {"74", "variation", 309, 1, 0, "Bright", nullptr},
        {"74", "variation", 231, 16, 3, "3", nullptr},
    };
    // Nine editors with twenty shared cases each. The Genos is here with its insertion blocks
    // only; its variation, chorus and reverb editors are checked by the tests further down, from
    // case lists kept in their own headers.
    for (const auto& [m, b] : std::vector<std::pair<const char*, const char*>>{
             {"80", "variation"}, {"97", "variation"}, {"80", "insertion"}, {"97", "insertion1"}, {"Genos", "insertion"},
             {"62", "variation"}, {"74", "variation"}, {"62", "insertion"}, {"74", "insertion"}}) {
        const auto more = sharedKinds(m, b);
        cases.insert(cases.end(), more.begin(), more.end());
    }
    checkCases(cases);
}

// Examples across the editors: Tyros 1 to 5 variation, chorus and reverb,
// PSR-SX900, Genos and PSR-S950 insertion, PSR-S900 chorus and insertion.
TEST(SmftoolEffectsText, ExamplesAcrossEditors)
{
    // Chosen for ends and centres across editors, where a rule that is off by one or halves
    // wrongly shows up first: 63 and 65 around the centre 64 give -0.5 and +0.5 in row 210 slot 4,
    // and 1 and 200 give -99% and +100% in row 80 slot 5. Models may also print the same setting
    // with different digits: row 53 slot 1 at 19 is "0.80Hz" on model 74 and "0.8Hz" on model 62.
    // Some cases repeat earlier tables.
    checkCases({
        {"9", "variation", 33, 1, 1, "0.1ms", "0,1ms"},
        {"9", "variation", 33, 1, 10000, "1.0000s", "1,0000s"},
        {"9", "variation", 210, 4, 65, "+0.5", "+0,5"},
        {"9", "variation", 210, 4, 63, "-0.5", "-0,5"},
        {"9", "variation", 230, 4, 60, "L4>H", nullptr},
        {"9", "variation", 39, 3, 0, "0.0", nullptr},
        {"9", "variation", 261, 3, 5, "-1dB", nullptr},
        {"9", "variation", 217, 3, 100, "-27dB", nullptr},
        {"31", "variation", 80, 5, 1, "-99%", nullptr},
        {"31", "variation", 80, 5, 200, "+100%", nullptr},
        {"31", "variation", 210, 7, 1, "+0.5dB", "+0,5dB"},
        {"31", "variation", 210, 8, 84, "+52.0dB", "+52,0dB"},
        {"31", "variation", 0, 10, 63, "D1>W", nullptr},
        {"31", "variation", 53, 13, 5, "0.5", "0,5"},
        {"9", "variation", 84, 13, 124, "+180deg", nullptr},
        {"9", "variation", 143, 14, 121, "-6dB", nullptr},
        {"9", "variation", 0, 15, 1, "-63", nullptr},
        {"9", "variation", 106, 12, 1, "0.1", nullptr},
        {"9", "variation", 230, 12, 60, "180deg", nullptr},
        {"9", "variation", 219, 15, 0, "0deg", nullptr},
        {"9", "variation", 181, 16, 52, "10ms", nullptr},
        {"9", "variation", 231, 16, 100, "100", nullptr},
        {"9", "variation", 53, 15, 0, "Mono", nullptr},
        {"74", "variation", 299, 1, 0, "Off", nullptr},
        {"74", "variation", 299, 1, 1, "0.1", "0,1"},
        {"74", "variation", 299, 1, 100, "10.0", "10,0"},
        {"74", "variation", 299, 3, 64, "64", nullptr},
        {"74", "variation", 37, 4, 2, "L+R", nullptr},
        {"62", "variation", 37, 4, 2, "L&R", nullptr},
        {"54", "variation", 37, 4, 2, "L&R", nullptr},
        {"62", "variation", 284, 3, 3, "12", nullptr},
        {"62", "variation", 281, 4, 65, "+0.5", "+0,5"},
        {"74", "variation", 272, 1, 1, "TypeB", nullptr},
        {"62", "variation", 272, 1, 0, "TypeA", nullptr},
        {"74", "variation", 281, 8, 24, "-20.0dB", "-20,0dB"},
        {"74", "variation", 273, 5, 2, "3", nullptr},
        {"62", "variation", 277, 5, 3, "10", nullptr},
        {"74", "variation", 285, 9, 127, "127", nullptr},
        {"74", "variation", 285, 5, 100, "10.0", "10,0"},
        {"74", "variation", 299, 12, 0, "0.100Hz", nullptr},
        {"74", "variation", 285, 11, 6, "AM 4x12", nullptr},
        {"74", "variation", 299, 11, 12, "Light", nullptr},
        {"74", "variation", 285, 14, 85, "8.5", "8,5"},
        {"74", "variation", 299, 14, 3, "Ech2 M", nullptr},
        {"74", "variation", 53, 1, 19, "0.80Hz", nullptr},
        {"62", "variation", 53, 1, 19, "0.8Hz", nullptr},
        {"74", "reverb", 0, 1, 18, "2.1s", nullptr},
        {"74", "reverb", 0, 1, 0, "0.3s", nullptr},
        {"74", "reverb", 0, 1, 69, "30.0s", nullptr},
        {"74", "reverb", 0, 4, 13, "90Hz", nullptr},
        {"74", "reverb", 283, 4, 59, "18.0kHz", nullptr},
        {"74", "reverb", 283, 6, 8, "0.8", "0,8"},
        {"74", "reverb", 283, 16, 63, "-1dB", nullptr},
        {"74", "reverb", 283, 16, 76, "+12dB", nullptr},
        {"74", "reverb", 0, 15, 60, "-4", nullptr},
        {"74", "reverb", 0, 14, 9, "0.9", nullptr},
        {"9", "reverb", 0, 13, 60, "E4>R", nullptr},
        {"62", "reverb", 282, 15, 70, "+6", nullptr},
        {"74", "chorus", 49, 1, 5, "Spr", nullptr},
        {"74", "chorus", 39, 3, 9, "0.9", nullptr},
        {"74", "chorus", 230, 4, 1, "L63>H", nullptr},
        {"74", "chorus", 49, 6, 0, "Thru", nullptr},
        {"74", "chorus", 49, 6, 1, "22Hz", nullptr},
        {"74", "chorus", 219, 9, 1, "L63>H", nullptr},
        {"74", "chorus", 156, 13, 70, "R6", nullptr},
        {"74", "chorus", 84, 13, 60, "-12deg", nullptr},
        {"74", "chorus", 230, 12, 20, "60deg", nullptr},
        {"74", "chorus", 219, 16, 0, "Slow", nullptr},
        {"74", "chorus", 243, 16, 1, "On", nullptr},
        {"74", "chorus", 42, 4, 2, "L&R", nullptr},
        {"97", "variation", 33, 1, 5, "0.5ms", "0,5ms"},
        {"97", "variation", 339, 1, 0, "-60.0dB", "-60,0dB"},
        {"97", "variation", 339, 1, 119, "-0.5dB", "-0,5dB"},
        {"97", "variation", 339, 1, 120, "0.0dB", "0,0dB"},
        {"97", "variation", 72, 1, 14, "-50cent", nullptr},
        {"97", "variation", 351, 3, 0, "-6.0dB", "-6,0dB"},
        {"97", "variation", 351, 3, 120, "6.0dB", "6,0dB"},
        {"97", "variation", 349, 4, 70, "L<H6", nullptr},
        {"97", "variation", 325, 5, 0, "1", nullptr},
        {"97", "variation", 349, 7, 76, "6.0dB", "6,0dB"},
        {"97", "variation", 339, 9, 0, "-30.0dB", "-30,0dB"},
        {"97", "variation", 339, 9, 120, "30.0dB", "30,0dB"},
        {"97", "variation", 325, 11, 11, "Original", nullptr},
        {"97", "variation", 339, 13, 0, "off", nullptr},
        {"97", "variation", 192, 14, 52, "10ms", nullptr},
        {"97", "variation", 339, 15, 0, "Dry+Wet", nullptr},
        {"97", "variation", 354, 16, 1, "Cho->Amb", nullptr},
        {"97", "variation", 0, 4, 1, "22Hz", nullptr},
        {"97", "insertion", 299, 1, 0, "Off", nullptr},
        {"97", "insertion", 339, 1, 50, "-35.0dB", "-35,0dB"},
        {"97", "insertion", 339, 9, 60, "0.0dB", "0,0dB"},
        {"97", "insertion", 339, 14, 5, "5", nullptr},
        {"97", "insertion", 0, 14, 8, "0.8", nullptr},
        {"Genos", "insertion", 80, 16, 5, "5", nullptr},
        {"Genos", "insertion", 231, 16, 55, "55", nullptr},
        {"Genos", "insertion", 33, 10, 40, "D24>W", nullptr},
        {"80", "variation", 313, 1, 0, "High", nullptr},
        {"80", "insertion", 210, 8, 64, "+0.0dB", "+0,0dB"},
        {"80", "variation", 210, 8, 24, "-20.0dB", "-20,0dB"},
        {"80", "variation", 281, 7, 80, "+40.0dB", "+40,0dB"},
        {"80", "variation", 80, 5, 1, "-99%", nullptr},
        {"70", "insertion", 33, 1, 2500, "250.0ms", "250,0ms"},
        {"70", "insertion", 261, 3, 6, "+0dB", nullptr},
        {"70", "insertion", 37, 4, 2, "L&R", nullptr},
        {"70", "insertion", 210, 8, 64, "+32.0dB", "+32,0dB"},
        {"70", "insertion", 210, 7, 0, "+0.0dB", "+0,0dB"},
        {"70", "insertion", 84, 13, 4, "-180deg", nullptr},
        {"70", "insertion", 230, 12, 60, "180deg", nullptr},
        {"41", "insertion", 156, 11, 1, "L63", nullptr},
        {"41", "insertion", 0, 5, 52, "8.0kHz", nullptr},
        {"41", "insertion", 0, 10, 40, "D24>W", nullptr},
        {"41", "insertion", 33, 1, 3129, "312.9ms", "312,9ms"},
        {"41", "chorus", 7, 15, 60, "-4", nullptr},
        {"41", "chorus", 85, 13, 4, "-180deg", nullptr},
        {"41", "chorus", 192, 14, 67, "680ms", nullptr},
        {"41", "chorus", 210, 8, 24, "-8.0dB", "-8,0dB"},
        {"41", "chorus", 261, 8, 1, "On", nullptr},
        {"41", "chorus", 268, 8, 0, "Up", nullptr},
        {"41", "chorus", 156, 11, 65, "R1", nullptr},
        {"41", "chorus", 211, 4, 64, "+0.0", "+0,0"},
        {"41", "chorus", 211, 7, 80, "+40.0dB", "+40,0dB"},
        {"41", "chorus", 268, 4, 0, "-16", nullptr},
    });
}

// Out of the table: no chosen type (row -1), a slot outside 1 to 16 or a row
// past the view show the plain value; wrong calls are refused.
TEST(SmftoolEffectsText, PlainValueOutsideAndRefusals)
{
    // These calls succeed: checkCases expects exit 0, so a place with no rule is answered with the
    // number itself and is not an error. Slots 0 and 17 lie just outside 1 to 16, and their 3128
    // would read 312.8ms if it were taken for slot 1. In the last case the 13 texts have the
    // indexes 0 to 12, so 13 is the first value past them.
    checkCases({
        {"41", "chorus", -1, 4, 57, "57", nullptr},
        {"41", "chorus", 274, 4, 57, "57", nullptr},
        {"41", "chorus", 33, 0, 3128, "3128", nullptr},
        {"41", "chorus", 33, 17, 3128, "3128", nullptr},
        {"41", "chorus", 214, 1, 13, "13", nullptr},   // past the list of 13 texts
    });
    // Exit 2 is for a call that is badly formed. This one has a row but neither a parameter nor a
    // value, so there is nothing to give a text for.
    EXPECT_EQ(runEffectsText({QStringLiteral("--model"), QStringLiteral("41"), QStringLiteral("--block"), QStringLiteral("chorus"),
                              QStringLiteral("--row"), QStringLiteral("0")}).code,
              2);
    // Here nothing is missing, but the row is not a number. It must be refused and not read as 0,
    // which would be a real row and would print a believable text.
    EXPECT_EQ(runEffectsText({QStringLiteral("--model"), QStringLiteral("41"), QStringLiteral("--block"), QStringLiteral("chorus"),
                              QStringLiteral("--row"), QStringLiteral("x"), QStringLiteral("--param"), QStringLiteral("1"),
                              QStringLiteral("5")}).code,
              2);
    // Exit 1 and not 2: the call is complete and its numbers can be read, but the block it names
    // has no texts here.
    EXPECT_EQ(runEffectsText({QStringLiteral("--model"), QStringLiteral("41"), QStringLiteral("--block"), QStringLiteral("vocaleffect"),
                              QStringLiteral("--row"), QStringLiteral("0"), QStringLiteral("--param"), QStringLiteral("1"),
                              QStringLiteral("5")}).code,
              1);
}

// The program itself answers through `smftool effects`.
TEST(SmftoolEffectsText, BuiltTool)
{
    // Goes the whole way through the program, with the words "effects" and "text" that the
    // in-process calls leave out. The model is given by its title, and 10000 is the first delay
    // that reads in seconds, so the result also shows that the value arrived unchanged.
    const testutil::ToolRun en = testutil::runSmftool({QStringLiteral("effects"), QStringLiteral("text"), QStringLiteral("--model"),
                                                       QStringLiteral("PSR-S900"), QStringLiteral("--block"), QStringLiteral("chorus"),
                                                       QStringLiteral("--row"), QStringLiteral("33"), QStringLiteral("--param"),
                                                       QStringLiteral("4"), QStringLiteral("10000"), QStringLiteral("--locale"),
                                                       QStringLiteral("en")});
    EXPECT_EQ(en.code, 0) << en.err.toStdString();
    EXPECT_EQ(en.out, QStringLiteral("1.0000s\n"));
    // The second call takes the other forms: a model code, a numbered insertion block and the
    // German locale. The value 36 in tenths is 3.6, and only the locale turns its point into a
    // comma.
    const testutil::ToolRun de = testutil::runSmftool({QStringLiteral("effects"), QStringLiteral("text"), QStringLiteral("--model"),
                                                       QStringLiteral("74"), QStringLiteral("--block"), QStringLiteral("insertion2"),
                                                       QStringLiteral("--row"), QStringLiteral("302"), QStringLiteral("--param"),
                                                       QStringLiteral("1"), QStringLiteral("36"), QStringLiteral("--locale"),
                                                       QStringLiteral("de")});
    EXPECT_EQ(de.code, 0) << de.err.toStdString();
    EXPECT_EQ(de.out, QStringLiteral("3,6\n"));
}

// The Genos chorus and reverb editors: the same hand-written cases that
// drive the editors' value labels, the pan and return as `--control`.
TEST(SmftoolEffectsText, GenosChorusAndReverb)
{
    // These cases come from a shared header, so a case added there is checked here as well. A case
    // has a single `control` number for both the type's parameters and the block's own controls,
    // and it has to be split up before it can be written as a command line.
    for (const gcrtext::Case& c : gcrtext::cases()) {
        for (const char* locale : {"en", "de"}) {
            QStringList args = {"--model", "87", "--block", QString::fromLatin1(c.block)};
            // Numbers 1 to 16 are parameters of the chosen type and need its row to find their
            // rule. Numbers above 16 belong to the block whatever its type, so the row is left
            // out. Passing --param together with --control would be refused, as checked below.
            if (c.control > 16) args << "--control" << QString::number(c.control);
            else args << "--row" << QString::number(c.row) << "--param" << QString::number(c.control);
            // The value goes in after either form, so both branches share the rest of the command
            // line.
            args << QString::number(c.value) << "--locale" << QString::fromLatin1(locale);
            const TextRun r = runEffectsText(args);
            EXPECT_EQ(r.code, 0);
            EXPECT_EQ(r.out, QString::fromUtf8(std::string(locale) == "de" && c.de ? c.de : c.en) + u'\n')
                << c.block << " row " << c.row << " control " << c.control << " value " << c.value << " " << locale;
        }
    }
    // A control the block lacks, and --control beside --param, are refused.
    EXPECT_EQ(runEffectsText({"--model", "87", "--block", "reverb", "--control", "19", "64"}).code, 1);
    // The row and parameter would be enough on their own, and so would the control. Given together
    // they ask for two different texts, so the call is refused as badly formed with exit 2 and
    // neither is picked.
    EXPECT_EQ(runEffectsText({"--model", "87", "--block", "reverb", "--control", "17", "--param", "1", "--row", "0", "64"}).code, 2);
    // The counterpart of the refused reverb call above: the same number 19 exists on the chorus,
    // where no text rule applies and 64 stays "64". Whether a control is accepted thus depends on
    // the block and not on the number alone.
    EXPECT_EQ(runEffectsText({"--model", "87", "--block", "chorus", "--control", "19", "64"}).out, QStringLiteral("64\n"));
}

// The Genos variation editor: the same hand-written cases as its value labels.
TEST(SmftoolEffectsText, GenosVariation)
{
    // Unlike the chorus and reverb cases these have parameters only, so each call can carry a row
    // and a parameter without the split by number.
    for (const gvtext::Case& c : gvtext::cases())
        for (const char* locale : {"en", "de"}) {
            const TextRun r = runEffectsText({"--model", "87", "--block", "variation", "--row", QString::number(c.row), "--param",
                                              QString::number(c.param), QString::number(c.value), "--locale",
                                              QString::fromLatin1(locale)});
            EXPECT_EQ(r.code, 0);
            EXPECT_EQ(r.out, QString::fromUtf8(std::string(locale) == "de" && c.de ? c.de : c.en) + u'\n')
                << "row " << c.row << " param " << c.param << " value " << c.value << " " << locale;
        }
    // The two depths stand outside the shared case list because they are controls and take no row.
    // Both count from 64: 0 - 64 = -64 and 127 - 64 = +63. No locale is passed, which makes no
    // difference to whole numbers.
    EXPECT_EQ(runEffectsText({"--model", "87", "--block", "variation", "--control", "21", "0"}).out, QStringLiteral("-64\n"));
    EXPECT_EQ(runEffectsText({"--model", "87", "--block", "variation", "--control", "25", "127"}).out, QStringLiteral("+63\n"));
}

// The controller depths of every Yamaha variation and insertion editor read
// from their centre: v - 64, "+" from 64 up.
TEST(SmftoolEffectsText, DepthsSigned)
{
    // The two ends of the range and the two values around the centre. 63 and 64 are where the sign
    // changes, and 64 has to read "+0", not "0".
    const struct {
        int value;
        const char* text;
    } values[] = {{0, "-64"}, {63, "-1"}, {64, "+0"}, {127, "+63"}};
    // Eleven models, two blocks, two controls and four values make 176 calls. The variation and
    // the insertion block are both run because each has its own editor, and a model added to the
    // program needs its code added here to be covered.
    for (const char* code : {"9", "31", "41", "54", "59", "62", "70", "74", "80", "87", "97"})
        for (const char* block : {"variation", "insertion2"})
            for (const char* control : {"21", "25"})
                for (const auto& v : values) {
                    // No row is given: the depth must be readable without a chosen type.
                    const TextRun r = runEffectsText({"--model", code, "--block", block, "--control", control, QString::number(v.value)});
                    EXPECT_EQ(r.code, 0) << code << " " << block << " " << control;
                    EXPECT_EQ(r.out, QString::fromLatin1(v.text) + u'\n') << code << " " << block << " " << control << " " << v.value;
                }
}

// Values no slider reaches, down to the ends of what a number holds, read as
// the rule's number for them (an offset, a balance, a pan), never wrapped.
TEST(SmftoolEffectsText, ValuesPastEverySliderStillReadAsTheirNumber)
{
    // One call with a value far outside what the sliders offer. The block is not stored, since it
    // follows from the first word of `where`.
    struct Case {
        QStringList where;  // --row R --param N, or --control N
        // Kept as text and passed on as typed, so the test itself does no arithmetic with the
        // smallest and largest 32-bit numbers.
        const char* value;
        const char* text;
    };
    // The expected numbers do not fit in 32 bits at the lower end: -2147483648 - 64 = -2147483712.
    // A rule that subtracts in a 32-bit int would overflow, so the subtraction has to be done in a
    // wider type. The balance and the pan turn the sign into a letter and show the distance, 64 +
    // 2147483648 = 2147483712, which needs the same width. At the upper end 2147483647 - 64 =
    // 2147483583 still fits.
    const Case cases[] = {
        {{"--row", "34", "--param", "5"}, "0", "-64\n"},  // an offset from 64
        {{"--row", "34", "--param", "5"}, "-2147483648", "-2147483712\n"},
        {{"--row", "1", "--param", "10"}, "0", "D64>W\n"},  // dry/wet balance
        {{"--row", "1", "--param", "10"}, "-2147483648", "D2147483712>W\n"},
        {{"--control", "17"}, "-2147483648", "L2147483712\n"},  // pan
        {{"--control", "17"}, "2147483647", "R2147483583\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.where.join(' ') + ' ' + c.value).toStdString());
        // The pan is asked of the reverb and the type parameters of the chorus. `where` must not
        // be empty, as front() on an empty list is undefined.
        const QString block = c.where.front() == QLatin1String("--control") ? QStringLiteral("reverb") : QStringLiteral("chorus");
        // Runs the built program, so its reading of the arguments is tested too: "-2147483648"
        // starts with a dash and still has to be taken as the value and not as an option.
        const testutil::ToolRun r = testutil::runSmftool(QStringList{"effects", "text", "--model", "74", "--block", block} + c.where +
                                                         QStringList{c.value});
        // Out of range is no error for a text, in contrast to `effects set`, which refuses such a
        // value with exit 2.
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromLatin1(c.text));
    }
}
