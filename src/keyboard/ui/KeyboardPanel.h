#pragma once
// The painted keys of the virtual keyboard: eleven white and seven black
// keys, each with the letter that plays it, pressed keys lit. A press and
// its release always reach the same key.
#include "keyboard/VirtualKeys.h"

#include <QWidget>

namespace vlx {

class TKeyboardPanel : public QWidget {
    Q_OBJECT
public:
    TKeyboardPanel(TVirtualKeys& keys, TKeyLayout layout, QWidget* parent = nullptr);

    // The key under a point of the panel, -1 none (black keys lie on top).
    int KeyAt(QPoint p) const;
    QRect KeyRect(int index) const;
    void SetKeyLayout(TKeyLayout layout)
    {
        m_layout = layout;
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void endMouseNote();

    TVirtualKeys& m_keys;
    TKeyLayout m_layout;
    int m_down = -1;  // the key the mouse pressed
};

}  // namespace vlx
