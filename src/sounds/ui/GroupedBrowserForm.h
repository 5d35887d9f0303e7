#pragma once
// The browser window of the multi-bank sets: one radio button per bank
// ("Werksklänge", "User Sounds"; the Kronos' Presets, GM2 and User) above a
// category list beside a sound list, or a kit list in the kit view, with the
// frame's buttons. The handlers call the browser's core functions and then
// show its state.
#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vlx {

class GroupedBrowser;

class TGroupedBrowserForm : public QWidget {
    Q_OBJECT
public:
    // `browser` outlives the window.
    TGroupedBrowserForm(GroupedBrowser& browser, bool german, QWidget* parent = nullptr);

    GroupedBrowser& browser() { return m_b; }
    void ShowState();

    std::vector<QRadioButton*> RB_Groups;  // one per bank, in the row's order
    QLabel* L_Categories = nullptr;
    QLabel* L_Sounds = nullptr;
    QListWidget* LB_Categories = nullptr;
    QListWidget* LB_Sounds = nullptr;
    QListWidget* LB_Drums = nullptr;
    QCheckBox* CB_Solo = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_SaveToRevoicer = nullptr;
    QPushButton* Btn_GoToFirstNote = nullptr;

private:
    QListWidget* makeList(const char* name, int x, int y, int w, int h);
    GroupedBrowser& m_b;
    bool m_showing = false;
};

}  // namespace vlx
