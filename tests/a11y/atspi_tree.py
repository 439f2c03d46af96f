#!/usr/bin/env python3
"""The program's windows as a screen reader sees them through the AT-SPI bus.

Runs the program in a private D-Bus session on a private X server, started
before anything touches the accessibility bus (as when a screen reader is
started after the program), dumps the tree of the main dialog, of the About
box and of the help dialog, and checks what a screen reader needs of them.
Exits 77 (skipped) only when the tools are missing.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(SKIPPED)


def outside(program):
    for tool in ("dbus-run-session", "Xvfb"):
        if shutil.which(tool) is None:
            skip(f"{tool} is not installed (packages dbus, xvfb)")
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        skip("at-spi-bus-launcher is not installed (package at-spi2-core)")
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        skip("pyatspi is not installed (package python3-pyatspi)")
    return subprocess.call(["dbus-run-session", "--", sys.executable, __file__, "--inside", os.path.abspath(program)],
                           stdin=subprocess.DEVNULL)


def start_x_server():
    read_end, write_end = os.pipe()
    # -noreset: without it the server resets whenever its last client
    # leaves, and drops a client that connects meanwhile.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                               "-noreset"],
                              pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as reply:
        display = reply.readline().strip()
    if not display:
        server.kill()
        raise SystemExit("Xvfb did not start")
    return server, ":" + display


def stop_x_server(server):
    # Asked to end, so that it removes its socket and lock file; killed only
    # when it does not.
    server.terminate()
    try:
        server.wait(timeout=20)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()


class Tree:
    """Reads the accessible tree as a screen reader does."""

    def __init__(self, pyatspi):
        self.pyatspi = pyatspi

    def find_application(self, name, seconds=20):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            desktop = self.pyatspi.Registry.getDesktop(0)
            for app in desktop:
                if app is not None and app.name == name and app.childCount > 0:
                    return app
            time.sleep(0.2)
        return None

    def line(self, node, depth):
        states = node.getState()
        notes = []
        for state, word in ((self.pyatspi.STATE_FOCUSED, "focused"), (self.pyatspi.STATE_MODAL, "modal")):
            if states.contains(state):
                notes.append(word)
        if not states.contains(self.pyatspi.STATE_ENABLED):
            notes.append("disabled")
        for relation in node.getRelationSet():
            kind = relation.getRelationType()
            targets = [relation.getTarget(i).name for i in range(relation.getNTargets())]
            word = {self.pyatspi.RELATION_LABEL_FOR: "label-for",
                    self.pyatspi.RELATION_LABELLED_BY: "labelled-by"}.get(kind)
            if word:
                notes.append(f"{word} {targets!r}")
        tail = f"  [{', '.join(notes)}]" if notes else ""
        return f"{'  ' * depth}{node.getRoleName()} {node.name!r}{tail}"

    def walk(self, node, depth=0, into_menus=False):
        yield depth, node
        if node.getRole() == self.pyatspi.ROLE_MENU_BAR and not into_menus:
            return
        for child in node:
            if child is not None:
                yield from self.walk(child, depth + 1, into_menus)

    def dump(self, window, title):
        print(f"--- {title}")
        for depth, node in self.walk(window):
            print(self.line(node, depth))
        return [node for _, node in self.walk(window)]

    def window_named(self, app, name, seconds=10):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            for window in app:
                if window is not None and window.name == name:
                    return window
            time.sleep(0.2)
        return None


def pump(GLib, seconds, until=lambda: False):
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline and not until():
        context.iteration(False)
        time.sleep(0.02)


def press(node, GLib):
    # A button that opens a modal dialog answers only when the dialog ends:
    # the bus call times out while the dialog is open, which is expected.
    # Qt presses a button as an animated click, a moment later.
    try:
        node.queryAction().doAction(0)
    except Exception:  # noqa: BLE001 - the pending reply's timeout
        pass
    pump(GLib, 0.5)


def find(nodes, role, name):
    for node in nodes:
        if node.getRoleName() == role and node.name == name:
            return node
    return None


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, condition, what):
        print(f"{'ok  ' if condition else 'FAIL'} {what}")
        if not condition:
            self.failures.append(what)


def inside(program):
    server, display = start_x_server()
    config = tempfile.mkdtemp(prefix="zenfil-atspi-")
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=config)
    environment.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    environment.pop("AT_SPI_BUS_ADDRESS", None)
    zenfil = subprocess.Popen([program], env=environment, cwd=config)
    try:
        # The program is up before anything starts the accessibility bus.
        time.sleep(2)
        os.environ["DISPLAY"] = display
        import pyatspi
        from gi.repository import Atspi, GLib
        Atspi.set_timeout(3000, 5000)
        return run_checks(pyatspi, GLib, Tree(pyatspi))
    finally:
        zenfil.kill()
        zenfil.wait()
        stop_x_server(server)
        shutil.rmtree(config, ignore_errors=True)


def run_checks(pyatspi, GLib, tree):
    checks = Checks()
    app = tree.find_application("zenfil")
    checks.expect(app is not None, "the program started before the bus appears on it")
    if app is None:
        return 1
    caption = "Zenfil® by the Zenfil developers"
    main = tree.window_named(app, caption)
    checks.expect(main is not None and main.getRoleName() == "dialog",
                  f"the main window is a dialog named {caption!r}")
    if main is None:
        for window in app:
            tree.dump(window, "a window of the program")
        return 1
    nodes = tree.dump(main, "main dialog at start (Slovak)")
    key = [n for n in nodes if n.getRoleName() == "password text"]
    checks.expect(len(key) == 1 and key[0].name == "Kľúč", "the key field is a password field named by its label")
    checks.expect(find(nodes, "label", "Kľúč") is not None, "the key label is a label with its text")
    checks.expect(find(nodes, "text", "Vybraný súbor") is not None, "the path display is named")
    checks.expect(find(nodes, "push button", "Zašifrovať") is not None, "buttons are named without the '&'")
    controls = [n for n in main[0]] if main.childCount and main[0].getRoleName() == "filler" else []
    unnamed = [tree.line(n, 0) for n in controls if not n.name and n.getRoleName() not in ("label", "progress bar")]
    checks.expect(controls and not unnamed, f"no control is unnamed besides the blank status lines and the bar {unnamed}")

    heard = []
    pyatspi.Registry.registerEventListener(lambda event: heard.append(event.source.name),
                                           "object:property-change:accessible-name")
    press(find(nodes, "push button", "Výber"), GLib)
    press(find(nodes, "push button", "Zašifrovať"), GLib)
    pump(GLib, 3, lambda: "Vyberte súbor na šifrovanie" in heard)
    nodes = tree.dump(main, "main dialog after Choice and Encrypt")
    checks.expect(find(nodes, "label", "Vyberte súbor na šifrovanie") is not None, "the status line reads its new text")
    checks.expect("Vyberte súbor na šifrovanie" in heard, "the status line's change reaches the bus as a name change")

    for menu_item, title in (("O programe Zenfil", "About box"), ("Pomoc a info", "help dialog (Slovak)")):
        item = find([n for _, n in tree.walk(main, into_menus=True)], "menu item", menu_item)
        checks.expect(item is not None, f"the menu item {menu_item!r} is there")
        if item is None:
            continue
        before = {w.name for w in app if w is not None}
        press(item, GLib)
        dialog = None
        deadline = time.monotonic() + 10
        while dialog is None and time.monotonic() < deadline:
            dialog = next((w for w in app if w is not None and w.name not in before and w.getRoleName() == "dialog"), None)
            time.sleep(0.2)
        checks.expect(dialog is not None, f"the {title} opens as a dialog")
        if dialog is None:
            continue
        shown = tree.dump(dialog, title)
        labels = [n for n in shown if n.getRoleName() == "label"]
        checks.expect(labels and all(n.name for n in labels), f"every line of the {title} is a named label")
        checks.expect(not [n for n in shown if n.getRoleName() in ("image", "filler") and n is not shown[1]],
                      f"the {title} shows no unnamed picture or filler")
        button = next((n for n in shown if n.getRoleName() == "push button"), None)
        press(button, GLib)

    print(f"{len(checks.failures)} failed")
    return 1 if checks.failures else 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--inside":
        sys.exit(inside(os.path.abspath(sys.argv[2])))
    if len(sys.argv) != 2:
        raise SystemExit(f"usage: {sys.argv[0]} PATH-TO-ZENFIL")
    sys.exit(outside(sys.argv[1]))
