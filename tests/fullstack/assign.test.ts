import { readFileSync } from "node:fs";
import { afterEach, beforeEach, expect, it } from "vitest";
import { BUTTON_COUNT, buttonById, functionEncoding } from "../../ui/formats";
import { FAST_MOUSE, Session, until } from "./harness";

let session: Session;
beforeEach(async () => {
  session = await Session.start();
});
afterEach(async () => {
  await session.stop();
});

const ENTRIES_AT = 3;

/** The four bytes of a button's entry in a profile's table of the emulated mouse's saved memory. */
function entryInMouse(stateFile: string, profileIndex: number, button: string, layer: "primary" | "shift"): number[] | null {
  let state: { tables: string[] };
  try {
    state = JSON.parse(readFileSync(stateFile, "utf8"));
  } catch {
    return null; // not written yet
  }
  const index = buttonById(button)!.firmwareIndex + (layer === "shift" ? BUTTON_COUNT : 0);
  const bytes = state.tables[profileIndex]!.split(" ").map((hex) => parseInt(hex, 16));
  return bytes.slice(ENTRIES_AT + 4 * index, ENTRIES_AT + 4 * index + 4);
}

it("a reassignment made in the real window is written to the emulated mouse's button table", async () => {
  const stateFile = session.path("mouse.json");
  const app = session.launch(["--hidden"], { ...FAST_MOUSE, QUILLSPARK_SIM_STATE: stateFile });
  await app.ready();
  await app.inLine();

  const slot = await app.eval<number>(`return Number(document.querySelector(".sb-item[title^='Slot']").title.replace(/\\D/g, ""))`);
  const middle = functionEncoding("mouse.middle");
  if (middle.via !== "entry") throw new Error("Middle click has an entry of its own");
  const holdsMiddle = () => JSON.stringify(entryInMouse(stateFile, slot - 1, "right", "primary")) === JSON.stringify([...middle.entry]);

  // A click on the right button's hot zone, the Mouse category, then Middle click, each
  // once the one before is drawn.
  const clickDrawn = async (selector: string, what: string) => {
    await until(() => app.eval<boolean>(`return !!document.querySelector(${JSON.stringify(selector)})`), 10_000, what);
    await app.eval(`document.querySelector(${JSON.stringify(selector)}).click()`);
  };
  await app.eval(`document.querySelector(".as-pic path[data-btn=right]").dispatchEvent(new MouseEvent("click", { bubbles: true }));`);
  await clickDrawn("[data-control='cat:standard']", "the picker of the right button");
  await clickDrawn("[data-control='pick:fn:mouse.middle']", "the Mouse category");
  expect(await until(async () => (await app.text(".as-row[data-btn=right] .as-fchip")) === "PMiddle click" || null, 10_000, "Middle click on the right button's row")).toBe(true);

  // Writing is off at first: the change waits until the banner turns it on.
  const banner = await until(async () => (await app.text(".banner-title")) || null, 10_000, "the writes-off banner");
  expect(banner).toBe("1 change(s) not sent to the mouse");
  expect(holdsMiddle()).toBe(false);
  await app.eval(`document.querySelector(".banner button").click()`);
  await until(() => app.eval<boolean>(`return !!document.querySelector(".dialog .btn-primary")`), 10_000, "the confirmation");
  await app.eval(`document.querySelector(".dialog .btn-primary").click()`);

  await until(holdsMiddle, 30_000, "the mouse's table to hold Middle click on the right button");
  await app.inLine();

  // On Linux the program path is worded for it.
  await app.eval(`document.querySelector("[data-control='cat:launch']").click()`);
  const placeholder = () => app.eval<string>(`return document.querySelector("[data-control='launch-path']")?.placeholder ?? ""`);
  expect(await until(async () => (await placeholder()) || null, 10_000, "the program path field")).toBe("/usr/bin/app");
});
