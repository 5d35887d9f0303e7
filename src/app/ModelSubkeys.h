#pragma once
// Subkeys of the product key that belong to one keyboard model. The names are
// used exactly as the windows that store under them spell them: the effect
// windows' places lie under "Yamaha Tyros4", while the Tyros 4's vocal-harmony
// user slots lie under "Yamaha Tyros 4" — different keys. Names match without
// regard to case, so a different case alone would name the same key.
//
// Settings kept per main model (the auto-revoicer's rules) use the model's
// name from InstrumentArray as their subkey; those are not listed here.

namespace vlx::ModelSubkey {

// Effect-window places (window position settings) and the Tyros sound windows.
inline constexpr const char* Genos = "Yamaha Genos";
inline constexpr const char* MotifRackES = "Yamaha Motif-Rack ES";
inline constexpr const char* MotifRackXF = "Yamaha Motif-Rack XF";
inline constexpr const char* MotifRackXS = "Yamaha Motif-Rack XS";
inline constexpr const char* PSRS900 = "Yamaha PSR-S900";
inline constexpr const char* PSRS910 = "Yamaha PSR-S910";
inline constexpr const char* PSRS950 = "Yamaha PSR-S950";
inline constexpr const char* PSRS970 = "Yamaha PSR-S970";
inline constexpr const char* PSRSX900 = "Yamaha PSR-SX900";
inline constexpr const char* Tyros1Places = "Yamaha Tyros";
inline constexpr const char* Tyros2Places = "Yamaha Tyros2";
inline constexpr const char* Tyros3Places = "Yamaha Tyros3";
inline constexpr const char* Tyros4Places = "Yamaha Tyros4";
inline constexpr const char* Tyros5Places = "Yamaha Tyros5";

// User effect slots of the effect editors and the vocal-harmony user slots
// ("VocalHarmonyUserData" + 01..33 under Genos, PSR-S970, PSR-SX900, Tyros 4, Tyros 5).
inline constexpr const char* Tyros3Slots = "Yamaha Tyros 3";
inline constexpr const char* Tyros4Slots = "Yamaha Tyros 4";
inline constexpr const char* Tyros5Slots = "Yamaha Tyros 5";
inline constexpr const char* MotifXF = "Yamaha Motif XF";

// Sort options of the Korg sound browsers.
inline constexpr const char* KorgPa4Xm = "Korg Pa4Xm";
inline constexpr const char* KorgPa5Xm = "Korg Pa5Xm";
inline constexpr const char* KorgPa700 = "Korg Pa700";

// The five subkeys holding vocal-harmony user slots, in the settings window's order.
inline constexpr const char* VocalHarmonySlotSubkeys[] = {Genos, PSRS970, PSRSX900, Tyros4Slots, Tyros5Slots};
constexpr int kVocalHarmonySlots = 33;

}  // namespace vlx::ModelSubkey
