#pragma once
// Old Voice / New Voice: the voice a strip had before a browser's last choice
// and the voice that choice gave it, so that the two buttons switch the
// strip between them (each a restore of its snapshot).
#include "sounds/browser/StripSnapshot.h"

#include <optional>

namespace vlx {

class ChoiceHistory {
public:
    // A choice replaced `before` by `after` on the strip; a choice on
    // another strip starts the history afresh.
    void Chose(const StripSnapshot& before, const StripSnapshot& after)
    {
        m_old = before;
        m_new = after;
    }
    void Clear()
    {
        m_old.reset();
        m_new.reset();
    }
    bool Empty() const { return !m_old; }
    // Null while no choice was made.
    const StripSnapshot* OldVoice() const { return m_old ? &*m_old : nullptr; }
    const StripSnapshot* NewVoice() const { return m_new ? &*m_new : nullptr; }

private:
    std::optional<StripSnapshot> m_old, m_new;
};

}  // namespace vlx
