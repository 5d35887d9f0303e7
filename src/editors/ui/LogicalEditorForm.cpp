/*
 * Lays out a dialog of filter and change rows, gathers their state into one LogicalEntries value
 * and hands it to a LogicalSession, which changes the song and can take the change back. Prepare
 * has to run before a pass: it fills the function list, sizes the bar sliders and opens the
 * session on a track and source. Combo indexes are cast straight to the operator, event type and
 * function enums, so the order of the items is part of the logic. Key presses in the fields,
 * boxes, buttons and note list pass through eventFilter first, which sends the transport, undo and
 * closing keys to keyPressEvent. The program outside is reached through the callbacks in svc, and
 * most of them are tested before use because they may be empty.
 */
#include "editors/ui/LogicalEditorForm.h"

#include "controls/ui/OwnedKeys.h"
#include "controls/ui/SliderFactory.h"
#include "core/Lang.h"
#include "core/NoteNames.h"
#include "core/Song.h"
#include "core/TempoMap.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace vlx {

namespace {

// morph moves between these heights in steps of 4 pixels and the constructor compares the height
// with kFullHeight exactly, so their difference has to stay a multiple of 4: 348 - 248 = 100 is 25
// steps.
constexpr int kFullHeight = 348, kCollapsedHeight = 248;
// The bar-range value labels, under the sliders (both end by y 154).
constexpr int kPositionLabelTop = 156;
// The functions box at the full height; it rises with the folding.
constexpr int kFunctionsTop = 273;
// The status line, between the Reset and Close buttons of the bottom row.
constexpr int kStatusLeft = 115, kStatusWidth = 345;


// The index is cast to FilterOp, so both languages keep one order. The handlers also rely on the
// grouping: 0 takes no bound, 1 to 4 take one, 5 and 6 take two.
QStringList filterOps(bool de)
{
    return de ? QStringList{"Alle", "Gleich", "Ungleich", "Über", "Unter", "Innerhalb", "Ausserhalb"}
              : QStringList{"All", "Equal", "Not Equal", "Over", "Under", "Within", "Outside"};
}

// The index is cast to ChangeOp, and code below tests 0 for Keep and 1 for Set. The position box
// has a shorter list, which Entries maps by hand.
QStringList changeOps(bool de)
{
    return de ? QStringList{"Behalten", "Setzen", "Plus", "Minus", "Multipliz.", "Dividieren"}
              : QStringList{"Keep", "Set", "Plus", "Minus", "Multiply", "Divide"};
}

// The index is cast to LogicalEventType. OpenNotePicker also takes index 0 to mean Note, so a new
// type must not go in front of it.
const QStringList kEventTypes = {"Note", "CtrlChange", "ProgChange", "PitchBend"};

}  // namespace

