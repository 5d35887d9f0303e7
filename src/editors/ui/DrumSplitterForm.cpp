/*
 * Lets the user choose drum notes and hands them to DrumSplit as an array of 128 flags. Prepare
 * has to run before each showing: it reads the parts through the services, fills the left list and
 * the channel box and clears the earlier choice. The selection handlers copy the current row and
 * text into fields, and the arrow handlers work from those fields. MoveInstruments is the record
 * of the choice; the arrows change it first and then bring both lists into line with it. OK turns
 * the flags and the channel line into a request and reports the result through the services.
 */
#include "editors/ui/DrumSplitterForm.h"
#include "controls/ui/WindowBorder.h"

#include "core/SongDocument.h"

#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace vlx {

namespace {

QPushButton* arrowButton(QWidget* parent, const char* name, const QString& text, const QRect& at)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(at);
    b->setFont(QFont(QStringLiteral("Verdana"), 11));
    b->setCursor(Qt::PointingHandCursor);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter would then click
    // the one with the focus. Here Enter belongs to OK, by way of DrumToolKey.
    b->setAutoDefault(false);
    return b;
}

QPushButton* dialogButton(QWidget* parent, const char* name, const QString& text, QPoint at)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(at.x(), at.y(), 90, 25);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    return b;
}

// Selects the row whose text is `text`; none when no row has it.
void selectText(QListWidget* list, const QString& text)
{
    // Cleared first, so a text that is not found leaves no current row instead of the earlier one.
    // The callers block the list's signals meanwhile and run its click handler themselves
    // afterwards.
    list->setCurrentRow(-1);
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text) {
            list->setCurrentRow(i);
            return;
        }
}

}  // namespace

TDrumSplitterForm::TDrumSplitterForm(SongDocument& d, DrumToolWindowServices services, QWidget* parent)
    : QDialog(parent, kFixedDialogNoIcons),
      doc(d), svc(std::move(services))
{
    setObjectName(QStringLiteral("DrumSplitterForm"));
    setWindowTitle(QStringLiteral("Drum Splitter"));
    setFixedSize(450, 220);
    setModal(true);

    // The frame's caption is one acute accent, its top edge above the window.
    GB_DrumSplitter = new QGroupBox(QStringLiteral("\u00B4"), this);
    GB_DrumSplitter->setObjectName(QStringLiteral("GB_DrumSplitter"));
    GB_DrumSplitter->setGeometry(5, -8, 440, 195);
    L_SourceDrumKit = new QLabel(QStringLiteral("Standard auf Midikanal 10"), this);
    L_SourceDrumKit->setObjectName(QStringLiteral("L_SourceDrumKit"));
    L_SourceDrumKit->setGeometry(14, 24, 255, 18);
    L_MidiChannel = new QLabel(QStringLiteral("Midi Channel"), this);
    L_MidiChannel->setObjectName(QStringLiteral("L_MidiChannel"));
    L_MidiChannel->setGeometry(275, 24, 90, 18);
    CB_DestMidiIndex = new QComboBox(this);
    CB_DestMidiIndex->setObjectName(QStringLiteral("CB_DestMidiIndex"));
    CB_DestMidiIndex->setGeometry(370, 20, 60, 25);
    LB_SourceDrumInstruments = new QListWidget(this);
    LB_SourceDrumInstruments->setObjectName(QStringLiteral("LB_SourceDrumInstruments"));
    LB_SourceDrumInstruments->setGeometry(10, 50, 190, 135);
    Btn_MoveInstrument = arrowButton(this, "Btn_MoveInstrument", QStringLiteral(">>"), QRect(205, 90, 30, 25));
    Btn_RemoveInstrument = arrowButton(this, "Btn_RemoveInstrument", QStringLiteral("<<"), QRect(205, 120, 30, 25));
    LB_DestDrumInstruments = new QListWidget(this);
    LB_DestDrumInstruments->setObjectName(QStringLiteral("LB_DestDrumInstruments"));
    LB_DestDrumInstruments->setGeometry(240, 50, 190, 135);
    Btn_Close = dialogButton(this, "Btn_Close", QStringLiteral("Abbrechen"), QPoint(245, 190));
    Btn_OK = dialogButton(this, "Btn_OK", QStringLiteral("OK"), QPoint(355, 190));

    // itemSelectionChanged also fires when code or the arrow keys change the selection, not just
    // on a click. The arrow handlers therefore block it while they rebuild a list.
    connect(LB_SourceDrumInstruments, &QListWidget::itemSelectionChanged, this,
            &TDrumSplitterForm::LB_SourceDrumInstrumentsClick);
    connect(LB_DestDrumInstruments, &QListWidget::itemSelectionChanged, this,
            &TDrumSplitterForm::LB_DestDrumInstrumentsClick);
    connect(Btn_MoveInstrument, &QPushButton::clicked, this, &TDrumSplitterForm::Btn_MoveInstrumentClick);
    connect(Btn_RemoveInstrument, &QPushButton::clicked, this, &TDrumSplitterForm::Btn_RemoveInstrumentClick);
    // The buttons end the dialog after their handler, whatever it did.
    connect(Btn_OK, &QPushButton::clicked, this, [this] {
        Btn_OKClick();
        close();
    });
    connect(Btn_Close, &QPushButton::clicked, this, &TDrumSplitterForm::Btn_CloseClick);
    m_keys.WatchControls();
}

