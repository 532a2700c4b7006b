// Preloaded into reducer-cli by the save tests: rename() waits
// REDUCER_RENAME_DELAY_MS milliseconds first, so that a save is caught, for
// certain, with its temporary file written and not yet renamed. Everything
// else, the signal dispositions included, is the program's own.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

extern "C" int rename(const char *from, const char *to)
{
    using Rename = int (*)(const char *, const char *);
    static const Rename next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    if (const char *delay = std::getenv("REDUCER_RENAME_DELAY_MS")) {
        const long milliseconds = std::strtol(delay, nullptr, 10);
        timespec left = {milliseconds / 1000, (milliseconds % 1000) * 1000000};
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }
    return next(from, to);
}
