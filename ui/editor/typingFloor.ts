// The typing benchmark (bench/typing_latency.py) sets window.velloraTypingFloor to time the editor on
// its own: while it is set, edits are not reported. Nothing else sets it.
declare global {
  interface Window {
    velloraTypingFloor?: boolean;
  }
}

export function typingFloor(): boolean {
  return window.velloraTypingFloor === true;
}
