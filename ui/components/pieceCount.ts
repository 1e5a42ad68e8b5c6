// The rewrite's word count in the repurposing panel: the number of white-space-separated pieces
// of a text not stored (a stored article's count is the host's, SeoReport.wordCount).
export function pieceCount(text: string): number {
  return text.split(/\s+/).filter(Boolean).length;
}
