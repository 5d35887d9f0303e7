// One model identity: the sound-set code table and the effect-model table are
// the only places that know a keyboard model by its number. These tests list
// what each property holds, so that any change to a model's behaviour shows
// here, and keep the rest of the source from comparing a code with a number.
#include "core/EffectModelTable.h"
#include "core/SoundSets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <map>
#include <set>

using namespace vlx;

namespace {

// Both ends are included, so span(0, 105) holds 106 codes, and a first above last gives an empty
// list.
std::vector<int> span(int first, int last)
{
    std::vector<int> v;
    for (int c = first; c <= last; ++c) v.push_back(c);
    return v;
}

// A property and the codes of 0..105 that hold each of its values; every other
// code, and every code outside 0..105, holds Rest. An empty value: the code
// does not hold the property.
struct Listed {
    // The text must match the key under which the tests look the property up: a name from
    // SoundSetProperties() for the first listing, a key of effectFields() for the second. One row
    // per property, because the first listing is searched by name and the search stops at the
    // first match.
    const char* Property;
    // Each pair is a value and the codes that answer with it. A code may stand under one value of
    // a row only; expectListing reports a second mention as a failure.
    std::vector<std::pair<const char*, std::vector<int>>> Values;
    // List the smaller side and let this carry the other. HasDrumReverb lists 73 and 76 under an
    // empty text and sets this to "yes", so 72 is expected to answer "yes", 73 to answer nothing,
    // and an unknown code such as 200 to answer "yes" as well.
    const char* Rest = "";
};

// Compares what `value` answers for every code with the listing; one failure
// line per code that differs.
void expectListing(const Listed& l, const std::function<QString(int)>& value)
{
    // The listing is turned round from value-to-codes into code-to-value, so that the loop below
    // can tell a listed code from one that falls back to Rest. A listed empty text is an entry of
    // its own here, which is how a row takes single codes out of a non-empty Rest.
    std::map<int, QString> expected;
    for (const auto& [v, codes] : l.Values)
        for (int c : codes) {
            // emplace keeps the first value and returns false when the code is already there, so a
            // code put under two values of one row fails here by name. The check does not stop the
            // test, and the comparison goes on with the first value.
            EXPECT_TRUE(expected.emplace(c, QString::fromUtf8(v)).second) << l.Property << ": code " << c << " listed twice";
        }
    // The loop runs past both ends of the known codes on purpose: -1 and 106 to 255 must answer
    // with Rest, which shows how a property treats a code that no model has. A listed code has to
    // lie within these bounds to be compared.
    for (int c = -1; c <= 255; ++c) {
        const auto e = expected.find(c);
        const QString want = e != expected.end() ? e->second : QString::fromUtf8(l.Rest);
        // A null QString and an empty one compare equal in Qt, so a function may answer QString()
        // where the listing holds "". The comparison is otherwise exact, including case and
        // blanks.
        EXPECT_EQ(value(c), want) << l.Property << ", code " << c;
    }
}

// The order of the rows has no effect, since the test finds a row by its name. When a model gains
// or loses a property, move its code in that row; when a property is added to the registered ones,
// add a row here, or the test fails for the missing name. Texts such as "Gm2On" or "0/4/0" have to
// be spelled exactly as the property's function returns them.
const Listed kCodeProperties[] = {
    {"IsKnownSoundSet",
     {{"yes", span(0, 105)}}},
    {"IsGeneralMidiSet",
     {{"", span(1, 105)}},
     "yes"},
    {"IsYamahaSet",
     {{"yes", {5, 6, 7, 8, 9, 18, 19, 26, 31, 33, 34, 41, 51, 54, 59, 62, 69, 70, 74, 80, 87, 97}}}},
    {"IsSoundCanvasSet",
     {{"yes", {1, 2, 3, 4, 15, 17, 83}}}},
    {"IsRolandGsSet",
     {{"yes", {1, 2, 3, 4, 15, 17, 22, 38, 83}}}},
    {"UsesLsb4",
     {{"yes", {22, 38, 60, 72}}}},
    {"UsesLsb0",
     {{"yes", {61, 68}}}},
    {"HasCardBank",
     {{"yes", {22}}}},
    {"HasDrumNrpn",
     {{"", {0, 26, 37, 44, 45, 51, 53, 56, 57, 58, 68, 69, 71, 78, 85, 86, 93, 98, 99, 105}}},
     "yes"},
    {"HasDrumLevel",
     {{"yes", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 17, 18, 19, 20, 22, 30, 31, 32, 36, 37, 38, 40, 41, 42, 43, 46, 47, 48, 49, 50, 52, 54, 55, 59, 60, 61, 62, 63, 64, 65, 66, 67, 70, 72, 73, 74, 75, 76, 77, 79, 80, 81, 82, 83, 84, 87, 88, 89, 90, 91, 92, 94, 95, 96, 97, 100, 101, 102, 103, 104}}}},
    {"HasDrumLowPass",
     {{"yes", {5, 6, 7, 8, 9, 18, 19, 31, 33, 34, 41, 54, 59, 62, 63, 64, 70, 74, 75, 80, 81, 82, 87, 88, 89, 90, 91, 94, 95, 96, 97, 100, 101, 102, 103, 104}}}},
    {"HasDrumReverb",
     {{"", {73, 76}}},
     "yes"},
    {"HasLimexDrumSysex",
     {{"yes", {65, 66, 77, 81, 85, 86, 88, 89, 93, 94, 95, 96}}}},
    {"HasKetronDrumSysex",
     {{"yes", {40, 73, 76, 79, 83, 92, 101, 104}}}},
    {"UsesMp11DrumSysex",
     {{"yes", {67}}}},
    {"UsesMbMusicDrumSysex",
     {{"yes", {100}}}},
    {"MergerReleasesKetronDrumSysex",
     {{"yes", {40}}}},
    {"SplitterRefusesKetron",
     {{"yes", {10, 11, 20, 30, 32, 40, 46, 47, 49, 50, 55, 73, 76, 79, 84, 92, 101}}}},
    {"SplitterUnsupported",
     {{"yes", {0, 12, 21, 22, 23, 25, 27, 29, 33, 34, 38, 44, 45, 53, 56, 57, 58, 68, 71, 78, 98, 99, 102, 105}}}},
    {"LyricUnderscoreToBlank",
     {{"yes", {5, 6, 7, 8, 9, 18, 19, 31, 41, 54, 59, 62, 70, 74, 80, 87, 97}}}},
    {"LyricClockSkipsZero",
     {{"yes", {42, 43, 52, 64}}}},
    {"BrowserTakesFocus",
     {{"", {93}}},
     "yes"},
    {"BrowserCancelsBeforeOpen",
     {{"yes", {31, 41, 54, 59, 62, 70, 74, 80, 87, 97}}}},
    {"VolumeSliderCancelsBrowser",
     {{"yes", {31, 41, 54, 59, 62, 70, 74, 80, 87}}}},
    {"BrowserKeepsOpeningSound",
     {{"yes", {26, 31, 41, 51, 54, 59, 62, 69, 70, 74, 80, 87, 97}}}},
    {"HasOrganFlutesVoice",
     {{"yes", {54, 62, 74, 80}}}},
    {"KnowsTwentyOrganFlutePresets",
     {{"yes", {54}}}},
    {"HasMegaVoices",
     {{"yes", {9, 18, 31, 41, 54, 59, 62, 70, 74, 80, 87, 97}}}},
    {"MegaVoicesOnlyWhenAllChannels",
     {{"yes", {62}}}},
    {"VstiKeepsSoundSet",
     {{"yes", {0, 16}}}},
    {"OffersLimexTe200Kits",
     {{"yes", {65, 66, 77}}}},
    {"NamesEffectsLikeGenos",
     {{"yes", {87, 97}}}},
    {"SoundCanvasToneMaps",
     {{"SC-55 SC-88", {15}},
      {"SC-55 SC-88 SC-880", {2}},
      {"SC-55 SC-88 SC-88Pro", {1}},
      {"SC-55 SC-88 SC-88Pro SC-8820", {3, 83}},
      {"SC-55 SC-88 SC-88Pro SC-8850", {4}},
      {"SC-55 SC-88 SC-88Pro SC-D70", {17}}}},
    {"SysexLoadGroup",
     {{"Gem", {13, 28}},
      {"GeneralMidi", {0}},
      {"Gm2", {16}},
      {"Gm2Model", {14, 25, 36, 37, 48, 61}},
      {"GmArranger", {21, 23, 24, 29}},
      {"Ketron", {10, 11, 20, 30, 32, 40, 46, 47, 49, 50, 55}},
      {"KetronSd1000", {73, 76, 79, 84, 92, 101, 104}},
      {"KorgKronos", {78}},
      {"KorgPa", {42, 43, 52, 63, 64, 75, 82, 90, 91, 103}},
      {"Limex", {56, 65, 66, 77, 81, 85, 86, 88, 89, 93, 94, 95, 96}},
      {"MLive", {98, 99, 105}},
      {"MbMusic", {100}},
      {"MiditempMp11", {67}},
      {"MotifES", {26}},
      {"MotifXF", {69}},
      {"MotifXS", {51}},
      {"RolandBk9", {72}},
      {"RolandGs", {1, 2, 3, 4, 15, 17, 22, 38, 83}},
      {"RolandIntegra7", {71}},
      {"RolandSonicCell", {45, 68}},
      {"RolandVima", {60}},
      {"SoltonGs", {12}},
      {"TechnicsKn6000", {53}},
      {"YamahaXg", {5, 6, 7, 8, 9, 18, 19, 31, 33, 34, 41, 54, 59, 62, 70, 74, 80, 87, 97}}}},
    {"SavedResetMessage",
     {{"Gm2On", {14, 16, 36, 37, 42, 43, 48, 63, 64, 75, 78, 82, 90, 91, 100}},
      {"GsReset", {1, 2, 3, 4, 12, 15, 17, 22, 25, 38, 60, 72, 83}},
      {"GsResetDevice00", {67}},
      {"KetronReset", {10, 11, 20, 30, 32, 40, 46, 47, 49, 50, 73, 76, 79, 84, 92, 101, 104}},
      {"None", {13, 28, 35, 45}},
      {"XgOn", {5, 6, 7, 8, 9, 18, 19, 31, 33, 34, 41, 54, 59, 62, 69, 70, 74, 80, 87, 97}}},
     "GmOn"},
    {"PlayerResetMessage",
     {{"Gm2On", {14, 16, 36, 37, 42, 43, 48, 52, 63, 64, 78, 82, 90, 91, 100, 103}},
      {"GsReset", {1, 2, 3, 4, 12, 15, 17, 22, 25, 60, 61, 71, 72, 83}},
      {"GsResetDevice00", {67}},
      {"KetronReset", {10, 11, 20, 30, 32, 40, 46, 47, 49, 50, 55, 73, 76, 79, 84, 92, 101, 104}},
      {"None", {13, 28, 35, 45, 68}},
      {"XgOn", {5, 6, 7, 8, 9, 18, 19, 31, 33, 34, 41, 54, 59, 62, 70, 74, 80, 87, 97}}},
     "GmOn"},
    {"DrumChannelRepair",
     {{"Gem", {13, 28}},
      {"Genos", {87, 97}},
      {"KorgI30", {24}},
      {"KorgMp10", {63}},
      {"KorgPa1X", {14, 48}},
      {"KorgPa3X", {64, 75}},
      {"KorgPa4X", {82, 103}},
      {"KorgPa500", {52}},
      {"KorgPa700", {90, 91}},
      {"KorgPa80", {36, 37}},
      {"KorgPa800", {42, 43}},
      {"LimexV3", {65, 66, 77, 81, 85, 86, 88, 89, 93, 95, 96}},
      {"MLive", {98, 99, 105}},
      {"MbMusic", {100}},
      {"Motif", {26, 51, 69}},
      {"RolandBk9", {72}},
      {"RolandIntegra7", {71}},
      {"RolandSd50", {61}},
      {"RolandSonicCell", {45, 68}},
      {"TechnicsKn6000", {53}},
      {"Tyros", {9, 31, 54, 62}},
      {"Tyros5", {74}},
      {"V3MmEdition", {94}},
      {"XgModule", {5, 6, 7, 8, 19}},
      {"YamahaPsr", {18, 41, 59, 70, 80}},
      {"YamahaS90", {33, 34}}}},
    {"DrumPartBanks",
     {{"DeebachMax", {102}},
      {"KorgKronos", {78}},
      {"KorgPa3X", {64, 75, 90, 91}},
      {"KorgPa4X", {82, 103}},
      {"KorgUserBanks", {14, 47}},
      {"Lsb4", {24}},
      {"Motif", {26, 51, 69}},
      {"Msb120", {16, 36, 37, 42, 63}},
      {"Msb120OrKorgUserBanks", {52}},
      {"Msb4", {20, 46}},
      {"RolandBk9", {72}},
      {"RolandIntegra7", {71}},
      {"RolandSd50", {61}},
      {"RolandSonicCell", {45, 68}},
      {"TechnicsKn6000", {53}},
      {"XgModule", {5, 6, 7, 8, 19}},
      {"YamahaArranger", {9, 18, 41, 59, 70, 80}},
      {"YamahaCustomKits", {31, 54, 62, 74, 87, 97}}}},
    {"DrumBankDefault",
     {{"Gem", {13, 28}},
      {"Gm2", {14, 16, 36, 37, 42, 43, 45, 48, 52, 53, 61, 63, 64, 68, 71, 75, 82, 90, 91, 103}},
      {"Gm2OneStrip", {78}},
      {"RolandFantom", {25}},
      {"RolandLsb4", {22, 24, 38, 60, 72}},
      {"SoundCanvasMap", {1, 2, 3, 4, 15, 17, 83}},
      {"Xg", {5, 6, 7, 8, 9, 18, 19, 26, 31, 33, 34, 41, 51, 54, 59, 62, 69, 70, 74, 80, 87}},
      {"Zero", {65, 66, 67, 77, 81, 85, 86, 88, 89, 93, 94, 95, 96, 98, 99, 105}},
      {"ZeroLsbOff", {100}}}},
    {"ControllerPanel",
     {{"Medium", {26, 45, 51, 55, 60, 61, 65, 66, 68, 69, 71, 72, 73, 76, 77, 79, 81, 84, 85, 86, 88, 89, 92, 93, 94, 95, 96, 98, 99, 100, 101, 105}},
      {"RolandGs", {1, 2, 3, 4, 15, 17, 22, 25, 38, 67, 83}},
      {"Short", {0, 10, 11, 20, 30, 32, 40, 46, 47, 49, 50}}}},
    {"NewTrackBanks",
     {{"Gm2", {14, 16, 25, 36, 37, 42, 43, 48, 52, 61, 63, 64, 75, 82, 90, 91, 103}},
      {"Xg", {5, 6, 7, 8, 9, 18, 19, 26, 31, 33, 34, 41, 51, 54, 59, 62, 69, 70, 74, 80, 87, 97}}}},
    {"NewSongBanks",
     {{"Gm2", {14, 16, 25, 36, 37, 42, 43, 48, 52, 61, 63, 64, 75, 82, 90, 91}},
      {"Xg", {5, 6, 7, 8, 9, 18, 19, 26, 31, 33, 34, 41, 51, 54, 59, 62, 69, 70, 74, 80, 87}}}},
    {"InsertedKitBank",
     {{"-1/4/0", {24}},
      {"0/-1/0", {10, 11, 12, 20, 21, 23, 27, 29, 30, 32, 49, 50, 100}},
      {"0/0/0", {1, 2, 3, 4, 15, 17, 65, 66, 67, 73, 76, 77, 79, 81, 83, 84, 85, 86, 88, 89, 92, 93, 94, 95, 96, 98, 99, 105}},
      {"0/0/29", {44, 58}},
      {"0/4/0", {22, 38, 60, 72}},
      {"120/0/0", {14, 16, 42, 43, 45, 48, 52, 53, 61, 63, 64, 68, 71, 75, 78, 82, 90, 91, 103}},
      {"127/0/0", {5, 6, 7, 8, 9, 18, 19, 26, 31, 51, 54, 59, 62, 69, 70, 74, 80, 87, 97}},
      {"15/-1/88", {13, 28}},
      {"86/64/0", {25}}},
     "-1/-1/0"},
    {"InsertedSoundBank",
     {{"-1/0/0", {24}},
      {"0/-1/0", {10, 11, 12, 13, 20, 21, 23, 27, 28, 29, 30, 32, 49, 50, 100}},
      {"0/0/0", {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 17, 18, 19, 26, 31, 51, 54, 59, 62, 65, 66, 67, 69, 70, 73, 74, 76, 77, 79, 80, 81, 83, 84, 85, 86, 87, 88, 89, 92, 93, 94, 95, 96, 97, 98, 99, 105}},
      {"0/4/0", {22, 38, 60, 72}},
      {"121/0/0", {14, 16, 25, 42, 43, 45, 48, 52, 53, 61, 63, 64, 68, 71, 75, 78, 82, 90, 91, 103}}},
     "-1/-1/0"},
    {"TransposeKitBanks",
     {{"LSB 4", {24}},
      {"MSB 0", {94}},
      {"MSB 100,120,127 MSB 99 program 126", {82, 90, 91, 103}},
      {"MSB 111", {72}},
      {"MSB 120,126,127", {18, 41, 59, 70, 80}},
      {"MSB 120,127", {14, 36, 37, 42, 43, 48, 52, 63, 64}},
      {"MSB 126,127", {5, 6, 7, 8, 19}},
      {"MSB 38,120", {53}},
      {"MSB 4", {10, 20, 30, 32}},
      {"MSB 62,120", {78}},
      {"MSB 62,120,126,127", {9, 31, 54, 62, 74, 87, 97}},
      {"MSB 86,88,92,96,120", {71}},
      {"MSB 86,92,120", {45, 68}},
      {"MSB 92", {22}}}},
    {"ExtraBassVoices",
     {{"Genos", {87}},
      {"Tyros", {9, 18, 31, 41, 59, 70}},
      {"Tyros3", {54}},
      {"Tyros4", {62, 74}}}},
    {"BoundVoices",
     {{"HdsPro", {39}},
      {"TyrosArranger", {54, 62, 74}}}},
};

