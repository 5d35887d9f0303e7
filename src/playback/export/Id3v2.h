#pragma once
// The ID3v2.3 tag at the start of an MP3 file: writes up to fourteen frames
// (ten text frames, comment, link, a private frame with the lyrics and a
// synchronised-lyrics frame), reads the same frames back from version 3 tags,
// and removes a tag. Every text is 8-bit, marked ISO-8859-1. Writing rebuilds
// the whole file under a temporary name and puts it in place in one rename,
// so a failure leaves the old file as it was.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace vlx {

// Opens the data of the "PRIV" frame; holds no zero byte.
inline constexpr const char* kLyricsFrameOwner = "lyrics@ostrel.example";

class TID3v2 {
public:
    TID3v2() { ResetData(); }

    void ResetData();
    bool ReadFromFile(const QString& FileName);
    bool SaveToFile(const QString& FileName);
    // False when the file has no ID3v2 tag.
    bool RemoveFromFile(const QString& FileName);

    bool Exists() const { return FExists; }
    uint8_t VersionID() const { return FVersionID; }
    int32_t Size() const { return FSize; }

    // Frame order and identifiers, positions 1..14 at indexes 0..13.
    enum Frame { kTitle, kArtist, kAlbum, kTrack, kYear, kGenre, kComment, kComposer, kEncoder, kCopyright,
                 kLanguage, kLink, kLyrics, kSYLT, kFrameCount };
    static const std::array<const char*, kFrameCount>& FrameIDs();

    QByteArray Title() const { return m_text[kTitle]; }
    QByteArray Artist() const { return m_text[kArtist]; }
    QByteArray Album() const { return m_text[kAlbum]; }
    uint8_t Track() const { return FTrack; }
    QByteArray Year() const { return m_text[kYear]; }
    QByteArray Genre() const { return m_text[kGenre]; }
    QByteArray Comment() const { return m_text[kComment]; }
    QByteArray Composer() const { return m_text[kComposer]; }
    QByteArray Encoder() const { return m_text[kEncoder]; }
    QByteArray Copyright() const { return m_text[kCopyright]; }
    QByteArray Language() const { return m_text[kLanguage]; }
    QByteArray Link() const { return m_text[kLink]; }
    QByteArray Lyrics() const { return m_text[kLyrics]; }
    QByteArray SYLT() const { return m_text[kSYLT]; }

    // Every text is stored without leading and trailing bytes of values 0..32,
    // except the synchronised text, whose time stamps are binary.
    void SetText(Frame f, const QByteArray& v);
    void SetTitle(const QByteArray& v) { SetText(kTitle, v); }
    void SetArtist(const QByteArray& v) { SetText(kArtist, v); }
    void SetAlbum(const QByteArray& v) { SetText(kAlbum, v); }
    void SetTrack(uint8_t v) { FTrack = v; }
    void SetYear(const QByteArray& v) { SetText(kYear, v); }
    void SetGenre(const QByteArray& v) { SetText(kGenre, v); }
    void SetComment(const QByteArray& v) { SetText(kComment, v); }
    void SetComposer(const QByteArray& v) { SetText(kComposer, v); }
    void SetEncoder(const QByteArray& v) { SetText(kEncoder, v); }
    void SetCopyright(const QByteArray& v) { SetText(kCopyright, v); }
    void SetLanguage(const QByteArray& v) { SetText(kLanguage, v); }
    void SetLink(const QByteArray& v) { SetText(kLink, v); }
    void SetLyrics(const QByteArray& v) { SetText(kLyrics, v); }
    void SetSYLT(const QByteArray& v) { SetText(kSYLT, v); }

    // The tag bytes SaveToFile puts in front of the audio; empty when the
    // frames do not fit the 28-bit size.
    QByteArray BuildTag() const;

private:
    bool FExists = false;
    uint8_t FVersionID = 0;
    int32_t FSize = 0;
    uint8_t FTrack = 0;
    std::array<QByteArray, kFrameCount> m_text;
};

}  // namespace vlx
