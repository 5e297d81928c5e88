# Sourced by the benchmark scripts: runs two commands in pairs (A B, B A, ...)
# and gives the medians and the median of the pair-by-pair ratios.
#
#   paired_runs RUNS NAME_A NAME_B
#
# NAME_A and NAME_B are shell functions; their output goes to /dev/null and an
# exit status of 1 (grep -c without a match) counts as success. Sets
# PAIRED_A_MS, PAIRED_B_MS (medians) and PAIRED_RATIO (median of A/B).
# Times come from $EPOCHREALTIME (bash 5): no process is started to read the clock.

paired_time_us() {
    local start end
    start=${EPOCHREALTIME/[.,]/}
    "$@" > /dev/null 2>&1 || [[ $? -eq 1 ]]
    end=${EPOCHREALTIME/[.,]/}
    echo $((end - start))
}

# Median of numbers on stdin, one a line.
paired_median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

paired_runs() {
    local runs=$1 a=$2 b=$3 i ta tb
    local as=() bs=() ratios=()
    "$a" > /dev/null 2>&1 || true  # warm the file cache and the settings
    "$b" > /dev/null 2>&1 || true
    for ((i = 0; i < runs; i++)); do
        if ((i % 2 == 0)); then ta=$(paired_time_us "$a"); tb=$(paired_time_us "$b")
        else tb=$(paired_time_us "$b"); ta=$(paired_time_us "$a"); fi
        as+=("$ta")
        bs+=("$tb")
        ratios+=("$(awk -v a="$ta" -v b="$tb" 'BEGIN { printf "%.6f", a / b }')")
    done
    PAIRED_A_MS=$(printf '%s\n' "${as[@]}" | paired_median | awk '{ printf "%.2f", $1 / 1000 }')
    PAIRED_B_MS=$(printf '%s\n' "${bs[@]}" | paired_median | awk '{ printf "%.2f", $1 / 1000 }')
    PAIRED_RATIO=$(printf '%s\n' "${ratios[@]}" | paired_median | awk '{ printf "%.3f", $1 }')
}

# "erreicht" or "VERFEHLT" for VALUE <= LIMIT; a miss sets PAIRED_MISSED=1.
PAIRED_MISSED=0
paired_verdict() {
    if awk -v v="$1" -v l="$2" 'BEGIN { exit !(v <= l) }'; then
        echo erreicht
    else
        PAIRED_MISSED=1
        echo VERFEHLT
    fi
}
