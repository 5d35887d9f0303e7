#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <memory>

#include "controls/ui/CustomTrackBar.h"
#include "controls/ui/QtCursorPlatform.h"

using namespace vlx;

namespace {

Qt::CursorShape Shown()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

}  // namespace

TEST(QtCursorService, ForcedCursorOverridesTheControlsOwnCursors)
{
    InstallQtCursorService();
    ASSERT_NE(CursorService(), nullptr);

    auto host = std::make_unique<QWidget>();
    auto* tb = new TCustomTrackBar(host.get());
    tb->setTrackBitmap(QStringLiteral("TBH_bgr"));
    tb->setThumbBitmap(QStringLiteral("TBH_thumb"));
    tb->setValue(64);
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));

    // Nothing forced: the slider's own cursor over its thumb.
    QTest::mouseMove(tb, QPoint(70, 10));
    EXPECT_EQ(tb->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    SetForcedCursor(crSizeWE);
    EXPECT_EQ(Shown(), Qt::SizeHorCursor);
    CursorService()->SetCursor(crHandPoint);  // a request while forcing
    EXPECT_EQ(Shown(), Qt::SizeHorCursor);
    EXPECT_EQ(CursorService()->GetCursor(), crSizeWE);
    SetForcedCursor(crSizeNS);  // forcing another cursor replaces it
    EXPECT_EQ(Shown(), Qt::SizeVerCursor);

    // Clearing lifts the override at once: the widgets' own cursors show again.
    SetForcedCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(CursorService()->GetCursor(), crDefault);

    // A request with nothing forced is shown as asked.
    CursorService()->SetCursor(crHandPoint);
    EXPECT_EQ(Shown(), Qt::PointingHandCursor);
    CursorService()->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
