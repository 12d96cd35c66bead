#!/usr/bin/env bash
# Reading the large document (100 pages of 2,000 mixed objects, written by korvo_document_bench)
# against reading its SVG twin: `korvo-cli convert doc.krv7 out.krv7` (load and save) and
# `xmllint --noout twin/*.svg` (parse only), the two in turn for RUNS rounds. Prints the median wall
# time and the median peak resident memory of each (/usr/bin/time), the ratio xmllint / korvo-cli,
# the sizes of the document and of the twin, and peak memory per byte of input.
#
# usage: bench/load-vs-xmllint.sh [BUILD_DIR] [RUNS]   (build and 5 by default)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-5}"
bench="$build/bench/korvo_document_bench"
cli="$build/src/app/korvo-cli"
for program in "$bench" "$cli"; do
    if [ ! -x "$program" ]; then
        echo "load-vs-xmllint: $program is missing; build it with: ninja -C $build korvo_document_bench korvo-cli" >&2
        exit 2
    fi
done
if ! command -v xmllint >/dev/null; then
    echo "load-vs-xmllint: xmllint is missing (Debian package libxml2-utils)" >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
KORVO_BENCH_WRITE_DOCUMENT="$work/doc.krv7" "$bench" --benchmark_filter=BM_DocumentSaveBytes >/dev/null 2>&1
if [ ! -s "$work/doc.krv7" ]; then
    echo "load-vs-xmllint: $bench did not write the document" >&2
    exit 1
fi
mkdir "$work/twin"
"$cli" convert "$work/doc.krv7" "$work/twin/p.svg" --all-pages >/dev/null
shopt -s nullglob
twin=("$work"/twin/*.svg)
if [ "${#twin[@]}" -eq 0 ]; then
    echo "load-vs-xmllint: korvo-cli wrote no SVG pages" >&2
    exit 1
fi

# One run: "seconds peak_kilobytes" of the command.
measure() {
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1
    cat "$work/time"
}
median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

measure "$cli" convert "$work/doc.krv7" "$work/out.krv7" >/dev/null # warm-up, not counted
measure xmllint --noout "${twin[@]}" >/dev/null
: >"$work/korvo.txt"
: >"$work/xmllint.txt"
for _ in $(seq "$runs"); do
    measure "$cli" convert "$work/doc.krv7" "$work/out.krv7" >>"$work/korvo.txt"
    measure xmllint --noout "${twin[@]}" >>"$work/xmllint.txt"
done
if ! cmp -s "$work/doc.krv7" "$work/out.krv7"; then
    echo "load-vs-xmllint: the document saved by korvo-cli differs from the one it read" >&2
fi

korvo_s=$(cut -d' ' -f1 "$work/korvo.txt" | median)
korvo_kb=$(cut -d' ' -f2 "$work/korvo.txt" | median)
xml_s=$(cut -d' ' -f1 "$work/xmllint.txt" | median)
xml_kb=$(cut -d' ' -f2 "$work/xmllint.txt" | median)
doc_bytes=$(stat -c %s "$work/doc.krv7")
twin_bytes=$(cat "${twin[@]}" | wc -c)

printf 'document: %d bytes; SVG twin: %d files, %d bytes; %d rounds, medians\n' \
    "$doc_bytes" "${#twin[@]}" "$twin_bytes" "$runs"
printf '%-44s %8s %12s %16s\n' command "wall s" "peak RSS MB" "peak RSS / input"
awk -v s="$korvo_s" -v kb="$korvo_kb" -v b="$doc_bytes" \
    'BEGIN { printf "%-44s %8.2f %12.1f %16.2f\n", "korvo-cli convert doc.krv7 out.krv7", s, kb / 1024, kb * 1024 / b }'
awk -v s="$xml_s" -v kb="$xml_kb" -v b="$twin_bytes" \
    'BEGIN { printf "%-44s %8.2f %12.1f %16.2f\n", "xmllint --noout twin/*.svg", s, kb / 1024, kb * 1024 / b }'
awk -v a="$xml_s" -v b="$korvo_s" -v c="$xml_kb" -v d="$korvo_kb" \
    'BEGIN { printf "xmllint / korvo-cli: time %.2f, peak memory %.2f\n", a / b, c / d }'
