#pragma once
// smftool convert, and the in-memory format-1 encoding that smftool bench times.
#include "app/Settings.h"
#include "core/OpenSong.h"
#include "core/Routing.h"
#include "core/Song.h"
#include "sounds/SoundNameProvider.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// A song opened as the program opens it, with the default settings and one
// output route of a model, and what the load produced.
struct LoadedSong {
    vlx::SettingsValues settings;
    vlx::TMidiRouting main;
    std::unique_ptr<vlx::SoundNameProvider> names;
    bool changed = false;
    std::array<uint8_t, 16> routeIndex{};
    QStringList recent;
    std::vector<vlx::TMidiRouting> routes;
    vlx::OpenSongResult result;
};

// Loads `path` into `song` for the model `code`; false (with the reason on
// standard error) when it cannot be opened.
bool smftoolLoadSong(const QString& path, int code, vlx::Song& song, LoadedSong& ld);

// smftool convert IN OUT --format 0|1: loads IN as the program does and saves
// it as OUT in the given format. Returns the process exit code.
int smftoolConvert(const QStringList& args);

// Encodes `song` as a format-1 file in memory with the default settings.
// Returns false with `error` set when the song cannot be encoded.
bool smftoolEncodeFormat1(vlx::Song& song, QByteArray& out, QString* error);
