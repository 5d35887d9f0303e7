// The sounds and kits whose names the keyboards' own lists give at a known
// bank, program or list row stand in the shipped lists at that place, and
// the program names them there: every row goes through the name queries the
// strips and the event list use, with the converter off (an entry missing
// from its place would answer another name or an unknown text).
#include "SoundsTestUtil.h"

#include "sounds/DrumKits.h"
#include "sounds/GmOrderedSet.h"
#include "sounds/GmStructureSet.h"
#include "sounds/GroupedSet.h"
#include "sounds/SoundLists.h"
#include "sounds/SoundNameProvider.h"
#include "sounds/SoundSet.h"

#include <QTemporaryDir>

#include <algorithm>

namespace {

// The kind can't be derived from the bank and program, because the same numbers may name a sound
// and a kit. Code 85 at 0/0/0 is "GM Grand Piano" as a sound and "Drum General MIDI" as a kit, and
// code 44 at 0/0/29 is "Drums" or "Tradition Exclusiv Kit". The value picks which of the two name
// queries a row goes through.
enum class Named { Sound, Kit };

// One expected answer of a name query. A row stands alone: it carries its own set code, so rows
// can be added in any order and the comments between them are just for the reader. The fields are
// filled by position, and msb, lsb and program share one type, so a swapped pair still compiles
// and simply asks for another place.
struct NamedEntry {
    // Number of the sound set, handed unchanged to createSoundSet and then to the name query.
    // Keyboards that share a list still need their own rows, as codes 13 and 28 do with the same
    // five pianos, since a row checks a single code.
    int code;
    Named kind;
    // Plain ints so the table stays readable, but they are narrowed to int8_t for the query, so
    // each has to stay within 0 to 127. Programs count from 0. The numbered user names run on
    // across banks: "Usersound" n is (lsb - 64) * 128 + program + 1, so 121/65/10 gives 128 + 10 +
    // 1 = 139 and 121/67/127 gives 384 + 127 + 1 = 512. "User Drumkit" follows the same count,
    // with 120/65/3 giving 132.
    int msb, lsb, program;
    // The full expected text in UTF-8, compared character by character. Trailing blanks and odd
    // spellings belong to it: "E-Bass fingered " and "GM2 Mandolin " end in a space, and the stars
    // in "Jazz Kit *" are part of the name. Tidying such a text here makes its row fail.
    const char* name;
};

// Short aliases keep several rows on one line of the table. They sit in the unnamed namespace, so
// they can't clash with such short names in another source file.
constexpr Named S = Named::Sound;
// Besides marking the kit rows, this alias is what the first test compares a row's kind with, both
// for the trace text and for the choice of query.
constexpr Named K = Named::Kit;

// clang-format off
const NamedEntry kNamedEntries[] = {
    // GEM Genesys Pro and S/XP: program 0 and its variations on banks 1 to 4; the kits
    {13, S, 0, 0, 0, "Piano1"}, {13, S, 1, 0, 0, "PianoMk1"}, {13, S, 2, 0, 0, "PickPiano"},
    {13, S, 3, 0, 0, "PianoStage"}, {13, S, 4, 0, 0, "InharPiano"},
    {28, S, 0, 0, 0, "Piano1"}, {28, S, 1, 0, 0, "PianoMk1"}, {28, S, 2, 0, 0, "PickPiano"},
    {28, S, 3, 0, 0, "PianoStage"}, {28, S, 4, 0, 0, "InharPiano"},
    {13, K, 1, 0, 112, "DK_Stand.1"}, {13, K, 15, 0, 88, "DK_STN_GM2"},
    {28, K, 1, 0, 112, "DK_Stand.1"}, {28, K, 15, 0, 88, "DK_STN_GM2"},
    // XG and the Yamaha XG-numbered sets
    {19, S, 0, 1, 0, "GrndPnoK"}, {19, S, 0, 18, 0, "MelloGrP"}, {19, S, 0, 40, 0, "PianoStr"},
    {19, K, 126, 0, 0, "SFX Kit 1"},
    {6, S, 64, 0, 0, "SFX CuttngNz"},
    {18, S, 121, 0, 0, "GM2 GrandPiano"}, {18, K, 126, 0, 0, "SFX Kit 1"}, {18, K, 120, 0, 8, "GM2 Room Set"},
    // GM2
    {16, K, 120, 0, 8, "Room"}, {16, K, 120, 0, 56, "Sound FX"},
    // GEM GM-X and HDS Pro.Sound.1: the second kit
    {35, K, 0, 0, 1, "Standard 2"}, {39, K, 0, 0, 1, "Standard 2"},
    // Ketron X1: the kit on program 8
    {11, K, 0, 0, 8, "Folk"},
    // Roland G-70: the last built-in kit and the first card kit
    {22, K, 0, 4, 127, "CM-64/32L"}, {22, K, 0, 25, 0, "StudioX Kit1 (SR-G01)"},

    // Deebach Max II
    {102, S, 121, 10, 0, "German Grand Piano 1"}, {102, S, 8, 1, 2, "12-String Guitar 3"},
    {102, S, 111, 64, 4, "Deebach Grand 1"}, {102, S, 121, 0, 0, "Acoustic Grand Piano"},
    {102, S, 121, 0, 6, "Live Harpsichord"},
    {102, K, 120, 0, 0, "GM2 - Standard Set"}, {102, K, 120, 0, 8, "GM2 - Room Set"},
    {102, K, 110, 125, 1, "DrumComputer - Analog 66"},
    // Yamaha Tyros: program 0 and 1, the MegaVoices, the kits
    {9, S, 0, 0, 0, "GrandPiano"}, {9, S, 0, 1, 0, "GrndPianoKSP"}, {9, S, 0, 18, 0, "MellowGrPno"},
    {9, S, 0, 40, 0, "PianoStrings"}, {9, S, 0, 41, 0, "Dream"}, {9, S, 0, 113, 0, "Live! GrandPiano"},
    {9, S, 0, 114, 0, "Live! WarmGrand"}, {9, S, 64, 0, 0, "SFX CuttingNoise"},
    {9, S, 121, 0, 0, "GM2 GrandPiano"}, {9, S, 121, 1, 0, "GM2 GrandPianoW"}, {9, S, 121, 2, 0, "GM2 GrandPianoD"},
    {9, S, 0, 0, 1, "BrightPiano"}, {9, S, 0, 1, 1, "BritePnoKSP"}, {9, S, 0, 112, 1, "BrightPiano"},
    {9, S, 64, 0, 1, "SFX CuttingNoiz2"}, {9, S, 121, 0, 1, "GM2 BrightPiano"}, {9, S, 121, 1, 1, "GM2 BrightPianoW"},
    {9, S, 8, 0, 1, "MegaVoice SteelGuitar"}, {9, S, 8, 1, 2, "MegaVoice 12StrGuitar"},
    {9, S, 8, 0, 19, "MegaVoice Fretless"}, {9, S, 0, 0, 19, "ChurchOrgan"}, {9, S, 0, 0, 16, "DrawbarOrgan"},
    {9, K, 127, 0, 0, "Standard Kit 1"}, {9, K, 127, 0, 1, "Standard Kit 2"}, {9, K, 127, 0, 4, "Hit Kit"},
    {9, K, 127, 0, 8, "Room Kit"}, {9, K, 127, 0, 16, "Rock Kit"}, {9, K, 127, 0, 24, "Electro Kit"},
    {9, K, 127, 0, 25, "Analog Kit"}, {9, K, 127, 0, 27, "Dance Kit"}, {9, K, 127, 0, 32, "Jazz Kit"},
    {9, K, 127, 0, 40, "Brush Kit"}, {9, K, 127, 0, 48, "Symphony Kit"}, {9, K, 127, 0, 80, "Live! Standard Kit"},
    {9, K, 127, 0, 81, "Live! Funk Kit"}, {9, K, 127, 0, 82, "Live! Brush Kit"},
    {9, K, 127, 0, 83, "Live! Standard Kit + Percussion"}, {9, K, 127, 0, 84, "Live! Funk Kit + Percussion"},
    {9, K, 127, 0, 85, "Live! Brush Kit + Percussion"}, {9, K, 127, 0, 86, "Live! Studio Kit"},
    {9, K, 127, 0, 123, "Live! Style Standard Kit"}, {9, K, 127, 0, 124, "Live! Style Funk Kit"},
    {9, K, 127, 0, 125, "Live! Style Standard Kit + Percussion"},
    {9, K, 127, 0, 126, "Live! Style Funk Kit + Percussion"},
    {9, K, 126, 0, 0, "SFX Kit 1"}, {9, K, 126, 0, 1, "SFX Kit 2"}, {9, K, 126, 0, 35, "SFX Arabic Kit"},
    {9, K, 126, 0, 40, "SFX Live! AfroCuban Kit"}, {9, K, 126, 0, 43, "SFX Live! PopLatin Kit"},
    {9, K, 120, 0, 0, "GM2 Standard Set"}, {9, K, 120, 0, 8, "GM2 Room Set"}, {9, K, 120, 0, 16, "GM2 Power Set"},
    {9, K, 120, 0, 24, "GM2 Electro Set"}, {9, K, 120, 0, 25, "GM2 Analog Set"}, {9, K, 120, 0, 32, "GM2 Jazz Set"},
    {9, K, 120, 0, 40, "GM2 Brush Set"}, {9, K, 120, 0, 48, "GM2 Orchestra Set"}, {9, K, 120, 0, 56, "GM2 SFX Set"},
    // Limex G4, G4 Plus and G5
    {85, S, 0, 0, 0, "GM Grand Piano"}, {85, S, 30, 0, 0, "Alpina 8´8´8´ Fast Attack"},
    {85, S, 32, 0, 0, "E-Bass 1 doppelbass fundament"}, {85, S, 30, 0, 111, "Kornett"},
    {85, S, 30, 0, 115, "Kornett"}, {85, S, 0, 0, 16, "GM Drawbar Orgel"},
    {86, S, 0, 0, 0, "GM Grand Piano"}, {86, S, 30, 0, 0, "Alpina 8´8´8´ Fast Attack"},
    {86, S, 32, 0, 0, "E-Bass 1 doppelbass fundament"}, {86, S, 30, 0, 111, "Kornett"},
    {86, S, 30, 0, 115, "Kornett"}, {86, S, 0, 0, 16, "GM Drawbar Orgel"},
    {93, S, 0, 0, 0, "GM Grand Piano"}, {93, S, 1, 0, 0, "G4 Grand Piano"},
    {93, S, 35, 0, 62, "Sample Guitar Steel Acoustic"},
    {85, K, 0, 0, 0, "Drum General MIDI"}, {85, K, 0, 0, 1, "Dummy Kit"}, {85, K, 0, 0, 4, "HitKit Doppelpack"},
    {85, K, 0, 0, 8, "Drum Kit"}, {85, K, 0, 0, 16, "Power Kit"}, {85, K, 0, 0, 24, "Drum Electro 80"},
    {85, K, 0, 0, 25, "Drum Computer 808/909"}, {85, K, 0, 0, 29, "Volksmusik"},
    {85, K, 0, 0, 32, "Drum Jazz Stick Kit"}, {85, K, 0, 0, 40, "Drum Brush Kit"},
    {85, K, 0, 0, 48, "Orchestra Kit"}, {85, K, 0, 0, 50, "Style Kit Doppelpack"},
    {86, K, 0, 0, 0, "Drum General MIDI"}, {86, K, 0, 0, 1, "Dummy Kit"}, {86, K, 0, 0, 4, "HitKit Doppelpack"},
    {86, K, 0, 0, 8, "Drum Kit"}, {86, K, 0, 0, 16, "Power Kit"}, {86, K, 0, 0, 24, "Drum Electro 80"},
    {86, K, 0, 0, 25, "Drum Computer 808/909"}, {86, K, 0, 0, 29, "Volksmusik"},
    {86, K, 0, 0, 32, "Drum Jazz Stick Kit"}, {86, K, 0, 0, 40, "Drum Brush Kit"},
    {86, K, 0, 0, 48, "Orchestra Kit"}, {86, K, 0, 0, 50, "Style Kit Doppelpack"},
    {93, K, 0, 0, 0, "Standard Kit"}, {93, K, 0, 0, 1, "Standard Kit Retrig"}, {93, K, 0, 0, 4, "Hit Kit"},
    {93, K, 0, 0, 8, "Room Kit"}, {93, K, 0, 0, 13, "Acoustic Kit"}, {93, K, 0, 0, 16, "Power Kit"},
    {93, K, 0, 0, 24, "Elektro Kit"}, {93, K, 0, 0, 25, "TR-808"}, {93, K, 0, 0, 26, "TR-909"},
    {93, K, 0, 0, 28, "Dance Kit"}, {93, K, 0, 0, 29, "Tradition Volksmusik Retrig"},
    {93, K, 0, 0, 35, "Traditional Kit"}, {93, K, 0, 0, 36, "Jazz Kit"}, {93, K, 0, 0, 40, "Brush Kit"},
    {93, K, 0, 0, 48, "Orchestra Kit"}, {93, K, 0, 0, 49, "Latin_Kit"}, {93, K, 0, 0, 64, "Etnic Kit"},
    {93, K, 0, 0, 98, "FX Sounds Kit"},

    // Limex HQ200 and HQ260
    {65, S, 0, 0, 0, "Grand Piano"}, {65, S, 5, 0, 0, "Grand Piano solo volumen"},
    {65, S, 0, 0, 33, "E-Bass fingered "}, {65, S, 23, 0, 46, "Modular 55"},
    {66, S, 0, 0, 0, "Grand Piano"}, {66, S, 5, 0, 0, "Grand Piano solo volumen"},
    {66, S, 0, 0, 33, "E-Bass fingered "}, {66, S, 23, 0, 46, "Modular 55"}, {66, S, 9, 0, 0, "Jazz Bass"},
    {65, K, 0, 0, 0, "General MIDI Kit"}, {65, K, 0, 0, 8, "Hit Kit"}, {65, K, 0, 0, 16, "Studio Kit"},
    {65, K, 0, 0, 24, "Electro 80 Kit"}, {65, K, 0, 0, 25, "808/909 Kit"}, {65, K, 0, 0, 26, "909 Kit"},
    {65, K, 0, 0, 27, "E-Vintage Kit"}, {65, K, 0, 0, 28, "Dance 2010 Kit"}, {65, K, 0, 0, 30, "Dance 2011 Kit"},
    {65, K, 0, 0, 31, "Party 2011 Kit"}, {65, K, 0, 0, 32, "Jazz Stick Kit"}, {65, K, 0, 0, 40, "Jazz Brush Kit"},
    {65, K, 0, 0, 48, "Orchestra Kit"},
    {66, K, 0, 0, 0, "General MIDI Kit"}, {66, K, 0, 0, 8, "Hit Kit"}, {66, K, 0, 0, 10, "All Percussion Kit"},
    {66, K, 0, 0, 16, "Studio Kit"}, {66, K, 0, 0, 20, "All Bass Drums"}, {66, K, 0, 0, 21, "Snare & FX"},
    {66, K, 0, 0, 24, "Electro 80 Kit"}, {66, K, 0, 0, 25, "808/909 Kit"}, {66, K, 0, 0, 26, "909 Kit"},
    {66, K, 0, 0, 27, "E-Vintage Kit"}, {66, K, 0, 0, 28, "Dance 2010 Kit"}, {66, K, 0, 0, 30, "Dance 2011 Kit"},
    {66, K, 0, 0, 31, "Party 2011 Kit"}, {66, K, 0, 0, 32, "Jazz Stick Kit"}, {66, K, 0, 0, 40, "Jazz Brush Kit"},
    {66, K, 0, 0, 48, "Orchestra Kit"},
    // Limex Alpin Master 128 and Doppelpack 256
    {57, S, 0, 0, 0, "GM Grand Piano"}, {57, S, 32, 0, 0, "E-Bass 1"}, {57, S, 0, 0, 127, "GM kein Ton"},
    {57, S, 32, 0, 127, "Silence"},
    {56, S, 30, 0, 10, "Akkordeon 16´"}, {56, S, 0, 0, 1, "GM Bright Grand"}, {56, S, 26, 0, 21, "Akk. 88/16´ alt"},
    {56, S, 0, 0, 127, "GM Silence 1"}, {56, S, 30, 0, 127, "Silence 2"}, {56, S, 31, 0, 127, "Silence 3"},
    {56, S, 32, 0, 127, "Silence 4"},
    {57, K, 0, 0, 0, "Standard Kit"}, {57, K, 0, 0, 1, "Dummy Kit"}, {57, K, 0, 0, 8, "Room Kit"},
    {57, K, 0, 0, 16, "Power Kit"}, {57, K, 0, 0, 24, "Electric Kit"}, {57, K, 0, 0, 25, "TR808/909 Kit"},
    {57, K, 0, 0, 32, "Jazz Kit"}, {57, K, 0, 0, 40, "Brush Kit"}, {57, K, 0, 0, 48, "Orchestra Kit"},
    {57, K, 0, 0, 49, "Blasorchester Kit"},
    {56, K, 0, 0, 0, "Standard Kit"}, {56, K, 0, 0, 1, "Dummy Kit"}, {56, K, 0, 0, 8, "Room Kit"},
    {56, K, 0, 0, 16, "Power Kit"}, {56, K, 0, 0, 24, "Electric Kit"}, {56, K, 0, 0, 25, "TR808/909 Kit"},
    {56, K, 0, 0, 29, "Volksmusik Kit"}, {56, K, 0, 0, 32, "Jazz Kit"}, {56, K, 0, 0, 40, "Brush Kit"},
    {56, K, 0, 0, 48, "Orchestra Kit"}, {56, K, 0, 0, 49, "Blasorchester Kit"},
    // Limex Quattropack, Tradition Exclusiv and Tradition Exclusiv 200
    {77, S, 0, 0, 0, "Grand Piano"}, {77, S, 0, 0, 1, "Bright Piano"}, {77, S, 0, 0, 16, "Drawbar Orgel"},
    {77, S, 0, 0, 32, "Kontrabass"}, {77, S, 10, 0, 32, "Nylon Gitarre FX Perkussion"},
    {77, K, 0, 0, 0, "General MIDI HQ"}, {77, K, 0, 0, 4, "HitKit Doppelpack"}, {77, K, 0, 0, 8, "Room Kit"},
    {77, K, 0, 0, 16, "Studio Kit"}, {77, K, 0, 0, 24, "Eletro 80 Kit"}, {77, K, 0, 0, 25, "808/909 Kit"},
    {77, K, 0, 0, 26, "909 Kit"}, {77, K, 0, 0, 27, "E-Vintage Kit"}, {77, K, 0, 0, 28, "Dance 2010 Kit"},
    {77, K, 0, 0, 29, "Volksmusik TE200"}, {77, K, 0, 0, 30, "Dance 2011 Kit"}, {77, K, 0, 0, 31, "Party 2011 Kit"},
    {77, K, 0, 0, 32, "Jazz Kit"}, {77, K, 0, 0, 40, "Brush Kit"}, {77, K, 0, 0, 48, "Orchestra Kit"},
    {44, S, 30, 0, 122, "F-Tuba (Blasmusik)"}, {44, S, 30, 0, 127, "Silence"}, {44, S, 31, 0, 127, "Silence"},
    {44, S, 32, 0, 127, "Silence"}, {44, S, 33, 0, 127, "Silence"}, {44, S, 0, 0, 29, "Drums"},
    {44, K, 0, 0, 29, "Tradition Exclusiv Kit"}, {58, K, 0, 0, 29, "TRADITION EX KIT"},
    {58, S, 30, 0, 0, "Alpina 8´8´8´"},
    // Ketron Event and Lounge
    {104, S, 0, 0, 1, "Bright Grand"}, {104, S, 10, 0, 1, "Classic Grand"}, {104, S, 0, 0, 0, "Piano"},
    {101, S, 10, 0, 21, "Alpen"},
    // MB Music PRO.MAX, M-Live DIVO and Merish 5
    {100, S, 0, 0, 0, "Grand Piano"}, {100, S, 8, 0, 1, "Rock B-Grand"},
    {105, S, 0, 0, 0, "Stage Grand Piano"}, {105, S, 16, 0, 25, "Mandolin"},
    {98, S, 0, 0, 0, "Grand Piano Pop 1"},
    {100, K, 0, 0, 0, "Live 1"}, {100, K, 0, 0, 1, "GM Set 1"}, {100, K, 0, 0, 2, "GM Set 2"},
    {100, K, 0, 0, 3, "Standard 2"}, {100, K, 0, 0, 4, "Live 2"}, {100, K, 0, 0, 5, "Real Live 3"},
    {100, K, 0, 0, 6, "Real Live Set"}, {100, K, 0, 0, 8, "Room Kit"}, {100, K, 0, 0, 11, "Techno Kit"},
    {100, K, 0, 0, 16, "Rock Kit"}, {100, K, 0, 0, 17, "Room Kit 2"}, {100, K, 0, 0, 24, "Electro Kit"},
    {100, K, 0, 0, 25, "Analog Kit"}, {100, K, 0, 1, 25, "Analog Kit 2"}, {100, K, 0, 1, 26, "House Kit"},
    {100, K, 0, 0, 32, "Jazz Kit"}, {100, K, 0, 0, 40, "Brush Set"}, {100, K, 0, 1, 40, "Brush Set 2"},
    {100, K, 0, 0, 48, "Orchester"}, {100, K, 0, 0, 56, "SFX"},
    {105, K, 0, 0, 0, "Merish Drummer"}, {105, K, 0, 0, 1, "DiVo Standard 1"}, {105, K, 0, 0, 2, "DiVo Standard 2"},
    {105, K, 0, 0, 4, "Pop'90 Kit"}, {105, K, 0, 0, 5, "DiVo Standard 3"}, {105, K, 0, 0, 6, "Natural Kit"},
    {105, K, 0, 0, 7, "DiVo Standard 4"}, {105, K, 0, 0, 8, "Room Acoustic"}, {105, K, 0, 0, 9, "Room GM"},
    {105, K, 0, 0, 10, "Lash Pop Kit"}, {105, K, 0, 0, 13, "Vintage Kit 1"}, {105, K, 0, 0, 14, "Vintage Kit 2"},
    {105, K, 0, 0, 16, "Acoustic Rocker"}, {105, K, 0, 0, 24, "Electronic 1"}, {105, K, 0, 0, 25, "TR-808 Boost"},
    {105, K, 0, 0, 26, "Electronic 2"}, {105, K, 0, 0, 27, "TR-909 Classic"}, {105, K, 0, 0, 31, "Reggaeton Kit"},
    {105, K, 0, 0, 32, "Jazz GM"}, {105, K, 0, 0, 40, "Brush GM"}, {105, K, 0, 0, 48, "Orchestra"},
    {105, K, 0, 0, 49, "Ethnic"}, {105, K, 0, 0, 53, "All Bd & Sd"}, {105, K, 0, 0, 56, "SFX Set"},
    {98, K, 0, 0, 0, "Merish Drummer"}, {98, K, 0, 1, 0, "Standard Merish"}, {98, K, 0, 0, 1, "Standard 1"},
    {98, K, 0, 1, 1, "Standard 2"}, {98, K, 0, 7, 28, "Pop Charts 3"}, {98, K, 0, 0, 56, "SFX Set"},
    {98, K, 0, 0, 127, "CM-64/32 Set"},
    // Korg MP10 Pro
    {63, S, 121, 9, 0, "Grand Piano RX"}, {63, S, 121, 0, 0, "Acoustic Piano GM"}, {63, S, 121, 0, 4, "E.Piano 1 GM"},
    {63, K, 120, 0, 0, "Standard Kit GM"}, {63, K, 120, 0, 1, "Standard Kit 1"}, {63, K, 120, 0, 2, "Standard Kit 2"},
    {63, K, 120, 0, 3, "Standard Kit 3"}, {63, K, 120, 0, 8, "Room Kit GM"}, {63, K, 120, 0, 9, "HipHop Kit 1"},
    {63, K, 120, 0, 10, "Jungle Kit"}, {63, K, 120, 0, 11, "Techno Kit 1"}, {63, K, 120, 0, 12, "Room Kit"},
    {63, K, 120, 0, 13, "HipHop Kit 2"}, {63, K, 120, 0, 14, "Techno Kit 2"}, {63, K, 120, 0, 16, "Power Kit GM"},
    {63, K, 120, 0, 17, "Power Kit"}, {63, K, 120, 0, 24, "Electro Kit GM"}, {63, K, 120, 0, 25, "Analog Kit GM"},
    {63, K, 120, 0, 26, "Dance Kit"}, {63, K, 120, 0, 27, "Analog Kit"}, {63, K, 120, 0, 28, "House Kit 1"},
    {63, K, 120, 0, 29, "House Kit 2"}, {63, K, 120, 0, 30, "Electro Kit"}, {63, K, 120, 0, 32, "Jazz Kit GM"},
    {63, K, 120, 0, 33, "Jazz Kit"}, {63, K, 120, 0, 40, "Brush Kit GM"}, {63, K, 120, 0, 41, "Brush Kit"},
    {63, K, 120, 0, 48, "Orchestra Kit GM"}, {63, K, 120, 0, 51, "Arabian Kit 1"}, {63, K, 120, 0, 56, "SFX Kit GM"},
    {63, K, 120, 0, 64, "Percussion Kit"}, {63, K, 120, 0, 65, "Latin Perc Kit1"},
    {63, K, 120, 0, 66, "Trinity Perc.Kit"}, {63, K, 120, 0, 67, "i30 Perc. Kit"}, {63, K, 120, 0, 117, "Arabian Kit 2"},
    {63, K, 127, 0, 0, "Standard Kit1 XG"}, {63, K, 127, 0, 1, "Standard Kit2 XG"}, {63, K, 127, 0, 8, "Room Kit XG"},
    {63, K, 127, 0, 16, "Rock Kit XG"}, {63, K, 127, 0, 24, "Electro Kit XG"}, {63, K, 127, 0, 25, "Analog Kit XG"},
    {63, K, 127, 0, 32, "Jazz Kit 1 XG"}, {63, K, 127, 0, 33, "Jazz Kit 2 XG"}, {63, K, 127, 0, 40, "Brush Kit XG"},
    {63, K, 127, 0, 48, "Classic Kit XG"},
    // Korg Pa1X with XMS
    {48, S, 121, 0, 21, "X Accordion (GM)"}, {48, S, 0, 0, 21, "X Accordion (GM)"}, {48, S, 121, 16, 21, "2 Voices Musette"},
    {48, S, 121, 69, 0, "Film Brass (XMS-1)"}, {48, S, 121, 64, 56, "PopPerc. Organ1 (User)"},
    {48, K, 120, 0, 0, "XMV StdKit 1"}, {48, K, 120, 64, 0, "User XMV Room Kit 1"},
    {48, K, 120, 68, 0, "XMS-1 Standard Kit 1"}, {48, K, 120, 70, 0, "XMS-2 KORG KR-55"},

    // V3Sound, Okyweb4, VIMA JM-8, Technics KN6000
    {94, S, 63, 80, 0, "Grand Piano"}, {88, S, 3, 0, 0, "Grand Piano 3"},
    {94, K, 0, 0, 79, "Standard Drums"}, {94, K, 0, 0, 80, "Classic Orchestra Perc."},
    {94, K, 0, 0, 81, "Drums & Percussion"}, {88, K, 0, 0, 0, "Standard Kit"}, {96, K, 0, 0, 0, "Standard Kit"},
    {89, K, 0, 0, 0, "Standard Kit"}, {95, K, 0, 0, 0, "Standard Kit"}, {81, K, 0, 0, 0, "General MIDI Kit"},
    {81, K, 0, 0, 29, "Tradition 200 Kit"},
    {99, S, 0, 0, 0, "Stereo Grand Piano"}, {99, K, 0, 0, 0, "Standard Merish"}, {99, K, 0, 0, 1, "Standard 1"},
    {60, S, 1, 4, 1, "Brite Piano"}, {60, K, 0, 4, 0, "Standard 1"}, {60, K, 0, 4, 9, "HipHop"},
    {53, S, 32, 0, 1, "Bright Piano"},
    {53, K, 38, 0, 0, "Standard Kit 1"}, {53, K, 38, 0, 1, "Standard Kit 2"}, {53, K, 38, 0, 2, "Light Rock Kit"},
    {53, K, 38, 0, 3, "Pop Kit"}, {53, K, 38, 0, 8, "Room Kit"}, {53, K, 38, 0, 9, "Live Rock Kit"},
    {53, K, 38, 0, 16, "Power Kit"}, {53, K, 38, 0, 17, "Funk Kit"}, {53, K, 38, 0, 24, "Electric Kit"},
    {53, K, 38, 0, 25, "Analog Kit 1"}, {53, K, 38, 0, 26, "Analog Kit 2"}, {53, K, 38, 0, 27, "Soul Kit"},
    {53, K, 38, 0, 28, "House Kit"}, {53, K, 38, 0, 29, "Dance Kit"}, {53, K, 38, 0, 30, "Hip Hop Kit"},
    {53, K, 38, 0, 31, "Techno Kit"}, {53, K, 38, 0, 32, "Jazz Kit"}, {53, K, 38, 0, 33, "Trad Kit"},
    {53, K, 38, 0, 40, "Brush Kit"}, {53, K, 38, 0, 48, "Orchestral Kit"}, {53, K, 38, 0, 52, "Previous Orch.Kit"},
    {53, K, 38, 0, 56, "Sound Effect Kit"}, {53, K, 38, 0, 64, "Voice Kit"}, {53, K, 38, 0, 72, "Bongo & Conga Kit"},
    {53, K, 120, 0, 0, "Standard Kit 1 *"}, {53, K, 120, 0, 8, "Room Kit *"}, {53, K, 120, 0, 16, "Power Kit *"},
    {53, K, 120, 0, 24, "Electric Kit *"}, {53, K, 120, 0, 25, "Analog Kit *"}, {53, K, 120, 0, 32, "Jazz Kit *"},
    {53, K, 120, 0, 40, "Brush Kit *"}, {53, K, 120, 0, 48, "Orchestral Kit *"}, {53, K, 120, 0, 56, "SFX Kit *"},
    // Ketron arrangers: the first lines and kits
    {55, S, 0, 0, 0, "Grand_Piano"}, {40, S, 2, 0, 0, "Alpen (Preset)"},
    {55, K, 0, 0, 0, "Standard 1"}, {20, K, 0, 0, 0, "Standard"}, {46, K, 0, 0, 0, "Standard 1"},
    {76, K, 0, 0, 0, "Standard 1 (SD)"}, {10, K, 0, 0, 0, "Standard"}, {30, K, 0, 0, 0, "Standard"},
    {40, K, 0, 0, 0, "Standard 1"}, {47, K, 0, 0, 0, "Standard"}, {32, K, 0, 0, 0, "Standard"},
    {79, K, 0, 0, 0, "Standard 1 (SD)"}, {92, K, 0, 0, 0, "Standard 1 (SD)"},
    {20, K, 127, 5, 8, "Folk"}, {20, K, 0, 0, 8, "Folk"}, {76, K, 0, 0, 2, "Standard 1"},
    {84, S, 0, 0, 0, "Grand Piano"}, {73, S, 0, 0, 0, "Grand Piano"}, {73, S, 1, 0, 1, "Dark Grand"},
    {84, K, 0, 0, 0, "Standard 1 (SD)"}, {73, K, 0, 0, 0, "Standard 1 (SD)"},
    {84, K, 0, 0, 25, "Techno SD)"}, {84, K, 0, 0, 29, "Rap (SD)"}, {84, K, 0, 0, 30, "Hip_Hop 1"},
    {84, K, 0, 0, 35, "Hip_Hop 2"},
    {49, S, 0, 0, 23, "Accordeon"}, {49, S, 0, 0, 33, "Finger"}, {50, S, 0, 0, 23, "Accordeon"},
    {50, S, 0, 0, 33, "Finger"}, {49, S, 4, 0, 0, "Bachata"}, {50, S, 4, 0, 0, "Bachata"},
    {49, K, 0, 0, 0, "Standard"}, {49, K, 0, 0, 8, "Folk"}, {49, K, 0, 0, 9, "Acoustic"}, {49, K, 0, 0, 10, "Pop"},
    {49, K, 0, 0, 11, "Jazz Dry"}, {49, K, 0, 0, 16, "Hard Rock"}, {49, K, 0, 0, 24, "Dance"},
    {49, K, 0, 0, 25, "Techno"}, {49, K, 0, 0, 27, "Progressive"}, {49, K, 0, 0, 28, "Rave"},
    {49, K, 0, 0, 29, "Hip-Hop"}, {49, K, 0, 0, 32, "Fusion"}, {49, K, 0, 0, 40, "Brush"},
    {49, K, 0, 0, 48, "Orchestra"}, {49, K, 0, 0, 56, "Contemporary"}, {49, K, 0, 0, 57, "Jazzman"},
    {49, K, 0, 0, 58, "MS Drum"}, {49, K, 0, 0, 64, "Latin 1"}, {49, K, 0, 0, 65, "Latin 2"},
    {49, K, 0, 0, 72, "Rock&Roll"}, {49, K, 0, 0, 120, "Urban"}, {49, K, 0, 0, 121, "Electro"},
    {49, K, 0, 0, 122, "Country"}, {49, K, 0, 0, 123, "R&B"}, {50, K, 0, 0, 0, "Standard"}, {50, K, 0, 0, 123, "R&B"},
    // Korg i30, Limex Alpin Master 16 and 32, Soli GM Alpha
    {24, S, 0, 0, 1, "Piano 2"}, {24, S, 0, 1, 1, "Rock Piano"}, {24, S, 0, 2, 1, "Piano Pad"},
    {24, S, 0, 3, 1, "Cross EP"}, {24, S, 5, 1, 0, "90's Piano"},
    {24, K, 0, 0, 0, "GM Kit 1"}, {24, K, 0, 0, 1, "GM Kit 2"}, {24, K, 0, 0, 8, "Room Kit"},
    {24, K, 0, 0, 25, "Analog Kit"}, {24, K, 0, 0, 109, "Analog 2 Kit"}, {24, K, 0, 4, 16, "Power Kit"},
    {23, S, 0, 0, 0, "Grand Piano"}, {23, S, 4, 0, 0, "Rhodes"}, {23, S, 8, 5, 0, "E - Piano 3"},
    {23, S, 12, 0, 0, "Synth. Bass 1 soft"}, {23, S, 0, 0, 16, "Drawbar Organ"},
    {23, K, 0, 0, 0, "Standard"}, {23, K, 0, 0, 4, "AM 8MB"}, {23, K, 0, 0, 16, "Power"},
    {23, K, 0, 0, 24, "Electronic"}, {23, K, 0, 0, 48, "Orchestra"}, {23, K, 0, 0, 56, "SFX"},
    {29, S, 0, 0, 3, "Honky Tonk"}, {29, S, 0, 0, 16, "Drawbar Organ"}, {29, S, 3, 0, 16, "Ham Organ 3"},
    {29, S, 4, 0, 16, "Elec. Organ"}, {29, S, 5, 0, 16, "Digi. Organ"}, {29, S, 26, 0, 16, "MORINO 88' mono 2"},
    {29, K, 0, 0, 0, "Drum Kit"}, {29, K, 0, 0, 4, "Hit Kit"}, {29, K, 0, 0, 8, "Room Kit"},
    {29, K, 0, 0, 16, "Power Kit"}, {29, K, 0, 0, 24, "Electric Kit"}, {29, K, 0, 0, 25, "808/909 Kit"},
    {29, K, 0, 0, 32, "Jazz Kit"}, {29, K, 0, 0, 40, "Brush Kit"}, {29, K, 0, 0, 48, "Orchestra Kit"},
    {29, K, 0, 0, 49, "Concert B Kit"},
    {27, K, 0, 0, 0, "Drum Kit"}, {27, K, 0, 0, 4, "Hit Kit"}, {27, K, 0, 0, 8, "Room Kit"},
    {27, K, 0, 0, 16, "Power Kit"}, {27, K, 0, 0, 24, "Electric Kit"}, {27, K, 0, 0, 25, "808/909 Kit"},
    {27, K, 0, 0, 32, "Jazz Kit"}, {27, K, 0, 0, 40, "Brush Kit"}, {27, K, 0, 0, 48, "Orchestra Kit"},
    {27, K, 0, 0, 49, "Concert B Kit"},
    // Korg multi-bank sets and the Miditemp MP11
    {43, S, 121, 16, 21, "2 Voices Musette"}, {43, S, 0, 16, 21, "2 Voices Musette"},
    {43, S, 123, 7, 16, "Digital Drawbars"}, {43, S, 121, 64, 0, "Usersound 1"}, {43, S, 121, 65, 10, "Usersound 139"},
    {43, K, 120, 0, 0, "Standard Kit GM"}, {43, K, 120, 0, 125, "Brush Kit 1"}, {43, K, 120, 64, 63, "User Drumkit 64"},
    {52, S, 121, 3, 0, "Konzert Fluegel"}, {52, S, 0, 64, 5, "Usersound 6"},
    {52, K, 120, 0, 0, "Std. GM Kit RX"}, {52, K, 120, 0, 8, "Raum Kit GM"}, {52, K, 120, 0, 37, "2nd Line Kit"},
    {52, K, 120, 0, 40, "Brush Kit GM"}, {52, K, 120, 64, 10, "User Drumkit 11"},
    {64, S, 121, 16, 21, "2 Stimm. Musette"}, {64, S, 121, 64, 0, "Usersound 1"}, {64, S, 121, 64, 5, "Usersound 6"},
    {75, S, 121, 10, 0, "Grand Piano RX"}, {75, S, 121, 65, 34, "Usersound 163"},
    {64, K, 120, 0, 0, "Standard Kit GM"}, {75, K, 120, 0, 0, "Standard Kit GM"},
    {64, K, 127, 64, 3, "User Drumkit 4"}, {75, K, 120, 64, 0, "User Drumkit 1"}, {75, K, 120, 64, 9, "User Drumkit 10"},
    {64, K, 127, 0, 0, "Standard Kit1 XG"}, {64, K, 127, 0, 9, "Standard Kit2 XG"}, {64, K, 127, 0, 8, "Room Kit XG"},
    {64, K, 127, 0, 16, "Rock Kit XG"}, {64, K, 127, 0, 24, "Electro Kit XG"}, {64, K, 127, 0, 25, "Analog Kit XG"},
    {64, K, 127, 0, 32, "Jazz Kit1 XG"}, {64, K, 127, 0, 48, "Jazz Kit2 XG"}, {64, K, 127, 0, 40, "Brush Kit XG"},
    {64, K, 127, 0, 17, "Classic Kit XG"},
    {75, K, 127, 0, 0, "Standard Kit1 XG"}, {75, K, 127, 0, 9, "Standard Kit2 XG"}, {75, K, 127, 0, 8, "Room Kit XG"},
    {75, K, 127, 0, 16, "Rock Kit XG"}, {75, K, 127, 0, 24, "Electro Kit XG"}, {75, K, 127, 0, 25, "Analog Kit XG"},
    {75, K, 127, 0, 32, "Jazz Kit1 XG"}, {75, K, 127, 0, 48, "Jazz Kit2 XG"}, {75, K, 127, 0, 40, "Brush Kit XG"},
    {75, K, 127, 0, 17, "Classic Kit XG"},
    {42, S, 121, 16, 21, "2 Voices Musette"}, {42, S, 0, 7, 16, "Digital Drawbars"}, {42, S, 121, 2, 0, "Ac. Piano Dark"},
    {42, K, 120, 0, 25, "Analog Kit GM"}, {42, K, 120, 0, 3, "Ambient Kit"}, {42, K, 120, 64, 63, "User Drumkit 64"},
    {67, S, 0, 0, 0, "St.GrandPiano"}, {67, S, 8, 0, 4, "Detuned EP 1"},
    {67, K, 0, 0, 0, "Standard Set 1"}, {67, K, 0, 0, 25, "TR-808 Set"}, {67, K, 0, 64, 100, "User Drumkit 101"},
    // Korg Kronos
    {78, S, 121, 0, 0, "Acoustic Piano"},
    {78, K, 0, 16, 26, "Trance Kit"}, {78, K, 0, 16, 24, "House Kit"}, {78, K, 0, 16, 56, "Sagat Perc. Kit 2"},
    {78, K, 120, 0, 0, "GM2 Standard"}, {78, K, 120, 0, 8, "GM2 Room"}, {78, K, 120, 0, 16, "GM2 Power"},
    {78, K, 120, 0, 24, "GM2 Electronic"}, {78, K, 120, 0, 25, "GM2 Analog"}, {78, K, 120, 0, 32, "GM2 Jazz"},
    {78, K, 120, 0, 40, "GM2 Brush"}, {78, K, 120, 0, 48, "GM2 Orchestra"}, {78, K, 120, 0, 56, "GM2 SFZ"},
    // Korg Pa models with search
    {82, S, 121, 13, 0, "Konzert Fluegel"}, {82, S, 121, 127, 16, "Digit.Zugriegel"},
    {103, S, 121, 20, 0, "Österr.Grand 1"}, {103, S, 121, 16, 0, "Italien Grand 1"},
    {103, S, 121, 127, 16, "Digit.Zugriegel"}, {90, S, 121, 127, 16, "DRAWBARS"}, {91, S, 121, 127, 16, "DRAWBARS"},
    {103, S, 99, 0, 126, "Musikant Spezial"}, {103, S, 99, 1, 126, "Tusche ST"},
    {91, S, 99, 0, 126, "Musikant Spezial"}, {91, S, 99, 1, 126, "Tusche ST"},
    {82, S, 121, 64, 0, "Usersound 1"}, {82, S, 121, 64, 1, "Usersound 2"}, {82, S, 121, 67, 127, "Usersound 512"},
    {103, S, 121, 64, 0, "Usersound 1"}, {103, S, 121, 67, 127, "Usersound 512"},
    {90, S, 121, 64, 0, "Usersound 1"}, {90, S, 121, 67, 127, "Usersound 512"},
    {91, S, 121, 64, 0, "Usersound 1"}, {91, S, 121, 67, 127, "Usersound 512"},
    {82, K, 120, 0, 52, "Pop Kit 1 Amb"}, {82, K, 99, 0, 126, "Musikant Spezial"}, {82, K, 99, 1, 126, "Tusche ST"},
    {82, K, 127, 0, 40, "Brush Kit XG"}, {103, K, 127, 0, 40, "Brush Kit XG"},
    {90, K, 120, 0, 0, "Standard Kit GM"}, {90, K, 127, 0, 40, "Brush Kit XG"},
    {91, K, 120, 0, 0, "Standard Kit GM"}, {91, K, 127, 0, 40, "Brush Kit XG"},
    {82, K, 120, 65, 3, "User Drumkit 132"}, {103, K, 120, 65, 3, "User Drumkit 132"},
    {82, K, 120, 65, 71, "User Drumkit 200"}, {90, K, 120, 64, 127, "User Drumkit 128"},
    // Roland Integra-7, Juno-Stage, BK-9, fantom XR, SD-50
    {71, S, 121, 0, 0, "Piano 1 (GM2)"}, {71, S, 121, 1, 0, "Piano 1 w (GM2)"}, {71, S, 87, 64, 0, "128voicePno"},
    {71, S, 95, 72, 84, "LoFi Hit"}, {71, K, 88, 101, 0, "SFX 1"}, {71, K, 86, 0, 5, "User PCM Drumkit 6"},
    {71, K, 120, 0, 25, "GM2 Analog"}, {71, K, 120, 0, 0, "GM2 Standard"},
    {68, S, 87, 64, 0, "88StageGrand"}, {68, S, 87, 72, 2, "VOCODER Ens"}, {68, S, 121, 0, 0, "Piano 1 (GM2)"},
    {68, S, 121, 3, 127, "Explosion (GM2)"}, {68, S, 87, 1, 127, "Init Patch"}, {68, S, 0, 1, 0, "Piano 1w (GM2)"},
    {68, S, 93, 6, 55, "SRX-05 Sound 312"}, {68, K, 120, 0, 25, "GM2 Analog"},
    {72, K, 111, 4, 127, "CM-64/32L"}, {72, K, 111, 5, 0, "WD Std Kit"}, {72, K, 111, 4, 3, "New Pop"},
    {72, S, 0, 4, 0, "NaturalPiano"},
    {25, K, 120, 0, 25, "GM2 Analog"}, {25, K, 86, 64, 39, "Arpeggiate!"}, {25, K, 86, 64, 0, "Standard Kit 1"},
    {25, K, 86, 0, 0, "User StudioX Kit 1"}, {25, S, 121, 2, 25, "GM2 Mandolin "},
    {61, S, 87, 0, 0, "St.Piano 1"}, {61, S, 89, 64, 40, "Violin (Solo)"}, {61, S, 121, 1, 0, "Piano 1 w (GM2)"},
    {61, S, 121, 3, 127, "Explosion (GM2)"}, {61, K, 86, 0, 0, "Standard 1"}, {61, K, 86, 0, 3, "Rock Kit"},
};
// clang-format on

}  // namespace

