#include "Hash.h"

#include <algorithm>
#include <limits>

TDCP_hash::~TDCP_hash()
{
    // During destruction this reaches TDCP_hash::Wipe only; a derived class
    // clears its own state in its own destructor.
    if (Started)
        Wipe();
}

std::int32_t TDCP_hash::GetId() const { return -1; }

std::string TDCP_hash::GetAlgorithm() const { return {}; }

std::int32_t TDCP_hash::GetHashSize() const { return -1; }

bool TDCP_hash::SelfTest() const { return false; }

void TDCP_hash::Init() {}

void TDCP_hash::Final(void*) {}

void TDCP_hash::Wipe() {}

void TDCP_hash::Update(const void*, std::uint32_t) {}

void TDCP_hash::UpdateString(std::string_view Str)
{
    // Update takes a 32-bit count; a longer string goes in pieces. The first
    // call always happens, so an idle instance reports itself even for "".
    const char* p = Str.data();
    std::size_t rest = Str.size();
    do {
        const auto n = static_cast<std::uint32_t>(
            std::min<std::size_t>(rest, std::numeric_limits<std::uint32_t>::max()));
        Update(p, n);
        p += n;
        rest -= n;
    } while (rest > 0);
}
