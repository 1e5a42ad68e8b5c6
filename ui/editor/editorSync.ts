// The editor's body as the host mirrors it: a list of top-level blocks, each as the HTML the
// editor's own serializer writes. A transaction is reported as the one run of blocks it
// replaced, so a keystroke costs one block, whatever the article's length.
import { DOMSerializer, type Fragment, type Node as PmNode } from '@tiptap/pm/model';

export interface BlockChange {
  from: number; // first block replaced
  to: number; // one past the last replaced block of the old document
  newTo: number; // one past the last replacing block of the new document
}

// The top-level block that holds `pos` (the next one when pos lies between two), and whether
// pos is where it starts.
function blockAt(content: Fragment, pos: number): { index: number; atStart: boolean } {
  let start = 0;
  for (let index = 0; index < content.childCount; index++) {
    const end = start + content.child(index).nodeSize;
    if (pos < end) return { index, atStart: pos === start };
    start = end;
  }
  return { index: content.childCount, atStart: true };
}

// How many whole top-level blocks start at or after `pos`.
function blocksFrom(content: Fragment, pos: number): number {
  const { index, atStart } = blockAt(content, pos);
  return content.childCount - (atStart ? index : index + 1);
}

// The run of top-level blocks in which two documents differ, or null when they are equal.
export function changedBlocks(before: PmNode, after: PmNode): BlockChange | null {
  const a = before.content;
  const b = after.content;
  const start = a.findDiffStart(b);
  if (start === null) return null;
  const end = a.findDiffEnd(b)!;
  const from = blockAt(a, start).index;
  // A repeated run of text can make the two ends overlap; never count a block as both.
  const unchangedAfter = Math.min(blocksFrom(a, end.a), blocksFrom(b, end.b), a.childCount - from, b.childCount - from);
  return { from, to: a.childCount - unchangedAfter, newTo: b.childCount - unchangedAfter };
}

export function blocksHtml(doc: PmNode, from = 0, to = doc.childCount): string[] {
  const serializer = DOMSerializer.fromSchema(doc.type.schema);
  const blocks: string[] = [];
  for (let i = from; i < to; i++) blocks.push((serializer.serializeNode(doc.child(i)) as Element).outerHTML);
  return blocks;
}
