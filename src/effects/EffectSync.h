#pragma once
// What the main window's effect buttons and the block editors show after a
// song was opened: one pass over the blocks of the main output's model, in
// the order of the model's windows (chorus, variation, insertion blocks,
// master EQ, reverb), each block loaded from its template events by its
// BlockController (the load rule lives there), the stored user settings of
// untouched blocks applied where the user asked for it, and each block's
// button state and tag collected.
//
// Qt-free; the window code shows the result, smftool prints it.
#include "core/SongDocument.h"
#include "effects/BlockController.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectOutput.h"
#include "effects/EffectState.h"
#include "effects/VocalSync.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace vlx {

struct EffectSyncOptions {
    // The song's effect messages are taken over at all (AutoSysex and
    // YamahaDSPsEnabled); off: every button off with its default tag.
    bool Enabled = true;
    // YamahaAutoChorus, YamahaAutoReverb, YamahaAutoMasterEQ: an untouched
    // block takes its stored user setting.
    bool AutoChorus = false;
    bool AutoReverb = false;
    bool AutoMasterEQ = false;
    // UseYamahaMasterEQ: the master EQ templates are built and read.
    bool MasterEQ = false;
    bool German = false;
    IEffectSlotStore* Store = nullptr;   // null: no user settings
    // The vocal blocks (UseYamahaVocalHarmony) and the import's load copies
    // of the model; without them the vocal step does not run.
    bool VocalHarmony = false;
    VocalLoadCopies* Loads = nullptr;
    // YamahaAutoVocalHarmony and its slot.
    bool AutoVocalHarmony = false;
    int AutoVocalHarmonyIdx = 1;
    // The vocal editors' own controllers when they exist; else the step makes its own.
    VocalHarmonyController* VocalHarmonyEditor = nullptr;
    VocalEffectController* VocalEffectEditor = nullptr;
    // The part menus' item text of a strip as the patch-name display writes
    // it before the sync ("Ch 4 - GrandPiano"): a variation or insertion
    // block on that part shows it as its label and in its button's tag.
    // Null: the part's own label ("Ch 4").
    std::function<QString(int strip)> PartItemText;
};

// One main-window button.
struct EffectSyncButton {
    EffectWindowKind Kind = EffectWindowKind::Chorus;
    int Dsp = 0;              // the insertion block's number
    QString Id;               // "chorus", "variation", "insertion3", "master-eq", "reverb"
    bool On = false;
    QString Tag;              // type name; variation and insertion: name, CR, part label
    QString Row;              // the type row shown (empty: no block loaded)
    QString Part;             // the part label (variation, insertion)
    // "P3 = 1.2Hz", "Return = 80": the value text of every event that is on.
    QStringList Values;
    bool SlotApplied = false;
};

// The colours of a Motif rack part's marks on the sound window (alpha, red, green, blue).
inline constexpr uint32_t kMotifMarkOff = 0xFF000000;       // the part's insertion switch is off
inline constexpr uint32_t kMotifMarkVoice = 0xFFD8D2C7;     // as the voice brings it
inline constexpr uint32_t kMotifMarkChanged = 0xFF1265E1;   // the song changed it

// One Motif rack part's marks: its insertion A and B and their connection.
struct MotifPartMarks {
    QString TagA, TagB;           // the effect names the insertion windows show
    uint32_t ColourA = kMotifMarkOff, ColourB = kMotifMarkOff;
    QString Connection;           // "||", "->", "<-"; empty for any other value
    uint32_t ConnectionColour = kMotifMarkOff;
};

struct EffectSyncResult {
    bool Ran = false;                       // the blocks were loaded from the track
    std::vector<EffectSyncButton> Buttons;  // in the model's order
    VocalSyncResult Vocal;                  // the vocal step (Ran false when it did not run)
    // The Motif racks with part insertions: each part's marks.
    bool MotifPartsRan = false;
    std::array<MotifPartMarks, 16> MotifParts{};
    // The strip to select again (the part EQ shows what the sync preset); -1: none.
    int ReselectStrip = -1;
    const EffectSyncButton* find(const QString& id) const;
};

// A loaded block controller's button: state, row, part and the value text of every event that is on.
void CollectEffectSyncButton(const BlockController& c, EffectSyncButton& b);

// The buttons as they stand without a synced song: off, tags "Chorus",
// "DSP 1" (the variation) .. "DSP n", "Master EQ", "Reverb".
EffectSyncResult DefaultEffectButtons(const EffectModelDescriptor& d);

// Loads every XG block of `d` from the document's effect track. Writes only
// what the load rule switches off (without marking the song changed), the
// microphone move of a model with one, and the user settings applied.
EffectSyncResult SyncEffectsFromTrack(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d,
                                      const EffectSyncOptions& opt);

// The result as smftool prints it, one line per button and value.
QString DescribeEffectSync(const EffectSyncResult& r);

}  // namespace vlx
