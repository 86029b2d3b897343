# Shared by the scripts: the packages the build and the tests need, and the
# one way the project is configured and built.

ZELVORA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
ZELVORA_PACKAGES=(g++ cmake ninja-build pkg-config libncurses-dev ncurses-term libgtest-dev libgmock-dev
                  libbenchmark-dev tmux faketime
                  # the package tests: the .deb checked, the man page rendered
                  lintian man-db)
# scripts/fuzz: clang with libFuzzer and the sanitizer runtimes.
ZELVORA_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# Installs what is missing (Debian); asks for sudo only when not root.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "${ZELVORA_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# configure_and_build BUILD_DIR [cmake options...]
configure_and_build() {
  local dir="$1"
  shift
  cmake -S "$ZELVORA_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir"
}

parallel_jobs() { nproc 2>/dev/null || echo 2; }
