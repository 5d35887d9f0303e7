#pragma once
// The tag at the end of an MP3 file: the 128-byte ID3v1 block (layout 1.0, or
// 1.1 with a track byte) and, directly in front of it, a Lyrics3 v2.00 block
// with the lyrics, texts too long for the 128-byte block and further fields.
// Texts are 8-bit strings in the ANSI code page. File operations answer true
// or false and never throw; the caller reports a failure.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace vlx {

// The published ID3v1 genre list with the Winamp extensions (0..147).
const std::array<const char*, 148>& GenreNames();

class TID3v1 {
public:
    TID3v1();

    void ResetData();
    // True also for a file without a tag (Exists stays false).
    bool ReadFromFile(const QString& FileName);
    // Cuts the 128-byte block and a Lyrics3 block in front of it off the file;
    // the values of that tag are loaded into this object first. True when the
    // file had no tag.
    bool RemoveFromFile(const QString& FileName);
    // Replaces any tag of the file by one built from this object's values.
    bool SaveToFile(const QString& FileName);

    // The index of the last genre name equal to GenreStr (case counts), 255 when none.
    static uint8_t GetGenreID(const QByteArray& GenreStr);
    QByteArray Genre() const;

    const QByteArray& AddInfo() const { return FAddInfo; }
    const QByteArray& Album() const { return FAlbum; }
    const QByteArray& AppInfo() const { return FAppInfo; }
    const QByteArray& Artist() const { return FArtist; }
    const QByteArray& Author() const { return FAuthor; }
    const QByteArray& Comment() const { return FComment; }
    bool Exists() const { return FExists; }
    uint8_t GenreID() const { return FGenreID; }
    const QByteArray& Images() const { return FImages; }
    bool Inhibit() const { return FInhibit; }
    const QByteArray& Lyrics() const { return FLyrics; }
    bool LyricsPresent() const { return FLyrPres; }
    bool LyricsSynchro() const { return FLyrSynch; }
    const QByteArray& Title() const { return FTitle; }
    uint8_t Track() const { return FTrack; }
    uint8_t VersionID() const { return FVersionID; }
    const QByteArray& Year() const { return FYear; }

    void SetAddInfo(const QByteArray& v);
    void SetAlbum(const QByteArray& v);
    void SetAppInfo(const QByteArray& v);
    void SetArtist(const QByteArray& v);
    void SetAuthor(const QByteArray& v);
    void SetComment(const QByteArray& v);
    void SetGenreID(uint8_t v) { FGenreID = v; }
    void SetImages(const QByteArray& v);
    void SetInhibit(bool v) { FInhibit = v; }
    void SetLyrics(const QByteArray& v) { FLyrics = v; }
    void SetLyricsPresent(bool v) { FLyrPres = v; }
    void SetLyricsSynchro(bool v) { FLyrSynch = v; }
    void SetTitle(const QByteArray& v);
    void SetTrack(uint8_t v) { FTrack = v; }
    void SetYear(const QByteArray& v);

private:
    // Loads the values of the file's tag into this object; `block` gets the
    // last 128 bytes (empty when the file is shorter).
    bool LoadTagBlocks(const QString& FileName, QByteArray* block);
    static uint8_t DetectTagRevision(const QByteArray& block);
    static bool TruncateTagBlocks(const QString& FileName);
    bool AppendTagBlocks(const QString& FileName, const QByteArray& block);
    QByteArray BuildBlock() const;

    QByteArray FAddInfo;
    QByteArray FAlbum;
    QByteArray FAppInfo;
    QByteArray FArtist;
    QByteArray FAuthor;
    QByteArray FComment;
    bool FExists = false;
    uint8_t FGenreID = 255;
    QByteArray FImages;
    bool FInhibit = false;
    QByteArray FLyrics;
    bool FLyrPres = false;
    bool FLyrSynch = false;
    QByteArray FTitle;
    uint8_t FTrack = 0;
    uint8_t FVersionID = 1;
    QByteArray FYear;
};

}  // namespace vlx
