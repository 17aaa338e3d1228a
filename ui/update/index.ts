export { isNewerVersion } from "./version";
export {
  CHECK_INTERVAL_MS,
  CURRENT_VERSION,
  Updater,
  type CheckAnswer,
  type UpdateAccess,
} from "./updater";
