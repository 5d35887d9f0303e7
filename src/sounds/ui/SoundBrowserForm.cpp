#include "sounds/ui/SoundBrowserForm.h"
#include "sounds/ui/BrowserListFill.h"

#include "core/Lang.h"
#include "sounds/browser/SoundSetBrowser.h"
#include "sounds/ui/BrowserWindowKeys.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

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
    L_Sounds = new QLabel(d.SoundsLabel, this);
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

    // A set with a user bank shows its two radios above the lists.
    const bool userBank = !d.UserVoiceFile.isEmpty();
    const int listTop = userBank ? 49 : 27, listHeight = 231;
    if (userBank) {
        RB_GM2 = new QRadioButton(QStringLiteral("Werksklänge"), this);
        RB_GM2->setObjectName(QStringLiteral("RB_GM2"));
        RB_GM2->setGeometry(10, 25, 140, 20);
        RB_User = new QRadioButton(QStringLiteral("User Voices"), this);
        RB_User->setObjectName(QStringLiteral("RB_User"));
        RB_User->setGeometry(160, 25, 140, 20);
        // The view switches on the press, as the radios' own toggling follows the state shown.
        auto onPress = [this](QRadioButton* rb, std::function<void()> handler) {
            connect(rb, &QRadioButton::pressed, this, [this, handler] {
                if (m_showing) return;
                handler();
                ShowState();
            });
        };
        onPress(RB_GM2, [this] { m_b.RB_GM2MouseDown(); });
        onPress(RB_User, [this] { m_b.RB_UserMouseDown(); });
    }
    LB_Categories = makeList("LB_Categories", 10, listTop, 230, listHeight);
    LB_Sounds = makeList("LB_Sounds", 245, listTop, 245 + wide, listHeight);
    LB_Drums = makeList("LB_Drums", 10, listTop, 480 + wide, listHeight);
    LB_Flat = makeList("LB_Flat", 10, listTop, 480 + wide, listHeight);
    if (userBank) LB_User = makeList("LB_User", 10, listTop, 480 + wide, listHeight);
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
    if (LB_User) onClick(LB_User, [this](int row) { m_b.LB_UserClick(row); });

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
    if (d.SaveVoices && d.SaveOnLabelClick) {
        // A plain click on the label saves; there is no menu.
        L_Categories->setCursor(Qt::PointingHandCursor);
        L_Categories->installEventFilter(this);
    } else if (d.SaveVoices) {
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
    L_Sounds->setVisible(v.SoundsHeading && !kits && v.Shown != CategoryView::Mode::User);
    LB_Categories->setVisible(sounds);
    LB_Sounds->setVisible(sounds);
    LB_Drums->setVisible(kits);
    LB_Flat->setVisible(flat);
    const bool user = v.Shown == CategoryView::Mode::User;
    if (LB_User) {
        LB_User->setVisible(user);
        setList(LB_User, v.User, v.UserRow);
        RB_GM2->setVisible(v.Radios && !kits);
        RB_User->setVisible(v.Radios && !kits);
        RB_GM2->setChecked(!user);
        RB_User->setChecked(user);
    }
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
    if (o == L_Categories && e->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && OnSaveVoices) OnSaveVoices();
        return true;
    }
    if (firstNoteButtonPress(Btn_GoToFirstNote, o, e, m_b)) return true;
    if (o != this && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool used = m_keys.ControlKey(o, k);
        // The release of a key in a list chooses its row, where the set chooses by key.
        if (e->type() == QEvent::KeyRelease && !used && isVisible()) {
            const BrowserList which = o == LB_Categories ? BrowserList::Categories
                                      : o == LB_Sounds   ? BrowserList::Sounds
                                      : o == LB_Drums    ? BrowserList::Kits
                                      : o == LB_User && LB_User ? BrowserList::User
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
    return browserWindowKey(
        e, m_b.Policy.EnterIgnored, [this] { Btn_OKClick(); }, [this] { Btn_CancelClick(); }, ForwardKey);
}

void TSoundBrowserForm::keyPressEvent(QKeyEvent* e) { m_keys.WindowKey(e); }

void TSoundBrowserForm::keyReleaseEvent(QKeyEvent* e) { m_keys.WindowKey(e); }

void TSoundBrowserForm::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (OnClosed) OnClosed();
}

}  // namespace vlx
