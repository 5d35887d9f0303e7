// Every song of the openttd-openmsx package (real format-1 files nobody here
// wrote) decodes, and the reader finds exactly the note-ons a separate, tiny
// scan of the file finds.
#include "support/TestUtil.h"
#include "core/ReaderTestUtil.h"
#include "core/SmfScan.h"

#include <QDir>
#include <QFile>

using namespace vlx;
using namespace testutil;

namespace {
using testutil::kCorpus;
}  // namespace

TEST(Corpus, EveryOpenMsxSongDecodesWithAllItsNotes)
{
    const QStringList files = QDir(kCorpus).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 31) << "the openttd-openmsx package is missing (scripts/setup installs it)";
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile f(QString(kCorpus) + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        Loaded l = decode(data);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        expectWellFormed(l.song);
        EXPECT_TRUE(l.state.Warnings.isEmpty()) << l.state.Warnings.join("|").toStdString();  // sound files stay quiet
        int found = 0;
        for (const TMyTrack& t : l.song.MidiTrack)
            for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent)
                if (p->DType == 1 && (p->Command & 0xF0) == 0x90) ++found;
        const int expected = scanNoteOns(data);
        EXPECT_GT(expected, 100);
        EXPECT_EQ(found, expected);
    }
}
