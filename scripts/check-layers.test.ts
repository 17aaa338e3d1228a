import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterEach, describe, expect, it } from "vitest";

const script = join(dirname(fileURLToPath(import.meta.url)), "check-layers.mjs");
const made: string[] = [];

/** A source tree in a temp folder from `path → text`. */
function tree(files: Record<string, string>): string {
  const root = mkdtempSync(join(tmpdir(), "layers-"));
  made.push(root);
  for (const [path, text] of Object.entries(files)) {
    mkdirSync(dirname(join(root, path)), { recursive: true });
    writeFileSync(join(root, path), text);
  }
  return root;
}

function check(root: string) {
  const run = spawnSync(process.execPath, [script, root], { encoding: "utf8" });
  return { code: run.status, out: run.stdout + run.stderr };
}

afterEach(() => {
  for (const root of made.splice(0)) rmSync(root, { recursive: true, force: true });
});

// Bottom-up: shared, text, views; main.ts on top.
const layered = {
  "main.ts": `import { view } from "./views";\n`,
  "shared/index.ts": `export * from "./list";\n`,
  "shared/list.ts": `export const list = 1;\n`,
  "text/index.ts": `export { label } from "./label";\n`,
  "text/label.ts": `import { list } from "../shared/list";\nexport const label = list;\n`,
  "views/index.ts": `export * from "./assign";\n`,
  "views/assign/index.ts": `import type { label } from "../../text";\nimport "../../shared";\nexport const view = 1;\n`,
  // A test may reach up a layer: nothing depends on it.
  "shared/list.test.ts": `import { view } from "../views";\n`,
  // Neither a comment nor a package is an edge.
  "text/note.ts": `// import { view } from "../views";\n/* export * from "../views"; */\nimport { x } from "vitest";\n`,
};

describe("check-layers", () => {
  it.each([
    ["TypeScript folders that read as layers", layered],
    [
      "C++ folders whose tests include a higher folder's test helpers",
      {
        "core/guard.h": `#pragma once\n#include <vector>\n#include "build_settings.h"\n`,
        "mouse/device.h": `#include "core/guard.h"\n#include "local.h"\n`,
        "mouse/local.h": ``,
        "mouse/tests/device_test.cpp": `#include "mouse/device.h"\n#include "app/tests/temp_dir.h"\n`,
        "app/app.cpp": `#include "mouse/device.h"\n`,
        "app/tests/temp_dir.h": `#include "app/app.h"\n`,
      },
    ],
  ])("passes %s", (_, files) => {
    const { code, out } = check(tree(files));
    expect(out).toMatch(/no cycles between \d+ folders/);
    expect(code).toBe(0);
  });

  it("reports a cycle hidden behind export-all index files, with an example file per edge", () => {
    const root = tree({
      ...layered,
      // shared reaches text through its index, which re-exports text's labels
      "shared/index.ts": `export * from "./list";\nexport * from "./shown";\n`,
      "shared/shown.ts": `export {\n  label,\n} from "../text";\n`,
    });
    const { code, out } = check(root);
    expect(code).toBe(1);
    expect(out).toContain("cycle between shared, text;");
    expect(out).toMatch(/shared → text {2}\(1 import, e\.g\. .*shared\/shown\.ts → \.\.\/text\)/);
    expect(out).toMatch(/text → shared {2}\(1 import, e\.g\. .*text\/label\.ts → \.\.\/shared\/list\)/);
    expect(out).not.toContain("views →");
  });

  it("reports a C++ include cycle and each separate cycle on its own", () => {
    const { code, out } = check(
      tree({
        "app/app.h": `#include "mouse/device.h"\n#include "tray/tray.h"\n`,
        "mouse/device.h": `#include "app/app.h"\n`,
        "tray/tray.h": `#include "ipc/sink.h"\n`,
        "ipc/sink.h": `#include "tray/tray.h"\n`,
      }),
    );
    expect(code).toBe(1);
    expect(out).toContain("cycle between app, mouse;");
    expect(out).toContain("cycle between ipc, tray;");
    expect(out).not.toMatch(/app → tray/); // no part of a cycle
  });

  it("refuses a root that is not a folder", () => {
    const { code, out } = check(join(tmpdir(), "no-such-tree-for-layers"));
    expect(code).toBe(2);
    expect(out).toContain("no such folder");
  });
});
