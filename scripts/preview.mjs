// Serves the built UI on loopback and opens it in a browser: the whole UI against the
// simulated mouse, without a host.
import { spawn } from "node:child_process";
import { serveStatic } from "./static-server.mjs";

const { url } = await serveStatic("dist/ui", Number(process.env.PORT ?? 5173));
console.log(`Quillspark preview at ${url} (Ctrl+C to stop)`);
if (process.env.DISPLAY || process.env.WAYLAND_DISPLAY) {
  spawn("xdg-open", [url], { stdio: "ignore", detached: true }).on("error", () => {});
}
