/*
 * Builds the vocal effect editor's widgets once, then keeps them in step with the model's
 * VocalEffectController. Mouse, wheel, menu and key input ends in a controller call followed by
 * ShowController, which redraws the type name, lays out the rows and refills sliders and values.
 * Changes made elsewhere reach the same redraw through the song's notifier. One row number n, from
 * 1 to 18, ties together a row's name, value, slider and controller entry. The flag m_showing
 * marks a redraw in progress, so that filling the sliders is not mistaken for user input.
 */
#include "effects/ui/VocalEffectWindow.h"

#include "controls/ui/CustomTrackBar.h"
#include "core/Lang.h"
#include "effects/VocalExport.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace vlx {

namespace {
// Top of the first parameter row inside the middle panel; row r, counted from 0, stands r row
// pitches below it.
constexpr int kVeFirstY = 37;
}  // namespace

// The base class is built before the members, so it reads Place and PassKey while setup is still
// whole; the move into m_s comes after. Descriptor, Controllers and Doc are used without a check
// and must be set.
VocalEffectWindow::VocalEffectWindow(VocalEditorSetup setup, QWidget* parent)
    : EffectEditorFrame(parent, setup.Place, setup.PassKey), m_s(std::move(setup))
{
    const QString model = m_s.Descriptor->Row->Prefix;
    // A model without an entry of its own keeps the default-constructed behaviour.
    if (const VocalEditorBehaviour* b = VocalEditorOf(model, VocalEditor::Effect)) m_b = *b;
    setObjectName(QStringLiteral("VocalEffect_") + model);
    using namespace vocalui;

    buildTop(m_b.Caption, m_b.Export);
    m_middle = new QWidget(this);
    m_middle->setObjectName(QStringLiteral("Panel_Middle"));
    Paint(m_middle, kPanelMiddle);
    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("Panel_Bottom"));
    Paint(m_bottom, kPanelTop);

    m_typeCaption = Label(m_middle, QStringLiteral("L_DSPType"), 25, 2, 115, Qt::AlignRight,
                          tr2(m_s.German, QStringLiteral("Effekt Typ"), QStringLiteral("Effect type")));
    m_typePanel = new QWidget(m_middle);
    m_typePanel->setObjectName(QStringLiteral("Panel_Presets"));
    m_typePanel->setGeometry(editorlook::kSliderX, 0, 166, 23);
    m_typePanel->setCursor(Qt::PointingHandCursor);
    Paint(m_typePanel, kField);
    m_typeName = Label(m_typePanel, QStringLiteral("L_DSPName"), 5, 3, 156, Qt::AlignLeft, QStringLiteral("No Effect"));
    m_typePanel->installEventFilter(this);
    m_typeName->installEventFilter(this);

    // Slot 0 of the three arrays stays null, so n serves as index and control number alike. The
    // object names follow from n: 3 gives L_Param03, L_Param03Value and Parameter03, while 17
    // gives L_Switch.
    for (int n = 1; n < kRows; ++n) {
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        const QString stem = n <= 16 ? QStringLiteral("Param") + nn
                                     : n == VocalEffectController::kSwitch ? QStringLiteral("Switch") : QStringLiteral("OutputLevel");
        const QString text = n <= 16 ? QStringLiteral("Parameter %1").arg(n)
                                     : n == VocalEffectController::kSwitch ? QStringLiteral("Switch") : QStringLiteral("Output Level");
        QLabel* l = Label(m_middle, QStringLiteral("L_") + stem, 15, 0, 126, Qt::AlignRight, text, 11);
        l->setCursor(Qt::PointingHandCursor);
        // eventFilter reads this number back to find the row; the value label also carries
        // vocalValue, which tells it from the name.
        l->setProperty("vocalRow", n);
        l->installEventFilter(this);
        QLabel* v = Label(m_middle, QStringLiteral("L_") + stem + QStringLiteral("Value"), editorlook::kValueX, 0,
                          editorlook::kValueW, Qt::AlignHCenter, QStringLiteral("-----"), 11);
        v->setProperty("vocalRow", n);
        v->setProperty("vocalValue", true);
        v->installEventFilter(this);
        TCustomTrackBar* s = RowSlider(m_middle, n <= 16 ? QStringLiteral("Parameter") + nn : stem,
                                       QRect(editorlook::kSliderX, 0, editorlook::kSliderW, editorlook::kSliderH), n);
        // ShowController moves the sliders itself, and without the m_showing test those moves
        // would be written back as edits. The redraw after SetValue shows what the controller made
        // of the value.
        connect(s, &TCustomTrackBar::OnChange, this, [this, n](TCustomTrackBar* sl) {
            if (m_showing) return;
            controller().SetValue(n, sl->Value());
            ShowController();
        });
        connect(s, &TSkinnedSlider::OnMouseWheel, this,
                [this, n](TSkinnedSlider*, Qt::KeyboardModifiers, int delta, bool*) { SliderWheel(n, delta); });
        m_names[size_t(n)] = l;
        m_values[size_t(n)] = v;
        m_sliders[size_t(n)] = s;
    }
    buildMenu();
    const int code = m_s.Descriptor->code();
    // Only this model's vocal effect block matters here; changes to other blocks leave the window
    // alone.
    connect(&m_s.Doc->notifier(), &SongNotifier::effectsChanged, this, [this, code](const EffectBlockRef& block) {
        if (block == EffectBlockRef{code, EffectBlockId::VocalEffect}) ShowController();
    });
    // This first redraw also sets the window's fixed size through layoutRows, so it has to come
    // before moveToStart places the window.
    ShowController();

    moveToStart(m_s.Centred, m_s.Left, m_s.Top, m_s.Anchor);
}

