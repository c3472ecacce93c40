#!/usr/bin/env python3
"""Runs tarnel-run in its window on an Xvfb display, as a player would: presses keypad keys on
the keyboard (through the XTEST extension), reads the window's pixels off the screen and checks
that they show the program's screen at the scale asked for, then quits with Esc.

Usage: window_test.py TARNEL_RUN

The program waits for a key, shows its digit, waits for another, shows that one beside it and
sounds the tone for half a second; SDL's disk audio driver writes what the window plays to a
file, which must hold the square wave. Then F5 starts the program again, P pauses it, a key
answers its wait and N steps it to the digit's draw.
Exits 77 (skipped) when Xvfb or the X libraries are missing; scripts/ci-deps/interpreter-libs.sh
installs them. The run is not under TOOL_WRAPPER, nor checked for leaks: the system libraries
the window loads (X11, D-Bus) keep allocations to the end, and the machine's own memory is
checked by the headless tests.
"""
import ctypes
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
SCALE = 3
# LD V0, K; LD F, V0; LD V1, 0; DRW V1, V1, 5; LD V0, K; LD F, V0; LD V2, 5; DRW V2, V1, 5;
# LD V3, 30; LD ST, V3; JP itself.
PROGRAM = bytes([0xF0, 0x0A, 0xF0, 0x29, 0x61, 0x00, 0xD1, 0x15,
                 0xF0, 0x0A, 0xF0, 0x29, 0x62, 0x05, 0xD2, 0x15, 0x63, 0x1E, 0xF3, 0x18, 0x12, 0x14])
# The digits 5 (key W) and 8 (key S) as the small font draws them.
FIVE = [0xF0, 0x80, 0xF0, 0x10, 0xF0]
EIGHT = [0xF0, 0x90, 0xF0, 0x90, 0xF0]


def lit_cells(sprites):
    return {(x + column, row) for x, rows in sprites for row, bits in enumerate(rows)
            for column in range(8) if bits >> (7 - column) & 1}


class X:
    def __init__(self, name):
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XGetPixel.restype = ctypes.c_ulong
        self.x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = None
        deadline = time.monotonic() + 20
        while not self.display and time.monotonic() < deadline:
            self.display = self.x11.XOpenDisplay(name.encode())
            time.sleep(0.1)

    def titles(self):
        """The names of the top-level windows."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        self.x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)), ctypes.POINTER(ctypes.c_uint)]
        self.x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        if not self.x11.XQueryTree(self.display, self.x11.XDefaultRootWindow(self.display), ctypes.byref(root),
                                   ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count)):
            return []
        names = []
        for index in range(count.value):
            name = ctypes.c_char_p()
            if self.x11.XFetchName(self.display, children[index], ctypes.byref(name)) and name.value:
                names.append(name.value.decode("utf-8", "replace"))
        return names

    def press(self, key):
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(key.encode()))
        for down in (1, 0):
            self.xtst.XTestFakeKeyEvent(self.display, code, down, 0)
            self.x11.XSync(self.display, 0)
            time.sleep(0.2)

    def pixels(self, width, height):
        """The colours of the screen's top-left corner, by point."""
        image = self.x11.XGetImage(self.display, self.x11.XDefaultRootWindow(self.display), 0, 0, width, height,
                                   0xFFFFFFFF, 2)  # ZPixmap
        return {(x, y): self.x11.XGetPixel(image, x, y) & 0xFFFFFF for y in range(height) for x in range(width)}


