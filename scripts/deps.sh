# Sourced by play.sh and test.sh: installs the Debian packages the build needs when any
# is missing (apt-get update once, then one install), as root; otherwise prints the command.
KINOKO_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libcairo2-dev libpixman-1-dev libpango1.0-dev fonts-ipaexfont-gothic
  libcurl4-openssl-dev libsqlite3-dev libturbojpeg0-dev libpng-dev nlohmann-json3-dev
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  liblitehtml-dev libgumbo-dev libssl-dev openssl zlib1g-dev
)
kinoko_install_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "kinoko: installing missing packages: ${missing[*]}"
  local cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
  if [ "$(id -u)" -eq 0 ]; then
    if [ -z "${KINOKO_APT_UPDATED:-}" ]; then
      DEBIAN_FRONTEND=noninteractive apt-get update -q
      export KINOKO_APT_UPDATED=1
    fi
    DEBIAN_FRONTEND=noninteractive "${cmd[@]}"
  else
    echo "kinoko: run as root first:"
    echo "  sudo apt-get update && sudo ${cmd[*]}"
    return 1
  fi
}
# A Ninja build in the folder, configured once with the CMake arguments given.
kinoko_configure() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$KINOKO_ROOT" -B "$dir" -G Ninja "$@"
  fi
}
# Configures and builds every target (the game, its tools, tests and benchmarks).
kinoko_configure_build() {
  local dir="$1"; shift
  kinoko_configure "$dir" "$@"
  cmake --build "$dir" --parallel "$(nproc)"
}
