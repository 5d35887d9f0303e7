/*
 * Turns a key of the settings store into registry editor text and saves it. RegistryExportText
 * writes the header line, then exportKey appends one key's values and calls itself for each
 * subkey, all into one shared string. That string is converted to ANSI bytes once at the end, so
 * SettingsExportFile has the complete text before it touches the target file.
 */
#include "app/RegistryExport.h"

#include "core/Ansi.h"
#include "core/FileSave.h"


namespace vlx {

namespace {

QString quoted(const QString& text)
{
    return u'"' + DoubleBackslashes(text) + u'"';
}

QString hexByte(uint8_t b)
{
    // Pads to two digits, so 10 gives "0A" and not "A".
    return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

// The data part of one value line. A binary value puts bytes 0 to 25 on the
// value's own line and 25 on each further line; a line that goes on ends with
// ",\" after byte 25, 50, 75, ...
QString dataPart(const RegValue& v)
{
    switch (v.Type) {
    case RegType::String:
    case RegType::ExpandString:
        return quoted(v.Text);
    case RegType::DWord:
        return QLatin1String("dword:") + QString::number(v.DWord, 16).rightJustified(8, u'0').toUpper();
    case RegType::Binary: {
        QString out = QStringLiteral("hex:");
        const qsizetype n = v.Bytes.size();
        for (qsizetype i = 0; i < n; ++i) {
            out += hexByte(uint8_t(v.Bytes[i]));
            if (i + 1 < n) {
                // No comma follows the last byte, so 26 bytes stay on one line, while 60 bytes
                // give lines of 26, 25 and 9.
                out += u',';
                if (i > 0 && i % 25 == 0)
                    out += QLatin1String("\\\r\n");
            }
        }
        return out;
    }
    case RegType::MultiString:
    case RegType::QWord:
    case RegType::Unknown:
        break;
    }
    return QStringLiteral("\"\"");
}

void exportKey(const RegistryStore& store, const QString& keyPath, QString& out)
{
    // Backslashes in a key line stay single; in names and texts quoted() doubles them.
    out += QLatin1String("\r\n[HKEY_CURRENT_USER\\") + keyPath + QLatin1String("]\r\n");
    if (!store.keyExists(kHKEY_CURRENT_USER, keyPath))
        return;
    for (const QString& name : store.valueNames(kHKEY_CURRENT_USER, keyPath)) {
        // The key's default value has an empty name, which the format writes as an unquoted @.
        out += name.isEmpty() ? QStringLiteral("@") : quoted(name);
        out += u'=';
        const std::optional<RegValue> v = store.readValue(kHKEY_CURRENT_USER, keyPath, name);
        out += v ? dataPart(*v) : QStringLiteral("\"\"");
        out += QLatin1String("\r\n");
    }
    // The path must not end with a backslash here, or the joined subkey path would contain two.
    for (const QString& sub : store.subkeyNames(kHKEY_CURRENT_USER, keyPath))
        exportKey(store, keyPath + u'\\' + sub, out);
}

}  // namespace

QString DoubleBackslashes(const QString& text)
{
    QString r = text;
    r.replace(u'\\', QLatin1String("\\\\"));
    return r;
}

QByteArray RegistryExportText(const RegistryStore& store, QString keyPath)
{
    if (keyPath.endsWith(u'\\'))
        keyPath.chop(1);
    QString out = QStringLiteral("Windows Registry Editor Version 5.00\r\n");
    exportKey(store, keyPath, out);
    return stringToAnsi(out);
}

bool SettingsExportFile(const QString& keyPath, const QString& fileName, QString* error, const RegistryStore& store)
{
    const QByteArray text = RegistryExportText(store, keyPath);
    const FileSaveResult w = SaveFileBytes(fileName, text);
    if (w.ok())
        return true;
    if (error)
        *error = w.status == FileSaveResult::NotAFile ? NotAFileMessage(fileName, false) : w.systemError;
    return false;
}

}  // namespace vlx
