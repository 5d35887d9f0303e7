#pragma once
// The part EQ of the Yamaha arranger models, without any window: bass gain,
// bass frequency, treble gain and treble frequency of one part, the part
// being the MIDI channel the main window edits (not the strip). Each value is
// the data byte of a template of the model's effect track (the part records
// of ModelEffectRecords::MultiPart); a change goes through the block's
// TemplateEdit (written in place, sent through the one live-output rule, off
// at its default, the song marked changed, one effectsChanged of
// the block, EffectBlockId::MultiPart, per operation).
//
// The window, the strip selection, the drum splitter, the track copy, the
// sound browsers and smftool all drive the one controller the model's
// records keep (ModelEffectRecords::partEqController).
#include "core/SongDocument.h"
#include "effects/BlockFileExport.h"
#include "effects/EffectControl.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectOutput.h"
#include "effects/EffectState.h"
#include "effects/MotifPartEq.h"
#include "effects/TemplateEdit.h"
#include "sysex/SysexBindings.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vlx {

// The ways the part EQ windows of the models differ, a "multi-part" row of
// data/effects/editors.txt.
struct PartEqBehaviour {
    QString Caption;                 // "Tyros5 - Part EQ"
    bool WheelRaises = false;        // a wheel turned away from the user raises the value
    bool NameSelects = false;        // a press on a row's name makes it the active row
    bool NarrowChannelName = false;  // the "MIDI Channel" name at x 25, 115 wide (else 21, 120)
    bool CaptionExport = false;      // Alt + left on the caption writes the part's block file
    bool OnTop = false;              // the window stays on top of the others
};
struct PartEqTable {
    std::map<QString, PartEqBehaviour> Rows;   // by model id ("Tyros5")
    QString Error;
    const PartEqBehaviour* find(const QString& model) const;
};
// The "multi-part" rows of an editor table; other rows are left to their readers.
PartEqTable ParsePartEqTable(const QByteArray& text, const QString& fileName);
// The shipped table (data/effects/editors.txt), read at first use.
const PartEqTable& PartEqEditors();

class PartEqController {
    TemplateEdit m_edit;

public:
    static constexpr int kBassGain = 1;
    static constexpr int kBassFreq = 2;
    static constexpr int kTrebleGain = 3;
    static constexpr int kTrebleFreq = 4;
    static constexpr int kRows = 4;
    // The Motif racks' seven rows: gain and frequency of the low band, gain,
    // frequency and Q of the mid band, gain and frequency of the high band.
    static constexpr int kLowGain = 1, kLowFreq = 2, kMidGain = 3, kMidFreq = 4, kMidQ = 5, kHiGain = 6, kHiFreq = 7;
    static constexpr int kMotifRows = 7;
    static constexpr int kMaxRows = 7;

    PartEqController(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d, IEffectOutput* out,
                     bool german);
    PartEqController(const PartEqController&) = delete;
    PartEqController& operator=(const PartEqController&) = delete;

    const EffectModelDescriptor& descriptor() const { return m_d; }
    // The Motif racks: seven rows and the output choice.
    bool motif() const { return m_motif; }
    int rowCount() const { return m_motif ? kMotifRows : kRows; }
    bool hasRow(int row) const { return row >= 1 && row <= rowCount(); }
    PartEqBehaviour behaviour() const;
    // The language; until a part is loaded the part label follows it.
    void setGerman(bool german);
    bool german() const { return m_german; }
    void setOutput(IEffectOutput* out) { m_edit.setOutput(out); }
    TemplateEdit& edit() { return m_edit; }

    // While set, a value change only shows its text: nothing is written,
    // sent or marked changed (a loaded part being shown).
    bool& SettingValues = m_edit.SettingValues;
    // The row the arrow keys change, 1..rowCount().
    int ActiveParameter = 1;

    // The part edited: the main window's active MIDI channel (0..15). The
    // program gives its live channel, so that an exchange of strip channels
    // sends the next edit to the new one; without it the channel last set.
    std::function<int()> ChannelSource;
    int channel() const;
    void setChannel(int channel) { m_channel = channel & 15; }

    const EffectControlState& control(int row) const;
    // The part label: "MIDI Channel" (English) or "Ch 1" (German) until a part is loaded.
    const QString& partLabel() const { return m_label; }
    void setPartLabel(const QString& text) { m_label = text; }
    // Whether the active part's templates exist (the model's effect track was built).
    bool hasTrack() const;

    // A slider's value as its own value operation sets it: clamped to the
    // range; nothing happens when the slider already shows it, else the
    // change rule runs (text, then write and send unless SettingValues).
    // False when nothing changed.
    bool SetValue(int row, int value);
    // A double click on a row's value: the default (nothing when shown already).
    bool ResetToDefault(int row);
    // Left (-1) and Right (+1) on the active row: one step inside the range;
    // a slider with no value yet takes its minimum on Right, nothing on Left.
    bool StepActive(int delta);
    // Up (-1) and Down (+1): the previous / next row, no wrap.
    bool MoveActive(int delta);
    // One wheel event over row `row` in the model's sense; `songLoaded` false: nothing.
    bool Wheel(int row, int wheelDelta, bool songLoaded);

    // ---- The Motif racks' output ----
    // The output menu of the model, in menu order (a separator as value -1).
    const std::vector<MotifOutputChoice>& outputChoices() const;
    // The output box's text and the active part's output value as last shown.
    const QString& outputText() const { return m_outputText; }
    int outputValue() const { return m_outputValue; }
    // An output chosen: the box's text, the part's output message written
    // (off for "Output L+R") and sent either way; the song is not marked
    // changed. False when the part has no output event.
    bool ChooseOutput(int value);
    // "Audio Ausgang" / "Output select".
    QString outputCaption() const;

