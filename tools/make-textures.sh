#!/usr/bin/env bash
# Makes the project's texture images with ImageMagick (Debian's imagemagick
# package). Only needed to make them again: the images are committed and the
# build does not need ImageMagick. Fixed seeds keep the output the same.
set -euo pipefail
cd "$(dirname "$0")/.."
IM=/usr/bin/convert
if [ ! -x "$IM" ]; then
    echo "needs ImageMagick: apt-get install imagemagick" >&2
    exit 1
fi
W=worlds/textures
R=res/textures
mkdir -p "$W" "$R"
JPG=(-strip -quality 85)
FONT=DejaVu-Sans-Bold

# Tileable noise: blurring with tiled virtual pixels wraps at the edges.
tile_noise() { # seed blur size output
    "$IM" -seed "$1" -size "$3" xc:gray50 +noise Random -virtual-pixel tile -blur "0x$2" \
        -auto-level -colorspace Gray -colorspace sRGB "$4"
}

# Program textures.
tile_noise 11 6 256x256 miff:- |
    "$IM" - \( +clone -seed 12 +noise Random -virtual-pixel tile -blur 0x1.5 -colorspace Gray \) \
        -compose Overlay -composite +level-colors '#2e1d10,#8a6a45' "${JPG[@]}" "$R/groundmud.jpg"
stars() { # seed threshold output
    "$IM" -seed "$1" -size 512x512 xc:gray50 +noise Random -channel G -separate +channel \
        -threshold "$2" "$3"
}
stars 21 99.1% miff:- | "$IM" - \( +clone -blur 0x1.2 -level 0,25% \) -compose Screen -composite \
    \( -seed 23 -size 512x512 xc:gray50 +noise Random -channel R -separate +channel -level 40%,100% \) \
    -compose Multiply -composite -colorspace sRGB "${JPG[@]}" "$R/spacebig.jpg"
"$IM" -seed 31 -size 512x512 plasma:'#1a0830-#05030f' -blur 0x14 \
    \( -seed 32 -size 512x512 plasma:'#6a2a8a-#0a2050' -blur 0x10 -evaluate multiply 0.8 \) -compose Screen -composite \
    \( "$R/spacebig.jpg" \) -compose Screen -composite "${JPG[@]}" "$R/spacetop.jpg"

# World textures.
tile_noise 41 3 256x256 miff:- | "$IM" - +level-colors '#2f6a1e,#7fb34a' "${JPG[@]}" "$W/grass.jpg"
tile_noise 42 4 256x256 miff:- | "$IM" - +level-colors '#7a6a55,#c9bba3' "${JPG[@]}" "$W/rock.jpg"
tile_noise 43 8 256x256 miff:- | "$IM" - +level-colors '#1b4f8a,#5fa8d8' "${JPG[@]}" "$W/water.jpg"
tile_noise 44 2 256x256 miff:- |
    "$IM" - -motion-blur 0x30+0 +level-colors '#6b3f1f,#b07a46' "${JPG[@]}" "$W/wood.jpg"
"$IM" -seed 45 -size 256x256 plasma:'#e8e4dc-#b9b2a6' -blur 0x1 -colorspace Gray +level-colors '#9c9488,#f4f1ea' \
    "${JPG[@]}" "$W/marble.jpg"
"$IM" -size 256x256 pattern:bricks -scale 256x256 -negate +level-colors '#8a3b24,#d8cfc0' \
    \( -seed 46 -size 256x256 xc:gray50 +noise Random -blur 0x1 \) -compose SoftLight -composite \
    "${JPG[@]}" "$W/brick.jpg"
# The home world's terrain: grass, sand and rock patches, one image over the whole grid.
"$IM" -seed 47 -size 256x256 plasma:fractal -blur 0x3 -colorspace Gray -auto-level -colorspace sRGB -type TrueColor \
    \( -size 1x256 gradient:'#3d7a2a-#c9b37a' \) -clut \
    \( "$W/grass.jpg" \) -compose SoftLight -composite "${JPG[@]}" "$W/terrain.jpg"
"$IM" -size 256x256 xc:'#0d3a5c' -fill '#f2c14e' -draw 'circle 128,128 128,30' \
    -fill '#0d3a5c' -font "$FONT" -pointsize 120 -gravity center -annotate +0+4 'Q' \
    -fill white -pointsize 22 -gravity south -annotate +0+12 'QUORVANE' "${JPG[@]}" "$W/logo.jpg"
"$IM" -size 512x128 gradient:'#123a5a-#061826' -fill '#f2c14e' -font "$FONT" -pointsize 38 \
    -gravity center -annotate +0+0 'Welcome to Quorvane' "${JPG[@]}" "$W/welcome-sign.jpg"
# Planets.
"$IM" -seed 51 -size 256x128 plasma:'#ffdd55-#ff7a10' -blur 0x2 "${JPG[@]}" "$W/sun.jpg"
"$IM" -seed 52 -size 256x128 plasma:fractal -blur 0x2 -colorspace Gray -auto-level -colorspace sRGB -type TrueColor \
    \( -size 1x256 gradient:'#3f8f3a-#1a4d9a' \) -clut "${JPG[@]}" "$W/earth.jpg"
"$IM" -seed 53 -size 256x128 plasma:'#c1440e-#7a2b08' -blur 0x1 "${JPG[@]}" "$W/mars.jpg"
"$IM" -size 256x128 gradient: -function Sinusoid 7,90 \( -seed 54 -size 256x128 xc:gray50 +noise Random \
    -blur 0x2 -colorspace Gray \) -compose SoftLight -composite -colorspace sRGB \
    +level-colors '#a0703f,#ecd9b0' "${JPG[@]}" "$W/jupiter.jpg"
# Paintings for the gallery.
"$IM" -seed 61 -size 256x256 plasma:'#ff6f59-#254441' -swirl 180 "${JPG[@]}" "$W/painting1.jpg"
"$IM" -size 256x256 radial-gradient:'#fff3b0-#e09f3e' -fill '#335c67' -draw 'rectangle 40,150 216,216' \
    -fill '#9e2a2b' -draw 'circle 128,90 128,50' "${JPG[@]}" "$W/painting2.jpg"
"$IM" -seed 63 -size 256x256 plasma:'#43bccd-#662e9b' -blur 0x2 -paint 4 "${JPG[@]}" "$W/painting3.jpg"
"$IM" -size 256x256 xc:'#f4f1de' -stroke '#3d405b' -strokewidth 10 \
    -draw 'line 0,90 256,90' -draw 'line 170,0 170,256' -draw 'line 0,200 170,200' \
    -fill '#e07a5f' -stroke none -draw 'rectangle 0,0 160,85' -fill '#81b29a' -draw 'rectangle 175,95 256,256' \
    -fill '#f2cc8f' -draw 'rectangle 0,205 165,256' "${JPG[@]}" "$W/painting4.jpg"
ls -l "$W" "$R"
