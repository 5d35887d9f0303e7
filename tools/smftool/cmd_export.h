#pragma once
// smftool export and the instrument it renders through.
#include "playback/export/InstrumentBank.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

// One loaded plug-in as an instrument bank, with the handle its route carries.
struct SmftoolBank {
    virtual ~SmftoolBank() = default;
    vlx::IInstrumentBank* bank = nullptr;
    uint32_t handle = 1;
};

// Loads the VST 2 instrument at `path`; null with `error` set when it cannot.
std::unique_ptr<SmftoolBank> smftoolPluginBank(const QString& path, QString* error);

// smftool export IN OUT.wav|OUT.mp3 --plugin PATH [--format 16|16d|32] [--mono]
int smftoolExport(const QStringList& args);
