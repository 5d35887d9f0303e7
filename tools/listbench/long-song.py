#!/usr/bin/env python3
"""Writes one long song for the list benchmark from real songs: the events of
every track of the given files, one after the other in track 1 (each
track's end-of-track event left out), until it holds EVENTS events.
With --tracks N the events go into N tracks instead: the j-th track of each
file into track 1 + j mod N, EVENTS counting the events of all of them.
A song that would last longer than a file can hold (a track's end past
2^28 ticks cannot be written: the empty first track ends there in one
step) has its steps between events shortened in proportion.
usage: long-song.py [--tracks N] OUT EVENTS FILE..."""
import struct
import sys


def vlq(data, i):
    v = 0
    while True:
        b = data[i]
        i += 1
        v = (v << 7) | (b & 0x7F)
        if not b & 0x80:
            return v, i


def events(track):
    """The bytes of each event of a track (delta included), end of track left out."""
    i, running = 0, 0
    while i < len(track):
        start = i
        _, i = vlq(track, i)
        status = track[i]
        if status < 0x80:
            status = running
        else:
            i += 1
        if status == 0xFF:
            kind = track[i]
            n, i = vlq(track, i + 1)
            i += n
            if kind == 0x2F:
                return
        elif status in (0xF0, 0xF7):
            n, i = vlq(track, i)
            i += n
        else:
            running = status
            i += 1 if status & 0xF0 in (0xC0, 0xD0) else 2
        chunk = track[start:i]
        _, at = vlq(track, start)
        if track[at] < 0x80:
            # A running-status event gets its status byte, so that it can
            # follow an event of another track.
            chunk = track[start:at] + bytes([status]) + track[at:i]
        yield chunk


def tracks(path):
    data = open(path, 'rb').read()
    i = 14
    while i + 8 <= len(data):
        length = struct.unpack('>I', data[i + 4:i + 8])[0]
        if data[i:i + 4] == b'MTrk':
            yield data[i + 8:i + 8 + length]
        i += 8 + length


# The largest step a file's variable-length number holds, less room for
# the few ticks a writer may put the tracks' ends past their last events.
LONGEST = (1 << 28) - 1 - (1 << 20)


def vlq_bytes(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(out))


def picked(files, wanted, count_tracks):
    """(target track, step, event without its step) until `wanted` events."""
    count = 0
    while count < wanted:
        for f in files:
            for j, t in enumerate(tracks(f)):
                for e in events(t):
                    if count < wanted:
                        step, at = vlq(e, 0)
                        yield j % count_tracks, step, e[at:]
                        count += 1


def main():
    args = sys.argv[1:]
    count_tracks = 1
    if args[:1] == ['--tracks']:
        count_tracks = int(args[1])
        args = args[2:]
    out, wanted, files = args[0], int(args[1]), args[2:]
    lengths = [0] * count_tracks
    for j, step, _ in picked(files, wanted, count_tracks):
        lengths[j] += step
    longest = max(lengths)
    bodies, count = [bytearray() for _ in range(count_tracks)], 0
    reached, written = [0] * count_tracks, [0] * count_tracks
    for j, step, rest in picked(files, wanted, count_tracks):
        if longest > LONGEST:
            # Each event at its place scaled down, so the steps add up to
            # no more than LONGEST.
            reached[j] += step
            at = reached[j] * LONGEST // longest
            step, written[j] = at - written[j], at
        bodies[j] += vlq_bytes(step) + rest
        count += 1
    with open(out, 'wb') as f:
        # Format 1: an empty first track, then the long ones (track 1 on).
        f.write(b'MThd' + struct.pack('>IHHH', 6, 1, count_tracks + 1, 480))
        f.write(b'MTrk' + struct.pack('>I', 4) + b'\x00\xff\x2f\x00')
        for body in bodies:
            body += b'\x00\xff\x2f\x00'
            f.write(b'MTrk' + struct.pack('>I', len(body)) + bytes(body))
    if count_tracks == 1:
        print(f'{out}: {count} events in track 1')
    else:
        print(f'{out}: {count} events in tracks 1-{count_tracks}')


main()
