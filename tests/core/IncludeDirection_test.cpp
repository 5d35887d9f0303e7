// The include direction of the source folders: core includes no other
// folder; platform only core; the areas (sysex, sounds, editors, mixer,
// playback, effects, controls, keyboard, tools) never include app, and
// effects never includes mixer (the mixer drives the effect editors, so the
// two never include each other both ways). Window
// folders (ui/) of an area follow the same rule. The build compiles each layer
// against an include root that holds only the folders it may see; this scan
// also covers the headers that no source of their own layer includes, and
// include paths that climb out of their folder ("../"), which would get past
// those roots.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// The folders a folder of src may include; empty: any.
QStringList allowedFor(const QString& area)
{
    if (area == QLatin1String("core")) return {QStringLiteral("core")};
    if (area == QLatin1String("platform")) return {QStringLiteral("core"), QStringLiteral("platform")};
    if (area == QLatin1String("app") || area.isEmpty()) return {};
    // Every other area: anything but app; effects not the mixer either.
    QStringList areas = {QStringLiteral("core"),   QStringLiteral("platform"), QStringLiteral("sysex"),
                         QStringLiteral("sounds"), QStringLiteral("editors"),  QStringLiteral("mixer"),
                         QStringLiteral("playback"), QStringLiteral("effects"), QStringLiteral("controls"),
                         QStringLiteral("tools"), QStringLiteral("keyboard")};
    if (area == QLatin1String("effects")) areas.removeAll(QStringLiteral("mixer"));
    return areas;
}

// Every include of a src folder that breaks the direction, as "file: include".
QStringList violations(const QString& srcRoot)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([a-z_]+)/)"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression climbing(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]*\.\./[^"]*)")re"),
                                             QRegularExpression::MultilineOption);
    QStringList out;
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    const QDir root(srcRoot);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = root.relativeFilePath(path);
        const QString area = rel.contains(QLatin1Char('/')) ? rel.section(QLatin1Char('/'), 0, 0) : QString();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        auto up = climbing.globalMatch(text);
        while (up.hasNext()) out << QStringLiteral("src/%1: %2").arg(rel, up.next().captured(1));
        const QStringList allowed = allowedFor(area);
        if (allowed.isEmpty()) continue;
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

// The scan itself, on a small tree: each rule is seen, allowed includes pass.
TEST(IncludeDirection, ScanFindsEachKindOfWrongInclude)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct File {
        const char* path;
        const char* text;
    };
    const File files[] = {
        {"core/A.h", "#include \"core/B.h\"\n#include \"platform/P.h\"\n"},
        {"platform/P.cpp", "#include \"core/A.h\"\n  #  include \"sysex/S.h\"\n"},
        {"mixer/M.cpp", "#include \"playback/Q.h\"\n#include \"app/X.h\"\n#include <app/not_ours.h>\n"},
        {"mixer/ui/W.cpp", "#include \"mixer/ui/V.h\"\n#include \"app/ui/MainForm.h\"\n"},
        {"sounds/N.h", "#include \"../app/Y.h\"\n"},
        {"app/Z.cpp", "#include \"mixer/M.h\"\n#include \"app/../app/Z.h\"\n"},
        {"main.cpp", "#include \"app/ui/MainForm.h\"\n"},
    };
    for (const File& file : files) {
        const QString path = dir.filePath(QString::fromLatin1(file.path));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file.text);
    }
    const QStringList expected = {
        QStringLiteral("src/app/Z.cpp: app/../app/Z.h"),
        QStringLiteral("src/core/A.h: platform/"),
        QStringLiteral("src/mixer/M.cpp: app/"),
        QStringLiteral("src/mixer/ui/W.cpp: app/"),
        QStringLiteral("src/platform/P.cpp: sysex/"),
        QStringLiteral("src/sounds/N.h: ../app/Y.h"),
    };
    EXPECT_EQ(violations(dir.path()).join(QLatin1Char('\n')).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());
}

// The sound browsers reach the effect blocks only through the effect engine's
// interfaces: no file of src/sounds (its windows included) includes an effect
// window, and the areas' Qt Core code compiles against an include root that
// holds no window folder at all.
namespace {

QStringList effectWindowIncludes(const QString& folder)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"(effects/ui/[^"]*)")re"),
                                            QRegularExpression::MultilineOption);
    QStringList out;
    QDirIterator it(folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        auto m = include.globalMatch(QString::fromUtf8(f.readAll()));
        while (m.hasNext()) out << QDir(folder).relativeFilePath(path) + QStringLiteral(": ") + m.next().captured(1);
    }
    return out;
}

}  // namespace

TEST(IncludeDirection, SoundsIncludeNoEffectWindowAndTheBuildRootHasNone)
{
    const QStringList bad = effectWindowIncludes(QStringLiteral(VELMORA_SOURCE_DIR "/src/sounds"));
    EXPECT_TRUE(bad.isEmpty()) << bad.join(QLatin1Char('\n')).toStdString();
    // The test binary sits in <build>/tests; the include roots in <build>/layers.
    const QDir build = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).dir().filePath("..");
    const QDir areas(build.filePath(QStringLiteral("layers/areas")));
    ASSERT_TRUE(areas.exists()) << areas.path().toStdString();
    EXPECT_TRUE(QFileInfo::exists(areas.filePath(QStringLiteral("effects/IStripEffects.h"))));
    EXPECT_TRUE(QFileInfo::exists(areas.filePath(QStringLiteral("sounds/browser/StripSnapshot.h"))));
    for (const char* ui : {"effects/ui", "sounds/ui", "mixer/ui"})
        EXPECT_FALSE(QFileInfo::exists(areas.filePath(QLatin1String(ui)))) << ui;
    // The window code's root has them.
    EXPECT_TRUE(QFileInfo::exists(build.filePath(QStringLiteral("layers/areas_ui/effects/ui/BlockEditorWindow.h"))));
}

// Effects and mixer: the mixer may include effects, effects (its windows too)
// never the mixer, so the two never include each other both ways.
TEST(IncludeDirection, EffectsNeverIncludeTheMixer)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::pair<const char*, const char*> files[] = {
        {"effects/E.cpp", "#include \"effects/F.h\"\n#include \"mixer/EffectButtons.h\"\n#include \"playback/L.h\"\n"},
        {"effects/ui/W.h", "#include \"mixer/PatchNameDisplay.h\"\n#include \"controls/ui/T.h\"\n"},
        {"mixer/M.cpp", "#include \"effects/EffectWindowSetup.h\"\n"},
        {"mixer/ui/V.cpp", "#include \"effects/ui/BlockEditorWindow.h\"\n"},
    };
    for (const auto& [name, text] : files) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    EXPECT_EQ(violations(dir.path()).join(QLatin1Char('\n')).toStdString(),
              std::string("src/effects/E.cpp: mixer/\nsrc/effects/ui/W.h: mixer/"));
}

// The build's include root of the effects library holds no mixer folder, so
// an include of the mixer there does not compile.
TEST(IncludeDirection, TheEffectsIncludeRootHasNoMixer)
{
    // The test binaries lie in <build>/tests.
    const QDir root(QCoreApplication::applicationDirPath() + QStringLiteral("/../layers/effects"));
    ASSERT_TRUE(root.exists()) << root.path().toStdString();
    EXPECT_TRUE(QFileInfo::exists(root.filePath(QStringLiteral("effects/EffectEditorParts.h"))));
    EXPECT_TRUE(QFileInfo::exists(root.filePath(QStringLiteral("playback/LiveOutput.h"))));
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("mixer"))));
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("app"))));
}
