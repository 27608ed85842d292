#pragma once
// What the machine running the tests offers. The suite built with the browser's toolchain runs
// under Node: no process can be started or forked there, no thread runs (SDL's audio device
// needs one), and the user's folders are the browser's, not the desktop's.

#include <gtest/gtest.h>

namespace testhost {
#ifdef __EMSCRIPTEN__
constexpr bool kDesktop = false;
#else
constexpr bool kDesktop = true;
#endif
}  // namespace testhost

// First in a test (or a fixture's SetUp) that starts the game or forks.
#define SKIP_WITHOUT_PROCESSES() \
    if (!testhost::kDesktop) GTEST_SKIP() << "starts or forks processes, which a build for Node has none of"
// First in a test that opens an audio device (even SDL's dummy one runs a thread).
#define SKIP_WITHOUT_AUDIO_DEVICE() \
    if (!testhost::kDesktop) GTEST_SKIP() << "opens an audio device, whose thread a build for Node cannot run"
// First in a test of the desktop's own conventions (its folders).
#define SKIP_OFF_THE_DESKTOP() \
    if (!testhost::kDesktop) GTEST_SKIP() << "the desktop's conventions; the browser's build keeps its own"
