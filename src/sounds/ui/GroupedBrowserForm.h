#pragma once
// The browser window of the multi-bank sets: one radio button per bank
// ("Werksklänge", "User Sounds"; the Kronos' Presets, GM2 and User) above a
// category list beside a sound list, or a kit list in the kit view, with the
// frame's buttons. The handlers call the browser's core functions and then
// show its state.
#include "sounds/ui/BrowserWindowFrame.h"

#include <functional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vlx {

class GroupedBrowser;

class TGroupedBrowserForm : public BrowserWindowFrame {
    Q_OBJECT
public:
    // `browser` outlives the window.
    TGroupedBrowserForm(GroupedBrowser& browser, bool german, QWidget* parent = nullptr);

    GroupedBrowser& browser() { return m_b; }
    void ShowState() override;

    // The category label's menu of a set with a sort option: whether the
    // option is on, its toggle, and the save item of bank `group`.
    std::function<bool()> SortOn;
    std::function<void()> OnSortPatches;
    std::function<void(int group)> OnSavePatches;
    // Fills the label's menu: the sort option's state, the save item named
    // after the shown bank; false when that bank has no save item.
    bool PrepareLabelMenu();
    // Fills and opens the label's menu (below the label).
    void L_CategoriesMouseDown();
    QMenu* PopupMenu = nullptr;
    QAction* PM_SortPatches = nullptr;
    QAction* PM_SavePatches = nullptr;

    std::vector<QRadioButton*> RB_Groups;  // one per bank, in the row's order
    QLabel* L_Categories = nullptr;
    QLabel* L_Sounds = nullptr;
    QListWidget* LB_Categories = nullptr;
    QListWidget* LB_Sounds = nullptr;
    QListWidget* LB_Drums = nullptr;
    // A structure bank (the fantom XR GM2 tones): the families in
    // LB_Categories, then the capital tones and their variations.
    QLabel* L_CapitalTones = nullptr;
    QLabel* L_Variations = nullptr;
    QListWidget* LB_CapitalTones = nullptr;
    QListWidget* LB_Variations = nullptr;

    // ---- The Korg Pa models with search (GroupedSearchControls.cpp) ----------
    QLabel* L_VoiceType = nullptr;
    QPushButton* Btn_Search = nullptr;
    QWidget* Panel_SoundsCover = nullptr;
    QLabel* L_SearchForSounds = nullptr;
    QLabel* L_SoundName = nullptr;
    QLineEdit* E_SelectSoundName = nullptr;
    QListWidget* SelectedSoundsList = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool windowEvent(QObject* o, QEvent* e) override;
    bool controlKey(QObject* o, QKeyEvent* e) override;

private:
    void buildSearchControls(bool german);
    void showSearchState();
    bool searchBoxKey(QObject* o, QEvent* e);
    GroupedBrowser& m_b;
    QLabel* m_menuLabel = nullptr;  // the label the menu opens below
    bool m_german = true;
};

}  // namespace vlx
