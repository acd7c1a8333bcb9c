#!/usr/bin/env python3
"""scripts/check-layers.py on small source trees: each planted include that breaks the
layers must be reported at its file and line, and each allowed one must pass.
Usage: check_layers_test.py   (exit 0 when every case holds)
"""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).resolve().parent.parent / "scripts" / "check-layers.py"

# A tree that passes: one module in every layer, each including the one below it.
CLEAN = {
    "sys/atomic_file.h": "#pragma once\n",
    "sys/atomic_file.cpp": '#include "sys/atomic_file.h"\nint f() { return rename("a.tmp", "a"); }\n',
    "base/wrapping.h": "#pragma once\n",
    "tovik/tovik.h": '#include "base/wrapping.h"\n',
    "world/world.h": '#include "tovik/tovik.h"\n#include "base/wrapping.h"\n',
    "world/world.cpp": '#include "world/world.h"\n#include <vector>\n',
    "sim/tick.h": '#include "world/world.h"\n',
    "render/view.h": '#include "sim/tick.h"\n',
    "platform/platform.h": '#include "base/wrapping.h"\n',
    "platform/platform_sdl.cpp": '#include <SDL.h>\n#include "platform/platform.h"\n',
    "config/settings_file.h": '#include "platform/platform.h"\n#include "sys/atomic_file.h"\n',
    "game/menu.h": '#include "platform/platform.h"\n#include "config/settings_file.h"\n',
    "game/menu.cpp": '#include "menu.h"\n',
    "shell/window_proc.h": '#include "game/menu.h"\n#include "platform/platform.h"\n',
    "shell/window_proc.cpp": '#include "window_proc.h"\n',
}

