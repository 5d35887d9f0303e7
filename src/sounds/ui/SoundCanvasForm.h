#pragma once
// The window of a Sound Canvas set: the map buttons, the category,
// capital-tone and variation lists or the kit list, with the frame's buttons.
// A map button switches the strip to its map; with Ctrl it asks and switches
// every Sound Canvas channel. The handlers call the browser's core functions
// and then show its state.
#include "controls/ui/KeyPreview.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vlx {

class SoundCanvasBrowser;
struct ScAllChannelsResult;

class TSoundCanvasForm : public QWidget {
    Q_OBJECT
public:
    // `browser` outlives the window.
    TSoundCanvasForm(SoundCanvasBrowser& browser, bool german, QWidget* parent = nullptr);

    SoundCanvasBrowser& browser() { return m_b; }
    void ShowState();
    void FocusOk();

    std::function<void()> OnClosed;
    std::function<bool(QKeyEvent*, bool press)> ForwardKey;
    std::function<void()> OnSaveToRevoicer;
    // Asks the all-channels question; unset: a Yes/No message box.
    std::function<bool(const QString& question)> Ask;
    // The strips an all-channels switch refreshed (their names are shown again).
    std::function<void(const std::vector<int>& strips)> OnChannelsSwitched;

    // A mouse press (or, for a set whose buttons act on release, a release)
    // on the button of map `map`.
    void MapButtonMouse(int map, Qt::MouseButton button, Qt::KeyboardModifiers mods);

    void Btn_OKClick();
    void Btn_CancelClick();

    QLabel* L_SoundSets = nullptr;
    std::vector<QRadioButton*> MapRadios;  // index 0: map 1
    QLabel* L_Categories = nullptr;
    QLabel* L_CapitalTones = nullptr;
    QLabel* L_Tones = nullptr;
    QListWidget* LB_Categories = nullptr;
    QListWidget* LB_CapitalTones = nullptr;
    QListWidget* LB_Variations = nullptr;
    QListWidget* LB_Drums = nullptr;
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
    QListWidget* makeList(const char* name, int x, int y, int w, int h, const std::function<void(int)>& click);
    bool previewKey(QKeyEvent* e);

    SoundCanvasBrowser& m_b;
    bool m_german = false;
    bool m_showing = false;
    TKeyPreview m_keys{this, [this](QKeyEvent* e) { return previewKey(e); }};
};

}  // namespace vlx
