#pragma once
// The enciphered lyrics payload of an exported MP3's private ID3v2 frame:
// Twofish in 8-bit cipher feedback, keyed with the SHA-1 digest of the key
// string (160 bits, used as a zero-padded 192-bit key), the feedback register
// starting as sixteen 0xFF bytes enciphered with that key. One stream runs
// through all records; each record is Base64 text, records are separated by
// a carriage return.
#include <QByteArray>
#include <QList>

#include <memory>

namespace vlx {

// Names the program's maker; opens the hashed text of the origin record (22 bytes).
inline constexpr const char* kLyricsOriginPrefix = "Ostrel Audio Velmora11";

QByteArray Sha1(const QByteArray& data);

class LyricsCipher {
public:
    explicit LyricsCipher(const QByteArray& keyString);
    ~LyricsCipher();  // wipes the key material
    LyricsCipher(const LyricsCipher&) = delete;
    LyricsCipher& operator=(const LyricsCipher&) = delete;

    // Enciphers `data`, continuing the stream.
    QByteArray encipher(const QByteArray& data);
    // Deciphers, continuing the stream (a reader's side, used to check payloads).
    QByteArray decipher(const QByteArray& data);

private:
    QByteArray run(const QByteArray& data, bool encrypt);
    struct State;
    std::unique_ptr<State> m;
};

// The origin block of the first timed line: the SHA-1 digest of
// kLyricsOriginPrefix + line, then 0xFF bytes up to that text's length.
QByteArray LyricsOriginBlock(const QByteArray& firstLine);

// The payload for the timed lines (ANSI bytes): the origin record
// "00:00.000 " + origin block, then one record per line.
QByteArray BuildLyricsPayload(const QList<QByteArray>& lines, const QByteArray& keyString);

// The lines back from a payload; empty when the origin record does not match.
QList<QByteArray> ReadLyricsPayload(const QByteArray& payload, const QByteArray& keyString);

}  // namespace vlx