// The effect-model table's fields, as text for a listing.
QString yes(bool b) { return b ? QStringLiteral("yes") : QString(); }
// An upper end below the lower one stands for "no range" and gives an empty text, so a model
// without insertions counts as not holding the field. Equal ends are still a range: 3 and 3 would
// read "3-3".
QString range(int a, int b) { return b < a ? QString() : QStringLiteral("%1-%2").arg(a).arg(b); }
// Zero reads as "not held", so a model whose panel width or button count is 0 must be left out of
// the listing instead of being listed with "0".
QString number(int n) { return n ? QString::number(n) : QString(); }

// Each entry turns one field of a table row into the text that the listing below compares. The
// keys and the Property names of kEffectModelFields have to stay the same set: a listed name
// without an entry stops the test, and an entry without a listed name shows in the final count.
const std::map<QString, std::function<QString(const EffectModelDesc&)>>& effectFields()
{
    using D = const EffectModelDesc&;
    // The map is built on the first call and the same object is returned afterwards. The test
    // relies on that, because it takes find() from one call and end() from another, and iterators
    // of two different maps must not be compared.
    static const std::map<QString, std::function<QString(D)>> f = {
        {"model",
         [](D m) {
             // The identity's number is used as the index, without a bounds check, so these names
             // must stand in the order of the enum: number 0 reads "Tyros1" and number 3 reads
             // "PSRS900". A new identity needs its name at the same position, or later models read
             // wrongly or the index runs past the end. A name may stand here without any code
             // answering with it, as "KorgMP10" does.
             static const char* ids[] = {"Tyros1",  "MotifES", "Tyros2", "PSRS900",  "MotifXS", "Tyros3",
                                         "PSRS910", "Tyros4",  "MotifXF", "PSRS950", "KorgPa",  "KorgMP10",
                                         "Integra7", "Tyros5", "PSRS970", "Genos",   "PSRSX900"};
             return QString::fromLatin1(ids[int(m.Id)]);
         }},
        {"name", [](D m) { return m.Name; }},
        {"prefix", [](D m) { return m.Prefix; }},
        {"settings",
         [](D m) {
             // Indexed by the enum's number like the model names. "none" is a visible text and not
             // an empty one, so a model without such a setting still has to be listed, as code 71
             // is.
             static const char* n[] = {"yamaha", "motif", "korg", "none"};
             return QString::fromLatin1(n[int(m.Switch)]);
         }},
        {"windows", [](D m) { return QString::number(m.Windows.size()); }},
        {"thru", [](D m) { return m.ThruIndex < 0 ? QString() : QString::number(m.ThruIndex); }},
        {"insertions", [](D m) { return range(m.InsFirst, m.InsLast); }},
        {"part-insertions", [](D m) { return yes(m.Motif); }},
        {"follows", [](D m) { return m.FollowsParts ? range(m.FollowFirst, m.FollowLast) : QString(); }},
        {"moves-insertions", [](D m) { return yes(m.MovesInsertions); }},
        {"insertion-buttons", [](D m) { return number(m.InsertionButtons); }},
        {"copies master EQ", [](D m) { return yes(m.CopiesMasterEq); }},
        {"copies vocal harmony", [](D m) { return yes(m.CopiesVocal); }},
        {"part-off-on-reset", [](D m) { return yes(m.PartOffOnReset); }},
        // maximum + with master EQ + with vocal harmony, refresh (1 repaint, 2 events), "first"
        {"bar",
         [](D m) {
             // A maximum of 0 means that the model has no bar, and the other bar fields are then
             // not shown. Code 62 reads "10+1+2 1": a maximum of 10, one more with the master EQ,
             // two more with vocal harmony, refresh kind 1. The word "first" brings its own
             // leading blank, so that a model without it ends in the refresh number, as in "8+0+0
             // 2", with no trailing blank to list.
             return m.BarMax ? QStringLiteral("%1+%2+%3 %4%5")
                                   .arg(m.BarMax)
                                   .arg(m.BarPlusMasterEq)
                                   .arg(m.BarPlusVocal)
                                   .arg(int(m.Refresh))
                                   .arg(m.BarStepsFirst ? " first" : "")
                             : QString();
         }},
        {"track", [](D m) { return m.Track; }},
        {"track-listed", [](D m) { return yes(m.TrackListed); }},
        {"family",
         [](D m) {
             // Position 0 is an empty text, so a model whose enum value is 0 counts as not holding
             // the field and stays out of the listing. The same convention holds for the vocal
             // switches, the panel, the rack and the audio outputs below; in each, the order of
             // the texts must follow the enum.
             static const char* n[] = {"", "XG", "Motif"};
             return QString::fromLatin1(n[int(m.Family)]);
         }},
        {"save-tags",
         [](D m) { return m.hasEffectTrack() ? m.SaveTags[0] + u' ' + m.SaveTags[1] + u' ' + m.SaveTags[2] : QString(); }},
        {"organ-flutes", [](D m) { return yes(m.OrganFlutes); }},
        {"vocal-switches",
         [](D m) {
             static const char* n[] = {"", "every-writer", "format-0"};
             return QString::fromLatin1(n[int(m.VocalSwitches)]);
         }},
        {"panel",
         [](D m) {
             static const char* n[] = {"", "yamaha", "motif", "genos"};
             return QString::fromLatin1(n[int(m.Panel)]);
         }},
        {"panel-width", [](D m) { return number(m.PanelWidth); }},
        {"panel-dsp5-hidden", [](D m) { return yes(m.PanelDsp5Hidden); }},
        {"insertion-title", [](D m) { return m.InsertionTitle; }},
        {"mic-part",
         [](D m) {
             // The all-blocks flag is tested first and hides the single block number, so codes 87
             // and 97 read "all" whatever their block field holds. Otherwise a negative block
             // means no microphone part, while block 0 would be a real one and read "0". The
             // suffix tells "7 only" (code 54) from plain "7" (codes 62 and 74).
             if (m.MicAllBlocks) return QStringLiteral("all");
             return m.MicBlock < 0 ? QString() : QString::number(m.MicBlock) + (m.MicOnly ? " only" : "");
         }},
        {"places-key", [](D m) { return m.PlacesKey; }},
        {"part-eq-follows-strip", [](D m) { return yes(m.PartEqFollowsStrip); }},
        {"motif-rack",
         [](D m) {
             static const char* n[] = {"", "XS", "XF"};
             return QString::fromLatin1(n[int(m.Rack)]);
         }},
        {"yamaha-panel-vocal off", [](D m) { return yes(!m.YamahaPanelVocal); }},
        {"generic-two-byte-types", [](D m) { return yes(m.GenericTwoByteTypes); }},
        {"audio-outputs",
         [](D m) {
             static const char* n[] = {"", "numbered", "left-right"};
             return QString::fromLatin1(n[int(m.AudioOutputs)]);
         }},
        {"offers-auto-master-eq", [](D m) { return yes(m.OffersAutoMasterEq); }},
    };
    return f;
}

