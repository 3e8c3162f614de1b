#!/usr/bin/env python3
"""Time from starting a command until the first page of the PDF it writes to standard output
has arrived, read through a pipe as any consumer of `quill render -o - --format pdf` reads it.

Usage: first_page.py [--stop] COMMAND [ARG ...]

--stop ends the command once the first page has arrived (to time many runs of a long report).

A PDF page is complete in the output once its content stream has been written: the first
"endstream" in the bytes. Prints one line:
  first_page_ms=... total_ms=... bytes=...
"""
import subprocess
import sys
import time


def main():
    arguments = sys.argv[1:]
    stop = arguments[:1] == ["--stop"]
    if stop:
        arguments = arguments[1:]
    if not arguments:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    start = time.monotonic()
    process = subprocess.Popen(arguments, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    first = None
    tail = b""
    total = 0
    while True:
        chunk = process.stdout.read1(1 << 16)
        if not chunk:
            break
        total += len(chunk)
        if first is None:
            tail = tail[-16:] + chunk
            if b"endstream" in tail:
                first = time.monotonic() - start
                if stop:
                    process.kill()
                    process.wait()
                    print(f"first_page_ms={first * 1000:.1f}")
                    return 0
    status = process.wait()
    end = time.monotonic() - start
    if status != 0:
        print(f"first_page: the command failed with status {status}", file=sys.stderr)
        return 1
    if first is None:
        first = end
    print(f"first_page_ms={first * 1000:.1f} total_ms={end * 1000:.1f} bytes={total}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
