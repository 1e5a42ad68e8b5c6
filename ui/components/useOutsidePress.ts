import { useEffect, type RefObject } from 'react';
import { useAnyModalOpen } from './modalStack';

// For the frame's menus: calls onOutside for a mouse press anywhere outside the element while
// active, and when a modal opens (a message box the menu's item asked for, say), which leaves
// the menu under an inert frame.
export function useOutsidePress(ref: RefObject<HTMLElement | null>, active: boolean, onOutside: () => void): void {
  const modalOpen = useAnyModalOpen();
  useEffect(() => {
    if (active && modalOpen) onOutside();
  }, [active, modalOpen, onOutside]);
  useEffect(() => {
    if (!active) return;
    const onPress = (event: MouseEvent) => {
      if (ref.current && !ref.current.contains(event.target as Node)) onOutside();
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [ref, active, onOutside]);
}
