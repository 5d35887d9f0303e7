#pragma once
// The sound-set code table: the 106 sound-set codes, which opener prepares a
// strip's browser, which browser class serves the code, to which browser
// family it belongs, how a program change on it is told to be a drum kit, and
// every other property a model has by its code. With the effect-model table
// (core/EffectModelTable.h) it is the only place that knows a model by its
// number: code asks it for a property named for what it means and never
// compares a code with a number.
#include "core/Routing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace vlx {

enum class BrowserFamily : uint8_t {
    GmOrdered,        // the twenty GM-ordered sets (General MIDI, GM2, XG, ...)
    SimpleCategory,   // simple category lists (Limex, Deebach)
    ListFile,         // sets read from list files (Korg XMS, KN6000, V3Sound, M-Live, ...)
    Ketron,           // Ketron arrangers
    GmBanks,          // GM-structure sets with banks or MegaVoices (Tyros, Limex Alpin Master, i30, Alpha)
    KorgMultiBank,    // Korg multi-bank sets
    KorgSearch,       // newer Korg Pa models with search
    Synthesizer,      // Roland and Yamaha synthesizers
    SoundCanvas,      // Roland Sound Canvas
    Motif,            // Motif ES, XS, XF
    PsrS900,          // PSR-S900, S910, S950
    PsrS970,          // PSR-S970, SX900
    Tyros2to4,
    Tyros5Genos,
};

// How the drum kit of a program change is found in the model's lists.
enum class KitFamily : uint8_t {
    OneList,          // a prefix search in one list
    TwoLists,         // one of two lists by bank select
    SoundCanvas,      // drum maps chosen by bank select LSB
    YamahaGroups,     // one list with GM2, SFX and Custom groups
    YamahaGroupsGm2Apart,  // the same, GM2 kits only under bank select MSB 120 (Tyros, PSR-3000)
    YamahaDrumSetsTyros2,  // "DrumSets" with a custom group under MSB 62 and a GM2 base kit
    YamahaDrumSetsS900,    // "DrumSets" with custom kits among the plain ones (PSR-S900)
    YamahaKitLists,   // separate kit lists by bank select MSB
    YamahaRecords,    // kit records (Genos, PSR-SX900)
    KorgUserBanks,    // Korg GM2 kits and a user bank under LSB 64 (Pa800, Pa2X, Pa500)
    KorgUserBank,     // Korg kits with one user bank (Pa80, DoX-1)
    KorgExpansionBanks,  // user and two expansion banks by LSB 64, 68, 70 (Pa1X)
    KorgXmsBanks,     // user and XMS banks, every matching line (Pa1X with XMS-1)
    KorgXgBanks,      // XG kits under MSB 127, extra kits from program 64 (Pa3X, Pa900)
    KorgRecords,      // Korg kit records with parallel name lists
    RolandFantom,     // Roland fantom: user, card and preset kits under MSB 86
    RolandSonicCell,  // Roland Sonic Cell: kits under MSB 86 and SRX under 92
    RolandJunoStage,  // the same with user kits under LSB 0
    RolandSd50,       // Roland SD-50: two ranges of one list
    RolandBk9,        // Roland BK-9 kit records
    RolandIntegra7,   // Roland Integra-7 banks
    YamahaSynth,      // Motif and S90 kit lists by bank select LSB
    GemMap,           // GEM kit map
    FixedKit,         // one fixed kit for program 29
    DrumRecords,      // kit records with their note text
    Kronos,           // Korg Kronos kit index
};

enum class OpenerFamily : uint8_t { GmOrdered, YamahaArranger, ListFileKetron, Banked };

struct SoundSetInfo {
    uint8_t Code;
    const char* Opener;        // the opener method of the sound window
    const char* BrowserClass;  // the browser that serves the code
    BrowserFamily Family;
    OpenerFamily Openers;
    char DrumRule;             // 'A'..'M': when a program change selects a drum kit
    KitFamily Kits;
};

