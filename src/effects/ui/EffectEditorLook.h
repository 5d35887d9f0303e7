#pragma once
// The look the block and vocal editors share: the skin's panel colours,
// silver bold labels and the rows' sliders.
#include <QRect>
#include <QString>
#include <Qt>

class QLabel;
class QWidget;

namespace vlx {

class TCustomTrackBar;

namespace editorlook {
constexpr int kPanelTop = 0x3A4048;
constexpr int kPanelMiddle = 0x4E555E;
constexpr int kField = 0x22262C;
constexpr int kSilver = 0xC0C0C0;
constexpr int kYellow = 0xFFFF00;
// The rows' window: its width, the top and bottom panels' heights, the row
// pitch, where the sliders and the values stand.
constexpr int kWidth = 420;
constexpr int kTopHeight = 50;
constexpr int kBottomHeight = 22;
constexpr int kRowPitch = 23;
constexpr int kSliderX = 148, kSliderW = 166, kSliderH = 21;
constexpr int kValueX = 320, kValueW = 75;
// A label at r.
QLabel* Label(QWidget* parent, const QString& name, const QRect& r, Qt::Alignment align, const QString& text,
              int pixelSize = 12);
// A label at x, y, w wide, 24 high for a caption (pixelSize above 12), else 17.
QLabel* Label(QWidget* parent, const QString& name, int x, int y, int w, Qt::Alignment align, const QString& text,
              int pixelSize = 12);
void Paint(QWidget* w, int rgb);
void Colour(QLabel* l, int rgb);
// A row's slider at r, 0..127, the control's number its tag.
TCustomTrackBar* RowSlider(QWidget* parent, const QString& name, const QRect& r, int tag);
// Shows `value` on a row's slider with its thumb on the value's step: a
// drag leaves the slider between two steps, its value already rounded. The
// change notices this fires are the caller's to ignore (it is showing, not
// editing).
void ShowValue(TCustomTrackBar* s, int value);
// Gives a row's slider the range min..max and shows `value` (clamped to it)
// with the thumb at the value's place. A new range places nothing, and a
// value the slider already holds would not move the thumb: a type whose row
// keeps the number of another range's row would leave it there. So the
// slider first goes to an end of its old range that is not the value. The
// change notices are the caller's to ignore, as with ShowValue.
void ShowInRange(TCustomTrackBar* s, int min, int max, int value);
// The same for a row whose value may not be known yet
// (EffectControlState::kUnset): such a row only takes the range.
void ShowRowSlider(TCustomTrackBar* s, int min, int max, int value);
}  // namespace editorlook

}  // namespace vlx
