#pragma once
// The sound browser window of every set outside the General MIDI order: a
// category view (categories beside their sounds, or the kit list over both)
// with the frame's buttons. The handlers call the browser's core functions
// and then show its state.
#include "sounds/ui/BrowserWindowFrame.h"

#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QRadioButton;

namespace vlx {

class SoundSetBrowser;

class TSoundBrowserForm : public BrowserWindowFrame {
    Q_OBJECT
public:
    // `browser` outlives the window.
    TSoundBrowserForm(SoundSetBrowser& browser, bool german, QWidget* parent = nullptr);

    SoundSetBrowser& browser() { return m_b; }
    void ShowState() override;

    // "Voices speichern": the set's built-in sounds into its user list file.
    std::function<void()> OnSaveVoices;

    QLabel* L_Categories = nullptr;
    QLabel* L_Sounds = nullptr;
    QListWidget* LB_Categories = nullptr;
    QListWidget* LB_Sounds = nullptr;
    QListWidget* LB_Drums = nullptr;
    QListWidget* LB_Flat = nullptr;
    QListWidget* LB_User = nullptr;      // null when the set has no user bank
    QRadioButton* RB_GM2 = nullptr;      // "Werksklänge"
    QRadioButton* RB_User = nullptr;     // "User Voices"
    QMenu* PopupMenu = nullptr;
    QAction* PM_SaveVoices = nullptr;  // null when the set offers no list to save

protected:
    bool enterIgnored() const override;
    bool windowEvent(QObject* o, QEvent* e) override;
    bool controlKey(QObject* o, QKeyEvent* e) override;

private:
    SoundSetBrowser& m_b;
};

}  // namespace vlx
