#pragma once
// The Roland synthesizer sets on the multi-bank view: Integra-7, Juno-Stage,
// SonicCell, BK-9, fantom XR and SD-50 (their rows in
// data/sounds/roland-rows.txt). The banks built from user files and the name
// rules the rows select (GroupedSetDesc::OwnNames).
#include "sounds/GroupedSet.h"

namespace vlx {

// The Integra-7 user tones: each block's file lines in order, filled up with
// the numbered default name; lines beyond the block are ignored. A file that
// exists but cannot be read leaves the default names and a message.
SoundTable buildUserToneBlocks(const std::vector<UserToneBlock>& blocks, const QString& userDir, bool german,
                               QStringList& messages);

// The fantom XR GM2 source list (129 lines) as a table: program p's capital
// tone (LSB 0) and its variations, categories the GM families of eight programs.
SoundTable buildGm2SourceTable(const QStringList& lines);

// The fantom XR user sound file, "list" (header and exactly 256 lines) or
// "table" (lines "n<TAB>category<TAB>name", n from 2 to 257): line q of
// `lines` (category, name, MSB, LSB, program) takes the file's category and
// name, the name followed by `suffix`. Another header, or one line only:
// nothing changes, silently.
void applyCustomNames(QStringList& lines, const QString& path, const QString& suffix, bool german,
                      QStringList& messages);

// The categories as the fantom XR shows them: "AC.PIANO" -> "Ac.Piano".
QString normaliseRolandCategory(const QString& category);

// The tables the Roland name rules read (data/sounds/roland-names.txt).
struct RolandNameTables {
    // The GM2 kits in order; the rules count them by it.
    struct Gm2Kit {
        int Program = 0;
        QString Name;
    };
    std::vector<Gm2Kit> Gm2Kits;
    // The Integra-7 kit banks: `Count` kits named by the lines of `List`,
    // each after `Prefix`.
    struct KitBank {
        int Msb = 0, Lsb = 0, Count = 0;
        QString List, Prefix;
    };
    std::vector<KitBank> Integra7Kits;
    // The Juno-Stage SRX boards: from `FirstLsb` on, one LSB per entry of
    // `Last`, the highest program on it.
    struct SrxBoard {
        int Board = 0, FirstLsb = 0;
        std::vector<int> Last;
    };
    std::vector<SrxBoard> SrxBoards;
};
// The tables of the file at `path`; none and the fault in `error` when it is damaged.
RolandNameTables readRolandNameTables(const QString& path, QString* error = nullptr);
// The shipped tables, and "" or why their file was refused (the names are then empty).
const RolandNameTables& rolandNameTables();
QString rolandNamesError();

// The name rules of the Roland rows (RolandNames.cpp).
extern const GroupNameRules kIntegra7Names, kJunoStageNames, kSonicCellNames, kBk9Names, kFantomXrNames, kSd50Names;

}  // namespace vlx