// Rows are keyed by code although the table holds models, because several codes can lead to one
// model: the ten codes from 42 to 103 under "KorgPa" all reach the same row and must move together
// through "model", "name", "prefix", "settings" and "windows". A code without a model answers
// every field with an empty text. The "track" and "save-tags" rows list the same 14 codes, since
// the tags are read only from a model with an effect track; their mixed case, as in "F0-Ty1
// F01-TY1", is compared as it stands.
const Listed kEffectModelFields[] = {
    {"model",
     {{"Genos", {87}},
      {"Integra7", {71}},
      {"KorgPa", {42, 43, 52, 63, 64, 75, 82, 90, 91, 103}},
      {"MotifES", {26}},
      {"MotifXF", {69}},
      {"MotifXS", {51}},
      {"PSRS900", {41}},
      {"PSRS910", {59}},
      {"PSRS950", {70}},
      {"PSRS970", {80}},
      {"PSRSX900", {97}},
      {"Tyros1", {9}},
      {"Tyros2", {31}},
      {"Tyros3", {54}},
      {"Tyros4", {62}},
      {"Tyros5", {74}}}},
    {"name",
     {{"Genos", {87}},
      {"Korg Pa", {42, 43, 52, 63, 64, 75, 82, 90, 91, 103}},
      {"Motif ES", {26}},
      {"Motif XF", {69}},
      {"Motif XS", {51}},
      {"PSR-S900", {41}},
      {"PSR-S910", {59}},
      {"PSR-S950", {70}},
      {"PSR-S970", {80}},
      {"PSR-SX900", {97}},
      {"Roland Integra-7", {71}},
      {"Tyros 1", {9}},
      {"Tyros 2", {31}},
      {"Tyros 3", {54}},
      {"Tyros 4", {62}},
      {"Tyros 5", {74}}}},
    {"prefix",
     {{"Genos", {87}},
      {"KorgPaXXX", {42, 43, 52, 63, 64, 75, 82, 90, 91, 103}},
      {"MotifES", {26}},
      {"MotifXF", {69}},
      {"MotifXS", {51}},
      {"PSRS900", {41}},
      {"PSRS910", {59}},
      {"PSRS950", {70}},
      {"PSRS970", {80}},
      {"PSRSX900", {97}},
      {"RolandIntegra7", {71}},
      {"Tyros1", {9}},
      {"Tyros2", {31}},
      {"Tyros3", {54}},
      {"Tyros4", {62}},
      {"Tyros5", {74}}}},
    {"settings",
     {{"korg", {42, 43, 52, 63, 64, 75, 82, 90, 91, 103}},
      {"motif", {26, 51, 69}},
      {"none", {71}},
      {"yamaha", {9, 31, 41, 54, 59, 62, 70, 74, 80, 87, 97}}}},
    {"windows",
     {{"1", {42, 43, 52, 63, 64, 71, 75, 82, 90, 91, 103}},
      {"10", {80}},
      {"11", {54}},
      {"13", {62, 74, 97}},
      {"23", {87}},
      {"37", {51, 69}},
      {"5", {26}},
      {"7", {41, 59, 70}},
      {"9", {9, 31}}}},
    {"thru",
     {{"272", {9, 31, 41, 54, 59, 70}},
      {"285", {62}},
      {"318", {74, 80}},
      {"358", {87, 97}},
      {"53", {51, 69}}}},
    {"insertions",
     {{"0-31", {51, 69}},
      {"1-16", {87}},
      {"1-6", {97}},
      {"2-4", {41, 59, 70, 80}},
      {"2-6", {9, 31}},
      {"2-7", {54, 62, 74}}}},
    {"part-insertions",
     {{"yes", {51, 69}}}},
    {"follows",
     {{"1-16", {87}},
      {"1-6", {97}},
      {"2-4", {41, 59, 70, 80}},
      {"2-6", {9, 31}},
      {"2-7", {54, 62, 74}}}},
    {"moves-insertions",
     {{"yes", {87, 97}}}},
    {"insertion-buttons",
     {{"16", {87}},
      {"8", {97}}}},
    {"copies master EQ",
     {{"yes", {54, 62, 74, 80, 87, 97}}}},
    {"copies vocal harmony",
     {{"yes", {62, 74, 80, 87, 97}}}},
    {"part-off-on-reset",
     {{"yes", {74, 87, 97}}}},
    {"bar",
     {{"10+1+0 2", {54}},
      {"10+1+2 1", {62}},
      {"37+0+0 2", {51}},
      {"37+0+0 2 first", {69}},
      {"8+0+0 1", {9}},
      {"8+0+0 2", {31}}}},
    {"track",
     {{"GenosDSPTrack", {87}},
      {"MotifESDSPTrack", {26}},
      {"MotifXFDSPTrack", {69}},
      {"MotifXSDSPTrack", {51}},
      {"PSRS900DSPTrack", {41}},
      {"PSRS910DSPTrack", {59}},
      {"PSRS950DSPTrack", {70}},
      {"PSRS970DSPTrack", {80}},
      {"PSRSX900DSPTrack", {97}},
      {"Tyros1DSPTrack", {9}},
      {"Tyros2DSPTrack", {31}},
      {"Tyros3DSPTrack", {54}},
      {"Tyros4DSPTrack", {62}},
      {"Tyros5DSPTrack", {74}}}},
    {"track-listed",
     {{"yes", {62, 74, 87, 97}}}},
    {"family",
     {{"Motif", {26, 51, 69}},
      {"XG", {9, 31, 41, 54, 59, 62, 70, 74, 80, 87, 97}}}},
    {"save-tags",
     {{"F0-Gen F01-Gen F1-Gen", {87}},
      {"F0-MES F01-MES F1-MES", {26}},
      {"F0-MXF F01-MXF F1-MXF", {69}},
      {"F0-MXS F01-MXS F1-MXS", {51}},
      {"F0-S900 F01-S900 F1-S900", {41}},
      {"F0-S910 F01-S910 F1-S910", {59}},
      {"F0-S950 F01-S950 F1-S950", {70}},
      {"F0-S970 F01-S970 F1-S970", {80}},
      {"F0-SX900 F01-SX900 F1-SX900", {97}},
      {"F0-Ty1 F01-TY1 F1-TY1", {9}},
      {"F0-Ty2 F01-TY2 F1-TY2", {31}},
      {"F0-Ty3 F01-TY3 F1-TY3", {54}},
      {"F0-Ty4 F01-TY4 F1-TY4", {62}},
      {"F0-Ty5 F01-TY5 F1-TY5", {74}}}},
    {"organ-flutes",
     {{"yes", {54, 62, 74, 80, 87, 97}}}},
    {"vocal-switches",
     {{"every-writer", {62, 74, 80, 87, 97}}}},
    {"panel",
     {{"genos", {87, 97}},
      {"motif", {26, 51, 69}},
      {"yamaha", {9, 31, 41, 54, 59, 62, 70, 74, 80}}}},
    {"panel-width",
     {{"114", {41, 59, 70}},
      {"156", {9, 31}},
      {"198", {54, 80}},
      {"240", {62, 74}}}},
    {"panel-dsp5-hidden",
     {{"yes", {80}}}},
    {"insertion-title",
     {{"Motif XF Insert %ab", {69}},
      {"Motif-Rack XS Insert %ab", {51}},
      {"Tyros - DSP%n", {9}}}},
    {"mic-part",
     {{"4", {80}},
      {"6 only", {9, 31}},
      {"7", {62, 74}},
      {"7 only", {54}},
      {"all", {87, 97}}}},
    {"places-key",
     {{"Yamaha Genos", {87}},
      {"Yamaha Motif-Rack ES", {26}},
      {"Yamaha Motif-Rack XF", {69}},
      {"Yamaha Motif-Rack XS", {51}},
      {"Yamaha PSR-S900", {41}},
      {"Yamaha PSR-S910", {59}},
      {"Yamaha PSR-S950", {70}},
      {"Yamaha PSR-S970", {80}},
      {"Yamaha PSR-SX900", {97}},
      {"Yamaha Tyros", {9}},
      {"Yamaha Tyros2", {31}},
      {"Yamaha Tyros3", {54}},
      {"Yamaha Tyros4", {62}},
      {"Yamaha Tyros5", {74}}}},
    {"part-eq-follows-strip",
     {{"yes", {9, 31, 41, 54, 59, 62, 70, 74}}}},
    {"motif-rack",
     {{"XF", {69}},
      {"XS", {51}}}},
    {"yamaha-panel-vocal off",
     {{"yes", {97}}}},
    {"generic-two-byte-types",
     {{"yes", {87}}}},
    {"audio-outputs",
     {{"left-right", {51, 69}},
      {"numbered", {26}}}},
    {"offers-auto-master-eq",
     {{"yes", {51}}}},
};

}  // namespace

