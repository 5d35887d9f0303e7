#pragma once
// The painted keys of the virtual keyboard: eleven white and seven black
// keys, each with a label of the letter that plays it (L_KeyA ... L_KeyAE),
// pressed keys lit. A press and its release always reach the same key.
#include "keyboard/VirtualKeys.h"

#include <QWidget>

namespace vlx {

class TKeyboardPanel : public QWidget {
    Q_OBJECT
public:
    // `german`: the program's language, which chooses the letters.
    TKeyboardPanel(TVirtualKeys& keys, bool german, QWidget* parent = nullptr);

    // The key under a point of the panel, -1 none (black keys lie on top).
    int KeyAt(QPoint p) const;
    QRect KeyRect(int index) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void endMouseNote();

    TVirtualKeys& m_keys;
    int m_down = -1;  // the key the mouse pressed
};

}  // namespace vlx
