#!/usr/bin/env python3
"""The real panyura.exe under Wine, in places and company a release meets.

    e2e_release.py --wine-run scripts/lib/wine-run --prefix DIR --exe panyura.exe --probe panyura_probe.exe
                   --instances-probe instances_probe.exe --holder file_holder.exe --work DIR SCENARIO

It reuses the session of the end-to-end tests (tests/e2e/e2e.py): a Wine
virtual desktop on an Xvfb display of its own, xdotool for the mouse and keys,
the probe for what the program shows.

Scenarios:
  broken_pictures  a copy whose naku.bmp is a text file and whose warau.bmp another
                   program holds open: the right error box, and the game goes on
  odd_paths        a copy in a folder with Japanese characters and spaces, and one
                   whose path is longer than 260 characters: the pictures are found,
                   and the error text shows the whole path
  two_copies       two copies running at once, each at (198, 107), each playing on its own
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402  the end-to-end session and its state helpers
from e2e import (Failure, Session, START, SIKARU, YAMERU, YASA, RE, a_box, button, centre, check,  # noqa: E402
                 no_box, showing, visible_ids, wait_until, windows_path)

REACTION_PICTURES = e2e.REACTION_PICTURES
REACTION_MESSAGES = e2e.REACTION_MESSAGES


def copy_program(args, folder):
    """The exe and its pictures in a folder of their own."""
    os.makedirs(folder, exist_ok=True)
    shutil.copy(args.exe, os.path.join(folder, "panyura.exe"))
    shutil.copytree(os.path.join(os.path.dirname(os.path.abspath(args.exe)), "cg"), os.path.join(folder, "cg"))
    return os.path.join(folder, "panyura.exe")


def error_text(folder, name, template):
    """The error box's text for a picture of the copy in `folder`, full stop included."""
    path = windows_path(folder) + "\\\\cg\\" + name + ".bmp"
    return template.replace("%s", path)


CANNOT_OPEN = "ﾌｧｲﾙ %s は開けません."
INVALID = "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です."


class Game:
    """Plays the copy started in the session with the mouse, as a user would."""

    def __init__(self, session, exe):
        self.session = session
        self.exe = exe
        self.state = None
        self.restart()

    def restart(self):
        self.session.start(self.exe, os.path.dirname(self.exe))
        self.state = self.session.wait_for("the window with only the call button", showing(START), timeout=20)

    def click(self, ident):
        self.session.click(*centre(button(self.state, ident)["rect"]))

    def call(self):
        self.click(START)
        self.state = self.session.wait_for("arrived", lambda s: showing(SIKARU)(s) or a_box(s))

    def scold(self):
        """Scolds; returns the error box if one came, after dismissing any scold message."""
        self.click(SIKARU)
        self.state = self.session.wait_for("scolded, or an error box",
                                           lambda s: a_box(s) or visible_ids(s) == [YAMERU, YASA])
        if not self.state["boxes"]:
            # The scold message, when it comes, opens after the buttons change.
            self.state = self.session.settled_state()
        if self.state["boxes"]:
            box = self.state["boxes"][0]
            if box["icon"]:
                return box
            check(box["text"] in REACTION_MESSAGES, "a scold message")
            self.session.key("Return")
            self.state = self.session.wait_for("the scold message dismissed", no_box)
        return None

    def round_again(self, answer=YAMERU):
        """From the answer buttons back to the call button; a farewell starts the program again."""
        self.click(answer)
        self.state = self.session.wait_for("answered", showing(RE))
        self.click(RE)
        self.state = self.session.wait_for("once more", lambda s: showing(START)(s) or a_box(s))
        if self.state["boxes"]:
            self.session.key("Return")
            check(self.session.exit_code() == 0, "the farewell ended the program")
            self.restart()

    def dismiss_error(self):
        self.session.key("Return")
        self.state = self.session.wait_for("the error box dismissed", lambda s: no_box(s) and s["form"]["enabled"])

    def close(self):
        self.session.key("alt+F4")
        check(self.session.exit_code() == 0, "closed with Alt+F4, exit code 0")


class Holder:
    """file_holder.exe: another Windows program holding a file open without sharing."""

    def __init__(self, session, holder):
        self.process = subprocess.Popen(["wine", holder], env=session.env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                        encoding="utf-8")

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        return self.process.stdout.readline().strip()

    def close(self):
        self.process.stdin.close()
        self.process.wait(10)


