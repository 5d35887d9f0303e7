/*
 * Hosts one VST 2 plug-in: loads its library, creates the effect record and carries events, audio,
 * settings and editor calls to it. Load brings the plug-in to the running state, and the
 * destructor takes the same steps back. Calls into the plug-in go through dispatch or the record's
 * function pointers under m_call, except the editor's idle call. MIDI waits in a queue with a
 * mutex of its own until process hands it over ahead of the audio. The plug-in's questions come
 * back through hostCallback, which finds the instance through the record's hostReserved1.
 */
#include "platform/vst/VstPlugin.h"

#include "platform/vst/VstAbi.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

#include <dlfcn.h>

namespace vlx {

using namespace vst2;

namespace {

// The instance being created: its entry point may call the host before the
// effect record carries our pointer.
thread_local VstPlugin* t_loading = nullptr;

// Cuts the text to `room` - 1 characters and always ends it with a zero, which strncpy alone does
// not do for a long text. strncpy also fills the rest with zeros, so the buffer must really hold
// `room` bytes.
void copyString(void* ptr, const char* text, size_t room)
{
    if (!ptr) return;
    std::strncpy(static_cast<char*>(ptr), text, room - 1);
    static_cast<char*>(ptr)[room - 1] = 0;
}

}  // namespace

// May run inside a dispatch whose caller already holds m_call, so it reads the fields without
// asking for that lock. `self` can be null, and the cases that need an instance then answer with a
// default or 0.
intptr_t VstPlugin::hostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                 float /*opt*/)
{
    VstPlugin* self = effect && effect->hostReserved1 ? reinterpret_cast<VstPlugin*>(effect->hostReserved1)
                                                      : t_loading;
    switch (opcode) {
    case audioMasterVersion:
        return 2400;
    case audioMasterCurrentId:
        return effect ? effect->uniqueID : 0;
    case audioMasterGetSampleRate:
        return self ? intptr_t(self->m_sampleRate) : 44100;
    case audioMasterGetBlockSize:
        return self ? self->m_maxBlock : 512;
    // The plug-in gets a pointer to the instance's own record, refreshed at each question.
    // m_samplePos moves on only after a piece is rendered, so a question asked during rendering
    // gets the position of that piece's first frame.
    case audioMasterGetTime:
        if (!self || !self->m_timeInfo) return 0;
        self->m_timeInfo->sampleRate = self->m_sampleRate;
        self->m_timeInfo->samplePos = self->m_samplePos;
        return reinterpret_cast<intptr_t>(self->m_timeInfo.get());
    case audioMasterSizeWindow:
        if (self && self->onSizeWindow) self->onSizeWindow(int(index), int(value));
        return 1;
    case audioMasterGetVendorString:
        copyString(ptr, "Ostrel", 64);
        return 1;
    case audioMasterGetProductString:
        copyString(ptr, "Velmora XI", 64);
        return 1;
    case audioMasterGetVendorVersion:
        return 1;
    case audioMasterGetLanguage:
        return 1;  // English
    case audioMasterCanDo: {
        if (!ptr) return 0;
        const char* what = static_cast<const char*>(ptr);
        for (const char* yes : {"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo", "sizeWindow",
                                "startStopProcess", "supplyIdle"})
            if (std::strcmp(what, yes) == 0) return 1;
        return 0;
    }
    // Acknowledged without any action by the host.
    case audioMasterAutomate:
    case audioMasterIdle:
    case audioMasterUpdateDisplay:
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
    case audioMasterIOChanged:
        return 1;
    default:
        return 0;
    }
}

