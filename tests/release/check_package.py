#!/usr/bin/env python3
"""Builds the release zip with CPack into a fresh folder and checks what it holds.

    check_package.py --cpack CPACK --config CPackConfig.cmake --version X.Y.Z
                     --cg SOURCE/cg --work DIR
                     (--exe panyura.exe | --web-build BUILD_FOLDER --cmake CMAKE)

With --exe, the Windows zip: panyura.exe, cg and readme.txt. With --web-build,
the browser's zip: exactly what the build installs (cmake --install into a
folder of its own), which holds at least the page, the module and cg.
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import zipfile

PICTURES = [str(n) for n in range(1, 15)] + ["naku", "naku2", "naku3", "sabi", "komaru", "warau", "warau2"]
CAPTIONS = ["ムニョロを呼ぶよ", "しかる", "やさしくする", "何もしない", "もう一度する"]

failures = []


def check(condition, what):
    print(("ok: " if condition else "FAILED: ") + what, flush=True)
    if not condition:
        failures.append(what)


def build_zip(cpack, config, out):
    shutil.rmtree(out, ignore_errors=True)
    subprocess.run([cpack, "--config", config, "-B", out], check=True, timeout=240)
    return glob.glob(os.path.join(out, "*.zip"))


def check_readme(text_bytes, version):
    check(text_bytes.startswith(b"\xef\xbb\xbf"), "readme.txt starts with the UTF-8 byte-order mark (Notepad reads it right)")
    body = text_bytes[3:]
    try:
        text = body.decode("utf-8")
    except UnicodeDecodeError:
        check(False, "readme.txt is UTF-8")
        return
    lines = text.split("\r\n")
    check(text.endswith("\r\n") and all("\n" not in l and "\r" not in l for l in lines),
          "every line of readme.txt ends in CR LF, the last one too")
    check(lines[0].startswith("ぱにゅら " + version), f"readme.txt names the program and version {version}")
    for caption in CAPTIONS:
        check(caption in text, f"readme.txt names the button {caption}")
    for key in ["Enter", "Space", "Tab", "Shift+Tab", "矢印", "arrow"]:
        check(key in text, f"readme.txt explains the key {key}")
    for need in ["Windows", "cg", "panyura.exe", "何も保存せず", "saves", "nothing", "no settings"]:
        check(need in text, f"readme.txt says: {need}")
    check("@" not in text, "no placeholder left in readme.txt")


def check_entries(names, expected, what):
    check(sorted(names) == sorted(expected) and len(names) == len(expected), what)
    for extra in sorted(set(names) - set(expected)):
        print("   unexpected:", extra)
    for missing in sorted(set(expected) - set(names)):
        print("   missing:", missing)


def installed_files(cmake, build, out):
    """{path relative to the install folder: bytes} of what the build installs."""
    shutil.rmtree(out, ignore_errors=True)
    subprocess.run([cmake, "--install", build, "--prefix", out], check=True, stdout=subprocess.DEVNULL, timeout=240)
    found = {}
    for parent, _, files in os.walk(out):
        for f in files:
            path = os.path.join(parent, f)
            with open(path, "rb") as data:
                found[os.path.relpath(path, out).replace(os.sep, "/")] = data.read()
    return found


def check_windows(archive, name, args):
    expected = [name + "/", name + "/cg/"] + [f"{name}/cg/{p}.bmp" for p in PICTURES] + \
               [f"{name}/panyura.exe", f"{name}/readme.txt"]
    check_entries(archive.namelist(), expected, "exactly the folder, cg with its 21 pictures, panyura.exe and readme.txt")
    infos = {i.filename: i for i in archive.infolist()}
    if f"{name}/panyura.exe" in infos:
        with open(args.exe, "rb") as f:
            check(archive.read(f"{name}/panyura.exe") == f.read(), "panyura.exe is the built exe, byte for byte")
        mode = infos[f"{name}/panyura.exe"].external_attr >> 16
        check(mode & 0o111 != 0, "panyura.exe is marked executable (for unzip on Linux and Wine)")
    if f"{name}/readme.txt" in infos:
        check_readme(archive.read(f"{name}/readme.txt"), args.version)


def check_web(archive, name, args):
    installed = installed_files(args.cmake, args.web_build, os.path.join(args.work, "installed"))
    folders = {name + "/"}
    for path in installed:
        parts = path.split("/")[:-1]
        folders |= {name + "/" + "/".join(parts[:n]) + "/" for n in range(1, len(parts) + 1)}
    expected = sorted(folders) + [f"{name}/{path}" for path in installed]
    check_entries(archive.namelist(), expected, "exactly the folder and what the web build installs")
    for need in ["index.html", "panyura.js", "panyura.wasm", "worker.js", "manifest.webmanifest", "icon-192.png",
                 "icon-512.png", "icon-maskable.png"]:
        check(need in installed, f"the web build installs {need}")
    check(sorted(p for p in installed if p.startswith("cg/")) == sorted(f"cg/{p}.bmp" for p in PICTURES),
          "cg holds the 21 pictures and nothing else")
    infos = {i.filename: i for i in archive.infolist()}
    same = all(archive.read(f"{name}/{path}") == data for path, data in installed.items() if f"{name}/{path}" in infos)
    check(same, "every file is the installed one, byte for byte")
    if f"{name}/index.html" in infos:
        page = archive.read(f"{name}/index.html").decode("utf-8", "replace")
        check('lang="ja"' in page and "panyura.js" in page, "index.html is the Japanese page that loads panyura.js")


def main():
    parser = argparse.ArgumentParser()
    for option in ("--cpack", "--config", "--version", "--cg", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--exe")
    parser.add_argument("--web-build")
    parser.add_argument("--cmake")
    args = parser.parse_args()
    if bool(args.exe) == bool(args.web_build) or (args.web_build and not args.cmake):
        parser.error("give --exe, or --web-build with --cmake")

    zips = build_zip(args.cpack, args.config, os.path.join(args.work, "package"))
    name = f"panyura-{args.version}-" + ("web" if args.web_build else "win32")
    check([os.path.basename(z) for z in zips] == [name + ".zip"], f"CPack made exactly {name}.zip")
    if not zips:
        return 1

    with zipfile.ZipFile(zips[0]) as archive:
        check(archive.testzip() is None, "every entry's CRC is right")
        names = archive.namelist()
        check(names == sorted(names, key=lambda n: n.encode("utf-8")), "entries in sorted order")
        if args.web_build:
            check_web(archive, name, args)
        else:
            check_windows(archive, name, args)

        infos = {i.filename: i for i in archive.infolist()}
        for p in PICTURES:
            entry = f"{name}/cg/{p}.bmp"
            if entry in infos:
                with open(os.path.join(args.cg, p + ".bmp"), "rb") as f:
                    if archive.read(entry) != f.read():
                        check(False, f"cg/{p}.bmp is the shipped picture")
        check(len({i.date_time for i in infos.values()}) == 1, "all entries carry one time")
        check(all(not i.extra for i in infos.values()), "no extra fields (owner, access times)")

    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    print("the package is complete")
    return 0


if __name__ == "__main__":
    sys.exit(main())