VocalEffectWindow::~VocalEffectWindow() = default;

// Runs once, from the constructor. Without a catalogue view the menu holds just its disabled
// heading.
void VocalEffectWindow::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PM_Effects"));
    m_menu->addAction(QStringLiteral("Kategorien"))->setEnabled(false);
    const EffectCatalogueView* v = controller().view();
    if (!v) return;
    const int none = controller().noEffectRow();
    // The "No Effect" row is left out here because it gets its own entry at the end, and a row the
    // view does not know is skipped. An empty caption falls back to the name in the type table.
    auto add = [&](QMenu* m, int row, const QString& caption) {
        if (row == none || !v->row(row)) return;
        QAction* a = m->addAction(caption.isEmpty() ? v->Rows[size_t(row)].Name : caption);
        a->setObjectName(QStringLiteral("PM_Row%1").arg(row));
        connect(a, &QAction::triggered, this, [this, row] { ChooseRow(row); });
    };
    if (v->Menu.empty()) {
        for (int r = 0; r < v->rowCount(); ++r) add(m_menu, r, QString());
    } else {
        for (const EffectMenuCategory& cat : v->Menu) {
            QMenu* m = m_menu;
            // Each part of the path opens one more submenu level; an empty path puts the items
            // straight into the top menu.
            for (const QString& p : cat.Path) m = m->addMenu(p);
            for (const EffectMenuItem& it : cat.Items) {
                if (it.separator()) m->addSeparator();
                else add(m, it.Row, it.Caption);
            }
        }
    }
    if (none >= 0) {
        QAction* a = m_menu->addAction(tr2(m_s.German, QStringLiteral("No Effect"), QStringLiteral("No effect")));
        a->setObjectName(QStringLiteral("PM_NoEffect"));
        connect(a, &QAction::triggered, this, [this] { ChooseNoEffect(); });
    }
}

// Showing and hiding both put the arrow keys back on the first parameter.
void VocalEffectWindow::SetShown(bool shown)
{
    controller().ActiveParameter = 1;
    showOrHide(shown);
}

