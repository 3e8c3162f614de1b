#!/usr/bin/env python3
"""Renders per second and latency of `quill serve` against `quill render` in a shell loop.

    bench/serve/bench_serve.py [--quill build/bin/quill] [--report orders] [--format pdf]
                               [--renders 32]

Copies the examples into a temporary folder (with the demo database), starts `quill serve` on a
free port with as many workers as processors, and for concurrency 1, 4 and 16 sends --renders
requests for REPORT.FORMAT from that many client threads. The same number of renders then runs
as that many shell loops of `quill render REPORT.qlr --format FORMAT -o -` side by side. Prints
renders per second of both, their ratio, and the p50 and p95 latency of the served renders;
"alone" is the p50 of the served renders at concurrency 1.
"""

import argparse
import http.client
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def percentile(values, fraction):
    ordered = sorted(values)
    index = min(len(ordered) - 1, max(0, int(round(fraction * (len(ordered) - 1)))))
    return ordered[index]


def start_server(quill, reports, tmp):
    env = dict(os.environ, TMPDIR=tmp)
    server = subprocess.Popen(
        [quill, "serve", "--listen", "127.0.0.1:0", "--reports", reports, "--queue", "1000"],
        stderr=subprocess.PIPE, env=env)
    line = server.stderr.readline().decode()
    match = re.search(r"on 127\.0\.0\.1:(\d+)", line)
    if not match:
        server.kill()
        sys.exit("quill serve did not start: " + line)
    # The request log goes on standard error: read it so that the pipe never fills.
    threading.Thread(target=lambda: server.stderr.read(), daemon=True).start()
    return server, int(match.group(1))


def served(port, target, concurrency, renders):
    latencies = []
    lock = threading.Lock()
    counter = iter(range(renders))

    def client():
        while True:
            with lock:
                if next(counter, None) is None:
                    return
            started = time.monotonic()
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=600)
            connection.request("GET", target)
            response = connection.getresponse()
            body = response.read()
            connection.close()
            if response.status != 200 or not body:
                raise SystemExit("served render failed: %d" % response.status)
            with lock:
                latencies.append(time.monotonic() - started)

    started = time.monotonic()
    threads = [threading.Thread(target=client) for _ in range(concurrency)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return renders / (time.monotonic() - started), latencies


def shell_loop(quill, report, output_format, concurrency, renders):
    per_loop = [renders // concurrency + (1 if i < renders % concurrency else 0)
                for i in range(concurrency)]
    started = time.monotonic()
    loops = [subprocess.Popen(
        ["sh", "-c", 'i=0; while [ "$i" -lt "$1" ]; do "$2" render "$3" --format "$4" -o - '
         '--quiet >/dev/null || exit 1; i=$((i + 1)); done', "loop", str(count), quill, report,
         output_format]) for count in per_loop if count]
    if any(loop.wait() != 0 for loop in loops):
        raise SystemExit("quill render failed")
    return renders / (time.monotonic() - started)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quill", default=os.path.join(ROOT, "build", "bin", "quill"))
    parser.add_argument("--report", default="orders")
    parser.add_argument("--format", default="pdf")
    parser.add_argument("--renders", type=int, default=32)
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="bench-serve-")
    try:
        reports = os.path.join(folder, "reports")
        tmp = os.path.join(folder, "tmp")
        os.makedirs(reports)
        os.makedirs(tmp)
        shutil.copy(os.path.join(ROOT, "examples", args.report + ".qlr"), reports)
        subprocess.run([sys.executable, os.path.join(ROOT, "examples", "make_demo_db.py"),
                        os.path.join(reports, "demo.sqlite")], check=True,
                       stdout=subprocess.DEVNULL)
        report = os.path.join(reports, args.report + ".qlr")
        target = "/reports/%s.%s" % (args.report, args.format)
        os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")

        server, port = start_server(args.quill, reports, tmp)
        try:
            served(port, target, 1, 2)  # warm the caches
            results = {}
            for concurrency in (1, 4, 16):
                results[concurrency] = served(port, target, concurrency, args.renders)
        finally:
            server.send_signal(signal.SIGTERM)
            server.wait(timeout=60)
        alone = percentile(results[1][1], 0.5)

        print("%s.%s, %d renders per row, %d processors" % (args.report, args.format,
                                                            args.renders, os.cpu_count()))
        print("concurrency  serve r/s  loop r/s  ratio   p50 s   p95 s  p95/alone")
        for concurrency in (1, 4, 16):
            rate, latencies = results[concurrency]
            loop_rate = shell_loop(args.quill, report, args.format, concurrency, args.renders)
            p95 = percentile(latencies, 0.95)
            print("%11d  %9.2f  %8.2f  %5.2f  %6.3f  %6.3f  %9.2f" % (
                concurrency, rate, loop_rate, rate / loop_rate, percentile(latencies, 0.5), p95,
                p95 / alone))
        print("alone (p50 at concurrency 1): %.3f s" % alone)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
