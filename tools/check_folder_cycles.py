#!/usr/bin/env python3
"""Fails when the folders of the source tree depend on each other in a circle.

Reads every `#include "..."` under src/ and builds two graphs of folders: one among the
folders of src/game/ (audio, car, core, ...) and one among those of src/platform/. A cycle in
either graph is reported with the files whose includes close it. It also checks the layers:
app -> game -> platform -> engine, so no file includes a layer above its own (engine never
includes platform, game or app; platform never game or app; game never app).

    check_folder_cycles.py [--check layers|game|platform]... [SRC_DIR]

Without --check it checks all three. Exits 0 when clean, 1 with one line per problem otherwise.
"""

import argparse
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = (".hpp", ".cpp", ".h", ".cc", ".inl")
# A layer may include its own and those below it, never one above.
LAYER_RANK = {"engine": 0, "platform": 1, "game": 2, "app": 3, "tools": 3}
GRAPHS = ("game", "platform")
# Includes shown for each step of a circle; the rest are counted.
EVIDENCE_SHOWN = 3


def strip_comments(text):
    """Drops // and /* */ comments so an include quoted in a comment is not counted."""
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.DOTALL)
    return re.sub(r"//[^\n]*", "", text)


def resolve(src_dir, including_file, target):
    """The path under src/ an include names: relative to src/ first, as the build's include
    directory is, then beside the including file."""
    if os.path.isfile(os.path.join(src_dir, target)):
        return os.path.normpath(target)
    beside = os.path.join(os.path.dirname(including_file), target)
    if os.path.isfile(os.path.join(src_dir, beside)):
        return os.path.normpath(beside)
    return None


def folder_of(path):
    """(layer, folder) of a path under src/: ("game", "car") for game/car/car_mover.hpp."""
    parts = path.split(os.sep)
    layer = parts[0]
    folder = parts[1] if len(parts) > 2 else ""
    return layer, folder


def read_includes(src_dir):
    """Every (including file, included file) pair under src_dir, both relative to it."""
    edges = []
    for root, _dirs, files in os.walk(src_dir):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src_dir)
            with open(full, encoding="utf-8", errors="replace") as f:
                text = strip_comments(f.read())
            for target in INCLUDE.findall(text):
                resolved = resolve(src_dir, rel, target)
                if resolved is not None:
                    edges.append((rel, resolved))
    return edges


def strongly_connected(graph):
    """Tarjan's strongly connected components of {node: set(nodes)}, each sorted."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph.get(node, ())):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            result.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return result


def shortest_cycle(graph, members, start):
    """The shortest path start -> ... -> start inside `members` (breadth first, names sorted)."""
    previous = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for nxt in sorted(graph[node] & members):
            if nxt == start:
                path = [node]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                return path[::-1] + [start]
            if nxt not in previous:
                previous[nxt] = node
                queue.append(nxt)
    return [start]


def find_problems(src_dir, checks):
    edges = read_includes(src_dir)
    problems = []

    for rel, target in edges if "layers" in checks else ():
        (from_layer, _), (to_layer, _) = folder_of(rel), folder_of(target)
        if from_layer in LAYER_RANK and to_layer in LAYER_RANK:
            if LAYER_RANK[to_layer] > LAYER_RANK[from_layer]:
                problems.append(f"upward include: src/{rel} includes {target} ({from_layer} -> {to_layer})")

    for layer in (g for g in GRAPHS if g in checks):
        graph = defaultdict(set)
        evidence = defaultdict(list)  # (from folder, to folder) -> ["file includes target"]
        for rel, target in edges:
            (from_layer, from_folder), (to_layer, to_folder) = folder_of(rel), folder_of(target)
            if from_layer != layer or to_layer != layer or not from_folder or not to_folder:
                continue
            if from_folder == to_folder:
                continue
            graph[from_folder].add(to_folder)
            evidence[(from_folder, to_folder)].append(f"src/{rel} includes {target}")
        for component in strongly_connected(graph):
            if len(component) < 2:
                continue
            members = set(component)
            names = ", ".join(f"{layer}/{f}" for f in component)
            problems.append(f"folder cycle among {names}:")
            # The shortest circle through each folder, with (some of) the includes that make it.
            seen, cycles = set(), []
            for start in component:
                cycle = shortest_cycle(graph, members, start)
                key = frozenset(zip(cycle, cycle[1:]))
                if key not in seen:
                    seen.add(key)
                    cycles.append(cycle)
            for cycle in cycles:
                problems.append("  " + " -> ".join(f"{layer}/{f}" for f in cycle))
                for a, b in zip(cycle, cycle[1:]):
                    lines = evidence[(a, b)]
                    problems.extend(f"      {line}" for line in lines[:EVIDENCE_SHOWN])
                    if len(lines) > EVIDENCE_SHOWN:
                        problems.append(f"      ... and {len(lines) - EVIDENCE_SHOWN} more {layer}/{a} -> {layer}/{b}")
            # An include between two folders that every circle takes is most likely the one to undo.
            common = set.intersection(*(set(zip(c, c[1:])) for c in cycles))
            for a, b in sorted(common):
                problems.append(f"  every circle above goes {layer}/{a} -> {layer}/{b}:")
                problems.extend(f"      {line}" for line in evidence[(a, b)])

    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Fails on upward includes and folder cycles in src/.")
    parser.add_argument("--check", action="append", choices=("layers",) + GRAPHS,
                        help="what to check (repeatable); all of them when not given")
    parser.add_argument("src_dir", nargs="?", default=os.path.join(here, "..", "src"))
    args = parser.parse_args()
    checks = set(args.check or ("layers",) + GRAPHS)
    problems = find_problems(os.path.normpath(args.src_dir), checks)
    for line in problems:
        print(line)
    if problems:
        print("folders must depend one way: move the shared code down, or the code that ties them up")
        return 1
    print("folders depend one way:", ", ".join(sorted(checks)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
