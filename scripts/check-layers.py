#!/usr/bin/env python3
"""Keeps the game's layers reading top-down: shell -> platform -> render -> sim -> world -> base.

A file may include its own layer and the layers below it. The bot module (tovik/)
includes only itself and base/; every layer may include the bot module's shared
headers. Within and across layers no two modules (a .h with its .cpp) may include each
other, directly or round a longer circle. Only the SDL backend (platform/platform_sdl.cpp
and its parts, platform/sdl_*.cpp) includes SDL.
Usage: check-layers.py [SRC_DIR]   (exit 0 clean, 1 with one line per violation)
"""
import pathlib
import re
import sys

RANK = {"base": 0, "tovik": 0, "world": 1, "sim": 2, "render": 3, "platform": 4, "shell": 5}
SDL_BACKEND = "platform/platform_sdl.cpp"
SDL_BACKEND_PART = re.compile(r"^platform/sdl_[^/]*\.cpp$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def is_sdl_backend(rel):
    return rel.as_posix() == SDL_BACKEND or SDL_BACKEND_PART.match(rel.as_posix()) is not None


def module(path):
    return str(path.with_suffix(""))


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    problems = []
    edges = {}
    for file in sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp")):
        rel = file.relative_to(src)
        layer = rel.parts[0]
        deps = edges.setdefault(module(rel), set())
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            where = f"{rel}:{number}"
            if kind == "<":
                if name.startswith("SDL") and not is_sdl_backend(rel):
                    problems.append(f"{where}: only {SDL_BACKEND} and platform/sdl_*.cpp include SDL ({name})")
                continue
            target = pathlib.PurePosixPath(name)
            if len(target.parts) == 1:  # a sibling in the same folder
                target = pathlib.PurePosixPath(layer) / target
            other = target.parts[0]
            if layer == "tovik" and other not in ("tovik", "base"):
                problems.append(f"{where}: the bot module includes nothing of the game ({name})")
            elif other != "tovik" and RANK.get(other, -1) > RANK.get(layer, -1):
                problems.append(f"{where}: {layer} must not include the {other} layer above it ({name})")
            if module(pathlib.Path(target)) != module(rel):
                deps.add(module(pathlib.Path(target)))
    problems += [f"circle of includes: {' -> '.join(c)}" for c in circles(edges)]
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"layers: {len(edges)} modules, no upward include, no circle")
    return 0


def circles(edges):
    """Strongly connected groups of more than one module (Tarjan), each as a closed path."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(start):
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = len(index)
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    found.append(sorted(group) + [sorted(group)[0]])

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return found


if __name__ == "__main__":
    sys.exit(main())
