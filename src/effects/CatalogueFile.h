#pragma once
// Reading one of the effect catalogue's data files: the user's copy where it
// exists and reads well, else the shipped one, each refusal told in messages.
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <utility>

namespace vlx {

inline QString ReadCatalogueText(const QString& path, bool& ok)
{
    QFile f(path);
    ok = f.open(QIODevice::ReadOnly);
    return ok ? QString::fromUtf8(f.readAll()) : QString();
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
