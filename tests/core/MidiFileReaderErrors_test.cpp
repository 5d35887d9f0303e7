/*
 * Damaged MIDI files are built in memory, read through decode, and judged by what comes back in
 * Loaded: the ok flag, the error text and the song. One test walks a table that pairs each file
 * with its message, in English or German. The other cuts a valid file at every possible length and
 * asks only that the reading fails with some text.
 */
#include "core/ReaderTestUtil.h"

using namespace vlx;
using namespace testutil;

namespace {

struct Damaged {
    const char* name;
    QByteArray file;
    bool german;
    QString message;  // exact, or a prefix when `prefix` is set
    // Set for messages whose tail the row does not pin down. Left out, the whole text must match.
    bool prefix = false;
};

// One track chunk at offset 14 whose body starts at offset 22.
QByteArray one(const QByteArray& body) { return header(1, 2, 480) + chunk(eot()) + chunk(body); }
// Behind the 14-byte header and the 8-byte chunk header the body starts at 22, so a fault five
// bytes in is reported as 27. With one(), 12 more bytes of an empty track come first: its body
// starts at 34 and belongs to track 1.
QByteArray first(const QByteArray& body) { return header(0, 1, 480) + chunk(body); }

}  // namespace

TEST(MidiFileReaderErrors, EveryDamageGivesItsMessageAndNoSong)
{
    // The lines of a message are joined by a bare carriage return, so a newline here would not
    // match. Being a QString, it also makes the + between the literals compile.
    const QString cr = "\r";
    // Nine of the largest four-byte deltas add up to 2415919095 ticks, more than a signed 32-bit
    // position holds. Eight would give 2147483640, still 7 below that limit.
    QByteArray longTrack;
    for (int i = 0; i < 9; ++i) longTrack += vlq(0x0FFFFFFF) + bytes({0xF8});
    // Positions count from the start of the file. A wrong chunk id is reported just past its first
    // wrong letter: MTrx at 14 gives 18, XTrk gives 15. The delta 8F FF FF FF 7F is -1 in 32 bits
    // and has its own message, unlike the other five-byte number, 81 80 80 80 00. For time code
    // the high byte of the division is 256 minus the frame rate: E6 is 230, so 26, while E7 is the
    // known rate 25 and fails only for its 0 ticks.
    const std::vector<Damaged> cases = {
        {"header id", QByteArray("MThx") + be32(6) + be16(1) + be16(1) + be16(96), false, "Error in midi file header - 1!"},
        {"header size", QByteArray("MThd") + be32(7) + be16(1) + be16(1) + be16(96) + QByteArray(1, 0), false,
         "Error in midi file header - 2!"},
        {"track id en", header(0, 1, 96) + QByteArray("MTrx") + be32(0), false, "Error in track header 0 at 18!"},
        {"track id de", header(0, 1, 96) + QByteArray("XTrk") + be32(0), true, "Fehler im TrackHeader 0 bei 15!"},
        {"delta -1", first(bytes({0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0xF8}) + eot()), true,
         "Fehler in der MidiDatei: \"ungültiger Offset\"!" + cr + "Source pointer: 27" + cr + "Song position:  0"},
        {"delta -1 en", first(ev(7, {0xF8}) + bytes({0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0xF8}) + eot()), false,
         "Error in midifile: \"invalid offset\"!" + cr + "Source pointer: 29" + cr + "Song position:  7"},
        {"long number", first(bytes({0x81, 0x80, 0x80, 0x80, 0x00, 0xF8}) + eot()), false,
         "Error in midifile: a number longer than 4 bytes at position 22!"},
        {"F1..F6", first(ev(0, {0xF3, 0x01}) + eot()), true, "Error in midifile - Command is $F1 to $F6!"},
        {"FD FE", first(ev(0, {0xFE}) + eot()), true, "Error in midifile - Command = $FE!"},
        {"end of track length", first(bytes({0x00, 0xFF, 0x2F, 0x01, 0x00})), false,
         "Error in midifile - Cmd $2F with length <> 0!"},
        {"running status de", first(bytes({0x00, 0x3C, 0x40}) + eot()), true,
         "Fehler in der MidiDatei: \"PrevCommand < $80\"!" + cr + "Source pointer: 24" + cr +
             "Data byte:        60" + cr + "Song position:  0"},
        {"running status en", first(bytes({0x00, 0x3C, 0x40}) + eot()), false, "Error in midifile: \"PrevCommand < $80\"!"},
        {"value1 de", first(ev(0, {0x90, 0x90, 0x40}) + eot()), true,
         "Fehler im Midifile bei Position: 26" + cr + "Wert1 = 144" + cr + "Es dürfte nicht größer als 127 sein!"},
        {"value1 en", first(ev(0, {0x90, 0x90, 0x40}) + eot()), false,
         "Error in Midifile at position: 26" + cr + "Value1 = 144" + cr + "shouldn't be greater than 127!"},
        {"chunk past end", header(0, 1, 96) + QByteArray("MTrk") + be32(100) + eot(), false,
         "Error in midifile: track 0 runs past the end of the file!"},
        {"missing chunk", header(1, 3, 96) + chunk(eot()) + chunk(eot()), false,
         "The file is incomplete: track 2 of 3 is missing!"},
        {"meta past chunk", first(bytes({0x00, 0xFF, 0x01, 0x7F, 'a'})), false,
         "Error in midifile: the event at position 25 is longer than track 0!"},
        {"sysex past chunk", one(bytes({0x00, 0xF0, 0x20, 0x43, 0xF7})), false,
         "Error in midifile: the event at position 36 is longer than track 1!"},
        {"meter exponent", first(meta(0, 0x58, bytes({4, 8, 24, 8})) + eot()), false,
         "Error in midifile: invalid time signature at position 25!"},
        {"meter short", first(meta(0, 0x58, bytes({4, 2, 24})) + eot()), true,
         "Fehler in der MidiDatei: ungültige Taktart bei Position 25!"},
        {"tempo short", first(meta(0, 0x51, bytes({7, 0xA1})) + eot()), false,
         "Error in midifile: invalid tempo at position 25!"},
        {"no tracks", header(1, 0, 96), false, "The MIDI file holds no tracks!"},
        {"event cut by file end", header(0, 1, 96) + QByteArray("MTrk") + be32(3) + bytes({0x00, 0x90, 0x3C}), false,
         "The file is incomplete: it ends inside its data", true},
        {"header cut", QByteArray("MThd") + be32(6) + be16(0), false, "The file is incomplete", true},
        {"empty file", QByteArray(), false, "Error in midi file header - 1!"},
        {"song too long", first(longTrack + eot()), false, "Error in midifile: the song is too long", true},
        {"division 0", header(1, 1, 0) + chunk(ev(0, {0x90, 60, 100}) + eot()), false,
         "Error in midifile: the resolution is 0 ticks per quarter note!"},
        {"division 0 de", header(1, 1, 0) + chunk(eot()), true,
         "Fehler in der MidiDatei: die Auflösung ist 0 Ticks pro Viertelnote!"},
        {"frame rate 26", header(1, 1, 0xE628) + chunk(eot()), false, "Error in midifile: unknown SMPTE frame rate 26!"},
        {"frame rate 128", header(1, 1, 0x8028) + chunk(eot()), true, "Fehler in der MidiDatei: unbekannte SMPTE-Bildrate 128!"},
        {"0 ticks per frame", header(1, 1, 0xE700) + chunk(eot()), false,
         "Error in midifile: the resolution is 0 ticks per SMPTE frame!"},
    };
    for (const Damaged& c : cases) {
        // The checks below do not stop the loop, so this name is what tells which row failed.
        SCOPED_TRACE(c.name);
        DecodeOptions opt;
        opt.GermanLanguage = c.german;
        Loaded l = decode(c.file, opt);
        EXPECT_FALSE(l.ok);
        // No partial song may remain, even where an earlier track was whole, as in "sysex past
        // chunk".
        EXPECT_TRUE(l.song.MidiTrack.empty());
        if (c.prefix)
            EXPECT_TRUE(l.error.startsWith(c.message)) << l.error.toStdString();
        else
            EXPECT_EQ(l.error, c.message);
    }
}

