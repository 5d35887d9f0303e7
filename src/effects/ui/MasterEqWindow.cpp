/*
 * Builds the master EQ editor from the layout the controller supplies and turns presses, wheel
 * turns, menu choices and keys into calls on that controller. A handler that changes values ends
 * in ShowController, which reads the state back into the labels and sliders; a document notice
 * about this block leads there too. The flag m_showing is up during that pass, so that a slider
 * moved by it is not taken for the user's hand. The controller outlives the window, so an output
 * lent to it in the constructor is taken back in the destructor.
 */
#include "effects/ui/MasterEqWindow.h"

#include "controls/ui/CustomTrackBar.h"
#include "effects/ui/EffectEditorLook.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

namespace vlx {

using namespace editorlook;

// The base is initialised ahead of the members, so the frame reads Place and PassKey before setup
// is moved into m_s. Doc, Records and Descriptor have to be set: they are dereferenced right away.
MasterEqWindow::MasterEqWindow(MasterEqWindowSetup setup, QWidget* parent)
    : EffectEditorFrame(parent, setup.Place, setup.PassKey), m_s(std::move(setup))
{
    // The records hand out a reference and m_c just points at it, so they must live at least as
    // long as this window.
    m_c = &m_s.Records->masterEqController(*m_s.Doc, *m_s.Descriptor);
    m_c->setGerman(m_s.German);
    if (m_s.OwnedOutput) m_c->edit().setOutput(m_s.OwnedOutput.get());
    const MasterEqEditor& e = *m_c->editor();
    setObjectName(QStringLiteral("MasterEQ_") + e.Model);

    buildTop(e.Caption, false);
    m_middle = new QWidget(this);
    m_middle->setObjectName(QStringLiteral("Panel_Middle"));
    m_middle->setGeometry(0, kTopHeight, e.Width, e.Middle);
    Paint(m_middle, kPanelMiddle);
    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("Panel_Bottom"));
    m_bottom->setGeometry(0, kTopHeight + e.Middle, e.Width, kBottomHeight);
    Paint(m_bottom, kPanelTop);

    m_typeLabel = Label(m_middle, QStringLiteral("L_DSPType"), e.TypeLabelX, e.TypeLabelY, e.TypeLabelW, Qt::AlignRight,
                        m_c->typeLabel());
    m_presetPanel = new QWidget(m_middle);
    m_presetPanel->setObjectName(QStringLiteral("Panel_Presets"));
    m_presetPanel->setGeometry(kSliderX, 0, 166, 23);
    m_presetPanel->setCursor(Qt::PointingHandCursor);
    Paint(m_presetPanel, kField);
    m_dspName = Label(m_presetPanel, QStringLiteral("L_DSPName"), 5, e.NameLabelY, 140, Qt::AlignLeft, m_c->dspName());
    m_dspName->setCursor(Qt::PointingHandCursor);
    m_userLabel = Label(m_middle, QStringLiteral("L_User"), 325, 2, 65, Qt::AlignHCenter, QStringLiteral("User Fx"));
    m_userLabel->setCursor(Qt::PointingHandCursor);
    // A plain widget or label has no click signal; presses on these three are caught in
    // eventFilter instead.
    for (QObject* o : {static_cast<QObject*>(m_presetPanel), static_cast<QObject*>(m_dspName), static_cast<QObject*>(m_userLabel)})
        o->installEventFilter(this);
    // The Motif racks' editor has no type, presets or user slot: the band rows alone.
    for (QWidget* w : {static_cast<QWidget*>(m_typeLabel), m_presetPanel, static_cast<QWidget*>(m_userLabel)})
        w->setVisible(!e.Motif);

