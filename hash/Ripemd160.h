/*
 * Keeps a RIPEMD-160 computation's state between calls: input gathers in a 64-byte block, and full
 * blocks are folded into five 32-bit words, the 20-byte digest.
 */
#pragma once
#include <cstdint>

#include "Hash.h"

class TDCP_ripemd160 : public TDCP_hash {
public:
    // Leaves the chaining words zero, which are not RIPEMD-160's starting values, so Init must
    // come before the first Update.
    TDCP_ripemd160() = default;
    ~TDCP_ripemd160() override;

    std::int32_t GetId() const override;
    std::string GetAlgorithm() const override;
    std::int32_t GetHashSize() const override;
    bool SelfTest() const override;
    void Init() override;
    void Final(void* Digest) override;
    void Wipe() override;
    void Update(const void* Buffer, std::uint32_t Size) override;

protected:
    // Protected so that tests can look at the state through a subclass.
    std::uint32_t BitCountHigh = 0;
    std::uint32_t BitCountLow = 0;
    std::uint32_t BlockFill = 0;
    std::uint32_t Chain[5] = {};
    std::uint8_t Block[64] = {};

private:
    void Compress();
};