// Gives null for a strip outside 0 to 15, such as the 16 that drumStrip starts with, so callers
// have to test the result. The channel is looked up in the song on each call and no pointer to it
// is kept.
const TMidiChannelData* TDrumSplitterForm::drumChannel() const
{
    return drumStrip >= 0 && drumStrip <= 15 ? &doc.song().MidiData[size_t(drumStrip)] : nullptr;
}

QString TDrumSplitterForm::lineOf(int note) const
{
    const TMidiChannelData* d = drumChannel();
    return DrumInstrumentLine(note, d ? d->DrumArray[size_t(note)].Name : QString());
}

void TDrumSplitterForm::Prepare()
{
    const std::array<DrumEditorSetup, 3> parts = svc.Parts ? svc.Parts() : std::array<DrumEditorSetup, 3>{};
    drumStrip = parts[0].Strip;
    const QString kit = svc.KitName ? svc.KitName(0) : QString();
    L_SourceDrumKit->setText(SplitterSourceCaption(kit, drumStrip, svc.German));
    // Flags, remembered rows and lists are reset together; a flag left over from the last opening
    // would be sent to the split with the next choice.
    MoveInstruments.fill(false);
    SourceInstrumentIndex = DestInstrumentIndex = -1;
    SourceInstrumentName.clear();
    DestInstrumentName.clear();
    CB_DestMidiIndex->clear();
    CB_DestMidiIndex->addItems(SplitterDestinationLines(doc.song(), parts));
    CB_DestMidiIndex->setEnabled(true);
    // With no line to offer the index becomes -1, and Btn_OKClick then leaves DestLine unset.
    CB_DestMidiIndex->setCurrentIndex(CB_DestMidiIndex->count() > 0 ? 0 : -1);
    LB_DestDrumInstruments->clear();
    LB_SourceDrumInstruments->clear();
    if (const TMidiChannelData* d = drumChannel()) LB_SourceDrumInstruments->addItems(DrumKitLines(*d));
    Btn_MoveInstrument->setEnabled(false);
    Btn_RemoveInstrument->setEnabled(false);
    LastResult = DrumToolResult{};
}

void TDrumSplitterForm::LB_SourceDrumInstrumentsClick()
{
    // The current row can outlast its selection, so row and text count only while the item is
    // selected as well. Otherwise the index ends as -1, the name is empty and the arrow button is
    // off.
    SourceInstrumentIndex = LB_SourceDrumInstruments->currentRow();
    QListWidgetItem* it = LB_SourceDrumInstruments->currentItem();
    SourceInstrumentName = it && it->isSelected() ? it->text() : QString();
    if (!it || !it->isSelected()) SourceInstrumentIndex = -1;
    Btn_MoveInstrument->setEnabled(SourceInstrumentIndex >= 0);
}

void TDrumSplitterForm::LB_DestDrumInstrumentsClick()
{
    DestInstrumentIndex = LB_DestDrumInstruments->currentRow();
    QListWidgetItem* it = LB_DestDrumInstruments->currentItem();
    DestInstrumentName = it && it->isSelected() ? it->text() : QString();
    if (!it || !it->isSelected()) DestInstrumentIndex = -1;
    Btn_RemoveInstrument->setEnabled(DestInstrumentIndex >= 0);
}

