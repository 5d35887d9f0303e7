#pragma once
// The settings window's state without the window: every control's tick,
// text, enabled and visible state by the control's name, the lists, the
// output-routing grid and the window's working copies. Filling from the
// program's state, the grid's rules, the dependent check boxes and the
// model-dependent controls are functions on this state; the window only
// mirrors it and forwards its events here.
#include "app/Settings.h"
#include "core/Routing.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace vlx {

class AppContext;
struct TDeviceList;

struct ControlState {
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;
    QString Text;  // edit fields
};

struct ListState {
    QStringList Items;
    int Index = -1;  // selected position, -1 none
    bool Enabled = true;
    bool Visible = true;
    QString current() const { return Index >= 0 && Index < Items.size() ? Items[Index] : QString(); }
    // Selects the last entry equal to `text`; leaves the selection when none is.
    void select(const QString& text)
    {
        const qsizetype i = Items.lastIndexOf(text);
        if (i >= 0) Index = int(i);
    }
};

// One row of the output-routing grid: one output device.
struct RoutingRow {
    bool Used = false;     // column 0: becomes a route on OK
    bool Default = false;  // column 1: the main output, route 0
    QString Port;          // column 2
    QString Model = QStringLiteral("-");  // column 3: a model name, "-" when not in use
};

constexpr int kVocalHarmonyModels = 5;
constexpr int kVocalHarmonySlots = 33;

// The five models with user vocal-harmony slots, in the window's order:
// Genos, PSR-S970, PSR-SX900, Tyros 4, Tyros 5.
const std::array<const char*, kVocalHarmonyModels>& VocalHarmonyModelNames();

struct OptionsState {
    // ---- Working copies and fields of the window ---------------------------
    QString PrevMainInstrument;
    bool RolandSCDefaultMap = false;
    int32_t RolandSCDefaultMapIdx = 0;
    int32_t VirtualSynthDelay = 0;
    QString VirtualSynthDelayOnEntry;
    // The user vocal-harmony slot names of the five models (VocalHarmonyModelNames order).
    std::array<QStringList, kVocalHarmonyModels> VocalHarmonyNames;

    // ---- Controls ----------------------------------------------------------
    // Check boxes, edit fields, labels, groups and tabs by their names.
    std::map<QString, ControlState> Controls;
    ListState MidiInput;                 // CB_MidiInput
    ListState MidiOutput;                // CB_MidiOutput
    ListState Instrument;                // CB_Instrument
    ListState RolandSCDefaultMapIdxList; // CB_RolandSCDefaultMapIdx
    ListState VocalHarmonySlots;         // CB_YamahaAutoVocalHarmonyIdx
    std::vector<RoutingRow> Rows;        // ASG_MidiOutputs
    bool GridEnabled = true;             // disabled while the player plays
    std::array<QString, 16> MotifAudio;     // ASG_MotifAudioRouting column 1
    std::array<QString, 16> Integra7Audio;  // ASG_Integra7AudioRouting column 1
    bool German = true;                  // language of the texts and messages
    bool HasInputPort = false;           // the player had an input port when filled

    ControlState& c(const QString& name) { return Controls[name]; }
    bool checked(const QString& name) const
    {
        const auto it = Controls.find(name);
        return it != Controls.end() && it->second.Checked;
    }
    QString text(const QString& name) const
    {
        const auto it = Controls.find(name);
        return it != Controls.end() ? it->second.Text : QString();
    }
    void setEnabled(std::initializer_list<const char*> names, bool on)
    {
        for (const char* n : names) c(QLatin1String(n)).Enabled = on;
    }
    void setVisible(std::initializer_list<const char*> names, bool on)
    {
        for (const char* n : names) c(QLatin1String(n)).Visible = on;
    }
    // The row whose radio button is set, -1 none.
    int defaultRow() const;
};

