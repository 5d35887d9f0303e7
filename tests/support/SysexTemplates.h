#pragma once
// System Exclusive events built by hand for the effect and switch tests: the
// test owns them (a deque keeps their addresses), on or off by data length.
#include "core/MidiEvent.h"

#include <QByteArray>

#include <deque>

namespace testutil {

inline vlx::PtrMidiEvent sysexEvent(std::deque<vlx::TypMidiEvent>& owner, const QByteArray& meta, bool on)
{
    vlx::TypMidiEvent& e = owner.emplace_back();
    e.Command = 0xF0;
    e.DType = 2;
    e.MType = -1;
    e.Meta = meta;
    e.DLength = on ? int32_t(meta.size()) : 0;
    return &e;
}

}  // namespace testutil
