// What every fuzz target defines, and how it reports a broken promise.
//
// A target is one function over arbitrary bytes. libFuzzer calls it in the
// clang fuzz build; replay_main.cpp calls it on every corpus file in the
// normal builds, so CI replays the corpus without libFuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// A property that does not hold is a finding: say which, and abort, so
// that libFuzzer keeps the input and a replay fails.
inline void FuzzCheck(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", property);
  std::abort();
}
