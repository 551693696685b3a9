#!/usr/bin/env python3
"""Every asset missing in turn: for each file of assets/manifest.txt, the game
visits every scene with that one file taken away (an overlay of links to the
other files, passed with --assets). The game must not crash, hang or report a
sanitizer error, and a log line must name the missing file wherever the visit
would have used it. One runner process per file, several at once.

A visit walks the screens like a curious child: on each screen it drags every
visible named node towards the middle (which picks up the tools) and taps it,
once each, until nothing new shows; a tap that switches the screen is noted
and not repeated. From the selection it enters the spa, the make-up and the
dress-up scene in turn, and leaves each with the back key.

The baseline visit, with every file present, tells which files the visit uses
(nodes' files in the dumps, the sounds played, the particles' textures); a
file it uses that, once missing, no log line names is a fault, and so is a
file named by more than two lines for each screen built on the way (a line a
frame is spam; a line or two each time a screen loads it is not).

  asset_sweep.py --runner build-asan/salon --jobs 12            # every file
  asset_sweep.py --runner build/salon --sample 8                # an even spread
"""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import signal
import sys
import tempfile
import time

from salon_driver import REPO, Runner, RunnerGone, files_in, reports_in, tappable

ACTIVITIES = ["spaButton", "makeUpButton", "dressUpButton"]
MAX_NODES_PER_SCREEN = 60


def manifest(assets):
    with open(os.path.join(assets, "manifest.txt")) as f:
        return [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]


def overlay_without(assets, missing, into):
    """A copy of the asset tree made of links, without the file `missing`."""
    for root, _, names in os.walk(assets):
        rel = os.path.relpath(root, assets)
        os.makedirs(os.path.join(into, rel), exist_ok=True)
        for name in names:
            if name == missing:
                continue
            os.symlink(os.path.join(root, name), os.path.join(into, rel, name))


class Visit:
    def __init__(self, runner, frame):
        self.runner = runner
        self.width, self.height = (int(v) for v in frame.split("x"))
        self.used = set()
        self.logs = []
        self.scenes = []
        self.leaving = set()
        self.done = set()  # (screen, node) handled already

    def send(self, command):
        answer = self.runner.send(command)
        if command == "events":
            for e in answer.get("events", []):
                if e.get("type") == "log":
                    self.logs.append(e.get("text", ""))
                elif e.get("type") == "sound" and e.get("file"):
                    self.used.add(e["file"])
        return answer

    def look(self):
        self.send("events")
        dump = self.send("dump")
        if not dump.get("ok"):
            return "", []
        self.used |= files_in(dump)
        scene = dump["scene"]
        if not self.scenes or self.scenes[-1] != scene:
            self.scenes.append(scene)
        return scene, tappable(dump, self.width, self.height)

    def drag_and_tap(self, box):
        x, y, w, h = box
        px, py = x + w / 2, y + h / 2
        tx, ty = self.width / 2, self.height * 0.45
        wobble = self.width / 25
        self.send("down %.1f %.1f" % (px, py))
        for i in range(1, 5):
            f = i / 4
            self.send("move %.1f %.1f" % (px + (tx - px) * f + wobble * (i % 2), py + (ty - py) * f))
            self.send("wait 0.0167")
        self.send("up %.1f %.1f" % (tx, ty))
        self.send("down %.1f %.1f" % (px, py))
        self.send("wait 0.0167")
        self.send("up %.1f %.1f" % (px, py))
        self.send("wait 0.15")

    def explore(self):
        """Handles every visible named node of the screen once; returns the
        screen it ended on."""
        scene, nodes = self.look()
        for _ in range(MAX_NODES_PER_SCREEN):
            todo = [(n, b) for n, b in nodes if (scene, n) not in self.done]
            if not todo:
                break
            name, box = todo[0]
            self.done.add((scene, name))
            self.drag_and_tap(box)
            now, nodes = self.look()
            if now != scene:
                self.leaving.add((scene, name))
                return now
        return scene

    def to_selection(self):
        for _ in range(3):
            scene, nodes = self.look()
            if scene == "LevelScreen":
                return True
            if scene == "MainScreen":
                names = dict(nodes)
                if "playButton" not in names:
                    return False  # nothing to press: the way on is empty
                self.send("tap playButton")
                self.send("wait 3.5")
            else:
                self.send("key back")
                self.send("wait 0.5")
        return self.look()[0] == "LevelScreen"

    def run(self):
        self.send("wait 0.5")
        self.explore()
        for activity in ACTIVITIES:
            if not self.to_selection():
                break
            _, nodes = self.look()
            box = dict(nodes).get(activity)
            if not box:
                continue
            self.send("tap " + activity)
            self.send("wait 1")
            for _ in range(3):  # a tap that leaves is learned; go back in and go on
                if self.look()[0] == "LevelScreen":
                    break
                scene = self.explore()
                if scene == "LevelScreen" or scene == "MainScreen":
                    self.to_selection()
                    self.send("tap " + activity)
                    self.send("wait 1")
        self.explore()
        self.send("events")


