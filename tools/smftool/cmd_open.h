#pragma once
// The one way smftool opens a song: as the program does, with its default
// settings and every strip routed to one output of a given sound-set code.
#include "app/Settings.h"
#include "core/OpenSong.h"
#include "core/Routing.h"
#include "core/Song.h"
#include "sounds/SoundNameProvider.h"
#include "sysex/SysexBindings.h"

#include <QString>

#include <array>
#include <functional>

struct ToolSong {
    vlx::SettingsValues settings;
    vlx::TMidiRouting main;
    vlx::SoundNameProvider names;
    vlx::Song song;
    vlx::SysexBindings bindings;
    std::array<uint8_t, 16> routeIndex{};
    vlx::OpenSongResult loaded;
};

// Opens `path` into `out` for the model `code` (0..105). False with `error`
// set when the file cannot be loaded.
bool smftoolOpenSong(const QString& path, int code, ToolSong& out, QString* error);

// Saves the opened song as the program saves it, as format 0 or 1. False with
// `error` set when it cannot be written.
bool smftoolSaveSong(ToolSong& t, const QString& path, int format, QString* error);

// Opens the song and prints what `describe` makes of it on standard output
// (the load's error on standard error). Returns the exit code.
int smftoolPrintSong(const QString& path, int code, const std::function<QString(ToolSong&)>& describe);