void VocalEffectWindow::NameLabelPressed(int n)
{
    // isVisibleTo asks whether the row is laid out as shown, which holds even while the window
    // itself is hidden.
    if (n >= 1 && n < kRows && m_names[size_t(n)]->isVisibleTo(this)) controller().ActiveParameter = controller().keyControl(n);
}

void VocalEffectWindow::ValueDoubleClicked(int n)
{
    // Parameter 10 is used by no type: its value has no default to go back to.
    if (n == 10 || !m_values[size_t(n)]->isVisibleTo(this)) return;
    controller().ResetToDefault(n);
    ShowController();
}

void VocalEffectWindow::CaptionPressed(Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    if (button != Qt::LeftButton || !(mods & Qt::AltModifier) || !m_b.Export) return;
    // "No Effect" has nothing to write, and nothing to tell.
    const int row = controller().VocalEffectIndex();
    // An index below 0 means no row is chosen and does not stop here; only the real "No Effect"
    // row does.
    if (row >= 0 && row == controller().noEffectRow()) return;
    const VocalExportResult r =
        VocalExport(controller(), *m_s.Records, m_s.SongPath ? m_s.SongPath() : QString(), m_s.German);
    if (!r.Message.isEmpty() && m_s.Message) m_s.Message(r.Message);
}

void VocalEffectWindow::ChooseRow(int row)
{
    controller().ChooseType(row);
    ShowController();
}

void VocalEffectWindow::ChooseNoEffect()
{
    controller().ChooseNoEffect();
    ShowController();
}

// Turning the wheel up lowers the value and turning it down raises it, one step at a time within
// Min and Max. With Min 0 and Value 0, a delta of 120 fails 0 >= 1 and changes nothing. Without a
// loaded song, or a SongLoaded callback to ask, the wheel does nothing.
void VocalEffectWindow::SliderWheel(int n, int wheelDelta)
{
    if (!m_s.SongLoaded || !m_s.SongLoaded()) return;
    const EffectControlState& c = controller().control(n);
    if (c.Value == EffectControlState::kUnset) return;
    if (wheelDelta > 0 && c.Value >= c.Min + 1) controller().SetValue(n, c.Value - 1);
    if (wheelDelta <= 0 && c.Value <= c.Max - 1) controller().SetValue(n, c.Value + 1);
    ShowController();
}

// Packs the used parameters without gaps: a type using 1, 2 and 5 fills rows 0, 1 and 2, since r
// advances only for a shown row. The panel heights and the window size then follow from r.
void VocalEffectWindow::layoutRows()
{
    VocalEffectController& c = controller();
    const int row = c.VocalEffectIndex();
    const bool none = row < 0 || row == c.noEffectRow();
    const YamahaEffectType* t = c.view() ? c.view()->row(row) : nullptr;
    auto place = [&](int n, bool shown, int y) {
        for (QWidget* w : {static_cast<QWidget*>(m_names[size_t(n)]), static_cast<QWidget*>(m_values[size_t(n)]),
                           static_cast<QWidget*>(m_sliders[size_t(n)])})
            w->setVisible(shown);
        if (!shown) return;
        m_names[size_t(n)]->move(m_names[size_t(n)]->x(), y);
        m_values[size_t(n)]->move(editorlook::kValueX, y);
        m_sliders[size_t(n)]->move(editorlook::kSliderX, y - 3);
    };
    int r = 0;
    for (int n = 1; n <= 16; ++n) {
        const bool shown = !none && c.used(n);
        // Params counts from 0 while the controls count from 1.
        if (shown && t) m_names[size_t(n)]->setText(t->Params[size_t(n - 1)].Name);
        place(n, shown, kVeFirstY + editorlook::kRowPitch * r);
        if (shown) ++r;
    }
    // "No Effect" from the menu keeps only the type row; a type (also
    // "No Effect" set as a song's type) shows its switch 10 pixels below
    // its parameters. The output level's row stays below the rows, out of
    // sight: only the arrow keys reach it.
    const bool fixed = !(row >= 0 && none && c.collapsed());
    place(VocalEffectController::kSwitch, fixed, kVeFirstY + editorlook::kRowPitch * r + 10);
    place(VocalEffectController::kOutputLevel, false, 0);
    // With no type chosen r is 0, so the switch stands at 37 + 10 = 47 and the panel is 67 high.
    // The collapsed height of 24 just holds the type field, which is 23 high.
    const int middle = fixed ? editorlook::kRowPitch * r + 67 : 24;
    m_middle->setGeometry(0, editorlook::kTopHeight, editorlook::kWidth, middle);
    m_bottom->setGeometry(0, editorlook::kTopHeight + middle, editorlook::kWidth, editorlook::kBottomHeight);
    setFixedSize(editorlook::kWidth, editorlook::kTopHeight + middle + editorlook::kBottomHeight);
}

