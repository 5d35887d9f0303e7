// settingsbench: times the settings store on large settings files. For each
// size it writes two settings files: one as the store writes it (every key
// with its marker entry, values with their type tags), and one without the
// marker entries, as a file written by hand or by another program holds
// it. Both are shaped like one a long use has filled: the catalogue's options (every other one stored, so that
// the start-up also looks for names that are not there), the window places
// (the Yamaha ones spelled as their writers spell them, "DSP1FormLeft",
// where the reader asks for "Dsp1FormLeft"), and the bulk in keys of 16
// text values each, half of them directly under the product key. Then it
// times, in processor seconds (a busy machine stretches them less than
// the time passed, which is shown beside them):
//   load     the first access: the file read, checked and handed to QSettings
//   start    every option, language and window place read as the start-up
//            reads them
//   export   the Settings menu's export (`smftool settings export`)
//   shutdown the window places written as the shut-down writes them (one
//            batch, the file written once)
//
//   settingsbench [--keep DIR] [MB...]     (default 1 2 4 8)
//
// With --keep a copy of each file is left in DIR as it was written, named
// by its size and shape.
#include "app/FormPlaces.h"
#include "app/RegistryExport.h"
#include "app/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <functional>

using namespace vlx;

namespace {

double processorSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Timing {
    double cpu = 0, wall = 0;
};

Timing timed(const std::function<void()>& work)
{
    QElapsedTimer wall;
    wall.start();
    const double cpu = processorSeconds();
    work();
    return {processorSeconds() - cpu, double(wall.nsecsElapsed()) / 1e9};
}

// A key path as QSettings writes it in the INI file: '\' between the names,
// the store's own escapes ('%' as "%25") and QSettings' ("%20" for a blank).
QByteArray iniKey(const QStringList& names)
{
    QByteArray out;
    for (const QString& n : names) {
        if (!out.isEmpty()) out += '\\';
        for (const char c : n.toUtf8()) {
            const auto b = uint8_t(c);
            if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || c == '_' || c == '-' ||
                c == '.')
                out += c;
            else
                out += '%' + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
        }
    }
    return out;
}

class IniWriter {
public:
    explicit IniWriter(bool markers) : m_markers(markers) { m_text = "[HKEY_CURRENT_USER]\n"; }
    // The key and every key above it get their marker entry once.
    void key(const QStringList& path)
    {
        for (qsizetype i = 1; m_markers && i <= path.size(); ++i) {
            const QStringList k = path.mid(0, i);
            const QString id = k.join(u'\\');
            if (m_keys.contains(id)) continue;
            m_keys.insert(id);
            m_text += iniKey(k + QStringList{QStringLiteral("%.")}) + "=\n";
        }
    }
    void value(const QStringList& path, const QString& name, const QByteArray& data)
    {
        key(path);
        m_text += iniKey(path + QStringList{name}) + '=' + data + '\n';
        ++m_values;
    }
    QByteArray text() const { return m_text; }
    qsizetype size() const { return m_text.size(); }
    int values() const { return m_values; }

private:
    bool m_markers;
    QByteArray m_text;
    QSet<QString> m_keys;
    int m_values = 0;
};

QByteArray dword(uint32_t v) { return "dword:" + QByteArray::number(v, 16).toUpper().rightJustified(8, '0'); }

