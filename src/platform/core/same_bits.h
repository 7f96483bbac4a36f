// same_bits.h — equality bit for bit, for kept results that must be exactly what working
// them out again would give.
#pragma once
#include <cstring>

// Equal bit for bit: a -0 differs from a 0 (as what follows from them may), a NaN equals itself.
// Only for types without padding (floats, glm vectors and quaternions).
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
