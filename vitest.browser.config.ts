import { defineConfig } from "vitest/config";

// Browser tests drive Debian's chromium through playwright-core against the built UI.
export default defineConfig({
  test: {
    include: ["tests/browser/**/*.test.ts"],
    environment: "node",
    passWithNoTests: true,
    // Generous: a test waits for positive signals, and a loaded CI machine is slow.
    testTimeout: 180_000,
    hookTimeout: 120_000,
    fileParallelism: false,
  },
});
