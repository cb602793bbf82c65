#!/usr/bin/env python3
"""The dependency picture of the program's sources, and the build's check of it.

Usage: dependencies.py [--src DIR] [--tiers FILE] [--qt-include-dirs DIRS] [--check] [--stamp FILE]

Reads every .h and .cpp below the source folder (default: src/ of this
repository), the `#include "..."` lines between them and the tier table
(default: tiers.txt in the source folder), and prints:
  - the folders, with their tier, files and lines;
  - the tiers and the levels of the folder graph (a folder's level is one more
    than the highest level among the folders it includes);
  - every arrow between modules (a module is a folder below src/ with its
    subfolders, or the part of it in one tier where it spans tiers), arrows
    pointing up a tier marked;
  - circles of modules and circles of files (a file is a .h with its .cpp);
  - files below the widgets tier that include a Qt Widgets, Print Support or
    Charts header (the Qt include folders come from --qt-include-dirs, a list
    separated by the path separator, or from the usual system places);
  - the largest files.

With --check it prints only the faults and exits with 1 if there is any: an
include pointing to a higher tier, a widget header below the widgets tier, a
circle of modules, or a circle of files that the table does not allow (an allowed one is
printed). With
--stamp it touches that file after a clean check, so the build reruns the
check only when a source changes.

The tier table, one rule a line, the first matching rule wins:
  <tier> <regular expression on the path below the source folder>
  allow-circle <file> <file> ...   a file circle reported but not failed
Lines starting with # are comments.
"""

import argparse
import glob
import os
import re
import sys
from collections import defaultdict
from pathlib import Path

TIERS = ["common", "storage", "core", "widgets", "windows", "app"]
WIDGETS_RANK = TIERS.index("widgets")
QT_WIDGET_MODULES = ("QtWidgets", "QtPrintSupport", "QtCharts")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
HERE = Path(__file__).resolve().parent


class TierTable:
    def __init__(self, path):
        self.rules = []
        self.allowed_circles = []
        for number, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "allow-circle":
                self.allowed_circles.append(set(words[1:]))
            elif words[0] in TIERS and len(words) == 2:
                self.rules.append((words[0], re.compile(words[1])))
            else:
                sys.exit(f"{path}:{number}: neither '<tier> <pattern>' nor 'allow-circle': {line}")

    def tier(self, path):
        for tier, pattern in self.rules:
            if pattern.search(path):
                return tier
        return None

    def allows(self, circle):
        return any(set(circle) <= allowed for allowed in self.allowed_circles)


def widget_headers(dirs_text):
    dirs = [d for d in dirs_text.split(os.pathsep) if d] if dirs_text else \
        glob.glob("/usr/include/*/qt6/*") + glob.glob("/usr/include/qt6/*")
    names = set()
    for d in dirs:
        module = os.path.basename(os.path.normpath(d))
        if module in QT_WIDGET_MODULES and os.path.isdir(d):
            names.update(os.listdir(d))
            names.update(f"{module}/{name}" for name in os.listdir(d))
    return names


def read_sources(src):
    files = {}
    for path in sorted(src.rglob("*")):
        if path.suffix in (".h", ".cpp") and path.is_file():
            files[path.relative_to(src).as_posix()] = path.read_text(encoding="utf-8", errors="replace")
    return files


def resolve(include, source, files):
    here = os.path.dirname(source)
    for candidate in (include, os.path.normpath(os.path.join(here, include)).replace(os.sep, "/")):
        if candidate in files:
            return candidate
    return None


def unit(path):
    return os.path.splitext(path)[0]


def folder(path):
    return os.path.dirname(path) or "."


def circles(edges):
    """Strongly connected parts of more than one node (Tarjan, iterative), each sorted."""
    index, low, on_stack, stack, found, counter = {}, {}, set(), [], [], [0]
    nodes = set(edges) | {t for targets in edges.values() for t in targets}
    for root in sorted(nodes):
        if root in index:
            continue
        work = [(root, iter(sorted(edges.get(root, ()))))]
        index[root] = low[root] = counter[0]
        counter[0] += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, targets = work[-1]
            advanced = False
            for target in targets:
                if target not in index:
                    index[target] = low[target] = counter[0]
                    counter[0] += 1
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(edges.get(target, ())))))
                    advanced = True
                    break
                if target in on_stack:
                    low[node] = min(low[node], index[target])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                part = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.append(member)
                    if member == node:
                        break
                if len(part) > 1:
                    found.append(sorted(part))
    return sorted(found)


def levels(edges, nodes):
    """Level of each node: 1 + the highest level below it; a circle shares one level."""
    parts = {n: tuple(c) for c in circles(edges) for n in c}
    memo = {}

    def level(node, seen):
        key = parts.get(node, (node,))
        if key in memo:
            return memo[key]
        seen = seen | set(key)
        below = [level(t, seen) for member in key for t in edges.get(member, ()) if t not in seen]
        memo[key] = 1 + max(below, default=0)
        return memo[key]

    return {n: level(n, set()) for n in nodes}


