/*
 * Builds the equalizer editor of one part in two forms: four bass and treble rows, or the taller
 * Motif form with mid rows and an output box. Input goes to the controller, and ShowController
 * then copies the controller's state back to the widgets, guarded by m_showing against the change
 * signals this raises. The number of rows and their ranges come from the controller, the positions
 * from the tables at the top. Those tables and the widget lists are indexed by row number from 1,
 * which leaves entry 0 as a filler.
 */
#include "effects/ui/PartEqWindow.h"

#include "controls/ui/CustomTrackBar.h"
#include "effects/ui/EffectEditorLook.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace vlx {

namespace {
// The middle panel alone; the top and bottom panels are added to it. The Motif panel is 231 high,
// so that window is 99 pixels taller.
constexpr int kMiddleHeight = 132;
// Measured from the top of the middle panel. The slider of a row stands 3 pixels higher than its
// name: row 1 has the name at 36 and the slider at 33.
constexpr int kNameY[PartEqController::kRows + 1] = {0, 36, 59, 87, 110};
const char* const kStems[PartEqController::kRows + 1] = {"", "EQBassGain", "EQBassFrequency", "EQTrebleGain",
                                                          "EQTrebleFrequency"};
const char* const kNames[PartEqController::kRows + 1] = {"", "Bass Gain", "Bass Frequency", "Treble Gain",
                                                          "Treble Frequency"};
// The Motif racks' window: 420 x 303, the rows below the part and output boxes.
constexpr int kMotifMiddleHeight = 231;
constexpr int kMotifNameY[PartEqController::kMotifRows + 1] = {0, 61, 84, 112, 135, 158, 186, 209};
const char* const kMotifStems[PartEqController::kMotifRows + 1] = {"", "EQBassGain", "EQBassFrequency", "EQMidGain",
                                                                   "EQMidFrequency", "EQMidQ", "EQTrebleGain",
                                                                   "EQTrebleFrequency"};
}  // namespace

