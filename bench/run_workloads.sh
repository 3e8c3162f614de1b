#!/usr/bin/env bash
# Runs the benchmark workloads W1 and W2 (see ../../shared/bench/WORKLOAD.md) through
# `quill render --format pdf` and through the reference program side by side, and prints wall
# time, peak resident memory, pages, PDF size and the ratios to the reference (medians).
#
# Usage: bench/run_workloads.sh [--runs N] [--sizes "10000 100000 1000000"]
#                               [--workloads "W1 W2"] [--no-build]
#
#   --runs N      runs per program, workload and size; the table shows the median (default 3)
#   --sizes       numbers of ORDERS rows to generate and run (default: 10000 100000 1000000)
#   --workloads   which workloads to run (default: W1 W2)
#   --no-build    use the programs already built
#
# Environment:
#   QUILL_BENCH_DATA         folder for the generated data, report files and PDFs
#                            (default /tmp/quill-bench); data files are kept and reused
#   QUILL_BENCH_BUILD        build folder of this project (default: build-bench beside the clone)
#   QUILL_BENCH_LIMIT_BUILD  build folder of the reference program (default: build-limit beside it)
#
# The runs of both programs alternate, so that a change in the machine's load hits both alike.
# Besides the two programs' figures, one bench_run_phases run per workload and size splits
# quill's time into the build (walk, bands, page store) and the PDF output written after it
# (quill itself writes pages while it builds them), and gives the time from the walk's start to
# the first stored page. One more quill run per workload and size writes the PDF to a pipe
# (`-o -`) and times, from the process start, the arrival of the first page's bytes at the
# reading end (first_page.py). Up to 100,000 orders, one run with `--pdf-engine qt` gives the
# PDF QPdfWriter writes: its size is listed, and compare_pdf_words.py checks that every word
# of our PDF lies where it lies in that one (to 0.01 pt).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(cd "$here/.." && pwd)"
shared_bench="$(cd "$source_dir/../shared/bench" && pwd)"
data_dir="${QUILL_BENCH_DATA:-/tmp/quill-bench}"
build_dir="${QUILL_BENCH_BUILD:-$(dirname "$source_dir")/build-bench}"
limit_build_dir="${QUILL_BENCH_LIMIT_BUILD:-$(dirname "$source_dir")/build-limit}"

runs=3
sizes="10000 100000 1000000"
workloads="W1 W2"
build=1
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --sizes) sizes="$2"; shift 2 ;;
    --workloads) workloads="$2"; shift 2 ;;
    --no-build) build=0; shift ;;
    *) echo "usage: $0 [--runs N] [--sizes \"N ...\"] [--workloads \"W1 W2\"] [--no-build]" >&2
       exit 2 ;;
    esac
done
case "$runs" in ''|*[!0-9]*|0) echo "run_workloads: --runs needs a positive number" >&2; exit 2 ;; esac

