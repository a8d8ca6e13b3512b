#pragma once
// FNV-1a, 64 bits: a plain byte loop, cheap enough for a chain block's
// records (about 1 MB at most: 990 records of 1000 bytes, hashed when a
// chain's files are handed over and at each look-up, a start check or a
// start). Not for anything an adversary chooses.
#include <cstddef>
#include <cstdint>

namespace solkat {

struct Fnv1a {
    uint64_t h = 0xcbf29ce484222325ull;

    void add(const uint8_t* p, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 0x100000001b3ull;
    }
    // v as 8 bytes, little-endian
    void add(uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
            h = (h ^ static_cast<uint8_t>(v >> (8 * i))) * 0x100000001b3ull;
    }
};

}