// Builds the widgets first and connects them afterwards: filling an empty combo box already emits
// currentIndexChanged, and the handlers touch fields that would not exist yet. The starting state
// therefore has to be set by hand here, with fields disabled and range widgets hidden, to match
// all operators standing at index 0.
TLogicalEditorForm::TLogicalEditorForm(SongDocument& d, LogicalEditorServices services, QWidget* parent)
    : QDialog(parent), doc(d), svc(std::move(services)), session(d)
{
    const bool de = svc.German;
    setWindowTitle(QStringLiteral("Logical Editor"));
    setFixedSize(575, kFullHeight);
    // Ctrl+Z undoes the last pass, unless a drop-down has the focus.
    OwnKeys(*this, [this](const QKeyEvent& e) {
        return e.key() == Qt::Key_Z && (e.modifiers() & Qt::ControlModifier) &&
               !qobject_cast<QComboBox*>(focusWidget());
    });

    // The filter box holds the bar-range slider with the value labels under
    // its thumbs; the functions box is a little lower for it, so that it also
    // stays clear of the filter box when the change rows are folded away.
    GB_Filter = new QGroupBox(QStringLiteral(" FILTER "), this);
    GB_Filter->setGeometry(5, 2, 565, 170);
    GB_Changes = new QGroupBox(tr2(de, " VERÄNDERN ", " CHANGES "), this);
    GB_Changes->setGeometry(5, 174, 565, 96);
    GB_Functions = new QGroupBox(tr2(de, " FUNKTIONEN ", " FUNCTIONS "), this);
    GB_Functions->setGeometry(5, kFunctionsTop, 565, 44);

    // Row captions and operator combos: five filter columns, then five change columns.
    const char* rowsDe[] = {"Event-Art", "Wert 1", "Wert 2", "Länge", "Taktbereich"};
    const char* rowsEn[] = {"Event type", "Value 1", "Value 2", "Length", "Range"};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(tr2(de, rowsDe[i], rowsEn[i]), GB_Filter);
        l->setGeometry(10 + 110 * i, 18, 100, 16);
    }
    // These three items are the first three of filterOps, so the index can still be cast to
    // FilterOp in Entries.
    CB_FilterEventType = combo(GB_Filter, de ? QStringList{"Alle", "Gleich", "Ungleich"} : QStringList{"All", "Equal", "Not Equal"}, 10, 36);
    CB_FilterEvent = combo(GB_Filter, kEventTypes, 10, 64);
    CB_FilterValue1 = combo(GB_Filter, filterOps(de), 120, 36);
    E_FilterValue1First = field(GB_Filter, 120, 64, true);
    E_FilterValue1First->setContextMenuPolicy(Qt::NoContextMenu);
    E_FilterValue1Last = field(GB_Filter, 120, 90, true);
    CB_FilterValue2 = combo(GB_Filter, filterOps(de), 230, 36);
    E_FilterValue2First = field(GB_Filter, 230, 64);
    E_FilterValue2Last = field(GB_Filter, 230, 90);
    CB_FilterLength = combo(GB_Filter, filterOps(de), 340, 36);
    E_FilterLengthFirst = field(GB_Filter, 340, 64);
    E_FilterLengthLast = field(GB_Filter, 340, 90);
    CB_FilterRange = combo(GB_Filter, filterOps(de), 450, 36);
    E_FilterRangeFirst = field(GB_Filter, 450, 64);
    E_FilterRangeLast = field(GB_Filter, 450, 90);
    // Both range fields only display what showPositionTexts writes. The filter itself takes its
    // ticks from the sliders, so typed text would have no effect.
    E_FilterRangeFirst->setReadOnly(true);
    E_FilterRangeLast->setReadOnly(true);
    CB_FilterEvent->setEnabled(false);

    L_Range = new QLabel(GB_Filter);
    L_Range->setGeometry(10, 116, 200, 14);
    PositionSlider = new QSlider(Qt::Horizontal, GB_Filter);
    PositionSlider->setGeometry(50, 132, 330, 18);
    L_PositionMin = new QLabel(GB_Filter);
    L_PositionMax = new QLabel(GB_Filter);
    // Lies on the same spot as PositionSlider; rangeChanged shows one or the other. The limit of
    // 1919 holds until Prepare sets the one for the song's meter.
    RangeSliderDesc rd;
    rd.name = QStringLiteral("PosRangeSlider");
    rd.x = 50;
    rd.y = 132;
    rd.trackBitmap = QStringLiteral("LogicalEditor_bgr");
    rd.lowerThumbBitmap = QStringLiteral("LogicalEditor_ThumbLeft");
    rd.upperThumbBitmap = QStringLiteral("LogicalEditor_ThumbRight");
    rd.minLimit = 0;
    rd.maxLimit = 1919;
    PosRangeSlider = CreateRangeSlider(GB_Filter, rd);
    PosRangeSlider->setGeometry(50, 132, 330, 22);
    for (QWidget* w : std::initializer_list<QWidget*>{L_Range, PositionSlider, L_PositionMin, L_PositionMax, PosRangeSlider})
        w->hide();

    const char* changeDe[] = {"Event-Art", "Wert 1", "Wert 2", "Länge", "Position"};
    const char* changeEn[] = {"Event type", "Value 1", "Value 2", "Length", "Position"};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(tr2(de, changeDe[i], changeEn[i]), GB_Changes);
        l->setGeometry(10 + 110 * i, 18, 100, 16);
    }
    CB_ChangeEventType = combo(GB_Changes, de ? QStringList{"Behalten", "Setzen"} : QStringList{"Keep", "Set"}, 10, 36);
    CB_ChangeEventType->setEnabled(false);  // event types are never changed
    CB_ChangeEvent = combo(GB_Changes, kEventTypes, 10, 64);
    CB_ChangeEvent->setEnabled(false);
    CB_ChangeValue1 = combo(GB_Changes, changeOps(de), 120, 36);
    E_ChangeValue1First = field(GB_Changes, 120, 64, true);
    CB_ChangeValue2 = combo(GB_Changes, changeOps(de), 230, 36);
    E_ChangeValue2First = field(GB_Changes, 230, 64);
    CB_ChangeLength = combo(GB_Changes, changeOps(de), 340, 36);
    E_ChangeLength = field(GB_Changes, 340, 64);
    CB_ChangePosition = combo(GB_Changes, de ? QStringList{"Behalten", "Plus", "Minus"} : QStringList{"Keep", "Plus", "Minus"}, 450, 36);
    E_ChangePosition = field(GB_Changes, 450, 64);

    // Stays empty until the first Prepare, which sees a count of 0 and fills it. Until then its
    // current index is -1.
    CB_Functions = combo(GB_Functions, {}, 10, 16, 140);
    Btn_Execute = new QPushButton(tr2(de, "Ausführen", "Execute"), GB_Functions);
    Btn_Execute->setGeometry(160, 15, 100, 26);
    Btn_Undo = new QPushButton(tr2(de, "Rückgängig", "Undo"), GB_Functions);
    Btn_Undo->setGeometry(270, 15, 100, 26);
    Btn_Undo->setEnabled(false);
    Btn_Reset = new QPushButton(tr2(de, "Initialisieren", "Reset"), this);
    Btn_Close = new QPushButton(tr2(de, "Schliessen", "Close"), this);
    // The status line has the bottom row between Reset and Close: beside the
    // function buttons a count in the thousands, in German, had no room.
    L_Status = new QLabel(this);
    L_Status->setAlignment(Qt::AlignCenter);

    // The note list is parked at x 600, outside the window's fixed width of 575, instead of being
    // hidden. OpenNotePicker moves it in and hidePicker moves it back out.
    Panel = new QWidget(this);
    Panel->setAutoFillBackground(true);
    Panel->setGeometry(600, 3, 150, 160);
    L_NoteNames = new QLabel(Panel);
    L_NoteNames->setGeometry(4, 2, 140, 16);
    LB_NoteNames = new QListWidget(Panel);
    LB_NoteNames->setGeometry(2, 20, 146, 138);
    connect(LB_NoteNames, &QListWidget::itemClicked, this, [this] { takePickedNote(); });

    // Each timeout makes one 4-pixel step in the direction held in morphTag; morph stops the timer
    // itself at either end.
    MorphTimer = new QTimer(this);
    MorphTimer->setInterval(2);
    connect(MorphTimer, &QTimer::timeout, this, [this] { morph(morphTag); });
    // Single shot, and started again by each new status text, so a second message within five
    // seconds gets its full time instead of being cleared by the first one's timer.
    StatusTimer = new QTimer(this);
    StatusTimer->setSingleShot(true);
    StatusTimer->setInterval(5000);
    connect(StatusTimer, &QTimer::timeout, L_Status, &QLabel::clear);

    // Enabling by operator, corrections while typing.
    connect(CB_FilterEventType, &QComboBox::currentIndexChanged, this, [this](int i) { CB_FilterEvent->setEnabled(i != 0); });
    // The disabled box in the change row only mirrors the filtered type. Entries does not read it.
    connect(CB_FilterEvent, &QComboBox::currentIndexChanged, CB_ChangeEvent, &QComboBox::setCurrentIndex);
    // The caption of an open note list depends on this operator, so the list is put away before
    // the operator takes effect on the fields.
    connect(CB_FilterValue1, &QComboBox::currentIndexChanged, this, [this] {
        hidePicker();
        enableByFilter(CB_FilterValue1, E_FilterValue1First, E_FilterValue1Last);
    });
    connect(CB_FilterValue2, &QComboBox::currentIndexChanged, this,
            [this] { enableByFilter(CB_FilterValue2, E_FilterValue2First, E_FilterValue2Last); });
    connect(CB_FilterLength, &QComboBox::currentIndexChanged, this,
            [this] { enableByFilter(CB_FilterLength, E_FilterLengthFirst, E_FilterLengthLast); });
    connect(CB_FilterRange, &QComboBox::currentIndexChanged, this, &TLogicalEditorForm::rangeChanged);
    connect(CB_ChangeValue1, &QComboBox::currentIndexChanged, this, [this] { enableByChange(CB_ChangeValue1, E_ChangeValue1First); });
    connect(CB_ChangeValue2, &QComboBox::currentIndexChanged, this, [this] { enableByChange(CB_ChangeValue2, E_ChangeValue2First); });
    connect(CB_ChangeLength, &QComboBox::currentIndexChanged, this, [this] { enableByChange(CB_ChangeLength, E_ChangeLength); });
    connect(CB_ChangePosition, &QComboBox::currentIndexChanged, this, [this](int i) { E_ChangePosition->setEnabled(i != 0); });
    // Only Transform uses the change rows, so the other functions fold them away. Going from
    // Delete to Select at the collapsed height matches neither branch and moves nothing. The
    // height tests matter, because morph would step past its end height if it were started there.
    connect(CB_Functions, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i > 0 && height() == kFullHeight) morph(1);
        else if (i == 0 && height() != kFullHeight) morph(2);
    });
    // textEdited is emitted for typing but not for setText, so writing the corrected text back
    // does not call this handler again. For the same reason, values set by code, such as a picked
    // note, do not go through the correction.
    auto correct = [](QLineEdit* e, const std::function<QString(const QString&)>& fix) {
        connect(e, &QLineEdit::textEdited, e, [e, fix](const QString& t) {
            const QString c = fix(t);
            if (c != t) e->setText(c);
        });
    };
    // An empty combo box has index -1; it counts as the first operator.
    auto filterOp = [](QComboBox* c) { return FilterOp(std::max(c->currentIndex(), 0)); };
    correct(E_FilterValue1First, [=, this](const QString& t) { return CorrectFilterValue1(t, filterOp(CB_FilterValue1)); });
    correct(E_FilterValue1Last, [=, this](const QString& t) { return CorrectFilterValue1(t, filterOp(CB_FilterValue1)); });
    correct(E_FilterValue2First, [](const QString& t) { return CorrectFilterValue2(t, QLocale()); });
    correct(E_FilterValue2Last, [](const QString& t) { return CorrectFilterValue2(t, QLocale()); });
    correct(E_ChangeValue1First, [this](const QString& t) { return CorrectChangeValue(t, ChangeOp(CB_ChangeValue1->currentIndex())); });
    correct(E_ChangeValue2First, [this](const QString& t) { return CorrectChangeValue(t, ChangeOp(CB_ChangeValue2->currentIndex())); });
    correct(E_ChangePosition, [this](const QString& t) { return CorrectChangePosition(t, QLocale(), TimeBaseOf(doc.song())); });
    // editingFinished, not textEdited: the field may be empty while the user clears it to type a
    // new number, and only turns to 0 once it is left.
    auto emptyToZero = [](QLineEdit* e) {
        connect(e, &QLineEdit::editingFinished, e, [e] {
            if (e->text().isEmpty()) e->setText(QStringLiteral("0"));
        });
    };
    emptyToZero(E_FilterValue2First);
    emptyToZero(E_ChangePosition);
    // Leaving either Value 1 field fills an empty lower one.
    for (QLineEdit* e : {E_FilterValue1First, E_FilterValue1Last})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (CB_FilterValue1->currentIndex() <= 3 && E_FilterValue1Last->text().isEmpty()) E_FilterValue1Last->setText("0");
        });
    // Only Set puts in a 0 for an empty amount. This connection has to stay ahead of the
    // formatting one below: slots run in the order they were connected, so the formatter then
    // finds the 0 already there.
    for (QLineEdit* e : {E_ChangeValue1First, E_ChangeValue2First})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            QComboBox* op = e == E_ChangeValue1First ? CB_ChangeValue1 : CB_ChangeValue2;
            if (op->currentIndex() == 1 && e->text().isEmpty()) e->setText(QStringLiteral("0"));
        });
    // An amount left shows the decimals of its operation.
    for (auto [e, op] : {std::pair{E_ChangeValue1First, CB_ChangeValue1}, std::pair{E_ChangeValue2First, CB_ChangeValue2},
                         std::pair{E_ChangeLength, CB_ChangeLength}})
        connect(e, &QLineEdit::editingFinished, this, [e, op] {
            e->setText(ChangeAmountText(e->text(), ChangeOp(std::max(op->currentIndex(), 0)), QLocale()));
        });

    connect(PositionSlider, &QSlider::valueChanged, this, [this] { showPositionTexts(); });
    // The wheel moves the position by a tick, ten with Ctrl, 384 with Ctrl
    // and Shift (eventFilter); the range slider moves both bounds so.
    PositionSlider->installEventFilter(this);
    connect(PosRangeSlider, &TSkinnedSlider::OnMouseWheel, this,
            [this](TSkinnedSlider*, Qt::KeyboardModifiers m, int delta, bool* handled) {
                const int step = BarRangeWheelStep(m & Qt::ControlModifier, m & Qt::ShiftModifier);
                // A turn away from the user lowers the range; the upper bound
                // moves as the position does.
                const int hi = std::max(int(PosRangeSlider->MaxValue()), 0);
                const int limit = int(PosRangeSlider->MaxLimit());
                // An upward shift is skipped once the upper bound can go no further, so turning on
                // at the end of the bar does not push the range against its limit. The event
                // counts as handled even then.
                if (delta > 0 || BarRangeStepped(hi, step, limit) != hi)
                    PosRangeSlider->ShiftValues(float(delta > 0 ? -step : step));
                if (handled) *handled = true;
            });
    connect(PosRangeSlider, &TRangeSlider::OnMinChange, this, [this] { showPositionTexts(); });
    connect(PosRangeSlider, &TRangeSlider::OnMaxChange, this, [this] { showPositionTexts(); });
    connect(Btn_Execute, &QPushButton::clicked, this, &TLogicalEditorForm::Btn_ExecuteClick);
    connect(Btn_Undo, &QPushButton::clicked, this, &TLogicalEditorForm::Btn_UndoClick);
    connect(Btn_Reset, &QPushButton::clicked, this, &TLogicalEditorForm::Btn_ResetClick);
    // If a pass of this window selected its new notes, the selection is announced once more on
    // closing. Esc leaves by reject and does not come through here.
    connect(Btn_Close, &QPushButton::clicked, this, [this] {
        hidePicker();
        if (selectedNewNotes && svc.SelectionChanged) svc.SelectionChanged();
        accept();
    });
    // Has to come after all the widgets are made, since findChildren sees only those that exist
    // now. A field, box or button added below this loop would keep its own handling of Space,
    // Enter and Esc.
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPushButton*>(w) ||
            w == LB_NoteNames)
            w->installEventFilter(this);
    Btn_Reset->setGeometry(10, kFullHeight - 30, 100, 26);
    Btn_Close->setGeometry(465, kFullHeight - 30, 100, 26);
    L_Status->setGeometry(kStatusLeft, kFullHeight - 30, kStatusWidth, 26);
}

