// The Keyboard shortcut category: the slot's combination as key caps, the button that
// starts or cancels a capture, and the hint.
import type { Action, ButtonId, Layer } from "../../formats";
import { comboLabel, t } from "../../i18n";
import { button, h, keyCap , type El } from "../../kit";
import type { AssignCommands } from "./commands";

export function hotkeyBlock(cmd: AssignCommands, btn: ButtonId, layer: Layer, current: Action): El {
  const combo = current.kind === "hotkey" ? current.combo : null;
  const caps = combo
    ? comboLabel(combo).split(" + ").map((key) => keyCap(key))
    : h("span", { class: "as-hk-empty" }, cmd.capturing ? t("hk.capture") : "—");
  return h(
    "div",
    { class: "as-hk" },
    h(
      "div",
      { class: "as-hk-row" },
      h("div", { class: ["as-hk-caps", cmd.capturing && "capturing"], "aria-live": "polite" }, caps),
      cmd.capturing
        ? button({ label: t("cancel"), icon: "x", size: "xs", control: "hk-btn", onClick: () => cmd.cancelCapture() })
        : button({
            label: t(combo ? "hk.change" : "hk.set"),
            icon: "kbd",
            size: "xs",
            control: "hk-btn",
            onClick: () => cmd.startCapture(btn, layer),
          }),
    ),
    h("div", { class: "as-hint-line" }, t("hk.hint")),
  );
}
