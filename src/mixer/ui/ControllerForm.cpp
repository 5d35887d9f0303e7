/*
 * Builds the controller overview window and turns moves of its row sliders into strip edits.
 * Dragging, the wheel, the arrow keys, a double click on a value and MirrorRowValue all move a
 * row's slider, and RowChanged alone passes the new value on to StripControllerEdit.
 * ShowController moves the same sliders just to display the song, so it raises fShowing meanwhile
 * to keep RowChanged out. The chosen controller and the active row are kept in the mixer state,
 * and the window reads them from there whenever it needs them.
 */
#include "mixer/ui/ControllerForm.h"

#include "mixer/MixerContext.h"
#include "controls/ui/CustomTrackBar.h"
#include "controls/ui/OwnedKeys.h"
#include "core/Lang.h"
#include "mixer/ControllerOverview.h"
#include "mixer/PatchNameDisplay.h"
#include "mixer/StripEdit.h"
#include "mixer/ui/MixerWidgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

namespace vlx {

TControllerForm::TControllerForm(MixerContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), ctx(context)
{
    setObjectName(QStringLiteral("TControllerForm"));
    setWindowTitle(QStringLiteral(" Controllers "));
    // Esc and the arrows, whatever the modifier.
    OwnKeys(*this, TOwnedKeyTable{{Qt::Key_Escape, {}, true},
                                  {Qt::Key_Left, {}, true},
                                  {Qt::Key_Right, {}, true},
                                  {Qt::Key_Up, {}, true},
                                  {Qt::Key_Down, {}, true}});
    setFixedSize(420, 472);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(48, 50, 56));
    pal.setColor(QPalette::WindowText, QColor(192, 192, 192));
    setPalette(pal);
    const bool de = ctx.german();

    auto* title = new QLabel(tr2(de, QStringLiteral("Controller Übersicht"), QStringLiteral("Controller overview")), this);
    title->setObjectName(QStringLiteral("L_ControllerOverview"));
    title->setGeometry(10, 8, 400, 35);
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setPointSize(20);
    title->setFont(big);

