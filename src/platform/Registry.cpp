#include "platform/Registry.h"

#include "platform/Paths.h"
#include "platform/RegistryLineCheck.h"

#include "core/FileRead.h"
#include "core/FileSave.h"
#include "core/Lang.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QRecursiveMutex>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vlx {

namespace {

// How the key tree sits in the INI file: every key is a QSettings group below a
// group named after its root key. Names are escaped so that '/' and '\' (group
// separators to QSettings) and '%' survive; two names that escaping never
// produces are reserved: one entry in every key so that a key without values
// still exists, and the key's default (unnamed) value.
const QString kKeyMarker = QStringLiteral("%.");
const QString kDefaultValue = QStringLiteral("%@");

QString escapeName(const QString& name)
{
    if (name.isEmpty())
        return kDefaultValue;
    QString r;
    r.reserve(name.size());
    for (QChar c : name) {
        if (c == u'%')
            r += QLatin1String("%25");
        else if (c == u'/')
            r += QLatin1String("%2F");
        else if (c == u'\\')
            r += QLatin1String("%5C");
        else
            r += c;
    }
    return r;
}

// The name an entry stands for; nullopt for the key marker and for entries the
// program never writes (they stay in the file, unseen).
std::optional<QString> unescapeName(const QString& stored)
{
    if (stored == kDefaultValue)
        return QString();
    QString r;
    r.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored[i];
        if (c != u'%') {
            r += c;
            continue;
        }
        const QString code = stored.mid(i + 1, 2).toUpper();
        if (code == QLatin1String("25"))
            r += u'%';
        else if (code == QLatin1String("2F"))
            r += u'/';
        else if (code == QLatin1String("5C"))
            r += u'\\';
        else
            return std::nullopt;
        i += 2;
    }
    if (r.isEmpty())
        return std::nullopt;
    return r;
}

QStringList splitPath(const QString& path)
{
    return path.split(u'\\', Qt::SkipEmptyParts);
}

void sortNames(QStringList& names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

struct DamageNotice {
    enum Kind : uint8_t {
        Mended,      // the file was kept as it was (Copy) and written anew
        NotMended,   // damaged, and it could not be written: read mended, left as it is
        NotAFile,    // a folder, pipe or device: not read
        Unreadable,  // it cannot be opened or read
        CopyFault,   // it could not be read into the store's private copy: not read, not written
    };
    Kind What = Mended;
    QString Copy;     // where the file was kept as it was
    QList<int> Lost;  // the lines left out
    bool HeaderPutBack = false;
    QByteArray FirstHeader;  // a damaged first header, read as the store's own
    int FirstHeaderLine = 0;
    QList<int> Garbled;  // headers whose lines stay in the file, unread
    int Unread = 0;
    QString Why;  // the system's text for what could not be done
    bool NoCopy = false;  // NotMended: the file could be written, but no copy of it be kept
    QString Folder;  // CopyFault: where the private copy was to be written
};

QMutex& noticeMutex()
{
    static QMutex m;
    return m;
}

QStringList& pendingNotices()
{
    static QStringList list;
    return list;
}

// The last damage found in each store file, for its message.
QHash<QString, DamageNotice>& damageNotices()
{
    static QHash<QString, DamageNotice> notices;
    return notices;
}

// A name of its own for the copy of a damage: the first copy stays, since it
// may hold what the user had before any damage.
QString freeCopyPath(const QString& file)
{
    const QString first = file + QStringLiteral(".damaged");
    if (!QFileInfo::exists(first)) return first;
    const QString dated = first + u'-' + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = dated;
    for (int k = 2; QFileInfo::exists(path); ++k) path = dated + u'-' + QString::number(k);
    return path;
}

QString lineNumbers(const QList<int>& lost)
{
    QStringList shown;
    for (qsizetype i = 0; i < lost.size() && i < 20; ++i) shown << QString::number(lost[i]);
    if (lost.size() > 20) shown << QStringLiteral("…");
    return shown.join(QStringLiteral(", "));
}

}  // namespace

QString RegistryDamageCopyPath(const QString& file)
{
    QMutexLocker lock(&noticeMutex());
    const auto it = damageNotices().constFind(file);
    return it != damageNotices().cend() && !it->Copy.isEmpty() ? it->Copy : file + QStringLiteral(".damaged");
}

QStringList TakeRegistryDamageNotices()
{
    QMutexLocker lock(&noticeMutex());
    return std::exchange(pendingNotices(), {});
}

namespace {

// A header as the file holds it, readable in a message.
QString shownLine(const QByteArray& line)
{
    QString s = QString::fromUtf8(line);
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = u'?';
    return s;
}

// What was read of a damaged file, and how: mended in the file, or only in
// reading a file that stays as it is.
QString damageDetails(const DamageNotice& d, bool german)
{
    const bool mended = d.What == DamageNotice::Mended;
    const QString user = QString::fromLatin1(kUserHeader);
    QString text;
    if (d.HeaderPutBack)
        text += mended ? tr2(german,
                             QStringLiteral("Ihr fehlte die erste Zeile \"%1\"; sie wurde ergänzt, und die Einstellungen "
                                            "darunter gelten wieder. "),
                             QStringLiteral("It had lost its first line \"%1\"; the line was put back, and the settings "
                                            "below it count again. "))
                             .arg(user)
                       : tr2(german,
                             QStringLiteral("Ihr fehlt die erste Zeile \"%1\"; die Einstellungen darunter werden gelesen, "
                                            "als stünde sie da. "),
                             QStringLiteral("It has lost its first line \"%1\"; the settings below it are read as if it "
                                            "were there. "))
                             .arg(user);
    if (d.FirstHeaderLine > 0)
        text += (mended ? tr2(german,
                              QStringLiteral("Ihre erste Abschnittsüberschrift \"%1\" (Zeile %2) war beschädigt; sie wurde "
                                             "als \"%3\" wiederhergestellt, und die Einstellungen darunter gelten wieder. "),
                              QStringLiteral("Its first section header \"%1\" (line %2) was damaged; it was put back as "
                                             "\"%3\", and the settings below it count again. "))
                        : tr2(german,
                              QStringLiteral("Ihre erste Abschnittsüberschrift \"%1\" (Zeile %2) ist beschädigt; sie wird "
                                             "als \"%3\" gelesen. "),
                              QStringLiteral("Its first section header \"%1\" (line %2) is damaged; it is read as "
                                             "\"%3\". ")))
                    .arg(shownLine(d.FirstHeader))
                    .arg(d.FirstHeaderLine)
                    .arg(user);
    if (d.Unread > 0)
        text += (mended ? tr2(german,
                              QStringLiteral("%1 Zeile(n) unter einer unlesbaren Abschnittsüberschrift (Zeile %2) bleiben in "
                                             "der Datei, werden aber nicht gelesen. "),
                              QStringLiteral("%1 line(s) below a section header that cannot be read (line %2) stay in the "
                                             "file but are not read. "))
                        : tr2(german,
                              QStringLiteral("%1 Zeile(n) unter einer unlesbaren Abschnittsüberschrift (Zeile %2) werden "
                                             "nicht gelesen. "),
                              QStringLiteral("%1 line(s) below a section header that cannot be read (line %2) are not "
                                             "read. ")))
                    .arg(d.Unread)
                    .arg(lineNumbers(d.Garbled));
    if (!d.Lost.isEmpty())
        text += (mended ? tr2(german,
                              QStringLiteral("%1 Zeile(n) konnten nicht gelesen werden und wurden weggelassen (Zeile %2); "
                                             "alle anderen Einstellungen sind erhalten."),
                              QStringLiteral("%1 line(s) could not be read and were left out (line %2); every other "
                                             "setting was kept."))
                        : tr2(german, QStringLiteral("%1 Zeile(n) können nicht gelesen werden (Zeile %2)."),
                              QStringLiteral("%1 line(s) cannot be read (line %2).")))
                    .arg(d.Lost.size())
                    .arg(lineNumbers(d.Lost));
    // Only where every line was read: a line left out or unread is a setting
    // the user may miss.
    else if (d.Unread == 0)
        text += mended ? tr2(german, QStringLiteral("Es ging keine Einstellung verloren."),
                             QStringLiteral("No setting was lost."))
                       : tr2(german, QStringLiteral("Jede Einstellung wird gelesen."),
                             QStringLiteral("Every setting is read."));
    return text.trimmed();
}

}  // namespace