// ---- Model groups ----------------------------------------------------------
enum class ModelGroup {
    KorgTrackEQ,         // the Korg Pa models with part EQ editing
    KorgTrackEQChoice,   // the models whose choice in the window shows the track EQ box
    Limex,               // HQ200, HQ260, Quattropack
    Integra7,
    Motif,               // Motif-Rack ES, Motif-Rack XS, Motif XF
    YamahaEffects,       // Tyros 1 to 5, PSR-S900 to S970, Genos, PSR-SX900
    YamahaMasterEQ,
    YamahaVocalHarmony,
    SoundCanvas,         // the Roland SC models with a tone-map list
};
// The sound-set code of a model name as the window sees it: the model list's
// code, the SC-VA's for the bare "Roland SC-VA", kNoInstrumentCode for anything else.
int ModelCodeOf(const QString& modelName);
bool InModelGroup(ModelGroup group, int code);

// The tone maps offered for a Sound Canvas model (empty for other codes).
QStringList ToneMapEntries(int code);

// Texts of the audio-routing grids.
QString Integra7AudioText(int value);
QString MotifAudioText(int mainCode, int value);
int Integra7AudioValue(const QString& text);
int MotifAudioValue(int mainCode, const QString& text);
// The drop-down entries of the audio-routing grids; the Motif list depends
// on the model chosen in CB_Instrument (empty for a model without one).
QStringList Integra7AudioChoices();
QStringList MotifAudioChoices(const QString& modelName);

// A tick position as the ticks field shows it: at least three digits.
QString TickFieldText(int32_t ticks);

// ---- Filling ------------------------------------------------------------------
// What the window is filled from besides the context.
struct OptionsSources {
    const std::vector<TDeviceList>* Inputs = nullptr;   // the player's input ports
    const std::vector<TDeviceList>* Outputs = nullptr;  // ports, then VST instruments
    bool Playing = false;                               // the output controls are disabled
};

// Refills every control and working copy from the settings, the active
// routes and the port lists. The three lists keep entries of an earlier
// filling (the port lists do not change during a run).
void FillOptions(OptionsState& st, AppContext& ctx, const OptionsSources& src);

// While the song plays the outputs stay as they are: the output group of the
// MIDI tab and the routing grid take no choice until playback stops (OK then
// leaves the routes alone). Playback starting or stopping while the window is
// open switches them too.
void EnableOutputs(OptionsState& st, bool enabled);

// ---- Rules while the window is open ---------------------------------------------
// The model-dependent controls (CB_InstrumentChange and friends).
enum class ModelRuleSet { All, AllButIntegra7Tab, AutoSysexOnly };
void ApplyModelRules(OptionsState& st, const QString& model, bool autoSysex, ModelRuleSet set);
// Rebuilds the tone-map list for `model` and validates the working copy.
void RebuildToneMap(OptionsState& st, const QString& model);
// The slot list for the model of `code` (vocal-harmony models only).
void FillVocalHarmonySlots(OptionsState& st, int code, int32_t selectIdx);

void InstrumentChange(OptionsState& st, int index);
void MidiOutputChange(OptionsState& st, int index);
void RolandSCDefaultMapIdxChange(OptionsState& st, int index);
void GridCheckBoxClick(OptionsState& st, int row, bool ticked);
void GridRadioButtonClick(OptionsState& st, int row);
void GridModelEditDone(OptionsState& st, int row, const QString& model);
// A click on a check box with dependents; `ticked` is the box's new state.
// The language box returns its message; the others return nothing.
std::optional<QString> CheckBoxClick(OptionsState& st, const QString& name, bool ticked);

// The lyrics offset field. Entering keeps its text; each change applies the
// field's rules and returns the conversion error to show, if any.
void VirtualSynthDelayEnter(OptionsState& st);
std::optional<QString> VirtualSynthDelayChange(OptionsState& st, const QString& text);

// The vocal-harmony slot names of one model as the store holds them.
QStringList ReadVocalHarmonyNames(Settings& settings, const QString& modelSubkey);

}  // namespace vlx
