/*
 * Builds ID3v2.3 tag bytes from 8-bit texts and a track number, reads them back, and swaps the tag
 * at the front of a file. Reading collects raw frame bytes in a TagInfo, then strips each frame's
 * prefix into m_text and FTrack. Saving passes the result of BuildTag to ReplaceTagInFile, which
 * also serves removal. The frame parsers skip the prefixes that BuildTag writes, so a change on
 * one side needs its match on the other.
 */
#include "playback/export/Id3v2.h"

#include "core/FileSave.h"
#include "playback/export/TagText.h"

#include <QFile>

namespace vlx {

namespace {

// Follows the order of TID3v2::Frame, because a frame's enum value indexes this table,
// TagInfo::Frame and m_text alike.
const std::array<const char*, TID3v2::kFrameCount> kFrameIDs = {
    "TIT2", "TPE1", "TALB", "TRCK", "TYER", "TCON", "COMM", "TCOM", "TENC", "TCOP", "TLAN", "WXXX", "PRIV", "SYLT"};

constexpr qint64 kCopyBuffer = 1048576;

struct TagInfo {
    QByteArray Header;   // the ten header bytes as read
    qint64 FileSize = 0;
    std::array<QByteArray, TID3v2::kFrameCount> Frame;
};

// Fails for a file shorter than ten bytes, so after a true answer the callers may index the whole
// header.
bool FetchHeader(const QString& FileName, TagInfo& tag)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    tag.Header = f.read(10);
    tag.FileSize = f.size();
    return tag.Header.size() == 10;
}

// The whole tag's size, header included; 0 when it exceeds the file.
qint64 TotalTagSize(const TagInfo& tag)
{
    const auto b = [&](int i) { return qint64(uint8_t(tag.Header[i])); };
    // Each size byte carries seven bits, and the ten header bytes are not counted in them: 00 00
    // 02 2C gives 2 x 128 + 44 + 10 = 310.
    const qint64 total = (b(6) << 21) + (b(7) << 14) + (b(8) << 7) + b(9) + 10;
    return total > tag.FileSize ? 0 : total;
}

void StoreFrameText(const QByteArray& id, const QByteArray& data, TagInfo& tag)
{
    for (int i = 0; i < TID3v2::kFrameCount; ++i) {
        if (id != kFrameIDs[size_t(i)]) continue;
        // Of repeated frames the last counts; of several private frames the longest.
        if (i == TID3v2::kLyrics && data.size() <= tag.Frame[size_t(i)].size()) continue;
        tag.Frame[size_t(i)] = data;
    }
}

void ScanFrames(const QString& FileName, TagInfo& tag)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(10)) return;
    const qint64 end = TotalTagSize(tag);
    while (f.pos() < end && !f.atEnd()) {
        const QByteArray h = f.read(10);
        // Zero padding behind the last frame ends the scan here, since it is no capital letter.
        if (h.size() != 10 || h[0] < 'A' || h[0] > 'Z') return;
        // Eight bits per byte, unlike the tag size. Widening the top byte before the shift keeps a
        // size of 0x80000000 or more positive for the check below.
        const qint64 size = (qint64(uint8_t(h[4])) << 24) | (uint8_t(h[5]) << 16) | (uint8_t(h[6]) << 8) | uint8_t(h[7]);
        const qint64 start = f.pos();
        if (size > tag.FileSize - start) return;  // a frame running past the file's end
        const QByteArray data = f.read(size);
        if (data.size() != size) return;
        StoreFrameText(h.left(4), data, tag);
        if (!f.seek(start + size)) return;
    }
}

// Everything after the first zero byte, when there is one.
QByteArray afterZero(const QByteArray& s)
{
    const qsizetype z = s.indexOf('\0');
    return z < 0 ? s : s.mid(z + 1);
}

// A zero byte and "7/12" give 7. "300" gives 0, which BuildTag takes as no track.
uint8_t TrackFromText(const QByteArray& data)
{
    // The number after the encoding byte, so that a frame written here reads back.
    QByteArray t = Trim8(data.size() > 0 && uint8_t(data[0]) <= 1 ? data.mid(1) : data);
    const qsizetype slash = t.indexOf('/');
    if (slash >= 0) t.truncate(slash);
    const int v = DecimalValue(Trim8(t));
    return v < 0 || v >= 256 ? 0 : uint8_t(v);
}

// Keeps what follows the last closing bracket: "(17)Rock" gives "Rock", a bare "(17)" an empty
// text.
QByteArray GenreFromText(const QByteArray& data)
{
    const QByteArray t = Trim8(data);
    const qsizetype p = t.lastIndexOf(')');
    return p < 0 ? t : t.mid(p + 1);
}

// Skips the encoding byte and three language letters, then the description up to its zero byte.
QByteArray CommentFromFrame(const QByteArray& data) { return Trim8(afterZero(data.mid(4))); }
QByteArray LinkFromFrame(const QByteArray& data) { return Trim8(afterZero(data.mid(1))); }

QByteArray LyricsFromFrame(const QByteArray& data)
{
    const QByteArray t = data.size() > 1 ? data.mid(1) : data;
    return Trim8(afterZero(t));
}

QByteArray SyncTextFromFrame(const QByteArray& data)
{
    // In a frame from BuildTag the two bytes left before the descriptor are not zero, so the first
    // zero ends the descriptor and zeros inside the time stamps survive.
    const QByteArray t = data.size() > 4 ? data.mid(4) : data;
    return afterZero(t);  // binary time stamps: not trimmed
}

