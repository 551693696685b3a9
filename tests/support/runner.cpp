/*
 * Runs the game as a forked child with its standard input and output on two pipes, and trades
 * lines with it. Answers are matched to commands by order alone, so an answer left unread after a
 * raw write() would be taken as the reply to the next send().
 */
#include "tests/support/runner.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testing_support {

Runner::Runner(const std::string& frame, std::vector<std::string> extra) {
  // mkdtemp fills in the X's in place, so this must be a writable array.
  char pattern[] = "/tmp/salon-test-XXXXXX";
  char* dir = mkdtemp(pattern);
  if (!dir) throw std::runtime_error("mkdtemp failed");
  data_ = dir;
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> args = {SALON_RUNNER, "--headless", "--driver",
                                   "--frame",    frame,        "--data",
                                   data_,        "--assets",   std::string(SALON_SOURCE_DIR) + "/assets"};
  args.insert(args.end(), extra.begin(), extra.end());
  pid_ = fork();
  if (pid_ == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    // If the child kept the write end of its own input, it would never see that input end.
    close(toChild[1]);
    close(fromChild[0]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stream buffers copied from
    // the test process.
    _exit(127);
  }
  close(toChild[0]);
  // With this copy closed, read() reports the end of output once the child has gone, instead of
  // blocking.
  close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
}

Runner::~Runner() {
  if (in_ >= 0) {
    // Quit and close come before waitpid, which would otherwise wait on a child still expecting
    // commands.
    const char quit[] = "quit\n";
    (void)!::write(in_, quit, sizeof quit - 1);
    close(in_);
  }
  if (pid_ > 0) {
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (out_ >= 0) close(out_);
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(data_, ec);
}

void Runner::write(const std::string& bytes) {
  if (::write(in_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("runner is gone");
}

std::string Runner::readLine() {
  while (true) {
    // One read may bring part of a line or several lines; what follows the newline stays buffered
    // for the next call.
    size_t end = buffer_.find('\n');
    if (end != std::string::npos) {
      std::string answer = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      return answer;
    }
    char chunk[65536];
    ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) throw std::runtime_error("runner closed its output");
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

Json Runner::send(const std::string& command) {
  write(command + "\n");
  try {
    return Json::parse(readLine());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string(e.what()) + " after: " + command);
  }
}

Json Runner::ok(const std::string& command) {
  Json answer = send(command);
  if (!answer["ok"].boolean) throw std::runtime_error("command failed: " + command + ": " + answer["error"].str());
  return answer;
}

Json Runner::events() { return ok("events")["events"]; }

// Filters a single events answer; entries of other types are dropped, not kept for a later call.
std::vector<Json> Runner::events(const std::string& type) {
  std::vector<Json> out;
  for (const Json& e : events().items)
    if (e["type"].str() == type) out.push_back(e);
  return out;
}

int Runner::waitForExit() {
  if (in_ >= 0) {
    close(in_);
    in_ = -1;
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  // Tells the destructor that the child is already reaped.
  pid_ = -1;
  // An exit with status 3 gives 3; death by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
