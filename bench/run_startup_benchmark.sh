#!/usr/bin/env bash
# Start-up of the scanner: a scan of one tiny module against `grep -c` on
# it, and the shared libraries the scan loads (for module files and, for
# comparison, for an Office document).
#
#   run_startup_benchmark.sh BUILD_DIR [--runs N] [--document FILE]
#
# Builds nothing: BUILD_DIR must hold src/cli/zettelwart. --document names
# the Office document for the library count (default: the first of
# $ZW_FIXTURES, default /work/shared/fixtures/office).
# Target: scan / grep -c <= 2.5 (median of the pair-by-pair ratios).
# Exit status: 0 target met, 1 missed, 2 wrong call or missing programs.
set -euo pipefail
# shellcheck source=bench_args.sh
source "$(dirname "$0")/bench_args.sh"
bench_build_dir "$@"
shift
runs=21 document=
while [[ $# -gt 0 ]]; do
    case "$1" in
    --runs) bench_number "$@"; shift 2 ;;
    --document)
        [[ $# -ge 2 ]] || bench_fail "$1 erwartet eine Datei"
        document=$2
        shift 2 ;;
    -h | --help) usage ;;
    *) bench_unknown "$1" ;;
    esac
done
bench_min_runs 7
if [[ -z $document ]]; then
    document=$(ls "${ZW_FIXTURES:-/work/shared/fixtures/office}"/*.xlsm 2> /dev/null | head -n 1 || true)
fi

zettelwart=$build/src/cli/zettelwart
bench_need_programs "$zettelwart"

bench_scratch zw-startup-bench
tiny=$scratch/Klein.bas
printf 'Attribute VB_Name = "Klein"\r\nSub A()\r\n    '"'"' ToDo: prüfen\r\nEnd Sub\r\n' > "$tiny"

# The shared libraries the dynamic loader opens for a run (the program's own included).
libraries() { LD_DEBUG=files "$@" 2>&1 > /dev/null | grep -o 'file=[^ ]*' | sort -u | wc -l; }

scan() { "$zettelwart" scan "$tiny"; }
grep_count() { LC_ALL=C grep -c 'ToDo:' "$tiny"; }
paired_runs "$runs" scan grep_count

printf 'Kleines Modul:        %s (%d Bytes)\n' "$tiny" "$(wc -c < "$tiny")"
printf 'Läufe je Paar:        %d, abwechselnd, Mediane\n' "$runs"
printf 'Scan:                 %8s ms\n' "$PAIRED_A_MS"
printf 'grep -c:              %8s ms\n' "$PAIRED_B_MS"
printf 'Scan / grep -c:       %8s (Ziel <= 2.5) %s\n' "$PAIRED_RATIO" "$(paired_verdict "$PAIRED_RATIO" 2.5)"
printf 'Bibliotheken, Modul:  %8d (grep: %d)\n' "$(libraries "$zettelwart" scan "$tiny")" \
    "$(libraries grep -c 'ToDo:' "$tiny")"
if [[ -f $document ]]; then
    printf 'Bibliotheken, Office-Dokument: %d (%s)\n' "$(libraries "$zettelwart" scan "$document")" "$document"
fi
exit "$PAIRED_MISSED"
