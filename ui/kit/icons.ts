// Line icons on a 24 × 24 grid, kept as one sprite of symbols in the document. The
// drawings carry no stroke settings: the .ic rule gives them round caps and joins, no
// fill, the current text colour and the stroke width of their size.
import "./css/icons.css";
import type { El } from "./h";
import { svg } from "./svg";

const drawings = {
  app: '<rect x="3" y="4" width="18" height="16" rx="2.5"/><path d="M3 9h18M6.5 6.5h.01M9.5 6.5h.01"/>',
  ban: '<circle cx="12" cy="12" r="9"/><path d="M5.6 5.6l12.8 12.8"/>',
  battery: '<rect x="2.5" y="7" width="16" height="10" rx="2.5"/><path d="M21.5 10.5v3M6.5 10.5v3M10 10.5v3"/>',
  btn: '<rect x="3.5" y="6.5" width="17" height="11" rx="5.5"/><path d="M12 12h.01"/>',
  camera:
    '<path d="M4 8h3l2-3h6l2 3h3a1 1 0 0 1 1 1v9a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1V9a1 1 0 0 1 1-1z"/><circle cx="12" cy="13" r="3.5"/>',
  check: '<path d="M5 12.5l4.5 4.5L19 7.5"/>',
  chev: '<path d="M9 6l6 6-6 6"/>',
  chip: '<rect x="6" y="6" width="12" height="12" rx="2"/><path d="M9.5 10h5v4h-5zM9 2.5V6M15 2.5V6M9 18v3.5M15 18v3.5M2.5 9H6M2.5 15H6M18 9h3.5M18 15h3.5"/>',
  clock: '<circle cx="12" cy="12" r="9"/><path d="M12 7v5l3.5 2"/>',
  copy: '<rect x="8" y="8" width="12" height="12" rx="2"/><path d="M16 8V6a2 2 0 0 0-2-2H6a2 2 0 0 0-2 2v8a2 2 0 0 0 2 2h2"/>',
  down: '<path d="M6 9l6 6 6-6"/>',
  download: '<path d="M12 4v11M7 10.5l5 5 5-5M5 20h14"/>',
  folder: '<path d="M3 7a2 2 0 0 1 2-2h4l2 2.5h8a2 2 0 0 1 2 2V18a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z"/>',
  gauge: '<path d="M4.6 17.5a8.5 8.5 0 1 1 14.8 0M12 14.5l3.5-5M12 14.5h.01"/>',
  gear:
    '<path d="M10.37 5.19V2.64h3.26v2.55l2.03.84 1.8-1.8 2.31 2.31-1.8 1.8.84 2.03h2.55v3.26h-2.55l-.84 2.03 1.8 1.8-2.31 2.31-1.8-1.8-2.03.84v2.55h-3.26v-2.55l-2.03-.84-1.8 1.8-2.31-2.31 1.8-1.8-.84-2.03H2.64v-3.26h2.55l.84-2.03-1.8-1.8 2.31-2.31 1.8 1.8z"/><circle cx="12" cy="12" r="3"/>',
  globe: '<circle cx="12" cy="12" r="9"/><ellipse cx="12" cy="12" rx="4" ry="9"/><path d="M3 12h18"/>',
  info: '<circle cx="12" cy="12" r="9"/><path d="M12 11v5.5M12 7.5h.01"/>',
  kbd: '<rect x="2.5" y="6" width="19" height="12" rx="2"/><path d="M6.5 10h.01M10 10h.01M13.5 10h.01M17 10h.01M8 14h8"/>',
  layers: '<path d="M12 3.5l8.5 4.5-8.5 4.5L3.5 8zM3.5 12l8.5 4.5 8.5-4.5M3.5 16l8.5 4.5 8.5-4.5"/>',
  layout: '<rect x="3" y="3" width="18" height="18" rx="2.5"/><path d="M3 9h18M9 9v12"/>',
  left: '<path d="M15 6l-6 6 6 6"/>',
  lock: '<rect x="5" y="11" width="14" height="10" rx="2"/><path d="M8 11V7.5a4 4 0 0 1 8 0V11M12 15v2"/>',
  macro: '<path d="M13.5 2.5L5 13.5h6.5l-1 8 8.5-11h-6.5z"/>',
  mouse: '<rect x="6" y="3" width="12" height="18" rx="6"/><path d="M12 7v3.5"/>',
  music: '<path d="M9 18V5.5l11-2V16"/><circle cx="6.5" cy="18" r="2.5"/><circle cx="17.5" cy="16" r="2.5"/>',
  mute: '<path d="M4 9.5h3.5L12 5.5v13l-4.5-4H4zM16 9.5l5 5M21 9.5l-5 5"/>',
  pencil: '<path d="M4 20l1-4.5L15.5 5a2.12 2.12 0 0 1 3 3L8 18.5zM13.5 7l3 3"/>',
  play: '<path d="M7.5 4.5v15l12-7.5z"/>',
  plug: '<path d="M9 3v5M15 3v5M6.5 8h11v3a5.5 5.5 0 0 1-11 0zM12 16.5V21"/>',
  plus: '<path d="M12 5v14M5 12h14"/>',
  profile: '<circle cx="12" cy="8" r="4"/><path d="M4.5 20.5a7.5 7.5 0 0 1 15 0"/>',
  record: '<circle cx="12" cy="12" r="8.5"/><circle cx="12" cy="12" r="3.5"/>',
  redo: '<path d="M20 8.5H9a5 5 0 0 0 0 10h6M16 4.5l4 4-4 4"/>',
  refresh: '<path d="M20 12a8 8 0 1 1-2.34-5.66L20 8.5M20 4v4.5h-4.5"/>',
  search: '<circle cx="11" cy="11" r="6.5"/><path d="M16 16l4.5 4.5"/>',
  stop: '<rect x="6" y="6" width="12" height="12" rx="2"/>',
  swap: '<path d="M4 8h14M14 4l4 4-4 4M20 16H6M10 12l-4 4 4 4"/>',
  target: '<circle cx="12" cy="12" r="7"/><path d="M12 2.5v5M12 16.5v5M2.5 12h5M16.5 12h5M12 12h.01"/>',
  trash: '<path d="M4 7h16M9.5 7V4.5h5V7M6.5 7l1 13h9l1-13M10.5 11v5M13.5 11v5"/>',
  undo: '<path d="M4 8.5h11a5 5 0 0 1 0 10H9M8 4.5l-4 4 4 4"/>',
  up: '<path d="M6 15l6-6 6 6"/>',
  vol: '<path d="M4 9.5h3.5L12 5.5v13l-4.5-4H4zM16 9a4 4 0 0 1 0 6M18.5 6.5a7.5 7.5 0 0 1 0 11"/>',
  wand: '<path d="M4 20L14.5 9.5M12.5 7.5l4 4M18 3v4M16 5h4M20.5 10v2M19.5 11h2M9 3.5v2M8 4.5h2"/>',
  warn: '<path d="M12 3.5L2.5 20h19zM12 10v4.5M12 17.5h.01"/>',
  wheel: '<rect x="8.5" y="3.5" width="7" height="17" rx="3.5"/><path d="M8.5 9h7M8.5 12h7M8.5 15h7"/>',
  x: '<path d="M6 6l12 12M18 6L6 18"/>',
} as const;