QString RegistryDamageMessage(const QString& file, bool german)
{
    DamageNotice d;
    {
        QMutexLocker lock(&noticeMutex());
        d = damageNotices().value(file);
    }
    const QString f = QDir::toNativeSeparators(file);
    const QString kept = tr2(german, QStringLiteral(" Die Datei bleibt, wie sie ist, und keine Einstellung kann darin "
                                                    "gespeichert werden."),
                             QStringLiteral(" The file stays as it is, and no setting can be stored in it."));
    switch (d.What) {
    case DamageNotice::NotAFile:
        return tr2(german,
                   QStringLiteral("Die Einstellungsdatei \"%1\" ist keine gewöhnliche Datei (ein Ordner, eine Pipe oder "
                                  "ein Gerät) und wird nicht gelesen; das Programm arbeitet mit seinen "
                                  "Standardeinstellungen."),
                   QStringLiteral("The settings file \"%1\" is not a regular file (a folder, a pipe or a device) and is "
                                  "not read; the program goes on with its default settings."))
                   .arg(f) +
               kept;
    case DamageNotice::Unreadable:
        return tr2(german,
                   QStringLiteral("Die Einstellungsdatei \"%1\" kann nicht gelesen werden (%2); das Programm arbeitet mit "
                                  "seinen Standardeinstellungen."),
                   QStringLiteral("The settings file \"%1\" cannot be read (%2); the program goes on with its default "
                                  "settings."))
                   .arg(f, d.Why) +
               kept;
    case DamageNotice::CopyFault:
        return tr2(german,
                   QStringLiteral("Die Einstellungsdatei \"%1\" kann nicht gelesen werden: im Ordner \"%2\" kann keine "
                                  "Arbeitskopie von ihr geschrieben werden (%3). Das Programm arbeitet in diesem Lauf mit "
                                  "seinen Standardeinstellungen. Die Datei bleibt, wie sie ist, und bis zum nächsten Start "
                                  "wird keine Einstellung darin gespeichert."),
                   QStringLiteral("The settings file \"%1\" cannot be read: no working copy of it can be written in the "
                                  "folder \"%2\" (%3). The program goes on with its default settings for this run. The "
                                  "file stays as it is, and no setting is stored in it until the program is started "
                                  "again."))
            .arg(f, d.Folder, d.Why);
    case DamageNotice::NotMended:
        return (d.NoCopy ? tr2(german,
                               QStringLiteral("Die Einstellungsdatei \"%1\" ist beschädigt und konnte nicht repariert "
                                              "werden, da keine Kopie von ihr angelegt werden kann (%2). "),
                               QStringLiteral("The settings file \"%1\" is damaged and could not be mended, since no "
                                              "copy of it can be kept (%2). "))
                         : tr2(german,
                               QStringLiteral("Die Einstellungsdatei \"%1\" ist beschädigt und konnte nicht repariert "
                                              "werden, da sie nicht geschrieben werden kann (%2). "),
                               QStringLiteral("The settings file \"%1\" is damaged and could not be mended, since it "
                                              "cannot be written (%2). ")))
                   .arg(f, d.Why) +
               damageDetails(d, german) + kept;
    case DamageNotice::Mended:
        break;
    }
    const QString copy = QDir::toNativeSeparators(RegistryDamageCopyPath(file));
    return tr2(german, QStringLiteral("Die Einstellungsdatei \"%1\" war beschädigt. "),
               QStringLiteral("The settings file \"%1\" was damaged. "))
               .arg(f) +
           damageDetails(d, german) +
           tr2(german, QStringLiteral(" Eine Kopie der Datei, wie sie war, liegt in \"%1\"."),
               QStringLiteral(" A copy of the file as it was is in \"%1\"."))
               .arg(copy);
}

namespace {

const QLatin1String kShadowPrefix("velmora-settings-");
// The private copy in its folder. It is made only once the folder is
// locked, so that a folder without it may be one a run is still making.
const QLatin1String kShadowName("settings.ini");

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

int lockFolder(int fd, int how)
{
    int rc;
    do rc = ::flock(fd, how);
    while (rc != 0 && errno == EINTR);
    return rc;
}

// Whether the folder open as `fd` holds nothing.
bool folderIsEmpty(int fd)
{
    const int own = ::dup(fd);  // the listing takes its descriptor
    if (own < 0)
        return false;
    DIR* d = ::fdopendir(own);
    if (!d) {
        ::close(own);
        return false;
    }
    bool empty = true;
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    ::closedir(d);
    return empty;
}

// Removes the private settings folders in `base` that a run ended without
// removing (killed, or ended by a signal). A living store locks its folder
// before it puts anything into it, and holds the lock for as long as it
// lives: a folder of this user's that nobody holds and that holds something
// is left over. One that nobody holds and that holds nothing is passed over:
// it may be one that another run has just made and not yet locked (a run
// killed in that instant leaves an empty folder behind, which stays).
void removeLeftShadowFolders(const QString& base)
{
    QStringList found;
    if (DIR* d = ::opendir(QFile::encodeName(base).constData())) {
        while (const dirent* e = ::readdir(d)) {
            const QString name = QFile::decodeName(e->d_name);
            if (name.size() == kShadowPrefix.size() + 6 && name.startsWith(kShadowPrefix)) found << name;
        }
        ::closedir(d);
    }
    for (const QString& name : found) {
        const QString path = base + u'/' + name;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
            lockFolder(fd, LOCK_EX | LOCK_NB) == 0 && !folderIsEmpty(fd))
            QDir(path).removeRecursively();
        ::close(fd);
    }
}

