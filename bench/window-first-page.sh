#!/usr/bin/env bash
# The first paint of a large document's page in the real korvo window on an X server of its own
# (Xvfb): the document of 100 pages of 2,000 mixed objects (written by korvo_document_bench) is
# named on korvo's command line, and with KORVO_REPORT_FIRST_PAINT=1 the window reports on stderr
# when the stored page was first painted (from the process start, and from the start of the open,
# which follows the splash) and when the whole document was open. RUNS runs; prints each run's
# report and the medians.
#
# usage: bench/window-first-page.sh [BUILD_DIR] [RUNS]   (build and 3 by default)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-3}"
bench="$build/bench/korvo_document_bench"
korvo="$build/src/app/korvo"
for program in "$bench" "$korvo"; do
    if [ ! -x "$program" ]; then
        echo "window-first-page: $program is missing; build it with: ninja -C $build korvo_document_bench korvo" >&2
        exit 2
    fi
done
if ! command -v xvfb-run >/dev/null; then
    echo "window-first-page: xvfb-run is missing (Debian package xvfb)" >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen KORVO_BENCH_WRITE_DOCUMENT="$work/doc.krv7" "$bench" \
    --benchmark_filter=BM_DocumentSaveBytes >/dev/null 2>&1
if [ ! -s "$work/doc.krv7" ]; then
    echo "window-first-page: $bench did not write the document" >&2
    exit 1
fi

# One run under its own X server: korvo opens the document and is ended once it reports the open.
cat >"$work/run.sh" <<'EOF'
#!/bin/sh
KORVO_REPORT_FIRST_PAINT=1 "$1" "$2" >"$3" 2>&1 &
pid=$!
waited=0
while ! grep -qs "document open after" "$3" && [ "$waited" -lt 600 ]; do
    sleep 0.1
    waited=$((waited + 1))
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
EOF
chmod +x "$work/run.sh"

unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
: >"$work/reports"
for i in $(seq "$runs"); do
    xvfb-run -a -s "-screen 0 1280x800x24" "$work/run.sh" "$korvo" "$work/doc.krv7" "$work/korvo.log"
    if ! grep -q "first page painted after" "$work/korvo.log"; then
        echo "window-first-page: run $i reported no first paint:" >&2
        cat "$work/korvo.log" >&2
        exit 1
    fi
    grep -E "first page painted|document open" "$work/korvo.log" | tee -a "$work/reports"
done

median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
from_start=$(sed -n 's/^first page painted after \([0-9.]*\) ms.*/\1/p' "$work/reports" | median)
from_open=$(sed -n 's/.*took \([0-9.]*\) ms to the paint.*/\1/p' "$work/reports" | median)
whole=$(sed -n 's/^document open after \([0-9.]*\) ms.*/\1/p' "$work/reports" | median)
printf 'document: %d bytes; %d runs, medians\n' "$(stat -c %s "$work/doc.krv7")" "$runs"
printf 'first page painted: %s ms after the process start, %s ms after the open began; whole document open after %s ms\n' \
    "$from_start" "$from_open" "$whole"
