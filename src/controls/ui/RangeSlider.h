#pragma once
// The program's two-thumb slider for a lower and an upper value on one track
// (a velocity range, a range of positions). The values are single-precision
// numbers that the slider never rounds; each is clamped only to the limits,
// and the users keep the lower value at or below the upper one. Horizontal
// by default with the lower thumb on the left; vertical puts the maximum at
// the top and the lower thumb below the upper one, and shows the skin
// elements turned by a quarter (their width and height exchanged).
#include "controls/RangeSliderLogic.h"
#include "controls/ui/SkinnedSlider.h"

namespace vlx {

class TRangeSlider : public TSkinnedSlider {
    Q_OBJECT
public:
    explicit TRangeSlider(QWidget* parent = nullptr);

    float MinLimit() const { return fLogic.MinLimit(); }
    float MaxLimit() const { return fLogic.MaxLimit(); }
    float MinValue() const { return fLogic.MinValue(); }  // -99999 until assigned
    float MaxValue() const { return fLogic.MaxValue(); }
    bool MouseOnMin() const { return fLogic.MouseOnMin(); }
    bool MouseOnMax() const { return fLogic.MouseOnMax(); }
    TOrientation Movement() const { return fLogic.Movement(); }

    // Limits only store the number; keep MaxLimit above MinLimit.
    void setMinLimit(float v) { fLogic.SetMinLimit(v); }
    void setMaxLimit(float v) { fLogic.SetMaxLimit(v); }
    // Clamp to the limits; on a change the thumbs are placed and the value's
    // event fires.
    void setMinValue(float v);
    void setMaxValue(float v);
    void setMovement(TOrientation movement);
    // Moves both thumbs by `step` (negative: down) as one, the leading
    // thumb first so that the lower never passes the upper; each value's
    // event fires. False when the range would leave the limits (nothing moves).
    bool ShiftValues(float step);

    // The thumbs' skin elements; each thumb takes its element's size.
    QString ThumbMinBitmap() const { return fThumbMinBitmap; }
    QString ThumbMaxBitmap() const { return fThumbMaxBitmap; }
    void setThumbMinBitmap(const QString& name);
    void setThumbMaxBitmap(const QString& name);
    // Parks the upper thumb (along the track from the minimum end) until the
    // first values are assigned.
    void setThumbMaxPos(double pos);
    QRectF ThumbMinRect() const;
    QRectF ThumbMaxRect() const;

signals:
    // After every change of the value, by code or by the mouse; every drag
    // step fires, even when the value stays the same.
    void OnMinChange(vlx::TRangeSlider* Sender);
    void OnMaxChange(vlx::TRangeSlider* Sender);

protected:
    virtual void NotifyMaxChange();
    QSize TrackSizeFor(const QSize& elementSize) const override;
    virtual void NotifyMinChange();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double Along(const QPointF& pos) const;
    QRectF ThumbRect(double pos, const QSizeF& size) const;
    QSizeF Turned(const QSizeF& size) const;
    void SyncAxis();
    void UpdateCursor(double along);

    RangeSliderLogic fLogic;
    QString fThumbMinBitmap;
    QString fThumbMaxBitmap;
    QSizeF fThumbMinSize{10, 22};
    QSizeF fThumbMaxSize{10, 22};
};

}  // namespace vlx
