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

private:
    Settings& m_s;
};

}  // namespace vlx
