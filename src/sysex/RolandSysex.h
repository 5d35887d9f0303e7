#pragma once
// Two small rules every Roland message of the program follows: the data-set
// checksum and the way a GS part message names its part.
#include <QByteArray>

#include <cstdint>

namespace vlx {

// Roland data-set checksum of `count` address and data bytes starting at
// `from` in `bytes`: (128 - (sum mod 128)) mod 128. Bytes outside `bytes`
// are not read (they count as missing, not as zero: the caller must pass a
// range that exists; a range that does not gives 0).
uint8_t RolandChecksum(const QByteArray& bytes, int from, int count);
uint8_t RolandChecksum(std::initializer_list<uint8_t> addressAndData);

// GS part addressing: a part message addresses block b (low four bits of the
// address's middle byte 1b). Block 0 is part 10, blocks 1..9 are parts 1..9,
// blocks A..F are parts 11..16. Part indexes count from 0 (part 1 = 0).
int GsBlockToPartIndex(int block);      // block taken modulo 16
int GsPartIndexToBlock(int partIndex);  // partIndex taken modulo 16

}  // namespace vlx
