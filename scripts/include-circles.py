#!/usr/bin/env python3
"""Include circles of the library, on the file-level include graph and folded to folders.

A unit is a header with its sources (thing.h, thing.cpp and its aspect files thing_aspect.cpp);
an edge is a quoted #include of another unit. Tests, benchmarks and build folders are left out.
Fails (exit 1) when a circle holds more units than allowed, when one holds a unit of
app/mainwindow/, when a file outside app/ includes a main-window header, or when the graph folded
to folders (each top-level folder one node, app/ counted as its subfolders) has any circle.

    scripts/include-circles.py [--max N] [--list] [--folders]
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


def folder_of(path):
    """The node of a file on the folder graph: its top-level folder, or app/'s subfolder."""
    parts = path.split(os.sep)
    if parts[0] == "app" and len(parts) > 2:
        return "app/" + parts[1]
    return parts[0]


def include_graph(root):
    """The unit graph, the includes of main-window headers from outside app/, and the folder
    graph with one example include per edge."""
    files = sorted(source_files(root))
    existing = set(files)
    graph = {}
    outside = []
    folders = {}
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
                    source_folder, target_folder = folder_of(path), folder_of(candidate)
                    edges = folders.setdefault(source_folder, {})
                    folders.setdefault(target_folder, {})
                    if target_folder != source_folder:
                        edges.setdefault(target_folder, f"{path} includes {candidate}")
                    break
    return graph, outside, folders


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
    parser.add_argument("--folders", action="store_true", help="print the folders bottom up")
    arguments = parser.parse_args()

    graph, outside, folder_graph = include_graph(arguments.root)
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
    folder_circles = circles({folder: set(edges) for folder, edges in folder_graph.items()})
    for component in folder_circles:
        print(f"folders in a circle: {', '.join(component)}")
        members = set(component)
        for folder in component:
            for target, example in sorted(folder_graph[folder].items()):
                if target in members:
                    print(f"  {folder} -> {target}: {example}")
    failed = failed or bool(folder_circles)
    if arguments.folders and not folder_circles:
        print("folders bottom up: " + " ".join(bottom_up(folder_graph)))
    largest = len(found[0]) if found else 0
    print(f"{len(graph)} units, {len(found)} circles, the largest of {largest} units; "
          f"{len(folder_graph)} folders, {len(folder_circles)} circles between them")
    return 1 if failed else 0


def bottom_up(folders):
    """The folders in an order where each uses only those before it (the graph has no circle)."""
    placed, order = set(), []
    while len(order) < len(folders):
        ready = sorted(f for f in folders if f not in placed and set(folders[f]) <= placed)
        order.extend(ready)
        placed.update(ready)
    return order


if __name__ == "__main__":
    sys.exit(main())
