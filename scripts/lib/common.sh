# Sourced by every script: moves to the project's root and offers the steps that they share.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

# listed_packages [SECTION...]: the packages under those headings of scripts/lib/packages.txt.
listed_packages() {
  awk -v wanted=" $* " '/^\[/ { on = index(wanted, " " substr($1, 2, length($1) - 2) " ") } on && /^[a-z]/ { print $1 }' \
    scripts/lib/packages.txt
}

# install_packages [SECTION...]: installs what this machine lacks of the usual packages, and of those sections.
install_packages() {
  local package missing=() as_root=()
  for package in $(listed_packages tools libraries "$@"); do
    [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  echo "Installing ${missing[*]}" >&2
  ((EUID == 0)) || as_root=(sudo)
  "${as_root[@]}" apt-get -qq -o Acquire::Retries=3 update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -qq -o Acquire::Retries=3 -o DPkg::Lock::Timeout=120 install --no-install-recommends "${missing[@]}" >/dev/null
}

# configure PRESET: prepares build/PRESET, unless that has been done.
configure() {
  install_packages
  [[ -f build/$1/build.ninja ]] || cmake --preset "$1" --log-level=WARNING >/dev/null
}

# build PRESET [TARGET...]: builds the targets, or everything, in build/PRESET.
build() {
  local preset=$1
  shift
  configure "$preset"
  cmake --build --preset "$preset" ${1:+--target "$@"}
}
