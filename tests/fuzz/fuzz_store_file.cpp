// The key-value store's file from untrusted bytes. A file the store accepts
// must survive a save and load again; a refused one is moved aside.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/key_value_store.h"
#include "tests/fuzz/fuzz_target.h"

namespace fs = std::filesystem;

namespace {

std::string g_dir;

std::string scratchDir() {
  g_dir = (fs::temp_directory_path() / ("salon-fuzz-store-" + std::to_string(::getpid()))).string();
  fs::create_directories(g_dir);
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(g_dir, ec);
  });
  return g_dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = (engine::setLogToStderr(false), scratchDir());
  static const std::string path = dir + "/store.kv";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove(entry.path(), ec);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  engine::KeyValueStore store;
  const bool accepted = store.open(path);
  if (!accepted) {
    if (fs::exists(path)) std::abort();  // a refused file must be set aside
    return 0;
  }
  const int before = store.getInt("fuzz-count", 7);
  const int next = before == INT_MAX ? 0 : before + 1;
  const std::string text(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
  store.setInt("fuzz-count", next);
  store.setString("fuzz text", text);
  if (!store.flush()) std::abort();
  engine::KeyValueStore again;
  if (!again.open(path)) std::abort();  // what we wrote, we read back
  if (again.getInt("fuzz-count") != next || again.getString("fuzz text") != text) std::abort();
  return 0;
}
