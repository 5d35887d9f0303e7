// The menus of the block editor: the effect-type menu from the catalogue's
// menu data (categories in the model's order with their captions, the check
// mark on the current type's category and on the menu holding it), the part
// menu of the variation and insertion blocks, and the user-slot menu.
#include "effects/ui/BlockEditorWindow.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <functional>
#include <map>

namespace vlx {

void BlockEditorWindow::buildEffectMenu()
{
    m_effectMenu = new QMenu(this);
    m_effectMenu->setObjectName(QStringLiteral("PM_Effects"));
    const EffectCatalogueView* v = m_c->view();
    // The heading stands over categories; a menu of plain items has none.
    const bool categories =
        !v || v->Menu.empty() ||
        std::any_of(v->Menu.begin(), v->Menu.end(), [](const EffectMenuCategory& c) { return !c.Path.isEmpty(); });
    if (categories) {
        QAction* header = m_effectMenu->addAction(QStringLiteral("Kategorien"));
        header->setEnabled(false);
    }
    if (!v) return;
    // Submenus by their path, made in the order the data names them.
    std::map<QStringList, QMenu*> menus;
    std::function<QMenu*(const QStringList&)> menuOf = [&](const QStringList& path) -> QMenu* {
        if (path.isEmpty()) return m_effectMenu;
        auto it = menus.find(path);
        if (it != menus.end()) return it->second;
        QMenu* parent = menuOf(path.mid(0, path.size() - 1));
        QMenu* m = parent->addMenu(path.last());
        m->setObjectName(QStringLiteral("PM_Cat_") + path.join(QLatin1Char('_')));
        m->menuAction()->setCheckable(!m_b.NoMenuMarks);
        menus.emplace(path, m);
        m_categoryRows.push_back({m, {}});
        return m;
    };
    auto addRows = [&](const QStringList& path, int row) {
        for (int depth = 1; depth <= path.size(); ++depth) {
            QMenu* m = menuOf(path.mid(0, depth));
            for (auto& [menu, rows] : m_categoryRows)
                if (menu == m) rows.push_back(row);
        }
    };
    // A view without menu data offers its usable rows in table order,
    // "No Effect" apart at the end.
    std::vector<EffectMenuCategory> plain;
    if (v->Menu.empty()) {
        EffectMenuCategory rows, top;
        for (int r = 0; r < v->rowCount(); ++r)
            if (v->Rows[size_t(r)].Usable && r != m_c->noEffectRow()) rows.Items.push_back({r, QString()});
        rows.Path << text("Typen", "Types");
        plain.push_back(rows);
        if (m_c->noEffectRow() >= 0) top.Items.push_back({m_c->noEffectRow(), QString()});
        plain.push_back(top);
    }
    // The XG insertion menus end with "Through" right below their categories.
    bool topSeparator = m_c->block() == EffectBlockId::Insertion && !m_c->motifInsertion();
    for (const EffectMenuCategory& cat : v->Menu.empty() ? plain : v->Menu) {
        if (cat.Path.isEmpty() && !topSeparator && categories) {
            // The items at the top level ("Through", "No Effect") stand apart from the categories.
            m_effectMenu->addSeparator();
            topSeparator = true;
        }
        QMenu* m = menuOf(cat.Path);
        for (const EffectMenuItem& item : cat.Items) {
            if (item.separator()) {
                m->addSeparator();
                continue;
            }
            const YamahaEffectType* t = v->row(item.Row);
            if (!t) continue;
            QString caption = item.Caption.isEmpty() ? t->Name : item.Caption;
            if (m_b.EnglishNoEffect && !m_s.German && item.Row == m_c->noEffectRow()) caption = QStringLiteral("No effect");
            QAction* a = m->addAction(caption.replace(QLatin1Char('&'), QLatin1String("&&")));
            // Only the top-level items take a mark (markEffectMenu).
            a->setCheckable(cat.Path.isEmpty() && !m_b.NoMenuMarks);
            a->setData(item.Row);
            const int row = item.Row;
            connect(a, &QAction::triggered, this, [this, row] { ChooseRow(row); });
            m_rowItems.push_back({a, row});
            if (cat.Path.isEmpty()) m_topRows.push_back(row);
            if (!cat.Path.isEmpty()) addRows(cat.Path, item.Row);
        }
    }
}

void BlockEditorWindow::markEffectMenu()
{
    // -1: nothing marked.
    const int row = m_b.NoMenuMarks ? -1 : m_c->row();
    for (auto& [menu, rows] : m_categoryRows)
        menu->menuAction()->setChecked(row >= 0 && std::find(rows.begin(), rows.end(), row) != rows.end());
    // A type item inside a category carries no mark of its own: its
    // category shows where the type stands. The top-level items ("Through",
    // "No Effect") are marked as categories are.
    for (auto& [action, r] : m_rowItems)
        action->setChecked(row >= 0 && r == row &&
                           std::find(m_topRows.begin(), m_topRows.end(), r) != m_topRows.end());
}

void BlockEditorWindow::Panel_EffectsClick()
{
    if (!m_effectMenu) return;
    const QPoint at = m_typePanel->mapToGlobal(QPoint(4, m_typePanel->height()));
    m_effectMenu->popup(at);
}

void BlockEditorWindow::buildPartMenu()
{
    if (!m_partPanel) return;
    m_partMenu = new QMenu(this);
    m_partMenu->setObjectName(QStringLiteral("PM_PartNumber"));
    m_partOff = m_partMenu->addAction(QStringLiteral("Off"));
    connect(m_partOff, &QAction::triggered, this, [this] { ChoosePartItem(BlockController::kItemOff); });
    if (m_c->offersSystem()) {
        m_partSystem = m_partMenu->addAction(QStringLiteral("System"));
        connect(m_partSystem, &QAction::triggered, this, [this] { ChoosePartItem(BlockController::kItemSystem); });
    }
    if (m_c->offersMic()) {
        m_partMic = m_partMenu->addAction(QStringLiteral("Mic"));
        connect(m_partMic, &QAction::triggered, this, [this] { ChoosePartItem(BlockController::kItemMic); });
    }
    // The part menu of an insertion block marks no item.
    const bool marks = m_c->block() != EffectBlockId::Insertion || m_c->motifInsertion();
    for (QAction* a : {m_partOff, m_partSystem, m_partMic})
        if (a) a->setCheckable(marks && !m_b.NoPartMarks);
    if (m_s.PartMenu.ChannelsHidden) return;
    m_partMenu->addSeparator();
    for (int k = 0; k < 16; ++k) {
        QAction* a = m_partMenu->addAction(QStringLiteral("Ch %1").arg(k + 1));
        a->setCheckable(marks && !m_b.NoPartMarks);
        connect(a, &QAction::triggered, this, [this, k] { ChoosePartItem(k); });
        m_partItems[size_t(k)] = a;
    }
}

void BlockEditorWindow::markPartMenu()
{
    if (!m_partMenu || m_b.NoPartMarks) return;
    const int p = m_c->part();
    if (m_partOff) m_partOff->setChecked(p == BlockController::kPartOff);
    if (m_partSystem) m_partSystem->setChecked(p == BlockController::kPartSystem);
    if (m_partMic) m_partMic->setChecked(p == BlockController::kPartMic);
    for (int k = 0; k < 16; ++k)
        if (m_partItems[size_t(k)]) m_partItems[size_t(k)]->setChecked(p == k);
}

void BlockEditorWindow::Panel_PartNumberClick()
{
    if (m_partMenu) m_partMenu->popup(m_partPanel->mapToGlobal(QPoint(4, m_partPanel->height())));
}

void BlockEditorWindow::buildUserMenu()
{
    if (!m_user) return;
    m_userMenu = new QMenu(this);
    m_userMenu->setObjectName(QStringLiteral("PM_UserFX"));
    // An editor may keep the German items whatever the language.
    auto item = [this](const char* german, const char* english) {
        return m_b.GermanUserMenu ? QString::fromUtf8(german) : text(german, english);
    };
    m_userItems[0] = m_userMenu->addAction(item("User Fx setzen", "set User Fx"));
    m_userItems[1] = m_userMenu->addAction(item("User Fx speichern", "save User Fx"));
    m_userItems[2] = m_userMenu->addAction(item("User Fx zurücksetzen", "reset User Fx"));
    for (int i = 0; i < 3; ++i)
        connect(m_userItems[size_t(i)], &QAction::triggered, this, [this, i] { userMenuChosen(i); });
    // "set" is offered when a slot is stored as the window is made, and from
    // the first save on; it stays offered (a recall then tells what is missing).
    m_userItems[0]->setEnabled(!m_s.Slots->ReadStr(m_c->slotKey(), m_c->slotValueName(), QString()).isEmpty());
}

void BlockEditorWindow::userMenuChosen(int which)
{
    auto ask = [this](const QString& q) { return !m_s.Ask || m_s.Ask(q); };
    switch (which) {
    case 0: {
        const BlockSlotResult r = m_c->ApplySlot(*m_s.Slots, true, ask);
        for (const QString& m : r.Messages)
            if (m_s.Message) m_s.Message(m);
        break;
    }
    case 1:
        if (ask(m_c->SaveQuestion())) {
            // A write the store refuses is told by the store itself.
            m_c->SaveSlot(*m_s.Slots);
            m_userItems[0]->setEnabled(true);
        }
        break;
    case 2:
        if (ask(m_c->ResetQuestion())) m_c->ResetSlot();
        break;
    }
    // A recall or a reset chooses a type, which puts the keys on the first
    // row; a save, a refused recall or a "No" leaves the row the user chose.
    keys().KeepActiveShown();
    ShowController();
}

}  // namespace vlx