constexpr int kSoundSetCount = 106;

// Code 0 and every code outside 1..105 stand for the General MIDI set.
int browserCodeFor(int code);
const SoundSetInfo& soundSetInfo(int code);
QString soundSetModelName(int code);

// The sound-set code of a strip: the code of the output route it plays
// through. A route index outside the list counts as the main output.
int routeSoundSetCode(const std::vector<TMidiRouting>& routes, int routeIndex);

// Whether a program change on channel `c` (0..15) with the bank select MSB
// `m` and LSB `l` (255: none seen) selects a drum kit on the code's model.
bool programChangeSelectsKit(int code, int c, uint8_t m, uint8_t l, uint8_t drumPart);

// ---------------------------------------------------------------------------
// Properties of a sound-set code. Codes outside 0..105 have none, unless a
// property says otherwise.

// A code of the table (0..105).
bool IsKnownSoundSet(int code);
// Code 0 and every code outside 1..105: the General MIDI set and its browser.
bool IsGeneralMidiSet(int code);

// Yamaha XG sound modules, arrangers and synthesizers.
bool IsYamahaSet(int code);
// The Roland Sound Canvas modules.
bool IsSoundCanvasSet(int code);
// The Roland GS models whose load inserts the GS reset and delay and looks for
// the Sound Canvas insertion effect: the Sound Canvas modules, G-70, DisCover 5.
bool IsRolandGsSet(int code);

// The load gives a program change's missing bank select LSB the value 4
// (Roland G-70, DisCover 5, VIMA, BK-9) or switches a missing one on at 0
// (SD-50, Juno-Stage).
bool UsesLsb4(int code);
bool UsesLsb0(int code);
// Bank select LSB 25 reaches the plugged-in sound card (G-70 SR-G01).
bool HasCardBank(int code);

// The model's drum kits take the drum NRPNs (every code outside 0..105 too),
// and which of the level, low-pass and reverb values they have.
bool HasDrumNrpn(int code);
bool HasDrumLevel(int code);
bool HasDrumLowPass(int code);
bool HasDrumReverb(int code);

// The rule the drum editors lay their column headers out by: the song's
// load, or the refresh after a drum split or a drum merge, whose code lists
// differ from the load's and from each other.
enum class DrumHeaderRule : uint8_t { SongOpen, AfterSplit, AfterMerge };
// After a split or merge: whether drum editor `part` (0..2) shows its column
// headers on the model at all, and whether it shows its level header there.
bool DrumRefreshShowsHeaders(DrumHeaderRule rule, int part, int code);
bool DrumRefreshShowsLevel(DrumHeaderRule rule, int part, int code);

// Drum-part System Exclusive messages the load binds on the main output:
// Limex and V3Sound, Ketron.
bool HasLimexDrumSysex(int code);
bool HasKetronDrumSysex(int code);
// The drum splitter and strip routing use the MP11's or the MB Music's own
// drum-part message instead of the Roland one.
bool UsesMp11DrumSysex(int code);
bool UsesMbMusicDrumSysex(int code);
// Releasing a kit in the drum merger switches its Ketron drum message off.
bool MergerReleasesKetronDrumSysex(int code);

// The drum splitter turns the set down as Ketron gear, or as a set whose kits
// it does not know.
bool SplitterRefusesKetron(int code);
bool SplitterUnsupported(int code);

// A saved lyric's underscore stands for a blank.
bool LyricUnderscoreToBlank(int code);
// The lyric clock of a saved line never shows 0:00 (Korg Pa).
bool LyricClockSkipsZero(int code);

