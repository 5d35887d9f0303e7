/*
 * Lets the user move single drum notes between the main drum kit and one other kit, and carries
 * the moves out only on OK. Prepare must run before each showing: it reads the channels of the
 * parts, empties both sets of marks and fills the two lists. The arrow buttons then just set or
 * clear marks per note number and redraw the lists from kits and marks, so the song stays as it is
 * and closing the dialog drops the choice. A note is marked in at most one of the two sets,
 * because a move is refused when the target kit already plays that number. OK hands marks, kit
 * line and line counts to DrumMerge, the one step here that is given the document to change.
 */
#include "editors/ui/DrumMergerForm.h"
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

QPushButton* mergerButton(QWidget* parent, const char* name, const QString& text, const QRect& at, bool arrow)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(at);
    if (arrow) b->setFont(QFont(QStringLiteral("Verdana"), 11));
    b->setCursor(Qt::PointingHandCursor);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then click
    // one of them instead of reaching the window's key handling.
    b->setAutoDefault(false);
    return b;
}

QListWidget* mergerList(QWidget* parent, const char* name, const QRect& at)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(at);
    return l;
}

// Deletes row `row`; the selection goes to that row, or the new last one.
// False when the list is empty afterwards.
bool takeRow(QListWidget* list, int row)
{
    // Removing a row and selecting another would both fire itemSelectionChanged; with the signal
    // blocked the caller sets its arrow button from the return value instead.
    const QSignalBlocker block(list);
    // takeItem gives the item to the caller, so it must be deleted here. Pointers to it are dead
    // from now on.
    delete list->takeItem(row);
    const int count = list->count();
    // The line that followed moves up into the selection, so repeated clicks move one line after
    // another. With 5 lines, taking row 1 selects row 1 again; taking row 4 leaves 4 lines and
    // selects min(4, 3) = 3.
    list->setCurrentRow(count > 0 ? std::min(row, count - 1) : -1);
    return count > 0;
}

}  // namespace

TDrumMergerForm::TDrumMergerForm(SongDocument& d, DrumToolWindowServices services, QWidget* parent)
    : QDialog(parent, kFixedDialogNoIcons),
      doc(d), svc(std::move(services))
{
    setObjectName(QStringLiteral("DrumMergerForm"));
    setWindowTitle(QStringLiteral("Drum Merger"));
    setFixedSize(450, 220);
    setModal(true);
    // The frame's caption is one acute accent, its top edge above the window.
    GB_DrumSplitter = new QGroupBox(QStringLiteral("\u00B4"), this);
    GB_DrumSplitter->setObjectName(QStringLiteral("GB_DrumSplitter"));
    GB_DrumSplitter->setGeometry(5, -8, 440, 195);
    L_MainDrumKit = new QLabel(QStringLiteral("Standard auf Midikanal 10"), this);
    L_MainDrumKit->setObjectName(QStringLiteral("L_MainDrumKit"));
    L_MainDrumKit->setGeometry(14, 24, 220, 18);
    LB_MainDrumKitInstruments = mergerList(this, "LB_MainDrumKitInstruments", QRect(10, 50, 190, 135));
    Btn_MoveToOtherInstrument =
        mergerButton(this, "Btn_MoveToOtherInstrument", QStringLiteral(">>"), QRect(205, 85, 30, 25), true);
    Btn_MoveToMainInstrument =
        mergerButton(this, "Btn_MoveToMainInstrument", QStringLiteral("<<"), QRect(205, 115, 30, 25), true);
    CB_OtherDrumKitMidiChannel = new QComboBox(this);
    CB_OtherDrumKitMidiChannel->setObjectName(QStringLiteral("CB_OtherDrumKitMidiChannel"));
    CB_OtherDrumKitMidiChannel->setGeometry(240, 20, 190, 25);
    LB_OtherDrumKitInstruments = mergerList(this, "LB_OtherDrumKitInstruments", QRect(240, 50, 190, 135));
    Btn_Close = mergerButton(this, "Btn_Close", QStringLiteral("Abbrechen"), QRect(245, 190, 90, 25), false);
    Btn_OK = mergerButton(this, "Btn_OK", QStringLiteral("OK"), QRect(355, 190, 90, 25), false);

    connect(CB_OtherDrumKitMidiChannel, &QComboBox::currentIndexChanged, this,
            &TDrumMergerForm::CB_OtherDrumKitMidiChannelChange);
    // itemSelectionChanged also fires for the keyboard and for a cleared selection, so the arrow
    // buttons follow every way of choosing a line, not just the mouse.
    connect(LB_MainDrumKitInstruments, &QListWidget::itemSelectionChanged, this,
            &TDrumMergerForm::LB_MainDrumKitInstrumentsClick);
    connect(LB_OtherDrumKitInstruments, &QListWidget::itemSelectionChanged, this,
            &TDrumMergerForm::LB_OtherDrumKitInstrumentsClick);
    connect(Btn_MoveToOtherInstrument, &QPushButton::clicked, this, &TDrumMergerForm::Btn_MoveToOtherInstrumentClick);
    connect(Btn_MoveToMainInstrument, &QPushButton::clicked, this, &TDrumMergerForm::Btn_MoveToMainInstrumentClick);
    // The buttons end the dialog after their handler, whatever it did.
    connect(Btn_OK, &QPushButton::clicked, this, [this] {
        Btn_OKClick();
        close();
    });
    connect(Btn_Close, &QPushButton::clicked, this, &TDrumMergerForm::Btn_CloseClick);
    m_keys.WatchControls();
}

