#!/usr/bin/env python3
"""The long monkey run, outside the test suite: EVENTS events in all, split
over JOBS processes with seeds SEED, SEED+1, ..., on both frame shapes in
turn, against a sanitizer build. Each process keeps its transcript and
summary in OUT; the last line is the total: crashes, sanitizer reports and
each process's memory (the largest resident size in the second quarter of
its run, after warming up, against the last quarter). SIGTERM stops every
process after its current gesture, still checked and summed up.

  long_run.py --runner build-asan/salon --events 1000000 --jobs 10
"""

import argparse
import json
import os
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
FRAMES = ["768x1024", "1080x1920"]


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--runner", required=True)
    p.add_argument("--events", type=int, default=1000000)
    p.add_argument("--jobs", type=int, default=10)
    p.add_argument("--seed", type=int, default=1000)
    p.add_argument("--out", default=os.path.join(HERE, "out", "long-run"))
    p.add_argument("--gl-threads", type=int, default=1)
    # Generous: on a loaded machine a frame can stall for a long while; a real
    # hang never answers at all.
    p.add_argument("--timeout", type=float, default=600)
    args = p.parse_args()
    os.makedirs(args.out, exist_ok=True)

    started = time.time()
    procs = []
    for j in range(args.jobs):
        seed, frame = args.seed + j, FRAMES[j % len(FRAMES)]
        name = os.path.join(args.out, "seed-%d-%s" % (seed, frame))
        cmd = [sys.executable, os.path.join(HERE, "monkey.py"), "--runner", args.runner, "--seed", str(seed),
               "--frame", frame, "--events", str(args.events // args.jobs), "--transcript", name + ".txt",
               "--gl-threads", str(args.gl_threads), "--timeout", str(args.timeout), "--rss-every", "2000", "--progress", "5000"]
        out = open(name + ".log", "w")
        procs.append((seed, frame, name, subprocess.Popen(cmd, stdout=out, stderr=subprocess.STDOUT), out))

    signal.signal(signal.SIGTERM, lambda *_: [pr[3].send_signal(signal.SIGTERM) for pr in procs])
    total = {"events": 0, "gestures": 0, "sessions": 0, "crashes_or_reports": 0, "failures": [], "processes": []}
    for seed, frame, name, proc, out in procs:
        proc.wait()
        out.close()
        lines = open(name + ".log").read().splitlines()
        summary = json.loads(lines[-1]) if lines and lines[-1].startswith("{") else {}
        total["events"] += summary.get("events", 0)
        total["gestures"] += summary.get("gestures", 0)
        total["sessions"] += summary.get("sessions", 0)
        if proc.returncode != 0:
            total["crashes_or_reports"] += 1
            total["failures"].append({"seed": seed, "frame": frame, "failure": summary.get("failure"),
                                      "log": name + ".log", "transcript": name + ".txt"})
        samples = []
        for line in lines:
            if line.startswith('{"progress"'):
                samples.append(json.loads(line)["rss_mb"])
        if summary.get("rss_mb"):
            samples.append(summary["rss_mb"]["last_quarter_max"])
        quarter = max(1, len(samples) // 4)
        total["processes"].append({
            "seed": seed, "frame": frame, "events": summary.get("events"), "scenes": summary.get("scenes"),
            "rss_mb_second_quarter_max": max(samples[quarter:2 * quarter] or samples or [0]),
            "rss_mb_last_quarter_max": max(samples[-quarter:] or [0]), "rss_mb_samples": samples})
    total["seconds"] = round(time.time() - started)
    total["events_per_second"] = round(total["events"] / max(1, total["seconds"]), 1)
    total["rss_mb_peak"] = max((max(pr["rss_mb_samples"] or [0]) for pr in total["processes"]), default=0)
    with open(os.path.join(args.out, "total.json"), "w") as f:
        json.dump(total, f, indent=1)
    brief = dict(total)
    brief["processes"] = [{k: v for k, v in pr.items() if k != "rss_mb_samples"} for pr in total["processes"]]
    print(json.dumps(brief))
    return 1 if total["crashes_or_reports"] else 0


if __name__ == "__main__":
    sys.exit(main())
