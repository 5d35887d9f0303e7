// The pass installed in the file reader, and a sweep over damaged and
// truncated files with the pass on (run under the sanitizers).
#include "SysexTestUtil.h"
#include "core/MidiFileReader.h"

using namespace vlx;
using namespace sxt;
using namespace testutil;

namespace {

// Runs the reader with the pass hooked into its decode options. Options and decode state live only
// for this call, so what a test can inspect afterwards is the return value, the error text and
// whatever landed in the caller's song and bindings.
bool load(const QByteArray& file, const SysexPassOptions& opt, SysexBindings& b, Song& song, QString* error = nullptr)
{
    DecodeOptions decode;
    InstallSysexPass(decode, opt, b);
    DecodeState st;
    QString e;
    const bool ok = ReadMidiData(file, song, decode, st, &e);
    // Copied on success too, so text left over from an earlier load never survives in the caller's
    // string.
    if (error) *error = e;
    return ok;
}

// Every kind of message the pass looks at, complete.
const char* const kMessages[] = {
    "F0 7E 7F 09 01 F7",
    "F0 7E 7F 09 03 F7",
    "F0 41 10 42 12 40 00 7F 00 41 F7",
    "F0 41 00 42 12 40 00 7F 00 41 F7",
    "F0 41 10 42 12 40 11 15 02 18 F7",
    "F0 41 00 42 12 40 2A 15 01 00 F7",
    "F0 41 00 42 12 40 13 15 02 F7",
    "F0 41 10 42 12 40 01 52 5C 11 F7",
    "F0 41 10 42 12 40 01 59 1E 48 F7",
    "F0 41 00 42 12 40 01 52 10 5D F7",
    "F0 41 10 42 12 40 41 22 01 5C F7",
    "F0 41 10 42 12 40 03 00 01 22 1A F7",
    "F0 41 10 42 12 40 03 05 78 00 F7",
    "F0 41 10 42 12 40 03 04 10 00 F7",
    "F0 41 10 42 12 40 03 1E 01 00 F7",
    "F0 41 10 00 00 64 12 18 00 50 00 01 17 F7",
    "F0 41 10 00 00 64 12 18 00 22 29 03 00 F7",
    "F0 41 10 00 00 64 12 18 00 04 01 5A 09 F7",
    "F0 42 7F 60 00 01 00 10 00 04 00 00 01 00 00 02 00 03 00 04 00 05 00 5A F7",
    "F0 43 73 01 06 0B 00 00 01 06 03 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 F7",
    "F0 43 10 7F 12 36 00 4D 00 03 00 01 F7",
    "F0 43 10 7F 00 36 00 60 00 03 00 01 F7",
    "F0 43 10 4C 00 00 7E 00 F7",
    "F0 43 10 4C 02 01 00 01 F7",
    "F0 26 7B 0E 00 01 F7",
    "F0 26 7B 0F 00 7F 01 F7",
    "F0 26 7B 0F 00 03 01 F7",
    "F0 50 2C 20 7E 1F 00 00 7F 00 F7",
};
// Taken from the array, so a message added above joins the file and both sweeps without another
// edit.
constexpr int kMessageCount = int(std::size(kMessages));

// A format 1 file: conductor with some messages, a channel track with the
// rest and notes, and a last track with a name and messages only. Message
// `cut` (if any) is cut to `keep` bytes after F0.
QByteArray richFile(int cut = -1, int keep = 0, int format = 1)
{
    // The tempo bytes 07 A1 20 are 500000 microseconds per quarter note, and the time signature is
    // 4/4.
    QByteArray t0 = meta(0, 0x03, "Rich") + meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(0, 0x58, bytes({4, 2, 24, 8}));
    QByteArray t1 = meta(0, 0x03, "Piano") + ev(0, {0xC0, 1});
    QByteArray t2 = meta(0, 0x03, "Sys");
    for (int i = 0; i < kMessageCount; ++i) {
        // testutil::sysex supplies the F0 itself, so it is dropped here and `keep` counts from the
        // byte after it. "F0 7E 7F 09 01 F7" cut with keep 2 leaves 7E 7F, without a closing F7.
        QByteArray m = hx(kMessages[i]).mid(1);
        if (i == cut) m = m.left(keep);
        // In format 1 the messages are dealt out in turn: 0, 3, 6 to the conductor, 1, 4, 7 to the
        // channel track and 2, 5, 8 to the last one. Format 0 has a single track, so there all of
        // them go to t1.
        QByteArray& dst = format == 0 ? t1 : (i % 3 == 0 ? t0 : i % 3 == 1 ? t1 : t2);
        // The delta alternates between 0 and 1, so some neighbouring messages share a tick and
        // others do not.
        dst += testutil::sysex(uint32_t(i % 2), m);
    }
    // Notes on channel 1 and on channel 10, so the song has a melodic and a drum part.
    t1 += ev(10, {0x90, 60, 100}) + ev(400, {0x80, 60, 0}) + ev(0, {0x99, 36, 100}) + ev(100, {0x89, 36, 0});
    // The conductor events lead the single track. t2 holds nothing but its name in this format and
    // is left out.
    if (format == 0) return header(0, 1, 96) + chunk(t0 + t1 + eot());
    return header(1, 3, 96) + chunk(t0 + eot()) + chunk(t1 + eot()) + chunk(t2 + eot());
}

// One representative code of every group, and codes of none.
const int kCodes[] = {0, 1, 5, 9, 10, 12, 13, 16, 26, 27, 42, 45, 51, 53, 54, 56, 60, 67, 69, 71, 72, 73, 78, 87, 98, 100, 150};

// Two extremes: the defaults, and the switches set here all turned on together. The sweeps
// alternate between them.
std::vector<SysexPassOptions> optionSets()
{
    std::vector<SysexPassOptions> out;
    SysexPassOptions plain;
    out.push_back(plain);
    SysexPassOptions all;
    all.InsertSongName = all.SysexsOnExtraTrack = all.PelkoSpezial = all.KorgDSPsEnabled = all.MotifDSPsEnabled = true;
    all.RolandIntegra7ReverbLevel = 90;
    all.RolandIntegra7AutoRouting = all.RolandIntegra7AlwaysNewRouting = true;
    all.RolandIntegra7AudioRouting.fill(3);
    all.SongFileName = "x.mid";
    out.push_back(all);
    return out;
}

// The lists are well formed and nothing points outside the song.
bool sound(Song& s, SysexBindings& b, std::string* why)
{
    // Filled from the lists of all tracks first; a bound pointer is then judged by membership
    // alone and never dereferenced, so a stale one can be tested.
    std::unordered_set<PtrMidiEvent> all;
    // The comma expression stores the reason and yields false. The negative count is tested before
    // the cast, which would turn it into a huge number.
    if (s.NumberOfSourceTracks < 0 || size_t(s.NumberOfSourceTracks) > s.MidiTrack.size()) return *why = "track count", false;
    for (const TMyTrack& t : s.MidiTrack) {
        int n = 0;
        for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent) {
            ++n;
            all.insert(p);
            // Neighbours must point at each other, and ticks may repeat but not fall.
            if (p->NextEvent && (p->NextEvent->PrevEvent != p || p->NextEvent->Position < p->Position))
                return *why = "links or order", false;
        }
        if (n != t.TrkEventCounter) return *why = "event counter", false;
        // A track without events fails here as well, so even an empty track must hold its end
        // event.
        if (!t.TrkLastEvent || !t.TrkLastEvent->isMeta(0x2F)) return *why = "end of track", false;
    }
    bool ok = true;
    // Null is accepted, since a binding may be unset; one bad pointer keeps ok false for the rest
    // of the walk.
    b.forEachEventPointer([&](PtrMidiEvent& p) { ok = ok && (!p || all.count(p)); });
    for (PtrMidiEvent p : {s.XGResetEvent, s.GM2ResetEvent, s.SongNameEvent, s.MotifMartor}) ok = ok && (!p || all.count(p));
    if (!ok) return *why = "dangling pointer", false;
    // -1 is accepted next to the indexes of existing source tracks.
    if (s.SysexTrack < -1 || s.SysexTrack >= s.NumberOfSourceTracks) return *why = "SysexTrack", false;
    return true;
}

}  // namespace

