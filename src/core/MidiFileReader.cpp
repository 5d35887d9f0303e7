#include "core/MidiFileReader.h"

#include "core/Ansi.h"
#include "core/CountIn.h"
#include "core/Lang.h"
#include "core/RoutingTags.h"

#include "core/FileRead.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vlx {
namespace {

// Ticks beyond this cannot be held with the song's end marks in 32 bits.
constexpr int64_t kMaxTick = std::numeric_limits<int32_t>::max() - 1024;

const QString CR = QStringLiteral("\r");

QByteArray bytes3(int32_t v)
{
    QByteArray b;
    b.append(char((v >> 16) & 0xFF)).append(char((v >> 8) & 0xFF)).append(char(v & 0xFF));
    return b;
}

class Decoder {
public:
    Decoder(const QByteArray& data, Song& song, const DecodeOptions& opt, DecodeState& state)
        : d_(reinterpret_cast<const uint8_t*>(data.constData())), size_(data.size()), song_(song), opt_(opt),
          st_(state), de_(opt.GermanLanguage)
    {
    }

    void run();

private:
    struct ChunkInfo {
        int64_t start = 0;    // S: position of "MTrk"
        int64_t length = 0;   // L
        int64_t readEnd = 0;  // where its events stop: its end, or where an event that crosses it ends
        int32_t keySigns = 0;
        int32_t events = 0;  // other than its end of track
    };

    [[noreturn]] void fail(const QString& msg) { throw EMidiError(msg); }

    [[noreturn]] void failTruncated()
    {
        fail(tr2(de_, QStringLiteral("Die Datei ist unvollständig: sie endet mitten in den Daten (Position %1).").arg(pos_),
                 QStringLiteral("The file is incomplete: it ends inside its data (position %1).").arg(pos_)));
    }

    void need(int64_t n)
    {
        if (n < 0 || pos_ + n > size_) failTruncated();
    }

    uint8_t ReadSourceByte()
    {
        need(1);
        return d_[pos_++];
    }

    uint32_t read32()
    {
        need(4);
        const uint32_t v = (uint32_t(d_[pos_]) << 24) | (uint32_t(d_[pos_ + 1]) << 16) | (uint32_t(d_[pos_ + 2]) << 8) |
                           uint32_t(d_[pos_ + 3]);
        pos_ += 4;
        return v;
    }

    uint16_t read16()
    {
        need(2);
        const uint16_t v = uint16_t((d_[pos_] << 8) | d_[pos_ + 1]);
        pos_ += 2;
        return v;
    }

    // A variable-length quantity in a 32-bit accumulator that wraps. The
    // result -1 has a message of its own; other numbers longer than four
    // bytes are refused.
    int32_t ReadSourceVarLen(bool isDelta, int64_t tickBefore)
    {
        if (pos_ < size_ && d_[pos_] < 0x80) return d_[pos_++];  // most deltas and counts: one byte
        return readLongVarLen(isDelta, tickBefore);
    }

    [[gnu::noinline]] int32_t readLongVarLen(bool isDelta, int64_t tickBefore)
    {
        const int64_t start = pos_;
        uint32_t v = 0;
        uint8_t b = 0;
        do {
            b = ReadSourceByte();
            v = (v << 7) + (b & 0x7F);
        } while (b & 0x80);
        const int32_t result = int32_t(v);
        if (isDelta && result == -1) {
            fail(tr2(de_,
                     QStringLiteral("Fehler in der MidiDatei: \"ungültiger Offset\"!") + CR + QStringLiteral("Source pointer: ") +
                         QString::number(pos_) + CR + QStringLiteral("Song position:  ") + QString::number(tickBefore),
                     QStringLiteral("Error in midifile: \"invalid offset\"!") + CR + QStringLiteral("Source pointer: ") +
                         QString::number(pos_) + CR + QStringLiteral("Song position:  ") + QString::number(tickBefore)));
        }
        if (pos_ - start > 4) {
            fail(tr2(de_, QStringLiteral("Fehler in der MidiDatei: Zahl mit mehr als 4 Bytes bei Position %1!").arg(start),
                     QStringLiteral("Error in midifile: a number longer than 4 bytes at position %1!").arg(start)));
        }
        return result;
    }

    // A count of data bytes that must lie inside the chunk; with `pastChunk`
    // they may run on past the chunk's end while the file holds them (the
    // caller then finds that the chunk ended early).
    int64_t readCount(int chunk, const ChunkInfo& c, bool pastChunk = false)
    {
        const int64_t at = pos_;
        const uint32_t n = uint32_t(ReadSourceVarLen(false, 0));
        if (pastChunk && int64_t(n) <= size_ - pos_) return int64_t(n);
        if (int64_t(n) > c.start + 8 + c.length - pos_) {
            fail(tr2(de_, QStringLiteral("Fehler in der MidiDatei: das Ereignis bei Position %1 ist länger als die Spur %2!").arg(at).arg(chunk),
                     QStringLiteral("Error in midifile: the event at position %1 is longer than track %2!").arg(at).arg(chunk)));
        }
        return int64_t(n);
    }

    int64_t addDelta(int64_t tick)
    {
        const int32_t delta = ReadSourceVarLen(true, tick);
        tick += uint32_t(delta);
        if (tick > kMaxTick)
            fail(tr2(de_, QStringLiteral("Fehler in der MidiDatei: der Song ist zu lang (Position %1)!").arg(pos_),
                     QStringLiteral("Error in midifile: the song is too long (position %1)!").arg(pos_)));
        return tick;
    }

    void clearRunningStatus(uint8_t& running) const
    {
        if (opt_.PrevCommandMode == 0) running = 0;
    }