// The listing and the registered properties are checked in both directions. The loop goes through
// what is registered and compares it with its row; the two name sets at the end also catch a row
// whose property no longer exists, which the loop would never visit.
TEST(SoundSetCodeTable, EveryPropertyHoldsTheListedCodes)
{
    std::set<QString> listed;
    for (const Listed& l : kCodeProperties) listed.insert(QString::fromUtf8(l.Property));
    std::set<QString> registered;
    for (const SoundSetProperty& p : SoundSetProperties()) {
        registered.insert(QString::fromUtf8(p.Name));
        // Rows are matched by text and not by position, so the two tables may be in different
        // orders. Both names are const char pointers, and wrapping them compares the characters
        // instead of the addresses.
        const auto row = std::find_if(std::begin(kCodeProperties), std::end(kCodeProperties),
                                      [&](const Listed& l) { return QLatin1String(l.Property) == QLatin1String(p.Name); });
        if (row == std::end(kCodeProperties)) {
            // A missing row is recorded without ending the test, so one run reports all missing
            // names together. The continue is needed because the end position must not be
            // dereferenced below.
            ADD_FAILURE() << "property " << p.Name << " is not listed here";
            continue;
        }
        expectListing(*row, p.Value);
    }
    // Both are ordered sets, so a failure prints the names in sorted order, and a difference in
    // the order of the tables does not matter.
    EXPECT_EQ(listed, registered);
}

