/*
 * Paints a button's whole look from the name of a state. ButtonStateColour turns the name into a
 * colour or an empty string, and ShowButtonBitmap uses that either for a small lamp icon (names
 * beginning with "LED ") or as the background of the face. The name also stays on the button as a
 * property, so the state can be read back from it.
 */
#include "playback/ui/TransportLook.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace vlx {

namespace {

bool isLamp(const QString& bitmap) { return bitmap.startsWith(QLatin1String("LED ")); }

// An empty colour draws the lamp dark grey, so an unlit lamp keeps its place beside the caption.
QIcon lampIcon(const QString& colour)
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(20, 20, 20));
    p.setBrush(colour.isEmpty() ? QColor(70, 72, 78) : QColor(colour));
    p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    return QIcon(pm);
}

}  // namespace

QString ButtonStateColour(const QString& bitmap)
{
    if (bitmap == QLatin1String("PLAY on"))
        return QStringLiteral("#2FBF4F");
    if (bitmap == QLatin1String("STOP on") || bitmap == QLatin1String("REC on") || bitmap == QLatin1String("LED red"))
        return QStringLiteral("#E0302A");
    if (bitmap == QLatin1String("LED orange"))
        return QStringLiteral("#FF8C00");
    // This must follow the exact names: "PLAY on" also ends in " on" and would turn amber here
    // instead of green.
    if (bitmap.endsWith(QLatin1String(" on")))
        return QStringLiteral("#F0B428");
    return QString();
}

void ShowButtonBitmap(QPushButton* b, const QString& bitmap)
{
    if (!b)
        return;
    b->setProperty("Bitmap", bitmap);
    const QString lit = ButtonStateColour(bitmap);
    if (isLamp(bitmap)) {
        // A lamp beside the caption; the face stays as it is.
        b->setIcon(lampIcon(lit));
        b->setStyleSheet(QStringLiteral("QPushButton { background: #3A3D44; color: #E6E6E6; border: 1px solid #1C1D21;"
                                        " border-radius: 3px; padding: 0 4px; }"));
        return;
    }
    b->setStyleSheet(lit.isEmpty()
                         ? QStringLiteral("QPushButton { background: #3A3D44; color: #E6E6E6; border: 1px solid #1C1D21;"
                                          " border-radius: 3px; font-weight: bold; }")
                         : QStringLiteral("QPushButton { background: %1; color: #101010; border: 1px solid #1C1D21;"
                                          " border-radius: 3px; font-weight: bold; }")
                               .arg(lit));
}

}  // namespace vlx
