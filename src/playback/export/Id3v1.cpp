/*
 * Reads, writes and removes the tags at the end of an MP3 file: a 128-byte ID3v1 block, preceded
 * by an optional Lyrics3 block for texts that do not fit in it. Everything is located backwards
 * from the file's end, so the 128-byte block must stay last. Saving cuts an old tag first and then
 * appends the new one; removing uses the same cut. Loading fills the fields from the 128-byte
 * block and then lets the Lyrics3 fields extend or add to them.
 */
#include "playback/export/Id3v1.h"

#include "playback/export/TagText.h"

#include <QFile>

#include <algorithm>

namespace vlx {

namespace {

constexpr int kBlock = 128;
constexpr int kLyricsTail = 15;  // six size digits and "LYRICS200"

// The position in this list is the genre byte stored in the file, so entries must not be moved or
// removed.
const std::array<const char*, 148> kGenres = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal",
    "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip",
    "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop",
    "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk",
    "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk",
    "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi",
    "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock",
    // Winamp extensions
    "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic",
    "Bluegrass", "Avantgarde", "Gothic Rock", "Progessive Rock", "Psychedelic Rock", "Symphonic Rock",
    "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera",
    "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club",
    "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock",
    "Drum Solo", "A capella", "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore",
    "Terror", "Indie", "BritPop", "Afro-Punk", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal",
    "Black Metal", "Crossover", "Contemporary Christian", "Christian Rock", "Merengue", "Salsa", "Trash Metal",
    "Anime", "JPop", "Synthpop"};

// A Lyrics3 field's value limit by identifier.
int fieldLimit(const QByteArray& id)
{
    // 99999 is the largest length that the five digits of a field header can hold.
    if (id == "IMG" || id == "INF" || id == "LYR") return 99999;
    return 250;
}

// A field is a three-letter identifier, five length digits and the value, so a 4-byte value takes
// 12 bytes. LoadTagBlocks reads the same widths.
void putField(QByteArray& out, const char* id, const QByteArray& value)
{
    out.append(id);
    out.append(DecimalDigits(value.size(), 5));
    out.append(value);
}

// The bytes of `data` from `pos`, `n` of them; bytes beyond the end count as 0
// and do not move the position.
QByteArray take(const QByteArray& data, qsizetype& pos, qsizetype n)
{
    QByteArray r(n, '\0');
    // Clamping keeps the position from passing the end of the data, which lets the field loop in
    // LoadTagBlocks finish on a header that is cut short.
    const qsizetype have = std::clamp<qsizetype>(data.size() - pos, 0, n);
    if (have > 0) std::copy_n(data.constData() + pos, have, r.data());
    pos += have;
    return r;
}

}  // namespace

const std::array<const char*, 148>& GenreNames() { return kGenres; }

TID3v1::TID3v1() { ResetData(); }

void TID3v1::ResetData()
{
    FTitle.clear();
    FArtist.clear();
    FAlbum.clear();
    FAuthor.clear();
    FImages.clear();
    FLyrics.clear();
    FComment.clear();
    FYear.clear();
    // Emptied too, so that reading a file without these fields does not keep
    // what the object held before.
    FAddInfo.clear();
    FAppInfo.clear();
    FExists = FInhibit = FLyrPres = FLyrSynch = false;
    FTrack = 0;
    // 255 lies outside the genre list, so Genre() returns an empty name for it.
    FGenreID = 255;
    FVersionID = 1;
}

void TID3v1::SetAddInfo(const QByteArray& v) { FAddInfo = TrimRight8(v); }
void TID3v1::SetAlbum(const QByteArray& v) { FAlbum = TrimRight8(v); }
void TID3v1::SetAppInfo(const QByteArray& v) { FAppInfo = TrimRight8(v); }
void TID3v1::SetArtist(const QByteArray& v) { FArtist = TrimRight8(v); }
void TID3v1::SetAuthor(const QByteArray& v) { FAuthor = TrimRight8(v); }
// Comment and year are cut to their width in the block. Title, artist and album are not, because
// their full text can go into the Lyrics3 block.
void TID3v1::SetComment(const QByteArray& v) { FComment = TrimRight8(v.left(30)); }
void TID3v1::SetImages(const QByteArray& v) { FImages = Trim8(v); }
void TID3v1::SetTitle(const QByteArray& v) { FTitle = TrimRight8(v); }
void TID3v1::SetYear(const QByteArray& v) { FYear = TrimRight8(v.left(4)); }

// The comparison is exact, including case; a name not in the list gives 255.
uint8_t TID3v1::GetGenreID(const QByteArray& GenreStr)
{
    uint8_t id = 255;
    for (size_t i = 0; i < kGenres.size(); ++i)
        if (GenreStr == kGenres[i]) id = uint8_t(i);
    return id;
}

QByteArray TID3v1::Genre() const { return FGenreID < kGenres.size() ? QByteArray(kGenres[FGenreID]) : QByteArray(); }