QByteArray settingsFile(double megabytes, bool markers, int* values)
{
    const QStringList product = {QStringLiteral("SOFTWARE"), QStringLiteral("Ostrel"), QStringLiteral("Velmora XI")};
    IniWriter w(markers);
    w.value(product, QStringLiteral("Lang"), "sz:en");
    int k = 0;
    for (const SettingSpec& s : SettingsCatalogue()) {
        if (k++ % 2) continue;
        w.value(product, QLatin1String(s.Name),
                s.Kind == SettingKind::String ? QByteArray("sz:Text") : dword(s.Kind == SettingKind::Bool ? 1 : 7));
    }
    for (const FormPlaceSpec& p : FormPlaceCatalogue()) {
        const QStringList path = p.Subkey.isEmpty() ? product : product + QStringList{p.Subkey};
        const QString stem = p.Subkey.isEmpty() ? p.Stem : p.Stem.toUpper().replace(QLatin1String("FORM"), "Form");
        for (const char* what : {"Left", "Top"}) w.value(path, stem + QLatin1String(what), dword(100));
        if (p.HasVis) w.value(path, stem + QLatin1String("Vis"), dword(0));
    }
    const QByteArray text = "sz:" + QByteArray(40, 'x');
    for (int n = 0; w.size() < qsizetype(megabytes * 1e6); ++n) {
        const QString id = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
        for (int v = 0; v < 16; ++v) {
            const QString name = QStringLiteral("Value %1").arg(v, 2, 10, QLatin1Char('0'));
            if (n % 2)
                w.value(product + QStringList{QStringLiteral("Bench Key ") + id}, name, text);
            else
                w.value(product, QStringLiteral("Bench %1 ").arg(id) + name, text);
        }
    }
    *values = w.values();
    return w.text();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<double> sizes;
    QStringList args = app.arguments().mid(1);
    QString keep;  // where the files written are left, for `smftool settings export`
    if (args.size() >= 2 && args[0] == QLatin1String("--keep")) {
        keep = args[1];
        args = args.mid(2);
    }
    for (const QString& a : args) {
        bool ok = false;
        const double mb = a.toDouble(&ok);
        if (!ok || mb <= 0) {
            std::fprintf(stderr, "usage: settingsbench [--keep DIR] [MB...]\n");
            return 2;
        }
        sizes << mb;
    }
    if (sizes.isEmpty()) sizes = {1, 2, 4, 8};
    QTemporaryDir dir;
    // The store's private copies go into a folder of this run's.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    std::printf("MB\tvalues\tfile\tload s\tstart s\texport s\tshutdown s\t(processor seconds; time passed in "
                "brackets)\n");
    for (const double mb : sizes) {
        for (const bool markers : {true, false}) {
            int values = 0;
            const QByteArray bytes = settingsFile(mb, markers, &values);
            const QString name = QStringLiteral("%1 MB %2.ini").arg(mb).arg(markers ? "marked" : "unmarked");
            const QString file = dir.filePath(name);
            for (const QString& to : {file, keep.isEmpty() ? QString() : QDir(keep).filePath(name)}) {
                QFile f(to);
                if (!to.isEmpty() && (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(to));
                    return 1;
                }
            }
            Settings s(file);
            const Timing load = timed([&] { s.KeyInUserRegistry(QStringLiteral("Lang")); });
            const Timing start = timed([&] {
                s.ReadLanguage(QStringLiteral("english"));
                s.ReadSettings();
                s.ReadFormPlaces(QRect(0, 0, 1920, 1080));
            });
            QByteArray exported;
            const Timing exporting =
                timed([&] { exported = RegistryExportText(s.MyRegistry.store(), QLatin1String(kProductExportKey)); });
            const Timing shutdown = timed([&] {
                s.MyRegistry.BeginUpdate();
                for (int i = 0; i < int(FormPlaceCatalogue().size()); ++i) s.WriteFormPlace(i);
                s.MyRegistry.EndUpdate();
            });
            const QStringList damage = TakeRegistryDamageNotices();
            if (!damage.isEmpty() || s.FormPlaces.empty() || s.FormPlaces.back().Left != 100 ||
                !exported.contains("Bench Key 000001")) {
                std::fprintf(stderr, "the store did not read the file as written\n");
                return 1;
            }
            std::printf("%.1f\t%d\t%s\t%.2f (%.2f)\t%.2f (%.2f)\t%.2f (%.2f)\t%.2f (%.2f)\n", double(bytes.size()) / 1e6,
                        values, markers ? "marked" : "unmarked", load.cpu, load.wall, start.cpu, start.wall,
                        exporting.cpu, exporting.wall, shutdown.cpu, shutdown.wall);
            std::fflush(stdout);
        }
    }
    return 0;
}
