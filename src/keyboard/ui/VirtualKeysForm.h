#pragma once
// The virtual keyboard window: 18 keys from C to F, the octave buttons, a
// reset button and the velocity box. It exists once for the whole run and
// only hides when closed. Its key handlers hold the program's shared
// shortcut table; every window that does not use a key passes it here
// (ForwardAppKey), whether or not this window is shown.
#include "keyboard/AppShortcuts.h"
#include "keyboard/VirtualKeys.h"

#include <QWidget>

#include <functional>

class QKeyEvent;
class QLabel;
class QPushButton;
class QSpinBox;

namespace vlx {

class TKeyboardPanel;

class TVirtualKeysForm : public QWidget {
    Q_OBJECT
public:
    // `velocity`: the stored velocity; `storeVelocity` writes a changed one.
    // `german`: the program's language, which chooses the letters of the keys.
    TVirtualKeysForm(int velocity, bool german, std::function<void(int)> storeVelocity,
                     QWidget* parent = nullptr);
    ~TVirtualKeysForm() override;

    // The one keyboard of the program (null before it is made).
    static TVirtualKeysForm* Instance();

    TVirtualKeys Keys;
    TAppShortcuts Shortcuts{Keys};

    // The window was opened from the menu and not closed since.
    int Tag = 0;

    // The shared key handlers; true when the key was used up.
    bool FormKeyDown(QKeyEvent* e);
    bool FormKeyUp(QKeyEvent* e);

    // Points the keyboard at a strip (the edited strip, a browser's strip).
    void SetTarget(int strip, int channel);

    void Btn_OctaveMinusClick() { Keys.OctaveDown(); }
    void Btn_OctavePlusClick() { Keys.OctaveUp(); }
    void Btn_ResetClick() { Keys.AllNotesOff(); }

    TKeyboardPanel* Img_Background = nullptr;
    QPushButton* Btn_OctaveMinus = nullptr;
    QPushButton* Btn_OctavePlus = nullptr;
    QLabel* L_Octave = nullptr;
    QLabel* L_OctaveCaption = nullptr;
    QPushButton* Btn_Reset = nullptr;
    QLabel* L_Reset = nullptr;
    QSpinBox* E_Velocity = nullptr;
    QLabel* L_Velocity = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void showState();
    std::function<void(int)> m_storeVelocity;
};

// For windows that pass on the keys they do not use: hands the key to the
// program's keyboard. True when the key was used up (the window then does
// nothing more with it). False when there is no keyboard.
bool ForwardAppKey(QKeyEvent* e);

// The shortcut table's view of a key event.
TAppKey AppKeyOf(const QKeyEvent* e);

}  // namespace vlx
