"""Drives `salon --headless --driver` as a child process, the way an outside
tool does: one command a line in, one JSON answer a line out, the log and any
sanitizer report on standard error (kept in a file so a full pipe never
blocks the game)."""

import json
import os
import selectors
import subprocess
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# What a sanitizer or the fatal GL check leaves on standard error.
REPORT_MARKERS = (
    "ERROR: AddressSanitizer",
    "ERROR: LeakSanitizer",
    "runtime error:",
    "SUMMARY: UndefinedBehaviorSanitizer",
    "[render] GL error",
)


class RunnerGone(Exception):
    """The runner died, hung or answered something that is not one JSON line."""


def sanitizer_env():
    """The environment for the runner: GL errors abort. A sanitizer build
    carries its own options (tests/sanitizer_options.cpp): reports are fatal
    and leaks count; options set by the caller still win, flag by flag."""
    env = dict(os.environ)
    env["SALON_GL_CHECKS"] = "fatal"
    return env


def reports_in(text):
    """The lines of `text` that are sanitizer or GL error reports."""
    return [line for line in text.splitlines() if any(m in line for m in REPORT_MARKERS)]


class Runner:
    def __init__(self, runner, frame="768x1024", assets=None, data=None, seed=1, timeout=120.0, gl_threads=None,
                 draw=True):
        self.timeout = timeout
        self._own_data = data is None
        self.data = data or tempfile.mkdtemp(prefix="salon-monkey-")
        args = [runner, "--headless", "--driver", "--frame", frame, "--data", self.data, "--seed", str(seed)]
        if assets:
            args += ["--assets", assets]
        if not draw:
            args.append("--no-gpu")  # the game runs and lays out; nothing is drawn
        self._stderr = tempfile.TemporaryFile(mode="w+b")
        env = sanitizer_env()
        if gl_threads is not None:
            # Mesa's software rasteriser otherwise starts a thread a core in
            # every process; many runners at once do better with one each.
            env["LP_NUM_THREADS"] = str(gl_threads)
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._stderr,
                                     env=env)
        self._selector = selectors.DefaultSelector()
        self._selector.register(self.proc.stdout, selectors.EVENT_READ)
        self._buffer = b""

    def send(self, command):
        """Sends one command and returns its answer as a dict."""
        try:
            self.proc.stdin.write(command.encode() + b"\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            raise RunnerGone("runner is gone before: " + command)
        while b"\n" not in self._buffer:
            if not self._selector.select(self.timeout):
                raise RunnerGone("no answer in %.0f s to: %s" % (self.timeout, command))
            chunk = os.read(self.proc.stdout.fileno(), 1 << 20)
            if not chunk:
                raise RunnerGone("runner closed its output after: " + command)
            self._buffer += chunk
        line, self._buffer = self._buffer.split(b"\n", 1)
        try:
            return json.loads(line)
        except ValueError:
            raise RunnerGone("not JSON in answer to %s: %r" % (command, line[:200]))

    def rss_kb(self):
        """Resident memory of the runner now, in kB (0 once it is gone)."""
        try:
            with open("/proc/%d/status" % self.proc.pid) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return 0

    def finish(self, quit=True, timeout=60.0):
        """Ends the runner (with `quit` unless it already ended itself) and
        returns (exit status, standard error)."""
        try:
            if quit and self.proc.poll() is None:
                self.proc.stdin.write(b"quit\n")
                self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            pass
        try:
            self.proc.stdin.close()
        except (BrokenPipeError, OSError):
            pass
        try:
            status = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            status = self.proc.wait()
        self._selector.close()
        self.proc.stdout.close()
        self._stderr.seek(0)
        err = self._stderr.read().decode(errors="replace")
        self._stderr.close()
        if self._own_data:
            subprocess.run(["rm", "-rf", self.data])
        return status, err


def walk(node, parent_visible=True):
    """The nodes of a dump tree with their effective visibility."""
    visible = parent_visible and node.get("visible", True) and node.get("opacity", 255) > 0
    yield node, visible
    for child in node.get("children", []):
        yield from walk(child, visible)


def tappable(dump, width, height):
    """Visible named nodes whose on-screen box meets the frame, as
    (name, [x, y, w, h]) in frame pixels, in tree order."""
    out = []
    for node, visible in walk(dump["tree"]):
        if not visible or not node.get("name"):
            continue
        x, y, w, h = node["screen"]
        if w <= 0 or h <= 0 or x >= width or y >= height or x + w <= 0 or y + h <= 0:
            continue
        out.append((node["name"], [x, y, w, h]))
    return out


def files_in(dump):
    """Every picture or particle file named by a node of a dump."""
    return {node["file"] for node, _ in walk(dump["tree"]) if node.get("file")}
