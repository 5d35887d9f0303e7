// The import messages of damaged user list files come in the order the
// browser reads the lists: the Roland SonicCell, the PSR-S970 and
// PSR-SX900, the Tyros 2 to 5 and the Genos, each with a bad line in every
// user file of the set, built as the window builds them and as smftool does.
#include "SoundsTestUtil.h"
#include "support/SmftoolRun.h"

#include "sounds/GroupedSet.h"
#include "sounds/SoundNameProvider.h"

#include <gtest/gtest.h>

namespace import_order_test {

QByteArray crlfLines(const QStringList& lines)
{
    QByteArray b;
    for (const QString& l : lines) b += l.toUtf8() + "\r\n";
    return b;
}

// A SonicCell list of exactly `count` lines whose third line has four fields.
QStringList sonicCellList(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << (i == 2 ? QStringLiteral("Mine\tShort\t87\t64")
                         : QStringLiteral("Mine\tSound %1\t87\t%2\t%3").arg(i).arg(i / 128).arg(i % 128));
    return lines;
}

struct DamagedFile {
    QString name;
    QStringList lines;
    QString message;  // what the build tells of it
};

struct SetCase {
    int code;
    const char* model;
    std::vector<DamagedFile> files;  // in the order they are told
    QStringList shown{};  // the groups in the browser's order, whatever order they are read in
};

// A Yamaha arranger file whose second line carries a bad number; every
// file's lines stay in their order when the set sorts them.
DamagedFile arrangerFile(const QString& model, const char* suffix, const char* what, const QStringList& lines)
{
    return {"_Yamaha_" + model + "_" + QString::fromLatin1(suffix) + ".txt", lines,
            "Fehler in Zeile 2 beim Import der " + QString::fromLatin1(what) + QString::fromUtf8(" f\xC3\xBCr ") + model +
                u'\r' + lines[1]};
}

std::vector<SetCase> cases()
{
    const QString sonic = QString::fromUtf8(" f\xC3\xBCr SonicCell");
    std::vector<SetCase> out;
    out.push_back({45,
                   "SonicCell",
                   {
                       {"_Roland_SonicCell_GM2.txt", sonicCellList(256),
                        "Fehler in Zeile 3 beim Import der GM2 Sounds" + sonic},
                       {"_Roland_SonicCell_Presets.txt", sonicCellList(896),
                        "Fehler in Zeile 3 beim Import der Presets" + sonic},
                       {"_Roland_SonicCell_SRX.txt", sonicCellList(128),
                        "Fehler in Zeile 3 beim Import der SRX Sounds" + sonic},
                       {"_Roland_SonicCell_User.txt", sonicCellList(256),
                        "Fehler in Zeile 3 beim Import der User Sounds" + sonic},
                   }});
    const QStringList voices{"Piano\tA\t0\t1\t1", "Piano\tB\tx\t1\t2"};
    // The sets with Custom kits and a Custom voice list read those first.
    struct Newer {
        int code;
        const char* name;
        QStringList shown;
    };
    const QStringList withDrums{"panel", "legacy", "xg", "gm2", "custom", "drums"};
    const QStringList kitsInGroups{"panel", "legacy", "xg", "gm2", "custom"};
    for (const Newer& n : {Newer{80, "PSR-S970", {}}, Newer{97, "PSR-SX900", {}}, Newer{74, "Tyros5", withDrums},
                           Newer{87, "Genos", kitsInGroups}}) {
        const QString model = QString::fromLatin1(n.name);
        out.push_back({n.code,
                       n.name,
                       {
                           arrangerFile(model, "CustomDrums", "Custom Drums", {"Kit A\t1\t1", "Kit B\tx\t2"}),
                           arrangerFile(model, "Custom", "Custom Sounds", {"Pack\tA\t0\t1", "Pack\tB\tx\t2"}),
                           arrangerFile(model, "GM2", "GM2 Sounds", voices),
                           arrangerFile(model, "Legacy", "Legacy Sounds", voices),
                           arrangerFile(model, "Panel", "Panel Sounds", voices),
                           arrangerFile(model, "XG", "XG Sounds", voices),
                       },
                       n.shown});
    }
    // The older Tyros read their groups GM2 first, the Panel voices after
    // the Legacy ones, XG last, whatever order the browser shows them in.
    for (const auto& [code, name] : {std::pair{54, "Tyros3"}, std::pair{62, "Tyros4"}}) {
        const QString model = QString::fromLatin1(name);
        out.push_back({code,
                       name,
                       {
                           arrangerFile(model, "GM2", "GM2 Sounds", voices),
                           arrangerFile(model, "Legacy", "Legacy Sounds", voices),
                           arrangerFile(model, "Panel", "Panel Sounds", voices),
                           arrangerFile(model, "XG", "XG Sounds", voices),
                       },
                       withDrums});
    }
    out.push_back({31,
                   "Tyros2",
                   {
                       arrangerFile("Tyros2", "GM2", "GM2 Sounds", voices),
                       arrangerFile("Tyros2", "Panel", "Panel Sounds", voices),
                       arrangerFile("Tyros2", "XG", "XG Sounds", voices),
                   },
                   {"panel", "xg", "gm2", "custom", "drums"}});
    return out;
}

QStringList expectedMessages(const SetCase& c)
{
    QStringList out;
    for (const DamagedFile& f : c.files) out << f.message;
    return out;
}

void writeFiles(const SetCase& c, const soundtest::ScratchDirs& dirs)
{
    for (const DamagedFile& f : c.files) soundtest::writeFile(dirs.dir.path() + u'/' + f.name, crlfLines(f.lines));
}

}  // namespace import_order_test

namespace iot = import_order_test;

TEST(UserListOrder, TheBrowserTellsTheListsInTheOrderItReadsThem)
{
    for (const iot::SetCase& c : iot::cases()) {
        SCOPED_TRACE(c.model);
        const soundtest::ScratchDirs dirs;
        iot::writeFiles(c, dirs);
        vlx::SoundNameProvider names;
        ASSERT_TRUE(names.createSoundSet(c.code));
        EXPECT_EQ(names.takeMessages(), iot::expectedMessages(c));
        if (c.shown.isEmpty()) continue;
        const vlx::GroupedSet* set = names.groupedSet(c.code);
        ASSERT_TRUE(set);
        QStringList shown;
        for (const vlx::SoundGroupDesc& g : set->desc().Groups) shown << g.Token;
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(set->Groups.size(), size_t(shown.size()));
    }
}

TEST(UserListOrder, SmftoolTellsThemInTheSameOrder)
{
    for (const iot::SetCase& c : iot::cases()) {
        SCOPED_TRACE(c.model);
        const soundtest::ScratchDirs dirs;
        iot::writeFiles(c, dirs);
        const testutil::ToolRun r = testutil::runSmftool({"sounds", "pages", QString::number(c.code)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // One message a line, its own line break printed as a new line.
        EXPECT_EQ(r.err, QString(iot::expectedMessages(c).join(u'\n') + u'\n').replace(u'\r', u'\n'));
    }
}
