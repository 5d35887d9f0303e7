#pragma once
// The Yamaha S90 and S90 ES on the multi-bank view (their rows are in
// data/sounds/grouped-rows.txt): the banks built from lists of one line a
// program (with the user file's custom lines), the category captions and
// the name rules the rows select (GroupedSetDesc::OwnNames).
#include "sounds/GroupedSet.h"

namespace vlx {

// A raw category "main_sub" as the lists show it: lower case, a capital at
// the start, after a "_" in third place and after the first blank, "." and
// "&" ("Ap_A.PIANO" -> "Ap_A.Piano", "Rp_SAX/REED" -> "Rp_Sax/reed").
QString FormatCategoryName(const QString& raw);

// The bank of `g`'s SlotLists: built-in lines (those of the lists in turn
// into `builtIn`), custom lines from the user file, sorted into a table.
// `fromUser`: the user file gave lines.
SoundTable buildSlotBanks(const SoundGroupDesc& g, int code, const QString& shippedDir, const QString& userDir,
                          bool german, QStringList& messages, QStringList& builtIn, bool& fromUser);

PatchAnswer s90PatchName(const GroupedSet& set, const Song& song, int strip, const NameQuerySettings& s);
QString s90ProgramChangeName(const GroupedSet& set, int8_t msb, int8_t lsb, int8_t program, const NameQuerySettings& s);
QString s90DrumsChangeName(const GroupedSet& set, int8_t msb, int8_t lsb, int8_t program, const NameQuerySettings& s);
inline constexpr GroupNameRules kYamahaS90Names{.PatchName = s90PatchName,
                                                .ProgramChangeName = s90ProgramChangeName,
                                                .DrumsChangeName = s90DrumsChangeName};

}  // namespace vlx
