// A damaged shipped data file: `sounds pages` of a set a damaged row file
// holds names the file, the line and the fault instead of passing for a code
// without a browser; an effect editor command refuses to run without the
// editors' rules.
#include "support/SmftoolRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

using namespace testutil;

namespace {

// A shipped-data folder in `dir` that links every file of the real one except
// data/`folder`/`name`, whose line `line` (1-based) is replaced by `text`.
bool damagedShare(const QString& dir, const QString& folder, const QString& name, int line, const QByteArray& text)
{
    const QDir data(QStringLiteral(VELMORA_SOURCE_DIR "/data"));
    for (const QString& entry : data.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry == folder) continue;
        if (!QFile::link(data.filePath(entry), dir + u'/' + entry)) return false;
    }
    const QDir files(data.filePath(folder));
    if (!QDir(dir).mkdir(folder)) return false;
    for (const QString& entry : files.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry == name) continue;
        if (!QFile::link(files.filePath(entry), dir + u'/' + folder + u'/' + entry)) return false;
    }
    QByteArray bytes = readFileBytes(files.filePath(name));
    QList<QByteArray> lines = bytes.split('\n');
    if (line < 1 || line > lines.size()) return false;
    lines[line - 1] = text;
    QFile f(dir + u'/' + folder + u'/' + name);
    return f.open(QIODevice::WriteOnly) && f.write(lines.join('\n')) > 0;
}

bool damagedShare(const QString& dir, const QString& name, int line, const QByteArray& text)
{
    return damagedShare(dir, QStringLiteral("sounds"), name, line, text);
}

ToolRun runWithShare(const QString& share, const QString& user, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORA_SHARE_DIR"), share);
    env.insert(QStringLiteral("VELMORA_DATA_DIR"), user);
    p.setProcessEnvironment(env);
    p.start(smftoolPath(), args);
    return finishToolRun(p);
}

ToolRun pagesWithShare(const QString& share, const QString& user, int code)
{
    return runWithShare(share, user, {QStringLiteral("sounds"), QStringLiteral("pages"), QString::number(code)});
}

}  // namespace

TEST(SmftoolSoundRowsDamage, PagesOfASetInADamagedRowFileNameTheFault)
{
    // Line 118 of grouped-rows.txt is a key of the Korg Pa800's row [42];
    // line 11 of category-rows.txt one of the category-list set [104]. In
    // yamaha-arrangers.txt the code of the PSR-S900's row and in
    // roland-rows.txt the class of the Integra-7's row [71], wherever the
    // files' head comments end.
    const QList<QByteArray> roland =
        readFileBytes(QStringLiteral(VELMORA_SOURCE_DIR "/data/sounds/roland-rows.txt")).split('\n');
    int integraClass = 0;
    while (integraClass < roland.size() && !roland[integraClass].startsWith("class = TRolandIntegra7Patches"))
        ++integraClass;
    ASSERT_LT(integraClass, roland.size());
    ++integraClass;
    const QList<QByteArray> yamaha =
        readFileBytes(QStringLiteral(VELMORA_SOURCE_DIR "/data/sounds/yamaha-arrangers.txt")).split('\n');
    int s900 = 0;
    while (s900 < yamaha.size() && yamaha[s900] != "[PSRS900]") ++s900;
    ASSERT_LT(s900, yamaha.size());
    ++s900;  // the section's line; its code is on the next one
    // The Tyros 5's strip-name switch after a repair: a misspelt value must
    // not pass for the default and quietly change the name a strip shows.
    int tyros5 = 0;
    while (tyros5 < yamaha.size() && yamaha[tyros5] != "[Tyros5]") ++tyros5;
    int repairName = tyros5;
    while (repairName < yamaha.size() && !yamaha[repairName].startsWith("repairname = ")) ++repairName;
    ASSERT_LT(repairName, yamaha.size());
    ++tyros5;
    ++repairName;
    struct Case {
        const char* file;
        int line;
        QByteArray text;
        std::vector<int> codes;  // sets the damaged file holds
        QString error;
    };
    const std::vector<Case> cases = {
        {"grouped-rows.txt", 118, "caption", {42, 78, 43},
         "smftool: grouped-rows.txt, line 118: no \"=\"\n"},
        {"category-rows.txt", 11, "sound-names", {104},
         "smftool: category-rows.txt, line 11: no \"=\"\n"},
        {"roland-rows.txt", integraClass, "class", {71, 68, 61, 45},
         QStringLiteral("smftool: roland-rows.txt, line %1: no \"=\"\n").arg(integraClass)},
        {"yamaha-arrangers.txt", s900 + 1, "code = x", {41, 59},
         QStringLiteral("smftool: yamaha-arrangers.txt, line %1: incomplete section PSRS900\n").arg(s900)},
        {"yamaha-arrangers.txt", repairName, "repairname = fist", {74},
         QStringLiteral("smftool: yamaha-arrangers.txt, line %1: repairname fist\n").arg(tyros5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir share, user;
        ASSERT_TRUE(damagedShare(share.path(), QString::fromLatin1(c.file), c.line, c.text));
        for (int code : c.codes) {
            SCOPED_TRACE(code);
            const ToolRun r = pagesWithShare(share.path(), user.path(), code);
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.out, QString());
            EXPECT_EQ(r.err, c.error);
        }
    }
    // The files as shipped: the same codes list their pages.
    QTemporaryDir user;
    const ToolRun r = pagesWithShare(QStringLiteral(VELMORA_SOURCE_DIR "/data"), user.path(), 42);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("Korg PA-800 sound set (code 42, TPA800Patches)\n")) << r.out.toStdString();
}

