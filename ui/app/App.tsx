import BehindModals from '../components/BehindModals';
import { MessageBoxHost } from '../components/messageBox';
import StartupGate from '../storage/StartupGate';
import AppFrame from './AppFrame';

export default function App() {
  return (
    <>
      <BehindModals>
        <StartupGate>
          <AppFrame />
        </StartupGate>
      </BehindModals>
      <MessageBoxHost />
    </>
  );
}
