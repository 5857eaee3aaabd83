#!/usr/bin/env python3
"""What km3 writes to a terminal, and the processor time it takes, key by key.

Starts km3 with its terminal console on a pseudo-terminal of 100 x 30 cells
(TERM=xterm-256color, a UTF-8 locale), waits for the first menu, then walks a
tour of keys over every kind of screen of the catalogue. For each key it counts
the bytes km3 writes until it falls quiet, and the processor time km3 spent
(from /proc/PID/schedstat), less what it spends idle in the same time. The same
tour runs once more on the headless console with a snapshot after every key, which
gives the cells of the 80 x 25 screen that each key changed. A full repaint is
forced by resizing the terminal.

The terminal tour is walked --runs times (3 unless told), each by a fresh km3
process, whose idle rate is measured on its own and taken off its own figures.
A key's processor time is the median over the runs (cpu_us; each run's figure is
in cpu_us_runs), and so is the idle rate. Its bytes are those of the first run;
they should not change from run to run, and where they do the most is recorded
and a warning names the key. The headless tour is walked once.

--dump FILE writes, for every key, a line
    screen<TAB>key<TAB>bytes<TAB>repr() of the bytes written
with what the terminal received in the first run.

Usage: ptycost.py KM3 KM3TOOL CATALOGUE_DIR [--runs N] [--json FILE] [--dump FILE]
CATALOGUE_DIR holds KM3.DAT. Each km3 gets a copy of it alone: the Exit item
writes KM3.USR, which would carry the tour's colour scheme into the next run.
"""

import argparse
import fcntl
import json
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

QUIET = 0.15          # seconds without output after which a key counts as handled
FIRST_SCREEN = 20.0   # seconds the first menu may take (the start-up logo included)
COLS, ROWS = 100, 30

# Key names of the key-script syntax and the bytes an xterm sends for them with
# the keypad in application mode, as ncurses sets it.
KEY_BYTES = {
    "Up": b"\x1bOA", "Down": b"\x1bOB", "Right": b"\x1bOC", "Left": b"\x1bOD",
    "Home": b"\x1bOH", "End": b"\x1bOF", "PgUp": b"\x1b[5~", "PgDn": b"\x1b[6~",
    "Enter": b"\r", "Esc": b"\x1b", "F3": b"\x1bOR", "F5": b"\x1b[15~", "C-V": b"\x16",
}


def key_bytes(key):
    return KEY_BYTES.get(key, key.encode())


def script_token(key):
    return "<%s>" % key if key in KEY_BYTES else key


def device_names(km3tool, archive):
    """The device with the longest run of lines, and the one with the most literature."""
    table = subprocess.run([km3tool, "decode", archive, "KMdat3.Pro"], check=True,
                           capture_output=True, text=True).stdout.splitlines()
    best, run, previous = ("", 0), 0, None
    for line in table[2:-1]:
        name = line.split("~")[0]
        if not name or name[0] == " ":
            continue
        run = run + 1 if name == previous else 1
        previous = name
        if run > best[1]:
            best = (name, run)
    xref = subprocess.run([km3tool, "decode", archive, "KMlitXrf.Pro"], check=True,
                          capture_output=True, text=True).stdout.splitlines()
    most = max(xref, key=lambda line: line.count(","))
    return best[0], most.split(" ")[0]