// Returns a plug-in that is open, configured and resumed, or null with the reason in `error` when
// that is given. On success `error` is left as it was.
std::unique_ptr<VstPlugin> VstPlugin::Load(const QString& path, double sampleRate, int maxBlock, QString* error)
{
    auto fail = [&](const QString& why) -> std::unique_ptr<VstPlugin> {
        if (error) *error = why;
        return nullptr;
    };
    if (!QFileInfo(path).isFile()) return fail(QStringLiteral("file not found"));
    // A name without a folder would be looked for in the system's library
    // folders: the file meant is the one found here.
    void* lib = dlopen(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) return fail(QString::fromLocal8Bit(dlerror()));
    auto entry = reinterpret_cast<EntryProc>(dlsym(lib, "VSTPluginMain"));
    if (!entry) entry = reinterpret_cast<EntryProc>(dlsym(lib, "main"));
    // A "main" found outside the library (the program's own) is no entry.
    Dl_info where{};
    // dlsym on a library handle also searches the libraries it depends on, so the file that really
    // holds the address is compared with the one asked for.
    if (entry && (!dladdr(reinterpret_cast<void*>(entry), &where) ||
                  !QFileInfo(QFile::decodeName(where.dli_fname)).canonicalFilePath().endsWith(
                      QFileInfo(path).canonicalFilePath())))
        entry = nullptr;
    if (!entry) {
        dlclose(lib);
        return fail(QStringLiteral("no VST 2 entry point"));
    }

    std::unique_ptr<VstPlugin> p(new VstPlugin);
    p->m_path = path;
    p->m_library = lib;
    // Rate, block size and time record are filled in before the entry point runs, since
    // hostCallback may be asked for them from inside it.
    p->m_sampleRate = sampleRate;
    p->m_maxBlock = std::max(1, maxBlock);
    p->m_timeInfo = std::make_unique<VstTimeInfo>();
    *p->m_timeInfo = VstTimeInfo{};
    p->m_timeInfo->tempo = 120.0;
    p->m_timeInfo->timeSigNumerator = 4;
    p->m_timeInfo->timeSigDenominator = 4;
    // Only the tempo and the time signature are declared valid; the transport is not reported as
    // playing.
    p->m_timeInfo->flags = kVstTempoValid | kVstTimeSigValid;

    // Thread-local, so loads on two threads do not see each other's instance. An exception from
    // the entry point is caught, so the pointer is cleared on that path too.
    t_loading = p.get();
    AEffect* e = nullptr;
    try {
        e = entry(&VstPlugin::hostCallback);
    } catch (...) {
        e = nullptr;
    }
    t_loading = nullptr;
    if (!e || e->magic != kEffectMagic) {
        p->m_effect = nullptr;
        return fail(QStringLiteral("not a VST 2 plug-in"));  // p's destructor unloads the library
    }
    p->m_effect = e;
    // Set before effOpen, so that questions the plug-in asks while opening reach this instance now
    // that t_loading is null.
    e->hostReserved1 = reinterpret_cast<intptr_t>(p.get());

    {
        std::lock_guard call(p->m_call);
        p->dispatch(effOpen);
        // The record is read after effOpen, so values the plug-in fills in while opening are the
        // ones kept. Negative counts become 0, which keeps the later range checks and buffer sizes
        // valid.
        p->m_uniqueID = uint32_t(e->uniqueID);
        p->m_isSynth = (e->flags & effFlagsIsSynth) != 0;
        p->m_hasEditor = (e->flags & effFlagsHasEditor) != 0;
        p->m_programChunks = (e->flags & effFlagsProgramChunks) != 0;
        p->m_canReplacing = (e->flags & effFlagsCanReplacing) != 0 && e->processReplacing;
        p->m_initialDelay = e->initialDelay;
        p->m_numInputs = std::max(0, e->numInputs);
        p->m_numOutputs = std::max(0, e->numOutputs);
        p->m_numParams = std::max(0, e->numParams);
        p->m_numPrograms = std::max(0, e->numPrograms);
        char name[256] = {};
        p->dispatch(effGetEffectName, 0, 0, name);
        // The name falls back from effect name to product name to the file's base name. The buffer
        // starts zeroed, so a plug-in that writes nothing leaves it empty.
        if (!name[0]) p->dispatch(effGetProductString, 0, 0, name);
        name[sizeof(name) - 1] = 0;
        p->m_name = name[0] ? QString::fromLocal8Bit(name) : QFileInfo(path).completeBaseName();
    }
    // The block above has released m_call by now, which matters because returning here destroys
    // `p`, and its destructor takes the same lock.
    if (!p->m_canReplacing) return fail(QStringLiteral("the plug-in cannot render in replacing mode"));
    std::lock_guard call(p->m_call);
    p->dispatch(effSetSampleRate, 0, 0, nullptr, float(p->m_sampleRate));
    p->dispatch(effSetBlockSize, 0, p->m_maxBlock);
    p->resume();
    return p;
}