// Revision 2 keeps a track number in the last comment byte, marked by a zero or space before it.
// Bytes 125 and 126 holding 0 and 7 mean track 7. The block must be a full 128 bytes.
uint8_t TID3v1::DetectTagRevision(const QByteArray& b)
{
    const char b125 = b[125], b126 = b[126];
    if ((b125 == 0 && b126 != 0) || (b125 == ' ' && b126 != ' ')) return 2;
    return 1;
}

// True means that the file could be read, not that it has a tag; callers look for "TAG" in
// blockOut. Without a tag the fields are left untouched, so ReadFromFile resets them beforehand.
bool TID3v1::LoadTagBlocks(const QString& FileName, QByteArray* blockOut)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const qint64 size = f.size();
    // The size digits are read first, 143 bytes before the end: a shorter
    // file cannot be read, tagged or cut.
    if (size < kBlock + kLyricsTail || !f.seek(size - kBlock - kLyricsTail)) return false;
    const QByteArray tail = f.read(kLyricsTail);
    if (tail.size() != kLyricsTail) return false;
    // Follows the tail directly, so no second seek is needed: in a 10000-byte file the tail starts
    // at 9857 and this block at 9872.
    const QByteArray block = f.read(kBlock);
    if (block.size() != kBlock) return false;
    // Handed out before the "TAG" test, so the caller gets the block of an untagged file too.
    if (blockOut) *blockOut = block;
    if (!block.startsWith("TAG")) return true;

    FExists = true;
    FVersionID = DetectTagRevision(block);
    FTitle = TrimRight8(block.mid(3, 30));
    FArtist = TrimRight8(block.mid(33, 30));
    FAlbum = TrimRight8(block.mid(63, 30));
    FYear = TrimRight8(block.mid(93, 4));
    // In revision 2 the last two of the 30 comment bytes are the marker and the track.
    FComment = TrimRight8(block.mid(97, FVersionID == 1 ? 30 : 28));
    if (FVersionID == 2) FTrack = uint8_t(block[126]);
    FGenreID = uint8_t(block[127]);

    if (tail.mid(6) != "LYRICS200") return true;
    // The size counts from "LYRICSBEGIN" to the end of the last field, without the six digits and
    // the end marker themselves.
    const int lsize = DecimalValue(tail.left(6));
    if (lsize <= 0) return true;
    // Size digits that point before the file's start cannot be read.
    if (size - kBlock - kLyricsTail - lsize < 0 || !f.seek(size - kBlock - kLyricsTail - lsize)) return false;
    if (f.read(11) != "LYRICSBEGIN") return true;
    const QByteArray data = f.read(lsize - 11);
    if (data.size() != lsize - 11) return false;

    qsizetype pos = 0;
    while (pos < data.size()) {
        const QByteArray id = take(data, pos, 3);
        const int len = DecimalValue(take(data, pos, 5));
        if (len <= 0) continue;  // a broken header: only its 8 bytes are consumed
        // A length that runs past the data yields only the bytes that are there, and the position
        // moves by that many.
        const QByteArray value = data.mid(pos, len);
        pos += value.size();
        // The long title, artist and album (ETT, EAR, EAL) count only if they begin with the text
        // from the 128-byte block. If the short title was changed without updating the long one,
        // the short one wins.
        if (id == "APP") FAppInfo = value;
        else if (id == "AUT") FAuthor = value;
        else if (id == "EAL") { if (!FAlbum.isEmpty() && value.startsWith(FAlbum)) FAlbum = value; }
        else if (id == "EAR") { if (!FArtist.isEmpty() && value.startsWith(FArtist)) FArtist = value; }
        else if (id == "ETT") { if (!FTitle.isEmpty() && value.startsWith(FTitle)) FTitle = value; }
        else if (id == "IMG") FImages = value;
        else if (id == "IND") {
            // Each flag is one character; flags absent from a shorter value read as false.
            FLyrPres = value.size() > 0 && value[0] == '1';
            FLyrSynch = value.size() > 1 && value[1] == '1';
            FInhibit = value.size() > 2 && value[2] == '1';
        } else if (id == "INF") FAddInfo = value;
        else if (id == "LYR") FLyrics = value;
        // A field of another identifier with a valid length is skipped whole.
    }
    return true;
}

// On false the fields of the 128-byte block may already be filled, since the Lyrics3 part is read
// after them.
bool TID3v1::ReadFromFile(const QString& FileName)
{
    ResetData();
    return LoadTagBlocks(FileName, nullptr);
}

// Cuts the last 128 bytes without looking for "TAG", so callers must have found the tag first or
// audio would be lost.
bool TID3v1::TruncateTagBlocks(const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadWrite)) return false;
    const qint64 size = f.size();
    if (size < kBlock) return false;
    qint64 cut = kBlock;
    if (size >= kBlock + kLyricsTail && f.seek(size - kBlock - kLyricsTail)) {
        const QByteArray tail = f.read(kLyricsTail);
        if (tail.mid(6) == "LYRICS200") {
            // The Lyrics3 block goes with the 128-byte block only when its size
            // digits lead to its begin marker; otherwise the 128-byte block
            // alone is cut, so that a damaged block never costs audio and a
            // new tag never lands behind an old one.
            const int lsize = DecimalValue(tail.left(6));
            // With a 10000-byte file and a size of 500, the block begins at 9357 and the cut is
            // 643 bytes. A size under 11 could not even hold the begin marker.
            const qint64 begin = size - kBlock - kLyricsTail - lsize;
            if (lsize >= 11 && begin >= 0 && f.seek(begin) && f.read(11) == "LYRICSBEGIN")
                cut = kBlock + kLyricsTail + lsize;
        }
    }
    return f.resize(size - cut);
}

