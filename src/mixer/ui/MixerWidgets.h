#pragma once
// The small painted controls of the mixer strips: LED and image buttons that
// show a named state, the LED level meter, the turned sound-name label, and a
// label that reports its clicks, double-clicks and wheel turns.
#include <QLabel>
#include <QWidget>

namespace vlx {

// A button drawn from a state name: "LED off", "LED red", "LED orange",
// "TransposePlusOn/Off", "TransposeMinusOn/Off", "Button on/off".
class TStripButton : public QWidget {
    Q_OBJECT
public:
    TStripButton(QWidget* parent, const QString& name, const QRect& geometry, const QString& state, int tag,
                 const QString& text = QString());
    QString State() const { return fState; }
    void setState(const QString& state);
    void setText(const QString& text)
    {
        fText = text;
        update();
    }
    int Tag() const { return fTag; }

signals:
    void mouseDown(vlx::TStripButton* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void mouseUp(vlx::TStripButton* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString fState;
    QString fText;
    int fTag;
};

// A vertical LED bar meter of 128 steps. It may hold a marker label (the
// active strip's channel number): the marker keeps a band of its own at the
// top, as high as its text, and the segments share the height below it, so
// both stay whole at any size of the meter.
class TLevelMeter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSegments = 16;

    TLevelMeter(QWidget* parent, const QString& name, const QRect& geometry, int tag);
    int Value() const { return fValue; }
    void setValue(int value);
    int Tag() const { return fTag; }

    // Takes `marker` as a child shown in the top band (hidden or shown by the caller).
    void setMarker(QLabel* marker);
    QLabel* Marker() const { return fMarker; }
    // Segment i (0 the lowest) in the meter's coordinates.
    QRectF SegmentRect(int i) const;

signals:
    void mouseDown(vlx::TLevelMeter* sender, Qt::MouseButton button);
    void doubleClicked(vlx::TLevelMeter* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int markerBand() const;
    void placeMarker();

    int fValue = 0;
    int fTag;
    QLabel* fMarker = nullptr;
};

// Text written from bottom to top, for the narrow strips.
class TTurnedLabel : public QWidget {
    Q_OBJECT
public:
    TTurnedLabel(QWidget* parent, const QString& name, const QRect& geometry);
    QString text() const { return fText; }
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString fText;
};

// A label that reports the mouse: press, release, double-click and wheel.
class TClickLabel : public QLabel {
    Q_OBJECT
public:
    TClickLabel(QWidget* parent, const QString& name, const QRect& geometry, const QString& text = QString(),
                int tag = 0);
    int Tag() const { return fTag; }

signals:
    void mouseDown(vlx::TClickLabel* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void mouseUp(vlx::TClickLabel* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void doubleClicked(vlx::TClickLabel* sender);
    void wheel(vlx::TClickLabel* sender, int delta);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int fTag;
};

}  // namespace vlx