QString TDrumMergerForm::message(const char* de, const char* en) const
{
    // The texts are UTF-8 bytes and hold umlauts, hence fromUtf8 rather than a Latin-1 conversion.
    return svc.German ? QString::fromUtf8(de) : QString::fromUtf8(en);
}

// A channel outside 0..15 means that there is no such part and plays no note, so callers can pass
// their channel unchecked. The range tests must stay ahead of the array access.
bool TDrumMergerForm::inKit(int channel, int note) const
{
    return channel >= 0 && channel <= 15 && note >= 0 && note <= 127 &&
           doc.song().MidiData[size_t(channel)].DrumArray[size_t(note)].Active;
}

QString TDrumMergerForm::lineOf(int channel, int note) const
{
    // Without a valid channel the line is built with an empty name. The note is not checked here:
    // callers pass 0..127.
    const bool ok = channel >= 0 && channel <= 15;
    return DrumInstrumentLine(note, ok ? doc.song().MidiData[size_t(channel)].DrumArray[size_t(note)].Name : QString());
}

// Lists both kits straight from the song without looking at the marks, so the marks must be
// cleared before the call or lists and marks would disagree.
void TDrumMergerForm::fillLists()
{
    const QSignalBlocker a(LB_MainDrumKitInstruments), b(LB_OtherDrumKitInstruments);
    LB_MainDrumKitInstruments->clear();
    LB_OtherDrumKitInstruments->clear();
    const Song& song = doc.song();
    if (MainDrumMidiChannel <= 15) LB_MainDrumKitInstruments->addItems(DrumKitLines(song.MidiData[size_t(MainDrumMidiChannel)]));
    if (OtherDrumMidiChannel <= 15)
        LB_OtherDrumKitInstruments->addItems(DrumKitLines(song.MidiData[size_t(OtherDrumMidiChannel)]));
    // The lists' signals are blocked and nothing is selected yet, so the selection handlers do not
    // run and the buttons have to be switched off by hand.
    Btn_MoveToOtherInstrument->setEnabled(false);
    Btn_MoveToMainInstrument->setEnabled(false);
}

