#pragma once
// The editor tables in data/effects/ (editors.txt, vocal-editors.txt, ...):
// "[model]" sections of "name = Caption | flag flag" rows, read by the
// section-file reader. Each table checks its own names and flags.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace vlx {

struct EditorTableRow {
    QString Model;     // the section's name
    QString Name;      // left of "="
    QString Caption;   // right of "=", up to "|"
    QStringList Flags; // the words after "|"
};

// Hands every row to `row`, which answers "" or why the row is wrong.
// Answers "" or the first fault as "fileName, line N: why".
QString ReadEditorTable(const QByteArray& text, const QString& fileName,
                        const std::function<QString(const EditorTableRow&)>& row);

// The whole shipped file at `path` into `bytes`; false when it cannot be read.
bool ReadEditorTableFile(const QString& path, QByteArray& bytes);

}  // namespace vlx
