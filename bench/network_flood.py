#!/usr/bin/env python3
"""Measures dyzury-wyslij against an RFC 2217 server that floods option requests (IAC DO 1 without end).

    bench/network_flood.py [BINARY ...] [-r ROUNDS] [--limit SECONDS]

Each BINARY (default build/default/src/dyzury-wyslij) sends a four-line own-duty text to a loopback server
that answers nothing and sends IAC DO 1 as fast as the socket takes it. Printed per binary: the median and
range of the run's time and of its peak RSS (ru_maxrss of the child), and its exit codes. A run is ended
after --limit seconds (default 60) by timeout(1), whose exit code 124 then shows.
"""

import argparse
import os
import resource
import socket
import statistics
import subprocess
import tempfile
import threading
import time


def flooding_server():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)

    def flood(client):
        try:
            while True:
                client.sendall(b"\xff\xfd\x01" * 1000)
        except OSError:
            pass

    def serve():
        while True:
            try:
                client, _ = listener.accept()
            except OSError:
                return
            threading.Thread(target=flood, args=(client,), daemon=True).start()

    threading.Thread(target=serve, daemon=True).start()
    return listener


def one_run(binary, port, limit):
    folder = tempfile.mkdtemp(prefix="dyzury-bench-flood-")
    with open(os.path.join(folder, "apteka.ini"), "wb") as f:
        f.write(b"Port COM=1\r\nTryb=4\r\nCOM1=rfc2217://127.0.0.1:%d\r\n" % port)
    with open(os.path.join(folder, "wlasne.apt"), "wb") as f:
        f.write(b"A\r\nB\r\nC\r\nD\r\n")
    start = time.monotonic()
    pid = os.fork()
    if pid == 0:
        os.execvp("timeout", ["timeout", str(limit), binary, "-C", folder, "--wlasny"])
    _, status, usage = os.wait4(pid, 0)
    seconds = time.monotonic() - start
    return seconds, usage.ru_maxrss / 1024, os.waitstatus_to_exitcode(status)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binaries", nargs="*", default=["build/default/src/dyzury-wyslij"])
    parser.add_argument("-r", "--rounds", type=int, default=3)
    parser.add_argument("--limit", type=int, default=60)
    args = parser.parse_args()
    listener = flooding_server()
    port = listener.getsockname()[1]
    results = {b: [] for b in args.binaries}
    for _ in range(args.rounds):
        for binary in args.binaries:
            results[binary].append(one_run(binary, port, args.limit))
    for binary, runs in results.items():
        times = [r[0] for r in runs]
        rss = [r[1] for r in runs]
        print(f"{binary}: {statistics.median(times):.1f} s ({min(times):.1f}-{max(times):.1f}), "
              f"peak RSS {statistics.median(rss):.0f} MB ({min(rss):.0f}-{max(rss):.0f}), "
              f"exit {sorted(set(r[2] for r in runs))}")
    listener.close()


if __name__ == "__main__":
    main()
