#pragma once
// Reading one of the effect catalogue's data files: the user's copy where it
// exists and reads well, else the shipped one, each refusal told in messages.
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "core/FileRead.h"
#include "core/SectionFile.h"

#include <utility>
#include <vector>

namespace vlx {

inline QString ReadCatalogueText(const QString& path, bool& ok)
{
    QByteArray bytes;
    ok = ReadFileBytes(path, bytes).ok();
    return ok ? QString::fromUtf8(bytes) : QString();
}

// The lines of a catalogue file with their numbers as the section-file
// reader finds them: section heads as they stand ("[1/0] Hall 1"), rows
// before the first section kept, each table wording its own faults; comments
// and blank lines left out. `error` gets the reader's fault or "".
inline std::vector<std::pair<int, QString>> CatalogueLines(const QString& text, const QString& fileName, QString& error)
{
    SectionFileOptions options;
    options.RowsWithoutValue = true;
    options.RowsBeforeSection = true;
    options.SectionTitles = true;
    std::vector<std::pair<int, QString>> out;
    const SectionFile file = ParseSections(text.split(u'\n'), fileName, options);
    error = file.Error;
    for (const Section& s : file.Sections) {
        if (s.Line > 0) out.emplace_back(s.Line, s.Text);
        for (const SectionRow& row : s.Rows) out.emplace_back(row.Line, row.Text);
    }
    return out;
}

// `user` and `shipped` end in '/' (`user` may be empty); parse(text, path,
// error) gives an optional. fromUser, when given, tells which file was taken.
template <class Parse>
auto PickCatalogueFile(const QString& user, const QString& shipped, const QString& name, QStringList& messages, Parse parse,
                       bool* fromUser = nullptr) -> decltype(parse(QString(), QString(), std::declval<QString&>()))
{
    if (fromUser) *fromUser = false;
    if (!user.isEmpty() && QFileInfo::exists(user + name)) {
        bool ok = false;
        const QString text = ReadCatalogueText(user + name, ok);
        QString error;
        if (ok) {
            if (auto r = parse(text, user + name, error)) {
                if (fromUser) *fromUser = true;
                return r;
            }
            messages << error + QStringLiteral(" (the shipped file is used)");
        } else {
            messages << QStringLiteral("%1: cannot be read (the shipped file is used)").arg(user + name);
        }
    }
    bool ok = false;
    const QString text = ReadCatalogueText(shipped + name, ok);
    if (!ok) {
        messages << QStringLiteral("%1: cannot be read").arg(shipped + name);
        return {};
    }
    QString error;
    auto r = parse(text, shipped + name, error);
    if (!r) messages << error;
    return r;
}

}  // namespace vlx
