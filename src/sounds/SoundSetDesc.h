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
#include <vector>

namespace vlx {

// How a kit line of the set's built-in kit list reads.
enum class KitLineForm : uint8_t {
    // "p name<TAB>notes", the notes "note name" separated by commas, or
    // "##p": the note list of the first kit with program p.
    ProgramSharing,
    // "lsb p name<TAB>notes", the notes "note name" separated by TABs.
    LsbProgram,
};

// Which strips count as drum strips.
enum class DrumStrip : uint8_t {
    Strip10OrDrumPart,  // the tenth strip, or a strip with a drum part
    Strip10,            // the tenth strip alone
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
};

// What the opener does when the strip's kit or sound is not in the lists
// and the converter is on.
enum class KitFallback : uint8_t { None, Program0, All0 };

struct OpenerSpec {
    DrumStrip Drums = DrumStrip::Strip10OrDrumPart;
    // The caption: prefix + " - Midikanal " / " - midi-channel " + channel;
    // a kit view with `KitChannel10` names channel 10 whatever the label says.
    QString CaptionDe, CaptionEn;
    bool KitChannel10 = true;
    QString KitHeadingDe = QStringLiteral("Drumsets:"), KitHeadingEn = QStringLiteral("Drumsets:");
    QString SoundHeadingDe = QStringLiteral("Kategorien:"), SoundHeadingEn = QStringLiteral("Categories:");
    KitFallback Kits = KitFallback::Program0;
    bool SoundFallbackMsb0 = true;  // no sound found: bank select MSB 0
    // Bank select MSB values whose sounds the browser can edit; empty: all.
    std::vector<int> AcceptedMsb;
};

struct SoundSetDesc {
    int Code = 0;
    QString ClassName;
    QString CaptionDe, CaptionEn;  // the window's own caption, before an opener names the channel
    QString UserFile;              // "_Ketron_Event.txt"
    ListLayout Sounds;             // the sound lines (and their import message)
    KitLineForm Kits = KitLineForm::LsbProgram;
    QString KitTailMissing;        // " beim Import der Drums für ..." when a kit line has no notes
    QString KitTailBad;            // ... when its head does not read
    NameRules Names;
    OpenerSpec Opener;
    FramePolicy Policy;
    bool SaveVoices = true;        // the category label offers "Voices speichern"
};

// The row of `code`; nullptr for a code whose browser is another family's
// or not built yet.
const SoundSetDesc* soundSetDesc(int code);
const std::vector<SoundSetDesc>& soundSetDescs();

}  // namespace vlx
