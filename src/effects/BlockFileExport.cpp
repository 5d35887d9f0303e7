/*
 * Turns the effect block on show into a small MIDI file and saves it. Export first asks
 * ExportBytes for the bytes, which either refuses with a reason or gathers the SysEx bodies in a
 * fixed order and passes them to BlockExportFileBytes. Only when that succeeds is a path worked
 * out and the file written. The controller's methods supply the block's state, while the free
 * functions work from their arguments alone. Track name and file name start from the same stem.
 */
#include "effects/BlockFileExport.h"

#include "effects/BlockController.h"
#include "effects/TemplateEdit.h"

#include "core/Ansi.h"
#include "core/FileSave.h"

#include <QDir>
#include <QFileInfo>

namespace vlx {

namespace {

// Writes a MIDI variable-length number: seven bits a byte, high group first, the top bit set on
// each byte but the last. The groups come off low end first, so they are buffered and sent out
// backwards: 200 yields 0x48, then 0x81, and is written 81 48. Five bytes hold any 32-bit value.
void exportVarLen(QByteArray& out, uint32_t v)
{
    uint8_t buf[5];
    int n = 0;
    buf[n++] = uint8_t(v & 0x7F);
    while ((v >>= 7) != 0) buf[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n > 0) out.append(char(buf[--n]));
}

}  // namespace

QByteArray BlockExportFileBytes(const QString& name, const std::vector<QByteArray>& sysexBodies)
{
    QByteArray trk = QByteArray::fromHex("00FF210100");
    const QByteArray n = stringToAnsi(name);
    trk.append(char(0x01));
    trk.append(QByteArray::fromHex("FF03"));
    exportVarLen(trk, uint32_t(n.size()));
    trk.append(n);
    // The name stands at tick 1, so the first body gets a delta of 9 and later ones 10. With no
    // bodies the end of track falls at tick 10.
    int32_t last = 1, tick = 10;
    for (const QByteArray& body : sysexBodies) {
        exportVarLen(trk, uint32_t(tick - last));
        last = tick;
        tick += 10;
        // The length counts the body without the F0. No closing F7 is added here, so a body has to
        // bring its own.
        trk.append(char(0xF0));
        exportVarLen(trk, uint32_t(body.size()));
        trk.append(body);
    }
    exportVarLen(trk, uint32_t(tick - last));
    trk.append(QByteArray::fromHex("FF2F00"));
    QByteArray out = QByteArray::fromHex("4D546864000000060000000101E04D54726B");
    // The track is built beforehand because its length must precede it, high byte first: 300 bytes
    // give 00 00 01 2C.
    const uint32_t size = uint32_t(trk.size());
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char((size >> shift) & 0xFF));
    out.append(trk);
    return out;
}

QString BlockExportFilePath(QString stem, const QString& songPath, const QString& dir)
{
    stem.replace(u'/', u'_');
    stem.replace(u'\\', u'_');
    const QString file = stem + QStringLiteral(".mid");
    if (!dir.isEmpty()) return QDir(dir).filePath(file);
    // Keeps the song's folder with its slash: "songs/a.mid" and the stem "x" give "songs/x.mid".
    const int cut = songPath.lastIndexOf(u'/');
    return cut < 0 ? file : songPath.left(cut + 1) + file;
}

BlockExportResult WriteBlockExportFile(const QByteArray& bytes, const QString& path, bool german)
{
    BlockExportResult r;
    r.Path = path;
    const QString q = u'"' + r.Path + u'"';
    const FileSaveResult w = SaveFileBytes(r.Path, bytes);
    // Ok and NotAFile return with their result complete; the other cases break, so that
    // WithSaveReason can work on their message.
    switch (w.status) {
    case FileSaveResult::Ok: r.Written = true; return r;
    case FileSaveResult::NotAFile: r.Message = NotAFileMessage(r.Path, german); return r;
    case FileSaveResult::OpenFault:
        r.Message = german ? QStringLiteral("Fehler: Schreibvorgang der Datei ") + q +
                                 QStringLiteral(" konnnte nicht eingeleitet werden!")
                           : QStringLiteral("Error rewriting the midi file ") + q + u'!';
        break;
    case FileSaveResult::ShortWrite:
        r.Message = german ? QStringLiteral("Beim Speichern der Datei %1 sind nur %2 aus %3 Bytes gespeichert").arg(q).arg(w.written).arg(bytes.size())
                           : QStringLiteral("Error saving the midi file %1\rThere were only %2 from %3 bytes saved").arg(q).arg(w.written).arg(bytes.size());
        break;
    case FileSaveResult::WriteFault:
        r.Message = (german ? QStringLiteral("Fehler beim Schreiben der Datei ") : QStringLiteral("Error writing the midi file ")) + q;
        break;
    }
    r.Message = WithSaveReason(r.Message, w);
    return r;
}