// The order matters: the editor closes first, then processing stops, and effClose comes last
// because the record may not be touched after it.
VstPlugin::~VstPlugin()
{
    if (m_effect) {
        std::lock_guard call(m_call);
        if (m_editorOpen) dispatch(effEditClose);
        m_editorOpen = false;
        suspend();
        dispatch(effClose);  // the plug-in frees its record
        m_effect = nullptr;
    }
    // The library stays mapped: plug-ins register toolkit types and threads
    // that do not survive being unloaded, and a second load of the same file
    // takes the mapping that is there.
}

// Takes no lock; the caller is expected to hold m_call, idle() being the exception. A result of 0
// can be the plug-in's own answer or mean that there is no record to call.
intptr_t VstPlugin::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    if (!m_effect || !m_effect->dispatcher) return 0;
    return m_effect->dispatcher(m_effect, opcode, index, value, ptr, opt);
}

// The mirror of resume(): processing stops before the mains go off, as they went on before it
// started. m_resumed makes a repeated call of either harmless.
void VstPlugin::suspend()
{
    if (!m_resumed) return;
    dispatch(effStopProcess);
    dispatch(effMainsChanged, 0, 0);
    m_resumed = false;
}

void VstPlugin::resume()
{
    if (m_resumed) return;
    dispatch(effMainsChanged, 0, 1);
    dispatch(effStartProcess);
    m_resumed = true;
}

void VstPlugin::queryEditorSize()
{
    std::lock_guard call(m_call);
    if (m_hasEditor) readEditorRect();
}

void VstPlugin::readEditorRect()
{
    ERect* r = nullptr;
    dispatch(effEditGetRect, 0, 0, &r);
    // An empty or missing rectangle leaves the last known size in place. Left 10, right 650, top 0
    // and bottom 480 give 640 by 480.
    if (r && r->right > r->left && r->bottom > r->top) {
        m_editorWidth = r->right - r->left;
        m_editorHeight = r->bottom - r->top;
    }
}

void VstPlugin::setSampleRate(double rate)
{
    std::lock_guard call(m_call);
    suspend();
    m_sampleRate = rate;
    dispatch(effSetSampleRate, 0, 0, nullptr, float(rate));
    resume();
}

// The plug-in is suspended around the change. At least 1 frame is kept, since process() advances
// by this size and would never finish with 0. processLocked sees the new size and rebuilds its
// buffers on the next call.
void VstPlugin::setBlockSize(int maxBlock)
{
    std::lock_guard call(m_call);
    suspend();
    m_maxBlock = std::max(1, maxBlock);
    dispatch(effSetBlockSize, 0, m_maxBlock);
    resume();
}

// Takes only the queue's mutex, so a sender does not wait for a render under way.
void VstPlugin::queueMidi(uint8_t status, uint8_t data1, uint8_t data2)
{
    std::lock_guard q(m_queueMutex);
    m_queue.push_back(Pending{{status, data1, data2}, {}});
}

void VstPlugin::queueSysex(const QByteArray& bytes)
{
    // An empty message is dropped because an empty `sysex` is what marks a short message in
    // deliverEventsLocked; it would go out as three zero bytes.
    if (bytes.isEmpty()) return;
    std::lock_guard q(m_queueMutex);
    m_queue.push_back(Pending{{0, 0, 0}, bytes});
}

// Hands all queued events to the plug-in in one call. The queue's mutex is held just for the swap,
// so senders can go on queueing while the plug-in works. m_delivered and m_eventMemory are
// members, so the records and System Exclusive bytes stay in place after the call until the next
// delivery.
void VstPlugin::deliverEventsLocked()
{
    m_delivered.clear();
    {
        std::lock_guard q(m_queueMutex);
        if (m_queue.empty()) return;
        m_delivered.swap(m_queue);
    }
    const size_t n = m_delivered.size();
    // One block: the list head with its pointer array, then the records.
    const size_t head = sizeof(VstEvents) + (n > 2 ? n - 2 : 0) * sizeof(VstEvent*);
    // Rounds up to a multiple of 16. With 8-byte pointers, five events need 32 + 3 * 8 = 56 bytes
    // of head, rounded to 64; five records of 48 bytes bring the block to 304.
    const size_t headAligned = (head + 15) & ~size_t(15);
    const size_t rec = std::max(sizeof(VstMidiEvent), sizeof(VstMidiSysexEvent));
    // Zero filling also sets deltaFrames to 0, so each event falls on the first frame of the audio
    // that follows.
    m_eventMemory.assign(headAligned + n * rec, 0);
    auto* list = reinterpret_cast<VstEvents*>(m_eventMemory.data());
    list->numEvents = int32_t(n);
    for (size_t i = 0; i < n; ++i) {
        unsigned char* place = m_eventMemory.data() + headAligned + i * rec;
        Pending& ev = m_delivered[i];
        if (ev.sysex.isEmpty()) {
            auto* m = reinterpret_cast<VstMidiEvent*>(place);
            m->type = kVstMidiType;
            m->byteSize = int32_t(sizeof(VstMidiEvent));
            for (int b = 0; b < 3; ++b) m->midiData[b] = char(ev.bytes[b]);
        } else {
            auto* s = reinterpret_cast<VstMidiSysexEvent*>(place);
            s->type = kVstSysExType;
            s->byteSize = int32_t(sizeof(VstMidiSysexEvent));
            s->dumpBytes = int32_t(ev.sysex.size());
            s->sysexDump = ev.sysex.data();
        }
        list->events[i] = reinterpret_cast<VstEvent*>(place);
    }
    dispatch(effProcessEvents, 0, 0, list);
}