// Unlike the first test, this one walks the listing and looks each name up among the fields. It
// then checks the order of the table and the two questions about effect tracks, which are answered
// from a code directly.
TEST(EffectModelTable, EveryFieldHoldsTheListedCodes)
{
    // The table reports its own errors as text, empty when there are none. The test stops here on
    // an error, since a long run of differing codes would only hide the cause.
    ASSERT_TRUE(EffectModelsError().isEmpty()) << EffectModelsError().toStdString();
    std::set<QString> listed;
    for (const Listed& l : kEffectModelFields) {
        listed.insert(QString::fromUtf8(l.Property));
        const auto f = effectFields().find(QString::fromUtf8(l.Property));
        // This has to end the test and not just record a failure, because the function stored at f
        // is called below, and the end position has none.
        ASSERT_NE(f, effectFields().end()) << l.Property;
        // The function handed over holds f by reference, which is fine because expectListing calls
        // it before returning and does not keep it.
        expectListing(l, [&](int code) {
            const EffectModelDesc* m = EffectModel(code);
            // A code without a model gives a null pointer here, and that is turned into the same
            // empty text as a field the model does not hold. This is what lets the listing leave
            // out all codes that have no model, including -1 and those above 105.
            return m ? f->second(*m) : QString();
        });
    }
    // Each listed name was found among the fields above, so equal counts mean equal sets. A field
    // added to effectFields() without a row in the listing makes the second number larger.
    EXPECT_EQ(listed.size(), effectFields().size());
    // The table's own order is the order the set-up tests the models.
    QStringList order;
    // Each model appears once, however many codes lead to it, so "KorgPaXXX" stands a single time.
    // Inserting or moving a row of the table changes this text and has to be a deliberate step.
    for (const EffectModelDesc& m : EffectModels()) order << m.Prefix;
    EXPECT_EQ(order.join(u' '), QStringLiteral("Tyros1 MotifES Tyros2 PSRS900 MotifXS Tyros3 PSRS910 Tyros4 MotifXF "
                                               "PSRS950 KorgPaXXX RolandIntegra7 Tyros5 PSRS970 Genos PSRSX900"));
    // The four codes cover the cases of the "family" row: 87 is XG, 26 is Motif and so not XG, and
    // 42 has a model but no family, so it must be refused as well.
    EXPECT_TRUE(HasXgEffectTrack(87));
    EXPECT_FALSE(HasXgEffectTrack(26));
    EXPECT_TRUE(HasMotifEffectTrack(26));
    EXPECT_FALSE(HasMotifEffectTrack(42));
}