PartEqWindow::PartEqWindow(PartEqSetup setup, QWidget* parent)
    : EffectEditorFrame(parent, setup.Place, setup.PassKey), m_s(std::move(setup)), m_b(controller().behaviour())
{
    using namespace editorlook;
    controller().setGerman(m_s.German);
    // A descriptor without a row gives an empty prefix, and the object name is then just
    // MultiPart_.
    const QString model = controller().descriptor().Row ? controller().descriptor().Row->Prefix : QString();
    setObjectName(QStringLiteral("MultiPart_") + model);
    const bool motif = controller().motif();
    const int middleHeight = motif ? kMotifMiddleHeight : kMiddleHeight;
    setFixedSize(kWidth, kTopHeight + middleHeight + kBottomHeight);
    // Set here, before the window is first shown, because Qt hides a visible window when its flags
    // change.
    if (m_b.OnTop) setWindowFlag(Qt::WindowStaysOnTopHint, true);

    buildTop(m_b.Caption, m_b.CaptionExport);
    auto* middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("Panel_Middle"));
    middle->setGeometry(0, kTopHeight, kWidth, middleHeight);
    Paint(middle, kPanelMiddle);
    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Panel_Bottom"));
    bottom->setGeometry(0, kTopHeight + middleHeight, kWidth, kBottomHeight);
    Paint(bottom, kPanelTop);

    // The narrow label starts 4 pixels further right and is 5 narrower, so its right edge is at
    // 140 instead of 141.
    const int nameX = m_b.NarrowChannelName ? 25 : 21;
    m_channelName = Label(middle, QStringLiteral("L_MidiCh"), nameX, 3, m_b.NarrowChannelName ? 115 : 120,
                          Qt::AlignRight, QStringLiteral("MIDI Channel"));
    auto* panel = new QWidget(middle);
    panel->setObjectName(QStringLiteral("Panel_MidiChannel"));
    panel->setGeometry(kSliderX, 0, 246, 23);
    Paint(panel, kField);
    m_channel = Label(panel, QStringLiteral("L_MidiChannel"), 5, 3, 240, Qt::AlignLeft, controller().partLabel());
    // Just the Motif form has the output box. In the other form its widgets and menu are not made,
    // so code that uses them later tests the pointers first.
    if (motif) {
        // The XF and XS captions stand a pixel higher than the ES's.
        const bool es = controller().descriptor().Row->AudioOutputs == MotifAudioOutputs::Numbered;
        m_outputCaption = Label(middle, QStringLiteral("L_OutAssign"), 21, es ? 27 : 26, 120, Qt::AlignRight,
                                controller().outputCaption());
        m_outputPanel = new QWidget(middle);
        m_outputPanel->setObjectName(QStringLiteral("Panel_OutputAssign"));
        m_outputPanel->setGeometry(kSliderX, 25, 246, 23);
        m_outputPanel->setCursor(Qt::PointingHandCursor);
        Paint(m_outputPanel, kField);
        m_output = Label(m_outputPanel, QStringLiteral("L_OutputAssign"), 5, 3, 240, Qt::AlignLeft, controller().outputText());
        m_output->setCursor(Qt::PointingHandCursor);
        m_outputPanel->installEventFilter(this);
        m_output->installEventFilter(this);
        m_outputMenu = new QMenu(this);
        m_outputMenu->setObjectName(QStringLiteral("PM_OutputAssign"));
        for (const MotifOutputChoice& c : controller().outputChoices()) {
            // A negative value marks a separator between groups, not a choice.
            if (c.Value < 0) {
                m_outputMenu->addSeparator()->setObjectName(QStringLiteral("PM_Sep"));
                continue;
            }
            QAction* a = m_outputMenu->addAction(c.Item);
            a->setData(c.Value);
            // Copied out of the loop's reference, so the lambda keeps its own value. OutputChosen
            // gets this value and not the place in the menu, which the separators shift.
            const int value = c.Value;
            connect(a, &QAction::triggered, this, [this, value] { OutputChosen(value); });
        }
    }

    // The order of the tables must agree with the controller's row numbers, since the same number
    // picks the name, the position and the control.
    for (int row = 1; row <= controller().rowCount(); ++row) {
        const QString stem = QLatin1String(motif ? kMotifStems[row] : kStems[row]);
        const int nameY = motif ? kMotifNameY[row] : kNameY[row];
        QLabel* l = Label(middle, QStringLiteral("L_") + stem, 21, nameY, 120, Qt::AlignRight,
                          motif ? PartEqController::MotifRowName(row) : QLatin1String(kNames[row]));
        // The name and the value label carry the same property; eventFilter tells them apart by
        // comparing the pointers.
        l->setProperty("partEqRow", row);
        // Without NameSelects the name gets no filter, so a press on it does nothing.
        if (m_b.NameSelects) {
            l->setCursor(Qt::PointingHandCursor);
            l->installEventFilter(this);
        }
        QLabel* v = Label(middle, QStringLiteral("L_") + stem + QStringLiteral("Value"), kValueX, nameY, kValueW,
                          Qt::AlignHCenter, controller().control(row).Text);
        v->setProperty("partEqRow", row);
        v->setCursor(Qt::PointingHandCursor);
        v->installEventFilter(this);
        TCustomTrackBar* s = RowSlider(middle, stem, QRect(kSliderX, nameY - 3, kSliderW, kSliderH), row);
        const EffectControlState& c = controller().control(row);
        // The range is set once, here; ShowController later moves the value alone.
        s->setMaxValue(c.Max);
        s->setMinValue(c.Min);
        // A change made while ShowController writes the sliders is ignored. A user's change is
        // read back after it is set, so the row shows what the controller made of it.
        connect(s, &TCustomTrackBar::OnChange, this, [this, row](TCustomTrackBar* sl) {
            if (m_showing) return;
            controller().SetValue(row, sl->Value());
            ShowController();
        });
        connect(s, &TSkinnedSlider::OnMouseWheel, this,
                [this, row](TSkinnedSlider*, Qt::KeyboardModifiers, int delta, bool*) { SliderWheel(row, delta); });
        m_names[size_t(row)] = l;
        m_values[size_t(row)] = v;
        m_sliders[size_t(row)] = s;
    }
    // The controller may have been in use before this window was made, so both are put to a known
    // state before the first display.
    controller().ActiveParameter = 1;
    controller().SettingValues = false;
    const int code = controller().descriptor().code();
    // Other models and other blocks send notices through the same signal; just this model's
    // multi-part block causes a redraw.
    connect(&m_s.Doc->notifier(), &SongNotifier::effectsChanged, this, [this, code](const EffectBlockRef& block) {
        if (block == EffectBlockRef{code, EffectBlockId::MultiPart}) ShowController();
    });
    ShowController();
    moveToStart(m_s.Centred, m_s.Left, m_s.Top, m_s.Anchor);
}

// The output is cleared only if it is still the one this window owns; another one set since then
// stays.
PartEqWindow::~PartEqWindow()
{
    // The controller stays with the effect records; its output goes with this window.
    if (m_s.OwnedOutput && m_s.Controller && m_s.Controller->edit().output() == m_s.OwnedOutput.get())
        m_s.Controller->setOutput(nullptr);
}