# Debian packages the measurements need.
need_packages=()
[ -x /usr/bin/time ] || need_packages+=(time)
command -v pdfinfo >/dev/null || need_packages+=(poppler-utils)
command -v python3 >/dev/null || need_packages+=(python3)
if [ ${#need_packages[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get install -y "${need_packages[@]}"
fi

if [ "$build" -eq 1 ]; then
    cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DQUILL_BUILD_BENCHMARKS=ON >/dev/null
    cmake --build "$build_dir" --target quill make_workloads bench_run_phases
    cmake -S "$shared_bench/limit" -B "$limit_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        >/dev/null
    cmake --build "$limit_build_dir"
fi
quill="$build_dir/bin/quill"
phases="$build_dir/bin/bench_run_phases"
limit="$limit_build_dir/report_limit"
for program in "$quill" "$phases" "$build_dir/bin/make_workloads" "$limit"; do
    [ -x "$program" ] || { echo "run_workloads: $program is not built" >&2; exit 1; }
done

mkdir -p "$data_dir/reports" "$data_dir/out"
QT_QPA_PLATFORM=offscreen "$build_dir/bin/make_workloads" "$data_dir/reports" 2>/dev/null
for n in $sizes; do
    if [ ! -f "$data_dir/orders-$n.sqlite" ]; then
        python3 "$shared_bench/gen_data.py" "$data_dir/orders-$n.sqlite" --orders "$n"
    fi
done

results="$data_dir/out/results.tsv"
: >"$results"
export QT_QPA_PLATFORM=offscreen

# measure TAG PROGRAM ARGS...: one run under /usr/bin/time -v; appends
# "TAG wall_s peak_kb" to the results, the program's stdout goes to $data_dir/out/last.out.
measure() {
    local tag="$1"
    shift
    local timing="$data_dir/out/time.txt"
    if ! /usr/bin/time -v -o "$timing" "$@" >"$data_dir/out/last.out" 2>"$data_dir/out/last.err"; then
        echo "run_workloads: failed: $*" >&2
        cat "$data_dir/out/last.err" >&2
        exit 1
    fi
    awk -v tag="$tag" '
        /Elapsed \(wall clock\) time/ {
            n = split($NF, p, ":"); wall = 0
            for (i = 1; i <= n; ++i) wall = wall * 60 + p[i]
        }
        /Maximum resident set size/ { rss = $NF }
        END { printf "%s\t%s\t%s\n", tag, wall, rss }' "$timing" >>"$results"
}

pages_of() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"
for workload in $workloads; do
    w="$(echo "$workload" | tr 'A-Z' 'a-z')"
    for n in $sizes; do
        db="$data_dir/orders-$n.sqlite"
        quill_pdf="$data_dir/out/$workload-$n-quill.pdf"
        limit_pdf="$data_dir/out/$workload-$n-limit.pdf"
        for run in $(seq "$runs"); do
            echo "  $workload n=$n run $run/$runs" >&2
            measure "$workload $n quill" "$quill" render "$data_dir/reports/$workload.qlr" \
                -o "$quill_pdf" --format pdf --alias "benchdata=sqlite:$db"
            measure "$workload $n limit" "$limit" "$db" --workload "$w" --mode pdf --out "$limit_pdf"
            first=$(sed -n 's/.*first_page_ms=\([0-9.]*\).*/\1/p' "$data_dir/out/last.out")
            printf '%s\t%s\n' "$workload $n limit-first-page" "$first" >>"$results"
        done
        printf '%s\t%s\t%s\n' "$workload $n quill-file" "$(pages_of "$quill_pdf")" \
            "$(stat -c %s "$quill_pdf")" >>"$results"
        printf '%s\t%s\t%s\n' "$workload $n limit-file" "$(pages_of "$limit_pdf")" \
            "$(stat -c %s "$limit_pdf")" >>"$results"
        first=$("$here/first_page.py" "$quill" render "$data_dir/reports/$workload.qlr" \
            -o - --format pdf --alias "benchdata=sqlite:$db" |
            sed -n 's/.*first_page_ms=\([0-9.]*\).*/\1/p')
        printf '%s\t%s\n' "$workload $n quill-first-page" "$first" >>"$results"
        if [ "$n" -le 100000 ]; then
            qt_pdf="$data_dir/out/$workload-$n-qt.pdf"
            "$quill" render "$data_dir/reports/$workload.qlr" -o "$qt_pdf" --pdf-engine qt -q \
                --alias "benchdata=sqlite:$db"
            printf '%s\t%s\t%s\n' "$workload $n qt-file" "$(pages_of "$qt_pdf")" \
                "$(stat -c %s "$qt_pdf")" >>"$results"
            printf '%s\t%s\n' "$workload $n words" \
                "$("$here/compare_pdf_words.py" "$qt_pdf" "$quill_pdf" || true)" >>"$results"
        fi
        "$phases" "$data_dir/reports/$workload.qlr" --alias "benchdata=sqlite:$db" \
            -o "$data_dir/out/$workload-$n-phases.pdf" 2>"$data_dir/out/phases.err" |
            sed "s/^/$workload $n phases\t/" >>"$results"
    done
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$results" "$runs" <<'PY'
import collections, statistics, sys

rows = collections.defaultdict(list)
files, phases, words = {}, {}, {}
for line in open(sys.argv[1]):
    tag, *values = line.rstrip("\n").split("\t")
    workload, n, what = tag.split(" ")
    key = (workload, int(n))
    if what.endswith("-file"):
        files[key, what[:-5]] = (int(values[0]), int(values[1]))
    elif what == "phases":
        phases[key] = dict(kv.split("=") for kv in values[0].split())
    elif what == "words":
        words[key] = values[0]
    else:
        rows[key, what].append([float(v) for v in values])

def median(key, what, column):
    return statistics.median(r[column] for r in rows[key, what])

print(f"\nmedians of {sys.argv[2]} run(s); wall in s, peak RSS in MB, PDF in MB; "
      "ratio = quill / reference")
print("build / pdf out: one bench_run_phases run (build, then output); open+1st page q: opening "
      "the datasets, then the walk's start to page 1 stored; 1st page out q: process start to page "
      "1's bytes read from quill's pipe (one run); 1st page ref: process start to page 1 flushed")
head = ("workload", "orders", "pages q/ref", "wall q", "wall ref", "ratio", "RSS q", "RSS ref",
        "ratio", "PDF q", "PDF ref", "build", "pdf out", "open+1st page q", "1st page out q",
        "1st page ref")
print("| " + " | ".join(head) + " |")
print("|" + "---|" * len(head))
keys = sorted({k for k, _ in rows})
for key in keys:
    wq, wr = median(key, "quill", 0), median(key, "limit", 0)
    mq, mr = median(key, "quill", 1) / 1024, median(key, "limit", 1) / 1024
    first_ref = median(key, "limit-first-page", 0)
    first_out = median(key, "quill-first-page", 0) if (key, "quill-first-page") in rows else float("nan")
    pq, sq = files[key, "quill"]
    pr, sr = files[key, "limit"]
    ph = phases.get(key, {})
    print(f"| {key[0]} | {key[1]:,} | {pq:,}/{pr:,} | {wq:.2f} | {wr:.2f} | {wq / wr:.2f} "
          f"| {mq:.0f} | {mr:.0f} | {mq / mr:.2f} | {sq / 1e6:.1f} | {sr / 1e6:.1f} "
          f"| {float(ph.get('build_ms', 'nan')) / 1000:.2f} s "
          f"| {float(ph.get('pdf_ms', 'nan')) / 1000:.2f} s "
          f"| {float(ph.get('open_ms', 'nan')):.0f}+{float(ph.get('first_page_ms', 'nan')):.0f} ms "
          f"| {first_out:.0f} ms | {first_ref:.0f} ms |")

# Our PDF beside QPdfWriter's (--pdf-engine qt), where it was written.
for key in keys:
    if key in words:
        pq, sq = files[key, "quill"]
        pt, st = files[key, "qt"]
        print(f"{key[0]} {key[1]:,}: PDF {sq / 1e6:.1f} MB, QPdfWriter's {st / 1e6:.1f} MB "
              f"({sq / st:.2f}x); words: {words[key]}")

# Memory growth from 100,000 to 1,000,000 orders.
for workload in sorted({k[0] for k in keys}):
    small, large = (workload, 100000), (workload, 1000000)
    if (small, "quill") in rows and (large, "quill") in rows:
        growth = median(large, "quill", 1) / median(small, "quill", 1)
        print(f"{workload}: peak RSS at 1,000,000 / at 100,000 orders = {growth:.2f}x")
PY
