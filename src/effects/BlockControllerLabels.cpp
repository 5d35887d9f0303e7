// What a block controller shows beside its sliders: the part's text, the
// label the editor and the effect panel's button show, the button state, and
// the words its messages and file names call the block by.
#include "effects/BlockController.h"

#include "effects/BlockEditorRules.h"

namespace vlx {

// ---- The language and the block's word ------------------------------------------------

QString BlockController::text(const char* german, const char* english) const
{
    return QString::fromUtf8(m_german ? german : english);
}

QString BlockController::blockWord() const
{
    switch (m_block) {
    case EffectBlockId::Chorus: return QStringLiteral("Chorus");
    case EffectBlockId::Reverb: return QStringLiteral("Reverb");
    case EffectBlockId::Variation: return QStringLiteral("Variation");
    case EffectBlockId::Insertion: return QStringLiteral("DSP") + QString::number(m_dsp);
    case EffectBlockId::MasterEffect: return QStringLiteral("Master FX");
    case EffectBlockId::MasterEq:
    case EffectBlockId::MultiPart:
    case EffectBlockId::VocalHarmony:
    case EffectBlockId::VocalEffect:
    case EffectBlockId::SongInsertion:
    case EffectBlockId::SongPartEq: break;  // no block controller serves these
    }
    return QString();
}

// ---- Part text, label and button --------------------------------------------------------

QString BlockController::partText() const
{
    if (m_part < 0) return QString();
    if (m_part == kPartOff) return QStringLiteral("Off");
    if (m_part == kPartMic) return QStringLiteral("Mic");
    if (m_part == kPartSystem) return QStringLiteral("System");
    if (const QString k = keyboardPartName(m_part); !k.isEmpty()) return k;
    int ch = m_partChannel;
    if (ch < 0 && m_part <= 15) ch = m_doc.song().MidiData[size_t(m_part)].MidiChannel & 0x0F;
    return QStringLiteral("Ch ") + QString::number(ch + 1);
}

QString BlockController::keyboardPartName(int part) const
{
    const int k = part - kPartMic - 1;
    return k >= 0 && k < int(m_d.Row->LoadKeyboardParts.size()) ? m_d.Row->LoadKeyboardParts[size_t(k)] : QString();
}

QString BlockController::buttonTag() const
{
    if (m_block == EffectBlockId::Chorus || m_block == EffectBlockId::Reverb) return m_button.Tag;
    return m_button.Tag + u'\r' + label();
}

void BlockController::SetLabel(const QString& text, bool notify)
{
    if (m_block == EffectBlockId::Chorus || m_block == EffectBlockId::Reverb) return;
    if (!notify) {
        m_label = text;
        m_labelUntold = true;
        return;
    }
    // The same text once told tells nobody again.
    if (text == m_label && !m_labelUntold) return;
    TemplateEdit::Operation op(m_edit);
    m_label = text;
    m_labelUntold = false;
    // Nothing of the song changes; the notice alone tells the editor and the button.
    m_edit.Wrote = true;
}

void BlockController::refreshButton()
{
    // One rule for edits and for a loaded song: on while the block holds
    // anything of its own in the song.
    // The controller depths never count.
    // The type counts when it is not the block's default (an active
    // "Chorus 6" plays what the keyboard plays without it), the connection
    // when it makes the variation a system effect.
    BlockButtonState b;
    const PtrMidiEvent type = event(0);
    b.On = TemplateOn(type) && !isDefaultType(TemplateDataByte(type, layout()), TemplateDataByte(type, layout(), 1));
    for (int n = 1; n <= 16 && !b.On; ++n) b.On = TemplateOn(event(n));
    for (const BlockControlRow& r : fixedRows().Rows)
        if (!r.depth()) b.On = b.On || TemplateOn(event(r.N));
    const PtrMidiEvent conn = connectionEvent();
    b.On = b.On || TemplateOn(partEvent()) || (TemplateOn(conn) && TemplateDataByte(conn, layout()) == 1) ||
           TemplateOn(presetEvent());
    b.Tag = typeText();
    m_button = b;
}

void BlockController::refreshButtonAfterEdit(int n)
{
    // The Motif editors count every event of the block after an edit, the
    // type too while it is on (a song may carry the default type).
    if (m_d.Row->Family != EffectHeaderFamily::XG) {
        refreshButton();
        m_button.On = m_button.On || TemplateOn(event(0));
        return;
    }
    const bool was = m_button.On;
    refreshButton();
    const BlockControlRow* row = n > 16 ? fixedRow(n) : nullptr;
    const bool rule = (m_block == EffectBlockId::Chorus || m_block == EffectBlockId::Reverb) &&
                      (n <= 16 || (m_b->PanButton && row && row->Rule.K == EffectValueRule::Kind::Pan));
    if (!rule) {
        // Pan, return, sends and depths, and every value of a variation or
        // insertion block: the button stays as it was.
        m_button.On = was;
        return;
    }
    const PtrMidiEvent type = event(0);
    bool on = m_b->ButtonWithoutType
                  ? TemplateOn(type) && !isDefaultType(TemplateDataByte(type, layout()), TemplateDataByte(type, layout(), 1))
                  : TemplateOn(type);
    for (int k = 1; k <= 16 && !on; ++k) on = TemplateOn(event(k));
    m_button.On = on;
}

void BlockController::refreshButtonAfterChoice()
{
    refreshButton();
    // An XG chorus type choice: the button tells whether the type message is
    // on (the block's default type is off), whatever a song left in the pan,
    // return or send that the layout did not move.
    if (m_block == EffectBlockId::Chorus && m_d.Row->Family == EffectHeaderFamily::XG) {
        m_button.On = TemplateOn(event(0));
        return;
    }
    if (!m_b->ButtonByTypeAndPart) return;
    // The block is untouched while it shows its home row (the variation's
    // default type, the insertion's "Through" and the rows past it) with no
    // part; values edited before do not count.
    const int thru = thruRow();
    const bool home = m_block == EffectBlockId::Variation ? m_row == rowOfType(m_defaultMsb, m_defaultLsb)
                                                          : thru >= 0 && m_row >= thru;
    m_button.On = !(home && (m_part == kPartOff || m_part < 0));
}

}  // namespace vlx
