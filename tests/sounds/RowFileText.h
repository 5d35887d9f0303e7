#pragma once
// The row file tests: a text written as a row file of its shipped name in a
// fresh folder, then read by the file's reader.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace vlx {

template <typename Read>
auto readRowFileText(const char* name, const QString& text, QString& error, Read read)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QString::fromUtf8(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    f.close();
    return read(f.fileName(), &error);
}

// A damaged copy of a row file's text: every `from` replaced by `to`.
inline QString replacedText(const QString& text, const char* from, const char* to)
{
    return QString(text).replace(QString::fromUtf8(from), QString::fromUtf8(to));
}

}  // namespace vlx