// Makes the folder and every missing folder above it; false with the
// system's reason.
bool makeFolders(const QString& path, QString* why)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    const QString parent = info.absolutePath();
    if (parent != info.absoluteFilePath() && !makeFolders(parent, why))
        return false;
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return true;
    const int err = errno;
    if (err == EEXIST && QFileInfo(path).isDir())
        return true;
    *why = errnoText(err == EEXIST ? ENOTDIR : err);
    return false;
}

// Names compared without regard to case, as QString::compare does it: each
// character folded on its own.
QString foldedName(const QString& name)
{
    const bool ascii = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return name.toLower();
    QList<uint> points = name.toUcs4();
    for (uint& p : points) p = QChar::toCaseFolded(char32_t(p));
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

}  // namespace

// The entries of the settings object by group, each group's children by
// their names without regard to case. QSettings finds the children of a
// group only by walking every entry below it, so that without this a name
// looked up in another spelling than the stored one (or one not stored at
// all) would cost as much as the whole file.
class RegistryNameIndex {
public:
    bool built() const { return m_built; }
    void clear()
    {
        m_groups.clear();
        m_built = false;
    }
    void build(const QStringList& keys)
    {
        clear();
        for (const QString& k : keys) add(k);
        m_built = true;
    }

    // An entry was set: it and every group on its path exist.
    void add(const QString& key)
    {
        qsizetype start = 0;
        QString parent;
        for (qsizetype slash; (slash = key.indexOf(u'/', start)) >= 0; start = slash + 1) {
            const QString group = key.mid(start, slash - start);
            m_groups[parent].put(group, true);
            parent = key.left(slash);
        }
        m_groups[parent].put(key.mid(start), false);
    }

    // An entry was removed, and with it every entry below it (as
    // QSettings::remove does): a group left without entries goes as well.
    void remove(const QString& key)
    {
        const qsizetype slash = key.lastIndexOf(u'/');
        QString parent = slash < 0 ? QString() : key.left(slash);
        const QString name = key.mid(slash + 1);
        const auto it = m_groups.find(parent);
        if (it == m_groups.end())
            return;
        it->take(name, false);
        if (it->take(name, true))
            eraseGroup(key);
        // Emptied groups go from the end of the path up.
        while (!parent.isEmpty()) {
            const auto node = m_groups.constFind(parent);
            if (node == m_groups.cend() || !node->empty())
                break;
            m_groups.erase(node);
            const qsizetype up = parent.lastIndexOf(u'/');
            const QString above = up < 0 ? QString() : parent.left(up);
            const auto a = m_groups.find(above);
            if (a != m_groups.end())
                a->take(parent.mid(up + 1), true);
            parent = above;
        }
    }

    // The stored spelling of the child `name` of `group`: the first in
    // QString order of those that match it without case.
    std::optional<QString> find(const QString& group, const QString& name, bool groups) const
    {
        const auto node = m_groups.constFind(group);
        if (node == m_groups.cend())
            return std::nullopt;
        const Names& names = groups ? node->groups : node->keys;
        const auto it = names.constFind(foldedName(name));
        if (it == names.cend())
            return std::nullopt;
        return it->first;
    }

    // The children's names, each once.
    QStringList names(const QString& group, bool groups) const
    {
        QStringList out;
        const auto node = m_groups.constFind(group);
        if (node == m_groups.cend())
            return out;
        const Names& names = groups ? node->groups : node->keys;
        out.reserve(names.size());
        for (const Spellings& s : names) {
            if (const std::optional<QString> n = unescapeName(s.first))
                out << *n;
        }
        return out;
    }

private:
    // The stored spellings of one name: the first in QString order, and any others.
    struct Spellings {
        QString first;
        QStringList more;
    };
    using Names = QHash<QString, Spellings>;  // by the name as folded
    struct Node {
        Names keys, groups;
        // Entries whose names the program never writes (its key marker
        // among them): never found, but the group still exists.
        QSet<QString> hiddenKeys, hiddenGroups;

        bool empty() const { return keys.isEmpty() && groups.isEmpty() && hiddenKeys.isEmpty() && hiddenGroups.isEmpty(); }

        void put(const QString& stored, bool group)
        {
            const std::optional<QString> name = unescapeName(stored);
            if (!name) {
                (group ? hiddenGroups : hiddenKeys).insert(stored);
                return;
            }
            Names& names = group ? groups : keys;
            const QString folded = foldedName(*name);
            const auto it = names.find(folded);
            if (it == names.end()) {
                names.insert(folded, Spellings{stored, {}});
                return;
            }
            Spellings& s = *it;
            if (s.first == stored || s.more.contains(stored))
                return;
            if (stored < s.first)
                s.more << std::exchange(s.first, stored);
            else
                s.more << stored;
        }

        // False when there was no such entry.
        bool take(const QString& stored, bool group)
        {
            const std::optional<QString> name = unescapeName(stored);
            if (!name)
                return (group ? hiddenGroups : hiddenKeys).remove(stored);
            Names& names = group ? groups : keys;
            const auto it = names.find(foldedName(*name));
            if (it == names.end())
                return false;
            Spellings& s = *it;
            if (s.first == stored) {
                if (s.more.isEmpty()) {
                    names.erase(it);
                    return true;
                }
                const auto least = std::min_element(s.more.begin(), s.more.end());
                s.first = *least;
                s.more.erase(least);
                return true;
            }
            return s.more.removeOne(stored);
        }
    };

    void eraseGroup(const QString& group)
    {
        const auto it = m_groups.find(group);
        if (it == m_groups.end())
            return;
        const Node node = std::move(*it);
        m_groups.erase(it);
        for (const Spellings& s : node.groups) {
            eraseGroup(group + u'/' + s.first);
            for (const QString& m : s.more) eraseGroup(group + u'/' + m);
        }
        for (const QString& h : node.hiddenGroups) eraseGroup(group + u'/' + h);
    }

    QHash<QString, Node> m_groups;  // by the group's path as stored; "" holds the root keys
    bool m_built = false;
};


