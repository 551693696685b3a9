#!/usr/bin/env python3
"""A minute of headless frames on the title screen stays within a memory
bound: the runner must make GL execute each frame instead of letting the
driver queue them, and the next shot after the minute must still come back.
The peak may not exceed BOUND_MB, nor grow by more than GROWTH_MB after the
first second (the title screen has loaded everything by then).

  headless_minute.py RUNNER [BOUND_MB [GROWTH_MB]]
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "monkey"))
from salon_driver import Runner, reports_in  # noqa: E402


def peak_rss_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0


def main():
    runner_path = sys.argv[1]
    bound = float(sys.argv[2]) if len(sys.argv) > 2 else 400
    growth = float(sys.argv[3]) if len(sys.argv) > 3 else 64
    # The sanitizer's quarantine of freed blocks would otherwise count as
    # growth until it fills (256 MB by default). The other options are
    # compiled into the runner (tests/sanitizer_options.cpp).
    asan = os.environ.get("ASAN_OPTIONS")
    os.environ["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "quarantine_size_mb=16"
    runner = Runner(runner_path, timeout=600)
    failures = []
    runner.send("wait 1")
    after_second = peak_rss_mb(runner.proc.pid)
    answer = runner.send("wait 59")
    if not answer.get("ok") or answer.get("frames") != 3540:
        failures.append("wait 59 answered %s" % answer)
    after_minute = peak_rss_mb(runner.proc.pid)
    shot = os.path.join(runner.data, "after-a-minute.png")
    answer = runner.send("shot " + shot)
    if not answer.get("ok") or not os.path.getsize(shot):
        failures.append("the shot after a minute failed: %s" % answer)
    after_shot = peak_rss_mb(runner.proc.pid)
    status, err = runner.finish()
    print("peak RSS %.0f MB after a second, %.0f MB after a minute of frames, %.0f MB after the shot "
          "(bounds %.0f MB, growth %.0f MB)" % (after_second, after_minute, after_shot, bound, growth))
    if after_shot > bound:
        failures.append("peak RSS %.0f MB is over %.0f MB" % (after_shot, bound))
    if after_shot - after_second > growth:
        failures.append("peak RSS grew by %.0f MB after the first second" % (after_shot - after_second))
    if status != 0 or reports_in(err):
        failures.append("runner exit %d: %s" % (status, reports_in(err)[:2]))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