    [[noreturn]] void failRunningStatus(uint8_t b, int64_t tick)
    {
        fail(tr2(de_,
                 QStringLiteral("Fehler in der MidiDatei: \"PrevCommand < $80\"!") + CR + QStringLiteral("Source pointer: ") +
                     QString::number(pos_) + CR + QStringLiteral("Data byte:        ") + QString::number(b) + CR +
                     QStringLiteral("Song position:  ") + QString::number(tick),
                 QStringLiteral("Error in midifile: \"PrevCommand < $80\"!")));
    }

    [[noreturn]] void failValue1(int64_t at, uint8_t v1)
    {
        fail(tr2(de_,
                 QStringLiteral("Fehler im Midifile bei Position: ") + QString::number(at) + CR + QStringLiteral("Wert1 = ") +
                     QString::number(v1) + CR + QStringLiteral("Es dürfte nicht größer als 127 sein!"),
                 QStringLiteral("Error in Midifile at position: ") + QString::number(at) + CR + QStringLiteral("Value1 = ") +
                     QString::number(v1) + CR + QStringLiteral("shouldn't be greater than 127!")));
    }

    void readHeader();
    void settleLayout();
    void readDivision();
    void warnEndedEarly(int chunk, int64_t tick);
    void checkDataBytes(int chunk, int64_t at, int count, bool& told);
    bool atTrackId() const;
    bool atHeaderId() const;
    bool atChunkId() const { return atTrackId() || atHeaderId(); }
    bool skipRestOfDamagedChunk();
    void checkChunk(int i, ChunkInfo& c, int64_t& maxTick, bool& lastEndedEarly, bool extra);
    void readChunksBeyondCount(int64_t& maxTick, bool& lastEndedEarly);
    void firstPass();
    void setUpTracks();
    void secondPass();
    void closing();

    int destination(uint8_t command, int type, int chunk) const;
    PtrMidiEvent store(int track, uint8_t command, int32_t length, uint8_t dtype, int8_t mtype, int64_t tick);
    void storeChannelMessage(int chunk, uint8_t status, uint8_t v1, uint8_t v2, int64_t tick, int64_t& remoteOpen);
    void storeMeta(int chunk, int type, const QByteArray& data, int64_t tick);
    PtrMidiEvent storeSysex(int chunk, const QByteArray& data, int64_t tick);
    void recogniseSysex(PtrMidiEvent ev, int d);
    void xfChord(PtrMidiEvent ev, int track);

