#!/usr/bin/env python3
"""Compares the words of two PDFs as pdftotext -bbox reads them.

Usage: compare_pdf_words.py EXPECTED.pdf ACTUAL.pdf [--tolerance PT]

Prints the number of pages and words and the largest distance between the boxes of the same
word (points); exits with 1 when the pages, the words or their order differ, or when a box is
further off than the tolerance (0.01 pt by default).
"""
import re
import subprocess
import sys

WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>')


def pages_of(path):
    text = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True,
                          check=True).stdout
    return [[(m.group(5), tuple(float(m.group(i)) for i in range(1, 5))) for m in WORD.finditer(page)]
            for page in text.split("<page ")[1:]]


def main():
    args = sys.argv[1:]
    tolerance = 0.01
    if "--tolerance" in args:
        i = args.index("--tolerance")
        tolerance = float(args[i + 1])
        del args[i:i + 2]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    expected, actual = pages_of(args[0]), pages_of(args[1])
    if len(expected) != len(actual):
        print(f"pages differ: {len(expected)} and {len(actual)}")
        return 1
    worst, words = 0.0, 0
    for number, (want, got) in enumerate(zip(expected, actual), 1):
        if [w for w, _ in want] != [w for w, _ in got]:
            print(f"page {number}: the words differ")
            return 1
        for (word, a), (_, b) in zip(want, got):
            worst = max(worst, max(abs(x - y) for x, y in zip(a, b)))
            words += 1
    print(f"{len(expected)} pages, {words} words alike, boxes at most {worst:.4f} pt apart")
    return 0 if worst <= tolerance else 1


if __name__ == "__main__":
    sys.exit(main())
