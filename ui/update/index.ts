export { isNewerVersion } from "./version";
export {
  CHECK_INTERVAL_MS,
  Updater,
  type CheckAnswer,
  type UpdateAccess,
} from "./updater";
