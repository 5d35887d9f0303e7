// Who may write an effect template's bytes or length: the one edit rule
// (TemplateEdit), the effect-track builder and the importer. Everything else
// in the effect engine writes through TemplateEdit inside an edit under the
// song lock, so that the player never sends a half-written template; the
// sound browsers reach the blocks only through the strip-effects interface.
#include <gtest/gtest.h>

#include "support/SourceScan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// An assignment to an event's message or length, or a change of its message
// in place.
const QRegularExpression& eventWrite()
{
    static const QRegularExpression re(QStringLiteral(
        R"((->|\.)(Meta|DLength)(\[[^\]]*\])?\s*(=(?!=)|\+=|-=)|->Meta\.(replace|append|resize|clear|insert|remove)\(|std::swap\([^;]*->Meta)"));
    return re;
}

// The files that own the template bytes.
const QStringList kWriters = {
    QStringLiteral("effects/TemplateEdit.cpp"),     // the edit rule
    QStringLiteral("effects/EffectTrack.cpp"),      // the track builder
    QStringLiteral("effects/EffectImporter.cpp"),   // the importer
    QStringLiteral("effects/SongEffectImport.cpp"), // the importer's hand-over to the live records
};

// The effect headers a sound browser may include: the interfaces of the
// effect side, none of its records.
const QStringList kSoundsMayInclude = {
    QStringLiteral("effects/IStripEffects.h"),
    QStringLiteral("effects/EffectOutput.h"),
    QStringLiteral("effects/MotifVoiceInsertion.h"),
};

bool inUi(const QString& rel) { return rel.contains(QLatin1String("/ui/")); }

QStringList scan(const QString& folder, const std::function<void(const QString&, const QString&, int, QStringList&)>& fn)
{
    int files = 0;
    QStringList bad = testutil::ScanSourceLines(folder, inUi, fn, files);
    if (files < 20) bad << folder + QStringLiteral(": only %1 files found").arg(files);
    return bad;
}

}  // namespace

// The pattern itself: what counts as a write and what does not.
TEST(TemplateWriteScan, PatternTellsWritesFromReads)
{
    struct Case {
        const char* line;
        bool write;
    };
    for (const Case c : {Case{"e->DLength = 0;", true}, Case{"dst->Meta = dst->Meta.left(low) + src->Meta.mid(low);", true},
                         Case{"    e->Meta[6] = char(0x40);", true}, Case{"std::swap(a->Meta[1], b->Meta[1]);", true},
                         Case{"s->Meta.clear();", true}, Case{"tmpl.DLength -= 1;", true},
                         Case{"if (e->DLength == 0) return;", false}, Case{"const int n = e->Meta[6];", false},
                         Case{"return e && e->DLength > 0;", false}, Case{"QByteArray m = e->Meta;", false},
                         Case{"msg[6] = char(0x40);", false}}) {
        EXPECT_EQ(eventWrite().match(QString::fromUtf8(c.line)).hasMatch(), c.write) << c.line;
    }
}

TEST(TemplateWriteScan, OnlyTheEditRuleTheBuilderAndTheImporterWriteTemplates)
{
    const QStringList bad = scan(QStringLiteral("effects"), [](const QString& rel, const QString& line, int n, QStringList& out) {
        if (kWriters.contains(rel)) return;
        const QString code = line.section(QStringLiteral("//"), 0, 0);
        if (eventWrite().match(code).hasMatch()) out << QStringLiteral("src/%1:%2: %3").arg(rel).arg(n).arg(line.trimmed());
    });
    EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
}

TEST(TemplateWriteScan, SoundBrowsersReachTheBlocksOnlyThroughTheirInterface)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"(effects/[^"]+)")re"));
    const QStringList bad = scan(QStringLiteral("sounds"), [](const QString& rel, const QString& line, int n, QStringList& out) {
        const QRegularExpressionMatch m = include.match(line);
        if (m.hasMatch() && !kSoundsMayInclude.contains(m.captured(1)))
            out << QStringLiteral("src/%1:%2: %3").arg(rel).arg(n).arg(line.trimmed());
    });
    EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
}