void TDrumMergerForm::Prepare()
{
    const std::array<DrumEditorSetup, 3> parts = svc.Parts ? svc.Parts() : std::array<DrumEditorSetup, 3>{};
    std::array<QString, 3> kits;
    for (int k = 0; k < 3; ++k) kits[size_t(k)] = svc.KitName ? svc.KitName(k) : QString();
    MainDrumMidiChannel = parts[0].Strip;
    // Strips count from 0, the caption from 1: strip 9 shows as Ch.10. The limit keeps a main part
    // without a channel (16) at Ch.16.
    L_MainDrumKit->setText(QStringLiteral("Ch.%1 - %2").arg(std::min(MainDrumMidiChannel, 15) + 1).arg(kits[0]));
    {
        // Filling an empty combo box selects its first line and would run the change handler in
        // the middle of the preparation, before the channels and marks are set.
        const QSignalBlocker block(CB_OtherDrumKitMidiChannel);
        CB_OtherDrumKitMidiChannel->clear();
        CB_OtherDrumKitMidiChannel->addItems(MergerKitLines(parts, kits));
        CB_OtherDrumKitMidiChannel->setCurrentIndex(CB_OtherDrumKitMidiChannel->count() > 0 ? 0 : -1);
    }
    // The second part is preferred, the third is taken when the second has no channel. If neither
    // has one, the value stays above 15 and the right list stays empty.
    OtherDrumMidiChannel = parts[1].Strip <= 15 ? parts[1].Strip : parts[2].Strip;
    MainDrumMoveInstruments.fill(false);
    OtherDrumMoveInstruments.fill(false);
    MainDrumInstrumentIndex = OtherDrumInstrumentIndex = -1;
    MainDrumInstrumentName.clear();
    OtherDrumInstrumentName.clear();
    // The first move locks the kit choice; this is the one place that frees it again.
    CB_OtherDrumKitMidiChannel->setEnabled(true);
    fillLists();
    // After a cancelled dialog a reader of LastResult finds an empty result, not that of the run
    // before.
    LastResult = DrumToolResult{};
}

void TDrumMergerForm::CB_OtherDrumKitMidiChannelChange()
{
    const int c = MergerKitLineChannel(CB_OtherDrumKitMidiChannel->currentText());
    const std::array<DrumEditorSetup, 3> parts = svc.Parts ? svc.Parts() : std::array<DrumEditorSetup, 3>{};
    // A line that names no channel, or one that is neither the second nor the third part's, leaves
    // kit, marks and lists as they were.
    if (c < 0 || (c != parts[1].Strip && c != parts[2].Strip)) return;
    OtherDrumMidiChannel = c;
    // Marks are bare note numbers and mean something only for the pair of kits they were set for.
    MainDrumMoveInstruments.fill(false);
    OtherDrumMoveInstruments.fill(false);
    fillLists();
}

void TDrumMergerForm::LB_MainDrumKitInstrumentsClick()
{
    QListWidgetItem* it = LB_MainDrumKitInstruments->currentItem();
    // A list can have a current item that is not selected, and none at all when empty; both keep
    // the button off.
    Btn_MoveToOtherInstrument->setEnabled(it && it->isSelected());
}

void TDrumMergerForm::LB_OtherDrumKitInstrumentsClick()
{
    QListWidgetItem* it = LB_OtherDrumKitInstruments->currentItem();
    Btn_MoveToMainInstrument->setEnabled(it && it->isSelected());
}

// Rebuilds the right list in note order, with notes taken from the main kit at their own place: if
// the other kit plays 35 and 40 and 38 was moved over, the list reads 35, 38, 40.
void TDrumMergerForm::rebuildRight()
{
    const QSignalBlocker block(LB_OtherDrumKitInstruments);
    LB_OtherDrumKitInstruments->clear();
    for (int n = 0; n < 128; ++n) {
        if (MainDrumMoveInstruments[size_t(n)]) {
            LB_OtherDrumKitInstruments->addItem(lineOf(MainDrumMidiChannel, n));
            // The line just moved is found again by its full text, as row numbers shift with every
            // rebuild.
            if (LB_OtherDrumKitInstruments->item(LB_OtherDrumKitInstruments->count() - 1)->text() == MainDrumInstrumentName)
                LB_OtherDrumKitInstruments->setCurrentRow(LB_OtherDrumKitInstruments->count() - 1);
        }
        if (!OtherDrumMoveInstruments[size_t(n)] && inKit(OtherDrumMidiChannel, n))
            LB_OtherDrumKitInstruments->addItem(lineOf(OtherDrumMidiChannel, n));
    }
}