QComboBox* TLogicalEditorForm::combo(QWidget* parent, const QStringList& items, int x, int y, int w)
{
    auto* c = new QComboBox(parent);
    c->addItems(items);
    c->setGeometry(x, y, w, 24);
    return c;
}

// Starts disabled with "0", which fits an operator at index 0; the operator handlers enable it.
// With picker set, an arrow inside the field asks for the note list, and OpenNotePicker decides
// whether a note makes sense there.
QLineEdit* TLogicalEditorForm::field(QWidget* parent, int x, int y, bool picker)
{
    auto* e = new QLineEdit(QStringLiteral("0"), parent);
    e->setGeometry(x, y, 100, 22);
    e->setEnabled(false);
    if (picker) {
        QAction* a = e->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
        connect(a, &QAction::triggered, this, [this, e] { OpenNotePicker(e); });
    }
    return e;
}

// Equal (1) to Under (4) open the first field only; Within (5) and Outside (6) open both; All (0)
// closes both. The texts stay, so going back to an operator finds the old bounds.
void TLogicalEditorForm::enableByFilter(QComboBox* op, QLineEdit* first, QLineEdit* last)
{
    const int i = op->currentIndex();
    first->setEnabled(i >= 1);
    last->setEnabled(i >= 5);
}

// Keep disables the amount. The text is written anew on each change of operation, because the
// operations differ in the decimals they show.
void TLogicalEditorForm::enableByChange(QComboBox* op, QLineEdit* amount)
{
    amount->setEnabled(op->currentIndex() != 0);
    amount->setText(ChangeAmountText(amount->text(), ChangeOp(std::max(op->currentIndex(), 0)), QLocale()));
}

