// The Test zone in the real window: the mouse's side buttons, which the engine would hand
// over as a left button, are logged as the back and forward buttons.
import { afterEach, beforeEach, expect, it } from "vitest";
import { FAST_MOUSE, Session, until } from "./harness";

let session: Session;
beforeEach(async () => {
  session = await Session.start();
});
afterEach(async () => {
  await session.stop();
});

it("side buttons 8 and 9 clicked in the listening pad are logged as buttons 4 and 5, pressed and released", async () => {
  const app = session.launch([], FAST_MOUSE);
  await app.ready();
  await until(async () => (await app.window()).visible, 10_000, "the window to map");
  const xid = session.xdotool("search", "--onlyvisible", "--name", "^Quillspark$").trim().split("\n")[0]!;
  await app.eval("document.dispatchEvent(new KeyboardEvent('keydown', { key: 'F4', bubbles: true }))");
  await until(() => app.eval<boolean>("return !!document.querySelector('.tz-pad')"), 10_000, "the Test workspace");
  await app.eval("document.querySelector('.tz-toolbar [data-control=\"tz-toggle\"]').click()");
  await until(() => app.eval<boolean>("return !!document.querySelector('.tz-pad.armed')"), 10_000, "listening");

  const [x, y] = await app.eval<[number, number]>(`
    const r = document.querySelector(".tz-pad").getBoundingClientRect();
    return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`);
  session.xdotool("mousemove", "--window", xid, String(x), String(y));
  const log = () =>
    app.eval<string[]>(`return [...document.querySelectorAll(".tz-log-row")]
      .map((r) => r.querySelector(".tz-log-arrow").textContent + r.querySelector(".tz-log-label").textContent)`);
  session.xdotool("click", "8");
  await until(async () => (await log()).length === 2, 10_000, "side button 8 logged");
  session.xdotool("click", "9");
  await until(async () => (await log()).length === 4, 10_000, "side button 9 logged");

  // Newest first.
  expect(await log()).toEqual(["↑Button 5", "↓Button 5", "↑Button 4", "↓Button 4"]);
  expect(await app.eval("return document.querySelector('.tz-main').textContent")).toBe("Button 4");
  expect(await app.eval("return location.search")).toBe("");
});
