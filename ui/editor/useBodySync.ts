// Keeps the editor's document and the host's copy of the body in step:
// - on mount the stored body is loaded (not an edit) and its blocks handed over;
// - the changes made in the editor are sent, once the frame that shows them is on screen, as
//   the run of blocks they replaced (the keystroke's pixels never wait for the host);
// - a newer body from outside the editor (AI writing, a rewrite, a restored version) replaces
//   the document without being reported back.
// Nothing the host sends in answer to an edit touches the document, so the cursor never moves.
import { useEffect, useState } from 'react';
import type { Editor } from '@tiptap/react';
import type { Node as PmNode } from '@tiptap/pm/model';
import { blocksHtml, changedBlocks } from './editorSync';
import { onBodyReplaced, openBody, sendBodyChange, syncBody } from './editorActions';
import { typingFloor } from './typingFloor';
import { afterNextPaint } from '../components/afterPaint';
import { showAlert } from '../components/messageBox';
import { messageOf } from '../bridge';
import { bodyEditAnswered, bodyEditMade } from '../state/projectStore';

// A loaded body is neither reported nor a step the writer can undo.
function loadDocument(editor: Editor, html: string): void {
  editor.chain().setMeta('addToHistory', false).setContent(html, { emitUpdate: false }).run();
}

// Completes when the stored body is in the editor.
export function useBodySync(editor: Editor, articleId: string): boolean {
  const [loaded, setLoaded] = useState(false);

  useEffect(() => {
    let version: number | null = null;
    let synced: PmNode = editor.state.doc; // the document the host holds
    let closed = false;
    let early: { version: number; html: string } | null = null;
    // Read-only until the stored body is in: an edit of the empty document would be lost.
    editor.setEditable(false, false);

    const load = (next: number, html: string) => {
      loadDocument(editor, html);
      version = next;
      synced = editor.state.doc;
      syncBody(articleId, next, blocksHtml(synced));
    };

    // A replacement can overtake the open's reply; keep the newest until the reply is in.
    const stopReplacements = onBodyReplaced(articleId, (document) => {
      if (version === null) {
        if (!early || document.version > early.version) early = document;
      } else if (document.version > version) {
        load(document.version, document.html);
      }
    });

    // Each send answers for the one edit announced when it was queued (the save status shows
    // "saving" from the keystroke on, not only once the host has heard of it).
    let sendNow: (() => void) | null = null; // while a send waits for the frame
    const send = () => {
      sendNow = null;
      const doc = editor.state.doc;
      const change = version === null ? null : changedBlocks(synced, doc);
      if (version === null || !change) {
        bodyEditAnswered(null);
        return;
      }
      synced = doc;
      sendBodyChange({
        articleId,
        version,
        from: change.from,
        to: change.to,
        blocks: blocksHtml(doc, change.from, change.newTo),
      });
    };
    const onUpdate = () => {
      if (version === null || typingFloor() || sendNow) return;
      bodyEditMade();
      sendNow = afterNextPaint(send);
    };
    editor.on('update', onUpdate);

    openBody(articleId).then(
      (opened) => {
        if (closed) return;
        const newest = early && early.version > opened.version ? early : opened;
        load(newest.version, newest.html);
        editor.setEditable(true, false);
        setLoaded(true);
      },
      // Without the stored body there is nothing safe to edit: the pane stays read-only.
      (error) => void showAlert(messageOf(error)),
    );

    return () => {
      closed = true;
      stopReplacements();
      editor.off('update', onUpdate);
      sendNow?.(); // an edit still waiting for its frame is not lost with the pane
    };
  }, [editor, articleId]);

  return loaded;
}
