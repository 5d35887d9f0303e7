#pragma once
// The update check's evaluation: the maker's update list is a plain text in
// Windows-1252; its first line begins with "Software-Liste", the second is a
// comment, and from the third on the line beginning with "Kv52" is this
// product's, with the newest version as its fourth tab-separated field.
// The fetching lives with the window; this part only reads text, and nothing
// downloaded is ever run.
#include <QByteArray>
#include <QString>

namespace vlx {

// The path of the update list on the update server.
inline constexpr const char* kUpdateListPath = "/WebserverData/Software.txt";

// Compares version texts by their dot-separated numbers ("11.10" is newer
// than "11.9"); each part counts by its leading digits, a missing part as 0.
// Negative, zero or positive as a is older, the same or newer than b.
int CompareVersions(const QString& a, const QString& b);

struct UpdateAnswer {
    enum Kind { DownloadError, UpToDate, NewerAvailable } kind = DownloadError;
    QString newest;
};

// Reads the update list's body against the running version `versionRoot`.
// An empty body or a product line with fewer than four fields is a download
// error; a body that is not the list (no head line, no product line) counts
// as up to date.
UpdateAnswer EvaluateUpdateList(const QByteArray& body, const QString& versionRoot);

// The update list's address from the configured server ("https://host" or a
// host name); empty when no server is configured.
QString UpdateListUrl(const QString& server);

// The texts shown for the answers.
QString NewerVersionQuestion(bool german, const QString& newest);
QString UpToDateMessage(bool german);
QString DownloadErrorMessage(bool german);
QString UpdateCheckNotConfiguredMessage(bool german);

}  // namespace vlx
