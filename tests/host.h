#pragma once
// What the machine running the tests offers. The suite built with the browser's toolchain runs
// under Node, where no process can be started or forked.

#include <gtest/gtest.h>

namespace testhost {
#ifdef __EMSCRIPTEN__
constexpr bool kProcesses = false;
#else
constexpr bool kProcesses = true;
#endif
}  // namespace testhost

// First in a test (or a fixture's SetUp) that starts the game or forks.
#define SKIP_WITHOUT_PROCESSES()                                                              \
    if (!testhost::kProcesses) GTEST_SKIP() << "starts or forks processes, which a build for " \
                                               "Node has none of"
