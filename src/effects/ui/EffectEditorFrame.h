#pragma once
// What every effect editor window does alike: a tool window that keeps its
// place and visibility in the program's settings, starts centred on the main
// window or at its stored place, passes the keys it does not use on to the
// program's keyboard, hands a press on its caption to the window and keeps
// an empty title bar empty.
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QLabel;

namespace vlx {

struct FormPlace;

class EffectEditorFrame : public QWidget {
public:
    // place: kept up to date with the window's place and visibility (may be null).
    // passKey: the keys the window does not use; null: the program's keyboard.
    EffectEditorFrame(QWidget* parent, FormPlace* place, std::function<bool(QKeyEvent*)> passKey);

    // A press on the caption (Alt+left runs the window's export where it has one).
    virtual void CaptionPressed(Qt::MouseButton button, Qt::KeyboardModifiers mods) = 0;
    QLabel* captionLabel() const { return m_captionLabel; }

protected:
    // Centred on `anchor` when `centred` or a coordinate is below -9998 (the
    // place never stored), else at left, top. A centred window is centred
    // again at its first opening, with the size it has then.
    void moveToStart(bool centred, int left, int top, QWidget* anchor);
    // The first opening centres the window where moveToStart said so.
    void setVisible(bool visible) override;
    // Shown in front and active, or hidden.
    void showOrHide(bool shown);
    // The top panel with the caption, whose presses go to CaptionPressed
    // (see captionPress); a hand over it when a press does something.
    void buildTop(const QString& caption, bool pressable);
    // True when the event was a press on the caption, handed on.
    bool captionPress(QObject* watched, QEvent* event);
    // Hands a key on; true when used up.
    bool passKey(QKeyEvent* e);

    // A window without a title keeps an empty title bar (see EffectWindowTitle.h).
    bool event(QEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void storePlace();

    FormPlace* m_place = nullptr;
    // The main window: it owns the window, which is centred on it at its
    // first opening when the place was never stored.
    QPointer<QWidget> m_owner;
    bool m_centreOnOpen = false;
    bool m_opened = false;
    QWidget* m_topPanel = nullptr;
    std::function<bool(QKeyEvent*)> m_passKey;
    QLabel* m_captionLabel = nullptr;
};

}  // namespace vlx
