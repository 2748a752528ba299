// POSIX lets another program truncate a file while it is mapped, and a read
// of a page past the new end raises SIGBUS. Inside a live view the pages
// from there on are replaced by zeros and the read retried; Windows' share
// modes prevent the case there, so the engine never hears of it.
#include "bus_errors.h"
#include "views.h"

#include <errno.h>
#include <signal.h>
#include <stdint.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Both written before the handler is installed, only read by it.
struct sigaction g_previous;
uintptr_t g_pageSize;

// As if this handler had never been installed.
void PassOn(int signal, siginfo_t* info, void* context)
{
    if (g_previous.sa_handler == SIG_IGN && info->si_code <= 0)
        return;
    if (g_previous.sa_handler != SIG_IGN && g_previous.sa_handler != SIG_DFL) {
        if (g_previous.sa_flags & SA_SIGINFO)
            g_previous.sa_sigaction(signal, info, context);
        else
            g_previous.sa_handler(signal);
        return;
    }
    // The default action. A fault cannot be ignored: the read would only
    // fault again. The signal stays blocked until this handler returns.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

// Async-signal-safe: the view table is read without locks, and mmap is a
// plain system call. A fault shows that the file now ends before its page,
// so the rest of the view is gone too and is replaced in one step, populated
// at once: no signal and no fault per page. The view's unmapping later takes
// the zeros with it.
void OnBusError(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
    const uintptr_t viewEnd = info->si_code == BUS_ADRERR ? g_mappedViews.EndOf(address) : 0;
    if (viewEnd != 0) {
        const uintptr_t page = address & ~(g_pageSize - 1);
        void* zeros = mmap(reinterpret_cast<void*>(page), viewEnd - page, PROT_READ,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED | MAP_POPULATE, -1, 0);
        if (zeros != MAP_FAILED) {
            errno = savedErrno;
            return;
        }
    }
    errno = savedErrno;
    PassOn(signal, info, context);
}

bool Install()
{
    g_pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    sigaction(SIGBUS, nullptr, &g_previous);
    struct sigaction action = {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGBUS, &action, nullptr) == 0;
}

} // namespace

void InstallBusErrorHandler()
{
    static const bool installed = Install();
    (void)installed;
}
