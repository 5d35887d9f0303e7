// Events come from pooled blocks: a reused slot starts as a fresh event, a
// freed one is poisoned for AddressSanitizer, and events made and freed on
// different threads (a thread that ends hands its free slots back) stay
// usable. Under AddressSanitizer each event is checked as a heap block of its
// own: a lost one is a leak, a freed one stays poisoned while others are made.
#include "core/MidiEvent.h"

#include <gtest/gtest.h>

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <thread>
#include <vector>

using namespace vlx;

namespace {

bool isFresh(const TypMidiEvent& e)
{
    return e.Command == 0 && e.DLength == 0 && e.DType == 0 && e.KeyEditorFlag == 0 && e.ListPos == 0 &&
           e.LogicalEditorFlag == 0 && e.Meta.isEmpty() && e.MType == 0 && !e.NextEvent && !e.NoteOffEvent &&
           !e.NoteOnEvent && !e.PrevEvent && e.Position == 0 && !e.Selected && !e.SelectedCopy &&
           e.TimePosition == 0 && e.Value[0] == 0 && e.Value[1] == 0 && e.ValueOrg[0] == 0 && e.ValueOrg[1] == 0;
}

std::vector<PtrMidiEvent> makeDirty(int n)
{
    std::vector<PtrMidiEvent> evs;
    for (int i = 0; i < n; ++i) {
        PtrMidiEvent e = NewSysexEvent(QByteArray(40, char(i)), i + 1);
        e->Selected = e->SelectedCopy = true;
        e->KeyEditorFlag = e->ListPos = e->LogicalEditorFlag = e->TimePosition = -1;
        e->NextEvent = e->PrevEvent = e->NoteOnEvent = e->NoteOffEvent = e;
        e->Value[0] = e->Value[1] = e->ValueOrg[0] = e->ValueOrg[1] = 0x7F;
        evs.push_back(e);
    }
    return evs;
}

}  // namespace

TEST(EventPool, ReusedSlotsStartFreshAndFreedOnesArePoisoned)
{
    // More than a first block, so that slots of several blocks come back.
    std::vector<PtrMidiEvent> dirty = makeDirty(3000);
    for (PtrMidiEvent e : dirty) FreeMidiEvent(e);
#if defined(__SANITIZE_ADDRESS__)
    for (PtrMidiEvent e : dirty) EXPECT_TRUE(__asan_address_is_poisoned(e));
#endif
    for (int i = 0; i < 3000; ++i) {
        PtrMidiEvent e = NewMidiEvent();
        EXPECT_TRUE(isFresh(*e)) << i;
        dirty[size_t(i)] = e;
    }
    for (PtrMidiEvent e : dirty) FreeMidiEvent(e);
    FreeMidiEvent(nullptr);
}

TEST(EventPool, EventsCrossThreads)
{
    // Made here, freed on a thread that then ends; made there, freed here.
    std::vector<PtrMidiEvent> here = makeDirty(500);
    std::vector<PtrMidiEvent> there;
    std::thread t([&] {
        for (PtrMidiEvent e : here) FreeMidiEvent(e);
        there = makeDirty(700);
    });
    t.join();
    for (PtrMidiEvent e : there) {
        EXPECT_EQ(e->Meta.size(), 40);
        FreeMidiEvent(e);
    }
    // The slots the ended thread gave back serve new events here.
    std::vector<PtrMidiEvent> again;
    for (int i = 0; i < 2000; ++i) {
        again.push_back(NewChannelEvent(0x90, 60, 100, i));
        EXPECT_EQ(again.back()->Position, i);
        EXPECT_FALSE(again.back()->NextEvent);
    }
    for (PtrMidiEvent e : again) FreeMidiEvent(e);
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator queries (GCC ships no header for them).
extern "C" int __sanitizer_get_ownership(const volatile void* p);
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);

TEST(EventPool, SanitizerSeesEachEventOnItsOwn)
{
    // The leak checker tracks heap blocks, not parts of them: a lost event is
    // reported only when it is a block of its own.
    PtrMidiEvent e = NewChannelEvent(0x90, 60, 100, 0);
    EXPECT_TRUE(__sanitizer_get_ownership(e));
    EXPECT_EQ(__sanitizer_get_allocated_size(e), sizeof(TypMidiEvent));
    // A freed event stays poisoned while new ones are made, so that a stale
    // pointer to it is still caught after the next edit.
    FreeMidiEvent(e);
    std::vector<PtrMidiEvent> next;
    for (int i = 0; i < 100; ++i) {
        next.push_back(NewChannelEvent(0x80, 60, 0, i));
        EXPECT_NE(next.back(), e) << i;
    }
    EXPECT_TRUE(__asan_address_is_poisoned(e));
    for (PtrMidiEvent n : next) FreeMidiEvent(n);
}
#endif

TEST(EventPool, FreeingAnEventTwiceStops)
{
    // Handed out again, one slot would become two events. (AddressSanitizer
    // reports the second free's first read of the freed event.)
    EXPECT_DEATH(
        {
            PtrMidiEvent e = NewChannelEvent(0x90, 60, 100, 0);
            FreeMidiEvent(e);
            FreeMidiEvent(e);
        },
        "double.free|heap-use-after-free");
}

TEST(EventPool, ThreadsMakeFreeAndEndAtOnce)
{
    // Several threads make and free events at the same time and end while
    // others still take slots from the shared list; half of each thread's
    // events outlive it and are freed here.
    constexpr int kThreads = 4, kRounds = 3, kEach = 3000;
    std::vector<std::vector<PtrMidiEvent>> kept(kThreads * kRounds);
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&kept, round, t] {
                std::vector<PtrMidiEvent> mine;
                for (int i = 0; i < kEach; ++i) mine.push_back(NewChannelEvent(0x90, uint8_t(t), 1, i));
                for (int i = 0; i < kEach; ++i) {
                    if (i % 2) FreeMidiEvent(mine[size_t(i)]);
                    else kept[size_t(round * kThreads + t)].push_back(mine[size_t(i)]);
                }
            });
        for (std::thread& th : threads) th.join();
    }
    std::vector<PtrMidiEvent> all;
    for (int k = 0; k < kThreads * kRounds; ++k) {
        ASSERT_EQ(kept[size_t(k)].size(), size_t(kEach / 2));
        for (int i = 0; i < kEach / 2; ++i) {
            const PtrMidiEvent e = kept[size_t(k)][size_t(i)];
            EXPECT_EQ(e->Value[0], k % kThreads);
            EXPECT_EQ(e->Position, 2 * i);
            all.push_back(e);
        }
    }
    // No slot was handed to two events.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    for (PtrMidiEvent e : all) FreeMidiEvent(e);
}
