// The editor's document model and behaviour. Nothing beyond these: the stored Markdown has no
// form for anything else, and the host's conversion reads only what they write.
import Highlight from '@tiptap/extension-highlight';
import Placeholder from '@tiptap/extension-placeholder';
import StarterKit from '@tiptap/starter-kit';
import { currentTexts } from '../i18n';

export function editorExtensions() {
  return [
    StarterKit.configure({
      heading: { levels: [1, 2, 3, 4, 5, 6] },
      undoRedo: { depth: 100, newGroupDelay: 500 },
    }),
    // ==text== and Ctrl+Shift+H come with the extension; a pasted colour is kept as data-color.
    Highlight.configure({ multicolor: true }),
    // Read when the empty document is drawn, in the interface language of the moment.
    Placeholder.configure({ placeholder: () => currentTexts().editor.bodyPlaceholder }),
  ];
}
