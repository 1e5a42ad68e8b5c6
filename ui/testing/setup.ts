import '@testing-library/jest-dom/vitest';
import { afterEach } from 'vitest';
import { cleanup } from '@testing-library/react';
import { removeFakeHost } from './fakeHost';
import { resetView } from '../app/viewStore';
import { resetMessageBoxes } from '../components/messageBox';
import { resetProject } from '../storage/projectStore';
import { resetAiWriting } from '../workspace/aiWriting';
import { resetWorkspaceFlags } from '../workspace/actions';
import { resetLibraryFigures } from '../library/actions';
import { resetPublishState } from '../publish/publishState';
import { resetRepurposeState } from '../repurpose/repurposeActions';

afterEach(() => {
  cleanup();
  removeFakeHost();
  resetProject();
  resetView();
  resetMessageBoxes();
  resetAiWriting();
  resetWorkspaceFlags();
  resetLibraryFigures();
  resetPublishState();
  resetRepurposeState();
});
