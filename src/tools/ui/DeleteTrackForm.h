#pragma once
// The delete-track dialog: one strip with notes to delete after a question.
// Shown modal by the Edit menu, which fills its list.
#include "tools/ui/TrackDialogServices.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace vlx {

class SongDocument;

class TDeleteTrackForm : public QDialog {
    Q_OBJECT
public:
    TDeleteTrackForm(SongDocument& doc, TrackDialogServices services, QWidget* parent = nullptr);

    void Prepare(const ToolChannelList& list);

    QLabel* L_MidiChannel = nullptr;
    QComboBox* CB_MidiChannel = nullptr;
    QPushButton *Btn_Cancel = nullptr, *Btn_Ok = nullptr;

    void Btn_OkClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    SongDocument& m_doc;
    TrackDialogServices m_s;
};

}  // namespace vlx
