// The drawing the effect editors share: silver bold labels on the skin's panels.
#include "effects/ui/EffectEditorLook.h"

#include "controls/ui/CustomTrackBar.h"
#include "effects/EffectControl.h"

#include <QLabel>
#include <QPalette>

#include <algorithm>

namespace vlx::editorlook {

void Paint(QWidget* w, int rgb)
{
    // A child widget shows its palette's Window colour only with auto fill on; without this line
    // the parent would show through and the colour set below would have no effect.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(QRgb(rgb)));
    w->setPalette(p);
}

void Colour(QLabel* l, int rgb)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(QRgb(rgb)));
    l->setPalette(p);
}

QLabel* Label(QWidget* parent, const QString& name, const QRect& r, Qt::Alignment align, const QString& text,
              int pixelSize)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(r);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setWordWrap(false);
    QFont f = l->font();
    f.setBold(true);
    f.setPixelSize(pixelSize);
    l->setFont(f);
    Colour(l, kSilver);
    return l;
}

QLabel* Label(QWidget* parent, const QString& name, int x, int y, int w, Qt::Alignment align, const QString& text,
              int pixelSize)
{
    return Label(parent, name, QRect(x, y, w, pixelSize > 12 ? 24 : 17), align, text, pixelSize);
}

void ShowValue(TCustomTrackBar* s, int value)
{
    s->setValue(value);
    // Value() is read back instead of passing `value` on, so the thumb goes to the whole number
    // the slider really holds.
    s->setSValue(float(s->Value()));
}

void ShowInRange(TCustomTrackBar* s, int min, int max, int value)
{
    // std::clamp is undefined when its upper bound lies below the lower one, hence the inner max:
    // min 5 with max 3 gives 5.
    const int v = std::clamp(value, min, std::max(min, max));
    if (s->MinValue() != min || s->MaxValue() != max) {
        // With an old range of 0..127, a new one of 0..64 and v 40, the slider goes to 0 first, so
        // that setting 40 below is a real change; with v 0 it goes to 127 instead. This must
        // happen before the range changes, as it uses the old ends.
        s->setValue(v == s->MinValue() ? s->MaxValue() : s->MinValue());
        s->setMinValue(min);
        s->setMaxValue(max);
    }
    ShowValue(s, v);
}

void ShowRowSlider(TCustomTrackBar* s, int min, int max, int value)
{
    // Tested before any clamping, which would turn the marker into an ordinary value of the range
    // and show it as if it were known.
    if (value != EffectControlState::kUnset) {
        ShowInRange(s, min, max, value);
        return;
    }
    s->setMinValue(min);
    s->setMaxValue(max);
}

TCustomTrackBar* RowSlider(QWidget* parent, const QString& name, const QRect& r, int tag)
{
    auto* s = new TCustomTrackBar(parent);
    s->setObjectName(name);
    s->setTrackBitmap(QStringLiteral("TBH_bgr"));
    s->setGeometry(r);
    s->setTag(tag);
    s->setThumbBitmap(QStringLiteral("TBH_thumb"));
    s->setThumbCross(2);
    s->setMinValue(0);
    s->setMaxValue(127);
    return s;
}

}  // namespace vlx::editorlook
