#pragma once
// The three name queries of the Yamaha arrangers (PSR-S900 to SX900, Tyros 2
// to 5, Genos), one set for the ten models driven by the rules of
// data/sounds/yamaha-names.txt: the lists searched, the kit name tables of
// the queries themselves (worded apart from the kit lists the browser shows),
// the Custom voices and kits, the unknown texts and what the automatic sound
// converter repairs. The arranger rows select them (GroupedSetDesc::OwnNames).
#include "sounds/GroupedSet.h"

namespace vlx {

PatchAnswer yamahaPatchName(const GroupedSet& set, const Song& song, int strip, const NameQuerySettings& s);
QString yamahaProgramChangeName(const GroupedSet& set, int8_t msb, int8_t lsb, int8_t program,
                                const NameQuerySettings& s);
QString yamahaDrumsChangeName(const GroupedSet& set, int8_t msb, int8_t lsb, int8_t program,
                              const NameQuerySettings& s);
inline constexpr GroupNameRules kYamahaArrangerNames{.PatchName = yamahaPatchName,
                                                     .ProgramChangeName = yamahaProgramChangeName,
                                                     .DrumsChangeName = yamahaDrumsChangeName};

// Whether the rules file has a section for the code (the ten arranger codes).
bool hasYamahaNameRules(int code);
// What was wrong with the rules file; empty when it was read.
QString yamahaNameRulesError();

}  // namespace vlx
