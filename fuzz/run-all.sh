#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build folder for SECONDS each and prints, per target, the executions
# and the findings. Seeds come from fuzz/corpus/<target>/ (read only); new inputs go to
# BUILD/corpus/<target>/ and findings (crash-*, leak-*, timeout-*, oom-*) to BUILD/findings/<target>/.
# Exits 1 when any target found something.
#   usage: fuzz/run-all.sh BUILD [SECONDS] [TARGET...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: fuzz/run-all.sh BUILD [SECONDS] [TARGET...]}
seconds=${2:-60}
shift $(( $# < 2 ? $# : 2 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(nrbf preferences input_script control audio atlas settings scene template animator
    atlas_page font stream device_id storage command_line level_check scene_params clip_facts)

# The built content the fuzz build reads: its font and its music are seeds too (too large to keep here).
content=$(sed -n 's/^THWACKERY_PREBUILT_CONTENT:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)
found_any=0
summary=()
for t in "${targets[@]}"; do
    exe="$build/${t}_fuzz"
    [ -x "$exe" ] || { echo "fuzz: $exe is not built (make fuzz builds it)" >&2; exit 2; }
    corpus="$build/corpus/$t" findings="$build/findings/$t"
    mkdir -p "$corpus" "$findings"
    seeds=("$here/corpus/$t")
    extra=()
    if [ "$t" = nrbf ]; then
        seeds=("$here/../tests/data/nrbf")
        extra=(-dict="$here/nrbf.dict")
    fi
    if [ -n "$content" ]; then
        [ "$t" = font ] && seeds+=("$content/fonts")
        [ "$t" = stream ] && seeds+=("$content/audio/music")
    fi
    before=$(find "$findings" -type f | wc -l)
    log="$build/fuzz-$t.log"
    echo "fuzz: $t for ${seconds}s (log $log)"
    LSAN_OPTIONS="suppressions=$here/known/lsan.supp:print_suppressions=0" \
    "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/" "${extra[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1
    code=$?
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    [ -n "$execs" ] || execs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
    new=$(( $(find "$findings" -type f | wc -l) - before ))
    if [ "$code" -ne 0 ] && [ "$new" -eq 0 ]; then new=1; fi  # a failure that left no artifact
    [ "$new" -eq 0 ] || found_any=1
    summary+=("$(printf '%-14s %12s executions  %d findings' "$t" "${execs:-?}" "$new")")
    if [ "$new" -ne 0 ]; then
        grep -m1 -E 'ERROR|SUMMARY|Test unit written|deadly signal' "$log" | sed 's/^/    /'
        ls -t "$findings" | head -n "$new" | sed "s|^|    $findings/|"
    fi
done
echo
echo "fuzz results (${seconds}s a target):"
printf '  %s\n' "${summary[@]}"
exit $found_any
