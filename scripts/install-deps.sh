#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Velmora need,
# calling apt-get only for the ones that are not installed yet.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  qt6-charts-dev libqt6opengl6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  fonts-dejavu-core
  xvfb xauth poppler-utils
  # printing: the tests start a print scheduler of their own with a cups-pdf queue
  libcups2-dev cups cups-client printer-driver-cups-pdf
  # exchange with other tools: spreadsheet readings in, workbooks and CAD drawings out,
  # and what the tests read them back with (and a CAD program that renders the drawing)
  libcsv-dev libxlsxwriter-dev libdxflib-dev python3-openpyxl python3-ezdxf librecad
  librsvg2-bin dpkg-dev desktop-file-utils appstream man-db shared-mime-info
  # Debian's checks of the package (lintian, hardening-check)
  lintian devscripts
  # the user guide: its pages, and the Python of its command-line examples
  pandoc python3
  # bench/: the study's sweep beside a vectorised fold of the same cells
  python3-numpy
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# Another install may hold the package lock (two builds at once): wait for it.
lock=(-o DPkg::Lock::Timeout=900)
$SUDO apt-get "${lock[@]}" update -qq
$SUDO apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
