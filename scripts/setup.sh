#!/usr/bin/env bash
# Shared by ./run and ./test: installs what is missing from Debian's packages,
# exports a UTF-8 locale, configures and builds the given preset.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config libncurses-dev
          libgtest-dev libgmock-dev libbenchmark-dev tmux faketime clang libclang-rt-14-dev
          python3 dpkg-dev file procps lintian clang-format clang-tidy locales ser2net
          libcairo2-dev libpango1.0-dev libical-dev fonts-dejavu-core poppler-utils
          libuchardet-dev libtelnet-dev liborcus-dev libxlsxwriter-dev
          python3-icalendar python3-html5lib python3-openpyxl python3-odf cups-client
          xterm xvfb xdotool)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Instaluję brakujące pakiety: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    sudo=()
  elif command -v sudo >/dev/null; then
    sudo=(sudo)
  else
    echo "Instalacja pakietów wymaga uprawnień roota: uruchom ten skrypt jako root." >&2
    exit 1
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi

export LANG=C.UTF-8 LC_ALL=C.UTF-8

# dyzury_build PRESET [TARGET...]: configures and builds the preset (only the given targets, if any).
dyzury_build() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  if (($#)); then
    cmake --build --preset "$preset" --target "$@"
  else
    cmake --build --preset "$preset"
  fi
}
