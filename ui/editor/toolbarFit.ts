// Which formatting tools stay in the editor's one-row toolbar when its column is narrow; the
// rest move into its "Thao tác khác" menu.

// A 28 px button and the 2 px gap after it; a separator (1 px, 2 px either side) and its gap.
export const TOOL_WIDTH = 30;
export const SEPARATOR_WIDTH = 7;

export interface FitTool<Id extends string> {
  id: Id;
  group: number; // a separator stands before each group that shows a tool
}

// The tools that fit in `room` pixels, dropped in `dropOrder` (first out first): the controls
// that do nothing yet and the rarer ones go before bold, italic and undo.
export function toolsInBar<Id extends string>(
  tools: readonly FitTool<Id>[],
  dropOrder: readonly Id[],
  room: number,
): Set<Id> {
  const shown = new Set(tools.map((tool) => tool.id));
  const width = () => {
    const groups = new Set(tools.filter((tool) => shown.has(tool.id)).map((tool) => tool.group));
    return shown.size * TOOL_WIDTH + groups.size * SEPARATOR_WIDTH;
  };
  for (const id of dropOrder) {
    if (width() <= room) break;
    shown.delete(id);
  }
  return shown;
}
