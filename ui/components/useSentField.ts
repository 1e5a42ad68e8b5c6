// A text field bound to a stored value that the host echoes back after every keystroke. What
// the user types shows at once; the echo of an earlier keystroke never draws over a newer one;
// a value that was not typed here (an AI result, another screen) replaces the text.
import { useEffect, useRef, useState } from 'react';

export function useSentField(stored: string, send: (value: string) => void): [string, (value: string) => void] {
  const [value, setValue] = useState(stored);
  const pending = useRef<string[]>([]);

  useEffect(() => {
    const echoed = pending.current.indexOf(stored);
    if (echoed >= 0) {
      pending.current.splice(0, echoed + 1);
    } else {
      pending.current = [];
      setValue(stored);
    }
  }, [stored]);

  const change = (next: string) => {
    pending.current.push(next);
    setValue(next);
    send(next);
  };
  return [value, change];
}
