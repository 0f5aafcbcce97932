#!/usr/bin/env python3
"""The generated assets: the scripts under assets/ that write textures, scenery, scenes, cars,
dial faces, traffic templates and the icon, and the files they write.

  generated_assets.py regenerate   run every generator over assets/ (what `make assets` does)
  generated_assets.py check        run every generator into a temporary folder and fail when a
                                   committed file differs from what its generator writes

Each generator takes the assets folder to write into as its only argument (default: assets/).
"""
import filecmp
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

# In the order `make assets` runs them.
GENERATORS = [
    "world/make_textures.py",
    "world/make_world.py",
    "cars/make_cars.py",
    "traffic/models.py",
    "prefabs/make_hud.py",
    "icon/make_icon.py",
    "promo/make_promo.py",
]


def run(generator, out_dir=None):
    cmd = [sys.executable, os.path.join(ASSETS, generator)] + ([out_dir] if out_dir else [])
    done = subprocess.run(cmd, capture_output=True, text=True)
    if done.returncode != 0:
        sys.stderr.write(done.stdout + done.stderr)
        if "No module named 'PIL'" in done.stderr:
            sys.stderr.write("%s needs python3-pil (make deps installs it)\n" % generator)
        sys.stderr.write("%s failed with exit code %d\n" % (generator, done.returncode))
        return False
    return True


def regenerate():
    ok = True
    for g in GENERATORS:
        print("==", g)
        ok = run(g) and ok
    return 0 if ok else 1


def check():
    failures = []
    for g in GENERATORS:
        with tempfile.TemporaryDirectory(prefix="dravio-assets-") as tmp:
            if not run(g, tmp):
                failures.append("%s: the generator failed" % g)
                continue
            written = sorted(os.path.relpath(os.path.join(d, f), tmp) for d, _, fs in os.walk(tmp) for f in fs)
            if not written:
                failures.append("%s: wrote nothing into %s" % (g, tmp))
            for rel in written:
                committed = os.path.join(ASSETS, rel)
                if not os.path.exists(committed):
                    failures.append("%s writes assets/%s, which is not committed" % (g, rel))
                elif not filecmp.cmp(os.path.join(tmp, rel), committed, shallow=False):
                    failures.append("%s writes assets/%s differently from the committed file" % (g, rel))
            print("%s: %d files checked" % (g, len(written)))
    for f in failures:
        print("MISMATCH:", f)
    if failures:
        print("run `make assets` and commit the result, or fix the generator")
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in ("regenerate", "check"):
        sys.stderr.write(__doc__)
        sys.exit(2)
    sys.exit(regenerate() if sys.argv[1] == "regenerate" else check())
