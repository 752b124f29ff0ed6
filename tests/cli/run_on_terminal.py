#!/usr/bin/env python3
"""Runs a program on a pseudo-terminal of a given width, as a user at a terminal runs it (stdout
and stderr both on the terminal), and prints what the user sees there as JSON: the screen's
lines, the column the cursor ends in, the exit status, and any escape sequence the program sent
besides the progress line's own (carriage return, erase to the end of the line).

Usage: run_on_terminal.py COLUMNS INTERRUPT_AFTER PROGRAM [ARGUMENT...]

INTERRUPT_AFTER: empty, or a text; once the terminal shows it, Ctrl-C is typed.
The environment is passed on as it is.
"""
import fcntl
import json
import os
import pty
import select
import signal
import struct
import sys
import termios
import time
import unicodedata

ROWS = 200


def cells(char):
    if unicodedata.combining(char) or unicodedata.category(char) == "Cf":
        return 0
    return 2 if unicodedata.east_asian_width(char) in "WF" else 1


class Screen:
    """A terminal's screen: automatic margins, CR, LF, BS, ESC [ K; other escapes recorded."""

    def __init__(self, columns):
        self.columns = columns
        self.lines = [[]]
        self.column = 0
        self.wrap_pending = False
        self.stray_escapes = []

    def line(self):
        return self.lines[-1]

    def newline(self):
        self.lines.append([])
        self.column = 0
        self.wrap_pending = False

    def put(self, char):
        width = cells(char)
        if width == 0:
            return
        if self.wrap_pending or self.column + width > self.columns:
            self.newline()
        line = self.line()
        while len(line) < self.column:
            line.append(" ")
        del line[self.column:self.column + width]
        line[self.column:self.column] = [char] + [""] * (width - 1)
        self.column += width
        if self.column >= self.columns:
            self.column = self.columns - 1
            self.wrap_pending = True

    def feed(self, text):
        i = 0
        while i < len(text):
            char = text[i]
            if char == "\r":
                self.column = 0
                self.wrap_pending = False
            elif char == "\n":
                self.newline()
            elif char == "\b":
                self.column = max(self.column - 1, 0)
                self.wrap_pending = False
            elif char == "\x1b":
                end = i + 1
                if end < len(text) and text[end] == "[":
                    end += 1
                    while end < len(text) and not ("\x40" <= text[end] <= "\x7e"):
                        end += 1
                sequence = text[i:end + 1]
                if sequence == "\x1b[K":
                    del self.line()[self.column:]
                else:
                    self.stray_escapes.append(sequence)
                i = end
            elif ord(char) < 0x20 or 0x7F <= ord(char) <= 0x9F:
                self.stray_escapes.append(char)
            else:
                self.put(char)
            i += 1

    def text(self):
        return ["".join(line).rstrip() for line in self.lines]


def main():
    columns = int(sys.argv[1])
    interrupt_after = sys.argv[2]
    program = sys.argv[3:]
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, columns, 0, 0))
        os.execv(program[0], program)
    output = b""
    interrupted = False
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # the program has ended and the terminal closed
                break
            if not chunk:
                break
            output += chunk
        if (interrupt_after and not interrupted
                and interrupt_after.encode() in output):
            os.write(master, b"\x03")  # Ctrl-C, as typed
            interrupted = True
    _, status = os.waitpid(pid, 0)
    screen = Screen(columns)
    screen.feed(output.decode("utf-8", errors="replace"))
    lines = screen.text()
    while len(lines) > 1 and lines[-1] == "" and screen.column == 0 and lines[-2] == "":
        lines.pop()
    json.dump({"screen": lines,
               "cursorColumn": screen.column,
               "exit": os.waitstatus_to_exitcode(status),
               "strayEscapes": screen.stray_escapes}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    main()
