"""Writes every family's pictures into assets/, or with --check compares them with the
committed files: `python3 -m tools.art [--check]`, run from the repository root.

A family is any module of this package with a pictures() function returning
{path under assets/: SVG text}; it is found without being listed anywhere."""

import filecmp
import importlib
import os
import pkgutil
import sys
import tempfile

from . import svg

PACKAGE = __package__ or "tools.art"
ASSETS = os.path.join(svg.ROOT, "assets")


class Fault(Exception):
    pass


def families():
    """(name, module) of every module of the package that has a pictures() function."""
    here = os.path.dirname(os.path.abspath(__file__))
    out = []
    for info in sorted(pkgutil.iter_modules([here]), key=lambda i: i.name):
        if info.name.startswith("_"):
            continue
        module = importlib.import_module("%s.%s" % (PACKAGE, info.name))
        if callable(getattr(module, "pictures", None)):
            out.append((info.name, module))
    return out


def collect(mods):
    """Every picture of the families, {path: SVG text}; a path two families claim, or one
    that is not a plain .svg path under assets/, is a fault."""
    owner, out = {}, {}
    for name, module in mods:
        for path, text in module.pictures().items():
            parts = path.split("/")
            if (not path.endswith(".svg") or path.startswith("/") or "\\" in path
                    or any(p in ("", ".", "..") for p in parts)):
                raise Fault("%s: %r is not a path of an SVG under assets/" % (name, path))
            if path in owner:
                raise Fault("%s is drawn by both %s and %s" % (path, owner[path], name))
            owner[path] = name
            out[path] = text
    return out


def write(pictures, root):
    """Writes the pictures under root, leaving files that already hold the same text
    untouched; returns the paths it changed."""
    changed = []
    for path, text in sorted(pictures.items()):
        dest = os.path.join(root, path)
        data = text.encode("utf-8")
        if os.path.isfile(dest):
            with open(dest, "rb") as f:
                if f.read() == data:
                    continue
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        with open(dest, "wb") as f:
            f.write(data)
        changed.append(path)
    return changed


def differences(pictures, assets):
    """Regenerates the pictures in a temporary folder and returns (path, why) for every one
    whose committed file under assets is missing or differs."""
    out = []
    with tempfile.TemporaryDirectory() as tmp:
        write(pictures, tmp)
        for path in sorted(pictures):
            committed = os.path.join(assets, path)
            if not os.path.isfile(committed):
                out.append((path, "missing"))
            elif not filecmp.cmp(os.path.join(tmp, path), committed, shallow=False):
                out.append((path, "differs"))
    return out


def main(argv, assets=ASSETS):
    check = "--check" in argv
    unknown = [a for a in argv if a != "--check"]
    if unknown:
        print("usage: python3 -m tools.art [--check]", file=sys.stderr)
        return 2
    try:
        mods = families()
        pictures = collect(mods)
        if not pictures:
            raise Fault("no module of tools/art draws a picture")
    except Fault as e:
        print("art: %s" % e, file=sys.stderr)
        return 1
    if check:
        bad = differences(pictures, assets)
        for path, why in bad:
            print("art: assets/%s %s" % (path, why), file=sys.stderr)
        if bad:
            print("art: %d of %d pictures differ from what the art modules draw; run "
                  "python3 -m tools.art and commit the result" % (len(bad), len(pictures)),
                  file=sys.stderr)
            return 1
        print("art: all %d pictures of %d modules are as committed" % (len(pictures), len(mods)))
        return 0
    changed = write(pictures, assets)
    for path in changed:
        print("wrote assets/%s" % path)
    print("art: %d pictures of %d modules, %d rewritten" % (len(pictures), len(mods), len(changed)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
