#!/usr/bin/env bash
# Our GIF encoder side by side with ImageMagick's convert (PPM to GIF) and giflib's gif2rgb (raw RGB
# to GIF) on an A4 page at 300 dpi (3508 × 2480 pixels), in one run of korvo_gif_bench: the median
# wall-clock time of each over three repetitions, each peer's time over ours, the file sizes, and
# whether each file decodes (by ImageMagick) to exactly the rendered pixels.
#
# Ours runs in the process (colour table and indexes from the rendered bitmap, LZW, the file
# written); the peers run as child processes, so their times include starting up and reading
# their input file.
#
# usage: bench/gif-vs-peers.sh [BUILD_DIR]   (build by default)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
bench="$build/bench/korvo_gif_bench"
if [ ! -x "$bench" ]; then
    echo "gif-vs-peers: $bench is missing; build it with: ninja -C $build korvo_gif_bench" >&2
    exit 2
fi

json="$(mktemp)"
trap 'rm -f "$json"' EXIT
"$bench" --benchmark_filter='BM_(OurGifFile|ImageMagickConvert|GiflibGif2rgb)' \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$json"

python3 - "$json" <<'EOF'
import json
import sys

with open(sys.argv[1]) as f:
    report = json.load(f)
rows = {}
for b in report["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name = b["run_name"].split("/")[0].removeprefix("BM_")
    rows[name] = b
labels = {
    "OurGifFile": "ours (in process)",
    "ImageMagickConvert": "ImageMagick convert in.ppm out.gif",
    "GiflibGif2rgb": "giflib gif2rgb -1 -s W H in.rgb > out.gif",
}
ours = rows.get("OurGifFile")
print(f"{'encoder':44} {'ms':>9} {'x ours':>7} {'bytes':>9} {'same pixels':>12}")
for key, label in labels.items():
    b = rows.get(key)
    if b is None or b.get("error_occurred"):
        print(f"{label:44} {'skipped (not installed or failed)':>40}")
        continue
    ms = b["real_time"]
    ratio = f"{ms / ours['real_time']:.2f}" if ours else "-"
    same = "yes" if b.get("same_pixels", 0) >= 1 else "no"
    print(f"{label:44} {ms:9.1f} {ratio:>7} {int(b.get('bytes', 0)):9d} {same:>12}")
if ours:
    print(f"page: {int(ours['pixels'])} pixels, {int(ours['colours'])} colours")
EOF
