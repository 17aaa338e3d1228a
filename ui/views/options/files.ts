// The webview's file picker and download. In the desktop window the host shows the
// system's file chooser for both, and saves only blob: addresses of the page's own origin.

// The picker's input lives in the page (some webviews ignore a detached one) until the next pick.
let picker: HTMLInputElement | null = null;

/** Opens the file picker; `onFile` runs only when a file was chosen. */
export function pickFile(accept: string, onFile: (file: File) => void): void {
  picker?.remove();
  const input = document.createElement("input");
  input.type = "file";
  input.accept = accept;
  input.hidden = true;
  input.addEventListener("change", () => {
    const file = input.files?.[0];
    if (file) onFile(file);
  });
  document.body.append(input);
  picker = input;
  input.click();
}

// A browser's save dialog may stay open a while before the download reads the address.
const KEEP_DOWNLOAD_URL_MS = 120_000;

/**
 * Offers `text` as a file download named `name`. The address is freed by the returned
 * function when given `keep`, else after a while.
 */
export function downloadText(name: string, type: string, text: string, keep = false): () => void {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  link.click();
  const free = () => URL.revokeObjectURL(url);
  if (!keep) setTimeout(free, KEEP_DOWNLOAD_URL_MS);
  return free;
}
