#pragma once
// How the transport's buttons show their state. A skinned button's state is
// the name of the bitmap it shows ("PLAY on", "LED orange", ...), kept in its
// "Bitmap" property; the look is painted from that name: a lit face for an
// "on" state, a lamp for the LED states.
#include <QString>

class QPushButton;

namespace vlx {

void ShowButtonBitmap(QPushButton* button, const QString& bitmap);

// The colour a state lights the button with; invalid for an unlit state.
QString ButtonStateColour(const QString& bitmap);

}  // namespace vlx
