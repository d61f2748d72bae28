#!/bin/sh
# Renders every drawing of this folder with librsvg (Debian's librsvg2-bin) as the picture the SVG
# reader's rendering is compared with. Run once after adding or changing a drawing; the pictures
# are kept beside the drawings, so the tests need no rsvg-convert.
set -e
cd "$(dirname "$0")"
for drawing in *.svg; do
    rsvg-convert --width 100 --height 100 --background-color white "$drawing" -o "${drawing%.svg}.png"
done