// ---- No comparison of a sound-set code with a number ------------------------------------

namespace {

// Names that hold a code but not a sound-set code: a character's number, a
// process's exit status, a key's scan code, a plug-in dispatcher's operation.
const QStringList kOtherCodes = {QStringLiteral("unicode"), QStringLiteral("exitCode"), QStringLiteral("scanCode"),
                                 QStringLiteral("opcode")};

// The code table and the effect-model table themselves.
const QStringList kTables = {QStringLiteral("core/SoundSets.cpp"), QStringLiteral("core/SoundSetProperties.cpp"),
                             QStringLiteral("core/EffectModelTable.cpp"), QStringLiteral("core/Instruments.cpp")};

// Matches any name of letters and underscores that contains "code" or "Code", such as code,
// mainCode or MainCode, and the two spelled-out names. It is wide enough to catch "unicode" and
// "exitCode", which is why kOtherCodes exists. The outer brackets form a capture group, so every
// pattern that inserts this text gains one group, and the group numbers used in codeComparisons
// depend on it.
const QString kCodeName = QStringLiteral(R"(([A-Za-z_]*[Cc]ode[A-Za-z]*|InstrumValue|InstrumentValue))");

// The comparisons of a code with a number in `text` (comments removed), one
// "line: text" each.
QStringList codeComparisons(const QString& text)
{
    // The name is group 1. The optional empty brackets let a getter count like a variable, so a
    // call of code() before the operator is found too. A digit must follow the operator, so a
    // comparison with a named constant such as kNoInstrumentCode passes.
    static const QRegularExpression compared(QStringLiteral(R"(\b%1(\(\))?\s*(==|!=|<=|>=|<|>)\s*[0-9]+)").arg(kCodeName));
    // The mirrored form, with the number in front. The operator is group 1 here and the name is
    // group 2.
    static const QRegularExpression comparedLeft(QStringLiteral(R"(\b[0-9]+\s*(==|!=)\s*%1\b)").arg(kCodeName));
    // Membership in a braced list that starts with a digit; the helper's name is group 1 and the
    // code's name is group 2. The part before the name is matched as shortly as possible, so that
    // it takes "env." and leaves "MainCode" whole. A greedy match would swallow the front of the
    // name, capture "Code" from "scanCode", and miss the exception for it.
    static const QRegularExpression member(
        QStringLiteral(R"(\b(OneOf|among|in|inSet|codeIn)\(\s*[\w.>\-\[\]()]*?%1(\(\))?\s*,\s*\{\s*[0-9])").arg(kCodeName));
    // The characters allowed before the name include no round bracket, so a switch on a function's
    // result, as in DrumChannelRepairOf(code), does not match: its cases are enum values and not
    // codes. The name is group 1, again matched whole because the part before it is lazy.
    static const QRegularExpression switched(QStringLiteral(R"(\bswitch\s*\(\s*[\w.>\-]*?%1(\(\))?\s*\))").arg(kCodeName));
    static const QRegularExpression numberCase(QStringLiteral(R"(\bcase\s+[0-9]+\s*:)"));
    const QStringList lines = text.split(u'\n');
    QStringList found;
    // Takes the text in front of the first "//", or the whole line when there is none. The
    // patterns see this shortened line, so a comparison that is only mentioned in a comment does
    // not count.
    auto codeOnly = [](const QString& line) { return line.section(QStringLiteral("//"), 0, 0); };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = codeOnly(lines[i]);
        bool hit = false;
        // All matches in a line are examined and not just the first, because an excepted name may
        // come before a real code in the same condition. One name outside kOtherCodes is enough to
        // mark the line.
        for (const QRegularExpression* re : {&compared, &comparedLeft, &member}) {
            auto m = re->globalMatch(line);
            while (m.hasNext()) {
                const QRegularExpressionMatch one = m.next();
                // Picks the group that holds the name: 2 for the list form and the mirrored form,
                // whose group 1 is the helper or the operator, and 1 for the plain form. Adding a
                // group to one of these patterns means changing this choice too; otherwise the
                // exceptions are tested against the wrong text.
                const QString name = one.captured(re == &member ? 2 : re == &comparedLeft ? 2 : 1);
                if (!kOtherCodes.contains(name)) hit = true;
            }
        }
        const QRegularExpressionMatch sw = switched.match(line);
        // A switch on a code is not a hit by itself; it becomes one when a numbered case stands
        // within the next 12 lines. The search starts on the line after the switch, and the hit is
        // reported for the switch's line, not for the case.
        if (sw.hasMatch() && !kOtherCodes.contains(sw.captured(1)))
            for (qsizetype j = i + 1; j < lines.size() && j <= i + 12; ++j)
                if (numberCase.match(codeOnly(lines[j])).hasMatch()) hit = true;
        // A line is reported once however many comparisons it holds. Its number counts from 1, as
        // editors do, and the text shown is the full line with its comment, trimmed.
        if (hit) found << QStringLiteral("%1: %2").arg(i + 1).arg(lines[i].trimmed());
    }
    return found;
}

}  // namespace

