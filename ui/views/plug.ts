// How a workspace and the Options dialog plug into the window (see index.ts).
import type { Child } from "../kit";
import type { Workspace } from "../model";
import type { ShellContext } from "./shell-context";

export interface Banner {
  /** Stable name: keeps focus on the banner's button across renders. */
  id: string;
  tone: "danger" | "warning";
  title: string;
  line: string;
  /** The line wraps instead of being cut: it names something the user must find (a file kept aside). */
  wrap?: boolean;
  action?: { label: string; run: (button: HTMLElement) => void };
}

export interface InspectorContent {
  /** The inspector's head; omitted when the workspace gives none. */
  head?: Child;
  body: Child;
  /** What the inspector is about (a macro's id): another one starts scrolled to its top. */
  subject?: string;
}

/**
 * A workspace fills the three columns. Each builder is called at every render and
 * describes the elements from the store, the sync state and the UI state; the renderer
 * patches the document, so elements that stay keep their focus, selection and scroll.
 */
export interface WorkspaceView {
  outliner(ctx: ShellContext): Child;
  stage(ctx: ShellContext): Child;
  inspector(ctx: ShellContext): InspectorContent;
  /** Banners of the workspace's own, shown below the window's (Swarm, writes off). */
  banners?(ctx: ShellContext): Banner[];
  /** A note of the workspace's own under the banners, in their column. */
  bannerNote?(ctx: ShellContext): Child;
  /** Stops what the workspace runs in the background (recording, playback, listening). */
  stop?(): void;
}

/** The Options dialog and the update popover. */
export interface OptionsView {
  /** Opens the Options dialog; focus goes back to `returnTo` on closing. */
  open(ctx: ShellContext, returnTo: HTMLElement | null): void;
  /** Opens the popover of the offered update under the title bar's pill; nothing without an offer. */
  openUpdatePopover(ctx: ShellContext, pill: HTMLElement): void;
  /** The update check the user asks for (the status bar's version); its outcome is told in a toast. */
  checkForUpdate(ctx: ShellContext): void;
  /** Imports a file dropped onto the window by its kind, or says it cannot. */
  importFile(ctx: ShellContext, file: File): void;
}

/** Everything plugged into the window. */
export interface Plugs {
  views: Readonly<Record<Workspace, WorkspaceView>>;
  options: OptionsView | null;
}