TEST(SysexPassReader, XGModelGetsItsResetAtTickTwoOfTheFile)
{
    // No System Exclusive message in the file, so the one found later must have been inserted by
    // the pass.
    const QByteArray file = header(1, 2, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) +
                            chunk(meta(0, 0x03, "Piano") + ev(480, {0x90, 60, 100}) + ev(480, {0x80, 60, 0}) + eot());
    SysexPassOptions opt;
    opt.SoundSetCode = 8;  // Yamaha MU-90
    SysexBindings b;
    Song s;
    ASSERT_TRUE(load(file, opt, b, s));
    EXPECT_EQ(allSysex(s), (std::vector<Sx>{{1, 2, "F0 43 10 4C 00 00 7E 00 F7", true}}));
    PtrMidiEvent xg = s.XGResetEvent;
    ASSERT_NE(xg, nullptr);
    // Tick 2 puts the reset behind the track name and ahead of the note at tick 480.
    EXPECT_TRUE(xg->PrevEvent->isMeta(3));
    EXPECT_EQ(xg->NextEvent->Command, 0x90);
    EXPECT_EQ(s.SysexTrack, 1);
    expectSound(s, b);
}

TEST(SysexPassReader, Format0FileKeepsItsMessagesOnTrack10)
{
    const QByteArray file = header(0, 1, 96) + chunk(testutil::sysex(0, hx("7E 7F 09 01 F7")) + testutil::sysex(0, hx("41 10 42 12 40 00 7F 00 41 F7")) +
                                                     ev(0, {0xC0, 1}) + ev(200, {0x90, 60, 100}) + ev(96, {0x80, 60, 0}) + eot());
    SysexPassOptions opt;
    opt.SoundSetCode = 16;  // GM2
    SysexBindings b;
    Song s;
    ASSERT_TRUE(load(file, opt, b, s));
    // The GM and GS resets from the file stay in place but inactive, while the GM2 System On at
    // tick 2 is new and active.
    EXPECT_EQ(sysexOf(s, 10), (std::vector<Sx>{{10, 0, "F0 7E 7F 09 01 F7", false},
                                               {10, 0, "F0 41 10 42 12 40 00 7F 00 41 F7", false},
                                               {10, 2, "F0 7E 7F 09 03 F7", true}}));
    // Track 10 received only messages, so the inserted one is directly followed by the end event.
    EXPECT_EQ(s.GM2ResetEvent, s.MidiTrack[10].TrkLastEvent->PrevEvent);
    expectSound(s, b);
}

