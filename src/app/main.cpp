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

#ifdef TRACKWORKS_WINDOW_MODULE
#include <dlfcn.h>

#include <filesystem>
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

#ifdef TRACKWORKS_WINDOW_MODULE
// The window front end, from the module beside this binary; null with the reason in `why`.
using RunWindowed = int (*)(const RunOptions*);
RunWindowed openWindowModule(std::string& why) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path module = (ec ? std::filesystem::path(".") : self.parent_path()) / TRACKWORKS_WINDOW_MODULE;
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        why = ::dlerror();
        return nullptr;
    }
    void* entry = ::dlsym(handle, "trackworksRunWindowed");
    if (!entry) why = module.string() + ": no trackworksRunWindowed";
    return reinterpret_cast<RunWindowed>(entry);
}
#endif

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
#ifdef TRACKWORKS_WINDOW_MODULE
    if (!options.headless) {
        std::string why;
        if (RunWindowed runWindowed = openWindowModule(why)) return runWindowed(&options);
        std::fprintf(stderr, "no window front end (%s)\n", why.c_str());
    }
#endif
    if (!options.headless && options.autoplay.empty() && options.scenario.empty()) {
        std::fprintf(stderr, "no window in this build: playing headless with the autopilot\n");
        options.autoplay = "all";
    }
    return runHeadless(options);
}