    // Shows part `channel`: the label "Ch n - name", then the four rows in
    // row order from the part's templates with SettingValues set (nothing
    // written or sent). A part without templates shows the defaults.
    void LoadPart(int channel, const QString& soundName);
    // The values of part `part` (row order: bass gain, bass frequency,
    // treble gain, treble frequency): for the active part through the rows'
    // rule (written, sent, switched), for another part straight into its
    // templates (written and switched, not sent).
    void SetPartEq(int part, const std::array<int, 4>& values);

    // The template of row `row` of part `channel`; null without a track.
    PtrMidiEvent templateOf(int channel, int row) const;

    // The value text of row `row`: gains (v - 64) / 5 dB with one decimal,
    // frequencies by the frequency table and "Hz".
    static QString ValueText(int row, int value, QChar point = QLatin1Char('.'));
    // The same for the Motif racks' seven rows (MotifPartEq.h).
    static QString MotifValueText(int row, int value, QChar point = QLatin1Char('.'));
    // A Motif row before any part is loaded (`es`: the Motif ES, whose low
    // frequency goes off at 54, not 56), and its name label ("Low Gain").
    static EffectControlDescription MotifRowControl(int row, bool es);
    static QString MotifRowName(int row);
    static bool validRow(int row) { return row >= 1 && row <= kRows; }
    // Row `row` before any part is loaded: its slider's range and default
    // (its template goes off there); and its name label ("Bass Gain"). The
    // plain 0..127 outside 1..4.
    static EffectControlDescription RowControl(int row);
    static QString RowName(int row);
    // The decimal separator of the gain texts (the user's number format unless set).
    void setDecimalPoint(QChar point) { m_point = point; }

    // The part's block file: port, "_PartEQ_chN", the active messages of the
    // active part in row order at 10, 20, ..., end of track 10 later.
    QByteArray ExportBytes() const;
    QString ExportStem() const;
    // Writes it as "_PartEQ_chN.mid" in `dir`, else beside the song.
    BlockExportResult Export(const QString& songPath, const QString& dir = QString()) const;

private:
    void changed(int row);
    void showDefaults();
    QString text(int row, int value) const;
    EffectControlDescription rowControl(int row) const;
    PtrMidiEvent outputTemplate(int channel) const;

    SongDocument& m_doc;
    ModelEffectRecords& m_rec;
    const EffectModelDescriptor& m_d;
    bool m_german;
    QChar m_point;
    int m_channel = 0;
    QString m_label;
    bool m_loaded = false;
    bool m_motif = false;
    QString m_outputText = QStringLiteral("Output L+R");
    int m_outputValue = 0;
    std::array<EffectControlState, kMaxRows + 1> m_controls{};
};

// The part EQ template bytes and switches of channel `source` copied to
// channel `target` (the track copy): the value bytes and DLength of each EQ
// row (the arrangers' four, the Motif models' seven; not the Motif output
// choice) wherever both exist. False when nothing was copied.
bool CopyPartEq(SongDocument& doc, ModelEffectRecords& rec, int modelCode, int source, int target);

// What the loaders check before they reload the part EQ window.
struct PartEqGate {
    int MainCode = 0;
    bool AutoSysex = true;
    bool YamahaDSPsEnabled = true;
    bool MotifDSPsEnabled = false;   // the Motif racks' part EQ
    bool KorgDSPsEnabled = false;    // the Korg Pa models' part EQ messages
    // Effect editing applies to the main output's model and it has a part EQ.
    bool applies() const;
};
// The track copy's part EQ step: the part EQ of strip `sourceStrip`'s
// channel copied to strip `targetStrip`'s channel in the main output model's
// records (CopyPartEq), when effect editing applies. False when nothing was copied.
bool CopyStripPartEq(SongDocument& doc, EffectState& effects, const PartEqGate& gate, int sourceStrip, int targetStrip);

// The Korg Pa part EQ message of part `source` copied to part `target`'s
// (the track copy): the target's message takes the source's EQ data and keeps
// its own part byte and its length (on or off). One edit of the part EQ block
// (its window shows it from the notice); nothing is sent. False when either
// part has no message of the layout's 24 bytes.
bool CopyKorgPartEq(SongDocument& doc, SysexBindings& bindings, int modelCode, int source, int target);
// The Integra-7 part EQ of part `source` copied to part `target`'s messages
// (the track copy): each of the target's eight EQ messages (the switch
// among them) takes the data byte and the on or off state of the source's
// message of its element, with its own address and checksum; the output
// assign stays. Nothing is sent. False when no message was copied.
bool CopyIntegra7PartEq(SongDocument& doc, SysexBindings& bindings, int modelCode, int source, int target);
// The track copy's step for the part EQ messages the song holds (Korg Pa,
// Integra-7), which the copy leaves out of the new track: the channel of
// `targetStrip` takes the EQ of `sourceStrip`'s channel in its own linked
// messages, whichever model they were linked for and whether or not a part
// EQ window was ever opened; with System Exclusive insertion on, and for the
// Korg messages with Korg part EQ editing on. False when nothing was copied.
bool CopyStripLinkedPartEq(SongDocument& doc, SysexBindings& bindings, const PartEqGate& gate, int sourceStrip,
                           int targetStrip);

}  // namespace vlx
