#pragma once
// The painted panels of the key editor: each replays the paint lists its
// window builds from the key editor view, and hands mouse input back to the
// window through callbacks.
#include "editors/keyedit/KeyEditorPaint.h"

#include <QWidget>

#include <functional>

namespace vlx {

class TPaintListPanel : public QWidget {
public:
    explicit TPaintListPanel(QWidget* parent = nullptr);

    // Fills the list for the panel's present size.
    std::function<void(PaintList&)> Build;
    // Drawn over the list: the position marker (-1 none) and a rectangle overlay.
    int MarkerX = -1;
    QRect Overlay;
    QRect NoteOutline;
    QLine OverlayLine;

    std::function<void(QMouseEvent*)> MouseDown, MouseMove, MouseUp, DoubleClick;
    std::function<void(QWheelEvent*)> Wheel;
    std::function<void()> Enter, Leave;

    // Width of a text at a font size, as the panels draw it.
    static int TextWidth(const QString& text, int fontSize);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    PaintList m_list;
};

}  // namespace vlx
