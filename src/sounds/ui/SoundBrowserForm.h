#pragma once
// The sound browser window of every set outside the General MIDI order: a
// category view (categories beside their sounds, or the kit list over both)
// with the frame's buttons. The handlers call the browser's core functions
// and then show its state.
#include "controls/ui/KeyPreview.h"

#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;

namespace vlx {

class SoundSetBrowser;

class TSoundBrowserForm : public QWidget {
    Q_OBJECT
public:
    // `browser` outlives the window.
    TSoundBrowserForm(SoundSetBrowser& browser, bool german, QWidget* parent = nullptr);

    SoundSetBrowser& browser() { return m_b; }
    // Shows the browser's state (after the opener or a handler ran).
    void ShowState();

    // Closing by any way: the sound window shows no browser afterwards.
    std::function<void()> OnClosed;
    // Keys the browser does not use go to the virtual keyboard; true when used up there.
    std::function<bool(QKeyEvent*, bool press)> ForwardKey;
    std::function<void()> OnSaveToRevoicer;
    // "Voices speichern": the set's built-in sounds into its user list file.
    std::function<void()> OnSaveVoices;

    void Btn_OKClick();
    void Btn_CancelClick();
    void FocusOk();

    QLabel* L_Categories = nullptr;
    QLabel* L_Sounds = nullptr;
    QListWidget* LB_Categories = nullptr;
    QListWidget* LB_Sounds = nullptr;
    QListWidget* LB_Drums = nullptr;
    QListWidget* LB_Flat = nullptr;
    QListWidget* LB_User = nullptr;      // null when the set has no user bank
    QRadioButton* RB_GM2 = nullptr;      // "Werksklänge"
    QRadioButton* RB_User = nullptr;     // "User Voices"
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_SaveToRevoicer = nullptr;
    QPushButton* Btn_GoToFirstNote = nullptr;
    QCheckBox* CB_Solo = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* PM_SaveVoices = nullptr;  // null when the set offers no list to save

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QListWidget* makeList(const char* name, int x, int y, int w, int h);
    void setList(QListWidget* list, const QStringList& items, int row);
    bool previewKey(QKeyEvent* e);

    SoundSetBrowser& m_b;
    bool m_showing = false;
    TKeyPreview m_keys{this, [this](QKeyEvent* e) { return previewKey(e); }};
};

}  // namespace vlx
