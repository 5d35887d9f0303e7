#include "sounds/ui/SoundBrowserForm.h"

#include "core/Lang.h"
#include "sounds/browser/SoundSetBrowser.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace vlx {

TSoundBrowserForm::TSoundBrowserForm(SoundSetBrowser& browser, bool german, QWidget* parent)
    : BrowserWindowFrame(browser, parent), m_b(browser)
{
    const SoundSetDesc& d = m_b.Set.desc();
    setObjectName(d.ClassName);
    setWindowTitle(german ? d.CaptionDe : d.CaptionEn);
    // A wider window gives the sounds and the kits the room. A narrow one
    // (400 pixels) gives the categories 150 pixels and the sounds 225; the
    // controls on the right move left with the window's edge.
    const int wide = d.FormWidth - kBrowserFormWidth;
    const bool narrow = wide < 0;

    L_Categories = new QLabel(tr2(german, "Kategorien", "Categories:"), this);
    L_Categories->setObjectName(QStringLiteral("L_Categories"));
    L_Categories->setGeometry(15, 5, narrow ? 145 : 220, 18);
    L_Sounds = new QLabel(d.SoundsLabel, this);
    L_Sounds->setObjectName(QStringLiteral("L_Sounds"));
    L_Sounds->setGeometry(d.SoundsLabelX >= 0 ? d.SoundsLabelX : narrow ? 170 : 250, 5, 150, 18);
    makeSolo(QRect(440 + wide, 5, 50, 17), true);

    // A set with a user bank shows its two radios above the lists.
    const bool userBank = !d.UserVoiceFile.isEmpty();
    // The radios take 20 pixels above the lists.
    const int listTop = userBank ? 45 : 25, listHeight = 231;
    const int buttonHeight = 22;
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
    LB_Categories = makeList("LB_Categories", QRect(10, listTop, narrow ? 150 : 230, listHeight));
    LB_Sounds = makeList("LB_Sounds", narrow ? QRect(165, listTop, 225, listHeight) : QRect(245, listTop, 245 + wide, listHeight));
    LB_Sounds->setAlternatingRowColors(d.AlternatingSounds);
    LB_Drums = makeList("LB_Drums", QRect(10, listTop, 480 + wide, listHeight));
    LB_Flat = makeList("LB_Flat", QRect(10, listTop, 480 + wide, listHeight));
    if (userBank) LB_User = makeList("LB_User", QRect(10, listTop, 480 + wide, listHeight));
    // A mouse click chooses; a key released in a list chooses where the set says so (eventFilter).
    onClick(LB_Categories, [this](int row) { m_b.LB_CategoriesClick(row); });
    onClick(LB_Sounds, [this](int row) { m_b.LB_SoundsClick(row); });
    onClick(LB_Drums, [this](int row) { m_b.LB_DrumsClick(row); });
    onClick(LB_Flat, [this](int row) { m_b.LB_FlatClick(row); });
    if (LB_User) onClick(LB_User, [this](int row) { m_b.LB_UserClick(row); });

    const int y = listTop + listHeight + 9;
    makeSaveToRevoicer(german, QRect(d.RevoicerX, y, 140, buttonHeight));
    makeFirstNote(QRect(narrow ? 165 : 225, y, 40, buttonHeight));
    if (!german && !d.FirstNoteHintEn.isEmpty()) Btn_GoToFirstNote->setToolTip(d.FirstNoteHintEn);
    makeCancel(german, QRect(320 + wide, y, 80, buttonHeight));
    makeOk(QRect(410 + wide, y, 80, buttonHeight));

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
        if (d.MenuOnLabelPress) {
            L_Categories->installEventFilter(this);
        } else {
            L_Categories->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(L_Categories, &QLabel::customContextMenuRequested, this, [this] {
                PopupMenu->popup(L_Categories->mapToGlobal(QPoint(0, L_Categories->height())));
            });
        }
    }

    setFixedSize(kBrowserFormWidth + wide, y + buttonHeight + 8);
    watchKeys();
    ShowState();
}

void TSoundBrowserForm::ShowState()
{
    m_showing = true;
    const CategoryView& v = m_b.View;
    if (m_b.Opened) {
        setWindowTitle(m_b.Caption);
        L_Categories->setText(v.Heading);
    }
    const CategoryView::Lists shown = ShownLists(v);
    const bool flat = v.Shown == CategoryView::Mode::Flat;
    L_Sounds->setVisible(shown.SoundsHeading);
    LB_Categories->setVisible(shown.Categories);
    LB_Sounds->setVisible(shown.Sounds);
    LB_Drums->setVisible(shown.Kits);
    LB_Flat->setVisible(shown.Flat);
    if (LB_User) {
        LB_User->setVisible(shown.User);
        fillList(LB_User, v.User, v.UserRow);
        RB_GM2->setVisible(shown.Radios);
        RB_User->setVisible(shown.Radios);
        RB_GM2->setChecked(!v.UserChecked);
        RB_User->setChecked(v.UserChecked);
    }
    fillList(LB_Categories, v.Categories, v.CategoryRow);
    fillList(LB_Sounds, v.Sounds, v.SoundRow);
    fillList(LB_Drums, v.Kits, v.KitRow);
    if (flat) fillList(LB_Flat, v.Flat, v.FlatRow);
    Btn_SaveToRevoicer->setVisible(m_b.SaveToRevoicerVisible && shown.Revoicer);
    Btn_SaveToRevoicer->setEnabled(m_b.SaveToRevoicerEnabled);
    CB_Solo->setChecked(m_b.SoloTick);
    m_showing = false;
}

bool TSoundBrowserForm::enterIgnored() const { return m_b.Policy.EnterIgnored; }

bool TSoundBrowserForm::windowEvent(QObject* o, QEvent* e)
{
    if (o != L_Categories || e->type() != QEvent::MouseButtonPress) return false;
    if (PM_SaveVoices) {
        // Any button opens the menu, just below the label.
        PopupMenu->popup(L_Categories->mapToGlobal(QPoint(0, L_Categories->height())));
        return true;
    }
    if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && OnSaveVoices) OnSaveVoices();
    return true;
}

bool TSoundBrowserForm::controlKey(QObject* o, QKeyEvent* k)
{
    const bool used = m_keys.ControlKey(o, k);
    // The release of a key in a list chooses its row, where the set chooses by key.
    if (k->type() == QEvent::KeyRelease && !used && isVisible()) {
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

}  // namespace vlx
