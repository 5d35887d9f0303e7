#include "effects/VocalEditorRules.h"

#include "core/ShippedData.h"

#include <QFile>
#include <QStringList>

namespace vlx {

QString VocalEditorName(VocalEditor editor)
{
    return editor == VocalEditor::Harmony ? QStringLiteral("vocal-harmony") : QStringLiteral("vocal-effect");
}

const VocalEditorBehaviour* VocalEditorTable::find(const QString& model, VocalEditor editor) const
{
    auto it = Rows.find({model, VocalEditorName(editor)});
    return it == Rows.end() ? nullptr : &it->second;
}

VocalEditorTable ParseVocalEditorTable(const QByteArray& text, const QString& fileName)
{
    VocalEditorTable t;
    QString model;
    int lineNo = 0;
    auto fail = [&](const QString& why) {
        t.Rows.clear();
        t.Error = QStringLiteral("%1, line %2: %3").arg(fileName).arg(lineNo).arg(why);
        return t;
    };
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
        const QString editor = line.left(eq).trimmed();
        if (editor != VocalEditorName(VocalEditor::Harmony) && editor != VocalEditorName(VocalEditor::Effect))
            return fail(QStringLiteral("unknown editor \"%1\"").arg(editor));
        const QString rest = line.mid(eq + 1);
        const qsizetype bar = rest.indexOf(u'|');
        VocalEditorBehaviour b;
        b.Caption = (bar < 0 ? rest : rest.left(bar)).trimmed();
        if (bar >= 0) {
            for (const QString& flag : rest.mid(bar + 1).split(u' ', Qt::SkipEmptyParts)) {
                if (flag == QLatin1String("export")) b.Export = true;
                else if (flag == QLatin1String("type-steps")) b.TypeSteps = true;
                else return fail(QStringLiteral("unknown flag \"%1\"").arg(flag));
            }
        }
        if (!t.Rows.emplace(std::pair{model, editor}, b).second)
            return fail(QStringLiteral("\"%1\" given twice").arg(editor));
    }
    return t;
}

const VocalEditorTable& VocalEditors()
{
    static const VocalEditorTable table = [] {
        const QString path = shippedDataDir() + QStringLiteral("/effects/vocal-editors.txt");
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            VocalEditorTable t;
            t.Error = QStringLiteral("%1: cannot be read").arg(path);
            return t;
        }
        return ParseVocalEditorTable(f.readAll(), QStringLiteral("vocal-editors.txt"));
    }();
    return table;
}

const VocalEditorBehaviour* VocalEditorOf(const QString& model, VocalEditor editor)
{
    return VocalEditors().find(model, editor);
}

}  // namespace vlx
