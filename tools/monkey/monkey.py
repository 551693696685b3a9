#!/usr/bin/env python3
"""The monkey: seeded random player events sent to the headless runner.

Gestures are taps on the visible nodes named in `dump`, drags at a child's
length and speed (starting on a visible node, so tools get picked up), the
back key, background and foreground, answers to the exit dialog, and waits.
As in Android's monkey, an event is one input the game receives: a down, a
move, an up, a tap, a key, a life-cycle call, a dialog answer or a wait; the
looks the monkey takes (`dump`, `events`) are not counted.
What the monkey does next depends only on its seed and the runner's answers,
and the runner is deterministic for a given --seed, so a seed replays the
same session exactly; the transcript (--transcript) holds every command sent,
session by session, and --replay feeds one back.

A run fails on a crash, a hang, a sanitizer or GL error report, an answer
that is not one JSON line, or an error answer to a command that must succeed.
The last line printed is a JSON summary.

  monkey.py --runner build-asan/salon --seed 1 --events 3000 --frame 1080x1920
  monkey.py --runner build-asan/salon --replay failing.txt
"""

import argparse
import hashlib
import json
import math
import random
import re
import signal
import sys
import time

from salon_driver import Runner, RunnerGone, reports_in, tappable

FRAME = 1.0 / 60.0
LOOKS = ("dump", "events", "state", "node")
# Event kinds and their weights; a dialog answer is only drawn while the host
# shows one (see Monkey.pick).
WEIGHTS = [("tap", 45), ("drag", 25), ("wait", 14), ("back", 4), ("other_key", 1), ("life_cycle", 4),
           ("stray_dialog", 1), ("point_tap", 4)]


class Failure(Exception):
    pass


