/*
 * Converts file names between raw bytes and QString without loss, and puts questions about paths
 * to the file system by those bytes. PathFromBytes and PathBytes are the pair the rest builds on:
 * bytes turned into a path and back come out unchanged. The URL, command-line and working-folder
 * readers feed bytes into the first, and the stat helpers call the second just before the system
 * call. No state is kept between calls.
 */
#include "core/PathBytes.h"

#include "core/Lang.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace vlx {

namespace {

constexpr char16_t kKeptByteBase = 0xDC00;  // a kept byte b is U+DC00 + b, b 0x80..0xFF

bool continuation(uint8_t c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at `at` (no overlong form, no
// surrogate, nothing above U+10FFFF), 0 when there is none; its code point.
int sequenceAt(const uint8_t* p, qsizetype left, char32_t& cp)
{
    // The caller must guarantee at least one byte, since p[0] is read before `left` is looked at.
    // The value in `cp` counts only when the result is not 0.
    const uint8_t c = p[0];
    int len;
    uint8_t lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
        // After E0, a second byte below A0 would spell a character that fits in two bytes; after
        // ED, one above 9F would give a surrogate.
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // The length is tested first, so p[1] is not read past the end of a name cut off in
    // mid-sequence.
    if (left < len || p[1] < lo || p[1] > hi) return 0;
    for (int k = 1; k < len; ++k) {
        if (!continuation(p[k])) return 0;
        // Each further byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC, the euro sign.
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    return len;
}

bool isKeptByte(char16_t u) { return u >= kKeptByteBase + 0x80 && u <= kKeptByteBase + 0xFF; }

}  // namespace

QString PathFromBytes(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        if (p[i] < 0x80) {
            out.append(QChar(char16_t(p[i])));
            ++i;
            continue;
        }
        char32_t cp = 0;
        const int len = sequenceAt(p + i, n - i, cp);
        if (len == 0) {
            out.append(QChar(char16_t(kKeptByteBase + p[i])));
            // Only one byte is passed over, so the next one gets its own chance to start a
            // sequence: E9 41 becomes U+DCE9 followed by "A".
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(cp)));
            out.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            out.append(QChar(char16_t(cp)));
        }
        i += len;
    }
    return out;
}

QByteArray PathBytes(const QString& path)
{
    const qsizetype n = path.size();
    const char16_t* u = reinterpret_cast<const char16_t*>(path.utf16());
    qsizetype i = 0;
    while (i < n && !QChar::isSurrogate(u[i])) ++i;
    // Without surrogates there are neither kept bytes nor pairs, so Qt's own conversion is exact.
    if (i == n) return path.toUtf8();
    QByteArray out = QStringView(u, i).toUtf8();
    while (i < n) {
        const char16_t c = u[i];
        // Pairs must be tested before kept bytes, because the low half can lie in the same range:
        // U+1F480 is D83D DC80, and its second half alone would pass for the kept byte 80.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            out += QStringView(u + i, 2).toUtf8();
            i += 2;
        } else if (isKeptByte(c)) {
            out += char(c - kKeptByteBase);
            ++i;
        } else {
            out += QStringView(u + i, 1).toUtf8();  // a lone surrogate no name holds
            ++i;
        }
    }
    return out;
}

QStringList ArgumentsFromArgv(int argc, char** argv)
{
    QStringList out;
    for (int i = 0; i < argc && argv && argv[i]; ++i) out << PathFromBytes(QByteArray(argv[i]));
    return out;
}

QString PathFromFileUrl(const QUrl& url)
{
    if (!url.isLocalFile()) return {};
    if (!url.host().isEmpty()) return url.toLocalFile();  // another computer's file: as Qt names it
    // The fully encoded path is plain ASCII, so toLatin1 loses nothing; %E9 then becomes the
    // single byte E9 and is kept as U+DCE9.
    return PathFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

bool PathNamesOneFile(const QString& path)
{
    const qsizetype n = path.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = path.at(i);
        if (c.isHighSurrogate() && i + 1 < n && path.at(i + 1).isLowSurrogate()) {
            ++i;  // a pair is one character beyond U+FFFF: text
            continue;
        }
        if (c == QChar::ReplacementCharacter || (c.isSurrogate() && !isKeptByte(c.unicode()))) return false;
    }
    return true;
}

bool PathStoresAsText(const QString& path)
{
    // The first test also catches kept bytes that together form valid UTF-8: U+DCC3 U+DCA9 gives
    // the bytes C3 A9, which read back as U+00E9, a different string.
    return PathFromBytes(PathBytes(path)) == path && QString::fromUtf8(PathBytes(path)) == path;
}

QString AbsolutePathOf(const QString& path)
{
    if (path.startsWith(u'/')) return QDir::cleanPath(path);
    std::vector<char> buf(4096);
    for (;;) {
        if (::getcwd(buf.data(), buf.size())) break;
        // ERANGE means the buffer was too small, so it is doubled and tried again. Any other
        // error, or a buffer already beyond 1 MiB, falls back to Qt's reading of the folder.
        if (errno != ERANGE || buf.size() > (1u << 20)) return QDir::cleanPath(QDir::currentPath() + u'/' + path);
        buf.resize(buf.size() * 2);
    }
    const QString folder = PathFromBytes(QByteArray(buf.data()));
    return QDir::cleanPath(path.isEmpty() ? folder : folder + u'/' + path);
}

QString FolderOfFile(const QString& filePath)
{
    QString folder = QFileInfo(AbsolutePathOf(filePath)).absolutePath();
    // The root already ends in a slash, so "/a.mid" gives "/" and not "//".
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

bool PathExists(const QString& path)
{
    struct stat st;
    // The temporary byte array lives until stat has returned, so its pointer stays valid. False
    // also covers a path that stat cannot reach, for example for want of permission.
    return !path.isEmpty() && ::stat(PathBytes(path).constData(), &st) == 0;
}

bool PathIsFolder(const QString& path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(PathBytes(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathIsFile(const QString& path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(PathBytes(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString NameCannotBeUsedMessage(const QString& path, bool german)
{
    return tr2(german,
               QStringLiteral("Der Dateiname \"%1\" kann nicht verwendet werden: er ist nicht in UTF-8 geschrieben "
                              "und würde eine andere Datei benennen. Es wurde nichts geöffnet oder geschrieben.")
                   .arg(path),
               QStringLiteral("The file name \"%1\" cannot be used: it is not written in UTF-8 and would name another "
                              "file. Nothing was opened or written.")
                   .arg(path));
}

}  // namespace vlx
