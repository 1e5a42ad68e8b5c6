// The word counts the publish and repurposing panels show: the number of white-space-separated
// pieces of a text, markup included (unlike the editor's footer figure).
export function pieceCount(text: string): number {
  return text.split(/\s+/).filter(Boolean).length;
}
