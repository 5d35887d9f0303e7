// The drawing the vocal editors share: silver bold labels on the skin's panels.
#include "effects/ui/VocalEditorSetup.h"

#include <QLabel>
#include <QPalette>

namespace vlx::vocalui {

void Paint(QWidget* w, int rgb)
{
    // Qt fills a child widget's background from its palette only with auto-fill on; without this
    // the colour set below would not show.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    // fromRgb ignores the top byte, so a plain 0xRRGGBB value comes out opaque.
    p.setColor(QPalette::Window, QColor::fromRgb(QRgb(rgb)));
    w->setPalette(p);
}

void Colour(QLabel* l, int rgb)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(QRgb(rgb)));
    l->setPalette(p);
}

QLabel* Label(QWidget* parent, const QString& name, int x, int y, int w, Qt::Alignment align, const QString& text,
              int pixelSize)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // The height follows the font: 12 pixels gets 17, 13 gets 24.
    l->setGeometry(x, y, w, pixelSize > 12 ? 24 : 17);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setWordWrap(false);
    QFont f = l->font();
    f.setBold(true);
    f.setPixelSize(pixelSize);
    l->setFont(f);
    Colour(l, kSilver);
    return l;
}

}  // namespace vlx::vocalui
