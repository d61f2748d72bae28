#!/usr/bin/env python3
"""Writes the program's short sounds as WAV files and a resource file that lists them.

The bell is one struck tone that dies away; the alarm is three quick rising beeps. Both are
16-bit mono at 22050 Hz, small enough to be embedded in the library.

usage: make_sounds.py OUTPUT_FOLDER
Writes OUTPUT_FOLDER/sounds/<name>.wav and OUTPUT_FOLDER/sounds.qrc (prefix "/sounds").
"""

import io
import math
import os
import struct
import sys
import wave

RATE = 22050


def bell():
    # A struck bell: a fundamental with two inharmonic partials, decaying.
    length = int(RATE * 0.7)
    for i in range(length):
        t = i / RATE
        decay = math.exp(-5.0 * t)
        yield decay * (0.6 * math.sin(2 * math.pi * 880 * t) + 0.25 * math.sin(2 * math.pi * 2217 * t)
                       + 0.15 * math.sin(2 * math.pi * 3521 * t))


def alarm():
    # Three beeps, each a little higher, with short gaps.
    for beep, freq in enumerate((988, 1175, 1397)):
        for i in range(int(RATE * 0.18)):
            t = i / RATE
            edge = min(1.0, i / 200.0, (RATE * 0.18 - i) / 200.0)
            yield 0.8 * edge * math.sin(2 * math.pi * freq * t)
        for _ in range(int(RATE * 0.07)):
            yield 0.0


def write_if_changed(path, data, mode="wb"):
    # Rewritten only when it changes, so that a new configure run rebuilds nothing.
    if os.path.exists(path) and open(path, "rb" if "b" in mode else "r").read() == data:
        return
    with open(path, mode) as out:
        out.write(data)


def write(path, samples):
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))
    write_if_changed(path, buffer.getvalue())


def main():
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "sounds"), exist_ok=True)
    names = {"Bell.wav": bell, "Alarm.wav": alarm}
    for name, make in names.items():
        write(os.path.join(folder, "sounds", name), make())
    entries = "".join("    <file>sounds/%s</file>\n" % name for name in sorted(names))
    text = '<RCC>\n  <qresource prefix="/sounds">\n%s  </qresource>\n</RCC>\n' % entries
    write_if_changed(os.path.join(folder, "sounds.qrc"), text, "w")


if __name__ == "__main__":
    main()