// The open store file. QSettings never touches the file itself: it works on
// a private copy (the shadow, in a folder of the store's own). The store
// reads the file (a regular file only, opened without waiting), mends its
// lines, hands them to QSettings through the shadow, and writes what
// QSettings made of them back with the program's one safe save, which keeps
// a hard-linked file linked and removes what a killed save left. One
// instance serves every store of the same file in the process, so that the
// changes of a batch are seen by all of them.
class RegistryFile {
public:
    explicit RegistryFile(QString file) : m_file(std::move(file)) {}
    // The settings object goes first: it writes its pending changes into the
    // shadow, which must still be there; the shadow's folder goes before its
    // lock is given up.
    ~RegistryFile()
    {
        m_s.reset();
        m_shadowDir.reset();
        if (m_shadowLock >= 0) ::close(m_shadowLock);
    }

    const QString& file() const { return m_file; }
    QRecursiveMutex& mutex() { return m_mutex; }

    // Called at the start of every access: brings the settings object up to
    // date with the file on disk (unless changes are being collected).
    void refresh()
    {
        if (m_batch == 0)
            load();
        if (m_dropSettings)
            resetSettings();
        // The settings object reads the shadow again only where the store
        // wrote it anew; it is the only other writer of it.
        if (!m_s)
            m_s = std::make_unique<QSettings>(shadowPath(), QSettings::IniFormat);
        else if (m_batch == 0 && m_shadowWritten)
            m_s->sync();
        m_shadowWritten = false;
    }

    QSettings& s() { return *m_s; }

    // The store's changes of the settings object; the name index follows them.
    void set(const QString& key, const QVariant& value)
    {
        m_s->setValue(key, value);
        if (m_index.built())
            m_index.add(key);
    }
    void remove(const QString& key)
    {
        m_s->remove(key);
        if (m_index.built())
            m_index.remove(key);
    }

    // Without its private copy the store holds nothing for the rest of the
    // run and changes nothing: a change fails (false, the reason kept for the
    // message), or in a batch is let go and the batch's end fails (true).
    // nullopt when the store may change.
    std::optional<bool> refusedChange()
    {
        if (!m_noCopy)
            return std::nullopt;
        m_fault = m_refusal;
        return m_batch > 0;
    }

    // After a failed write: the next access reads the file afresh, so that
    // nothing of what was not written is seen.
    void discard()
    {
        if (m_batch > 0)
            return;
        m_stale = true;
        resetSettings();
    }

    // The group of an existing key, spelled as stored; nullopt when a key on the path is missing.
    std::optional<QString> findKey(int root, const QStringList& names)
    {
        QString group = RootKeyName(root);
        for (const QString& name : names) {
            const std::optional<QString> child = findChild(group, name, true);
            if (!child)
                return std::nullopt;
            group += u'/' + *child;
        }
        return group;
    }

    // The stored entry (or group) name matching `name`: the same spelling when
    // stored so, else the first that matches without case.
    std::optional<QString> findChild(const QString& group, const QString& name, bool groups)
    {
        const QString exact = escapeName(name);
        if (m_s->contains(group + u'/' + exact + (groups ? u'/' + kKeyMarker : QString())))
            return exact;
        return index().find(group, name, groups);
    }

    QStringList names(const QString& group, bool groups) { return index().names(group, groups); }

    // Writes out pending changes (at the end of a batch when one is open);
    // false when the file could not be written.
    bool commit()
    {
        if (m_batch > 0)
            return true;
        return flush();
    }

    void beginBatch()
    {
        refresh();
        ++m_batch;
    }

    bool endBatch()
    {
        if (m_batch == 0 || --m_batch > 0)
            return true;
        refresh();
        const bool ok = flush();
        if (!ok)
            discard();
        return ok;
    }

    // The system's reason why the last write failed; empty when it gave none.
    const QString& fault() const { return m_fault; }

private:
    enum class State : uint8_t {
        Writable,  // read as it is (or missing): the store's writes go to it
        Refused,   // not read, or read mended but not written: it stays as it is
    };

