#!/usr/bin/env bash
# Runs `quill render` on workload W1 (see ../../shared/bench/WORKLOAD.md) into each output format
# side by side with the PDF, and prints wall time and peak resident memory per format and size,
# with the ratios to the PDF (medians). The streaming targets: an XLSX of 1,000,000 orders within
# 1.2x the PDF's peak memory and under 60 MB, and within 1.5x its time.
#
# Usage: bench/run_outputs.sh [--runs N] [--sizes "100000 1000000"] [--formats "pdf xlsx ..."]
#                             [--workload W1] [--no-build]
#
# Environment: QUILL_BENCH_DATA (default /tmp/quill-bench; data files are kept and reused) and
# QUILL_BENCH_BUILD (default: build-bench beside the clone), as for run_workloads.sh.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(cd "$here/.." && pwd)"
shared_bench="$(cd "$source_dir/../shared/bench" && pwd)"
data_dir="${QUILL_BENCH_DATA:-/tmp/quill-bench}"
build_dir="${QUILL_BENCH_BUILD:-$(dirname "$source_dir")/build-bench}"

runs=3
sizes="100000 1000000"
formats="pdf xlsx csv html"
workload=W1
build=1
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --sizes) sizes="$2"; shift 2 ;;
    --formats) formats="$2"; shift 2 ;;
    --workload) workload="$2"; shift 2 ;;
    --no-build) build=0; shift ;;
    *) echo "usage: $0 [--runs N] [--sizes \"N ...\"] [--formats \"pdf xlsx ...\"] [--workload W1] [--no-build]" >&2
       exit 2 ;;
    esac
done

[ -x /usr/bin/time ] || { echo "run_outputs: needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
if [ "$build" -eq 1 ]; then
    cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DQUILL_BUILD_BENCHMARKS=ON >/dev/null
    cmake --build "$build_dir" --target quill make_workloads
fi
quill="$build_dir/bin/quill"
mkdir -p "$data_dir/reports" "$data_dir/out"
QT_QPA_PLATFORM=offscreen "$build_dir/bin/make_workloads" "$data_dir/reports" 2>/dev/null
for n in $sizes; do
    [ -f "$data_dir/orders-$n.sqlite" ] \
        || python3 "$shared_bench/gen_data.py" "$data_dir/orders-$n.sqlite" --orders "$n"
done

results="$data_dir/out/outputs.tsv"
: >"$results"
export QT_QPA_PLATFORM=offscreen
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"
for n in $sizes; do
    for run in $(seq "$runs"); do
        # The formats alternate, so that a change in the machine's load hits them alike.
        for format in $formats; do
            echo "  $workload n=$n $format run $run/$runs" >&2
            out="$data_dir/out/$workload-$n.$format"
            timing="$data_dir/out/time.txt"
            /usr/bin/time -v -o "$timing" "$quill" render "$data_dir/reports/$workload.qlr" \
                -o "$out" --format "$format" --alias "benchdata=sqlite:$data_dir/orders-$n.sqlite" \
                --quiet
            awk -v tag="$n $format" '
                /Elapsed \(wall clock\) time/ {
                    k = split($NF, p, ":"); wall = 0
                    for (i = 1; i <= k; ++i) wall = wall * 60 + p[i]
                }
                /Maximum resident set size/ { rss = $NF }
                END { printf "%s\t%s\t%s\n", tag, wall, rss }' "$timing" >>"$results"
        done
    done
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$results" "$runs" "$workload" <<'PY'
import collections, statistics, sys

rows = collections.defaultdict(list)
for line in open(sys.argv[1]):
    tag, wall, rss = line.split("\t")
    n, fmt = tag.split(" ")
    rows[int(n), fmt].append((float(wall), float(rss) / 1024))
print(f"\n{sys.argv[3]}, medians of {sys.argv[2]} run(s); wall in s, peak RSS in MB; ratios to the PDF")
print("| orders | format | wall | RSS | wall / PDF | RSS / PDF |")
print("|---|---|---|---|---|---|")
for (n, fmt) in sorted(rows):
    wall = statistics.median(r[0] for r in rows[n, fmt])
    rss = statistics.median(r[1] for r in rows[n, fmt])
    pdf = rows.get((n, "pdf"))
    ratio = ""
    if pdf:
        pw = statistics.median(r[0] for r in pdf)
        pr = statistics.median(r[1] for r in pdf)
        ratio = f"{wall / pw:.2f} | {rss / pr:.2f}"
    print(f"| {n:,} | {fmt} | {wall:.2f} | {rss:.0f} | {ratio} |")
PY
