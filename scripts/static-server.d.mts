export interface StaticServer {
  /** Base address, ending with "/". */
  readonly url: string;
  close(): Promise<void>;
}

export function serveStatic(root: string, port?: number): Promise<StaticServer>;
