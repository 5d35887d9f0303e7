#pragma once
// What the one-thumb and the two-thumb slider share: a track that shows a
// named skin element and takes its size, the small pieces of state windows
// keep on a control (Tag, TagString), and the mouse events windows listen to.
// Sliders take no keyboard focus; the wheel does nothing by itself and is
// handed to the window's OnMouseWheel handler, which decides the step.
#include <QWidget>

#include "controls/SliderMath.h"

class QEnterEvent;

namespace vlx {

class TSkinnedSlider : public QWidget {
    Q_OBJECT
public:
    explicit TSkinnedSlider(QWidget* parent = nullptr);

    int Tag() const { return fTag; }
    void setTag(int tag) { fTag = tag; }
    QString TagString() const { return fTagString; }
    void setTagString(const QString& s) { fTagString = s; }

    // Shows the named track element and takes its size (unknown names keep
    // the current size).
    QString TrackBitmap() const { return fTrackBitmap; }
    void setTrackBitmap(const QString& name);

signals:
    // Every press and release, whatever the button, before the slider acts.
    void OnMouseDown(vlx::TSkinnedSlider* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                     qreal X, qreal Y);
    void OnMouseUp(vlx::TSkinnedSlider* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, qreal X,
                   qreal Y);
    void OnMouseEnter(vlx::TSkinnedSlider* Sender);
    void OnMouseLeave(vlx::TSkinnedSlider* Sender);
    // WheelDelta: 120 per notch, positive when the wheel turns away from the
    // user. A handler that used the turn sets *Handled; an unhandled turn goes
    // on to the parent widget.
    void OnMouseWheel(vlx::TSkinnedSlider* Sender, Qt::KeyboardModifiers Shift, int WheelDelta, bool* Handled);

protected:
    // The size the control takes for a track element of the given size.
    virtual QSize TrackSizeFor(const QSize& elementSize) const { return elementSize; }

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int fTag = 0;
    QString fTagString;
    QString fTrackBitmap;
};

}  // namespace vlx