// ---- One-block export ------------------------------------------------------------------

bool BlockController::canExport() const { return m_d.Row->exportsBlock(blockName()); }

// `out` is assigned only on success; on a refusal it stays as it was and `why`, which may be null,
// gets the reason.
bool BlockController::ExportBytes(QByteArray& out, QString* why) const
{
    auto refuse = [&](const QString& w) {
        if (why) *why = w;
        return false;
    };
    const PtrMidiEvent type = event(0);
    if (!type) return refuse(QStringLiteral("the model's effect track is not built"));
    if (!shownType()) return refuse(QStringLiteral("no effect type is shown"));
    if (m_row == noEffectRow()) return refuse(QStringLiteral("\"No Effect\" has nothing to export"));
    if (m_row == thruRow()) return refuse(QStringLiteral("\"Through\" has nothing to export"));
    // Zero or less sets no limit. With 5, rows 0 to 4 export and row 5 is refused.
    if (m_block == EffectBlockId::Variation && m_d.Row->VariationExportBelow > 0 && m_row >= m_d.Row->VariationExportBelow)
        return refuse(QStringLiteral("the %1 variation exports only the types before row %2")
                          .arg(m_d.Row->Name)
                          .arg(m_d.Row->VariationExportBelow));

    // The type message (always), then the block's messages that are on:
    // parameters, pan, return and sends, the connection and the part, the
    // controller depths. A switched-off type event plays the type shown,
    // whose name the file takes; its bytes may still be those of a song's
    // type the table lacks, so the message is built from the type shown.
    QByteArray typeMsg = type->Meta;
    if (!TemplateOn(type)) {
        const YamahaEffectType* shown = shownType();
        QByteArray typeBytes;
        typeBytes.append(char(shown->MSB & 0x7F));
        typeBytes.append(char(shown->LSB & 0x7F));
        const QByteArray built = TemplateMessageBytes(type->Meta, layout(), typeBytes);
        // When no message can be built, the stored one goes out instead.
        if (!built.isEmpty()) typeMsg = built;
    }
    std::vector<QByteArray> bodies{typeMsg};
    // Only the first DLength bytes of these events are taken, while the type message goes in
    // whole.
    auto onlyOn = [&](const PtrMidiEvent e) {
        if (TemplateOn(e)) bodies.push_back(e->Meta.left(e->DLength));
    };
    for (int n = 1; n <= 16; ++n) onlyOn(event(n));
    // The fixed rows are walked twice, since the connection and the part must come between the
    // level rows and the depth rows.
    for (const BlockControlRow& r : fixedRows().Rows)
        if (!r.depth()) onlyOn(event(r.N));
    onlyOn(connectionEvent());
    onlyOn(partEvent());
    for (const BlockControlRow& r : fixedRows().Rows)
        if (r.depth()) onlyOn(event(r.N));
    out = BlockExportFileBytes(u'_' + rowName() + u'_' + blockWord(), bodies);
    return true;
}

QString BlockController::ExportPath(const QString& songPath, const QString& dir) const
{
    return BlockExportFilePath(u'_' + rowName() + u'_' + blockWord(), songPath, dir);
}

BlockExportResult BlockController::Export(const QString& songPath, const QString& dir) const
{
    QByteArray bytes;
    QString why;
    if (!ExportBytes(bytes, &why)) {
        BlockExportResult r;
        r.Message = why;
        r.Refused = true;
        return r;
    }
    return WriteBlockExportFile(bytes, ExportPath(songPath, dir), m_german);
}

}  // namespace vlx
