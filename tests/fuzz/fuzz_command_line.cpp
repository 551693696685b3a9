// One command line from untrusted bytes, as the page's salon.cmd hands it to
// the driver: a C string (cut at the first NUL), as long as the page likes,
// with line breaks and carriage returns anywhere in it. The driver must give
// one JSON object for it, and still answer the next command.
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/game_session.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::GameSession::preloadPictures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const std::string line(bytes, strnlen(bytes, size));
  // A shot writes a file and a long wait only spends frames: features of
  // their own, not the parser's.
  const size_t start = line.find_first_not_of(" \t");
  const std::string command = start == std::string::npos ? "" : line.substr(start, 4);
  if (command == "shot") return 0;
  if (command == "wait" && !(std::strtod(line.c_str() + start + 4, nullptr) <= 2)) return 0;
  fuzz::GameSession::play([&](platform::Driver& driver, const int&) {
    const std::string answer = driver.execute(line);
    if (answer.empty() ? line.find_first_not_of(" \t\r") != std::string::npos : !fuzz::JsonCheck::isOneObject(answer))
      std::abort();
    if (!fuzz::JsonCheck::isOneObject(driver.execute("state"))) std::abort();
  });
  return 0;
}
