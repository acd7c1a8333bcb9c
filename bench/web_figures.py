"""The browser build's figures for docs/web.md, measured in headless Chromium served from
127.0.0.1: the page's size, its start time to the menu, the cost of a pass of the main
loop in play, the walkthrough demo's replay in the browser beside the native one, and
screenshots of the overlay, the menu and play (build-web/shots/).

Usage: /usr/bin/python3 bench/web_figures.py [ROOT] (build/ and build-web/ built)."""
import gzip
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else '.')
sys.path.insert(0, os.path.join(ROOT, 'tests', 'web'))
from browser import Browser, Server  # noqa: E402

WEB = os.path.join(ROOT, 'build-web')
GAME = os.path.join(ROOT, 'build', 'game')
SHOTS = os.path.join(WEB, 'shots')


def sizes():
    for name in ('zelvar.wasm', 'zelvar.data', 'zelvar.js', 'zelvar.html'):
        with open(os.path.join(WEB, name), 'rb') as f:
            data = f.read()
        print(f'{name}: {len(data) / 1e6:.2f} MB ({len(gzip.compress(data, 6)) / 1e6:.2f} MB gzipped)')


def start_and_play(server, runs):
    loaded, to_menu = [], []
    for run in range(runs):
        browser = Browser()
        try:
            browser.go(server.url('zelvar.html'))
            browser.wait_for('window.zelvarTimes && zelvarTimes.loaded', 60)
            if run == 0:
                browser.screenshot(os.path.join(SHOTS, 'overlay.png'))
            browser.click(640, 400)
            browser.wait_for('zelvarTimes.menu', 60)
            t = browser.evaluate('zelvarTimes')
            loaded.append(t['loaded'] - t['page'])
            to_menu.append(t['menu'] - t['page'])
            if run > 0:
                continue
            time.sleep(1)
            browser.screenshot(os.path.join(SHOTS, 'menu.png'))
            for key in (('Enter', 'Enter', 13), ('Enter', 'Enter', 13)):
                browser.key(*key)
            time.sleep(1)
            browser.key(' ', 'Space', 32)
            time.sleep(1)
            browser.evaluate('zelvarPasses.reset()')
            time.sleep(10)
            p = browser.evaluate('zelvarPasses')
            browser.screenshot(os.path.join(SHOTS, 'play.png'))
            print(f'play: {p["count"]} passes in 10 s, {p["totalMs"] / p["count"]:.2f} ms a pass on average, '
                  f'{p["maxMs"]:.1f} ms at most (ticks, drawing and showing the frame)')
        finally:
            browser.close()
    print(f'start: runtime ready {statistics.median(loaded):.0f} ms, menu drawn {statistics.median(to_menu):.0f} ms '
          f'after the page began (median of {runs}; the click comes as soon as the page is ready)')


def replay(server):
    work = tempfile.mkdtemp(prefix='zelvar-web-figures-')
    try:
        folder = os.path.join(work, 'game')
        shutil.copytree(GAME, folder)
        demo = os.path.join(work, 'walk.demo')
        level = ['--level', 'level1.dat']
        tool = os.path.join(folder, 'zelvar-replay')
        subprocess.run([tool, '--dir', folder, *level, '--record', demo,
                        os.path.join(ROOT, 'tests', 'replay', 'walkthrough.txt')], check=True, stdout=subprocess.DEVNULL)
        native = []
        for _ in range(3):
            started = time.monotonic()
            subprocess.run([tool, '--dir', folder, *level, demo], check=True, stdout=subprocess.DEVNULL)
            native.append((time.monotonic() - started) * 1000)
        with open(demo) as f:
            text = f.read()
        ticks = sum(int(line.split()[1]) for line in text.splitlines() if line.startswith('ticks '))
        browser = Browser()
        try:
            web = []
            for _ in range(3):
                # A fresh page each time: the tool's globals are a program's, good for one run.
                browser.go(server.url('test/replay.html'))
                browser.wait_for("typeof zelvarReplay == 'function'", 60)
                result = browser.evaluate(f'zelvarReplay({json.dumps(text)}, {json.dumps(level)})')
                if result['status'] != 0:
                    sys.exit('the browser replay failed:\n' + result['output'][-2000:])
                web.append(result['ms'])
        finally:
            browser.close()
        print(f'walkthrough demo ({ticks} ticks, each with a frame drawn): native {min(native):.0f} ms, '
              f'browser {min(web):.0f} ms (best of 3; the native time includes starting the process)')
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    os.makedirs(SHOTS, exist_ok=True)
    server = Server(WEB)
    try:
        sizes()
        start_and_play(server, 3)
        replay(server)
    finally:
        server.close()
    print(f'screenshots in {SHOTS}')


if __name__ == '__main__':
    main()
