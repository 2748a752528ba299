// The engine loaded at run time, used and unloaded, as a host loads a
// plug-in: what the engine set up for its own mappings must not outlive its
// code. This program does not link the engine, so unloading it could unmap it.
#include "EmailExtractor.h"
#include "MappedScan.h"
#include "OwnBusError.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <string>
#include <unistd.h>

namespace {

// Each step that fails ends the child with its own code.
void ScanUnloadThenFault()
{
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(SIGBUS, &byDefault, nullptr);

    void* engine = dlopen(ADDRSIFT_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!engine)
        _exit(1);
    typedef void (*Lifetime)(CEmailExtractor*);
    typedef int (*SearchFile)(CEmailExtractor*, const char*);
    Lifetime construct = reinterpret_cast<Lifetime>(dlsym(engine, "_ZN15CEmailExtractorC1Ev"));
    Lifetime destroy = reinterpret_cast<Lifetime>(dlsym(engine, "_ZN15CEmailExtractorD1Ev"));
    SearchFile search = reinterpret_cast<SearchFile>(
        dlsym(engine, "_ZN15CEmailExtractor10SearchFileEPKc"));
    if (!construct || !destroy || !search)
        _exit(2);

    const std::string scanned = MappedMemoryFile("scanned@ab.cd");
    if (scanned.empty())
        _exit(3);
    alignas(CEmailExtractor) unsigned char storage[sizeof(CEmailExtractor)];
    CEmailExtractor* list = reinterpret_cast<CEmailExtractor*>(storage);
    construct(list);
    const int found = search(list, scanned.c_str());
    destroy(list);
    if (found != 1)
        _exit(4);
    if (BusErrorHandler() == SIG_DFL)
        _exit(7);
    if (dlclose(engine) != 0)
        _exit(5);

    ReadPastTheEndOfAShrunkMapping();
    _exit(6);
}

TEST(EngineUnloadDeathTest, BusErrorAfterUnloadEndsTheHostAsSigbusDoes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ScanUnloadThenFault(), testing::KilledBySignal(SIGBUS), "");
}

} // namespace