// Moves the selected left line to the right. The note number is read back from the line's text, so
// the text has to stay in the form lineOf builds.
void TDrumSplitterForm::Btn_MoveInstrumentClick()
{
    const int note = DrumInstrumentLineNote(SourceInstrumentName);
    if (note < 0 || SourceInstrumentIndex < 0) return;
    const QString moved = SourceInstrumentName;
    const int row = SourceInstrumentIndex;
    // The channel is locked as soon as one note is chosen; Btn_RemoveInstrumentClick frees it when
    // the right list is empty again.
    CB_DestMidiIndex->setEnabled(false);
    MoveInstruments[size_t(note)] = true;
    {
        // Without the blocker, clearing and refilling would run the selection handler on a
        // half-built list. It is called once by hand when the list is complete.
        const QSignalBlocker block(LB_DestDrumInstruments);
        LB_DestDrumInstruments->clear();
        // Rebuilding from the flags keeps the right list in note order, whatever order the notes
        // were moved in.
        for (int n = 0; n < 128; ++n)
            if (MoveInstruments[size_t(n)]) LB_DestDrumInstruments->addItem(lineOf(n));
        selectText(LB_DestDrumInstruments, moved);
    }
    LB_DestDrumInstrumentsClick();
    {
        const QSignalBlocker block(LB_SourceDrumInstruments);
        // takeItem gives the item to the caller, hence the delete.
        delete LB_SourceDrumInstruments->takeItem(row);
        const int count = LB_SourceDrumInstruments->count();
        // The row that moves up is selected, so repeated clicks move one note after another.
        // Taking row 4 of five lines leaves four and selects row 3; taking row 1 selects row 1
        // again, now the next note.
        LB_SourceDrumInstruments->setCurrentRow(count > 0 ? std::min(row, count - 1) : -1);
    }
    LB_SourceDrumInstrumentsClick();
}

void TDrumSplitterForm::Btn_RemoveInstrumentClick()
{
    const int note = DrumInstrumentLineNote(DestInstrumentName);
    if (note < 0 || DestInstrumentIndex < 0) return;
    const QString back = DestInstrumentName;
    const int row = DestInstrumentIndex;
    // Has to come before the left list is rebuilt, because DrumKitLines is given these flags.
    MoveInstruments[size_t(note)] = false;
    {
        const QSignalBlocker block(LB_SourceDrumInstruments);
        LB_SourceDrumInstruments->clear();
        if (const TMidiChannelData* d = drumChannel())
            LB_SourceDrumInstruments->addItems(DrumKitLines(*d, &MoveInstruments));
        selectText(LB_SourceDrumInstruments, back);
    }
    LB_SourceDrumInstrumentsClick();
    {
        const QSignalBlocker block(LB_DestDrumInstruments);
        delete LB_DestDrumInstruments->takeItem(row);
        const int count = LB_DestDrumInstruments->count();
        LB_DestDrumInstruments->setCurrentRow(count > 0 ? std::min(row, count - 1) : -1);
    }
    LB_DestDrumInstrumentsClick();
    if (LB_DestDrumInstruments->count() == 0) CB_DestMidiIndex->setEnabled(true);
}

void TDrumSplitterForm::Btn_OKClick()
{
    DrumSplitRequest req;
    if (CB_DestMidiIndex->currentIndex() >= 0) req.DestLine = CB_DestMidiIndex->currentText();
    // Only the chosen list counts: without lines nothing is asked of the split.
    if (LB_DestDrumInstruments->count() > 0) req.Move = MoveInstruments;
    // The parts are asked for again instead of being kept from Prepare, so the split works with
    // the setup at the moment of OK.
    const std::array<DrumEditorSetup, 3> parts = svc.Parts ? svc.Parts() : std::array<DrumEditorSetup, 3>{};
    LastResult = DrumSplit(doc, parts, req, svc.Env ? svc.Env() : DrumToolEnv{});
    for (const QString& m : LastResult.Messages)
        if (svc.ShowMessage) svc.ShowMessage(m);
    if (LastResult.Changed && svc.Done) svc.Done(LastResult);
    // Enter reaches this method without the button's own close(), so on that path this flag alone
    // decides whether the window closes.
    if (LastResult.CloseWindow) close();
}

void TDrumSplitterForm::Btn_CloseClick() { close(); }

bool DrumToolKey(QKeyEvent* e, const std::function<void()>& ok, const std::function<void()>& cancel,
                 const std::function<bool(QKeyEvent*)>& toKeyboard)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // With no `toKeyboard`, as in the splitter, the release of Enter or Esc and every other key
    // return false and count as unused.
    if (enter || e->key() == Qt::Key_Escape) {
        // Their releases are the keyboard's as every other key's.
        if (e->type() != QEvent::KeyPress) return toKeyboard && toKeyboard(e);
        if (enter) ok();
        else cancel();
        return true;
    }
    return toKeyboard && toKeyboard(e);
}

void TDrumSplitterForm::keyPressEvent(QKeyEvent* e)
{
    // Press and release take the same route; DrumToolKey tells them apart by the event's type.
    m_keys.WindowKey(e);
}

void TDrumSplitterForm::keyReleaseEvent(QKeyEvent* e)
{
    m_keys.WindowKey(e);
}

}  // namespace vlx
