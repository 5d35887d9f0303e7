// The include direction of the source folders: core includes no other
// folder; platform only core; the areas (sysex, sounds, editors, mixer,
// playback, effects, controls, keyboard) never include app. Window folders (ui/) of an
// area follow the same rule.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The folders a folder of src may include; empty: any.
QStringList allowedFor(const QString& area)
{
    if (area == QLatin1String("core")) return {QStringLiteral("core")};
    if (area == QLatin1String("platform")) return {QStringLiteral("core"), QStringLiteral("platform")};
    if (area == QLatin1String("app") || area.isEmpty()) return {};
    // Every other area: anything but app.
    return {QStringLiteral("core"),   QStringLiteral("platform"), QStringLiteral("sysex"),
            QStringLiteral("sounds"), QStringLiteral("editors"),  QStringLiteral("mixer"),
            QStringLiteral("playback"), QStringLiteral("effects"), QStringLiteral("controls"),
            QStringLiteral("tools"), QStringLiteral("keyboard")};
}

// Every include of a src folder that breaks the direction, as "file: include".
QStringList violations(const QString& srcRoot)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([a-z_]+)/)"),
                                            QRegularExpression::MultilineOption);
    QStringList out;
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    const QDir root(srcRoot);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = root.relativeFilePath(path);
        const QString area = rel.contains(QLatin1Char('/')) ? rel.section(QLatin1Char('/'), 0, 0) : QString();
        const QStringList allowed = allowedFor(area);
        if (allowed.isEmpty()) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        auto m = include.globalMatch(text);
        while (m.hasNext()) {
            const QString target = m.next().captured(1);
            if (!allowed.contains(target)) out << QStringLiteral("src/%1: %2/").arg(rel, target);
        }
    }
    out.sort();
    return out;
}

}  // namespace

TEST(IncludeDirection, NoFolderIncludesAgainstTheLayers)
{
    const QString src = QStringLiteral(VELMORA_SOURCE_DIR "/src");
    ASSERT_TRUE(QDir(src).exists());
    const QStringList bad = violations(src);
    EXPECT_TRUE(bad.isEmpty()) << bad.join(QLatin1Char('\n')).toStdString();
}
