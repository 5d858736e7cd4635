#!/usr/bin/env python3
"""The board's HTTP library against the other one it could have used, on this machine.

  bench/board/http_library_bench.py [BUILD]     (BUILD defaults to build/)

zwerk-board (Boost.Beast) and a cpp-httplib server (httplib_server.cpp, built
here from Debian's libcpp-httplib-dev) serve the same table of 10 entries at
/api/board, both with 4 threads of their own choosing as they are set:

1. Throughput: wrk -t4 -c64 on each, in alternating rounds: requests a
   second, p99 latency, and how many of the 64 connections got an answer.
2. Slow clients: 32 connections each sending a request a byte a second; an
   ordinary request on a fresh connection every 0.25 s meanwhile, for 12 s:
   how many were answered, and their slowest answer.
3. Malformed requests: what each answers to noise, a body announced above
   64 KiB and a header of 20 KB.
Every server listens on 127.0.0.1 and is stopped at the end.
"""
import http.client
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import board_bench as bb  # noqa: E402

HTTPLIB_PORT = 8793


def build_httplib(work):
    if not os.path.exists("/usr/include/httplib.h"):
        sys.exit("no /usr/include/httplib.h: apt-get install libcpp-httplib-dev")
    program = os.path.join(work, "httplib_server")
    subprocess.run(["c++", "-std=c++20", "-O2", "-o", program,
                    os.path.join(bb.HERE, "httplib_server.cpp"), "-lcpp-httplib", "-lpthread"],
                   check=True)
    return program