def join_desktop(session, *programs):
    """Our own helper programs run in the session's virtual desktop too, so they see the program's windows."""
    for program in programs:
        key = "HKCU\\Software\\Wine\\AppDefaults\\" + os.path.basename(program) + "\\Explorer"
        subprocess.run(["wine", "reg", "add", key, "/v", "Desktop", "/d", "panyura", "/f"], env=session.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=60)


# ----------------------------------------------------------------- scenarios

def broken_pictures(session, args):
    folder = os.path.join(session.work, "broken")
    exe = copy_program(args, folder)
    with open(os.path.join(folder, "cg", "naku.bmp"), "w", encoding="utf-8") as f:
        f.write("これは絵ではありません。\nThis is not a picture.\n")
    holder = Holder(session, args.holder)
    check(holder.ask("hold " + windows_path(os.path.join(folder, "cg", "warau.bmp"))) == "held",
          "another program holds warau.bmp open without sharing")
    game = Game(session, exe)

    # naku.bmp is a text file: scold until the draw picks it.
    for attempt in range(40):
        if not showing(SIKARU)(game.state):
            game.call()
        box = game.scold()
        if box:
            check(box["caption"] == "ぱにゅら" and box["text"] == INVALID,
                  f"a text file as naku.bmp: the error box says {box['text']}")
            session.screenshot("naku-text-file")
            game.dismiss_error()
            check(visible_ids(game.state) == [SIKARU], "after the failed scolding しかる is still there")
            # A new click makes a new draw; sooner or later another reaction.
            for again in range(30):
                box = game.scold()
                if not box:
                    break
                check(box["text"] == INVALID, "naku again: the same error")
                game.dismiss_error()
            check(visible_ids(game.state) == [YAMERU, YASA], "scolding again works")
            game.round_again()
            break
        game.round_again()
    else:
        raise Failure("the draw never picked naku in 40 scoldings")

    # warau.bmp is held open by another program: be kind until the draw picks it.
    for attempt in range(40):
        if not showing(SIKARU)(game.state):
            game.call()
        while game.scold():  # naku is still broken
            game.dismiss_error()
        game.click(YASA)
        game.state = session.wait_for("kind: the buttons answered, or an error box",
                                      lambda s: a_box(s) or showing(RE)(s))
        if game.state["boxes"]:
            box = game.state["boxes"][0]
            expected = error_text(folder, "warau", CANNOT_OPEN)
            check(box["icon"] and box["text"] == expected, f"warau.bmp held open: the error box says {box['text']}")
            session.screenshot("warau-held-open")
            game.dismiss_error()
            check(visible_ids(game.state) == [RE], "after the failed kindness もう一度する is there")
            game.click(RE)
            game.state = session.wait_for("once more works", lambda s: showing(START)(s) or a_box(s))
            break
        game.click(RE)
        game.state = session.wait_for("once more", lambda s: showing(START)(s) or a_box(s))
        if game.state["boxes"]:
            session.key("Return")
            check(session.exit_code() == 0, "the farewell ended the program")
            game.restart()
    else:
        raise Failure("the draw never picked warau in 40 kindnesses")
    if game.state["boxes"]:
        session.key("Return")
        check(session.exit_code() == 0, "the farewell ended the program")
    else:
        game.close()
    holder.ask("release")
    holder.close()


def odd_paths(session, args):
    # Japanese characters and spaces.
    folder = os.path.join(session.work, "ぱにゅら で あそぶ", "ムニョロ の へや")
    exe = copy_program(args, folder)
    places = [("Japanese characters and spaces", folder, exe)]
    # Longer than MAX_PATH (260) as a Windows path.
    deep = os.path.join(session.work, "long")
    while len(windows_path(deep)) < 300:
        deep = os.path.join(deep, "とても長いフォルダーの名前 very long folder name")
    places.append((f"a path of {len(windows_path(os.path.join(deep, 'panyura.exe')))} characters", deep,
                   copy_program(args, deep)))

    for what, where, program in places:
        print(f"--- {what}: {windows_path(program)}", flush=True)
        # Every scold reaction missing: the first scolding shows the path in its error.
        for name in REACTION_PICTURES:
            os.remove(os.path.join(where, "cg", name + ".bmp"))
        game = Game(session, program)
        game.call()
        check(showing(SIKARU)(game.state), f"{what}: the arrival found its 14 pictures")
        shot = session.screenshot("arrived")
        e2e.check_picture(shot, game.state, os.path.join(where, "cg"), ["14"], f"{what}: frame 14 on show")
        box = game.scold()
        check(box is not None, f"{what}: scolding without the reaction pictures shows an error box")
        expected = [error_text(where, name, CANNOT_OPEN) for name in REACTION_PICTURES]
        check(box["text"] in expected, f"{what}: the error text holds the whole path: {box['text']}")
        game.dismiss_error()
        game.close()


