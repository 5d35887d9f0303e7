#pragma once
// The program's one-thumb slider: a painted track with a thumb, dragged or
// clicked with the mouse and set from code, holding an integer value and a
// single-precision value side by side. Windows create their sliders in code:
// movement, track element, handlers, position, thumb element and margins,
// range, and last the first value, so that the first value runs OnChange.
#include <QMargins>

#include "controls/TrackBarLogic.h"
#include "controls/ui/SkinnedSlider.h"

namespace vlx {

class TCustomTrackBar : public TSkinnedSlider {
    Q_OBJECT
public:
    explicit TCustomTrackBar(QWidget* parent = nullptr);

    // -99999 until the first assignment.
    int Value() const { return fLogic.Value(); }
    float SValue() const { return fLogic.SValue(); }
    int MinValue() const { return fLogic.MinValue(); }
    int MaxValue() const { return fLogic.MaxValue(); }
    bool Steps() const { return fLogic.Steps(); }
    TOrientation Movement() const { return fLogic.Movement(); }
    bool MouseIsDown() const { return fLogic.MouseIsDown(); }

    // Value setters: clamp to the range; when the value changes the thumb is
    // placed and OnChange fires; an assignment of the current value does
    // nothing at all.
    void setValue(int value);
    void setSValue(float value);
    // Range ends only store the number: the current value is neither clamped
    // nor re-placed until the next assignment. Keep MaxValue above MinValue.
    void setMinValue(int value) { fLogic.SetMinValue(value); }
    void setMaxValue(int value) { fLogic.SetMaxValue(value); }
    // True: the thumb shows the integer value; false: the single value.
    void setSteps(bool steps) { fLogic.SetSteps(steps); }
    void setMovement(TOrientation movement);

    // The thumb: its skin element (the thumb takes the element's size), its
    // margins (the ends of its travel keep that distance from the track's
    // ends) and its position across the track (y when horizontal, x when
    // vertical).
    QString ThumbBitmap() const { return fThumbBitmap; }
    void setThumbBitmap(const QString& name);
    QMargins ThumbMargins() const { return fThumbMargins; }
    void setThumbMargins(const QMargins& margins);
    void setThumbCross(double pos);
    QRectF ThumbRect() const;

signals:
    // After every change, by code or by the mouse; a press on the track and
    // every drag step fire it even when the value stays the same. Letting go
    // of a drag fires nothing: it only puts the thumb on the value.
    void OnChange(vlx::TCustomTrackBar* Sender);

protected:
    virtual void NotifyChange();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double Along(const QPointF& pos) const;
    void SyncAxis();
    void UpdateCursor(double along);

    TrackBarLogic fLogic;
    QString fThumbBitmap;
    QSizeF fThumbSize{35, 17};
    QMargins fThumbMargins{2, 2, 2, 2};
    double fThumbCross = 2;
};

}  // namespace vlx
