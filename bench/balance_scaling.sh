#!/usr/bin/env bash
# balance_scaling.sh: plays a second of thwackery_balance at 1, 2, 4, 8 and 15 jobs (or JOBS="..."), on one
# level set at one skill, with the load average before each run: the machine's other work shows in it.
#   bench/balance_scaling.sh [BUILD_DIR]   (default build; LEVELS, SKILL, SEEDS override the sweep)
set -euo pipefail
build=${1:-build}
levels=${LEVELS:-1-36}
skill=${SKILL:-0.6}
seeds=${SEEDS:-5}
out=$(mktemp -d /tmp/thwackery-balance-scaling-XXXXXX)
trap 'rm -rf "$out"' EXIT
for jobs in ${JOBS:-1 2 4 8 15}; do
    "$build/thwackery_balance" --content "$build/content" --levels "$levels" --skills "$skill" --seeds "$seeds" \
        --jobs "$jobs" --out "$out" --no-progress | head -1
done