def tour(longest_run, most_literature):
    """(screen, key) for every step; the screen names what the key acts on."""
    steps = []

    def add(screen, *keys):
        steps.extend((screen, key) for key in keys)

    add("main menu", "Down", "Down", "Up", "Up")
    add("main menu", "A")                                # a document of 500 lines
    add("document", "PgDn", "PgDn", "End", "Home", "Down", "Up", "Esc")
    add("main menu", "C")                                # the category menu
    add("category menu", "Down", "Enter")               # a category list
    add("device list", "Down", "Down", "Up", "Right", "Right", "Right", "Left", "PgDn", "PgUp", "Enter")
    add("device page", "Down", "Up", "A")
    add("overview", "Esc")
    add("device page", "B")
    add("specifications", "Esc")
    add("device page", "C")
    add("literature", "Esc")
    add("device page", "Esc")                            # back to the list
    add("device list", "Esc")
    add("category menu", "Esc")
    add("main menu", "D")
    add("device search", *longest_run, "Enter")
    add("device page", "D")                              # the related menu of 13 items
    add("related menu", "Down", "M")
    add("related page", "Down", "PgDn", "Enter")        # a nested device page
    add("nested device page", "D")
    add("plain related page", "Esc")
    add("nested device page", "Esc")
    add("related page", "Esc")
    add("related menu", "Esc")
    add("device page", "Esc")
    add("main menu", "D")
    add("device search", *most_literature, "Enter")
    add("device page", "C")
    add("literature", "Esc")
    add("device page", "Esc")
    add("main menu", "E")
    add("partial search", "K", "M", "Enter")
    add("device list", "PgDn", "Down", "Right", "Esc")
    add("main menu", "Esc")                              # the second main menu
    add("services menu", "Up", "Down", "B")
    add("family list", "Enter")
    add("family menu", "Down", "Enter")
    add("family document", "PgDn", "Esc")
    add("family menu", "Esc")
    add("family list", "Esc")
    add("services menu", "C")
    add("sales offices menu", "A")
    add("sales offices", "PgDn", "Esc")
    add("sales offices menu", "Esc")
    add("services menu", "E")
    add("disk copy instructions", "PgDn", "Esc")
    add("services menu", "F")
    add("literature list", "PgDn", "Esc")
    add("services menu", "F3")
    add("colour schemes", "Down", "Enter")
    add("services menu", "F5", "C-V")                  # free memory, version: no screen of their own
    return steps


# ---- The headless run: cells changed by each key ----

def snapshots(text):
    snaps = []
    for block in text.split("=== snap ")[1:]:
        lines = block.split("\n")
        if "mode=text" not in lines[0]:
            snaps.append(None)
            continue
        chars = lines[1:26]
        attrs = lines[27:52]
        snaps.append((chars, attrs))
    return snaps


def changed_cells(before, after):
    """The cells that differ, and the UTF-8 bytes of their new glyphs: what any
    output must at least send for them without clearing or repeating."""
    if before is None or after is None:
        return None, None
    count, glyph_bytes = 0, 0
    for row in range(25):
        for col in range(80):
            if (before[0][row][col] != after[0][row][col]
                    or before[1][row][2 * col:2 * col + 2] != after[1][row][2 * col:2 * col + 2]):
                count += 1
                glyph_bytes += len(after[0][row][col].encode())
    return count, glyph_bytes


def headless_changes(km3, data_dir, steps):
    script = "<Snap>" + "".join(script_token(key) + "<Snap>" for _, key in steps) + "I"
    with tempfile.NamedTemporaryFile("w", suffix=".keys", delete=False) as keys:
        keys.write(script)
    try:
        run = subprocess.run([km3, "--keys=" + keys.name, "--data=" + data_dir, "--memory=16000000",
                              "--printer=NONE", "--date=1990-06-01"], capture_output=True, text=True)
    finally:
        os.unlink(keys.name)
    snaps = snapshots(run.stdout)
    changes = [changed_cells(snaps[i], snaps[i + 1]) for i in range(len(steps))]
    return changes, run.returncode


# ---- The terminal run ----

def cpu_ns(pid):
    with open("/proc/%d/schedstat" % pid) as stat:
        return int(stat.read().split()[0])


def read_until_quiet(fd, quiet=QUIET, limit=10.0):
    data = b""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            break
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        data += chunk
    return data


def set_size(fd, cols, rows):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


