#pragma once
// The source scans of the tests: every line of the .h and .cpp files under
// src/FOLDER (all of src for an empty folder), by path relative to src.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

namespace testutil {

// Calls `line(rel, text, number, bad)` for each line of every file `skip`
// does not pass over; `bad` collects what the scan reports, an unreadable
// file among it. `files` counts the files read.
inline QStringList ScanSourceLines(const QString& folder, const std::function<bool(const QString&)>& skip,
                                   const std::function<void(const QString&, const QString&, int, QStringList&)>& line,
                                   int& files)
{
    const QString src = QStringLiteral(VELMORA_SOURCE_DIR "/src");
    const QDir root(src);
    QStringList bad;
    files = 0;
    QDirIterator it(folder.isEmpty() ? src : src + u'/' + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = root.relativeFilePath(path);
        if (skip(rel)) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            bad << rel + QStringLiteral(": unreadable");
            continue;
        }
        ++files;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        for (int i = 0; i < lines.size(); ++i) line(rel, lines[i], i + 1, bad);
    }
    return bad;
}

}  // namespace testutil
