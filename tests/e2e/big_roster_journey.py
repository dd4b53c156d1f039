"""A big roster from another program: 100,000 duties in random order, some dates twice, old bytes after
the lines' texts and length bytes above 40.

The program loads it (the first duty of a date wins), the roster is saved under the name the save dialog
offers and the program is left. The saved file is then exactly what an encoder written here, apart from
the program, makes of the same duties: in date order, one a date, each line's length byte as it was and
its first min(length byte, 40) characters, zeros after them. Loaded and saved once more, it stays the same
byte for byte.
"""
import datetime
import os
import random
import struct
import sys

# No bytecode caches in the source tree.
sys.dont_write_bytecode = True

import driver
import harness

TODAY = "2024-03-20"
COUNT = 100_000
REPEATED = 500


def field(text, length=None, stale=b""):
    """A 41-byte line field: the length byte, the text, then old bytes or zeros up to 40."""
    data = text.encode("cp852")
    length = len(data) if length is None else length
    body = (data + stale)[:40]
    return bytes([length]) + body + bytes(40 - len(body))


def kept(raw):
    """What of a line field counts: the length byte and its first min(length byte, 40) characters."""
    n = min(raw[0], 40)
    return raw[:1 + n] + bytes(40 - n)


def record(day, lines):
    return struct.pack("<iii", day.day, day.month, day.year) + b"".join(lines)


def make(folder):
    driver.write_settings(folder)
    with open(os.path.join(folder, "lista.apt"), "wb") as f:
        f.write(b"APTEKA NR 1\r\n")
    rng = random.Random(14)
    start = datetime.date(1800, 1, 1)
    duties = []
    for i in range(COUNT):
        lines = [field(f"APTEKA NR {i % 997}", stale=b"\x7f" * 40),
                 field("UL. DŁUGA", length=45, stale=b" 12345678901234567890123456789"),
                 field(f"{i}"),
                 field("" if i % 3 else "CZYNNA CAŁĄ DOBĘ", stale=b"old")]
        duties.append(record(start + datetime.timedelta(days=i), lines))
    order = list(range(COUNT))
    rng.shuffle(order)
    data = [duties[i] for i in order]
    # Later copies of a date lose to the first one read.
    for i in rng.sample(range(COUNT), REPEATED):
        data.append(duties[i][:12] + field("DRUGI TEGO DNIA") * 4)
    with open(os.path.join(folder, "dyzury.dyz"), "wb") as f:
        f.write(b"".join(data))
    return b"".join(d[:12] + b"".join(kept(d[12 + 41 * k:12 + 41 * (k + 1)]) for k in range(4)) for d in duties)


def load_and_save(program, folder):
    with driver.Session(program, folder, today=TODAY) as session:
        session.wait_for("LISTA DYZURÓW")
        session.wait_stable()
        assert "Błąd" not in session.screen(), session.screen()
        session.keys("F2")
        session.wait_for("ZAPISANIE LISTY")
        session.keys("Enter")
        session.wait_gone("ZAPISANIE LISTY", timeout=30.0)
        session.keys("M-x")
        session.expect_exit(0, timeout=30.0)


def saved_twice(program, folder):
    expected = make(folder)
    load_and_save(program, folder)
    saved = driver.read_bytes(folder, "dyzury.dyz")
    assert len(saved) == len(expected), (len(saved), len(expected))
    for i in range(0, len(saved), 176):
        assert saved[i:i + 176] == expected[i:i + 176], f"duty {i // 176}: {saved[i:i + 176].hex(' ')}"
    load_and_save(program, folder)
    assert driver.read_bytes(folder, "dyzury.dyz") == expected, "saved again, the roster changed"


def main():
    return harness.main(saved_twice, folder_prefix="dyzury-big-")


if __name__ == "__main__":
    harness.run(main)
