import { existsSync } from "node:fs";
import { afterEach, beforeEach, expect, it } from "vitest";
import { Session, until } from "./harness";

let session: Session;
beforeEach(async () => {
  session = await Session.start();
});
afterEach(async () => {
  await session.stop();
});

it("Options in the real window: the host's backup record, and the autostart entry removed and written again", async () => {
  const app = session.launch(["--hidden"], { QUILLSPARK_SIM_SLEEP_SCALE: "0.01" });
  await app.ready();
  const text = (selector: string) => app.eval<string>(`return document.querySelector(${JSON.stringify(selector)})?.textContent ?? ""`);
  await until(async () => (await text(".sb-sync-text")) === "Mouse up to date", 30_000, "the mouse to be read and in line");
  const entry = session.path("config", "autostart", "quillspark.desktop");
  await until(() => existsSync(entry), 10_000, "the autostart entry written at start");

  await app.eval("document.getElementById('tb-options').click()");
  const backup = await until(async () => {
    const line = await text(".opt-row[data-row=backup] .opt-desc");
    return line.startsWith("Saved on") ? line : null;
  }, 10_000, "the backup line");
  expect(backup).toMatch(/\(5 profiles, 3 macro slot\(s\)\)/);
  expect(await text(".opt-row[data-row=autostart] .opt-title")).toBe("Start with the session");

  const flip = "document.querySelector('.opt-row[data-row=autostart] input').click()";
  await app.eval(flip);
  await until(() => !existsSync(entry), 10_000, "the autostart entry removed");
  await app.eval(flip);
  await until(() => existsSync(entry), 10_000, "the autostart entry written again");
});