// The test framework builds a new fixture object for each test, so each starts with a new provider
// and a new, empty user directory. Within one test the provider is shared by all rows: sets
// created for earlier rows are still around it when later rows are asked, and a row must give its
// answer regardless of them.
class NamedListEntriesA : public ::testing::Test {
protected:
    // The first argument is the shipped data and the second a user directory with nothing in it,
    // which keeps the user data of the machine out of the expected names. QTemporaryDir::path()
    // ends without a separator, so the slash is added here.
    NamedListEntriesA() : names(soundtest::sourceData(), user.path() + "/") {}
    // Has to stay declared before names. Members are initialized in the order of their
    // declaration, so the path exists when the provider is built from it, and they are destroyed
    // in reverse, so the provider is gone before the directory is removed from disk.
    QTemporaryDir user;
    // Not const, since the tests create sets in it and drain its messages. The pointers it hands
    // to the helpers further down point to sets that those helpers read but do not own.
    vlx::SoundNameProvider names;
};

// Sends every row of the table through the query for its kind and compares the text. A wrong name
// is recorded and the loop goes on, so one run reports all rows that differ; a set that can't be
// created ends the test at that row.
TEST_F(NamedListEntriesA, NameQueriesAnswerTheGivenNameAtItsBankAndProgram)
{
    // The array takes its length from its initializer, so a new row is picked up here without any
    // count to update.
    for (const NamedEntry& e : kNamedEntries) {
        // The trace lives until the end of the loop body and is attached to each failure in it.
        // The expectations sit on the same source lines for all rows, so this text is what tells
        // them apart: the first kit row of code 13 reads "code 13 kit 1/0/112".
        SCOPED_TRACE(testing::Message() << "code " << e.code << (e.kind == K ? " kit " : " sound ") << e.msb << "/"
                                        << e.lsb << "/" << e.program);
        // Comes before the query so that a set that can't be loaded shows up as that, and not as a
        // wrong name. Many rows in a row share a code, so the call also has to answer true when it
        // is repeated for a set that was already asked for. ASSERT leaves the whole test body,
        // which skips the remaining rows and the message check at the end.
        ASSERT_TRUE(names.createSoundSet(e.code));
        // The queries take MIDI numbers as signed bytes. The top value of the table, 127, just
        // fits; a 128 would turn into -128 and ask for a place that is not in the row.
        const auto msb = int8_t(e.msb), lsb = int8_t(e.lsb), program = int8_t(e.program);
        // Both queries take the same four arguments in the same order, so the kind alone decides
        // which list answers. Sending a kit row to ProgramChangeName would look for a sound at
        // those numbers.
        const QString got = e.kind == K ? names.DrumsChangeName(e.code, msb, lsb, program)
                                        : names.ProgramChangeName(e.code, msb, lsb, program);
        // The expected text is decoded as UTF-8 explicitly because some names hold characters
        // outside ASCII, such as the accents in "Alpina 8´8´8´" or the first letter of
        // "Österr.Grand 1". Read byte by byte as Latin-1 they would turn into two characters each
        // and never match.
        EXPECT_EQ(got, QString::fromUtf8(e.name));
    }
    // Right names are not enough: the provider must also have nothing to report after all the sets
    // were created and asked. The check stands outside the loop and its trace, so a failure here
    // does not say which code was behind it.
    EXPECT_TRUE(names.takeMessages().isEmpty());
}

