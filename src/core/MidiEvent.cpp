#include "core/MidiEvent.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

// With AddressSanitizer every event is a heap block of its own: the leak
// checker then finds a lost event, a use after free is caught also after new
// events were made (the sanitizer holds freed blocks back, a pool would hand
// the slot out again at once), and a double free is reported with both
// stacks. The pool below serves every other build.
#if defined(__SANITIZE_ADDRESS__)
#define VLX_EVENTS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VLX_EVENTS_FROM_HEAP 1
#endif
#endif

namespace vlx {

#if !defined(VLX_EVENTS_FROM_HEAP)
namespace {

// Events come from large blocks instead of one heap block each: a song of a
// million events then loads with a few hundred allocations. A freed event's
// slot goes onto the free list of the thread that frees it (the link is kept
// in the slot) and is handed out again from there; a thread that ends gives
// its list to the shared one. The blocks stay for the life of the process.
constexpr size_t kFirstEventBlock = 256;
constexpr size_t kLargestEventBlock = 8192;

// A free slot holds its link and a mark; a slot handed out has the mark
// cleared. The mark lies over DType, whose values are 0..2, never the mark's
// byte there, so a live event never carries it. Freeing an event twice is so
// seen and stops the program, as the heap's own check did, instead of
// handing one slot to two events.
struct PoolSlot {
    PoolSlot* next;
    uint64_t freedMark;
};
static_assert(sizeof(TypMidiEvent) >= sizeof(PoolSlot) && sizeof(TypMidiEvent) % alignof(PoolSlot) == 0);
constexpr uint64_t kFreedMark = 0xF4EE'D5A5'7EDD'EADFull;
static_assert(offsetof(PoolSlot, freedMark) == 8);

bool slotIsFree(const void* p)
{
    uint64_t mark;
    std::memcpy(&mark, static_cast<const char*>(p) + offsetof(PoolSlot, freedMark), sizeof mark);
    return mark == kFreedMark;
}

struct SlotList {
    PoolSlot* head = nullptr;
    PoolSlot* tail = nullptr;

