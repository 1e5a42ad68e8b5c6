import type { ReactNode } from 'react';
import { useAnyModalOpen } from './modalStack';

// Wraps everything but the modals (which Dialog draws outside it): inert and blurred while one
// is open.
export default function BehindModals({ children }: { children: ReactNode }) {
  const behind = useAnyModalOpen();
  return (
    <div data-testid="app-frame" inert={behind} className={behind ? 'behind-modal' : undefined}>
      {children}
    </div>
  );
}
