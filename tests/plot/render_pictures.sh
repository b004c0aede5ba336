#!/bin/sh
# Renders every picture of the plot tests' reports with rsvg-convert: each drawable
# report alone, all of them on one sheet, and the picture README shows. A picture
# that the renderer rejects, or renders at another size than the SVG declares,
# fails the test.
#
#   render_pictures.sh PLOT FIXTURES GOLDEN DOCS_SVG
set -eu
plot=$1 fixtures=$2 golden=$3 docs_svg=$4
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing (librsvg2-bin)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

reports="$fixtures/small.report $fixtures/typical.report $golden/typical.report
  $golden/mat1_op.report $golden/mat3_max.report $golden/end_notconv.report
  $golden/end_trial1.report"
k=0
for report in $reports; do
  k=$((k + 1))
  "$plot" "$report" "$work/leg$k.svg"
done
# shellcheck disable=SC2086
"$plot" $reports -o "$work/sheet.svg"
cp "$docs_svg" "$work/docs.svg"

status=0
for svg in "$work"/*.svg; do
  png=${svg%.svg}.png
  if ! rsvg-convert "$svg" -o "$png"; then
    echo "rsvg-convert rejects $(basename "$svg")" >&2
    status=1
    continue
  fi
  # The PNG's width and height (big-endian at bytes 16 and 20) are the SVG's.
  size=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }')
  declared=$(sed -n 's/.*<svg [^>]*width="\([0-9.]*\)" height="\([0-9.]*\)".*/\1 \2/p' "$svg" |
    awk '{ printf "%dx%d", ($1 == int($1)) ? $1 : int($1) + 1, ($2 == int($2)) ? $2 : int($2) + 1 }')
  if [ "$size" != "$declared" ]; then
    echo "$(basename "$svg"): rendered $size, declared $declared" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "rendered $(ls "$work"/*.png | wc -l) pictures"
exit "$status"
