#!/usr/bin/env bash
# Runs the fuzz targets of fuzz/ (one per reader of game data, built in BUILD-DIR):
#   fuzz.sh BUILD-DIR replay            each target once over every saved input of
#                                       fuzz/corpus/<target>/ (seeds and findings): what
#                                       `make test` runs, so no run depends on chance;
#   fuzz.sh BUILD-DIR explore SECONDS   each target explores for SECONDS from its saved
#                                       inputs; new inputs stay in BUILD-DIR, an input
#                                       that fails is saved as fuzz/corpus/<target>/finding-*.
set -euo pipefail

build=$1
mode=$2
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
targets=$(find fuzz -maxdepth 1 -name 'fuzz_*.cpp' -printf '%f\n' | sed 's/^fuzz_//; s/\.cpp$//' | sort)
failed=()

for t in $targets; do
  bin=$build/fuzz/fuzz_$t
  corpus=fuzz/corpus/$t
  if [ ! -x "$bin" ]; then echo "fuzz: $bin is not built" >&2; exit 2; fi
  mapfile -t inputs < <(find "$corpus" -type f 2>/dev/null | sort)
  if [ ${#inputs[@]} -eq 0 ]; then echo "fuzz: $corpus holds no inputs" >&2; exit 2; fi
  log=$build/fuzz/$mode-$t.log
  case $mode in
    replay)
      if "$bin" "${inputs[@]}" >"$log" 2>&1; then
        echo "fuzz: $t: ${#inputs[@]} saved inputs replayed"
      else
        echo "fuzz: $t: a saved input fails (see $log)" >&2
        tail -n 30 "$log" >&2
        failed+=("$t")
      fi
      ;;
    explore)
      work=$build/fuzz/explore/$t
      mkdir -p "$work"
      if "$bin" -max_total_time="$3" -print_final_stats=1 -artifact_prefix="$corpus/finding-" \
          "$work" "$corpus" >"$log" 2>&1; then
        echo "fuzz: $t: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs, nothing found"
      else
        echo "fuzz: $t: found a failing input, saved in $corpus/ (see $log)" >&2
        failed+=("$t")
      fi
      ;;
    *)
      echo "usage: fuzz.sh BUILD-DIR replay | explore SECONDS" >&2
      exit 2
      ;;
  esac
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: failing: ${failed[*]}" >&2; exit 1; }
