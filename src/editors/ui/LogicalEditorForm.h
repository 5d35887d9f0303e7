#pragma once
// The logical editor dialog: a filter of five rows, four change rows and a
// function, run on one track through the logical editor session.
#include "editors/logical/LogicalSession.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTimer;
class QWidget;

namespace vlx {

class TRangeSlider;

struct LogicalEditorServices {
    bool German = false;
    bool UseGermanChords = false;
    std::function<bool()> IsPlaying;
    std::function<void()> Play;
    std::function<void()> Stop;
    // Back to where the last playback started (when stopped).
    std::function<void()> Back;
    // Where the last playback started, in ms; 0 before any.
    std::function<int64_t()> LastPlayTimeMs;
    std::function<void(const QString&)> Message;
    std::function<bool(const QString&)> AskYesNo;
    // The drum name of note n on a channel of a drum editor, empty elsewhere.
    std::function<QString(int channel, int note)> DrumName;
    // A Select pass marked notes: the key editor recounts its selection.
    std::function<void()> SelectionChanged;
};

class TLogicalEditorForm : public QDialog {
    Q_OBJECT
public:
    TLogicalEditorForm(SongDocument& doc, LogicalEditorServices services, QWidget* parent = nullptr);

    // Set by the launcher before the window is shown: the source, its track,
    // the caption and whether Select is offered; clears the undo copy and
    // takes the opening copy.
    void Prepare(const LogicalSource& source, int track, const QString& caption, bool offerSelect);

    // The rule as the controls hold it.
    LogicalEntries Entries() const;

    QGroupBox* GB_Filter = nullptr;
    QGroupBox* GB_Changes = nullptr;
    QGroupBox* GB_Functions = nullptr;
    QComboBox *CB_FilterEventType = nullptr, *CB_FilterEvent = nullptr, *CB_FilterValue1 = nullptr,
              *CB_FilterValue2 = nullptr, *CB_FilterLength = nullptr, *CB_FilterRange = nullptr;
    QLineEdit *E_FilterValue1First = nullptr, *E_FilterValue1Last = nullptr, *E_FilterValue2First = nullptr,
              *E_FilterValue2Last = nullptr, *E_FilterLengthFirst = nullptr, *E_FilterLengthLast = nullptr,
              *E_FilterRangeFirst = nullptr, *E_FilterRangeLast = nullptr;
    QComboBox *CB_ChangeEventType = nullptr, *CB_ChangeEvent = nullptr, *CB_ChangeValue1 = nullptr,
              *CB_ChangeValue2 = nullptr, *CB_ChangeLength = nullptr, *CB_ChangePosition = nullptr;
    QLineEdit *E_ChangeValue1First = nullptr, *E_ChangeValue2First = nullptr, *E_ChangeLength = nullptr,
              *E_ChangePosition = nullptr;
    QComboBox* CB_Functions = nullptr;
    QPushButton *Btn_Execute = nullptr, *Btn_Undo = nullptr, *Btn_Reset = nullptr, *Btn_Close = nullptr;
    QLabel* L_Status = nullptr;
    QLabel *L_Range = nullptr, *L_PositionMin = nullptr, *L_PositionMax = nullptr;
    QSlider* PositionSlider = nullptr;
    TRangeSlider* PosRangeSlider = nullptr;
    QWidget* Panel = nullptr;  // the note-name picker
    QListWidget* LB_NoteNames = nullptr;
    QLabel* L_NoteNames = nullptr;

    void Btn_ExecuteClick();
    void Btn_UndoClick();
    void Btn_ResetClick();
    void OpenNotePicker(QLineEdit* field);
    LogicalSession& Session() { return session; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // The dialog's keys reach it whatever control has the focus; a field
    // keeps what it types.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QComboBox* combo(QWidget* parent, const QStringList& items, int x, int y, int w = 95);
    QLineEdit* field(QWidget* parent, int x, int y, bool picker = false);
    void enableByFilter(QComboBox* op, QLineEdit* first, QLineEdit* last);
    void enableByChange(QComboBox* op, QLineEdit* amount);
    void rangeChanged(int index);
    void showPositionTexts();
    void hidePicker();
    void takePickedNote();
    void morph(int direction);
    int beatTicks() const;

    SongDocument& doc;
    LogicalEditorServices svc;
    LogicalSession session;
    QTimer* MorphTimer = nullptr;
    QTimer* StatusTimer = nullptr;
    int morphTag = 0;
    int pickerTag = -1;
    bool selectedNewNotes = false;
};

}  // namespace vlx
