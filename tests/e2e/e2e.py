#!/usr/bin/env python3
"""End-to-end tests of the real panyura.exe under Wine.

    e2e.py --wine-run scripts/lib/wine-run --prefix DIR --exe panyura.exe --probe panyura_probe.exe
           --work DIR SCENARIO

The program runs in a Wine virtual desktop ("panyura", 1024 x 768) on an Xvfb
display of its own. It is driven from outside, as a user would drive it:
mouse clicks and keys with xdotool at screen coordinates. Its state is read
from outside too: window queries by panyura_probe.exe (a second Windows
process in the same desktop) and screenshots, which are kept in --work.

Scenarios:
  play             call, scold (and the message box when it comes), both
                   answers, once more, until the farewell ends the program
                   with exit code 0
  keyboard         the same game from the keyboard: Enter, Space, Tab, Shift+Tab,
                   the arrow keys and Esc
  missing_picture  a copy without cg/1.bmp: the error box, and the window
                   stays open with no button
  other_cwd        started from another current folder, it still finds cg
  show_requests    started minimised (a shortcut's "run minimised") and maximised
"""

import argparse
import fcntl
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

REACTION_MESSAGES = [
    "ムニョロは泣いた",
    "ムニョロはとっても泣いた",
    "ムニョロのほっぺに涙がボロボロこぼれた",
    "ムニョロは少し泣きそう",
    "ムニョロはちょっぴり寂しそう",
]
REACTION_PICTURES = ["naku", "naku2", "naku3", "sabi", "komaru"]
FAREWELL = "またアソボ♪"
CAPTIONS = {
    100: "ムニョロを呼ぶよ",
    101: "しかる",
    102: "何もしない",
    103: "やさしくする",
    104: "もう一度する",
}
START, SIKARU, YAMERU, YASA, RE = 100, 101, 102, 103, 104

# The prefix settings of these runs: the program and the probe share a virtual
# desktop with a task bar. (The launcher gives every prefix its fonts.)
REGISTRY = r"""REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\AppDefaults\panyura.exe\Explorer]
"Desktop"="panyura"

[HKEY_CURRENT_USER\Software\Wine\AppDefaults\panyura_probe.exe\Explorer]
"Desktop"="panyura"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"panyura"="1024x768"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops\panyura]
"EnableShell"=dword:00000001
"""


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)
    print("ok:", what, flush=True)


def wait_until(what, poll, predicate, timeout, interval=0.03, shown=lambda last: json.dumps(last, ensure_ascii=False)):
    """Polls until predicate(poll()) holds and returns what poll gave; fails after `timeout` seconds."""
    deadline = time.time() + timeout
    while True:
        last = poll()
        if predicate(last):
            print("ok:", what, flush=True)
            return last
        if time.time() > deadline:
            raise Failure(f"timed out waiting for: {what}\nlast: {shown(last)}")
        time.sleep(interval)


def windows_path(unix_path):
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


