// The VST set files: the binary instrument set against bytes built by hand,
// its bounded reading and name matching, the effect settings text whatever
// the locale, and a real amsynth state carried through a set file.
#include "platform_audio/AudioTestUtil.h"

#include "core/PathBytes.h"
#include "playback/vst/VstSetFiles.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

using namespace vlx;
using namespace audiotest;

namespace {

// The set file keeps its numbers low byte first, whatever the machine's own order: 0x4B617273
// becomes 73 72 61 4B, and 3 becomes 03 00 00 00.
QByteArray le32(uint32_t v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i) b.append(char(v >> (8 * i)));
    return b;
}

// A slot header is 4 + 1 + 4 = 9 bytes: the plug-in ID, one code byte and the chunk length. The
// offsets in the tests below rest on this size.
QByteArray header(uint32_t id, uint8_t code, uint32_t len) { return le32(id) + char(code) + le32(len); }

// Five unused slots take 5 * 9 = 45 bytes, so after the 16-byte tag the first chunk section starts
// at byte 61. Tests that fill one or two slots take left(36) or left(27) of this for the other
// four or three.
QByteArray emptyHeaders() { return header(0, 0, 0).repeated(5); }

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// expected bytes fails in both cases.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function that returns nothing, and it leaves this helper alone: a failed
// open is recorded while the calling test runs on. WriteOnly empties an existing file first, so a
// test can write one path several times.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(VstiSetFile, BytesAsWritten)
{
    std::array<VstiSetSlotOut, 5> none;
    const QByteArray empty = QByteArrayLiteral("VSTi_Format_1.2:") + emptyHeaders() + "VSTiEnd";
    EXPECT_EQ(BuildVstiSetFile(none), empty);
    // 16 bytes of tag, 45 of headers and 7 of end mark. A set without chunks has this size
    // whatever IDs its headers hold.
    EXPECT_EQ(empty.size(), 68);

    // Slot 2 with a chunk, slot 4 named but without one; the Sound Canvas ID.
    std::array<VstiSetSlotOut, 5> s;
    s[1] = {0x4B617273, 5, QStringLiteral("Kars (VSTi)"), QByteArrayLiteral("xyz")};
    s[3] = {kScvaUniqueID, 3, QStringLiteral("Roland SC-VA (VSTi)"), {}};
    const QByteArray expected = QByteArrayLiteral("VSTi_Format_1.2:") + header(0, 0, 0) +
                                QByteArray::fromHex("7372614B" "05" "03000000") + header(0, 0, 0) +
                                QByteArray::fromHex("61766373" "03" "00000000") + header(0, 0, 0) + "VSTi2:" +
                                "Kars (VSTi)" + QByteArray(21, '|') + "xyz" + "VSTiEnd";
    // Slot 4 has its ID and code in the header but no section, because a section is written for a
    // slot with a chunk. The marker counts slots from 1, so s[1] appears as "VSTi2:", and its
    // 11-byte name takes 21 bars to reach 32.
    EXPECT_EQ(BuildVstiSetFile(s), expected);
    EXPECT_EQ(expected.size(), 68 + 38 + 3);
}

