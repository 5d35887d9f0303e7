#pragma once
// The vocal step of the effect sync after a song was opened: the song's
// vocal harmony type is selected (its defaults reset the block's
// templates; a type the table lacks, or none, gives "Standard Trio" with
// harmony channel 16 and the harmony off, and nothing else of the song's),
// then the messages the editors show go from the import's load copies into
// their templates and the controls are set as a user would set them: each
// control's handler writes its template (the balance and effect depths
// write the level pairs, the switches 0/1 or 00/40), sends it through the
// output rule and marks the song changed. The templates end as these steps
// leave them, so that the song saved next holds what the editors show; the
// song's melody channel, which no step writes, stays as it came. Then the
// stored user slot is applied when the user asked for that.
#include "core/SongDocument.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectOutput.h"
#include "effects/EffectState.h"
#include "effects/VocalEffectController.h"
#include "effects/VocalHarmonyController.h"

#include <QString>
#include <QStringList>

namespace vlx {

struct VocalSyncOptions {
    bool German = false;
    // YamahaAutoVocalHarmony with its slot number.
    bool AutoVocalHarmony = false;
    int AutoVocalHarmonyIdx = 1;
    IEffectSlotStore* Store = nullptr;
};

struct VocalSyncResult {
    bool Ran = false;
    int HarmonyIndex = -1;       // the song's type row; -1 when the table lacks it
    QString HarmonyTag;          // the type shown
    bool HarmonyOn = false;      // the vocal harmony button
    int EffectIndex = -1;        // the song's vocal effect row; -1 when not found
    QString EffectTag;
    bool EffectOn = false;
    bool SwitchLit = false;      // the "Switch" caption: the song switches at two or more places
    bool SlotApplied = false;
    bool SongHadVocal = false;   // the song held a vocal message (a load copy or a switch)
    QStringList Values;          // what the controls show, "Balance = Ld=Hrm"
};

// Runs the vocal step on `vh` and `ve` (the editors' controllers, or ones
// made for the run when null). False `Ran` when the model has no vocal
// blocks or no track.
VocalSyncResult SyncVocalFromTrack(SongDocument& doc, ModelEffectRecords& rec, VocalLoadCopies& loads,
                                   const EffectModelDescriptor& d, const VocalSyncOptions& opt,
                                   VocalHarmonyController* vh = nullptr, VocalEffectController* ve = nullptr);

QString DescribeVocalSync(const VocalSyncResult& r);

}  // namespace vlx
