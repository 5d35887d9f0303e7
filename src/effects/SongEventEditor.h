#pragma once
// The small editor kind for settings a song keeps in its own System Exclusive
// events (no effect track): the Sound Canvas insertion effect, the Korg Pa
// part EQ and the Integra-7 part EQ with its output assign. One controller,
// without any window; its rows come from the editor's descriptor, its events
// from what the System Exclusive pass bound for the loaded song (looked up at
// every use, so a replaced song leaves nothing behind). Each value edit is
// one TemplateEdit operation: the event's bytes and length in one value edit
// of its track, then one effectsChanged of the block.
#include "core/SongDocument.h"
#include "effects/TemplateEdit.h"
#include "sysex/SysexBindings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vlx {

enum class SongEventEditorKind : uint8_t { ScInsertion, KorgPartEq, Integra7PartEq };

// Where the editor's messages go.
class ISongEventOutput {
public:
    virtual ~ISongEventOutput() = default;
    virtual bool Playing() const = 0;
    // The program's one live-output rule (playing, or a port held open): true when it went out.
    virtual bool SendLive(const QByteArray& body) = 0;
    // At once (the song plays).
    virtual void SendNow(const QByteArray& body) = 0;
    // At the next start of playback; a later message under the same key
    // replaces it, messages of other keys go out in the order they came.
    virtual void Keep(const QByteArray& key, const QByteArray& body) = 0;
    // A pause of `ms` milliseconds after a message the module needs time for.
    virtual void Space(int ms) { (void)ms; }
};

// How a row's value reads.
enum class SongEventText : uint8_t {
    // Sound Canvas (the row's own rule from the insertion table)
    ScRow,
    KorgHalfDb,     // g / 2 with one decimal, "+" from 0: "+1.5dB"
    Integra7Db,     // v - 15, "+" from 15: "+3dB"
    Integra7LowFreq, Integra7MidFreq, Integra7Q, Integra7HiFreq,
};

struct SongEventRowDesc {
    QString Name;
    int Min = 0, Max = 127;
    SongEventText Text = SongEventText::ScRow;
    int Inactive = -1;   // the value at which the event is off; -1: always on
    int DataAt = -1;     // Korg: the gain byte
    int SignBit = 0;     // Korg: its sign bit in byte 13
    int Element = -1;    // Integra-7: the element of the part
    bool Gain = false;   // Integra-7: a gain row (drives the EQ switch, element 7)
};

struct SongEventEditorDesc {
    SongEventEditorKind Kind = SongEventEditorKind::ScInsertion;
    EffectBlockId Block = EffectBlockId::SongInsertion;  // its notice's kind: block=sc-insertion, part-eq
    QString CaptionDe{}, CaptionEn{};  // empty: the part EQ title of the code
    QString Place{};               // the settings stem of the window's place
    std::vector<int> Codes{};      // the main output codes the editor serves
    bool Wheel = true;             // the sliders take the mouse wheel
    std::vector<SongEventRowDesc> Rows{};  // Korg, Integra-7 (the Sound Canvas rows come with its type)
};

// The editors of data/effects/song-editors.txt, in its order; Error says
// why the table could not be read (then there is none).
struct SongEventEditorTable {
    std::vector<SongEventEditorDesc> Editors;
    QString Error;
};
SongEventEditorTable ParseSongEventEditors(const QByteArray& text, const QString& fileName);
const SongEventEditorTable& SongEventEditors();
QString SongEventEditorsPath();
// The descriptor of the editor for main output code `code`; null when it has none.
const SongEventEditorDesc* SongEventEditorFor(int code);
// The descriptor of `kind` (one without codes or rows when the table is missing).
const SongEventEditorDesc& SongEventEditorDescOf(SongEventEditorKind kind);

// The twelve outputs of the Integra-7 output row.
const QStringList& Integra7OutputNames();
// Each byte as two upper-case hex digits, joined by blanks ("41 10 42 ... F7").
QString SysexHexText(const QByteArray& bytes);
// The Sound Canvas type names as the type selector lists them.
const QStringList& ScInsertionTypeNames();