// Renders any number of frames in pieces the plug-in has agreed to: 1200 frames with a block size
// of 512 go as 512, 512 and 176. Events are delivered once, ahead of the first piece. Either input
// may be null and counts as silence; both outputs are required.
void VstPlugin::process(const float* inL, const float* inR, float* outL, float* outR, int frames)
{
    std::lock_guard call(m_call);
    deliverEventsLocked();
    for (int done = 0; done < frames;) {
        const int n = std::min(m_maxBlock, frames - done);
        processLocked(inL ? inL + done : nullptr, inR ? inR + done : nullptr, outL + done, outR + done, n);
        done += n;
    }
}

void VstPlugin::processLocked(const float* inL, const float* inR, float* outL, float* outR, int frames)
{
    // A bypassed effect passes its input through without being called. A synthesizer has no input
    // worth passing, so it goes on to the normal path.
    if (m_bypassed && !m_isSynth) {
        for (int i = 0; i < frames; ++i) {
            outL[i] = inL ? inL[i] : 0.f;
            outR[i] = inR ? inR[i] : 0.f;
        }
        return;
    }
    const size_t block = size_t(m_maxBlock);
    // One channel is kept even when the plug-in has none, so m_outPtrs[0] exists for the copy at
    // the end and a plug-in without outputs gives silence.
    const size_t ins = size_t(std::max(m_numInputs, 1)), outs = size_t(std::max(m_numOutputs, 1));
    // The buffers are rebuilt when channels times block size changes, and the channel pointers
    // with them, since they point into the old memory.
    if (m_inBuffers.size() != ins * block) {
        m_inBuffers.assign(ins * block, 0.f);
        m_inPtrs.resize(ins);
        for (size_t c = 0; c < ins; ++c) m_inPtrs[c] = m_inBuffers.data() + c * block;
    }
    if (m_outBuffers.size() != outs * block) {
        m_outBuffers.assign(outs * block, 0.f);
        m_outPtrs.resize(outs);
        for (size_t c = 0; c < outs; ++c) m_outPtrs[c] = m_outBuffers.data() + c * block;
    }
    const size_t f = size_t(frames);
    for (size_t c = 0; c < ins; ++c) {
        const float* src = c == 0 ? inL : c == 1 ? inR : nullptr;
        // A synthesizer's inputs and the channels beyond the second are fed silence.
        if (m_isSynth || !src) std::fill_n(m_inPtrs[c], f, 0.f);
        else std::copy_n(src, f, m_inPtrs[c]);
    }
    // Cleared so that a channel the plug-in does not write is silent instead of repeating the
    // previous piece.
    for (size_t c = 0; c < outs; ++c) std::fill_n(m_outPtrs[c], f, 0.f);
    if (m_numOutputs > 0) m_effect->processReplacing(m_effect, m_inPtrs.data(), m_outPtrs.data(), frames);
    m_samplePos += frames;
    std::copy_n(m_outPtrs[0], f, outL);
    // A single output goes to both sides; outputs beyond the second are not heard.
    std::copy_n(m_outPtrs[m_numOutputs > 1 ? 1 : 0], f, outR);
}

