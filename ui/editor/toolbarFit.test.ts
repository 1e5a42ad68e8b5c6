import { describe, expect, it } from 'vitest';
import { SEPARATOR_WIDTH, TOOL_WIDTH, toolsInBar } from './toolbarFit';

const tools = [
  { id: 'undo', group: 1 },
  { id: 'bold', group: 2 },
  { id: 'italic', group: 2 },
  { id: 'table', group: 3 },
] as const;
const dropOrder = ['table', 'italic', 'bold', 'undo'] as const;
const all = 4 * TOOL_WIDTH + 3 * SEPARATOR_WIDTH;

describe('the toolbar in a narrow column', () => {
  it.each([
    ['room for everything', all, ['undo', 'bold', 'italic', 'table']],
    // Without the table its group goes, and the separator before it.
    ['one pixel short', all - 1, ['undo', 'bold', 'italic']],
    ['room for three tools in two groups', 3 * TOOL_WIDTH + 2 * SEPARATOR_WIDTH, ['undo', 'bold', 'italic']],
    ['room for two tools in two groups', 2 * TOOL_WIDTH + 2 * SEPARATOR_WIDTH, ['undo', 'bold']],
    ['no room', 0, []],
  ])('with %s keeps the ones dropped last', (_name, room, kept) => {
    expect([...toolsInBar(tools, dropOrder, room)]).toEqual(kept);
  });
});
