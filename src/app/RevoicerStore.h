/*
 * Gives the auto-revoicer its storage by forwarding each call to the Settings object it was built
 * with. Reads, writes and deletes use the Subdir methods of Settings, while value kinds and value
 * names are asked of the underlying store directly, with a full path built here. The Settings
 * object is held by reference and must outlive this one.
 */
#pragma once
// The auto-revoicer's rules in the program's settings store, under the
// subkey of the keyboard model.
#include "app/Settings.h"
#include "sounds/browser/AutoRevoicer.h"

namespace vlx {

class SettingsRevoicerStore final : public IRevoicerStore {
public:
    explicit SettingsRevoicerStore(Settings& s) : m_s(s) {}
    int ReadInt(const QString& subkey, const QString& key, int def) override
    {
        return m_s.ReadIntFromUserRegistrySubdir(subkey, key, def);
    }
    QString ReadStr(const QString& subkey, const QString& key, const QString& def) override
    {
        return m_s.ReadStrFromUserRegistrySubdir(subkey, key, def);
    }
    void WriteInt(const QString& subkey, const QString& key, int value) override
    {
        m_s.WriteIntToUserRegistrySubdir(subkey, key, value);
    }
    void WriteStr(const QString& subkey, const QString& key, const QString& value) override
    {
        m_s.WriteStrToUserRegistrySubdir(subkey, key, value);
    }
    void Delete(const QString& subkey, const QString& key) override { m_s.DeleteFromUserRegistrySubdir(subkey, key); }
    StoredValueKind KindOf(const QString& subkey, const QString& key) override
    {
        // Reads the raw value, because the typed read methods return a default for a missing value
        // and so cannot tell it from a stored one.
        const std::optional<RegValue> v = m_s.MyRegistry.store().readValue(kHKEY_CURRENT_USER, path(subkey), key);
        if (!v) return StoredValueKind::Missing;
        switch (v->Type) {
        case RegType::DWord: return StoredValueKind::Integer;
        case RegType::String:
        case RegType::ExpandString: return StoredValueKind::Text;
        default: return StoredValueKind::Other;
        }
    }
    QStringList ValueNames(const QString& subkey) override
    {
        return m_s.MyRegistry.store().valueNames(kHKEY_CURRENT_USER, path(subkey));
    }

private:
    // Adds no backslash at the end, unlike Settings::open; the product path already ends with one.
    static QString path(const QString& subkey) { return QLatin1String(kProductKeyPath) + subkey; }
    Settings& m_s;
};

}  // namespace vlx
