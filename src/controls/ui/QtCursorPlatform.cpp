#include "controls/ui/QtCursorPlatform.h"

#include <QCursor>
#include <QGuiApplication>

namespace vlx {

QtCursorPlatform::~QtCursorPlatform()
{
    if (fOverriding && QGuiApplication::instance())
        QGuiApplication::restoreOverrideCursor();
}

void QtCursorPlatform::SetCursor(TCursor cursor)
{
    fShown = cursor;
    if (cursor == crDefault) {
        if (fOverriding)
            QGuiApplication::restoreOverrideCursor();
        fOverriding = false;
        return;
    }
    const QCursor shape(QtCursorShape(cursor));
    if (fOverriding) {
        QGuiApplication::changeOverrideCursor(shape);
    } else {
        QGuiApplication::setOverrideCursor(shape);
        fOverriding = true;
    }
}

Qt::CursorShape QtCursorShape(TCursor cursor)
{
    struct Pair {
        TCursor cursor;
        Qt::CursorShape shape;
    };
    static constexpr Pair kShapes[] = {
        {crNone, Qt::BlankCursor},          {crArrow, Qt::ArrowCursor},
        {crCross, Qt::CrossCursor},         {crIBeam, Qt::IBeamCursor},
        {crSizeNESW, Qt::SizeBDiagCursor},  {crSizeNS, Qt::SizeVerCursor},
        {crSizeNWSE, Qt::SizeFDiagCursor},  {crSizeWE, Qt::SizeHorCursor},
        {crUpArrow, Qt::UpArrowCursor},     {crHourGlass, Qt::WaitCursor},
        {crDrag, Qt::DragMoveCursor},       {crNoDrop, Qt::ForbiddenCursor},
        {crHSplit, Qt::SplitHCursor},       {crVSplit, Qt::SplitVCursor},
        {crMultiDrag, Qt::DragCopyCursor},  {crSQLWait, Qt::BusyCursor},
        {crNo, Qt::ForbiddenCursor},        {crAppStart, Qt::BusyCursor},
        {crHelp, Qt::WhatsThisCursor},      {crHandPoint, Qt::PointingHandCursor},
        {crSizeAll, Qt::SizeAllCursor},
    };
    for (const Pair& p : kShapes)
        if (p.cursor == cursor)
            return p.shape;
    return Qt::ArrowCursor;
}

void InstallQtCursorService()
{
    static QtCursorPlatform platform;
    InstallCursorService(&platform);
}

}  // namespace vlx
