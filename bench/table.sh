#!/usr/bin/env bash
# Prints the footprint table (figure, value, goal): the in-process figures from the benchmark binary, the
# instruction counts from bench/instructions.sh (callgrind), then the whole-process ones from
# bench/process_figures.py (peak memory, start-up, content size, draw calls per scene, the window's
# allocations a frame by origin, the frame time against a bare SDL + GL loop). Both scripts print their rows
# as "figure<TAB>value<TAB>goal" lines.
# With WEB_BUILD_DIR, the browser rows follow from bench/web/startup.mjs (the game's site beside its floor page).
# Usage: bench/table.sh BUILD_DIR [WEB_BUILD_DIR]   (a Release build holding thwackery_bench,
# thwackery_frame_instructions, thwackery_texture_bytes and thwackery; make web's build-web)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: bench/table.sh BUILD_DIR}
bench="$build/thwackery_bench"
[ -x "$bench" ] || { echo "bench/table.sh: no benchmark binary at $bench" >&2; exit 1; }

rows=$(mktemp)
csv=$(mktemp)
trap 'rm -f "$rows" "$csv"' EXIT

# Medians of five runs of each frame benchmark, CPU time (the machine is shared and noisy).
"$bench" --benchmark_filter='Frame' --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv >"$csv" 2>/dev/null
awk -F, -v OFS='\t' '
    NR == 1 { for (i = 1; i <= NF; ++i) { gsub(/"/, "", $i); col[$i] = i } next }
    {
        name = $1; gsub(/"/, "", name)
        if (name !~ /_median$/) next
        sub(/_median$/, "", name)
        t[name] = $col["cpu_time"]; a[name] = $col["allocs_per_frame"]; q[name] = $col["allocs_per_quiet_frame"]
        lvl[name] = $col["level"]; h[name] = $col["holes"]
    }
    END {
        L = "BM_LargestLevelFrame"
        printf "Headless frame, level %d (%d holes), bot playing\t%.2f us\t<= 5 us\n", lvl[L], h[L], t[L]
        S = "BM_SyntheticLawnFrame/200"
        printf "Headless frame, synthetic 200-hole lawn\t%.1f us\t<= 100 us\n", t[S]
        per = ""
        for (n = 50; n <= 200; n *= 2) {
            k = "BM_SyntheticLawnFrame/" n
            per = per (per == "" ? "" : " / ") sprintf("%.3f", t[k] / n)
        }
        printf "  per hole at 50 / 100 / 200 holes\t%s us\tlinear (equal)\n", per
        printf "Heap allocations a steady frame, headless (frames without a touch)\t%.3f\t0\n", q[L]
        printf "  every frame, touches and scoring included (level %d / 200 holes)\t%.2f / %.2f\t0\n", lvl[L], a[L], a[S]
    }' "$csv" >"$rows"

# Instructions a headless frame and per hole, each beside the plain loop's floor counted in the same run.
"$here/instructions.sh" "$build" >>"$rows"

# Atlas texture bytes each scene keeps resident at its peak (the renderer's own residency rule, counted
# headless), in today's texel set and in the two compressed ones.
"$build/thwackery_texture_bytes" --content "$build/content" --frames 3000 | awk -F'\t' -v OFS='\t' '
    function mb(b) { return sprintf("%.1f", b / 1e6) }
    { scene[NR] = $1; raw[NR] = $2; etc[NR] = $3; astc[NR] = $4; if ($2 > raw[worst]) worst = NR }
    END {
        printf "Texture bytes resident, worst scene (%s): RGBA8/RGB565, ETC2 (counted; no ETC2 set is built), ASTC (6x6, opaque pages 8x8)\t%s / %s / %s MB\t<= 24 MB; <= 12 MB compressed\n",
            scene[worst], mb(raw[worst]), mb(etc[worst]), mb(astc[worst])
        for (i = 1; i <= NR; ++i)
            printf "  %s\t%s / %s / %s MB\t-\n", scene[i], mb(raw[i]), mb(etc[i]), mb(astc[i])
    }' >>"$rows"

# How close each page's ASTC set comes to its PNG (PSNR), the worst page first.
"$here/page_psnr.sh" "$build/content" >>"$rows"

"$here/process_figures.py" --build "$build" --tsv | awk -F'\t' 'NF == 3' >>"$rows"

if [ -n "${2:-}" ]; then
    node "$here/web/startup.mjs" "$2/site" "$2/floor" 5 --tsv >>"$rows"
fi

echo "Thwackery footprint ($(nproc) cores, $(date -u +%Y-%m-%dT%H:%MZ))"
awk -F'\t' '
    { f[NR] = $1; v[NR] = $2; g[NR] = $3
      if (length($1) > wf) wf = length($1); if (length($2) > wv) wv = length($2) }
    END {
        if (wf < 6) wf = 6; if (wv < 5) wv = 5
        fmt = "%-" wf "s  %-" wv "s  %s\n"
        printf fmt, "Figure", "Value", "Goal"
        line = ""; for (i = 0; i < wf + wv + 10; ++i) line = line "-"
        print line
        for (i = 1; i <= NR; ++i) printf fmt, f[i], v[i], g[i]
    }' "$rows"
