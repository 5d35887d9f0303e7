#pragma once
// The one-block export of the vocal editors: the vocal harmony or the vocal
// effect block's template messages as a one-track Standard MIDI File beside
// the song ("_" + type + "_VocalHarmony.mid" / "_VocalEffect.mid"), so that
// the block can be loaded on its own. The windows' caption click and smftool
// run the same functions. Models offer it through "vocal-export" in
// models.txt (vocal-harmony, vocal-effect).
#include "effects/BlockFileExport.h"
#include "effects/VocalEffectController.h"
#include "effects/VocalHarmonyController.h"

#include <QByteArray>
#include <QString>

namespace vlx {

enum class VocalBlock : uint8_t { Harmony, Effect };

using VocalExportResult = BlockExportResult;

// Whether the model's editor of `block` writes a block file.
bool VocalExportOffered(const EffectModelDescriptor& d, VocalBlock block);
// The export's name: "_" + the type shown ("No Effect" before any) + "_VocalHarmony" / "_VocalEffect".
QString VocalExportName(const VocalHarmonyController& vh);
QString VocalExportName(const VocalEffectController& ve);
// The file's bytes; false with `why` when there is nothing to write (no
// track; the vocal effect's "No Effect"), in German when `german`.
bool VocalExportBytes(const VocalHarmonyController& vh, const ModelEffectRecords& rec, QByteArray& out,
                      QString* why = nullptr, bool german = false);
bool VocalExportBytes(const VocalEffectController& ve, const ModelEffectRecords& rec, QByteArray& out,
                      QString* why = nullptr, bool german = false);
// Writes the file beside `songPath` (or into `dir` when given), replacing one of that name.
VocalExportResult VocalExport(const VocalHarmonyController& vh, const ModelEffectRecords& rec, const QString& songPath,
                              bool german, const QString& dir = QString());
VocalExportResult VocalExport(const VocalEffectController& ve, const ModelEffectRecords& rec, const QString& songPath,
                              bool german, const QString& dir = QString());

}  // namespace vlx
