// The whole frame as App draws it, with the page's message boxes beside it.
import { render } from '@testing-library/react';
import AppFrame from '../app/AppFrame';
import { MessageBoxHost } from '../components/messageBox';

export function renderFrame() {
  return render(
    <>
      <AppFrame />
      <MessageBoxHost />
    </>,
  );
}
