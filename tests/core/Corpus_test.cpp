// Every song of the openttd-openmsx package (real format-1 files nobody here
// wrote) decodes, and the reader finds exactly the note-ons a separate, tiny
// scan of the file finds.
#include "core/ReaderTestUtil.h"

#include <QDir>
#include <QFile>

using namespace vlx;
using namespace testutil;

namespace {

const char* kCorpus = "/usr/share/games/openttd/baseset/openmsx";

uint32_t readVar(const uint8_t*& p)
{
    uint32_t v = 0;
    uint8_t b;
    do {
        b = *p++;
        v = (v << 7) | (b & 0x7F);
    } while (b & 0x80);
    return v;
}

// Note-ons with a velocity above 0, counted straight from the bytes.
int scanNoteOns(const QByteArray& file)
{
    const uint8_t* base = reinterpret_cast<const uint8_t*>(file.constData());
    const int tracks = (base[10] << 8) | base[11];
    const uint8_t* p = base + 14;
    int count = 0;
    for (int t = 0; t < tracks; ++t) {
        const uint32_t len = (uint32_t(p[4]) << 24) | (p[5] << 16) | (p[6] << 8) | p[7];
        const uint8_t* q = p + 8;
        const uint8_t* end = q + len;
        uint8_t status = 0;
        while (q < end) {
            readVar(q);
            uint8_t b = *q;
            if (b == 0xFF) {
                const uint8_t type = q[1];
                q += 2;
                q += readVar(q);
                status = 0;
                if (type == 0x2F) break;
                continue;
            }
            if (b == 0xF0 || b == 0xF7) {
                ++q;
                q += readVar(q);
                status = 0;
                continue;
            }
            if (b & 0x80) {
                status = b;
                ++q;
            }
            const int kind = status & 0xF0;
            const int n = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (kind == 0x90 && q[1] > 0) ++count;
            q += n;
        }
        p = end;
    }
    return count;
}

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
        int found = 0;
        for (const TMyTrack& t : l.song.MidiTrack)
            for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent)
                if (p->DType == 1 && (p->Command & 0xF0) == 0x90) ++found;
        const int expected = scanNoteOns(data);
        EXPECT_GT(expected, 100);
        EXPECT_EQ(found, expected);
    }
}
