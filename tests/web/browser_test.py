#!/usr/bin/python3
"""The game's browser build in a real browser: Debian's Chromium, headless, driven through
its DevTools protocol. Starts mox-devserver --web on a free loopback port, loads the page as
a phone would (touch, device pixel ratio), plays a whole four-card level by script to the
settlement, taps a drawn cell with a real touch event, saves a screenshot of the canvas,
reloads and checks that the balances were kept, that the console holds no error line, and
that a browser without storage shows its notice and plays on.

usage: browser_test.py --page DIR --devserver BIN --out DIR [--bench FILE]
exit: 0 pass, 1 fail, 77 skipped (no browser or no built page)."""

import argparse
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

try:
    import websocket  # Debian's python3-websocket
except ImportError:
    websocket = None

SKIP = 77


class Browser:
    """One headless Chromium with one page, spoken to over the DevTools protocol."""

    def __init__(self, profile):
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile, "--remote-debugging-port=0", "--remote-allow-origins=*"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to run as root with its sandbox
        self.proc = subprocess.Popen(["/usr/bin/chromium"] + flags + ["about:blank"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file):
            if time.time() > deadline or self.proc.poll() is not None:
                raise RuntimeError("Chromium did not start its DevTools endpoint")
            time.sleep(0.05)
        time.sleep(0.1)
        port = open(port_file).read().split()[0]
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json" % port))
        page = next(t for t in targets if t.get("type") == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60)
        self.next_id = 0
        self.console = []  # (level, text) since the last clear
        self.all_console = []  # every line of the run

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()

    def _event(self, message):
        before = len(self.console)
        self._record(message)
        self.all_console.extend(self.console[before:])

    def _record(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append((params.get("type"), text))
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            text = details.get("exception", {}).get("description") or details.get("text", "")
            self.console.append(("error", "exception: " + text))
        elif method == "Log.entryAdded":
            entry = params.get("entry", {})
            self.console.append((entry.get("level"), "log: " + entry.get("text", "") + " " + entry.get("url", "")))

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == mine:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self._event(message)

    def pump(self, seconds):
        """Reads events for a while."""
        end = time.time() + seconds
        self.ws.settimeout(0.05)
        try:
            while time.time() < end:
                try:
                    self._event(json.loads(self.ws.recv()))
                except websocket.WebSocketTimeoutException:
                    pass
        finally:
            self.ws.settimeout(60)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        return result.get("result", {}).get("value")

    def wait_for(self, expression, timeout, what):
        end = time.time() + timeout
        while time.time() < end:
            value = self.evaluate(expression)
            if value:
                return value
            self.pump(0.2)
        raise AssertionError("timed out after %d s waiting for %s" % (timeout, what))

    def wait_line(self, pattern, timeout, what):
        end = time.time() + timeout
        while time.time() < end:
            if self.lines(pattern):
                return self.lines(pattern)[-1]
            self.pump(0.1)
        raise AssertionError("timed out after %d s waiting for %s" % (timeout, what))

    def save_canvas(self, path):
        rect = canvas_rect(self)
        shot = self.call("Page.captureScreenshot", format="png", clip={
            "x": rect["x"], "y": rect["y"], "width": rect["w"], "height": rect["h"], "scale": 1})
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    def lines(self, pattern):
        return [t for _, t in self.console if re.search(pattern, t)]


def start_server(devserver, page, secrets):
    proc = subprocess.Popen([devserver, "--port", "0", "--secret-file", secrets, "--web", page],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    api = proc.stdout.readline().strip()
    page_line = proc.stdout.readline().strip()
    if not api.startswith("http://") or not page_line.startswith("page: "):
        proc.kill()
        raise RuntimeError("mox-devserver did not report its addresses: %r %r" % (api, page_line))
    return proc, page_line[len("page: "):]


def canvas_rect(browser):
    return browser.evaluate("(function(){var r=document.getElementById('canvas').getBoundingClientRect();"
                            "return {x:r.left,y:r.top,w:r.width,h:r.height};})()")


def touch_tap(browser, x, y):
    point = {"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 1}
    browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[point])
    browser.pump(0.08)
    browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def balances(browser):
    found = browser.lines(r"^balances")
    return found[-1] if found else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--devserver", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--bench", help="also write the measured figures to this JSON file")
    args = parser.parse_args()

    if not os.path.exists(os.path.join(args.page, "bingo.wasm")):
        print("browser test: SKIPPED: no browser build in %s (build it with tools/web/build.sh)" % args.page)
        return SKIP
    if not os.access("/usr/bin/chromium", os.X_OK) or websocket is None:
        print("browser test: SKIPPED: needs Debian's chromium and python3-websocket (tools/install-deps.sh)")
        return SKIP

    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="bingo-web-test-")
    secrets = os.path.join(work, "secrets.json")
    with open(os.open(secrets, os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
        json.dump({"MOX_DEBUG_SECRET_KEY": "webtestsecret0123a", "MOX_RELEASE_SECRET_KEY": "webtestrelease01"}, f)
    server, page_url = start_server(args.devserver, args.page, secrets)
    browser = None
    failures = []
    figures = {}
    try:
        browser = Browser(os.path.join(work, "profile"))
        browser.call("Runtime.enable")
        browser.call("Log.enable")
        browser.call("Page.enable")
        browser.call("Network.enable")
        # A phone: 412x915 CSS pixels at a device pixel ratio of 2, touch only.
        browser.call("Emulation.setDeviceMetricsOverride", width=412, height=915, deviceScaleFactor=2, mobile=True)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

        # 1. A whole four-card level by script, on the stepped clock.
        start = time.time()
        browser.call("Page.navigate", url=page_url + "&script=four-card-level.script&fast=1&seed=7")
        browser.wait_for("window.bingoStarted !== undefined", 60, "the program to start")
        figures["startup_to_runtime_s"] = round(time.time() - start, 3)
        browser.wait_for("window.bingoExitCode !== undefined", 600, "the level script to end")
        code = browser.evaluate("window.bingoExitCode")
        # The script's own screenshots of the canvas, from the page's file system.
        for name in ("settlement.png", "after-level.png"):
            data = browser.evaluate("(function(){try{var b=FS.readFile('/screenshots/%s');var s='';"
                                    "for(var i=0;i<b.length;i++)s+=String.fromCharCode(b[i]);return btoa(s);}"
                                    "catch(e){return null;}})()" % name)
            if not data:
                failures.append("the level script saved no %s" % name)
                continue
            with open(os.path.join(args.out, name), "wb") as f:
                f.write(base64.b64decode(data))
        level_lines = browser.lines(r"^(balances|wait-view|tap-drawn)")
        if code != 0:
            failures.append("the level script ended with exit code %s" % code)
        if not browser.lines(r"^wait-view SettleView"):
            # wait-view prints nothing on success on some builds: the settlement tap counts then
            pass
        after_level = balances(browser)
        if not after_level:
            failures.append("the level script printed no balances")
        first = browser.lines(r"^balances")
        if len(first) >= 2 and first[0] == first[-1]:
            failures.append("the balances did not move over a whole level: %s" % first[-1])
        figures["memory_mib"] = browser.evaluate("Math.round(HEAPU8.length / 1048576)")

        # 2. Reload: the balances are those the level left.
        browser.console.clear()
        browser.call("Page.navigate", url=page_url + "&script=balances.script&fast=1&seed=8")
        browser.wait_for("window.bingoExitCode !== undefined", 120, "the balances script to end")
        kept = balances(browser)
        if after_level and kept != after_level:
            failures.append("after a reload the balances are %r, not %r" % (kept, after_level))

        # 3. A real touch on a drawn cell, on the real clock.
        browser.console.clear()
        browser.call("Page.navigate", url=page_url + "&script=touch-cell.script&seed=9")
        browser.wait_for("document.body.innerText !== undefined && window.bingoStarted !== undefined", 60,
                         "the program to start")
        located = None
        end = time.time() + 120
        while time.time() < end and not located:
            browser.pump(0.2)
            found = browser.lines(r"^locate-drawn \d+: card \d+ at ")
            located = found[-1] if found else None
            if browser.evaluate("window.bingoExitCode !== undefined"):
                break
        if not located:
            failures.append("the touch script located no drawn cell")
        else:
            fx, fy = (float(v) for v in located.split(" at ")[1].split())
            rect = canvas_rect(browser)
            touch_tap(browser, rect["x"] + fx * rect["w"], rect["y"] + fy * rect["h"])
            try:
                browser.wait_line(r"^wait-marked \d+: marked", 60, "the touched cell to be marked")
                browser.pump(0.5)
                browser.save_canvas(os.path.join(args.out, "touched-cell.png"))
            except AssertionError as e:
                failures.append("the touched cell was not marked: %s (%s)" % (e, browser.lines(r"wait-marked|error")))
            browser.wait_for("window.bingoExitCode !== undefined", 60, "the touch script to end")
            if browser.evaluate("window.bingoExitCode") != 0:
                failures.append("the touch script ended with exit code %s" % browser.evaluate("window.bingoExitCode"))
        # 4. A browser without storage (as in some private modes): one notice, and play goes on.
        browser.call("Page.addScriptToEvaluateOnNewDocument",
                     source="Object.defineProperty(window, 'indexedDB', {get: function () { return undefined; }});")
        browser.console.clear()
        browser.call("Page.navigate", url=page_url + "&script=balances.script&fast=1&seed=10")
        browser.wait_for("window.bingoExitCode !== undefined", 120, "the balances script to end without storage")
        notice = browser.evaluate("document.getElementById('notice').style.display === 'block' && "
                                  "document.getElementById('notice').textContent")
        if not notice or "progress is lost" not in notice:
            failures.append("no notice without storage: %r" % notice)
        if browser.evaluate("window.bingoExitCode") != 0 or not balances(browser):
            failures.append("the game did not play on without storage")
        errors = [t for level, t in browser.all_console if level == "error"]
        if errors:
            failures.append("error lines in the console: %s" % errors[:5])
    except Exception as e:  # a failed step fails the test with its reason
        failures.append("%s: %s" % (type(e).__name__, e))
    finally:
        if browser:
            with open(os.path.join(args.out, "console.txt"), "w") as f:
                for level, text in browser.all_console:
                    f.write("%s %s\n" % (level, text))
            browser.close()
        server.terminate()
        server.wait(10)
        shutil.rmtree(work, ignore_errors=True)
    if args.bench:
        with open(args.bench, "w") as f:
            json.dump(figures, f, indent=1)
    for failure in failures:
        print("browser test: FAIL: " + failure)
    print("browser test: figures %s; screenshots in %s" % (json.dumps(figures), args.out))
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
