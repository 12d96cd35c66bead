#!/usr/bin/env bash
# PDF of one drawing of 100,000 objects (75,000 lines and 25,000 designators on an A0 sheet) from
# korvo-cli and from lepton-cli (lepton-eda, another circuit editor), timed side by side as whole
# processes: `korvo-cli convert drawing.krv7 x.pdf` against `lepton-cli export -o y.pdf
# drawing.sch`, each from its own file of the same drawing (written by korvo_pdf_bench). Prints
# /usr/bin/time figures of each over RUNS runs (median wall time), their ratio, and both file sizes.
#
# lepton-eda is installed with apt when missing (it is only needed here).
#
# usage: bench/pdf-vs-lepton.sh [BUILD_DIR] [RUNS]   (build and 5 by default)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-5}"
bench="$build/bench/korvo_pdf_bench"
cli="$build/src/app/korvo-cli"
for program in "$bench" "$cli"; do
    if [ ! -x "$program" ]; then
        echo "pdf-vs-lepton: $program is missing; build it with: ninja -C $build korvo_pdf_bench korvo-cli" >&2
        exit 2
    fi
done
if ! command -v lepton-cli >/dev/null; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get install -y lepton-eda >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
KORVO_PDF_BENCH_DIR="$work" "$bench" --benchmark_filter=BM_SideBySideFiles >/dev/null 2>&1
if [ ! -s "$work/drawing.krv7" ] || [ ! -s "$work/drawing.sch" ]; then
    echo "pdf-vs-lepton: $bench did not write the drawing" >&2
    exit 1
fi
export QT_QPA_PLATFORM=offscreen

# Median wall-clock seconds of RUNS runs of a command (after one run not counted).
median_seconds() {
    "$@" >/dev/null 2>&1
    for _ in $(seq "$runs"); do
        /usr/bin/time -f %e "$@" 2>&1 >/dev/null | tail -1
    done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

ours=$(median_seconds "$cli" convert "$work/drawing.krv7" "$work/x.pdf")
theirs=$(median_seconds lepton-cli export -o "$work/y.pdf" "$work/drawing.sch")
ours_bytes=$(stat -c %s "$work/x.pdf")
theirs_bytes=$(stat -c %s "$work/y.pdf")
printf '%-52s %8s %11s\n' command "median s" bytes
printf '%-52s %8s %11s\n' "korvo-cli convert drawing.krv7 x.pdf" "$ours" "$ours_bytes"
printf '%-52s %8s %11s\n' "lepton-cli export -o y.pdf drawing.sch" "$theirs" "$theirs_bytes"
awk -v a="$theirs" -v b="$ours" -v c="$theirs_bytes" -v d="$ours_bytes" \
    'BEGIN { printf "lepton-cli time / korvo-cli time: %.2f; lepton-cli bytes / korvo-cli bytes: %.2f\n", a / b, c / d }'
