// The editor's document model and behaviour. Nothing beyond these: the stored Markdown has no
// form for anything else, and the host's conversion reads only what they write.
import Highlight from '@tiptap/extension-highlight';
import Placeholder from '@tiptap/extension-placeholder';
import StarterKit from '@tiptap/starter-kit';

export const EDITOR_PLACEHOLDER =
  'Bắt đầu viết nội dung bài viết của bạn tại đây, hoặc bấm nút "AI Viết Bài Tự Động" bên dưới...';

export function editorExtensions() {
  return [
    StarterKit.configure({
      heading: { levels: [1, 2, 3, 4, 5, 6] },
      undoRedo: { depth: 100, newGroupDelay: 500 },
    }),
    // ==text== and Ctrl+Shift+H come with the extension; a pasted colour is kept as data-color.
    Highlight.configure({ multicolor: true }),
    Placeholder.configure({ placeholder: EDITOR_PLACEHOLDER }),
  ];
}
