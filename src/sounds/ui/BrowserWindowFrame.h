#pragma once
// What every sound-browser window carries around its lists, whatever set it
// shows: OK, Cancel, the Solo box, the first-note button, the revoicer
// button, the keys (Escape, Enter, the rest to the virtual keyboard), the
// close notice and the list filling. The windows of every browser kind
// derive from it and build their own lists and radios; the builders here
// make each frame control where the window places it.
#include "controls/ui/KeyPreview.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;
class QRect;

namespace vlx {

class BrowserFrame;

// The width and button height of the category and multi-bank windows.
constexpr int kBrowserFormWidth = 500;
constexpr int kBrowserButtonHeight = 26;

class BrowserWindowFrame : public QWidget {
    Q_OBJECT
public:
    // The browser the window shows.
    BrowserFrame& frame() { return m_frame; }

    // Shows the browser's state (after the opener or a handler ran).
    virtual void ShowState() = 0;
    // OK takes the focus on an opening (or, where the set says so, the
    // window itself: no control is focused).
    void FocusOk();
    virtual void Btn_OKClick();
    virtual void Btn_CancelClick();

    // Closing by any way: the sound window shows no browser afterwards.
    std::function<void()> OnClosed;
    // Keys the browser does not use go to the virtual keyboard; true when
    // the key was used up there (the control with the focus does not get it).
    std::function<bool(QKeyEvent*, bool press)> ForwardKey;
    // The save-to-revoicer button was clicked.
    std::function<void()> OnSaveToRevoicer;
    // The main window's frame: the window opens centred on it the first
    // time it is shown. Unset: the window is left where the system puts it.
    std::function<QRect()> MainWindowRect;

    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_SaveToRevoicer = nullptr;  // null where the set has none
    QPushButton* Btn_GoToFirstNote = nullptr;   // null where the set has none
    QCheckBox* CB_Solo = nullptr;

protected:
    BrowserWindowFrame(BrowserFrame& frame, QWidget* parent);

    // ---- Builders of the frame's controls ------------------------------------
    // The Solo box: a click solos the strip through the browser.
    QCheckBox* makeSolo(const QRect& r, bool handCursor);
    // Hidden until the state shows it.
    QPushButton* makeSaveToRevoicer(bool german, const QRect& r);
    // Left button: the strip's first note, right button: its next
    // (`clickOnly`: a plain click goes to the first note).
    QPushButton* makeFirstNote(const QRect& r, bool clickOnly = false);
    QPushButton* makeOk(const QRect& r);
    QPushButton* makeCancel(bool german, const QRect& r);
    // A single-selection list whose keys pass the window's filter.
    QListWidget* makeList(const char* name, const QRect& r);
    // A list without geometry or filter (the window places and watches it).
    QListWidget* newList(const char* name);
    // A mouse click on a row runs `handler(row)`, then the window shows the state.
    void onClick(QListWidget* list, const std::function<void(int)>& handler);
    // Shows `items` with `row` selected.
    static void fillList(QListWidget* list, const QStringList& items, int row);
    // Once the controls exist: their keys pass the window first.
    void watchKeys() { m_keys.WatchControls(this); }

    // ---- What a window adds -------------------------------------------------
    // Enter neither confirms nor reaches the keyboard.
    virtual bool enterIgnored() const { return false; }
    // An event of a control the window handles itself before the keys; true: used up.
    virtual bool windowEvent(QObject* o, QEvent* e);
    // A key event of a control; true: the control does not get it.
    virtual bool controlKey(QObject* o, QKeyEvent* e) { return m_keys.ControlKey(o, e); }

    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // The close box: OK, Cancel and every other hiding hide the window without a close.
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Centred on the main window (the screen when there is none).
    void centreOnMainWindow();
    bool eventFilter(QObject* o, QEvent* e) override;

    bool m_showing = false;  // the state is being shown: the controls' signals are not the user's
    TKeyPreview m_keys{this, [this](QKeyEvent* e) { return previewKey(e); }};

private:
    bool previewKey(QKeyEvent* e);
    BrowserFrame& m_frame;
    bool m_placed = false;  // shown once: later showings keep the user's place
};

}  // namespace vlx
