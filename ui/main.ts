import { boot } from "./shell";

boot().catch((error: unknown) => {
  console.error("Quillspark could not start:", error);
});