// Shows that the patterns work before the next test trusts an empty result. Each accepted form has
// a sample, and so do the look-alikes that must pass: a named constant, the excepted names, a
// switch over an enum and a comparison inside a comment.
TEST(ModelIdentity, TheScanFindsEveryFormOfComparison)
{
    // The samples are split into two literals, so that this file's own lines
    // do not read as comparisons.
    const struct {
        // A switch sample needs line breaks in its text, because the scan looks for numbered cases
        // on the lines below the switch.
        const char* Text;
        // Tells whether the sample must give at least one hit; the number of hits and their
        // wording are not compared.
        bool Found;
    } cases[] = {
        {"if (code" " == 41) return;", true},
        {"const bool t = mainCode" " != 87 && x;", true},
        {"return ctx.MidiRouting[0].InstrumValue == 26;", true},
        {"if (code()" " == 51) return;", true},
        {"if (87 == code) return;", true},
        {"if (code >= 80 && code <= 97) return;", true},
        {"if (OneOf(code, {26, 51, 69})) return;", true},
        {"if (in(env.MainCode, {9, 31})) return;", true},
        {"switch (code) {\n    case 41: return true;\n}", true},
        {"switch (mainCode) {\ncase 31: case 41: return true;\n}", true},
        {"if (IsYamahaSet(code)) return;", false},
        {"if (code == kNoInstrumentCode) return;", false},
        {"if (c.unicode() < 32) return;", false},
        {"const bool ok = p->exitCode()" " == 0;", false},
        {"known = scanCode" " != 0;", false},
        {"switch (DrumChannelRepairOf(code)) {\ncase DrumChannelRepair::Genos: break;\n}", false},
        {"if (code" " == 41) return;  // was 41", true},
        {"// code" " == 41 in a comment", false},
    };
    // The sample's text is added to the message, since the comparison itself would print only true
    // and false.
    for (const auto& c : cases)
        EXPECT_EQ(!codeComparisons(QString::fromLatin1(c.Text)).isEmpty(), c.Found) << c.Text;
}