class Picture:
    def __init__(self, src, table, qt_dirs):
        self.files = read_sources(src)
        self.table = table
        self.tier = {path: table.tier(path) if table else None for path in self.files}
        forbidden = widget_headers(qt_dirs)
        self.includes = defaultdict(set)  # file -> files it includes
        self.widget_includes = []          # (file, header) below the widgets tier
        for path, text in self.files.items():
            for kind, name in INCLUDE.findall(text):
                target = resolve(name, path, self.files) if kind == '"' else None
                if target and target != path:
                    self.includes[path].add(target)
                elif kind == "<" and name in forbidden and self.rank(path) < WIDGETS_RANK:
                    self.widget_includes.append((path, name))

    def rank(self, path):
        tier = self.tier[path]
        return TIERS.index(tier) if tier else -1

    def module(self, path):
        top = path.split("/")[0] if "/" in path else "."
        tiers = {self.tier[p] for p in self.files if p.startswith(top + "/")}
        if len(tiers) > 1:
            return f"{top}[{self.tier[path]}]"
        return top

    def upward(self):
        return sorted((s, t) for s, targets in self.includes.items() for t in targets
                      if self.tier[s] and self.tier[t] and self.rank(t) > self.rank(s))

    def module_edges(self):
        edges = defaultdict(lambda: defaultdict(list))
        for source, targets in self.includes.items():
            for target in targets:
                a, b = self.module(source), self.module(target)
                if a != b:
                    edges[a][b].append((source, target))
        return edges

    def file_circles(self):
        edges = defaultdict(set)
        for source, targets in self.includes.items():
            for target in targets:
                if unit(source) != unit(target):
                    edges[unit(source)].add(unit(target))
        return circles(edges)

    def faults(self):
        faults = [f"upward include: {s} ({self.tier[s]}) includes {t} ({self.tier[t]})"
                  for s, t in self.upward()]
        faults += [f"widget header below the widgets tier: {s} ({self.tier[s]}) includes <{h}>"
                   for s, h in sorted(self.widget_includes)]
        faults += [f"circle of modules: {' -> '.join(c)}" for c in circles(self.module_edges())]
        faults += [f"circle of files: {' -> '.join(c)}" for c in self.file_circles()
                   if not (self.table and self.table.allows(c))]
        if self.table:
            faults += [f"no tier for {p}" for p in self.files if not self.tier[p]]
        return faults

    def print(self):
        lines = defaultdict(int)
        counts = defaultdict(int)
        for path, text in self.files.items():
            lines[folder(path)] += text.count("\n")
            counts[folder(path)] += 1
        folder_edges = defaultdict(set)
        for source, targets in self.includes.items():
            for target in targets:
                if folder(source) != folder(target):
                    folder_edges[folder(source)].add(folder(target))
        folder_level = levels(folder_edges, lines)
        print(f"Folders: {len(lines)}")
        for name in sorted(lines, key=lambda n: (-folder_level[n], n)):
            tiers = sorted({self.tier[p] or "-" for p in self.files if folder(p) == name},
                           key=lambda t: TIERS.index(t) if t in TIERS else -1)
            print(f"  {name:24} level {folder_level[name]}  tier {'+'.join(tiers):16}"
                  f" {counts[name]:3} files {lines[name]:6} lines")
        print(f"Levels of the folder graph: {max(folder_level.values(), default=0)}")
        if self.table:
            print("Tiers, lowest first:")
            for tier in TIERS:
                modules = sorted({self.module(p) for p in self.files if self.tier[p] == tier})
                print(f"  {tier:8} {', '.join(modules)}")
        module_edges = self.module_edges()
        arrows = [(a, b) for a in sorted(module_edges) for b in sorted(module_edges[a])]
        up = [(a, b) for a, b in arrows
              if any(self.tier[s] and self.tier[t] and self.rank(t) > self.rank(s)
                     for s, t in module_edges[a][b])]
        folder_arrows = sum(len(t) for t in folder_edges.values())
        print(f"Arrows between folders: {folder_arrows}")
        print(f"Arrows between modules: {len(arrows)}, pointing up a tier: {len(up)}")
        for a, b in arrows:
            mark = "  UP" if (a, b) in up else ""
            print(f"  {a} -> {b} ({len(module_edges[a][b])}){mark}")
        for s, t in self.upward():
            print(f"  up: {s} -> {t}")
        module_circles = circles(module_edges)
        print(f"Circles of modules: {len(module_circles)}")
        for c in module_circles:
            print(f"  {' -> '.join(c)}")
        file_circles = self.file_circles()
        print(f"Circles of files: {len(file_circles)}")
        for c in file_circles:
            allowed = " (allowed by the tier table)" if self.table and self.table.allows(c) else ""
            print(f"  {' -> '.join(c)}{allowed}")
        print(f"Widget headers below the widgets tier: {len(self.widget_includes)}")
        for s, h in sorted(self.widget_includes):
            print(f"  {s} includes <{h}>")
        print("Largest files (lines):")
        for path in sorted(self.files, key=lambda p: -self.files[p].count("\n"))[:10]:
            print(f"  {self.files[path].count(chr(10)):6} {path}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", default=str(HERE.parent.parent / "src"))
    parser.add_argument("--tiers", help="the tier table (default: tiers.txt in the source folder)")
    parser.add_argument("--qt-include-dirs", default="")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--stamp")
    args = parser.parse_args()
    src = Path(args.src)
    tiers = Path(args.tiers) if args.tiers else src / "tiers.txt"
    picture = Picture(src, TierTable(tiers) if tiers.exists() else None, args.qt_include_dirs)
    if not args.check:
        picture.print()
        return 0
    faults = picture.faults()
    for circle in picture.file_circles():
        if picture.table and picture.table.allows(circle):
            print(f"dependencies: circle of files allowed by the tier table: {' -> '.join(circle)}")
    for fault in faults:
        print(f"dependencies: {fault}", file=sys.stderr)
    if faults:
        print(f"dependencies: {len(faults)} fault(s); the tiers are in {tiers}", file=sys.stderr)
        return 1
    if args.stamp:
        Path(args.stamp).touch()
    return 0


if __name__ == "__main__":
    sys.exit(main())
