// The page facilities the access layer needs without a host, behind one seam so that
// node tests can stand in for them.
import type { KeyValueStorage } from "../shared/key-value-storage";

export interface PageEnv {
  /** Null when the page has no usable local storage. */
  storage: KeyValueStorage | null;
  /** The page address's query parameters (the simulated mouse's switches). */
  query: URLSearchParams;
  /** Opens an address in a new tab that cannot reach back to this page. */
  openTab(url: string): void;
}

/** The page's local storage, or null when it has none usable. */
export function pageStorage(): KeyValueStorage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null; // some webview settings throw on mere access
  }
}

export function pageEnv(): PageEnv {
  return {
    storage: pageStorage(),
    query: new URLSearchParams(globalThis.location?.search ?? ""),
    openTab: (url) => void globalThis.open?.(url, "_blank", "noopener,noreferrer"),
  };
}

/** JSON kept in local storage; every storage failure reads as nothing and writes as a no-op. */
export interface JsonStorage {
  read(key: string): unknown;
  write(key: string, value: unknown): void;
}

export function jsonStorage(storage: KeyValueStorage | null): JsonStorage {
  return {
    read(key) {
      try {
        const text = storage?.getItem(key);
        return text === null || text === undefined ? null : (JSON.parse(text) as unknown);
      } catch {
        return null;
      }
    },
    write(key, value) {
      try {
        storage?.setItem(key, JSON.stringify(value));
      } catch {
        // full or refused storage: the preview carries on from memory
      }
    },
  };
}
