/*
 * Builds a fixed-size tool window over a SoundCanvasBrowser and holds no selection of its own:
 * ShowState sets the radios, the lists and the Solo box from the browser's state. List clicks
 * arrive as signals, while mouse events on the map radios are taken in eventFilter before the
 * widgets see them. Keys pass through m_keys, which is given previewKey as its callback. Hiding
 * the window runs hideEvent, which reports to the owner through OnClosed.
 */
#include "sounds/ui/SoundCanvasForm.h"
#include "sounds/ui/BrowserListFill.h"

#include "core/Lang.h"
#include "sounds/browser/SoundCanvasBrowser.h"
#include "sounds/ui/BrowserWindowKeys.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace vlx {

namespace {

constexpr int kScButtonHeight = 24;
constexpr int kScListTop = 78;
constexpr int kScListHeight = 231;

}  // namespace

// The list belongs to the window as its child. The event filter sends its keys to m_keys;
// itemClicked covers the mouse choice.
QListWidget* TSoundCanvasForm::makeList(const char* name, int x, int y, int w, int h,
                                        const std::function<void(int)>& click)
{
    auto* l = new QListWidget(this);
    l->setObjectName(QLatin1String(name));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setGeometry(x, y, w, h);
    l->installEventFilter(this);
    // `click` is captured by value because the reference may name a temporary that is gone once
    // makeList returns. Clicks arriving while ShowState fills the lists are dropped.
    connect(l, &QListWidget::itemClicked, this, [this, l, click](QListWidgetItem*) {
        if (m_showing) return;
        click(l->currentRow());
        ShowState();
    });
    return l;
}

