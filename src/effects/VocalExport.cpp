#include "effects/VocalExport.h"

#include "effects/EffectTrack.h"
#include "effects/VocalEditorRules.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <vector>

namespace vlx {

namespace {

void vocalVarLen(QByteArray& out, uint32_t v)
{
    uint8_t buf[5];
    int n = 0;
    buf[n++] = uint8_t(v & 0x7F);
    while ((v >>= 7) != 0) buf[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n > 0) out.append(char(buf[--n]));
}

bool vocalOn(const PtrMidiEvent e) { return e && e->DLength > 0; }

// The track: port 0 at tick 0, the name at tick 1, the type message (always)
// at 10 and each message that is on 10 ticks after the one before, end of
// track 10 after the last.
QByteArray vocalFile(const QString& name, const PtrMidiEvent type, const std::vector<PtrMidiEvent>& rest)
{
    QByteArray trk = QByteArray::fromHex("00FF210100");
    const QByteArray n = name.toLatin1();
    trk.append(char(0x01));
    trk.append(QByteArray::fromHex("FF03"));
    vocalVarLen(trk, uint32_t(n.size()));
    trk.append(n);
    int32_t last = 1, tick = 10;
    auto sysex = [&](const QByteArray& body) {
        vocalVarLen(trk, uint32_t(tick - last));
        last = tick;
        tick += 10;
        trk.append(char(0xF0));
        vocalVarLen(trk, uint32_t(body.size()));
        trk.append(body);
    };
    // The type message is written as it stands, on or off.
    sysex(type->DLength > 0 ? type->Meta.left(type->DLength) : type->Meta);
    for (const PtrMidiEvent& e : rest)
        if (vocalOn(e)) sysex(e->Meta.left(e->DLength));
    vocalVarLen(trk, uint32_t(tick - last));
    trk.append(QByteArray::fromHex("FF2F00"));
    QByteArray out = QByteArray::fromHex("4D546864000000060000000101E04D54726B");
    const uint32_t size = uint32_t(trk.size());
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char((size >> shift) & 0xFF));
    out.append(trk);
    return out;
}

QString vocalExportPath(const QString& name, const QString& songPath, const QString& dir)
{
    // A type name comes from data the user may replace: no separator in it
    // may lead the file elsewhere.
    QString stem = name;
    stem.replace(u'/', u'_');
    stem.replace(u'\\', u'_');
    const QString file = stem + QStringLiteral(".mid");
    if (!dir.isEmpty()) return QDir(dir).filePath(file);
    const int cut = songPath.lastIndexOf(u'/');
    return cut < 0 ? file : songPath.left(cut + 1) + file;
}

VocalExportResult vocalWrite(bool ok, const QByteArray& bytes, const QString& why, const QString& path, bool german)
{
    VocalExportResult r;
    if (!ok) {
        r.Message = why;
        return r;
    }
    r.Path = path;
    const QString q = u'"' + r.Path + u'"';
    QFile f(r.Path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        r.Message = german ? QStringLiteral("Fehler: Schreibvorgang der Datei ") + q +
                                 QStringLiteral(" konnnte nicht eingeleitet werden!")
                           : QStringLiteral("Error rewriting the midi file ") + q + u'!';
        return r;
    }
    const qint64 w = f.write(bytes);
    if (w < 0 || !f.flush()) {
        r.Message = (german ? QStringLiteral("Fehler beim Schreiben der Datei ") : QStringLiteral("Error writing the midi file ")) + q;
        return r;
    }
    if (w != bytes.size()) {
        r.Message = german ? QStringLiteral("Beim Speichern der Datei %1 sind nur %2 aus %3 Bytes gespeichert").arg(q).arg(w).arg(bytes.size())
                           : QStringLiteral("Error saving the midi file %1\rThere were only %2 from %3 bytes saved").arg(q).arg(w).arg(bytes.size());
        return r;
    }
    f.close();
    r.Written = true;
    return r;
}

}  // namespace

bool VocalExportOffered(const EffectModelDescriptor& d, VocalBlock block)
{
    if (!d.Row) return false;
    const VocalEditorBehaviour* b =
        VocalEditorOf(d.Row->Prefix, block == VocalBlock::Harmony ? VocalEditor::Harmony : VocalEditor::Effect);
    return b && b->Export;
}

QString VocalExportName(const VocalHarmonyController& vh)
{
    const QString t = vh.rowName();
    return u'_' + (t.isEmpty() ? QStringLiteral("No Effect") : t) + QStringLiteral("_VocalHarmony");
}

QString VocalExportName(const VocalEffectController& ve)
{
    const QString t = ve.rowName();
    return u'_' + (t.isEmpty() ? QStringLiteral("No Effect") : t) + QStringLiteral("_VocalEffect");
}

bool VocalExportBytes(const VocalHarmonyController& vh, const ModelEffectRecords& rec, QByteArray& out, QString* why)
{
    const TYamahaVocalHarmony& b = rec.VocalHarmony;
    if (!b.FxType) {
        if (why) *why = QStringLiteral("the model's effect track is not built");
        return false;
    }
    std::vector<PtrMidiEvent> rest(b.Parameter.begin(), b.Parameter.end());
    for (const PtrMidiEvent& e : {b.PartNumber, b.AdditionalParam, b.HarmonyChannel, b.MelodyChannel, b.LeadOutputLevel,
                                  b.HarmonyOutputLevel, b.LeadVEDryLevel, b.HarmonyVEDryLevel, b.LeadVESendLevel,
                                  b.HarmonyVESendLevel})
        rest.push_back(e);
    out = vocalFile(VocalExportName(vh), b.FxType, rest);
    return true;
}

bool VocalExportBytes(const VocalEffectController& ve, const ModelEffectRecords& rec, QByteArray& out, QString* why)
{
    const TYamahaVocalEffect& b = rec.VocalEffect;
    if (!b.FxType) {
        if (why) *why = QStringLiteral("the model's effect track is not built");
        return false;
    }
    if (ve.VocalEffectIndex() >= 0 && ve.VocalEffectIndex() == ve.noEffectRow()) {
        if (why) *why = QStringLiteral("\"No Effect\" has nothing to export");
        return false;
    }
    std::vector<PtrMidiEvent> rest(b.Parameter.begin(), b.Parameter.end());
    rest.push_back(b.OutputLevel);
    rest.push_back(b.Switch);
    out = vocalFile(VocalExportName(ve), b.FxType, rest);
    return true;
}

VocalExportResult VocalExport(const VocalHarmonyController& vh, const ModelEffectRecords& rec, const QString& songPath,
                              bool german, const QString& dir)
{
    QByteArray bytes;
    QString why;
    const bool ok = VocalExportBytes(vh, rec, bytes, &why);
    return vocalWrite(ok, bytes, why, vocalExportPath(VocalExportName(vh), songPath, dir), german);
}

VocalExportResult VocalExport(const VocalEffectController& ve, const ModelEffectRecords& rec, const QString& songPath,
                              bool german, const QString& dir)
{
    QByteArray bytes;
    QString why;
    const bool ok = VocalExportBytes(ve, rec, bytes, &why);
    return vocalWrite(ok, bytes, why, vocalExportPath(VocalExportName(ve), songPath, dir), german);
}

}  // namespace vlx