    QByteArray stamp() const { return stamp(m_file); }
    static QByteArray stamp(const QString& file)
    {
        struct stat st;
        if (::stat(QFile::encodeName(file).constData(), &st) != 0)
            return QByteArray("none ") + QByteArray::number(errno);
        return QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino)) + ' ' +
               QByteArray::number(qint64(st.st_size)) + ' ' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
               QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ' ' + QByteArray::number(qint64(st.st_ctim.tv_sec)) +
               '.' + QByteArray::number(qint64(st.st_ctim.tv_nsec)) + ' ' + QByteArray::number(uint(st.st_mode));
    }

    // The settings object (and what its index says) goes; the next access
    // makes it anew.
    void resetSettings()
    {
        m_s.reset();
        m_index.clear();
        m_dropSettings = false;
    }

    RegistryNameIndex& index()
    {
        if (!m_index.built())
            m_index.build(m_s->allKeys());
        return m_index;
    }

    // The user's runtime folder is kept in memory: the settings reader's
    // syncs of the shadow cost nothing there.
    static QString shadowBase()
    {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        return !runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable() ? runtime
                                                                                                    : QDir::tempPath();
    }

    // The shadow's file; without its folder the settings object reads
    // nothing (and the store lets it change nothing).
    QString shadowPath() const
    {
        return m_shadowDir && !m_noCopy ? m_shadowDir->filePath(kShadowName) : QStringLiteral("/dev/null");
    }

    // The shadow's folder, made at the first read; false (with the system's
    // reason) when it cannot be made.
    bool haveShadowFolder(QString* why)
    {
        if (m_shadowDir)
            return true;
        removeLeftShadowFolders(m_base);
        return makeShadowFolder(why);
    }

    // The shadow's folder, locked for as long as the store lives: the lock
    // tells the runs that follow that it is not left over. The shadow is
    // made in it only under the lock, and a remover of left folders passes
    // over a folder that holds nothing, so that no run takes another's
    // folder between its making and its lock. A folder that went all the
    // same (taken by the remover of an older version) is made again; where
    // no lock can be taken at all it is used unlocked.
    bool makeShadowFolder(QString* why)
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            auto dir = std::make_unique<QTemporaryDir>(m_base + u'/' + kShadowPrefix + QStringLiteral("XXXXXX"));
            if (!dir->isValid()) {
                *why = dir->errorString();
                return false;
            }
            const int fd = ::open(QFile::encodeName(dir->path()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) {
                if (errno == ENOENT)
                    continue;
                *why = errnoText(errno);
                return false;
            }
            struct stat st;
            if (lockFolder(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink == 0) {
                ::close(fd);
                continue;
            }
            const int shadow = ::open(QFile::encodeName(dir->filePath(kShadowName)).constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (shadow < 0) {
                *why = errnoText(errno);
                ::close(fd);
                return false;
            }
            ::close(shadow);
            m_shadowDir = std::move(dir);
            m_shadowLock = fd;
            return true;
        }
        *why = errnoText(ENOENT);
        return false;
    }

    // The shadow with these bytes, under a time of its own: QSettings reads
    // a file again only when its size or time changed. False (with the
    // system's reason) when it cannot be written whole; it is then left
    // empty, so that it holds no space.
    bool writeShadow(const QByteArray& bytes, QString* why)
    {
        if (!haveShadowFolder(why))
            return false;
        const int fd = ::open(QFile::encodeName(m_shadowDir->filePath(kShadowName)).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        int err = fd < 0 ? errno : 0;
        for (qsizetype done = 0; err == 0 && done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n >= 0)
                done += n;
            else if (errno != EINTR)
                err = errno;
        }
        const timespec times[2] = {{0, UTIME_OMIT}, {time_t(++m_generation), 0}};
        if (err == 0 && ::futimens(fd, times) != 0)
            err = errno;
        if (err != 0 && fd >= 0)
            (void)!::ftruncate(fd, 0);
        if (fd >= 0 && ::close(fd) != 0 && err == 0)
            err = errno;
        // What the settings object holds is to be read anew.
        m_index.clear();
        m_shadowWritten = true;
        m_shadowStamp = stamp(shadowPath());
        if (err == 0)
            return true;
        *why = errnoText(err);
        return false;
    }

    // Whether QSettings wrote the shadow whole. Where its file runs into a
    // full disk or a limit on the size of files, QSettings may leave it cut
    // short and tell nothing: a whole one ends with its line end and holds
    // one line for each entry (besides its section headers, and the empty
    // lines between sections; an entry's name never begins with '[').
    static bool wholeShadow(const QByteArray& bytes, qsizetype entries)
    {
        if (bytes.isEmpty())
            return entries == 0;
        if (!bytes.endsWith('\n'))
            return false;
        qsizetype lines = 0;
        for (qsizetype start = 0, end; start < bytes.size(); start = end + 1) {
            end = bytes.indexOf('\n', start);
            if (end > start && bytes[start] != '[')
                ++lines;
        }
        return lines == entries;
    }

    // Why QSettings could not write the shadow, which it does not tell: the
    // system's reason why a file larger than the shadow as it lies cannot
    // be written beside it (a full disk, a limit on the size of files, a
    // folder that takes no new file).
    QString shadowFault() const
    {
        if (!m_shadowDir)
            return errnoText(ENOENT);
        const QByteArray probe = QFile::encodeName(m_shadowDir->filePath(QStringLiteral("probe")));
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        int err = fd < 0 ? errno : 0;
        const QByteArray block(64 * 1024, ' ');
        const qint64 size = QFileInfo(shadowPath()).size() + block.size();
        for (qint64 done = 0; err == 0 && done < size;) {
            const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
            if (n >= 0)
                done += n;
            else if (errno != EINTR)
                err = errno;
        }
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.constData());
        }
        return errnoText(err != 0 ? err : EIO);
    }

    std::optional<QByteArray> readShadow() const
    {
        QFile f(shadowPath());
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        QByteArray bytes = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return std::nullopt;
        return bytes;
    }

    void tell(const DamageNotice& d, bool always = false)
    {
        if (m_quiet && !always)
            return;
        QMutexLocker lock(&noticeMutex());
        damageNotices().insert(m_file, d);
        if (!pendingNotices().contains(m_file))
            pendingNotices() << m_file;
    }

    // The file could not be read into the shadow (a full folder, a limit on
    // the size of files): every setting reads as its default in this run,
    // and the file keeps what it holds, unread and unwritten. Told once.
    void loseCopy(const QString& why)
    {
        m_noCopy = true;
        m_state = State::Refused;
        m_refusal = why;
        m_dropSettings = true;
        DamageNotice d;
        d.What = DamageNotice::CopyFault;
        d.Folder = QDir::toNativeSeparators(m_base);
        d.Why = why;
        tell(d, true);
    }

    // Reads the file into the shadow when it has changed since it was last
    // read. A pipe, device or folder is not read, nor is a file that cannot
    // be opened: the store then holds no values and writes nothing. Without
    // its shadow the store reads the file no more in this run.
    void load()
    {
        if (m_noCopy)
            return;
        const QByteArray now = stamp();
        if (!m_stale && now == m_loaded)
            return;
        // Read again after a failed write: what the file holds was told already.
        m_quiet = now == m_loaded;
        m_stale = false;
        m_loaded = now;
        m_state = State::Writable;
        QByteArray content;
        QByteArray bytes;
        const FileReadResult in = ReadFileBytes(m_file, bytes);
        if (in.ok()) {
            content = mended(bytes);
        } else if (in.status == FileReadResult::NotAFile) {
            m_state = State::Refused;
            m_refusal = SaveRefusal(m_file).systemError;
            DamageNotice d;
            d.What = DamageNotice::NotAFile;
            tell(d);
        } else if (!(in.status == FileReadResult::OpenFault && in.error == ENOENT)) {
            m_state = State::Refused;
            m_refusal = in.systemError;
            DamageNotice d;
            d.What = DamageNotice::Unreadable;
            d.Why = in.systemError;
            tell(d);
        }
        // Values the settings object holds from before would be written
        // over the file's: nothing is written until the shadow is right.
        if (m_base.isEmpty())
            m_base = shadowBase();
        QString why;
        if (!writeShadow(content, &why))
            loseCopy(why);
    }

    // The lines QSettings is to read of the file's bytes. A file with lines
    // QSettings would misread is kept as it was beside itself and written
    // anew with its readable lines. One the store may not write (or not keep
    // a copy of) stays as it is: it is read mended all the same, and the
    // store writes nothing into it.
    QByteArray mended(const QByteArray& data)
    {
        const IniCheck check = checkIniLines(data);
        if (!check.Damaged && !check.Recoded)
            return data;
        QString copy;
        bool noCopy = false;
        FileSaveResult r = SaveRefusal(m_file);
        if (r.ok() && check.Damaged) {
            copy = freeCopyPath(m_file);
            r = SaveFileBytes(copy, data);
            noCopy = !r.ok();
            if (noCopy)
                copy.clear();
        }
        if (r.ok())
            r = SaveFileBytes(m_file, check.Kept);
        if (r.ok())
            m_loaded = stamp();
        else if (!copy.isEmpty())
            QFile::remove(copy);  // the file itself stays as it was
        if (!check.Damaged)
            return check.Kept;  // only recoded: nothing to tell
        DamageNotice d{r.ok() ? DamageNotice::Mended : DamageNotice::NotMended,
                       copy,
                       check.Lost,
                       check.HeaderPutBack,
                       check.FirstHeader,
                       check.FirstHeaderLine,
                       check.Garbled,
                       check.Unread,
                       r.systemError,
                       noCopy,
                       {}};
        if (!r.ok()) {
            m_state = State::Refused;
            if (d.Why.isEmpty())
                d.Why = errnoText(EACCES);
            m_refusal = d.Why;
        }
        tell(d);
        return check.Kept;
    }

    // False, with the system's reason kept for the message.
    bool failed(const QString& why)
    {
        m_fault = why;
        return false;
    }

    bool flush()
    {
        if (m_state != State::Writable)
            return failed(m_refusal);
        // The same refusal as every other file the program saves: a
        // read-only settings file stays as the user made it.
        if (const FileSaveResult no = SaveRefusal(m_file); !no.ok())
            return failed(no.systemError);
        if (QString why; !makeFolders(QFileInfo(m_file).absolutePath(), &why))
            return failed(why);
        // One writer at a time among the program's processes, as QSettings
        // kept it; where the folder takes no lock file, none can be taken.
        QLockFile lock(m_file + QStringLiteral(".lock"));
        lock.lock();
        // Written by another process since it was read: its values, and
        // this store's changes over them.
        load();
        if (m_state != State::Writable)
            return failed(m_refusal);
        m_s->sync();
        const QSettings::Status status = m_s->status();
        if (status == QSettings::AccessError)
            return failed(shadowFault());
        const qsizetype entries = m_s->allKeys().size();
        // A damaged shadow (FormatError) has been written anew by now; a
        // fresh object reads it cleanly and can report later failures.
        if (status == QSettings::FormatError)
            resetSettings();
        // Written by QSettings since the store wrote it (now, or at the
        // batch's end): it must be whole.
        const bool rewritten = stamp(shadowPath()) != m_shadowStamp;
        const std::optional<QByteArray> bytes = readShadow();
        if (!bytes || (rewritten && !wholeShadow(*bytes, entries)))
            return failed(shadowFault());
        const FileSaveResult w = SaveFileBytes(m_file, *bytes);
        if (!w.ok())
            return failed(w.systemError);
        m_loaded = stamp();
        m_shadowStamp = stamp(shadowPath());
        m_fault.clear();
        return true;
    }

    QString m_file;
    QRecursiveMutex m_mutex;
    QString m_base;  // the folder the shadow's folder is made in
    std::unique_ptr<QTemporaryDir> m_shadowDir;
    int m_shadowLock = -1;  // the lock held on the shadow's folder
    std::unique_ptr<QSettings> m_s;
    RegistryNameIndex m_index;  // of m_s, built at the first lookup
    int m_batch = 0;
    State m_state = State::Writable;
    QString m_refusal;     // why a Refused file is not written
    QString m_fault;       // why the last write failed
    bool m_noCopy = false;  // the file could not be read into the shadow: nothing is read or written
    bool m_dropSettings = false;  // the settings object holds what is no more to be seen
    QByteArray m_loaded;  // the file's stamp when it was last read
    QByteArray m_shadowStamp;  // the shadow's when the store last wrote it or found it whole
    bool m_shadowWritten = false;  // by the store, since the settings object last read it
    bool m_stale = true;  // read it again, changed or not
    bool m_quiet = false;  // told already
    int64_t m_generation = 0;
};