class Session:
    """One Xvfb display, the prefix locked for us, the probe running."""

    def __init__(self, args):
        self.args = args
        self.work = args.work
        self.shots = 0
        self.program = None

    def __enter__(self):
        os.makedirs(self.work, exist_ok=True)
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        display = b""
        deadline = time.time() + 20
        while not display.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            display += chunk
        os.close(read_end)
        if not display.strip():
            raise Failure("Xvfb did not start")
        self.env = dict(os.environ)
        self.env["DISPLAY"] = ":" + display.decode().strip()
        self.env["WINEPREFIX"] = os.path.abspath(self.args.prefix)
        self.env.setdefault("WINEDEBUG", "-all")
        self.env["WINEDLLOVERRIDES"] = "mscoree,mshtml="

        # The launcher makes the prefix if needed; then the settings go in. That
        # shows no window, so it may run on the test session's display, where the
        # launcher needs to start no display and no Wine server of its own.
        reg = os.path.join(self.work, "e2e.reg")
        with open(reg, "w", encoding="ascii") as f:
            f.write(REGISTRY)
        setup_env = {k: v for k, v in self.env.items() if k != "DISPLAY"}
        subprocess.run([self.args.wine_run, "--prefix", self.args.prefix, "regedit", "/S", windows_path(reg)],
                       env=setup_env, check=True, timeout=120)
        # From here on the prefix is ours, as the launcher's own runs hold it.
        self.lock = open(os.path.abspath(self.args.prefix) + ".lock", "w")
        fcntl.flock(self.lock, fcntl.LOCK_EX)

        self.probe = subprocess.Popen(["wine", self.args.probe], env=self.env, stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                      encoding="utf-8")
        self.ask("state")
        return self

    def __exit__(self, *exc):
        try:
            if self.program and self.program.poll() is None:
                self.program.kill()
            if self.probe.poll() is None:
                self.probe.stdin.close()
            subprocess.run(["wineserver", "-k"], env=self.env, timeout=30)
            subprocess.run(["wineserver", "-w"], env=self.env, timeout=30)
        finally:
            self.lock.close()
            self.xvfb.kill()
            self.xvfb.wait()
        return False

    # ---------------------------------------------------------------- queries

    def ask(self, command):
        self.probe.stdin.write(command + "\n")
        self.probe.stdin.flush()
        line = self.probe.stdout.readline()
        if not line:
            raise Failure("the probe ended")
        return json.loads(line)

    def state(self):
        return self.ask("state")

    def settled_state(self):
        """The state once the program's handler is back in a message loop, with any box it opened up."""
        check(self.ask("settle")["settled"], "the program answers a message")
        return self.state()

    def wait_for(self, what, predicate, timeout=8.0):
        return wait_until(what, self.state, predicate, timeout)

    # ---------------------------------------------------------------- actions

    def start(self, exe, cwd):
        self.program = subprocess.Popen(["wine", os.path.abspath(exe)], cwd=cwd, env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=10)

    def click(self, x, y):
        self.xdotool("mousemove", str(x), str(y), "click", "1")

    def key(self, name):
        self.settle_keyboard_focus()
        self.xdotool("key", name)

    def settle_keyboard_focus(self, timeout=3.0):
        """Keys go to the X window that has the input focus. With no window manager the focus is
        PointerRoot until Wine first gives it to its window, and a key sent then can be lost; so wait
        for Wine to set it, and if it never does, give it to the Wine desktop ourselves."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            focus = subprocess.run(["xdotool", "getwindowfocus"], env=self.env, capture_output=True, text=True,
                                   timeout=10)
            if focus.returncode == 0 and focus.stdout.strip() not in ("", "0", "1"):
                return
            time.sleep(0.03)
        self.xdotool("search", "--name", "^panyura - Wine desktop$", "windowfocus", "--sync")

    def screenshot(self, name):
        # Wine hands a window's pixels to X when its thread goes idle, which it
        # does as soon as it is back in a message loop with nothing to do.
        self.ask("settle")
        self.shots += 1
        path = os.path.join(self.work, f"{self.shots:02d}-{name}.png")
        subprocess.run(["/usr/bin/import", "-window", "root", path], env=self.env, check=True, timeout=20)
        return path

    def exit_code(self, timeout=10):
        try:
            return self.program.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")


# -------------------------------------------------------------------- states

def visible_ids(state):
    form = state["form"]
    return sorted(b["id"] for b in form["buttons"] if b["visible"]) if form else []


def button(state, ident):
    return next(b for b in state["form"]["buttons"] if b["id"] == ident)


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def showing(*ids):
    return lambda s: s["form"] is not None and s["form"]["visible"] and visible_ids(s) == sorted(ids) \
        and not s["boxes"]


def program_buttons(s):
    """The task bar's buttons for programs: all but the start button at its left end."""
    return [b for b in s["taskbar"] if b["rect"][0] > 0]


def a_box(s):
    return bool(s["boxes"])


def no_box(s):
    return s["form"] is not None and not s["boxes"]


# ------------------------------------------------------------------ pictures

def rgb(path, rect):
    """The pixels of a rectangle of a picture file, as raw RGB bytes."""
    x, y, w, h = rect
    return subprocess.run(["/usr/bin/convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8",
                           "rgb:-"], check=True, capture_output=True).stdout


def picture_as_shown(bmp, w, h):
    """A picture file stretched to the box without smoothing, as the window shows it."""
    return subprocess.run(["/usr/bin/convert", bmp, "-sample", f"{w}x{h}!", "-depth", "8", "rgb:-"],
                          check=True, capture_output=True).stdout


