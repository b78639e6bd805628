#!/usr/bin/env python3
"""Packs a folder into a zip whose bytes depend only on the files' names,
contents and executable bits.

    deterministic_zip.py OUTPUT.zip FOLDER EPOCH

The zip holds FOLDER itself as its one top-level folder. Entries come in
sorted order, each folder before what it holds; every entry carries the time
EPOCH (seconds since 1970, UTC); no owner, group or other extra fields are
written. Modes are 755 for folders and executables, 644 for other files.
"""

import os
import sys
import time
import zipfile


def entries(folder):
    """(name in the zip, path on disk) of the folder and everything in it, sorted."""
    top = os.path.basename(os.path.normpath(folder))
    found = [(top + "/", folder)]
    for parent, dirs, files in os.walk(folder):
        dirs.sort()
        relative = os.path.relpath(parent, folder)
        prefix = top + "/" if relative == "." else top + "/" + relative.replace(os.sep, "/") + "/"
        for d in dirs:
            found.append((prefix + d + "/", os.path.join(parent, d)))
        for f in files:
            found.append((prefix + f, os.path.join(parent, f)))
    # Byte order of the UTF-8 names, so every platform sorts the same way.
    return sorted(found, key=lambda e: e[0].encode("utf-8"))


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    output, folder, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
    # Zip times are local times from 1980 on; UTC is written as it stands.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    partial = output + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for name, path in entries(folder):
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 3  # Unix, so the modes below are read back
            if name.endswith("/"):
                info.external_attr = (0o40755 << 16) | 0x10  # MS-DOS directory flag too
                archive.writestr(info, b"")
                continue
            mode = 0o755 if os.access(path, os.X_OK) else 0o644
            info.external_attr = (0o100000 | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    os.replace(partial, output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
