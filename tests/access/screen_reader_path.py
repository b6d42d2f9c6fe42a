#!/usr/bin/env python3
"""The whole path of a user who works with the keyboard only and hears the
program through a screen reader: start, choose a file, compute, compare (one
value that agrees, one that does not), the About dialog and a failure box.

Runs inside a desktop session that check-screen-reader makes (X server, window
manager, session bus with the accessibility bus, Orca speaking into a file).
Keys go in through xdotool; what a screen reader gets comes out of AT-SPI
(the tree and its events) and Orca's speech. Writes both, step by step, to the
transcript folder, and tells each finding that fails.

Usage: screen_reader_path.py <program> <transcript folder> <Orca's debug output>
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

PROGRAM, TRANSCRIPTS, SPEECH = sys.argv[1:4]
MAIN_TITLE = "Programm zum Ermitteln des Hash-Wertes einer Datei"
# RIPEMD-160 of "abc", as the program shows it.
DIGEST = "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC"
STEP_TEXTS = {
    1: "Schritt 1: Die Programmdatei des Anwählprogramms (Dialer) auswählen",
    2: "Schritt 2: Den Hash-Wert der ausgewählten Datei ermitteln",
    3: "Schritt 3: Prüfen, ob der ermittelte Hash-Wert identisch ist",
}
DUE_STEP = "Dieser Schritt ist an der Reihe."

events = []
failures = []
transcript = []


def pump(seconds):
    """Lets AT-SPI's events in for a while."""
    context = GLib.MainContext.default()
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        if not context.iteration(False):
            time.sleep(0.01)


# Orca sees every key before the program does: on a busy machine of two
# processors keys and windows come many seconds late. A wait that is met
# ends at once; only a failing one takes this long.
PATIENCE = 4


def wait_for(what, seconds, test):
    until = time.monotonic() + seconds * PATIENCE
    while time.monotonic() < until:
        pump(0.05)
        try:
            value = test()
        except Exception:  # an object that went away meanwhile
            value = None
        if value:
            return value
    return None


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)
    pump(0.3)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "5", text], check=True)
    pump(0.3)


def on_event(event):
    try:
        source = event.source
        role = source.getRoleName() if source else ""
        name = source.name if source else ""
    except Exception:
        role = name = "?"
    detail = event.any_data if isinstance(event.any_data, str) else ""
    events.append((event.type, role, name, event.detail1, detail))


for kind in ("object:state-changed:focused", "object:announcement", "object:property-change:accessible-name",
             "object:property-change:accessible-description", "object:text-changed:insert", "window:activate"):
    pyatspi.Registry.registerEventListener(on_event, kind)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Wertspiegel":
            return app
    return None


def walk(node, depth=0):
    yield node, depth
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def find(root, test):
    for node, _ in walk(root):
        try:
            if test(node):
                return node
        except Exception:
            pass
    return None


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def describe(node, depth):
    parts = [f"{'  ' * depth}{node.getRoleName()} \"{node.name}\""]
    if node.description:
        parts.append(f"description \"{node.description}\"")
    text = text_of(node)
    if text and text != node.name:
        parts.append(f"text \"{text}\"")
    shown = sorted(states(node) & {"focused", "editable", "read only", "sensitive", "showing"})
    parts.append("[" + ", ".join(shown) + "]")
    return " ".join(parts)


def tree(root):
    return [describe(node, depth) for node, depth in walk(root)]


def focused(app):
    return find(app, lambda node: "focused" in states(node))


SPOKEN = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*?)' ?(\{.*)?$")


def orca_speech():
    """What Orca said, from its debug output: each text it hands to the speech
    server (which may drop one that the next interrupts), with its time of day
    in seconds. Orca writes its debug output in blocks, whole once it ends."""
    heard = []
    with open(SPEECH, encoding="utf-8", errors="replace") as f:
        for line in f:
            match = SPOKEN.match(line.rstrip("\n"))
            if match and match.group(4).strip():
                h, m, sec = int(match.group(1)), int(match.group(2)), float(match.group(3))
                heard.append((h * 3600 + m * 60 + sec, match.group(4).strip()))
    return heard


def time_of_day():
    now = time.time()
    local = time.localtime(now)
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + (now % 1)


def step(title, root=None, settle=1.5):
    """Notes what was sent since the last step, and when the step ended; what
    was heard is given to it once Orca has ended."""
    pump(settle)
    global events
    entry = {"title": title, "speech": [], "events": events, "tree": tree(root) if root else [],
             "until": time_of_day()}
    events = []
    transcript.append(entry)
    return entry


def share_out_speech():
    since = 0.0
    heard = orca_speech()
    for entry in transcript:
        entry["speech"] = [text for at, text in heard if since < at <= entry["until"]]
        since = entry["until"]


heard_checks = []


def heard_check(finding, entry, test):
    """A check of what Orca said during a step (or, late, during the next),
    made once Orca has ended."""
    heard_checks.append((finding, entry, test))


