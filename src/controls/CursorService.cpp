#include "controls/CursorService.h"

#include <memory>

namespace vlx {

void TMyCursorService::SetCursor(TCursor cursor)
{
    fSaved.SetCursor(fForced != crDefault ? fForced : cursor);
}

void TMyCursorService::SetForcedCursor(TCursor cursor)
{
    fForced = cursor;
    fSaved.SetCursor(cursor);
}

namespace {

std::unique_ptr<TMyCursorService>& Installed()
{
    static std::unique_ptr<TMyCursorService> service;
    return service;
}

}  // namespace

void InstallCursorService(ICursorPlatform* platform)
{
    Installed() = platform ? std::make_unique<TMyCursorService>(*platform) : nullptr;
}

TMyCursorService* CursorService()
{
    return Installed().get();
}

void SetForcedCursor(TCursor cursor)
{
    if (TMyCursorService* s = CursorService())
        s->SetForcedCursor(cursor);
}

}  // namespace vlx
