#pragma once
// The effect-track engine's view of a keyboard model: its row of the effect
// model table (data/effects/models.txt) with the frame and the block kinds
// its layout names (data/effects/blocks.txt), resolved into block instances
// in template order. Everything the track builder, the import, the resets and
// `smftool effects show` know about a model comes from here; the kernel has
// no per-model code.
#include "core/EffectModelTable.h"
#include "effects/BlockRows.h"
#include "effects/EffectState.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace vlx {

// One template row of a block kind (or, with ImportOnly, an import address
// that feeds another row's template).
struct EffectTemplateRow {
    EffectRole Role = EffectRole::FxType;
    int N = 0;                  // Parameter: its number from 1; else 0
    uint8_t Address = 0;        // the low address byte
    QByteArray Data;            // default data bytes (empty for an import address)
    bool StartsSource = false;  // taking it over starts the source-track rule
    bool RemembersType = false; // taking it over remembers data byte 6 as the type MSB
    bool ImportOnly = false;    // no template of its own
    bool TwoByteOnly = false;   // an import address only while the type is a two-byte type
    int DataInstanceAt = -1;    // the default data byte that holds the instance (-1: none)
    bool Routing = false;       // a part's output: not taken while the song's routing is always new
    bool NoAddress = false;     // the head is the whole address: no low address byte
    bool Switch = false;        // an on/off message: the import collects it into the switch list
    bool OnlyIntoOff = false;   // taken over only while the template is off (switched off either way)
    bool Drop = false;          // switched off in the song, taken over nowhere
};

// Where a block's instance (its part) comes from: the message address, the
// data byte of the part-select message, or the part the latest part-select
// message chose.
enum class EffectPartFrom : uint8_t { Address, Select, Current };

// A setting that a block kind's building or import depends on.
enum class EffectBlockSetting : uint8_t { Always, MasterEQ, VocalHarmony, RemoveMicVolume };

struct EffectBlockKind {
    QString Name;                       // "reverb"
    EffectRecordKind Record = EffectRecordKind::Reverb;
    // Address bytes after the family header, before the low address; the
    // instance goes where InstanceAt points (-1: nowhere).
    QByteArray Address;
    int InstanceAt = -1;
    bool SourceOnHeader = false;        // every message with this head starts the source-track rule
    EffectPartFrom PartFrom = EffectPartFrom::Address;
    int Slot = 0;                       // Motif part insertions: 0 insertion A, 1 insertion B
    int StartQuarters = 0;              // the block lies at least this many quarter notes into the track
    std::vector<EffectTemplateRow> Rows;  // template rows in track order, then import addresses
    QByteArray Header;                  // replaces the frame's header when not empty
    bool IntoLoadCopies = false;        // the import fills the load copies, not the templates
    EffectBlockSetting BuiltWith = EffectBlockSetting::Always;
    EffectBlockSetting ImportedWith = EffectBlockSetting::Always;
    BlockControlRows Controls;          // the fixed controls of the block's editor
};

// The settings a build and an import of the effect track read.
struct EffectTrackOptions {
    bool MasterEQ = false;          // UseYamahaMasterEQ
    bool VocalHarmony = false;      // UseYamahaVocalHarmony
    bool RemoveMicVolume = false;   // YamahaAutoRemoveMicVolume
    bool allows(EffectBlockSetting s) const
    {
        switch (s) {
        case EffectBlockSetting::Always: return true;
        case EffectBlockSetting::MasterEQ: return MasterEQ;
        case EffectBlockSetting::VocalHarmony: return VocalHarmony;
        case EffectBlockSetting::RemoveMicVolume: return RemoveMicVolume;
        }
        return false;
    }
};

struct EffectFrame {
    QString Family;                     // "XG"
    QByteArray Header;                  // 43 10 4C
    int32_t PortTick = 0;
    int32_t ResetTick = 50;
    QByteArray Reset;                   // after F0, switched on
    int32_t FirstTemplateTick = 100;
    int32_t TemplateStep = 2;
    // The tick of the copy of the song's insertion-switch message (-1: the
    // frame has none).
    int32_t SwitchTick = -1;
    // The import reads the whole song, every event of a track but its last
    // (else the first measures the model's setting names).
    bool ScanAllButLast = false;
};

// One block of a model's track: a kind at one instance.
struct EffectBlockInstance {
    const EffectBlockKind* Kind = nullptr;
    int Instance = 0;      // the part, or the insertion block's address byte
    int RecordIndex = 0;   // insertion: the block number (DSP index); part: the part; else 0
    QByteArray Head;       // family header + address bytes: what a message starts with
    int templateCount() const;
    bool built(const EffectTrackOptions& o) const { return o.allows(Kind->BuiltWith); }
};

struct EffectModelDescriptor {
    const EffectModelDesc* Row = nullptr;
    const EffectFrame* Frame = nullptr;
    std::vector<EffectBlockInstance> Blocks;   // in template order
    QByteArray Header;                         // the frame's header and the model's header tail
    int32_t ResetTick = 50;                    // the model's, else the frame's

    int code() const { return Row->Codes.empty() ? 0 : Row->Codes.front(); }
    // Templates of a build with every block (the master EQ included), or with
    // the blocks the options build.
    int templateCount() const;
    int templateCount(const EffectTrackOptions& o) const;
    // Events of a fresh track: port, reset, the switch copy (when the frame
    // has one and the song gave a message), templates, end of track.
    int eventCount(bool withSwitch = true) const { return templateCount() + 3 + switchCopies(withSwitch); }
    int eventCount(const EffectTrackOptions& o, bool withSwitch = true) const
    {
        return templateCount(o) + 3 + switchCopies(withSwitch);
    }
    int switchCopies(bool withSwitch) const { return Frame->SwitchTick >= 0 && withSwitch ? 1 : 0; }
    // The parts a part-select message may choose (0 when the model has none).
    int selectableParts() const;
    // Whether the model keeps vocal load copies and switch events.
    bool hasLoadCopies() const;
    // The tick of template k (from 0, in track order).
    int32_t templateTick(int k) const { return Frame->FirstTemplateTick + Frame->TemplateStep * k; }
};

// The block kinds file, parsed.
struct EffectBlockKinds {
    std::vector<std::unique_ptr<EffectFrame>> Frames;
    std::vector<std::unique_ptr<EffectBlockKind>> Kinds;
    QString Error;   // file and line of the first fault; nothing then
    const EffectFrame* frame(const QString& family) const;
    const EffectBlockKind* kind(const QString& name) const;
};
EffectBlockKinds ParseEffectBlockKinds(const QByteArray& text, const QString& fileName);
QString EffectBlockKindsPath();
// A blocks.txt file read and parsed; Error tells when it cannot be read.
EffectBlockKinds LoadEffectBlockKinds(const QString& path);

// Resolves a model row over the kinds; an error text when its layout names an
// unknown kind or two templates share a message address.
std::unique_ptr<EffectModelDescriptor> ResolveEffectDescriptor(const EffectModelDesc& row, const EffectBlockKinds& kinds,
                                                               QString& error);

// The descriptor of a main output's sound-set code, read from the shipped data
// at first use; null when the model has no effect-track layout (or the data
// is damaged: EffectDescriptorsError() tells why).
const EffectModelDescriptor* EffectDescriptor(int code);
QString EffectDescriptorsError();

}  // namespace vlx
