// What the host answers to a keystroke arrives in several messages (its report, the article,
// two save statuses); drawn as each arrives, every one would cost a render and a frame of its
// own. Work given here runs with the next frame, all of it in one task, so React renders what
// it changes in one pass. A hidden page draws no frames, so it also runs after `latestMs`
// without one.
const pending = new Set<() => void>();
let frame = 0;
let timer: ReturnType<typeof setTimeout> | undefined;

function flush(): void {
  cancelAnimationFrame(frame);
  clearTimeout(timer);
  timer = undefined;
  const jobs = [...pending];
  pending.clear();
  for (const job of jobs) job();
}

// `job` runs once with the next frame, however often it is given until then.
export function withNextFrame(job: () => void, latestMs = 100): void {
  pending.add(job);
  if (timer !== undefined) return;
  frame = requestAnimationFrame(flush);
  timer = setTimeout(flush, latestMs);
}