def difference(a, b):
    """The share of pixels that differ."""
    if len(a) != len(b) or not a:
        return 1.0
    differing = sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])
    return differing / (len(a) // 3)


def box_rect(state):
    """The picture box on the screen: the client's top left, as wide as the client less one column."""
    x, y, w, _ = state["form"]["client"]
    side = w * 300 // 301
    return [x, y, side, side]


def check_picture(shot, state, cg, names, what, skip_corner=False):
    rect = box_rect(state)
    shown = rgb(shot, rect)
    w, h = rect[2], rect[3]
    best = min((difference(shown, picture_as_shown(os.path.join(cg, n + ".bmp"), w, h)), n) for n in names)
    # Rounding of the stretch may differ by a row or column; the stamp covers a corner.
    limit = 0.12 if skip_corner else 0.05
    check(best[0] < limit, f"{what}: the box shows {best[1]} ({best[0]:.1%} of pixels differ)")
    return best[1]


# ----------------------------------------------------------------- scenarios

def play(session, args):
    cg = os.path.join(os.path.dirname(os.path.abspath(args.exe)), "cg")
    answers = set()
    for run in range(1, 4):
        session.start(args.exe, os.path.dirname(os.path.abspath(args.exe)))
        state = session.wait_for("the window with only the call button", showing(START), timeout=15)
        form = state["form"]
        check(form["caption"] == "ぱにゅら　ムニョロとあそぼ", "the main window's caption")
        check(state["owner"]["title"] == "ぱにゅら", "the application title")
        check(form["window"][:2] == [198, 107], "the window at (198, 107)")
        state = session.wait_for("one task-bar button for the program", lambda s: len(program_buttons(s)) == 1)
        state = session.wait_for("the call button has the focus",
                                 lambda s: showing(START)(s) and button(s, START)["focused"], timeout=3)
        check(button(state, START)["text"] == CAPTIONS[START], "the call button's caption")
        check(not state["owner"]["timerLibrary"], "winmm.dll is not loaded at start-up")
        session.screenshot("start")

        for rounds in range(1, 40):
            session.click(*centre(button(state, START)["rect"]))
            state = session.wait_for("arrived: only the scold button", showing(SIKARU))
            if rounds == 1:
                check(not state["owner"]["timerLibrary"], "the arrival's pauses get the fine period without winmm.dll")
            shot = session.screenshot("arrived")
            check_picture(shot, state, cg, ["14"], "after the arrival")

            session.click(*centre(button(state, SIKARU)["rect"]))
            state = session.wait_for("scolded: the two answers",
                                     lambda s: visible_ids(s) == [YAMERU, YASA])
            state = session.settled_state()  # the scold message, when it comes, opens after the buttons change
            if state["boxes"]:
                box = state["boxes"][0]
                check(box["caption"] == "ぱにゅら", "the scold message's caption")
                check(box["text"] in REACTION_MESSAGES, f"the scold message's text: {box['text']}")
                check(not box["icon"] and [b["text"] for b in box["buttons"]] == ["OK"],
                      "the scold message: no icon, one OK")
                check(not state["form"]["enabled"], "the main window takes no input under the box")
                session.screenshot("scold-message")
                # Enter the first time, the OK button otherwise.
                if "message" not in answers:
                    session.key("Return")
                    answers.add("message")
                else:
                    session.click(*centre(box["buttons"][0]["rect"]))
                state = session.wait_for("the scold message dismissed", no_box)
            shot = session.screenshot("scolded")
            check_picture(shot, state, cg, REACTION_PICTURES, "after scolding", skip_corner=True)

            if "kind" not in answers:
                session.click(*centre(button(state, YASA)["rect"]))
                answer, pictures = "kind", ["warau", "warau2"]
            else:
                # The column the two halves share belongs to "何もしない".
                x, y, w, h = button(state, YAMERU)["rect"]
                check(button(state, YASA)["rect"][0] + button(state, YASA)["rect"][2] == x + 1,
                      "the two answers share one column")
                session.click(x, y + h // 2)
                answer, pictures = "nothing", ["1"]
            state = session.wait_for("answered: only once more", showing(RE))
            answers.add(answer)
            shot = session.screenshot(f"answered-{answer}")
            check_picture(shot, state, cg, pictures, f"after the answer '{answer}'")

            session.click(*centre(button(state, RE)["rect"]))
            state = session.wait_for("once more: the call button or the farewell",
                                     lambda s: showing(START)(s) or a_box(s))
            if not state["boxes"]:
                continue
            box = state["boxes"][0]
            check(box["caption"] == "ぱにゅら" and box["text"] == FAREWELL, "the farewell box")
            check(visible_ids(state) == [], "no button while the farewell is up")
            session.screenshot("farewell")
            session.key("Return")
            check(session.exit_code() == 0, f"the farewell ends the program with exit code 0 (round {rounds})")
            break
        else:
            raise Failure("no farewell in 40 rounds")
        if {"kind", "nothing"} <= answers:
            return
        print(f"run {run} ended before both answers were given; once more", flush=True)
    raise Failure("three runs ended before both answers were given")


def focused(ident):
    return lambda s: s["form"] is not None and not s["boxes"] and button(s, ident)["focused"] \
        and button(s, ident)["visible"]


def keyboard(session, args):
    """The whole game from the keyboard: Enter on the focused button, Tab to reach the next one."""
    session.start(args.exe, os.path.dirname(os.path.abspath(args.exe)))
    session.wait_for("the call button has the focus", lambda s: showing(START)(s) and focused(START)(s),
                     timeout=15)
    for rounds in range(1, 40):
        session.key("Return")
        session.wait_for("arrived", showing(SIKARU))
        session.key("Tab")
        session.wait_for("Tab: the scold button has the focus", focused(SIKARU))
        session.key("Return")
        state = session.wait_for("scolded", lambda s: visible_ids(s) == [YAMERU, YASA])
        if session.settled_state()["boxes"]:
            session.key("Return")
            session.wait_for("the message dismissed by Enter; 何もしない has the focus", focused(YAMERU))
        else:
            session.key("Tab")
            session.wait_for("Tab: 何もしない has the focus", focused(YAMERU))
        session.key("Right")
        session.wait_for("Right: やさしくする has the focus", focused(YASA))
        if rounds % 2:
            session.key("shift+Tab")
            session.wait_for("Shift+Tab: 何もしない has the focus", focused(YAMERU))
        session.key("Return")
        session.wait_for("answered", showing(RE))
        session.key("Tab")
        session.wait_for("Tab: once more has the focus", focused(RE))
        session.key("space")
        state = session.wait_for("Space: the call button or the farewell", lambda s: showing(START)(s) or a_box(s))
        if state["boxes"]:
            check(state["boxes"][0]["text"] == FAREWELL, "the farewell box")
            session.key("Escape")
            check(session.exit_code() == 0, f"Esc dismisses the farewell; exit code 0 (round {rounds})")
            return
        session.key("Tab")
        session.wait_for("Tab: the call button has the focus", focused(START))
    raise Failure("no farewell in 40 rounds")


def missing_picture(session, args):
    folder = tempfile.mkdtemp(prefix="missing-", dir=session.work)
    shutil.copy(args.exe, os.path.join(folder, "panyura.exe"))
    shutil.copytree(os.path.join(os.path.dirname(os.path.abspath(args.exe)), "cg"), os.path.join(folder, "cg"))
    os.remove(os.path.join(folder, "cg", "1.bmp"))
    session.start(os.path.join(folder, "panyura.exe"), folder)
    state = session.wait_for("the window with only the call button", showing(START), timeout=15)
    before = rgb(session.screenshot("start"), box_rect(state))
    session.click(*centre(button(state, START)["rect"]))
    state = session.wait_for("the error box", a_box)
    box = state["boxes"][0]
    expected = "ﾌｧｲﾙ " + windows_path(folder) + "\\\\cg\\1.bmp は開けません."
    check(box["caption"] == "ぱにゅら", "the error box's caption")
    check(box["text"] == expected, f"the error box's text: {box['text']}")
    check(box["icon"], "the error box has the error icon")
    check([b["text"] for b in box["buttons"]] == ["OK"], "the error box has one OK button")
    session.screenshot("error-box")
    session.key("Return")
    state = session.wait_for("the window still open, with no button",
                             lambda s: no_box(s) and visible_ids(s) == [] and s["form"]["enabled"])
    shot = session.screenshot("after-error")
    check(difference(rgb(shot, box_rect(state)), before) < 0.01, "the start picture is still on show")
    session.key("alt+F4")
    check(session.exit_code() == 0, "closed with Alt+F4, exit code 0")
    shutil.rmtree(folder, ignore_errors=True)


def other_cwd(session, args):
    elsewhere = tempfile.mkdtemp(prefix="elsewhere-", dir=session.work)
    session.start(os.path.abspath(args.exe), elsewhere)
    state = session.wait_for("the window with only the call button", showing(START), timeout=15)
    session.click(*centre(button(state, START)["rect"]))
    state = session.wait_for("arrived without an error box", showing(SIKARU))
    cg = os.path.join(os.path.dirname(os.path.abspath(args.exe)), "cg")
    check_picture(session.screenshot("arrived-from-elsewhere"), state, cg, ["14"], "the pictures were found")
    # The close box, at the right end of the caption.
    wx, wy, ww, _ = state["form"]["window"]
    cx, cy, _, _ = state["form"]["client"]
    session.click(wx + ww - (cx - wx) - 9, wy + (cy - wy) // 2 + 1)
    check(session.exit_code() == 0, "closed with the close box, exit code 0")
    shutil.rmtree(elsewhere, ignore_errors=True)


def show_requests(session, args):
    exe = windows_path(args.exe)
    SW_SHOWMINNOACTIVE, SW_SHOWMAXIMIZED = 7, 3

    check(session.ask(f"launch {SW_SHOWMINNOACTIVE} {exe}")["launched"], "started minimised")
    session.wait_for("only the task-bar button: the owner minimised, the window hidden",
                     lambda s: s["owner"] is not None and s["owner"]["iconic"] and s["form"] is not None
                     and not s["form"]["visible"], timeout=15)
    session.screenshot("minimised")
    # Wine's task bar adds a button only once some window has been active, so
    # the first restore is the task-bar button's command sent by the probe.
    session.ask("restore")
    state = session.wait_for("restored", showing(START))
    state = session.wait_for("the restored window is active", lambda s: s["form"]["active"])
    session.screenshot("restored")
    # Minimised as a whole, and restored by a click on its task-bar button.
    # (Wine's task bar minimises only when the owner itself is the foreground
    # window, so minimising is the button's command, sent by the probe.)
    state = session.wait_for("its one task-bar button", lambda s: len(program_buttons(s)) == 1)
    session.ask("minimize")
    session.wait_for("minimised again", lambda s: s["owner"]["iconic"] and not s["form"]["visible"])
    session.click(*centre(program_buttons(state)[0]["rect"]))
    state = session.wait_for("restored by a click on the task-bar button",
                             lambda s: showing(START)(s) and s["form"]["active"])
    x, y, _, _ = state["form"]["client"]
    bx, by, bw, bh = button(state, START)["rect"]
    normal = [bx - x, by - y, bw, bh]
    session.ask("close")
    check(session.ask("wait")["exitCode"] == 0, "closed; exit code 0")

    check(session.ask(f"launch {SW_SHOWMAXIMIZED} {exe}")["launched"], "started maximised")
    state = session.wait_for("maximised", lambda s: s["form"] is not None and s["form"]["zoomed"]
                             and showing(START)(s), timeout=15)
    # Wine may report the window zoomed a moment before its new size has come
    # through; a window that never fills the screen still times out here.
    state = session.wait_for("the maximised window fills the screen",
                             lambda s: s["form"] is not None and s["form"]["client"][2] > 900
                             and s["form"]["client"][3] > 600, timeout=5)
    x, y, w, h = state["form"]["client"]
    bx, by, bw, bh = button(state, START)["rect"]
    check([bx - x, by - y, bw, bh] == normal, "the call button keeps its place at the top left")
    shot = session.screenshot("maximised")
    # Right of the row and below it: only the window background.
    below = rgb(shot, [x + 10, by + bh + 10, 200, 50])
    check(len(set(below[i:i + 3] for i in range(0, len(below), 3))) == 1, "plain background around the controls")
    session.ask("close")
    check(session.ask("wait")["exitCode"] == 0, "closed; exit code 0")


SCENARIOS = {f.__name__: f for f in (play, keyboard, missing_picture, other_cwd, show_requests)}


def main(scenarios, options=(), prepare=lambda session, args: None, passed=lambda args: None):
    """Runs the scenario named on the command line in a session of its own; returns the exit code.
    `options` are the scenarios' own required options, `prepare` runs in the session first,
    and `passed` once the scenario has passed."""
    parser = argparse.ArgumentParser()
    for option in ("--wine-run", "--prefix", "--exe", "--probe", "--work", *options):
        parser.add_argument(option, required=True)
    parser.add_argument("scenario", choices=sorted(scenarios))
    args = parser.parse_args()
    args.work = os.path.join(os.path.abspath(args.work), args.scenario)
    shutil.rmtree(args.work, ignore_errors=True)
    started = time.time()
    try:
        with Session(args) as session:
            prepare(session, args)
            scenarios[args.scenario](session, args)
    except Failure as failure:
        print("FAILED:", failure, flush=True)
        return 1
    print(f"passed in {time.time() - started:.1f} s; screenshots in {args.work}", flush=True)
    passed(args)
    return 0


if __name__ == "__main__":
    sys.exit(main(SCENARIOS))
