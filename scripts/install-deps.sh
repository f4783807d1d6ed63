#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Ledgerine needs.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  qt6-charts-dev libqt6opengl6-dev   # the balance chart; Qt Charts needs the OpenGL module
  libsqlcipher-dev libsodium-dev zlib1g-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth
  ccache mold
  librsvg2-bin                                      # icon sizes made from the SVG at build time
  desktop-file-utils appstream-util shared-mime-info groff-base dpkg-dev file  # install checks
  imagemagick                                       # screenshots
  clang libfuzzer-14-dev                            # make fuzz: libFuzzer targets
  fonts-urw-base35                                  # a face of the reports' width (Nimbus Sans)
  poppler-utils libwmf-bin unzip                    # tests only: readers of exported files
  sqlcipher time                                    # make bench-scale: the plain query, peak memory
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