    auto* middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("Panel_Middle"));
    middle->setGeometry(0, 50, 420, 400);
    auto* list = new QLabel(tr2(de, QStringLiteral("Controller Liste"), QStringLiteral("Controller list")), middle);
    list->setObjectName(QStringLiteral("L_ControllerList"));
    list->setGeometry(25, 1, 113, 20);
    list->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* number = new TClickLabel(middle, QStringLiteral("Panel_ControllerNumber"), QRect(148, 0, 246, 23));
    number->setCursor(Qt::PointingHandCursor);
    number->setFrameShape(QFrame::Box);
    L_ControllerNumber = new QLabel(QStringLiteral("Controller 10 - Panorama"), number);
    L_ControllerNumber->setObjectName(QStringLiteral("L_ControllerNumber"));
    L_ControllerNumber->setGeometry(5, 2, 220, 19);
    // Mouse events pass through the text to the box underneath, so a click on the words opens the
    // list as well as one beside them.
    L_ControllerNumber->setAttribute(Qt::WA_TransparentForMouseEvents);

    PopupMenu_ControllerList = new QMenu(this);
    PopupMenu_ControllerList->setObjectName(QStringLiteral("PopupMenu_ControllerList"));
    for (const TOverviewController& c : OverviewControllers()) {
        QAction* a = PopupMenu_ControllerList->addAction(QLatin1String(c.Text));
        a->setObjectName(QStringLiteral("PM_Controller%1").arg(c.Number, 2, 10, QLatin1Char('0')));
        // The lambda lives longer than the loop, so it holds a copy of the plain number instead of
        // anything tied to the loop's reference.
        const int n = c.Number;
        connect(a, &QAction::triggered, this, [this, n] { ChooseController(n); });
    }
    connect(number, &TClickLabel::mouseDown, this, [this](TClickLabel*, Qt::MouseButton, Qt::KeyboardModifiers) {
        // Opens the list directly under the number box: the box starts at y 0 in a panel placed at
        // y 50 and is 23 high, so its lower edge is at 50 + 23 = 73 in the window.
        PopupMenu_ControllerList->popup(mapToGlobal(QPoint(150, 73)));
    });

    for (int n = 0; n < 16; ++n) {
        // Object names count strips from 00, the visible text from 01: strip 0 is L_MidiIndex00
        // and reads "MIDI Kanal 01". Rows are 23 pixels apart, so the last starts at 36 + 23 * 15
        // = 381 and just fits the panel's 400.
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        QLabel* name = new QLabel(QStringLiteral("MIDI Kanal %1").arg(n + 1, 2, 10, QLatin1Char('0')), middle);
        name->setObjectName(QStringLiteral("L_MidiIndex") + nn);
        name->setGeometry(25, 36 + 23 * n, 165, 18);
        name->setWordWrap(false);
        L_MidiIndex[size_t(n)] = name;

        auto* tb = new TCustomTrackBar(middle);
        tb->setObjectName(QStringLiteral("MidiCh") + nn + QStringLiteral("_CtrlValue"));
        tb->setTrackBitmap(QStringLiteral("TBH_bgr"));
        tb->move(194, 33 + 23 * n);
        // RowChanged and the double click find the strip by this tag, so it has to match the index
        // in the three row arrays.
        tb->setTag(n);
        connect(tb, &TCustomTrackBar::OnChange, this, &TControllerForm::RowChanged);
        connect(tb, &TSkinnedSlider::OnMouseWheel, this,
                [this, tb](TSkinnedSlider*, Qt::KeyboardModifiers, int delta, bool* handled) {
                    if (!ctx.song.MidiFileLoaded)
                        return;
                    // A negative wheel delta raises the value by one, any other lowers it. Without
                    // a song the handler returns earlier and leaves the event unhandled.
                    StepRow(tb, delta < 0 ? +1 : -1);
                    if (handled)
                        *handled = true;
                });
        tb->setThumbBitmap(QStringLiteral("TBH_thumb"));
        tb->setThumbCross(2);
        tb->setValue(64);
        MidiCh_CtrlValue[size_t(n)] = tb;

        auto* value = new TClickLabel(middle, QStringLiteral("L_MidiIndex") + nn + QStringLiteral("Value"),
                                      QRect(363, 36 + 23 * n, 32, 18), QStringLiteral("0"), n);
        value->setAlignment(Qt::AlignCenter);
        value->setCursor(Qt::PointingHandCursor);
        connect(value, &TClickLabel::doubleClicked, this, [this](TClickLabel* l) {
            if (!ctx.song.MidiFileLoaded)
                return;
            // A double click puts the row back to the controller's own reset value, or to 0 when
            // the current number is not in the list. It goes through the slider, so it counts as
            // an edit like a drag.
            const TOverviewController* c = FindOverviewController(ctx.mixer.ControllerIndex);
            MidiCh_CtrlValue[size_t(l->Tag())]->setValue(c ? c->Reset : 0);
        });
        L_MidiIndexValue[size_t(n)] = value;
    }
    // Replaces the caption the label was created with, since the mixer state may already hold
    // another controller. For a number outside the list the first caption stays.
    if (const TOverviewController* c = FindOverviewController(ctx.mixer.ControllerIndex))
        L_ControllerNumber->setText(QLatin1String(c->Text));
}

int TControllerForm::ControllerIndex() const { return ctx.mixer.ControllerIndex; }
int TControllerForm::ActiveParameter() const { return ctx.mixer.ActiveParameter; }

