// The notice of an automatic key rotation. The host has already switched the key and stored
// it; the page only tells the user. Every rotation starts its own 5-second timer, which hides
// whatever notice shows when it runs out.
import { useEffect, useState } from 'react';
import { onHostEvent, type KeyRotationNotice } from '../bridge';
import { fillText, type Texts } from '../i18n';

export const ROTATION_NOTICE_MS = 5000;

export function rotationSentence(t: Texts, { previousIndex, nextIndex }: KeyRotationNotice): string {
  return fillText(t.topBar.rotationText, { nextKeyNumber: nextIndex + 1, keyNumber: previousIndex + 1 });
}

// The rotation shown, kept as the host reported it so that its sentence follows the language.
export function useKeyRotationNotice(): [KeyRotationNotice | null, () => void] {
  const [notice, setNotice] = useState<KeyRotationNotice | null>(null);
  useEffect(() => {
    const timers = new Set<ReturnType<typeof setTimeout>>();
    const stop = onHostEvent('gemini-key-rotated', (rotation) => {
      setNotice(rotation);
      const timer = setTimeout(() => {
        timers.delete(timer);
        setNotice(null);
      }, ROTATION_NOTICE_MS);
      timers.add(timer);
    });
    return () => {
      stop();
      for (const timer of timers) clearTimeout(timer);
    };
  }, []);
  return [notice, () => setNotice(null)];
}
