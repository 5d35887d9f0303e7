#pragma once
// The settings the multi-bank sets read when they are created.
#include <QStringList>

#include <map>
#include <set>

namespace vlx {

struct GroupedOptions {
    bool Kronos2015 = true;       // "Korg Kronos 2015": the 2015 Preset and User lists
    bool SortSoundsMp11 = false;  // "SortSounds MP11": the MP11 list sorted before reading
    // The Korg Pa models with search: the codes whose sort option is on.
    std::set<int> SortSounds;
    // The codes whose sort setting (the row's SortSubkey/SortSetting) is on.
    std::set<int> SortedSets;
    // The Custom voice names a model keeps in its settings ("CustomVoice000"
    // .. "CustomVoice127"), by code; missing: none stored.
    std::map<int, QStringList> CustomVoiceNames;
};

}  // namespace vlx
