import { defineConfig } from "vitest/config";

// The real application (on the firmware emulator) under Xvfb, each test with its own
// D-Bus session and XDG directories.
export default defineConfig({
  test: {
    include: ["tests/fullstack/**/*.test.ts"],
    environment: "node",
    passWithNoTests: true,
    // Generous: a test waits for positive signals, and a loaded CI machine is slow.
    testTimeout: 180_000,
    hookTimeout: 120_000,
    fileParallelism: false,
  },
});