// A file without a tag counts as success and stays unchanged.
bool TID3v1::RemoveFromFile(const QString& FileName)
{
    QByteArray block;
    if (!LoadTagBlocks(FileName, &block)) return false;
    if (!block.startsWith("TAG")) return true;
    return TruncateTagBlocks(FileName);
}

// Fields lie at fixed offsets, are cut to their width and are padded with zero bytes.
QByteArray TID3v1::BuildBlock() const
{
    QByteArray b(kBlock, '\0');
    auto put = [&](int at, const QByteArray& v, int max) { std::copy_n(v.constData(), std::min<qsizetype>(v.size(), max), b.data() + at); };
    put(0, "TAG", 3);
    put(3, FTitle, 30);
    put(33, FArtist, 30);
    put(63, FAlbum, 30);
    // A year of any length but 4 is left as zeros.
    if (FYear.size() == 4) put(93, FYear, 4);
    put(97, FComment, 30);
    // Must come after the comment, whose last two bytes it overwrites. With track 0 all 30 comment
    // bytes remain.
    if (FTrack != 0) {
        b[125] = 0;
        b[126] = char(FTrack);
    }
    b[127] = char(FGenreID);
    return b;
}

// Writes at the present end of the file, so an old tag has to be cut off before this is called.
bool TID3v1::AppendTagBlocks(const QString& FileName, const QByteArray& block)
{
    QFile f(FileName);
    // Unbuffered, so that a full disk shows in the write itself rather than
    // unnoticed when the file is closed; a half-written tag is cut off again
    // so that no broken block stays behind the audio.
    if (!f.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) return false;
    const qint64 before = f.size();
    if (!f.seek(before)) return false;
    auto failed = [&] {
        f.resize(before);
        return false;
    };
    // The Lyrics3 block is written only when some value has no place in the 128-byte block or is
    // longer than its 30 bytes there.
    const bool due = !FAddInfo.isEmpty() || !FAppInfo.isEmpty() || !FAuthor.isEmpty() || !FImages.isEmpty() ||
                     !FLyrics.isEmpty() || FAlbum.size() > 30 || FArtist.size() > 30 || FTitle.size() > 30;
    if (due) {
        // Shortens the object's own members, so after saving, a 300-byte title is 250 bytes long
        // in memory too.
        auto cut = [](QByteArray& v, const char* id) { v.truncate(fieldLimit(id)); };
        cut(FAuthor, "AUT");
        if (FAlbum.size() > 30) cut(FAlbum, "EAL");
        if (FArtist.size() > 30) cut(FArtist, "EAR");
        if (FTitle.size() > 30) cut(FTitle, "ETT");
        cut(FImages, "IMG");
        cut(FAddInfo, "INF");
        cut(FLyrics, "LYR");
        cut(FAppInfo, "APP");
        QByteArray l("LYRICSBEGIN");
        putField(l, "IND", QByteArray(FLyrPres ? "1" : "0") + (FLyrSynch ? "1" : "0"));
        if (!FAuthor.isEmpty()) putField(l, "AUT", FAuthor);
        if (FAlbum.size() > 30) putField(l, "EAL", FAlbum);
        if (FArtist.size() > 30) putField(l, "EAR", FArtist);
        if (FTitle.size() > 30) putField(l, "ETT", FTitle);
        if (!FImages.isEmpty()) putField(l, "IMG", FImages);
        if (!FAddInfo.isEmpty()) putField(l, "INF", FAddInfo);
        if (!FLyrics.isEmpty()) putField(l, "LYR", FLyrics);
        if (!FAppInfo.isEmpty()) putField(l, "APP", FAppInfo);
        // The size is taken before the digits are added, matching what the reader expects. With a
        // 4-byte author as the only text it is 11 + 10 + 12 = 33: begin marker, IND field and AUT
        // field.
        l.append(DecimalDigits(l.size(), 6));
        l.append("LYRICS200");
        if (f.write(l) != l.size()) return failed();
    }
    // Comes last because readers look for this block in the final 128 bytes.
    if (f.write(block) != block.size()) return failed();
    return true;
}

bool TID3v1::SaveToFile(const QString& FileName)
{
    // The tag carries this object's values: an old tag is cut off without
    // loading its values over the caller's.
    QByteArray old;
    // Takes the values of the old tag, which are then dropped; only the raw block is needed, to
    // see whether there is a tag to cut.
    TID3v1 scratch;
    if (!scratch.LoadTagBlocks(FileName, &old)) return false;
    if (old.startsWith("TAG") && !TruncateTagBlocks(FileName)) return false;
    return AppendTagBlocks(FileName, BuildBlock());
}

}  // namespace vlx