// Puts `newTag` (may be empty: removal) in front of the file's audio, in
// place of the tag it has.
bool ReplaceTagInFile(const QString& FileName, const QByteArray* newTag)
{
    TagInfo tag;
    if (!QFile::exists(FileName) || !FetchHeader(FileName, tag)) return false;
    const bool hasTag = tag.Header.startsWith("ID3");
    if (!newTag && !hasTag) return false;
    QFile in(FileName);
    if (!in.open(QIODevice::ReadOnly)) return false;
    if (hasTag && !in.seek(TotalTagSize(tag))) return false;
    StagedFile staged(FileName);
    if (!staged.open()) return false;
    QFile& out = staged.file();
    if (newTag && out.write(*newTag) != newTag->size()) return false;
    for (;;) {
        const QByteArray chunk = in.read(kCopyBuffer);
        if (chunk.isEmpty()) break;
        if (out.write(chunk) != chunk.size()) return false;
    }
    // An empty chunk means the end or a read error alike; without this test a partly copied file
    // would replace the original.
    if (in.error() != QFileDevice::NoError) return false;
    // Closed before the commit because a platform such as Windows can refuse to replace a file
    // that is still open.
    in.close();
    return staged.commit().ok();
}

}  // namespace

const std::array<const char*, TID3v2::kFrameCount>& TID3v2::FrameIDs() { return kFrameIDs; }

void TID3v2::ResetData()
{
    FExists = false;
    FVersionID = 0;
    FSize = 0;
    FTrack = 0;
    for (QByteArray& t : m_text) t.clear();
}

void TID3v2::SetText(Frame f, const QByteArray& v)
{
    if (f == kTrack || f < 0 || f >= kFrameCount) return;
    // The synchronised text ends with binary time stamps: trimming would cut them.
    m_text[size_t(f)] = f == kSYLT ? v : Trim8(v);
}

bool TID3v2::ReadFromFile(const QString& FileName)
{
    ResetData();
    TagInfo tag;
    if (!FetchHeader(FileName, tag)) return false;
    if (!tag.Header.startsWith("ID3")) return true;
    FExists = true;
    FVersionID = uint8_t(tag.Header[3]);
    FSize = int32_t(TotalTagSize(tag));
    // For another version, or a tag longer than the file, Exists and VersionID are set but the
    // texts stay empty.
    if (FVersionID != 3 || FSize <= 0) return true;
    ScanFrames(FileName, tag);
    // The encoding byte needs no step of its own here: a leading 0 is among the values that Trim8
    // removes.
    for (Frame f : {kTitle, kArtist, kAlbum, kYear, kComposer, kEncoder, kCopyright, kLanguage})
        m_text[size_t(f)] = Trim8(tag.Frame[size_t(f)]);
    FTrack = TrackFromText(tag.Frame[kTrack]);
    m_text[kGenre] = GenreFromText(tag.Frame[kGenre]);
    m_text[kComment] = CommentFromFrame(tag.Frame[kComment]);
    m_text[kLink] = LinkFromFrame(tag.Frame[kLink]);
    m_text[kLyrics] = LyricsFromFrame(tag.Frame[kLyrics]);
    m_text[kSYLT] = SyncTextFromFrame(tag.Frame[kSYLT]);
    return true;
}

QByteArray TID3v2::BuildTag() const
{
    std::array<QByteArray, kFrameCount> data;
    for (int i = 0; i < kFrameCount; ++i) data[size_t(i)] = m_text[size_t(i)];
    data[kTrack] = FTrack ? QByteArray::number(FTrack) : QByteArray();
    if (!m_text[kComment].isEmpty()) data[kComment] = QByteArray("eng", 3) + '\0' + m_text[kComment];
    if (!m_text[kLink].isEmpty()) data[kLink] = '\0' + m_text[kLink];
    if (!m_text[kLyrics].isEmpty()) data[kLyrics] = QByteArray(kLyricsFrameOwner) + '\0' + m_text[kLyrics];
    if (!m_text[kSYLT].isEmpty())
        data[kSYLT] = QByteArray("eng\x02\x01", 5) + "Quendavorsil" + '\0' + m_text[kSYLT];

    QByteArray frames;
    for (int i = 0; i < kFrameCount; ++i) {
        const QByteArray& d = data[size_t(i)];
        if (d.isEmpty()) continue;
        // Counts the encoding byte too: "Abc" gives 4, stored as 00 00 00 04.
        const uint32_t n = uint32_t(d.size()) + 1;
        frames.append(kFrameIDs[size_t(i)], 4);
        frames.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
        frames.append(2, '\0');  // flags
        frames.append('\0');     // encoding: ISO-8859-1
        frames.append(d);
    }
    const qint64 total = frames.size();
    // Four bytes of seven bits hold at most 2^28 - 1. The empty answer makes SaveToFile fail
    // before it touches the file; a tag without any frame still has its ten header bytes and is
    // not mistaken for this case.
    if (total >= (qint64(1) << 28)) return {};
    QByteArray tag("ID3\x03\x00\x00", 6);
    tag.append(char((total >> 21) & 0x7F)).append(char((total >> 14) & 0x7F));
    tag.append(char((total >> 7) & 0x7F)).append(char(total & 0x7F));
    return tag + frames;
}

bool TID3v2::SaveToFile(const QString& FileName)
{
    const QByteArray tag = BuildTag();
    if (tag.isEmpty()) return false;
    return ReplaceTagInFile(FileName, &tag);
}

bool TID3v2::RemoveFromFile(const QString& FileName) { return ReplaceTagInFile(FileName, nullptr); }

}  // namespace vlx
