#!/usr/bin/env bash
# The window's first frame in every scene, under a private Xvfb with the machine's GL: the renderer's
# programs compile and link, each scene's atlas pages decode and upload, and the game ends cleanly with no
# complaint from the renderer or the window. Usage: first_frame.sh THWACKERY_BINARY
set -uo pipefail
binary=${1:?usage: first_frame.sh THWACKERY_BINARY}
command -v xvfb-run >/dev/null || { echo "first_frame.sh: xvfb-run is missing (package xvfb)"; exit 1; }

scenes=(
    "Start"
    "Intro"
    "LevelSelectionScene"
    "Main_screen --param level=12"
    "LevelEndsScene --param currentLevel=12 --param levelScore=5400 --param punchesLeft=7 --param currentCountdown=9"
    "EndOfLastLevelScene"
)
failed=0
for scene in "${scenes[@]}"; do
    data=$(mktemp -d)
    err=$(mktemp)
    # shellcheck disable=SC2086  # the scene's words are its arguments
    THWACKERY_EXIT_AFTER_FIRST_FRAME=1 SDL_AUDIODRIVER=dummy timeout 120 \
        xvfb-run -a -s "-screen 0 1920x1080x24" "$binary" --data-dir "$data" --seed 3 --scene $scene 2>"$err" >/dev/null
    rc=$?
    # A window prints the game's log too; what must not appear is a complaint of the renderer or the window.
    complaints=$(grep -iE "GlRenderer|GL error|desktop window|shader|cannot|failed" "$err")
    if [ "$rc" -ne 0 ] || [ -n "$complaints" ] || ! grep -q "first frame presented at" "$err"; then
        echo "scene $scene: exit $rc, stderr:"
        cat "$err"
        failed=1
    else
        echo "scene $scene: first frame presented"
    fi
    rm -rf "$data" "$err"
done
exit $failed
