#!/usr/bin/env bash
# Whole-process comparison of `zettelwart scan` with grep and ripgrep.
#
#   run_scan_comparison.sh BUILD_DIR [--runs N] [--projects N] [--documents N] [--quick]
#
# Builds nothing: BUILD_DIR must hold src/cli/zettelwart and
# bench/zw_generate_project (a Release build). Corpora are made once in
# $ZW_BENCH_CACHE (default $TMPDIR/zw-scan-comparison), outside the repository:
#   many/       N projects (default 100) of mixed sizes from the generator
#               (several seeds and sizes; markers in about one module in
#               twelve, as in public VBA code) plus copies of examples/
#   synthetic/  the generator's default project (2000 modules, ~1M lines)
#   documents/  N copies (default 2000) of the Office documents in
#               $ZW_FIXTURES (default /work/shared/fixtures/office), new names
# Every figure is the median of N paired runs (default 7) taken interleaved,
# the order inside each pair alternating; a ratio is the median of the
# per-pair ratios. Modes: the marker with a colon ("ToDo:"), without one
# ("ToDo"), --ignore-case; output text, json, tsv. Against `grep -rcF`
# (single-threaded), both free and both held to one core (taskset -c 0),
# and against `rg -c -F` (all cores). Peak RSS (GNU time) against the size
# of the module files. Then the documents in one call: documents/s, MiB/s
# and the cores kept busy ((user+sys)/wall).
# --quick: 3 runs, 30 projects, 200 documents (a smoke test, not figures).
set -euo pipefail
# shellcheck source=bench_args.sh
source "$(dirname "$0")/bench_args.sh"
bench_build_dir "$@"
shift
runs=7 projects=100 documents=2000
while [[ $# -gt 0 ]]; do
    case "$1" in
    --runs | --projects | --documents) bench_number "$@"; shift 2 ;;
    --quick) runs=3 projects=30 documents=200; shift ;;
    -h | --help) usage ;;
    *) bench_unknown "$1" ;;
    esac
done
bench_min_runs 1

source_dir=$(dirname "$bench_here")
zettelwart=$build/src/cli/zettelwart
generator=$build/bench/zw_generate_project
bench_need_programs "$zettelwart" "$generator"
for tool in grep rg taskset /usr/bin/time; do
    command -v "$tool" > /dev/null || {
        echo "run_scan_comparison: $tool fehlt (Debian-Pakete grep, ripgrep, util-linux, time)" >&2
        exit 2
    }
done
fixtures=${ZW_FIXTURES:-/work/shared/fixtures/office}

