/*
 * Registers the program as the opener of MIDI files through two text files, and supplies the Help
 * menu's document path and messages. The writer and the check both take the quoted program path
 * from DesktopExecValue, so an entry counts as present only when its Exec line equals what would
 * be written now. Writing goes desktop entry first, then mimeapps.list, whose text is read, passed
 * through SetDefaultApplications and written back. Nothing is kept between calls: the files hold
 * the state.
 */
#include "app/HelpCommands.h"

#include "core/FileRead.h"
#include "core/FileSave.h"
#include "core/Lang.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace vlx {

namespace {

// A file that cannot be read gives an empty text, just as an empty file does, so callers go on as
// if it had no lines.
QString readText(const QString& path)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes).ok())
        return QString();
    return QString::fromUtf8(bytes);
}

bool writeText(const QString& path, const QString& text, QString* error)
{
    // A new user may have neither folder yet. When the folder is the obstacle, its path is the
    // reason handed back.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QFileInfo(path).absolutePath();
        return false;
    }
    const FileSaveResult w = SaveFileBytes(path, text.toUtf8());
    if (!w.ok()) {
        if (error)
            *error = w.status == FileSaveResult::NotAFile ? NotAFileMessage(path, false) : w.systemError;
        return false;
    }
    return true;
}

// Blank lines stay as empty entries, so the text can be joined again; a final line break leaves
// one empty entry at the end.
QStringList lines(const QString& text) { return text.split(QRegularExpression(QStringLiteral("\r\n|\n"))); }

// The value of `key` in `group` of a desktop-entry style file; a null string when missing.
QString iniValue(const QString& text, const QString& group, const QString& key)
{
    bool inGroup = false;
    for (const QString& raw : lines(text)) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line == u'[' + group + u']';
            continue;
        }
        if (!inGroup)
            continue;
        // The first '=' splits the line, since a value may hold more of them, as in
        // Exec="/opt/a=b" %f. A line starting with '=' has no key and is passed over.
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return QString();
}

}  // namespace

QString AssociationPaths::desktopFile() const
{
    return QDir(ApplicationsDir).filePath(QLatin1String(kDesktopFileName));
}

QString AssociationPaths::mimeAppsFile() const { return QDir(ConfigDir).filePath(QStringLiteral("mimeapps.list")); }

// Two layers of escaping whose order matters: the argument's quoting first, then the entry's
// string escape over the result. For /opt/a$b the loop gives /opt/a\$b, and the final replace
// makes the value "/opt/a\\$b" %f. One backslash in the path therefore ends up as four.
QString DesktopExecValue(const QString& program)
{
    if (program.isEmpty())
        return QString();
    QString quoted;
    for (QChar c : program) {
        // A line break would end the Exec line early, so the whole path is refused; callers read
        // the empty result as that refusal.
        if (c == u'\n' || c == u'\r' || c.unicode() < 0x20)
            return QString();
        // Inside a quoted argument these four are escaped with a backslash.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        // A field code starts with '%': a literal one is doubled.
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    // %f joins after the loop, so its '%' is not doubled as one in the path is.
    QString value = u'"' + quoted + QLatin1String("\" %f");
    // The value is a string of the desktop entry, whose own escape is the backslash.
    value.replace(u'\\', QLatin1String("\\\\"));
    return value;
}

QString DesktopEntryText(const QString& program)
{
    const QString exec = DesktopExecValue(program);
    if (exec.isEmpty())
        return QString();
    QString mimes;
    for (const char* m : kMidiMimeTypes)
        mimes += QLatin1String(m) + u';';
    // Both values go in with one arg call, which replaces in a single pass. With chained calls, a
    // "%2" inside the program path would be taken for the second placeholder.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Velmora XI\n"
                          "Comment=Editor for Standard MIDI Files\n"
                          "Exec=%1\n"
                          "MimeType=%2\n"
                          "Terminal=false\n"
                          "Categories=AudioVideo;Audio;Midi;\n")
        .arg(exec, mimes);
}

bool MidiAssociationPresent(const AssociationPaths& paths, const QString& program)
{
    const QString exec = DesktopExecValue(program);
    if (exec.isEmpty())
        return false;
    const QString entry = readText(paths.desktopFile());
    // Compared with its escapes, so an entry for a program that has since moved does not match. A
    // missing file or key gives a null string, which never equals the non-empty exec.
    if (iniValue(entry, QStringLiteral("Desktop Entry"), QStringLiteral("Exec")) != exec)
        return false;
    const QString apps = readText(paths.mimeAppsFile());
    for (const char* m : kMidiMimeTypes) {
        const QString value = iniValue(apps, QStringLiteral("Default Applications"), QLatin1String(m));
        // The value lists programs by preference: with "a.desktop;velmora-xi.desktop;" the first
        // is a.desktop, so the answer is no. A missing key gives an empty first entry and also
        // fails.
        if (value.split(u';', Qt::SkipEmptyParts).value(0).trimmed() != QLatin1String(kDesktopFileName))
            return false;
    }
    return true;
}

