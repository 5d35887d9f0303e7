// The System Exclusive pass inside the whole load: the main output's reset
// message lands in the saved file, and a failed load keeps the loaded song's
// bindings.
#include "app/Settings.h"
#include "app/SongIO.h"
#include "core/Instruments.h"
#include "core/ReaderTestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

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

TEST(SysexLoad, XgModelSavesItsResetAheadOfAFirstNoteAtTickZero)
{
    // The reset would go to tick 2; the channel's first note at tick 0
    // would then play before it, so it goes to tick 0, ahead of that note.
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
                EXPECT_EQ(e->Position, 0);
                found = true;
            }
    EXPECT_TRUE(found);
}

TEST(SysexLoad, XgModelGetsTheSongsProgramsBehindItsReset)
{
    // Program changes at tick 0 with a note at the same tick, on channel 2
    // and on channel 10, in a song longer than 999 ticks. The XG reset would
    // land at tick 2, after both notes: it goes to tick 0 ahead of the first
    // one, in its own track, and the program changes stay directly behind it
    // and before their notes, their bank selects at their own tick before
    // them (channel 10: bank 127, its LSB switched off); the notes keep
    // their tick.
    QTemporaryDir dir;
    const QByteArray tempo = meta(0, 0x51, bytes({0x07, 0xA1, 0x20}));
    const QByteArray song = header(1, 3, 480) + chunk(tempo + eot()) +
                            chunk(ev(0, {0xC1, 5}) + ev(0, {0x91, 60, 100}) + ev(1920, {0x81, 60, 0}) + eot()) +
                            chunk(ev(0, {0xC9, 0}) + ev(0, {0x99, 36, 100}) + ev(240, {0x89, 36, 0}) + eot());
    Loader l(19);  // Yamaha XG Soundset
    ASSERT_TRUE(l.open(write(dir, "a.mid", song)).Loaded);
    WriterContext w;
    w.MidiRouting = {l.main};
    QByteArray out;
    ASSERT_TRUE(EncodeMidiFileFormat1(l.song, "a.mid", w, out).ok());
    const QByteArray port = bytes({0x00, 0xFF, 0x21, 0x01, 0x00});
    const QByteArray xgOn = bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
    const QByteArray expected =
        header(1, 3, 480) + chunk(port + tempo + eot(1930)) +
        chunk(port + sysex(0, xgOn) + ev(0, {0xB1, 0, 0}) + ev(0, {0xB1, 32, 0}) + ev(0, {0xC1, 5}) +
              ev(0, {0x91, 60, 100}) + ev(1920, {0x81, 60, 0}) + eot(10)) +
        chunk(port + ev(0, {0xB9, 0, 127}) + ev(0, {0xC9, 0}) + ev(0, {0x99, 36, 100}) + ev(240, {0x89, 36, 0}) +
              eot(1690));
    EXPECT_EQ(out.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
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

namespace {

// The System Exclusive messages of a saved file, each from F0 to F7.
std::vector<QByteArray> sysexesOf(const QByteArray& file)
{
    std::vector<QByteArray> out;
    Loaded l = decode(file);
    for (const TMyTrack& t : l.song.MidiTrack)
        for (PtrMidiEvent e : body(t))
            if (e->isSysex() && e->DLength > 0) out.push_back(QByteArray(1, char(0xF0)) + e->Meta);
    return out;
}

bool has(const std::vector<QByteArray>& v, const QByteArray& b) { return std::find(v.begin(), v.end(), b) != v.end(); }

// Opens `song` with the settings stored in `store` and the main output `code`,
// and saves it as format 1.
std::vector<QByteArray> savedSysexes(const QString& store, int code, const QString& song)
{
    Settings s(store);
    s.ReadSettings();
    HeadlessSong h(code, s);
    EXPECT_TRUE(h.open(song)) << h.Loaded.Message.toStdString();
    QByteArray out;
    EXPECT_TRUE(h.encode(1, song, out).ok());
    return sysexesOf(out);
}

}  // namespace

// The pass runs with the user's stored settings, not with defaults; the
// Integra-7 values are data bytes of the messages, so damaged ones are
// refused when read.
TEST(SysexLoad, StoredSettingsReachThePass)
{
    QTemporaryDir dir;
    const QString store = dir.filePath("store.ini");
    const QString song = write(dir, "s.mid", header(1, 2, 480) + chunk(eot()) +
                                                 chunk(ev(0, {0xC0, 1}) + ev(0, {0x90, 60, 100}) +
                                                       ev(1920, {0x80, 60, 0}) + eot()));
    const QByteArray korgPart1 = bytes({0xF0, 0x42, 0x7F, 0x60, 0x00, 0x01, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x01,
                                        0x00, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x5A, 0xF7});
    const QByteArray chorus90 = bytes({0xF0, 0x41, 0x10, 0x00, 0x00, 0x64, 0x12, 0x18, 0x00, 0x04, 0x01, 0x5A, 0x09, 0xF7});
    const QByteArray reverb90 = bytes({0xF0, 0x41, 0x10, 0x00, 0x00, 0x64, 0x12, 0x18, 0x00, 0x06, 0x01, 0x5A, 0x07, 0xF7});
    // Part 6 to Mono Output 1 (value 4).
    const QByteArray part6 = bytes({0xF0, 0x41, 0x10, 0x00, 0x00, 0x64, 0x12, 0x18, 0x00, 0x25, 0x29, 0x04, 0x16, 0xF7});

    // Defaults: no Korg part EQ, no Integra-7 levels.
    EXPECT_FALSE(has(savedSysexes(store, 42, song), korgPart1));
    EXPECT_FALSE(has(savedSysexes(store, 71, song), chorus90));

    Settings w(store);
    w.WriteBoolToUserRegistry("KorgDSPsEnabled", true);
    w.WriteIntToUserRegistry("RolandIntegra7ReverbLevel", 90);
    w.WriteBoolToUserRegistry("RolandIntegra7AutoRouting", true);
    w.WriteBoolToUserRegistry("RolandIntegra7AlwaysNewRouting", true);
    w.WriteIntToUserRegistry("RolandIntegra7AudioRouting05", 4);
    w.WriteIntToUserRegistry("RolandIntegra7AudioRouting03", 200);
    EXPECT_TRUE(has(savedSysexes(store, 42, song), korgPart1));
    const std::vector<QByteArray> integra = savedSysexes(store, 71, song);
    EXPECT_TRUE(has(integra, chorus90));
    EXPECT_TRUE(has(integra, reverb90));
    EXPECT_TRUE(has(integra, part6));

    // Out of range: a level of 200 manages no levels, a routing of 200 is
    // none; no data byte of any message is a status byte.
    w.WriteIntToUserRegistry("RolandIntegra7ReverbLevel", 200);
    for (const QByteArray& m : savedSysexes(store, 71, song)) {
        for (int i = 1; i + 1 < m.size(); ++i) EXPECT_LT(uint8_t(m[i]), 0x80) << m.toHex(' ').toStdString();
    }
    Settings r(store);
    r.ReadSettings();
    EXPECT_EQ(r.RolandIntegra7ReverbLevel, 0);
    EXPECT_EQ(r.RolandIntegra7AudioRouting[3], 0);
    EXPECT_EQ(r.RolandIntegra7AudioRouting[5], 4);
}

// A Sound Canvas song's insertion effect after the load: the one the song
// switches on stays on; without one, Stereo EQ on part 1, switched off.
TEST(SysexLoad, SoundCanvasInsertionEffectFromTheSong)
{
    QTemporaryDir dir;
    const QByteArray notes = ev(0, {0xC0, 1}) + ev(0, {0x90, 60, 100}) + ev(1920, {0x80, 60, 0});
    {
        HeadlessSong h(1);  // Roland SC-88Pro
        ASSERT_TRUE(h.open(write(dir, "plain.mid", header(1, 2, 480) + chunk(eot()) + chunk(notes + eot()))));
        const SysexBindings& b = h.Bindings;
        ASSERT_NE(b.RolandInsFxOnSysex, nullptr);
        // Part-assign of part 1 with the effect off (byte 7 00, its checksum).
        EXPECT_EQ(b.RolandInsFxOnSysex->Meta.toHex(' '), bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x41, 0x22, 0x00, 0x5D, 0xF7}).toHex(' '));
        EXPECT_EQ(b.RolandInsFxOnSysex->DLength, 0);
        EXPECT_TRUE(b.RolandInsFxStereoEQ);
        EXPECT_FALSE(b.ScEffectOn);
        EXPECT_EQ(b.ScChannelIndex, 0);
        EXPECT_EQ(b.ScEffectTypeIndex, 4);
        QByteArray out;
        ASSERT_TRUE(h.encode(1, "plain.mid", out).ok());
        for (const QByteArray& m : sysexesOf(out)) EXPECT_FALSE(m.startsWith(bytes({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x03})));
    }
    {
        // Distortion on part 3; its drive at the type's reset value 76, its
        // level at 100 (reset 84).
        const QByteArray assign = bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x43, 0x22, 0x01, 0x5A, 0xF7});
        const QByteArray type = bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x00, 0x01, 0x11, 0x2B, 0xF7});
        const QByteArray drive = bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x03, 0x4C, 0x6E, 0xF7});
        const QByteArray level = bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x16, 0x64, 0x43, 0xF7});
        const QByteArray t1 = sysex(10, type) + sysex(10, drive) + sysex(10, level) + sysex(10, assign) + notes;
        HeadlessSong h(1);
        ASSERT_TRUE(h.open(write(dir, "dist.mid", header(1, 2, 480) + chunk(eot()) + chunk(t1 + eot()))));
        const SysexBindings& b = h.Bindings;
        EXPECT_TRUE(b.ScEffectOn);
        EXPECT_EQ(b.ScEffectTypeIndex, 1);
        EXPECT_EQ(b.ScChannelIndex, 2);
        ASSERT_NE(b.RolandInsFxOnSysex, nullptr);
        EXPECT_EQ(b.RolandInsFxOnSysex->DLength, 10);
        QByteArray out;
        ASSERT_TRUE(h.encode(1, "dist.mid", out).ok());
        const std::vector<QByteArray> saved = sysexesOf(out);
        const QByteArray f0(1, char(0xF0));
        EXPECT_TRUE(has(saved, f0 + assign));
        EXPECT_TRUE(has(saved, f0 + type));
        EXPECT_TRUE(has(saved, f0 + level));
        EXPECT_FALSE(has(saved, f0 + drive));
    }
}

