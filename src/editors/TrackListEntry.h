#pragma once
// How the editors' track lists name a track.
#include <QString>

#include <functional>

namespace vlx {

class Song;

// Track n (from 1): its name when the file was not format 0 and it has one;
// "Track n, <sound>" when it plays on one strip (of a split format 0 file
// only when that strip is active); "Track n" for several channels;
// "Track n, noteless" otherwise. `patchName` names a strip's sound.
QString TrackListEntry(const Song& song, int n, bool german, const std::function<QString(int strip)>& patchName);

}  // namespace vlx
