#!/usr/bin/python3
# Whether the preview's rendered text reaches the desktop's accessibility bus, as a screen reader
# reads it: a private session bus with the AT-SPI bus on it, the preview helper under Xvfb given
# a page as the program gives it, and a walk over the accessible tree it publishes there, looking
# for a known sentence.
#   preview_a11y_test.py HELPER
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import warnings

SENTENCE = "Der Igel liest die Vorschau vor."
PAGE = "<html><body><h1>Probe</h1><p>%s</p></body></html>" % SENTENCE
TIMEOUT = float(os.environ.get("QUORTA_A11Y_TIMEOUT", "90"))


def frame(kind, *fields):
    """One message as the program writes it to the helper (see PaneWire)."""
    body = bytes([kind, len(fields)]) + b"".join(struct.pack(">I", len(f)) + f for f in fields)
    return struct.pack(">I", len(body)) + body


SHOW, PAGE_KIND, UTF8 = 3, 5, b"1"


def start(args, env, **kw):
    return subprocess.Popen(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)


def texts(node, depth=0):
    """The role, name and text of every object under node, with its depth."""
    from gi.repository import Atspi
    if node is None or depth > 60:
        return
    try:
        # The bus's objects are cached: a child list read before the window came would stay empty.
        node.clear_cache()
        text = node.get_text_iface()
        yield depth, node.get_role_name(), node.get_name() or "", \
            Atspi.Text.get_text(text, 0, Atspi.Text.get_character_count(text)) if text is not None else ""
        count = node.get_child_count()
    except Exception:
        return
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except Exception:
            continue
        yield from texts(child, depth + 1)


def main():
    helper = sys.argv[1]
    work = tempfile.mkdtemp(prefix="quorta-a11y-")
    env = dict(os.environ)
    env["XDG_RUNTIME_DIR"] = work
    env["HOME"] = work
    bus = start(["dbus-daemon", "--session", "--nofork", "--print-address=1", "--nopidfile"], env)
    procs = [bus]
    try:
        env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        xvfb = start(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"], env)
        procs.append(xvfb)
        env["DISPLAY"] = ":" + xvfb.stdout.readline().decode().strip()
        launcher = start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env)
        procs.append(launcher)
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env["QT_QPA_PLATFORM"] = "xcb"
        env.setdefault("QTWEBENGINE_DISABLE_SANDBOX", "1")
        # The program itself must let the page's tree onto the bus.
        env.pop("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", None)
        os.environ.update({k: env[k] for k in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "XDG_RUNTIME_DIR")})
        time.sleep(0.5)
        app = start([helper], env, stdin=subprocess.PIPE)
        procs.append(app)
        # The input stays open: its end ends the helper.
        app.stdin.write(frame(SHOW) + frame(PAGE_KIND, b"", PAGE.encode(), UTF8))
        app.stdin.flush()

        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        Atspi.init()
        warnings.simplefilter("ignore", DeprecationWarning)
        deadline = time.time() + TIMEOUT
        found = []
        while time.time() < deadline:
            if app.poll() is not None:
                print("the helper ended with", app.returncode, app.stderr.read().decode()[-2000:])
                return 1
            desktop = Atspi.get_desktop(0)
            found = []
            for i in range(desktop.get_child_count()):
                child = desktop.get_child_at_index(i)
                if child is not None and child.get_name() == "quorta-vorschau":
                    found = list(texts(child))
            if any(SENTENCE in name or SENTENCE in text for _, _, name, text in found):
                print("found on the bus:", SENTENCE)
                return 0
            time.sleep(1)
        print("not on the bus; the application's objects are:")
        for depth, role, name, text in found[:200]:
            print("  " * depth + "%s %r %r" % (role, name, text[:80]))
        app.terminate()
        print(app.communicate(timeout=10)[1].decode()[-3000:])
        return 1
    finally:
        for p in reversed(procs):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
