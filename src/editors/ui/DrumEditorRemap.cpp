// The drum editor's remap popup: a right press on a row's name lists the
// kit's 128 notes; choosing one plays the row's note as that note at once;
// OK keeps it, every other way of closing goes back to the mapping the popup
// opened with.
#include "core/SongDocument.h"
#include "editors/ui/DrumEditorForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWheelEvent>

namespace vlx {

namespace {

// The popup: closing it in any way runs the editor's closing step.
class TRemapPopup : public QFrame {
public:
    TRemapPopup(TDrumEditorForm* editor) : QFrame(editor, Qt::Popup), fEditor(editor) {}

protected:
    // Enter, Esc, Up and Down act as on the editor while the popup holds the keys.
    void keyPressEvent(QKeyEvent* e) override { QCoreApplication::sendEvent(fEditor, e); }
    void hideEvent(QHideEvent* e) override
    {
        QFrame::hideEvent(e);
        fEditor->RemapClose();
    }

private:
    TDrumEditorForm* fEditor;
};

}  // namespace

void TDrumEditorForm::BuildRemapPopup()
{
    auto* popup = new TRemapPopup(this);
    popup->setObjectName(QStringLiteral("DrumNotesPopup"));
    popup->setFrameShape(QFrame::Box);
    popup->resize(240, 460);
    // Inside a margin of 5: the header on top, the footer at the bottom, the
    // list at its own place between them.
    PopupHeader = new QLabel(popup);
    PopupHeader->setObjectName(QStringLiteral("PopupHeader"));
    PopupHeader->setGeometry(5, 5, 230, 23);
    LB_DrumSounds = new QListWidget(popup);
    LB_DrumSounds->setObjectName(QStringLiteral("LB_DrumSounds"));
    LB_DrumSounds->setGeometry(21, 32, 211, 385);
    LB_DrumSounds->setFocusPolicy(Qt::NoFocus);
    LB_DrumSounds->viewport()->installEventFilter(this);
    connect(LB_DrumSounds, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { RemapApply(LB_DrumSounds->row(item)); });
    auto* footerPanel = new QWidget(popup);
    footerPanel->setObjectName(QStringLiteral("PopupFooter"));
    footerPanel->setGeometry(5, 460 - 5 - 35, 230, 35);
    auto* footer = new QHBoxLayout(footerPanel);
    footer->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, int> buttons[] = {{"OK", 40}, {"Abbrechen", 80}, {"Solo", 50}};
    for (auto [text, width] : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(text), footerPanel);
        b->setObjectName(QStringLiteral("Btn_") + QString::fromUtf8(text));
        b->setFixedWidth(width);
        b->setFocusPolicy(Qt::NoFocus);
        footer->addWidget(b);
        if (width == 40) connect(b, &QPushButton::clicked, this, &TDrumEditorForm::RemapOk);
        else if (width == 80) connect(b, &QPushButton::clicked, popup, &QWidget::hide);
        else connect(b, &QPushButton::clicked, this, &TDrumEditorForm::RemapSolo);
    }
    DrumNotesPopup = popup;
}

void TDrumEditorForm::NameLabelPress(int row, Qt::MouseButton button)
{
    if (Config.RemapNeedsSong && !doc.song().MidiFileLoaded) return;
    if (DrumNotesPopupShowing) DrumNotesPopup->hide();  // its closing step runs first
    if (button != Qt::RightButton) return;
    const int note = RowNote(row);
    const TDrumsRec* r = Rec(note);
    if (!r) return;
    const auto& notes = doc.song().MidiData[size_t(DrumMidiChannel)].DrumArray;
    LB_DrumSounds->clear();
    for (int i = 0; i < 128; ++i) LB_DrumSounds->addItem(QStringLiteral("%1 - %2").arg(i).arg(notes[size_t(i)].Name));
    const int target = DrumTargetNote(*r, note);
    LB_DrumSounds->setCurrentRow(target);
    PopupHeader->setText(QStringLiteral("Orig: %1 - %2").arg(note).arg(r->Name));
    L_DrumName[size_t(row)]->setColor(0xFFFF0000);
    PopupRow = row;
    PopupTranspose = r->Transpose;
    RestoreDrumNote = false;
    UpdateDrumNames = false;
    const QPoint at = L_DrumName[size_t(row)]->mapToGlobal(QPoint(L_DrumName[size_t(row)]->width(), 0));
    DrumNotesPopup->move(at.x(), at.y() - DrumNotesPopup->height() / 2);
    DrumNotesPopupShowing = true;
    DrumNotesPopup->show();
    LB_DrumSounds->scrollToItem(LB_DrumSounds->item(target >= 117 ? 127 : target + 10));
}

void TDrumEditorForm::RemapApply(int target)
{
    const int note = RowNote(PopupRow);
    if (note < 0 || target < 0 || target > 127) return;
    DrumPartRef p = PartRef();
    DrumRemapNote(p, note, target);
    RestoreDrumNote = true;
}

void TDrumEditorForm::RemapStep(int delta)
{
    const int row = LB_DrumSounds->currentRow() + delta;
    if (row < 0 || row >= LB_DrumSounds->count()) return;
    LB_DrumSounds->setCurrentRow(row);
    RemapApply(row);
}

void TDrumEditorForm::RemapOk()
{
    RestoreDrumNote = false;
    UpdateDrumNames = true;
    DrumNotesPopup->hide();
}

void TDrumEditorForm::RemapSolo()
{
    ValueLabelPress(PopupRow, Qt::LeftButton, QPoint(5, 5));
}

void TDrumEditorForm::RemapClose()
{
    if (!DrumNotesPopupShowing) return;
    DrumNotesPopupShowing = false;
    const int note = RowNote(PopupRow);
    const TDrumsRec* r = Rec(note);
    if (!r) return;
    if (RestoreDrumNote) {
        RestoreDrumNote = false;
        DrumPartRef p = PartRef();
        DrumRemapNote(p, note, note + PopupTranspose);
    }
    TDrumLabel* label = L_DrumName[size_t(PopupRow)];
    const TDrumsRec* shownAs = Rec(DrumTargetNote(*r, note));
    if (UpdateDrumNames && shownAs) label->setText(shownAs->Name);
    label->setColor(r->Transpose != 0 ? 0xFFFFFF00 : 0xFF000000);
}

bool TDrumEditorForm::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel over the remap list steps the choice for the parts that ask
    // for it; otherwise the list scrolls as lists do.
    if (watched == LB_DrumSounds->viewport() && event->type() == QEvent::Wheel && Config.RemapWheelSteps) {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        RemapStep(delta < 0 ? 1 : -1);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vlx
