#pragma once
// The sound sets outside the General MIDI program order, one row per code:
// where their lists come from and how their lines read, their kits, their
// captions, how their browsers behave, how their name queries answer and
// how the sound window prepares their browser. A difference between sets is
// a field of the row, never a class of its own.
#include "sounds/GmOrderedSet.h"
#include "sounds/SoundSetData.h"
#include "sounds/browser/BrowserFrame.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vlx {

struct Section;

// How a kit line of the set's built-in kit list reads.
enum class KitLineForm : uint8_t {
    // "p name<TAB>notes", the notes "note name" separated by commas, or
    // "##p": the note list of the first kit with program p.
    ProgramSharing,
    // "lsb p name<TAB>notes", the notes "note name" separated by TABs.
    LsbProgram,
    // "p name<TAB>notes", the notes separated by TABs (a "+" or "++" first
    // field builds the kit on the list's first or second line).
    Program,
    // "msb p name<TAB>notes".
    MsbProgram,
    // "msb lsb p name<TAB>notes".
    MsbLsbProgram,
    // TAB fields: category (unused), name, MSB, LSB, program.
    Fields,
};

// Which strips count as drum strips.
enum class DrumStrip : uint8_t {
    Strip10OrDrumPart,  // the tenth strip, or a strip with a drum part
    Strip10,            // the tenth strip alone
    DrumPart,           // a strip with a drum part alone (the tenth strip too only with one)
};

// Which values must equal for a list entry to name a sound.
enum class NameKeys : uint8_t { MsbLsbProgram, MsbProgram, LsbProgram, Program };

struct NameRules {
    DrumStrip Drums = DrumStrip::Strip10OrDrumPart;  // the strips PatchName names from the kits
    NameKeys SoundKeys = NameKeys::MsbLsbProgram;
    NameKeys KitKeys = NameKeys::MsbLsbProgram;
    // The kit an unknown kit becomes with the converter on; its name answers.
    int DefaultMsb = 0, DefaultLsb = 0, DefaultProgram = 0;
    QString DefaultKitName;  // empty: the name the kit list gives that kit
    // With the converter on, an unknown bank falls back to the first sound with the program.
    bool ProgramFallback = true;
    UnknownText PatchKit{"Unbek.Drumset", "Unknown drumset"};
    UnknownText DrumsChangeKit{"Unbek. Drumset", "Unknown drumset"};
    UnknownText Sound{"Unbek. Sound", "Unknown sound"};

    // Bank-searched sets (the Ketron arrangers): a sound is searched only on
    // these bank select MSBs, by MSB and program; any other bank, or one whose
    // search finds nothing, is named with the converter on by the first bank-0
    // sound of the program and the strip moved to bank 0 (named with nothing
    // where bank 0 lacks the program). The converter then also switches the LSB event off
    // on every query and sets a drum strip's MSB to 0; an unknown kit becomes
    // program 0, the bank left to that MSB step. Empty: not such a set.
    std::vector<int> SearchedMsb;
    // MSB 2 names line `program` of the user voices.
    bool UserBankMsb2 = false;
    // MSB 4: the live-drum list by program (empty for a pattern the set lacks),
    // or, when the two texts are set, a text followed by program + 1.
    bool LiveDrumsMsb4 = false;
    QString LiveDrumPatchText;    // "Live Drums, Program " (PatchName)
    QString LiveDrumChangeText;   // "Drum 2, Program " (ProgramChangeName)
    // The bank the converter's program fallback looks in; -1: any bank.
    int FallbackMsb = -1, FallbackLsb = -1;
    // PatchName with the converter on moves a melodic strip whose sound is
    // not listed to the fallback's bank (the program stays).
    bool FallbackWritesBank = false;
    // ProgramChangeName's fallback looks in every bank all the same.
    bool ProgramChangeAnyBank = false;
    // ProgramChangeName's fallback bank where it is not PatchName's.
    std::optional<int> ChangeFallbackMsb, ChangeFallbackLsb;
    // ProgramChangeName's fallback answers the entry it stops at even when
    // unnamed, and the empty text when the bank lacks the program.
    bool ChangeFallbackAnswersEmpty = false;
    // A sound entry without a name names nothing, in the exact lookup too.
    bool UnnamedFindsNothing = false;
    // The any-bank fallback stops at the first entry with the program: one
    // without a name finds nothing.
    bool FirstOfProgramDecides = false;
    // The converter's unknown-kit repair writes the program alone, the banks stay.
    bool KitRepairProgramOnly = false;
    // DrumsChangeName's answer for an unknown kit with the converter on, when
    // it is not the default kit's name.
    QString DrumsChangeDefault;
    // A strip's sound is named only on these bank select MSB values (a
    // program change row on any bank); empty: all.
    std::vector<int> SoundMsbs;
    // PatchName's unknown texts end with the values looked up, written as
    // "<text>MSB=m,LSB=l,PC=p" (the texts carry their own lead).
    bool UnknownShowsValues = false;

