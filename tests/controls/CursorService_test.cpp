#include <gtest/gtest.h>

#include <vector>

#include "controls/CursorService.h"

using namespace vlx;

namespace {

// Stands in for the platform: records every cursor it is asked to show.
class RecordingPlatform : public ICursorPlatform {
public:
    void SetCursor(TCursor c) override { shown.push_back(c); }
    TCursor GetCursor() const override { return shown.empty() ? crDefault : shown.back(); }
    std::vector<TCursor> shown;
};

}  // namespace

TEST(CursorService, ForcedCursorBeatsEveryRequestUntilItIsCleared)
{
    RecordingPlatform platform;
    TMyCursorService s(platform);

    s.SetCursor(crHandPoint);  // nothing forced: shown as asked
    EXPECT_EQ(platform.shown, std::vector<TCursor>{crHandPoint});
    EXPECT_EQ(s.GetCursor(), crHandPoint);

    s.SetForcedCursor(crSizeWE);  // shown at once
    s.SetCursor(crHandPoint);
    s.SetCursor(crIBeam);
    EXPECT_EQ(platform.shown, (std::vector<TCursor>{crHandPoint, crSizeWE, crSizeWE, crSizeWE}));
    EXPECT_EQ(s.GetCursor(), crSizeWE);  // the cursor actually shown

    s.SetForcedCursor(crDefault);  // the default cursor at once
    EXPECT_EQ(platform.shown.back(), crDefault);
    EXPECT_EQ(s.ForcedCursor(), crDefault);
    s.SetCursor(crHandPoint);
    EXPECT_EQ(s.GetCursor(), crHandPoint);
}

TEST(CursorService, InstalledServiceServesThePlainRoutine)
{
    InstallCursorService(nullptr);
    SetForcedCursor(crSizeWE);  // nothing installed: harmless
    EXPECT_EQ(CursorService(), nullptr);

    RecordingPlatform platform;
    InstallCursorService(&platform);
    ASSERT_NE(CursorService(), nullptr);
    SetForcedCursor(crSizeNS);
    CursorService()->SetCursor(crHandPoint);
    EXPECT_EQ(platform.shown, (std::vector<TCursor>{crSizeNS, crSizeNS}));
    SetForcedCursor(crDefault);
    InstallCursorService(nullptr);
}
