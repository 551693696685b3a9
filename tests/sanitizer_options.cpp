// The sanitizer options of a sanitizer build, in one place: compiled into
// every program it makes (the game, the tests, the benchmarks, the fuzz
// targets), so ctest, test.sh, the presets and the Python tools all run with
// the same ones and none has to set them. An ASAN_OPTIONS (LSAN_, UBSAN_,
// TSAN_OPTIONS) in the environment still wins, flag by flag.
//
// intercept_tls_get_addr=0: LeakSanitizer's scan of the dynamic TLS blocks it
// recorded through __tls_get_addr sometimes faults at exit in processes that
// ran Mesa's llvmpipe (seen on 2 cores: "Tracer caught signal 11" after the
// tests passed). None of our code has dynamic TLS, so nothing of ours is
// missed; leaks are still checked on the heap, stacks and static TLS.

#define SALON_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used)) const char*

SALON_SANITIZER_HOOK __asan_default_options() { return "detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"; }
SALON_SANITIZER_HOOK __lsan_default_options() {
  return "suppressions=" SALON_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
SALON_SANITIZER_HOOK __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
SALON_SANITIZER_HOOK __tsan_default_options() { return "halt_on_error=1"; }
