// What keeps the project saved while the workspace is showing: Ctrl+S / Cmd+S (without Alt or
// Shift) takes a checkpoint, a hidden page retries the save, leaving the page while unsaved
// asks first, and in the desktop host every close request goes to the host, which destroys
// the window only once everything is saved. The request waits until the host has taken every
// edit made in the editor (a keystroke's change is still on its way just after typing), or the
// window would close without the last of them. While the AI writes, the user is asked whether
// to stop it and close; keeping on writing changes nothing.
import { useEffect } from 'react';
import { callHost, destroyWindow, isDesktopHost, messageOf, onCloseRequested } from '../bridge';
import { showConfirm } from '../components/messageBox';
import { currentTexts } from '../i18n';
import { checkpoint, editsAnswered, hasUnsavedChanges, reportSaveError, retrySave } from '../state/projectStore';

export function isCheckpointShortcut(event: KeyboardEvent): boolean {
  return (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey && event.key.toLowerCase() === 's';
}

// Unregistering fails only when the host no longer answers this document (it is being left or
// torn down), and then the host has already dropped the registration with the document.
function release(remove: () => Promise<void>): void {
  remove().catch(() => undefined);
}

export function useSaveGuards(): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isCheckpointShortcut(event)) return;
      event.preventDefault();
      void checkpoint();
    };
    const onVisibility = () => {
      if (document.visibilityState === 'hidden') void retrySave();
    };
    const onBeforeUnload = (event: BeforeUnloadEvent) => {
      if (!hasUnsavedChanges()) return;
      event.preventDefault();
      event.returnValue = '';
    };
    window.addEventListener('keydown', onKeyDown);
    document.addEventListener('visibilitychange', onVisibility);
    window.addEventListener('beforeunload', onBeforeUnload);
    return () => {
      window.removeEventListener('keydown', onKeyDown);
      document.removeEventListener('visibilitychange', onVisibility);
      window.removeEventListener('beforeunload', onBeforeUnload);
    };
  }, []);

  useEffect(() => {
    if (!isDesktopHost()) return;
    let unregister: (() => Promise<void>) | null = null;
    let gone = false;
    onCloseRequested(async (event) => {
      event.preventDefault();
      await editsAnswered();
      const asked = await callHost('project_close_request');
      let { destroy } = asked;
      if (asked.askStopWriting) {
        const t = currentTexts().frame;
        if (!(await showConfirm(t.closeWhileWriting, { ok: t.stopAndClose, cancel: t.keepWriting }))) return;
        ({ destroy } = await callHost('project_close_request', { stopWriting: true }));
      }
      if (destroy) await destroyWindow();
    }).then(
      (remove) => {
        if (gone) release(remove);
        else unregister = remove;
      },
      (failure: unknown) => {
        if (!gone) reportSaveError(currentTexts().storage.closeGuardFailed + messageOf(failure, ''));
      },
    );
    return () => {
      gone = true;
      if (unregister) release(unregister);
    };
  }, []);
}
