// The context bar: workspace tabs, the Layer tools in Assignment, Undo/Redo and the
// profile button.
import { lang, t } from "../i18n";
import { draw, h, icon, iconButton, keyCap, memo, segmented, type El } from "../kit";
import type { Layer } from "../formats";
import type { ShellActions } from "./actions";
import type { ShellContext } from "../views/shell-context";
import { openProfileMenu } from "./profile-menu";
import type { Skeleton } from "./skeleton";
import { WORKSPACES } from "./workspaces";

function onTabArrow(list: HTMLElement, e: KeyboardEvent): void {
  if (e.key !== "ArrowLeft" && e.key !== "ArrowRight") return;
  const tabs = [...list.querySelectorAll<HTMLElement>("[role='tab']")];
  const at = tabs.indexOf(e.target as HTMLElement);
  if (at < 0) return;
  e.preventDefault();
  tabs[(at + (e.key === "ArrowRight" ? 1 : -1) + tabs.length) % tabs.length]!.focus();
}

function modes(ctx: ShellContext, actions: ShellActions): El[] {
  const current = ctx.store.ui.ws;
  return WORKSPACES.map(({ ws, label, icon: name, key }) => {
    const selected = ws === current;
    return h(
      "button",
      {
        type: "button",
        role: "tab",
        class: ["ctx-tab", selected && "current"],
        "aria-selected": selected,
        tabIndex: selected ? 0 : -1,
        title: `${t(label)} (${key})`,
        "data-control": `tab:${ws}`,
        on: { click: () => actions.switchWorkspace(ws) },
      },
      icon(name),
      h("span", { class: "ctx-tab-label" }, t(label)),
      keyCap(key),
    );
  });
}

function tools(ctx: ShellContext, actions: ShellActions): El[] {
  if (ctx.store.ui.ws !== "assign") return [];
  return [
    h("span", { class: "ctx-layer-label" }, t("ctx.layer")),
    segmented<Layer>({
      kind: "nav",
      label: t("ctx.layer"),
      control: "layer",
      value: ctx.store.ui.layer,
      onChange: actions.setLayer,
      items: [
        { value: "primary", label: t("layer.primary"), icon: "mouse" },
        { value: "shift", label: t("layer.shift"), icon: "layers" },
      ],
    }),
  ];
}

function right(ctx: ShellContext, actions: ShellActions): El[] {
  const { store } = ctx;
  const profileButton = h(
    "button",
    {
      type: "button",
      id: "ctx-profile",
      "data-control": "ctx-profile",
      class: "ctx-profile",
      title: t("ctx.profile"),
      "aria-haspopup": "menu",
      "aria-expanded": false,
      on: { click: (e) => openProfileMenu(e.currentTarget, ctx) },
    },
    icon("profile"),
    h("span", { class: "ctx-profile-name" }, store.profile().name),
    icon("down", 12),
  );
  return [
    iconButton({ icon: "undo", label: t("ctx.undo"), disabled: !store.canUndo(), onClick: actions.undo, control: "ctx-undo" }),
    iconButton({ icon: "redo", label: t("ctx.redo"), disabled: !store.canRedo(), onClick: actions.redo, control: "ctx-redo" }),
    h("span", { class: "ctx-sep", "aria-hidden": "true" }),
    profileButton,
  ];
}

/** Once at start: arrow keys move among the workspace tabs. */
export function wireContextBar(sk: Skeleton): void {
  const list = sk["ctx-modes"];
  list.addEventListener("keydown", (e) => onTabArrow(list, e));
}

/** Each part is drawn again only when what it shows changed, not at every change of the store. */
export function renderContextBar(sk: Skeleton, ctx: ShellContext, actions: ShellActions): void {
  const { store } = ctx;
  const { ws, layer } = store.ui;
  draw(sk["ctx-modes"], memo([ws, lang()], () => modes(ctx, actions)));
  draw(sk["ctx-tools"], memo([ws, layer, lang()], () => tools(ctx, actions)));
  draw(sk["ctx-right"], memo([store.canUndo(), store.canRedo(), store.profile().name, lang()], () => right(ctx, actions)));
}
