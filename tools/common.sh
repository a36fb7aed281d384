# Shared by ./run and ./test: install what is missing, configure and build.
set -euo pipefail

PRAGMOR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PRAGMOR_BUILD=${PRAGMOR_BUILD:-$PRAGMOR_ROOT/build}
PRAGMOR_PACKAGES=(cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev qt6-translations-l10n
  libarchive-dev
  xvfb xauth
  dpkg-dev file)  # cpack -G DEB: dpkg-shlibdeps finds the Qt packages the program needs

pragmor_install_missing() {
  local missing=()
  for p in "${PRAGMOR_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "error: need root or sudo to install ${missing[*]}" >&2; exit 1; }
    sudo=sudo
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

pragmor_build() {
  cmake -S "$PRAGMOR_ROOT" -B "$PRAGMOR_BUILD" -G Ninja "$@" >/dev/null
  cmake --build "$PRAGMOR_BUILD" -j "$(nproc)"
}
