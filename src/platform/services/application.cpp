/*
 * Memory size comes from the preset value if there is one, else from sysconf.
 */
#include "platform/services/application.h"

#include <unistd.h>

int32_t Application::systemMemoryMB() const {
    if (reportedMemoryMB) return *reportedMemoryMB;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying: 1048576 pages of 4096 bytes would overflow a 32-bit long.
    return static_cast<int32_t>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}
