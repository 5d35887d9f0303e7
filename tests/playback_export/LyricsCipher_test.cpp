#include "playback/export/LyricsCipher.h"

#include <nettle/sha1.h>
#include <nettle/twofish.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace vlx;

namespace {

// The payload worked out step by step from nettle's block primitives alone:
// SHA-1 of the key string, the digest zero-padded to a 192-bit Twofish key,
// the register starting as E(FF..FF), and 8-bit cipher feedback by hand.
struct ReferenceCfb8 {
    twofish_ctx ctx;
    uint8_t reg[16];

    explicit ReferenceCfb8(const QByteArray& keyString)
    {
        sha1_ctx h;
        sha1_init(&h);
        sha1_update(&h, size_t(keyString.size()), reinterpret_cast<const uint8_t*>(keyString.constData()));
        uint8_t key[24] = {};
        sha1_digest(&h, 20, key);
        twofish_set_key(&ctx, 24, key);
        uint8_t ff[16];
        std::memset(ff, 0xFF, 16);
        twofish_encrypt(&ctx, 16, reg, ff);
    }
    QByteArray run(const QByteArray& in)
    {
        QByteArray out;
        for (char c : in) {
            uint8_t e[16];
            twofish_encrypt(&ctx, 16, e, reg);
            const uint8_t x = uint8_t(c) ^ e[0];
            std::memmove(reg, reg + 1, 15);
            reg[15] = x;
            out.append(char(x));
        }
        return out;
    }
};

QByteArray sha1Of(const QByteArray& d)
{
    sha1_ctx h;
    sha1_init(&h);
    sha1_update(&h, size_t(d.size()), reinterpret_cast<const uint8_t*>(d.constData()));
    QByteArray out(20, '\0');
    sha1_digest(&h, 20, reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

const QByteArray kKey = "0123456789ABCDEF0123456789ABCDEF";

}  // namespace

TEST(LyricsCipher, PublishedVectors)
{
    // Twofish, 192-bit key, zero plaintext (the algorithm's published known-answer test).
    const QByteArray key = QByteArray::fromHex("0123456789ABCDEFFEDCBA98765432100011223344556677");
    twofish_ctx c;
    twofish_set_key(&c, 24, reinterpret_cast<const uint8_t*>(key.constData()));
    uint8_t zero[16] = {}, out[16];
    twofish_encrypt(&c, 16, out, zero);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(out), 16).toHex().toUpper(), QByteArray("CFD1D2E5A9BE9CDF501F13B892BD2248"));
    // SHA-1 of "abc".
    EXPECT_EQ(Sha1("abc").toHex(), QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d"));
}

TEST(LyricsCipher, PayloadMatchesAStepByStepComputation)
{
    const QList<QByteArray> lines = {"00:00.001 Hel-", "00:00.500 lo ", "00:01.000 ***_NL_***", "00:01.500 world"};
    ReferenceCfb8 ref(kKey);
    const QByteArray h = QByteArray("Ostrel Audio Velmora11") + lines[0];
    QByteArray origin = sha1Of(h);
    origin.append(h.size() - 20, char(0xFF));
    QByteArray want = ref.run("00:00.000 " + origin).toBase64();
    for (const QByteArray& l : lines) want += "\r" + ref.run(l).toBase64();

    const QByteArray payload = BuildLyricsPayload(lines, kKey);
    EXPECT_EQ(payload, want);
    EXPECT_EQ(payload.count('\r'), lines.size());
    EXPECT_EQ(BuildLyricsPayload(lines, kKey), payload);  // fresh set-ups give the same bytes
    EXPECT_EQ(ReadLyricsPayload(payload, kKey), lines);
    EXPECT_TRUE(ReadLyricsPayload(payload, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF").isEmpty());

    // The stream runs on: the same line enciphers differently in another place.
    const QList<QByteArray> swapped = {lines[0], lines[2], lines[1], lines[3]};
    const QList<QByteArray> a = payload.split('\r'), b = BuildLyricsPayload(swapped, kKey).split('\r');
    EXPECT_EQ(a[0], b[0]);
    EXPECT_NE(a[2], b[3]);
}

TEST(LyricsCipher, OriginBlockIsDigestThenFF)
{
    const QByteArray o = LyricsOriginBlock("00:00.001 Intro");
    ASSERT_EQ(o.size(), 22 + 15);
    EXPECT_EQ(o.left(20), sha1Of("Ostrel Audio Velmora1100:00.001 Intro"));
    EXPECT_EQ(o.mid(20), QByteArray(17, char(0xFF)));
    EXPECT_EQ(QByteArray(kLyricsOriginPrefix).size(), 22);
}