void TControllerForm::ChooseController(int number)
{
    // An unknown number changes nothing, and choosing the current one again does not refresh the
    // rows. Without a song the choice and the caption still change, while ShowController leaves
    // the rows as they are.
    const TOverviewController* c = FindOverviewController(number);
    if (!c || number == ctx.mixer.ControllerIndex)
        return;
    ctx.mixer.ControllerIndex = number;
    L_ControllerNumber->setText(QLatin1String(c->Text));
    ShowController();
}

void TControllerForm::ShowController()
{
    if (!ctx.song.MidiFileLoaded)
        return;
    const std::array<TOverviewRow, 16> rows = OverviewRows(ctx, ctx.mixer.ControllerIndex);
    fShowing = true;
    for (int n = 0; n < 16; ++n) {
        MidiCh_CtrlValue[size_t(n)]->setValue(rows[size_t(n)].Value);
        L_MidiIndexValue[size_t(n)]->setText(rows[size_t(n)].Label);
        MidiCh_CtrlValue[size_t(n)]->setEnabled(rows[size_t(n)].Enabled);
    }
    fShowing = false;
}

// Runs with fShowing down on purpose: a row that moves goes through RowChanged and edits the
// strip. A strip number outside 0..15 is ignored.
void TControllerForm::MirrorRowValue(int s, int v)
{
    if (s >= 0 && s < 16)
        MidiCh_CtrlValue[size_t(s)]->setValue(v);
}

void TControllerForm::SetRowName(int s, const QString& name)
{
    // A plain label: the display name's doubled "&" goes back to one.
    if (s >= 0 && s < 16)
        L_MidiIndex[size_t(s)]->setText(SingleFirstAmpersand(name));
}

// Handles every value change of a row. The value is read from the slider once, before the callback
// runs, so the panel's slider, the strip edit and the row's text all work with the same number.
void TControllerForm::RowChanged(TCustomTrackBar* slider)
{
    if (fShowing || !slider)
        return;
    const int s = slider->Tag();
    const int c = ctx.mixer.ControllerIndex;
    const int v = slider->Value();
    // The controller panel's slider of the active strip follows the row
    // first, while it still shows the value before the edit: only a slider
    // that really moves runs the panel's own edit.
    if (s == ctx.mixer.ActiveMidiIndex && OnActiveStripEdited && StripHasControllerEvent(ctx, s, c))
        OnActiveStripEdited(c, v);
    const TStripEditResult r = StripControllerEdit(ctx, s, c, v, TEditSource::Overview);
    // A refused edit keeps the old value text, although the thumb has already moved.
    if (!r.Applied)
        return;
    L_MidiIndexValue[size_t(s)]->setText(OverviewValueText(c, v));
}

void TControllerForm::StepRow(TCustomTrackBar* slider, int delta)
{
    // A step that would leave 0..127 is dropped, so at 127 a further +1 (128) does nothing and
    // RowChanged is not reached.
    const int v = slider->Value() + delta;
    if (v < 0 || v > 127)
        return;
    slider->setValue(v);
}

void TControllerForm::keyPressEvent(QKeyEvent* event)
{
    // A reference into the mixer state, so Up and Down change the shared active row directly. Rows
    // count from 1 and the slider array from 0: row 16 steps MidiCh_CtrlValue[15]. Up stops at 1
    // and Down at 16 without wrapping round.
    int& row = ctx.mixer.ActiveParameter;
    switch (event->key()) {
    case Qt::Key_Escape: hide(); break;
    case Qt::Key_Up:
        if (row > 1)
            --row;
        break;
    case Qt::Key_Down:
        if (row < 16)
            ++row;
        break;
    case Qt::Key_Left:
        // Without a song the thumb moves; the row's edit refuses the value.
        StepRow(MidiCh_CtrlValue[size_t(row - 1)], -1);
        break;
    case Qt::Key_Right:
        StepRow(MidiCh_CtrlValue[size_t(row - 1)], +1);
        break;
    default: break;  // the on-screen keyboard's shortcuts come with that window
    }
    event->accept();
}

}  // namespace vlx
