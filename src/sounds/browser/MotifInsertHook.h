#pragma once
// The Motif XF and XS browsers' insertion step as the browsers' VoiceApplied
// hook: a voice or kit chosen (or given back by Cancel) on a strip whose
// output plays the main output's Motif XF or XS brings its insertion
// settings into the part, when the switches are on and the rack's effect
// track is built.
#include "sounds/MotifVoiceInserts.h"

#include <functional>
#include <map>
#include <memory>

namespace vlx {

struct MotifInsertHookEnv {
    std::function<int()> MainCode;           // the main output's sound-set code
    std::function<int(int strip)> StripCode;  // the sound-set code of the strip's output
    std::function<MotifInsertSwitches()> Switches;
    // The main output's rack's effects (its part insertions' controllers);
    // null: none.
    std::function<std::unique_ptr<IStripEffects>()> Effects;
    // The sound window's connection mark of a part.
    std::function<void(int part, const QString& mark)> ShowMark;
    QString ShippedDir, UserDir;
};

class MotifInsertHook {
public:
    explicit MotifInsertHook(MotifInsertHookEnv env) : m_env(std::move(env)) {}
    // What BrowserHooks::VoiceApplied calls.
    void operator()(int strip, int msb, int lsb, int program, bool kit);
    // Its environment (the sound window's mark is given once that window exists).
    MotifInsertHookEnv& env() { return m_env; }
    // The lookup of `code` (69, 51), built at first use; null for another code.
    MotifVoiceInserts* lookup(int code);

private:
    MotifInsertHookEnv m_env;
    std::map<int, std::unique_ptr<MotifVoiceInserts>> m_lookups;
};

}  // namespace vlx
