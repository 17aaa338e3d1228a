import { boot } from "./shell";
import { PLUGS } from "./views";

boot(PLUGS).catch((error: unknown) => {
  console.error("Quillspark could not start:", error);
});
