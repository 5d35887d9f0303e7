// Who may know the effect windows, by their registry or by the interfaces
// they offer the main window: the window code (ui/ folders) and the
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

// What the windows offer the main window (their reset, visibility, part menu
// and arrow keys): a name of those interfaces, or their header.
const QRegularExpression& windowInterface()
{
    static const QRegularExpression re(
        QStringLiteral(R"(\b(IEffectWindow|IEffectPartMenu|IEffectParameterFocus)\b|effects/EffectEditorParts\.h)"));
    return re;
}

// The header that declares those interfaces, beside the windows and the wiring.
bool mayUseWindowInterfaces(const QString& rel)
{
    return mayKnowWindows(rel) || rel == QLatin1String("effects/EffectEditorParts.h");
}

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

TEST(WindowRegistryScan, InterfacePatternFindsTheWindowInterfacesOnly)
{
    struct Case {
        const char* line;
        bool hit;
    };
    for (const Case c : {Case{"auto* m = dynamic_cast<IEffectPartMenu*>(w);", true}, Case{"IEffectWindow* w = nullptr;", true},
                         Case{"#include \"effects/EffectEditorParts.h\"", true},
                         Case{"class Editor : public IEffectParameterFocus {", true},
                         Case{"IEffectWindowFactory& factory", false}, Case{"IEffectOutput* out = nullptr;", false},
                         Case{"EffectWindowKind kind = EffectWindowKind::Chorus;", false}}) {
        EXPECT_EQ(windowInterface().match(QString::fromUtf8(c.line)).hasMatch(), c.hit) << c.line;
    }
}

// The effect state and the mixer reach no window through its interfaces
// either (a cast to a part menu, a window handed in): they post notices.
TEST(WindowRegistryScan, NoCodeOutsideTheWindowsAndTheWiringUsesTheWindowInterfaces)
{
    int files = 0;
    const QStringList bad = testutil::ScanSourceLines(
        QString(), mayUseWindowInterfaces,
        [](const QString& rel, const QString& line, int number, QStringList& out) {
            if (windowInterface().match(line).hasMatch())
                out << QStringLiteral("%1:%2: %3").arg(rel).arg(number).arg(line.trimmed());
        },
        files);
    EXPECT_GT(files, 200);
    EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
}