TEST(SysexPassReader, AFailedLoadLeavesTheBindingsOfTheLoadedSong)
{
    SysexPassOptions opt;
    opt.SoundSetCode = 1;
    SysexBindings b;
    Song s;
    ASSERT_TRUE(load(richFile(), opt, b, s));
    EXPECT_TRUE(b.RolandInsertFxMenuVisible);
    PtrMidiEvent drum = b.RolandDrumSysexArray[0];
    ASSERT_NE(drum, nullptr);
    QByteArray damaged = richFile();
    // Five bytes less leave the last chunk shorter than the length in its header, which makes the
    // reader refuse the file.
    damaged.chop(5);
    QString error;
    EXPECT_FALSE(load(damaged, opt, b, s, &error));
    EXPECT_FALSE(error.isEmpty());
    // The same pointer as before: a refused file must neither clear nor rebind what belongs to the
    // song still loaded.
    EXPECT_EQ(b.RolandDrumSysexArray[0], drum);
    expectSound(s, b);
}

TEST(SysexPassReader, SweepOfCutMessagesIsClean)
{
    // Every message cut to every shorter length, in a format 1 and a format 0
    // file; each file runs with three codes, rotating through the groups and
    // the option sets, so every recogniser meets every cut form.
    const std::vector<SysexPassOptions> sets = optionSets();
    int failures = 0, loaded = 0;
    size_t turn = 0;
    for (int format : {1, 0}) {
        for (int cut = -1; cut < kMessageCount; ++cut) {
            // The uncut file runs once. Otherwise keep climbs to the full size without F0, so "F0
            // 7E 7F 09 01 F7" runs with keep 1 to 5 and the last run is complete.
            const int len = cut < 0 ? 1 : int(hx(kMessages[cut]).size()) - 1;
            for (int keep = 1; keep <= len; ++keep) {
                const QByteArray file = richFile(cut, keep, format);
                for (int k = 0; k < 3; ++k, ++turn) {
                    // Two option sets and 27 codes have no common factor, so any 54 turns in a
                    // row, that is 18 files, meet every pair of set and code.
                    SysexPassOptions opt = sets[turn % sets.size()];
                    opt.SoundSetCode = kCodes[turn % std::size(kCodes)];
                    SysexBindings b;
                    Song s;
                    // A refusal is a legitimate answer to a cut file and counts neither as loaded
                    // nor as failed.
                    if (!load(file, opt, b, s)) continue;
                    ++loaded;
                    std::string why;
                    // Counting happens only for an unsound song, and only the first five are
                    // printed.
                    if (!sound(s, b, &why) && ++failures <= 5)
                        ADD_FAILURE() << "format " << format << " message " << cut << " keep " << keep << " code "
                                      << opt.SoundSetCode << ": " << why;
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
    // Keeps the sweep from passing because nearly every file was refused.
    EXPECT_GT(loaded, 1000);
}

TEST(SysexPassReader, SweepOfTruncatedAndDamagedFilesIsClean)
{
    // Every truncation of the file, and the file with one damaged byte at each
    // place; the codes and option sets rotate from one file to the next.
    const std::vector<SysexPassOptions> sets = optionSets();
    const QByteArray full = richFile();
    int failures = 0;
    size_t turn = 0;
    for (int len = 0; len <= full.size(); ++len) {
        QByteArray variants[2] = {full.left(len), full};
        // Flipping the top bit turns a data byte into a status byte or the reverse, for instance
        // 4D into CD. At len equal to the file size there is no byte to damage, and both variants
        // are the whole file.
        if (len < full.size()) variants[1][len] = char(uint8_t(variants[1][len]) ^ 0x80);
        for (const QByteArray& file : variants) {
            ++turn;
            // The set changes after 27 turns, not on each turn: truncated variants fall on odd
            // turns, so turn % 2 would give them the same set throughout.
            SysexPassOptions opt = sets[(turn / std::size(kCodes)) % sets.size()];
            opt.SoundSetCode = kCodes[turn % std::size(kCodes)];
            SysexBindings b;
            Song s;
            QString error;
            if (!load(file, opt, b, s, &error)) {
                // A refused file must explain itself; an empty error text is counted as a failure.
                if (error.isEmpty() && ++failures <= 5) ADD_FAILURE() << "refused without a message at " << len;
                continue;
            }
            std::string why;
            if (!sound(s, b, &why) && ++failures <= 5)
                ADD_FAILURE() << "length " << len << " code " << opt.SoundSetCode << ": " << why;
        }
    }
    EXPECT_EQ(failures, 0);
}