// The browser is brought to the front and given the focus when shown; the
// Limex G5 browser is shown without taking the focus.
bool BrowserTakesFocus(int code);
// Opening another strip's browser first cancels the open one.
bool BrowserCancelsBeforeOpen(int code);
// The same rule for the right button on a strip's volume slider; on the
// other sets that press prepares the strip's browser every time.
bool VolumeSliderCancelsBrowser(int code);
// A program change to the sound the browser opened with leaves the shown
// browser as it is (no refill after the player's program changes).
bool BrowserKeepsOpeningSound(int code);

// The organ flutes voice (bank 0/126, program 16) is named after its organ
// flute message; the Tyros 3 knows only its own twenty presets.
bool HasOrganFlutesVoice(int code);
bool KnowsTwentyOrganFlutePresets(int code);
// The event list names an organ-flute program change by the channel's
// registration on the Tyros 3 to 5; other models answer from their lists.
bool ListNamesOrganFluteRegistration(int code);

// Models whose MegaVoices carry noises on notes 96 and up, which a
// transposition leaves alone; on the Tyros 4 only when every channel is
// transposed.
bool HasMegaVoices(int code);
bool MegaVoicesOnlyWhenAllChannels(int code);

// A VSTi route keeps this sound set; any other becomes General MIDI.
bool VstiKeepsSoundSet(int code);
// The options offer the Limex Tradition Exclusiv 200 kits.
bool OffersLimexTe200Kits(int code);
// XG effect messages are explained with the Genos block names.
bool NamesEffectsLikeGenos(int code);
// The drum map names of a Sound Canvas model's tone map choice; empty for
// other models.
QStringList SoundCanvasToneMaps(int code);

// The System Exclusive treatment of the load: which reset it inserts and which
// messages it removes or looks for.
enum class SysexLoadGroup : uint8_t {
    None,
    GeneralMidi = 1,  // General MIDI
    GmArranger,       // Soli, Limex Alpin Master, Korg i30
    RolandGs,         // Sound Canvas, G-70, DisCover 5
    YamahaXg,
    Ketron,
    SoltonGs,
    Gem,
    Gm2,
    Gm2Model,         // Pa1X, fantom, Pa80, DoX-1, SD-50
    MotifES,
    KorgPa,
    RolandSonicCell,
    MotifXS,
    TechnicsKn6000,
    RolandVima,
    Limex,
    MiditempMp11,
    MotifXF,
    RolandIntegra7,
    RolandBk9,
    KetronSd1000,
    KorgKronos,
    MLive,
    MbMusic,
};
SysexLoadGroup SysexLoadGroupOf(int code);

// The reset message a saved song starts with, and the one the player sends
// before playing.
enum class ResetMessage : uint8_t { GmOn, GsReset, GsResetDevice00, XgOn, Gm2On, KetronReset, None };
ResetMessage SavedResetMessage(int code);
ResetMessage PlayerResetMessage(int code);
// Whether a System Exclusive body (the bytes after F0, F7 last) sets every
// channel of a keyboard back to its defaults: GM or GM2 System On, a GS
// reset, XG System On or XG All Parameter Reset (any device number), the
// Ketron reset.
bool IsResetSysex(const QByteArray& body);
// The value a reset gives controller `c` of every channel: volume 100,
// expression 127, reverb 40, pan and the sound controllers 71 to 74 64,
// chorus, controller 94 and modulation 0; -1 for the other controllers.
int ResetControllerValue(int c);

// How the load mends the bank select and program of channel 10 when it holds
// no valid drum kit for the model.
enum class DrumChannelRepair : uint8_t {
    None, XgModule, Motif, Tyros, YamahaS90, YamahaPsr, KorgI30, Gem, KorgPa1X, KorgPa80, KorgPa800,
    RolandSonicCell, KorgPa500, TechnicsKn6000, RolandSd50, KorgMp10, KorgPa3X, LimexV3, RolandIntegra7,
    RolandBk9, Tyros5, KorgPa4X, Genos, KorgPa700, V3MmEdition, MLive, MbMusic,
};
DrumChannelRepair DrumChannelRepairOf(int code);

