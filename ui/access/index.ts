// The UI's one way to the host, or to the simulated mouse and local storage without one.
import { hostBridge } from "./bridge";
import { hostAccess } from "./host-access";
import { localAccess } from "./local-access";
import { pageEnv } from "./page";
import type { Access } from "./types";

export { hostBridge, type HostBridge, type WindowAction } from "./bridge";
export { hostAccess } from "./host-access";
export { CONFIG_STORAGE_KEY, localAccess, STATE_STORAGE_PREFIX } from "./local-access";
export { jsonStorage, pageEnv, pageStorage, type JsonStorage, type PageEnv } from "./page";
export { hostFailureText } from "./failure-text";
export {
  DEVICE_NAME, DOWNLOAD_DONE_EVENT, downloadDoneOf, FILE_KEPT_EVENT, keptFileOf, statusEventOf, type DownloadDone, type KeptFile,
  type StatusEvent,
} from "./replies";
export { factoryRecord, type SimRecord } from "./sim-factory";
export { createSimMouse, SIM_STEP_MS, SIM_STORAGE_KEY, type SimMouse, type Sleep } from "./sim-mouse";
export type * from "./types";

/** The host's access when the page runs inside it, the simulated one otherwise. */
export function createAccess(): Access {
  const bridge = hostBridge();
  return bridge ? hostAccess(bridge) : localAccess(pageEnv());
}
