// The notice of an automatic key rotation. The host has already switched the key and stored
// it; the page only tells the user. Every rotation starts its own 5-second timer, which hides
// whatever notice shows when it runs out.
import { useEffect, useState } from 'react';
import { onHostEvent, type KeyRotationNotice } from '../bridge';

export const ROTATION_NOTICE_MS = 5000;

export function rotationSentence({ previousIndex, nextIndex }: KeyRotationNotice): string {
  return `Đã tự động chuyển sang API Key #${nextIndex + 1} dự phòng do Key #${previousIndex + 1} hết hạn ngạch.`;
}

export function useKeyRotationNotice(): [string | null, () => void] {
  const [notice, setNotice] = useState<string | null>(null);
  useEffect(() => {
    const timers = new Set<ReturnType<typeof setTimeout>>();
    const stop = onHostEvent('gemini-key-rotated', (rotation) => {
      setNotice(rotationSentence(rotation));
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
