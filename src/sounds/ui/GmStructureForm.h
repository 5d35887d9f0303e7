#pragma once
// The window of a GM-structure set: the view switch ("GM Struktur" /
// "Bankweise", or "nur MegaVoices"), the bank radios or the map buttons
// (`MapButtons`: a click switches the strip to its map; with Ctrl it asks and
// switches every Sound Canvas channel), the category, capital-tone and
// variation lists, the bank list, the flat list and the kit list, with the
// frame's buttons. The handlers call the browser's core functions and then
// show its state.
#include "sounds/ui/BrowserWindowFrame.h"

#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QRadioButton;

namespace vlx {

class GmViewBrowser;

class TGmStructureForm : public BrowserWindowFrame {
    Q_OBJECT
public:
    // `browser` outlives the window.
    TGmStructureForm(GmViewBrowser& browser, bool german, QWidget* parent = nullptr);

    GmViewBrowser& browser() { return m_b; }
    void ShowState() override;

    // Asks the all-channels question; unset: a Yes/No message box.
    std::function<bool(const QString& question)> Ask;
    // The strips an all-channels switch refreshed (their names are shown again).
    std::function<void(const std::vector<int>& strips)> OnChannelsSwitched;

    // A mouse press (or, for a set whose buttons act on release, a release)
    // on the button of map `map`.
    void MapButtonMouse(int map, Qt::MouseButton button, Qt::KeyboardModifiers mods);

    QRadioButton* RB_GMList = nullptr;     // "GM Struktur"
    QRadioButton* RB_Bankweise = nullptr;  // "Bankweise" (or "nur MegaVoices")
    QLabel* L_Banks = nullptr;
    std::vector<QRadioButton*> BankRadios;  // "GM" and the set's banks
    QLabel* L_SoundSets = nullptr;          // the map buttons' heading
    std::vector<QRadioButton*> MapRadios;   // index 0: map 1
    QLabel* L_Categories = nullptr;
    QLabel* L_CapitalTones = nullptr;
    QLabel* L_Tones = nullptr;
    QListWidget* LB_Categories = nullptr;
    QListWidget* LB_CapitalTones = nullptr;
    QListWidget* LB_Variations = nullptr;
    QListWidget* LB_BankList = nullptr;
    QListWidget* LB_Flat = nullptr;
    QListWidget* LB_Drums = nullptr;

protected:
    bool windowEvent(QObject* o, QEvent* e) override;

private:
    QListWidget* makeList(const char* name, int x, int y, int w, int h, const std::function<void(int)>& click);

    GmViewBrowser& m_b;
    bool m_german = false;
};

}  // namespace vlx
