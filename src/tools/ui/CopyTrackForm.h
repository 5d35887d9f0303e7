#pragma once
// The copy-track dialog: a source strip with notes and a free destination
// strip. Shown modal by the Edit menu, which fills its two lists.
#include "tools/ui/TrackDialogServices.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace vlx {

class SongDocument;

class TCopyTrackForm : public QDialog {
    Q_OBJECT
public:
    TCopyTrackForm(SongDocument& doc, TrackDialogServices services, QWidget* parent = nullptr);

    void Prepare(const CopyTrackLists& lists);

    QLabel *L_FromMidiChannel = nullptr, *L_ToMidiChannel = nullptr;
    QComboBox *CB_SourceMidiChannel = nullptr, *CB_DestMidiChannel = nullptr;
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
