/*
 * Maps a numeric sound set code to a fixed row describing how that instrument's patches are
 * presented, and uses the same row to decide whether a program change picks a drum kit. A code
 * usually starts from routeSoundSetCode, which returns the stored value unchecked; soundSetInfo
 * and soundSetModelName then pass it through browserCodeFor, so an unknown code ends up as sound
 * set 0 instead of an out-of-range read. programChangeSelectsKit takes its rule letter from the
 * row and tests the channel, bank values and drum part flag against it. The table is constant and
 * the functions keep no state, so they can be called in any order.
 */
#include "core/SoundSets.h"

#include "core/Instruments.h"

#include <array>

namespace vlx {

namespace {

// Rows are found by position, and the number in the first column is not checked against it here. A
// new row therefore belongs at the end, with its number equal to its index; inserting or sorting
// rows would shift the codes after that point onto other instruments. The array size comes from
// kSoundSetCount: too many rows fail to compile, while too few compile and leave trailing entries
// that were never filled in. The letter is the drum rule read by programChangeSelectsKit, and it
// is independent of the family columns: rows 33 and 51 share KitFamily::YamahaSynth but use 'A'
// and 'H'.
const std::array<SoundSetInfo, kSoundSetCount> kSoundSets = {{
    {0, "DisplayGMPatches", "TGMPatches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'A', KitFamily::OneList},
    {1, "DisplaySC88ProPatches", "TSC88ProPatches", BrowserFamily::SoundCanvas, OpenerFamily::Banked, 'B', KitFamily::SoundCanvas},
    {2, "DisplaySC880Patches", "TSC880Patches", BrowserFamily::SoundCanvas, OpenerFamily::Banked, 'B', KitFamily::SoundCanvas},
    {3, "DisplaySC8820Patches", "TSC8820Patches", BrowserFamily::SoundCanvas, OpenerFamily::Banked, 'B', KitFamily::SoundCanvas},
    {4, "DisplaySC8850Patches", "TSC8850Patches", BrowserFamily::SoundCanvas, OpenerFamily::Banked, 'B', KitFamily::SoundCanvas},
    {5, "DisplayPSR8000Patches", "TPSR8000Patches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'A', KitFamily::YamahaGroups},
    {6, "DisplayPSR9000Patches", "TPSR9000Patches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'A', KitFamily::YamahaGroups},
    {7, "DisplayPSR9000ProPatches", "TPSR9000ProPatches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'A', KitFamily::YamahaGroups},
    {8, "DisplayMU90Patches", "TMU90Patches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'A', KitFamily::YamahaGroups},
    {9, "DisplayTyrosPatches", "TTyrosPatches", BrowserFamily::GmBanks, OpenerFamily::YamahaArranger, 'J', KitFamily::YamahaGroupsGm2Apart},
    {10, "DisplaySD1Patches", "TSD1Patches", BrowserFamily::Ketron, OpenerFamily::ListFileKetron, 'A', KitFamily::OneList},
    {11, "DisplayX1Patches", "TX1Patches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'A', KitFamily::OneList},
    {12, "DisplaySGXPatches", "TSGXPatches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'A', KitFamily::OneList},
    {13, "DisplayGEMPatches", "TGEMPatches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'A', KitFamily::GemMap},
    {14, "DisplayPa1XPatches", "TPa1XPatches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'E', KitFamily::KorgExpansionBanks},
    {15, "DisplaySC88Patches", "TSC88Patches", BrowserFamily::SoundCanvas, OpenerFamily::Banked, 'B', KitFamily::SoundCanvas},
    {16, "DisplayGM2Patches", "TGM2Patches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'A', KitFamily::OneList},
    {17, "DisplaySCD70Patches", "TSCD70Patches", BrowserFamily::SoundCanvas, OpenerFamily::Banked, 'B', KitFamily::SoundCanvas},
    {18, "DisplayPSR3000Patches", "TPSR3000Patches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'J', KitFamily::YamahaGroupsGm2Apart},
    {19, "DisplayXGPatches", "TXGPatches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'A', KitFamily::YamahaGroups},
    {20, "DisplayMidJayPatches", "TMidJayPatches", BrowserFamily::Ketron, OpenerFamily::ListFileKetron, 'F', KitFamily::OneList},
    {21, "DisplaySoliPatches", "TSoliPatches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'A', KitFamily::OneList},
    {22, "DisplayG70Patches", "TG70Patches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'A', KitFamily::TwoLists},
    {23, "DisplayLimexAlpinMaster16Patches", "TLimexAlpinMaster16Patches", BrowserFamily::GmBanks, OpenerFamily::Banked, 'A', KitFamily::OneList},
    {24, "DisplayI30Patches", "TI30Patches", BrowserFamily::GmBanks, OpenerFamily::Banked, 'G', KitFamily::OneList},
    {25, "DisplayFantomPatches", "TFantomPatches", BrowserFamily::Synthesizer, OpenerFamily::Banked, 'A', KitFamily::RolandFantom},
    {26, "DisplayMotifESPatches", "TMotifESPatches", BrowserFamily::Motif, OpenerFamily::YamahaArranger, 'H', KitFamily::YamahaSynth},
    {27, "DisplayAlphaPatches", "TAlphaPatches", BrowserFamily::GmBanks, OpenerFamily::Banked, 'A', KitFamily::OneList},
    {28, "DisplayGEMSPatches", "TGEMSPatches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'A', KitFamily::GemMap},
    {29, "DisplayLimexAlpinMaster32Patches", "TLimexAlpinMaster32Patches", BrowserFamily::GmBanks, OpenerFamily::Banked, 'A', KitFamily::OneList},
    {30, "DisplaySD1PlusPatches", "TSD1PlusPatches", BrowserFamily::Ketron, OpenerFamily::ListFileKetron, 'A', KitFamily::OneList},
    {31, "DisplayTyros2PatchesNew", "TTyros2PatchesNew", BrowserFamily::Tyros2to4, OpenerFamily::YamahaArranger, 'J', KitFamily::YamahaDrumSetsTyros2},
    {32, "DisplaySD5Patches", "TSD5Patches", BrowserFamily::Ketron, OpenerFamily::ListFileKetron, 'A', KitFamily::OneList},
    {33, "DisplayS90Patches", "TS90Patches", BrowserFamily::Synthesizer, OpenerFamily::Banked, 'A', KitFamily::YamahaSynth},
    {34, "DisplayS90ESPatches", "TS90ESPatches", BrowserFamily::Synthesizer, OpenerFamily::Banked, 'A', KitFamily::YamahaSynth},
    {35, "DisplayGEMGMXPatches", "TGEMGMXPatches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'A', KitFamily::OneList},
    {36, "DisplayPA80Patches", "TPA80Patches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'C', KitFamily::KorgUserBank},
    {37, "DisplayDoX1Patches", "TDoX1Patches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'C', KitFamily::KorgUserBank},
    {38, "DisplayDiscoverPatches", "TDiscoverPatches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'A', KitFamily::OneList},
    {39, "DisplayHDSProPatches", "THDSProPatches", BrowserFamily::GmOrdered, OpenerFamily::GmOrdered, 'A', KitFamily::OneList},
    {40, "DisplaySD2Patches", "TSD2Patches", BrowserFamily::Ketron, OpenerFamily::ListFileKetron, 'B', KitFamily::OneList},
    {41, "DisplayPSRS900Patches", "TPSRS900Patches", BrowserFamily::PsrS900, OpenerFamily::YamahaArranger, 'I', KitFamily::YamahaDrumSetsS900},
    {42, "DisplayPA800Patches", "TPA800Patches", BrowserFamily::KorgMultiBank, OpenerFamily::Banked, 'C', KitFamily::KorgUserBanks},
    {43, "DisplayPA2XPatches", "TPA2XPatches", BrowserFamily::KorgMultiBank, OpenerFamily::Banked, 'C', KitFamily::KorgUserBanks},
    {44, "DisplayLimexTraditionExclusivPatches", "TLimexTraditionExclusivPatches", BrowserFamily::SimpleCategory, OpenerFamily::ListFileKetron, 'A', KitFamily::FixedKit},
    {45, "DisplaySonicCellPatches", "TSonicCellPatches", BrowserFamily::Synthesizer, OpenerFamily::Banked, 'K', KitFamily::RolandSonicCell},
    {46, "DisplayMidJayPlusPatches", "TMidJayPlusPatches", BrowserFamily::Ketron, OpenerFamily::ListFileKetron, 'F', KitFamily::OneList},
    {47, "DisplaySD3Patches", "TSD3Patches", BrowserFamily::Ketron, OpenerFamily::ListFileKetron, 'F', KitFamily::OneList},
    {48, "DisplayPA1XXMSPatches", "TPA1XXMSPatches", BrowserFamily::ListFile, OpenerFamily::ListFileKetron, 'C', KitFamily::KorgXmsBanks},
    {49, "DisplayXD3Patches", "TXD3Patches", BrowserFamily::Ketron, OpenerFamily::ListFileKetron, 'F', KitFamily::OneList},
    {50, "DisplayXD9Patches", "TXD9Patches", BrowserFamily::Ketron, OpenerFamily::ListFileKetron, 'F', KitFamily::OneList},
    {51, "DisplayMotifXSPatches", "TMotifXSPatches", BrowserFamily::Motif, OpenerFamily::YamahaArranger, 'H', KitFamily::YamahaSynth},
    {52, "DisplayPA500mPatches", "TPA500mPatches", BrowserFamily::KorgMultiBank, OpenerFamily::Banked, 'C', KitFamily::KorgUserBanks},
    {53, "DisplayKN6000Patches", "TKN6000Patches", BrowserFamily::ListFile, OpenerFamily::ListFileKetron, 'C', KitFamily::TwoLists},
    {54, "DisplayTyros3Patches", "TTyros3Patches", BrowserFamily::Tyros2to4, OpenerFamily::YamahaArranger, 'J', KitFamily::YamahaKitLists},
    {55, "DisplayAudyaPatches", "TAudyaPatches", BrowserFamily::Ketron, OpenerFamily::ListFileKetron, 'A', KitFamily::OneList},
    {56, "DisplayLimexDoppelpack256Patches", "TLimexDoppelpack256Patches", BrowserFamily::SimpleCategory, OpenerFamily::ListFileKetron, 'A', KitFamily::OneList},
    {57, "DisplayLimexAlpinMaster128Patches", "TLimexAlpinMaster128Patches", BrowserFamily::SimpleCategory, OpenerFamily::ListFileKetron, 'A', KitFamily::OneList},
    {58, "DisplayLimexTraditionExclusiv200Patches", "TLimexTraditionExclusiv200Patches", BrowserFamily::SimpleCategory, OpenerFamily::ListFileKetron, 'A', KitFamily::FixedKit},
    {59, "DisplayPSRS910_Patches", "TPSRS910_Patches", BrowserFamily::PsrS900, OpenerFamily::YamahaArranger, 'I', KitFamily::YamahaKitLists},
    {60, "DisplayRolandVimaJM8", "TRolandVimaJM8", BrowserFamily::ListFile, OpenerFamily::ListFileKetron, 'B', KitFamily::OneList},
    {61, "DisplayRolandSD50Patches", "TRolandSD50Patches", BrowserFamily::Synthesizer, OpenerFamily::Banked, 'B', KitFamily::RolandSd50},
    {62, "DisplayTyros4Patches", "TTyros4Patches", BrowserFamily::Tyros2to4, OpenerFamily::YamahaArranger, 'J', KitFamily::YamahaKitLists},
    {63, "DisplayKorgMP10ProPatches", "TKorgMP10ProPatches", BrowserFamily::ListFile, OpenerFamily::ListFileKetron, 'D', KitFamily::TwoLists},
    {64, "DisplayPa3XmPatches", "TPa3XmPatches", BrowserFamily::KorgMultiBank, OpenerFamily::Banked, 'D', KitFamily::KorgXgBanks},
    {65, "DisplayLimexHQ200Patches", "TLimexHQ200Patches", BrowserFamily::SimpleCategory, OpenerFamily::ListFileKetron, 'B', KitFamily::OneList},
    {66, "DisplayLimexHQ260Patches", "TLimexHQ260Patches", BrowserFamily::SimpleCategory, OpenerFamily::ListFileKetron, 'B', KitFamily::OneList},
    {67, "DisplayMiditempMP11Patches", "TMiditempMP11Patches", BrowserFamily::KorgMultiBank, OpenerFamily::Banked, 'B', KitFamily::OneList},
    {68, "DisplayRolandJunoStagePatches", "TRolandJunoStagePatches", BrowserFamily::Synthesizer, OpenerFamily::Banked, 'K', KitFamily::RolandJunoStage},
    {69, "DisplayMotifXFPatches", "TMotifXFPatches", BrowserFamily::Motif, OpenerFamily::YamahaArranger, 'H', KitFamily::YamahaSynth},
    {70, "DisplayPSRS950_Patches", "TPSRS950_Patches", BrowserFamily::PsrS900, OpenerFamily::YamahaArranger, 'I', KitFamily::YamahaKitLists},
    {71, "DisplayRolandIntegra7Patches", "TRolandIntegra7Patches", BrowserFamily::Synthesizer, OpenerFamily::Banked, 'L', KitFamily::RolandIntegra7},
    {72, "DisplayRolandBK9Patches", "TRolandBK9Patches", BrowserFamily::Synthesizer, OpenerFamily::Banked, 'M', KitFamily::RolandBk9},
    {73, "DisplayKetronSD1000Patches", "TKetronSD1000Patches", BrowserFamily::Ketron, OpenerFamily::ListFileKetron, 'B', KitFamily::OneList},
    {74, "DisplayTyros5Patches", "TTyros5Patches", BrowserFamily::Tyros5Genos, OpenerFamily::YamahaArranger, 'J', KitFamily::YamahaKitLists},
    {75, "DisplayPa900mPatches", "TPa900mPatches", BrowserFamily::KorgMultiBank, OpenerFamily::Banked, 'D', KitFamily::KorgXgBanks},
    {76, "DisplayKetronMIDJPROPatches", "TKetronMIDJPROPatches", BrowserFamily::Ketron, OpenerFamily::ListFileKetron, 'B', KitFamily::OneList},
    {77, "DisplayLimexQuattropackPatches", "TLimexQuattropackPatches", BrowserFamily::SimpleCategory, OpenerFamily::ListFileKetron, 'B', KitFamily::OneList},
    {78, "DisplayKorgKronosPatches", "TKorgKronosPatches", BrowserFamily::KorgMultiBank, OpenerFamily::Banked, 'B', KitFamily::Kronos},
    {79, "DisplayKetronSD7Patches", "TKetronSD7Patches", BrowserFamily::Ketron, OpenerFamily::ListFileKetron, 'B', KitFamily::OneList},
    {80, "DisplayPSRS970_Patches", "TPSRS970_Patches", BrowserFamily::PsrS970, OpenerFamily::YamahaArranger, 'I', KitFamily::YamahaKitLists},
    {81, "DisplayV3SoundTR521_Patches", "TV3SoundTR521_Patches", BrowserFamily::ListFile, OpenerFamily::ListFileKetron, 'B', KitFamily::OneList},
    {82, "DisplayPa4XmPatches", "TPa4XmPatches", BrowserFamily::KorgSearch, OpenerFamily::Banked, 'D', KitFamily::KorgRecords},
    {83, "DisplaySCVAPatches", "TSCVAPatches", BrowserFamily::SoundCanvas, OpenerFamily::Banked, 'B', KitFamily::SoundCanvas},
    {84, "DisplayKetronSD40Patches", "TKetronSD40Patches", BrowserFamily::Ketron, OpenerFamily::ListFileKetron, 'B', KitFamily::OneList},
    {85, "DisplayLimexG4Patches", "TLimexG4Patches", BrowserFamily::SimpleCategory, OpenerFamily::ListFileKetron, 'A', KitFamily::OneList},
    {86, "DisplayLimexG4plusPatches", "TLimexG4plusPatches", BrowserFamily::SimpleCategory, OpenerFamily::ListFileKetron, 'A', KitFamily::OneList},
    {87, "DisplayGenos_Patches", "TGenos_Patches", BrowserFamily::Tyros5Genos, OpenerFamily::YamahaArranger, 'J', KitFamily::YamahaRecords},
    {88, "DisplayV3SoundMPR5_Patches", "TV3SoundMPR5_Patches", BrowserFamily::ListFile, OpenerFamily::ListFileKetron, 'B', KitFamily::OneList},
    {89, "DisplayV3SoundSonority_Patches", "TV3SoundSonority_Patches", BrowserFamily::ListFile, OpenerFamily::ListFileKetron, 'B', KitFamily::OneList},
    {90, "DisplayPa700Patches", "TPa700Patches", BrowserFamily::KorgSearch, OpenerFamily::Banked, 'D', KitFamily::KorgRecords},
    {91, "DisplayPa1000Patches", "TPa1000Patches", BrowserFamily::KorgSearch, OpenerFamily::Banked, 'D', KitFamily::KorgRecords},
    {92, "DisplayKetronSD9Patches", "TKetronSD9Patches", BrowserFamily::Ketron, OpenerFamily::ListFileKetron, 'B', KitFamily::OneList},
    {93, "DisplayLimexG5Patches", "TLimexG5Patches", BrowserFamily::SimpleCategory, OpenerFamily::ListFileKetron, 'A', KitFamily::OneList},
    {94, "DisplayV3SoundMMEdition_Patches", "TV3SoundMMEdition_Patches", BrowserFamily::ListFile, OpenerFamily::ListFileKetron, 'B', KitFamily::OneList},
    {95, "DisplayV3SoundSonorityXXL_Patches", "TV3SoundSonorityXXL_Patches", BrowserFamily::ListFile, OpenerFamily::ListFileKetron, 'B', KitFamily::OneList},
    {96, "DisplayV3SoundMusikWendrak_Patches", "TV3SoundMusikWendrak_Patches", BrowserFamily::ListFile, OpenerFamily::ListFileKetron, 'B', KitFamily::OneList},
    {97, "DisplayPSRSX900_Patches", "TPSRSX900_Patches", BrowserFamily::PsrS970, OpenerFamily::YamahaArranger, 'J', KitFamily::YamahaRecords},
    {98, "DisplayMerish5p_Patches", "TMerish5p_Patches", BrowserFamily::ListFile, OpenerFamily::ListFileKetron, 'B', KitFamily::DrumRecords},
    {99, "DisplayOkyweb4_Patches", "TOkyweb4_Patches", BrowserFamily::ListFile, OpenerFamily::ListFileKetron, 'B', KitFamily::DrumRecords},
    {100, "DisplayMBProMax_Patches", "TMBProMax_Patches", BrowserFamily::ListFile, OpenerFamily::ListFileKetron, 'B', KitFamily::DrumRecords},
    {101, "DisplayKetronLounge_Patches", "TKetronLounge_Patches", BrowserFamily::ListFile, OpenerFamily::ListFileKetron, 'D', KitFamily::DrumRecords},
    {102, "DisplayDeebachMaxII_Patches", "TDeebachMaxII_Patches", BrowserFamily::SimpleCategory, OpenerFamily::ListFileKetron, 'D', KitFamily::DrumRecords},
    {103, "DisplayPa5XmPatches", "TPa5XmPatches", BrowserFamily::KorgSearch, OpenerFamily::Banked, 'D', KitFamily::KorgRecords},
    {104, "DisplayKetronEvent_Patches", "TKetronEvent_Patches", BrowserFamily::ListFile, OpenerFamily::ListFileKetron, 'D', KitFamily::DrumRecords},
    {105, "DisplayDIVO_Patches", "TDIVO_Patches", BrowserFamily::ListFile, OpenerFamily::ListFileKetron, 'D', KitFamily::DrumRecords},
}};

}  // namespace

// Folds any integer into a valid table index, which makes it the single range check behind the row
// and name lookups. The result always lies between 0 and kSoundSetCount - 1, provided the table is
// not empty.
int browserCodeFor(int code)
{
    // Code 0 fails the first test but still yields 0, so it needs no case of its own. For example,
    // 105 stays 105, while -1 and kSoundSetCount both become 0. A caller cannot tell from the
    // result whether 0 was asked for or was the fallback.
    return (code >= 1 && code < kSoundSetCount) ? code : 0;
}

// Returns a reference into the constant table, so it stays valid for as long as the program runs
// and the caller has nothing to free. There is no error result: an unknown code gives row 0, with
// its GmOrdered families and drum rule 'A'.
const SoundSetInfo& soundSetInfo(int code)
{
    // The code is folded before the cast because operator[] does no bounds check and a negative
    // int would turn into a huge size_t.
    return kSoundSets[size_t(browserCodeFor(code))];
}

// Gives the instrument name for a code, using the same fallback as soundSetInfo so that the name
// and the row describe the same sound set.
QString soundSetModelName(int code)
{
    // The name comes from the instrument list, not from the table above, so the numbering of the
    // two has to stay in step. Passing the raw code here could pair row 0 with some other name or
    // none.
    return InstrumentNameByCode(browserCodeFor(code));
}

// Finds the sound set code for a route and falls back to the first route when the index does not
// fit. The stored value is returned as it is, even if it is out of range; the lookups above fold
// it later, so code that indexes anything directly with it must check it first.
int routeSoundSetCode(const std::vector<TMidiRouting>& routes, int routeIndex)
{
    // With three routes, index 2 reads the last one, while 3 and -1 both fail this test and drop
    // through to the fallback.
    if (routeIndex >= 0 && size_t(routeIndex) < routes.size()) return routes[size_t(routeIndex)].InstrumValue;
    // The empty test has to come first, since front() on an empty vector is undefined behaviour.
    // With no routes the answer is 0, the same sound set that unknown codes fold to.
    return routes.empty() ? 0 : routes.front().InstrumValue;
}

// Tells whether a program change should choose a drum kit instead of a melodic patch. The channel
// is tested first, then the rule letter of the sound set decides from the bank values m and l and
// the drum part flag. An unknown code uses row 0 and so rule 'A', which leaves channel 9 as its
// only way to a kit.
bool programChangeSelectsKit(int code, int c, uint8_t m, uint8_t l, uint8_t drumPart)
{
    // Channels count from zero, so 9 is MIDI channel 10, the General MIDI percussion channel. It
    // selects a kit in every sound set, whatever the bank values are, so the rules below only
    // matter for the other channels.
    if (c == 9) return true;
    // Any nonzero value counts as a drum part. Only rules 'B', 'L' and 'M' look at it; under the
    // other letters a part flagged as drums still needs a matching bank.
    const bool part = drumPart != 0;
    // A missing bank select (255) never equals any of the values tested.
    switch (soundSetInfo(code).DrumRule) {
    // No bank value or part flag can turn another channel into a drum channel here.
    case 'A': return false;
    // Bank values are ignored, so m == 120 on an unflagged part still selects a melodic patch.
    case 'B': return part;
    case 'C': return m == 120;
    // Differs from 'C' only in accepting 127: with m == 127 on channel 0, code 64 selects a kit
    // and code 42 does not.
    case 'D': return m == 120 || m == 127;
    case 'E': return m == 64 || m == 120;
    case 'F': return m == 4;
    // The one rule that looks at l alone; m may hold anything.
    case 'G': return l == 4;
    // Here l matters only when m is 63. For code 26, m 63 with l 32 selects a kit, m 63 with l 0
    // does not, and m 127 does with any l. The inner parentheses keep the l test from applying to
    // 127.
    case 'H': return (m == 63 && (l == 32 || l == 40)) || m == 127;
    case 'I': return m == 120 || m == 126 || m == 127;
    // Same as 'I' plus 62. Rows 80 and 97 share a browser family but differ here: m == 62 selects
    // a kit for 97 and a melodic patch for 80.
    case 'J': return m == 62 || m == 120 || m == 126 || m == 127;
    case 'K': return m == 86 || m == 92 || m == 120;
    // Accepts what 'K' accepts, and also 88, 96 and a flagged drum part. Either the flag or the
    // bank is enough, so a flagged part selects a kit even with a missing bank select.
    case 'L': return part || m == 86 || m == 88 || m == 92 || m == 96 || m == 120;
    case 'M': return part || m == 111;
    // A letter without a case ends up here and behaves like 'A', with no error raised. A new
    // letter in the table therefore needs its own case, or its kits will be reachable on channel 9
    // only.
    default: return false;
    }
}

}  // namespace vlx
