// Putting a link into an open article's body from outside the pane (the SEO column's
// internal-link suggestions). The pane registers its editor; the link goes in as one ordinary
// edit of that editor, so undo takes it back and the body sync reports it like typing.
import type { Editor } from '@tiptap/react';
import type { Node as PmNode } from '@tiptap/pm/model';

const editors = new Map<string, Editor>();

// The pane's editor for `articleId` while it is mounted; returns the unregistering.
export function registerBodyEditor(articleId: string, editor: Editor): () => void {
  editors.set(articleId, editor);
  return () => {
    if (editors.get(articleId) === editor) editors.delete(articleId);
  };
}

export type LinkPlacement = 'selection' | 'occurrence' | 'not-found' | 'no-editor';

const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// The first place `text` stands in a paragraph, list item or quotation, as whole words and
// outside any link; white space matches white space of any length (the editor shows one).
export function findPlainText(doc: PmNode, text: string): { from: number; to: number } | null {
  const words = text.trim();
  if (!words) return null;
  const pattern = new RegExp(
    `(?<![\\p{L}\\p{N}])${escapeRegExp(words).replace(/\s+/g, '\\s+')}(?![\\p{L}\\p{N}])`,
    'u',
  );
  let found: { from: number; to: number } | null = null;
  doc.descendants((node, pos) => {
    if (found) return false;
    if (!node.isTextblock) return true;
    if (node.type.name === 'heading' || node.type.spec.code) return false;
    // One character per document position; linked text and inline nodes are barriers.
    let shown = '';
    const positions: number[] = [];
    node.forEach((child, offset) => {
      const start = pos + 1 + offset;
      const linked = child.marks.some((mark) => mark.type.name === 'link');
      const chars = child.isText && child.text ? child.text : '\u0000';
      for (let i = 0; i < chars.length; i += 1) {
        shown += linked ? '\u0000' : chars[i];
        positions.push(start + i);
      }
    });
    const match = pattern.exec(shown);
    if (match) found = { from: positions[match.index], to: positions[match.index + match[0].length - 1] + 1 };
    return false;
  });
  return found;
}

// Links `href` on the editor's selection when the caret is in the body with text selected,
// otherwise on the first plain occurrence of `anchor`; the caret then stands after the link.
export function insertLinkInBody(articleId: string, href: string, anchor: string | null): LinkPlacement {
  const editor = editors.get(articleId);
  if (!editor || !editor.isEditable) return 'no-editor';
  const { selection } = editor.state;
  if (editor.isFocused && !selection.empty) {
    editor.chain().focus().setLink({ href }).setTextSelection(selection.to).scrollIntoView().run();
    return 'selection';
  }
  const range = anchor ? findPlainText(editor.state.doc, anchor) : null;
  if (!range) return 'not-found';
  editor.chain().focus().setTextSelection(range).setLink({ href }).setTextSelection(range.to).scrollIntoView().run();
  return 'occurrence';
}
