// Decoding of fuzzer bytes into typed values.
//
// The fuzzer hands a harness a flat byte string; FuzzInput takes values off
// its front (and single bytes off its back, see TailByte). Once the bytes
// run out every value is zero, so a harness never has to check the
// remaining length itself.
#ifndef ZTNAV_FUZZ_FUZZINPUT_H
#define ZTNAV_FUZZ_FUZZINPUT_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

class FuzzInput
{
public:
    FuzzInput(const uint8_t* data, size_t size)
        : data_(data),
          size_(size),
          pos_(0)
    {
    }

    bool AtEnd() const { return pos_ >= size_; }
    size_t Remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }

    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    // A byte taken off the back: a second stream of decisions that does not
    // shift the values read from the front when it is read more or less
    // often. The two streams meet in the middle; past that both read 0.
    uint8_t TailByte() { return pos_ < size_ ? data_[--size_] : 0; }

    uint16_t U16()
    {
        uint16_t lo = Byte();
        return static_cast<uint16_t>(lo | (static_cast<uint16_t>(Byte()) << 8));
    }

    uint32_t U32()
    {
        uint32_t lo = U16();
        return lo | (static_cast<uint32_t>(U16()) << 16);
    }

    // The raw bits of a double: any value, NaN payloads and denormals
    // included.
    double RawDouble()
    {
        uint64_t bits = U32();
        bits |= static_cast<uint64_t>(U32()) << 32;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

    // A double drawn mostly from values a host plausibly passes, with the
    // hostile ones (NaN, infinities, huge, tiny, negative zero, raw bits)
    // mixed in. `scale` is the typical magnitude of a plausible value.
    double Double(double scale)
    {
        const uint8_t kind = Byte();
        switch (kind % 16) {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return std::numeric_limits<double>::infinity();
        case 2: return -std::numeric_limits<double>::infinity();
        case 3: return (kind & 0x80) ? 1e300 : -1e300;
        case 4: return (kind & 0x80) ? 1e12 : -1e12;
        case 5: return (kind & 0x80) ? 5e-324 : -0.0;
        case 6: return 0.0;
        case 7: return RawDouble();
        default:
            // A plausible value: a signed 16-bit fraction of `scale`.
            return scale * static_cast<int16_t>(U16()) / 16384.0;
        }
    }

    // A position component: mostly a fraction of the view in about -0.5
    // to 1.5, sometimes hostile.
    double Coordinate()
    {
        const uint8_t kind = Byte();
        if (kind < 200) return (static_cast<double>(U16()) / 32768.0) - 0.5;
        return Double(1.0);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_;
};

inline bool FuzzIsFinite(double d) { return std::isfinite(d); }

#endif