namespace {

// The one RegistryFile of each file.
std::shared_ptr<RegistryFile> sharedFile(const QString& file)
{
    static QMutex mutex;
    static QHash<QString, std::weak_ptr<RegistryFile>> files;
    QMutexLocker lock(&mutex);
    for (auto it = files.begin(); it != files.end();)
        it = it->expired() ? files.erase(it) : std::next(it);
    std::weak_ptr<RegistryFile>& slot = files[file];
    if (std::shared_ptr<RegistryFile> f = slot.lock())
        return f;
    auto f = std::make_shared<RegistryFile>(file);
    slot = f;
    return f;
}

}  // namespace

namespace {

// Values are kept as text with a type tag, so that a string "5" and the
// integer 5 stay apart in the INI file.
QString encodeValue(const RegValue& v)
{
    switch (v.Type) {
    case RegType::String:
        return QLatin1String("sz:") + v.Text;
    case RegType::ExpandString:
        return QLatin1String("expand_sz:") + v.Text;
    case RegType::DWord:
        return QLatin1String("dword:") + QString::number(v.DWord, 16).rightJustified(8, u'0').toUpper();
    case RegType::Binary:
        return QLatin1String("hex:") + QString::fromLatin1(v.Bytes.toHex(',').toUpper());
    case RegType::MultiString:
        return QLatin1String("multi_sz:") + v.Text;
    case RegType::QWord:
        return QLatin1String("qword:") + QString::number(v.QWord, 16).rightJustified(16, u'0').toUpper();
    case RegType::Unknown:
        break;
    }
    return QLatin1String("unknown:") + v.Text;
}

bool isHexDigits(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

RegValue decodeValue(const QVariant& raw)
{
    RegValue v;
    v.Type = RegType::Unknown;
    if (raw.typeId() != QMetaType::QString)
        return v;
    const QString t = raw.toString();
    auto tagged = [&](const char* tag, QString* rest) {
        const QLatin1String l(tag);
        if (!t.startsWith(l))
            return false;
        *rest = t.mid(l.size());
        return true;
    };
    QString rest;
    if (tagged("sz:", &rest)) {
        v.Type = RegType::String;
        v.Text = rest;
    } else if (tagged("expand_sz:", &rest)) {
        v.Type = RegType::ExpandString;
        v.Text = rest;
    } else if (tagged("multi_sz:", &rest)) {
        v.Type = RegType::MultiString;
        v.Text = rest;
    } else if (tagged("dword:", &rest)) {
        if (rest.size() == 8 && isHexDigits(rest)) {
            v.Type = RegType::DWord;
            v.DWord = rest.toUInt(nullptr, 16);
        }
    } else if (tagged("qword:", &rest)) {
        if (rest.size() == 16 && isHexDigits(rest)) {
            v.Type = RegType::QWord;
            v.QWord = rest.toULongLong(nullptr, 16);
        }
    } else if (tagged("hex:", &rest)) {
        QByteArray bytes;
        bool ok = true;
        if (!rest.isEmpty()) {
            for (const QString& b : rest.split(u',')) {
                if (b.size() != 2 || !isHexDigits(b)) {
                    ok = false;
                    break;
                }
                bytes.append(char(b.toUInt(nullptr, 16)));
            }
        }
        if (ok) {
            v.Type = RegType::Binary;
            v.Bytes = bytes;
        }
    }
    return v;
}

}  // namespace

QString RootKeyName(int rootKey)
{
    switch (rootKey) {
    case kHKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case kHKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case kHKEY_USERS:
        return QStringLiteral("HKEY_USERS");
    case kHKEY_CURRENT_CONFIG:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    case kHKEY_DYN_DATA:
        return QStringLiteral("HKEY_DYN_DATA");
    default:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    }
}

QString RegistryFilePath()
{
    const QByteArray env = qgetenv("VELMORA_CONFIG_DIR");
    QString dir = !env.isEmpty()
                      ? QString::fromLocal8Bit(env)
                      : QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) +
                            QLatin1String("/Ostrel");
    return QDir(dir).filePath(QStringLiteral("Velmora XI.ini"));
}

