#pragma once
// Going back in the Yamaha arranger browsers: Old Voice and Cancel give the
// strip the voice it had at opening and undo what the clicks did to the
// effect blocks, the controllers and the part EQ, as the flags of the
// opening tell; OK keeps the choice and names the blocks that took it.
// One procedure for every model, told apart by the row's ArrangerVoiceEffects.
//
// The writes are at once; the sends leave through the browser's send queue
// in the order of the steps, spaced as the keyboard needs them. After the
// steps every event and template the opening snapshot holds is put back
// byte for byte, so that a Cancel leaves the song as it was opened.
#include "sounds/browser/StripSnapshot.h"
#include "sounds/browser/VoiceEffectSteps.h"

#include <QString>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace vlx {

// What the opening kept of the strip and its block.
struct YamahaRestoreOpening {
    StripSnapshot Snapshot;   // bank, program, controllers, part EQ, the insertion block
    int Block = 0;            // the block number that served the strip (0: none)
    int FxIndex = -1;         // that block's type row
    std::array<int, 16> Params{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // -1: was off
    bool ClearOnCancel = false;  // no block served the strip
    // Every template of the blocks the clicks may change (the variation,
    // the block to use), by their IStripEffects number: the put-back.
    std::vector<std::pair<int, std::vector<TemplateImage>>> Blocks;

    // The opening of `strip` with `blockToUse` as it stands now.
    static YamahaRestoreOpening take(const Song& song, int strip, IStripEffects* fx, const ArrangerVoiceEffects& row,
                                     int blockToUse);
};

struct YamahaRestoreHooks {
    VoiceEffectHooks Active;                // the mixer's active strip and its sliders
    std::function<QString()> PatchName;     // the strip's sound name, once the voice is back
    // The drum editors on `channel` take the kit back (update, page switch enabled, names).
    std::function<void(int channel, int msb, int lsb, int program)> KitRestored;
    std::function<void()> ListEditorRefresh;
    // Old Voice: the preview note (48) once the voice went out live.
    std::function<void()> Preview;
    // Whether OK has committed a voice since: a put-back still waiting in
    // the queue then leaves bank select and program as OK wrote them.
    std::function<bool()> VoiceCommitted;
};

class YamahaRestore {
public:
    YamahaRestore(const ArrangerVoiceEffects& row, bool sixteenParams, SongDocument& doc, IStripEffects* fx,
                  IBrowserOutput& out, SendPacer pacer, YamahaRestoreHooks hooks = {});

    // Old Voice (`oldVoice`) and Cancel for `strip` with its block to use:
    // the voice back, a kit's drum editors, then by the flags (with the
    // effect settings on and the strip on the main output) the controllers
    // and part EQ, the system undo, the variation and the insertion block
    // cleared and restored; last the exact put-back and the list editor.
    // Flags of blocks cleared are reset. Returns whether the voice went out
    // live. For the active strip the put-back waits in the queue behind its
    // sliders: the document, the output and the effects must outlive the
    // queue's waiting sends (the program's do).
    bool run(const YamahaRestoreOpening& o, int strip, int blockToUse, VoiceEffectFlags& flags,
             const VoiceEffectGate& gate, bool oldVoice);

    // OK: each block whose flag is set and that serves the strip is labelled
    // "Ch n - " + the sound's name. Nothing for a strip on another output.
    void confirm(int strip, int blockToUse, const VoiceEffectFlags& flags, const VoiceEffectGate& gate);
    // The label of a block serving `strip`: "Ch n - " + the sound's name.
    QString partText(int strip) const;

private:
    void restoreBlock(int dsp, const YamahaRestoreOpening& o, int strip, int gapMs);

    const ArrangerVoiceEffects& m_row;
    bool m_sixteen;
    SongDocument& m_doc;
    IStripEffects* m_fx;
    IBrowserOutput& m_out;
    SendPacer m_pace;
    YamahaRestoreHooks m_hooks;
};

// Whether OK raises the unsaved-changes flag: when the confirmed voice
// differs from the one at opening; OK never clears it.
bool confirmRaisesUnsaved(bool unsaved, const StripSnapshot& opening, int msb, int lsb, int program);

}  // namespace vlx
