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

usage() {
    sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

[[ $# -ge 1 ]] || usage
build=$(cd "$1" 2>/dev/null && pwd) || { echo "run_startup_benchmark: Build-Ordner $1 nicht gefunden" >&2; exit 2; }
shift
runs=21 document=
while [[ $# -gt 0 ]]; do
    case "$1" in
    --runs)
        [[ $# -ge 2 && $2 =~ ^[0-9]+$ ]] || { echo "run_startup_benchmark: $1 erwartet eine Zahl" >&2; exit 2; }
        runs=$2
        shift 2 ;;
    --document)
        [[ $# -ge 2 ]] || { echo "run_startup_benchmark: $1 erwartet eine Datei" >&2; exit 2; }
        document=$2
        shift 2 ;;
    -h | --help) usage ;;
    *) echo "run_startup_benchmark: unbekanntes Argument \"$1\"" >&2; exit 2 ;;
    esac
done
(( runs >= 7 )) || { echo "run_startup_benchmark: --runs muss mindestens 7 sein" >&2; exit 2; }
if [[ -z $document ]]; then
    document=$(ls "${ZW_FIXTURES:-/work/shared/fixtures/office}"/*.xlsm 2> /dev/null | head -n 1 || true)
fi

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=paired_runs.sh
source "$here/paired_runs.sh"

zettelwart=$build/src/cli/zettelwart
[[ -x $zettelwart ]] || { echo "run_startup_benchmark: $zettelwart fehlt (erst bauen)" >&2; exit 2; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zw-startup-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME=$scratch/config
mkdir -p "$XDG_CONFIG_HOME"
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
