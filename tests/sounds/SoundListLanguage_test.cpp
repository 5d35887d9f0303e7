// The messages of the user sound lists: the import message of a bad line is
// German whatever the language; the save command's question and failure
// speak the chosen language (its failure: the save fault tests).
#include "SoundsTestUtil.h"

#include "sounds/SoundSet.h"
#include "sounds/SoundSetDesc.h"
#include "support/SmftoolRun.h"

TEST(SoundListLanguage, TheImportMessageIsGermanInBothLanguages)
{
    const soundtest::ScratchDirs files;
    soundtest::writeFile(files.path("_Ketron_Event.txt"), "Mine\tOne\t0\t5\r\nBad\tLine\t0\r\n");
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german);
        QStringList messages;
        // The message list is new in each pass, so the comparison also proves that one bad line
        // gives exactly one message.
        vlx::SoundSet::create(*vlx::soundSetDesc(104), soundtest::sourceData(), files.dir.path() + "/", german,
                              messages);
        // The bad line is quoted after a bare carriage return, with its tabs kept and its own line
        // end dropped.
        EXPECT_EQ(messages, QStringList{QString::fromUtf8("Fehler in Zeile 2 beim Import der Sounds für Ketron "
                                                          "Event\rBad\tLine\t0")});
    }
}

TEST(SoundListLanguage, TheSaveCommandSpeaksTheChosenLanguage)
{
    const soundtest::ScratchDirs files;
    // The KN6000 asks in English by the file's name, without its extension.
    struct Case {
        // `language` holds extra command-line arguments; when it is empty the command speaks
        // English.
        QString code, file;
        QStringList language;
        QString asked;
    };
    // The English question of the first and third cases names no file at all, while the German one
    // quotes the full name, for the KN6000 too.
    const std::vector<Case> cases = {
        {"102", "_Deebach_MaxII.txt", {}, "There is a file with the same name!\nDo you want to overwrite it? -> No\n"},
        {"102", "_Deebach_MaxII.txt", {"--german"},
         QString::fromUtf8("Es existiert bereits eine Datei mit dem Namen \"_Deebach_MaxII.txt\"!\n"
                           "Wollen Sie diese Datei überschreiben? -> No\n")},
        {"99", "_M-Live_Okyweb4.txt", {}, "There is a file with the same name!\nDo you want to overwrite it? -> No\n"},
        {"53", "_Technics_KN6000.txt", {},
         "There is already a file with the name \"_Technics_KN6000\"!\nDo you want to overwrite it? -> No\n"},
        {"53", "_Technics_KN6000.txt", {"--german"},
         QString::fromUtf8("Es existiert bereits eine Datei mit dem Namen \"_Technics_KN6000.txt\"!\n"
                           "Wollen Sie diese Datei überschreiben? -> No\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.code + ' ' + c.language.join(' ')).toStdString());
        const QString path = files.dir.path() + '/' + c.file;
        // The file must exist before the run, or there would be nothing to ask about. Writing it
        // anew also keeps cases that share a file name independent.
        soundtest::writeFile(path, "Mine\tOne\t0\t1\t1\r\n");
        const testutil::ToolRun r =
            testutil::runSmftool(QStringList{"sounds", "save-list", c.code} + c.language);
        // An overwrite answered with No counts as failure: exit code 1, the question on the error
        // stream, and the old file unchanged byte for byte.
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, c.asked);
        EXPECT_EQ(testutil::readFileBytes(path), "Mine\tOne\t0\t1\t1\r\n");
    }
}