    // Bank select MSBs that make a strip a drum strip whatever its row.
    std::vector<int> KitMsbs;
    // Kits on this bank select MSB are found only with it; any other MSB
    // finds among the other kits (-1: no such bank). Its unknown kit answers
    // `ApartKit` when that text is given.
    int KitBankApart = -1;
    UnknownText ApartKit;
    // With the converter on, PatchName of a drum strip writes these bank
    // bytes whether or not the kit is found (-1: the byte stays); a strip on
    // the apart bank keeps its MSB. Of a melodic strip it writes `SoundMsb`.
    int KitMsb = -1, KitLsb = -1;
    int SoundMsb = -1;
    // A program no kit line holds that the set still names (nothing is written).
    int NamedKitProgram = -1;
    QString NamedKitName;
    // The queries' own names of some kits where the kit list spells them
    // otherwise: bank select MSB (-1: any), program, name.
    struct KitName {
        int Msb = -1;
        int Program = 0;
        QString Name;
    };
    std::vector<KitName> PatchKitNames, DrumsChangeKitNames;
    // DrumsChangeName's keys where they differ from `KitKeys`.
    std::optional<NameKeys> DrumsChangeKeys;
    // DrumsChangeName answers the default kit with the converter on.
    bool DrumsChangeFallback = true;
    // A sound not listed with bank select LSB 0 is looked for on the same
    // MSB with this LSB (-1: no such step).
    int LsbZeroTries = -1;
    // With the converter off, a sound not listed on bank select MSB 0 is
    // looked for with the same LSB and program on this MSB (ProgramChangeName)
    // or on any MSB (PatchName): a song's plain GM bank names the set's GM
    // sound. -1: no such step.
    int Msb0Tries = -1;
    // PatchName's text for an unknown sound where it is not `Sound`.
    UnknownText PatchSound;
};

// What the opener does when the strip's kit or sound is not in the lists
// and the converter is on.
// Program0: the program alone; All0: bank and program; Msb: the bank
// select MSB alone, the row shown that of the fallback's kit.
enum class KitFallback : uint8_t { None, Program0, All0, Msb };

// The lists a user-bank set's sound view shows or hides before it tests the
// bank, so that a refused bank leaves them so while the other lists keep the
// last opening's state: Keep touches none, HideKits hides the kit list,
// ShowCategories hides the kit list and shows the category list.
enum class RefusedLists : uint8_t { Keep, HideKits, ShowCategories };

struct OpenerSpec {
    DrumStrip Drums = DrumStrip::Strip10OrDrumPart;
    // The caption: prefix + " - Midikanal " / " - midi-channel " + channel;
    // a kit view with `KitChannel10` names channel 10 whatever the label
    // says, else the strip's own channel like the sound view.
    QString CaptionDe, CaptionEn;
    bool KitChannel10 = true;
    QString KitHeadingDe = QStringLiteral("Drumsets:"), KitHeadingEn = QStringLiteral("Drumsets:");
    QString SoundHeadingDe = QStringLiteral("Kategorien:"), SoundHeadingEn = QStringLiteral("Categories:");
    KitFallback Kits = KitFallback::Program0;
    // What the kit view matches the strip's kit by, when not as the names do.
    std::optional<NameKeys> KitKeys;
    // The kit the fallback writes (All0: all three; Program0: the program).
    int KitFallbackMsb = 0, KitFallbackLsb = 0, KitFallbackProgram = 0;
    bool SoundFallbackMsb0 = true;  // no sound found: bank select MSB 0
    bool SoundFallbackLsb0 = false;  // ... and bank select LSB 0 as well
    // Bank select MSB values whose sounds the browser can edit; empty: all.
    std::vector<int> AcceptedMsb;
    RefusedLists Refused = RefusedLists::Keep;
};

struct SoundSetDesc {
    int Code = 0;
    QString ClassName;
    QString CaptionDe, CaptionEn;  // the window's own caption, before an opener names the channel
    QString UserFile;              // "_Ketron_Event.txt"
    ListLayout Sounds;             // the sound lines (and their import message)
    KitLineForm Kits = KitLineForm::LsbProgram;
    // The bank a kit chosen from a line that names only its program stands
    // for (kit-lines = program): bank select MSB and LSB, 0 and 0 unless given.
    int KitLineMsb = 0, KitLineLsb = 0;
    // The program every kit line stands for whatever number it begins with; -1: the line's number.
    int KitLineProgram = -1;
    QString KitBreak = QStringLiteral("\r");  // between a kit message and the line
    QString KitTailMissing;        // " beim Import der Drums für ..." when a kit line has no notes
    QString KitTailBad;            // ... when its head does not read
    // kit-lines = fields, a line of fewer than five fields: whether it ends
    // the kit import (the kits after it stay unread), and whether its
    // message leaves the line out.
    bool KitShortEnds = false;
    bool KitShortHidesLine = false;
    // kit-lines = program: a first column without a blank is the kit's whole
    // name (the list holds no program there), and the kit is the one of the
    // shipped list's line at that place.
    bool KitNameWhole = false;
    NameRules Names;
    OpenerSpec Opener;
    FramePolicy Policy;
    bool SaveVoices = true;        // the category label offers "Voices speichern"
    QString SoundsLabel = QStringLiteral("Voices");  // over the sound list, in both languages
    int SoundsLabelX = -1;  // its left edge; -1: where the window's layout puts it
    // The English "goto first note" of "< >", as its tooltip: the words do not
    // fit the 40-pixel button, which keeps "< >" in both languages. Empty: none.
    QString FirstNoteHintEn;