// At least 1, so that the slider limit Prepare works out, beats times ticks minus one, cannot fall
// below 0.
int TLogicalEditorForm::beatTicks() const { return std::max(RangeBeatTicks(doc.song()), 1); }

// Operators 1 to 4 use the single slider and 5 and 6 the range slider; the lower label serves
// both. The visible slider takes the focus so that the arrow keys move it at once. Btn_ResetClick
// also calls this directly with 0.
void TLogicalEditorForm::rangeChanged(int r)
{
    L_Range->setVisible(r >= 1);
    L_PositionMin->setVisible(r >= 1);
    PositionSlider->setVisible(r >= 1 && r <= 4);
    PosRangeSlider->setVisible(r >= 5);
    L_PositionMax->setVisible(r >= 5);
    E_FilterRangeFirst->setEnabled(r >= 1);
    E_FilterRangeLast->setEnabled(r >= 5);
    showPositionTexts();
    if (r >= 1 && r <= 4) PositionSlider->setFocus();
    if (r >= 5) PosRangeSlider->setFocus();
}

// Writes the slider values as bar offsets into the labels and the read-only fields, and moves the
// labels along under the thumbs. Dividing by the time base makes the place independent of the
// resolution: at 480 a pixel stands for 5.11 ticks, so a lower bound of 960 gives 187 + 20 = 207,
// and 1920 at a time base of 960 gives the same. The minimum of 1 for the time base avoids a
// division by zero.
void TLogicalEditorForm::showPositionTexts()
{
    const int b = beatTicks();
    const int r = CB_FilterRange->currentIndex();
    const double tb = std::max(TimeBaseOf(doc.song()), 1);
    if (r >= 5) {
        const int lo = std::max(int(PosRangeSlider->MinValue()), 0);
        const int hi = std::max(int(PosRangeSlider->MaxValue()), 0);
        L_PositionMin->setText(BarOffsetText(lo, b));
        L_PositionMax->setText(BarOffsetText(hi, b));
        L_PositionMin->setGeometry(int(lo / (tb * 5.11 / 480)) + 20, kPositionLabelTop, 50, 13);
        L_PositionMax->setGeometry(int(hi / (tb * 5.11 / 480)) + 66, kPositionLabelTop, 50, 13);
        E_FilterRangeFirst->setText(L_PositionMin->text());
        E_FilterRangeLast->setText(L_PositionMax->text());
    } else {
        // One position fills both fields with the same text. The scale is 4.65 ticks a pixel here,
        // as this slider has other thumbs and margins: 960 at a time base of 480 puts the label at
        // 206 + 45 = 251.
        const int v = PositionSlider->value();
        L_PositionMin->setText(BarOffsetText(v, b));
        L_PositionMin->setGeometry(int(v / (tb * 4.65 / 480)) + 45, kPositionLabelTop, 50, 13);
        E_FilterRangeFirst->setText(L_PositionMin->text());
        E_FilterRangeLast->setText(L_PositionMin->text());
    }
}

