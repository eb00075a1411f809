#!/usr/bin/env bash
# Prints the instruction-count rows of the footprint table as "figure<TAB>value<TAB>goal" lines: a headless
# frame of the largest shipped level and the plain loop's floor beside it, and the cost per hole on synthetic
# lawns of 50 and 1,000 holes against the floor's on the same lawns, all counted by callgrind in this run.
# Callgrind counts instructions, not time, so the figures hold on a busy machine.
# Usage: bench/instructions.sh BUILD_DIR   (a Release build holding thwackery_frame_instructions)
set -euo pipefail
build=${1:?usage: bench/instructions.sh BUILD_DIR}
tool="$build/thwackery_frame_instructions"
[ -x "$tool" ] || { echo "bench/instructions.sh: no $tool (build it first)" >&2; exit 1; }
if ! command -v valgrind >/dev/null; then
    printf 'Instructions a headless frame (callgrind)\tnot measured (no valgrind)\t<= 30,000\n'
    exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/thw-instructions.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Instructions per measured frame: MODE HOLES FRAMES. The tool's own data folder goes under $work.
per_frame() {
    local out="$work/callgrind.$1.$2" printed frames total
    printed=$(TMPDIR="$work" valgrind --tool=callgrind --collect-atstart=no \
        --toggle-collect="thwackery_measured_$1_frame" --callgrind-out-file="$out" "$tool" "$1" "$2" "$3" 2>/dev/null)
    frames=${printed%% frames*}
    total=$(awk '/^summary:/ { print $2 }' "$out")
    [ -n "$total" ] && [ "${frames:-0}" -gt 0 ] || { echo "bench/instructions.sh: $1 $2 measured nothing" >&2; exit 1; }
    echo $((total / frames))
}

# Instructions from the process's start to the end of its first headless frame (all threads), with the
# built content and with the same content less the build's clip facts, so that every short clip is opened.
startup() {
    local out="$work/callgrind.startup.$1"
    mkdir -p "$work/data.$1"
    valgrind --tool=callgrind --callgrind-out-file="$out" "$build/thwackery" --headless --content "$2" \
        --data-dir "$work/data.$1" --frames 1 >/dev/null 2>&1
    awk '/^summary:/ { print $2 }' "$out"
}
cp -r "$build/content" "$work/content-without-facts"
rm -f "$work/content-without-facts/audio/clips.facts"
start=$(startup facts "$build/content")
start_without=$(startup without "$work/content-without-facts")
[ -n "$start" ] && [ -n "$start_without" ] || { echo "bench/instructions.sh: start-up measured nothing" >&2; exit 1; }

level=$(per_frame game 0 200)
level_floor=$(per_frame plain 0 200)
at50=$(per_frame game 50 100)
at50_floor=$(per_frame plain 50 100)
at1000=$(per_frame game 1000 20)
at1000_floor=$(per_frame plain 1000 20)

awk -v OFS='\t' -v s="$start" -v sw="$start_without" -v l="$level" -v lf="$level_floor" -v a="$at50" -v af="$at50_floor" -v b="$at1000" -v bf="$at1000_floor" '
    function thousands(n,   s, out) {
        s = sprintf("%d", n); out = ""
        while (length(s) > 3) { out = "," substr(s, length(s) - 2) out; s = substr(s, 1, length(s) - 3) }
        return s out
    }
    BEGIN {
        print "Instructions start-up to the first headless frame (callgrind)", thousands(s), "-"
        print "  the same without the clip facts of the build", thousands(sw) sprintf(" (%.2fx)", sw / s), "-"
        print "Instructions a headless frame, largest level (callgrind)", thousands(l), "<= 30,000"
        print "  floor: a plain loop doing the same updates and quads", thousands(lf) sprintf(" (game %.2fx)", l / lf), "-"
        print "Instructions per hole, synthetic lawn of 50 / 1,000 holes", sprintf("%.0f / %.0f", a / 50, b / 1000), "-"
        ra = a / af; rb = b / bf
        print "  against the floor at 50 / 1,000 holes; growth", sprintf("%.2fx / %.2fx; %.2f", ra, rb, rb / ra), "growth <= 1.2"
    }'
