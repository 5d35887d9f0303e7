#pragma once
// Sizes of the named skin elements that sliders are built from. Windows
// place their sliders at fixed pixel positions and lay rows out around them,
// so the sizes are part of the layout and stay the same whichever theme
// draws the elements. A slider that is given an element takes its size.
#include <QSize>
#include <QString>

namespace vlx {

// The element's size; an invalid QSize for a name that is not known.
QSize SkinSize(const QString& bitmapName);

}  // namespace vlx
