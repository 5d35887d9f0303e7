// The System Exclusive pass inside the whole load: the main output's reset
// message lands in the saved file, and a failed load keeps the loaded song's
// bindings.
#include "app/SongIO.h"
#include "core/Instruments.h"
#include "core/ReaderTestUtil.h"

#include <QFile>
#include <QTemporaryDir>

using namespace vlx;
using namespace testutil;

namespace {

struct Loader {
    SettingsValues settings;
    Song song;
    bool changed = false;
    std::array<uint8_t, 16> routeIndex{};
    QStringList recent;
    SysexBindings bindings;
    TMidiRouting main;

    explicit Loader(int code)
    {
        main.InstrumValue = uint8_t(code);
        main.Instrument = InstrumentNameByCode(code);
    }

    OpenSongResult open(const QString& path)
    {
        OpenSongContext ctx{song, changed, routeIndex, recent, {main}, OpenSongSettingsFrom(settings), {}, nullptr};
        InstallSysexPassHooks(ctx.Hooks, SysexPassOptionsFrom(settings, main), path, bindings);
        return OpenMidiFile(path, false, ctx);
    }
};

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.path() + "/" + name);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

}  // namespace

TEST(SysexLoad, XgModelSavesItsResetAtTickTwo)
{
    QTemporaryDir dir;
    const QByteArray song = header(1, 2, 480) + chunk(eot()) +
                            chunk(ev(0, {0xC0, 1}) + ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0}) + eot());
    Loader l(19);  // Yamaha XG Soundset
    ASSERT_TRUE(l.open(write(dir, "a.mid", song)).Loaded);
    WriterContext w;
    w.MidiRouting = {l.main};
    QByteArray out;
    ASSERT_TRUE(EncodeMidiFileFormat1(l.song, "a.mid", w, out).ok());
    Loaded back = decode(out);
    ASSERT_TRUE(back.ok);
    bool found = false;
    for (const TMyTrack& t : back.song.MidiTrack)
        for (PtrMidiEvent e : body(t))
            if (e->isSysex() && e->Meta == bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7})) {
                EXPECT_EQ(e->Position, 2);
                found = true;
            }
    EXPECT_TRUE(found);
}

TEST(SysexLoad, FailedLoadKeepsTheBindingsOfTheLoadedSong)
{
    QTemporaryDir dir;
    const QByteArray ketron = header(1, 2, 480) + chunk(eot()) +
                              chunk(ev(0, {0xC9, 1}) + ev(0, {0x99, 36, 100}) + ev(480, {0x89, 36, 0}) + eot());
    Loader l(73);  // Ketron SD1000: the pass inserts and binds drum messages
    ASSERT_TRUE(l.open(write(dir, "k.mid", ketron)).Loaded);
    const SysexBindings before = l.bindings;
    ASSERT_NE(before.KetronDrumsSysexArray[9], nullptr);
    QByteArray broken = ketron;
    broken[0] = 'X';
    EXPECT_FALSE(l.open(write(dir, "b.mid", broken)).Loaded);
    EXPECT_EQ(l.bindings.KetronDrumsSysexArray, before.KetronDrumsSysexArray);
    EXPECT_EQ(l.bindings.LimexDrumsSysexArray, before.LimexDrumsSysexArray);
}
