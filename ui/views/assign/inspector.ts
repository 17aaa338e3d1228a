// The inspector of the selected button: its head and chips, the two slot tiles, Factory
// and Swap, what the current slot needs said, and the action picker.
import { actionIcon, buttonById, toHex, type ButtonId, type ButtonInfo, type Layer } from "../../formats";
import { t } from "../../i18n";
import { button, chip, emptyState, h, icon, iconButton, isIconName, notice, type Child , type El } from "../../kit";
import { hasLockedSlot, holdsEasyShift } from "../../model";
import type { InspectorContent } from "../plug";
import type { AssignCommands } from "./commands";
import { buildPicker } from "./picker";
import { factoryDisabled, keepReason, layerName, slotOf, slotTitle, swapDisabled, type Slot } from "./slot";
import { isOff, zoneTile } from "./tiles";

const LAYERS: readonly Layer[] = ["primary", "shift"];
const SHIFT_OFFSET = 15;

function head(cmd: AssignCommands, info: ButtonInfo): El {
  const { store } = cmd;
  const position = info.firmwareIndex + (store.ui.layer === "shift" ? SHIFT_OFFSET : 0);
  const chips = [
    chip({
      text: t("insp.fwIndex", { n: position }),
      tone: "mono",
      title: `${t("layer.primary.short")} ${info.firmwareIndex} · ${t("layer.shift.short")} ${info.firmwareIndex + SHIFT_OFFSET}`,
    }),
    !info.positionConfirmed && chip({ text: t("insp.mapGuess"), tone: "warn", title: t("insp.mapGuess.d") }),
    hasLockedSlot(info.id) && chip({ text: t("lock.short"), icon: "lock" }),
    holdsEasyShift(store.binding(info.id)) && chip({ text: t("fn.easyshift"), tone: "warn" }),
  ];
  return h(
    "div",
    { class: "as-ihead" },
    h(
      "div",
      { class: "as-ihead-top" },
      zoneTile(info, true),
      h(
        "div",
        { class: "as-ihead-text" },
        h("div", { class: "as-ihead-line" }, `${t("insp.button")} · ${t(`zone.${info.zone}`)}`),
        h("h2", { class: "as-ihead-title" }, t(`btn.${info.id}`)),
      ),
      iconButton({ icon: "x", label: t("close"), size: "sm", control: "insp-close", onClick: () => cmd.select(null) }),
    ),
    h("div", { class: "as-ihead-chips" }, chips),
  );
}

function slotTile(cmd: AssignCommands, slot: Slot, layer: Layer): El {
  const current = cmd.store.ui.layer === layer;
  const keep = !slot.notApplicable && !slot.locked && slot.support.level === "keep" ? slot.support : null;
  const title = slot.locked ? t("lock.title") : slot.notApplicable ? t("insp.esNA") : slotTitle(slot, layer);
  const glyph = slot.notApplicable ? "ban" : actionIcon(slot.action);
  return h(
    "button",
    {
      type: "button",
      class: [
        "as-slot",
        current && "current",
        slot.notApplicable && "na",
        isOff(slot) && !slot.notApplicable && "dim",
        slot.action.kind === "macro" && !slot.notApplicable && "macro",
      ],
      "aria-pressed": current,
      title,
      "data-control": "slot:" + layer,
      on: { click: () => cmd.setLayer(layer) },
    },
    h("span", { class: "as-slot-layer" }, layerName(layer)),
    h("span", { class: "as-slot-fn" }, icon(isIconName(glyph) ? glyph : "btn"), h("span", { class: "as-slot-label" }, slot.label)),
    slot.locked
      ? h("span", { class: "as-slot-corner" }, icon("lock", 12))
      : keep && h("span", { class: "as-slot-corner keep", title: keepReason(keep.reason) }, icon("chip", 12)),
  );
}

/** What the current slot needs said: bytes kept as read, or a function the mouse keeps. */
function slotNotice(slot: Slot): Child {
  if (slot.notApplicable) return null;
  if (slot.action.kind === "raw") return notice({ tone: "info", text: t("insp.raw.d", { hex: toHex(slot.action.bytes) }) });
  if (slot.support.level === "keep") return notice({ tone: "warn", icon: "chip", text: keepReason(slot.support.reason) });
  return null;
}

function body(cmd: AssignCommands, btn: ButtonId): Child[] {
  const { store } = cmd;
  const { layer } = store.ui;
  const slots = LAYERS.map((l) => slotOf(store, btn, l));
  const slot = slots[layer === "primary" ? 0 : 1]!;
  return [
    h("div", { class: "as-card as-slots" }, LAYERS.map((l, i) => slotTile(cmd, slots[i]!, l))),
    h(
      "div",
      { class: "as-slot-actions" },
      button({
        label: t("insp.reset"),
        icon: "undo",
        size: "xs",
        title: t("insp.resetTitle"),
        disabled: factoryDisabled(store, btn, layer),
        control: "insp-reset",
        onClick: () => cmd.reset(btn, layer),
      }),
      button({
        label: t("insp.swap"),
        icon: "swap",
        size: "xs",
        title: t("insp.swapTitle"),
        disabled: swapDisabled(btn),
        control: "insp-swap",
        onClick: () => cmd.swap(btn),
      }),
    ),
    slotNotice(slot),
    slot.locked
      ? notice({ icon: "lock", text: t("lock.title") })
      : slot.notApplicable
        ? notice({ tone: "warn", text: t("insp.esNA") })
        : buildPicker(cmd, btn, layer),
  ];
}

export function buildInspector(cmd: AssignCommands): InspectorContent {
  const info = cmd.store.ui.selBtn ? buttonById(cmd.store.ui.selBtn) : undefined;
  if (!info) return { body: emptyState({ icon: "mouse", title: t("insp.none.t"), text: t("insp.none.d") }) };
  return { head: head(cmd, info), body: h("div", { class: "as-insp" }, body(cmd, info.id)) };
}