// The plug-in lends a pointer to its own memory, so the bytes are copied before m_call is
// released. Empty when the plug-in keeps no chunks or returns nothing.
QByteArray VstPlugin::chunk(bool preset)
{
    std::lock_guard call(m_call);
    if (!m_programChunks) return {};
    void* data = nullptr;
    const intptr_t size = dispatch(effGetChunk, preset ? 1 : 0, 0, &data);
    if (!data || size <= 0) return {};
    return QByteArray(static_cast<const char*>(data), qsizetype(size));
}

bool VstPlugin::setChunk(const QByteArray& data, bool preset)
{
    std::lock_guard call(m_call);
    if (!m_programChunks || data.isEmpty()) return false;
    QByteArray copy = data;  // the plug-in may not keep to const
    // The non-const data() detaches the copy, so whatever the plug-in writes stays out of the
    // caller's array.
    dispatch(effSetChunk, preset ? 1 : 0, intptr_t(copy.size()), copy.data());
    return true;
}

float VstPlugin::param(int index)
{
    std::lock_guard call(m_call);
    if (index < 0 || index >= m_numParams || !m_effect->getParameter) return 0.f;
    return m_effect->getParameter(m_effect, index);
}

QString VstPlugin::paramName(int index)
{
    std::lock_guard call(m_call);
    char text[256] = {};
    if (index >= 0 && index < m_numParams) dispatch(effGetParamName, index, 0, text);
    text[sizeof(text) - 1] = 0;
    return QString::fromLocal8Bit(text).trimmed();
}

// Joins value and unit: "-6.0" and "dB" give "-6.0 dB", and without a unit the value stands alone.
// An index out of range gives an empty string.
QString VstPlugin::paramDisplay(int index)
{
    std::lock_guard call(m_call);
    char text[256] = {}, label[256] = {};
    if (index >= 0 && index < m_numParams) {
        dispatch(effGetParamDisplay, index, 0, text);
        dispatch(effGetParamLabel, index, 0, label);
    }
    text[sizeof(text) - 1] = label[sizeof(label) - 1] = 0;
    const QString t = QString::fromLocal8Bit(text).trimmed(), l = QString::fromLocal8Bit(label).trimmed();
    return l.isEmpty() ? t : t + u' ' + l;
}

void VstPlugin::setParam(int index, float value)
{
    std::lock_guard call(m_call);
    if (index < 0 || index >= m_numParams || !m_effect->setParameter) return;
    m_effect->setParameter(m_effect, index, value);
}

int VstPlugin::program()
{
    std::lock_guard call(m_call);
    return int(dispatch(effGetProgram));
}

void VstPlugin::setProgram(int index)
{
    std::lock_guard call(m_call);
    if (index < 0 || index >= m_numPrograms) return;
    dispatch(effSetProgram, 0, index);
}

// The plug-in is told, and m_bypassed also makes processLocked pass the input through, so an
// effect is bypassed whatever it does with the opcode.
bool VstPlugin::setBypass(bool on)
{
    std::lock_guard call(m_call);
    dispatch(effSetBypass, 0, on ? 1 : 0);
    m_bypassed = on;
    return true;
}

// `parent` is the native window handle the editor is placed in. An editor that is already open
// stays where it is and counts as success; a plug-in that answers 0 leaves it closed.
bool VstPlugin::openEditor(uintptr_t parent)
{
    std::lock_guard call(m_call);
    if (!m_hasEditor || !parent) return false;
    if (m_editorOpen) return true;
    m_editorOpen = dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)) != 0;
    if (m_editorOpen) readEditorRect();
    return m_editorOpen;
}

void VstPlugin::closeEditor()
{
    std::lock_guard call(m_call);
    if (!m_editorOpen) return;
    dispatch(effEditClose);
    m_editorOpen = false;
}

void VstPlugin::idle()
{
    // The editor's loop runs the idle timer again from within: one idle
    // call at a time is enough, and nesting them would not end.
    if (!m_editorOpen || m_idling) return;
    m_idling = true;
    // An editor call of the user-interface thread, which hosts make beside
    // the audio thread's processing. It is not made under the call lock: a
    // toolkit's loop runs inside it (GTK editors), and whatever that loop
    // runs on this thread (an export, which waits for the player thread's
    // render) would otherwise hold the lock the render waits for.
    dispatch(effEditIdle);
    m_idling = false;
}

}  // namespace vlx
