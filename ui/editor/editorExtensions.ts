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
      // The stored Markdown keeps http(s) links ("[text](address)"): a link is made on purpose
      // (pasted, or inserted from the SEO column), never from a typed address, and a click
      // in the editor places the caret instead of leaving for the page.
      link: {
        openOnClick: false,
        autolink: false,
        linkOnPaste: false,
        HTMLAttributes: { target: null, rel: null },
        isAllowedUri: (url, { defaultValidate }) => /^https?:\/\//i.test(url) && defaultValidate(url),
      },
    }),
    // ==text== and Ctrl+Shift+H come with the extension; a pasted colour is kept as data-color.
    Highlight.configure({ multicolor: true }),
    // Read when the empty document is drawn, in the interface language of the moment.
    Placeholder.configure({ placeholder: () => currentTexts().editor.bodyPlaceholder }),
  ];
}
