/*
 * Enciphers timed lyric lines into Base64 records that share one running stream, and reads them
 * back. A reader therefore has to decipher the records in writing order, starting with a fresh
 * LyricsCipher. The leading origin record is derived from the first line, so a mismatch there
 * reveals a wrong key or an altered first line.
 */
#include "playback/export/LyricsCipher.h"

#include <nettle/cfb.h>
#include <nettle/sha1.h>
#include <nettle/twofish.h>

#include <cstring>

namespace vlx {

namespace {
// Through a volatile pointer so that the stores are not dropped.
void wipe(void* p, size_t n)
{
    volatile uint8_t* b = static_cast<volatile uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) b[i] = 0;
}
}  // namespace

struct LyricsCipher::State {
    twofish_ctx ctx;
    // The feedback register: each cfb8 call updates it, which carries the stream from one record
    // to the next.
    uint8_t iv[TWOFISH_BLOCK_SIZE];
};

QByteArray Sha1(const QByteArray& data)
{
    sha1_ctx c;
    sha1_init(&c);
    sha1_update(&c, size_t(data.size()), reinterpret_cast<const uint8_t*>(data.constData()));
    QByteArray d(SHA1_DIGEST_SIZE, '\0');
    sha1_digest(&c, SHA1_DIGEST_SIZE, reinterpret_cast<uint8_t*>(d.data()));
    return d;
}

LyricsCipher::LyricsCipher(const QByteArray& keyString) : m(std::make_unique<State>())
{
    uint8_t key[TWOFISH192_KEY_SIZE] = {};
    const QByteArray digest = Sha1(keyString);
    // The digest fills 20 of the 24 key bytes; the last four keep the zeros of the initialiser.
    std::memcpy(key, digest.constData(), SHA1_DIGEST_SIZE);
    twofish_set_key(&m->ctx, sizeof key, key);
    wipe(key, sizeof key);
    uint8_t ones[TWOFISH_BLOCK_SIZE];
    std::memset(ones, 0xFF, sizeof ones);
    twofish_encrypt(&m->ctx, TWOFISH_BLOCK_SIZE, m->iv, ones);
}

LyricsCipher::~LyricsCipher()
{
    wipe(m.get(), sizeof(State));
}

QByteArray LyricsCipher::encipher(const QByteArray& data) { return run(data, true); }

QByteArray LyricsCipher::decipher(const QByteArray& data) { return run(data, false); }

QByteArray LyricsCipher::run(const QByteArray& data, bool encrypt)
{
    QByteArray out(data.size(), '\0');
    auto* dst = reinterpret_cast<uint8_t*>(out.data());
    const auto* src = reinterpret_cast<const uint8_t*>(data.constData());
    // Cipher feedback runs the block cipher in its encrypting direction both ways, so deciphering
    // needs this function too.
    auto* f = reinterpret_cast<nettle_cipher_func*>(twofish_encrypt);
    if (encrypt) cfb8_encrypt(&m->ctx, f, TWOFISH_BLOCK_SIZE, m->iv, size_t(data.size()), dst, src);
    else cfb8_decrypt(&m->ctx, f, TWOFISH_BLOCK_SIZE, m->iv, size_t(data.size()), dst, src);
    return out;
}

QByteArray LyricsOriginBlock(const QByteArray& firstLine)
{
    const QByteArray h = QByteArray(kLyricsOriginPrefix) + firstLine;
    QByteArray o = Sha1(h);
    // A first line of 15 bytes makes 37 hashed bytes, so 17 bytes of 0xFF follow the 20 of the
    // digest.
    if (o.size() < h.size()) o.append(h.size() - o.size(), char(0xFF));
    return o;
}

QByteArray BuildLyricsPayload(const QList<QByteArray>& lines, const QByteArray& keyString)
{
    if (lines.isEmpty()) return {};
    LyricsCipher c(keyString);
    QByteArray payload = c.encipher("00:00.000 " + LyricsOriginBlock(lines.first())).toBase64();
    // A carriage return is not in the Base64 alphabet, so splitting at it recovers the records
    // exactly.
    for (const QByteArray& l : lines) payload += '\r' + c.encipher(l).toBase64();
    return payload;
}

QList<QByteArray> ReadLyricsPayload(const QByteArray& payload, const QByteArray& keyString)
{
    const QList<QByteArray> records = payload.split('\r');
    // Also guarantees that lines.first() below exists; an empty payload splits into a single
    // record.
    if (records.size() < 2) return {};
    LyricsCipher c(keyString);
    // Deciphered first to advance the stream, although it can be checked only once the first line
    // is known.
    const QByteArray origin = c.decipher(QByteArray::fromBase64(records.first()));
    QList<QByteArray> lines;
    for (qsizetype i = 1; i < records.size(); ++i) lines << c.decipher(QByteArray::fromBase64(records[i]));
    if (origin != "00:00.000 " + LyricsOriginBlock(lines.first())) return {};
    return lines;
}

}  // namespace vlx