// A row as the window shows it.
struct SongEventRowView {
    QString Name;
    int Min = 0, Max = 127;
    int Value = 0;
    QString Text;
    bool IsSwitch = false;   // Sound Canvas: the switch image serves the row
    bool Enabled = true;     // Sound Canvas: the row takes values (also needs HasEvent)
    bool HasEvent = true;    // the song holds the row's message, so an edit can be written
};

class SongEventEditor {
public:
    SongEventEditor(SongDocument& doc, SysexBindings& bindings, const SongEventEditorDesc& desc, int modelCode,
                    ISongEventOutput* out = nullptr);
    ~SongEventEditor();
    SongEventEditor(const SongEventEditor&) = delete;
    SongEventEditor& operator=(const SongEventEditor&) = delete;

    const SongEventEditorDesc& desc() const { return m_desc; }
    SongEventEditorKind kind() const { return m_desc.Kind; }
    int model() const { return m_model; }
    TemplateEdit& edit() { return *m_edit; }
    void setOutput(ISongEventOutput* out) { m_out = out; }
    void setGerman(bool german) { m_german = german; }
    bool german() const { return m_german; }
    // The decimal separator of the Korg gain texts: the system's, as a
    // number format gives it, whatever the program's language.
    void setDecimalPoint(QChar point) { m_point = point; }

    // The song's events are there (a Sound Canvas song with its insertion
    // events, the part's events of a Korg or Integra-7 song).
    bool hasEvents() const;
    // Shows the song's events again (after a load or an outside change):
    // nothing is written, sent or marked changed.
    void fill();

    int rowCount() const;
    SongEventRowView row(int r) const;
    // The text of `value` in row `r`.
    QString valueText(int r, int value) const;
    // A slider moved to `value` (clamped to the row's range). False when
    // nothing was written (no event, a disabled row, no change).
    bool setValue(int r, int value);
    // One step down (-1) or up (+1), stopping at the row's ends.
    bool step(int r, int delta);
    // A double-click on the row's value: back to the type's reset value.
    bool resetRow(int r);

    // ---- Sound Canvas -----------------------------------------------------
    int scType() const;
    int scChannel() const;   // MIDI channel 1..16
    bool scOn() const;
    bool scSwitchOn() const;
    int scSwitchRow() const; // the row the switch image serves; -1: none
    QString scSwitchText() const;
    // Type and channel: only while the effect is off. False otherwise.
    bool setScType(int type);
    bool setScChannel(int channel);
    void setScOn(bool on);
    // The row of slider `tag` (1..9 the parameters, 10 EQ Low, 11 EQ High,
    // 12 Panorama, 13 Level, 14..16 the sends); -1 when the type has none.
    int scRowOfTag(int tag) const;
    // The switch image: the type's one on/off parameter; false with Stereo EQ.
    bool toggleScSwitch();

    // ---- Korg, Integra-7 ------------------------------------------------
    // The part the editor shows and edits (the active strip's channel, 0..15).
    int part() const { return m_part; }
    void setPart(int part);
    int output() const { return m_output; }
    QString outputText() const;
    // The Integra-7 output row (0..11). False when the part has no event.
    bool setOutput(int output);

private:
    PtrMidiEvent eventOf(int r) const;
    PtrMidiEvent integraEvent(int element) const;
    int trackOf(PtrMidiEvent e) const;
    bool scSetValue(int r, int value);
    bool korgSetValue(int r, int value);
    bool integraSetValue(int r, int value);
    void scSendOrKeep(const QByteArray& msg);
    // Sent under the live-output rule, then a pause when it went out.
    void sendPaced(const QByteArray& msg);
    void fillSc();

    SongDocument& m_doc;
    SysexBindings& m_b;
    SongEventEditorDesc m_desc;
    int m_model;
    ISongEventOutput* m_out;
    std::unique_ptr<IEffectOutput> m_ruleOut;
    std::unique_ptr<TemplateEdit> m_edit;
    bool m_german = false;
    QChar m_point;
    std::vector<int> m_values;
    int m_part = 0;
    int m_output = 0;
};

}  // namespace vlx