export type IconName = keyof typeof drawings;
export const ICON_NAMES = Object.keys(drawings) as IconName[];
export type IconSize = 10 | 12 | 14 | 16;

/** For icon names that come as plain text (the action catalogue's). */
export const isIconName = (name: string): name is IconName => Object.hasOwn(drawings, name);

const SPRITE_ID = "qs-icons";
const SVG = "http://www.w3.org/2000/svg";

/** Puts the sprite into the document once; later calls find it there. */
export function installIcons(doc: Document = document): void {
  if (doc.getElementById(SPRITE_ID)) return;
  const symbols = ICON_NAMES.map((name) => `<symbol id="i-${name}" viewBox="0 0 24 24">${drawings[name]}</symbol>`);
  const holder = doc.createElement("div");
  holder.innerHTML = `<svg xmlns="${SVG}" id="${SPRITE_ID}" aria-hidden="true" style="display:none">${symbols.join("")}</svg>`;
  doc.body.prepend(holder.firstElementChild!);
}

/** A decorative icon (hidden from assistive technology: its control carries the name). */
export const icon = (name: IconName, size: IconSize = 14, extraClass?: string): El =>
  svg(
    "svg",
    { attrs: { class: `ic ic-${size}${extraClass ? " " + extraClass : ""}`, "aria-hidden": "true", focusable: "false" } },
    svg("use", { attrs: { href: `#i-${name}` } }),
  );
