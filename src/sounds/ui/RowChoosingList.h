#pragma once
// A browser list whose highlighted row is always the chosen one: a key that
// moves the current row (arrows, Home, End, and the page keys the keyboard
// leaves) or a drag of the mouse over the rows chooses the row it reaches,
// once, as a click on it would; so does a press that marks a row when its
// release, off that row, makes no click. Only the left button marks rows. A change of focus chooses nothing, even
// where the list makes its first row current on taking the focus.
#include <QListWidget>

#include <functional>
#include <utility>

namespace vlx {

class TRowChoosingList final : public QListWidget {
public:
    explicit TRowChoosingList(QWidget* parent = nullptr);

    // The user moved the current row to `row` by a key or a drag.
    std::function<void(int row)> RowMoved;

    // A drag chose since the last press: the click its release may give
    // repeats that choice and is not a new one. Reading it clears it.
    bool TakeDragChoice() { return std::exchange(m_dragChose, false); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // Runs the list's own handling, then tells a moved row.
    template <class Handle>
    bool moving(Handle handle);
    bool m_dragChose = false;
    bool m_pressMarked = false;  // the left button's press made another row current
    bool m_released = false;     // the release gave a click
};

}  // namespace vlx
