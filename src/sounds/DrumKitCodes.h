#pragma once
// What the kit lookup of each sound-set code needs beyond its kit family:
// the lists, marker depths and limits in which the codes of one family
// differ, one row per code.
#include <cstdint>

namespace vlx {

enum class Te200Use : uint8_t { Never, WhenAsked, Always };
struct KitCode {
    const char* List = nullptr;        // OneList: the list searched; TwoLists: the list when the selector matches
    int8_t Depth = 1;                  // how many base markers of List count ("+", "++", "+++")
    const char* Other = nullptr;       // TwoLists: the list otherwise
    int8_t OtherDepth = 1;
    char Select = 0;                   // TwoLists: 'L' bank select LSB, 'M' MSB decides
    uint8_t SelectValue = 0;
    Te200Use Te200 = Te200Use::Never;  // OneList: falls back to the Tradition Exclusiv 200 kit
    uint8_t Maps = 3;                  // SoundCanvas: drum maps chosen by bank select LSB
    uint8_t FirstGmKit = 59;           // YamahaSynth: first program of bank LSB 32 that is a GM kit
    bool SecondUserBank = false;       // KorgRecords: bank select LSB 65 is a second user bank
    bool Musikant = false;             // KorgRecords: Musikant kits after the factory kits
    const char* RecordBase = nullptr;  // YamahaRecords: the record list and line of a marked kit's base
    int16_t RecordBaseLine = 0;
    const char* CustomKits = nullptr;  // the kit list a custom kit's "##" number points into
    bool CustomKitList = false;        // YamahaKitLists: bank MSB 62 selects from CustomDrumKits
};

// The row of `code` (0..105; any other code gives row 0).
const KitCode& KitCodeOf(int code);

}  // namespace vlx
