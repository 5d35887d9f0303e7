// The properties of the sound-set code table, one list of codes per property
// (or per value of a property). Part of the code table: the only place besides
// the effect-model table that knows a model by its number.
#include "core/SoundSets.h"

#include <algorithm>

namespace vlx {

namespace {

using CodeList = std::initializer_list<int>;

// A linear search, so the order of the codes in a list has no effect and a repeated code does no
// harm.
bool listedIn(CodeList codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

// Both ends of a range belong to it; a single code is written as a pair such as {22, 22}.
bool inCodeRanges(int code, std::initializer_list<std::pair<int, int>> ranges)
{
    for (auto [lo, hi] : ranges)
        if (code >= lo && code <= hi) return true;
    return false;
}

// A property with more than two values: one row per value, the first row
// holding the code wins; a code in no row has the property's default.
template <typename V>
struct ValueRow {
    // What the lookup returns for every code in Members.
    V Value;
    CodeList Members;
};

// Walks the rows in order and returns the value by copy. The caller chooses the answer for
// unlisted codes, which also covers numbers that are no model at all, so a new model gets that
// default until it is entered in a row.
template <typename V, size_t N>
V valueIn(const ValueRow<V> (&rows)[N], int code, V otherwise)
{
    for (const ValueRow<V>& r : rows)
        if (listedIn(r.Members, code)) return r.Value;
    return otherwise;
}

// ---- Yes/no properties ------------------------------------------------------------------

constexpr CodeList kYamaha = {5, 6, 7, 8, 9, 18, 19, 26, 31, 33, 34, 41, 51, 54, 59, 62, 69, 70, 74, 80, 87, 97};
// The same seven codes have a row in kToneMaps and the SoundCanvasMap row in kDrumBankDefaults; a
// further model of this kind needs an entry in all three.
constexpr CodeList kSoundCanvas = {1, 2, 3, 4, 15, 17, 83};
constexpr CodeList kLsb4 = {22, 38, 60, 72};
constexpr CodeList kLsb0 = {61, 68};
constexpr CodeList kCardBank = {22};
// Lists the exceptions: HasDrumNrpn negates the lookup, so a code missing here is taken to have
// the property.
constexpr CodeList kNoDrumNrpn = {0, 26, 37, 44, 45, 51, 53, 56, 57, 58, 68, 69, 71, 78, 85, 86, 93, 98, 99, 105};
// Also a list of exceptions, negated by HasDrumReverb.
constexpr CodeList kNoDrumReverb = {73, 76};
// The refresh after a drum split or merge: the Kronos keeps its headers in
// the third editor after a split and in every editor after a merge; the
// level header goes on the VIMA JM8 and SD-50 in the first editor after a
// split, and on the SD3 after a merge.
constexpr CodeList kRefreshHeadersWithoutDrumNrpn = {78};
// Read by DrumRefreshShowsLevel for part 0 after a split only; the other parts of these models
// keep their level header.
constexpr CodeList kSplitNoLevelFirstEditor = {60, 61};
constexpr CodeList kMergeNoLevel = {47};
constexpr CodeList kLimexDrumSysex = {65, 66, 77, 81, 85, 86, 88, 89, 93, 94, 95, 96};
constexpr CodeList kKetronDrumSysex = {40, 73, 76, 79, 83, 92, 101, 104};
constexpr CodeList kMp11DrumSysex = {67};
constexpr CodeList kMbMusicDrumSysex = {100};
// A subset of kKetronDrumSysex: the merger acts on this one model, while the property itself holds
// for more.
constexpr CodeList kMergerKetronDrumSysex = {40};
// Shares no code with kSplitterUnsupported, so at most one of the two splitter answers is true for
// a model.
constexpr CodeList kSplitterKetron = {10, 11, 20, 30, 32, 40, 46, 47, 49, 50, 55, 73, 76, 79, 84, 92, 101};
constexpr CodeList kSplitterUnsupported = {0,  12, 21, 22, 23, 25, 27, 29, 33, 34, 38, 44,
                                        45, 53, 56, 57, 58, 68, 71, 78, 98, 99, 102, 105};
// kYamaha without 26, 33, 34, 51 and 69.
constexpr CodeList kLyricUnderscoreBlank = {5, 6, 7, 8, 9, 18, 19, 31, 41, 54, 59, 62, 70, 74, 80, 87, 97};
constexpr CodeList kLyricClockSkipsZero = {42, 43, 52, 64};
// Compared with the result of browserCodeFor, not with the model's own code, so the number entered
// here must be a browser code. The same holds for kTwentyOrganFlutes.
constexpr CodeList kBrowserWithoutFocus = {93};
constexpr CodeList kBrowserCancelsBeforeOpen = {31, 41, 54, 59, 62, 70, 74, 80, 87, 97};
// Differs from kBrowserCancelsBeforeOpen only in that 97 is absent.
constexpr CodeList kVolumeSliderCancelsBrowser = {31, 41, 54, 59, 62, 70, 74, 80, 87};
constexpr CodeList kBrowserKeepsOpeningSound = {26, 31, 41, 51, 54, 59, 62, 69, 70, 74, 80, 87, 97};
constexpr CodeList kOrganFlutesVoice = {54, 62, 74, 80};
constexpr CodeList kTwentyOrganFlutes = {54};
// Narrower than kOrganFlutesVoice: model 80 has the voice, but the listing does not name its
// registration.
constexpr CodeList kListNamesOrganFlutes = {54, 62, 74};
constexpr CodeList kMegaVoices = {9, 18, 31, 41, 54, 59, 62, 70, 74, 80, 87, 97};
// Model 62 stands in kMegaVoices too, so HasMegaVoices alone does not tell the whole rule for it;
// this list adds the condition.
constexpr CodeList kMegaVoicesAllChannels = {62};
constexpr CodeList kVstiSoundSets = {0, 16};
constexpr CodeList kLimexTe200 = {65, 66, 77};
constexpr CodeList kGenosEffectNames = {87, 97};

// ---- Properties with values ---------------------------------------------------------------

using G = SysexLoadGroup;
// IsRolandGsSet is answered from the RolandGs row, so moving a code into or out of that row
// changes that property as well. A code in no row, such as 35, belongs to no group.
const ValueRow<G> kSysexGroups[] = {
    {G::GeneralMidi, {0}},
    {G::GmArranger, {21, 23, 24, 29}},
    {G::RolandGs, {1, 2, 3, 4, 15, 17, 22, 38, 83}},
    {G::YamahaXg, {5, 6, 7, 8, 9, 18, 19, 31, 33, 34, 41, 54, 59, 62, 70, 74, 80, 87, 97}},
    {G::Ketron, {10, 11, 20, 30, 32, 40, 46, 47, 49, 50, 55}},
    {G::SoltonGs, {12}},
    {G::Gem, {13, 28}},
    {G::Gm2, {16}},
    {G::Gm2Model, {14, 25, 36, 37, 48, 61}},
    {G::MotifES, {26}},
    {G::KorgPa, {42, 43, 52, 63, 64, 75, 82, 90, 91, 103}},
    {G::RolandSonicCell, {45, 68}},
    {G::MotifXS, {51}},
    {G::TechnicsKn6000, {53}},
    {G::RolandVima, {60}},
    {G::Limex, {56, 65, 66, 77, 81, 85, 86, 88, 89, 93, 94, 95, 96}},
    {G::MiditempMp11, {67}},
    {G::MotifXF, {69}},
    {G::RolandIntegra7, {71}},
    {G::RolandBk9, {72}},
    {G::KetronSd1000, {73, 76, 79, 84, 92, 101, 104}},
    {G::KorgKronos, {78}},
    {G::MLive, {98, 99, 105}},
    {G::MbMusic, {100}},
};

using RM = ResetMessage;
// The reset for saved songs. It is kept apart from the player's table below because the two
// disagree for some models: code 69 gets XgOn here but the default GmOn there, and code 68 gets
// GmOn here but None there.
const ValueRow<RM> kSavedResets[] = {
    {RM::GsReset, {1, 2, 3, 4, 12, 15, 17, 22, 25, 38, 60, 72, 83}},
    {RM::XgOn, {5, 6, 7, 8, 9, 18, 19, 31, 33, 34, 41, 54, 59, 62, 69, 70, 74, 80, 87, 97}},
    {RM::KetronReset, {10, 11, 20, 30, 32, 40, 46, 47, 49, 50, 73, 76, 79, 84, 92, 101, 104}},
    {RM::None, {13, 28, 35, 45}},
    {RM::Gm2On, {14, 16, 36, 37, 42, 43, 48, 63, 64, 75, 78, 82, 90, 91, 100}},
    {RM::GsResetDevice00, {67}},
};
// An explicit None row is needed for models that get no reset, since a code left out of the table
// falls back to GmOn.
const ValueRow<RM> kPlayerResets[] = {
    {RM::None, {13, 28, 35, 45, 68}},
    {RM::GsReset, {1, 2, 3, 4, 12, 15, 17, 22, 25, 60, 61, 71, 72, 83}},
    {RM::XgOn, {5, 6, 7, 8, 9, 18, 19, 31, 33, 34, 41, 54, 59, 62, 70, 74, 80, 87, 97}},
    {RM::KetronReset, {10, 11, 20, 30, 32, 40, 46, 47, 49, 50, 55, 73, 76, 79, 84, 92, 101, 104}},
    {RM::Gm2On, {14, 16, 36, 37, 42, 43, 48, 52, 63, 64, 78, 82, 90, 91, 100, 103}},
    {RM::GsResetDevice00, {67}},
};

using DR = DrumChannelRepair;
// Model 94 has a row of its own and must stay out of the LimexV3 row, which stands earlier and
// would win. Models in no row get no repair.
const ValueRow<DR> kDrumRepairs[] = {
    {DR::XgModule, {5, 6, 7, 8, 19}},
    {DR::Motif, {26, 51, 69}},
    {DR::Tyros, {9, 31, 54, 62}},
    {DR::YamahaS90, {33, 34}},
    {DR::YamahaPsr, {18, 41, 59, 70, 80}},
    {DR::KorgI30, {24}},
    {DR::Gem, {13, 28}},
    {DR::KorgPa1X, {14, 48}},
    {DR::KorgPa80, {36, 37}},
    {DR::KorgPa800, {42, 43}},
    {DR::RolandSonicCell, {45, 68}},
    {DR::KorgPa500, {52}},
    {DR::TechnicsKn6000, {53}},
    {DR::RolandSd50, {61}},
    {DR::KorgMp10, {63}},
    {DR::KorgPa3X, {64, 75}},
    {DR::LimexV3, {65, 66, 77, 81, 85, 86, 88, 89, 93, 95, 96}},
    {DR::RolandIntegra7, {71}},
    {DR::RolandBk9, {72}},
    {DR::Tyros5, {74}},
    {DR::KorgPa4X, {82, 103}},
    {DR::Genos, {87, 97}},
    {DR::KorgPa700, {90, 91}},
    {DR::V3MmEdition, {94}},
    {DR::MLive, {98, 99, 105}},
    {DR::MbMusic, {100}},
};

using DP = DrumPartBanks;
// Codes in no row answer None. Rows may split models that other tables treat alike: 87 and 97
// share YamahaCustomKits with 31, 54, 62 and 74 here but have their own Genos row in kDrumRepairs.
const ValueRow<DP> kDrumPartBanks[] = {
    {DP::XgModule, {5, 6, 7, 8, 19}},
    {DP::YamahaArranger, {9, 18, 41, 59, 70, 80}},
    {DP::YamahaCustomKits, {31, 54, 62, 74, 87, 97}},
    {DP::Msb120, {16, 36, 37, 42, 63}},
    {DP::Msb120OrKorgUserBanks, {52}},
    {DP::KorgUserBanks, {14, 47}},
    {DP::Msb4, {20, 46}},
    {DP::Lsb4, {24}},
    {DP::Motif, {26, 51, 69}},
    {DP::RolandSonicCell, {45, 68}},
    {DP::TechnicsKn6000, {53}},
    {DP::RolandSd50, {61}},
    {DP::KorgPa3X, {64, 75, 90, 91}},
    {DP::RolandIntegra7, {71}},
    {DP::RolandBk9, {72}},
    {DP::KorgKronos, {78}},
    {DP::KorgPa4X, {82, 103}},
    {DP::DeebachMax, {102}},
};

using DB = DrumBankDefault;
// Unlisted models answer Kept, which is a different answer from the Zero row, so a code must not
// be dropped from that row as if zero were the default.
const ValueRow<DB> kDrumBankDefaults[] = {
    {DB::SoundCanvasMap, {1, 2, 3, 4, 15, 17, 83}},
    {DB::Xg, {5, 6, 7, 8, 9, 18, 19, 26, 31, 33, 34, 41, 51, 54, 59, 62, 69, 70, 74, 80, 87}},
    {DB::Gem, {13, 28}},
    {DB::Gm2, {14, 16, 36, 37, 42, 43, 45, 48, 52, 53, 61, 63, 64, 68, 71, 75, 82, 90, 91, 103}},
    {DB::Gm2OneStrip, {78}},
    {DB::RolandLsb4, {22, 24, 38, 60, 72}},
    {DB::RolandFantom, {25}},
    {DB::Zero, {65, 66, 67, 77, 81, 85, 86, 88, 89, 93, 94, 95, 96, 98, 99, 105}},
    {DB::ZeroLsbOff, {100}},
};

using CP = ControllerPanel;
// Only the reduced panels are listed; every other code gets the Full panel.
const ValueRow<CP> kControllerPanels[] = {
    {CP::Short, {0, 10, 11, 20, 30, 32, 40, 46, 47, 49, 50}},
    {CP::RolandGs, {1, 2, 3, 4, 15, 17, 22, 25, 38, 67, 83}},
    {CP::Medium, {26, 45, 51, 55, 60, 61, 65, 66, 68, 69, 71, 72, 73, 76, 77, 79, 81,
                  84, 85, 86, 88, 89, 92, 93, 94, 95, 96, 98, 99, 100, 101, 105}},
};

using BF = BankFamily;
const ValueRow<BF> kNewTrackBanks[] = {
    {BF::Xg, {5, 6, 7, 8, 9, 18, 19, 26, 31, 33, 34, 41, 51, 54, 59, 62, 69, 70, 74, 80, 87, 97}},
    {BF::Gm2, {14, 16, 25, 36, 37, 42, 43, 48, 52, 61, 63, 64, 75, 82, 90, 91, 103}},
};
// Separate from the new-track table because the answers differ: 97 and 103 have a family there and
// None here.
const ValueRow<BF> kNewSongBanks[] = {
    {BF::Xg, {5, 6, 7, 8, 9, 18, 19, 26, 31, 33, 34, 41, 51, 54, 59, 62, 69, 70, 74, 80, 87}},
    {BF::Gm2, {14, 16, 25, 36, 37, 42, 43, 48, 52, 61, 63, 64, 75, 82, 90, 91}},
};

// Each value is bank select MSB, LSB and program, in the order bankProgramText prints them. A -1
// lies outside the MIDI data range 0 to 127 and so cannot be mistaken for a real bank number.
// Unlisted models get -1/-1/0 from InsertedKitBank.
const ValueRow<BankProgram> kInsertedKitBanks[] = {
    {{0, 0, 0}, {1, 2, 3, 4, 15, 17, 65, 66, 67, 73, 76, 77, 79, 81, 83, 84, 85, 86, 88, 89, 92, 93, 94, 95, 96, 98, 99, 105}},
    {{127, 0, 0}, {5, 6, 7, 8, 9, 18, 19, 26, 31, 51, 54, 59, 62, 69, 70, 74, 80, 87, 97}},
    {{0, -1, 0}, {10, 11, 12, 20, 21, 23, 27, 29, 30, 32, 49, 50, 100}},
    {{15, -1, 88}, {13, 28}},
    {{120, 0, 0}, {14, 16, 42, 43, 45, 48, 52, 53, 61, 63, 64, 68, 71, 75, 78, 82, 90, 91, 103}},
    {{0, 4, 0}, {22, 38, 60, 72}},
    {{-1, 4, 0}, {24}},
    {{86, 64, 0}, {25}},
    {{0, 0, 29}, {44, 58}},
};
// The melodic counterpart of the kit table, with its own grouping: code 13 gives 0/-1/0 here but
// 15/-1/88 as a kit, and code 24 gives -1/0/0 here but -1/4/0 as a kit.
const ValueRow<BankProgram> kInsertedSoundBanks[] = {
    {{0, 0, 0}, {1,  2,  3,  4,  5,  6,  7,  8,  9,  15, 17, 18, 19, 26, 31, 51, 54, 59, 62, 65, 66, 67, 69, 70,
                 73, 74, 76, 77, 79, 80, 81, 83, 84, 85, 86, 87, 88, 89, 92, 93, 94, 95, 96, 97, 98, 99, 105}},
    {{0, -1, 0}, {10, 11, 12, 13, 20, 21, 23, 27, 28, 29, 30, 32, 49, 50, 100}},
    {{121, 0, 0}, {14, 16, 25, 42, 43, 45, 48, 52, 53, 61, 63, 64, 68, 71, 75, 78, 82, 90, 91, 103}},
    {{0, 4, 0}, {22, 38, 60, 72}},
    {{-1, 0, 0}, {24}},
};

// A rule holds a list of MSBs, then an LSB, then the flag for MSB 99 with program 126. Model 24 is
// recognised by LSB 4 alone and has an empty MSB list; models 82, 90, 91 and 103 set the flag, and
// their -1 means no LSB condition.
const ValueRow<KitBankRule> kTransposeKitBanks[] = {
    {{{126, 127}}, {5, 6, 7, 8, 19}},
    {{{62, 120, 126, 127}}, {9, 31, 54, 62, 74, 87, 97}},
    {{{120, 126, 127}}, {18, 41, 59, 70, 80}},
    {{{4}}, {10, 20, 30, 32}},
    {{{120, 127}}, {14, 36, 37, 42, 43, 48, 52, 63, 64}},
    {{{92}}, {22}},
    {{{}, 4}, {24}},
    {{{86, 92, 120}}, {45, 68}},
    {{{38, 120}}, {53}},
    {{{86, 88, 92, 96, 120}}, {71}},
    {{{111}}, {72}},
    {{{62, 120}}, {78}},
    {{{100, 120, 127}, -1, true}, {82, 90, 91, 103}},
    {{{0}}, {94}},
};

using EB = ExtraBassVoices;
// Used by ExtraBassVoicesOf; the range transposition asks kRangeExtraBass instead, so a change
// here does not reach it.
const ValueRow<EB> kExtraBass[] = {
    {EB::Tyros, {9, 18, 31, 41, 59, 70}},
    {EB::Tyros3, {54}},
    {EB::Tyros4, {62, 74}},
    {EB::Genos, {87}},
};

// The range transposition's own tables: the kits it leaves alone (a model
// in no row keeps the live transposition's kits), its extra bass voices
// (the Tyros 4's only when every channel moves) and its MegaVoice models.
const ValueRow<KitBankRule> kRangeKitBanks[] = {
    {{{126, 127}}, {5, 6, 7, 8, 19}},
    {{{62, 120, 126, 127}}, {9, 31, 54, 62}},
    {{{120, 126, 127}}, {18, 41, 59}},
    {{{4}}, {10, 20, 30, 32}},
    {{{92}}, {22}},
    {{{}, 4}, {24}},
    {{{120}}, {14, 36, 37, 42, 43, 48, 52}},
    {{{38, 120}}, {53}},
};
const ValueRow<EB> kRangeExtraBass[] = {
    {EB::Tyros, {9, 18, 31, 41, 59}},
    {EB::Tyros3, {54}},
    {EB::Tyros4, {62}},
};
// Shorter than kMegaVoices: 62, 70, 74, 80, 87 and 97 are absent, so the two transpositions can
// answer differently for the same model.
constexpr CodeList kRangeMegaVoices = {9, 18, 31, 41, 54, 59};

using BV = BoundVoices;
const ValueRow<BV> kBoundVoices[] = {
    {BV::TyrosArranger, {54, 62, 74}},
    {BV::HdsPro, {39}},
};

// The Sound Canvas tone maps: every model has SC-55 and SC-88, most add their own.
const ValueRow<const char*> kToneMaps[] = {
    {"", {15}},
    {"SC-88Pro", {1}},
    {"SC-880", {2}},
    {"SC-88Pro SC-8820", {3, 83}},
    {"SC-88Pro SC-8850", {4}},
    {"SC-88Pro SC-D70", {17}},
};

// ---- Value names for the listing ----------------------------------------------------------

QString yesText(bool b) { return b ? QStringLiteral("yes") : QString(); }

// The enumerator's number is the index into the names, so the names must stand in the order of the
// enum's declaration: one inserted in the middle there shifts every later name until it is added
// here too. A value past the end gives an empty text instead of reading outside the list.
template <typename E>
QString enumName(E value, std::initializer_list<const char*> names)
{
    return size_t(value) < names.size() ? QLatin1String(names.begin()[size_t(value)]) : QString();
}

// Prints a -1 as it is, so the fallback of an unlisted model reads "-1/-1/0".
QString bankProgramText(const BankProgram& b)
{
    return QStringLiteral("%1/%2/%3").arg(b.Msb).arg(b.Lsb).arg(b.Program);
}

}  // namespace

// kSoundSetCount itself is already out of range. The lookups below do not call this check; they
// accept any int and give an unknown code their default.
bool IsKnownSoundSet(int code) { return code >= 0 && code < kSoundSetCount; }
// Asks for the browser code rather than the model's own, so a model whose browser code is 0 counts
// as well.
bool IsGeneralMidiSet(int code) { return browserCodeFor(code) == 0; }

bool IsYamahaSet(int code) { return listedIn(kYamaha, code); }
bool IsSoundCanvasSet(int code) { return listedIn(kSoundCanvas, code); }
bool IsRolandGsSet(int code) { return SysexLoadGroupOf(code) == SysexLoadGroup::RolandGs; }
bool UsesLsb4(int code) { return listedIn(kLsb4, code); }
bool UsesLsb0(int code) { return listedIn(kLsb0, code); }
bool HasCardBank(int code) { return listedIn(kCardBank, code); }
bool HasDrumNrpn(int code) { return !listedIn(kNoDrumNrpn, code); }

// Written as ranges because most codes qualify. The gaps carry the meaning: 12, 13, 16 and 21
// answer no, for example, and so does any code above 104, which a new model must be entered to
// change.
bool HasDrumLevel(int code)
{
    return inCodeRanges(code, {{1, 11}, {14, 15}, {17, 20}, {22, 22}, {30, 32}, {36, 38}, {40, 43}, {46, 50}, {52, 52},
                           {54, 55}, {59, 67}, {70, 70}, {72, 77}, {79, 84}, {87, 92}, {94, 97}, {100, 104}});
}

bool HasDrumLowPass(int code)
{
    return inCodeRanges(code, {{5, 9}, {18, 19}, {31, 31}, {33, 34}, {41, 41}, {54, 54}, {59, 59}, {62, 64}, {70, 70},
                           {74, 75}, {80, 82}, {87, 91}, {94, 97}, {100, 104}});
}

bool HasDrumReverb(int code) { return !listedIn(kNoDrumReverb, code); }

// Models with drum NRPNs show headers after either operation. For the others the rule and the
// zero-based part decide: code 78 after a split gives false for parts 0 and 1 and true for part 2,
// and after a merge true for any part.
bool DrumRefreshShowsHeaders(DrumHeaderRule rule, int part, int code)
{
    if (HasDrumNrpn(code)) return true;
    const bool kept = rule == DrumHeaderRule::AfterMerge || (rule == DrumHeaderRule::AfterSplit && part == 2);
    return kept && listedIn(kRefreshHeadersWithoutDrumNrpn, code);
}

// Level needs the header first and then the level property, so code 78 never shows it even where
// its headers are kept. Code 61 after a split gives false for part 0 and true for part 1; code 47
// gives false after a merge but true after a split.
bool DrumRefreshShowsLevel(DrumHeaderRule rule, int part, int code)
{
    if (!DrumRefreshShowsHeaders(rule, part, code) || !HasDrumLevel(code)) return false;
    if (rule == DrumHeaderRule::AfterSplit && part == 0) return !listedIn(kSplitNoLevelFirstEditor, code);
    if (rule == DrumHeaderRule::AfterMerge) return !listedIn(kMergeNoLevel, code);
    return true;
}
bool HasLimexDrumSysex(int code) { return listedIn(kLimexDrumSysex, code); }
bool HasKetronDrumSysex(int code) { return listedIn(kKetronDrumSysex, code); }
bool UsesMp11DrumSysex(int code) { return listedIn(kMp11DrumSysex, code); }
bool UsesMbMusicDrumSysex(int code) { return listedIn(kMbMusicDrumSysex, code); }
bool MergerReleasesKetronDrumSysex(int code) { return listedIn(kMergerKetronDrumSysex, code); }
bool SplitterRefusesKetron(int code) { return listedIn(kSplitterKetron, code); }
bool SplitterUnsupported(int code) { return listedIn(kSplitterUnsupported, code); }
bool LyricUnderscoreToBlank(int code) { return listedIn(kLyricUnderscoreBlank, code); }
bool LyricClockSkipsZero(int code) { return listedIn(kLyricClockSkipsZero, code); }
// Negated, so a browser takes the focus unless its code is listed.
bool BrowserTakesFocus(int code) { return !listedIn(kBrowserWithoutFocus, browserCodeFor(code)); }
bool BrowserCancelsBeforeOpen(int code) { return listedIn(kBrowserCancelsBeforeOpen, code); }
bool VolumeSliderCancelsBrowser(int code) { return listedIn(kVolumeSliderCancelsBrowser, code); }
bool BrowserKeepsOpeningSound(int code) { return listedIn(kBrowserKeepsOpeningSound, code); }
bool HasOrganFlutesVoice(int code) { return listedIn(kOrganFlutesVoice, code); }
bool ListNamesOrganFluteRegistration(int code) { return listedIn(kListNamesOrganFlutes, code); }
bool KnowsTwentyOrganFlutePresets(int code) { return listedIn(kTwentyOrganFlutes, browserCodeFor(code)); }
bool HasMegaVoices(int code) { return listedIn(kMegaVoices, code); }
bool MegaVoicesOnlyWhenAllChannels(int code) { return listedIn(kMegaVoicesAllChannels, code); }
bool VstiKeepsSoundSet(int code) { return listedIn(kVstiSoundSets, code); }
bool OffersLimexTe200Kits(int code) { return listedIn(kLimexTe200, code); }
bool NamesEffectsLikeGenos(int code) { return listedIn(kGenosEffectNames, code); }

QStringList SoundCanvasToneMaps(int code)
{
    // The cast gives the null pointer the type const char*; a bare nullptr would make the template
    // deduce two different types for V and not compile. Null marks a code in no row.
    const char* own = valueIn(kToneMaps, code, static_cast<const char*>(nullptr));
    if (!own) return {};
    QStringList maps = {QStringLiteral("SC-55"), QStringLiteral("SC-88")};
    // Appends the model's own maps after the two common ones, in the order of the row. Code 3
    // gives SC-55, SC-88, SC-88Pro, SC-8820, so names in kToneMaps must not contain blanks
    // themselves.
    maps += QString::fromLatin1(own).split(u' ', Qt::SkipEmptyParts);
    return maps;
}

SysexLoadGroup SysexLoadGroupOf(int code) { return valueIn(kSysexGroups, code, SysexLoadGroup::None); }
// GmOn is the fallback here and in PlayerResetMessage, so an unknown model still gets a reset.
ResetMessage SavedResetMessage(int code) { return valueIn(kSavedResets, code, ResetMessage::GmOn); }
ResetMessage PlayerResetMessage(int code) { return valueIn(kPlayerResets, code, ResetMessage::GmOn); }

// True only when the whole message equals one of the patterns, closing F7 included. The patterns
// hold no leading F0, so a message that still carries it does not match.
bool IsResetSysex(const QByteArray& b)
{
    auto is = [&](std::initializer_list<int> pattern) {
        // Comparing the lengths first also keeps the indexing below inside the array.
        if (b.size() != qsizetype(pattern.size())) return false;
        qsizetype i = 0;
        for (int p : pattern) {
            // -1: a device number, any; -2: an XG device number (1n)
            const uint8_t v = uint8_t(b[i++]);
            // For -2 only the upper four bits count: 0x13 passes, 0x23 does not. For -1 both tests
            // are skipped and any byte passes. The unsigned copy matters because a plain char may
            // be signed, and a byte of 0x80 or more would then compare as negative.
            if (p == -2 ? (v & 0xF0) != 0x10 : p >= 0 && v != p) return false;
        }
        return true;
    };
    return is({0x7E, -1, 0x09, 0x01, 0xF7}) || is({0x7E, -1, 0x09, 0x03, 0xF7}) ||
           is({0x41, -1, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}) ||
           is({0x43, -2, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}) || is({0x43, -2, 0x4C, 0x00, 0x00, 0x7F, 0x00, 0xF7}) ||
           is({0x26, 0x7B, 0x0E, 0x00, 0x01, 0xF7});
}

// The value a controller returns to on a reset. The -1 for all other controllers cannot be a MIDI
// value, so callers must test for it before sending the result.
int ResetControllerValue(int c)
{
    switch (c) {
    case 7: return 100;
    case 11: return 127;
    case 91: return 40;
    case 10: case 71: case 72: case 73: case 74: return 64;
    case 1: case 93: case 94: return 0;
    default: return -1;
    }
}
DrumChannelRepair DrumChannelRepairOf(int code) { return valueIn(kDrumRepairs, code, DrumChannelRepair::None); }
DrumPartBanks DrumPartBanksOf(int code) { return valueIn(kDrumPartBanks, code, DrumPartBanks::None); }
DrumBankDefault DrumBankDefaultOf(int code) { return valueIn(kDrumBankDefaults, code, DrumBankDefault::Kept); }
ControllerPanel ControllerPanelOf(int code) { return valueIn(kControllerPanels, code, ControllerPanel::Full); }
BankFamily NewTrackBanks(int code) { return valueIn(kNewTrackBanks, code, BankFamily::None); }
BankFamily NewSongBanks(int code) { return valueIn(kNewSongBanks, code, BankFamily::None); }
BankProgram InsertedKitBank(int code) { return valueIn(kInsertedKitBanks, code, BankProgram{-1, -1, 0}); }
BankProgram InsertedSoundBank(int code) { return valueIn(kInsertedSoundBanks, code, BankProgram{-1, -1, 0}); }
// Channels count from 0, so 9 is MIDI channel 10, the General MIDI drum channel. Model 13 gives
// 15/-1/88 there and 0/0/0 on every other channel. A model without a kit row gives -1/-1/0 on
// channel 9, so the result can hold negative banks.
BankProgram ResetSoundOf(int code, int channel) { return channel == 9 ? InsertedKitBank(code) : BankProgram{0, 0, 0}; }

// Returns a pointer into the static table, so that a missing rule (null) can be told from a rule.
// The caller must test for null and does not own the result, which stays valid for the life of the
// program.
const KitBankRule* TransposeKitBanks(int code)
{
    for (const ValueRow<KitBankRule>& r : kTransposeKitBanks)
        if (listedIn(r.Members, code)) return &r.Value;
    return nullptr;
}

ExtraBassVoices ExtraBassVoicesOf(int code) { return valueIn(kExtraBass, code, ExtraBassVoices::None); }
// Null means that the range transposition has no rule of its own and the one from
// TransposeKitBanks applies. Code 74 is such a case: null here, MSBs 62, 120, 126 and 127 there.
const KitBankRule* RangeTransposeKitBanks(int code)
{
    for (const ValueRow<KitBankRule>& r : kRangeKitBanks)
        if (listedIn(r.Members, code)) return &r.Value;
    return nullptr;
}
// Here an unlisted model gets None, not the live table's answer: code 74 gives None, while
// ExtraBassVoicesOf gives Tyros4.
ExtraBassVoices RangeExtraBassVoicesOf(int code) { return valueIn(kRangeExtraBass, code, ExtraBassVoices::None); }
bool RangeTransposeMegaVoices(int code) { return listedIn(kRangeMegaVoices, code); }
BoundVoices BoundVoicesOf(int code) { return valueIn(kBoundVoices, code, BoundVoices::None); }

// Pairs a property's name with a function that turns a code into text, for a listing of the table.
// Only functions of a single code fit this form, so DrumRefreshShowsLevel, which also needs a rule
// and a part, has no entry.
const std::vector<SoundSetProperty>& SoundSetProperties()
{
    using P = SoundSetProperty;
    // Wraps a yes/no function as a text property. The inner lambda copies the function pointer,
    // since f is gone once flag has returned.
    auto flag = [](const char* name, bool (*f)(int)) { return P{name, [f](int c) { return yesText(f(c)); }}; };
    // Built once, on the first call, and then shared; the language guards that initialisation
    // against concurrent callers. The returned reference stays valid until the program ends.
    static const std::vector<SoundSetProperty> all = {
        flag("IsKnownSoundSet", IsKnownSoundSet),
        flag("IsGeneralMidiSet", IsGeneralMidiSet),
        flag("IsYamahaSet", IsYamahaSet),
        flag("IsSoundCanvasSet", IsSoundCanvasSet),
        flag("IsRolandGsSet", IsRolandGsSet),
        flag("UsesLsb4", UsesLsb4),
        flag("UsesLsb0", UsesLsb0),
        flag("HasCardBank", HasCardBank),
        flag("HasDrumNrpn", HasDrumNrpn),
        flag("HasDrumLevel", HasDrumLevel),
        flag("HasDrumLowPass", HasDrumLowPass),
        flag("HasDrumReverb", HasDrumReverb),
        flag("HasLimexDrumSysex", HasLimexDrumSysex),
        flag("HasKetronDrumSysex", HasKetronDrumSysex),
        flag("UsesMp11DrumSysex", UsesMp11DrumSysex),
        flag("UsesMbMusicDrumSysex", UsesMbMusicDrumSysex),
        flag("MergerReleasesKetronDrumSysex", MergerReleasesKetronDrumSysex),
        flag("SplitterRefusesKetron", SplitterRefusesKetron),
        flag("SplitterUnsupported", SplitterUnsupported),
        flag("LyricUnderscoreToBlank", LyricUnderscoreToBlank),
        flag("LyricClockSkipsZero", LyricClockSkipsZero),
        flag("BrowserTakesFocus", BrowserTakesFocus),
        flag("BrowserCancelsBeforeOpen", BrowserCancelsBeforeOpen),
        flag("VolumeSliderCancelsBrowser", VolumeSliderCancelsBrowser),
        flag("BrowserKeepsOpeningSound", BrowserKeepsOpeningSound),
        flag("HasOrganFlutesVoice", HasOrganFlutesVoice),
        flag("KnowsTwentyOrganFlutePresets", KnowsTwentyOrganFlutePresets),
        flag("HasMegaVoices", HasMegaVoices),
        flag("MegaVoicesOnlyWhenAllChannels", MegaVoicesOnlyWhenAllChannels),
        flag("VstiKeepsSoundSet", VstiKeepsSoundSet),
        flag("OffersLimexTe200Kits", OffersLimexTe200Kits),
        flag("NamesEffectsLikeGenos", NamesEffectsLikeGenos),
        P{"SoundCanvasToneMaps", [](int c) { return SoundCanvasToneMaps(c).join(u' '); }},
        P{"SysexLoadGroup",
          [](int c) {
              // This list and the ones below must be extended together with their enum, as
              // enumName goes by position alone.
              return enumName(SysexLoadGroupOf(c),
                            {"", "GeneralMidi", "GmArranger", "RolandGs", "YamahaXg", "Ketron", "SoltonGs", "Gem", "Gm2",
                             "Gm2Model", "MotifES", "KorgPa", "RolandSonicCell", "MotifXS", "TechnicsKn6000", "RolandVima",
                             "Limex", "MiditempMp11", "MotifXF", "RolandIntegra7", "RolandBk9", "KetronSd1000",
                             "KorgKronos", "MLive", "MbMusic"});
          }},
        P{"SavedResetMessage",
          [](int c) {
              // The same enum is named again for PlayerResetMessage, so both lists need the same
              // change.
              return enumName(SavedResetMessage(c),
                            {"GmOn", "GsReset", "GsResetDevice00", "XgOn", "Gm2On", "KetronReset", "None"});
          }},
        P{"PlayerResetMessage",
          [](int c) {
              return enumName(PlayerResetMessage(c),
                            {"GmOn", "GsReset", "GsResetDevice00", "XgOn", "Gm2On", "KetronReset", "None"});
          }},
        P{"DrumChannelRepair",
          [](int c) {
              return enumName(DrumChannelRepairOf(c),
                            {"", "XgModule", "Motif", "Tyros", "YamahaS90", "YamahaPsr", "KorgI30", "Gem", "KorgPa1X",
                             "KorgPa80", "KorgPa800", "RolandSonicCell", "KorgPa500", "TechnicsKn6000", "RolandSd50",
                             "KorgMp10", "KorgPa3X", "LimexV3", "RolandIntegra7", "RolandBk9", "Tyros5", "KorgPa4X",
                             "Genos", "KorgPa700", "V3MmEdition", "MLive", "MbMusic"});
          }},
        P{"DrumPartBanks",
          [](int c) {
              return enumName(DrumPartBanksOf(c),
                            {"", "XgModule", "YamahaArranger", "YamahaCustomKits", "Msb120", "Msb120OrKorgUserBanks",
                             "KorgUserBanks", "Msb4", "Lsb4", "Motif", "RolandSonicCell", "TechnicsKn6000", "RolandSd50",
                             "KorgPa3X", "RolandIntegra7", "RolandBk9", "KorgKronos", "KorgPa4X", "DeebachMax"});
          }},
        P{"DrumBankDefault",
          [](int c) {
              return enumName(DrumBankDefaultOf(c), {"", "SoundCanvasMap", "Xg", "Gem", "Gm2", "Gm2OneStrip", "RolandLsb4",
                                                   "RolandFantom", "Zero", "ZeroLsbOff"});
          }},
        P{"ControllerPanel", [](int c) { return enumName(ControllerPanelOf(c), {"", "Short", "RolandGs", "Medium"}); }},
        P{"NewTrackBanks", [](int c) { return enumName(NewTrackBanks(c), {"", "Xg", "Gm2"}); }},
        P{"NewSongBanks", [](int c) { return enumName(NewSongBanks(c), {"", "Xg", "Gm2"}); }},
        P{"InsertedKitBank", [](int c) { return bankProgramText(InsertedKitBank(c)); }},
        P{"InsertedSoundBank", [](int c) { return bankProgramText(InsertedSoundBank(c)); }},
        P{"TransposeKitBanks",
          [](int c) {
              const KitBankRule* r = TransposeKitBanks(c);
              // A model without a rule prints as an empty text.
              if (!r) return QString();
              QStringList parts;
              for (int m : r->Msbs) parts << QString::number(m);
              QStringList t;
              // Each part appears only when the rule uses it. Code 24 prints "LSB 4", and code 82
              // prints "MSB 100,120,127 MSB 99 program 126".
              if (!parts.isEmpty()) t << QStringLiteral("MSB ") + parts.join(u',');
              if (r->Lsb >= 0) t << QStringLiteral("LSB %1").arg(r->Lsb);
              if (r->Msb99Program126) t << QStringLiteral("MSB 99 program 126");
              return t.join(u' ');
          }},
        P{"ExtraBassVoices",
          [](int c) { return enumName(ExtraBassVoicesOf(c), {"", "Tyros", "Tyros3", "Tyros4", "Genos"}); }},
        P{"BoundVoices", [](int c) { return enumName(BoundVoicesOf(c), {"", "TyrosArranger", "HdsPro"}); }},
    };
    return all;
}

}  // namespace vlx
