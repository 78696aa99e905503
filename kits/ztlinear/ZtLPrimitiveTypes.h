#ifndef ZTLINEAR_ZTLPRIMITIVETYPES_H
#define ZTLINEAR_ZTLPRIMITIVETYPES_H

/// \file
/// The kinds of primitive a view draws, as a bit set held whole in an Enum.
/// The underlying type is a fixed 32-bit unsigned int, so every combination of
/// bits (also bits that name no kind, e.g. from a stored record) is a valid
/// Enum value and survives conversions unchanged.

#include "ztlinear/ZtLExport.h"
/// The kinds of primitive a view draws, as a bit set held whole in an Enum.
/// The underlying type is a fixed 32-bit unsigned int, so every combination
/// of bits (also bits that name no kind, e.g. from a stored record) is a
/// valid Enum value and survives conversions unchanged.
class ZTLINEAR_EXPORT ZtLPrimitiveTypes
{
public:
    /// The kinds, one bit each; every combination of bits is a valid value.
    enum Enum : unsigned int
    {
        PRIMITIVE_NONE = 0x00,
        PRIMITIVE_POLYGONS = 0x01,
        PRIMITIVE_LINES = 0x02,
        PRIMITIVE_POINTS = 0x04,
        PRIMITIVE_SNAPPOINTS = 0x08,
        PRIMITIVE_TEXT = 0x10,
        PRIMITIVE_ALL = 0x1F
    };

private:
    ZtLPrimitiveTypes();
};

/// Bit operations that stay in the enumeration.
inline ZtLPrimitiveTypes::Enum operator|(ZtLPrimitiveTypes::Enum a, ZtLPrimitiveTypes::Enum b)
{
    return static_cast<ZtLPrimitiveTypes::Enum>(static_cast<unsigned int>(a) |
                                                static_cast<unsigned int>(b));
}
/// Bit operations that stay in the enumeration.
inline ZtLPrimitiveTypes::Enum operator&(ZtLPrimitiveTypes::Enum a, ZtLPrimitiveTypes::Enum b)
{
    return static_cast<ZtLPrimitiveTypes::Enum>(static_cast<unsigned int>(a) &
                                                static_cast<unsigned int>(b));
}

#endif
