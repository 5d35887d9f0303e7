/*
 * Turns a downloaded update list into an answer, and builds the list's address and the user
 * messages. EvaluateUpdateList decodes the body, picks out the product line and passes its version
 * field to CompareVersions, which compares part by part through leadingNumber. The functions keep
 * no state between calls.
 */
#include "app/UpdateCheck.h"

#include "app/AppVersion.h"
#include "core/Ansi.h"
#include "core/Lang.h"

#include <QRegularExpression>
#include <QStringList>

namespace vlx {

namespace {

// Stops at the first character that is no digit: "10b2" gives 10, and "beta" or an empty part
// gives 0.
qint64 leadingNumber(const QString& part)
{
    qint64 n = 0;
    for (QChar c : part.trimmed()) {
        // isDigit() also accepts digits of other scripts, for which subtracting '0' would give a
        // wrong value.
        if (!c.isDigit() || c.unicode() > 127)
            break;
        n = n * 10 + (c.unicode() - '0');
        if (n > 1'000'000'000)  // absurd parts compare as equal, never overflow
            return 1'000'000'000;
    }
    return n;
}

}  // namespace

int CompareVersions(const QString& a, const QString& b)
{
    const QStringList pa = a.trimmed().split(u'.');
    const QStringList pb = b.trimmed().split(u'.');
    const qsizetype n = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        // "11.9" against "11.10" ties on 11, then 9 < 10 gives -1; "11" and "11.0" are equal
        // because the missing part counts as 0.
        const qint64 x = i < pa.size() ? leadingNumber(pa[i]) : 0;
        const qint64 y = i < pb.size() ? leadingNumber(pb[i]) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

UpdateAnswer EvaluateUpdateList(const QByteArray& body, const QString& versionRoot)
{
    UpdateAnswer a;
    if (body.isEmpty())
        return a;
    // "\r\n" must come first in the pattern, or a Windows line end would split twice and the added
    // empty lines would shift the indexes used below.
    const QStringList lines = ansiToString(body).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QString product;
    bool found = false;
    if (!lines.isEmpty() && lines[0].startsWith(QLatin1String("Software-Liste")) && lines.size() > 2) {
        for (qsizetype i = 2; i < lines.size(); ++i) {
            if (lines[i].startsWith(QLatin1String("Kv52"))) {
                product = lines[i];
                found = true;
                break;
            }
        }
    }
    QString newest;
    if (found) {
        const QStringList fields = product.split(u'\t');
        newest = fields.size() >= 4 ? fields[3].trimmed() : QString();
    } else {
        // The running version then compares equal to itself, which gives UpToDate.
        newest = versionRoot;
    }
    // The answer keeps its initial kind, DownloadError, and an empty version text.
    if (newest.isEmpty())
        return a;
    a.newest = newest;
    a.kind = CompareVersions(versionRoot, newest) < 0 ? UpdateAnswer::NewerAvailable : UpdateAnswer::UpToDate;
    return a;
}

QString UpdateListUrl(const QString& server)
{
    QString s = server.trimmed();
    if (s.isEmpty())
        return QString();
    if (!s.contains(QLatin1String("://")))
        s = QLatin1String("https://") + s;
    while (s.endsWith(u'/'))
        s.chop(1);
    return s + QLatin1String(kUpdateListPath);
}

QString NewerVersionQuestion(bool german, const QString& newest)
{
    // The version is filled in after the language is chosen, so both texts must keep their %1.
    return tr2(german, QStringLiteral("Es gibt die neue Version: %1.\rSoll diese herunter geladen werden?"),
               QStringLiteral("There is a newer version available: %1.\rDo you want to download it?"))
        .arg(newest);
}

QString UpToDateMessage(bool german)
{
    return tr2(german,
               QStringLiteral("Sie verwenden bereits die neueste Version von") + QLatin1String(kApplicationTitle) +
                   QStringLiteral("."),
               QStringLiteral("You are already using the newest version."));
}

QString DownloadErrorMessage(bool german)
{
    return tr2(german, QStringLiteral("Fehler beim Herunterladen der Daten über Internet!"),
               QStringLiteral("Error retreaving data over internet!"));
}

QString UpdateCheckNotConfiguredMessage(bool german)
{
    return tr2(german, QStringLiteral("Die Suche nach Updates ist nicht eingerichtet (keine Update-Adresse in den Einstellungen)."),
               QStringLiteral("The update check is not configured (no update address in the settings)."));
}

}  // namespace vlx
