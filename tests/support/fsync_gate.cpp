// Preloaded into the program (LD_PRELOAD) to stand for a disk that takes as long as a test wants to
// make data durable. With MIRVALE_TEST_FSYNC_GATE naming a folder that holds a file "armed", every
// fsync and fdatasync first leaves a file "waiting" there and then waits until a file "open" appears.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

bool exists(const char *folder, const char *name)
{
    char path[4096];
    std::snprintf(path, sizeof path, "%s/%s", folder, name);
    return access(path, F_OK) == 0;
}

void waitAtTheGate()
{
    const char *folder = std::getenv("MIRVALE_TEST_FSYNC_GATE");
    if (!folder || !exists(folder, "armed"))
        return;
    char waiting[4096];
    std::snprintf(waiting, sizeof waiting, "%s/waiting", folder);
    const int fd = open(waiting, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        close(fd);
    const timespec tick{0, 10 * 1000 * 1000};
    while (!exists(folder, "open"))
        nanosleep(&tick, nullptr);
}

template<typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    waitAtTheGate();
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    waitAtTheGate();
    return real(fd);
}
