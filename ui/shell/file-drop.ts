// Files dragged onto the window: while they are over it, an overlay frames the whole
// window as the place they land; a drop hands them over. Nothing dropped is ever opened
// by the page itself, so a drop never navigates; text dragged into a text field still
// goes there.
import "./css/file-drop.css";
import { t } from "../i18n";
import { h, icon, isTyping, mount, type El } from "../kit";

const carriesFiles = (e: DragEvent): boolean => e.dataTransfer?.types.includes("Files") ?? false;

function dropOverlay(): El {
  const kind = (name: "macro" | "profile", text: string) => h("li", {}, icon(name), h("span", {}, text));
  return h(
    "div",
    { class: "drop-overlay" },
    h(
      "div",
      { class: "drop-card" },
      h("div", { class: "drop-icon" }, icon("download", 16)),
      h("div", { class: "drop-title" }, t("drop.title")),
      h("ul", { class: "drop-kinds" }, kind("macro", t("drop.swarm")), kind("profile", t("drop.config"))),
    ),
  );
}

/** Installs the drag and drop handling on `doc`; `onFiles` gets the files of each drop. */
export function installFileDrop(doc: Document, onFiles: (files: File[]) => void): void {
  let overlay: HTMLElement | null = null;
  const hide = () => {
    overlay?.remove();
    overlay = null;
  };

  const over = (e: DragEvent) => {
    if (carriesFiles(e)) {
      e.preventDefault();
      e.dataTransfer!.dropEffect = "copy";
      if (!overlay) doc.body.append((overlay = mount(dropOverlay())));
    } else if (!isTyping(e.target)) {
      e.preventDefault();
      if (e.dataTransfer) e.dataTransfer.dropEffect = "none";
    }
  };
  doc.addEventListener("dragenter", over);
  doc.addEventListener("dragover", over);
  // Once shown, the overlay is the only target under the pointer: leaving it is leaving the window.
  doc.addEventListener("dragleave", (e) => {
    if (overlay && e.target === overlay) hide();
  });
  doc.addEventListener("drop", (e) => {
    if (!carriesFiles(e) && isTyping(e.target)) return;
    e.preventDefault();
    hide();
    const files = [...(e.dataTransfer?.files ?? [])];
    if (files.length > 0) onFiles(files);
  });
}
