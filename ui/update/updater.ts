import type { Access, UpdateOffer } from "../access/types";
import { errorText } from "../shared/error-text";
import { notifyAll } from "../shared/listeners";
import { err, ok, type Result } from "../shared/result";
import { APP_VERSION } from "../shared/version";
import { isNewerVersion } from "./version";

export const CHECK_INTERVAL_MS = 3_600_000;

/** What the updater needs of the access layer; its promises reject with the host's error text. */
export type UpdateAccess = Pick<Access, "hasHost" | "checkUpdate" | "installUpdate">;

export type CheckAnswer =
  | { readonly kind: "update"; readonly update: UpdateOffer }
  | { readonly kind: "none"; readonly current: string }
  | { readonly kind: "error"; readonly error: string };

/**
 * The offered update and the version the user postponed (kept for this run only),
 * with the hourly check. Listeners hear of every change of the offer.
 */
export class Updater {
  #offered: UpdateOffer | null = null;
  #postponed: string | null = null;
  readonly #listeners = new Set<() => void>();
  #timer: ReturnType<typeof setInterval> | null = null;

  constructor(private readonly access: UpdateAccess) {}

  get offered(): UpdateOffer | null {
    return this.#offered;
  }

  get postponed(): string | null {
    return this.#postponed;
  }

  /** Returns the function that removes the listener. */
  subscribe(listener: () => void): () => void {
    this.#listeners.add(listener);
    return () => this.#listeners.delete(listener);
  }

  /** With a host: a check now, then one every hour, none of them asked for by the user. */
  start(): void {
    if (!this.access.hasHost || this.#timer !== null) return;
    void this.check(false);
    this.#timer = setInterval(() => void this.check(false), CHECK_INTERVAL_MS);
  }

  stop(): void {
    if (this.#timer !== null) clearInterval(this.#timer);
    this.#timer = null;
  }

  /** A check from the UI's button: a postponed version is offered again. */
  checkNow(): Promise<CheckAnswer> {
    return this.check(true);
  }

  async check(askedByUser: boolean): Promise<CheckAnswer> {
    if (!this.access.hasHost) return { kind: "none", current: APP_VERSION };
    let info: UpdateOffer;
    try {
      info = await this.access.checkUpdate();
    } catch (reason) {
      return { kind: "error", error: errorText(reason) };
    }
    if (!isNewerVersion(info.version, info.current)) {
      this.#setOffered(null);
      return { kind: "none", current: info.current };
    }
    if (!askedByUser && info.version === this.#postponed) return { kind: "none", current: info.current };
    this.#setOffered(info);
    return { kind: "update", update: info };
  }

  /** "Later": the offered version is not offered again by the hourly check. */
  postpone(): void {
    if (this.#offered === null) return;
    this.#postponed = this.#offered.version;
    this.#setOffered(null);
  }

  /**
   * Installs the update the user confirmed. On success the program ends; a failure
   * comes back as the host's text, to be shown.
   */
  async install(update: UpdateOffer): Promise<Result<void>> {
    try {
      await this.access.installUpdate(update.packageUrl);
      return ok(undefined);
    } catch (reason) {
      return err(errorText(reason));
    }
  }

  #setOffered(offer: UpdateOffer | null): void {
    this.#offered = offer;
    notifyAll(this.#listeners);
  }
}
