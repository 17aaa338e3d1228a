// The automatic profile switch end to end: a program listed in the Profiles workspace
// starts on the machine, the host switches the emulated mouse, and the stage says why.
import { spawn, type ChildProcess } from "node:child_process";
import { chmodSync, copyFileSync, mkdirSync, readFileSync } from "node:fs";
import { afterEach, beforeEach, expect, it } from "vitest";
import { FAST_MOUSE, Session, until, type AppProcess } from "./harness";

let session: Session;
let game: ChildProcess | undefined;
beforeEach(async () => {
  session = await Session.start();
});
afterEach(async () => {
  game?.kill("SIGKILL");
  await session.stop();
});

/** The profile index the emulated mouse holds, from its state file. */
function mouseProfile(stateFile: string): number | null {
  try {
    return (JSON.parse(readFileSync(stateFile, "utf8")) as { active: number }).active;
  } catch {
    return null;
  }
}

/** What a user does: F3, the profile's row, the program's path typed into the field and Enter. */
async function listProgram(app: AppProcess, profile: string, typed: string): Promise<void> {
  await app.eval(`document.dispatchEvent(new KeyboardEvent("keydown", { key: "F3", bubbles: true }));`);
  // Each step once the window has drawn the one before.
  await until(
    () =>
      app.eval<boolean>(`
    [...document.querySelectorAll(".prof-row")].find((row) => row.textContent.includes(${JSON.stringify(profile)})).click();
    return true;`),
    10_000,
    `the row of ${profile}`,
  );
  await until(
    () =>
      app.eval<boolean>(`
    if (document.querySelector(".prof-name")?.value !== ${JSON.stringify(profile)}) return false;
    const field = document.querySelector(".prof-add-input");
    field.value = ${JSON.stringify(typed)};
    field.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
    return true;`),
    10_000,
    `the inspector of ${profile}`,
  );
}

it("a listed program starting switches the mouse to its profile; its end goes back to the default", async () => {
  const stateFile = session.path("mouse.json");
  const app = session.launch(["--hidden"], { ...FAST_MOUSE, QUILLSPARK_SIM_STATE: stateFile });
  await app.ready();
  await app.inLine();

  // A Linux program: no ".exe", and a name of its own so nothing else on the machine matches it.
  const name = `quest-runner-${process.pid}`;
  mkdirSync(session.path("games"));
  const program = session.path("games", name);
  copyFileSync("/bin/sleep", program);
  chmodSync(program, 0o755);

  await listProgram(app, "Profile 3", program);
  expect(await until(async () => (await app.text(".prof-rule:nth-child(3) .kcap")) === name || null, 10_000, "the program in its rule")).toBe(true);
  const config = session.path("config", "com.dervel.quillspark", "config.json");
  await until(() => readFileSync(config, "utf8").includes(`"${name}"`), 10_000, "the list to be saved");
  expect(await app.text(".prof-reason")).toBe("· no listed game running");

  game = spawn(program, ["600"], { stdio: "ignore" });
  await until(() => mouseProfile(stateFile) === 2, 15_000, "the mouse on profile 3");
  await until(async () => (await app.text(".prof-reason")) === `· ${name} is running`, 10_000, "the stage to tell why");
  expect(await app.text(".prof-now-line b")).toBe("Profile 3");

  game.kill("SIGKILL");
  await until(() => mouseProfile(stateFile) === 0, 15_000, "the mouse back on the default profile");
  await until(async () => (await app.text(".prof-reason")) === "· no listed game running", 10_000, "the stage back on the default");
  expect(await app.text(".prof-now-line b")).toBe("Profile 1");
});
