// Songs saved for a keyboard model with an effect track, opened again and
// saved again: the second save gives the bytes of the first. The effect
// messages stay in the track where the open put the song's System Exclusive
// messages, and no save adds another XG System On, whatever the song's
// resolution.
#include "app/SongIO.h"
#include "core/SmfScan.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

using namespace vlx;
using namespace testutil;

namespace {

using testutil::kCorpus;

// The eleven XG models with an effect track.
const int kXgModels[] = {9, 31, 54, 62, 74, 87, 41, 59, 70, 80, 97};
constexpr int kMotifES = 26;

QByteArray vlq(uint32_t v)
{
    QByteArray b(1, char(v & 0x7F));
    while ((v >>= 7) != 0) b.prepend(char(0x80 | (v & 0x7F)));
    return b;
}

struct Ev {
    uint32_t tick;
    QByteArray bytes;
};

QByteArray track(const std::vector<Ev>& evs)
{
    QByteArray d;
    uint32_t last = 0;
    for (const Ev& e : evs) {
        d += vlq(e.tick - last) + e.bytes;
        last = e.tick;
    }
    QByteArray t("MTrk");
    for (int s = 24; s >= 0; s -= 8) t.append(char((d.size() >> s) & 0xFF));
    return t + d;
}

QByteArray sysex(const char* hex)
{
    const QByteArray b = QByteArray::fromHex(hex);
    return char(0xF0) + vlq(uint32_t(b.size())) + b;
}

// A format 1 song whose track 0 holds the XG System On and effect messages
// (reverb, chorus and variation types), track 1 a part on channel 1.
QByteArray effectsInTrack0(uint16_t division)
{
    const uint32_t q = division;
    // Long enough for the effect track's messages also at one tick per quarter note.
    const uint32_t last = std::max<uint32_t>(8 * q, 400);
    const QByteArray end = QByteArray::fromHex("FF2F00");
    const QByteArray t0 = track({{0, QByteArray::fromHex("FF210100")},
                                 {0, QByteArray::fromHex("FF0304") + "Head"},
                                 {0, sysex("43104C00007E00F7")},
                                 {1, sysex("43104C0201000110F7")},
                                 {1, sysex("43104C0201200042F7")},
                                 {2, sysex("43104C0201400500F7")},
                                 {last, end}});
    const QByteArray t1 = track({{0, QByteArray::fromHex("FF210100")},
                                 {0, QByteArray::fromHex("C005")},
                                 {2 * q, QByteArray::fromHex("903C64")},
                                 {3 * q, QByteArray::fromHex("803C40")},
                                 {last, end}});
    QByteArray h = QByteArray::fromHex("4D546864000000060001");
    h.append(char(0)).append(char(2)).append(char(division >> 8)).append(char(division & 0xFF));
    return h + t0 + t1;
}

SettingsValues settingsFor(int code)
{
    SettingsValues s;
    if (code == kMotifES) s.MotifDSPsEnabled = true;
    return s;
}

QByteArray openAndEncode(int code, const QString& path, QString& error, int* sourceTrack = nullptr)
{
    HeadlessSong h(code, settingsFor(code));
    if (!h.open(path)) {
        error = h.Loaded.Message;
        return {};
    }
    if (sourceTrack) *sourceTrack = h.writer().MainEffects.SourceTrkNb;
    QByteArray out;
    const SaveResult s = h.encode(1, path, out);
    if (!s.ok()) error = s.message;
    return out;
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

int countXgOn(const QByteArray& file)
{
    const QByteArray on = QByteArray::fromHex("F00843104C00007E00F7");
    int n = 0;
    for (qsizetype at = file.indexOf(on); at >= 0; at = file.indexOf(on, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(EffectSaveTwice, EffectMessagesOfTrack0StayWhereTheOpenMovedThem)
{
    QTemporaryDir tmp;
    const QString in = tmp.filePath("head.mid");
    put(in, effectsInTrack0(480));
    for (int code : kXgModels) {
        SCOPED_TRACE("model " + std::to_string(code));
        QString error;
        int source = -2;
        const QByteArray first = openAndEncode(code, in, error, &source);
        ASSERT_FALSE(first.isEmpty()) << error.toStdString();
        // The open moved track 0's messages into track 1: the effect
        // track's messages are saved there too.
        EXPECT_EQ(source, 1);
        const ScannedFile f = scanSmf(first);
        ASSERT_EQ(f.tracks.size(), 2u);
        for (const ScannedEvent& e : f.tracks[0]) EXPECT_NE(e.status, 0xF0) << "System Exclusive left in track 0";
        const QString saved = tmp.filePath("saved.mid");
        put(saved, first);
        int sourceAgain = -2;
        const QByteArray second = openAndEncode(code, saved, error, &sourceAgain);
        EXPECT_EQ(sourceAgain, 1);
        EXPECT_TRUE(first == second);
    }
    // The Motif ES takes no XG messages: its track goes where the pass put its reset, the same at every save.
    QString error;
    const QByteArray first = openAndEncode(kMotifES, in, error);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    const QString saved = tmp.filePath("saved.mid");
    put(saved, first);
    EXPECT_TRUE(first == openAndEncode(kMotifES, saved, error));
}

TEST(EffectSaveTwice, NoSaveAddsAnXgSystemOnAtAnyResolution)
{
    QTemporaryDir tmp;
    for (uint16_t division : {uint16_t(1), uint16_t(2), uint16_t(3), uint16_t(480)}) {
        for (int code : {74, 41}) {
            SCOPED_TRACE("division " + std::to_string(division) + " model " + std::to_string(code));
            QString path = tmp.filePath("song.mid");
            put(path, effectsInTrack0(division));
            QByteArray previous;
            for (int save = 1; save <= 4; ++save) {
                QString error;
                const QByteArray out = openAndEncode(code, path, error);
                ASSERT_FALSE(out.isEmpty()) << error.toStdString();
                EXPECT_EQ(countXgOn(out), 1) << "save " << save;
                if (save > 1) EXPECT_TRUE(out == previous) << "save " << save;
                previous = out;
                path = tmp.filePath(QStringLiteral("song%1.mid").arg(save));
                put(path, out);
            }
        }
    }
}

// The Motif ES insertion switch the open adds when a song has none sits at
// tick 95: also at one or two ticks per quarter note the next open finds it
// instead of adding one more at every save.
TEST(EffectSaveTwice, NoSaveAddsAMotifInsertionSwitchAtAnyResolution)
{
    const QByteArray sw = QByteArray::fromHex("F00C43107F00360060");
    QTemporaryDir tmp;
    for (uint16_t division : {uint16_t(1), uint16_t(2), uint16_t(12), uint16_t(480)}) {
        for (bool motifEffects : {false, true}) {
            SCOPED_TRACE("division " + std::to_string(division) + (motifEffects ? " with" : " without") +
                         " the Motif effect track");
            SettingsValues settings;
            settings.MotifDSPsEnabled = motifEffects;
            QString path = tmp.filePath("song.mid");
            put(path, effectsInTrack0(division));
            QByteArray previous;
            for (int save = 1; save <= 3; ++save) {
                HeadlessSong h(kMotifES, settings);
                ASSERT_TRUE(h.open(path)) << h.Loaded.Message.toStdString();
                QByteArray out;
                ASSERT_TRUE(h.encode(1, path, out).ok());
                EXPECT_EQ(out.count(sw), 1) << "save " << save;
                if (save > 1) EXPECT_TRUE(out == previous) << "save " << save;
                previous = out;
                path = tmp.filePath(QStringLiteral("song%1.mid").arg(save));
                put(path, out);
            }
        }
    }
}

// The corpus for a few effect models (the corpus test of the load covers
// Genos): each song saved, opened and saved again gives the same bytes.
TEST(EffectSaveTwice, EveryCorpusSongSavedTwiceForAnEffectModelGivesTheSameBytes)
{
    const QStringList files = QDir(kCorpus).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 31) << "the openttd-openmsx package is missing (scripts/setup installs it)";
    QTemporaryDir tmp;
    for (int code : {9, 41, kMotifES}) {
        for (const QString& name : files) {
            SCOPED_TRACE((name + " model " + QString::number(code)).toStdString());
            QString error;
            const QByteArray first = openAndEncode(code, QString(kCorpus) + "/" + name, error);
            ASSERT_FALSE(first.isEmpty()) << error.toStdString();
            const QString saved = tmp.path() + "/" + name;
            put(saved, first);
            const QByteArray second = openAndEncode(code, saved, error);
            EXPECT_TRUE(first == second);
        }
    }
}
