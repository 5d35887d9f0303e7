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

struct MotifCase {
    const char* model;   // sound-set code: 26 Motif ES, 69 Motif XF, 51 Motif XS
    const char* block;
    int row, param, value;
    const char* en;
    const char* de;      // null: the same as en
};

QString runText(const MotifCase& c, const char* locale, int& code)
{
    const QStringList args{QStringLiteral("--model"), QString::fromUtf8(c.model), QStringLiteral("--block"),
                           QString::fromUtf8(c.block), QStringLiteral("--row"), QString::number(c.row),
                           QStringLiteral("--param"), QString::number(c.param), QString::number(c.value),
                           QStringLiteral("--locale"), QString::fromLatin1(locale)};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    code = smftoolEffectsText(args);
    std::fflush(stdout);
    std::fflush(stderr);
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    testing::internal::GetCapturedStderr();
    return out;
}

const EffectCatalogueView* motifView(const MotifCase& c)
{
    return DisplayRules::view(TheEffectCatalogue(), QString::fromUtf8(c.model), QString::fromUtf8(c.block));
}

// The rules the cases reached, per view file.
std::map<QString, std::set<const EffectValueRule*>>& reached()
{
    static std::map<QString, std::set<const EffectValueRule*>> r;
    return r;
}

void checkCases(const std::vector<MotifCase>& cases)
{
    for (const MotifCase& c : cases) {
        const EffectCatalogueView* v = motifView(c);
        ASSERT_NE(v, nullptr) << c.model << " " << c.block;
        if (const EffectValueRule* r = v->rule(c.row, c.param)) reached()[v->FileName].insert(r);
        for (const char* locale : {"en", "de"}) {
            const bool de = std::string(locale) == "de";
            const QString want = QString::fromUtf8(de && c.de ? c.de : c.en);
            const auto where = [&] {
                return std::string(c.model) + " " + c.block + " row " + std::to_string(c.row) + " param " +
                       std::to_string(c.param) + " value " + std::to_string(c.value) + " " + locale;
            };
            EXPECT_EQ(v->ValueText(c.row, c.param, c.value, de ? QChar(u',') : QChar(u'.')), want) << where();
            int code = -1;
            EXPECT_EQ(runText(c, locale, code), want + u'\n') << where();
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

}  // namespace

TEST(SmftoolMotifEffectsText, EsChorus) { checkCases(kEsChorus); }
TEST(SmftoolMotifEffectsText, EsReverb) { checkCases(kEsReverb); }
TEST(SmftoolMotifEffectsText, XfChorus) { checkCases(kXfChorus); }
TEST(SmftoolMotifEffectsText, XfXsReverb) { checkCases(kXfReverb); }
TEST(SmftoolMotifEffectsText, XsChorus) { checkCases(kXsChorus); }
TEST(SmftoolMotifEffectsText, Insertion) { checkCases(kInsertion); }
TEST(SmftoolMotifEffectsText, MasterEffect) { checkCases(kMaster); }