namespace {

// A kit list row the browser shows (a name the queries may spell otherwise),
// or a sound a category (GM-ordered sets: a program line) holds with its bank
// and program where an earlier entry answers the name queries for the same
// numbers. `group` picks the bank of a multi-bank set, -1 for the others.
struct ListedKit {
    // Row counts positions in the list from 0 and is not a program number. For code 93, row 17 is
    // "FX Sounds Kit", which the name query finds on program 98. It can't be counted off from the
    // name table either: code 85 answers a name for program 1, yet its row 1 is the "HitKit
    // Doppelpack" of program 4. Group counts from 0 too, and is read just for sets made of several
    // groups.
    int code, group, row;
    // Text of the list row, which may differ from the queried name of the same kit. Code 85 shows
    // "Drum Electr 80" where the query answers "Drum Electro 80", and codes 44 and 58 have
    // "TRADITION EX KIT" and "Tradition Exclusiv Kit" the other way round in the list and in the
    // query. Copying a text from one table to the other would break such rows.
    const char* text;
};

// Looks for an entry itself instead of asking for a name, because a query gives one answer per
// place. Code 102 answers "Live Harpsichord" at 121/0/6, while the "Harpsichord" listed here
// stands at the same numbers in category 48. Should it vanish from the list, the name query for
// that place could still pass.
struct ListedSound {
    // The category is a position counted from 0 and has to be given, as it doesn't follow from the
    // program: for code 85 program 16 is in category 2, but for code 102 program 6 is in category
    // 48. It is compared for sets that keep a table of entries and ignored for GM-ordered ones,
    // where the program picks the line.
    int code, group, category;
    const char* name;
    // Stay ints here, unlike in the name queries: they are compared directly with the numbers
    // stored in the entries, and for a GM-ordered set the program also serves as an index, so it
    // must not be negative.
    int msb, lsb, program;
};

// An instrument the drum editors name on a note of a kit.
struct KitNote {
    // The first four numbers select a kit just as a kit row of the name table does: code 29 at
    // 0/0/8 is its "Room Kit", and the notes 38 and 40 listed for it are "Room Snare 1" and "Room
    // Snare 2". The note is used directly as an index into the names of that kit.
    int code, msb, lsb, program, note;
    // Compared exactly, so close spellings have to be kept as they are: for code 61, note 22 ends
    // in a letter l and note 23 in the digit 2.
    const char* name;
};

// clang-format off
const ListedKit kListedKits[] = {
    {13, -1, 0, "DK_Stand.1"}, {28, -1, 0, "DK_Stand.1"},
    {22, -1, 47, "CM-64/32L"}, {22, -1, 48, "StudioX Kit1 (SR-G01)"},
    {85, -1, 1, "HitKit Doppelpack"}, {85, -1, 4, "Drum Electr 80"}, {86, -1, 4, "Drum Electr 80"},
    {93, -1, 1, "Standard Kit Retrig"}, {93, -1, 17, "FX Sounds Kit"},
    {56, -1, 5, "Volksmusik Kit"}, {44, -1, 0, "TRADITION EX KIT"}, {58, -1, 0, "Tradition Exclusiv Kit"},
    {63, -1, 38, "Jazz Kit 1 XG"}, {63, -1, 39, "Jazz Kit 2 XG"},
    {53, -1, 24, "Standard Kit 1 *"}, {60, -1, 9, "Hip Hop"},
    {84, -1, 0, "Standard 1 (SD)"}, {73, -1, 0, "Standard 1 (SD)"},
    {24, -1, 0, "GM Kit 1"}, {24, -1, 1, "GM Kit 2"}, {24, -1, 2, "Room Kit"},
    {43, 0, 3, "Ambient Kit"}, {43, 0, 37, "Bdrum & Sdrum"}, {42, 0, 3, "Ambient Kit"},
    {52, 0, 3, "Akustik Kit"}, {52, 0, 47, "i30 Perc.Kit"}, {52, 0, 48, "HipHop Kit RX"}, {52, 0, 61, "Electro Kit"},
    {75, 1, 0, "Entertn. Kit RX"}, {75, 1, 8, "Groove Kit"}, {75, 1, 9, "User Drumkit 10"},
    {78, 0, 0, "Trance Kit"}, {78, 0, 1, "House Kit"}, {78, 0, 77, "Sagat Perc. Kit 2"},
    // the Korg Pa search sets' GM/XG kits, behind Factory kits of the same numbers in the queries
    {82, 2, 0, "Standard Kit GM"}, {82, 2, 2, "Power Kit GM"}, {103, 2, 0, "Standard Kit GM"},
    {90, 2, 0, "Standard Kit GM"}, {91, 3, 0, "Standard Kit GM"},
};

// One name may stand at several places, and then each place has its own row: "Kornett" of code 85
// is in category 45 on both 30/0/111 and 30/0/115. Several names may also share a place: at 32/0/0
// the same code has the guitar of category 62 and the bass of category 51, and the query answers
// the bass.
const ListedSound kListedSounds[] = {
    {85, -1, 45, "Kornett", 30, 0, 111}, {85, -1, 45, "Kornett", 30, 0, 115},
    {85, -1, 2, "GM Drawbar Orgel", 0, 0, 16}, {85, -1, 62, "AC-Gitarre Lang Ctrl 57 Mik", 32, 0, 0},
    {85, -1, 0, "GM Grand Piano", 0, 0, 0}, {85, -1, 33, "Alpina 8´8´8´ Fast Attack", 30, 0, 0},
    {85, -1, 51, "E-Bass 1 doppelbass fundament", 32, 0, 0},
    {93, -1, 17, "Sample Guitar Steel Acoustic", 35, 0, 62},
    {102, -1, 48, "Harpsichord", 121, 0, 6},
    {100, -1, 0, "Rock Piano", 0, 0, 0},
    {84, -1, 8, "Pop Slow", 72, 0, 114},
    {42, 0, 8, "Dark Organ 1V.", 121, 7, 16},
    {77, -1, 4, "Nylon Gitarre FX Perkussion", 10, 0, 32}, {77, -1, 2, "Drawbar Orgel", 0, 0, 16},
    {13, -1, 0, "Piano1", 0, 0, 0}, {13, -1, 0, "PianoStage", 3, 0, 0}, {13, -1, 0, "InharPiano", 4, 0, 0},
};

// Rows of one kit are listed together, but each is looked up anew. Very low notes are included on
// purpose of the range they cover: notes 2 and 3 for codes 84 and 73, and 13 for the user kits of
// codes 43 and 52, so names must be present well below the usual drum keys.
const KitNote kKitNotes[] = {
    {102, 120, 0, 0, 13, "Surdo Mute"}, {102, 120, 0, 0, 96, "Pop Snare"},
    {84, 0, 0, 0, 2, "F_Snap03"}, {84, 0, 0, 0, 3, "F_Snap06"}, {73, 0, 0, 0, 2, "F_Snap03"}, {73, 0, 0, 0, 3, "F_Snap06"},
    {43, 120, 64, 0, 13, "Surdo Mute"}, {43, 120, 64, 0, 84, "Bell Tree"},
    {52, 120, 64, 0, 13, "Surdo Mute"}, {52, 120, 64, 0, 84, "Bell Tree"},
    {9, 127, 0, 1, 31, "Snare Soft 2"}, {9, 127, 0, 1, 34, "Open Rim Shot H Short"}, {9, 127, 0, 1, 36, "Kick Short"},
    {9, 127, 0, 1, 37, "Side Stick Light"}, {9, 127, 0, 1, 38, "Snare Short"}, {9, 127, 0, 1, 40, "Snare Tight H"},
    {29, 0, 0, 8, 38, "Room Snare 1"}, {29, 0, 0, 8, 40, "Room Snare 2"},
    {27, 0, 0, 8, 38, "Room Snare 1"}, {27, 0, 0, 8, 40, "Room Snare 2"},
    {25, 86, 64, 0, 28, "MaxLow Kick3"}, {25, 86, 64, 0, 29, "Rk CmpKick"},
    {61, 86, 0, 0, 22, "MC500 Beep l"}, {61, 86, 0, 0, 23, "MC500 Beep 2"},
};
// clang-format on

QStringList kitRows(vlx::SoundNameProvider& names, int code, int group)
{
    // Collects the kit texts of a set whatever its kind. The provider has one accessor per kind,
    // and a null result means the code is not of that kind, so they are tried in turn and the
    // first that answers decides. The set must have been created before, which the calling test
    // does.
    if (const vlx::GmOrderedSet* gm = names.gmOrderedSet(code)) {
        // A GM-ordered set may bring its own list texts, and these win, since they are the rows as
        // shown. Without them the rows are built below from the names of the drum line, in the
        // order in which it holds them.
        if (!gm->LB_Drums.isEmpty()) return gm->LB_Drums;
        QStringList rows;
        // The drum line is one more line of the same map whose other lines are picked by program
        // number, so its patches are read like those of a sound and just the name is kept.
        for (const vlx::TPatch& k : gm->Map[vlx::kDrumRow]) rows << k.Name;
        return rows;
    }
    // This kind and the next keep the finished row texts, so they are returned as they are and the
    // group plays no part.
    if (const vlx::SoundSet* set = names.soundSet(code)) return set->LB_Drums;
    if (const vlx::GmStructureSet* gs = names.gmStructureSet(code)) return gs->KitTexts;
    // The one kind that uses the group. Each group has its own kit list, so row 0 means another
    // kit in another group: for code 78 it is "Trance Kit" in group 0, and for code 82 "Standard
    // Kit GM" in group 2. A row for such a set needs a real group, because -1 would be cast to the
    // largest size_t, far beyond any group. A code that no accessor knows falls through to an
    // empty list, which the caller's bounds check turns into a failure.
    if (const vlx::GroupedSet* g = names.groupedSet(code)) return g->Groups.at(size_t(group)).KitNames;
    return {};
}

// Tells whether the set holds an entry with this name at exactly these numbers, wherever it stands
// among others with the same numbers. The answer is a bare bool, so the reason for a miss has to
// come from the caller's trace.
bool holdsSound(vlx::SoundNameProvider& names, const ListedSound& s)
{
    // Decoded once, ahead of the search, since it is compared with many entries.
    const QString name = QString::fromUtf8(s.name);
    // Captures by reference, which is fine because it is used up before the function returns. All
    // five values must agree: the name alone would accept the "Kornett" on program 115 for the row
    // that asks for 111, and the numbers alone would accept another sound at the same place.
    const auto same = [&](const vlx::SoundEntry& e) {
        return e.Name == name && e.CC00 == s.msb && e.CC32 == s.lsb && e.Patch == s.program && e.CatIndex == s.category;
    };
    // GM-ordered sets have no flat table of entries but one line per program, so they are searched
    // in their own way and the lambda is not used for them.
    if (const vlx::GmOrderedSet* gm = names.gmOrderedSet(s.code)) {
        // Picking the line already fixes the program, which leaves name and bank to compare. For
        // code 13 the line of program 0 must hold "Piano1" with bank 0/0 as well as "PianoStage"
        // with 3/0 and "InharPiano" with 4/0.
        for (const vlx::TPatch& v : gm->Map[size_t(s.program)])
            if (v.Name == name && v.CC00 == s.msb && v.CC32 == s.lsb) return true;
        // Final for this kind: a miss must not go on to the tables below, which belong to the
        // other kinds of set.
        return false;
    }
    // Stays null if neither kind below knows the code. It points into a set held elsewhere, so
    // nothing is copied and it is not kept beyond this call.
    const vlx::SoundTable* table = nullptr;
    if (const vlx::SoundSet* set = names.soundSet(s.code)) table = &set->Sounds;
    // As with the kits, the group selects the table, and the category is then counted within that
    // group: the row of code 42 means category 8 of group 0.
    if (const vlx::GroupedSet* g = names.groupedSet(s.code)) table = &g->Groups.at(size_t(s.group)).Sounds;
    // The null check comes first and cuts the expression short, so a code without a table answers
    // false instead of reading through a null pointer.
    return table && std::any_of(table->Entries.begin(), table->Entries.end(), same);
}

}  // namespace

