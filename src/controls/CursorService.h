#pragma once
// The program's cursor service. Controls ask it for their cursor; one part of
// the program (the key editor's note panel) can force a cursor that no
// control's request overrides until the forcing ends. The service sits in
// front of the platform's own cursor service, which does the showing.
#include <cstdint>

namespace vlx {

// Cursor values; 0 is the default cursor and, as a forced cursor, "none".
using TCursor = std::int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

// What the platform offers: show a cursor, and tell the one last shown.
class ICursorPlatform {
public:
    virtual ~ICursorPlatform() = default;
    virtual void SetCursor(TCursor cursor) = 0;
    virtual TCursor GetCursor() const = 0;
};

class TMyCursorService {
public:
    // The platform service stays owned by the caller and must outlive this.
    explicit TMyCursorService(ICursorPlatform& saved) : fSaved(saved) {}

    // A control's request: shown as asked unless a cursor is forced.
    void SetCursor(TCursor cursor);
    // The cursor last passed to the platform (the forced one while forcing).
    TCursor GetCursor() const { return fSaved.GetCursor(); }

    // Forces a cursor and shows it at once; crDefault ends the forcing and
    // shows the default cursor until a control asks again.
    void SetForcedCursor(TCursor cursor);
    TCursor ForcedCursor() const { return fForced; }

private:
    ICursorPlatform& fSaved;
    TCursor fForced = crDefault;
};

// The service installed for the whole run, before the first window exists.
// Installing again replaces it (tests do); null uninstalls.
void InstallCursorService(ICursorPlatform* platform);
TMyCursorService* CursorService();

// Forces a cursor through the installed service; does nothing without one.
void SetForcedCursor(TCursor cursor);

}  // namespace vlx