def particle_textures(assets, plists):
    out = set()
    for name in plists:
        for root, _, names in os.walk(assets):
            if name in names:
                text = open(os.path.join(root, name), errors="replace").read()
                # An embedded picture wins over the named one.
                if re.search(r"<key>textureImageData</key>\s*<string>[^<]", text):
                    continue
                m = re.search(r"<key>textureFileName</key>\s*<string>([^<]*)</string>", text)
                if m and m.group(1):
                    out.add(m.group(1))
    return out


def visit(runner_path, assets, missing, frame, timeout, draw):
    """One process: the visit with `missing` taken away (None: the baseline)."""
    workdir = tempfile.mkdtemp(prefix="salon-sweep-")
    try:
        root = assets
        if missing:
            root = os.path.join(workdir, "assets")
            overlay_without(assets, missing, root)
        runner = Runner(runner_path, frame, root, seed=1, timeout=timeout, gl_threads=1, draw=draw)
        v = Visit(runner, frame)
        failure = None
        try:
            v.run()
            status, err = runner.finish()
        except RunnerGone as gone:
            failure = str(gone)
            status, err = runner.finish(quit=False)
        reports = reports_in(err)
        if reports:
            failure = reports[0]
        elif status != 0 and not failure:
            failure = "exit status %d" % status
        used = v.used | particle_textures(assets, [f for f in v.used if f.endswith(".plist")])
        named = [line for line in v.logs if missing and missing in line]
        return {"missing": missing, "failure": failure, "scenes": v.scenes, "used": sorted(used),
                "named": named, "stderr_tail": err.splitlines()[-30:] if failure else []}
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--runner", required=True)
    p.add_argument("--assets", default=os.path.join(REPO, "assets"))
    # Small frames draw fastest; what is loaded does not depend on the frame.
    p.add_argument("--frame", default="384x512")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    p.add_argument("--sample", type=int, default=0, help="only N files spread evenly over the manifest")
    p.add_argument("--only", default="", help="comma-separated files to take away")
    p.add_argument("--timeout", type=float, default=120.0)
    # Files are looked for and decoded the same without drawing; the software
    # rasteriser is most of a drawn visit's time.
    p.add_argument("--no-gpu", action="store_true", help="run the game without drawing (the runner's --no-gpu)")
    p.add_argument("--report", help="write every file's result here as JSON")
    args = p.parse_args()

    files = manifest(args.assets)
    if args.only:
        files = args.only.split(",")
    elif args.sample:
        files = files[::max(1, len(files) // args.sample)][:args.sample]
    started = time.time()
    baseline = visit(args.runner, args.assets, None, args.frame, args.timeout, not args.no_gpu)
    if baseline["failure"]:
        print("the baseline visit failed: %s\n%s" % (baseline["failure"], "\n".join(baseline["stderr_tail"])))
        return 1
    used = set(baseline["used"])
    # SIGTERM lets the visits under way finish and reports what was done.
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))

    def one(f):
        return None if stopping else visit(args.runner, args.assets, f, args.frame, args.timeout, not args.no_gpu)

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = [r for r in pool.map(one, files) if r]

    faults = []
    for r in results:
        f = r["missing"]
        if r["failure"]:
            faults.append("%s: %s\n    %s" % (f, r["failure"], "\n    ".join(r["stderr_tail"][-12:])))
        elif f in used and not r["named"]:
            faults.append("%s: used by the visit, but no log line names it when it is missing" % f)
        elif len(r["named"]) > 2 * len(r["scenes"]):
            faults.append("%s: named by %d log lines in %d screens: %s" %
                          (f, len(r["named"]), len(r["scenes"]), r["named"][:4]))
    summary = {
        "files": len(results), "not_visited": len(files) - len(results), "seconds": round(time.time() - started), "baseline_scenes": baseline["scenes"],
        "used_by_visit": len(used & set(files)), "named_when_missing": sum(1 for r in results if r["named"]),
        "lines_naming_file": {str(n): sum(1 for r in results if len(r["named"]) == n) for n in range(0, 4)} |
        {"more": sum(1 for r in results if len(r["named"]) >= 4)},
        "unused_and_silent": sorted(r["missing"] for r in results if not r["named"] and r["missing"] not in used),
        "faults": len(faults),
    }
    if args.report:
        with open(args.report, "w") as out:
            json.dump({"summary": summary, "baseline": baseline, "results": results}, out, indent=1)
    for fault in faults:
        print("FAULT " + fault)
    print(json.dumps(summary))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
