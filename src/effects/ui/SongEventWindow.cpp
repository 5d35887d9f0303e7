/*
 * Builds and drives one window that edits effect settings held as events in the song, in one of
 * two forms fixed at construction: the Sound Canvas insertion effect or a part EQ. A user action
 * goes from the widget to the SongEventEditor in m_ed, and ShowController then reads the editor
 * back into the labels and sliders. Changes made elsewhere arrive through the song's notifier and
 * end in the same ShowController. The widgets are built once; for the Sound Canvas, layoutSc
 * moves, hides and renames them whenever the type calls for it. m_showing is set during a redraw
 * so that moving a slider by code is not taken for an edit.
 */
#include "effects/ui/SongEventWindow.h"

#include "controls/FormPlace.h"
#include "controls/ui/CustomTrackBar.h"
#include "controls/ui/KeyPreview.h"
#include "core/Lang.h"
#include "effects/ui/EffectEditorLook.h"
#include "sysex/RolandScInsFx.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <array>

namespace vlx {

using namespace editorlook;

namespace {

// Where the Sound Canvas rows below the parameters stand, per type: the
// sliders of EQ Low, EQ High, Panorama, Level and the three sends (-1: hidden),
// the switch image, the middle panel's height, and the EQ Low row's labels
// (3 below its slider, but for the Stereo EQ's M2 Gain row, which sits one
// below its slider).
struct ScPlaces {
    // Indexed by tag - 10, so the seven entries serve tags 10 to 16.
    std::array<int, 7> tail;
    int switchY;
    int middle;
    int eqLowLabelY;
};
constexpr ScPlaces kScPlaces[kScTypeCount] = {
    {{193, 216, 239, 262, 292, 315, 338}, 174, 361, 196},    // Auto-Wah
    {{101, 124, 147, 170, 200, 223, 246}, 82, 269, 104},     // Distorsion
    {{101, 124, 147, 170, 200, 223, 246}, 82, 269, 104},     // Overdrive
    {{262, 285, 308, 331, 360, 383, 406}, 243, 429, 265},    // Rotary
    {{241, -1, -1, 268, 297, 320, 343}, -1, 366, 242},       // Stereo EQ
};
constexpr int kSpeedY = 242;

// Tags 1 to 9 stand 23 apart whatever the type: tag 4 gives 34 + 69 = 103. Higher tags read the
// table: tag 12 of the Rotary gives tail[2] = 308. A result of -1 means the type has no such row.
int ScSliderY(int type, int tag) { return tag <= 9 ? 34 + 23 * (tag - 1) : kScPlaces[type].tail[size_t(tag - 10)]; }

}  // namespace

// The base class is initialised first and reads Place and PassKey from setup, so moving setup into
// m_s afterwards is in order. Doc, Bindings and Desc are dereferenced below and must not be null.
SongEventWindow::SongEventWindow(QWidget* parent, SongEventWindowSetup setup)
    : EffectEditorFrame(parent, setup.Place, setup.PassKey), m_s(std::move(setup))
{
    // Set once, before anything is built: m_sc decides which widgets exist, and the members of the
    // other form stay null.
    m_sc = m_s.Desc->Kind == SongEventEditorKind::ScInsertion;
    // The editor has to exist before the build calls below, because buildPartEq asks it for its
    // rows, their names and their ranges.
    m_ed = std::make_unique<SongEventEditor>(*m_s.Doc, *m_s.Bindings, *m_s.Desc, m_s.Model, m_s.Out);
    m_ed->setGerman(m_s.German);
    setObjectName(m_s.Desc->Place);
    const QString caption = m_sc ? tr2(m_s.German, m_s.Desc->CaptionDe, m_s.Desc->CaptionEn) : m_s.Title;
    // The Korg window's title bar stays empty; the Integra-7's reads " Multi Part".
    const bool integra = m_s.Desc->Kind == SongEventEditorKind::Integra7PartEq;
    setWindowTitle(m_sc ? caption : integra ? QStringLiteral(" Multi Part") : QString());
    buildTop(caption, false);
    m_middle = new QWidget(this);
    m_middle->setObjectName(QStringLiteral("Panel_Middle"));
    Paint(m_middle, kPanelMiddle);
    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("Panel_Bottom"));
    Paint(m_bottom, kPanelTop);
    if (m_sc) buildSc();
    else buildPartEq();

