#pragma once
// A plain-text account of a model's effect track: its name and size, each
// block in the model's order with its effect type and part, its templates
// (role, address, data, on or off) and the song track the import took the
// first block messages from. `smftool effects show` prints it.
#include "core/Track.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectState.h"

#include <QString>

namespace vlx {

struct EffectTrackReportOptions {
    bool All = false;             // inactive templates too
    EffectTrackOptions Track;     // the blocks the build made (the master EQ)
    VocalLoadCopies* Loads = nullptr;   // the model's switch list, when it keeps one
};

QString DescribeEffectTrack(const EffectModelDescriptor& d, const TMyTrack* track, ModelEffectRecords& rec,
                            int sourceTrack, const EffectTrackReportOptions& opt = {});

}  // namespace vlx
