// Who may know the effect windows: the window code (ui/ folders) and the
// application's wiring. The effect state and the mixer post notices on the
// document (effectsChanged, effectBlockReset, effectBlockShown,
// effectChannelLabelChanged) and the windows follow them.
#include <gtest/gtest.h>

#include "support/SourceScan.h"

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
    int files = 0;
    const QStringList bad = testutil::ScanSourceLines(
        QString(), mayKnowWindows,
        [](const QString& rel, const QString& line, int number, QStringList& out) {
            if (registryName().match(line).hasMatch())
                out << QStringLiteral("%1:%2: %3").arg(rel).arg(number).arg(line.trimmed());
        },
        files);
    EXPECT_GT(files, 200);
    EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
}
