// Work that must not hold up the frame about to be drawn: it runs once that frame is on
// screen, from a task posted in the frame's animation callback (such a task runs after the
// frame's style, layout and paint). A hidden page draws no frames, so the work also runs after
// `latestMs` without one. Returns a function that runs it at once instead, if it has not run.
export function afterNextPaint(job: () => void, latestMs = 100): () => void {
  const channel = new MessageChannel();
  let done = false;
  const run = () => {
    if (done) return;
    done = true;
    cancelAnimationFrame(frame);
    clearTimeout(timer);
    channel.port1.close();
    job();
  };
  channel.port1.onmessage = run;
  const frame = requestAnimationFrame(() => channel.port2.postMessage(null));
  const timer = setTimeout(run, latestMs);
  return run;
}
