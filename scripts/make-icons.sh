#!/usr/bin/env bash
# Draws the program's PNG icons from its one SVG. The PNGs are kept in the
# repository (the program embeds them), so run this after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/../dist/icons"
for s in 16 22 24 32 48 64 128 256; do
  mkdir -p "hicolor/${s}x${s}/apps"
  rsvg-convert -w "$s" -h "$s" ledgerine.svg -o "hicolor/${s}x${s}/apps/ledgerine.png"
done
