// Options, the update popover and the manual update check, and the Swarm II import.
import type { OptionsContext } from "./context";
import { openOptions } from "./dialog";
import { importDroppedFile } from "./dropped-file";
import { runManualUpdateCheck } from "./update-check";
import { openUpdatePopover } from "./update-popover";

export type { OptionsContext } from "./context";
export { importSwarmMacros } from "./swarm-import";

/** The window's plug for Options and the update pill. */
export const optionsView = {
  open: (ctx: OptionsContext, returnTo: HTMLElement | null) => openOptions(ctx, returnTo),
  openUpdatePopover: (ctx: OptionsContext, pill: HTMLElement) => openUpdatePopover(ctx.updater, pill),
  checkForUpdate: (ctx: OptionsContext) => void runManualUpdateCheck(ctx.updater),
  importFile: (ctx: OptionsContext, file: File) => void importDroppedFile(ctx.store, file),
};
