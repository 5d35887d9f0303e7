#include "sounds/ui/GroupedBrowserForm.h"

#include "core/Lang.h"
#include "sounds/GroupedSet.h"
#include "sounds/YamahaArranger.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/YamahaExtras.h"
#include "sounds/browser/YamahaSearch.h"
#include "sounds/browser/YamahaBrowserLayout.h"
#include "sounds/ui/RowChoosingList.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace vlx {

TGroupedBrowserForm::TGroupedBrowserForm(GroupedBrowser& browser, bool german, QWidget* parent)
    : BrowserWindowFrame(browser, parent), m_b(browser)
{
    const GroupedSetDesc& d = m_b.Set.desc();
    setObjectName(d.ClassName);
    setWindowTitle((german ? d.CaptionDe : d.CaptionEn).trimmed());
    m_german = german;
    if (const YamahaWindowRow* row = d.Arranger ? yamahaWindowRow(d.Code) : nullptr) {
        // The Yamaha arrangers: one part for the ten models, from their rows.
        buildYamaha(*row, german);
        watchKeys();
        ShowState();
        return;
    }

    // A set with its own client size: the lists 150 and the rest wide, the
    // buttons along the bottom edge; otherwise the shared 500-wide layout.
    const bool own = d.WindowWidth > 0;
    const int width = own ? d.WindowWidth : kBrowserFormWidth;
    if (own) {
        m_catW = 150, m_soundsX = 165, m_soundsW = width - 10 - m_soundsX, m_fullW = width - 20, m_structCatW = 120;
    }
    // The search models' window is 460 wide: categories 185, sounds 250.
    if (d.SearchedBanks) m_catW = 185, m_soundsX = 200, m_soundsW = 250, m_fullW = 440;
    int x = 15;
    if (!d.VoicesLabel.isEmpty()) {
        L_Voices = new QLabel(d.VoicesLabel, this);
        L_Voices->setObjectName(QStringLiteral("L_Voices"));
        L_Voices->setGeometry(x, 5, L_Voices->sizeHint().width(), 18);
        x += L_Voices->sizeHint().width() + 14;
    }
    // Four or five banks share the row before the solo box: each as wide as its label.
    const bool compact = std::count_if(d.Groups.begin(), d.Groups.end(), [](const SoundGroupDesc& g) { return g.Shown; }) > 3;
    const int soloX = own ? width - 60 : 430;
    // The radio row's top; a second row stands 20 below it.
    const int rowTop = own ? 5 : 4;
    const int radioH = own && d.RadioHeight > 0 ? d.RadioHeight : 20;
    int shownRadios = 0, secondRowX = x, y0 = rowTop;
    for (size_t i = 0; i < d.Groups.size(); ++i) {
        auto* rb = new QRadioButton(german ? d.Groups[i].LabelDe : d.Groups[i].LabelEn, this);
        rb->setObjectName(QStringLiteral("RB_") + d.Groups[i].Token);
        int w = compact ? rb->sizeHint().width() : 130;
        if (d.Groups[i].Shown && d.SecondRadioRow && shownRadios == 3) x = secondRowX, y0 = rowTop + 20;
        // Radios at the set's own places and widths; without a width each
        // reaches to the next one's place, the last of a row to its label's end.
        const size_t k = size_t(shownRadios) - (y0 > rowTop ? 2 : 0);
        if (d.Groups[i].Shown && k < d.RadioX.size()) {
            x = d.RadioX[k];
            const bool last = k + 1 >= d.RadioX.size() || (d.SecondRadioRow && shownRadios == 2);
            w = last ? std::min(rb->sizeHint().width(), soloX - x) : d.RadioX[k + 1] - x;
            if (own && k < d.RadioWidths.size()) w = d.RadioWidths[k];
        }
        // A radio the set never shows still stays inside the window.
        rb->setGeometry(own && !d.Groups[i].Shown ? std::min(x, width - 10 - w) : x, y0, w, radioH);
        if ((d.HandCursor & GroupedSetDesc::HandRadios) != 0) rb->setCursor(Qt::PointingHandCursor);
        rb->setVisible(d.Groups[i].Shown);
        if (d.Groups[i].Shown && ++shownRadios == 1) secondRowX = k + 1 < d.RadioX.size() ? d.RadioX[k + 1] : x + w + 12;
        if (d.Groups[i].Shown) x += compact ? w + 12 : 135;
        // A group radio shows its group as the mouse button goes down; the
        // release (on the radio or away from it) runs the delayed search.
        // A click without a press before it (the keyboard) switches too.
        connect(rb, &QRadioButton::pressed, this, [this, i] { bankPressed(int(i)); });
        connect(rb, &QRadioButton::released, this, [this] { bankReleased(); });
        // The radio answers the left button only; the others reach windowEvent.
        rb->installEventFilter(this);
        connect(rb, &QRadioButton::clicked, this, [this, i] {
            if (m_showing) return;
            if (m_b.View.Current != int(i)) m_b.SwitchGroup(int(i));
            ShowState();
        });
        RB_Groups.push_back(rb);
    }
    makeSolo(own ? QRect(soloX, rowTop, d.SoloWidth > 0 ? d.SoloWidth : 55, radioH) : QRect(430, 3, 64, 22),
             (d.HandCursor & GroupedSetDesc::HandSolo) != 0);
    L_Categories = new QLabel(this);
    L_Categories->setObjectName(QStringLiteral("L_Categories"));
    // A second row of radios moves the lists down by its height.
    const int rows = y0 > rowTop ? 20 : 0;
    const int listHeight = 231;
    // Own size: the buttons 30 above the bottom, the lists 9 above them.
    const int listTop = own ? d.WindowHeight - 30 - 9 - listHeight : 47 + rows, labelTop = listTop - 20;
    L_Categories->setGeometry(15, labelTop, m_catW - 10, 18);
    L_Sounds = new QLabel(QStringLiteral("Sounds"), this);
    L_Sounds->setObjectName(QStringLiteral("L_Sounds"));
    L_Sounds->setGeometry(own && d.SoundsLabelX >= 0 ? d.SoundsLabelX : m_soundsX + 5, labelTop, 150, 18);

    LB_Categories = choosingList("LB_Categories", QRect(10, listTop, m_catW, listHeight), this,
                                 [this](int row) { m_b.LB_CategoriesClick(row); });
    LB_Sounds = choosingList("LB_Sounds", QRect(m_soundsX, listTop, m_soundsW, listHeight), this,
                             [this](int row) { m_b.LB_SoundsClick(row); });
    LB_Drums = choosingList("LB_Drums", QRect(10, listTop, m_fullW, listHeight), this,
                            [this](int row) { m_b.LB_DrumsClick(row); });
    // Family, capital tone and variation: three columns over the width.
    const int capX = 10 + m_structCatW + 5, capW = own ? 120 : 155, varX = capX + capW + 5;
    L_CapitalTones = new QLabel(GroupedView::capitalTonesLabel(german), this);
    L_CapitalTones->setObjectName(QStringLiteral("L_CapitalTones"));
    L_CapitalTones->setGeometry(capX + 5, labelTop, capW, 18);
    L_Variations = new QLabel(this);
    L_Variations->setObjectName(QStringLiteral("L_Variations"));
    L_Variations->setGeometry(varX + 5, labelTop, width - 10 - varX - 5, 18);
    LB_CapitalTones = choosingList(
        "LB_CapitalTones", QRect(capX, listTop, capW, listHeight), this,
        [this](int row) { m_b.LB_CapitalTonesClick(row); },
        // The variations follow the capital tone: the keys go on there.
        [this] { LB_Variations->setFocus(Qt::OtherFocusReason); });
    LB_Variations = choosingList("LB_Variations", QRect(varX, listTop, width - 10 - varX, listHeight), this,
                                 [this](int row) { m_b.LB_VariationsClick(row); });

    const int y = listTop + listHeight + (own ? 9 : 8);
    if (own) {
        // The designed row: buttons 22 high, "save to Revoicer" 140 and "< >" 40 wide.
        makeSaveToRevoicer(german, QRect(10, y, 140, d.SaveButtonHeight > 0 ? d.SaveButtonHeight : 22));
        if (d.FirstNote.size() == 2) makeFirstNote(QRect(d.FirstNote[0], y, d.FirstNote[1], 22));
        else makeFirstNote(QRect(165, y, 40, 22));
        makeCancel(german, QRect(220, y, 80, 22));
        makeOk(QRect(310, y, 80, 22));
    } else {
        makeSaveToRevoicer(german, QRect(10, y, 160, kBrowserButtonHeight));
        makeFirstNote(QRect(225, y, 44, kBrowserButtonHeight));
        makeCancel(german, QRect(310, y, 90, kBrowserButtonHeight));
        makeOk(QRect(405, y, 85, kBrowserButtonHeight));
    }
    // The controls the set points at with the hand.
    const std::pair<QWidget*, unsigned> pointing[] = {
        {Btn_SaveToRevoicer, GroupedSetDesc::HandSave},   {Btn_GoToFirstNote, GroupedSetDesc::HandFirstNote},
        {Btn_Cancel, GroupedSetDesc::HandCancel},         {Btn_OK, GroupedSetDesc::HandOk},
        {L_Categories, GroupedSetDesc::HandCategoriesLabel}, {L_Sounds, GroupedSetDesc::HandSoundsLabel},
    };
    for (const auto& [control, bit] : pointing)
        if (control && (d.HandCursor & bit) != 0) control->setCursor(Qt::PointingHandCursor);
    buildLabelMenu(german);
    setFixedSize(width, own ? d.WindowHeight : y + kBrowserButtonHeight + 10);
    m_german = german;
    if (d.SearchedBanks) buildSearchControls();
    // The menu opens below the category label on any mouse button, or below
    // the search models' "Sounds" label.
    m_menuLabel = L_VoiceType ? L_VoiceType : L_Voices ? L_Voices : L_Categories;
    if (PopupMenu && (m_menuLabel == L_Categories || m_menuLabel == L_Voices)) {
        m_menuLabel->setCursor(Qt::PointingHandCursor);
        m_menuLabel->installEventFilter(this);
    }
    watchKeys();
    ShowState();
}

