// The entry every fuzz target defines, in libFuzzer's form, so one file runs
// under libFuzzer (clang) and under the corpus replayer (any compiler).
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional: set-up run once before the first input, outside its time limit.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
