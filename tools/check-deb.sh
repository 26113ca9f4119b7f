#!/usr/bin/env bash
# Checks the Debian package as a user gets it: lintian, then a clean Debian 12
# root made by debootstrap, the package installed there with apt (which
# brings its dependencies), and the program run by a normal user on a
# virtual display: the sample world is drawn, the Ground and Sky buttons add
# their textured nodes (the textures of the installed share folder), Go loads
# the default world from the bundled world server. Screenshots are kept in
# build-deb/ (installed-*.png) to look at.
# Run as root: tools/check-deb.sh [build-deb/quorvane_*.deb]. Needs debootstrap
# and lintian (apt-get install debootstrap lintian) and the network to Debian.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(realpath "${1:-$(ls build-deb/quorvane_*.deb | tail -1)}")
root=${QV_DEB_ROOT:-$PWD/build-deb/root}
mirror=${QV_DEB_MIRROR:-http://deb.debian.org/debian}

echo "== lintian $deb"
lintian --fail-on error "$deb"

if [ ! -x "$root/usr/bin/apt-get" ]; then
    echo "== debootstrap bookworm into $root"
    debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
        { tail -20 "$root.log"; exit 1; }
fi

mounted=()
cleanup() {
    for m in "${mounted[@]}"; do umount -l "$m" || true; done
}
trap cleanup EXIT
for m in proc sys dev; do
    mount --bind "/$m" "$root/$m"
    mounted+=("$root/$m")
done

echo "== apt-get install the package (and only what it depends on)"
cp "$deb" "$root/tmp/quorvane.deb"
chroot "$root" /usr/bin/env DEBIAN_FRONTEND=noninteractive sh -c '
    apt-get update -qq &&
    apt-get install -y -qq --no-install-recommends /tmp/quorvane.deb >/tmp/install.log 2>&1 ||
    { tail -30 /tmp/install.log; exit 1; }'
# Only the check itself needs these: a virtual display and a screenshot.
chroot "$root" /usr/bin/env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends xvfb xauth x11-apps imagemagick xdotool >/dev/null

echo "== run as a normal user with an empty home"
chroot "$root" sh -c 'id tester >/dev/null 2>&1 || useradd -m tester'
cat >"$root/tmp/run-as-user.sh" <<'SH'
#!/bin/sh
set -e
cd /tmp
quorvane --version
quorvane --help >/dev/null
quorvane-worlds --version
DISPLAY= quorvane --version >/dev/null
shot() { sleep 6; xwd -root -silent | convert xwd:- "/tmp/installed-$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; }
quorvane /usr/share/quorvane/worlds/welcome.wrl & pid=$!
window=$(xdotool search --sync --onlyvisible --name '^welcome.wrl - Quorvane$')
xdotool windowmove "$window" 0 0 windowsize "$window" 1024 768
shot world
click 50 135    # Ground
click 37 183    # Sky
shot ground-and-sky
click 731 65    # Go: the default world of the bundled server
shot go
kill $pid
wait $pid || true
test ! -e "$HOME/.config/mimeapps.list"
test ! -e "$HOME/.local/share/applications"
echo "home after the run:"; find "$HOME" -mindepth 1 -not -path '*/.cache/*' | sort
SH
chmod 755 "$root/tmp/run-as-user.sh"
chroot "$root" su tester -c 'xvfb-run -a -s "-screen 0 1024x768x24" /tmp/run-as-user.sh'
# The view (right of the vertical bar, under the bars) has a picture in it,
# not the few colours of an empty one.
for shot in world ground-and-sky go; do
    cp "$root/tmp/installed-$shot.png" "build-deb/installed-$shot.png"
    colours=$(chroot "$root" convert "/tmp/installed-$shot.png" -crop 900x640+110+90 -format %k info:)
    echo "== $shot: the view shows $colours colours (build-deb/installed-$shot.png)"
    [ "$colours" -gt 50 ]
done
echo "== the package installs and runs in a clean Debian 12 root"
