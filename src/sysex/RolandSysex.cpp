/*
 * Computes Roland data-set checksums and converts between GS block numbers and part indexes, two
 * mappings that undo each other over 0 to 15.
 */
#include "sysex/RolandSysex.h"

namespace vlx {

uint8_t RolandChecksum(const QByteArray& bytes, int from, int count)
{
    if (from < 0 || count < 0 || from + count > bytes.size()) return 0;
    unsigned sum = 0;
    for (int i = from; i < from + count; ++i) sum += uint8_t(bytes[i]);
    // 40 01 34 5D sums to 210, so 128 - 82 gives 2E; the outer modulo turns 128 into 0.
    return uint8_t((128 - sum % 128) % 128);
}

uint8_t RolandChecksum(std::initializer_list<uint8_t> addressAndData)
{
    unsigned sum = 0;
    for (uint8_t b : addressAndData) sum += b;
    return uint8_t((128 - sum % 128) % 128);
}

int GsBlockToPartIndex(int block)
{
    block &= 0x0F;
    if (block == 0) return 9;
    if (block <= 9) return block - 1;
    return block;
}

int GsPartIndexToBlock(int partIndex)
{
    partIndex &= 0x0F;
    if (partIndex == 9) return 0;
    if (partIndex < 9) return partIndex + 1;
    return partIndex;
}

}  // namespace vlx