QString SetDefaultApplications(const QString& mimeApps, const QString& desktopId)
{
    const QString group = QStringLiteral("[Default Applications]");
    QStringList in = mimeApps.isEmpty() ? QStringList() : lines(mimeApps);
    // Trailing blank lines go, so that repeated runs do not make the file grow.
    while (!in.isEmpty() && in.last().isEmpty())
        in.removeLast();
    QStringList out;
    bool inGroup = false;
    bool groupSeen = false;
    auto addOurs = [&] {
        for (const char* m : kMidiMimeTypes)
            out << QLatin1String(m) + u'=' + desktopId + u';';
    };
    for (const QString& line : in) {
        const QString t = line.trimmed();
        if (t.startsWith(u'[')) {
            inGroup = t == group;
            out << line;
            // Our lines go in once, right below the first such header; in a repeated group the old
            // MIDI lines are still dropped. A group holding audio/midi=x.desktop; and
            // text/plain=y.desktop; becomes our two MIDI lines followed by the text/plain line.
            if (inGroup && !groupSeen) {
                groupSeen = true;
                addOurs();
            }
            continue;
        }
        if (inGroup) {
            const QString key = t.section(u'=', 0, 0).trimmed();
            bool ours = false;
            for (const char* m : kMidiMimeTypes)
                ours = ours || key == QLatin1String(m);
            if (ours)
                continue;  // replaced by the lines added at the group's head
        }
        out << line;
    }
    if (!groupSeen) {
        // A blank line sets the new group off from earlier content; an empty file starts with the
        // header itself.
        if (!out.isEmpty())
            out << QString();
        out << group;
        addOurs();
    }
    return out.join(u'\n') + u'\n';
}

bool WriteMidiAssociation(const AssociationPaths& paths, const QString& program, QString* error)
{
    const QString entry = DesktopEntryText(program);
    if (entry.isEmpty()) {
        if (error)
            *error = program;
        return false;
    }
    // The entry comes first: if it fails, mimeapps.list is left alone and does not name an entry
    // that was not written.
    if (!writeText(paths.desktopFile(), entry, error))
        return false;
    const QString apps = SetDefaultApplications(readText(paths.mimeAppsFile()), QLatin1String(kDesktopFileName));
    return writeText(paths.mimeAppsFile(), apps, error);
}

// The wording says the registration exists, so it suits the time after MidiAssociationPresent or
// WriteMidiAssociation returned true. Lines break at '\r'.
QString AssociationInstructions(bool german)
{
    return tr2(german,
               QStringLiteral("Der Velmora XI ist bereits für '.mid'-Dateien eingetragen.\r\r"
                              "Um ein anderes Programm zu wählen, im Dateimanager ein Midifile\r"
                              "mit der rechten Maustaste anklicken, \"Öffnen mit\" wählen\r"
                              "und dort das gewünschte Programm als Standard festlegen."),
               QStringLiteral("Velmora XI is already registered for '.mid' files.\r\r"
                              "To choose another program, right click on a midifile\r"
                              "in your file manager, select \"Open with\"\r"
                              "and set the program you want as the default."));
}

QString ManualFile(const QString& folder, bool german, const std::function<bool(const QString&)>& exists)
{
    // The German path is returned without asking `exists`; an empty `exists` in the English case
    // means no local manual.
    if (german)
        return folder + QLatin1String("Bedienungsanleitung.html");
    const QString local = folder + QLatin1String("LocalManual.html");
    if (exists && exists(local))
        return local;
    return folder + QLatin1String("OperatingManual.html");
}

QString ShellOpenErrorText(int result, const QString& path, bool german)
{
    const QString q = u'"' + path + u'"';
    switch (result) {
    case 0:
        return tr2(german, QStringLiteral("Kein Speicher oder Resourcen übrig!"),
                   QStringLiteral("Out of memory or resources"));
    case 2:
        return tr2(german, QStringLiteral("Datei ") + q + QStringLiteral(" nicht gefunden!"),
                   QStringLiteral("File ") + q + QStringLiteral(" not found"));
    case 5:
        return tr2(german, QStringLiteral("Zugriff auf Datei ") + q + QStringLiteral(" verweigert!"),
                   QStringLiteral("Access to file ") + q + QStringLiteral(" denied"));
    case 8:
        return tr2(german, QStringLiteral("Nicht genügend Speicher um den Vorgang zu beenden!"),
                   QStringLiteral("There was not enough memory to complete the operation."));
    default:
        // Both languages name the file, so that it can still be opened by hand.
        return tr2(german, QStringLiteral("Unbekannter Fehler beim Aufruf der Datei ") + q,
                   QStringLiteral("Unexpected error opening the file ") + q);
    }
}

}  // namespace vlx