TEST(ModelIdentity, NoSourceComparesASoundSetCodeWithANumber)
{
    // The path is joined from adjacent literals at compile time, so the build must define
    // VELMORA_SOURCE_DIR as a quoted string.
    const QString src = QStringLiteral(VELMORA_SOURCE_DIR "/src");
    // Iterating over a directory that does not exist yields no files and no error, so a wrong path
    // is stopped here under its own name.
    ASSERT_TRUE(QDir(src).exists());
    const QDir root(src);
    QStringList bad;
    int files = 0;
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Paths are taken relative to src because kTables lists its exceptions in that form, with
        // forward slashes, such as "core/SoundSets.cpp".
        const QString rel = root.relativeFilePath(path);
        if (kTables.contains(rel)) continue;
        QFile f(path);
        // A file that cannot be read fails the test instead of being passed over, as its
        // comparisons would otherwise go unnoticed.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << rel.toStdString();
        ++files;
        // Each hit already begins with its line number, so the result reads "src/", the path, a
        // colon, the line and the text. All files are gathered before anything is judged, so one
        // run shows the full list.
        for (const QString& hit : codeComparisons(QString::fromUtf8(f.readAll()))) bad << QStringLiteral("src/") + rel + u':' + hit;
    }
    // An empty list of hits proves something only if files were read. At least 101 must have been
    // scanned, not counting the tables, so a wrong filter or a nearly empty tree fails here.
    EXPECT_GT(files, 100);
    EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
}

// ---- No model identity named outside the table -------------------------------------------

namespace {

// The effect-model table's own files may name a model identity; everything
// else asks a row for a field.
bool isModelTable(const QString& rel) { return rel.startsWith(QLatin1String("core/EffectModelTable")); }

// Every text of the tree under `srcRoot`, by path inside it.
std::map<QString, QString> sourceTexts(const QString& srcRoot)
{
    // The map sorts by path, which gives the later reports a fixed order that does not depend on
    // how the file system lists its entries.
    std::map<QString, QString> texts;
    const QDir root(srcRoot);
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // A file that cannot be opened gets no entry, so the caller has to check the number of
        // texts.
        if (f.open(QIODevice::ReadOnly)) texts[root.relativeFilePath(path)] = QString::fromUtf8(f.readAll());
    }
    return texts;
}

// The lines outside the table that name a model identity ("EffectModelId::Genos",
// or the same through an alias of the enum declared anywhere in the tree), as
// "src/path:line: text".
QStringList modelNamesOutsideTable(const std::map<QString, QString>& texts)
{
    // Group 1 is the new name of the enum, with or without the vlx:: in front of the old one.
    static const QRegularExpression alias(QStringLiteral(R"(\busing\s+(\w+)\s*=\s*(?:vlx::)?EffectModelId\s*;)"));
    // The list starts with the enum's own name, so the pattern built from it works even when the
    // tree declares no alias.
    QStringList names = {QStringLiteral("EffectModelId")};
    // All aliases are collected before any line is judged, because one may be declared in a file
    // that sorts after the file using it. The table's own files are read here too, since an alias
    // declared there can be used elsewhere.
    for (const auto& [rel, text] : texts) {
        auto m = alias.globalMatch(text);
        while (m.hasNext()) names << m.next().captured(1);
    }
    // Built anew on each call, unlike the alias pattern, because it depends on the names just
    // found. With TrackModel as an alias, the group becomes EffectModelId|TrackModel. The "::" and
    // a following letter are required, so a parameter of the enum's type or the alias declaration
    // itself does not count. Alias names consist of word characters and need no escaping.
    const QRegularExpression named(QStringLiteral(R"(\b(%1)\s*::\s*[A-Za-z_])").arg(names.join(u'|')));
    QStringList found;
    for (const auto& [rel, text] : texts) {
        // The table is excused only from being reported; its aliases were already taken in above.
        if (isModelTable(rel)) continue;
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (named.match(lines[i].section(QStringLiteral("//"), 0, 0)).hasMatch())
                found << QStringLiteral("src/%1:%2: %3").arg(rel).arg(i + 1).arg(lines[i].trimmed());
    }
    return found;
}

}  // namespace

TEST(ModelIdentity, TheScanFindsAModelNamedOutsideTheTable)
{
    // The samples are split into two literals, so that this file's own lines
    // do not read as names of a model.
    const std::map<QString, QString> tree = {
        {"core/EffectModelTable.cpp", "const auto g = EffectModelId" "::Genos;\n"},
        {"effects/Fine.cpp", "void f(EffectModelId id);\nif (m.Id == other.Id) return;\n// EffectModelId" "::Genos\n"},
        {"mixer/New.cpp", "int a;\nif (m->Id == EffectModelId" "::Genos) return;\n"},
        {"sysex/Alias.h", "using TrackModel = EffectModelId;\n"},
        {"app/ViaAlias.cpp", "switch (id) {\ncase TrackModel" "::MotifXF: break;\n}\n"},
        {"app/Local.cpp", "using Id = vlx::EffectModelId;\nbool b = m.Id == Id" "::Tyros1;\n"},
    };
    // The tree is scanned in path order, so app/ViaAlias.cpp comes before sysex/Alias.h, which
    // declares the alias it uses. Finding it shows that the aliases really are gathered first.
    const QStringList found = modelNamesOutsideTable(tree);
    // The whole report is compared, so paths, line numbers and order count as well. The table's
    // file, the comment and the plain uses in effects/Fine.cpp, and the alias declaration must all
    // be absent from it.
    EXPECT_EQ(found.join(u'\n').toStdString(),
              QStringList({QStringLiteral("src/app/Local.cpp:2: bool b = m.Id == Id::Tyros1;"),
                           QStringLiteral("src/app/ViaAlias.cpp:2: case TrackModel::MotifXF: break;"),
                           QStringLiteral("src/mixer/New.cpp:2: if (m->Id == EffectModelId::Genos) return;")})
                  .join(u'\n')
                  .toStdString());
}

TEST(ModelIdentity, NoSourceNamesAModelOutsideTheTable)
{
    const QString src = QStringLiteral(VELMORA_SOURCE_DIR "/src");
    ASSERT_TRUE(QDir(src).exists());
    // Not const, because a line is added to one of the texts at the end.
    std::map<QString, QString> texts = sourceTexts(src);
    // Guards against an empty result from a tree that was not read; it also covers files that
    // sourceTexts could not open, as far as they bring the number down to 100 or less.
    EXPECT_GT(texts.size(), 100u);
    EXPECT_TRUE(modelNamesOutsideTable(texts).isEmpty()) << modelNamesOutsideTable(texts).join(u'\n').toStdString();
    // The same scan sees a new name of a model the moment one is written.
    texts[QStringLiteral("mixer/PatchNameDisplay.cpp")] += QStringLiteral("const bool g = m.Id == EffectModelId" "::Genos;\n");
    // The added line exists only in memory. With a tree that gave no hits before, exactly one must
    // appear now, which shows that the scan works on the real texts and not just on the small
    // samples. If the path were not in the map, the index operator would create an entry for it,
    // and the count would still be one.
    EXPECT_EQ(modelNamesOutsideTable(texts).size(), 1);
}