void VocalEffectWindow::ShowController()
{
    // A call that arrives while the sliders are being filled returns at once instead of starting a
    // second redraw.
    if (m_showing) return;
    m_showing = true;
    VocalEffectController& c = controller();
    const QString name = c.rowName();
    m_typeName->setText(name.isEmpty() ? QStringLiteral("No Effect") : name);
    // The caption's hint names the type's row in the table.
    m_typeCaption->setToolTip(c.VocalEffectIndex() >= 0 ? QString::number(c.VocalEffectIndex()) : QString());
    layoutRows();
    for (int n = 1; n < kRows; ++n) {
        const EffectControlState& k = c.control(n);
        TCustomTrackBar* s = m_sliders[size_t(n)];
        // The slider gets a range of at least one step: a control with Min and Max both 0 is shown
        // as 0 to 1.
        vocalui::ShowRowSlider(s, k.Min, k.Max > k.Min ? k.Max : k.Min + 1, k.Value);
        m_values[size_t(n)]->setText(k.Value == EffectControlState::kUnset || k.Text.isEmpty() ? QStringLiteral("-----") : k.Text);
    }
    m_showing = false;
}

// ---- Keys and place -----------------------------------------------------------------

void VocalEffectWindow::keyPressEvent(QKeyEvent* e)
{
    VocalEffectController& c = controller();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Escape: hide(); break;
    case Qt::Key_Left: c.StepActive(-1); break;
    case Qt::Key_Right: c.StepActive(+1); break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool down = e->key() == Qt::Key_Down;
        if (ctrl && m_b.TypeSteps) {
            // The previous / next row of the type table, "No Effect" the last.
            const int idx = c.VocalEffectIndex();
            // Both ends stop without wrapping. With no type chosen the index is -1, so Ctrl+Down
            // takes row 0 and Ctrl+Up does nothing.
            if (!down && idx > 0) c.ChooseType(idx - 1);
            if (down && idx < c.rowCount() - 1) c.ChooseType(idx + 1);
        } else {
            c.MoveActive(down);
        }
        break;
    }
    default: passKey(e); break;
    }
    // Every key is accepted, also one handed to passKey, so none travels on to a parent widget.
    e->accept();
    ShowController();
}

bool VocalEffectWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (captionPress(watched, event)) return true;
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick) return QWidget::eventFilter(watched, event);
    // The name label covers part of the type field and receives its own presses, so both are
    // watched and open the same menu.
    if ((watched == m_typePanel || watched == m_typeName) && t == QEvent::MouseButtonPress) {
        m_menu->popup(m_typePanel->mapToGlobal(QPoint(4, m_typePanel->height())));
        return true;
    }
    // An object without the property yields 0, which is no row. Row events are not consumed and go
    // on to the label.
    const int n = watched->property("vocalRow").toInt();
    if (n > 0) {
        const bool value = watched->property("vocalValue").toBool();
        // Any button on a name picks its row for the arrow keys.
        if (!value && t == QEvent::MouseButtonPress) NameLabelPressed(n);
        if (value && t == QEvent::MouseButtonDblClick) ValueDoubleClicked(n);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vlx