def start_httplib(program, body_file):
    proc = subprocess.Popen([program, str(HTTPLIB_PORT), body_file],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        try:
            socket.create_connection(("127.0.0.1", HTTPLIB_PORT), 0.1).close()
            return proc
        except OSError:
            time.sleep(0.02)
    bb.stop(proc)
    sys.exit("the cpp-httplib server did not start")


def served_connections(port):
    """How many of 64 kept-alive connections get an answer within 5 s while all are open."""
    socks = [socket.create_connection(("127.0.0.1", port), 5) for _ in range(64)]
    request = b"GET /api/board?level=1&limit=10 HTTP/1.1\r\nHost: x\r\n\r\n"
    for s in socks:
        s.sendall(request)
    deadline = time.monotonic() + 5
    answered = 0
    for s in socks:
        s.settimeout(max(0.01, deadline - time.monotonic()))
        try:
            if s.recv(16).startswith(b"HTTP/1.1 200"):
                answered += 1
        except OSError:
            pass
    for s in socks:
        s.close()
    return answered


def slow_clients(port, seconds=12):
    stop = threading.Event()
    request = b"GET /api/board?level=1&limit=10 HTTP/1.1\r\nHost: x\r\nX-Pad: " + b"a" * 60 + b"\r\n\r\n"
    dropped = [0]

    def slow():
        s = socket.create_connection(("127.0.0.1", port), 5)
        try:
            for byte in request:
                if stop.is_set():
                    return
                s.sendall(bytes([byte]))
                time.sleep(1)
        except OSError:
            dropped[0] += 1
        finally:
            s.close()

    threads = [threading.Thread(target=slow) for _ in range(32)]
    for t in threads:
        t.start()
    time.sleep(1)
    times, failed = [], 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        began = time.monotonic()
        try:
            s = socket.create_connection(("127.0.0.1", port), 3)
            s.settimeout(3)
            s.sendall(b"GET /api/board?level=1&limit=10 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
            if s.recv(16).startswith(b"HTTP/1.1 200"):
                times.append(time.monotonic() - began)
            else:
                failed += 1
            s.close()
        except OSError:
            failed += 1
        time.sleep(0.25)
    stop.set()
    for t in threads:
        t.join()
    return len(times), failed, max(times) * 1000 if times else None, dropped[0]


def malformed(port):
    cases = [("noise", b"\x00\x01\x02\xff\xfe\r\n\r\n"),
             ("a body announced above 64 KiB",
              b"POST /api/board HTTP/1.1\r\nHost: x\r\nContent-Length: 10000000\r\n\r\n"),
             ("a header of 20 KB", b"GET /api/board HTTP/1.1\r\nX: " + b"a" * 20000 + b"\r\n\r\n")]
    said = []
    for what, data in cases:
        s = socket.create_connection(("127.0.0.1", port), 5)
        s.settimeout(5)
        began = time.monotonic()
        try:
            s.sendall(data)
            first = s.recv(64).split(b"\r\n")[0].decode(errors="replace") or "(closed)"
        except OSError as e:
            first = "(%s)" % e.__class__.__name__
        said.append("%s: %s in %.0f ms" % (what, first, (time.monotonic() - began) * 1000))
        s.close()
    return said


def wrk_any(url):
    """wrk's rate, p99 and error counts, errors and all (cpp-httplib's show)."""
    out = subprocess.run(["wrk", "-t4", "-c64", "-d" + bb.SECONDS + "s", "--latency", url],
                         capture_output=True, text=True, check=True).stdout
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    m = re.search(r"99%\s+([\d.]+)(us|ms|s)\b", out)
    p99 = float(m.group(1)) * {"us": 0.001, "ms": 1.0, "s": 1000.0}[m.group(2)] if m else None
    errors = re.search(r"Socket errors: (.*)", out)
    return rate, p99, errors.group(1).strip() if errors else "none"



def main():
    for tool in ("wrk", "c++"):
        if not shutil.which(tool):
            sys.exit("%s is not installed" % tool)
    with open(os.path.join(bb.HERE, "level-1.zwrun")) as f:
        run = f.read()
    print("cores: %d" % os.cpu_count())
    with tempfile.TemporaryDirectory() as work:
        program = build_httplib(work)
        board, port = bb.start_board(work, ["--db", "sqlite:" + os.path.join(work, "b.db"),
                                            "--threads", "4", "--runs-per-minute", "1000000"])
        try:
            for i in range(10):
                bb.post(port, "Skater %d" % i, bb.variant(run, i))
            conn = http.client.HTTPConnection("127.0.0.1", port)
            conn.request("GET", "/api/board?level=1&limit=10")
            body = conn.getresponse().read()
            body_file = os.path.join(work, "board.json")
            with open(body_file, "wb") as f:
                f.write(body)
            httplib = start_httplib(program, body_file)
            try:
                servers = {"Boost.Beast (zwerk-board)": port, "cpp-httplib": HTTPLIB_PORT}
                rounds = {name: [] for name in servers}
                for _ in range(bb.ROUNDS):
                    for name, p in servers.items():
                        rounds[name].append(wrk_any("http://127.0.0.1:%d/api/board?level=1&limit=10" % p))
                print("\nGET /api/board (%d bytes), wrk -t4 -c64 -d%ss, %d alternating rounds (median):"
                      % (len(body), bb.SECONDS, bb.ROUNDS))
                for name, p in servers.items():
                    rs = rounds[name]
                    med = lambda xs: sorted(xs)[len(xs) // 2]
                    print("  %-26s %8.0f requests/s  p99 %s  errors %s; connections answered: %d of 64" % (
                        name, med([r[0] for r in rs]),
                        "%.2f ms" % med([r[1] for r in rs]) if all(r[1] is not None for r in rs) else "n/a",
                        "/".join(r[2] for r in rs), served_connections(p)))
                print("\n32 clients sending a request a byte a second; an ordinary request every 0.25 s for 12 s:")
                for name, p in servers.items():
                    ok, failed, slowest, dropped = slow_clients(p)
                    print("  %-26s %d answered, %d not (3 s timeout), slowest %s; slow clients dropped: %d of 32"
                          % (name, ok, failed, "%.1f ms" % slowest if slowest else "-", dropped))
                print("\nMalformed requests, the first line of each answer:")
                for name, p in servers.items():
                    for line in malformed(p):
                        print("  %-26s %s" % (name, line))
            finally:
                bb.stop(httplib)
        finally:
            bb.stop(board)


if __name__ == "__main__":
    main()