def check(finding, ok, detail=""):
    print(("ok  " if ok else "FAIL") + f"  {finding}" + (f": {detail}" if detail and not ok else ""))
    if not ok:
        failures.append(finding)


def spoken(entry):
    return " | ".join(entry["speech"])


def top_window(app, role):
    for node in app:
        if node is not None and node.getRoleName() == role and "showing" in states(node):
            return node
    return None


def write_transcripts():
    os.makedirs(TRANSCRIPTS, exist_ok=True)
    with open(os.path.join(TRANSCRIPTS, "speech.txt"), "w", encoding="utf-8") as f:
        for entry in transcript:
            f.write(f"== {entry['title']}\n")
            for line in entry["speech"]:
                f.write(f"   {line}\n")
    with open(os.path.join(TRANSCRIPTS, "atspi.txt"), "w", encoding="utf-8") as f:
        for entry in transcript:
            f.write(f"== {entry['title']}\n-- events\n")
            for event in entry["events"]:
                f.write(f"   {event}\n")
            if entry["tree"]:
                f.write("-- tree\n")
                for line in entry["tree"]:
                    f.write(f"   {line}\n")


def step_node(app, number):
    return find(app, lambda node: node.getRoleName() == "label" and node.name.startswith(STEP_TEXTS[number][:10]))


def due_steps(app):
    return [n for n in (1, 2, 3) if DUE_STEP in (step_node(app, n).description or "")]


def compare(app, reference, value):
    """Tabs to the reference field, types value over what it holds and presses
    Enter; where Enter brings no box, Tab and Space on "Vergleich". Gives the
    box and whether Enter brought it."""
    tabs = 0
    while (focused(app) is None or focused(app).name != reference.name) and tabs < 8:
        key("Tab")
        tabs += 1
    key("ctrl+a")
    type_text(value)
    key("Return")
    box = wait_for("the comparison's box", 4, lambda: top_window(app, "alert") or top_window(app, "dialog"))
    by_enter = box is not None
    if not box:
        key("Tab", "space")
        box = wait_for("the comparison's box", 10, lambda: top_window(app, "alert") or top_window(app, "dialog"))
    return box, by_enter


