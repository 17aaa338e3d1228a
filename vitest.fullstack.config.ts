import { defineConfig } from "vitest/config";

// The real application (on the firmware emulator) under Xvfb, each test with its own
// D-Bus session and XDG directories.
export default defineConfig({
  test: {
    include: ["tests/fullstack/**/*.test.ts"],
    environment: "node",
    passWithNoTests: true,
    testTimeout: 90_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
});
