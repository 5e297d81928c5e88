# Sourced first by the benchmark scripts: the parts of a call they share,
# and the paired timing (paired_runs.sh). Messages start with the script's
# name; a wrong call ends with exit status 2.

bench_name=$(basename "$0" .sh)
bench_here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=paired_runs.sh
source "$bench_here/paired_runs.sh"

# The script's header comment (the lines after #! up to the first code line).
usage() {
    awk 'NR == 1 { next } !/^#/ { exit } { sub(/^# ?/, ""); print }' "$0" >&2
    exit 2
}

# bench_build_dir "$@": the first argument, BUILD_DIR, into $build; the
# caller shifts it off.
bench_build_dir() {
    [[ $# -ge 1 ]] || usage
    bench_dir build "$1"
}

bench_fail() {
    echo "$bench_name: $*" >&2
    exit 2
}

# bench_dir VAR DIR: DIR as an absolute path into VAR.
bench_dir() {
    local dir
    dir=$(cd "$2" 2> /dev/null && pwd) || bench_fail "Build-Ordner $2 nicht gefunden"
    printf -v "$1" %s "$dir"
}

# bench_number OPTION VALUE...: VALUE into the variable named like --OPTION.
bench_number() {
    [[ $# -ge 2 && $2 =~ ^[0-9]+$ ]] || bench_fail "$1 erwartet eine Zahl"
    printf -v "${1#--}" %s "$2"
}

bench_unknown() { bench_fail "unbekanntes Argument \"$1\""; }

bench_min_runs() { (( runs >= $1 )) || bench_fail "--runs muss mindestens $1 sein"; }

bench_need_programs() {
    local program
    for program; do
        [[ -x $program ]] || bench_fail "$program fehlt (erst bauen)"
    done
}

# bench_scratch PREFIX: a scratch folder in $scratch, removed on exit, with
# XDG_CONFIG_HOME inside it so the user's settings stay untouched.
bench_scratch() {
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    trap 'rm -rf "$scratch"' EXIT
    export XDG_CONFIG_HOME=$scratch/config
    mkdir -p "$XDG_CONFIG_HOME"
}
