#pragma once
// The hash component contract: one digest at a time, Init / Update... / Final.
// The base answers "no algorithm"; TDCP_ripemd160 (Ripemd160.h) is the one we use.
#include <cstdint>
#include <string>
#include <string_view>

#include "Exception.h"

class EDCP_hash : public Exception {
public:
    using Exception::Exception;
};

class TDCP_hash {
public:
    TDCP_hash() = default;
    TDCP_hash(const TDCP_hash&) = delete;
    TDCP_hash& operator=(const TDCP_hash&) = delete;
    virtual ~TDCP_hash();

    // Virtual operations, in slot order.
    virtual std::int32_t GetId() const;
    virtual std::string GetAlgorithm() const;
    virtual std::int32_t GetHashSize() const;
    // Part of the component's contract; the program itself never calls it,
    // only the engine's tests do.
    virtual bool SelfTest() const;
    virtual void Init();
    virtual void Final(void* Digest);
    virtual void Wipe();
    virtual void Update(const void* Buffer, std::uint32_t Size);

    // Part of the contract as well, for its tests: the program feeds files
    // through Update only.
    void UpdateString(std::string_view Str);

    // Published values: the class's own answers win. The contract lets them be
    // assigned, to no effect; the program never calls the setters, and the
    // engine's tests check that they change nothing.
    std::int32_t Id() const { return GetId(); }
    void SetId(std::int32_t) {}
    std::string Algorithm() const { return GetAlgorithm(); }
    void SetAlgorithm(std::string_view) {}
    std::int32_t HashSize() const { return GetHashSize(); }
    void SetHashSize(std::int32_t) {}

protected:
    bool Started = false;
};
