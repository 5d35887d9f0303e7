#include "effects/EditorTableReader.h"

#include <QFile>

namespace vlx {

QString ReadEditorTable(const QByteArray& text, const QString& fileName,
                        const std::function<QString(const EditorTableRow&)>& row)
{
    QString model;
    int lineNo = 0;
    auto fail = [&](const QString& why) { return QStringLiteral("%1, line %2: %3").arg(fileName).arg(lineNo).arg(why); };
    for (const QByteArray& raw : text.split('\n')) {
        ++lineNo;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']') || line.size() < 3) return fail(QStringLiteral("bad section"));
            model = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        if (model.isEmpty()) return fail(QStringLiteral("a row before the first section"));
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) return fail(QStringLiteral("no \"=\""));
        EditorTableRow r;
        r.Model = model;
        r.Name = line.left(eq).trimmed();
        const QString rest = line.mid(eq + 1);
        const qsizetype bar = rest.indexOf(u'|');
        r.Caption = (bar < 0 ? rest : rest.left(bar)).trimmed();
        if (bar >= 0) r.Flags = rest.mid(bar + 1).split(u' ', Qt::SkipEmptyParts);
        const QString why = row(r);
        if (!why.isEmpty()) return fail(why);
    }
    return {};
}

bool ReadEditorTableFile(const QString& path, QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    bytes = f.readAll();
    return true;
}

}  // namespace vlx
