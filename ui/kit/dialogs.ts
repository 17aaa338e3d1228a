// The two ready-made dialogs: a confirmation and a one-field prompt.
import { t } from "../i18n";
import { button, primaryButton } from "./buttons";
import { h } from "./h";
import { openModal } from "./modal";
import { uid } from "./uid";

export interface ConfirmOptions {
  title: string;
  text?: string;
  confirmLabel: string;
  cancelLabel?: string;
  closeLabel?: string;
  returnTo?: HTMLElement | null;
  /** A destructive action: danger styling, and Cancel holds the focus. */
  danger?: boolean;
}

/** Resolves to true when confirmed, false when cancelled or closed any other way. */
export function confirmDialog(opts: ConfirmOptions): Promise<boolean> {
  return new Promise((resolve) => {
    let answer = false;
    const cancel = button({ label: opts.cancelLabel ?? t("cancel"), autofocus: opts.danger, onClick: () => modal.close() });
    const confirmOpts = {
      label: opts.confirmLabel,
      onClick: () => {
        answer = true;
        modal.close();
      },
    };
    const confirm = opts.danger ? button({ ...confirmOpts, variant: "danger", size: "md" }) : primaryButton(confirmOpts);
    const modal = openModal({
      title: opts.title,
      description: opts.text,
      icon: opts.danger ? "warn" : "info",
      tone: opts.danger ? "danger" : "info",
      closeLabel: opts.closeLabel,
      returnTo: opts.returnTo,
      actions: [cancel, confirm],
      onClose: () => resolve(answer),
    });
  });
}

export interface PromptOptions {
  title: string;
  label: string;
  value?: string;
  placeholder?: string;
  okLabel?: string;
  cancelLabel?: string;
  closeLabel?: string;
  returnTo?: HTMLElement | null;
  /** Returns an error text to refuse the (trimmed) value. Without it an empty value is refused. */
  check?: (value: string) => string | null | undefined;
}

/** Resolves to the trimmed text, or to undefined when cancelled or closed. */
export function promptDialog(opts: PromptOptions): Promise<string | undefined> {
  return new Promise((resolve) => {
    let answer: string | undefined;
    const fieldId = uid("kit-prompt");
    const input = h("input", {
      class: "field",
      id: fieldId,
      type: "text",
      value: opts.value ?? "",
      placeholder: opts.placeholder ?? "",
      spellcheck: false,
      autocomplete: "off",
      "aria-describedby": `${fieldId}-e`,
      on: {
        keydown: (e) => {
          if (e.key !== "Enter") return;
          e.preventDefault();
          submit();
        },
        input: () => {
          field().removeAttribute("aria-invalid");
          error().textContent = "";
        },
      },
    });
    const field = () => modal.body.querySelector<HTMLInputElement>("input.field")!;
    const error = () => modal.body.querySelector<HTMLElement>(".prompt-error")!;
    const submit = (): void => {
      const value = field().value.trim();
      const refusal = opts.check ? opts.check(value) : value ? undefined : "";
      if (refusal === undefined || refusal === null) {
        answer = value;
        modal.close();
        return;
      }
      field().setAttribute("aria-invalid", "true");
      error().textContent = refusal;
      field().focus();
    };
    const modal = openModal({
      title: opts.title,
      closeLabel: opts.closeLabel,
      returnTo: opts.returnTo,
      body: h(
        "div",
        { class: "prompt" },
        h("label", { class: "prompt-label", htmlFor: fieldId }, opts.label),
        input,
        h("div", { class: "prompt-error", id: `${fieldId}-e`, role: "alert" }),
      ),
      actions: [
        button({ label: opts.cancelLabel ?? t("cancel"), onClick: () => modal.close() }),
        primaryButton({ label: opts.okLabel ?? t("ok"), onClick: submit }),
      ],
      onClose: () => resolve(answer),
    });
    field().select();
  });
}
