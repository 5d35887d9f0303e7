/*
 * Turns the text table of editor differences into a map from (model, editor name) to behaviour and
 * looks rows up in it. VocalEditors() reads the file on its first call and hands the bytes to
 * ParseVocalEditorTable, whose callback checks one row at a time. A fault leaves Error set and
 * Rows empty, and lookups then give null as for a model without a row.
 */
#include "effects/VocalEditorRules.h"

#include "core/ShippedData.h"
#include "effects/EditorTableReader.h"

namespace vlx {

// These words are both the row names in the file and half of the map key, so changing one here
// orphans the rows that use it.
QString VocalEditorName(VocalEditor editor)
{
    switch (editor) {
    case VocalEditor::Harmony: return QStringLiteral("vocal-harmony");
    case VocalEditor::Effect: return QStringLiteral("vocal-effect");
    case VocalEditor::SlotDialog: break;
    }
    return QStringLiteral("slot-dialog");
}

const VocalEditorBehaviour* VocalEditorTable::find(const QString& model, VocalEditor editor) const
{
    // The map compares QStrings exactly, so the model must match in case too.
    auto it = Rows.find({model, VocalEditorName(editor)});
    return it == Rows.end() ? nullptr : &it->second;
}

VocalEditorTable ParseVocalEditorTable(const QByteArray& text, const QString& fileName)
{
    VocalEditorTable t;
    t.Error = ReadEditorTable(text, fileName, [&t](const EditorTableRow& r) {
        if (r.Name != VocalEditorName(VocalEditor::Harmony) && r.Name != VocalEditorName(VocalEditor::Effect) &&
            r.Name != VocalEditorName(VocalEditor::SlotDialog))
            return QStringLiteral("unknown editor \"%1\"").arg(r.Name);
        VocalEditorBehaviour b;
        b.Caption = r.Caption;
        for (const QString& flag : r.Flags) {
            if (flag == QLatin1String("export")) b.Export = true;
            else if (flag == QLatin1String("type-steps")) b.TypeSteps = true;
            else if (flag == QLatin1String("pass-arrows")) b.PassArrows = true;
            else if (flag == QLatin1String("level-before-switch")) b.LevelBeforeSwitch = true;
            else if (flag == QLatin1String("fixed-part-rows")) b.FixedPartRows = true;
            else if (flag == QLatin1String("close-box")) b.CloseBox = true;
            else if (flag == QLatin1String("plain-dialogs")) b.PlainDialogs = true;
            else if (flag == QLatin1String("hand-buttons")) b.HandSwitchButtons = true;
            else if (flag == QLatin1String("keep-unmoved")) b.KeepUnmoved = true;
            else if (flag == QLatin1String("part-rows-at-type")) b.PartRowsAtType = true;
            else if (flag == QLatin1String("low-key-type-value")) b.LowKeyTypeValue = true;
            else if (flag.startsWith(QLatin1String("menus-right="))) {
                // 12 is the length of "menus-right=". "menus-right=25/5" gives 25 and 5; a and c
                // stay false unless there are two parts, so the one test below covers a wrong
                // count and a bad number.
                const QStringList v = flag.mid(12).split(u'/');
                bool a = false, c = false;
                if (v.size() == 2) {
                    b.TypeMenuRight = v[0].toInt(&a);
                    b.ChordalMenuRight = v[1].toInt(&c);
                }
                if (!a || !c) return QStringLiteral("bad flag \"%1\"").arg(flag);
            }
            else return QStringLiteral("unknown flag \"%1\"").arg(flag);
        }
        // emplace leaves an existing key alone and reports false, which catches a second row for
        // the same model and editor.
        if (!t.Rows.emplace(std::pair{r.Model, r.Name}, b).second) return QStringLiteral("\"%1\" given twice").arg(r.Name);
        return QString();
    });
    // Rows stored before the fault go too, so no editor works from half a table.
    if (!t.Error.isEmpty()) t.Rows.clear();
    return t;
}

const VocalEditorTable& VocalEditors()
{
    static const VocalEditorTable table = [] {
        const QString path = shippedDataDir() + QStringLiteral("/effects/vocal-editors.txt");
        QByteArray bytes;
        if (!ReadEditorTableFile(path, bytes)) {
            VocalEditorTable t;
            t.Error = QStringLiteral("%1: cannot be read").arg(path);
            return t;
        }
        return ParseVocalEditorTable(bytes, QStringLiteral("vocal-editors.txt"));
    }();
    return table;
}

// Null can also mean that the table failed to load; VocalEditors().Error tells the two cases
// apart.
const VocalEditorBehaviour* VocalEditorOf(const QString& model, VocalEditor editor)
{
    return VocalEditors().find(model, editor);
}

}  // namespace vlx
