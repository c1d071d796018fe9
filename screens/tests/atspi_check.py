#!/usr/bin/python3
"""What a screen reader finds of geotest on the accessibility bus (AT-SPI).

Usage: atspi_check.py start-screen | question-screen N | results-screen | scroll-bars [APP]
       atspi_check.py editor TITLE   (geotest-editor's window titled TITLE)

The screen commands print one PASS or FAIL line per expectation; scroll-bars prints how many
scroll bars are showing in the program's shown windows (geotest's, or the application APP's).
Waits up to 20 s for the window.
"""
import sys
import time

import pyatspi

APP = "geotest"
LETTERS = "А Б В Г Д Е Ж З И К".split()


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == APP:
            return app
    return None


def nodes(node):
    """Every node below node, depth first."""
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from nodes(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def shown_window(title):
    """The showing top-level window of the program titled title, waiting for it."""
    deadline = time.time() + 20
    while time.time() < deadline:
        app = program()
        if app is not None:
            for i in range(app.childCount):
                window = app.getChildAtIndex(i)
                if window is not None and window.name == title and showing(window):
                    return window
        time.sleep(0.2)
    return None


class Checks:
    def __init__(self):
        self.failed = 0

    def expect(self, ok, what):
        print(("PASS: " if ok else "FAIL: ") + what)
        self.failed += 0 if ok else 1

    def named(self, window, role, name, description=None):
        found = [n for n in nodes(window) if n.getRoleName() == role and n.name == name]
        what = f"a {role} named «{name}»"
        if description is not None:
            what += f" described «{description}»"
            found = [n for n in found if n.description == description]
        self.expect(len(found) == 1, what + (f" (found {len(found)})" if len(found) != 1 else ""))

    def window(self, title):
        window = shown_window(title)
        self.expect(window is not None, f"a window «{title}» is shown")
        if window is not None:
            self.expect(window.getRoleName() == "frame", f"«{title}» is a frame (role {window.getRoleName()})")
        return window


def main(argv):
    global APP
    checks = Checks()
    command = argv[1] if len(argv) > 1 else ""
    if command == "start-screen":
        window = checks.window("Тест по географии")
        if window is not None:
            for name in ("Фамилия", "Имя", "Отчество"):
                checks.named(window, "text", name)
    elif command == "question-screen":
        n = argv[2]
        window = checks.window("Тест по географии")
        if window is not None:
            checks.named(window, "text", "Вопрос")
            checks.named(window, "image", "Рисунок", f"Рисунок к вопросу {n}")
            for letter in LETTERS:
                checks.named(window, "check box", f"Вариант {letter}")
            boxes = [n.name for n in nodes(window) if n.getRoleName() == "check box"]
            checks.expect(len(boxes) == 10, f"ten option boxes (found {len(boxes)})")
    elif command == "results-screen":
        window = checks.window("Результаты теста по географии")
        if window is not None:
            checks.named(window, "text", "Серьёзно")
            checks.named(window, "text", "С юмором")
    elif command == "editor":
        APP = "geotest-editor"
        window = checks.window(argv[2])
        if window is not None:
            checks.named(window, "text", "Текст вопроса")
            checks.named(window, "list", "Проверка")
            for n in range(1, 16):
                checks.named(window, "push button", f"Вопрос {n}")
            for letter in LETTERS:
                checks.named(window, "check box", f"Верный ответ {letter}")
            for caption in ("Рисунок…", "Сохранить"):
                checks.named(window, "push button", caption)
            # Whatever a person can reach by Tab says what it is.
            unnamed = [n.getRoleName() for n in nodes(window)
                       if n.getRoleName() in ("push button", "check box", "text", "list") and not n.name]
            checks.expect(not unnamed, "every control is named" + (f" (not: {unnamed})" if unnamed else ""))
    elif command == "scroll-bars":
        if len(argv) > 2:
            APP = argv[2]
        app = program()
        count = 0
        if app is not None:
            for i in range(app.childCount):
                window = app.getChildAtIndex(i)
                if window is not None and showing(window):
                    count += sum(1 for n in nodes(window) if n.getRoleName() == "scroll bar" and showing(n))
        print(count)
        return 0
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