// Readies the window for one track and source, and is to be called before each showing. The bar
// range goes back to its start, while the other filter and change entries stay as the user left
// them.
void TLogicalEditorForm::Prepare(const LogicalSource& source, int track, const QString& caption, bool offerSelect)
{
    const bool de = svc.German;
    setWindowTitle(caption);
    // Another set of functions starts again at Transform: an index chosen for
    // the other set could name a different function here (Select would
    // become Delete on the user's selected notes). The same set keeps the choice.
    if (const int wanted = offerSelect ? 3 : 2; CB_Functions->count() != wanted) {
        {
            // clear and addItem would send index changes through the folding handler while the
            // list is half built. With the signals blocked that handler does not run for the final
            // index 0 either, which is why the rows are unfolded explicitly afterwards.
            const QSignalBlocker block(CB_Functions);
            CB_Functions->clear();
            CB_Functions->addItem(tr2(de, "Transformieren", "Transform"));
            CB_Functions->addItem(tr2(de, "Löschen", "Delete"));
            if (offerSelect) CB_Functions->addItem(tr2(de, "Auswählen", "Select"));
            CB_Functions->setCurrentIndex(0);
        }
        // Transform shows the change rows again.
        if (height() != kFullHeight) morph(2);
    }
    const Song& song = doc.song();
    const ATimeZone& zones = *song.TimeZone;
    // The range covers one bar of the song's first meter. Without any time zone it is 4/4, and a
    // numerator or denominator of 0 counts as 1.
    const int num = zones.empty() ? 4 : std::max<int>(zones.front().TS_Numerator, 1);
    const int den = zones.empty() ? 4 : std::max<int>(zones.front().TS_Denominator, 1);
    L_Range->setText(tr2(de, "Taktbereich, ", "Bar range, ") + QStringLiteral("%1/%2").arg(num).arg(den));
    // The last tick inside the bar, counted from 0: four beats of 480 ticks give 4 * 480 - 1 =
    // 1919.
    const int maxLimit = beatTicks() * num - 1;
    PositionSlider->setRange(0, maxLimit);
    PositionSlider->setValue(0);
    PosRangeSlider->setMaxLimit(float(maxLimit));
    PosRangeSlider->setMinValue(0);
    PosRangeSlider->setMaxValue(10);
    session.Open(track, source);
    Btn_Undo->setEnabled(false);
}