void TDrumMergerForm::rebuildLeft(bool namedMainOnly)
{
    const QSignalBlocker block(LB_MainDrumKitInstruments);
    LB_MainDrumKitInstruments->clear();
    for (int n = 0; n < 128; ++n) {
        // A note moved to the right is left out here. The other kit cannot have a mark on the same
        // number, so skipping the rest of the round loses nothing.
        if (MainDrumMoveInstruments[size_t(n)]) continue;
        if (OtherDrumMoveInstruments[size_t(n)]) {
            LB_MainDrumKitInstruments->addItem(lineOf(OtherDrumMidiChannel, n));
            if (LB_MainDrumKitInstruments->item(LB_MainDrumKitInstruments->count() - 1)->text() == OtherDrumInstrumentName)
                LB_MainDrumKitInstruments->setCurrentRow(LB_MainDrumKitInstruments->count() - 1);
        }
        if (inKit(MainDrumMidiChannel, n) &&
            !(namedMainOnly && doc.song().MidiData[size_t(MainDrumMidiChannel)].DrumArray[size_t(n)].Name.isEmpty()))
            LB_MainDrumKitInstruments->addItem(lineOf(MainDrumMidiChannel, n));
    }
}

void TDrumMergerForm::Btn_MoveToOtherInstrumentClick()
{
    QListWidgetItem* it = LB_MainDrumKitInstruments->currentItem();
    if (!it || !it->isSelected()) {
        if (svc.ShowMessage)
            svc.ShowMessage(message("Bitte wählen Sie ein Drum-Instrument in der Liste links.",
                                    "Please select a drum instrument fron the left list."));
        return;
    }
    // The row is remembered for takeRow at the end; this list is not rebuilt, it only loses that
    // one line.
    MainDrumInstrumentIndex = LB_MainDrumKitInstruments->currentRow();
    MainDrumInstrumentName = it->text();
    const int note = DrumInstrumentLineNote(MainDrumInstrumentName);
    if (note < 0) return;
    // The line's origin is read from kits and marks, as the text holds no channel. An unmarked
    // note of the main kit is its own and may move if the number is free on the other side: when
    // both kits play 42, the message appears and no mark changes.
    if (inKit(MainDrumMidiChannel, note) && !OtherDrumMoveInstruments[size_t(note)]) {
        if (inKit(OtherDrumMidiChannel, note)) {
            if (svc.ShowMessage)
                svc.ShowMessage(message("Dieses Instrument ist im Ziel-DrumKit bereits belegt.\rSomit kann es nicht "
                                        "verschoben werden!",
                                        "This drum instrument is already in use.\rTherefor it can't be moved!"));
            return;
        }
        MainDrumMoveInstruments[size_t(note)] = true;
    } else if (inKit(OtherDrumMidiChannel, note) && OtherDrumMoveInstruments[size_t(note)]) {
        // A line that came from the other kit goes back there, not selected.
        OtherDrumMoveInstruments[size_t(note)] = false;
        MainDrumInstrumentName.clear();
    } else {
        return;
    }
    // The marks now belong to this pair of kits, so the choice stays locked until the next
    // Prepare, even if every line is moved back.
    CB_OtherDrumKitMidiChannel->setEnabled(false);
    rebuildRight();
    // The rebuild ran with signals blocked, so the handler is called directly to match the other
    // arrow button to the new selection.
    LB_OtherDrumKitInstrumentsClick();
    Btn_MoveToOtherInstrument->setEnabled(takeRow(LB_MainDrumKitInstruments, MainDrumInstrumentIndex));
}

