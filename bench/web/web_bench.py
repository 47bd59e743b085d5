#!/usr/bin/python3
"""Benchmark of the browser build in Debian's headless Chromium (software drawing): the first
visit's download (the gzip copies the server sends), start-up to the main view, the script
time of each animation frame over twenty seconds of a four-card level (median and 95th
percentile), and the WebAssembly memory at the end. A measurement, not a test: it prints
the figures (and writes them as JSON with --json).

usage: bench/web/web_bench.py --page build/web/page --devserver build/dev/app/mox-devserver"""

import argparse
import json
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser_test as bt  # noqa: E402  (the same browser driver)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--devserver", required=True)
    parser.add_argument("--json")
    args = parser.parse_args()
    figures = {}
    served = ["index.html", "page.js", "bingo.js", "bingo.wasm", "bingo.data"]
    figures["download_mb_gzip"] = round(
        sum(os.path.getsize(os.path.join(args.page, f + ".gz")) for f in served) / 1e6, 2)
    figures["download_mb_plain"] = round(sum(os.path.getsize(os.path.join(args.page, f)) for f in served) / 1e6, 2)

    work = tempfile.mkdtemp(prefix="bingo-web-bench-")
    secrets = os.path.join(work, "secrets.json")
    with open(os.open(secrets, os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
        json.dump({"MOX_DEBUG_SECRET_KEY": "webbenchsecret012a", "MOX_RELEASE_SECRET_KEY": "webbenchrelease0"}, f)
    server, url = bt.start_server(args.devserver, args.page, secrets)
    browser = bt.Browser(os.path.join(work, "profile"))
    try:
        browser.call("Runtime.enable")
        browser.call("Page.enable")
        browser.call("Emulation.setDeviceMetricsOverride", width=412, height=915, deviceScaleFactor=2, mobile=True)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        start = time.time()
        browser.call("Page.navigate", url=url + "&script=start-and-level.script&seed=3&audio=0")
        end = time.time() + 120
        while time.time() < end and not browser.lines(r"^balances"):
            browser.pump(0.02)
        figures["startup_to_main_view_s"] = round(time.time() - start, 2)
        while time.time() < end and len(browser.lines(r"^balances")) < 2:
            browser.pump(0.1)
        browser.evaluate("window.bingoFrameTimes = []")
        browser.wait_for("window.bingoExitCode !== undefined", 120, "the benchmark script to end")
        frames = browser.evaluate("window.bingoFrameTimes") or []
        if frames:
            frames.sort()
            figures["level_frames"] = len(frames)
            figures["level_frame_median_ms"] = round(statistics.median(frames), 2)
            figures["level_frame_p95_ms"] = round(frames[int(0.95 * (len(frames) - 1))], 2)
        figures["wasm_memory_mib"] = browser.evaluate("Math.round(HEAPU8.length / 1048576)")
    finally:
        browser.close()
        server.terminate()
        server.wait(10)
    print(json.dumps(figures, indent=1))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(figures, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
