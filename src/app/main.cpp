// main.cpp — the trackworks binary: a window where there is a display, else headless.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "app/headless_runner.h"
#include "app/run_options.h"

#if defined(TRACKWORKS_HAS_WINDOW) && __has_include("app/render/windowed_runner.h")
#include "app/render/windowed_runner.h"
#define TRACKWORKS_WINDOWED 1
#endif

namespace {

// A run builds some 40 MB of small nodes at its start (the parsed content files, the expanded
// gameplay scene, its objects). The heap is grown once for them, kept, and backed by huge
// pages where the kernel offers them: a few dozen page faults instead of thousands (they were
// a fifth of a one-level run).
void reserveHeap() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    constexpr int kReserve = 64 << 20;
    mallopt(M_MMAP_THRESHOLD, kReserve);  // big blocks come from the same heap
    mallopt(M_TRIM_THRESHOLD, 4 * kReserve);
    mallopt(M_TOP_PAD, kReserve);
    const auto before = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    void* volatile grown = std::malloc(1 << 20);  // volatile: the compiler may not leave the pair out
    std::free(grown);
    const auto after = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    constexpr std::uintptr_t kHugePage = 2 << 20;
    const std::uintptr_t from = (before + kHugePage - 1) & ~(kHugePage - 1), to = after & ~(kHugePage - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    reserveHeap();
    RunOptions options;
    std::string error;
    if (!parseRunOptions(argc, argv, options, error)) {
        if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
        std::fprintf(stderr, "%s", usageText());
        return error.empty() ? 0 : 2;
    }
#ifdef TRACKWORKS_WINDOWED
    if (!options.headless) return runWindowed(options);
#endif
    if (!options.headless && options.autoplay.empty() && options.scenario.empty()) {
        std::fprintf(stderr, "no window in this build: playing headless with the autopilot\n");
        options.autoplay = "all";
    }
    return runHeadless(options);
}