TGroupedBrowserForm::~TGroupedBrowserForm() = default;

// The window shows the choice only by the highlighted row, so every way the
// user moves that row chooses: a click (also on the row already chosen, to
// hear it again), a key the keyboard leaves to the list, a drag over the
// rows. Each runs the browser's handler once; then the window shows its
// state, and `then` runs.
QListWidget* TGroupedBrowserForm::choosingList(const char* name, const QRect& r, QWidget* parent,
                                               std::function<void(int row)> handler, std::function<void()> then)
{
    auto* list = new TRowChoosingList(parent);
    list->setObjectName(QLatin1String(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setGeometry(r);
    // Its keys pass the window first (the virtual keyboard's, Enter, Esc).
    list->installEventFilter(this);
    auto choose = [this, handler = std::move(handler), then = std::move(then)](int row) {
        if (m_showing) return;
        handler(row);
        ShowState();
        if (then) then();
    };
    list->RowMoved = choose;
    connect(list, &QListWidget::itemClicked, this, [list, choose](QListWidgetItem*) {
        if (list->TakeDragChoice()) return;
        choose(list->currentRow());
    });
    return list;
}

void TGroupedBrowserForm::buildLabelMenu(bool german)
{
    const GroupedSetDesc& d = m_b.Set.desc();
    // A menu where the set has a sort option or a bank has a save item (the
    // Yamaha arrangers: where their row offers the save menu).
    const bool saves = !m_yamaha && std::any_of(d.Groups.begin(), d.Groups.end(),
                                   [](const SoundGroupDesc& g) { return !g.SaveMenuDe.isEmpty(); });
    if (d.SortSetting.isEmpty() && !saves && !(m_yamaha && m_yamaha->SaveMenu)) return;
    // The sort option and the shown bank's save item.
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    auto addSort = [&] {
        if (d.SortSetting.isEmpty()) return;
        PM_SortPatches = PopupMenu->addAction(german ? d.SortMenuDe : d.SortMenuEn);
        PM_SortPatches->setObjectName(QStringLiteral("PM_SortPatches"));
        PM_SortPatches->setCheckable(true);
        connect(PM_SortPatches, &QAction::triggered, this, [this] {
            if (OnSortPatches) OnSortPatches();
        });
    };
    auto addSave = [&] {
        PM_SavePatches = PopupMenu->addAction(QString());
        PM_SavePatches->setObjectName(QStringLiteral("PM_SavePatches"));
        connect(PM_SavePatches, &QAction::triggered, this, [this] {
            if (OnSavePatches) OnSavePatches(m_b.SaveMenuGroup());
        });
    };
    if (d.SaveMenuFirst) {
        addSave();
        addSort();
    } else {
        addSort();
        addSave();
    }
    // Where the Custom names live in the settings: their reset.
    if (!d.Arranger || !d.Arranger->CustomSettings) return;
    PopupMenu->addSeparator()->setObjectName(QStringLiteral("PM_Sep"));
    PM_ResetCustomVoices = PopupMenu->addAction(QStringLiteral("Custom Voices zurücksetzen"));  // in both languages
    PM_ResetCustomVoices->setObjectName(QStringLiteral("PM_ResetCustomVoices"));
    connect(PM_ResetCustomVoices, &QAction::triggered, this, [this] {
        if (OnResetCustomVoices) OnResetCustomVoices();
        // The Custom list shows the new names at once; its rows and selection stay.
        const int g = m_b.Set.groupIndex(QStringLiteral("custom"));
        if (g >= 0) {
            CategoryView& v = m_b.View.Groups[size_t(g)].View;
            if (v.CategoryRow >= 0) v.Sounds = m_b.Set.Groups[size_t(g)].soundsOf(v.CategoryRow);
        }
        ShowState();
    });
}

bool TGroupedBrowserForm::PrepareLabelMenu()
{
    if (!PopupMenu) return false;
    const QString save = m_b.SaveMenuText(m_german);
    // A bank without a save item: no menu, or one whose save item is a
    // disabled "-" where the set keeps the sort item reachable there.
    const bool dash = save.isEmpty() && m_b.Set.desc().SaveMenuDash && !m_b.View.KitMode;
    if (save.isEmpty() && !dash) return false;
    PM_SavePatches->setText(dash ? QStringLiteral("-") : save);
    PM_SavePatches->setEnabled(!dash);
    if (PM_SortPatches) PM_SortPatches->setChecked(SortOn && SortOn());
    return true;
}

void TGroupedBrowserForm::L_CategoriesMouseDown()
{
    if (!PrepareLabelMenu()) return;
    PopupMenu->popup(m_menuLabel->mapToGlobal(QPoint(0, m_menuLabel->height())));
}

bool TGroupedBrowserForm::windowEvent(QObject* o, QEvent* e)
{
    if (searchBoxKey(o, e)) return true;
    // A set with a heading before its radios opens the menu there alone.
    const bool menuLabel = (o == L_Categories && !L_Voices) || (L_Voices && o == L_Voices);
    if (menuLabel && PopupMenu && e->type() == QEvent::MouseButtonPress) {
        L_CategoriesMouseDown();
        return true;
    }
    // A group radio checks itself on the left button alone; a press or
    // release of any other button is the window's.
    const auto radio = std::find(RB_Groups.begin(), RB_Groups.end(), o);
    if (m_search && radio != RB_Groups.end() &&
        (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)) {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(e)->button();
        if (button == Qt::LeftButton) return false;
        if (e->type() == QEvent::MouseButtonPress)
            radioPressed(int(radio - RB_Groups.begin()), button == Qt::RightButton ? PressButton::Right : PressButton::Other);
        else if (!m_showing)
            m_search->RadioRelease();
    }
    // The other sets' bank radios: any mouse button shows the bank; the
    // radio is checked with it, so that its lists never stand under another
    // bank's radio.
    if (!m_yamaha && radio != RB_Groups.end() &&
        (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) {
        if (e->type() == QEvent::MouseButtonPress) bankPressed(int(radio - RB_Groups.begin()));
        else bankReleased();
    }
    return false;
}

void TGroupedBrowserForm::bankPressed(int group)
{
    if (m_showing) return;
    m_b.SwitchGroup(group);
    ShowState();
}

void TGroupedBrowserForm::bankReleased()
{
    if (m_showing) return;
    // The delayed search's hits reach the window when they are found.
    m_b.RadioMouseUp([w = QPointer<TGroupedBrowserForm>(this)] {
        if (w) w->ShowState();
    });
}

// The search box keeps its own keys.
bool TGroupedBrowserForm::controlKey(QObject* o, QKeyEvent* e)
{
    if (E_SelectSoundName && o == E_SelectSoundName) return false;
    return m_keys.ControlKey(o, e);
}

// Keys the search box leaves play no notes.
void TGroupedBrowserForm::keyPressEvent(QKeyEvent* e)
{
    if (E_SelectSoundName && focusWidget() == E_SelectSoundName) return;
    BrowserWindowFrame::keyPressEvent(e);
}

void TGroupedBrowserForm::keyReleaseEvent(QKeyEvent* e)
{
    if (E_SelectSoundName && focusWidget() == E_SelectSoundName) return;
    BrowserWindowFrame::keyReleaseEvent(e);
}

void TGroupedBrowserForm::ShowState()
{
    if (m_yamaha) return showYamahaState();
    m_showing = true;
    const GroupedView& v = m_b.View;
    if (!m_b.Caption.isEmpty()) setWindowTitle(m_b.Caption);
    for (size_t i = 0; i < RB_Groups.size(); ++i) {
        RB_Groups[i]->setVisible(v.offered(int(i)) && !m_b.Set.desc().NoRadios &&
                                 !(v.KitMode && m_b.Set.desc().KitRadiosHidden));
        RB_Groups[i]->setChecked(int(i) == v.Current);
    }
    const bool structure = v.structureShown();
    const GroupedView::Group& shown = v.Groups[size_t(v.Current)];
    const bool flat = !v.KitMode && shown.Flat;
    L_Categories->setText(v.categoriesLabel());
    L_Sounds->setText(v.soundsLabel());
    L_Sounds->setVisible(v.soundsLabelShown());
    if (L_Voices) L_Voices->setVisible(!v.KitMode);
    LB_Categories->setVisible(!v.KitMode && !flat);
    LB_Sounds->setVisible(!v.KitMode && !structure);
    LB_Sounds->setGeometry(flat ? 10 : m_soundsX, LB_Sounds->y(), flat ? m_fullW : m_soundsW, LB_Sounds->height());
    LB_Drums->setVisible(v.KitMode);
    L_CapitalTones->setVisible(structure);
    L_Variations->setText(v.variationsLabel(m_german));
    L_Variations->setVisible(structure);
    LB_CapitalTones->setVisible(structure);
    LB_Variations->setVisible(structure);
    // A bank may give its category list a width of its own.
    const int ownCatW = m_b.Set.desc().Groups[size_t(v.Current)].CategoriesWidth;
    LB_Categories->setFixedWidth(structure ? m_structCatW : ownCatW > 0 && m_b.Set.desc().WindowWidth > 0 ? ownCatW : m_catW);
    const CategoryView& c = m_b.current();
    if (v.KitMode) {
        fillList(LB_Drums, c.Kits, c.KitRow);
    } else if (structure) {
        fillList(LB_Categories, v.Gm2.Categories, v.Gm2.CategoryRow);
        fillList(LB_CapitalTones, v.Gm2.CapitalTones, v.Gm2.CapitalRow);
        fillList(LB_Variations, v.Gm2.Variations, v.Gm2.VariationRow);
    } else {
        fillList(LB_Categories, c.Categories, c.CategoryRow);
        fillList(LB_Sounds, c.Sounds, c.SoundRow);
    }
    Btn_SaveToRevoicer->setVisible(m_b.SaveToRevoicerVisible);
    Btn_SaveToRevoicer->setEnabled(m_b.SaveToRevoicerEnabled);
    CB_Solo->setChecked(m_b.SoloTick);
    if (Btn_Search) showSearchState();
    m_showing = false;
}

}  // namespace vlx
