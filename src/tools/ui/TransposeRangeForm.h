#pragma once
// The transpose-range dialog: two positions, every channel or one, and the
// amount (-12 to +12 semitones) set with two arrows. Not modal; created on
// first use and kept, so that the amount stays between runs.
#include "tools/ToolLists.h"
#include "tools/TransposeRange.h"
#include "tools/ui/RangeForm.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vlx {

struct TransposeDialogServices {
    RangeDialogServices Range;  // language, messages, context, keys, closed, undo set
    // The mixer's side at the time of the run: codes, sound names, playback transposition.
    std::function<TransposeRangeMixer()> Mixer;
};

class TTransposeRangeForm : public QDialog {
    Q_OBJECT
public:
    TTransposeRangeForm(SongDocument& doc, TransposeDialogServices services, QWidget* parent = nullptr);

    // The Edit menu's preset: the channel list, the fields "1", the amount 0.
    void Prepare(const ToolChannelList& channels);
    int Amount() const { return m_amount; }
    void SetAmount(int amount);

    QLabel *L_SourceFrom = nullptr, *L_SourceTo = nullptr, *L_Transpose = nullptr;
    QLineEdit *E_SourceFromMeasure = nullptr, *E_SourceFromBeat = nullptr, *E_SourceToMeasure = nullptr,
              *E_SourceToBeat = nullptr;
    QRadioButton *RB_AllChannels = nullptr, *RB_OnlyOnChannel = nullptr;
    QComboBox* CB_OnlyOnChannel = nullptr;
    QWidget *Tr_Panel = nullptr, *Tr_Up = nullptr, *Tr_Down = nullptr;
    QPushButton *Btn_Ok = nullptr, *Btn_Cancel = nullptr;

    void Tr_UpMouseDown();
    void Tr_DownMouseDown();
    void L_TransposeDblClick();
    void CB_OnlyOnChannelChange();
    void Btn_OkClick();
    void Btn_CancelClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void resetFields();

    SongDocument& m_doc;
    TransposeDialogServices m_s;
    int m_amount = 0;
};

}  // namespace vlx
