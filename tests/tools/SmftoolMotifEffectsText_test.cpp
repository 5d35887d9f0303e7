// The value texts of the Motif ES, XF and XS chorus, reverb, insertion and
// master effect editors: every case runs through the catalogue view's
// ValueText and through `smftool effects text`, with a decimal point and
// with a decimal comma. The expected texts are the keyboards' own, written
// out by hand; a last test fails on any rule of a Motif view no case reaches.
#include "../../tools/smftool/cmd_effects_text.h"

#include "effects/DisplayRules.h"
#include "effects/EffectCatalogue.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace vlx;

namespace {

// One expected label text. checkCases turns each entry into four text comparisons: the English and
// the German text, each read once from the catalogue view and once from the command's output.
struct MotifCase {
    const char* model;   // sound-set code: 26 Motif ES, 69 Motif XF, 51 Motif XS
    // Spelled as the command's --block option takes it, since the same string goes to the view
    // lookup and to the command line. The lists use "chorus", "reverb", "insertion" and
    // "master-effect".
    const char* block;
    // Row picks the effect type, with -1 for no type chosen; param is the slot, counted from 1 to
    // 16; value is the raw number before any scaling. Raw values are not limited to 0 to 127: 3334
    // stands for "333.4ms" in one slot and 16383 for "1.6383s" in another, while slots centred on
    // 64 show 74 as "+10".
    int row, param, value;
    // The whole label, with sign, unit and decimal mark, because it is compared for equality and
    // not searched for. A missing plus or a unit too many therefore fails the case.
    const char* en;
    // A null is a check of its own and not a gap: the German run still passes a comma, and the
    // text must come out unchanged. Fill this in only where the comma really shows, as in
    // "333,4ms".
    const char* de;      // null: the same as en
};

// Runs the command's function inside the test process and returns all it wrote to standard output,
// final newline included. The exit code goes back through `code`, so that the caller can check
// text and code separately.
QString runText(const MotifCase& c, const char* locale, int& code)
{
    // The raw value is the one argument without an option name, and it stands between the --param
    // pair and --locale. The first chorus case in German becomes: --model 26 --block chorus --row
    // 8 --param 1 3334 --locale de. A row of -1 is passed as the text "-1", so the command has to
    // accept a leading minus as an option's value.
    const QStringList args{QStringLiteral("--model"), QString::fromUtf8(c.model), QStringLiteral("--block"),
                           QString::fromUtf8(c.block), QStringLiteral("--row"), QString::number(c.row),
                           QStringLiteral("--param"), QString::number(c.param), QString::number(c.value),
                           QStringLiteral("--locale"), QString::fromLatin1(locale)};
    // Googletest allows one capture of each stream at a time. Both captures begun here must be
    // ended before this function returns, or the next case could not start its own.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    code = smftoolEffectsText(args);
    // Text the command printed through stdio may still sit in the buffer. It is pushed out while
    // the redirection is in force, so that it counts towards this case and not towards a later
    // one.
    std::fflush(stdout);
    std::fflush(stderr);
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    // The error text is dropped, but the call is still needed: it ends the capture and gives
    // standard error back to the test program. A failing command shows itself through its exit
    // code and through the output that does not match.
    testing::internal::GetCapturedStderr();
    return out;
}

// Finds the view a case belongs to, or null if the catalogue has none for that model and block.
// checkCases and the last test both look it up here, so the rules counted as reached come from the
// same views whose texts are compared.
const EffectCatalogueView* motifView(const MotifCase& c)
{
    // The lookup goes by sound-set code, such as "26", and not by the model name. The last test
    // selects its views by the name in Model instead, so the two fields have to agree about which
    // views are meant.
    return DisplayRules::view(TheEffectCatalogue(), QString::fromUtf8(c.model), QString::fromUtf8(c.block));
}

// Returns void because the ASSERT below leaves the function with a plain return. That ends only
// the list in hand; each list has its own test, so the other lists still run.
void checkCases(const std::vector<MotifCase>& cases)
{
    for (const MotifCase& c : cases) {
        const EffectCatalogueView* v = motifView(c);
        // Without a view there is nothing to call ValueText on, so this stops the list before the
        // pointer is used. The text checks further down are EXPECTs, which let one wrong text be
        // reported along with those after it.
        ASSERT_NE(v, nullptr) << c.model << " " << c.block;
        for (const char* locale : {"en", "de"}) {
            // Compares the characters; comparing the two `const char*` directly would compare
            // addresses.
            const bool de = std::string(locale) == "de";
            // The German text is used only if the locale is German and the case has one. For value
            // 3334 in row 8 the two passes want "333.4ms" and "333,4ms"; for the damping value 10
            // in row 15, whose German text is null, both passes want "1.0".
            const QString want = QString::fromUtf8(de && c.de ? c.de : c.en);
            // Names the failing case, since the checks run in a loop and the source line alone
            // would not tell which entry it was. Googletest evaluates the streamed part only when
            // a check fails, so passing cases do not build the string.
            const auto where = [&] {
                return std::string(c.model) + " " + c.block + " row " + std::to_string(c.row) + " param " +
                       std::to_string(c.param) + " value " + std::to_string(c.value) + " " + locale;
            };
            // The catalogue is asked first, with the decimal mark given directly. If this check
            // and the command's both fail, the rule or its table is the place to look; if only the
            // next one fails, it is the command's handling of arguments, locale or output.
            EXPECT_EQ(v->ValueText(c.row, c.param, c.value, de ? QChar(u',') : QChar(u'.')), want) << where();
            // Starts at a value that is not success, so the check on the code can pass only
            // through what the command itself returned.
            int code = -1;
            // This call also fills in `code`, so it has to stay ahead of the check below. The
            // newline is part of the comparison: the command must print the text, one line end and
            // nothing else.
            EXPECT_EQ(runText(c, locale, code), want + u'\n') << where();
            // Checked even if the text was wrong, which tells a command that refused its arguments
            // from one that ran and printed something else.
            EXPECT_EQ(code, 0) << where();
        }
    }
}

// Motif ES chorus: the slot table's forms and the general rule.
const std::vector<MotifCase> kEsChorus = {
    {"26", "chorus", 8, 1, 3334, "333.4ms", "333,4ms"},
    {"26", "chorus", 8, 1, 16383, "1638.3ms", "1638,3ms"},
    {"26", "chorus", 9, 4, 3750, "375.0", "375,0"},   // the slot's "ms" is not shown
    {"26", "chorus", 15, 3, 10, "1.0", nullptr},       // damping keeps its point
    {"26", "chorus", 15, 3, 3, "0.3", nullptr},
    {"26", "chorus", 39, 5, 150, "+50%", nullptr},
    {"26", "chorus", 39, 5, 100, "+0%", nullptr},
    {"26", "chorus", 39, 5, 0, "-100%", nullptr},
    {"26", "chorus", 25, 7, 52, "-12dB", nullptr},
    {"26", "chorus", 25, 7, 64, "+0dB", nullptr},
    {"26", "chorus", 0, 13, 73, "E<R9", nullptr},
    {"26", "chorus", 0, 13, 50, "E14>R", nullptr},
    {"26", "chorus", 36, 14, 4, "-180deg", nullptr},
    {"26", "chorus", 36, 14, 124, "+180deg", nullptr},
    {"26", "chorus", 19, 1, 3, "Reverse", nullptr},
    {"26", "chorus", 0, 5, 34, "1.0kHz", nullptr},   // general rule: table text and unit
    {"26", "chorus", 0, 1, 21, "2.4s", nullptr},
};

// Motif ES reverb.
const std::vector<MotifCase> kEsReverb = {
    {"26", "reverb", 0, 4, 52, "8.0kHz", nullptr},
    {"26", "reverb", 0, 5, 60, "20.0kHz", nullptr},
    {"26", "reverb", 0, 3, 127, "200.0ms", nullptr},
    {"26", "reverb", 8, 6, 30, "8.3m", nullptr},     // "Width" of "White Room"
    {"26", "reverb", 15, 7, 10, "1.0", nullptr},     // "High Ratio" of "Large Hall"
    {"26", "reverb", 15, 7, 3, "0.3", nullptr},
    {"26", "reverb", 15, 8, 1, "0.1", nullptr},      // "Low Ratio"
    {"26", "reverb", 15, 8, 12, "1.2", nullptr},
    {"26", "reverb", 15, 8, 14, "1.4", nullptr},
    {"26", "reverb", 0, 13, 1, "E63>R", nullptr},
    {"26", "reverb", 0, 13, 127, "E<R63", nullptr},
    {"26", "reverb", 0, 15, 64, "+0", nullptr},
    {"26", "reverb", 0, 15, 1, "-63", nullptr},
};

// Motif XF chorus.
const std::vector<MotifCase> kXfChorus = {
    {"69", "chorus", 4, 1, 3801, "380.1ms", "380,1ms"},
    {"69", "chorus", 8, 1, 9999, "999.9ms", "999,9ms"},
    {"69", "chorus", 8, 1, 10000, "1.0000s", "1,0000s"},
    {"69", "chorus", 8, 1, 16383, "1.6383s", "1,6383s"},
    {"69", "chorus", 17, 5, 151, "51%", nullptr},
    {"69", "chorus", 17, 5, 0, "-100%", nullptr},
    {"69", "chorus", 17, 16, 0, "0", nullptr},
    {"69", "chorus", 11, 13, 6, "0.6", "0,6"},
    {"69", "chorus", 11, 13, 120, "12.0", "12,0"},
    {"69", "chorus", 11, 15, 1, "stereo", nullptr},
    {"69", "chorus", 15, 1, 74, "+10cent", nullptr},
    {"69", "chorus", 15, 1, 14, "-50cent", nullptr},
    {"69", "chorus", 0, 13, 56, "E8>R", nullptr},
    {"69", "chorus", 0, 15, 1, "-63", nullptr},
    {"69", "chorus", 18, 14, 107, "+129deg", nullptr},
    {"69", "chorus", 19, 5, 3, "10", nullptr},
    {"69", "chorus", 19, 6, 1, "2", nullptr},
    {"69", "chorus", 3, 1, 4, "Plate", nullptr},
};

// Motif XF and XS reverb (one view).
const std::vector<MotifCase> kXfReverb = {
    {"69", "reverb", 3, 7, 9, "0.9", nullptr},     // "REV-X Room"
    {"69", "reverb", 3, 7, 10, "1.0", nullptr},
    {"69", "reverb", 0, 8, 12, "1.2", nullptr},    // "REV-X Hall"
    {"51", "reverb", 0, 8, 14, "1.4", nullptr},
    {"69", "reverb", 1, 14, 1, "0.1", nullptr},
    {"51", "reverb", 1, 15, 127, "+63", nullptr},
    {"69", "reverb", 8, 7, 30, "8.3m", nullptr},   // "Space Simulator": table text and unit
    {"69", "reverb", 8, 8, 0, "0.5m", nullptr},
};

// Motif XS chorus.
const std::vector<MotifCase> kXsChorus = {
    {"51", "chorus", 4, 1, 3800, "380.0ms", "380,0ms"},
    {"51", "chorus", 15, 1, 54, "-10cent", nullptr},
    {"51", "chorus", 15, 1, 64, "+0cent", nullptr},
    {"51", "chorus", 3, 10, 40, "D24>W", nullptr},
    {"51", "chorus", 3, 10, 80, "D<W16", nullptr},
    {"51", "chorus", 0, 13, 100, "E<R36", nullptr},
    {"51", "chorus", 18, 14, 64, "+0deg", nullptr},
    {"51", "chorus", 11, 1, 5, "0.21Hz", nullptr},   // general rule
};

// Motif XF and XS insertion (one view): the display forms.
const std::vector<MotifCase> kInsertion = {
    {"69", "insertion", 3, 1, 1, "0.1ms", "0,1ms"},       // time
    {"69", "insertion", 0, 15, 40, "-24", nullptr},       // signed
    {"69", "insertion", 33, 2, 73, "-54dB", nullptr},     // threshold
    {"51", "insertion", 33, 2, 121, "-6dB", nullptr},
    {"69", "insertion", 47, 2, 180, "+0.0dB", "+0,0dB"},  // EQ gain
    {"69", "insertion", 47, 2, 60, "-12.0dB", "-12,0dB"},
    {"69", "insertion", 47, 2, 300, "+12.0dB", "+12,0dB"},
    {"69", "insertion", 47, 2, 360, "+18.0dB", "+18,0dB"},
    {"69", "insertion", 34, 4, 40, "-12.0", "-12,0"},     // half step
    {"69", "insertion", 34, 4, 88, "+12.0", "+12,0"},
    {"69", "insertion", 0, 10, 60, "D4>W", nullptr},
    {"69", "insertion", 51, 11, 25, "L39", nullptr},      // pan
    {"69", "insertion", 51, 13, 103, "R39", nullptr},
    {"69", "insertion", 34, 7, 80, "+40.0dB", "+40,0dB"}, // wah
    {"69", "insertion", 5, 3, 5, "0.5", nullptr},         // damp keeps its point
};

// Master effect of the three models.
const std::vector<MotifCase> kMaster = {
    {"26", "master-effect", 0, 1, 800, "80.0ms", "80,0ms"},
    {"26", "master-effect", 3, 2, 64, "0", nullptr},       // centre 64 on the ES
    {"69", "master-effect", 0, 5, 64, "+0", nullptr},      // plus at the centre on the XF
    {"69", "master-effect", 0, 14, 64, "+0dB", nullptr},
    {"51", "master-effect", 0, 16, 64, "+0dB", nullptr},
    {"69", "master-effect", 7, 2, 64, "0", nullptr},       // "Isolator" row 2
    {"26", "master-effect", 0, 7, 67, "+3dB", nullptr},
    {"26", "master-effect", 0, 7, 52, "-12dB", nullptr},
    {"69", "master-effect", 0, 14, 67, "+3dB", nullptr},
    {"69", "master-effect", 0, 14, 52, "-12dB", nullptr},
    {"26", "master-effect", 0, 10, 50, "D14>W", nullptr},
    {"69", "master-effect", 0, 10, 70, "D<W6", nullptr},
    {"26", "master-effect", 3, 1, 0, "off", nullptr},      // "Isolator" switch
    {"69", "master-effect", 7, 1, 0, "on", nullptr},
    {"51", "master-effect", 7, 1, 1, "off", nullptr},
    {"69", "master-effect", 3, 2, 90, "-37dB", nullptr},   // "Multi Band Compressor"
    {"26", "master-effect", 4, 4, 20, "+4", nullptr},      // "Dynamic Filter" resonance
    {"26", "master-effect", 4, 4, 16, "0", nullptr},
    {"69", "master-effect", 6, 4, 20, "4", nullptr},
    {"69", "master-effect", 4, 3, 6, "+0dB", nullptr},     // Lo-Fi output gain
};

// Where no text is given the label shows the plain number, never an old
// text: a value past a list, a slot without a rule or descriptor for the
// row's type, "Thru" and no type chosen.
const std::vector<MotifCase> kPlainNumbers = {
    {"69", "insertion", 49, 1, 5, "5", nullptr},       // "Talking Modulator": five vowels
    {"51", "insertion", 31, 3, 7, "7", nullptr},       // "VCM Compressor 376": five ratios
    {"69", "master-effect", 2, 3, 5, "5", nullptr},
    {"26", "master-effect", 7, 1, 13, "13", nullptr},
    {"51", "chorus", 11, 2, 5, "5", nullptr},          // "G Chorus" uses no slot 2
    {"51", "chorus", 16, 13, 40, "40", nullptr},
    {"69", "insertion", 53, 1, 7, "7", nullptr},       // "Thru"
    {"69", "insertion", 53, 10, 64, "64", nullptr},
    {"26", "chorus", -1, 1, 3334, "3334", nullptr},    // no type chosen
    {"69", "reverb", 10, 1, 3, "3", nullptr},          // past the table
    {"26", "reverb", 0, 17, 3, "3", nullptr},          // past the sixteen slots
};

// The rules of the Motif views the examples above leave out, a case each.
const std::vector<MotifCase> kRuleCases = {
    {"26", "chorus", 20, 1, 1, "Type-B", nullptr},
    {"26", "chorus", 35, 1, 54, "-10cent", nullptr},
    {"26", "chorus", 8, 2, 1667, "166.7ms", "166,7ms"},
    {"26", "chorus", 11, 2, 80, "+16", nullptr},
    {"26", "chorus", 8, 3, 5000, "500.0ms", "500,0ms"},
    {"26", "chorus", 12, 3, 111, "+47", nullptr},
    {"26", "chorus", 39, 3, 1, "Sine", nullptr},
    {"26", "chorus", 11, 4, 63, "-1", nullptr},
    {"26", "chorus", 12, 4, 2, "L+R", nullptr},
    {"26", "chorus", 13, 4, 7, "0.7", nullptr},
    {"26", "chorus", 8, 5, 74, "+10", nullptr},
    {"26", "chorus", 11, 5, 10, "1.0", nullptr},
    {"26", "chorus", 40, 5, 2, "3", nullptr},
    {"26", "chorus", 43, 5, 0, "off (free run)", nullptr},
    {"26", "chorus", 47, 5, 3, "10", nullptr},
    {"26", "chorus", 9, 6, 4, "0.4", nullptr},
    {"26", "chorus", 11, 6, 1700, "170.0ms", "170,0ms"},
    {"26", "chorus", 17, 6, 60, "-4ms", nullptr},
    {"26", "chorus", 47, 6, 0, "1", nullptr},
    {"26", "chorus", 8, 7, 1, "0.1", nullptr},
    {"26", "chorus", 11, 7, 1780, "178.0ms", "178,0ms"},
    {"26", "chorus", 44, 7, 1, "Down", nullptr},
    {"26", "chorus", 13, 9, 70, "+6dB", nullptr},
    {"26", "chorus", 0, 10, 40, "D24>W", nullptr},
    {"26", "chorus", 13, 11, 1, "scratch", nullptr},
    {"26", "chorus", 25, 12, 58, "-6dB", nullptr},
    {"26", "chorus", 45, 12, 0, "Mono", nullptr},
    {"26", "chorus", 18, 13, 9, "0.9", nullptr},
    {"26", "chorus", 25, 13, 10, "1.0", "1,0"},
    {"26", "chorus", 46, 13, 74, "+30deg", nullptr},
    {"26", "chorus", 0, 14, 9, "0.9", nullptr},
    {"26", "chorus", 8, 14, 64, "+0dB", nullptr},
    {"26", "chorus", 0, 15, 64, "+0", nullptr},
    {"26", "chorus", 25, 15, 1, "Stereo", nullptr},
    {"26", "chorus", 39, 15, 9, "0.9", "0,9"},
    {"26", "chorus", 8, 16, 76, "+12dB", nullptr},
    {"26", "reverb", 0, 10, 40, "40", nullptr},
    {"26", "reverb", 0, 12, 4, "4", nullptr},
    {"26", "reverb", 0, 14, 9, "0.9", nullptr},
    {"69", "chorus", 4, 2, 3800, "380.0ms", "380,0ms"},
    {"69", "chorus", 6, 2, 80, "+16", nullptr},
    {"69", "chorus", 4, 3, 98, "+34", nullptr},
    {"69", "chorus", 6, 3, 10, "1.0", nullptr},
    {"69", "chorus", 8, 3, 3750, "375.0ms", "375,0ms"},
    {"69", "chorus", 17, 3, 2, "Random", nullptr},
    {"69", "chorus", 4, 4, 0, "L", nullptr},
    {"69", "chorus", 6, 4, 72, "+8ms", nullptr},
    {"69", "chorus", 8, 4, 12000, "1.2000s", "1,2000s"},
    {"69", "chorus", 3, 5, 1, "-63", nullptr},
    {"69", "chorus", 4, 5, 5, "0.5", nullptr},
    {"69", "chorus", 16, 5, 1, "2", nullptr},
    {"69", "chorus", 18, 5, 2, "SEQ Start Reset", nullptr},
    {"69", "chorus", 5, 6, 64, "+0ms", nullptr},
    {"69", "chorus", 8, 6, 2, "0.2", nullptr},
    {"69", "chorus", 9, 7, 10, "1.0", nullptr},
    {"69", "chorus", 11, 7, 52, "-12dB", nullptr},
    {"69", "chorus", 11, 9, 66, "+2dB", nullptr},
    {"69", "chorus", 0, 10, 64, "D=W", nullptr},
    {"69", "chorus", 11, 12, 76, "+12dB", nullptr},
    {"69", "chorus", 21, 12, 0, "mono", nullptr},
    {"69", "chorus", 3, 13, 3, "0.3", nullptr},
    {"69", "chorus", 0, 14, 10, "1.0", nullptr},
    {"69", "chorus", 4, 14, 60, "-4dB", nullptr},
    {"69", "chorus", 17, 15, 9, "0.9", "0,9"},
    {"69", "chorus", 4, 16, 70, "+6dB", nullptr},
    {"51", "chorus", 3, 1, 5, "Spring", nullptr},
    {"51", "chorus", 4, 2, 10000, "1.0000s", "1,0000s"},
    {"51", "chorus", 6, 2, 1, "-63", nullptr},
    {"51", "chorus", 4, 3, 127, "+63", nullptr},
    {"51", "chorus", 6, 3, 1, "0.1", nullptr},
    {"51", "chorus", 8, 3, 1, "0.1ms", "0,1ms"},
    {"51", "chorus", 17, 3, 0, "Triangle", nullptr},
    {"51", "chorus", 4, 4, 1, "R", nullptr},
    {"51", "chorus", 6, 4, 50, "-14ms", nullptr},
    {"51", "chorus", 8, 4, 16383, "1.6383s", "1,6383s"},
    {"51", "chorus", 3, 5, 64, "+0", nullptr},
    {"51", "chorus", 4, 5, 10, "1.0", nullptr},
    {"51", "chorus", 16, 5, 0, "1", nullptr},
    {"51", "chorus", 17, 5, 200, "100%", nullptr},
    {"51", "chorus", 18, 5, 1, "Key On Reset", nullptr},
    {"51", "chorus", 19, 5, 5, "16", nullptr},
    {"51", "chorus", 5, 6, 64, "+0ms", nullptr},
    {"51", "chorus", 8, 6, 6, "0.6", nullptr},
    {"51", "chorus", 19, 6, 2, "3", nullptr},
    {"51", "chorus", 9, 7, 8, "0.8", nullptr},
    {"51", "chorus", 11, 7, 76, "+12dB", nullptr},
    {"51", "chorus", 11, 9, 62, "-2dB", nullptr},
    {"51", "chorus", 11, 12, 53, "-11dB", nullptr},
    {"51", "chorus", 21, 12, 1, "stereo", nullptr},
    {"51", "chorus", 3, 13, 10, "1.0", nullptr},
    {"51", "chorus", 11, 13, 65, "6.5", "6,5"},
    {"51", "chorus", 0, 14, 1, "0.1", nullptr},
    {"51", "chorus", 4, 14, 64, "+0dB", nullptr},
    {"51", "chorus", 0, 15, 127, "+63", nullptr},
    {"51", "chorus", 11, 15, 0, "mono", nullptr},
    {"51", "chorus", 17, 15, 10, "1.0", "1,0"},
    {"51", "chorus", 0, 16, 64, "+0", nullptr},
    {"51", "chorus", 17, 16, 10, "10", nullptr},
    {"69", "reverb", 1, 12, 2, "2", nullptr},
    {"69", "reverb", 1, 13, 40, "E24>R", nullptr},
    {"69", "reverb", 1, 15, 63, "-1", nullptr},
    {"69", "reverb", 8, 16, 1, "1", nullptr},
    {"69", "insertion", 15, 1, 114, "+50cent", nullptr},
    {"69", "insertion", 42, 1, 3, "HPF", nullptr},
    {"69", "insertion", 44, 1, 1, "on", nullptr},
    {"69", "insertion", 49, 1, 4, "o", nullptr},
    {"69", "insertion", 52, 1, 1, "L-Hall", nullptr},
    {"69", "insertion", 3, 2, 16383, "1.6383s", "1,6383s"},
    {"69", "insertion", 5, 2, 1, "-63", nullptr},
    {"69", "insertion", 27, 2, 4, "Fuzz", nullptr},
    {"69", "insertion", 28, 2, 6, "British", nullptr},
    {"69", "insertion", 43, 2, 3, "Type D", nullptr},
    {"69", "insertion", 3, 3, 64, "+0", nullptr},
    {"69", "insertion", 8, 3, 3750, "375.0ms", "375,0ms"},
    {"69", "insertion", 17, 3, 0, "Triangle", nullptr},
    {"69", "insertion", 27, 3, 5, "Megaphone", nullptr},
    {"69", "insertion", 31, 3, 4, "20", nullptr},
    {"69", "insertion", 32, 3, 127, "0dB", nullptr},
    {"69", "insertion", 37, 3, 0, "-6dB", nullptr},
    {"69", "insertion", 45, 3, 4, "E", nullptr},
    {"69", "insertion", 3, 4, 2, "L+R", nullptr},
    {"69", "insertion", 5, 4, 72, "+8ms", nullptr},
    {"69", "insertion", 7, 4, 7, "0.7", nullptr},
    {"69", "insertion", 8, 4, 10000, "1.0000s", "1,0000s"},
    {"69", "insertion", 24, 4, 5, "L/R", nullptr},
    {"69", "insertion", 27, 4, 10, "0", nullptr},
    {"69", "insertion", 42, 4, 20, "+4", nullptr},
    {"69", "insertion", 46, 4, 64, "D=W", nullptr},
    {"69", "insertion", 3, 5, 1, "0.1", nullptr},
    {"69", "insertion", 5, 5, 65, "+1ms", nullptr},
    {"69", "insertion", 16, 5, 0, "1", nullptr},
    {"69", "insertion", 17, 5, 100, "0%", nullptr},
    {"69", "insertion", 18, 5, 0, "off", nullptr},
    {"69", "insertion", 20, 5, 5, "16", nullptr},
    {"69", "insertion", 34, 5, 0, "Sin", nullptr},
    {"69", "insertion", 35, 5, 2, "down", nullptr},
    {"69", "insertion", 37, 5, 0, "thru", nullptr},
    {"69", "insertion", 44, 5, 1, "on", nullptr},
    {"69", "insertion", 47, 5, 120, "-6.0", "-6,0"},
    {"69", "insertion", 4, 6, 60, "-4ms", nullptr},
    {"69", "insertion", 8, 6, 10, "1.0", nullptr},
    {"69", "insertion", 20, 6, 2, "3", nullptr},
    {"69", "insertion", 30, 6, 3073, "307.3ms", "307,3ms"},
    {"69", "insertion", 33, 6, 84, "-43dB", nullptr},
    {"69", "insertion", 34, 6, 3, "Bass", nullptr},
    {"69", "insertion", 37, 6, 120, "12.0", "12,0"},
    {"69", "insertion", 44, 6, 0, "off", nullptr},
    {"69", "insertion", 50, 6, 2, "fast", nullptr},
    {"69", "insertion", 7, 7, 64, "+0", nullptr},
    {"69", "insertion", 9, 7, 9, "0.9", nullptr},
    {"69", "insertion", 19, 7, 0, "up", nullptr},
    {"69", "insertion", 30, 7, 2717, "271.7ms", "271,7ms"},
    {"69", "insertion", 43, 7, 64, "6.4ms", "6,4ms"},
    {"69", "insertion", 44, 7, 1, "on", nullptr},
    {"69", "insertion", 45, 7, 9, "J", nullptr},
    {"69", "insertion", 46, 7, 5, "0.5", "0,5"},
    {"69", "insertion", 29, 8, 60, "-4", nullptr},
    {"69", "insertion", 30, 8, 3066, "306.6ms", "306,6ms"},
    {"69", "insertion", 34, 8, 65, "+0.5dB", "+0,5dB"},
    {"69", "insertion", 37, 8, 0, "off", nullptr},
    {"69", "insertion", 39, 8, 127, "12.7", "12,7"},
    {"69", "insertion", 42, 8, 1, "down", nullptr},
    {"69", "insertion", 46, 8, 100, "10.0ms", "10,0ms"},
    {"69", "insertion", 47, 8, 100, "-8.0", "-8,0"},
    {"69", "insertion", 7, 9, 70, "+6", nullptr},
    {"69", "insertion", 26, 9, 64, "L=H", nullptr},
    {"69", "insertion", 29, 9, 12, "1.2", "1,2"},
    {"69", "insertion", 33, 10, 84, "-43dB", nullptr},
    {"69", "insertion", 43, 10, 100, "100", nullptr},
    {"69", "insertion", 47, 10, 30, "30", nullptr},
    {"69", "insertion", 7, 11, 1, "scratch", nullptr},
    {"69", "insertion", 35, 11, 64, "+0", nullptr},
    {"69", "insertion", 47, 11, 0, "-18.0", "-18,0"},
    {"69", "insertion", 11, 12, 70, "+6dB", nullptr},
    {"69", "insertion", 22, 12, 1, "stereo", nullptr},
    {"69", "insertion", 30, 12, 8, "0.8", "0,8"},
    {"69", "insertion", 0, 13, 127, "E<R63", nullptr},
    {"69", "insertion", 11, 13, 6, "0.6", "0,6"},
    {"69", "insertion", 30, 13, 121, "-6dB", nullptr},
    {"69", "insertion", 47, 13, 127, "-5.3", "-5,3"},
    {"69", "insertion", 0, 14, 9, "0.9", nullptr},
    {"69", "insertion", 3, 14, 64, "+0dB", nullptr},
    {"69", "insertion", 18, 14, 4, "-60deg", nullptr},
    {"69", "insertion", 29, 14, 100, "-27dB", nullptr},
    {"69", "insertion", 43, 14, 3, "saw down", nullptr},
    {"69", "insertion", 46, 14, 10, "+0.0", "+0,0"},
    {"69", "insertion", 47, 14, 127, "-5.3", "-5,3"},
    {"69", "insertion", 11, 15, 0, "mono", nullptr},
    {"69", "insertion", 17, 15, 0, "0.0", "0,0"},
    {"69", "insertion", 26, 15, 64, "64", nullptr},
    {"69", "insertion", 3, 16, 52, "-12dB", nullptr},
    {"69", "insertion", 17, 16, 10, "10", nullptr},
    {"69", "insertion", 26, 16, 5, "fast", nullptr},
    {"69", "insertion", 43, 16, 2, "inverse", nullptr},
    {"26", "master-effect", 4, 1, 5, "BEF", nullptr},
    {"26", "master-effect", 7, 1, 12, "Basic", nullptr},
    {"26", "master-effect", 2, 2, 2, "Dist 1", nullptr},
    {"26", "master-effect", 0, 3, 64, "0", nullptr},
    {"26", "master-effect", 1, 3, 12, "+6dB", nullptr},
    {"26", "master-effect", 2, 3, 0, "Flat", nullptr},
    {"26", "master-effect", 5, 3, 2, "C", nullptr},
    {"26", "master-effect", 6, 3, 1, "sine", nullptr},
    {"26", "master-effect", 0, 4, 10, "1.0", nullptr},
    {"26", "master-effect", 2, 4, 10, "0", nullptr},
    {"26", "master-effect", 3, 4, 127, "+63", nullptr},
    {"26", "master-effect", 1, 5, 3, "telephone", nullptr},
    {"26", "master-effect", 3, 5, 1, "on", nullptr},
    {"26", "master-effect", 5, 5, 1, "-63", nullptr},
    {"26", "master-effect", 1, 6, 22, "2.2", "2,2"},
    {"26", "master-effect", 2, 6, 2300, "230.0ms", "230,0ms"},
    {"26", "master-effect", 3, 6, 0, "off", nullptr},
    {"26", "master-effect", 2, 7, 16383, "1638.3ms", "1638,3ms"},
    {"26", "master-effect", 3, 7, 1, "on", nullptr},
    {"26", "master-effect", 5, 7, 9, "J", nullptr},
    {"26", "master-effect", 1, 8, 0, "off", nullptr},
    {"26", "master-effect", 2, 8, 1, "0.1ms", "0,1ms"},
    {"26", "master-effect", 4, 8, 1, "down", nullptr},
    {"26", "master-effect", 0, 9, 76, "+12dB", nullptr},
    {"26", "master-effect", 2, 9, 97, "+33", nullptr},
    {"26", "master-effect", 0, 11, 0, "normal", nullptr},
    {"26", "master-effect", 2, 12, 5, "0.5", nullptr},
    {"26", "master-effect", 4, 14, 64, "0dB", nullptr},
    {"26", "master-effect", 1, 15, 0, "mono", nullptr},
    {"26", "master-effect", 4, 16, 63, "-1dB", nullptr},
    {"69", "master-effect", 0, 1, 4000, "400.0ms", "400,0ms"},
    {"69", "master-effect", 6, 1, 4, "BPF", nullptr},
    {"69", "master-effect", 0, 2, 16383, "1638.3ms", "1638,3ms"},
    {"69", "master-effect", 1, 2, 0, "Transistor", nullptr},
    {"69", "master-effect", 5, 2, 127, "127", nullptr},
    {"69", "master-effect", 0, 3, 1, "0.1ms", "0,1ms"},
    {"69", "master-effect", 1, 3, 3, "Twin", nullptr},
    {"69", "master-effect", 2, 3, 0, "2", nullptr},
    {"69", "master-effect", 5, 3, 0, "tri", nullptr},
    {"69", "master-effect", 7, 3, 106, "+42", nullptr},
    {"69", "master-effect", 8, 3, 2, "C", nullptr},
    {"69", "master-effect", 0, 4, 100, "10.0ms", "10,0ms"},
    {"69", "master-effect", 1, 4, 20, "+10", nullptr},
    {"69", "master-effect", 7, 4, 0, "-64", nullptr},
    {"69", "master-effect", 4, 5, 0, "Thru", nullptr},
    {"69", "master-effect", 7, 5, 0, "on", nullptr},
    {"69", "master-effect", 0, 6, 3, "0.3", "0,3"},
    {"69", "master-effect", 1, 6, 3073, "307.3ms", "307,3ms"},
    {"69", "master-effect", 2, 6, 1, "GR", nullptr},
    {"69", "master-effect", 3, 6, 73, "-54dB", nullptr},
    {"69", "master-effect", 4, 6, 10, "1.0", "1,0"},
    {"69", "master-effect", 7, 6, 1, "off", nullptr},
    {"69", "master-effect", 1, 7, 2717, "271.7ms", "271,7ms"},
    {"69", "master-effect", 4, 7, 6, "6", nullptr},
    {"69", "master-effect", 7, 7, 0, "on", nullptr},
    {"69", "master-effect", 8, 7, 0, "A", nullptr},
    {"69", "master-effect", 1, 8, 3066, "306.6ms", "306,6ms"},
    {"69", "master-effect", 4, 8, 1, "on", nullptr},
    {"69", "master-effect", 6, 8, 0, "up", nullptr},
    {"69", "master-effect", 1, 9, 95, "+31", nullptr},
    {"69", "master-effect", 3, 10, 121, "-6dB", nullptr},
    {"69", "master-effect", 1, 11, 0, "0", nullptr},
    {"69", "master-effect", 1, 12, 8, "0.8", nullptr},
    {"69", "master-effect", 1, 13, 79, "-48dB", nullptr},
    {"69", "master-effect", 4, 15, 1, "stereo", nullptr},
    {"69", "master-effect", 0, 16, 64, "+0dB", nullptr},
};

}  // namespace

