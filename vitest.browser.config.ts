import { defineConfig } from "vitest/config";

// Browser tests drive Debian's chromium through playwright-core against the built UI.
export default defineConfig({
  test: {
    include: ["tests/browser/**/*.test.ts"],
    environment: "node",
    passWithNoTests: true,
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
});
