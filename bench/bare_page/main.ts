// The typing benchmark's reference: vellora's editor (the same TipTap extensions, style sheet,
// font and article) alone on a page, with nothing reported anywhere. The query sets the text
// column's width (vellora's, so that lines wrap alike).
import '../../ui/styles/loadFonts';
import '../../ui/styles/index.css';
import './bare.css';
import '../../ui/editor/editor.css';
import { Editor } from '../../ui/node_modules/@tiptap/core';
import { editorExtensions } from '../../ui/editor/editorExtensions';

const column = document.querySelector<HTMLElement>('.bare-column')!;
const width = Number(new URLSearchParams(location.search).get('width'));
if (width > 0) column.style.width = `${width}px`;

const html = await (await fetch('article.html')).text();
new Editor({ element: column.querySelector<HTMLElement>('.article-body')!, extensions: editorExtensions(), content: html });