// A snapshot of all entries for one pass. Amounts and bounds go along as typed text and are not
// parsed here; the bar range goes as ticks from the sliders. An index of -1 falls back to the
// first item.
LogicalEntries TLogicalEditorForm::Entries() const
{
    LogicalEntries e;
    e.typeOp = FilterOp(std::max(CB_FilterEventType->currentIndex(), 0));
    e.type = LogicalEventType(std::max(CB_FilterEvent->currentIndex(), 0));
    e.value1Op = FilterOp(std::max(CB_FilterValue1->currentIndex(), 0));
    e.value2Op = FilterOp(std::max(CB_FilterValue2->currentIndex(), 0));
    e.lengthOp = FilterOp(std::max(CB_FilterLength->currentIndex(), 0));
    e.rangeOp = FilterOp(std::max(CB_FilterRange->currentIndex(), 0));
    e.value1First = E_FilterValue1First->text();
    e.value1Last = E_FilterValue1Last->text();
    e.value2First = E_FilterValue2First->text();
    e.value2Last = E_FilterValue2Last->text();
    e.lengthFirst = E_FilterLengthFirst->text();
    e.lengthLast = E_FilterLengthLast->text();
    e.rangePosition = PositionSlider->value();
    e.rangeMin = std::max(int(PosRangeSlider->MinValue()), 0);
    e.rangeMax = std::max(int(PosRangeSlider->MaxValue()), 0);
    e.value1Change = ChangeOp(std::max(CB_ChangeValue1->currentIndex(), 0));
    e.value2Change = ChangeOp(std::max(CB_ChangeValue2->currentIndex(), 0));
    e.lengthChange = ChangeOp(std::max(CB_ChangeLength->currentIndex(), 0));
    // This box lacks Set, so its indexes do not match ChangeOp: a plain cast would read Plus,
    // index 1, as Set.
    const int pos = CB_ChangePosition->currentIndex();
    e.positionChange = pos == 1 ? ChangeOp::Plus : pos == 2 ? ChangeOp::Minus : ChangeOp::Keep;
    e.value1Amount = E_ChangeValue1First->text();
    e.value2Amount = E_ChangeValue2First->text();
    e.lengthAmount = E_ChangeLength->text();
    e.positionAmount = E_ChangePosition->text();
    e.function = LogicalFunction(std::max(CB_Functions->currentIndex(), 0));
    return e;
}

// The session returns a message for the user and a status line independently, and either may be
// empty. Undo follows what the session reports rather than being switched on for every pass, since
// a pass may leave nothing to undo.
void TLogicalEditorForm::Btn_ExecuteClick()
{
    const LogicalSession::Outcome out = session.Execute(Entries(), QLocale(), svc.German);
    if (!out.message.isEmpty() && svc.Message) svc.Message(out.message);
    if (!out.status.isEmpty()) {
        L_Status->setText(out.status);
        StatusTimer->start();
    }
    Btn_Undo->setEnabled(session.CanUndo());
    if (out.result.selectedNewNotes) {
        // Stays set after later passes that select nothing, so that closing still announces the
        // selection.
        selectedNewNotes = true;
        if (svc.SelectionChanged) svc.SelectionChanged();
    }
}

// Also reached by Ctrl+Z, which works while the button is disabled; the status text therefore
// appears only if the session really undid something. The button goes off either way until the
// next pass.
void TLogicalEditorForm::Btn_UndoClick()
{
    const bool undone = session.Undo();
    Btn_Undo->setEnabled(false);
    // The count of the pass no longer holds once the pass is undone.
    if (undone) {
        L_Status->setText(tr2(svc.German, "Die letzte Änderung wurde rückgängig gemacht.", "The last change has been undone."));
        StatusTimer->start();
    }
}