void TDrumMergerForm::Btn_MoveToMainInstrumentClick()
{
    QListWidgetItem* it = LB_OtherDrumKitInstruments->currentItem();
    if (!it || !it->isSelected()) {
        if (svc.ShowMessage)
            svc.ShowMessage(message("Bitte wählen Sie ein Drum-Instrument in der Liste rechts.",
                                    "Please select a drum instrument fron the right list."));
        return;
    }
    OtherDrumInstrumentIndex = LB_OtherDrumKitInstruments->currentRow();
    OtherDrumInstrumentName = it->text();
    const int note = DrumInstrumentLineNote(OtherDrumInstrumentName);
    if (note < 0) return;
    // A kit note taken in lists the main kit as at opening (its named notes
    // only); a line given back lists every note the main kit plays.
    bool namedMainOnly = false;
    // Mirror of the move to the right: an unmarked note of the other kit is its own, while a
    // marked main note is on its way home and only loses its mark.
    if (inKit(OtherDrumMidiChannel, note) && !MainDrumMoveInstruments[size_t(note)]) {
        if (inKit(MainDrumMidiChannel, note)) {
            if (svc.ShowMessage)
                svc.ShowMessage(message("Dieses Instrument ist im Haupt-DrumKit bereits belegt.\rSomit kann es nicht "
                                        "verschoben werden!",
                                        "This drum instrument is already in use.\rTherefor it can't be moved!"));
            return;
        }
        OtherDrumMoveInstruments[size_t(note)] = true;
        namedMainOnly = true;
    } else if (inKit(MainDrumMidiChannel, note) && MainDrumMoveInstruments[size_t(note)]) {
        MainDrumMoveInstruments[size_t(note)] = false;
        OtherDrumInstrumentName.clear();
    } else {
        return;
    }
    CB_OtherDrumKitMidiChannel->setEnabled(false);
    // The mark has to be set or cleared before this call, since the rebuild reads nothing else to
    // know where a note belongs.
    rebuildLeft(namedMainOnly);
    LB_MainDrumKitInstrumentsClick();
    Btn_MoveToMainInstrument->setEnabled(takeRow(LB_OtherDrumKitInstruments, OtherDrumInstrumentIndex));
}

void TDrumMergerForm::Btn_OKClick()
{
    DrumMergeRequest req;
    if (CB_OtherDrumKitMidiChannel->currentIndex() >= 0) req.KitLine = CB_OtherDrumKitMidiChannel->currentText();
    req.MainMove = MainDrumMoveInstruments;
    req.OtherMove = OtherDrumMoveInstruments;
    req.MainLines = LB_MainDrumKitInstruments->count();
    req.OtherLines = LB_OtherDrumKitInstruments->count();
    // The parts are asked for anew rather than kept from Prepare, so the merge works with the
    // setup as it is at this moment.
    const std::array<DrumEditorSetup, 3> parts = svc.Parts ? svc.Parts() : std::array<DrumEditorSetup, 3>{};
    LastResult = DrumMerge(doc, parts, req, svc.Env ? svc.Env() : DrumToolEnv{});
    // Nothing marked: the window closes before its message.
    if (LastResult.CloseWindow && !LastResult.Changed) close();
    for (const QString& m : LastResult.Messages)
        if (svc.ShowMessage) svc.ShowMessage(m);
    // With a change the order is messages, then Done, then closing, so Done runs while the dialog
    // is still open. A result without a change is not reported.
    if (LastResult.Changed && svc.Done) svc.Done(LastResult);
    if (LastResult.CloseWindow) close();
}

void TDrumMergerForm::Btn_CloseClick() { close(); }

void TDrumMergerForm::keyPressEvent(QKeyEvent* e)
{
    // QDialog's own key handling is not called here, so Enter and Esc do what m_keys makes of
    // them. Presses and releases both go there.
    m_keys.WindowKey(e);
}

void TDrumMergerForm::keyReleaseEvent(QKeyEvent* e)
{
    m_keys.WindowKey(e);
}

}  // namespace vlx