def terminal_run(km3, data_dir, steps):
    """One walk of the tour by a fresh km3 on a pseudo-terminal. Each step keeps
    the bytes written for it ("output"), which the caller takes out again."""
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("NO_COLOR", None)
    env.pop("ESCDELAY", None)
    pid, fd = pty.fork()
    if pid == 0:
        set_size(0, COLS, ROWS)
        os.execve(km3, [km3, "--data=" + data_dir, "--memory=16000000", "--printer=NONE",
                        "--date=1990-06-01"], env)
    result = {"steps": []}
    try:
        first = b""
        start = time.monotonic()
        # The first menu: its title has been written and the output has settled.
        while time.monotonic() - start < FIRST_SCREEN:
            first += read_until_quiet(fd, quiet=0.5)
            if "Kelmarn Product Catalog".encode() in first:
                break
        first += read_until_quiet(fd, quiet=0.5)
        result["first_screen_bytes"] = len(first)

        # Idle: what km3 spends waiting for a key.
        before, t0 = cpu_ns(pid), time.monotonic()
        time.sleep(1.0)
        idle_rate = (cpu_ns(pid) - before) / (time.monotonic() - t0)
        result["idle_cpu_us_per_s"] = idle_rate / 1000

        # A full repaint: another size, then this one again.
        set_size(fd, COLS, ROWS + 1)
        read_until_quiet(fd)
        set_size(fd, COLS, ROWS)
        result["full_repaint_bytes"] = len(read_until_quiet(fd))

        # A step's window runs from the key to the end of the quiet time that
        # follows the output, and the idle rate is taken off for all of it.
        for screen, key in steps:
            before, t0 = cpu_ns(pid), time.monotonic()
            os.write(fd, key_bytes(key))
            out = read_until_quiet(fd)
            after, t1 = cpu_ns(pid), time.monotonic()
            spent = after - before - idle_rate * (t1 - t0)
            result["steps"].append({"screen": screen, "key": key, "bytes": len(out),
                                    "cpu_us": max(spent, 0) / 1000, "output": out})
        # The tour ends in the second main menu: its Exit item.
        os.write(fd, b"I")
        read_until_quiet(fd, quiet=0.5)
        _, status = os.waitpid(pid, 0)
        result["exit_status"] = os.waitstatus_to_exitcode(status)
    finally:
        try:
            os.kill(pid, signal.SIGTERM)
            os.waitpid(pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass
        os.close(fd)
    return result


def combine_runs(runs):
    """One result from several terminal runs: the medians of the processor times,
    the bytes of the first run (the most, with a warning, where the runs differ),
    and the first run's output of each step, which is returned apart."""
    first = runs[0]
    result = {"runs": len(runs)}

    def same_bytes(name, values):
        if len(set(values)) > 1:
            print("ptycost.py: warning: %s: the bytes differ between runs %s; the most are recorded"
                  % (name, values), file=sys.stderr)
        return max(values)

    for field, name in (("first_screen_bytes", "first screen"), ("full_repaint_bytes", "full repaint")):
        result[field] = same_bytes(name, [run[field] for run in runs])
    idle = [run["idle_cpu_us_per_s"] for run in runs]
    result["idle_cpu_us_per_s"] = statistics.median(idle)
    result["idle_cpu_us_per_s_runs"] = idle
    statuses = [run["exit_status"] for run in runs]
    result["exit_status"] = next((status for status in statuses if status != 0), 0)
    result["exit_status_runs"] = statuses

    result["steps"], outputs = [], []
    for number, step in enumerate(first["steps"]):
        ran = [run["steps"][number] for run in runs]
        byte_counts = [s["bytes"] for s in ran]
        cpu = [s["cpu_us"] for s in ran]
        result["steps"].append({
            "screen": step["screen"], "key": step["key"],
            "bytes": same_bytes("step %d (%s, %s)" % (number + 1, step["screen"], step["key"]),
                                byte_counts),
            "bytes_runs": byte_counts,
            "cpu_us": statistics.median(cpu), "cpu_us_runs": cpu})
        outputs.append(step["output"])
    return result, outputs


def write_dump(path, steps, outputs):
    with open(path, "w") as dump:
        for step, out in zip(steps, outputs):
            dump.write("%s\t%s\t%d\t%r\n" % (step["screen"], step["key"], len(out), out))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("km3")
    parser.add_argument("km3tool")
    parser.add_argument("catalogue")
    parser.add_argument("--runs", type=int, default=3,
                        help="terminal runs, each by a fresh km3 (default 3)")
    parser.add_argument("--json", help="also write the figures to this file")
    parser.add_argument("--dump", help="write the bytes written for each key (first run) to this file")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs must be at least 1")

    work = tempfile.mkdtemp(prefix="km3-ptycost-")

    def fresh_catalogue(name):
        # Each km3 starts from the archive alone: the tour picks another colour
        # scheme, which Exit keeps in KM3.USR for the next start.
        directory = os.path.join(work, name)
        os.mkdir(directory)
        shutil.copy(os.path.join(args.catalogue, "KM3.DAT"), directory)
        return directory

    try:
        headless = fresh_catalogue("headless")
        steps = tour(*device_names(args.km3tool, os.path.join(headless, "KM3.DAT")))
        changes, headless_status = headless_changes(os.path.abspath(args.km3), headless, steps)
        runs = [terminal_run(os.path.abspath(args.km3), fresh_catalogue("run%d" % number), steps)
                for number in range(1, args.runs + 1)]
    finally:
        shutil.rmtree(work, ignore_errors=True)
    result, outputs = combine_runs(runs)
    if args.dump:
        write_dump(args.dump, result["steps"], outputs)
    for step, (cells, glyph_bytes) in zip(result["steps"], changes):
        step["cells_changed"] = cells
        step["glyph_bytes"] = glyph_bytes
    result["headless_exit_status"] = headless_status

    print("%-22s %-6s %8s %8s %9s" % ("screen", "key", "bytes", "cells", "cpu us"))
    for step in result["steps"]:
        cells = step["cells_changed"]
        print("%-22s %-6s %8d %8s %9.0f" % (step["screen"], step["key"], step["bytes"],
                                            "-" if cells is None else cells, step["cpu_us"]))

    def first(screen, key):
        return next(s for s in result["steps"] if s["screen"] == screen and s["key"] == key)

    summary = {
        "first screen bytes": result["first_screen_bytes"],
        "full repaint bytes": result["full_repaint_bytes"],
        "highlight move (Down, main menu) bytes": first("main menu", "Down")["bytes"],
        "highlight moves in the main menu, most bytes": max(
            s["bytes"] for s in result["steps"] if s["screen"] == "main menu" and s["key"] in ("Up", "Down")),
        "marker move (Down, device list) bytes": first("device list", "Down")["bytes"],
        "page turn (PgDn, document) bytes": first("document", "PgDn")["bytes"],
        "page turn (PgDn, document) cells changed": first("document", "PgDn")["cells_changed"],
        "page turn (PgDn, document) glyph bytes of those cells": first("document", "PgDn")["glyph_bytes"],
        "column group (Right, device list) bytes": first("device list", "Right")["bytes"],
        "column group (Right, device list) cells changed": first("device list", "Right")["cells_changed"],
        "most cpu of one key (us)": max(s["cpu_us"] for s in result["steps"]),
        "keys over 1 ms of cpu": sum(1 for s in result["steps"] if s["cpu_us"] >= 1000),
        "idle cpu (us per s)": result["idle_cpu_us_per_s"],
        "terminal runs": result["runs"],
        "exit status (terminal, headless)": (result["exit_status"], headless_status),
    }
    result["summary"] = summary
    print()
    for name, value in summary.items():
        print("%-50s %s" % (name, round(value) if isinstance(value, float) else value))
    if args.json:
        with open(args.json, "w") as out:
            json.dump(result, out, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
