#!/usr/bin/env python3
"""Two clean builds of the same sources give the same bytes: the built files and the zip.

    check_reproducible.py --source DIR --cpack CPACK --cmake CMAKE --work DIR
                          --preset PRESET [--target TARGET] --compare FILE [FILE...]

The source tree is copied once, as it is, to two folders at different paths
and depths; each copy is configured with the preset and built (only TARGET,
when given) in a fresh build folder of its own, both at once. The files to
compare are named relative to the build folder. Both zips are packed with the
same SOURCE_DATE_EPOCH, as a release build would set it (by default it is the
time of the last commit, which a copy without .git does not have).
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tarfile
import time


def copy_tree(source, target):
    """The working tree as it is, without build folders and git's own."""
    skip = {"build", ".git", "__pycache__"}

    def wanted(info):
        parts = info.name.split("/")
        return None if len(parts) > 1 and (parts[1] in skip or "__pycache__" in parts) else info

    os.makedirs(target)
    archive = os.path.join(os.path.dirname(target), "tree.tar")
    with tarfile.open(archive, "w") as tar:
        tar.add(source, arcname=".", filter=wanted)
    with tarfile.open(archive) as tar:
        tar.extractall(target)
    os.remove(archive)


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b)) if len(a) != len(b) else None


def pack(cpack, build, out, epoch):
    shutil.rmtree(out, ignore_errors=True)
    env = dict(os.environ, SOURCE_DATE_EPOCH=str(epoch))
    subprocess.run([cpack, "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out],
                   check=True, env=env, stdout=subprocess.DEVNULL, timeout=240)
    zips = glob.glob(os.path.join(out, "*.zip"))
    if len(zips) != 1:
        raise SystemExit(f"CPack made {len(zips)} zips in {out}")
    with open(zips[0], "rb") as f:
        return f.read()


def build_both(cmake, preset, target, clones, builds):
    """Configures and builds each clone, the two at once."""
    jobs = str(max(1, (os.cpu_count() or 2) // 2))
    only = ["--target", target] if target else []
    skip = ["-DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON"] if target else []
    for step in (lambda clone, build: [cmake, "--preset", preset, "-B", build] + skip,
                 lambda clone, build: [cmake, "--build", build, "-j", jobs] + only):
        running = [subprocess.Popen(step(c, b), cwd=c, stdout=subprocess.DEVNULL) for c, b in zip(clones, builds)]
        if any(p.wait(timeout=240) != 0 for p in running):
            raise SystemExit("a build failed")


def main():
    parser = argparse.ArgumentParser()
    for option in ("--source", "--cpack", "--cmake", "--work", "--preset"):
        parser.add_argument(option, required=True)
    parser.add_argument("--target")
    parser.add_argument("--compare", nargs="+", required=True)
    args = parser.parse_args()
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)

    started = time.time()
    # Other paths, other depths, a space: nothing of them may reach the bytes.
    snapshot = os.path.join(work, "snapshot")
    copy_tree(args.source, snapshot)
    clones = [os.path.join(work, "one", "panyura"), os.path.join(work, "another clone", "deeper", "panyura")]
    for clone in clones:
        shutil.copytree(snapshot, clone, symlinks=True)
    shutil.rmtree(snapshot)
    first, second = builds = [os.path.join(work, "build-one"), os.path.join(work, "build-two")]
    build_both(args.cmake, args.preset, args.target, clones, builds)
    print(f"two builds, from {clones[0]} and {clones[1]}: {time.time() - started:.1f} s", flush=True)

    failed = False
    for name in args.compare:
        with open(os.path.join(first, name), "rb") as f:
            one = f.read()
        with open(os.path.join(second, name), "rb") as f:
            two = f.read()
        at = first_difference(one, two)
        print(f"{name}: {len(one)} and {len(two)} bytes; " +
              ("identical" if at is None else f"first difference at byte {at}"))
        failed |= at is not None

    epoch = 1700000000
    zip1 = pack(args.cpack, first, os.path.join(work, "zip1"), epoch)
    zip2 = pack(args.cpack, second, os.path.join(work, "zip2"), epoch)
    at = first_difference(zip1, zip2)
    print(f"zip: {len(zip1)} and {len(zip2)} bytes; " + ("identical" if at is None else f"first difference at byte {at}"))
    failed |= at is not None

    # Packing again later gives the same zip: no clock reaches it.
    time.sleep(1.1)
    again = pack(args.cpack, second, os.path.join(work, "zip3"), epoch)
    print("zip packed again a second later: " + ("identical" if again == zip2 else "DIFFERENT"))
    failed |= again != zip2

    if failed:
        print("FAILED: the two builds differ")
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print(f"passed in {time.time() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