TEST(MidiFileReaderErrors, TruncatedPrefixesOfAValidFileNeverCrash)
{
    QByteArray t0 = meta(0, 0x03, "Name") + meta(0, 0x51, bytes({7, 0xA1, 0x20})) + meta(0, 0x58, bytes({4, 2, 24, 8})) + eot();
    // The second note has no status byte and reuses 90, so some cuts fall inside a running-status
    // event and others inside the System Exclusive data.
    QByteArray t1 = sysex(0, bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})) +
                    ev(0, {0x90, 60, 100}) + bytes({0x10, 62, 100}) + ev(100, {0x80, 60, 0}) + eot();
    // The count of 2 matters: a cut exactly between the two chunks leaves a well-formed file that
    // fails only because a track is missing.
    const QByteArray full = header(1, 2, 480) + chunk(t0) + chunk(t1);
    // If the whole file did not open, every prefix would fail for that reason and the loop would
    // prove nothing.
    ASSERT_TRUE(decode(full).ok);
    // The full length is left out because that file is valid. Length 0 is the empty file.
    for (int n = 0; n < full.size(); ++n) {
        Loaded l = decode(full.left(n));
        EXPECT_FALSE(l.ok) << "prefix " << n;
        EXPECT_FALSE(l.error.isEmpty());
    }
}
