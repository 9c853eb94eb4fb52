#!/usr/bin/env bash
# Random pilots: scripts/campaign.sh [FLIGHTS] [SEED] flies FLIGHTS flights (400) from seed
# SEED (1) on, JOBS at a time (3), each from the gate at sim rate 1 and judged by the flight
# rules. Prints a row a flight (seed, unit, route, verdict, the worst figure of each rule,
# the actions), then how many flights flew each unit and action and the worst figure of each
# rule over all. A break leaves its scenario, track and verdict in OUT/seed-N (OUT
# campaign-breaks), to fly again with vek-host; the exit status is 1 on any break.
# BUILD (build-rel) is built in Release when it lacks the program.
set -euo pipefail
flights=${1:-400}
seed=${2:-1}
jobs=${JOBS:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build-rel}
out=${OUT:-$root/campaign-breaks}
if [ ! -x "$build/campaign_flight" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j"$jobs" --target campaign_flight >/dev/null
fi
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
seq "$seed" $((seed + flights - 1)) |
  xargs -P "$jobs" -I{} sh -c '"$0" {} "$1" 2>/dev/null || true' "$build/campaign_flight" "$out" >"$rows"
sort -n "$rows" | awk -F'\t' '
  BEGIN { printf "%-6s %-8s %-15s %-9s %s\n", "seed", "unit", "route", "verdict", "figures | actions" }
  {
    printf "%-6s %-8s %-15s %-9s %s | %s\n", $1, $2, $3, $4, $5, $6
    flown++; units[$2]++; if ($4 != "ok") { breaks++; broken = broken " " $1 }
    n = split($7, k, ","); for (i = 1; i <= n; i++) kinds[$2 " " k[i]]++
    m = split($5, f, " ")
    for (i = 1; i < m; i += 2) {
      v = f[i + 1]; sub(/\/aside$/, "", v); bang = (v ~ /!$/); sub(/!$/, "", v); if (v == "-") continue
      low = (f[i] == "low")
      if (!(f[i] in worst) || (low ? v + 0 < worst[f[i]] + 0 : v + 0 > worst[f[i]] + 0)) { worst[f[i]] = v; at[f[i]] = $1 }
    }
  }
  END {
    printf "\n%d flights, %d broke a rule%s\n", flown, breaks, breaks ? ":" broken : ""
    print "flights by unit:"; for (u in units) printf "  %-8s %d\n", u, units[u]
    print "actions flown by unit and kind:"; for (a in kinds) printf "  %-40s %d\n", a, kinds[a]
    print "worst figure of each rule (seed):"; for (r in worst) printf "  %-10s %s (%s)\n", r, worst[r], at[r]
    exit breaks > 0 || flown < '"$flights"'
  }'