void PartEqWindow::SetShown(bool shown)
{
    // Done on hiding too, so the arrow keys begin at the first row whenever the window comes back.
    controller().ActiveParameter = 1;
    showOrHide(shown);
}

void PartEqWindow::SetChannelLabelText(const QString& text)
{
    // The text is kept in the controller and not written to the label directly, because each
    // ShowController pass takes the label from there.
    controller().setPartLabel(text);
    ShowController();
}

void PartEqWindow::SetActiveParameter(int parameter)
{
    // A row this form does not have is ignored and the active row stays as it was.
    if (controller().hasRow(parameter)) controller().ActiveParameter = parameter;
}

void PartEqWindow::LoadActivePart(int channel, const QString& soundName)
{
    controller().LoadPart(channel, soundName);
    ShowController();
}

void PartEqWindow::NameLabelPressed(int row)
{
    // NameSelects is tested here as well, because the method can be called without going through
    // the filter.
    if (m_b.NameSelects && controller().hasRow(row)) controller().ActiveParameter = row;
}

void PartEqWindow::ValueDoubleClicked(int row)
{
    controller().ResetToDefault(row);
    ShowController();
}

void PartEqWindow::SliderWheel(int row, int wheelDelta)
{
    // The controller is told whether a song is loaded; with no SongLoaded callback that counts as
    // no.
    controller().Wheel(row, wheelDelta, m_s.SongLoaded && m_s.SongLoaded());
    ShowController();
}

void PartEqWindow::CaptionPressed(Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    // Alt with the left button starts the export, and only where the model's behaviour allows it;
    // other presses are ignored.
    if (button != Qt::LeftButton || !(mods & Qt::AltModifier) || !m_b.CaptionExport) return;
    // Without a SongPath callback the export gets an empty path. An empty message in the result
    // means nothing is shown.
    const BlockExportResult r = controller().Export(m_s.SongPath ? m_s.SongPath() : QString());
    if (!r.Message.isEmpty() && m_s.Message) m_s.Message(r.Message);
}

void PartEqWindow::OutputBoxClicked()
{
    if (!m_outputMenu) return;
    // Just below the box, a little in from its left edge.
    m_outputMenu->popup(m_outputPanel->mapToGlobal(QPoint(4, m_outputPanel->height())));
}

void PartEqWindow::OutputChosen(int value)
{
    controller().ChooseOutput(value);
    ShowController();
}

void PartEqWindow::ShowController()
{
    // Setting a slider can raise OnChange; the flag makes that handler return at once and also
    // stops a nested pass.
    if (m_showing) return;
    m_showing = true;
    const PartEqController& c = controller();
    m_channel->setText(c.partLabel());
    if (m_output) m_output->setText(c.outputText());
    for (int row = 1; row <= c.rowCount(); ++row) {
        const EffectControlState& k = c.control(row);
        // An unset value does not move the slider, but its text is still written.
        if (k.Value != EffectControlState::kUnset) editorlook::ShowValue(m_sliders[size_t(row)], k.Value);
        m_values[size_t(row)]->setText(k.Text);
    }
    m_showing = false;
}

void PartEqWindow::keyPressEvent(QKeyEvent* e)
{
    PartEqController& c = controller();
    switch (e->key()) {
    case Qt::Key_Escape: hide(); break;
    case Qt::Key_Left: c.StepActive(-1); break;
    case Qt::Key_Right: c.StepActive(+1); break;
    // Up goes to a lower row number and Down to a higher one, as the rows are numbered from the
    // top.
    case Qt::Key_Up: c.MoveActive(-1); break;
    case Qt::Key_Down: c.MoveActive(+1); break;
    default: passKey(e); break;
    }
    // Accepted even after passKey, so Qt does not hand the key to a parent as well.
    e->accept();
    ShowController();
}

bool PartEqWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (captionPress(watched, event)) return true;
    const QEvent::Type t = event->type();
    if (t == QEvent::MouseButtonPress && m_outputPanel && (watched == m_outputPanel || watched == m_output)) {
        OutputBoxClicked();
        return true;
    }
    // Objects without the property give 0 and are kept away from the row lists by the test for a
    // positive row.
    const int row = watched->property("partEqRow").toInt();
    // The press is noted but not consumed: it goes on to the label, unlike the double click on a
    // value below.
    if (row > 0 && watched == m_names[size_t(row)] && t == QEvent::MouseButtonPress) NameLabelPressed(row);
    if (row > 0 && watched == m_values[size_t(row)] && t == QEvent::MouseButtonDblClick) {
        ValueDoubleClicked(row);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vlx