# (file, its text, what the report must say about its line 2; None: it must pass)
CASES = [
    ("shell/screen.cpp", '#include <vector>\n#include "SDL.h"\n', "only the SDL backend"),
    ("shell/screen.cpp", '#include <vector>\n#include <SDL2/SDL_events.h>\n', "only the SDL backend"),
    ("render/draw.cpp", '#include <vector>\n#include "../shell/window_proc.h"\n', "render must not include the shell layer"),
    ("render/draw.cpp", '#include <vector>\n#include "../game/menu.h"\n', "render must not include the game layer"),
    ("render/draw.cpp", '#include <vector>\n#include "./../platform/platform.h"\n',
     "render must not include the platform layer"),
    ("world/file.cpp", '#include <vector>\n#include <sim/tick.h>\n', "world must not include the sim layer"),
    ("base/numbers.h", '#pragma once\n#include "world/world.h"\n', "base must not include the world layer"),
    ("tovik/decide.cpp", '#include "tovik.h"\n#include "world/world.h"\n', "the bot module includes nothing"),
    ("tovik/decide.cpp", '#include "tovik.h"\n#include "../sim/tick.h"\n', "the bot module includes nothing"),
    ("sim/move.cpp", '#include <vector>\n#include "../../tests/test_support.h"\n', "outside the source folder"),
    ("sim/move.cpp", '#include <vector>\n#include "tools/level_map.h"\n', "tools/ is no layer"),
    ("platform/sdl.h", '#pragma once\n#include <SDL.h>\n', "only the SDL backend"),
    ("audio/mixer.cpp", '#include <vector>\n#include "sim/weapons.h"\n', "audio must not include the sim layer"),
    ("world/doors.cpp", '#include <vector>\n#include "audio/sound_events.h"\n', "world must not include the audio layer"),
    ("audio/device.cpp", '#include <vector>\n#include <SDL.h>\n', "only the SDL backend"),
    ("platform/gamepad.cpp", '#include <vector>\n#include <SDL.h>\n', "only the SDL backend"),
    # The platform reads nothing of the game: the game tells it what it needs.
    ("platform/sdl_input.cpp", '#include <SDL.h>\n#include "world/game_state.h"\n', "the platform includes nothing"),
    ("platform/pad_layout.cpp", '#include <vector>\n#include "../world/world.h"\n', "the platform includes nothing"),
    ("platform/frame.cpp", '#include <vector>\n#include "render/frame_buffer.h"\n', "the platform includes nothing"),
    ("platform/timer.cpp", '#include <vector>\n#include <sim/tick.h>\n', "the platform includes nothing"),
    ("platform/settings.cpp", '#include <vector>\n#include "audio/sound_settings.h"\n', "the platform includes nothing"),
    ("platform/settings.h", '#pragma once\n#include "shell/window_proc.h"\n', "platform must not include the shell layer"),
    ("platform/pad_layout.cpp", '#include <vector>\n#include "game/screen_cues.h"\n', "platform must not include the game layer"),
    ("platform/sdl_input.cpp", '#include <SDL.h>\n#include "../game/menu.h"\n', "platform must not include the game layer"),
    # The configuration hands the platform and the audio plain records; they never read it.
    ("platform/settings.h", '#pragma once\n#include "config/settings_file.h"\n', "platform must not include the config layer"),
    ("platform/key_bindings.cpp", '#include <vector>\n#include "../config/key_list.h"\n',
     "platform must not include the config layer"),
    ("audio/mixer.cpp", '#include <vector>\n#include "config/settings_file.h"\n', "audio must not include the config layer"),
    ("config/settings_file.cpp", '#include <vector>\n#include "shell/window_proc.h"\n', "config must not include the shell layer"),
    ("config/settings_file.cpp", '#include <vector>\n#include "game/save_actions.h"\n', "config must not include the game layer"),
    # The game's flow knows nothing of the shell that runs it (start-up, main loop, demos).
    ("game/save_actions.cpp", '#include <vector>\n#include "shell/demo_recorder.h"\n', "game must not include the shell layer"),
    ("game/menu.cpp", '#include "menu.h"\n#include "../shell/window_proc.h"\n', "game must not include the shell layer"),
    ("game/screen_input.cpp", '#include <vector>\n#include <SDL.h>\n', "only the SDL backend"),
    ("sys/regular_file.cpp", '#include <vector>\n#include "base/wrapping.h"\n', "sys must not include the base layer"),
    ("sys/file_places.cpp", '#include <vector>\n#include "world/world.h"\n', "sys must not include the world layer"),
    # A file of the game that renames files into place outside the atomic writer.
    ("shell/demo_file.cpp", '#include <cstdio>\nbool Done() { return std::rename("d.partial", "d") == 0; }\n',
     "outside the atomic writer"),
    ("world/save_file.cpp", '#include <cstdio>\n  if (::rename(tmp, path) != 0) return false;\n',
     "outside the atomic writer"),
    ("game/save_slots.cpp", '#include <cstdio>\n    std::rename(slot.Path.c_str(), older.c_str());\n',
     "outside the atomic writer"),
    ("sys/ini_file.cpp", '#include <cstdio>\nint r = renameat(AT_FDCWD, "a", AT_FDCWD, "b");\n', "outside the atomic writer"),
    # Allowed: the backend's own files, the layers below, the bot module's headers.
    ("platform/sdl_window.cpp", '#include "platform/platform.h"\n#include <SDL.h>\n', None),
    ("platform/sdl_input.cpp", '#include "platform/platform.h"\n#include "SDL.h"\n', None),
    ("platform/sdl_gamepad.cpp", '#include "base/wrapping.h"\n#include "sys/file_places.h"\n', None),
    ("render/draw.cpp", '#include <vector>\n#include "../world/world.h"\n', None),
    ("tovik/decide.cpp", '#include "tovik.h"\n#include "../base/wrapping.h"\n', None),
    ("sim/move.cpp", '#include "sim/tick.h"\n#include "tovik/tovik.h"\n', None),
    ("sim/weapons.cpp", '#include <vector>\n#include "audio/sound_events.h"\n', None),
    ("audio/listener.cpp", '#include <vector>\n#include "world/world.h"\n', None),
    ("world/save_file.cpp", '#include <vector>\n#include "sys/atomic_file.h"\n', None),
    ("base/cp1251_text.cpp", '#include <vector>\n#include "../sys/atomic_file.h"\n', None),
    ("config/settings_file.cpp", '#include "audio/sound_settings.h"\n#include "platform/settings.h"\n', None),
    ("game/menu.cpp", '// never rename(a, b) here\nint RenameLevel(); int x = RenameLevel();\n', None),
    # The game calls the platform and reads the configuration; the shell runs the game.
    ("game/screen_cues.cpp", '#include "platform/platform.h"\n#include "config/key_list.h"\n', None),
    ("game/screen_frame.cpp", '#include "render/play_screen.h"\n#include "../world/world.h"\n', None),
    ("shell/frame_driver.cpp", '#include "game/screen_frame.h"\n#include "platform/platform.h"\n', None),
]

# Whole-tree faults: (files to add, what the report must say)
TREE_CASES = [
    ({"world/a.h": '#include "world/b.h"\n', "world/b.h": '#include "world/a.h"\n'}, "circle of includes: world/a"),
    ({"tools/x.cpp": "\n"}, "tools/x.cpp: tools/ is no layer"),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        result = subprocess.run([sys.executable, str(CHECK), root], capture_output=True, text=True)
        return result.returncode, result.stdout


def main():
    failures = []
    code, out = run(CLEAN)
    if code != 0:
        failures.append(f"the clean tree is refused:\n{out}")
    for name, text, expected in CASES:
        code, out = run({**CLEAN, name: text})
        if expected is None:
            if code != 0:
                failures.append(f"{name} {text!r}: refused though allowed:\n{out}")
        elif code != 1 or not any(line.startswith(f"{name}:2: ") and expected in line for line in out.splitlines()):
            failures.append(f"{name} {text!r}: exit {code}, expected '{name}:2: ...{expected}', got:\n{out}")
    for extra, expected in TREE_CASES:
        code, out = run({**CLEAN, **extra})
        if code != 1 or expected not in out:
            failures.append(f"{sorted(extra)}: exit {code}, expected '{expected}', got:\n{out}")
    for failure in failures:
        print("FAIL:", failure)
    cases = len(CASES) + len(TREE_CASES) + 1
    print(f"check-layers: {cases - len(failures)} of {cases} cases hold")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