// Which bank selects make a strip a drum part when a song is opened.
enum class DrumPartBanks : uint8_t {
    None, XgModule, YamahaArranger, YamahaCustomKits, Msb120, Msb120OrKorgUserBanks, KorgUserBanks, Msb4, Lsb4,
    Motif, RolandSonicCell, TechnicsKn6000, RolandSd50, KorgPa3X, RolandIntegra7, RolandBk9, KorgKronos, KorgPa4X,
    DeebachMax,
};
DrumPartBanks DrumPartBanksOf(int code);

// The bank select a strip's drum part gets when it is routed to the model.
enum class DrumBankDefault : uint8_t {
    Kept,            // unchanged
    SoundCanvasMap,  // MSB 0, LSB the Sound Canvas default map
    Xg,              // MSB 127
    Gem,             // MSB 15
    Gm2,             // MSB 120
    Gm2OneStrip,     // MSB 120, only when one strip is routed (Kronos)
    RolandLsb4,      // LSB 4
    RolandFantom,    // MSB 86, LSB 64
    Zero,            // MSB 0, LSB 0
    ZeroLsbOff,      // MSB 0, LSB 0 switched off (MB Music)
};
DrumBankDefault DrumBankDefaultOf(int code);

// The height of the mixer's controller panel.
enum class ControllerPanel : uint8_t { Full, Short, RolandGs, Medium };
ControllerPanel ControllerPanelOf(int code);

// The bank select MSB family of a new track (Add channel) and of a new song.
enum class BankFamily : uint8_t { None, Xg, Gm2 };
BankFamily NewTrackBanks(int code);
BankFamily NewSongBanks(int code);

// The bank select MSB, LSB (-1: none) and program the list editor gives an
// inserted program change on a drum or a melodic channel.
struct BankProgram {
    int Msb = -1, Lsb = -1, Program = 0;
    bool operator==(const BankProgram&) const = default;
};
BankProgram InsertedKitBank(int code);
BankProgram InsertedSoundBank(int code);
// The bank selects (-1: none) and program a reset gives MIDI channel
// `channel` (0..15) of the model `code`: channel 10, which the reset makes
// the drum channel, gets the model's kit (never a melodic bank and program
// 0), every other channel bank 0/0 and program 0.
BankProgram ResetSoundOf(int code, int channel);

// The bank selects whose sound a transposition leaves alone as a drum kit:
// one of the MSBs, the LSB, or MSB 99 with program 126.
struct KitBankRule {
    std::initializer_list<int> Msbs;
    int Lsb = -1;
    bool Msb99Program126 = false;
};
const KitBankRule* TransposeKitBanks(int code);

// The bass voices beyond the General MIDI bass family a transposition keeps
// in the bass range.
enum class ExtraBassVoices : uint8_t { None, Tyros, Tyros3, Tyros4, Genos };
ExtraBassVoices ExtraBassVoicesOf(int code);
// The voices a transposition keeps above their lowest E or in their octave.
enum class BoundVoices : uint8_t { None, TyrosArranger, HdsPro };
BoundVoices BoundVoicesOf(int code);

// The range transposition's own tables (its dialog names fewer models than
// the live transposition): the kits it leaves alone (null: the live rule's),
// its extra bass voices (the Tyros 4's only when every channel moves) and
// the models whose MegaVoices it keeps in their range.
const KitBankRule* RangeTransposeKitBanks(int code);
ExtraBassVoices RangeExtraBassVoicesOf(int code);
bool RangeTransposeMegaVoices(int code);

// Every property by name, for listing and checking them: the value a code
// holds as text ("yes" for a yes/no property, an enumerator's name, numbers),
// empty when the code does not hold it.
struct SoundSetProperty {
    const char* Name;
    std::function<QString(int code)> Value;
};
const std::vector<SoundSetProperty>& SoundSetProperties();

}  // namespace vlx
