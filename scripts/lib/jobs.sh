# Sourced by every script that builds or runs tests in parallel: sets `jobs`
# to TOWNGUARD_JOBS, or to the machine's core count when it is unset or
# empty. On a machine shared with other builds TOWNGUARD_JOBS=4 keeps this
# one to four. A value that is not a positive whole number stops the script,
# before anything has been built with a guess.
jobs=${TOWNGUARD_JOBS:-}
if [ -z "$jobs" ]; then
  jobs=$(nproc)
elif ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "$(basename "$0"): TOWNGUARD_JOBS must be a positive whole number, not '$jobs'" >&2
  exit 2
fi