// Resets the entries only: the song, the session and the Undo button stay as they are. The
// operators go first because their handlers enable fields and rewrite amounts; the loop over the
// fields then has the last word. Setting the function to Transform also unfolds the change rows.
void TLogicalEditorForm::Btn_ResetClick()
{
    for (QComboBox* c : {CB_FilterEventType, CB_FilterEvent, CB_FilterValue1, CB_FilterValue2, CB_FilterLength,
                         CB_FilterRange, CB_ChangeEventType, CB_ChangeEvent, CB_ChangeValue1, CB_ChangeValue2,
                         CB_ChangeLength, CB_ChangePosition, CB_Functions})
        c->setCurrentIndex(0);
    for (QLineEdit* e : {E_FilterValue1First, E_FilterValue1Last, E_FilterValue2First, E_FilterValue2Last,
                         E_FilterLengthFirst, E_FilterLengthLast, E_ChangeValue1First, E_ChangeValue2First,
                         E_ChangeLength, E_ChangePosition}) {
        e->setText(QStringLiteral("0"));
        e->setEnabled(false);
    }
    CB_FilterEvent->setEnabled(false);
    PositionSlider->setValue(0);
    PosRangeSlider->setMinValue(0);
    PosRangeSlider->setMaxValue(10);
    // Called directly because a range box already at index 0 emits no change. It writes bar
    // offsets into the two range fields, so their "0" has to be set after it.
    rangeChanged(0);
    E_FilterRangeFirst->setText(QStringLiteral("0"));
    E_FilterRangeLast->setText(QStringLiteral("0"));
}

// Lists notes only where Value 1 is a note number: for the key editor, or when the filter says
// exactly "equal Note". The change field also needs Set, as the amount of Plus or Multiply is not
// a note. Rows are added from 0 to 127 without gaps, so the row is the note number, which
// takePickedNote relies on.
void TLogicalEditorForm::OpenNotePicker(QLineEdit* f)
{
    const int tag = f == E_FilterValue1First ? 0 : f == E_FilterValue1Last ? 1 : 2;
    const bool noteFilter = CB_FilterEventType->currentIndex() == 1 && CB_FilterEvent->currentIndex() == 0;
    if (session.source().kind != LogicalSource::KeyEditor && !noteFilter) return;
    if (tag == 2 && CB_ChangeValue1->currentIndex() != 1) return;
    LB_NoteNames->clear();
    bool ok = false;
    const int current = f->text().toInt(&ok);
    const Song& song = doc.song();
    int channel = session.source().channel;
    const int track = session.track();
    // Drum names depend on the channel. For the active channel view the source names it; otherwise
    // the track's own index is used, provided the track number is valid.
    if (session.source().kind != LogicalSource::ActiveChannel && track >= 0 && track < int(song.MidiTrack.size()))
        channel = song.MidiTrack[size_t(track)].TrkMidiIndex;
    for (int n = 0; n < 128; ++n) {
        QString name = svc.DrumName ? svc.DrumName(channel, n) : QString();
        if (name.isEmpty()) name = NoteName(n, svc.UseGermanChords);
        LB_NoteNames->addItem(QStringLiteral("%1 - %2").arg(n).arg(name));
    }
    if (ok && current >= 0 && current < 128) LB_NoteNames->setCurrentRow(current);
    const bool de = svc.German;
    int top = 3;
    if (tag == 0) {
        L_NoteNames->setText(CB_FilterValue1->currentIndex() <= 4 ? QStringLiteral("Note") : tr2(de, "von Note", "start Note"));
    } else if (tag == 1) {
        L_NoteNames->setText(tr2(de, "bis Note", "end Note"));
        top = 28;
    } else {
        L_NoteNames->setText(tr2(de, "zu Note", "to Note"));
        top = 55;
    }
    pickerTag = tag;
    // x 235 is ten pixels right of the Value 1 fields, which end at 5 + 120 + 100 = 225. The panel
    // is raised because it overlaps the group boxes.
    Panel->move(125 + 100 + 10, top);
    Panel->raise();
    QTimer::singleShot(50, LB_NoteNames, [this] { LB_NoteNames->setFocus(); });
}

// Runs on a click or on Enter in the list. The target must be found before hidePicker, which sets
// pickerTag to -1. With no row chosen the field keeps its text.
void TLogicalEditorForm::takePickedNote()
{
    QLineEdit* target = pickerTag == 0 ? E_FilterValue1First : pickerTag == 1 ? E_FilterValue1Last : E_ChangeValue1First;
    if (LB_NoteNames->currentRow() >= 0) target->setText(QString::number(LB_NoteNames->currentRow()));
    hidePicker();
}

void TLogicalEditorForm::hidePicker()
{
    Panel->move(600, Panel->y());
    pickerTag = -1;
}

// Makes one step and keeps the timer going; 1 folds, 2 unfolds. A call during a run simply turns
// it round. Callers check the height first: unfolding at 348 would go on to 352. The change box
// moves against the height, so after 25 folding steps it is at 174 + 100 = 274, below the window's
// 248, while the functions box has risen from 273 to 173, just under the filter box.
void TLogicalEditorForm::morph(int direction)
{
    morphTag = direction;
    if (!MorphTimer->isActive()) MorphTimer->start();
    const int step = direction == 1 ? -4 : 4;
    const int h = height() + step;
    setFixedSize(width(), h);
    GB_Changes->move(GB_Changes->x(), GB_Changes->y() - step);
    GB_Functions->move(GB_Functions->x(), h - kFullHeight + kFunctionsTop);
    Btn_Reset->move(Btn_Reset->x(), h - 30);
    Btn_Close->move(Btn_Close->x(), h - 30);
    L_Status->move(L_Status->x(), h - 30);
    if ((direction == 1 && h <= kCollapsedHeight) || (direction == 2 && h >= kFullHeight)) {
        MorphTimer->stop();
        morphTag = 0;
    }
}