// Writes, parses and matches one name at lengths around the 32-byte field. 31 leaves one fill
// byte, 32 leaves none, and 40 loses its last 8 bytes.
TEST(VstiSetFile, NamesAreFilledOrCutToThirtyTwoBytes)
{
    for (int len : {29, 30, 31, 32, 40}) {
        std::array<VstiSetSlotOut, 5> s;
        const QString name(len, u'N');
        s[0] = {7, 0, name, QByteArrayLiteral("c")};
        const QByteArray bytes = BuildVstiSetFile(s);
        // Byte 61 is the start of the first section; the 6 bytes of "VSTi1:" stand before the
        // name.
        const QByteArray stored = bytes.mid(61 + 6, 32);
        EXPECT_EQ(stored, QByteArray(std::min(len, 32), 'N') + QByteArray(std::max(0, 32 - len), '|')) << len;
        const VstiSetFile f = ParseVstiSetFile(bytes);
        ASSERT_TRUE(f.entries[0].hasChunk);
        // The fill bars are gone after parsing. At length 40 the parsed name is the first 32
        // letters, and the match below still has to find the instrument with all 40.
        EXPECT_EQ(f.entries[0].name, QByteArray(std::min(len, 32), 'N'));
        EXPECT_TRUE(VstiNameMatches(f.entries[0].name, name)) << "a name of " << len << " bytes finds its instrument";
    }
    // A cut name matches only names that begin with it, and only when it is cut.
    EXPECT_FALSE(VstiNameMatches(QByteArray(32, 'N'), QString(31, u'N')));
    // 20 bytes leave room in the field, so this name counts as whole and has to equal the
    // instrument's name, not just begin it.
    EXPECT_FALSE(VstiNameMatches(QByteArray(20, 'N'), QString(40, u'N')));
    // Windows-1252 both ways.
    EXPECT_TRUE(VstiNameMatches(QByteArray("K\xE4rs"), QStringLiteral("Kärs")));
}

// Feeds the parser data that is short, out of order or wrong about its own lengths. A damaged slot
// must come back without a chunk, and must not keep a later sound slot from being read.
TEST(VstiSetFile, ReadingIsBoundedByTheData)
{
    const QByteArray tag = QByteArrayLiteral("VSTi_Format_1.2:");
    EXPECT_FALSE(ParseVstiSetFile(tag + QByteArray(34, '\0')).valid);  // 50 bytes
    // 51 bytes is the least the parser accepts, although the full header table ends at 61. With 35
    // of its 45 bytes present, the table breaks off inside the fourth header, so the parser has to
    // cope with missing header bytes.
    EXPECT_TRUE(ParseVstiSetFile(tag + QByteArray(35, '\0')).valid);   // 51 bytes
    // The tag is compared with its case: a small f in "format" is enough to refuse a file that is
    // otherwise complete.
    EXPECT_FALSE(ParseVstiSetFile(QByteArrayLiteral("VSTi_format_1.2:") + emptyHeaders() + "VSTiEnd").valid);

    const QByteArray name = QByteArrayLiteral("A") + QByteArray(31, '|');
    // Slot 1's section carries slot 3's marker: skipped; slot 2 is read after it.
    QByteArray f = tag + header(1, 0, 2) + header(2, 0, 3) + emptyHeaders().left(27) + "VSTi3:" + name + "aa" +
                   "VSTi2:" + name + "bbb" + "VSTiEnd";
    // Slot 1's section spans 6 + 32 + 2 = 40 bytes, so slot 2's marker stands at 61 + 40 = 101.
    // The length in slot 1's header must be used to get there even though its own chunk is not
    // taken.
    VstiSetFile p = ParseVstiSetFile(f);
    EXPECT_FALSE(p.entries[0].hasChunk);
    ASSERT_TRUE(p.entries[1].hasChunk);
    EXPECT_EQ(p.entries[1].chunk, "bbb");
    EXPECT_EQ(p.entries[1].name, "A");

    // A chunk that runs to the very end (nothing after it) or past it is not taken.
    for (const QByteArray& tail : {QByteArray("aa"), QByteArray("a")}) {
        const QByteArray cut = tag + header(1, 0, 2) + emptyHeaders().left(36) + "VSTi1:" + name + tail;
        // The header promises 2 bytes. "aa" holds them but ends the data, and "a" is one short;
        // neither has an end mark behind it.
        EXPECT_FALSE(ParseVstiSetFile(cut).entries[0].hasChunk);
    }
    // A length far beyond the data.
    const QByteArray huge = tag + header(1, 0, 0xFFFFFFF0u) + emptyHeaders().left(36) + "VSTi1:" + name + "x" + "VSTiEnd";
    // The chunk would start at 61 + 38 = 99. In 32-bit arithmetic 99 + 0xFFFFFFF0 wraps round to
    // 83, which lies inside these 107 bytes, so a bounds check on a wrapped sum would let this
    // length through.
    EXPECT_FALSE(ParseVstiSetFile(huge).entries[0].hasChunk);

    // Version 1.1: no names.
    const QByteArray v11 = QByteArrayLiteral("VSTi_Format_1.1:") + header(9, 0, 2) + emptyHeaders().left(36) + "VSTi1:" +
                           "cc" + "VSTiEnd";
    // Without the 32-byte name field the chunk follows its marker directly, at byte 61 + 6 = 67.
    // Read as version 1.2, the same bytes would lose their chunk to the name.
    p = ParseVstiSetFile(v11);
    EXPECT_EQ(p.version, 11);
    ASSERT_TRUE(p.entries[0].hasChunk);
    EXPECT_EQ(p.entries[0].chunk, "cc");
}