// ---------------------------------------------------------------------------
// RegistryStore

namespace {

// A line of its own with the system's reason, as the song saves give it.
QString withReason(const QString& message, const QString& why)
{
    return why.isEmpty() ? message : message + u'\r' + why;
}

}  // namespace

RegistryStore::RegistryStore(QString file) : m_file(sharedFile(file)) {}

const QString& RegistryStore::file() const
{
    return m_file->file();
}

void RegistryStore::beginBatch()
{
    QMutexLocker lock(&m_file->mutex());
    m_file->beginBatch();
}

bool RegistryStore::endBatch(QString* error)
{
    QMutexLocker lock(&m_file->mutex());
    if (m_file->endBatch())
        return true;
    if (error)
        *error = withReason(
            QStringLiteral("The settings file %1 cannot be written.").arg(QDir::toNativeSeparators(file())),
            m_file->fault());
    return false;
}

bool RegistryStore::keyExists(int root, const QString& path) const
{
    RegistryFile& ini = *m_file;
    QMutexLocker lock(&ini.mutex());
    ini.refresh();
    return ini.findKey(root, splitPath(path)).has_value();
}

bool RegistryStore::createKey(int root, const QString& path, QString* error)
{
    RegistryFile& ini = *m_file;
    QMutexLocker lock(&ini.mutex());
    ini.refresh();
    const auto notWritten = [&] {
        if (error)
            *error = withReason(
                QStringLiteral("The settings file %1 cannot be written.").arg(QDir::toNativeSeparators(file())),
                ini.fault());
        return false;
    };
    if (const std::optional<bool> refused = ini.refusedChange())
        return *refused || notWritten();
    QString group = RootKeyName(root);
    QStringList added;
    for (const QString& name : splitPath(path)) {
        const std::optional<QString> child = ini.findChild(group, name, true);
        group += u'/' + (child ? *child : escapeName(name));
        const QString marker = group + u'/' + kKeyMarker;
        if (!ini.s().contains(marker)) {
            ini.set(marker, QString());
            added << marker;
        }
    }
    if (added.isEmpty() || ini.commit())
        return true;
    for (const QString& marker : added)
        ini.remove(marker);
    ini.discard();
    return notWritten();
}

QStringList RegistryStore::subkeyNames(int root, const QString& path) const
{
    RegistryFile& ini = *m_file;
    QMutexLocker lock(&ini.mutex());
    ini.refresh();
    const std::optional<QString> group = ini.findKey(root, splitPath(path));
    if (!group)
        return {};
    QStringList names = ini.names(*group, true);
    sortNames(names);
    return names;
}

QStringList RegistryStore::valueNames(int root, const QString& path) const
{
    RegistryFile& ini = *m_file;
    QMutexLocker lock(&ini.mutex());
    ini.refresh();
    const std::optional<QString> group = ini.findKey(root, splitPath(path));
    if (!group)
        return {};
    QStringList names = ini.names(*group, false);
    sortNames(names);  // the default value's empty name sorts first
    return names;
}

bool RegistryStore::valueExists(int root, const QString& path, const QString& name) const
{
    RegistryFile& ini = *m_file;
    QMutexLocker lock(&ini.mutex());
    ini.refresh();
    const std::optional<QString> group = ini.findKey(root, splitPath(path));
    return group && ini.findChild(*group, name, false);
}

std::optional<RegValue> RegistryStore::readValue(int root, const QString& path, const QString& name) const
{
    RegistryFile& ini = *m_file;
    QMutexLocker lock(&ini.mutex());
    ini.refresh();
    const std::optional<QString> group = ini.findKey(root, splitPath(path));
    if (!group)
        return std::nullopt;
    const std::optional<QString> key = ini.findChild(*group, name, false);
    if (!key)
        return std::nullopt;
    return decodeValue(ini.s().value(*group + u'/' + *key));
}

bool RegistryStore::writeValue(int root, const QString& path, const QString& name, const RegValue& value,
                               QString* error)
{
    RegistryFile& ini = *m_file;
    QMutexLocker lock(&ini.mutex());
    ini.refresh();
    const auto notWritten = [&] {
        if (error)
            *error = withReason(QStringLiteral("The value \"%1\" cannot be written: the settings file %2 cannot be "
                                               "written.")
                                    .arg(name, QDir::toNativeSeparators(file())),
                                ini.fault());
        return false;
    };
    if (const std::optional<bool> refused = ini.refusedChange())
        return *refused || notWritten();
    const std::optional<QString> group = ini.findKey(root, splitPath(path));
    if (!group) {
        if (error)
            *error = QStringLiteral("The key %1\\%2 does not exist.").arg(RootKeyName(root), path);
        return false;
    }
    const std::optional<QString> existing = ini.findChild(*group, name, false);
    const QString key = *group + u'/' + (existing ? *existing : escapeName(name));
    const QVariant old = ini.s().value(key);
    ini.set(key, encodeValue(value));
    if (ini.commit())
        return true;
    // Not written: take the change back, so that this process does not go on seeing it.
    if (existing)
        ini.set(key, old);
    else
        ini.remove(key);
    ini.discard();
    return notWritten();
}

bool RegistryStore::deleteValue(int root, const QString& path, const QString& name)
{
    RegistryFile& ini = *m_file;
    QMutexLocker lock(&ini.mutex());
    ini.refresh();
    if (const std::optional<bool> refused = ini.refusedChange())
        return *refused;
    const std::optional<QString> group = ini.findKey(root, splitPath(path));
    if (!group)
        return false;
    const std::optional<QString> key = ini.findChild(*group, name, false);
    if (!key)
        return false;
    // The key stays, also when this was its last value.
    if (*group != RootKeyName(root))
        ini.set(*group + u'/' + kKeyMarker, QString());
    ini.remove(*group + u'/' + *key);
    return ini.commit();
}

bool RegistryStore::deleteKey(int root, const QString& path)
{
    const QStringList names = splitPath(path);
    if (names.isEmpty())
        return false;
    RegistryFile& ini = *m_file;
    QMutexLocker lock(&ini.mutex());
    ini.refresh();
    if (const std::optional<bool> refused = ini.refusedChange())
        return *refused;
    const std::optional<QString> group = ini.findKey(root, names);
    if (!group)
        return false;
    // The parent stays, also when this was its only content.
    const QString parent = group->left(group->lastIndexOf(u'/'));
    if (parent != RootKeyName(root))
        ini.set(parent + u'/' + kKeyMarker, QString());
    ini.remove(*group);
    return ini.commit();
}

