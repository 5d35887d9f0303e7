#pragma once
// The settings "registry": a tree of keys holding typed values, kept in one
// INI file through QSettings. The program's code speaks of it as the Windows
// registry it was designed for: root keys, key paths with backslashes, string,
// 32-bit integer and binary values, and the unnamed default value of a key.
//
// Key and value names match without regard to case, as in that registry; the
// spelling first stored is kept (and shown by the settings export).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vlx {

// The predefined root keys. Any other ordinal selects HKEY_LOCAL_MACHINE.
enum HKeys : int {
    kHKEY_CLASSES_ROOT = 0,
    kHKEY_CURRENT_USER = 1,
    kHKEY_LOCAL_MACHINE = 2,
    kHKEY_USERS = 3,
    kHKEY_CURRENT_CONFIG = 4,
    kHKEY_DYN_DATA = 5,
};

// "HKEY_CURRENT_USER" and so on; HKEY_LOCAL_MACHINE for unknown ordinals.
QString RootKeyName(int rootKey);

// The store file: "Velmora XI.ini" in $VELMORA_CONFIG_DIR when that is set,
// else in the "Ostrel" folder of the user's configuration folder.
QString RegistryFilePath();

// A store file with lines that cannot be read is kept as it was beside it
// before the store writes it anew with its readable lines: the first damage
// as "Velmora XI.ini.damaged", each later one under that name and its date,
// so that no copy is ever written over. A damaged file the store may not
// write (or not keep a copy of) is read mended and left as it is. The copy
// of the file's latest damage (the first name when none was made).
QString RegistryDamageCopyPath(const QString& file);
// The store files found damaged, unreadable or no regular file since the
// last call, each once.
QStringList TakeRegistryDamageNotices();
// What the user is told about such a store file, in the chosen language.
QString RegistryDamageMessage(const QString& file, bool german);

enum class RegType : uint8_t {
    String,        // REG_SZ
    ExpandString,  // REG_EXPAND_SZ, kept unexpanded
    DWord,         // REG_DWORD
    Binary,        // REG_BINARY
    MultiString,   // REG_MULTI_SZ (only ever from outside the program)
    QWord,         // REG_QWORD (only ever from outside the program)
    Unknown,       // anything the store file holds that is none of the above
};

struct RegValue {
    RegType Type = RegType::String;
    QString Text;        // String, ExpandString, MultiString (lines joined by '\n')
    uint32_t DWord = 0;  // DWord
    uint64_t QWord = 0;  // QWord
    QByteArray Bytes;    // Binary

    static RegValue string(const QString& s) { return {RegType::String, s, 0, 0, {}}; }
    static RegValue dword(uint32_t v) { return {RegType::DWord, {}, v, 0, {}}; }
    static RegValue binary(const QByteArray& b) { return {RegType::Binary, {}, 0, 0, b}; }
};

// Direct access to the key tree of one store file. Every call reads the file
// afresh when it has changed, and every change is written out at once, by the
// safe save of every file the program writes (a hard-linked file stays linked;
// what a killed save left is removed). Only a regular file is read; a folder,
// pipe or device, or a file that cannot be read, holds no values, is told
// (TakeRegistryDamageNotices) and is never written. A key path is a list of key names joined by '\'; empty names (leading,
// trailing or doubled backslashes) are skipped. The empty value name is the
// key's default value.
class RegistryFile;
class RegistryStore {
public:
    explicit RegistryStore(QString file = RegistryFilePath());

    const QString& file() const;

    // Between these two, changes are kept in memory (and seen by every reader
    // in this process) and written out once at the end; a shut-down that
    // stores hundreds of values writes the file once. Batches nest. endBatch
    // is false (with a reason) when the file cannot be written.
    void beginBatch();
    bool endBatch(QString* error = nullptr);

