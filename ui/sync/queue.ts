/** All work on the mouse goes through one queue: a job starts once the one before has ended, however it ended. */
export interface DeviceQueue {
  /** Runs the job after those already queued, at once when none is. The job's own outcome comes back. */
  run<T>(job: () => Promise<T>): Promise<T>;
  /** Jobs running or waiting. */
  readonly size: number;
}

export function createDeviceQueue(): DeviceQueue {
  let tail: Promise<unknown> = Promise.resolve();
  let size = 0;
  const started = <T>(job: () => Promise<T>): Promise<T> => {
    try {
      return job();
    } catch (error) {
      return Promise.reject(error);
    }
  };
  return {
    run(job) {
      size += 1;
      // Started in the same turn when the queue is empty, so a lone command leaves at once.
      const result = size === 1 ? started(job) : tail.then(() => started(job));
      const ended = () => void (size -= 1);
      tail = result.then(ended, ended);
      return result;
    },
    get size() {
      return size;
    },
  };
}
