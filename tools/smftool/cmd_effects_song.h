#pragma once
// smftool effects set / show for the song-event editors: the Sound Canvas
// insertion effect and the Korg Pa and Integra-7 part EQ, edited by the
// editors' own controller on the song as opened, and saved.
#include <QString>
#include <QStringList>

// smftool effects set IN OUT --model CODE --block sc-insertion|part-eq ...
int smftoolSongEventSet(const QStringList& args);
// The editor's state for `path` when model `code` has a song-event editor
// (true, the exit code in `exitCode`); false for other models.
bool smftoolSongEventShow(int code, const QString& path, int& exitCode);
