import '@testing-library/jest-dom/vitest';
import { afterEach } from 'vitest';
import { cleanup, configure } from '@testing-library/react';
import { removeFakeHost } from './fakeHost';
import { resetView } from '../state/viewStore';
import { resetMessageBoxes } from '../components/messageBox';
import { resetProject } from '../state/projectStore';
import { resetBackupNotice } from '../state/downloadNotice';
import { resetReplacementNotice } from '../state/replacementNotice';
import { resetAiWriting } from '../workspace/aiWriting';
import { resetWorkspaceFlags } from '../workspace/actions';
import { resetLibraryFigures } from '../library/actions';
import { resetPublishState } from '../publish/publishState';
import { resetRepurposeState } from '../repurpose/repurposeActions';
import { resetSeoReports } from '../seo/seoReportStore';
import { resetInternalLinks } from '../internalLinks/actions';

// jsdom lays nothing out and has no rectangles for a Range: the editor asks for the caret's
// when it scrolls the selection into view, sometimes after a test has already finished.
const noRect = (): DOMRect =>
  ({ x: 0, y: 0, width: 0, height: 0, top: 0, right: 0, bottom: 0, left: 0, toJSON: () => ({}) }) as DOMRect;
Range.prototype.getClientRects ??= () => [] as unknown as DOMRectList;
Range.prototype.getBoundingClientRect ??= noRect;

// A lazily loaded view's first showing waits for its module, which took up to 4.4 s on a
// loaded machine (three suites at once); the default of 1 s for findBy and waitFor then failed
// tests that pass. A test that passes is not slowed by this; one that fails reports later.
configure({ asyncUtilTimeout: 5000 });

afterEach(() => {
  cleanup();
  removeFakeHost();
  resetProject();
  resetReplacementNotice();
  resetBackupNotice();
  resetView();
  resetMessageBoxes();
  resetAiWriting();
  resetWorkspaceFlags();
  resetLibraryFigures();
  resetPublishState();
  resetRepurposeState();
  resetSeoReports();
  resetInternalLinks();
});
