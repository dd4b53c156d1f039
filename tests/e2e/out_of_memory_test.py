"""Each program of the package run out of memory (an address-space limit, as `ulimit -v` sets it).

dyzury-grafik aborted with std::bad_alloc (exit 134 and two English lines) and dyzury said "std::bad_alloc";
now each ends with its documented code for any other error and one Polish line, and leaves its files as they
were. The memory runs out reading a pharmacy list (or own-duty text) of 16 MB, the largest text file the
programs read, under a limit of 20 MB.

Run by ctest with DYZURY_BINARY_DIR set; exits 77 (skipped) for a sanitizer build, whose shadow memory
cannot live under such a limit.
"""
import os
import pty
import resource
import select
import subprocess
import time

import driver
import harness

LIMIT = 20 * 1024 * 1024


def big_text(path):
    with open(path, "wb") as f:
        for i in range(400000):
            f.write(b"APTEKA NUMER %06d PRZY ULICY DLUGIEJ\r\n" % i)


def limited():
    resource.setrlimit(resource.RLIMIT_AS, (LIMIT, LIMIT))
    os.setsid()


def snapshot(folder):
    out = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            out[name] = f.read()
    return out


def run_plain(args, folder):
    done = subprocess.run(args, cwd=folder, capture_output=True, preexec_fn=limited, timeout=60)
    return done.returncode, done.stderr.decode()


def run_on_terminal(args, folder):
    """The program on a pseudo-terminal of its own; its standard error apart."""
    master, slave = pty.openpty()
    env = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8")
    proc = subprocess.Popen(args, cwd=folder, stdin=slave, stdout=slave, stderr=subprocess.PIPE,
                            preexec_fn=limited, env=env)
    os.close(slave)
    deadline = time.time() + 30
    while time.time() < deadline and proc.poll() is None:
        ready, _, _ = select.select([master], [], [], 0.1)
        if ready:
            try:
                os.read(master, 65536)
            except OSError:
                break
    try:
        proc.wait(timeout=max(1, deadline - time.time()))
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        os.close(master)
        return None, "the program did not end"
    os.close(master)
    return proc.returncode, proc.stderr.read().decode()


def runs_out_of_memory(name, args, big, code, terminal, folder):
    """name run with args in folder, whose file big is made too large for the limit: it must end with
    code and one line, and leave every file as it was."""
    with open(os.path.join(folder, "apteka.ini"), "wb") as f:
        f.write(b"Port COM=1\r\nTryb=2\r\nCOM1=/dev/null-board\r\n")
    with open(os.path.join(folder, "dyzury.dyz"), "wb") as f:
        f.write(driver.duty_record(1, 1, 2024, ["DYŻUR WŁASNY"]))
    big_text(os.path.join(folder, big))
    before = snapshot(folder)
    command = [harness.built_program(name)] + args
    rc, err = (run_on_terminal if terminal else run_plain)(command, folder)
    want = name + ": za mało pamięci\n"
    assert rc == code and err == want, f"{name}: exit {rc}, stderr {err!r}; wanted exit {code}, {want!r}"
    after = snapshot(folder)
    after.pop(".dyzury.lock", None)
    assert after == before, f"{name}: the files changed: {sorted(set(after) ^ set(before))}"


# program, its arguments, the file made big, the code for any other error, on a terminal
CASES = [
    ("dyzury-grafik", ["--tryb", "2", "rotacja", "--od", "1.1.2027", "--do", "31.1.2027"], "lista.apt", 10, False),
    ("dyzury-wyslij", ["--proba"], "wlasne.apt", 9, False),
    ("dyzury", [], "lista.apt", 1, True),
]


def main():
    for name, *_ in CASES:
        with open(harness.built_program(name), "rb") as f:
            if b"__asan_init" in f.read():
                return harness.skip("a sanitizer build cannot run under an address-space limit")
    return harness.main([(case[0], lambda _, folder, case=case: runs_out_of_memory(*case, folder))
                         for case in CASES], tools=(), folder_prefix="dyzury-oom-")


if __name__ == "__main__":
    harness.run(main)
