#pragma once
// The sound browser window of the twenty GM-ordered sets: one class, shaped
// by the member it serves (lists, bank buttons, which buttons it carries).
// The handlers call the browser's core functions and then show its state.
#include "controls/ui/KeyPreview.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vlx {

class TSoundBrowser;
enum class BrowserView : uint8_t;

class TGmOrderedPatches : public QWidget {
    Q_OBJECT
public:
    // `browser` outlives the window.
    TGmOrderedPatches(TSoundBrowser& browser, bool german, QWidget* parent = nullptr);

    TSoundBrowser& browser() { return m_b; }
    // Shows the browser's state (after the opener or a handler ran).
    void ShowState();

    // Closing by any way: the sound window shows no browser afterwards.
    std::function<void()> OnClosed;
    // Keys the browser does not use go to the virtual keyboard; true when
    // the key was used up there (the control with the focus does not get it).
    std::function<bool(QKeyEvent*, bool press)> ForwardKey;
    // The save-to-revoicer button was clicked.
    std::function<void()> OnSaveToRevoicer;

    void Btn_OKClick();
    void Btn_CancelClick();
    // OK takes the focus, as on every opening.
    void FocusOk();

    QLabel* L_Categories = nullptr;
    QLabel* L_CapitalTones = nullptr;
    QLabel* L_Tones = nullptr;
    QLabel* L_SoundSets = nullptr;
    QListWidget* LB_Categories = nullptr;
    QListWidget* LB_CapitalTones = nullptr;  // GM: LB_Tones
    QListWidget* LB_Variations = nullptr;
    QListWidget* LB_Drums = nullptr;
    QListWidget* LB_User = nullptr;
    QListWidget* LB_EXB1 = nullptr;
    QListWidget* LB_EXB2 = nullptr;
    QListWidget* LB_SRG01 = nullptr;
    QRadioButton* RB_GM2 = nullptr;
    QRadioButton* RB_User = nullptr;
    QRadioButton* RB_EXB1 = nullptr;
    QRadioButton* RB_EXB2 = nullptr;
    QRadioButton* RB_InternalSounds = nullptr;
    QRadioButton* RB_SRG01 = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_SaveToRevoicer = nullptr;
    QPushButton* Btn_GoToFirstNote = nullptr;
    QCheckBox* CB_Solo = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QListWidget* makeList(const char* name);
    // Runs `handler(row)` on a user's click or keyboard move in `list`.
    void onRows(QListWidget* list, const std::function<void(int)>& handler);
    void setList(QListWidget* list, const QStringList& items, int row);
    bool previewKey(QKeyEvent* e);

    TSoundBrowser& m_b;
    bool m_showing = false;
    bool m_rowJustChanged = false;
    TKeyPreview m_keys{this, [this](QKeyEvent* e) { return previewKey(e); }};
};

}  // namespace vlx
