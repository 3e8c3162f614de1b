#!/usr/bin/env bash
# Runs libFuzzer targets one after another and sums each run up.
#
#   run_fuzzer.sh BUILD_DIR SECONDS TARGET...
#
# Each target starts from its seeds and regression inputs (fuzz/TARGET/seeds, .../regressions)
# and its working corpus, kept between runs in BUILD_DIR/corpus/TARGET; its dictionary
# fuzz/TARGET.dict is used when there is one. An input that crashes, hangs (10 s) or takes more
# than 2 GB is written to BUILD_DIR/findings/TARGET/ and ends that target's run; copy it into
# fuzz/TARGET/regressions/ once fixed, so that the test suite replays it.
# QUILL_FUZZ_OPTIONS adds libFuzzer options (e.g. "-jobs=2 -workers=2").
# Exit status: 0 when no target found anything.
set -uo pipefail

build_dir=$1
seconds=$2
shift 2
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

status=0
for target in "$@"; do
    corpus=$build_dir/corpus/$target
    findings=$build_dir/findings/$target
    log=$build_dir/findings/$target.log
    mkdir -p "$corpus" "$findings"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048
             -print_final_stats=1 -artifact_prefix="$findings/")
    [ -f "$source_dir/$target.dict" ] && options+=(-dict="$source_dir/$target.dict")
    inputs=("$corpus" "$source_dir/$target/seeds")
    [ -d "$source_dir/$target/regressions" ] && inputs+=("$source_dir/$target/regressions")
    before=$(ls "$findings" | wc -l)

    echo "fuzz: $target for ${seconds} s (log: $log)"
    # shellcheck disable=SC2086
    "$build_dir/fuzz/fuzz_$target" "${options[@]}" ${QUILL_FUZZ_OPTIONS:-} "${inputs[@]}" \
        >"$log" 2>&1
    result=$?

    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    last=$(grep -E '^#[0-9]+' "$log" | tail -1)
    coverage=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    features=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    corpus_size=$(sed -n 's/.* corp: \([0-9]*\/[0-9]*[a-zA-Z]*\).*/\1/p' <<<"$last")
    echo "fuzz: $target: ${executions:-?} executions, ${rate:-?} exec/s, coverage ${coverage:-?}" \
         "edges, ${features:-?} features, corpus ${corpus_size:-?}"

    after=$(ls "$findings" | wc -l)
    if [ "$result" -ne 0 ] || [ "$after" -gt "$before" ]; then
        status=1
        echo "fuzz: $target: FINDING (exit $result):"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|fuzz check failed|.*runtime error)' "$log" | head -5 \
            | sed 's/^/fuzz:   /'
        ls -t "$findings" | head -$((after - before > 0 ? after - before : 1)) \
            | sed "s|^|fuzz:   $findings/|"
    else
        echo "fuzz: $target: no findings"
    fi
done
exit $status
