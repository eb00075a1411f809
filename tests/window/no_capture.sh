#!/usr/bin/env bash
# The shipped game writes no frame capture: THWACKERY_CAPTURE_FILE is a benchmark hook, built in only with
# -DTHWACKERY_BENCH_HOOKS=ON, so a normal build ignores it even while it times frames. Under a private Xvfb.
# Usage: no_capture.sh THWACKERY_BINARY
set -uo pipefail
binary=${1:?usage: no_capture.sh THWACKERY_BINARY}
command -v xvfb-run >/dev/null || { echo "no_capture.sh: xvfb-run is missing (package xvfb)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"
THWACKERY_MEASURE_FRAMES=2:3 THWACKERY_CAPTURE_FILE="$work/capture" SDL_AUDIODRIVER=dummy timeout 120 \
    xvfb-run -a -s "-screen 0 1920x1080x24" "$binary" --data-dir "$work/data" --seed 3 --scene Start \
    2>"$work/err" >/dev/null
rc=$?
if [ "$rc" -ne 0 ] || ! grep -q "frame times: frames 3" "$work/err"; then
    echo "the timed run failed (exit $rc):"
    cat "$work/err"
    exit 1
fi
if [ -e "$work/capture" ] || grep -q "captured" "$work/err"; then
    echo "a build without the benchmark hooks wrote a frame capture:"
    cat "$work/err"
    exit 1
fi
echo "no capture written"
