#pragma once
// The cursor service on Qt. Each widget keeps its own cursor as Qt does it;
// the cursor the service shows on request or by forcing is the application's
// override cursor, which beats every widget's own cursor until it is lifted.
// The default cursor lifts it, so the widgets' own cursors show again.
#include <Qt>

#include "controls/CursorService.h"

namespace vlx {

class QtCursorPlatform final : public ICursorPlatform {
public:
    ~QtCursorPlatform() override;
    void SetCursor(TCursor cursor) override;
    TCursor GetCursor() const override { return fShown; }

private:
    TCursor fShown = crDefault;
    bool fOverriding = false;
};

Qt::CursorShape QtCursorShape(TCursor cursor);

// Installs the service over the Qt platform for the rest of the run; call it
// once before the first window is created.
void InstallQtCursorService();

}  // namespace vlx