    SongNotifier& n = m_s.Doc->notifier();
    // Both the model and the block must match; a change to another effect block does not redraw
    // this window.
    m_notice = connect(&n, &SongNotifier::effectsChanged, this, [this](const EffectBlockRef& block) {
        if (block == EffectBlockRef{m_s.Model, m_s.Desc->Block}) ShowController();
    });
    // Another song, or the same one reloaded: its own events.
    m_replaced = connect(&n, &SongNotifier::songReplaced, this, [this] {
        if (m_sc && !m_ed->hasEvents()) {
            // A song whose insertion effect the editor cannot edit (a type it
            // does not know, or no insertion messages found): the window goes
            // and keeps what it showed.
            hide();
            return;
        }
        // Every song the load set up (opened or new, the effect on or off)
        // names the rows as that set-up does, until a type is chosen here.
        if (m_sc) {
            m_scLoadNames = true;
            m_scSwitchPictureOff = false;
        }
        // Refilling comes before showing, since ShowController displays what the editor holds and
        // would otherwise show the previous song's values.
        m_ed->fill();
        ShowController();
    });
    FormPlace p;
    if (m_s.Place) p = *m_s.Place;
    // One coordinate that was never stored is enough to centre the window on the anchor.
    moveToStart(IsNeverStored(p.Left) || IsNeverStored(p.Top), p.Left, p.Top, m_s.Anchor);
    ShowController();
}

SongEventWindow::~SongEventWindow()
{
    // Both lambdas use m_ed, which is destroyed before the QObject base would cut the connections
    // by itself, so they are cut here first.
    disconnect(m_notice);
    disconnect(m_replaced);
}

// Here row counts from 0 in the order of building. For the Sound Canvas it is the tag less one:
// the slider of tag 10 is made with row 9 and named Slider10.
TCustomTrackBar* SongEventWindow::addSlider(QWidget* parent, int row, const QRect& r)
{
    TCustomTrackBar* s = RowSlider(parent, QStringLiteral("Slider%1").arg(row + 1), r, row + 1);
    connect(s, &TCustomTrackBar::OnChange, this, [this, row](TCustomTrackBar* sl) {
        // ShowController moves the sliders itself; without this test each redraw would write
        // values back into the song.
        if (m_showing) return;
        // A slider moved with the mouse leaves the keys' row as it was.
        const int r = m_sc ? m_ed->scRowOfTag(row + 1) : row;
        // The tag was turned into a row at the moment of the change, not when the slider was
        // built, because the row behind a tag depends on the current type. The redraw then shows
        // the value the editor really holds.
        m_ed->setValue(r, sl->Value());
        ShowController();
    });
    connect(s, &TSkinnedSlider::OnMouseWheel, this, [this, row](TSkinnedSlider*, Qt::KeyboardModifiers mods, int delta, bool*) {
        // The signal carries the modifiers but not the buttons, so those are asked for here;
        // SliderWheel needs them for the Korg form.
        SliderWheel(m_sc ? m_ed->scRowOfTag(row + 1) : row, delta, mods, QGuiApplication::mouseButtons());
    });
    return s;
}

QLabel* SongEventWindow::switchImage(QWidget* parent, const QString& name, const QRect& r)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(r);
    l->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so presses on the image are caught in eventFilter, which
    // compares the watched object with the stored pointers.
    l->installEventFilter(this);
    return l;
}

