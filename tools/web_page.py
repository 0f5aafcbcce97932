#!/usr/bin/env python3
"""Finishes the browser build's folder (build-web/) once the program and its data are in it:
the web app manifest, the game's icon in the sizes a phone's home screen asks for, and the
service worker, stamped with this build's cache name (a hash of every file it keeps) and the
list of those files.

    tools/web_page.py BUILD_WEB_DIR

Run last: a file added to the folder afterwards is neither kept for offline play nor part of the
hash. Only the page's files count (see PAGE_SUFFIXES); the build's own files beside them and the
web tests' pages (test_pages/) are left out.
"""

import hashlib
import json
import os
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WEB = os.path.join(ROOT, "web")
ICONS = os.path.join(ROOT, "assets", "icon")
SHIPPED_SIZES = (32, 64, 128, 256)  # drawn by assets/icon/make_icon.py
DRAWN_HERE = (192, 512)             # what a home screen asks for besides


def icons(out):
    folder = os.path.join(out, "icons")
    os.makedirs(folder, exist_ok=True)
    for size in SHIPPED_SIZES:
        shutil.copyfile(os.path.join(ICONS, "dravio_%d.png" % size), os.path.join(folder, "dravio_%d.png" % size))
    generator = os.path.join(ICONS, "make_icon.py")
    missing = [s for s in DRAWN_HERE
               if not os.path.isfile(os.path.join(folder, "dravio_%d.png" % s))
               or os.path.getmtime(os.path.join(folder, "dravio_%d.png" % s)) < os.path.getmtime(generator)]
    if missing:
        sys.path.insert(0, ICONS)
        import make_icon  # noqa: E402  (the icon's own drawing, at any size)
        for size in missing:
            make_icon.write_png(os.path.join(folder, "dravio_%d.png" % size), make_icon.render(size))


# The page's own files in build-web/, which is also the build's folder (objects, CMake's files,
# the unpacked sources): only these are kept for offline play.
PAGE_SUFFIXES = (".html", ".js", ".wasm", ".data", ".webmanifest")


def kept_files(out):
    files = sorted(n for n in os.listdir(out)
                   if os.path.isfile(os.path.join(out, n)) and n.endswith(PAGE_SUFFIXES) and n != "service_worker.js")
    icons = os.path.join(out, "icons")
    files += sorted("icons/" + n for n in os.listdir(icons) if n.endswith(".png"))
    return files


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out = os.path.abspath(sys.argv[1])
    if not os.path.isdir(out):
        sys.stderr.write("web_page: no folder %s\n" % out)
        return 2
    shutil.copyfile(os.path.join(WEB, "manifest.webmanifest"), os.path.join(out, "manifest.webmanifest"))
    icons(out)
    files = kept_files(out)
    digest = hashlib.sha256()
    for f in files:
        digest.update(f.encode() + b"\0")
        with open(os.path.join(out, f), "rb") as fh:
            digest.update(hashlib.sha256(fh.read()).digest())
    with open(os.path.join(WEB, "service_worker.js"), encoding="utf-8") as fh:
        worker = fh.read()
    worker = worker.replace("@DRAVIO_BUILD_ID@", digest.hexdigest()[:16])
    worker = worker.replace("@DRAVIO_FILES@", json.dumps(["./"] + files, indent=2))
    with open(os.path.join(out, "service_worker.js"), "w", encoding="utf-8") as fh:
        fh.write(worker)
    print("web_page: %d files kept for offline play, cache dravio-%s" % (len(files) + 1, digest.hexdigest()[:16]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