// Each pair holds the slot in the set file first and the index of the loaded instrument second.
// Two instruments share ID 7 here, so in version 1.2 the name has to decide between them.
TEST(VstiSetFile, ChunksFindTheirInstruments)
{
    TVstSlots t;
    t.VSTiArrayElm = 3;
    t.VSTiArray[0] = {};
    auto set = [&](int i, uint32_t id, const QString& name) {
        t.VSTiArray[size_t(i)].uniqueID = id;
        t.VSTiArray[size_t(i)].Name = name;
        t.VSTiArray[size_t(i)].Handle = uint32_t(100 + i);
    };
    set(0, 7, QStringLiteral("B (VSTi)"));
    set(1, 7, QStringLiteral("A (VSTi)"));
    set(2, kScvaUniqueID, QStringLiteral("Roland SC-VA (VSTi)"));

    VstiSetFile f;
    f.valid = true;
    f.version = 12;
    f.entries[0] = {7, "A (VSTi)", "one", true};           // found at index 1, wherever it sits
    f.entries[1] = {kScvaUniqueID, "Roland SC-VA (VSTi)", "sc", true};
    f.entries[2] = {8, "B (VSTi)", "x", true};             // the ID differs: nobody
    f.entries[3] = {7, "A (VSTi)", "two", true};           // a second slot for A: handed over after the first
    auto pairs = MatchVstiChunks(f, t);
    // Slot 1 is absent although ID and name both fit, because the Sound Canvas chunk is held back
    // until IgnoreRolandSCVAChunk is turned off below. Slot order is kept in the result, so for an
    // instrument named twice the later chunk comes last.
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{0, 1}, {3, 1}}));
    t.IgnoreRolandSCVAChunk = false;
    pairs = MatchVstiChunks(f, t);
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {3, 1}}));

    // Version 1.1 goes by position and ID.
    f.version = 11;
    f.entries = {};
    f.entries[0] = {7, {}, "p", true};
    f.entries[1] = {9, {}, "q", true};
    // Slot 0 goes to index 0, whose ID is 7 too. Slot 1 has ID 9 where index 1 has 7, so it finds
    // nobody; names play no part.
    EXPECT_EQ(MatchVstiChunks(f, t), (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST(VstEffectFile, EmptySlotsAndNames)
{
    TVstSlots t;
    // An effect block is ten lines: the ID first, On or Off second, the window's left and top
    // fourth and fifth, the parameters eighth and the name last. An empty slot still writes all
    // ten, which keeps the second block at a fixed line.
    const QByteArray block = "0\r\nOff\r\n0\r\n0\r\n0\r\n0\r\nno\r\n\r\n-1\r\n-\r\n";
    EXPECT_EQ(BuildVstEffectFile(t), QByteArray("osVST_format_1.0\r\n-\r\n") + block + block);

    // The effect file is the set file's name without its last character,
    // also for a set saved under a name without the ending.
    const struct {
        const char* set;
        const char* effects;
    } pairs[] = {{"/x/song.osvsti", "/x/song.osvst"}, {"/x/S.OSVSTI", "/x/S.OSVST"}, {"/x/myset", "/x/myse"}, {"", ""}};
    for (const auto& k : pairs) EXPECT_EQ(VstEffectFileFor(k.set), k.effects) << k.set;

    // The float is written with the digits of its double value, so 0.3f shows as
    // 0.300000011920929, while whole values get no decimal point.
    EXPECT_EQ(FormatVstParams({0.3f, 1.f, 0.f, 0.5f}), "0.300000011920929/1/0/0.5");
    // A comma is read as a decimal point too. A piece that is no number, or is empty, stays in the
    // list with ok false, so the 2 keeps index 4 and would not slip to another parameter. The
    // slash at the end opens no sixth piece.
    const auto items = ParseVstParams(QStringLiteral("0.5/1,25/abc//2/"));
    ASSERT_EQ(items.size(), 5u);
    EXPECT_TRUE(items[0].ok);
    EXPECT_FLOAT_EQ(items[1].value, 1.25f);
    EXPECT_FALSE(items[2].ok);
    EXPECT_FALSE(items[3].ok);
    EXPECT_TRUE(items[4].ok);
    EXPECT_TRUE(ParseVstParams(QString()).empty());
}

TEST(VstEffectFile, ReadingAppliesBlocksAndReportsProblems)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/a.osvst";
    TVstSlots t;
    QStringList messages;
    // A missing effect file is no error: the load succeeds and says nothing.
    EXPECT_TRUE(LoadVSTData(t, dir.path() + "/missing.osvst", false, &messages));
    EXPECT_TRUE(messages.isEmpty());

    writeAll(path, "osVST_format_1.1\r\n-\r\n");
    // A wrong format line also returns true, so the message is the one sign that nothing was
    // applied.
    EXPECT_TRUE(LoadVSTData(t, path, false, &messages));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "The format of \"osVST\" file is not valid!\rVST-Effects not loaded.");

    // A stored effect that is not loaded; a file that ends early.
    messages.clear();
    writeAll(path, "osVST_format_1.0\n-\n42\nOn\n0\n1\n2\n0\nno\n\n-1\nGone Verb\n77");
    // The third argument picks the German texts. The lines here end in LF alone and must be read
    // like those ending in CR LF.
    EXPECT_TRUE(LoadVSTData(t, path, true, &messages));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], "Das VST-Plugin Gone Verb ist nicht vorhanden\rund wird daher ignoriert.");
    // The second block ends after its ID, 77. Its missing name reads as empty, which leaves two
    // spaces in a row in the message.
    EXPECT_EQ(messages[1], "Das VST-Plugin  ist nicht vorhanden\rund wird daher ignoriert.");
}