// Our own switch picture: a lit green key when on, a dark one when off.
void SongEventWindow::paintSwitch(QLabel* image, bool on, bool enabled)
{
    QPixmap pm(image->size());
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor face = on ? QColor(0x3C, 0xD0, 0x4C) : QColor(0x2A, 0x2E, 0x33);
    if (!enabled) face = face.darker(160);
    // QColor reads these numbers as RGB and ignores the alpha bits, so the outline is opaque.
    p.setPen(QColor(enabled ? 0xC0C0C0 : 0x707070));
    p.setBrush(face);
    // The inset of half a pixel puts the one-pixel outline on pixel centres and keeps it inside
    // the picture.
    p.drawRoundedRect(QRectF(pm.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    image->setPixmap(pm);
    // Keeps the painted state on the label, so it can be read without looking at pixels.
    image->setProperty("switchOn", on);
}

// Builds all sixteen rows at height 0, whatever the type. layoutSc gives them their places and
// hides those the type does not use, so a change of type creates no widgets.
void SongEventWindow::buildSc()
{
    Label(m_middle, QStringLiteral("FL_Ctrl"), QRect(25, 5, 85, 17), Qt::AlignRight,
          tr2(m_s.German, QStringLiteral("Effekt Typ"), QStringLiteral("Effect type")));
    m_type = new QComboBox(m_middle);
    m_type->setObjectName(QStringLiteral("CB_EffectType"));
    m_type->setGeometry(125, 2, 96, 25);
    m_type->addItems(ScInsertionTypeNames());
    // activated comes from the user's choice and not from setCurrentIndex, so layoutSc can set
    // both boxes without starting an edit.
    connect(m_type, &QComboBox::activated, this, [this](int i) {
        // If the editor does not take the type, the naming and picture flags stay as they were,
        // and the redraw below sets the box back to the editor's type.
        if (m_ed->setScType(i)) {
            m_scLoadNames = false;
            // A chosen type shows its switch as it starts: the amp switch
            // lit, the wah's polarity and the rotary's speed dark (the wah's
            // polarity is up all the same), until the effect is switched on.
            m_scSwitchPictureOff = i == kScDistortion || i == kScOverdrive;
        }
        ShowController();
    });
    // The song shown was set up by its load: its rows keep the set-up's
    // names until a type is chosen here.
    m_scLoadNames = true;
    Label(m_middle, QStringLiteral("L_Ch"), QRect(233, 5, 30, 17), Qt::AlignLeft, QStringLiteral("Ch"));
    m_channel = new QComboBox(m_middle);
    m_channel->setObjectName(QStringLiteral("CB_Channel"));
    m_channel->setGeometry(266, 2, 47, 25);
    m_channel->setMaxVisibleItems(16);
    for (int c = 1; c <= 16; ++c) m_channel->addItem(QString::number(c));
    connect(m_channel, &QComboBox::activated, this, [this](int i) {
        // The box index runs 0..15 and the editor's channel 1..16; layoutSc subtracts the one
        // again.
        m_ed->setScChannel(i + 1);
        ShowController();
    });
    for (QComboBox* b : {m_type, m_channel}) PassKeysToWindow(b);
    m_effectOn = switchImage(m_middle, QStringLiteral("Img_EffectOn"), QRect(335, 7, 23, 15));
    m_effectOnText = Label(m_middle, QStringLiteral("L_EffectOn"), QRect(360, 5, 40, 17), Qt::AlignLeft, QStringLiteral("Off"));

    for (int tag = 1; tag <= 16; ++tag) {
        QLabel* name = Label(m_middle, QStringLiteral("L_Row%1").arg(tag), QRect(20, 0, 125, 17), Qt::AlignHCenter, QString());
        QLabel* value = Label(m_middle, QStringLiteral("L_Row%1Value").arg(tag), QRect(kValueX, 0, kValueW, 17), Qt::AlignHCenter, QString());
        // The property holds the tag, not the row. eventFilter finds the row from it at the double
        // click, when the current type is known.
        value->setProperty("songRow", tag);
        value->installEventFilter(this);
        Colour(name, kSilver);
        Colour(value, kSilver);
        // The three vectors are filled in step, so index tag - 1 gives the name, value and slider
        // of one row. layoutSc relies on this.
        m_names.push_back(name);
        m_valueLabels.push_back(value);
        m_sliders.push_back(addSlider(m_middle, tag - 1, QRect(kSliderX, 0, kSliderW, kSliderH)));
    }
    m_speedName = Label(m_middle, QStringLiteral("L_Param11"), QRect(20, kSpeedY, 125, 17), Qt::AlignHCenter, QStringLiteral("+Speed"));
    m_speedValue = Label(m_middle, QStringLiteral("L_Param11Value"), QRect(kValueX, kSpeedY, kValueW, 17), Qt::AlignHCenter, QString());
    Colour(m_speedName, kSilver);
    Colour(m_speedValue, kSilver);
    m_switch = switchImage(m_middle, QStringLiteral("Img_SwitchOn"), QRect(290, 0, 23, 15));
}

// Builds the Korg or the Integra-7 form, whose layout never changes afterwards; ShowController
// just refreshes texts and slider positions.
void SongEventWindow::buildPartEq()
{
    const bool integra = m_s.Desc->Kind == SongEventEditorKind::Integra7PartEq;
    const int nameX = integra ? 25 : 20, nameW = integra ? 115 : 140;
    const int fieldX = integra ? 148 : 166, fieldW = integra ? 246 : 226;
    Label(m_middle, QStringLiteral("L_MidiCh"), QRect(nameX, 3, nameW, 17), Qt::AlignRight, QStringLiteral("MIDI Channel"));
    auto* field = new QLabel(m_middle);
    field->setObjectName(QStringLiteral("Panel_Effects"));
    field->setGeometry(fieldX, 0, fieldW, 23);
    Paint(field, kField);
    m_partText = Label(field, QStringLiteral("L_MidiChannel"), QRect(6, 3, fieldW - 12, 17), Qt::AlignLeft,
                       tr2(m_s.German, QStringLiteral("Ch 1"), QStringLiteral("MIDI Channel")));
    Colour(m_partText, kYellow);
    if (integra) {
        Label(m_middle, QStringLiteral("L_OutAssign"), QRect(nameX, 27, nameW, 17), Qt::AlignRight, QStringLiteral("Audio Ausgang"));
        m_outputField = new QLabel(m_middle);
        m_outputField->setObjectName(QStringLiteral("Panel_OutputAssign"));
        m_outputField->setGeometry(148, 24, 246, 23);
        m_outputField->setCursor(Qt::PointingHandCursor);
        Paint(m_outputField, kField);
        // The text label covers most of the box, so both get the filter and a press on either
        // opens the menu.
        m_outputField->installEventFilter(this);
        m_outputText = Label(m_outputField, QStringLiteral("L_OutputAssign"), QRect(6, 3, 234, 17), Qt::AlignLeft,
                             QStringLiteral("Stereo Output A"));
        Colour(m_outputText, kYellow);
        m_outputText->installEventFilter(this);
        m_outputMenu = new QMenu(this);
        m_outputMenu->setObjectName(QStringLiteral("PM_OutputAssign"));
        for (int o = 0; o < 12; ++o) {
            // The separator sets the first four outputs apart. It does not shift the numbers,
            // because each action carries its own index 0..11 instead of its place in the menu.
            if (o == 4) m_outputMenu->addSeparator();
            QAction* a = m_outputMenu->addAction(Integra7OutputNames()[o]);
            connect(a, &QAction::triggered, this, [this, o] { OutputChosen(o); });
        }
    }
    static constexpr int kIntegraY[7] = {61, 84, 111, 134, 157, 184, 207};
    static constexpr int kKorgY[3] = {32, 56, 80};
    // The editor may report at most seven rows for the Integra-7 and three for the Korg, as the
    // height tables above hold no more.
    for (int r = 0; r < m_ed->rowCount(); ++r) {
        const SongEventRowView v = m_ed->row(r);
        const int y = integra ? kIntegraY[r] : kKorgY[r];
        QLabel* name = Label(m_middle, QStringLiteral("L_Row%1").arg(r + 1), QRect(nameX, y, nameW, 17), Qt::AlignRight, v.Name);
        QLabel* value = Label(m_middle, QStringLiteral("L_Row%1Value").arg(r + 1),
                              QRect(integra ? kValueX : 336, y, integra ? kValueW : 60, 17), Qt::AlignHCenter, v.Text);
        Colour(name, kSilver);
        Colour(value, kSilver);
        m_names.push_back(name);
        m_valueLabels.push_back(value);
        // The Integra-7 sliders stand 3 above their labels, the Korg ones level with them.
        TCustomTrackBar* s = addSlider(m_middle, r, QRect(fieldX, integra ? y - 3 : y, kSliderW, kSliderH));
        // The ranges are set once here, since a part EQ row keeps its range. The Sound Canvas rows
        // get theirs at each layout, because they change with the type.
        s->setMinValue(v.Min);
        s->setMaxValue(v.Max);
        m_sliders.push_back(s);
    }
    const int middle = integra ? 229 : 103;
    m_middle->setGeometry(0, kTopHeight, kWidth, middle);
    m_bottom->setGeometry(0, kTopHeight + middle, kWidth, kBottomHeight);
    setFixedSize(kWidth, kTopHeight + middle + kBottomHeight);
}

// Called from ShowController alone, while m_showing is set, so the range and value changes below
// are not taken for edits.
void SongEventWindow::layoutSc()
{
    const int type = m_ed->scType();
    const bool on = m_ed->scOn();
    const int switchRow = m_ed->scSwitchRow();
    const auto& rows = ScInsertionRows(type);
    // A field from 0 to 8 puts the switch on the ordinary row with tag field + 1; field 10 puts it
    // on the separate speed row. -1 means the type has no switch.
    const int switchField = switchRow >= 0 ? rows[size_t(switchRow)].field : -1;
    // A switch whose message the song lacks cannot be written: it stays grey.
    const bool switchOn = on && (switchRow < 0 || m_ed->row(switchRow).HasEvent);
    for (int tag = 1; tag <= 16; ++tag) {
        QLabel* name = m_names[size_t(tag - 1)];
        QLabel* value = m_valueLabels[size_t(tag - 1)];
        TCustomTrackBar* s = m_sliders[size_t(tag - 1)];
        const int y = ScSliderY(type, tag);
        const int r = m_ed->scRowOfTag(tag);
        const bool switchHere = tag <= 9 && switchField == tag - 1;
        // A row needs a place and something to show. For the Stereo EQ, tags 11 and 12 have the
        // place -1 and stay hidden whatever the editor reports for them.
        const bool shown = y >= 0 && (r >= 0 || switchHere);
        name->setVisible(shown);
        value->setVisible(shown);
        // A row that is there just for the switch shows its name and state as text, without a
        // slider.
        s->setVisible(shown && r >= 0);
        if (!shown) continue;
        const int labelY = tag == 10 ? kScPlaces[type].eqLowLabelY : y + 3;
        name->move(name->x(), labelY);
        value->move(value->x(), labelY);
        s->move(s->x(), y);
        if (switchHere) {
            name->setText(QString::fromLatin1(rows[size_t(switchRow)].name));
            value->setText(m_ed->scSwitchText());
            name->setEnabled(switchOn);
            value->setEnabled(switchOn);
            continue;
        }
        // r is at least 0 here: a row that is shown but is not the switch must have come from the
        // editor.
        const SongEventRowView v = m_ed->row(r);
        // The set-up of a loaded or new song calls the Stereo EQ's high band
        // gain "Hi Gain"; a type chosen in the window calls it "High Gain".
        const bool hiGain = m_scLoadNames && type == kScStereoEq && rows[size_t(r)].field == 3;
        name->setText(hiGain ? QStringLiteral("Hi Gain") : v.Name);
        value->setText(v.Text);
        ShowInRange(s, v.Min, v.Max, v.Value);
        name->setEnabled(v.Enabled);
        value->setEnabled(v.Enabled);
        s->setEnabled(v.Enabled);
    }
    // Tags 10 to 16 belong to the fixed rows of EQ, panorama, level and sends, so a switch in
    // field 10 cannot use the row of its number and has its own pair of labels.
    const bool speed = switchField == 10;
    m_speedName->setVisible(speed);
    m_speedValue->setVisible(speed);
    m_speedValue->setText(speed ? m_ed->scSwitchText() : QString());
    m_speedValue->setEnabled(switchOn);
    const int switchY = kScPlaces[type].switchY;
    m_switch->setVisible(switchY >= 0);
    if (switchY >= 0) m_switch->move(290, switchY);
    // With the effect off, the picture comes from the window's flag and not from the editor's
    // switch state; it is also drawn darker then, because switchOn is false.
    paintSwitch(m_switch, on ? m_ed->scSwitchOn() : m_scSwitchPictureOff, switchOn);
    m_switch->setEnabled(switchOn);
    // Always drawn as enabled: this is the control that turns the effect on again.
    paintSwitch(m_effectOn, on, true);
    m_effectOnText->setText(on ? QStringLiteral("On") : QStringLiteral("Off"));
    m_type->setCurrentIndex(type);
    m_channel->setCurrentIndex(m_ed->scChannel() - 1);
    // The type and the part change only while the effect is off.
    m_type->setEnabled(!on);
    m_channel->setEnabled(!on);
    // The bottom panel and the window follow the middle panel's height, so the window grows and
    // shrinks with the type: 269 for the Overdrive, 429 for the Rotary.
    const int middle = kScPlaces[type].middle;
    m_middle->setGeometry(0, kTopHeight, kWidth, middle);
    m_bottom->setGeometry(0, kTopHeight + middle, kWidth, kBottomHeight);
    setFixedSize(kWidth, kTopHeight + middle + kBottomHeight);
}

void SongEventWindow::ShowController()
{
    // Cleared again at the end. A return between the two would leave the sliders without effect,
    // as their handler ignores changes while the flag is set.
    m_showing = true;
    if (m_sc) {
        layoutSc();
    } else {
        const int part = m_ed->part();
        const QString sound = m_s.PartSound ? m_s.PartSound(part) : QString();
        // Parts count from 0 and are shown from 1: part 3 with the sound Strings reads "Ch 4 -
        // Strings". With neither events nor a sound name the label keeps its last text.
        if (m_ed->hasEvents() || !sound.isEmpty())
            m_partText->setText(QStringLiteral("Ch %1 - %2").arg(part + 1).arg(sound));
        for (int r = 0; r < m_ed->rowCount(); ++r) {
            const SongEventRowView v = m_ed->row(r);
            m_sliders[size_t(r)]->setValue(v.Value);
            m_valueLabels[size_t(r)]->setText(v.Text);
        }
        // The output label exists in the Integra-7 form alone.
        if (m_outputText) m_outputText->setText(m_ed->outputText());
    }
    m_showing = false;
}

void SongEventWindow::ShowPart(int part)
{
    // The Sound Canvas form edits the channel chosen in its own box and does not follow the
    // strips.
    if (m_sc) return;
    m_ed->setPart(part);
    ShowController();
}

void SongEventWindow::SetShown(bool shown)
{
    // Each opening starts the arrow keys on the first row again; hiding leaves the row alone.
    if (shown) m_activeRow = 0;
    showOrHide(shown);
}

void SongEventWindow::showEvent(QShowEvent* e)
{
    // The part EQ follows the active strip each time it opens.
    if (!m_sc && m_s.ActivePart) m_ed->setPart(m_s.ActivePart());
    // The part has been set by now, so the values are right before the frame handles the event. Qt
    // also sends a show event when a minimised window is restored, which refreshes it too.
    ShowController();
    EffectEditorFrame::showEvent(e);
}

void SongEventWindow::SliderWheel(int row, int delta, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    // A Sound Canvas tag without a row in the current type gives a negative row.
    if (row < 0) return;
    switch (m_ed->kind()) {
    case SongEventEditorKind::ScInsertion:
        // A turn away from the user lowers the value.
        if (!m_s.Doc->song().MidiFileLoaded) return;
        m_ed->step(row, delta > 0 ? -1 : +1);
        break;
    case SongEventEditorKind::KorgPartEq:
        if ((mods & Qt::ShiftModifier) || (buttons & Qt::LeftButton)) return;
        // The direction is the reverse of the Sound Canvas one: a delta of 120 raises the value
        // here by a step and lowers it there.
        m_ed->step(row, delta < 0 ? -1 : +1);
        break;
    // Returns instead of breaking out, so the wheel neither changes nor redraws anything in this
    // form.
    case SongEventEditorKind::Integra7PartEq: return;
    }
    ShowController();
}

void SongEventWindow::ValueDoubleClicked(int row)
{
    // Nothing is redrawn when the editor reports that it reset nothing.
    if (m_ed->resetRow(row)) ShowController();
}

void SongEventWindow::OutputChosen(int output)
{
    m_ed->setOutput(output);
    ShowController();
}

void SongEventWindow::keyPressEvent(QKeyEvent* e)
{
    const int rows = m_ed->rowCount();
    switch (e->key()) {
    case Qt::Key_Escape: hide(); break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (m_sc) {
            passKey(e);
            break;
        }
        // The keys act on m_activeRow, which Up and Down choose; the Sound Canvas form has no such
        // row and passes all four arrow keys on.
        m_ed->step(m_activeRow, e->key() == Qt::Key_Left ? -1 : +1);
        ShowController();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (m_sc) {
            passKey(e);
            break;
        }
        // The row stops at the ends instead of wrapping: with three rows, Down on row 2 stays on
        // row 2.
        m_activeRow = std::clamp(m_activeRow + (e->key() == Qt::Key_Up ? -1 : +1), 0, rows - 1);
        break;
    default: passKey(e); break;
    }
    // Accepted in every case, so Qt does not hand the key on to a parent widget as well.
    e->accept();
}

bool SongEventWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The caption gets the first look; a press it takes reaches none of the tests below.
    if (captionPress(watched, event)) return true;
    if (event->type() == QEvent::MouseButtonPress) {
        if (m_sc && watched == m_effectOn) {
            // The state is read back from the editor after the change, so the picture flag follows
            // what the editor holds and not what was asked for.
            m_ed->setScOn(!m_ed->scOn());
            // Switched off, every row's switch goes dark.
            if (!m_ed->scOn()) m_scSwitchPictureOff = false;
            ShowController();
            return true;
        }
        if (m_sc && watched == m_switch) {
            if (m_ed->toggleScSwitch()) ShowController();
            // The press counts as handled even when the editor did not toggle the switch.
            return true;
        }
        if (m_outputMenu && (watched == m_outputField || watched == m_outputText)) {
            // The menu opens just below the box. popup returns at once; the choice arrives later
            // through OutputChosen.
            m_outputMenu->popup(m_outputField->mapToGlobal(QPoint(4, m_outputField->height())));
            return true;
        }
    }
    if (m_sc && event->type() == QEvent::MouseButtonDblClick) {
        const QVariant tag = watched->property("songRow");
        // Widgets without the property give an invalid value and fall through to the frame's own
        // filter.
        if (tag.isValid()) {
            ValueDoubleClicked(m_ed->scRowOfTag(tag.toInt()));
            return true;
        }
    }
    return EffectEditorFrame::eventFilter(watched, event);
}

}  // namespace vlx
