"""The browser build against the native one, in headless Chromium served from 127.0.0.1.

1. The same game: the walkthrough of level 1 is recorded as a demo by the native
   zelvar-replay; the browser's zelvar-replay (build-web/test/) replays it and must
   match every checkpoint and end in the state the native replay ends in.
2. The page: after a click on its overlay the game draws its menu and its sound runs;
   Return and SPACE start a game; F8 writes a screenshot and the game goes on; F5
   writes a quick save that is in the browser's storage after the page is loaded again;
   a (simulated) standard gamepad's A button starts a game and leaves the briefing.
3. The other way: a demo recorded in the page (?record), with walking, turning and
   firing through the browser's input and the game left with the menu's "Выход", replays
   exactly in the native zelvar-replay.

Usage: python3 tests/web/web_test.py ROOT (build/ and build-web/ built). Exit 0 passes."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Server  # noqa: E402

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else '.')
GAME = os.path.join(ROOT, 'build', 'game')
WEB = os.path.join(ROOT, 'build-web')
HOME = '/home/web_user'
failures = []


def check(condition, what):
    print(('ok   ' if condition else 'FAIL ') + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def open_page(browser, url, what):
    """Loads url and waits until the new page (not the one before it) has its runtime."""
    browser.evaluate('window.zelvarOldPage = true')
    browser.go(url)
    return check(browser.wait_for('!window.zelvarOldPage && window.Module && window.zelvarTimes ? '
                                  'zelvarTimes.loaded || false : false', 60), what)


def end_state(output):
    lines = [l for l in output.splitlines() if l.startswith('end state ')]
    return lines[-1][len('end state '):] if lines else None


def native_demo(work):
    """Records the walkthrough natively; the demo's text and the native replay's end state."""
    folder = os.path.join(work, 'game')
    shutil.copytree(GAME, folder)
    demo = os.path.join(work, 'walkthrough.demo')
    level = ['--level', 'level1.dat']  # the walkthrough wins level 1 as the only level
    subprocess.run([os.path.join(folder, 'zelvar-replay'), '--dir', folder, *level, '--record', demo,
                    os.path.join(ROOT, 'tests', 'replay', 'walkthrough.txt')],
                   check=True, stdout=subprocess.DEVNULL)
    replay = subprocess.run([os.path.join(folder, 'zelvar-replay'), '--dir', folder, *level, demo],
                            capture_output=True, text=True)
    check(replay.returncode == 0 and 'demo replayed exactly' in replay.stdout, 'the native replay of the demo passes')
    with open(demo) as f:
        return f.read(), end_state(replay.stdout), level


def replay_in_browser(browser, server, demo, native_end, level):
    browser.go(server.url('test/replay.html'))
    check(browser.wait_for("typeof zelvarReplay == 'function'", 60), 'the replay page loads')
    result = browser.evaluate(f'zelvarReplay({json.dumps(demo)}, {json.dumps(level)})')
    output = result['output']
    print(f'     browser replay: status {result["status"]}, {result["ms"]:.0f} ms')
    check(result['status'] == 0 and 'demo replayed exactly' in output,
          'the browser replays the native demo exactly (every checkpoint)')
    browser_end = end_state(output)
    check(native_end is not None and browser_end == native_end,
          f'end state in the browser {browser_end} == native {native_end}')
    if failures:
        print('\n'.join(output.splitlines()[-25:]))


def page(browser, server):
    open_page(browser, server.url('zelvar.html'), 'the page loads its data and code')
    browser.click(640, 400)
    check(browser.wait_for('zelvarTimes.menu', 60), 'a click on the overlay starts the game: its menu is drawn')
    # Chromium runs here as browsers do for players: no sound before a click on the page.
    check(browser.wait_for("Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state == 'running'",
                           10), 'the sound output runs (started by the click)')
    # Return highlights the first enabled button ("Новая игра"), Return again presses it.
    # SPACE leaves the level's briefing picture for play.
    browser.key('Enter', 'Enter', 13)
    browser.key('Enter', 'Enter', 13)
    time.sleep(1)
    browser.key(' ', 'Space', 32)
    time.sleep(1)
    passes = browser.evaluate('zelvarPasses.count')
    check(passes > 10, f'the main loop runs in the page ({passes} passes)')
    saves = HOME + '/.local/share/zelvar/saves'
    listing = f"(() => {{ try {{ return FS.readdir('{saves}').filter(n => n.endsWith('.sav')); }} " \
              "catch (e) { return []; } })()"
    before = browser.evaluate(listing)
    browser.key('F5', 'F5', 116)  # quick save; the page must not be reloaded by it
    check(browser.wait_for(f'{listing}.length > {len(before)}', 20), 'F5 writes a quick save')
    check(browser.evaluate('zelvarTimes.start !== undefined'), 'F5 is the game\'s, not the browser\'s reload')
    # A screenshot (F8): written at once, as a page has no thread for it.
    shots = HOME + '/.local/share/zelvar/screenshots'
    browser.key('F8', 'F8', 119)
    check(browser.wait_for(f"(() => {{ try {{ return FS.readdir('{shots}').some(n => n.endsWith('.png')); }} "
                           "catch (e) { return false; } })()", 20), 'F8 writes a screenshot')
    running = browser.evaluate('zelvarPasses.count')
    time.sleep(0.5)
    check(browser.evaluate('zelvarPasses.count') > running, 'the game goes on after the screenshot')
    # The copy to IndexedDB follows the writes; reload once it is done.
    check(browser.wait_for('!flushing', 20), 'the save is copied to the browser storage')
    open_page(browser, server.url('zelvar.html'), 'the page loads again')
    after = browser.evaluate(listing)
    check(len(after) > len(before), f'the quick save is still there after a reload ({after})')


# A standard gamepad as the browser's gamepad API reports one (headless Chromium has no
# pad of its own): the page's navigator.getGamepads gives it, and its connection event
# is sent; padPress(button, down) changes a button as a real pad would.
FAKE_PAD = """(() => {
  const pad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                timestamp: 1, axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  navigator.getGamepads = () => [pad, null, null, null];
  const event = new Event('gamepadconnected');
  Object.defineProperty(event, 'gamepad', { value: pad });
  window.dispatchEvent(event);
  window.padPress = (button, down) => {
    pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
    pad.timestamp++;
  };
  return true;
})()"""


def pad(server):
    """The pad through SDL's gamepad support: A starts a new game from the menu and
    leaves the briefing for play, where F5 can save (it cannot on the briefing). In a
    browser of its own, with nothing saved (a save would make A load it instead)."""
    browser = Browser()
    try:
        pad_steps(browser, server)
    finally:
        browser.close()


def pad_steps(browser, server):
    saves = HOME + '/.local/share/zelvar/saves'
    listing = f"(() => {{ try {{ return FS.readdir('{saves}').filter(n => n.endsWith('.sav')).length; }} " \
              "catch (e) { return 0; } })()"
    open_page(browser, server.url('zelvar.html'), 'the page loads for the pad')
    browser.click(640, 400)
    browser.wait_for('zelvarTimes.menu', 60)
    browser.evaluate(FAKE_PAD)
    time.sleep(0.5)
    for _ in range(3):  # highlight "Новая игра", press it, leave the briefing
        browser.evaluate('padPress(0, true)')
        time.sleep(0.2)
        browser.evaluate('padPress(0, false)')
        time.sleep(0.8)
    before = browser.evaluate(listing)
    browser.key('F5', 'F5', 116)
    check(browser.wait_for(f'{listing} > {before}', 10), 'the pad (button A) starts a game and leaves the briefing')


def browser_demo(browser, server, work):
    """A demo recorded in the page (real input through SDL's browser backend) replays
    exactly in the native zelvar-replay."""
    open_page(browser, server.url('zelvar.html?record'), 'the page loads to record a demo')
    browser.click(640, 400)
    browser.wait_for('zelvarTimes.menu', 60)
    browser.key('Enter', 'Enter', 13)
    browser.key('Enter', 'Enter', 13)
    time.sleep(1)
    browser.key(' ', 'Space', 32)
    time.sleep(0.5)
    # Walk, turn with the mouse and fire for a few seconds.
    browser.call('Input.dispatchKeyEvent', type='keyDown', key='w', code='KeyW', windowsVirtualKeyCode=87)
    for step in range(40):
        browser.call('Input.dispatchMouseEvent', type='mouseMoved', x=640 + (step % 10) * 8, y=400)
        if step % 10 == 9:
            browser.click(700, 300)
        time.sleep(0.1)
    browser.call('Input.dispatchKeyEvent', type='keyUp', key='w', code='KeyW', windowsVirtualKeyCode=87)
    # The first ESC frees the pointer (the browser's rule), the second opens the menu.
    browser.key('Escape', 'Escape', 27)
    time.sleep(0.3)
    browser.key('Escape', 'Escape', 27)
    time.sleep(0.3)
    # Left as a player leaves it: the menu's "Выход", then "ДА" (the pointer moved there
    # first, as a hand on a mouse does).
    for fx, fy in ((150, 140), (265, 169)):
        x, y = browser.evaluate(f"(() => {{ const r = document.getElementById('canvas').getBoundingClientRect(); "
                                f"return [r.left + {fx} * r.width / 640, r.top + {fy} * r.height / 480]; }})()")
        for step in range(5, -1, -1):
            browser.call('Input.dispatchMouseEvent', type='mouseMoved', x=x - 4 * step, y=y)
            time.sleep(0.05)
        browser.click(x, y)
        time.sleep(0.5)
    check(browser.wait_for("!!document.getElementById('demos').querySelector('a')", 20),
          'the game ends and its demo is offered for download')
    text = browser.evaluate("(() => { const n = FS.readdir(demoFolder).filter(n => n.endsWith('.demo'))[0]; "
                            "return new TextDecoder().decode(FS.readFile(demoFolder + '/' + n)); })()")
    checkpoints = sum(1 for line in text.splitlines() if line.startswith('checksum '))
    demo = os.path.join(work, 'browser.demo')
    with open(demo, 'w') as f:
        f.write(text)
    folder = os.path.join(work, 'game')
    replay = subprocess.run([os.path.join(folder, 'zelvar-replay'), '--dir', folder, demo],
                            capture_output=True, text=True)
    check(replay.returncode == 0 and 'demo replayed exactly' in replay.stdout and checkpoints >= 1,
          f'the demo recorded in the browser replays exactly in the native game ({checkpoints} checkpoints)')
    if replay.returncode != 0:
        print(replay.stdout[-1500:] + replay.stderr[-1500:])


def main():
    for path in (os.path.join(GAME, 'zelvar-replay'), os.path.join(WEB, 'zelvar.html'),
                 os.path.join(WEB, 'test', 'replay.html')):
        if not os.path.exists(path):
            sys.exit(f'{path} is missing: build with scripts/build.sh and scripts/web.sh first')
    work = tempfile.mkdtemp(prefix='zelvar-web-test-')
    server = Server(WEB)
    browser = Browser()
    try:
        demo, native_end, level = native_demo(work)
        replay_in_browser(browser, server, demo, native_end, level)
        page(browser, server)
        pad(server)
        browser_demo(browser, server, work)
        errors = [line for line in browser.console if line.startswith('exception')]
        check(not errors, 'no uncaught exception in the pages' + (': ' + errors[0][:500] if errors else ''))
    finally:
        browser.close()
        server.close()
        shutil.rmtree(work, ignore_errors=True)
    print('web test: ' + ('passed' if not failures else f'{len(failures)} failed'))
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
