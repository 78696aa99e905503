// The bit pattern of a double and back, for tests that compare values
// exactly (NaN payloads and the sign of zero included).
#ifndef ZTNAV_TESTS_DOUBLE_BITS_H
#define ZTNAV_TESTS_DOUBLE_BITS_H

#include <cstdint>
#include <cstring>

namespace ztnav_test {

inline std::uint64_t Bits(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline double FromBits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace ztnav_test

#endif
