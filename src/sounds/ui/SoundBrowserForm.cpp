#include "sounds/ui/SoundBrowserForm.h"
#include "sounds/ui/BrowserListFill.h"

#include "core/Lang.h"
#include "sounds/browser/SoundSetBrowser.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace vlx {

namespace {

constexpr int kFormWidth = 500;
constexpr int kButtonHeight = 26;

}  // namespace

QListWidget* TSoundBrowserForm::makeList(const char* name, int x, int y, int w, int h)
{
    auto* l = new QListWidget(this);
    l->setObjectName(QLatin1String(name));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setGeometry(x, y, w, h);
    l->installEventFilter(this);
    return l;
}

TSoundBrowserForm::TSoundBrowserForm(SoundSetBrowser& browser, bool german, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_b(browser)
{
    const SoundSetDesc& d = m_b.Set.desc();
    setObjectName(d.ClassName);
    setWindowTitle(german ? d.CaptionDe : d.CaptionEn);
    // A wider window gives the sounds and the kits the room.
    const int wide = std::max(0, d.FormWidth - kFormWidth);

    L_Categories = new QLabel(tr2(german, "Kategorien", "Categories:"), this);
    L_Categories->setObjectName(QStringLiteral("L_Categories"));
    L_Categories->setGeometry(15, 5, 220, 18);
    L_Sounds = new QLabel(QStringLiteral("Voices"), this);
    L_Sounds->setObjectName(QStringLiteral("L_Sounds"));
    L_Sounds->setGeometry(250, 5, 150, 18);
    CB_Solo = new QCheckBox(QStringLiteral("Solo"), this);
    CB_Solo->setObjectName(QStringLiteral("CB_Solo"));
    CB_Solo->setGeometry(430 + wide, 3, 64, 22);
    CB_Solo->setCursor(Qt::PointingHandCursor);
    connect(CB_Solo, &QCheckBox::clicked, this, [this] {
        m_b.CB_SoloMouseDown();
        ShowState();
    });

    const int listTop = 27, listHeight = 231;
    LB_Categories = makeList("LB_Categories", 10, listTop, 230, listHeight);
    LB_Sounds = makeList("LB_Sounds", 245, listTop, 245 + wide, listHeight);
    LB_Drums = makeList("LB_Drums", 10, listTop, 480 + wide, listHeight);
    LB_Flat = makeList("LB_Flat", 10, listTop, 480 + wide, listHeight);
    // A mouse click chooses; a key released in a list chooses where the set says so (eventFilter).
    auto onClick = [this](QListWidget* list, std::function<void(int)> handler) {
        connect(list, &QListWidget::itemClicked, this, [this, list, handler](QListWidgetItem*) {
            if (m_showing) return;
            handler(list->currentRow());
            ShowState();
        });
    };
    onClick(LB_Categories, [this](int row) { m_b.LB_CategoriesClick(row); });
    onClick(LB_Sounds, [this](int row) { m_b.LB_SoundsClick(row); });
    onClick(LB_Drums, [this](int row) { m_b.LB_DrumsClick(row); });
    onClick(LB_Flat, [this](int row) { m_b.LB_FlatClick(row); });

    const int y = listTop + listHeight + 8;
    Btn_SaveToRevoicer = new QPushButton(tr2(german, "in Revoicer speichern", "save to Revoicer"), this);
    Btn_SaveToRevoicer->setObjectName(QStringLiteral("Btn_SaveToRevoicer"));
    Btn_SaveToRevoicer->setGeometry(10, y, 160, kButtonHeight);
    Btn_SaveToRevoicer->setVisible(false);
    connect(Btn_SaveToRevoicer, &QPushButton::clicked, this, [this] {
        if (OnSaveToRevoicer) OnSaveToRevoicer();
    });
    Btn_GoToFirstNote = new QPushButton(QStringLiteral("< >"), this);
    Btn_GoToFirstNote->setObjectName(QStringLiteral("Btn_GoToFirstNote"));
    Btn_GoToFirstNote->setGeometry(225, y, 44, kButtonHeight);
    Btn_GoToFirstNote->setFocusPolicy(Qt::NoFocus);
    Btn_GoToFirstNote->installEventFilter(this);
    Btn_Cancel = new QPushButton(tr2(german, "Abbrechen", "Cancel"), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(310 + wide, y, 90, kButtonHeight);
    Btn_OK = new QPushButton(QStringLiteral("OK"), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(405 + wide, y, 85, kButtonHeight);
    connect(Btn_OK, &QPushButton::clicked, this, &TSoundBrowserForm::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TSoundBrowserForm::Btn_CancelClick);

    // The category label's popup: "Voices speichern" in both languages (the
    // MP10 Pro names its GM2 voices).
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    if (d.SaveVoices) {
        PM_SaveVoices = PopupMenu->addAction(german ? d.SaveVoicesDe : d.SaveVoicesEn);
        PM_SaveVoices->setObjectName(QStringLiteral("PM_SaveVoices"));
        connect(PM_SaveVoices, &QAction::triggered, this, [this] {
            if (OnSaveVoices) OnSaveVoices();
        });
        L_Categories->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(L_Categories, &QLabel::customContextMenuRequested, this, [this] {
            PopupMenu->popup(L_Categories->mapToGlobal(QPoint(0, L_Categories->height())));
        });
    }

    setFixedSize(kFormWidth + wide, y + kButtonHeight + 10);
    m_keys.WatchControls(this);
    ShowState();
}

void TSoundBrowserForm::FocusOk() { Btn_OK->setFocus(Qt::OtherFocusReason); }

void TSoundBrowserForm::setList(QListWidget* list, const QStringList& items, int row) { FillBrowserList(list, items, row); }

void TSoundBrowserForm::ShowState()
{
    m_showing = true;
    const CategoryView& v = m_b.View;
    if (m_b.Opened) {
        setWindowTitle(m_b.Caption);
        L_Categories->setText(v.Heading);
    }
    const bool sounds = v.Shown == CategoryView::Mode::Sounds;
    const bool kits = v.Shown == CategoryView::Mode::Kits;
    const bool flat = v.Shown == CategoryView::Mode::Flat;
    L_Sounds->setVisible(v.SoundsHeading && !kits);
    LB_Categories->setVisible(sounds);
    LB_Sounds->setVisible(sounds);
    LB_Drums->setVisible(kits);
    LB_Flat->setVisible(flat);
    setList(LB_Categories, v.Categories, v.CategoryRow);
    setList(LB_Sounds, v.Sounds, v.SoundRow);
    setList(LB_Drums, v.Kits, v.KitRow);
    if (flat) setList(LB_Flat, v.Flat, v.FlatRow);
    Btn_SaveToRevoicer->setVisible(m_b.SaveToRevoicerVisible && !kits);
    Btn_SaveToRevoicer->setEnabled(m_b.SaveToRevoicerEnabled);
    CB_Solo->setChecked(m_b.SoloTick);
    m_showing = false;
}

void TSoundBrowserForm::Btn_OKClick()
{
    hide();
    m_b.Btn_OKClick();
}

void TSoundBrowserForm::Btn_CancelClick()
{
    m_b.Btn_CancelClick();
    hide();
}

bool TSoundBrowserForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == Btn_GoToFirstNote && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) m_b.GoToFirstNote();
        else if (m->button() == Qt::RightButton) m_b.GoToNextNote();
        return true;
    }
    if (o != this && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool used = m_keys.ControlKey(o, k);
        // The release of a key in a list chooses its row, where the set chooses by key.
        if (e->type() == QEvent::KeyRelease && !used && isVisible()) {
            const BrowserList which = o == LB_Categories ? BrowserList::Categories
                                      : o == LB_Sounds   ? BrowserList::Sounds
                                      : o == LB_Drums    ? BrowserList::Kits
                                                         : BrowserList::Flat;
            if (auto* list = qobject_cast<QListWidget*>(o)) {
                m_b.ListKeyUp(which, list->currentRow());
                ShowState();
            }
        }
        return used;
    }
    return QWidget::eventFilter(o, e);
}

// Escape cancels and Enter confirms; every other key goes to the virtual
// keyboard first; true when it was used up there.
bool TSoundBrowserForm::previewKey(QKeyEvent* e)
{
    const bool press = e->type() == QEvent::KeyPress;
    if (press && e->key() == Qt::Key_Escape) {
        Btn_CancelClick();
        return true;
    }
    if (press && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        if (!m_b.Policy.EnterIgnored) Btn_OKClick();
        return true;
    }
    return ForwardKey && ForwardKey(e, press);
}

void TSoundBrowserForm::keyPressEvent(QKeyEvent* e) { m_keys.WindowKey(e); }

void TSoundBrowserForm::keyReleaseEvent(QKeyEvent* e) { m_keys.WindowKey(e); }

void TSoundBrowserForm::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (OnClosed) OnClosed();
}

}  // namespace vlx
