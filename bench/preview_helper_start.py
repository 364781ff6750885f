#!/usr/bin/python3
"""The preview helper's start: from starting quorta-vorschau to its first rendered page (the wire's
Rendered answer to Show and a small page), and the resident memory of the helper and of the web
engine's processes below it once that page is shown. Several helpers (an older build's and this
one's) take turns in one run, so that the machine's load falls on all alike; medians of ROUNDS.
    bench/preview_helper_start.py HELPER...      (ROUNDS from QUORTA_BENCH_ROUNDS, default 7)
As root the renderer's sandbox cannot start: set QTWEBENGINE_DISABLE_SANDBOX=1 for this run."""

import os
import select
import statistics
import struct
import subprocess
import sys
import time

PAGE = b"<html><body>" + b"<p>Ein Absatz mit etwas Text darin.</p>\n" * 200 + b"</body></html>"


def frame(kind, fields):
    body = bytes([kind, len(fields)]) + b"".join(struct.pack(">I", len(f)) + f for f in fields)
    return struct.pack(">I", len(body)) + body


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def below(root):
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as stat:
                line = stat.read()
        except OSError:
            continue
        parent = int(line[line.rindex(")") + 2:].split()[1])
        children.setdefault(parent, []).append(int(name))
    tree, i = [root], 0
    while i < len(tree):
        tree += children.get(tree[i], [])
        i += 1
    return tree[1:]


def one(helper):
    start = time.monotonic()
    process = subprocess.Popen([helper], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    process.stdin.write(frame(3, []) + frame(5, [b"", PAGE, b"0"]))
    process.stdin.flush()
    buffer = b""
    rendered = None
    while rendered is None and time.monotonic() - start < 120:
        ready, _, _ = select.select([process.stdout], [], [], 0.5)
        if not ready:
            continue
        chunk = os.read(process.stdout.fileno(), 65536)
        if not chunk:
            break
        buffer += chunk
        while len(buffer) >= 6:
            length = struct.unpack(">I", buffer[:4])[0]
            if len(buffer) < 4 + length:
                break
            # Rendered, with "1" for a page shown.
            if buffer[4] == 66:
                if buffer[4 + 2 + 4:4 + length] != b"1":
                    break
                rendered = (time.monotonic() - start) * 1000
            buffer = buffer[4 + length:]
    time.sleep(1)
    helper_kb = rss_kb(process.pid)
    engine_kb = sum(rss_kb(pid) for pid in below(process.pid))
    process.stdin.close()
    process.wait(timeout=30)
    return rendered, helper_kb, engine_kb


def main():
    helpers = sys.argv[1:]
    rounds = int(os.environ.get("QUORTA_BENCH_ROUNDS", "7"))
    results = {h: [] for h in helpers}
    for _ in range(rounds):
        for helper in helpers:
            results[helper].append(one(helper))
    for helper in helpers:
        done = [r for r in results[helper] if r[0] is not None]
        if not done:
            print(f"{helper}: no page rendered")
            continue
        print(f"{helper}: start_to_rendered_ms_median={statistics.median(r[0] for r in done):.0f}"
              f" helper_rss_mb_median={statistics.median(r[1] for r in done) / 1024:.0f}"
              f" engine_rss_mb_median={statistics.median(r[2] for r in done) / 1024:.0f}"
              f" rounds={len(done)}/{rounds}")


if __name__ == "__main__":
    main()
