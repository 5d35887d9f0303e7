#pragma once
// The song the end-marker tests of "longer" start from: its drum track is
// track 2, not the track of channel 10's place.
#include "support/TestUtil.h"

#include <QByteArray>

namespace testutil {

// A tempo track; piano on channel 1 in track 1; drums on channel 10 in
// track 2, ending with `drumTail` (a marker an earlier save left there).
inline QByteArray pianoAndDrums(const QByteArray& drumTail = {})
{
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(0, 0x58, bytes({4, 2, 24, 8})) + eot();
    const QByteArray t1 = ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0}) + ev(7 * 1920 - 480, {0xB0, 7, 90}) + eot();
    const QByteArray t2 =
        ev(0, {0x99, 36, 100}) + ev(240, {0x89, 36, 0}) + ev(7 * 1920 - 240, {0xB9, 7, 90}) + drumTail + eot(1);
    return header(1, 3, 480) + chunk(t0) + chunk(t1) + chunk(t2);
}

}  // namespace testutil