    // When a user list file replaces the built-in sound list.
    Acceptance UserAccept = Acceptance::Exists;
    int UserCount = 0;
    // A file of 128 user voice names (bank MSB 2, LSB 0, program = line); the
    // browser then offers "Werksklänge" / "User Voices". Empty: no user bank.
    QString UserVoiceFile;
    // The first "&" of a name is doubled in the shown sound list.
    bool DoubleAmpersand = false;
    // The kit programs a click accepts; empty: every program.
    std::vector<int> KitPrograms;
    // A plain click on the category label saves the current sound table to
    // the user list file (instead of the label's "Voices speichern" menu).
    bool SaveOnLabelClick = false;
    // A press of any mouse button on the category label opens its menu (else
    // the label's context menu does).
    bool MenuOnLabelPress = false;
    // The user setting that sorts the sound lines, when the set has one; its
    // default is the row's own sorting (`Sounds.Sort`).
    QString SortSetting;
    // The built-in lists' names in the set's folder.
    QString SoundList = QStringLiteral("Sounds");
    QString KitList = QStringLiteral("DrumSet");
    // A user kit file: replaces the kit lines whole (names, programs and
    // notes), for the list, the clicks, the opener, the queries and the
    // drum editors alike. Empty: the kits are built in.
    QString UserKitFile;
    Acceptance KitAccept = Acceptance::Exists;
    int KitCount = 0;
    // Further sound lists appended in order, each opening new categories.
    struct MoreSounds {
        QString List;
        ListLayout Layout;
        bool OnlyWithTe200 = false;  // only with the Tradition Exclusiv 200 extension on
    };
    std::vector<MoreSounds> More;
    // A further kit list appended to the kits (the Tradition 200 kit).
    QString MoreKitList;
    bool MoreKitsOnlyWithTe200 = false;
    // Kit list rows: the kit line each row stands for; empty: every line in order.
    std::vector<int> KitRows;
    // Kit rows whose shown text is not the kit line's name: row, text.
    std::vector<std::pair<int, QString>> KitRowTexts;
    QString SaveVoicesDe = QStringLiteral("Voices speichern"), SaveVoicesEn = QStringLiteral("Voices speichern");
    int FormWidth = 500;  // the window's width in pixels
    int RevoicerX = 10;   // the left edge of "in Revoicer speichern"
    bool AlternatingSounds = false;  // the sound list's rows in alternating colours
    bool SaveTellsUser = false;  // a save tells the user where the file went
    // The English overwrite question of the save names the file (without its
    // extension) instead of saying "a file with the same name".
    bool SaveQuestionNamesFile = false;
    // The save writes the sound table as the browser built it (sorted, and
    // from the user's list file when one was read), not the shipped list.
    bool SaveWritesTable = false;
    // "Voices speichern" writes the sound list as the set read it: the
    // user's file when one replaced the shipped list, else the shipped one.
    bool SaveWritesLoadedList = false;
    // Lists in the set's folder only the drum editors read (kit note names by bank).
    std::vector<QString> NoteLists;
    // Prefixes or suffixes of the kit names by their bank.
    std::vector<NameRule> KitNames;
};

// The row of `code`; nullptr for a code whose browser is another family's
// or not built yet.
const SoundSetDesc* soundSetDesc(int code);
const std::vector<SoundSetDesc>& soundSetDescs();
// "" or why a file of data/sounds/ with sound-set rows was refused (its
// rows are then missing).
QString soundSetRowsError();
// The Ketron arrangers' rows of the row file at `path` (data/sounds/ketron-rows.txt);
// none and the fault in `error` when the file is damaged.
std::vector<SoundSetDesc> readKetronRows(const QString& path, QString* error = nullptr);
// The rows of a row file with one key per setting (data/sounds/category-rows.txt);
// none and the fault in `error` when the file is damaged.
std::vector<SoundSetDesc> readSoundSetRows(const QString& path, QString* error = nullptr);
// One section of a row file into a row: "" or what is wrong, and the line.
using RowSectionReader = std::function<QString(const Section&, SoundSetDesc&, int& line)>;
// The rows of the row file at `path`, each section read by `read`; a code
// standing twice or any fault refuses the file whole ("file, line N: ...").
std::vector<SoundSetDesc> readRowFile(const QString& path, QString* error, const RowSectionReader& read);

// How the set's "Voices speichern" asks before it overwrites the user's file.
inline OverwriteWording saveQuestionWording(const SoundSetDesc& d)
{
    return d.SaveQuestionNamesFile ? OverwriteWording::NamedEnglish : OverwriteWording::Standard;
}

}  // namespace vlx
