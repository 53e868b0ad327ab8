#!/usr/bin/env bash
# Builds the Debian package of the suite from a built tree: installs the tree under /usr into a
# staging folder, declares the libraries the programs load (as dpkg-shlibdeps finds them) and the
# console fonts the recorder reads, and writes OUT_DIR/velmaro-qtam-qtem_<version>_<arch>.deb.
# usage: make_package.sh BUILD_DIR OUT_DIR [COMPRESSION]   (COMPRESSION: xz (default), gzip, none)
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR OUT_DIR [xz|gzip|none]" >&2; exit 2; }
build_dir=$(realpath "$1")
out_dir=$2
compression=${3:-xz}
source_dir=$(realpath "$(dirname "$0")/..")

name=velmaro-qtam-qtem
version=4.1
arch=$(dpkg --print-architecture)

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
root=$staging/root

DESTDIR=$root cmake --install "$build_dir" --prefix /usr >/dev/null
gzip -9n "$root"/usr/share/man/man1/*.1
install -D -m 644 "$source_dir/README.md" "$root/usr/share/doc/$name/README.md"

# dpkg-shlibdeps wants to run inside a source package: a control file naming the package is enough.
mkdir -p "$staging/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$name" "$name" >"$staging/debian/control"
shlibs=$(cd "$staging" && dpkg-shlibdeps -O root/usr/bin/* 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$shlibs" ] || { echo "make_package: dpkg-shlibdeps found no libraries" >&2; exit 1; }

# The recorder writes its pictures with libpng; a build whose programs make no call to it yet is
# linked without it, and the package still promises it.
depends="$shlibs"
case "$depends" in *libpng16-16*) ;; *) depends="$depends, libpng16-16" ;; esac
depends="$depends, console-data, console-setup-linux"

mkdir -p "$root/DEBIAN"
cat >"$root/DEBIAN/control" <<CONTROL
Package: $name
Version: $version
Architecture: $arch
Maintainer: Velmaro PC software <pc-software@velmaro.invalid>
Installed-Size: $(du -sk "$root/usr" | cut -f1)
Depends: $depends
Section: electronics
Priority: optional
Description: PC software for the QTAM and QTEM rotary positioning controllers
 qtam2 and qtem2 edit, keep and transfer the parameter blocks of a controller
 in a full-screen terminal program; crvqtam2 and crvqtem2 fetch and plot its
 positioning curves in a window; qtctl scripts the same from a shell (verified
 sends, backups, diffs, moves, status and curve fetches, with JSON reports);
 qtsim simulates a controller on a pseudo-terminal, so that everything can be
 tried without hardware.
CONTROL

mkdir -p "$out_dir"
deb="$out_dir/${name}_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Z"$compression" --build "$root" "$deb" >/dev/null
echo "$deb"