    bool keyExists(int root, const QString& path) const;
    // Creates every missing key on the path. False when the file cannot be written.
    bool createKey(int root, const QString& path, QString* error = nullptr);
    // Names as first stored, ordered without regard to case.
    QStringList subkeyNames(int root, const QString& path) const;
    // Names as first stored, the default value ("") first, then ordered without regard to case.
    QStringList valueNames(int root, const QString& path) const;
    bool valueExists(int root, const QString& path, const QString& name) const;
    std::optional<RegValue> readValue(int root, const QString& path, const QString& name) const;
    // The key must exist. False (with a reason) when it does not or the file cannot be written;
    // the store is then unchanged.
    bool writeValue(int root, const QString& path, const QString& name, const RegValue& value,
                    QString* error = nullptr);
    // False when the key or the value does not exist or the file cannot be written.
    bool deleteValue(int root, const QString& path, const QString& name);
    // Removes a key with all its values and subkeys. False when it does not exist or the
    // file cannot be written. A root key cannot be deleted.
    bool deleteKey(int root, const QString& path);

private:
    std::shared_ptr<RegistryFile> m_file;  // shared by copies of the store
};

class TMyRegistry;
// Failure event: `IsBox` tells that the failure is one that would be shown in a message box.
using TMyRegistryError = std::function<void(TMyRegistry& Sender, bool IsBox, const QString& EMessage)>;

// Simple value access under one configurable key path. Callers set RootKey,
// RegPath, CanCreate and SaveNewKey, call Open, one or more operations, and
// Close. Each operation opens the key made of RegPath and its Section, does one
// thing and closes the key again; nothing stays open between calls. No
// operation raises an error: failures go to OnError, to a message box, or are
// absorbed, as each operation says.
class TMyRegistry {
public:
    explicit TMyRegistry(QString storeFile = RegistryFilePath());

    // Properties; they take effect at the next operation (RootKey at the next Open).
    bool SaveNewKey = true;   // a read that yields its default writes the default back
    QString RegPath;          // base key path, e.g. "\SOFTWARE\Ostrel\Velmora XI\"
    int RootKey = kHKEY_LOCAL_MACHINE;
    bool CanCreate = false;   // opening a key creates it when missing
    TMyRegistryError OnError;
    // Shows a failure that must be seen (IsBox) when OnError is not assigned: caption
    // "Error", warning icon, OK button. The window layer sets it; without it the failure
    // goes to the log.
    std::function<void(const QString& caption, const QString& text)> ShowMessageBox;

    // Refuses a blank RegPath with "You must insert a registry string !!"; ends RegPath with "\".
    bool Open();
    void Close();
    bool IsOpen() const { return m_open; }

    bool KeyExists(const QString& Section, const QString& Ident);
    bool ValueExists(const QString& Section, const QString& Ident);

    // A missing value reads as the empty string (not Default) and is no error; a value of
    // another kind is reported (no box) and gives Default.
    QString ReadString(const QString& Section, const QString& Ident, const QString& Default);
    // A missing value, one of another kind or a missing key is reported (no box): Default.
    int32_t ReadInteger(const QString& Section, const QString& Ident, int32_t Default);
    // The stored integer is True when not 0; failures as ReadInteger.
    bool ReadBool(const QString& Section, const QString& Ident, bool Default);
    // A binary value; failures as ReadInteger.
    QByteArray ReadBinary(const QString& Section, const QString& Ident, const QByteArray& Default);

    // Failures (key missing without CanCreate, file not writable) are reported with a box.
    bool WriteString(const QString& Group, const QString& Ident, const QString& Value);
    bool WriteInteger(const QString& Group, const QString& Ident, int32_t Value);
    bool WriteBool(const QString& Group, const QString& Ident, bool Value);
    bool WriteBinary(const QString& Group, const QString& Ident, const QByteArray& Value);

    // Removes subkey Ident with its whole subtree.
    bool DeleteKey(const QString& Section, const QString& Ident);
    bool DeleteValue(const QString& Section, const QString& Ident);

    // Collects the writes of many operations and writes the store once
    // (RegistryStore::beginBatch); EndUpdate reports a failed write with a box.
    void BeginUpdate();
    void EndUpdate();

    const RegistryStore& store() const { return m_store; }

private:
    void ReportError(bool IsBox, const QString& EMessage);
    // The key path of an operation; opens (and with CanCreate creates) it. nullopt when it
    // cannot be opened.
    std::optional<QString> openKey(const QString& Section);
    bool write(const QString& Group, const QString& Ident, const RegValue& value);
    std::optional<RegValue> readTyped(const QString& Section, const QString& Ident, RegType type);

    RegistryStore m_store;
    bool m_open = false;
    int m_openRoot = kHKEY_LOCAL_MACHINE;
};

}  // namespace vlx
