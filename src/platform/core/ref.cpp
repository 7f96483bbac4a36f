#include "platform/core/ref.h"

// One count for the whole process (the window module takes it from the binary).
std::uint64_t Lifetime::endings_ = 0;