class Monkey:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.width, self.height = (int(v) for v in args.frame.split("x"))
        self.transcript = []  # every command, with "# session N" lines between sessions
        self.digest = hashlib.sha256()  # over commands and answers: two runs of a seed must agree
        self.scenes = {}  # screen class -> events spent there
        self.counts = {}  # gestures by kind
        self.events = 0
        self.rss = []  # (event, kB)
        self.sessions = 0
        self.runner = None
        self.pending_dialogs = 0
        self.log_lines = 0
        self.stop = False  # set by SIGTERM: end after the current gesture

    # -- the runner -------------------------------------------------------
    def start(self):
        self.sessions += 1
        self.transcript.append("# session %d" % self.sessions)
        self.runner = Runner(self.args.runner, self.args.frame, self.args.assets, seed=self.args.seed + self.sessions,
                             timeout=self.args.timeout, gl_threads=self.args.gl_threads,
                             draw=not self.args.no_gpu)
        self.pending_dialogs = 0

    def end(self, quit=True):
        status, err = self.runner.finish(quit=quit)
        self.runner = None
        reports = reports_in(err)
        if reports:
            raise Failure("sanitizer or GL report: " + reports[0] + "\n" + tail(err))
        if status != 0:
            raise Failure("runner exited with status %d\n%s" % (status, tail(err)))

    def send(self, command, must_succeed=True):
        self.transcript.append(command)
        if command.split(" ", 1)[0] not in LOOKS:
            self.events += 1
        try:
            answer = self.runner.send(command)
        except RunnerGone as gone:
            status, err = self.runner.finish(quit=False)
            self.runner = None
            raise Failure("%s (status %s)\n%s" % (gone, status, tail(err)))
        # Each run has its own data folder; its name is not part of the answer.
        text = json.dumps(answer, sort_keys=True).replace(self.runner.data, "<data>")
        self.digest.update(command.encode() + b"\0" + text.encode() + b"\n")
        if must_succeed and not answer.get("ok"):
            raise Failure("error answer to %r: %s" % (command, answer.get("error")))
        return answer

    def harvest(self):
        """Reads the events since the last look: the exit dialog, scene switches."""
        for e in self.send("events")["events"]:
            kind = e.get("type")
            if kind == "host" and e.get("op") == "showExitDialog":
                self.pending_dialogs += 1
            elif kind == "log":
                self.log_lines += 1
                if "GL error" in e.get("text", ""):
                    raise Failure("GL error logged: " + e["text"])

    # -- the events -------------------------------------------------------
    def pick(self):
        if self.pending_dialogs and self.rng.random() < 0.5:
            return "dialog"
        total = sum(w for _, w in WEIGHTS)
        r = self.rng.uniform(0, total)
        for kind, weight in WEIGHTS:
            r -= weight
            if r <= 0:
                return kind
        return WEIGHTS[-1][0]

    def frames(self, n):
        self.send("wait %.4f" % (n * FRAME))

    def clamp(self, x, y):
        # A finger may leave the glass a little; the game must cope.
        m = 20
        return min(max(x, -m), self.width + m), min(max(y, -m), self.height + m)

    def visible_nodes(self):
        dump = self.send("dump")
        scene = dump.get("scene", "")
        self.scenes[scene] = self.scenes.get(scene, 0) + 1
        return tappable(dump, self.width, self.height)

    def tap(self):
        nodes = self.visible_nodes()
        if not nodes:
            return self.frames(1)
        name, (x, y, w, h) = self.rng.choice(nodes)
        # `tap NAME` aims at the box's centre, which the runner refuses off the
        # frame; a box that only reaches into the frame is touched by a point.
        centre_on = 0 <= x + w / 2 < self.width and 0 <= y + h / 2 < self.height
        if [n for n, _ in nodes].count(name) == 1 and self.rng.random() < 0.5 and centre_on:
            self.send("tap " + name)
        else:
            px, py = x + self.rng.uniform(0.1, 0.9) * w, y + self.rng.uniform(0.1, 0.9) * h
            self.send("down %.1f %.1f" % (px, py))
            self.frames(self.rng.choice([1, 1, 2, 6]))
            self.send("up %.1f %.1f" % (px, py))

    def point_tap(self):
        px, py = self.rng.uniform(0, self.width), self.rng.uniform(0, self.height)
        self.send("down %.1f %.1f" % (px, py))
        self.frames(1)
        self.send("up %.1f %.1f" % (px, py))

    def drag(self):
        nodes = self.visible_nodes()
        scale = self.height / 1024.0
        if nodes:
            _, (x, y, w, h) = self.rng.choice(nodes)
            px, py = x + self.rng.uniform(0.2, 0.8) * w, y + self.rng.uniform(0.2, 0.8) * h
        else:
            px, py = self.rng.uniform(0, self.width), self.rng.uniform(0, self.height)
        # A child's stroke: a short dab to most of the screen, slow to brisk,
        # bending as it goes, one move a frame, at most two seconds.
        length = self.rng.uniform(20, 600) * scale
        speed = self.rng.uniform(250, 1500) * scale  # pixels a second
        heading = self.rng.uniform(0, 2 * math.pi)
        step = speed * FRAME
        moves = max(1, min(120, int(length / step)))
        self.send("down %.1f %.1f" % (px, py))
        for _ in range(moves):
            heading += self.rng.gauss(0, 0.25)
            px, py = self.clamp(px + step * math.cos(heading), py + step * math.sin(heading))
            self.send("move %.1f %.1f" % (px, py))
            self.frames(1)
        if self.rng.random() < 0.2:
            self.frames(self.rng.randint(1, 30))  # the finger rests before lifting
        self.send("up %.1f %.1f" % (px, py))

    def wait(self):
        r = self.rng.random()
        seconds = self.rng.uniform(0, 0.3) if r < 0.6 else self.rng.uniform(0.3, 1.5) if r < 0.95 else \
            self.rng.uniform(1.5, 4)
        self.send("wait %.3f" % seconds)

    def life_cycle(self):
        self.send("background")
        if self.rng.random() < 0.7:
            self.send("wait %.3f" % self.rng.uniform(0, 1))
        if self.rng.random() < 0.3:
            self.point_tap()  # a touch that arrives while in the background
        self.send("foreground")

    def dialog(self):
        """Answers the exit dialog; yes ends the session, which starts anew."""
        self.pending_dialogs -= 1
        if self.rng.random() < 0.1:
            answer = self.send("dialog yes")
            if not answer.get("quit"):
                raise Failure("dialog yes did not end the runner")
            self.end(quit=False)
            self.start()
        else:
            self.send("dialog no")

    def run_event(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        if kind == "tap":
            self.tap()
        elif kind == "drag":
            self.drag()
        elif kind == "wait":
            self.wait()
        elif kind == "back":
            self.send("key back")
        elif kind == "other_key":
            self.send("key other")
        elif kind == "life_cycle":
            self.life_cycle()
        elif kind == "dialog":
            self.dialog()
        elif kind == "stray_dialog":
            # With no dialog open the driver must refuse, not answer it.
            if self.pending_dialogs == 0:
                answer = self.send("dialog no", must_succeed=False)
                if answer.get("ok"):
                    raise Failure("dialog answered while none was open")
        elif kind == "point_tap":
            self.point_tap()
        if self.runner:
            self.harvest()

    def run(self):
        self.start()
        started = time.time()
        next_sample = next_progress = 0
        while self.events < self.args.events and not self.stop:
            self.run_event(self.pick())
            if self.events >= next_sample:
                self.rss.append((self.events, self.runner.rss_kb()))
                next_sample += self.args.rss_every
            if self.args.progress and self.events >= next_progress:
                print(json.dumps({"progress": self.events, "seconds": round(time.time() - started),
                                  "rss_mb": round(self.runner.rss_kb() / 1024)}), flush=True)
                next_progress += self.args.progress
        self.rss.append((self.args.events, self.runner.rss_kb()))
        self.end()


def tail(text, lines=40):
    return "\n".join(text.splitlines()[-lines:])


def replay(args):
    """Feeds the sessions of a transcript back to fresh runners, each with the
    seed and frame it was recorded with; fails as the monkey does."""
    seed, frame = args.seed, args.frame
    sessions = []
    for line in open(args.replay):
        line = line.rstrip("\n")
        header = re.match(r"# monkey seed (-?\d+), frame (\S+)$", line)
        if header:
            seed, frame = int(header.group(1)), header.group(2)
        elif line.startswith("# session"):
            sessions.append([])
        elif line and not line.startswith("#"):
            if not sessions:
                sessions.append([])
            sessions[-1].append(line)
    failures = 0
    # The monkey's session N runs with its seed plus N.
    for number, commands in enumerate(sessions, start=1):
        runner = Runner(args.runner, frame, args.assets, seed=seed + number, timeout=args.timeout,
                        gl_threads=args.gl_threads, draw=not args.no_gpu)
        try:
            for c in commands:
                runner.send(c)
            status, err = runner.finish()
        except RunnerGone as gone:
            print(gone)
            status, err = runner.finish(quit=False)
        reports = reports_in(err)
        print(json.dumps({"commands": len(commands), "status": status, "reports": reports[:3]}))
        failures += status != 0 or bool(reports)
        if status != 0 or reports:
            print(tail(err))
    return 1 if failures else 0


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--runner", required=True, help="the salon executable (a sanitizer build)")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--events", type=int, default=1000)
    p.add_argument("--frame", default="768x1024")
    p.add_argument("--assets", help="the asset root (default the runner's)")
    p.add_argument("--timeout", type=float, default=120.0, help="seconds an answer may take before it is a hang")
    p.add_argument("--transcript", help="write every command sent here")
    p.add_argument("--replay", help="send the commands of a transcript instead of random events")
    p.add_argument("--verify-replay", action="store_true", help="run the seed twice; answers must agree")
    p.add_argument("--require-scenes", default="", help="comma-separated screen classes the run must reach")
    p.add_argument("--min-scenes", type=int, default=0, help="how many screen classes the run must reach")
    p.add_argument("--rss-every", type=int, default=500, help="sample the runner's memory every N events")
    p.add_argument("--gl-threads", type=int, help="rasteriser threads of Mesa's software GL")
    p.add_argument("--no-gpu", action="store_true", help="run the game without drawing (the runner's --no-gpu)")
    p.add_argument("--progress", type=int, default=0, help="print a progress line every N events")
    args = p.parse_args()
    if args.replay:
        return replay(args)

    runs = 2 if args.verify_replay else 1
    digests = []
    for _ in range(runs):
        monkey = Monkey(args)
        # A long run may be cut short: the runner still quits and is checked.
        signal.signal(signal.SIGTERM, lambda *_: setattr(monkey, "stop", True))
        started = time.time()
        failure = None
        try:
            monkey.run()
        except Failure as f:
            failure = str(f)
            if monkey.runner:
                monkey.runner.finish(quit=False)
        if args.transcript:
            with open(args.transcript, "w") as f:
                f.write("# monkey seed %d, frame %s\n" % (args.seed, args.frame))
                f.write("\n".join(monkey.transcript) + "\n")
        rss = [kb for _, kb in monkey.rss if kb]
        quarter = max(1, len(rss) // 4)
        summary = {
            "seed": args.seed, "frame": args.frame, "events": monkey.events,
            "gestures": sum(monkey.counts.values()),
            "commands": sum(1 for c in monkey.transcript if not c.startswith("#")),
            "sessions": monkey.sessions, "seconds": round(time.time() - started, 1),
            "kinds": monkey.counts, "scenes": monkey.scenes, "log_lines": monkey.log_lines,
            "rss_mb": {"first_quarter_max": round(max(rss[:quarter]) / 1024) if rss else 0,
                       "last_quarter_max": round(max(rss[-quarter:]) / 1024) if rss else 0,
                       "max": round(max(rss) / 1024) if rss else 0},
            "failure": failure.splitlines()[0] if failure else None, "stopped_early": monkey.stop,
        }
        if failure:
            print(failure, file=sys.stderr)
            print("replay: tools/monkey/monkey.py --runner %s --seed %d --events %d --frame %s%s" %
                  (args.runner, args.seed, summary["events"], args.frame,
                   " (transcript %s)" % args.transcript if args.transcript else ""), file=sys.stderr)
            print("last commands:\n  " + "\n  ".join(monkey.transcript[-15:]), file=sys.stderr)
            print(json.dumps(summary))
            return 1
        digests.append(monkey.digest.hexdigest())
        missing = [s for s in args.require_scenes.split(",") if s and s not in monkey.scenes]
        if missing or len(monkey.scenes) < args.min_scenes:
            print(json.dumps(summary))
            print("reached only %s; never %s" % (sorted(monkey.scenes), ", ".join(missing)), file=sys.stderr)
            return 1
    if args.verify_replay and digests[0] != digests[1]:
        print(json.dumps(summary))
        print("the same seed gave different answers in two runs", file=sys.stderr)
        return 1
    print(json.dumps(summary))
    return 0


if __name__ == "__main__":
    sys.exit(main())
