#!/bin/bash
# Runs every fuzzing target for the given number of seconds, two at a time,
# on its seeds in fuzz/corpus/<name>; the inputs it finds go to a scratch
# corpus, so the repository's seeds stay as they are. Fails when a target
# finds a crash, a leak or undefined behaviour; the input that did it is
# left in the scratch folder, whose name is printed.
#
#   fuzz/run.sh [BUILD_DIR [SECONDS [TARGET...]]]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build-fuzz}"
seconds="${2:-60}"
shift $(( $# > 2 ? 2 : $# ))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for seeds in "$here"/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi
scratch="$(mktemp -d /tmp/zenfil-fuzz.XXXXXX)"
echo "scratch corpus and findings: $scratch"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_one() {
    local name="$1" build="$2" seconds="$3" here="$4" scratch="$5"
    # The key check reads up to 64 KiB of a file's head, and a key line is
    # cut after 4 KiB: their inputs may be longer, so those edges are tried.
    local longest=4096
    case "$name" in
    key_check | text_likeness) longest=66000 ;;
    key_line) longest=9000 ;;
    esac
    mkdir -p "$scratch/$name/found" "$scratch/$name/crashes"
    if "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len="$longest" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 \
        -artifact_prefix="$scratch/$name/crashes/" "$scratch/$name/found" "$here/corpus/$name" \
        >"$scratch/$name/log" 2>&1; then
        echo "fuzz_$name: passed ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$name/log" | grep -o '[0-9]*$') runs)"
    else
        echo "fuzz_$name: FAILED; its log:"
        tail -n 60 "$scratch/$name/log"
        return 1
    fi
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P 2 -I{} bash -c 'run_one "$@"' _ {} "$build" "$seconds" "$here" "$scratch"