    // The slots are filled by slider number, not by the order of the list, so the numbers must be
    // unique and lie in 1 to count. A number of 0 would index far outside the vectors.
    const int count = e.sliderCount();
    m_names.assign(size_t(count), nullptr);
    m_values.assign(size_t(count), nullptr);
    m_sliders.assign(size_t(count), nullptr);
    for (const MasterEqSlider& s : e.Sliders) {
        const int n = s.Number;
        // The number is padded to two digits for the object names: slider 3 gets L_Param03,
        // L_Param03Value and Parameter03.
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        QLabel* l = Label(m_middle, QStringLiteral("L_Param") + nn, e.NameX, s.Row + s.LabelDy, 120, Qt::AlignRight, s.Name);
        if (e.Motif) {
            // A press on a row's name makes it the row the arrow keys move.
            l->setCursor(Qt::PointingHandCursor);
            l->setProperty("masterEqName", n);
            l->installEventFilter(this);
        }
        QLabel* v = Label(m_middle, QStringLiteral("L_Param") + nn + QStringLiteral("Value"), kValueX, s.Row + s.LabelDy, kValueW,
                          Qt::AlignHCenter, s.Text);
        v->setCursor(Qt::PointingHandCursor);
        v->setProperty("masterEqSlider", n);
        v->installEventFilter(this);
        TCustomTrackBar* t = RowSlider(m_middle, QStringLiteral("Parameter") + nn, QRect(kSliderX, s.Row, kSliderW, kSliderH), n);
        // The wheel's own event tells which buttons are held while it turns.
        t->installEventFilter(this);
        t->setMinValue(s.Min);
        // The slider is given a span of at least one step: Min 3 with Max 3 becomes the range 3 to
        // 4.
        t->setMaxValue(s.Max > s.Min ? s.Max : s.Min + 1);
        connect(t, &TCustomTrackBar::OnChange, this, [this, n](TCustomTrackBar* sl) {
            if (m_showing) return;
            controller().SetValue(n, sl->Value());
            ShowController();
        });
        connect(t, &TSkinnedSlider::OnMouseDown, this,
                [this, n](TSkinnedSlider*, Qt::MouseButton, Qt::KeyboardModifiers, qreal, qreal) { SliderPressed(n); });
        // This signal brings the modifiers but not the buttons. Those come from m_wheelButtons,
        // which eventFilter has just set, since a filter sees the event before the slider does.
        connect(t, &TSkinnedSlider::OnMouseWheel, this, [this, n](TSkinnedSlider*, Qt::KeyboardModifiers mods, int delta, bool*) {
            SliderWheel(n, delta, mods, m_wheelButtons);
        });
        m_names[size_t(n - 1)] = l;
        m_values[size_t(n - 1)] = v;
        m_sliders[size_t(n - 1)] = t;
    }
    setFixedSize(e.Width, e.Height);
    buildMenus();
    const int code = m_s.Descriptor->code();
    // Both the model code and the block id must match, so notices about other blocks cause no
    // redraw. With this window as the context object, the connection ends when the window is
    // destroyed.
    connect(&m_s.Doc->notifier(), &SongNotifier::effectsChanged, this, [this, code](const EffectBlockRef& block) {
        if (block == EffectBlockRef{code, EffectBlockId::MasterEq}) ShowController();
    });
    ShowController();
    moveToStart(m_s.Centred, m_s.Left, m_s.Top, m_s.Anchor);
}

// An output that has meanwhile replaced this window's own is left in place, hence the comparison
// before it is cleared.
MasterEqWindow::~MasterEqWindow()
{
    // The controller stays with the effect records; the output goes with this window.
    if (m_s.OwnedOutput && m_c->edit().output() == m_s.OwnedOutput.get()) m_c->edit().setOutput(nullptr);
}

void MasterEqWindow::buildMenus()
{
    const MasterEqEditor& e = *m_c->editor();
    m_presets = new QMenu(this);
    m_presets->setObjectName(QStringLiteral("PM_Effects"));
    for (int k = 0; k < int(e.MenuItems.size()); ++k) {
        QAction* a = m_presets->addAction(e.MenuItems[k]);
        a->setObjectName(QStringLiteral("PM_") + QString(e.MenuItems[k]).remove(u' '));
        // The entry sends its zero-based place in MenuItems, copied into the lambda: the third
        // entry sends 2.
        connect(a, &QAction::triggered, this, [this, k] { ChoosePreset(k); });
    }
    m_user = new QMenu(this);
    m_user->setObjectName(QStringLiteral("PM_UserFX"));
    m_setUser = m_user->addAction(QStringLiteral("User Fx setzen"));
    m_setUser->setObjectName(QStringLiteral("PMU_SetUserFx"));
    // Without a store or a saved slot there is nothing to apply yet; SaveUserFx enables the item
    // later.
    m_setUser->setEnabled(m_s.Slots && m_c->hasUserSlot(*m_s.Slots));
    connect(m_setUser, &QAction::triggered, this, [this] { SetUserFx(); });
    QAction* save = m_user->addAction(QStringLiteral("User Fx speichern"));
    save->setObjectName(QStringLiteral("PMU_SaveUserFx"));
    connect(save, &QAction::triggered, this, [this] { SaveUserFx(); });
    QAction* reset = m_user->addAction(QStringLiteral("User Fx zurücksetzen"));
    reset->setObjectName(QStringLiteral("PMU_ResetUserFx"));
    connect(reset, &QAction::triggered, this, [this] { ResetUserFx(); });
}

// The active row is set on hiding as well as on showing, and before the window appears, so the
// first arrow key already finds it.
void MasterEqWindow::SetShown(bool shown)
{
    // The Motif racks' editor keeps the row the keys last moved.
    if (!controller().editor()->Motif) controller().ActiveParameter = 1;
    showOrHide(shown);
}

// A number outside the rows leaves the active one unchanged. No redraw is needed, as
// ShowController does not mark the active row.
void MasterEqWindow::SliderPressed(int n)
{
    if (n >= 1 && n <= controller().sliderCount()) controller().ActiveParameter = n;
}

void MasterEqWindow::ValueDoubleClicked(int n)
{
    controller().ResetToDefault(n);
    ShowController();
}