// Checks the lists themselves, where the first test checks the answers given for numbers. Both
// loops run on one provider, and a failed ASSERT in the kit loop ends the test before the sound
// loop starts, while a wrong text or a missing sound lets it continue.
TEST_F(NamedListEntriesA, KitListsShowTheGivenRowsAndCategoriesHoldTheGivenSounds)
{
    for (const ListedKit& k : kListedKits) {
        // Leaves out the group, so for a set with several groups the table row has to be found by
        // code and row together with the text in the failure.
        SCOPED_TRACE(testing::Message() << "code " << k.code << " kit row " << k.row);
        ASSERT_TRUE(names.createSoundSet(k.code));
        // Kept by value for this one row, so the list read below can't be affected by creating the
        // next set.
        const QStringList rows = kitRows(names, k.code, k.group);
        // Guards the index on the next line. An empty list from an unknown code fails here too,
        // since row 0 is not below a size of 0, and the rest of the body is left before anything
        // is read out of bounds.
        ASSERT_LT(k.row, rows.size());
        EXPECT_EQ(rows[k.row], QString::fromUtf8(k.text));
    }
    for (const ListedSound& s : kListedSounds) {
        // Names the sound as well as the category because the expectation below can only report
        // that a bool was false.
        SCOPED_TRACE(testing::Message() << "code " << s.code << " category " << s.category << " " << s.name);
        ASSERT_TRUE(names.createSoundSet(s.code));
        // EXPECT is enough here, as nothing later in the loop body builds on the result and the
        // other rows are still worth checking.
        EXPECT_TRUE(holdsSound(names, s));
    }
}