// A song's own GS delay time and feedback messages survive open and save.
// The MP11 keeps them with its device byte 00 or with the GS device byte 10,
// and its sliders take only its own device byte's; a GM model still switches
// the Roland ones off.
TEST(SysexLoad, DelayMessagesKeepTheirValuesThroughOpenAndSave)
{
    struct Case {
        int code;
        int device;
        bool kept;
        bool bound;   // the delay time slider takes the song's message
    };
    const Case cases[] = {
        {67, 0x10, true, false},   // Miditemp MP11, messages of a song saved for a GS model
        {67, 0x00, true, true},    // Miditemp MP11, its own device byte
        {1, 0x10, true, true},     // Roland SC-88Pro
        {0, 0x10, false, false},   // General MIDI
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " device " << c.device);
        // Delay time 109 (checksum 00) and delay feedback 100 (checksum 02).
        const QByteArray time = bytes({0x41, c.device, 0x42, 0x12, 0x40, 0x01, 0x52, 0x6D, 0x00, 0xF7});
        const QByteArray feedback = bytes({0x41, c.device, 0x42, 0x12, 0x40, 0x01, 0x59, 0x64, 0x02, 0xF7});
        const QByteArray t1 = sysex(0, time) + sysex(0, feedback) + ev(0, {0xC0, 1}) + ev(0, {0x90, 60, 100}) +
                              ev(1920, {0x80, 60, 0});
        const QString path = write(dir, QStringLiteral("d%1_%2.mid").arg(c.code).arg(c.device),
                                   header(1, 2, 480) + chunk(eot()) + chunk(t1 + eot()));
        HeadlessSong h(c.code);
        ASSERT_TRUE(h.open(path)) << h.Loaded.Message.toStdString();
        if (c.bound) {
            // The first message found is the slider's, as the file has it.
            const SysexBindings& b = h.Bindings;
            ASSERT_NE(b.RolandDelayTimeSysexEvent, nullptr);
            EXPECT_EQ(b.RolandDelayTimeSysexEvent->Meta.toHex(' '), time.toHex(' '));
            EXPECT_EQ(b.RolandDelayTimeSysexEvent->DLength, 10);
            EXPECT_EQ(b.DelayTimeSlider.Value, 109);
            EXPECT_TRUE(b.DelayTimeSlider.Enabled);
        }
        QByteArray out;
        ASSERT_TRUE(h.encode(1, path, out).ok());
        QStringList delays;
        for (const QByteArray& m : sysexesOf(out))
            if (m.size() == 11 && m.mid(3, 4) == bytes({0x42, 0x12, 0x40, 0x01}) && (m[7] == 0x52 || m[7] == 0x59))
                delays << QString::fromLatin1(m.toHex(' '));
        const QByteArray f0(1, char(0xF0));
        const QStringList expected = c.kept ? QStringList{QString::fromLatin1((f0 + time).toHex(' ')),
                                                          QString::fromLatin1((f0 + feedback).toHex(' '))}
                                            : QStringList{};
        EXPECT_EQ(delays, expected);
    }
}
