// The entry every fuzz target defines, in libFuzzer's form, so one file runs
// under libFuzzer (clang) and under the corpus replayer (any compiler).
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional, under libFuzzer only: set-up before the first input, outside its
// time limit (the corpus replayer leaves it out).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
