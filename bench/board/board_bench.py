#!/usr/bin/env python3
"""zwerk-board measured on this machine.

  bench/board/board_bench.py [BUILD]        (BUILD defaults to build/)

1. Board reads: wrk -t4 -c64 on GET /api/board?level=1&limit=10, and nginx
   serving the same JSON as a static file, in alternating rounds in one run
   (the machine is shared): requests a second and p99 latency of each.
2. Verified runs a second: distinct run files (level-1.zwrun here, with one
   key more at a different moment each) sent by 2N clients to a board with
   N workers, N = 1, 2, 4, 8.
Every server listens on 127.0.0.1 and is stopped at the end.
"""
import decimal
import http.client
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
ROUNDS = int(os.environ.get("BOARD_BENCH_ROUNDS", "3"))
SECONDS = os.environ.get("BOARD_BENCH_SECONDS", "5")


def variant(run, n):
    """The run with a Y pressed 10 + n/100000 ms into the run: a run of its own."""
    lines = run.split("\n")
    k = next(i for i, line in enumerate(lines) if line.startswith("keys "))
    count = int(lines[k].split()[1])
    first_delay, first_key = lines[k + 1].split(" ", 1)
    at = decimal.Decimal(10) + decimal.Decimal(n) / 100000
    rest = decimal.Decimal(first_delay) - at
    assert rest > 0
    text = lambda d: format(d.normalize(), "f")
    lines[k] = "keys %d" % (count + 1)
    lines[k + 1:k + 2] = ["%s Y" % text(at), "%s %s" % (text(rest), first_key)]
    return "\n".join(lines)


def start_board(work, args):
    path = os.path.join(work, "board.log")
    # Its own open file: a read here moves no offset the board writes at.
    with open(path, "w") as out:
        proc = subprocess.Popen([os.path.join(BUILD, "zwerk-board"), "--listen", "127.0.0.1:0",
                                 "--data", os.path.join(BUILD, "data")] + args,
                                stdout=subprocess.DEVNULL, stderr=out)
    log = open(path)
    for _ in range(500):
        log.seek(0)
        m = re.search(r"listening on http://127\.0\.0\.1:(\d+)/", log.read())
        if m:
            return proc, int(m.group(1))
        if proc.poll() is not None:
            break
        time.sleep(0.01)
    stop(proc)
    log.seek(0)
    sys.exit("zwerk-board did not start: " + log.read())


def stop(proc):
    proc.terminate()
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def post(port, name, body):
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    conn.request("POST", "/api/runs?name=" + urllib.parse.quote(name), body=body.encode())
    reply = conn.getresponse()
    reply.read()
    conn.close()
    return reply.status


def wrk(url):
    out = subprocess.run(["wrk", "-t4", "-c64", "-d" + SECONDS + "s", "--latency", url],
                         capture_output=True, text=True, check=True).stdout
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    m = re.search(r"99%\s+([\d.]+)(us|ms|s)\b", out)
    p99 = float(m.group(1)) * {"us": 0.001, "ms": 1.0, "s": 1000.0}[m.group(2)]
    errors = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
    if errors or "Socket errors" in out:
        sys.exit("wrk saw errors:\n" + out)
    return rate, p99


