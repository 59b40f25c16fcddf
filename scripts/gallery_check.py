#!/usr/bin/env python3
"""Checks the layouts scripts/gallery.sh wrote beside its pictures (OUTDIR/*.layout.json).

    scripts/gallery_check.py OUTDIR

What a program can see in a screen's layout (canvas units, from the driver's `dump layout`):
  - a label whose text does not fit its own rectangle, or whose drawn lines, centred in its
    parent's rectangle, spill out of it (a label centred outside it is a caption beside its icon);
  - two buttons that take a tap overlapping on one layer (neither inside the other);
  - a label or button partly off the canvas (one wholly off it has slid away on purpose).
Only what is shown counts: alpha above zero, and the part inside any mask. Prints one line per
fault and exits 1 when there is any.
"""
import glob
import json
import os
import sys

SLACK = 2.0   # canvas units of rounding


def visible(w):
    return w["alpha"] > 0.01 and w.get("color_alpha", 1.0) > 0.01


def clipped(rect, clip):
    if clip is None:
        return rect
    return [max(rect[0], clip[0]), max(rect[1], clip[1]), min(rect[2], clip[2]), min(rect[3], clip[3])]


def empty(r):
    return r[2] - r[0] <= SLACK or r[3] - r[1] <= SLACK


def inside(inner, outer):
    return (inner[0] >= outer[0] - SLACK and inner[1] >= outer[1] - SLACK and
            inner[2] <= outer[2] + SLACK and inner[3] <= outer[3] + SLACK)


def overlap(a, b):
    return min(a[2], b[2]) - max(a[0], b[0]) > SLACK and min(a[3], b[3]) - max(a[1], b[1]) > SLACK


def related(a, b):
    return a == b or a.startswith(b + "/") or b.startswith(a + "/")


def check(doc):
    faults = []
    canvas = doc["canvas"]
    for layer, widgets in doc["layers"].items():
        shown = [w for w in widgets if visible(w) and not empty(clipped(w["rect"], w["clip"]))]
        for w in shown:
            rect = clipped(w["rect"], w["clip"])
            if w["kind"] == "text":
                if not w["fits"]:
                    faults.append("%s: %s: text %r does not fit its box" % (layer, w["path"], w["text"]))
                ink = w["ink"]
                centre = ((ink[0] + ink[2]) / 2, (ink[1] + ink[3]) / 2)
                par = w["parent"]
                belongs = par[0] <= centre[0] <= par[2] and par[1] <= centre[1] <= par[3]
                if not empty(par) and belongs and not inside(ink, par):
                    faults.append("%s: %s: text %r drawn at %s half leaves its parent's %s" %
                                  (layer, w["path"], w["text"], ink, w["parent"]))
            if w["kind"] == "text":
                rect = clipped(w["ink"], w["clip"])
            if w["kind"] in ("text", "button") and overlap(rect, canvas) and not inside(rect, canvas):
                faults.append("%s: %s: %s runs off the canvas %s" % (layer, w["path"], rect, canvas))
        taps = [w for w in shown if w["kind"] == "button" and w.get("interactive")]
        for i, a in enumerate(taps):
            for b in taps[i + 1:]:
                if not related(a["path"], b["path"]) and overlap(clipped(a["rect"], a["clip"]), clipped(b["rect"], b["clip"])):
                    faults.append("%s: buttons %s and %s overlap" % (layer, a["path"], b["path"]))
    return faults


def main():
    if len(sys.argv) != 2:
        print("usage: scripts/gallery_check.py OUTDIR", file=sys.stderr)
        return 2
    files = sorted(glob.glob(os.path.join(sys.argv[1], "*.layout.json")))
    if not files:
        print("gallery_check: no layouts in %s" % sys.argv[1], file=sys.stderr)
        return 2
    total = 0
    for f in files:
        with open(f) as fh:
            text = fh.read().strip()
        if not text:
            print("%s: empty layout" % os.path.basename(f))
            total += 1
            continue
        for fault in check(json.loads(text)):
            print("%s: %s" % (os.path.basename(f)[:-len(".layout.json")], fault))
            total += 1
    print("gallery_check: %d layouts, %d faults" % (len(files), total))
    return 1 if total else 0


if __name__ == "__main__":
    sys.exit(main())
