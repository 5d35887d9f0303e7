#pragma once
// The sound browser window of the twenty GM-ordered sets: one class, shaped
// by the member it serves (lists, bank buttons, which buttons it carries).
// The handlers call the browser's core functions and then show its state.
#include "sounds/ui/BrowserWindowFrame.h"

#include <functional>

class QLabel;
class QListWidget;
class QRadioButton;

namespace vlx {

class TSoundBrowser;
enum class BrowserView : uint8_t;

class TGmOrderedPatches : public BrowserWindowFrame {
    Q_OBJECT
public:
    // `browser` outlives the window.
    TGmOrderedPatches(TSoundBrowser& browser, bool german, QWidget* parent = nullptr);

    TSoundBrowser& browser() { return m_b; }
    void ShowState() override;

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

protected:
    bool enterIgnored() const override;
    bool windowEvent(QObject* o, QEvent* e) override;
    bool controlKey(QObject* o, QKeyEvent* e) override;

private:
    // Runs `handler(row)` on a user's click or keyboard move in `list`.
    void onRows(QListWidget* list, const std::function<void(int)>& handler);

    TSoundBrowser& m_b;
    bool m_rowJustChanged = false;
};

}  // namespace vlx
