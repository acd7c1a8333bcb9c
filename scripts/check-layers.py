#!/usr/bin/env python3
"""Keeps the game's layers reading top-down: shell -> game -> config -> platform -> render -> sim -> audio -> world -> base -> sys.

sys/ holds the operating system's services (files, where they live, the atomic writer,
PNG) and includes nothing of the game. No file renames a file into place but the atomic
writer (sys/atomic_file.cpp): a call of rename, renameat or renameat2 anywhere else is
refused.

A file may include its own layer and the layers below it. The bot module (tovik/)
includes only itself and base/; every layer may include the bot module's shared
headers. The configuration (config/: the settings file, the names of keys and pad
controls) reads text into the plain records of the platform and the audio, which
never include it. The platform serves the game without reading it: it includes nothing of
world/, sim/, render/, audio/, config/, game/ or shell/ (the operating system's services it
needs are in sys/); the game's flow (game/: the screens, their keys and buttons, level
advance, saves) tells it what it needs, and the shell (start-up, the main loop, the window
procedure's dispatch, demos) runs it, so only those two call it. The game knows nothing of
the shell: what the shell's demo recorder needs of the game it is told (game/demo_notes.h),
and the settings screen reaches the shell's sound device through game/sound_control.h.
Within and across layers no two modules (a .h with its .cpp) may include each
other, directly or round a longer circle. Only the SDL backend (platform/platform_sdl.cpp
and platform/sdl_*.cpp) includes SDL, in either kind of include. A relative include
("../game/menu.h") counts as the file it names.
Usage: check-layers.py [SRC_DIR]   (exit 0 clean, 1 with one line per violation)
"""
import pathlib
import posixpath
import re
import sys

RANK = {"sys": 0, "base": 1, "tovik": 1, "world": 2, "audio": 3, "sim": 4, "render": 5, "platform": 6, "config": 7, "game": 8, "shell": 9}
ATOMIC_WRITER = "sys/atomic_file.cpp"
RENAME = re.compile(r"(?<![\w.>])(?:std::|::)?rename(?:at2?)?\s*\(")
SDL_BACKEND = re.compile(r"platform/(platform_sdl|sdl_\w+)\.cpp")
SDL_BACKEND_NAME = "the SDL backend (platform/platform_sdl.cpp, platform/sdl_*.cpp)"
GAME_LAYERS = ("world", "sim", "render", "audio", "config", "game", "shell")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def module(path):
    return str(pathlib.PurePosixPath(path).with_suffix(""))


def is_sdl(name):
    return pathlib.PurePosixPath(name).parts[0].startswith("SDL")


def game_file(rel, kind, name):
    """The game file an include names, relative to the source folder; None for a
    library header, ".." for a path that leaves the source folder."""
    parts = pathlib.PurePosixPath(name).parts
    if kind == "<":
        return name if parts[0] in RANK else None
    if len(parts) == 1 or parts[0] in (".", ".."):  # beside the including file
        name = posixpath.join(posixpath.dirname(rel), name)
    name = posixpath.normpath(name)
    return ".." if name.startswith("../") or name == ".." else name


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    problems = []
    edges = {}
    for file in sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp")):
        rel = file.relative_to(src).as_posix()
        layer = pathlib.PurePosixPath(rel).parts[0]
        if layer not in RANK:
            problems.append(f"{rel}: {layer}/ is no layer of the game")
            continue
        deps = edges.setdefault(module(rel), set())
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            code = line.split("//", 1)[0]
            if rel != ATOMIC_WRITER and RENAME.search(code):
                problems.append(f"{rel}:{number}: renames a file into place outside the atomic writer ({ATOMIC_WRITER})")
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            where = f"{rel}:{number}"
            if is_sdl(name):
                if not SDL_BACKEND.fullmatch(rel):
                    problems.append(f"{where}: only {SDL_BACKEND_NAME} includes SDL ({name})")
                continue
            target = game_file(rel, kind, name)
            if target is None:
                continue
            if target == "..":
                problems.append(f"{where}: includes a file outside the source folder ({name})")
                continue
            other = pathlib.PurePosixPath(target).parts[0]
            if layer == "tovik" and other not in ("tovik", "base"):
                problems.append(f"{where}: the bot module includes nothing of the game ({name})")
            elif other not in RANK:
                problems.append(f"{where}: {other}/ is no layer of the game ({name})")
            elif other != "tovik" and RANK[other] > RANK[layer]:
                problems.append(f"{where}: {layer} must not include the {other} layer above it ({name})")
            elif layer == "platform" and other in GAME_LAYERS:
                problems.append(f"{where}: the platform includes nothing of the game, which tells it what it needs ({name})")
            if module(target) != module(rel):
                deps.add(module(target))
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