def tone_levels(path):
    """The sample values of the 16-bit audio the window played."""
    with open(path, "rb") as f:
        data = f.read()
    return set(struct.unpack(f"<{len(data) // 2}h", data[:len(data) // 2 * 2]))


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.2)
    return condition()


def main():
    xvfb = shutil.which("Xvfb")
    if xvfb is None:
        print("Xvfb is missing")
        return SKIPPED
    try:
        ctypes.cdll.LoadLibrary("libX11.so.6")
        ctypes.cdll.LoadLibrary("libXtst.so.6")
    except OSError as error:
        print(error)
        return SKIPPED
    name = f":{100 + os.getpid() % 400}"
    # A white root window: the program's window is black where its screen is dark.
    server = subprocess.Popen([xvfb, name, "-screen", "0", "400x300x24", "-wr", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    failures = []
    try:
        x = X(name)
        if not x.display:
            print(f"Xvfb did not start on {name}")
            return 1
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "keys.ch8"), "wb") as f:
                f.write(PROGRAM)
            sound = os.path.join(folder, "sound.raw")
            environment = dict(os.environ, DISPLAY=name, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="disk",
                               SDL_DISKAUDIOFILE=sound, SDL_DISKAUDIODELAY="0", ASAN_OPTIONS="detect_leaks=0")
            command = [sys.argv[1], "--scale", str(SCALE), "--screen", "--trace", "trace.txt", "keys.ch8"]
            player = subprocess.Popen(command, cwd=folder, env=environment, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, text=True)

            window = {}

            def opened():
                black = [point for point, colour in x.pixels(300, 200).items() if colour == 0]
                if len(black) < 64 * 32 * SCALE * SCALE:
                    return False
                window["left"], window["top"] = min(p[0] for p in black), min(p[1] for p in black)
                return True

            def shows(sprites):
                left, top = window["left"], window["top"]
                seen = x.pixels(left + 64 * SCALE, top + 32 * SCALE)
                lit = {point for point, colour in seen.items()
                       if colour == 0xFFFFFF and point[0] >= left and point[1] >= top}
                return lit == {(left + cx * SCALE + dx, top + cy * SCALE + dy)
                               for cx, cy in lit_cells(sprites) for dx in range(SCALE) for dy in range(SCALE)}

            if not wait_for(opened, 30):
                failures.append("no window opened")
            # The title names the program and the dialect, and each second the speed: waiting for a
            # key, the program runs no instruction.
            if not wait_for(lambda: any(t.startswith("tarnel-run - keys.ch8 - chip8 (the program uses no Super Chip")
                                        and t.endswith(" - 0 instructions/s") for t in x.titles()), 20):
                failures.append(f"the window's title: {x.titles()}")
            x.press("w")
            if not wait_for(lambda: shows([(0, FIVE)]), 20):
                failures.append("after key W (keypad 5) the window does not show the digit 5")
            x.press("s")
            if not wait_for(lambda: shows([(0, FIVE), (5, EIGHT)]), 20):
                failures.append("after key S (keypad 8) the window does not show 5 and 8")
            time.sleep(1.5)  # the tone
            x.press("F5")
            if not wait_for(lambda: shows([]), 20):
                failures.append("after F5 the window is not cleared")
            x.press("p")
            x.press("w")
            time.sleep(1)
            if not shows([]):
                failures.append("paused, the program ran on")
            for _ in range(3):  # LD F, V0; LD V1, 0; DRW V1, V1, 5
                x.press("n")
            if not wait_for(lambda: shows([(0, FIVE)]), 20):
                failures.append("three steps after key W the window does not show the digit 5")
            x.press("Escape")
            try:
                out, err = player.communicate(timeout=30)
            except subprocess.TimeoutExpired:
                player.kill()
                out, err = player.communicate()
                failures.append("Esc did not end the run")
            if player.returncode != 0:
                failures.append(f"status {player.returncode}: {err}")
            rows = out.splitlines()
            if rows[:6] != ["####" + "." * 60, "#..." + "." * 60, "####" + "." * 60, "...#" + "." * 60,
                            "####" + "." * 60, "." * 64]:
                failures.append("the screen at the end:\n" + out)
            with open(os.path.join(folder, "trace.txt")) as f:
                trace = f.read().splitlines()
            if not (trace[0].startswith("; keys.ch8: chip8 (the program uses no Super Chip instruction)")
                    and "0 #0200 #F00A LD V0, K" in trace and any(" #0208 #F00A LD V0, K" in t for t in trace)
                    and any(" #0212 #F318 LD ST, V3" in t for t in trace)):
                failures.append("the trace:\n" + "\n".join(trace[:12]))
            samples = tone_levels(sound)
            if samples != {0, 3000, -3000}:
                failures.append(f"the tone: samples {sorted(samples)[:10]}")
        x.x11.XCloseDisplay(x.display)
    finally:
        server.terminate()
        server.wait()
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
