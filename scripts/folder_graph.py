#!/usr/bin/env python3
"""Which folder of the game includes which, from the #include lines of its
C++ files, and every pair of folders that reach each other however far
round. Counted twice: with host/sdl, host/web and host/headless as folders of
their own, and with all of host/ as one.

  scripts/folder_graph.py [SOURCE_DIR] [--check]

With --check it ends 1 when any pair reaches each other.
"""
import collections
import os
import re
import sys

SKIP = ("build", "tests", "fuzz", "bench", ".git", "docs", "web", "dist", "cmake", "scripts")
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def folder(path, split_host):
    parts = path.split("/")
    if split_host and parts[0] == "host" and len(parts) > 2:
        return "host/" + parts[1]
    return parts[0]


def edges_of(root, split_host):
    edges = collections.defaultdict(set)
    for d, _, files in os.walk(root):
        rel = os.path.relpath(d, root)
        if rel.split("/")[0].startswith(SKIP):
            continue
        for f in files:
            if not f.endswith((".cpp", ".h")):
                continue
            src = folder(os.path.normpath(os.path.join(rel, f)), split_host)
            with open(os.path.join(d, f), errors="replace") as text:
                for line in text:
                    m = INCLUDE.match(line)
                    if m and "/" in m.group(1):
                        target = folder(m.group(1), split_host)
                        if target != src:
                            edges[src].add(target)
    return edges


def reach(edges, start):
    seen, stack = set(), [start]
    while stack:
        for y in edges.get(stack.pop(), ()):
            if y not in seen:
                seen.add(y)
                stack.append(y)
    return seen


def main():
    args = [a for a in sys.argv[1:] if a != "--check"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = 0
    for split_host, title in ((True, "host/* apart"), (False, "host/ as one")):
        edges = edges_of(root, split_host)
        print(f"# {title}")
        for s in sorted(edges):
            print(s, "->", " ".join(sorted(edges[s])))
        nodes = set(edges) | {t for v in edges.values() for t in v}
        pairs = [(a, b) for a in sorted(nodes) for b in sorted(nodes)
                 if a < b and b in reach(edges, a) and a in reach(edges, b)]
        print(len(pairs), "pairs reach each other:", pairs)
        found += len(pairs)
    if "--check" in sys.argv and found:
        sys.exit(1)


if __name__ == "__main__":
    main()