def two_copies(session, args):
    probe = subprocess.Popen(["wine", args.instances_probe], env=session.env, stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, encoding="utf-8")

    def ask(command):
        probe.stdin.write(command + "\n")
        probe.stdin.flush()
        return json.loads(probe.stdout.readline())

    def wait_forms(what, predicate, timeout=15):
        return wait_until(what, lambda: ask("forms")["forms"], predicate, timeout, interval=0.05)

    def ids(form):
        return sorted(b["id"] for b in form["buttons"])

    def of(forms, pid):
        return next(f for f in forms if f["pid"] == pid)

    # The foreground changes at once, but the window rises to the top of the Z order (which is what
    # takes a click) only when its own thread handles the activation; the forms come top first.
    def in_front(forms, pid):
        return forms[0]["pid"] == pid and of(forms, pid)["foreground"] and \
            not any(f["foreground"] for f in forms if f["pid"] != pid)

    exe = os.path.abspath(args.exe)
    programs = []
    for n in range(2):
        programs.append(subprocess.Popen(["wine", exe], cwd=os.path.dirname(exe), env=session.env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        forms = wait_forms(f"{n + 1} window(s), each with only the call button",
                           lambda fs: len(fs) == n + 1 and all(f["visible"] and ids(f) == [START] for f in fs))
        if n == 0:
            first_pid = forms[0]["pid"]
    pids = [f["pid"] for f in forms]
    check(len(set(pids)) == 2, "two processes, each with its own main window")
    check(all(f["window"][:2] == [198, 107] for f in forms), "each window at (198, 107)")
    session.screenshot("two-copies")

    # The copy on top is the one the click reaches; the other stays as it was. The second copy
    # may still be taking the foreground when its window shows, so it is made the front one and
    # waited for: whatever it still has to do can only leave it there.
    front_pid = next(pid for pid in pids if pid != first_pid)
    check(ask(f"activate {front_pid}")["activated"], "the second copy brought to the front")
    forms = wait_forms("the second copy in front", lambda fs: in_front(fs, front_pid))
    front = of(forms, front_pid)
    back = of(forms, first_pid)
    x, y = centre(next(b for b in front["buttons"] if b["id"] == START)["rect"])
    session.click(x, y)
    forms = wait_forms("the copy in front arrived", lambda fs: ids(of(fs, front["pid"])) == [SIKARU])
    check(ids(of(forms, back["pid"])) == [START], "the copy behind still waits")

    check(ask(f"activate {back['pid']}")["activated"], "the other copy brought to the front")
    wait_forms("the other copy in front", lambda fs: in_front(fs, back["pid"]))
    session.click(x, y)
    forms = wait_forms("the other copy arrived", lambda fs: ids(of(fs, back["pid"])) == [SIKARU])
    check(ids(of(forms, front["pid"])) == [SIKARU], "the first copy is still where it was")
    session.click(x, y)
    forms = wait_forms("the other copy scolded", lambda fs: ids(of(fs, back["pid"])) == [YAMERU, YASA])
    # The scold message, when it comes, opens after the buttons change.
    check(ask(f"settle {back['pid']}")["settled"], "the other copy answers a message")
    if of(ask("forms")["forms"], back["pid"])["boxes"]:
        session.key("Return")
        forms = wait_forms("the scold message dismissed", lambda fs: not of(fs, back["pid"])["boxes"])
    check(ids(of(forms, front["pid"])) == [SIKARU] and not of(forms, front["pid"])["boxes"],
          "the first copy did not scold")
    session.screenshot("each-on-its-own")

    # Closing one leaves the other running.
    session.key("alt+F4")
    forms = wait_forms("one copy closed", lambda fs: len(fs) == 1)
    check(forms[0]["pid"] == front["pid"], "the copy in front is the one still running")
    ask(f"activate {front['pid']}")
    session.key("alt+F4")
    wait_forms("both closed", lambda fs: not fs)
    for p in programs:
        check(p.wait(10) == 0, "exit code 0")
    probe.stdin.close()
    probe.wait(10)


SCENARIOS = {f.__name__: f for f in (broken_pictures, odd_paths, two_copies)}


if __name__ == "__main__":
    sys.exit(e2e.main(SCENARIOS, options=("--instances-probe", "--holder"),
                      prepare=lambda session, args: join_desktop(session, args.instances_probe, args.holder),
                      passed=lambda args: shutil.rmtree(os.path.join(args.work, "broken"), ignore_errors=True)))