// ---------------------------------------------------------------------------
// TMyRegistry

TMyRegistry::TMyRegistry(QString storeFile) : m_store(std::move(storeFile)) {}

void TMyRegistry::ReportError(bool IsBox, const QString& EMessage)
{
    if (OnError) {
        OnError(*this, IsBox, EMessage);
        return;
    }
    if (!IsBox)
        return;
    if (ShowMessageBox)
        ShowMessageBox(QStringLiteral("Error"), EMessage);
    else
        qWarning().noquote() << "Error:" << MessageLines(EMessage);
}

bool TMyRegistry::Open()
{
    if (RegPath.trimmed().isEmpty()) {
        ReportError(true, QStringLiteral("You must insert a registry string !!"));
        return false;
    }
    m_open = true;
    m_openRoot = RootKey;
    if (!RegPath.endsWith(u'\\'))
        RegPath += u'\\';
    return true;
}

void TMyRegistry::Close()
{
    m_open = false;
}

std::optional<QString> TMyRegistry::openKey(const QString& Section)
{
    if (!m_open)
        return std::nullopt;
    const QString path = RegPath + Section;
    if (CanCreate) {
        QString error;
        if (!m_store.createKey(m_openRoot, path, &error))
            return std::nullopt;
        return path;
    }
    if (!m_store.keyExists(m_openRoot, path))
        return std::nullopt;
    return path;
}

bool TMyRegistry::KeyExists(const QString& Section, const QString& Ident)
{
    const std::optional<QString> key = openKey(Section);
    return key && m_store.keyExists(m_openRoot, *key + u'\\' + Ident);
}

bool TMyRegistry::ValueExists(const QString& Section, const QString& Ident)
{
    const std::optional<QString> key = openKey(Section);
    return key && m_store.valueExists(m_openRoot, *key, Ident);
}

std::optional<RegValue> TMyRegistry::readTyped(const QString& Section, const QString& Ident, RegType type)
{
    const std::optional<QString> key = openKey(Section);
    if (!key) {
        ReportError(false, QStringLiteral("The key %1 cannot be opened.").arg(RegPath + Section));
        return std::nullopt;
    }
    const std::optional<RegValue> v = m_store.readValue(m_openRoot, *key, Ident);
    if (!v) {
        ReportError(false, QStringLiteral("The value \"%1\" does not exist.").arg(Ident));
        return std::nullopt;
    }
    const bool fits = v->Type == type || (type == RegType::String && v->Type == RegType::ExpandString);
    if (!fits) {
        ReportError(false, QStringLiteral("Invalid data type for \"%1\".").arg(Ident));
        return std::nullopt;
    }
    return v;
}

QString TMyRegistry::ReadString(const QString& Section, const QString& Ident, const QString& Default)
{
    // A missing value (or key) reads as the empty string, which is no error.
    QString result;
    const std::optional<QString> key = openKey(Section);
    if (key && m_store.valueExists(m_openRoot, *key, Ident)) {
        const std::optional<RegValue> v = readTyped(Section, Ident, RegType::String);
        result = v ? v->Text : Default;
    }
    if (SaveNewKey && result == Default)
        WriteString(Section, Ident, Default);
    return result;
}

int32_t TMyRegistry::ReadInteger(const QString& Section, const QString& Ident, int32_t Default)
{
    const std::optional<RegValue> v = readTyped(Section, Ident, RegType::DWord);
    const int32_t result = v ? int32_t(v->DWord) : Default;
    if (SaveNewKey && result == Default)
        WriteInteger(Section, Ident, Default);
    return result;
}

bool TMyRegistry::ReadBool(const QString& Section, const QString& Ident, bool Default)
{
    const std::optional<RegValue> v = readTyped(Section, Ident, RegType::DWord);
    const bool result = v ? v->DWord != 0 : Default;
    if (SaveNewKey && result == Default)
        WriteBool(Section, Ident, Default);
    return result;
}

QByteArray TMyRegistry::ReadBinary(const QString& Section, const QString& Ident, const QByteArray& Default)
{
    const std::optional<RegValue> v = readTyped(Section, Ident, RegType::Binary);
    const QByteArray result = v ? v->Bytes : Default;
    if (SaveNewKey && result == Default)
        WriteBinary(Section, Ident, Default);
    return result;
}

bool TMyRegistry::write(const QString& Group, const QString& Ident, const RegValue& value)
{
    QString error;
    if (!m_open) {
        error = QStringLiteral("The settings store is not open.");
    } else {
        const QString path = RegPath + Group;
        if (CanCreate && !m_store.createKey(m_openRoot, path, &error)) {
            // error set
        } else if (m_store.writeValue(m_openRoot, path, Ident, value, &error)) {
            return true;
        }
    }
    ReportError(true, QStringLiteral("Failed to set data for \"%1\": %2").arg(Ident, error));
    return false;
}

bool TMyRegistry::WriteString(const QString& Group, const QString& Ident, const QString& Value)
{
    return write(Group, Ident, RegValue::string(Value));
}

bool TMyRegistry::WriteInteger(const QString& Group, const QString& Ident, int32_t Value)
{
    return write(Group, Ident, RegValue::dword(uint32_t(Value)));
}

bool TMyRegistry::WriteBool(const QString& Group, const QString& Ident, bool Value)
{
    return write(Group, Ident, RegValue::dword(Value ? 1u : 0u));
}

bool TMyRegistry::WriteBinary(const QString& Group, const QString& Ident, const QByteArray& Value)
{
    return write(Group, Ident, RegValue::binary(Value));
}

void TMyRegistry::BeginUpdate()
{
    m_store.beginBatch();
}

void TMyRegistry::EndUpdate()
{
    QString error;
    if (!m_store.endBatch(&error))
        ReportError(true, error);
}

bool TMyRegistry::DeleteKey(const QString& Section, const QString& Ident)
{
    const std::optional<QString> key = openKey(Section);
    if (key && !Ident.trimmed().isEmpty() && m_store.deleteKey(m_openRoot, *key + u'\\' + Ident))
        return true;
    ReportError(false, QStringLiteral("The key ") + Ident + QStringLiteral(" was not deleted!"));
    return false;
}

bool TMyRegistry::DeleteValue(const QString& Section, const QString& Ident)
{
    const std::optional<QString> key = openKey(Section);
    if (key && m_store.deleteValue(m_openRoot, *key, Ident))
        return true;
    ReportError(false, QStringLiteral("The Value ") + Ident + QStringLiteral(" was not deleted!"));
    return false;
}

}  // namespace vlx
