# Sourced by the scripts that build libraries from Debian's own source
# packages (scripts/build-web, scripts/box2d-source). Needs `log` defined and
# `sudo` set ("" when running as root).

# The Box2D that the desktop build compiles with the game's own flags and the
# browser build compiles for the web: the version Debian 12 ships.
box2d_source_package=box2d=2.4.1-3

# Source entries for the Debian archive already configured: same suites, same keys.
enable_sources() {
  local list=/etc/apt/sources.list.d/townguard-src.sources
  [ -f "$list" ] && return 0
  local main=/etc/apt/sources.list.d/debian.sources
  if [ ! -f "$main" ]; then
    log "no $main to take the Debian archive from"
    return 1
  fi
  log "adding Debian source package entries ($list)"
  sed -e 's/^Types: deb$/Types: deb-src/' "$main" | $sudo tee "$list" >/dev/null
  $sudo apt-get update -qq
}

# Unpacks one source package NAME=VERSION (once) under the folder SRC and
# prints the package's folder.
unpack() {
  local pv=$1 src=$2
  local name=${pv%%=*} version=${pv#*=}
  version=${version#*:}  # epochs are not part of the folder name
  local upstream=${version%-*}
  local dir="$src/$name-$upstream"
  if [ ! -f "$dir/.unpacked" ]; then
    mkdir -p "$src"
    rm -rf "$dir"
    (cd "$src" && apt-get source -qq "$pv" >/dev/null 2>"$src/$name.log") || {
      log "apt-get source $pv failed:"; cat "$src/$name.log" >&2; return 1; }
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}