    const uint8_t* d_;
    int64_t size_;
    int64_t pos_ = 0;
    Song& song_;
    const DecodeOptions& opt_;
    DecodeState& st_;
    bool de_;
    bool split_ = false;
    uint8_t formatByte_ = 0;  // the header's format number
    int chunkCount_ = 0;      // the header's count, then the track chunks read
    std::vector<ChunkInfo> chunks_;
    std::vector<int32_t> keyIndex_;  // next free key-signature entry per track
    int32_t tempoIndex_ = 0;
    int32_t meterIndex_ = 0;
    int32_t smpteTempo_ = 0;  // µs per quarter a time-code file is read with; 0: ticks per quarter
};

void Decoder::readHeader()
{
    song_.DrumsSecForceToChannel10 = false;
    song_.DrumsThirdForceToChannel10 = false;
    if (size_ < 4 || memcmp(d_, "MThd", 4) != 0) fail(QStringLiteral("Error in midi file header - 1!"));
    pos_ = 4;
    if (size_ < 8 || memcmp(d_ + 4, "\0\0\0\x06", 4) != 0) fail(QStringLiteral("Error in midi file header - 2!"));
    pos_ = 8;
    song_.MaxSongPosition = 0;
    ReadSourceByte();  // the format's high byte is not looked at
    formatByte_ = ReadSourceByte();
    chunkCount_ = read16();
    song_.FreeAllTracks();
    song_.SourceTempoElements = 0;
    readDivision();
    song_.CopyQuantWindow = song_.SourceTimeBase / 5;
    song_.TimeSignElements = 0;
}

// The layout follows the track chunks the file holds: a one-track file of
// any format is read as format 0, and format 0 is split into a conductor
// track and sixteen channel tracks.
void Decoder::settleLayout()
{
    if (chunkCount_ == 0)
        fail(tr2(de_, QStringLiteral("Die MIDI-Datei enthält keine Spuren!"), QStringLiteral("The MIDI file holds no tracks!")));
    song_.NumberOfSourceTracks = chunkCount_;
    song_.MidiFileFormat = chunkCount_ == 1 ? 0 : formatByte_;
    song_.MidiFileOrgFormat = song_.MidiFileFormat;
    split_ = song_.MidiFileFormat == 0;
    const int trackCount = split_ ? 17 : chunkCount_;
    song_.MidiTrack.resize(size_t(trackCount));
    song_.KeySignArray.assign(size_t(trackCount), TKeySignArray{});
}

void Decoder::readDivision()
{
    const uint16_t division = read16();
    if (division == 0)
        fail(tr2(de_, QStringLiteral("Fehler in der MidiDatei: die Auflösung ist 0 Ticks pro Viertelnote!"),
                 QStringLiteral("Error in midifile: the resolution is 0 ticks per quarter note!")));
    if (!(division & 0x8000)) {
        song_.SourceTimeBase = division;
        return;
    }
    // Time code: frames per second (negative) and ticks per frame. Such a
    // file is read as one of 2 quarters per second, so every event keeps its
    // time and the song saves with a resolution in ticks per quarter.
    const int frames = -int(int8_t(division >> 8));
    const int perFrame = division & 0xFF;
    if (frames != 24 && frames != 25 && frames != 29 && frames != 30)
        fail(tr2(de_, QStringLiteral("Fehler in der MidiDatei: unbekannte SMPTE-Bildrate %1!").arg(frames),
                 QStringLiteral("Error in midifile: unknown SMPTE frame rate %1!").arg(frames)));
    if (perFrame == 0)
        fail(tr2(de_, QStringLiteral("Fehler in der MidiDatei: die Auflösung ist 0 Ticks pro SMPTE-Bild!"),
                 QStringLiteral("Error in midifile: the resolution is 0 ticks per SMPTE frame!")));
    // 29 stands for 30 drop-frame, 30000/1001 frames per second: a quarter
    // then lasts 1001/1000 as long.
    const int perSecond = (frames == 29 ? 30 : frames) * perFrame;
    const bool even = perSecond % 2 == 0;
    song_.SourceTimeBase = uint16_t(even ? perSecond / 2 : perSecond);
    const int32_t quarter = even ? 500000 : 1000000;
    smpteTempo_ = frames == 29 ? quarter / 1000 * 1001 : quarter;
}

void Decoder::warnEndedEarly(int chunk, int64_t tick)
{
    st_.Warnings << tr2(de_,
                        QStringLiteral("Die Datei ist beschädigt: Spur %1 endet vorzeitig, mitten in ihren Ereignissen. "
                                       "Ihre Ereignisse bis Tick %2 wurden gelesen, die übrigen fehlen.")
                            .arg(chunk)
                            .arg(tick),
                        QStringLiteral("The file is damaged: track %1 ends early, inside its events. "
                                       "Its events up to tick %2 were read; the rest are missing.")
                            .arg(chunk)
                            .arg(tick));
}

// A channel message's data byte of 128 or more is a status byte where a
// data byte belongs: the reading goes on as before (the value is replaced
// or refused later), but what follows it in the track may be misread, so
// the user is told once per track.
void Decoder::checkDataBytes(int chunk, int64_t at, int count, bool& told)
{
    if (told) return;
    for (int k = 0; k < count; ++k) {
        if (d_[at + k] < 0x80) continue;
        told = true;
        st_.Warnings << tr2(de_,
                            QStringLiteral("Die Datei ist beschädigt: in Spur %1 steht ein Byte von 128 oder mehr, wo ein "
                                           "Datenbyte stehen muss (Position %2). Die Ereignisse ab dort sind womöglich "
                                           "falsch gelesen.")
                                .arg(chunk)
                                .arg(at + k),
                            QStringLiteral("The file is damaged: in track %1 a byte of 128 or more stands where a data "
                                           "byte belongs (position %2). The events from there on may be misread.")
                                .arg(chunk)
                                .arg(at + k));
        return;
    }
}

const char kTrackId[4] = {'M', 'T', 'r', 'k'};
const char kHeaderId[4] = {'M', 'T', 'h', 'd'};

// Whether the song keeps a meta event of this type and data length; an empty
// text stays only as a WordBox line break, and the types that hold only
// before the song's end ask `beforeEnd`.
bool keepsMeta(int type, int64_t n, bool wordBox, bool beforeEnd)
{
    switch (type) {
    case 0x00: return n == 2;
    case 0x01: return n > 0 || wordBox;
    case 0x02: case 0x03: case 0x04: case 0x06: case 0x07: case 0x08: case 0x09: return n >= 1;
    case 0x05: return n > 0;
    case 0x4B: return n >= 1;
    case 0x51: return n == 3 && beforeEnd;
    case 0x54: return n >= 1 && beforeEnd;
    case 0x58: return n == 4 && beforeEnd;
    case 0x59: return n == 2 && beforeEnd;
    case 0x7F: return n >= 1 && beforeEnd;
    default: return false;
    }
}

bool Decoder::atTrackId() const { return size_ - pos_ >= 4 && memcmp(d_ + pos_, kTrackId, 4) == 0; }
bool Decoder::atHeaderId() const { return size_ - pos_ >= 4 && memcmp(d_ + pos_, kHeaderId, 4) == 0; }

// The rest of the events of a chunk that ended early stand where the next
// chunk should begin: that chunk is looked for behind them, so the tracks
// after a damaged one are kept. The search stops at a second header too,
// which begins another song. False when neither follows.
bool Decoder::skipRestOfDamagedChunk()
{
    if (pos_ >= size_ || atChunkId()) return true;
    for (const uint8_t* p = d_ + pos_; size_ - (p - d_) >= 4; ++p) {
        p = static_cast<const uint8_t*>(memchr(p, 'M', size_t(size_ - (p - d_) - 3)));
        if (!p) break;
        if (p[1] == 'T' && ((p[2] == 'r' && p[3] == 'k') || (p[2] == 'h' && p[3] == 'd'))) {
            pos_ = p - d_;
            return true;
        }
    }
    return false;
}

void Decoder::firstPass()
{
    chunks_.assign(size_t(chunkCount_), ChunkInfo{});
    int64_t maxTick = 0;
    bool lastEndedEarly = false;  // the chunk before ended inside its events
    for (int i = 0; i < chunkCount_; ++i) {
        if (lastEndedEarly) skipRestOfDamagedChunk();
        checkChunk(i, chunks_[size_t(i)], maxTick, lastEndedEarly, false);
    }
    readChunksBeyondCount(maxTick, lastEndedEarly);
    song_.MaxSongPosition = int32_t(std::max<int64_t>(SongEndBehind(maxTick), kShortestSongEnd));
}

// Track chunks behind the number the header counts are read as well, where
// they hold events; other chunks there are skipped, and bytes that start no
// chunk end the file. A chunk there that cannot be read is left out, with
// everything behind it, and the user is told; one that holds no event loses
// nothing and is left out quietly. A second header begins another song (a
// file written twice, or songs joined): the song ends before it, nothing
// behind it is read, and the user is told.
void Decoder::readChunksBeyondCount(int64_t& maxTick, bool& lastEndedEarly)
{
    const int counted = chunkCount_;
    size_t kept = chunks_.size();  // the chunks up to the last one that holds an event
    int64_t keptMaxTick = maxTick;
    qsizetype keptWarnings = st_.Warnings.size();
    QString damaged;
    int64_t secondHeader = -1;  // where a second header stands
    while (chunks_.size() < 0xFFFF) {  // a save counts its tracks in 16 bits
        if (lastEndedEarly && !skipRestOfDamagedChunk()) break;
        // Chunks of other kinds: an ID of four printable characters and a
        // length; one that runs past the file ends it.
        while (!atChunkId() && size_ - pos_ >= 8 &&
               std::all_of(d_ + pos_, d_ + pos_ + 4, [](uint8_t b) { return b >= 0x20 && b <= 0x7E; })) {
            pos_ += 4;
            const int64_t length = read32();
            if (length > size_ - pos_) {
                pos_ = size_;
                break;
            }
            pos_ += length;
        }
        if (atHeaderId()) {
            secondHeader = pos_;
            break;
        }
        if (!atTrackId()) break;
        const int i = int(chunks_.size());
        ChunkInfo c;
        try {
            checkChunk(i, c, maxTick, lastEndedEarly, true);
        } catch (const EMidiError& e) {
            damaged = tr2(de_,
                          QStringLiteral("Die Datei ist beschädigt: ihr Kopf zählt nur %1 ihrer Spuren. Spur %2 "
                                         "dahinter ist nicht lesbar und fehlt mit allem, was ihr folgt: ")
                                  .arg(counted)
                                  .arg(i) +
                              e.Message,
                          QStringLiteral("The file is damaged: its header counts only %1 of its tracks. Track %2 "
                                         "behind them cannot be read and is missing, with all that follows it: ")
                                  .arg(counted)
                                  .arg(i) +
                              e.Message);
            break;
        }
        chunks_.push_back(c);
        if (c.events > 0) {
            kept = chunks_.size();
            keptMaxTick = maxTick;
            keptWarnings = st_.Warnings.size();
        }
    }
    chunks_.resize(kept);
    maxTick = keptMaxTick;
    st_.Warnings.erase(st_.Warnings.begin() + keptWarnings, st_.Warnings.end());
    chunkCount_ = int(kept);
    if (chunkCount_ > counted) {
        st_.Warnings << tr2(de_,
                            QStringLiteral("Die Datei ist beschädigt: ihr Kopf zählt nur %1 ihrer %2 Spuren. "
                                           "Alle %2 Spuren wurden gelesen.")
                                .arg(counted)
                                .arg(chunkCount_),
                            QStringLiteral("The file is damaged: its header counts only %1 of its %2 tracks. "
                                           "All %2 tracks were read.")
                                .arg(counted)
                                .arg(chunkCount_));
    }
    if (!damaged.isEmpty()) st_.Warnings << damaged;
    if (secondHeader >= 0) {
        st_.Warnings << tr2(de_,
                            QStringLiteral("Die Datei enthält hinter ihrem Song einen zweiten Kopf (Position %1). Was ihm "
                                           "folgt, wurde nicht gelesen.")
                                .arg(secondHeader),
                            QStringLiteral("The file holds a second header after its song (position %1). What follows it "
                                           "was not read.")
                                .arg(secondHeader));
    }
}

// Checks the structure of the track chunk at the read position and counts
// what the second pass needs. A chunk behind the header's count (`extra`)
// has its data bytes checked here too, so that it is left out whole if the
// building would fail on it.
void Decoder::checkChunk(int i, ChunkInfo& c, int64_t& maxTick, bool& lastEndedEarly, bool extra)
{
    lastEndedEarly = false;
    c.start = pos_;
    for (int k = 0; k < 4; ++k) {
        if (pos_ >= size_) {
            fail(tr2(de_,
                     QStringLiteral("Die Datei ist unvollständig: die Spur %1 von %2 fehlt!").arg(i).arg(chunkCount_),
                     QStringLiteral("The file is incomplete: track %1 of %2 is missing!").arg(i).arg(chunkCount_)));
        }
        if (ReadSourceByte() != uint8_t(kTrackId[k])) {
            fail(tr2(de_, QStringLiteral("Fehler im TrackHeader %1 bei %2!").arg(i).arg(pos_),
                     QStringLiteral("Error in track header %1 at %2!").arg(i).arg(pos_)));
        }
    }
    c.length = read32();
    if (c.start + 8 + c.length > size_) {
        fail(tr2(de_, QStringLiteral("Fehler in der MidiDatei: die Spur %1 reicht über das Dateiende hinaus!").arg(i),
                 QStringLiteral("Error in midifile: track %1 runs past the end of the file!").arg(i)));
    }
    const int64_t end = c.start + 8 + c.length;
    c.readEnd = end;
    uint8_t running = 0;
    int64_t tick = 0;
    int64_t lastTick = 0;  // of the last event read whole
    bool endOfTrack = false;
    bool toldDataByte = false;
    // The file ends inside an event: the chunk ended early. Its events
    // up to there are kept and the reading stops before that event.
    auto endsEarly = [&](int64_t eventStart) {
        c.readEnd = eventStart;
        lastEndedEarly = true;
        warnEndedEarly(i, lastTick);
        pos_ = end;
    };
    while (pos_ < end) {
        const int64_t eventStart = pos_;
        tick = addDelta(tick);
        if (pos_ >= size_) {  // its status lies past the file
            endsEarly(eventStart);
            break;
        }
        const uint8_t b = ReadSourceByte();
        bool raisesEnd = true;
        bool stored = true;  // the second pass keeps it (near enough)
        if ((b >= 0x80 && b <= 0xBF) || (b >= 0xE0 && b <= 0xEF)) {
            running = b;
            need(2);
            if (extra && d_[pos_] > 0x7F) failValue1(pos_ + 2, d_[pos_]);
            checkDataBytes(i, pos_, 2, toldDataByte);
            pos_ += 2;
        } else if (b >= 0xC0 && b <= 0xDF) {
            running = b;
            need(1);
            if (extra && d_[pos_] > 0x7F) failValue1(pos_ + 1, d_[pos_]);
            checkDataBytes(i, pos_, 1, toldDataByte);
            pos_ += 1;
        } else if (b == 0xF0 || b == 0xF7) {
            clearRunningStatus(running);
            const int64_t n = readCount(i, c, true);
            pos_ += n;
            stored = b == 0xF0 && n > 0;
        } else if (b >= 0xF1 && b <= 0xF6) {
            fail(QStringLiteral("Error in midifile - Command is $F1 to $F6!"));
        } else if (b >= 0xF8 && b <= 0xFC) {
            clearRunningStatus(running);
            stored = false;
        } else if (b == 0xFD || b == 0xFE) {
            fail(QStringLiteral("Error in midifile - Command = $FE!"));
        } else if (b == 0xFF) {
            clearRunningStatus(running);
            const uint8_t t = ReadSourceByte();
            const int64_t at = pos_;
            const int64_t n = readCount(i, c, true);
            if (t == 0x2F && n != 0) fail(QStringLiteral("Error in midifile - Cmd $2F with length <> 0!"));
            if (t >= 0x2F) raisesEnd = false;
            // Where the song ends is known only once every chunk is read,
            // and a WordBox mark only while building: either is taken to
            // keep the event.
            stored = keepsMeta(t, n, opt_.WordBoxSearch, true);
            const bool intoLists = (i == 0);
            // A time-code file keeps the one tempo it is read with.
            if (t == 0x51 && intoLists && !smpteTempo_) {
                if (n < 3)
                    fail(tr2(de_, QStringLiteral("Fehler in der MidiDatei: ungültiges Tempo bei Position %1!").arg(at),
                             QStringLiteral("Error in midifile: invalid tempo at position %1!").arg(at)));
                song_.SourceTempoElements += 1;
            }
            if (t == 0x58 && intoLists) {
                if (n < 4 || d_[pos_ + 1] >= 8)
                    fail(tr2(de_, QStringLiteral("Fehler in der MidiDatei: ungültige Taktart bei Position %1!").arg(at),
                             QStringLiteral("Error in midifile: invalid time signature at position %1!").arg(at)));
                song_.TimeSignElements += 1;
            }
            if (t == 0x59) c.keySigns += 1;
            pos_ += n;
            if (t == 0x2F) {
                endOfTrack = true;
                if (pos_ > end) c.readEnd = pos_;  // it crossed the end: the next chunk follows it
                pos_ = std::max(pos_, end);
                break;
            }
        } else {  // below 0x80: running status
            if (running == 0) failRunningStatus(b, tick);
            if (!(running >= 0xC0 && running <= 0xDF)) {
                need(1);
                checkDataBytes(i, pos_, 1, toldDataByte);
                pos_ += 1;
            }
        }
        lastTick = tick;
        if (stored) c.events += 1;
        if (raisesEnd && tick > maxTick) maxTick = tick;
        // An event that runs on past the chunk's declared end is read
        // whole and ends the chunk; the next chunk is read from there.
        // Where none begins there, the chunk's length ended inside its
        // events and the rest of them stand in the way.
        if (pos_ > end) {
            c.readEnd = pos_;
            if (pos_ < size_ && !atChunkId()) {
                warnEndedEarly(i, lastTick);
                lastEndedEarly = true;
            }
            break;
        }
    }
    // A chunk without its end of track, followed by more bytes that
    // start no other chunk: its declared length ended inside its events
    // (between two of them).
    const auto chunkAt = [&](int64_t at) {
        return size_ - at >= 4 && (memcmp(d_ + at, kTrackId, 4) == 0 || memcmp(d_ + at, kHeaderId, 4) == 0);
    };
    if (!endOfTrack && c.readEnd == end && end < size_ && !chunkAt(end)) {
        warnEndedEarly(i, lastTick);
        lastEndedEarly = true;
    }
}

void Decoder::setUpTracks()
{
    ResetCountIns(song_);
    // Key signatures: a split song keeps them all in its conductor track.
    if (split_) {
        int32_t total = 0;
        for (const ChunkInfo& c : chunks_) total += c.keySigns;
        song_.KeySignArray[0].Elements = total;
    } else {
        for (int i = 0; i < chunkCount_; ++i) song_.KeySignArray[size_t(i)].Elements = chunks_[size_t(i)].keySigns;
    }
    const int32_t delay0 = opt_.Routes.empty() ? 0 : opt_.Routes[0].Delay;
    for (size_t t = 0; t < song_.MidiTrack.size(); ++t) {
        song_.KeySignArray[t].ValArray.assign(size_t(song_.KeySignArray[t].Elements), TKeySigns{});
        TMyTrack& trk = song_.MidiTrack[t];
        trk.TrkDelay = delay0;
        trk.TrkEventCounter = 0;
        trk.TrkIgnore = false;
        trk.TrkListIndex = 1;
        trk.TrkMidiIndex = -1;
        trk.TrkPatchNumber = -1;
        trk.TrkPlayEvent = nullptr;
        trk.TrkName.clear();
        AppendEvent(trk, NewAnchorEvent());
    }
    keyIndex_.assign(song_.MidiTrack.size(), 0);

    if (song_.SourceTempoElements == 0) song_.SourceTempoElements = 1;
    song_.SourceTempoElements += 1;
    song_.SourceTempo.assign(size_t(song_.SourceTempoElements), TTempo{});
    for (TTempo& t : song_.SourceTempo) t.SongPosition = -1;
    if (song_.TimeSignElements == 0) song_.TimeSignElements = 1;
    song_.TimeSignElements += 1;
    song_.TimeSignature.assign(size_t(song_.TimeSignElements), TTimeSign{});
    for (TTimeSign& t : song_.TimeSignature) t.SongPosition = -1;

    song_.TickPositionOfFirstNote = song_.MaxSongPosition;
    st_.WordBoxFormat = false;
    song_.HyphenArrayElements = 0;
    song_.KaraokeArrayElements = 0;
    song_.SysexTrack = -1;
    song_.XF_ChordsArrayElements = 0;
    song_.XF_Format = false;
    song_.XF_Track = -1;
    song_.XGSystemOnPresentOnLoad = false;
    song_.MotifMartor = nullptr;
    song_.SysexFoundOnTrack = -1;
    tempoIndex_ = 0;
    meterIndex_ = 0;
    pos_ = 14;
}

int Decoder::destination(uint8_t command, int type, int chunk) const
{
    return split_ ? SplitTrackOf(command, type) : chunk;
}

PtrMidiEvent Decoder::store(int track, uint8_t command, int32_t length, uint8_t dtype, int8_t mtype, int64_t tick)
{
    PtrMidiEvent ev = NewMidiEvent();
    ev->Command = command;
    ev->DLength = length;
    ev->DType = dtype;
    ev->MType = mtype;
    ev->Position = int32_t(tick);
    AppendEvent(song_.MidiTrack[size_t(track)], ev);
    return ev;
}

void Decoder::storeChannelMessage(int chunk, uint8_t status, uint8_t v1, uint8_t v2, int64_t tick, int64_t& remoteOpen)
{
    const uint8_t kind = status & 0xF0;
    const int ch = status & 0x0F;
    const bool twoBytes = !(kind == 0xC0 || kind == 0xD0);
    uint8_t command = status;
    if (kind == 0x90 && twoBytes && v2 == 0) {  // note-on with velocity 0 is a note-off
        command = uint8_t(0x80 | ch);
        v2 = 0x11;
    }
    const int d = destination(status, -1, chunk);
    PtrMidiEvent ev = store(d, command, twoBytes ? 3 : 2, 1, -1, tick);
    if (v1 > 0x7F) failValue1(pos_, v1);
    if (!twoBytes) v2 = 0;
    if (v2 > 0x7F) v2 = ((command & 0xF0) == 0x80) ? 0x11 : 0x7F;
    ev->Value[0] = ev->ValueOrg[0] = v1;
    ev->Value[1] = ev->ValueOrg[1] = v2;

    // First values, leaving out the lyrics prompter's remote-control sequence
    // on channel 16 (bank select 77, then LSB and program within a few ticks).
    bool record = true;
    if (status == 0xBF && v1 == 0 && v2 == 77 && tick < 100 && !song_.FirstControllers[15][0]) {
        record = false;
        remoteOpen = tick;
    } else if (remoteOpen >= 0 && status == 0xBF && v1 == 32 && tick - remoteOpen < 20) {
        record = false;
    } else if (remoteOpen >= 0 && kind == 0xC0 && ch == 15 && tick - remoteOpen < 40) {
        record = false;
        remoteOpen = -1;
    }
    if (record) {
        if (kind == 0xB0 && !song_.FirstControllers[ch][v1]) song_.FirstControllers[ch][v1] = ev;
        if (kind == 0xC0 && !song_.FirstPatches[ch]) song_.FirstPatches[ch] = ev;
    }
    if (kind == 0x90 && (command & 0xF0) == 0x90 && v2 > 0 && tick >= 5) CollectCountInNote(song_, ch, ev, d);
}

void Decoder::xfChord(PtrMidiEvent ev, int track)
{
    auto fix = [](char& c) {
        switch (uint8_t(c)) {
        case 0x21: c = char(0x37); break;  // C flat is B
        case 0x24: c = char(0x33); break;  // F flat is E
        case 0x43: c = char(0x34); break;  // E sharp is F
        case 0x47: c = char(0x31); break;  // B sharp is C
        default: break;
        }
    };
    fix(ev->Meta[3]);
    fix(ev->Meta[5]);
    song_.XF_Format = true;
    song_.XF_Track = track;
    song_.XF_ChordsArrayElements += 1;
}

void Decoder::storeMeta(int chunk, int type, const QByteArray& data, int64_t tick)
{
    const int n = int(data.size());
    if (!keepsMeta(type, n, st_.WordBoxFormat, tick < song_.MaxSongPosition)) return;

    int mtype = type;
    QByteArray meta = data;
    if (st_.WordBoxFormat && type == 0x01) {
        mtype = 0x05;
        meta.append('\r');
    } else if (st_.WordBoxFormat && type == 0x05) {
        meta.append('\r');
    }
    const int d = destination(0xFF, mtype, chunk);
    // An event after the song's end would break the track's order; a text of
    // type 0x4B there is kept at the end tick instead.
    const int64_t at = std::min<int64_t>(tick, song_.MaxSongPosition);
    PtrMidiEvent ev = store(d, 0xFF, int32_t(meta.size()), 2, int8_t(mtype), at);
    ev->Meta = meta;

    TMyTrack& trk = song_.MidiTrack[size_t(d)];
    if (type == 0x03) {
        if (trk.TrkName.isEmpty()) trk.TrkName = ansiToString(data);
        else if (d == 0) ev->DLength = 0;
    } else if (type == 0x04) {
        RoutingTagContext ctx;
        ctx.Routes = &opt_.Routes;
        ctx.RouteIndex = &st_.RouteIndex;
        ctx.MidiFileFormat = song_.MidiFileFormat;
        ctx.SplitLayout = split_;
        ApplyRoutingTag(song_, ev, d, ctx);
    } else if (type == 0x59) {
        TKeySignArray& ks = song_.KeySignArray[size_t(d)];
        int32_t& m = keyIndex_[size_t(d)];
        if (m < ks.Elements) {
            ks.ValArray[size_t(m)].MidiEvent = ev;
            ks.ValArray[size_t(m)].SF = uint8_t(data[0]);
            ks.ValArray[size_t(m)].MI = uint8_t(data[1]);
            m += 1;
        }
    } else if (type == 0x7F) {
        if (n >= 7 && uint8_t(data[0]) == 0x43 && uint8_t(data[1]) == 0x7B && uint8_t(data[2]) == 0x01) xfChord(ev, d);
    }
}

PtrMidiEvent Decoder::storeSysex(int chunk, const QByteArray& data, int64_t tick)
{
    const int d = destination(0xF0, -1, chunk);
    PtrMidiEvent ev = store(d, 0xF0, int32_t(data.size()), 2, -1, tick);
    ev->Meta = data;
    song_.SysexFoundOnTrack = d;
    return ev;
}

// What a whole System Exclusive message tells about the song; run once its
// last packet is read.
void Decoder::recogniseSysex(PtrMidiEvent ev, int d)
{
    const QByteArray data = ev->Meta;
    auto begins = [&](std::initializer_list<int> prefix) {
        if (data.size() < qsizetype(prefix.size())) return false;
        int k = 0;
        for (int b : prefix)
            if (uint8_t(data[k++]) != b) return false;
        return true;
    };
    if (data.size() > 4 && begins({0x00, 0x20, 0x24, 0x00})) st_.WordBoxFormat = opt_.WordBoxSearch;
    if (begins({0x43, 0x10, 0x7F, 0x03, 0x36, 0x00, 0x4D})) song_.MotifMartor = ev;
    if (data.size() == 8 && begins({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7})) song_.XGSystemOnPresentOnLoad = true;
    if (data.size() == 8 && begins({0x43, 0x7E, 0x02})) {
        // An XF chord sent as System Exclusive becomes the chord meta event.
        ev->Command = 0xFF;
        ev->DType = 2;
        ev->MType = 0x7F;
        ev->DLength = 7;
        ev->Meta.truncate(7);
        ev->Meta[1] = char(0x7B);
        ev->Meta[2] = char(0x01);
        xfChord(ev, d);
    }
}

void Decoder::secondPass()
{
    if (smpteTempo_) {
        // The tempo a time-code file is read with stands at its start, as
        // the file's own would: it plays, shows and saves the same way.
        TTempo& e = song_.SourceTempo[size_t(tempoIndex_++)];
        e.SongPosition = 0;
        e.TempoLongInt = e.OriginalTempoLongint = e.OldTempoLongInt = smpteTempo_;
        e.Tempo = uint16_t(uint32_t(std::nearbyint(60000000.0 / smpteTempo_)));
        storeMeta(0, 0x51, bytes3(smpteTempo_), 0);
    }
    for (int i = 0; i < chunkCount_; ++i) {
        const ChunkInfo& c = chunks_[size_t(i)];
        pos_ = c.start + 8;
        const int64_t end = c.start + 8 + c.length;
        uint8_t running = 0;
        int64_t tick = 0;
        int64_t remoteOpen = -1;  // tick at which the remote-control window opened
        // A System Exclusive message sent in packets: its first packet (F0,
        // no closing F7) is stored at its tick, and the F7 packets that
        // follow in the chunk are added to it until one ends with F7.
        PtrMidiEvent openSysex = nullptr;
        const auto closeSysex = [&] {
            if (openSysex) recogniseSysex(openSysex, destination(0xF0, -1, i));
            openSysex = nullptr;
        };
        while (pos_ < c.readEnd) {
            tick = addDelta(tick);
            uint8_t b = ReadSourceByte();
            if (b < 0x80) {
                // running status was checked in the first pass
                const uint8_t status = running;
                const bool two = !(status >= 0xC0 && status <= 0xDF);
                const uint8_t v2 = two ? ReadSourceByte() : 0;
                storeChannelMessage(i, status, b, v2, tick, remoteOpen);
            } else if (b <= 0xEF) {
                running = b;
                const bool two = !(b >= 0xC0 && b <= 0xDF);
                const uint8_t v1 = ReadSourceByte();
                const uint8_t v2 = two ? ReadSourceByte() : 0;
                storeChannelMessage(i, b, v1, v2, tick, remoteOpen);
            } else if (b == 0xF0 || b == 0xF7) {
                clearRunningStatus(running);
                const int64_t n = readCount(i, c, true);  // the first pass checked where it ends
                const QByteArray data(reinterpret_cast<const char*>(d_ + pos_), qsizetype(n));
                pos_ += n;
                if (b == 0xF0 && n > 0) {
                    closeSysex();
                    openSysex = storeSysex(i, data, tick);
                } else if (b == 0xF7 && openSysex) {
                    openSysex->Meta += data;
                    openSysex->DLength = int32_t(openSysex->Meta.size());
                }
                if (openSysex && uint8_t(openSysex->Meta.back()) == 0xF7) closeSysex();
            } else if (b >= 0xF8 && b <= 0xFC) {
                clearRunningStatus(running);
            } else if (b == 0xFF) {
                clearRunningStatus(running);
                const uint8_t t = ReadSourceByte();
                const int64_t n = readCount(i, c, true);
                const QByteArray data(reinterpret_cast<const char*>(d_ + pos_), qsizetype(n));
                pos_ += n;
                if (t == 0x2F) {
                    pos_ = end;
                    break;
                }
                if (t == 0x51 && smpteTempo_) continue;  // the file's own tempo does not apply
                if (i == 0 && t == 0x51 && tempoIndex_ < song_.SourceTempoElements) {
                    TTempo& e = song_.SourceTempo[size_t(tempoIndex_++)];
                    e.SongPosition = int32_t(tick);
                    int32_t us = (uint8_t(data[0]) << 16) | (uint8_t(data[1]) << 8) | uint8_t(data[2]);
                    if (us == 0) us = 500000;
                    e.TempoLongInt = us;
                    e.Tempo = uint16_t(uint32_t(std::nearbyint(60000000.0 / us)));
                    e.OriginalTempoLongint = e.OldTempoLongInt = us;
                }
                if (i == 0 && t == 0x58 && meterIndex_ < song_.TimeSignElements) {
                    TTimeSign& e = song_.TimeSignature[size_t(meterIndex_++)];
                    e.Numerator = uint8_t(data[0]);
                    e.Denominator = uint8_t(1u << (uint8_t(data[1]) % 32));
                    e.TicksInMClick = uint8_t(data[2]);
                    e._32NotesInQNote = uint8_t(data[3]);
                    e.SongPosition = int32_t(tick);
                }
                storeMeta(i, t, data, tick);
            }
            // 0xF1..0xF6, 0xFD, 0xFE were refused in the first pass
        }
        // A message whose last packet never came is kept as read; it is
        // not sent to a port (no closing F7), but saved as it stands.
        closeSysex();
    }
}

void Decoder::closing()
{
    if (split_) {
        song_.MidiFileFormat = 1;
        song_.NumberOfSourceTracks = 17;
    }
    // Several chunks of a format-0 file are merged into one set of channel
    // tracks; their events are put in time order before the end is added.
    if (split_ && chunkCount_ > 1)
        for (TMyTrack& trk : song_.MidiTrack) SortTrackEvents(trk);
    for (TMyTrack& trk : song_.MidiTrack) {
        AppendEvent(trk, NewEndOfTrackEvent(song_.MaxSongPosition));
        trk.TrkPlayEvent = trk.TrkFirstEvent;
    }
    DetectCountIns(song_);

    for (TMyTrack& trk : song_.MidiTrack) trk.TrkMidiIndex = TrackMidiIndexOf(TrackChannels(trk));

    // Key-signature entries the file counted but did not carry in a usable
    // form are dropped, so every entry names its event.
    for (TKeySignArray& ks : song_.KeySignArray) {
        size_t used = 0;
        while (used < ks.ValArray.size() && ks.ValArray[used].MidiEvent) ++used;
        ks.ValArray.resize(used);
        ks.Elements = int32_t(used);
    }

    ATempo& tempo = song_.SourceTempo;
    if (tempo[0].SongPosition == -1) {
        tempo[0].SongPosition = 0;
        tempo[0].Tempo = 120;
        tempo[0].TempoLongInt = 500000;
    }
    for (size_t k = 1; k < tempo.size(); ++k) {
        if (tempo[k].SongPosition != -1) continue;
        tempo[k].OldTempoLongInt = tempo[k - 1].OldTempoLongInt;
        tempo[k].OriginalTempoLongint = tempo[k - 1].OriginalTempoLongint;
        tempo[k].Tempo = tempo[k - 1].Tempo;
        tempo[k].TempoLongInt = tempo[k - 1].TempoLongInt;
        tempo[k].SongPosition = song_.MaxSongPosition + 1;
    }
    ATimeSign& meter = song_.TimeSignature;
    if (meter[0].SongPosition == -1) {
        meter[0].Numerator = 4;
        meter[0].Denominator = 4;
        meter[0].SongPosition = 0;
    }
    for (size_t k = 1; k < meter.size(); ++k) {
        if (meter[k].SongPosition != -1) continue;
        meter[k]._32NotesInQNote = meter[k - 1]._32NotesInQNote;
        meter[k].Denominator = meter[k - 1].Denominator;
        meter[k].Numerator = meter[k - 1].Numerator;
        meter[k].TicksInMClick = meter[k - 1].TicksInMClick;
        meter[k].SongPosition = song_.MaxSongPosition + 1;
    }
}

void Decoder::run()
{
    st_.Warnings.clear();
    readHeader();
    firstPass();
    settleLayout();
    setUpTracks();
    secondPass();
    closing();
    if (opt_.CheckSysexs) opt_.CheckSysexs(song_);
}

}  // namespace

