// Who may know the effect windows: the window code (ui/ folders) and the
// application's wiring. The effect state and the mixer post notices on the
// document (effectsChanged, effectBlockReset, effectBlockShown,
// effectChannelLabelChanged) and the windows follow them.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QRegularExpression& registryName()
{
    static const QRegularExpression re(QStringLiteral(R"(\bEffectWindows\b)"));
    return re;
}

bool mayKnowWindows(const QString& rel) { return rel.contains(QLatin1String("/ui/")) || rel.startsWith(QLatin1String("app/")); }

}  // namespace

TEST(WindowRegistryScan, PatternFindsTheRegistryNameOnly)
{
    struct Case {
        const char* line;
        bool hit;
    };
    for (const Case c : {Case{"void Reset(EffectWindows* windows);", true}, Case{"class EffectWindows;", true},
                         Case{"EffectWindows& w = ctx.effectWindows;", true},
                         Case{"bool HideModelEffectWindows = false;", false}, Case{"IEffectWindow* w = nullptr;", false},
                         Case{"effectWindows.Follow(doc.notifier());", false}}) {
        EXPECT_EQ(registryName().match(QString::fromUtf8(c.line)).hasMatch(), c.hit) << c.line;
    }
}

TEST(WindowRegistryScan, NoCodeOutsideTheWindowsAndTheWiringNamesTheRegistry)
{
    const QString src = QStringLiteral(VELMORA_SOURCE_DIR "/src");
    const QDir root(src);
    QStringList bad;
    int files = 0;
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = root.relativeFilePath(path);
        if (mayKnowWindows(rel)) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            bad << rel + QStringLiteral(": unreadable");
            continue;
        }
        ++files;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        for (int i = 0; i < lines.size(); ++i)
            if (registryName().match(lines[i]).hasMatch()) bad << QStringLiteral("%1:%2: %3").arg(rel).arg(i + 1).arg(lines[i].trimmed());
    }
    EXPECT_GT(files, 200);
    EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
}
