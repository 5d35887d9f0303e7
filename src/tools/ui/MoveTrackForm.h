#pragma once
// The move-track dialog: the notes of one strip earlier or later by a number
// of ticks. Not modal; it stays open so that offsets can follow each other.
#include "tools/ui/TrackDialogServices.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace vlx {

class SongDocument;

class TMoveTrackForm : public QDialog {
    Q_OBJECT
public:
    TMoveTrackForm(SongDocument& doc, TrackDialogServices services, QWidget* parent = nullptr);

    // The Edit menu's preset: the strip list, the offset 0.
    void Prepare(const ToolChannelList& list);

    QLabel *L_FromMidiChannel = nullptr, *L_ToMidiChannel = nullptr;
    QComboBox* CB_SourceMidiChannel = nullptr;
    QSpinBox* E_Ticks = nullptr;
    QPushButton *Btn_Ok = nullptr, *Btn_Cancel = nullptr;

    // Process: true when notes moved.
    bool Btn_OkClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    SongDocument& m_doc;
    TrackDialogServices m_s;
};

}  // namespace vlx