namespace {

// EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a value; the
// loader's own error text goes into the test output.
std::unique_ptr<VstPlugin> load(const QString& path)
{
    QString error;
    auto p = VstPlugin::Load(path, 44100, 512, &error);
    EXPECT_TRUE(p) << qPrintable(error);
    return p;
}

// Fills record k as if the effect had been loaded there. VSTArrayElm is set to k + 1, so records
// must be filled in rising order; filling 1 and then 0 would leave the count at 1. ID and name
// come from the plug-in itself, so they agree with what the file stores.
void putEffect(TVstSlots& t, int k, const QString& file)
{
    TVSTArray& e = t.VSTArray[size_t(k)];
    e.Plugin = load(file);
    e.Handle = uint32_t(k + 11);
    e.uniqueID = e.Plugin->uniqueID();
    e.Name = e.Plugin->effectName();
    e.isOK = true;
    e.Slot = k + 1;
    e.Editor.HasWindow = true;
    t.VSTArrayElm = k + 1;
}

}  // namespace

// Both records hold the same plug-in, so ID and name cannot tell the blocks apart: each block has
// to return to its own position, 0.3 to the first and 0.7 to the second.
TEST(VstEffectFile, CommaLocaleWritesDotsAndTwinEffectsKeepTheirOwnBlocks)
{
    VLX_REQUIRE_PLUGIN(freeverbPath());
    QTemporaryDir dir;
    const QString path = dir.path() + "/set.osvst";
    {
        TVstSlots t;
        putEffect(t, 0, freeverbPath());
        putEffect(t, 1, freeverbPath());
        t.VSTArray[0].Plugin->setParam(0, 0.3f);
        t.VSTArray[1].Plugin->setParam(0, 0.7f);
        t.VSTArray[1].Plugin->setBypass(true);
        t.VSTArray[1].Bypassed = true;
        t.VSTArray[0].fLeft = -20;
        t.VSTArray[0].fTop = 33;
        t.VSTArray[0].Editor.Visible = true;
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Without a comma as decimal point in force, the check for dots below would prove nothing.
        ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
        ASSERT_TRUE(SaveVSTData(t, path));
        QLocale::setDefault(before);
    }
    const QByteArray text = readAll(path);
    const QList<QByteArray> lines = text.split('\n');
    // Two lines at the top and two blocks of ten make 22; split adds an empty piece after the last
    // LF. The first block starts at index 2, which puts its On line at 3 and its parameters at 9,
    // and the second block's Off line at 13.
    ASSERT_EQ(lines.size(), 23);  // 22 lines, each ending in CR LF
    EXPECT_TRUE(lines[9].startsWith("0.300000011920929/")) << lines[9].constData();
    EXPECT_FALSE(lines[9].contains(','));
    EXPECT_EQ(lines[3], "On\r");
    EXPECT_EQ(lines[13], "Off\r");

    QLocale::setDefault(QLocale::c());
    TVstSlots t;
    putEffect(t, 0, freeverbPath());
    putEffect(t, 1, freeverbPath());
    // A value unlike the stored -20 shows that loading replaces the place already in the record.
    t.VSTArray[0].fLeft = 5;
    std::vector<int> changed;
    QStringList messages;
    // The callback receives the index of a record that got its block, here 0 and then 1.
    ASSERT_TRUE(LoadVSTData(t, path, false, &messages, [&](int k) { changed.push_back(k); }));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
    EXPECT_EQ(changed, (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(t.VSTArray[0].Plugin->param(0), 0.3f);
    EXPECT_FLOAT_EQ(t.VSTArray[1].Plugin->param(0), 0.7f);
    EXPECT_FALSE(t.VSTArray[0].Bypassed);
    EXPECT_TRUE(t.VSTArray[1].Bypassed);
    // The record's flag and the plug-in's own bypass are separate, and loading has to set both.
    EXPECT_TRUE(t.VSTArray[1].Plugin->bypassed());
    EXPECT_EQ(t.VSTArray[0].fLeft, -20);
    EXPECT_EQ(t.VSTArray[0].fTop, 33);
    EXPECT_TRUE(t.VSTArray[0].Editor.Visible);
    EXPECT_FALSE(t.VSTArray[1].Editor.Visible);
}

TEST(VstiSetFile, AmsynthStateTravelsThroughTheSetFile)
{
    VLX_REQUIRE_PLUGIN(amsynthPath());
    // Home and display are declared before any slots. Locals are destroyed in reverse order, so
    // both outlast the plug-ins.
    TempHome home;
    XDisplay display;
    ASSERT_TRUE(display.ok()) << "no X display and no Xvfb to start; run scripts/setup";
    QTemporaryDir dir;
    const QString set = dir.path() + "/song.osvsti";
    // Plays two notes for 22050 frames, then releases them and renders 11025 more, so the tail is
    // compared too. Each group of MIDI events is queued before the block it should sound in, and
    // the second block is written behind the first to fill the 33075 frames.
    auto notes = [](VstPlugin& p) {
        std::vector<float> l(33075), r(33075);
        p.queueMidi(0x90, 48, 120);
        p.queueMidi(0x90, 55, 80);
        p.process(nullptr, nullptr, l.data(), r.data(), 22050);
        p.queueMidi(0x80, 48, 0);
        p.queueMidi(0x80, 55, 0);
        p.process(nullptr, nullptr, l.data() + 22050, r.data() + 22050, 11025);
        return std::make_pair(l, r);
    };
    auto fill = [](TVstSlots& t, int i) {
        TVSTiArray& e = t.VSTiArray[size_t(i)];
        e.Plugin = load(amsynthPath());
        e.Handle = uint32_t(1 + i);
        e.uniqueID = e.Plugin->uniqueID();
        // The set file finds an instrument by ID and name, so the saving and the loading record
        // must form the name alike.
        e.Name = e.Plugin->effectName() + QStringLiteral(" (VSTi)");
        e.isOK = true;
        e.Slot = i + 1;
        t.VSTiArrayElm = i + 1;
    };
    std::pair<std::vector<float>, std::vector<float>> before;
    {
        TVstSlots t;
        fill(t, 0);
        t.VSTiArray[0].Plugin->setProgram(7);
        // amsynth keeps its values as text; the instance takes its own state
        // so that it sounds exactly as the saved state describes.
        t.VSTiArray[0].Plugin->setChunk(t.VSTiArray[0].Plugin->chunk());
        QStringList messages;
        ASSERT_TRUE(SaveVSTiChunks(t, set, [](int) { return uint8_t(0); }, false, &messages));
        EXPECT_TRUE(messages.isEmpty());
        // Played after the save, just as the second instance plays after its load, so both start
        // the notes from the stored state.
        before = notes(*t.VSTiArray[0].Plugin);
    }
    const VstiSetFile parsed = ParseVstiSetFile(readAll(set));
    ASSERT_TRUE(parsed.entries[0].hasChunk);

    TVstSlots t;
    t.VSTiArrayElm = 0;
    fill(t, 0);
    ASSERT_TRUE(LoadVSTiChunks(t, set));
    const auto after = notes(*t.VSTiArray[0].Plugin);
    // Two silent buffers would be equal as well, so the sound itself is checked before the exact
    // comparison.
    EXPECT_GT(peak(before.first), 0.001);
    EXPECT_EQ(after.first, before.first);
    EXPECT_EQ(after.second, before.second);
}

// A plug-in that cannot give a chunk does not stop the save: the call succeeds, a message names
// the plug-in, and its header is written with length 0 and no section.
TEST(VstiSetFile, PluginWithoutStateIsNamedAndTheRestWritten)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    QTemporaryDir dir;
    TVstSlots t;
    TVSTiArray& e = t.VSTiArray[0];
    e.Plugin = load(karsPath());
    if (e.Plugin->programChunks()) GTEST_SKIP() << "this Kars keeps a state chunk";
    e.Handle = 1;
    e.uniqueID = e.Plugin->uniqueID();
    e.Name = QStringLiteral("Kars (VSTi)");
    e.MidiRoutingIdx = 2;
    t.VSTiArrayElm = 1;
    QStringList messages;
    const QString set = dir.path() + "/k.osvsti";
    writeAll(set, "old");
    // The callback turns the record's MidiRoutingIdx into the header's code byte: index 2 gives 9,
    // which the expected bytes show right after the ID. The old contents must be gone completely.
    ASSERT_TRUE(SaveVSTiChunks(t, set, [](int r) { return uint8_t(r == 2 ? 9 : 0); }, false, &messages));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Error BASS_VST_GetChunk from Kars (VSTi): ")) << qPrintable(messages[0]);
    EXPECT_EQ(readAll(set), QByteArrayLiteral("VSTi_Format_1.2:") + le32(e.uniqueID) + char(9) + le32(0) +
                                header(0, 0, 0).repeated(4) + "VSTiEnd");
    // A save that cannot be written says so.
    messages.clear();
    EXPECT_FALSE(SaveVSTiChunks(t, dir.path() + "/nodir/x.osvsti", {}, false, &messages));
    // The folder does not exist. The list is searched, not counted, because the message about the
    // chunk may stand in it too.
    EXPECT_TRUE(messages.contains("Error 7 saving the VSTi data!"));
}

TEST(VstSetNames, TheSetBesideASongAndItsProposal)
{
    const struct {
        const char* song;
        const char* beside;
        const char* proposal;
    } cases[] = {
        {"/m/song.mid", "/m/song.osvsti", "song.osvsti"},
        {"/m/a.b.MID", "/m/a.b.osvsti", "a.b.osvsti"},
        {"/m/x", "/m/x.osvsti", "x.osvsti"},      // no ending: nothing cut
        {"/m/ab.c", "/m/ab.osvsti", "ab.osvsti"},  // a short name is never cut short
        {"", "", ""},
    };
    for (const auto& k : cases) {
        // The set beside a song keeps the song's folder, while the proposal is a bare file name.
        // Only the last ending is replaced, so "a.b.MID" becomes "a.b.osvsti".
        EXPECT_EQ(VstiSetBeside(k.song), k.beside) << k.song;
        EXPECT_EQ(VstiSetProposal(k.song), k.proposal) << k.song;
    }
}

// The set dialogs start in the remembered folder as the disk spells it. A
// value an earlier build stored in lower case still finds a folder with
// capitals, but only where one folder alone lowers to it.
TEST(VstSetFolder, TheDialogsStartInTheFolderAsTheDiskSpellsIt)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path();
    // The temporary folder's own name may contain capitals, so the lookup may have to restore the
    // spelling of the upper folders as well as those made here.
    const QString low = root.toLower();
    for (const char* folder : {"Music/VstSets", "Music/Other Sets", "Twins/Ab", "Twins/aB", "plain/sets"})
        ASSERT_TRUE(QDir(root).mkpath(folder));
    writeAll(root + "/Music/Notes", "a file, no folder");
    const struct {
        const char* what;
        QString remembered;
        QString start;
    } cases[] = {
        {"as written", root + "/Music/VstSets/", root + "/Music/VstSets/"},
        {"stored in lower case", low + "/music/vstsets/", root + "/Music/VstSets/"},
        {"a space in the name", low + "/music/other sets/", root + "/Music/Other Sets/"},
        {"lower case that exists", root + "/plain/sets/", root + "/plain/sets/"},
        {"two folders lower alike", low + "/twins/ab/", low + "/twins/ab/"},
        {"no such folder", low + "/music/gone/", low + "/music/gone/"},
        {"a file of that name", low + "/music/notes/", low + "/music/notes/"},
        {"capitals and no such folder", root + "/Music/Gone/", root + "/Music/Gone/"},
        {"nothing remembered", "", ""},
        {"a relative value", "music/vstsets/", "music/vstsets/"},
    };
    // Whenever no single folder fits, the remembered text comes back unchanged. "twins/ab" fits
    // both Ab and aB, so neither is picked.
    for (const auto& c : cases) EXPECT_EQ(VstiSetDialogFolder(c.remembered), c.start) << c.what;
}

