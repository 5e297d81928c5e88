#!/usr/bin/env bash
# What each output format of `zettelwart scan` costs beside the export
# layout, and (with --vs) whether a build scans slower than another one.
#
#   run_format_benchmark.sh BUILD_DIR [--vs OTHER_BUILD_DIR] [--runs N]
#
# Builds nothing: BUILD_DIR (and OTHER_BUILD_DIR) must hold src/cli/zettelwart;
# BUILD_DIR also bench/zw_generate_project. The generator's default project
# (2000 modules, ~1M lines) is made once in $ZW_BENCH_CACHE (default
# $TMPDIR/zw-format-bench). Every figure is the median of N paired runs
# (default 9) taken interleaved; a ratio is the median of the per-pair
# ratios. Peak RSS from GNU time (Debian package "time").
set -euo pipefail
# shellcheck source=bench_args.sh
source "$(dirname "$0")/bench_args.sh"
bench_build_dir "$@"
shift
other='' runs=9
while [[ $# -gt 0 ]]; do
    case "$1" in
    --vs)
        [[ $# -ge 2 ]] || usage
        bench_dir other "$2"
        shift 2 ;;
    --runs) bench_number "$@"; shift 2 ;;
    *) usage ;;
    esac
done
bench_min_runs 1

zettelwart=$build/src/cli/zettelwart
bench_need_programs "$zettelwart" "$build/bench/zw_generate_project"

cache=${ZW_BENCH_CACHE:-${TMPDIR:-/tmp}/zw-format-bench}
project=$cache/default
if [[ ! -d $project ]]; then
    mkdir -p "$cache"
    "$build/bench/zw_generate_project" "$project.partial" > /dev/null
    mv "$project.partial" "$project"
fi
bench_scratch zw-format-bench-run

peak_mib() {
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%.1f", $1 / 1024 }'
}

text_scan() { "$zettelwart" scan "$project"; }
printf '| run | median | export layout | ratio | peak RSS |\n|---|---|---|---|---|\n'
for format in json tsv grep github sarif; do
    eval "format_scan() { \"\$zettelwart\" scan --format $format \"\$project\"; }"
    paired_runs "$runs" format_scan text_scan
    printf '| `--format %s` | %s ms | %s ms | %s | %s MiB |\n' "$format" "$PAIRED_A_MS" "$PAIRED_B_MS" \
        "$PAIRED_RATIO" "$(peak_mib "$zettelwart" scan --format "$format" "$project")"
done
printf '| export layout | | | | %s MiB |\n' "$(peak_mib "$zettelwart" scan "$project")"

if [[ -n $other ]]; then
    other_scan() { "$other/src/cli/zettelwart" scan "$project"; }
    paired_runs "$runs" text_scan other_scan
    printf '\nexport layout, this build / the other: %s ms / %s ms, ratio %s; peak RSS %s / %s MiB\n' \
        "$PAIRED_A_MS" "$PAIRED_B_MS" "$PAIRED_RATIO" "$(peak_mib "$zettelwart" scan "$project")" \
        "$(peak_mib "$other/src/cli/zettelwart" scan "$project")"
fi