int SplitTrackOf(uint8_t command, int metaType)
{
    if (command >= 0x80 && command <= 0xEF) return (command & 0x0F) + 1;
    if (command == 0xF0) return 10;
    if (metaType == 0x51 || metaType == 0x54 || metaType == 0x58 || metaType == 0x59) return 0;
    return 1;
}

void DecodeMidiData(const QByteArray& data, Song& song, const DecodeOptions& opt, DecodeState& state)
{
    Decoder(data, song, opt, state).run();
}

bool ReadMidiData(const QByteArray& data, Song& song, const DecodeOptions& opt, DecodeState& state, QString* error)
{
    Song fresh;
    DecodeState st = state;
    try {
        DecodeMidiData(data, fresh, opt, st);
    } catch (const EMidiError& e) {
        if (error) *error = e.Message;
        return false;
    } catch (const std::bad_alloc&) {
        if (error) *error = QStringLiteral("Error allocating memory!");
        return false;
    }
    song = std::move(fresh);
    state = st;
    return true;
}

bool ReadSongFileBytes(const QString& path, bool german, QByteArray& data, QString& message)
{
    const QString named = QStringLiteral("\r\"") + path + QStringLiteral("\"");
    const FileReadResult r = ReadFileBytes(path, data);
    if (!r.ok()) {
        const QString what = r.status == FileReadResult::ReadFault
                                 ? tr2(german, QStringLiteral("Fehler beim Lesen der Datei"), QStringLiteral("Error reading the midi file"))
                                 : tr2(german, QStringLiteral("Fehler beim Zugriff auf der Datei"), QStringLiteral("Error opening the midi file"));
        message = what + named + u'\r' + FileReadReason(r, german);
        return false;
    }
    if (data.size() < 24) {
        data.clear();
        message = tr2(german, QStringLiteral("Fehler in der Mididatei: Datei zu kurz!"),
                      QStringLiteral("Error in midifile: file too short!")) +
                  named;
        return false;
    }
    return true;
}

bool ReadMidiFile(const QString& path, Song& song, const DecodeOptions& opt, DecodeState& state, QString* error)
{
    QByteArray data;
    QString message;
    if (!ReadSongFileBytes(path, opt.GermanLanguage, data, message)) {
        if (error) *error = message;
        return false;
    }
    if (!ReadMidiData(data, song, opt, state, error)) {
        if (error && !error->isEmpty()) *error += QStringLiteral("\r\"") + path + u'"';
        return false;
    }
    song.MidiFileName = path;
    return true;
}

}  // namespace vlx
