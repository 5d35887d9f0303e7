#pragma once
// How the vocal harmony and vocal effect editors of a model differ: the
// caption, the one-block export, the Ctrl+arrow type steps and where the
// arrow keys go. Read at run
// time from data/effects/vocal-editors.txt.
#include <QByteArray>
#include <QString>

#include <map>
#include <utility>

namespace vlx {

// SlotDialog: the German caption of the vocal harmony editor's slot-save
// dialog where the model's differs from "Vocal Harmony User-Data speichern".
enum class VocalEditor : uint8_t { Harmony, Effect, SlotDialog };

struct VocalEditorBehaviour {
    QString Caption;
    bool Export = false;
    bool TypeSteps = false;
    bool PassArrows = false;   // the arrow keys go on to the program's keyboard (else they do nothing)
    bool LevelBeforeSwitch = false;   // the keys' row 17 is the output level, 18 the switch (else the reverse)
    bool FixedPartRows = false;   // the mode field and the Part page's rows stay as designed for every type
    bool CloseBox = false;   // the slot-save dialog has a close box (else no border icons)
    bool PlainDialogs = false;   // the slot-save and auto-switch dialogs take neither Enter as OK nor Esc
    bool HandSwitchButtons = false;   // the auto-switch dialog's OK and Cancel show the hand cursor
    bool PartRowsAtType = false;   // the Part page's enabled rows follow the pitch correction a type display set
    bool KeepUnmoved = false;   // a type change runs no handler for a row none of its moves changes
    bool LowKeyTypeValue = false;   // the overview's key type value label stands 1 pixel below its caption
    // How far right of the type field's designed right end (20 pixels left
    // of where it stands) the type menu opens, and of its field's right end
    // the chordal type menu.
    int TypeMenuRight = 25, ChordalMenuRight = 5;
};

struct VocalEditorTable {
    std::map<std::pair<QString, QString>, VocalEditorBehaviour> Rows;   // (model, "vocal-harmony"/"vocal-effect"/"slot-dialog")
    QString Error;
    const VocalEditorBehaviour* find(const QString& model, VocalEditor editor) const;
};

QString VocalEditorName(VocalEditor editor);
VocalEditorTable ParseVocalEditorTable(const QByteArray& text, const QString& fileName);
const VocalEditorTable& VocalEditors();
// The model's editor ("PSRSX900"); null when the model has none.
const VocalEditorBehaviour* VocalEditorOf(const QString& model, VocalEditor editor);

}  // namespace vlx
