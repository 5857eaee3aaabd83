#!/usr/bin/env python3
"""What the window console costs, on an X server of its own (Xvfb):

  - start to the first menu, in the window against the terminal console: the time
    from starting km3 until the first menu stands on the screen (median of RUNS).
    The window: a key script with no keys drives it, so the program ends at its first
    wait for a key, after the window has shown the menu, and its final snapshot marks
    the moment. The terminal: a pseudo-terminal, until the menu's text has come.
    Both include the start-up picture's showing time, which both consoles keep.
  - idle at the main menu for 10 s: the processor time km3 used (every thread), and
    how often it woke (its threads' voluntary context switches).

usage: windowcost.py KM3 CATALOGUE_DIR [--runs=N] [--json FILE]
CATALOGUE_DIR holds the sample catalogue's KM3.DAT, whose first menu is recognised by
its title.
"""
import fcntl
import json
import os
import pty
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

km3 = os.path.abspath(sys.argv[1])
catalogue = os.path.abspath(sys.argv[2])
runs = 5
json_file = None
args = sys.argv[3:]
for i, arg in enumerate(args):
    if arg.startswith("--runs="):
        runs = int(arg[7:])
    if arg == "--json":
        json_file = args[i + 1]
COMMON = ["--printer=NONE", "--date=1990-06-01", "--memory=16000000"]
MENU = b"Kelmarn Product Catalog"
work = tempfile.mkdtemp(prefix="km3-windowcost-")


def start_x():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                              pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        got = os.read(read, 16)
        if not got:
            break
        number += got
    os.close(read)
    return server, ":" + number.decode().strip()


def copy_disk(name):
    folder = os.path.join(work, name)
    os.makedirs(folder, exist_ok=True)
    shutil.copy(os.path.join(catalogue, "KM3.DAT"), folder)
    return folder


server, display = start_x()
env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", TERM="xterm-256color", LANG="C.UTF-8",
           LC_ALL="C.UTF-8")
env.pop("WAYLAND_DISPLAY", None)


def window_start():
    keys = os.path.join(work, "none.keys")
    open(keys, "w").close()
    snap = os.path.join(work, "first.snap")
    if os.path.exists(snap):
        os.remove(snap)
    begin = time.monotonic()
    process = subprocess.Popen([km3, "--window", "--scale=1", "--data=" + copy_disk("window"), "--keys=" + keys,
                                "--snap=" + snap] + COMMON, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    while not (os.path.exists(snap) and MENU in open(snap, "rb").read()):
        time.sleep(0.001)
    took = time.monotonic() - begin
    process.kill()
    process.wait()
    return took


def terminal_start():
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 100, 0, 0))
    begin = time.monotonic()
    process = subprocess.Popen([km3, "--data=" + copy_disk("terminal")] + COMMON, env=env, stdin=slave,
                               stdout=slave, stderr=slave, start_new_session=True)
    os.close(slave)
    seen = b""
    while MENU not in seen:
        ready, _, _ = select.select([master], [], [], 1)
        if ready:
            seen += os.read(master, 65536)
    took = time.monotonic() - begin
    process.kill()
    process.wait()
    os.close(master)
    return took


def threads_of(pid):
    return os.listdir("/proc/%d/task" % pid)


def cpu_and_wakes(pid):
    ticks = 0
    wakes = 0
    for task in threads_of(pid):
        with open("/proc/%d/task/%s/stat" % (pid, task)) as f:
            fields = f.read().rsplit(")", 1)[1].split()
            ticks += int(fields[11]) + int(fields[12])
        with open("/proc/%d/task/%s/status" % (pid, task)) as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches"):
                    wakes += int(line.split()[1])
    return ticks / os.sysconf("SC_CLK_TCK"), wakes


def idle(seconds=10):
    process = subprocess.Popen([km3, "--window", "--scale=1", "--data=" + copy_disk("idle")] + COMMON, env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(3)   # past the start-up picture, at the main menu
    cpu0, wakes0 = cpu_and_wakes(process.pid)
    time.sleep(seconds)
    cpu1, wakes1 = cpu_and_wakes(process.pid)
    process.kill()
    process.wait()
    return (cpu1 - cpu0) / seconds * 100, wakes1 - wakes0


try:
    window = statistics.median(window_start() for _ in range(runs))
    terminal = statistics.median(terminal_start() for _ in range(runs))
    cpu, wakes = idle()
finally:
    server.terminate()
    server.wait()
    shutil.rmtree(work, ignore_errors=True)

results = {"window start (s)": window, "terminal start (s)": terminal, "ratio": window / terminal,
           "idle cpu (% of a core)": cpu, "idle wake-ups in 10 s": wakes}
print("start to the first menu, window / terminal (medians of %d): %.0f ms / %.0f ms = %.2f"
      % (runs, window * 1e3, terminal * 1e3, window / terminal))
print("idle at the main menu for 10 s: %.2f%% of one core, %d wake-ups" % (cpu, wakes))
if json_file:
    with open(json_file, "w") as f:
        json.dump(results, f, indent=2)