// Goes past the kit's name to what is inside it: the kit is read by its bank and program, and then
// single notes are compared. This catches a kit that is listed under the right name but carries
// the note names of another.
TEST_F(NamedListEntriesA, DrumEditorsNameTheGivenNotesOfTheKit)
{
    for (const KitNote& n : kKitNotes) {
        SCOPED_TRACE(testing::Message() << "code " << n.code << " kit " << n.msb << "/" << n.lsb << "/" << n.program
                                        << " note " << n.note);
        ASSERT_TRUE(names.createSoundSet(n.code));
        // ReadDrumNames is a free function and holds no sets of its own, so the source for this
        // code is fetched from the provider, and the set has to be created first. The numbers are
        // narrowed to int8_t as for the name queries, and the last argument is left at its empty
        // default value.
        const vlx::DrumKitNames kit = vlx::ReadDrumNames(n.code, names.kitSource(n.code), int8_t(n.msb),
                                                          int8_t(n.lsb), int8_t(n.program), {});
        // A kit that isn't there has to stop the test here; otherwise the next line would compare
        // names that belong to no kit, and the failure would look like a wrong instrument.
        ASSERT_TRUE(kit.Found);
        // The note number is the index with no offset: for code 9 at 127/0/1, note 36 reads
        // Names[36] and must give "Kick Short". A shift by one would yield the instrument of the
        // neighbouring key, which is why pairs of adjacent notes such as 36, 37 and 38 are in the
        // table.
        EXPECT_EQ(kit.Names[size_t(n.note)], QString::fromUtf8(n.name));
    }
}
