#!/usr/bin/env bash
# Compares `zettelwart scan` with grep on a generated project.
#
#   run_scan_benchmark.sh BUILD_DIR [--seed N] [--modules N] [--lines N] [--markers N] [--runs N]
#
# Builds nothing: BUILD_DIR must hold src/cli/zettelwart and
# bench/zw_generate_project. The project is generated once per seed and size
# into $ZW_BENCH_CACHE (default: $TMPDIR/zw-scan-bench) and reused.
# Targets: scan time / grep time <= 2, peak RSS of the scan / files' size <= 3.
# Exit status: 0 both targets met, 1 a target missed or the scan found the
# wrong number of ToDos, 2 wrong call or missing programs.
set -euo pipefail
# shellcheck source=bench_args.sh
source "$(dirname "$0")/bench_args.sh"
bench_build_dir "$@"
shift
seed=1 modules=2000 lines=1000000 markers=50000 runs=5
while [[ $# -gt 0 ]]; do
    case "$1" in
    --seed | --modules | --lines | --markers | --runs) bench_number "$@"; shift 2 ;;
    -h | --help) usage ;;
    *) bench_unknown "$1" ;;
    esac
done
bench_min_runs 1

zettelwart=$build/src/cli/zettelwart
generator=$build/bench/zw_generate_project
bench_need_programs "$zettelwart" "$generator"
gnu_time=/usr/bin/time
if ! "$gnu_time" -f %M true >/dev/null 2>&1; then
    echo "run_scan_benchmark: GNU time fehlt (Debian-Paket \"time\": apt-get install time)" >&2
    exit 2
fi

# --- the project, generated once per seed and size ---
cache=${ZW_BENCH_CACHE:-${TMPDIR:-/tmp}/zw-scan-bench}
key="seed$seed-m$modules-l$lines-k$markers"
project=$cache/$key
report=$cache/$key.txt
if [[ ! -d $project || ! -f $report ]]; then
    mkdir -p "$cache"
    partial=$(mktemp -d "$cache/$key.partial.XXXXXX")
    if ! "$generator" "$partial/project" --seed "$seed" --modules "$modules" --lines "$lines" \
        --markers "$markers" > "$partial/report.txt"; then
        rm -rf "$partial"
        exit 1
    fi
    rm -rf "$project"
    mv "$partial/project" "$project"
    mv "$partial/report.txt" "$report"
    rmdir "$partial"
fi
expected=$(sed -n 's/^Erwartete Funde: //p' "$report")

bench_scratch zw-scan-bench-run

now_ns() { date +%s%N; }

# Best wall-clock time of $runs runs of "$@", in nanoseconds.
best_of() {
    local best='' start end elapsed i
    for ((i = 0; i < runs; i++)); do
        start=$(now_ns)
        "$@" > /dev/null 2>&1 || [[ $? -eq 1 ]]  # grep -c says 1 in files without a match
        end=$(now_ns)
        elapsed=$((end - start))
        if [[ -z $best ]] || ((elapsed < best)); then best=$elapsed; fi
    done
    echo "$best"
}

scan() { "$zettelwart" scan "$project" --format tsv; }
grep_all() { LC_ALL=C grep -c -r 'ToDo:' "$project"; }

# One untimed scan: warms the file cache, writes the default settings, and
# checks that the scan finds what the generator placed.
found=$(( $(scan 2> /dev/null | wc -l) - 1 ))
if [[ $found != "$expected" ]]; then
    echo "run_scan_benchmark: der Scan fand $found ToDos, erwartet waren $expected" >&2
    exit 1
fi
grep_all > /dev/null || true

grep_ns=$(best_of grep_all)
scan_ns=$(best_of scan)
"$gnu_time" -f %M -o "$scratch/rss" "$zettelwart" scan "$project" --format tsv > /dev/null 2>&1
rss_kib=$(tail -n 1 "$scratch/rss")
bytes=$(find "$project" -type f \( -iname '*.bas' -o -iname '*.cls' -o -iname '*.frm' \) -printf '%s\n' |
    awk '{ s += $1 } END { print s + 0 }')

awk -v grep_ns="$grep_ns" -v scan_ns="$scan_ns" -v rss="$rss_kib" -v bytes="$bytes" \
    -v project="$project" -v found="$found" -v runs="$runs" '
BEGIN {
    time_ratio = scan_ns / grep_ns
    memory_ratio = rss * 1024 / bytes
    printf "Projekt:              %s\n", project
    printf "Dateien, Größe:       %.1f MiB\n", bytes / 1048576
    printf "Gefundene ToDos:      %d\n", found
    printf "grep -c -r (best/%d): %8.1f ms\n", runs, grep_ns / 1e6
    printf "Scan (best/%d):       %8.1f ms\n", runs, scan_ns / 1e6
    printf "Scan, Spitzen-RSS:    %8.1f MiB\n", rss / 1024
    printf "Zeit Scan/grep:       %6.2f (Ziel <= 2) %s\n", time_ratio, time_ratio <= 2 ? "erreicht" : "VERFEHLT"
    printf "Speicher RSS/Dateien: %6.2f (Ziel <= 3) %s\n", memory_ratio, memory_ratio <= 3 ? "erreicht" : "VERFEHLT"
    exit (time_ratio <= 2 && memory_ratio <= 3) ? 0 : 1
}'
