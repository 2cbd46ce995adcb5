#!/usr/bin/env bash
# jobs.sh ROOT: TOWNGUARD_JOBS sets the parallelism of every build and test
# script; unset or empty means the core count, and a value that is not a
# positive whole number stops each script at once with one line and exit 2
# (before it installs, configures or builds anything).
set -uo pipefail
root=${1:?usage: jobs.sh ROOT}
fail=0
err=$(mktemp)
trap 'rm -f "$err"' EXIT

got=$(cd "$root" && env -u TOWNGUARD_JOBS bash -c '. scripts/lib/jobs.sh; echo "$jobs"')
[ "$got" = "$(nproc)" ] || { echo "unset: jobs=$got, want $(nproc)"; fail=1; }
for value in "" 1 7 12; do
  want=${value:-$(nproc)}
  got=$(cd "$root" && TOWNGUARD_JOBS=$value bash -c '. scripts/lib/jobs.sh; echo "$jobs"')
  [ "$got" = "$want" ] || { echo "TOWNGUARD_JOBS='$value': jobs=$got, want $want"; fail=1; }
done

scripts=(test benchmark play scripts/build scripts/ci-sanitizers scripts/ci-fuzz)
for value in 0 -3 1.5 abc " 4" "4 " 08 "4;true"; do
  for s in "${scripts[@]}"; do
    # A script that failed to refuse would go on to build: the timeout
    # stops it, and the exit code shows it.
    TOWNGUARD_JOBS=$value timeout 20 "$root/$s" >/dev/null 2>"$err"
    rc=$?
    lines=$(wc -l <"$err")
    if [ "$rc" -ne 2 ] || [ "$lines" -ne 1 ] || ! grep -q "TOWNGUARD_JOBS" "$err"; then
      echo "$s with TOWNGUARD_JOBS='$value': exit $rc, $lines lines on stderr:"; head -n 3 "$err"
      fail=1
    fi
  done
done
exit "$fail"
