/*
 * Feeds the rows of a sectioned text table one by one to a callback that judges them, and stops at
 * the first row it refuses.
 */
#include "effects/EditorTableReader.h"

#include "core/FileRead.h"
#include "core/SectionFile.h"

namespace vlx {

QString ReadEditorTable(const QByteArray& text, const QString& fileName,
                        const std::function<QString(const EditorTableRow&)>& row)
{
    const SectionFile file = ParseSections(text, fileName);
    if (!file.ok()) return file.Error;
    for (const Section& section : file.Sections)
        for (const SectionRow& line : section.Rows) {
            EditorTableRow r;
            r.Model = section.Name;
            r.Name = line.Key;
            const qsizetype bar = line.Value.indexOf(u'|');
            r.Caption = (bar < 0 ? line.Value : line.Value.left(bar)).trimmed();
            // Only the first bar divides: "Depth | a  b" gives the caption "Depth" and the flags
            // "a" and "b"; without a bar the flags stay empty.
            if (bar >= 0) r.Flags = line.Value.mid(bar + 1).split(u' ', Qt::SkipEmptyParts);
            const QString why = row(r);
            if (!why.isEmpty()) return SectionFault(fileName, line.Line, why);
        }
    return {};
}

bool ReadEditorTableFile(const QString& path, QByteArray& bytes)
{
    return ReadFileBytes(path, bytes).ok();
}

}  // namespace vlx
