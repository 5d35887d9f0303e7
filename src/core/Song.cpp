#include "core/Song.h"

#include <utility>

namespace vlx {

namespace {
std::unique_ptr<TParamTable> newParamTable()
{
    auto t = std::make_unique<TParamTable>();
    for (auto& ch : *t)
        for (auto& msb : ch) msb.fill(-1);
    return t;
}
}  // namespace

void ResetChannelData(TMidiChannelData& d, int channel)
{
    d = TMidiChannelData{};
    d.MidiChannel = int8_t(channel);
}

SongData::SongData() : NRPNArray(newParamTable()), RPNArray(newParamTable())
{
    for (int c = 0; c < 16; ++c) ResetChannelData(MidiData[c], c);
}

Song::~Song() { FreeAllTracks(); }

Song::Song(Song&& other) noexcept : SongData(std::move(other))
{
    other.MidiTrack.clear();
}

Song& Song::operator=(Song&& other) noexcept
{
    if (this != &other) {
        FreeAllTracks();
        SongData::operator=(std::move(other));
        other.MidiTrack.clear();
    }
    return *this;
}

void Song::swap(Song& other) noexcept
{
    SongData tmp(std::move(static_cast<SongData&>(other)));
    static_cast<SongData&>(other) = std::move(static_cast<SongData&>(*this));
    static_cast<SongData&>(*this) = std::move(tmp);
}

void Song::FreeAllTracks()
{
    for (TMyTrack& t : MidiTrack) FreeTrackEvents(t);
    MidiTrack.clear();
}

}  // namespace vlx
