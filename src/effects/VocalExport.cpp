/*
 * Turns the current state of a vocal harmony or vocal effect block into the bytes of a small MIDI
 * file and has that file written. The events come from the model's effect records, while the
 * controller only supplies the name of the row shown and, for the vocal effect, the test for "No
 * Effect". Both public export calls run through one template, which builds the bytes first and
 * writes a file only when that succeeded. A refusal travels back as text in the result's Message.
 * Nothing here changes the records or the controllers.
 */
#include "effects/VocalExport.h"

#include "effects/EffectTrack.h"
#include "effects/VocalEditorRules.h"

#include <algorithm>
#include <vector>

namespace vlx {

namespace {

// An event with DLength 0 is off although its bytes stay in Meta; a missing event counts as off
// too, so callers may pass null entries.
bool vocalOn(const PtrMidiEvent e) { return e && e->DLength > 0; }

// The type message (always, as it stands, on or off), then each message that is on.
QByteArray vocalFile(const QString& name, const PtrMidiEvent type, const std::vector<PtrMidiEvent>& rest)
{
    // An off type has DLength 0, and cutting to that length would leave an empty message, so its
    // whole Meta is taken. The pointer is not tested here: callers check FxType first.
    std::vector<QByteArray> bodies{type->DLength > 0 ? type->Meta.left(type->DLength) : type->Meta};
    for (const PtrMidiEvent& e : rest)
        if (vocalOn(e)) bodies.push_back(e->Meta.left(e->DLength));
    return BlockExportFileBytes(name, bodies);
}

}  // namespace

bool VocalExportOffered(const EffectModelDescriptor& d, VocalBlock block)
{
    if (!d.Row) return false;
    // A model without an entry for this editor gives null, which counts as not offered.
    const VocalEditorBehaviour* b =
        VocalEditorOf(d.Row->Prefix, block == VocalBlock::Harmony ? VocalEditor::Harmony : VocalEditor::Effect);
    return b && b->Export;
}

QString VocalExportName(const VocalHarmonyController& vh)
{
    const QString t = vh.rowName();
    // Before any type is shown the result is "_No Effect_VocalHarmony".
    return u'_' + (t.isEmpty() ? QStringLiteral("No Effect") : t) + QStringLiteral("_VocalHarmony");
}

QString VocalExportName(const VocalEffectController& ve)
{
    const QString t = ve.rowName();
    return u'_' + (t.isEmpty() ? QStringLiteral("No Effect") : t) + QStringLiteral("_VocalEffect");
}

namespace {

QString noTrack(bool german)
{
    return german ? QStringLiteral("Die Effekt-Spur des Modells ist nicht angelegt")
                  : QStringLiteral("the model's effect track is not built");
}

}  // namespace

bool VocalExportBytes(const VocalHarmonyController& vh, const ModelEffectRecords& rec, QByteArray& out, QString* why,
                      bool german)
{
    const TYamahaVocalHarmony& b = rec.VocalHarmony;
    if (!b.FxType) {
        if (why) *why = noTrack(german);
        return false;
    }
    std::vector<PtrMidiEvent> rest(b.Parameter.begin(), b.Parameter.end());
    // These follow the parameters in the order listed; vocalFile drops those that are null or off.
    for (const PtrMidiEvent& e : {b.PartNumber, b.AdditionalParam, b.HarmonyChannel, b.MelodyChannel, b.LeadOutputLevel,
                                  b.HarmonyOutputLevel, b.LeadVEDryLevel, b.HarmonyVEDryLevel, b.LeadVESendLevel,
                                  b.HarmonyVESendLevel})
        rest.push_back(e);
    out = vocalFile(VocalExportName(vh), b.FxType, rest);
    return true;
}

bool VocalExportBytes(const VocalEffectController& ve, const ModelEffectRecords& rec, QByteArray& out, QString* why,
                      bool german)
{
    const TYamahaVocalEffect& b = rec.VocalEffect;
    if (!b.FxType) {
        if (why) *why = noTrack(german);
        return false;
    }
    // The test for >= 0 matters: before any type the index is -1, and noEffectRow() is also -1
    // when the view lacks that row, so comparing alone would refuse the export.
    if (ve.VocalEffectIndex() >= 0 && ve.VocalEffectIndex() == ve.noEffectRow()) {
        if (why)
            *why = german ? QStringLiteral("\"No Effect\" hat nichts zu exportieren")
                          : QStringLiteral("\"No Effect\" has nothing to export");
        return false;
    }
    std::vector<PtrMidiEvent> rest(b.Parameter.begin(), b.Parameter.end());
    rest.push_back(b.OutputLevel);
    rest.push_back(b.Switch);
    out = vocalFile(VocalExportName(ve), b.FxType, rest);
    return true;
}

namespace {

// The controller's type selects the matching overloads of VocalExportBytes and VocalExportName, so
// the name inside the file and the file's own name agree.
template <class Controller>
VocalExportResult vocalExportOf(const Controller& c, const ModelEffectRecords& rec, const QString& songPath, bool german,
                                const QString& dir)
{
    QByteArray bytes;
    QString why;
    if (!VocalExportBytes(c, rec, bytes, &why, german)) {
        VocalExportResult r;
        r.Message = why;
        return r;
    }
    return WriteBlockExportFile(bytes, BlockExportFilePath(VocalExportName(c), songPath, dir), german);
}

}  // namespace

VocalExportResult VocalExport(const VocalHarmonyController& vh, const ModelEffectRecords& rec, const QString& songPath,
                              bool german, const QString& dir)
{
    return vocalExportOf(vh, rec, songPath, german, dir);
}

VocalExportResult VocalExport(const VocalEffectController& ve, const ModelEffectRecords& rec, const QString& songPath,
                              bool german, const QString& dir)
{
    return vocalExportOf(ve, rec, songPath, german, dir);
}

}  // namespace vlx