    void push(void* p)
    {
        auto* slot = static_cast<PoolSlot*>(p);
        slot->next = head;
        slot->freedMark = kFreedMark;
        head = slot;
        if (!tail) tail = slot;
    }
    void* pop()
    {
        PoolSlot* slot = head;
        head = slot->next;
        if (!head) tail = nullptr;
        slot->freedMark = 0;
        return slot;
    }
    void takeAll(SlotList& from)
    {
        if (!from.head) return;
        if (tail) {
            tail->next = from.head;
        } else {
            head = from.head;
        }
        tail = from.tail;
        from.head = from.tail = nullptr;
    }
};

struct SharedEventPool {
    std::mutex lock;
    std::vector<void*> blocks;  // kept reachable, never released
    SlotList free;
};

SharedEventPool& sharedEventPool()
{
    // Never destroyed: events may still be freed while the process ends.
    static SharedEventPool* pool = new SharedEventPool;
    return *pool;
}

// Set when the thread's own list is gone (the thread ends): its last frees
// and allocations go through the shared list.
thread_local bool poolThreadGone = false;

struct LocalEventPool {
    SlotList free;
    size_t nextBlock = kFirstEventBlock;
    ~LocalEventPool()
    {
        poolThreadGone = true;
        SharedEventPool& s = sharedEventPool();
        const std::lock_guard<std::mutex> g(s.lock);
        s.free.takeAll(free);
    }
};

thread_local LocalEventPool localEventPool;

// Fills a free list: with the shared one, else with a new block. Raises
// std::bad_alloc when no memory can be had.
void refillSlots(SlotList& list, size_t& nextBlock)
{
    SharedEventPool& s = sharedEventPool();
    const std::lock_guard<std::mutex> g(s.lock);
    if (s.free.head) {
        list.takeAll(s.free);
        return;
    }
    const size_t n = nextBlock;
    s.blocks.reserve(s.blocks.size() + 1);
    auto* block = static_cast<TypMidiEvent*>(
        ::operator new(n * sizeof(TypMidiEvent), std::align_val_t(alignof(TypMidiEvent))));
    s.blocks.push_back(block);
    // Handed out from the lowest address up, so a freshly read track lies in
    // memory in its own order.
    for (size_t i = n; i-- > 0;) list.push(block + i);
    nextBlock = std::min(n * 2, kLargestEventBlock);
}

}  // namespace
#endif

PtrMidiEvent NewMidiEvent(const QString& allocFailMessage)
{
#if defined(VLX_EVENTS_FROM_HEAP)
    PtrMidiEvent ev = new (std::nothrow) TypMidiEvent{};
    if (!ev) throw EMidiError(allocFailMessage);
    return ev;
#else
    void* slot = nullptr;
    try {
        if (poolThreadGone) {
            SharedEventPool& s = sharedEventPool();
            size_t one = 1;
            SlotList list;
            refillSlots(list, one);
            slot = list.pop();
            const std::lock_guard<std::mutex> g(s.lock);
            s.free.takeAll(list);
        } else {
            LocalEventPool& local = localEventPool;
            if (!local.free.head) refillSlots(local.free, local.nextBlock);
            slot = local.free.pop();
        }
    } catch (const std::bad_alloc&) {
        throw EMidiError(allocFailMessage);
    }
    // Every member has its initial value in the struct: nothing to clear first.
    return new (slot) TypMidiEvent;
#endif
}

PtrMidiEvent NewChannelEvent(uint8_t command, uint8_t v1, uint8_t v2, int32_t position)
{
    PtrMidiEvent ev = NewMidiEvent();
    ev->Command = command;
    const uint8_t kind = command & 0xF0;
    ev->DLength = (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
    ev->DType = 1;
    ev->MType = -1;
    ev->Position = position;
    ev->Value[0] = ev->ValueOrg[0] = v1;
    ev->Value[1] = ev->ValueOrg[1] = (ev->DLength == 2) ? 0 : v2;
    return ev;
}

PtrMidiEvent NewMetaEvent(int8_t type, const QByteArray& data, int32_t position)
{
    PtrMidiEvent ev = NewMidiEvent();
    ev->Command = 0xFF;
    ev->DType = 2;
    ev->MType = type;
    ev->Meta = data;
    ev->DLength = int32_t(data.size());
    ev->Position = position;
    return ev;
}

PtrMidiEvent NewSysexEvent(const QByteArray& afterF0, int32_t position)
{
    PtrMidiEvent ev = NewMidiEvent();
    ev->Command = 0xF0;
    ev->DType = 2;
    ev->MType = -1;
    ev->Meta = afterF0;
    ev->DLength = int32_t(afterF0.size());
    ev->Position = position;
    return ev;
}

PtrMidiEvent NewAnchorEvent()
{
    return NewMetaEvent(0x21, QByteArray(1, '\0'), 0);
}

PtrMidiEvent NewEndOfTrackEvent(int32_t position)
{
    return NewMetaEvent(0x2F, QByteArray(), position);
}

PtrMidiEvent CopyMidiEvent(const TypMidiEvent& src)
{
    PtrMidiEvent ev = NewMidiEvent();
    *ev = src;
    ev->NextEvent = ev->PrevEvent = nullptr;
    ev->NoteOnEvent = ev->NoteOffEvent = nullptr;
    return ev;
}

void FreeMidiEvent(PtrMidiEvent ev)
{
    if (!ev) return;
#if defined(VLX_EVENTS_FROM_HEAP)
    delete ev;
#else
    if (slotIsFree(ev)) {
        std::fprintf(stderr, "FreeMidiEvent: event %p freed twice (double free)\n", static_cast<void*>(ev));
        std::abort();
    }
    ev->~TypMidiEvent();
    if (poolThreadGone) {
        SharedEventPool& s = sharedEventPool();
        const std::lock_guard<std::mutex> g(s.lock);
        s.free.push(ev);
        return;
    }
    localEventPool.free.push(ev);
#endif
}

}  // namespace vlx