// Several forms here are an offset from a centre: 150 gives "+50%" around 100, 52 gives "-12dB"
// around 64, and 124 gives "+180deg" because each step away from 64 counts three degrees. The
// balance form puts the distance on the stronger side, so 73 is "E<R9" and 50 is "E14>R".
TEST(SmftoolMotifEffectsText, EsChorus) { checkCases(kEsChorus); }
// The ratio slots show tenths and keep the point in German too: 12 must read "1.2" in both passes,
// although the second one hands over a comma.
TEST(SmftoolMotifEffectsText, EsReverb) { checkCases(kEsReverb); }
// The long delay slots change unit at 10000: 9999 is still "999.9ms", while 10000 becomes
// "1.0000s" with four decimals. Model 26 has no such step and shows 16383 as "1638.3ms", so a rule
// cannot simply be carried from one model to the other.
TEST(SmftoolMotifEffectsText, XfChorus) { checkCases(kXfChorus); }
// Cases with code 69 and with code 51 are mixed in this list, so the shared view is looked up
// under both codes.
TEST(SmftoolMotifEffectsText, XfXsReverb) { checkCases(kXfReverb); }
// Signed slots count from 64: 54 gives "-10cent" and the centre gives "+0cent", plus sign
// included.
TEST(SmftoolMotifEffectsText, XsChorus) { checkCases(kXsChorus); }
// The scales differ between slots with similar texts. EQ gain counts tenths around 180, so 60
// gives (60 - 180) / 10 = "-12.0dB"; the half-step form counts from 64, so 40 gives (40 - 64) / 2
// = "-12.0". Pan shows the distance from 64 with its side, which makes 25 "L39" and 103 "R39".
TEST(SmftoolMotifEffectsText, Insertion) { checkCases(kInsertion); }
// The models disagree on small points that these cases hold fast. A switch at 0 reads "off" in row
// 3 of model 26 but "on" in row 7 of model 69, and a centre of 64 is "0" in some slots and "+0" in
// others.
TEST(SmftoolMotifEffectsText, MasterEffect) { checkCases(kMaster); }
// Keeps the last test satisfied for rules the themed lists do not touch. An entry may be the only
// one that reaches its rule, so taking one out can make that test fail although every remaining
// text is still right.
TEST(SmftoolMotifEffectsText, EveryRule) { checkCases(kRuleCases); }
// The expected text is the raw value in decimal, with no scaling and no unit: 3334 with row -1
// stays "3334", where row 8 of the same slot gives "333.4ms".
TEST(SmftoolMotifEffectsText, PlainNumberWhereNoTextIsGiven) { checkCases(kPlainNumbers); }