void MasterEqWindow::SliderWheel(int n, int wheelDelta, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    // Shift is the one modifier that counts here, and the left button the one button.
    controller().Wheel(n, wheelDelta, mods & Qt::ShiftModifier, buttons & Qt::LeftButton);
    ShowController();
}

void MasterEqWindow::ChoosePreset(int k)
{
    controller().ChoosePreset(k);
    ShowController();
}

// With no Ask callback the answer is yes, so the action goes ahead without a question.
bool MasterEqWindow::ask(const QString& question) { return !m_s.Ask || m_s.Ask(question); }

void MasterEqWindow::tell(const QStringList& messages)
{
    if (!m_s.Message) return;
    for (const QString& m : messages) m_s.Message(m);
}

void MasterEqWindow::SetUserFx()
{
    if (!m_s.Slots) return;
    // The controller gets ask as a callback and can put its questions in the middle of its work.
    // Its messages are told before the rows are drawn again.
    const MasterEqSlotResult r = controller().ApplySlot(*m_s.Slots, true, [this](const QString& q) { return ask(q); });
    tell(r.Messages);
    ShowController();
}

void MasterEqWindow::SaveUserFx()
{
    // A missing store or a refusal ends the save before anything is written.
    if (!m_s.Slots || !ask(controller().saveQuestion())) return;
    // Before any preset there is nothing to keep.
    if (controller().SlotText().isEmpty()) return;
    // A write the settings store could not make enables the item all the
    // same: its apply then finds whatever the store holds.
    controller().SaveSlot(*m_s.Slots);
    m_setUser->setEnabled(true);
}

// Works on the controller alone; the slot store is not handed over.
void MasterEqWindow::ResetUserFx()
{
    if (!ask(controller().resetQuestion())) return;
    controller().ResetToFlat();
    ShowController();
}

void MasterEqWindow::ShowController()
{
    // A call that arrives while the rows are being written is dropped, which stops a slider's
    // change signal from starting the pass again.
    if (m_showing) return;
    m_showing = true;
    MasterEqController& c = controller();
    m_typeLabel->setText(c.typeLabel());
    m_typeLabel->setToolTip(c.typeHint());
    m_dspName->setText(c.dspName());
    for (int n = 1; n <= c.sliderCount(); ++n) {
        const MasterEqSliderState& k = c.slider(n);
        TCustomTrackBar* s = m_sliders[size_t(n - 1)];
        // The range is written on each pass, ahead of the value, so that the value is placed
        // within the current limits.
        s->setMinValue(k.Min);
        s->setMaxValue(k.Max > k.Min ? k.Max : k.Min + 1);
        // An unset value leaves the slider where it stands, while the text beside it is still
        // renewed.
        if (k.Value != MasterEqSliderState::kUnset) ShowValue(s, k.Value);
        s->setEnabled(c.offers(n));
        m_values[size_t(n - 1)]->setText(k.Text);
        m_values[size_t(n - 1)]->setEnabled(c.offers(n));
    }
    m_showing = false;
}

// ---- Keys and mouse -----------------------------------------------------------------

void MasterEqWindow::keyPressEvent(QKeyEvent* e)
{
    MasterEqController& c = controller();
    // The modifiers change nothing: Shift+Right is one step like Right.
    switch (e->key()) {
    case Qt::Key_Escape: hide(); break;
    case Qt::Key_Up: c.MoveActive(false); break;
    case Qt::Key_Down: c.MoveActive(true); break;
    case Qt::Key_Left: c.StepActive(-1); break;
    case Qt::Key_Right: c.StepActive(+1); break;
    // Keys the editor does not use go to the frame's passKey.
    default: passKey(e); break;
    }
    // Accepted in every case, including keys that were passed on, so that Qt does not offer the
    // event to a parent widget too.
    e->accept();
    ShowController();
}

bool MasterEqWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (captionPress(watched, event)) return true;
    const QEvent::Type t = event->type();
    // The buttons are just noted here; the event is not consumed and goes on to the slider, whose
    // wheel signal then uses them.
    if (t == QEvent::Wheel) m_wheelButtons = static_cast<QWheelEvent*>(event)->buttons();
    if (t == QEvent::MouseButtonPress && (watched == m_presetPanel || watched == m_dspName)) {
        // The menu opens at the lower edge of the field, 4 pixels in from its left.
        m_presets->popup(m_presetPanel->mapToGlobal(QPoint(4, m_presetPanel->height())));
        return true;
    }
    if (t == QEvent::MouseButtonPress && watched == m_userLabel) {
        m_user->popup(m_userLabel->mapToGlobal(QPoint(4, m_userLabel->height())));
        return true;
    }
    // A missing property reads as 0, which is no row number, so objects without it fall through.
    if (t == QEvent::MouseButtonPress && watched->property("masterEqName").toInt() > 0) {
        SliderPressed(watched->property("masterEqName").toInt());
        return true;
    }
    if (t == QEvent::MouseButtonDblClick) {
        const int n = watched->property("masterEqSlider").toInt();
        if (n > 0) {
            ValueDoubleClicked(n);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vlx