def start_nginx(work, json_text):
    site = os.path.join(work, "www")
    os.makedirs(os.path.join(site, "api"))
    # nginx's workers read as an ordinary user when it was started as root.
    os.chmod(work, 0o755)
    with open(os.path.join(site, "api", "board.json"), "w") as f:
        f.write(json_text)
    conf = os.path.join(work, "nginx.conf")
    with open(conf, "w") as f:
        f.write("""worker_processes 4;
daemon off;
error_log %(w)s/nginx-error.log;
pid %(w)s/nginx.pid;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path %(w)s/body;
  proxy_temp_path %(w)s/proxy;
  fastcgi_temp_path %(w)s/fastcgi;
  uwsgi_temp_path %(w)s/uwsgi;
  scgi_temp_path %(w)s/scgi;
  default_type application/json;
  server {
    listen 127.0.0.1:8791;
    root %(s)s;
  }
}
""" % {"w": work, "s": site})
    proc = subprocess.Popen(["nginx", "-c", conf, "-p", work], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    return proc


def reads(work, run):
    board, port = start_board(work, ["--db", "sqlite:" + os.path.join(work, "reads.db"),
                                     "--threads", "4", "--runs-per-minute", "1000000"])
    try:
        statuses = [post(port, "Skater %d" % i, variant(run, i)) for i in range(10)]
        conn = http.client.HTTPConnection("127.0.0.1", port)
        conn.request("GET", "/api/board?level=1&limit=10")
        body = conn.getresponse().read().decode()
        print("the table read: %d entries, %d bytes (runs sent: %s)"
              % (len(json.loads(body)), len(body), statuses))
        nginx = start_nginx(work, body)
        try:
            results = {"zwerk-board": [], "nginx": []}
            for _ in range(ROUNDS):
                results["zwerk-board"].append(
                    wrk("http://127.0.0.1:%d/api/board?level=1&limit=10" % port))
                results["nginx"].append(wrk("http://127.0.0.1:8791/api/board.json"))
        finally:
            stop(nginx)
    finally:
        stop(board)
    median = lambda xs: sorted(xs)[len(xs) // 2]
    print("\nGET /api/board, wrk -t4 -c64 -d%ss, %d alternating rounds each (median):"
          % (SECONDS, ROUNDS))
    for name, rounds in results.items():
        print("  %-12s %9.0f requests/s  p99 %6.2f ms   (rounds: %s)" % (
            name, median([r for r, _ in rounds]), median([p for _, p in rounds]),
            ", ".join("%.0f" % r for r, _ in rounds)))
    ratio = median([r for r, _ in results["zwerk-board"]]) / median([r for r, _ in results["nginx"]])
    print("  zwerk-board / nginx: %.2f" % ratio)


def raised(run):
    """The run with its claimed score one higher: played whole, refused, not stored."""
    return re.sub(r"\nscore (-?\d+)\n", lambda m: "\nscore %d\n" % (int(m.group(1)) + 1), run, 1)


def verified(work, run):
    print("\nVerified runs a second (distinct runs, each played again whole):")
    base = 1000
    for workers, refused in [(w, r) for w in (1, 2, 4, 8) for r in (False, True)]:
        db = os.path.join(work, "runs-%d.db" % workers)
        board, port = start_board(work, ["--db", "sqlite:" + db, "--workers", str(workers),
                                         "--waiting", str(4 * workers),
                                         "--runs-per-minute", "1000000"])
        try:
            count = 100 * workers
            bodies = [variant(run, base + i) for i in range(count)]
            if refused:
                bodies = [raised(b) for b in bodies]
            base += count
            statuses = []
            lock = threading.Lock()
            clients = 2 * workers

            def client(k):
                for body in bodies[k::clients]:
                    s = post(port, "Bench", body)
                    with lock:
                        statuses.append(s)

            began = time.monotonic()
            threads = [threading.Thread(target=client, args=(k,)) for k in range(clients)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            took = time.monotonic() - began
            played = sum(1 for s in statuses if s in (201, 422))
            print("  %d worker%s, %s: %4d runs in %5.2f s = %6.1f runs/s (%s)" % (
                workers, "" if workers == 1 else "s",
                "refused (422, nothing stored)" if refused else "proven (201, stored) ",
                played, took, played / took,
                ", ".join("%d× %d" % (statuses.count(s), s) for s in sorted(set(statuses)))))
        finally:
            stop(board)


def main():
    for tool in ("wrk", "nginx"):
        if not shutil.which(tool):
            sys.exit("%s is not installed: scripts/setup.sh --tests installs it" % tool)
    with open(os.path.join(HERE, "level-1.zwrun")) as f:
        run = f.read()
    print("cores: %d" % os.cpu_count())
    with tempfile.TemporaryDirectory() as work:
        reads(work, run)
        verified(work, run)


if __name__ == "__main__":
    main()
