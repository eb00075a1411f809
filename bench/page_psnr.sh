#!/usr/bin/env bash
# Prints, as "figure<TAB>value<TAB>goal" lines, how close each atlas page's ASTC set (6x6 or 8x8 blocks, as its
# header says) comes to the PNG page it was encoded from: astcenc decodes the set and ImageMagick's compare gives
# the PSNR over RGBA (premultiplied, as both are stored). The first line is the worst page; one line a page follows.
# Usage: bench/page_psnr.sh CONTENT_DIR   (a built content folder, e.g. build/content)
set -euo pipefail
content=${1:?usage: bench/page_psnr.sh CONTENT_DIR}
if ! command -v astcenc >/dev/null || ! command -v compare >/dev/null; then
    printf 'ASTC pages against their PNG, worst PSNR\tnot measured (no astcenc or ImageMagick)\t-\n'
    exit 0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/thw-psnr.XXXXXX")
trap 'rm -rf "$work"' EXIT

lines="$work/pages.tsv"
: >"$lines"
for page in "$content"/atlas/atlas*.png; do
    name=$(basename "$page" .png)
    set_file="$content/atlas/$name.astc.gz"
    [ -f "$set_file" ] || continue
    gzip -dc "$set_file" >"$work/$name.astc"
    block=$(od -An -tu1 -j4 -N2 "$work/$name.astc" | awk '{ print $1 "x" $2 }')
    astcenc -dl "$work/$name.astc" "$work/$name.png" -silent
    # compare prints the PSNR on stderr and exits 1 when the images differ at all.
    psnr=$(compare -metric PSNR "$page" "$work/$name.png" null: 2>&1 || true)
    size=$(identify -format '%wx%h' "$page")
    printf '%s\t%s, %s\t%s\n' "$name" "$size" "$block" "$psnr" >>"$lines"
done
[ -s "$lines" ] || { echo "bench/page_psnr.sh: no ASTC pages in $content/atlas" >&2; exit 1; }
sort -t$'\t' -k3,3g "$lines" | awk -F'\t' -v OFS='\t' '
    NR == 1 { printf "ASTC pages against their PNG, worst PSNR (%s, %s)\t%.1f dB\t-\n", $1, $2, $3 }
    { row[NR] = $0 }
    END { for (i = 1; i <= NR; ++i) { split(row[i], f, "\t"); printf "  %s (%s)\t%.1f dB\t-\n", f[1], f[2], f[3] } }'
