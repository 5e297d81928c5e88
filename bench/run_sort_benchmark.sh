#!/usr/bin/env bash
# The scanner's result list on many hits: every --sort column (and the
# default order turned round) against the default order, on one project, and
# hits arriving against the order of their component names.
#
#   run_sort_benchmark.sh BUILD_DIR [--runs N] [--markers N]
#
# Builds nothing: BUILD_DIR must hold src/cli/zettelwart and
# bench/zw_generate_project. Projects are generated once into
# $ZW_BENCH_CACHE (default: $TMPDIR/zw-scan-bench) and reused.
# Targets: each sorted run <= 1.2 x the default run (median of paired runs);
# 100 components named against their file order with 100,000 hits < 1 s.
# Exit status: 0 targets met, 1 a target missed, 2 wrong call or missing programs.
set -euo pipefail
# shellcheck source=bench_args.sh
source "$(dirname "$0")/bench_args.sh"
bench_build_dir "$@"
shift
runs=7 markers=201000
while [[ $# -gt 0 ]]; do
    case "$1" in
    --runs | --markers) bench_number "$@"; shift 2 ;;
    -h | --help) usage ;;
    *) bench_unknown "$1" ;;
    esac
done
bench_min_runs 7

zettelwart=$build/src/cli/zettelwart
generator=$build/bench/zw_generate_project
bench_need_programs "$zettelwart" "$generator"

cache=${ZW_BENCH_CACHE:-${TMPDIR:-/tmp}/zw-scan-bench}
mkdir -p "$cache"
bench_scratch zw-sort-bench

# --- many hits: the generator's project with about 131,000 ToDos ---
project=$cache/sort-m2000-l1000000-k$markers
if [[ ! -d $project ]]; then
    "$generator" "$project.partial" --modules 2000 --lines 1000000 --markers "$markers" > /dev/null
    mv "$project.partial" "$project"
fi

# --- hits against the order of the names: a00.bas is Z99, ..., a99.bas is Z00 ---
reverse=$cache/sort-reverse-100x1000
if [[ ! -d $reverse ]]; then
    mkdir -p "$reverse.partial"
    for ((f = 0; f < 100; f++)); do
        {
            printf 'Attribute VB_Name = "Z%02d"\r\n' $((99 - f))
            for ((l = 0; l < 1000; l++)); do printf "' ToDo: Punkt %d\r\n" "$l"; done
        } > "$reverse.partial/$(printf 'a%02d.bas' "$f")"
    done
    mv "$reverse.partial" "$reverse"
fi

default_order() { "$zettelwart" scan "$project" --format tsv; }
hits=$(( $(default_order 2> /dev/null | wc -l) - 1 ))

printf 'Projekt:         %s (%d ToDos)\n' "$project" "$hits"
printf 'Läufe je Paar:   %d, abwechselnd, Mediane\n\n' "$runs"
printf '%-22s %12s %12s %8s %s\n' "Sortierung" "sortiert ms" "Standard ms" "Faktor" "(Ziel <= 1.2)"
for variant in "--sort prozedur" "--sort todo" "--sort zeile" "--descending" "--sort todo --descending"; do
    # shellcheck disable=SC2086  # the variant is several words
    sorted() { "$zettelwart" scan "$project" --format tsv $variant; }
    paired_runs "$runs" sorted default_order
    printf '%-22s %12s %12s %8s %s\n' "$variant" "$PAIRED_A_MS" "$PAIRED_B_MS" "$PAIRED_RATIO" \
        "$(paired_verdict "$PAIRED_RATIO" 1.2)"
done

against_names() { "$zettelwart" scan "$reverse" --format tsv; }
as_written() { "$zettelwart" scan "$reverse" --format tsv --sort zeile; }
paired_runs "$runs" against_names as_written
printf '\n100 Komponenten gegen ihre Dateireihenfolge benannt, 100000 ToDos:\n'
printf '  nach Modul %s ms, nach Zeile %s ms (Ziel < 1000 ms) %s\n' "$PAIRED_A_MS" "$PAIRED_B_MS" \
    "$(paired_verdict "$PAIRED_A_MS" 999.99)"

exit "$PAIRED_MISSED"
