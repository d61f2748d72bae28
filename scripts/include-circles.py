#!/usr/bin/env python3
"""Include circles of the library, on the file-level include graph.

A unit is a header with its sources (thing.h, thing.cpp and its aspect files thing_aspect.cpp);
an edge is a quoted #include of another unit. Tests, benchmarks and build folders are left out.
Fails (exit 1) when a circle holds more units than allowed, when one holds a unit of
app/mainwindow/, or when a file outside app/ includes a main-window header.

    scripts/include-circles.py [--max N] [--list]
"""
import argparse
import os
import re
import sys

LEFT_OUT = {"tests", "bench", ".git", ".ci"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
MAIN_WINDOW = "app/mainwindow/"


def source_files(root):
    for folder, subfolders, names in os.walk(root):
        relative = os.path.relpath(folder, root)
        top = relative.split(os.sep)[0]
        if top in LEFT_OUT or top.startswith("build"):
            subfolders[:] = []
            continue
        for name in names:
            if name.endswith((".cpp", ".h", ".inc")):
                yield os.path.normpath(os.path.join(relative, name))


def unit_of(path, existing):
    stem, suffix = os.path.splitext(path)
    if suffix != ".cpp" or stem + ".h" in existing:
        return stem
    # thing_aspect.cpp belongs to thing.h
    head = stem
    while "_" in os.path.basename(head):
        head = head.rsplit("_", 1)[0]
        if head + ".h" in existing:
            return head
    return stem


def include_graph(root):
    files = sorted(source_files(root))
    existing = set(files)
    graph = {}
    outside = []
    for path in files:
        unit = unit_of(path, existing)
        targets = graph.setdefault(unit, set())
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
            included = INCLUDE.findall(text.read())
        for name in included:
            for candidate in (os.path.normpath(name), os.path.normpath(os.path.join(os.path.dirname(path), name))):
                if candidate in existing:
                    if candidate.startswith(MAIN_WINDOW) and not path.startswith("app/"):
                        outside.append(f"{path} includes {candidate}")
                    target = unit_of(candidate, existing)
                    if target != unit:
                        targets.add(target)
                    break
    return graph, outside


def circles(graph):
    """Strongly connected components of more than one unit (Tarjan, without recursion)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in graph:
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for target in edges:
                if target not in index:
                    index[target] = low[target] = counter
                    counter += 1
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(graph.get(target, ())))))
                    advanced = True
                    break
                if target in on_stack:
                    low[node] = min(low[node], index[target])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return sorted(found, key=len, reverse=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--max", type=int, default=20, help="the most units a circle may hold")
    parser.add_argument("--list", action="store_true", help="print every circle with its units")
    arguments = parser.parse_args()

    graph, outside = include_graph(arguments.root)
    found = circles(graph)
    failed = False
    for component in found:
        folders = sorted({unit.split("/")[0] for unit in component})
        too_large = len(component) > arguments.max
        holds_window = any(unit.startswith(MAIN_WINDOW) for unit in component)
        if arguments.list or too_large or holds_window:
            print(f"{len(component)} units in {', '.join(folders)}: {' '.join(component)}")
        if too_large:
            print(f"  more than {arguments.max} units")
        if holds_window:
            print("  holds the main window")
        failed = failed or too_large or holds_window
    for line in outside:
        print(line)
    failed = failed or bool(outside)
    largest = len(found[0]) if found else 0
    print(f"{len(graph)} units, {len(found)} circles, the largest of {largest} units")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