# --- corpora, made once ---
cache=${ZW_BENCH_CACHE:-${TMPDIR:-/tmp}/zw-scan-comparison}
mkdir -p "$cache"
make_once() {  # name, then the command that fills "$partial"
    local name=$1
    shift
    [[ -d $cache/$name ]] && return 0
    partial=$(mktemp -d "$cache/$name.partial.XXXXXX")
    "$@" || { rm -rf "$partial"; exit 1; }
    mv "$partial" "$cache/$name"
}
make_many() {
    local i modules
    for ((i = 1; i <= projects; i++)); do
        if ((i % 10 == 0)); then
            cp -r "$source_dir/examples/Beispielprojekt" "$partial/p$i"
            continue
        fi
        modules=$(( (i * 37) % 120 + 3 ))
        "$generator" "$partial/p$i" --seed "$i" --modules "$modules" --lines $((modules * 400)) \
            --markers $((modules / 12 + 1)) > /dev/null
    done
}
make_synthetic() { rmdir "$partial" && "$generator" "$partial" > /dev/null; }
make_documents() {
    local files=() i
    for f in "$fixtures"/*.xlsm "$fixtures"/*.xls "$fixtures"/*.docm "$fixtures"/*.doc; do
        [[ -f $f ]] && files+=("$f")
    done
    ((${#files[@]} > 0)) || { echo "run_scan_comparison: keine Office-Dokumente in $fixtures" >&2; return 1; }
    for ((i = 0; i < documents; i++)); do
        local f=${files[i % ${#files[@]}]}
        cp "$f" "$partial/dokument$i.${f##*.}"
    done
}
make_once "many-$projects-sparse" make_many
make_once synthetic make_synthetic
make_once "documents-$documents" make_documents
many=$cache/many-$projects-sparse
synthetic=$cache/synthetic
archive=$cache/documents-$documents

bench_scratch zw-scan-comparison-run

# compare LABEL -- A... -- B...: interleaved pairs; prints medians and the ratio A/B.
compare_a=() compare_b=()
run_compare_a() { "${compare_a[@]}"; }
run_compare_b() { "${compare_b[@]}"; }
compare() {
    local label=$1
    shift 2
    compare_a=()
    while [[ $1 != -- ]]; do compare_a+=("$1"); shift; done
    shift
    compare_b=("$@")
    paired_runs "$runs" run_compare_a run_compare_b
    printf '%-58s %9.1f ms %9.1f ms %7.2f\n' "$label" "$PAIRED_A_MS" "$PAIRED_B_MS" "$PAIRED_RATIO"
}

module_bytes() {
    find "$@" -type f \( -iname '*.bas' -o -iname '*.cls' -o -iname '*.frm' \) -printf '%s\n' |
        awk '{ s += $1 } END { print s + 0 }'
}
peak_kib() {
    /usr/bin/time -f %M -o "$scratch/rss" "$@" > /dev/null 2>&1 || true
    tail -n 1 "$scratch/rss"
}

echo "Läufe je Vergleich: $runs (verschränkt, Mediane), nproc $(nproc)"
echo "Viele Projekte:  $many ($(ls "$many" | wc -l) Projekte, $(module_bytes "$many" | awk '{ printf "%.1f MiB", $1 / 1048576 }'))"
echo "Synthetisch:     $synthetic ($(module_bytes "$synthetic" | awk '{ printf "%.1f MiB", $1 / 1048576 }'))"
echo
printf '%-58s %12s %12s %7s\n' "Vergleich (A gegen B)" "A" "B" "A/B"
many_projects=("$many"/*)
for corpus in many synthetic; do
    if [[ $corpus == many ]]; then targets=("${many_projects[@]}") dir=$many; else targets=("$synthetic") dir=$synthetic; fi
    for mode in colon plain ignore; do
        case $mode in
        colon) word='ToDo:' scan_flags=(--word 'ToDo:' --case-sensitive) grep_flags=() ;;
        plain) word='ToDo' scan_flags=(--word 'ToDo' --case-sensitive) grep_flags=() ;;
        ignore) word='ToDo:' scan_flags=(--word 'ToDo:' --ignore-case) grep_flags=(-i) ;;
        esac
        for format in text json tsv; do
            [[ $format != text && $mode != colon ]] && continue
            scan=("$zettelwart" scan "${scan_flags[@]}" --format "$format" "${targets[@]}")
            compare "$corpus $mode $format: Scan / grep -rc" -- "${scan[@]}" -- \
                env LC_ALL=C grep -rcF "${grep_flags[@]}" -- "$word" "$dir"
        done
        scan=("$zettelwart" scan "${scan_flags[@]}" --format tsv "${targets[@]}")
        compare "$corpus $mode: Scan / grep -rc, beide auf einem Kern" -- taskset -c 0 "${scan[@]}" -- \
            taskset -c 0 env LC_ALL=C grep -rcF "${grep_flags[@]}" -- "$word" "$dir"
        compare "$corpus $mode: Scan / rg -c" -- "${scan[@]}" -- rg -c -F "${grep_flags[@]}" -- "$word" "$dir"
    done
done

echo
echo "Spitzen-RSS / Größe der Moduldateien"
largest=$(for p in "${many_projects[@]}"; do echo "$(module_bytes "$p") $p"; done | sort -n | tail -n 1 | cut -d' ' -f2)
for mode in '--case-sensitive' '--ignore-case'; do
    for format in text json tsv; do
        for corpus in many synthetic largest; do
            case $corpus in
            many) targets=("${many_projects[@]}") ;;
            synthetic) targets=("$synthetic") ;;
            largest) targets=("$largest") ;;
            esac
            kib=$(peak_kib "$zettelwart" scan --word 'ToDo:' "$mode" --format "$format" "${targets[@]}")
            bytes=$(module_bytes "${targets[@]}")
            awk -v k="$kib" -v b="$bytes" -v l="$corpus $mode $format" \
                'BEGIN { printf "%-44s %8.1f MiB %8.1f MiB %6.2f\n", l, k / 1024, b / 1048576, k * 1024 / b }'
        done
    done
done

echo
echo "Office-Dokumente in einem Aufruf"
docs=("$archive"/*)
size=$(du -sb "$archive" | cut -f1)
"$zettelwart" scan --format tsv "${docs[@]}" > /dev/null 2>&1 || true
: > "$scratch/d"
for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f '%e %U %S' -o "$scratch/t" "$zettelwart" scan --format tsv "${docs[@]}" > /dev/null 2>&1 || true
    tail -n 1 "$scratch/t" >> "$scratch/d"
done
wall=$(awk '{ print $1 }' "$scratch/d" | paired_median)
busy=$(awk '$1 > 0 { print ($2 + $3) / $1 }' "$scratch/d" | paired_median)
awk -v n="${#docs[@]}" -v s="$size" -v w="$wall" -v c="$busy" 'BEGIN {
    printf "%d Dokumente, %.1f MiB: %.2f s (Median), %.0f Dokumente/s, %.1f MiB/s, %.1f Kerne beschäftigt\n",
        n, s / 1048576, w, n / w, s / 1048576 / w, c
}'
