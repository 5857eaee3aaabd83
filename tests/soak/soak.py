#!/usr/bin/env python3
"""The whole-program soak: seeded random key scripts run headless over a catalogue.

usage: soak.py --km3 KM3 --km3tool KM3TOOL --sample KM3.DAT [options]

Every script is made from its own seed (the run's seed and the script's number),
weighted towards the keys the screens use: item letters, the cursor and page keys,
Enter, Esc, the function keys, Ctrl-V, digits, part numbers typed into the search
boxes, and Esc pressed while a printout is busy. Most scripts never choose the
Exit item, so that the run ends when its keys run out (status 3); a few do.

A run passes when it ends with status 3 (or 0 after Exit), writes nothing on
standard error (no sanitizer report, no stop), and no snapshot shows a message of
the screen stack ("There is not a SaveCrt for this RestoreCrt.", "Not enough
memory for SaveScreen" or "... for SaveCrt"). A debug build of km3 also stops
itself when a saved screen is left on the stack while a main menu is current.
A failing run's script, snapshots and standard error are kept in --failures, with
the command that replays it.

The catalogues: the sample (--sample), and, with --limits, one at the format's
limits made by "km3tool generate"; when generate fails, the soak fails.
"""
import argparse
import concurrent.futures
import os
import random
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

FORBIDDEN = ("There is not a SaveCrt for this RestoreCrt.", "Not enough memory for SaveScreen",
             "Not enough memory for SaveCrt")


