/*
 * Builds a separate window of 320 by 200 holding one label; layout and label are the window's
 * children and are deleted with it.
 */
#include "app/ui/GmPatchesStub.h"

#include "app/AppContext.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vlx {

TGMPatches::TGMPatches(AppContext&, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TGMPatches"));
    setWindowTitle(QStringLiteral("GM Soundset"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("General MIDI"), this));
    resize(320, 200);
}

}  // namespace vlx
