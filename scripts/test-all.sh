#!/usr/bin/env bash
# Runs every suite and ends with one line counting them all: "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
mkdir -p test-results
rm -f test-results/*.json test-results/*.counts

export XDG_RUNTIME_DIR="$(mktemp -d)"
status=0

# run_ctest <name> <build dir> <label regex> [<prefix command>]: counts from CTest's summary.
run_ctest() {
  local name=$1 dir=$2 labels=$3; shift 3
  echo "== $name"
  local log="test-results/$name.log"
  "$@" ctest --test-dir "$dir" -L "$labels" --output-on-failure -j "$(nproc)" 2>&1 | tee "$log"
  local line total failed
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n1)
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  failed=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  if [ -z "$line" ]; then total=1; failed=1; fi
  echo "$((total - failed)) $failed" >"test-results/$name.counts"
}

# vitest <name> <config> [<prefix command>]: counts from its JSON report.
run_vitest() {
  local name=$1 config=$2; shift 2
  echo "== $name"
  "$@" npx vitest run --config "$config" --reporter=default --reporter=json \
    --outputFile.json="test-results/$name.json"
  node -e '
    const fs = require("fs");
    const [file, out] = process.argv.slice(1);
    let passed = 0, failed = 1;
    try {
      const r = JSON.parse(fs.readFileSync(file, "utf8"));
      passed = r.numPassedTests;
      failed = r.numFailedTests + (r.success ? 0 : r.numFailedTests === 0 ? 1 : 0);
    } catch {}
    fs.writeFileSync(out, `${passed} ${failed}\n`);
  ' "test-results/$name.json" "test-results/$name.counts"
}

# run_layers <source root>...: one case per tree, failed when its folders import in a cycle.
run_layers() {
  echo "== layers"
  local passed=0 failed=0 root
  for root in "$@"; do
    if node scripts/check-layers.mjs "$root"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  done
  echo "$passed $failed" >test-results/layers.counts
}

run_layers ui host
run_ctest host build '.*' xvfb-run -a dbus-run-session --
run_ctest host-asan build-asan unit env ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# The Wine prefix first: making it takes longer than listing a suite's tests may.
xvfb-run -a scripts/windows/wine-prefix.sh build-windows >/dev/null
run_ctest host-windows build-windows '.*' xvfb-run -a
run_vitest ui-unit vitest.config.ts
run_vitest browser vitest.browser.config.ts
run_vitest fullstack vitest.fullstack.config.ts xvfb-run -a
# Builds the release packages itself, after the browser tests took the screenshots they use.
scripts/test-package.sh || [ -f test-results/package.counts ] || echo "0 1" >test-results/package.counts

passed=0 failed=0
for f in test-results/*.counts; do
  read -r p q <"$f"
  echo "   $(basename "$f" .counts): $p passed, $q failed"
  passed=$((passed + p)) failed=$((failed + q))
done
# The failed cases by name, last, so that the end of a long log says what broke.
node -e '
  const fs = require("fs");
  for (const f of fs.readdirSync("test-results").filter((n) => n.endsWith(".json"))) {
    let r; try { r = JSON.parse(fs.readFileSync("test-results/" + f, "utf8")); } catch { continue; }
    for (const file of r.testResults ?? []) {
      if (file.status === "failed" && !(file.assertionResults ?? []).some((a) => a.status === "failed"))
        console.log(`   FAILED ${f.replace(".json", "")}: ${file.name}\n      ${String(file.message ?? "").split("\n")[0].slice(0, 300)}`);
      for (const a of file.assertionResults ?? [])
        if (a.status === "failed") console.log(`   FAILED ${f.replace(".json", "")}: ${a.fullName}\n      ${(a.failureMessages ?? []).join(" ").split("\n")[0].slice(0, 300)}`);
    }
  }'
grep -h -E '^\s+[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Not Run)' test-results/*.log 2>/dev/null | sed 's/^/   FAILED ctest: /'
[ "$failed" -eq 0 ] || status=1
echo "$passed passed, $failed failed"
exit $status
