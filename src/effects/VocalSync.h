#pragma once
// The vocal step of the effect sync after a song was opened: the vocal
// harmony type is selected first (its defaults reset the block's templates),
// then every message the import kept in the load copies goes into its
// template and the controls show it, then the stored user slot is applied
// when the user asked for that. Nothing is sent and the song is not marked
// changed. The templates end on and off as the build made them, holding
// the values the controls show, plus every message the song had (each load
// copy that holds one ends in its template, so that saving loses none and
// adds none); only a user slot applied here writes more.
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