// Every rule of a Motif view is reached by a case; the views that share
// another model's view hold its rules.
TEST(SmftoolMotifEffectsText, NoRuleLeftWithoutCase)
{
    // Holds the addresses of rules and not their contents, so two rules that look alike still
    // count separately. This works only while rule() hands out pointers into the Rules lists
    // walked below, and while each call of TheEffectCatalogue() gives the same object.
    std::set<const EffectValueRule*> reached;
    // kPlainNumbers is left out on purpose: it expects the bare number, so it must not count as
    // proof of a rule's text. Row 49, slot 1 of the insertion block shows why: value 5 gives only
    // "5", while value 4 in kRuleCases gives "o". A new list of cases has to be added here as well
    // as to a test of its own. A case without a view or a rule adds nothing.
    for (const auto* cases : {&kEsChorus, &kEsReverb, &kXfChorus, &kXfReverb, &kXsChorus, &kInsertion, &kMaster, &kRuleCases})
        for (const MotifCase& c : *cases)
            if (const EffectCatalogueView* v = motifView(c))
                if (const EffectValueRule* r = v->rule(c.row, c.param)) reached.insert(r);
    // Counts the views that are really examined, for the check at the end.
    int views = 0;
    // Walked by reference, as is the inner loop, because a copied view would hold its rules at
    // other addresses and none of them would be found in the set.
    for (const EffectCatalogueView& v : TheEffectCatalogue().views()) {
        // A view that names another in SameAs is not examined by itself; its rules are covered
        // where they are held. Views of other models have no cases here and would fail if they
        // were let through.
        if (!v.Model.startsWith(QLatin1String("Motif")) || !v.SameAs.isEmpty()) continue;
        ++views;
        // With no rules the loop below would have nothing to check and the view would pass
        // unexamined, so an empty list is a failure in itself.
        EXPECT_FALSE(v.Rules.empty()) << v.FileName.toStdString();
        for (const EffectValueRule& r : v.Rules) {
            // One case is enough for a rule, whichever of its rows it uses; the other rows and
            // values are not demanded. The message gives the slot and the first row of the first
            // range, which is where to find a fitting row for a new case. It reads the front of
            // Rows, so a rule needs at least one range.
            EXPECT_TRUE(reached.count(&r)) << v.Model.toStdString() << " " << v.Block.toStdString() << " slot " << r.Slot
                                           << " rows from " << r.Rows.front().first;
        }
    }
    // Guards against a loop that passes because it met too few views, for instance after a change
    // of model names. The case lists use eleven pairs of model and block, and eight views are
    // expected because some pairs share one, as codes 69 and 51 do for reverb and insertion. When
    // a view gets rules of its own or begins to share, this number has to change with it.
    EXPECT_EQ(views, 8);
}