// The folder of a loaded set is remembered as written; a value an earlier
// build stored in lower case gives way to it.
TEST(VstSetFolder, ALoadedSetsFolderIsRememberedAsWritten)
{
    const QString set = "/home/u/Music/VstSets/Live.osvsti";
    const struct {
        const char* what;
        QString remembered;
        QString chosen;
        QString remember;  // empty: nothing to write
    } cases[] = {
        {"nothing remembered", "", set, "/home/u/Music/VstSets/"},
        {"the remembered folder", "/home/u/Music/VstSets/", set, ""},
        {"the lower-case value of an earlier build", "/home/u/music/vstsets/", set, "/home/u/Music/VstSets/"},
        {"another folder", "/home/u/Sets/", set, "/home/u/Music/VstSets/"},
        {"dots in the path", "", "/home/u/Music/./Old/../VstSets/Live.osvsti", "/home/u/Music/VstSets/"},
        {"a name no text can hold", "", PathFromBytes(QByteArray("/home/u/M\xFCsic/Live.osvsti")), ""},
    };
    // The folder is compared with its case, so the lower-case value is replaced while an equal one
    // yields an empty string. The byte FC is not valid UTF-8 here, so that folder yields an empty
    // string too, although nothing was remembered.
    for (const auto& c : cases) EXPECT_EQ(VstiSetFolderToRemember(c.remembered, c.chosen), c.remember) << c.what;
}
