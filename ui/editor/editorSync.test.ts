import { describe, expect, it } from 'vitest';
import { getSchema } from '@tiptap/core';
import { DOMParser as PmParser } from '@tiptap/pm/model';
import { blocksHtml, changedBlocks } from './editorSync';
import { editorExtensions } from './editorExtensions';

const schema = getSchema(editorExtensions());

function doc(html: string) {
  const container = document.createElement('div');
  container.innerHTML = html;
  return PmParser.fromSchema(schema).parse(container);
}

describe('the changed run of top-level blocks', () => {
  it.each([
    [
      'a keystroke in one paragraph',
      '<h1>T</h1><p>ab</p><p>c</p>',
      '<h1>T</h1><p>abx</p><p>c</p>',
      { from: 1, to: 2, newTo: 2 },
    ],
    ['Enter splitting a paragraph', '<p>ab</p><p>c</p>', '<p>a</p><p>b</p><p>c</p>', { from: 0, to: 1, newTo: 2 }],
    ['Backspace joining two paragraphs', '<p>a</p><p>b</p><p>c</p>', '<p>ab</p><p>c</p>', { from: 0, to: 2, newTo: 1 }],
    [
      'a block inserted between equal ones',
      '<p>a</p><p>b</p>',
      '<p>a</p><p>a</p><p>b</p>',
      { from: 1, to: 1, newTo: 2 },
    ],
    ['a repeated letter typed after itself', '<p>aa</p>', '<p>aaa</p>', { from: 0, to: 1, newTo: 1 }],
    ['the last block removed', '<p>a</p><p>b</p>', '<p>a</p>', { from: 1, to: 2, newTo: 1 }],
    ['a paragraph turned into a heading', '<p>a</p><p>b</p>', '<p>a</p><h2>b</h2>', { from: 1, to: 2, newTo: 2 }],
    [
      'a mark inside a list item',
      '<ul><li><p>ab</p></li></ul><p>c</p>',
      '<ul><li><p><strong>a</strong>b</p></li></ul><p>c</p>',
      { from: 0, to: 1, newTo: 1 },
    ],
  ])('%s', (_, before, after, change) => {
    expect(changedBlocks(doc(before), doc(after))).toEqual(change);
  });

  it('finds nothing between equal documents', () => {
    expect(changedBlocks(doc('<p>a</p><h2>b</h2>'), doc('<p>a</p><h2>b</h2>'))).toBeNull();
  });

  it('writes each block as the editor serialises it', () => {
    expect(blocksHtml(doc('<h2>Đề mục</h2><p>a <mark>b</mark></p><blockquote><p>c</p></blockquote>'))).toEqual([
      '<h2>Đề mục</h2>',
      '<p>a <mark>b</mark></p>',
      '<blockquote><p>c</p></blockquote>',
    ]);
  });
});
