// A host stand-in for browser tests, installed before the page's own script runs
// (context.addInitScript): the UI then talks to it as to the real host's bridge.

/**
 * A host that answers every command plainly, offers 0.2.0, fails its installation and
 * refuses to remove the autostart entry.
 */
export function fakeHost(): void {
  const calls: Array<[string, unknown]> = [];
  const answers: Record<string, unknown> = {
    device_status: { connected: false },
    swarm_running: false,
    running_processes: [],
    check_update: { version: "0.2.0", msi: "https://updates.example/q.deb", notes: "Faster sync.\nFixes.", released: "", current: "0.1.2" },
  };
  Object.assign(window, {
    hostCalls: calls,
    __quillsparkHost: {
      platform: "linux",
      invoke: (cmd: string, args?: unknown) => {
        calls.push([cmd, args]);
        if (cmd === "install_update") return Promise.reject("download: 404");
        if (cmd === "set_autostart" && (args as { enabled: boolean }).enabled === false) return Promise.reject("Permission denied");
        return Promise.resolve(answers[cmd] ?? null);
      },
      listen: () => () => {},
      win: () => {},
    },
  });
}
