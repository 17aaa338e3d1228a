// In the page: boots the window on the simulated mouse, then times full renders, each
// started by a store change (the Assignment layer flipped), with the layout they cause.
import { settledShell, timeRenders } from "./render-loop";

declare global {
  interface Window {
    renderTimes?: { dom: number[]; layout: number[] };
  }
}

const RENDERS = Number(new URLSearchParams(location.search).get("renders") ?? 500);

const shell = await settledShell();
const { store } = shell.ctx;
window.renderTimes = timeRenders(shell, RENDERS, (i) => store.setUi({ layer: i % 2 === 0 ? "shift" : "primary" }));
