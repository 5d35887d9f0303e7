#pragma once
// The effect editors' user slots in the program's settings store, under the
// subkey of the keyboard model.
#include "app/Settings.h"
#include "effects/EffectOutput.h"

namespace vlx {

class SettingsEffectSlotStore final : public IEffectSlotStore {
public:
    explicit SettingsEffectSlotStore(Settings& s) : m_s(s) {}
    QString ReadStr(const QString& subkey, const QString& key, const QString& def) override
    {
        return m_s.ReadStrFromUserRegistrySubdir(subkey, key, def);
    }
    bool WriteStr(const QString& subkey, const QString& key, const QString& value) override
    {
        return m_s.WriteStrToUserRegistrySubdir(subkey, key, value);
    }

private:
    Settings& m_s;
};

}  // namespace vlx