TEST(SmftoolSoundRowsDamage, NamesOfADamagedNameRuleFileSayWhyTheyAreMissing)
{
    // Line 39 of yamaha-names.txt is the code of the PSR-S900's rules.
    QTemporaryDir share, user;
    ASSERT_TRUE(damagedShare(share.path(), QStringLiteral("yamaha-names.txt"), 39, "code"));
    const QString song = QString::fromLatin1(kCorpus) + "/busy_schedule.mid";
    const ToolRun r = runWithShare(share.path(), user.path(), {"dump", "--names", "41", song});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "smftool: yamaha-names.txt, line 39: bad line: code\n");
}

// A damaged editor file stops the editor commands with its fault (the set
// would differ from the window's), not the listing of a song's effect track.
TEST(SmftoolSoundRowsDamage, EffectEditorCommandsOfADamagedEditorFileNameTheFault)
{
    struct Case {
        const char* file;
        int line;
        QByteArray text;
        QString error;
    };
    // The PSR-S900's chorus line, wherever the file's head comment ends.
    const QList<QByteArray> shipped = readFileBytes(QStringLiteral(VELMORA_SOURCE_DIR "/data/effects/editors.txt")).split('\n');
    int chorus = 0;
    while (chorus < shipped.size() && !shipped[chorus].startsWith("chorus = PSR-S900 - Chorus")) ++chorus;
    ASSERT_LT(chorus, shipped.size());
    const int line = chorus + 1;
    const QString at = QStringLiteral("smftool: editors.txt, line %1: ").arg(line);
    const std::vector<Case> cases = {
        {"editors.txt", line, "chorus = PSR-S900 - Chorus | esc sideways", at + "unknown flag \"sideways\"\n"},
        {"editors.txt", line, "chorus", at + "no \"=\"\n"},
    };
    const QStringList types = {QStringLiteral("effects"), QStringLiteral("types"), QStringLiteral("--model"),
                               QStringLiteral("41"), QStringLiteral("--block"), QStringLiteral("chorus")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QTemporaryDir share, user;
        ASSERT_TRUE(damagedShare(share.path(), QStringLiteral("effects"), QString::fromLatin1(c.file), c.line, c.text));
        const ToolRun r = runWithShare(share.path(), user.path(), types);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, QString());
        EXPECT_EQ(r.err, c.error);
    }
    QTemporaryDir user;
    const ToolRun r = runWithShare(QStringLiteral(VELMORA_SOURCE_DIR "/data"), user.path(), types);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.isEmpty());
}
