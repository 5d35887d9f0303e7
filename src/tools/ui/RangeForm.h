#pragma once
// The delete-range and copy-range dialogs: one window with two or three
// position rows (measure and beat), driven by which tool it runs. Not modal;
// one instance per tool, kept between uses so that the position popup can
// fill its fields.
#include "core/SongDocument.h"
#include "tools/ToolContext.h"

#include <QDialog>

#include <functional>

class QColor;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vlx {

struct RangeDialogServices {
    bool German = false;
    std::function<void(const QString&)> Message;
    // The tool's context at the time of the run (questions, note check, lyrics).
    std::function<ToolContext()> Context;
    // Keys and key releases the dialog does not use go to the virtual keyboard.
    std::function<void(QKeyEvent*)> KeyPress;
    std::function<void(QKeyEvent*)> KeyRelease;
    // The dialog closed (after a run or a cancel): the popup's end and
    // destination entries are disabled again.
    std::function<void()> Closed;
    // A run changed the song: the undo entries take the document's label.
    std::function<void()> UndoSet;
};

enum class RangeTool { Delete, Copy };

// The keys of a dialog with position fields: Esc cancels; while a position
// field has the focus it keeps its keys (Enter too); otherwise Enter runs Ok
// and every other key goes to the virtual keyboard. False: the key is the
// field's, the dialog's own handling goes on.
bool RangeDialogKey(QWidget& dialog, QKeyEvent* e, const std::function<void()>& ok, const std::function<void()>& cancel,
                    const std::function<void(QKeyEvent*)>& toKeyboard);
// The release of a key, alike: the virtual keyboard hears it unless it is Esc
// or Enter or a position field has the focus. False: the key is the field's
// or the dialog's.
bool RangeDialogKeyUp(QWidget& dialog, QKeyEvent* e, const std::function<void(QKeyEvent*)>& toKeyboard);

class TRangeForm : public QDialog {
    Q_OBJECT
public:
    TRangeForm(RangeTool tool, SongDocument& doc, RangeDialogServices services, QWidget* parent = nullptr);

    RangeTool tool() const { return m_tool; }
    // The fields back to "-", "1" (the Edit menu's command).
    void ResetFields();
    // A row's fields from the position popup: measure and beat texts.
    enum Row { From, To, Dest };
    void SetPosition(Row row, const QString& measure, const QString& beat);

    QLabel *L_SourceFrom = nullptr, *L_SourceTo = nullptr, *L_Dest = nullptr;
    QLineEdit *E_SourceFromMeasure = nullptr, *E_SourceFromBeat = nullptr, *E_SourceToMeasure = nullptr,
              *E_SourceToBeat = nullptr, *E_DestMeasure = nullptr, *E_DestBeat = nullptr;
    QPushButton *Btn_Ok = nullptr, *Btn_Cancel = nullptr;

    void Btn_OkClick();
    void Btn_CancelClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* field(int x, int y, const QString& text);
    static void setLabelColor(QLabel* l, const QColor& c);
    void finish();

    RangeTool m_tool;
    SongDocument& m_doc;
    RangeDialogServices m_s;
};

// The one dialog of each tool under `parent`, created on first use.
TRangeForm* RangeDialog(RangeTool tool, QWidget* parent, SongDocument& doc, const RangeDialogServices& services);
// Shows the delete-range or copy-range dialog with its fields reset (the Edit menu's commands).
void OpenDeleteRangeDialog(QWidget* parent, SongDocument& doc, const RangeDialogServices& services);
void OpenCopyRangeDialog(QWidget* parent, SongDocument& doc, const RangeDialogServices& services);
// The position popup: writes the play position `timeMs` as measure and beat
// into a row and shows the dialog (in front when it is open). False when the
// position cannot be converted; nothing is shown then.
bool SetRangeDialogPosition(RangeTool tool, TRangeForm::Row row, QWidget* parent, SongDocument& doc,
                            const RangeDialogServices& services, int32_t timeMs);

}  // namespace vlx
