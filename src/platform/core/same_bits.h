// same_bits.h — equality bit for bit, for kept results that must be exactly what working
// them out again would give.
#pragma once
#include <array>
#include <cstddef>
#include <cstring>

// Equal bit for bit: a -0 differs from a 0 (as what follows from them may), a NaN equals itself.
// Only for types without padding (floats, glm vectors and quaternions).
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// One result kept with the bits of the floats it was worked out from: asked again with the same
// bits, it is given back instead of being worked out again (angle maths while a machine drives
// straight, easing shares at a steady frame time).
template <std::size_t N, class Out>
struct KeptResult {
    std::array<float, N> in{};
    Out out{};
    bool known = false;
    template <class Make>
    const Out& get(const std::array<float, N>& key, Make&& make) {
        if (!known || !sameBits(key, in)) {
            out = make();
            in = key;
            known = true;
        }
        return out;
    }
};
