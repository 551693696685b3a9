// Frame timing shared by the stand-alone frame benchmarks: wall time from one
// finished frame to the next, and CPU time of every thread of the process
// (llvmpipe rasterises on its own threads), printed like the peer programs.
#pragma once

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

inline double cpuMs(int who) {
  rusage u{};
  getrusage(who, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}
inline double processCpuMs() { return cpuMs(RUSAGE_SELF); }
// The calling thread's alone: the engine's frame and GL's work on it, apart
// from the rasterizer's threads.
inline double threadCpuMs() { return cpuMs(RUSAGE_THREAD); }

// Fixed allocator thresholds: without them glibc hands each frame's
// multi-megabyte vertex store of the GL driver back to the system and faults
// it in again on the next frame. The thresholds the allocator would otherwise
// raise and lower as it goes stay put.
inline void fixMallocThresholds() {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

struct FrameTimes {
  double medianMs = 0, p90Ms = 0, cpuMs = 0;  // cpuMs: all threads, per frame
  double mainCpuMs = 0;                       // the frame's own thread, per frame
};

// Runs `warmup` then `frames` frames of `frame()` (which must finish the frame itself).
template <class F>
FrameTimes timeFrames(int warmup, int frames, F&& frame) {
  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < warmup; ++i) frame();
  std::vector<double> ms;
  ms.reserve(frames);
  double cpu0 = processCpuMs(), main0 = threadCpuMs();
  auto prev = Clock::now();
  for (int i = 0; i < frames; ++i) {
    frame();
    auto now = Clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(now - prev).count());
    prev = now;
  }
  FrameTimes t;
  t.cpuMs = (processCpuMs() - cpu0) / std::max(1, frames);
  t.mainCpuMs = (threadCpuMs() - main0) / std::max(1, frames);
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    t.medianMs = ms[ms.size() / 2];
    t.p90Ms = ms[ms.size() * 9 / 10];
  }
  return t;
}

}  // namespace bench
