#pragma once
// The folder for pictures a reviewer looks at: artifacts/ beside the test binary.
#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace testutil {

inline QString artifactsDir()
{
    const QString dir = QCoreApplication::applicationDirPath() + "/artifacts";
    QDir().mkpath(dir);
    return dir;
}

}  // namespace testutil
