import { existsSync } from "node:fs";
import { afterEach, beforeEach, expect, it } from "vitest";
import { FAST_MOUSE, Session, until } from "./harness";

let session: Session;
beforeEach(async () => {
  session = await Session.start();
});
afterEach(async () => {
  await session.stop();
});

it("Options in the real window: the host's backup record, and the autostart entry removed and written again", async () => {
  const app = session.launch(["--hidden"], FAST_MOUSE);
  await app.ready();
  await app.inLine();
  const entry = session.path("config", "autostart", "quillspark.desktop");
  await until(() => existsSync(entry), 10_000, "the autostart entry written at start");

  await app.eval("document.getElementById('tb-options').click()");
  const backup = await until(async () => {
    const line = await app.text(".opt-row[data-row=backup] .opt-desc");
    return line.startsWith("Saved on") ? line : null;
  }, 10_000, "the backup line");
  expect(backup).toMatch(/\(5 profiles, 3 macro slot\(s\)\)/);
  expect(await app.text(".opt-row[data-row=autostart] .opt-title")).toBe("Start with the session");

  const flip = "document.querySelector('.opt-row[data-row=autostart] input').click()";
  await app.eval(flip);
  await until(() => !existsSync(entry), 10_000, "the autostart entry removed");
  await app.eval(flip);
  await until(() => existsSync(entry), 10_000, "the autostart entry written again");
});