TSoundCanvasForm::TSoundCanvasForm(SoundCanvasBrowser& browser, bool german, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_b(browser), m_german(german)
{
    const SoundCanvasDesc& d = m_b.Set.desc();
    setObjectName(d.ClassName);
    setWindowTitle(d.FormCaption);
    // The SC-D70's wider lists.
    const bool wide = d.ButtonsOnRelease;
    // The width adds a 10-pixel margin on both sides and two 5-pixel gaps: 130 + 135 + 150 + 30 =
    // 445 when wide, 120 + 120 + 130 + 30 = 400 otherwise.
    const int w1 = wide ? 130 : 120, w2 = wide ? 135 : 120, w3 = wide ? 150 : 130;
    const int width = 10 + w1 + 5 + w2 + 5 + w3 + 10;

    L_SoundSets = new QLabel(QStringLiteral("Sound-Sets:"), this);
    L_SoundSets->setObjectName(QStringLiteral("L_SoundSets"));
    L_SoundSets->setGeometry(10, 8, 75, 18);
    // Own map first, in two columns: the newest maps above.
    const int maps = int(d.Buttons.size());
    for (int m = 1; m <= maps; ++m) {
        auto* rb = new QRadioButton(d.Buttons[size_t(m - 1)].Caption, this);
        rb->setObjectName(QStringLiteral("RB_") + QString(d.Buttons[size_t(m - 1)].Caption).remove(u'-'));
        // With four maps, map 4 gets slot 0 at (90, 5), map 3 slot 1 at (90, 29), map 2 slot 2 at
        // (190, 5) and map 1 slot 3 at (190, 29).
        const int slot = maps - m;  // 0: the own map
        rb->setGeometry(90 + (slot / 2) * 100, 5 + (slot % 2) * 24, 96, 22);
        // Qt refuses to uncheck the checked button of an exclusive group, so ShowState could not
        // clear the radios one by one, nor show none checked.
        rb->setAutoExclusive(false);
        rb->installEventFilter(this);
        MapRadios.push_back(rb);
    }

    CB_Solo = new QCheckBox(QStringLiteral("Solo"), this);
    CB_Solo->setObjectName(QStringLiteral("CB_Solo"));
    CB_Solo->setGeometry(width - 70, 8, 60, 22);
    // The box has already toggled itself here; ShowState then sets it to the browser's SoloTick,
    // whatever the click did. setChecked does not emit clicked, so this does not loop.
    connect(CB_Solo, &QCheckBox::clicked, this, [this] {
        m_b.CB_SoloMouseDown();
        ShowState();
    });

    L_Categories = new QLabel(tr2(german, "Kategorien:", "Categories:"), this);
    L_Categories->setObjectName(QStringLiteral("L_Categories"));
    L_Categories->setGeometry(10, 58, w1, 18);
    L_CapitalTones = new QLabel(tr2(german, "Grund-Sounds:", "Capital tones:"), this);
    L_CapitalTones->setObjectName(QStringLiteral("L_CapitalTones"));
    L_CapitalTones->setGeometry(15 + w1, 58, w2, 18);
    L_Tones = new QLabel(tr2(german, "Variationen:", "Variations:"), this);
    L_Tones->setObjectName(QStringLiteral("L_Tones"));
    L_Tones->setGeometry(20 + w1 + w2, 58, w3, 18);

    LB_Categories =
        makeList("LB_Categories", 10, kScListTop, w1, kScListHeight, [this](int r) { m_b.LB_CategoriesClick(r); });
    LB_CapitalTones = makeList("LB_CapitalTones", 15 + w1, kScListTop, w2, kScListHeight,
                               [this](int r) { m_b.LB_CapitalTonesClick(r); });
    LB_Variations = makeList("LB_Variations", 20 + w1 + w2, kScListTop, w3, kScListHeight,
                             [this](int r) { m_b.LB_VariationsClick(r); });
    // Lies over the same area as the three lists above; ShowState shows either this one or those
    // three.
    LB_Drums = makeList("LB_Drums", 10, kScListTop, width - 20, kScListHeight, [this](int r) { m_b.LB_DrumsClick(r); });

    const int y = kScListTop + kScListHeight + 8;
    Btn_SaveToRevoicer = new QPushButton(tr2(german, "in Revoicer speichern", "save to Revoicer"), this);
    Btn_SaveToRevoicer->setObjectName(QStringLiteral("Btn_SaveToRevoicer"));
    Btn_SaveToRevoicer->setGeometry(10, y, 140, kScButtonHeight);
    Btn_SaveToRevoicer->setVisible(false);
    connect(Btn_SaveToRevoicer, &QPushButton::clicked, this, [this] {
        if (OnSaveToRevoicer) OnSaveToRevoicer();
    });
    Btn_GoToFirstNote = new QPushButton(QStringLiteral("< >"), this);
    Btn_GoToFirstNote->setObjectName(QStringLiteral("Btn_GoToFirstNote"));
    Btn_GoToFirstNote->setGeometry(160, y, 35, kScButtonHeight);
    // A press here leaves the keyboard focus where it was. The button has no clicked handler: its
    // press is handled in eventFilter.
    Btn_GoToFirstNote->setFocusPolicy(Qt::NoFocus);
    Btn_GoToFirstNote->installEventFilter(this);
    Btn_Cancel = new QPushButton(tr2(german, "Abbrechen", "Cancel"), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(width - 180, y, 85, kScButtonHeight);
    Btn_OK = new QPushButton(QStringLiteral("OK"), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(width - 90, y, 80, kScButtonHeight);
    connect(Btn_OK, &QPushButton::clicked, this, &TSoundCanvasForm::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TSoundCanvasForm::Btn_CancelClick);

    setFixedSize(width, y + kScButtonHeight + 10);
    m_keys.WatchControls(this);
    // Must follow the creation of the controls, as ShowState uses them without null checks.
    ShowState();
}

void TSoundCanvasForm::FocusOk() { Btn_OK->setFocus(Qt::OtherFocusReason); }

void TSoundCanvasForm::ShowState()
{
    m_showing = true;
    const SoundCanvasView& v = m_b.View;
    // Until the browser has opened, the caption and heading set by the constructor stay.
    if (m_b.Opened) {
        setWindowTitle(m_b.Caption);
        L_Categories->setText(v.Heading);
    }
    // Maps count from 1 and the vector from 0, so index 2 is checked for map 3. A value outside
    // the range leaves all radios unchecked.
    for (size_t i = 0; i < MapRadios.size(); ++i) MapRadios[i]->setChecked(int(i) + 1 == v.Maps.Checked);
    L_CapitalTones->setVisible(!v.Kits);
    L_Tones->setVisible(!v.Kits);
    LB_Categories->setVisible(!v.Kits);
    LB_CapitalTones->setVisible(!v.Kits);
    LB_Variations->setVisible(!v.Kits);
    LB_Drums->setVisible(v.Kits);
    FillBrowserList(LB_Categories, v.Categories, v.CategoryRow);
    FillBrowserList(LB_CapitalTones, v.CapitalTones, v.CapitalRow);
    FillBrowserList(LB_Variations, v.Variations, v.VariationRow);
    FillBrowserList(LB_Drums, v.Kits_, v.KitRow);
    Btn_SaveToRevoicer->setVisible(m_b.SaveToRevoicerVisible && !v.Kits);
    Btn_SaveToRevoicer->setEnabled(m_b.SaveToRevoicerEnabled);
    CB_Solo->setChecked(m_b.SoloTick);
    m_showing = false;
}

void TSoundCanvasForm::MapButtonMouse(int map, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    if (button != Qt::LeftButton) return;
    // The Ctrl path never falls through to the single-strip switch: answering No changes nothing.
    // After Yes the owner hears of the refreshed strips before this window is redrawn.
    if (mods & Qt::ControlModifier) {
        const QString q = m_b.AllChannelsQuestion(map);
        const bool yes = Ask ? Ask(q)
                             : QMessageBox::question(this, QString(), q, QMessageBox::Yes | QMessageBox::No,
                                                     QMessageBox::Yes) == QMessageBox::Yes;
        if (!yes) return;
        const ScAllChannelsResult r = m_b.MapButtonAllChannels(map);
        if (OnChannelsSwitched) OnChannelsSwitched(r.Refreshed);
        ShowState();
        return;
    }
    m_b.MapButtonClick(map);
    ShowState();
}

void TSoundCanvasForm::Btn_OKClick()
{
    // Hiding comes first, so for a visible window OnClosed has run before the browser handles the
    // OK. Cancel uses the opposite order: the browser is done before OnClosed runs.
    hide();
    m_b.Btn_OKClick();
}

void TSoundCanvasForm::Btn_CancelClick()
{
    m_b.Btn_CancelClick();
    hide();
}

bool TSoundCanvasForm::eventFilter(QObject* o, QEvent* e)
{
    if (firstNoteButtonPress(Btn_GoToFirstNote, o, e, m_b)) return true;
    for (size_t i = 0; i < MapRadios.size(); ++i) {
        if (o != MapRadios[i]) continue;
        // Where the set acts on release, the press is swallowed below and only the release reaches
        // MapButtonMouse. A double click comes as press, release, double click, release: it acts
        // once in a press set and twice in a release set.
        const QEvent::Type acts = m_b.Set.desc().ButtonsOnRelease ? QEvent::MouseButtonRelease : QEvent::MouseButtonPress;
        if (e->type() == acts) {
            auto* me = static_cast<QMouseEvent*>(e);
            MapButtonMouse(int(i) + 1, me->button(), me->modifiers());
            return true;
        }
        // The radio's own click behaviour stays out: the browser's map is what is checked.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
            e->type() == QEvent::MouseButtonDblClick)
            return true;
    }
    // Keys sent to the window itself are left to keyPressEvent and keyReleaseEvent, so they are
    // not handled here as well.
    if (o != this && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease))
        return m_keys.ControlKey(o, static_cast<QKeyEvent*>(e));
    return QWidget::eventFilter(o, e);
}

// OK and Cancel by key run the same functions as the buttons. ForwardKey is read at each key, so
// the owner can set it after construction.
bool TSoundCanvasForm::previewKey(QKeyEvent* e)
{
    return browserWindowKey(
        e, false, [this] { Btn_OKClick(); }, [this] { Btn_CancelClick(); }, ForwardKey);
}

void TSoundCanvasForm::keyPressEvent(QKeyEvent* e) { m_keys.WindowKey(e); }

void TSoundCanvasForm::keyReleaseEvent(QKeyEvent* e) { m_keys.WindowKey(e); }

void TSoundCanvasForm::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (OnClosed) OnClosed();
}

}  // namespace vlx