def part_numbers(km3tool, archive):
    """The device names of the catalogue's device table, for typing into the searches."""
    run = subprocess.run([km3tool, "decode", archive, "KMDAT3.PRO"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL)
    names = []
    for line in run.stdout.decode("utf-8", "replace").splitlines()[2:]:
        name = line.split("~", 1)[0].strip()
        if name and name.isascii() and "{" not in name and "<" not in name and name not in names:
            names.append(name)
    return names or ["KM21E16"]


class ScriptMaker:
    """Key scripts for one catalogue; every script is a function of its seed."""

    def __init__(self, names):
        self.names = names

    @staticmethod
    def typed(text):
        return "".join("<Lt>" if c == "<" else c for c in text)

    def search(self, rng):
        name = rng.choice(self.names)
        kind = rng.random()
        if kind < 0.4:
            text = name
        elif kind < 0.7:
            start = rng.randrange(len(name))
            text = name[start:start + rng.randint(1, 4)]
        elif kind < 0.85:
            text = "".join(rng.choice("KM0123456789ABCDEFXYZ-/ ") for _ in range(rng.randint(1, 26)))
        else:
            text = name.lower()
        keys = rng.choice("DE") + self.typed(text)
        if rng.random() < 0.2:
            keys += "<Bksp>" * rng.randint(1, 3)
        keys += "<Enter>" if rng.random() < 0.85 else "<Esc>"
        if rng.random() < 0.5:
            keys += rng.choice(["Y", "N", "<Enter>", "y", "x"])
        return keys

    def make(self, seed, length, exit_allowed):
        rng = random.Random(seed)
        keys = []
        state = MenuState()
        snaps_every = rng.randint(6, 20)
        while len(keys) < length:
            key = self.pick(rng, exit_allowed)
            # A script that may not exit never picks a key that would choose the Exit
            # item where the main menus' state is known, nor, where it is not, Enter
            # or I right after Esc (which often lands on menu 2 with Exit highlighted).
            if not exit_allowed and state.would_exit(key):
                continue
            state.press(key)
            keys.append(key)
            if len(keys) % snaps_every == 0:
                keys.append("<Snap>")
        return "".join(keys) + "\n"

    def pick(self, rng, exit_allowed):
        r = rng.random() * 100
        if r < 24:
            return rng.choice("ABCDEFGHABCDEFGHABCDEab")
        if r < 30:
            return "<Enter>"
        if r < 40:
            return rng.choice(["<Up>", "<Down>", "<Down>"])
        if r < 44:
            return rng.choice(["<PgUp>", "<PgDn>", "<Home>", "<End>"])
        if r < 50:
            return rng.choice(["<Left>", "<Right>"])
        if r < 58:
            return "<Enter>"
        if r < 67:
            return "<Esc>"
        if r < 71:
            return "<F1>"
        if r < 73:
            return "<F4>"
        if r < 76:
            # Print the screen; now and then Esc while the printout is busy.
            return "<F2>" + (rng.choice(["<!Esc>", "A", "<Enter>", "<Esc>"]) if rng.random() < 0.5 else "")
        if r < 78:
            return "<F3>" + rng.choice("ABCDEFGHIJ")
        if r < 79:
            return rng.choice(["<F5>", "<C-V>"])
        if r < 81:
            return rng.choice("0123456789")
        if r < 86:
            return self.search(rng)
        if r < 88:
            return rng.choice(["<!Esc>", "<Space>", "<Tab>", "<Bksp>", "<F6>", "<Ins>", "<Del>", "Z", "?"])
        if r < 89 and exit_allowed:
            return rng.choice(["<F4><Enter>", "<F4>I", "<Esc>I"])
        return rng.choice(["A<Esc>", "C" + rng.choice("ABCDEFGH"), "<Esc>" + rng.choice("ABCDEFGH")])


def atoms(keys):
    """The single keys of a piece of key script."""
    out, pos = [], 0
    while pos < len(keys):
        if keys[pos] == "<":
            end = keys.index(">", pos)
            out.append(keys[pos:end + 1])
            pos = end + 1
        else:
            out.append(keys[pos])
            pos += 1
    return out


class MenuState:
    """What the generator knows of the two main menus: which one is current and
    the highlight of menu 2 (where Exit is item 9), or nothing ("other")."""

    def __init__(self):
        self.menu, self.selected, self.exit_near = 1, 9, False

    def step(self, key):
        """The state after one key; "exit" when the key chooses Exit."""
        menu, selected = self.menu, self.selected
        upper = key.upper() if len(key) == 1 else key
        if key == "<F1>":
            return 1, selected
        if key == "<F4>":
            return 2, 9
        if menu == 1:
            if key == "<Esc>":
                return 2, 9
            if upper in "ABCDE" and len(key) == 1 or key in ("<Enter>", "<F2>", "<F3>"):
                return "other", selected
            return 1, selected
        if menu == 2:
            if key == "<Esc>":
                return 1, selected
            if key == "<Up>":
                return 2, 9 if selected <= 1 else selected - 1
            if key == "<Down>":
                return 2, 1 if selected >= 9 else selected + 1
            if key == "<Enter>":
                return ("exit", selected) if selected == 9 else ("other", selected)
            if len(key) == 1 and upper == "I":
                return "exit", selected
            if len(key) == 1 and upper in "ABCDEFGH" or key in ("<F2>", "<F3>"):
                return "other", selected
            return 2, selected
        return "other", selected

    def would_exit(self, keys):
        saved = (self.menu, self.selected, self.exit_near)
        try:
            for key in atoms(keys):
                # Where the state is not known, Esc may well have led back to menu 2
                # with Exit highlighted: Enter and I wait for F1 or F4.
                if self.menu == "other" and self.exit_near and (key == "<Enter>" or key in "Ii"):
                    return True
                self.press(key)
                if self.menu == "exit":
                    return True
            return False
        finally:
            self.menu, self.selected, self.exit_near = saved

    def press(self, keys):
        for key in atoms(keys):
            was_other = self.menu == "other"
            self.menu, self.selected = self.step(key)
            if key in ("<F1>", "<F4>") or self.menu != "other":
                self.exit_near = False
            elif key == "<Esc>" or (was_other and self.exit_near):
                self.exit_near = True


def run_one(job):
    km3, disk, script, index, failures, memory = job
    work = tempfile.mkdtemp(prefix="km3-soak-")
    try:
        shutil.copy(os.path.join(disk, "KM3.DAT"), work)
        keys = os.path.join(work, "keys")
        with open(keys, "w") as f:
            f.write(script)
        args = [km3, "--data=" + work, "--keys=" + keys, "--printer=FILE:" + os.path.join(work, "lpt.prn"),
                "--date=1990-06-01", "--snap=" + os.path.join(work, "snap")]
        if memory:
            args.append("--memory=%d" % memory)
        env = dict(os.environ)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        started = time.time()
        try:
            run = subprocess.run(args, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                                 timeout=300)
            status, stderr = run.returncode, run.stderr.decode("utf-8", "replace")
        except subprocess.TimeoutExpired:
            status, stderr = "timeout", "the run took more than 300 seconds\n"
        snaps = ""
        if os.path.exists(os.path.join(work, "snap")):
            with open(os.path.join(work, "snap"), encoding="utf-8", errors="replace") as f:
                snaps = f.read()
        problems = []
        if status not in (0, 3):
            problems.append("status %s" % status)
        if stderr.strip():
            problems.append("standard error: " + stderr.strip().splitlines()[0])
        for message in FORBIDDEN:
            if message in snaps:
                problems.append("a snapshot shows \"%s\"" % message)
        result = {"index": index, "status": status, "problems": problems, "seconds": time.time() - started,
                  "snaps": snaps.count("=== snap ")}
        if problems:
            folder = os.path.join(failures, "script-%d" % index)
            os.makedirs(folder, exist_ok=True)
            for name in ("keys", "snap", "lpt.prn"):
                if os.path.exists(os.path.join(work, name)):
                    shutil.copy(os.path.join(work, name), folder)
            with open(os.path.join(folder, "stderr"), "w") as f:
                f.write(stderr)
            with open(os.path.join(folder, "replay"), "w") as f:
                f.write(" ".join(shlex.quote(a) for a in args[:1] + ["--data=" + disk, "--keys=" + os.path.join(folder, "keys"),
                                                                  "--printer=FILE:/dev/null", "--date=1990-06-01"]
                                 + (["--memory=%d" % memory] if memory else [])) + "\n")
            result["folder"] = folder
        return result
    finally:
        shutil.rmtree(work, ignore_errors=True)


def count_keys(script):
    """Keys in a script: every <NAME> but <Snap>, and every other character but line ends."""
    count, pos = 0, 0
    text = script.replace("\n", "")
    while pos < len(text):
        if text[pos] == "<":
            end = text.index(">", pos)
            count += text[pos + 1:end] != "Snap"
            pos = end + 1
        else:
            count += 1
            pos += 1
    return count


def soak(label, km3, disk, maker, args, memory, scripts):
    jobs, total_keys = [], 0
    for i in range(scripts):
        seed = args.seed * 1000003 + i
        rng = random.Random(seed)
        exit_allowed = rng.random() < args.exit_share
        script = maker.make(seed, args.keys, exit_allowed)
        total_keys += count_keys(script)
        jobs.append((km3, disk, script, i, os.path.join(args.failures, label), memory))
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for result in pool.map(run_one, jobs):
            results.append(result)
            if result["problems"]:
                print("%s: script %d (seed %d*1000003+%d): %s; kept in %s" % (
                    label, result["index"], args.seed, result["index"], "; ".join(result["problems"]),
                    result["folder"]), flush=True)
    failed = sum(1 for r in results if r["problems"])
    exits = sum(1 for r in results if r["status"] == 0)
    print("%s: %d scripts, %d keys, %d snapshots checked, %d ended by Exit, %d failed" % (
        label, len(results), total_keys, sum(r["snaps"] for r in results), exits, failed), flush=True)
    return failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--km3", required=True, help="the km3 to run (a sanitizer build)")
    parser.add_argument("--km3tool", required=True)
    parser.add_argument("--sample", required=True, help="the sample catalogue's KM3.DAT")
    parser.add_argument("--limits", action="store_true", help="also soak a catalogue at the format's limits")
    parser.add_argument("--scripts", type=int, default=20, help="scripts over the sample catalogue")
    parser.add_argument("--limits-scripts", type=int, help="scripts over the limit catalogue (default: --scripts)")
    parser.add_argument("--keys", type=int, default=300, help="keys per script (about)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--exit-share", type=float, default=0.1, help="share of scripts that may choose Exit")
    parser.add_argument("--failures", default="soak-failures", help="where failing runs are kept")
    args = parser.parse_args()
    args.km3 = os.path.abspath(args.km3)
    args.failures = os.path.abspath(args.failures)

    failed = 0
    with tempfile.TemporaryDirectory(prefix="km3-soak-disks-") as disks:
        sample = os.path.join(disks, "sample")
        os.makedirs(sample)
        shutil.copy(args.sample, os.path.join(sample, "KM3.DAT"))
        failed += soak("sample", args.km3, sample, ScriptMaker(part_numbers(args.km3tool, args.sample)), args, 0,
                       args.scripts)
        if args.limits:
            limits = os.path.join(disks, "limits")
            made = subprocess.run([args.km3tool, "generate", limits, "--seed=%d" % args.seed],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            if made.returncode != 0 or not os.path.exists(os.path.join(limits, "KM3.DAT")):
                print("limits: FAILED: km3tool generate failed (status %d): %s"
                      % (made.returncode, made.stderr.decode().strip()))
                failed += 1
            else:
                archive = os.path.join(limits, "KM3.DAT")
                # The catalogue at the limits needs more memory than a 640 KB PC had.
                failed += soak("limits", args.km3, limits, ScriptMaker(part_numbers(args.km3tool, archive)), args,
                               8000000, args.scripts if args.limits_scripts is None else args.limits_scripts)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