// A press that reaches the dialog itself, such as one on its bare background, puts the note list
// away.
void TLogicalEditorForm::mousePressEvent(QMouseEvent* e)
{
    hidePicker();
    QDialog::mousePressEvent(e);
}

bool TLogicalEditorForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PositionSlider && event->type() == QEvent::Wheel) {
        auto* w = static_cast<QWheelEvent*>(event);
        const int delta = w->angleDelta().y();
        if (delta != 0) {
            const Qt::KeyboardModifiers m = w->modifiers();
            const int step = BarRangeWheelStep(m & Qt::ControlModifier, m & Qt::ShiftModifier);
            // A turn away from the user raises the position.
            PositionSlider->setValue(
                BarRangeStepped(PositionSlider->value(), delta > 0 ? step : -step, PositionSlider->maximum()));
        }
        // Consumed even without a vertical turn, so the slider does not add its own wheel step to
        // the one made here.
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool field = qobject_cast<QLineEdit*>(watched) != nullptr;
        const bool combo = qobject_cast<QComboBox*>(watched) != nullptr;
        const bool list = watched == LB_NoteNames;
        // A button does not click on Space or Enter here: they play.
        const bool button = qobject_cast<QPushButton*>(watched) != nullptr;
        const int key = k->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        const bool ctrlZ = key == Qt::Key_Z && (k->modifiers() & Qt::ControlModifier);
        // Keys a widget would otherwise use itself. 0 and 9 are taken from combo boxes but left to
        // fields, where they are digits. As Enter is taken from fields, their editingFinished
        // handlers run when the field loses the focus, not on Enter.
        const bool ours = key == Qt::Key_Space || (field && (ctrlZ || key == Qt::Key_Escape || enter)) ||
                          (combo && (key == Qt::Key_0 || key == Qt::Key_9)) ||
                          (list && (enter || key == Qt::Key_Escape)) || (button && enter);
        if (ours) {
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The order of the tests matters: Space acts wherever the focus is, then combo boxes and the note
// list settle their own cases, and only then come the general keys. Space and Enter are used up
// even when no song is loaded.
void TLogicalEditorForm::keyPressEvent(QKeyEvent* e)
{
    QWidget* f = focusWidget();
    const bool inCombo = qobject_cast<QComboBox*>(f) != nullptr;
    const bool inField = qobject_cast<QLineEdit*>(f) != nullptr;
    const bool inList = f == LB_NoteNames;
    const bool loaded = doc.song().MidiFileLoaded;
    const bool playing = svc.IsPlaying && svc.IsPlaying();
    const int key = e->key();
    if (key == Qt::Key_Space) {
        if (loaded) {
            if (playing && svc.Stop) svc.Stop();
            else if (!playing && svc.Play) svc.Play();
        }
        return;
    }
    // A closed combo box has no use for Enter and Esc: they neither run the
    // default button nor close the window.
    if (inCombo && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) return;
    // Everything ends in this branch, so 0 and 9 do not stop or wind while the note list has the
    // focus.
    if (inList) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) takePickedNote();
        else if (key == Qt::Key_Escape) {
            // Read before hidePicker clears the tag, so that the focus returns to the field the
            // list was opened from.
            QLineEdit* back = pickerTag == 0 ? E_FilterValue1First : pickerTag == 1 ? E_FilterValue1Last : E_ChangeValue1First;
            hidePicker();
            back->setFocus();
        }
        else QDialog::keyPressEvent(e);
        return;
    }
    // Unlike Space, Enter does not ask whether the song is playing; it calls Play each time.
    if (!inCombo && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        if (loaded && svc.Play) svc.Play();
        return;
    }
    if (!inCombo && key == Qt::Key_Z && (e->modifiers() & Qt::ControlModifier)) {
        Btn_UndoClick();
        return;
    }
    if (!inCombo && key == Qt::Key_Escape) {
        // The answer decides only about the changes: with No they are kept, and the window closes
        // in both cases. Without an AskYesNo callback they are discarded unasked.
        if (session.CanDiscard()) {
            const bool discard = !svc.AskYesNo ||
                                 svc.AskYesNo(tr2(svc.German, "Sollen alle mit dem Logical Editor gemachten Änderungen verworfen werden?",
                                                 "Discard all the changes made with the Logical Editor?"));
            if (discard) session.DiscardAll();
        }
        reject();
        return;
    }
    if (!inField && key == Qt::Key_0) {
        if (loaded && svc.Stop) svc.Stop();
        return;
    }
    if (!inField && key == Qt::Key_9) {
        // Before any playback there is no start to go back to.
        const bool started = !svc.LastPlayTimeMs || svc.LastPlayTimeMs() != 0;
        if (loaded && !playing && started && svc.Back) svc.Back();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace vlx