def main():
    folder = tempfile.mkdtemp()
    path = os.path.join(folder, "dialer.exe")
    with open(path, "wb") as f:
        f.write(b"abc")
    # As a desktop starts it: Qt turns its accessibility on because Orca has
    # told the session that a screen reader runs, nothing forces it.
    env = dict(os.environ)
    for forced in ("QT_QPA_PLATFORM", "QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
        env.pop(forced, None)
    program = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        run(path)
    finally:
        if program.poll() is None:
            program.kill()
        program.wait()
        end_orca()
        share_out_speech()
        write_transcripts()
    for finding, entry, test in heard_checks:
        # On a busy machine Orca speaks late: what it says of a step may fall
        # into the next step's time, never later.
        at = transcript.index(entry)
        heard = " | ".join(filter(None, (spoken(entry), *map(spoken, transcript[at + 1:at + 2]))))
        check(finding, test(heard), heard)
    return 1 if failures else 0


def end_orca():
    """Ends Orca, which then writes the rest of its debug output; one that
    hangs in its shutdown is killed, and its last block is lost."""
    orca = int(os.environ["ORCA_PID"])
    try:
        os.kill(orca, signal.SIGTERM)
    except ProcessLookupError:
        return
    until = time.monotonic() + 15
    while os.path.exists(f"/proc/{orca}") and time.monotonic() < until:
        time.sleep(0.1)
    if os.path.exists(f"/proc/{orca}"):
        print("Orca did not end within 15 s: killed, its last speech may be missing", file=sys.stderr)
        os.kill(orca, signal.SIGKILL)


def run(path):
    app = wait_for("the program on the accessibility bus", 30, application)
    if not app:
        check("the program appears on the accessibility bus", False)
        return
    window = wait_for("the main window", 20,
                      lambda: find(app, lambda n: n.parent == app and n.name == MAIN_TITLE))
    wait_for("the focus", 10, lambda: focused(app))
    start = step("Start", window, settle=3)
    result = find(window, lambda n: n.name == "Ergebnis:" and n.getRoleName() in ("text", "entry"))
    reference = find(window, lambda n: n.name == "Auf der Webseite angezeigter Hash-Wert:"
                     and n.getRoleName() in ("text", "entry"))
    check("at start the result field is read only and not editable",
          "read only" in states(result) and "editable" not in states(result), ", ".join(sorted(states(result))))
    check("the reference field is editable", "editable" in states(reference) and "read only" not in states(reference),
          ", ".join(sorted(states(reference))))
    try:
        reference.queryEditableText()
        editable_text = True
    except NotImplementedError:
        editable_text = False
    check("the reference field keeps its editable text", editable_text)
    check("at start step 1 is told as the step that is due", due_steps(app) == [1], f"due: {due_steps(app)}")
    heard_check("at start the step that is due is spoken", start, lambda heard: STEP_TEXTS[1] in heard)

    # Step 1: the file dialog, a path typed and Enter.
    key("alt+a")
    dialog = wait_for("the file dialog", 15, lambda: top_window(app, "dialog") or top_window(app, "file chooser"))
    step("Auswählen (Alt+A): the file dialog", settle=1.5)
    if not dialog:
        check("Alt+A opens the file dialog", False)
        return
    type_text(path)
    key("Return")
    wait_for("the dialog closed", 10, lambda: not top_window(app, "dialog") and not top_window(app, "file chooser"))
    chosen = step("File chosen", window, settle=2)
    now = focused(app)
    check("after a file is chosen the focus is on \"Berechnen\"", now is not None and now.name == "Berechnen",
          now.name if now else "nothing focused")
    heard_check("choosing a file is spoken with the file", chosen, lambda heard: path in heard)
    check("after a file is chosen step 2 is told as due", due_steps(app) == [2], f"due: {due_steps(app)}")
    heard_check("the change to step 2 is spoken", chosen, lambda heard: STEP_TEXTS[2] in heard)

    # Step 2: computed with Enter on the focused button, or Alt+B from elsewhere.
    if now is not None and now.name == "Berechnen":
        key("Return")
    else:
        key("alt+b")
    wait_for("the digest", 15, lambda: text_of(result) == DIGEST)
    computed = step("Berechnen: the digest", window, settle=2.5)
    check("the result field holds the digest exactly", text_of(result) == DIGEST, repr(text_of(result)))
    try:
        pieces = result.queryText()
        exact = all(pieces.getText(i, i + 1) == DIGEST[i] for i in range(len(DIGEST)))
        exact = exact and pieces.getText(0, 4) == DIGEST[:4] and pieces.characterCount == len(DIGEST)
    except NotImplementedError:
        exact = False
    check("the result field is read character by character exactly", exact)
    check("after a digest the result field is read only and not editable",
          "read only" in states(result) and "editable" not in states(result), ", ".join(sorted(states(result))))
    heard_check("the digest is spoken when it appears, character by character", computed,
                lambda heard: " ".join(DIGEST) in heard.replace(",", ""))
    now = focused(app)
    check("after a digest the focus is in the reference field", now is not None and now.name == reference.name,
          now.name if now else "nothing focused")
    check("after a digest step 3 is told as due", due_steps(app) == [3], f"due: {due_steps(app)}")
    heard_check("the change to step 3 is spoken", computed, lambda heard: STEP_TEXTS[3] in heard)

    # Step 3: the reference typed, Enter in the field.
    box, by_enter = compare(app, reference, DIGEST.lower())
    check("Enter in the reference field compares", by_enter)
    agree = step("Vergleich, values agree: the box", box)
    heard_check("the box that the values agree is spoken", agree, lambda heard: "Die Hash-Werte sind identisch." in heard)
    key("Return")
    wait_for("the box closed", 10, lambda: not top_window(app, "alert") and not top_window(app, "dialog"))
    step("Box closed", settle=1)
    box, _ = compare(app, reference, DIGEST[:-1] + "0")
    differ = step("Vergleich, values differ: the box", box)
    heard_check("the box that the values differ is spoken", differ,
                lambda heard: "Die Hash-Werte sind nicht identisch!" in heard)
    key("Return")
    wait_for("the box closed", 10, lambda: not top_window(app, "alert") and not top_window(app, "dialog"))
    step("Box closed", settle=1)

    # The About dialog.
    key("alt+i")
    about = wait_for("the About dialog", 10, lambda: top_window(app, "dialog"))
    heard_about = step("Info über... (Alt+I): the About dialog", about, settle=2)
    for shown in ("Wertspiegel", "Version 1.0 vom 13.07.2005", "www.zulassungskammer.example"):
        heard_check(f"the About dialog's \"{shown}\" is spoken", heard_about, lambda heard, shown=shown: shown in heard)
    key("Return")
    wait_for("the About dialog closed", 10, lambda: not top_window(app, "dialog"))
    step("About closed", settle=1)

    # A failure box: the chosen file is gone when "Berechnen" is pressed.
    key("alt+a")
    wait_for("the file dialog", 15, lambda: top_window(app, "dialog") or top_window(app, "file chooser"))
    pump(1)
    key("ctrl+a")
    type_text(path)
    key("Return")
    wait_for("the dialog closed", 10, lambda: not top_window(app, "dialog") and not top_window(app, "file chooser"))
    step("The file chosen again", settle=1.5)
    os.remove(path)
    key("alt+b")
    box = wait_for("the failure box", 10, lambda: top_window(app, "alert") or top_window(app, "dialog"))
    failure = step("Berechnen on a file gone: the failure box", box)
    heard_check("the failure box is spoken", failure, lambda heard: "kann nicht geöffnet werden" in heard)
    key("Return")
    wait_for("the box closed", 10, lambda: not top_window(app, "alert") and not top_window(app, "dialog"))
    step("Box closed", settle=1)
    key("alt+s")
    pump(1)


if __name__ == "__main__":
    sys.exit(main())
