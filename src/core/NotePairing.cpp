#include "core/NotePairing.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vlx {
namespace {

// Open note-ons per channel and key as first-in first-out queues threaded
// through one pool of nodes. The pool grows geometrically, so the walk makes
// no allocation per event, and a queue has no length limit.
class OpenNotes {
public:
    OpenNotes() { heads_.fill(Queue{}); }

    void push(int key, PtrMidiEvent ev)
    {
        int32_t node;
        if (free_ >= 0) {
            node = free_;
            free_ = pool_[size_t(node)].next;
        } else {
            node = int32_t(pool_.size());
            pool_.push_back({});
        }
        pool_[size_t(node)] = {ev, -1};
        Queue& q = heads_[size_t(key)];
        if (q.tail >= 0) pool_[size_t(q.tail)].next = node;
        else q.head = node;
        q.tail = node;
    }

    PtrMidiEvent pop(int key)
    {
        Queue& q = heads_[size_t(key)];
        if (q.head < 0) return nullptr;
        const int32_t node = q.head;
        PtrMidiEvent ev = pool_[size_t(node)].ev;
        q.head = pool_[size_t(node)].next;
        if (q.head < 0) q.tail = -1;
        pool_[size_t(node)].next = free_;
        free_ = node;
        return ev;
    }

    // Every note-on still open, in no particular order.
    template <typename F>
    void forEachOpen(F f) const
    {
        for (const Queue& q : heads_)
            for (int32_t n = q.head; n >= 0; n = pool_[size_t(n)].next) f(pool_[size_t(n)].ev);
    }

private:
    struct Node {
        PtrMidiEvent ev = nullptr;
        int32_t next = -1;
    };
    struct Queue {
        int32_t head = -1;
        int32_t tail = -1;
    };
    std::array<Queue, 16 * 128> heads_;
    std::vector<Node> pool_;
    int32_t free_ = -1;
};

int noteKeyOf(const TypMidiEvent& e) { return (e.Command & 0x0F) * 128 + (e.Value[0] & 0x7F); }

bool pair(PtrMidiEvent first, bool placeholders, TickSpan* relinked)
{
    if (!first) return false;
    OpenNotes open;
    for (PtrMidiEvent e = first; e->NextEvent; e = e->NextEvent) {
        const uint8_t kind = e->Command & 0xF0;
        if (e->Command < 0xF0 && kind == 0x80) {
            if (PtrMidiEvent on = open.pop(noteKeyOf(*e))) {
                if (relinked && (on->NoteOffEvent != e || e->NoteOnEvent != on)) {
                    relinked->add(on->Position);
                    relinked->add(e->Position);
                }
                e->NoteOnEvent = on;
                on->NoteOffEvent = e;
            } else if (placeholders) {
                if (relinked) relinked->add(e->Position);
                // It ends no note now: a link kept to the note-on it once
                // ended would outlive that note-on's deletion.
                e->NoteOnEvent = nullptr;
                e->Command = 0xFF;
                e->MType = 1;
                e->DLength = 0;
                e->Meta.clear();
            } else {
                e->NoteOnEvent = nullptr;
            }
        } else if (e->Command < 0xF0 && kind == 0x90) {
            open.push(noteKeyOf(*e), e);
        }
    }
    open.forEachOpen([relinked](PtrMidiEvent on) {
        if (relinked && on->NoteOffEvent) relinked->add(on->Position);
        on->NoteOffEvent = nullptr;
    });
    return true;
}

}  // namespace

bool SetNoteOnOffPointers(PtrMidiEvent FirstEvent, TickSpan* relinked) { return pair(FirstEvent, true, relinked); }

void RepairNoteLinks(PtrMidiEvent FirstEvent) { pair(FirstEvent, false, nullptr); }

}  // namespace vlx
